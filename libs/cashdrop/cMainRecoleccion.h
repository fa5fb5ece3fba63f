#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"
#include "libs/cashdrop/LocalVars.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace cashrules { class LBEfectivo; }
namespace entities { class MovCaja; }
namespace vqlbn { class vqLBN; }

namespace cashdrop {

class cMainRecoleccion;

// The two screens of the collection, shown by whoever installed them (the
// library's dialogs: cashdrop::installScreens). The lock screen returns when
// GenerarEgreso or EvadirEgreso has let it close; the amounts dialog when it
// is closed. Installing an empty function removes a screen; the one
// installed before is returned.
using ScreenHook = std::function<void(cMainRecoleccion& collection, QObject* parentWindow)>;
ScreenHook installLockScreen(ScreenHook hook);
ScreenHook installConfigScreen(ScreenHook hook);

// The partial cash collection. After each payment the point-of-sale screen
// calls EvaluarSaldos: when the drawer holds at least the alarm amount the
// screen is locked until a partial cash-out takes the drawer down to the
// minimum amount ("Egreso por recolección parcial", through the cash logic),
// or a user with the right CD-20-00-000 skips it. Configure opens the
// dialog of the three amounts (right CD-10-00-000).
//
// Rules:
// - SetObjects (re)starts the object: collaborators, category and currency
//   of the cash-out (GlobalVar gvar_CategoriaCashdrop, gvar_DivisaCashdrop),
//   the amounts. Any failure switches the collection off (Enabled false)
//   until the next SetObjects; the cause is shown and written to the log.
//   Switched off it never locks nor opens the dialog, and GenerarEgreso and
//   EvadirEgreso let the lock screen close.
// - GlobalVar gvar_HabilitarCashdrop 0 switches the evaluation off: it then
//   reads no figure and answers an empty document (key 0).
// - The cash-out amount is worked out when the cash-out is made, from the
//   drawer as it is then: drawer − minimum. Nothing is recorded when that
//   is 0 or less, and the lock screen closes. The cash logic records it only
//   if the drawer still holds it and the minimum (another terminal may have
//   collected meanwhile); a refusal keeps the lock screen open with the cash
//   logic's reason, and Aceptar tries again with what the drawer holds then.
// - The cash-out is one transaction. EgresoGenerado tells its key once that
//   transaction (and any around it) has committed, never for a rolled-back
//   one: the program prints the slip ("Egreso") and opens the drawer there.
class cMainRecoleccion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString AppName READ AppName WRITE setAppName)
public:
    static const char* const RightConfigure; // CD-10-00-000
    static const char* const RightSkip;      // CD-20-00-000
    static const char* const Concept;        // "Egreso por recolección parcial"

    explicit cMainRecoleccion(QObject* parent = nullptr);
    ~cMainRecoleccion() override;

    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString AppName() const { return m_appName; }
    void setAppName(const QString& name) { m_appName = name; }

    // The cash logic is not owned; its connection, user manager and current
    // cut are the ones used.
    Q_INVOKABLE void SetObjects(cashrules::LBEfectivo* oEfectivo, const QString& sAppName);
    Q_INVOKABLE void LockScreen(QObject* ParentWindow = nullptr);
    Q_INVOKABLE void Configure(QObject* ParentWindow = nullptr);
    Q_INVOKABLE bool GenerarEgreso();
    Q_INVOKABLE bool EvadirEgreso();
    // The rows of a query on the cash logic's connection; nothing when it
    // fails (no message).
    std::optional<db::Recordset> OpenRecordset(const QString& sSQL, const QVariantList& values = {});
    // The evaluation after a payment: the cash-out document made during it,
    // an empty document (key 0) when the collection is switched off by
    // GlobalVar, or nullptr (no lock, skipped, or an error).
    std::unique_ptr<entities::MovCaja> EvaluarSaldos(QObject* ParentWindow = nullptr);

    bool Enabled() const { return !m_disabled; }
    qint64 categoryKey() const { return m_category; }
    qint64 currencyKey() const { return m_currency; }
    // The amounts in use.
    LocalVars& amounts() { return m_amounts; }
    cashrules::LBEfectivo* cashLogic() const;

signals:
    // A partial cash-out was committed; its MovCaja key.
    void EgresoGenerado(qint64 Sys_PK);

private:
    struct Figures
    {
        Currency balance;
        Currency deduction;
    };
    // The drawer's figures now; nothing (and the error members set) on failure.
    std::optional<Figures> readFigures(int& errorNumber, QString& errorText);
    // Reads the figures and answers balance − deduction; on failure shows
    // the error under `opening`, switches off and answers nothing.
    std::optional<Currency> readDrawer(const QString& opening);
    qint64 loadKey(const char* name, const QString& notConfigured, const QString& loadError);
    // Shows "opening number - description)." with the critical icon, writes
    // it to the log and switches the collection off.
    void disableWithError(const QString& opening, int number, const QString& description);
    void showCritical(const QString& text);

    QPointer<cashrules::LBEfectivo> m_cash;
    std::unique_ptr<vqlbn::vqLBN> m_functions;
    LocalVars m_amounts;
    QString m_title;
    QString m_appName;
    qint64 m_category = 0;
    qint64 m_currency = 0;
    bool m_disabled = false;
    Figures m_figures;
    std::unique_ptr<entities::MovCaja> m_document;
};

} // namespace cashdrop
