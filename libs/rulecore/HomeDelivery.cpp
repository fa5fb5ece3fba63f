// A home-delivery sale through its delivery states.
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "libs/rulecore/mdlBL.h"

namespace rulecore {

namespace {

// The same two characters open and close a block of payment notes, as in "@#text@#".
const QString Marker = QStringLiteral("@#");

} // namespace

// Runs one UPDATE on a sale that is not cancelled. The assignments become part of the SQL, so they
// must be fixed text whose placeholders match the values in order; the sale's key is appended last
// because its placeholder comes last.
bool cActions::updateDeliverySale(qint64 sale, const QString& assignments, QVariantList values)
{
    if (!m_connection)
        return databaseFailed();
    values << sale;
    qint64 matched = 0;
    if (!m_connection->Execute(
            QStringLiteral("UPDATE Venta SET %1 WHERE Sys_PK = ? AND StatusAdministrativo <> 99").arg(assignments), values,
            &matched))
        return databaseFailed();
    if (matched == 1)
        return true;
    // No row matched, so a second query finds out why: a status that comes back means the sale
    // exists and is cancelled.
    const std::optional<QVariant> status =
        m_connection->scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale});
    setRuleError(status ? QStringLiteral("La venta %1 está cancelada.").arg(sale)
                        : QStringLiteral("No existe la venta %1.").arg(sale));
    return false;
}

bool cActions::EnviarOrden(qint64 PKVenta, qint64 PKRepartidor)
{
    LimpiarError();
    if (PKRepartidor < 1 || PKVenta < 1) {
        setRuleError(QStringLiteral("No se han indicado los parámetros correctos."));
        return false;
    }
    // The state and the driver change in one statement, so a sale is not marked as sent without
    // its driver.
    return updateDeliverySale(PKVenta, QStringLiteral("StatusAdministrativo = 5, IRepartidor = ?"), {PKRepartidor});
}

bool cActions::CambiarRepartidor(qint64 PKVenta, qint64 PKRepartidor)
{
    LimpiarError();
    if (PKRepartidor < 1 || PKVenta < 1) {
        setRuleError(QStringLiteral("No se han indicado los parámetros correctos."));
        return false;
    }
    // Only the driver changes; the sale keeps its delivery state.
    return updateDeliverySale(PKVenta, QStringLiteral("IRepartidor = ?"), {PKRepartidor});
}

QString cActions::QuitarNotasDePago(const QString& notes)
{
    if (!notes.contains(Marker))
        return notes;
    QString rest;
    qsizetype i = 0;
    while (i < notes.size()) {
        if (notes.mid(i, 2) == Marker) {
            const qsizetype close = notes.indexOf(Marker, i + 2);
            // A closed block is skipped whole: "a@#x@#b" gives "ab". For a marker that is never
            // closed only its two characters go and the text stays: "a@#xyz" gives "axyz".
            i = close >= 0 ? close + 2 : i + 2;
        }
        // The character after a block is kept as it is, marker or not.
        if (i < notes.size())
            rest += notes.at(i);
        ++i;
    }
    return rest;
}

bool cActions::AsignarNotasDePago(qint64 PKVenta, const QString& NotasPago)
{
    LimpiarError();
    const std::optional<db::Recordset> rs =
        mdlBL::AbrirRecordset(m_connection, QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {PKVenta});
    if (!rs) {
        const QString why = m_connection ? m_connection->lastErrorText() : QString();
        setRuleError(QStringLiteral("No se pudo actualizar venta.") + (why.isEmpty() ? QString() : QLatin1Char(' ') + why));
        return false;
    }
    // The earlier payment block is removed before the new one is added, so the notes do not
    // collect one for each call. Notes "abc" with payment notes "200" are stored as "abc", a line
    // break and "@#200@#".
    QString notes = QuitarNotasDePago(mdlBL::ValorCampo(&*rs, QStringLiteral("Notas")).toString());
    if (!notes.isEmpty())
        notes += QStringLiteral("\r\n");
    return updateDeliverySale(PKVenta, QStringLiteral("Notas = ?"), {notes + Marker + NotasPago + Marker});
}

bool cActions::MarcarVentaComoEntregada(qint64 PKVenta, const QString& sNotas)
{
    LimpiarError();
    // A delivered sale leaves the open sales, so its lock goes with it: it
    // could not be released afterwards.
    if (sNotas.isEmpty())
        return updateDeliverySale(PKVenta, QStringLiteral("StatusAdministrativo = 3, Sys_Info = NULL"), {});
    return updateDeliverySale(PKVenta, QStringLiteral("StatusAdministrativo = 3, tlvnNota = ?, Sys_Info = NULL"),
                              {sNotas});
}

} // namespace rulecore
