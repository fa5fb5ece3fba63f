/*
 * Runs the cash session of a register from the lists offered at log-in to the closing cut. The
 * loaders read registers, cashiers and price levels, and answer nothing when the query fails, so a
 * caller can tell a fault from an empty list. Opening a session checks the choices, opens the cut
 * through the cash logic and fills the objects the caller lent. Closing it goes through the right,
 * the confirmation and the veto before the cut is made, and ends with the log-out. Messages are
 * returned to the caller, except the confirmation question, which is shown here.
 */
#include "pos/tillfront/CashSession.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "libs/cashdrop/cMainRecoleccion.h"

#include <cmath>

namespace tillfront {

QString RegisterRow::state() const
{
    return inUse() ? QStringLiteral("En uso") : QStringLiteral("Disponible");
}

namespace {

// Reads one application's setting and gives 0 for anything that is no usable key. A fraction is
// cut off, so 3.7 becomes 3, while 0.5 is below 1 and gives 0.
qint64 warehouseUnder(const settings::NodeVars& settings, const QString& application)
{
    const double value =
        settings.GetNumber(application, QStringLiteral("Config"), QStringLiteral("AlmacenPredeterminado"), 0);
    // Must come before the cast: converting NaN, infinity or a number too large for the target
    // type is undefined in C++. The upper bound is the largest signed 32-bit value.
    if (!std::isfinite(value) || value < 1 || value > 2147483647.0)
        return 0;
    return static_cast<qint64>(value);
}

} // namespace

qint64 defaultWarehouse(const settings::NodeVars& settings)
{
    const qint64 own = warehouseUnder(settings, QStringLiteral("Tolvena"));
    return own > 0 ? own : warehouseUnder(settings, QStringLiteral("Brandmart"));
}

// Reads the registers first by key order, then asks the cash logic for the open cut of each one.
// The inner join leaves out registers that have no consumption centre.
std::optional<std::vector<RegisterRow>> CargarCajas(db::Connection* connection, cashrules::LBEfectivo& cash,
                                                    qint64 warehouse)
{
    if (!connection)
        return std::nullopt;
    // A centre whose disabled flag was never set counts as enabled.
    QString sql = QStringLiteral("SELECT Caja.Sys_PK, Caja.Descripcion FROM Caja INNER JOIN CConsumo "
                                 "ON Caja.CentroConsumo = CConsumo.Sys_PK WHERE COALESCE(CConsumo.uf_inhabilitado, 0) <> 1");
    QVariantList values;
    // The condition and its bound value are added together, so the number of placeholders matches
    // the list; below 1 the query has neither.
    if (warehouse >= 1) {
        sql += QStringLiteral(" AND CConsumo.IAlmacen = ?");
        values << warehouse;
    }
    sql += QStringLiteral(" ORDER BY Caja.Sys_PK");
    std::optional<db::Recordset> rs = connection->OpenRecordset(sql, values);
    if (!rs)
        return std::nullopt;
    std::vector<RegisterRow> rows;
    for (; !rs->eof(); rs->MoveNext()) {
        RegisterRow row;
        row.key = rs->field(0).asLong();
        row.name = rs->field(1).asString();
        // Without an open cut the cashier stays 0, which is what makes inUse() false and state()
        // "Disponible".
        if (std::unique_ptr<entities::Corte> open = cash.CorteAbierto(row.key))
            row.cashier = open->referenceKey(QStringLiteral("ICajero"));
        rows.push_back(row);
    }
    return rows;
}

std::optional<std::vector<CashierRow>> CargarCajeros(db::Connection* connection, qint64 cashierKey)
{
    if (!connection)
        return std::nullopt;
    QString sql = QStringLiteral("SELECT Sys_PK, Nombre FROM Cajero");
    QVariantList values;
    // As in CargarCajas, the placeholder and its value go in together. An unknown key gives an
    // empty list, not a failure.
    if (cashierKey >= 1) {
        sql += QStringLiteral(" WHERE Sys_PK = ?");
        values << cashierKey;
    }
    sql += QStringLiteral(" ORDER BY Sys_PK");
    std::optional<db::Recordset> rs = connection->OpenRecordset(sql, values);
    if (!rs)
        return std::nullopt;
    std::vector<CashierRow> rows;
    for (; !rs->eof(); rs->MoveNext())
        rows.push_back({rs->field(0).asLong(), rs->field(1).asString()});
    return rows;
}

std::optional<qint64> LoadCentrePriceLevel(db::Connection* connection, qint64 centreKey)
{
    if (!connection)
        return std::nullopt;
    std::optional<db::Recordset> rs =
        connection->OpenRecordset(QStringLiteral("SELECT Precio FROM CConsumo WHERE Sys_PK = ?"), {centreKey});
    if (!rs || !rs->hasRow())
        return std::nullopt;
    return rs->field(0).asLong();
}

// Works through the checks in order and returns at the first that fails, with the text to show.
// Missing choices come before bad keys, so a user who picked nothing is asked to choose and does
// not see a key error.
SessionOutcome AbrirSesion(const SessionObjects& o, qint64 registerKey, bool registerChosen, qint64 cashierKey,
                           bool cashierChosen, const QString& password)
{
    // Information without a focus change is the default; faults in the cash logic ask for the
    // critical icon and send the focus to the password.
    const auto refuse = [](const QString& text, ui::Icon icon = ui::Icon::Information, bool focus = false) {
        return SessionOutcome{false, text, icon, focus};
    };
    if (!registerChosen)
        return refuse(QStringLiteral("Seleccione una caja."));
    if (!cashierChosen)
        return refuse(QStringLiteral("Seleccione un cajero."));
    if (cashierKey < 1)
        return refuse(QStringLiteral("No es posible continuar, error al obtener clave del cajero."));
    if (registerKey < 1)
        return refuse(QStringLiteral("No es posible continuar, error al obtener clave de caja."));
    if (!o.cash)
        return refuse(QStringLiteral("No hay conexión con la base de datos."), ui::Icon::Critical, true);

    // One reading of the clock supplies both date and time, so a session opened at midnight cannot
    // mix two days.
    const QDateTime now = o.clock ? o.clock() : QDateTime::currentDateTime();
    std::unique_ptr<entities::Corte> cut = o.cash->AbrirCorte(now.date(), now.time(), registerKey, cashierKey, password);
    if (!cut)
        return refuse(o.cash->LastErrDescrip, ui::Icon::Critical, true);
    // Ownership of the cut passes to the cash logic here. The refusals further down return with
    // this cut already current.
    o.cash->setCorteActual(std::move(cut));
    if (o.collection)
        o.collection->SetObjects(o.cash, QStringLiteral("Tolvena"));

    // The register's consumption centre and its price level.
    qint64 centreKey = 0;
    // A missing register row leaves the centre at 0, and the load that follows is tried with that
    // key.
    if (std::optional<db::Recordset> rs = o.connection->OpenRecordset(
            QStringLiteral("SELECT CentroConsumo FROM Caja WHERE Sys_PK = ?"), {registerKey});
        rs && rs->hasRow())
        centreKey = rs->field(0).asLong();
    if (!o.cashRegister || !o.cashRegister->LoadFromADOConnection(centreKey, {}, o.connection, 1)) {
        const QString cause = o.cashRegister ? o.cashRegister->lastErrDescrip : QString();
        return refuse(QStringLiteral("No se pudo cargar el centro de consumo asignada a la caja seleccionada. Error(")
                          + cause + QStringLiteral(")"),
                      ui::Icon::None);
    }
    // Cleared before the new level is read, so a failed read does not leave the level of an
    // earlier session behind.
    if (o.centrePriceLevel)
        *o.centrePriceLevel = 0;
    const std::optional<qint64> level = LoadCentrePriceLevel(o.connection, centreKey);
    if (!level)
        return refuse(QStringLiteral("No se pudo obtener el nivel de precios del centro de consumo."),
                      ui::Icon::Information);
    if (o.centrePriceLevel)
        *o.centrePriceLevel = *level;
    return {true, {}, ui::Icon::None, false};
}

// With 0 open accounts the plain question stands alone; 1 has its own singular wording, and 3
// gives "Hay 3 cuentas abiertas".
QString cutQuestion(qint64 openAccounts)
{
    QString text = QStringLiteral("¿Desea realizar el corte de caja? Una vez realizado no se puede deshacer.");
    if (openAccounts == 1)
        text += QStringLiteral("\n\nHay 1 cuenta abierta sin cobrar: no cuenta como venta de este corte y queda "
                               "pendiente para el siguiente.");
    else if (openAccounts > 1)
        text += QStringLiteral("\n\nHay %1 cuentas abiertas sin cobrar: no cuentan como ventas de este corte y quedan "
                               "pendientes para el siguiente.")
                    .arg(openAccounts);
    return text;
}

// Each step can stop the cut, and the steps that cannot be taken back come last. The message is
// written only for Refused, and only when the caller passed a place for it.
CutOutcome RealizarCorte(const CutSteps& steps, QString* message)
{
    if (!steps.users || !steps.users->CheckItem(QStringLiteral("QJ1-20-10-012"), true, true))
        return CutOutcome::NoRight;
    cashrules::LBEfectivo* cash = steps.cash;
    // Read before the cut is made, because the cash count at the end still needs the key of the
    // cut that was closed.
    const qint64 cutKey = cash ? cash->currentCutKey() : 0;
    if (cutKey > 0) {
        // An account count that cannot be read is taken as 0, so the question is still asked,
        // without the paragraph about open accounts.
        const qint64 open = cash->VentasAbiertas(cutKey).value_or(0);
        // "No" is the default: a stray Enter closes nothing.
        if (ui::msgBox(steps.parent, cutQuestion(open), ui::Icon::Question, ui::Buttons::YesNo,
                       QStringLiteral("Corte de caja"), 2)
            != ui::Answer::Yes)
            return CutOutcome::NotConfirmed;
    }
    // Asked even when there is no current cut; the key is then 0.
    if (steps.allowCut && !steps.allowCut(cutKey))
        return CutOutcome::Vetoed;
    if (!cash || !cash->RealizarCorte(cash->CorteActual())) {
        if (message)
            *message = QStringLiteral("El corte no se realizó. ") + (cash ? cash->LastErrDescrip : QString());
        return CutOutcome::Refused;
    }
    if (steps.printCashCount)
        steps.printCashCount(cutKey);
    // Comes after the cash count, so the count is printed while the user is still logged in.
    steps.users->LogOut();
    return CutOutcome::Done;
}

} // namespace tillfront
