#pragma once

#include "pos/floorpad/waiters/cWaiter.h"

#include "framework/gatekeep/FailureThrottle.h"
#include "framework/gatekeep/WaiterPassword.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace auditrail { class cMain; }
namespace db { class Connection; }
namespace pos { class AppCore; }

namespace floorpad {

// What the waiter terminal keeps about its waiters for the whole run: the
// current waiter (gWaiter), whether he is a captain, and the checks of what
// a waiter may do.
//
// Permissions: a workstation setting of application "Tolvena", section
// "POSVAR", whose key is a group word followed by an action word
// ("tmCambiar" + "Quitar"), read afresh at every check. Its text read as a
// number from its start gives 1: every waiter may; -1: only a captain may;
// anything else (0, 2, "", "abc"): nobody may. A key never written counts as
// "1", and so does a store that cannot be read. A refusal says "Permiso
// denegado." (exclamation icon) when asked to.
//
// Captain flag: false at start; each accepted waiter recomputes it from his
// Agente.uf_Capitan (a missing row, a Null or a failed read: no captain).
// Returning to the waiter list does not touch it.
class WaiterRights : public QObject
{
    Q_OBJECT
public:
    explicit WaiterRights(pos::AppCore& core, QObject* parent = nullptr);
    ~WaiterRights() override;

    cWaiter& gWaiter() { return *m_waiter; }
    bool gCapitan() const { return m_captain; }

    Q_INVOKABLE bool VerificarPermisoMesero(const QString& action, const QString& group, bool showMessage = true);
    Q_INVOKABLE QVariant LeerVariablePOS(const QString& key, const QString& defaultValue);
    Q_INVOKABLE void CargarCapitan(qint64 waiterKey);
    // The shared courtesy dialog's question: a 100 % courtesy on every order
    // of an account is given only at the point of sale.
    Q_INVOKABLE bool PermiteCortesiaTotal() const { return false; }

    // A new waiter-password transform (gWaiterPwd) under the installation's
    // key; nothing, with the reason, when the key cannot be read.
    std::unique_ptr<gatekeep::cWaiterPwd> newWaiterPwd(QString* error = nullptr);
    // The installation's key, read once and kept for the run.
    std::optional<gatekeep::WaiterKey> waiterKey(QString* error = nullptr);

    // Guessing at the waiter list is slowed down as the log-in is
    // (gatekeep::FailureThrottle), for the whole run: per terminal every
    // refusal counts, per waiter the refusals of his password. Seconds
    // before an attempt (for `waiter`; 0 for a code that names nobody yet)
    // is heard again; 0: at once.
    int identificationWait(qint64 waiter = 0) const;
    // Counts a refusal (waiter 0: a code, text or fingerprint that named
    // nobody) and writes it to the operation log.
    void identificationRefused(qint64 waiter);
    void identificationAccepted(qint64 waiter);
    // The time the waits are measured with (the machine's clock unless set).
    void setThrottleClock(std::function<QDateTime()> clock) { m_throttle.setClock(std::move(clock)); }

private:
    pos::AppCore& m_core;
    cWaiter* m_waiter;
    bool m_captain = false;
    std::optional<gatekeep::WaiterKey> m_key;
    gatekeep::FailureThrottle m_throttle;
    std::unique_ptr<auditrail::cMain> m_refusals;
};

} // namespace floorpad
