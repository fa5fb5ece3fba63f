/*
 * Keeps the terminal's current waiter and answers what he may do and how soon another
 * identification may be tried. An attempt asks identificationWait first and reports its outcome to
 * identificationRefused or identificationAccepted, which work on the same throttle keys. An
 * accepted waiter then needs CargarCapitan, because VerificarPermisoMesero reads the flag it
 * leaves in m_captain. The password key goes through waiterKey, which keeps it in m_key for
 * newWaiterPwd and later callers.
 */
#include "pos/floorpad/waiters/WaiterRights.h"

#include "pos/shared/shell/AppCore.h"

#include "libs/auditrail/cMain.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"

namespace floorpad {

WaiterRights::WaiterRights(pos::AppCore& core, QObject* parent)
    : QObject(parent), m_core(core), m_waiter(new cWaiter(this))
{
}

WaiterRights::~WaiterRights() = default;

namespace {

const QString kTerminal = QStringLiteral("terminal");

// Waiter 7 gives "mesero:7", so his refusals are counted apart from other waiters' and from the
// "terminal" entry.
QString waiterThrottleKey(qint64 waiter)
{
    return QStringLiteral("mesero:%1").arg(waiter);
}

} // namespace

int WaiterRights::identificationWait(qint64 waiter) const
{
    const int terminal = m_throttle.secondsToWait(kTerminal);
    // The longer wait rules: 5 s at the terminal and 20 s for the waiter give 20.
    return waiter > 0 ? qMax(terminal, m_throttle.secondsToWait(waiterThrottleKey(waiter))) : terminal;
}

void WaiterRights::identificationRefused(qint64 waiter)
{
    // Counting comes before the connection check, so a refusal reaches the throttle even when it
    // cannot be logged.
    const int atTerminal = m_throttle.refused(kTerminal);
    const int ofWaiter = waiter > 0 ? m_throttle.refused(waiterThrottleKey(waiter)) : 0;
    db::Connection* connection = m_core.DataAccess();
    if (!connection)
        return;
    if (!m_refusals)
        m_refusals = std::make_unique<auditrail::cMain>();
    m_refusals->SetObjects(connection, nullptr);
    const QString note =
        waiter > 0
            ? QStringLiteral("Contraseña de mesero rechazada (fallos seguidos: %1 del mesero, %2 en la terminal)")
                  .arg(ofWaiter)
                  .arg(atTerminal)
            : QStringLiteral("Identificación de mesero rechazada (fallos seguidos en la terminal: %1)").arg(atTerminal);
    m_refusals->LogRefusedWaiter(waiter, note);
}

void WaiterRights::identificationAccepted(qint64 waiter)
{
    m_throttle.succeeded(kTerminal);
    if (waiter > 0)
        m_throttle.succeeded(waiterThrottleKey(waiter));
}

QVariant WaiterRights::LeerVariablePOS(const QString& key, const QString& defaultValue)
{
    settings::NodeVars* store = m_core.NodeVars();
    if (!store)
        return defaultValue;
    return store->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), key, defaultValue);
}

bool WaiterRights::VerificarPermisoMesero(const QString& action, const QString& group, bool showMessage)
{
    const double number = vb::Val(LeerVariablePOS(group + action, QStringLiteral("1")).toString());
    bool allowed = false;
    // "1" returns here whatever the captain flag says, "-1" takes its answer from m_captain, and
    // "0" leaves allowed false and goes on to the message.
    if (number == 1.0)
        return true;
    if (number == -1.0)
        allowed = m_captain;
    if (!allowed && showMessage)
        ui::msgBox(nullptr, QStringLiteral("Permiso denegado."), ui::Icon::Warning);
    return allowed;
}

void WaiterRights::CargarCapitan(qint64 waiterKey)
{
    // Cleared first, so that an early return or a failed query cannot leave the previous waiter's
    // flag standing.
    m_captain = false;
    db::Connection* connection = m_core.DataAccess();
    if (!connection)
        return;
    std::optional<db::Recordset> rs =
        connection->OpenRecordset(QStringLiteral("SELECT uf_Capitan FROM Agente WHERE Sys_PK = ?"), {waiterKey});
    if (rs && rs->hasRow() && !rs->field(0).isNull())
        m_captain = rs->field(0).asBool();
}

std::optional<gatekeep::WaiterKey> WaiterRights::waiterKey(QString* error)
{
    // A failed read leaves m_key empty, so the next call tries again; only a key that was read is
    // kept.
    if (!m_key && m_core.DataAccess())
        m_key = gatekeep::WaiterKey::read(*m_core.DataAccess(), error);
    else if (!m_key && error)
        *error = QStringLiteral("No hay conexión con la base de datos.");
    return m_key;
}

std::unique_ptr<gatekeep::cWaiterPwd> WaiterRights::newWaiterPwd(QString* error)
{
    const std::optional<gatekeep::WaiterKey> key = waiterKey(error);
    if (!key)
        return nullptr;
    return std::make_unique<gatekeep::cWaiterPwd>(*key);
}

} // namespace floorpad
