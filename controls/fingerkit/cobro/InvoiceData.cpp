/*
 * Reads and changes the customer of a sale, checks that a customer can be invoiced, and prepares
 * the series and folio for the invoice. The functions keep no state and work on the caller's
 * connection. A failed query is kept apart from an empty result: as a DbFailure for the sale's
 * customer, as nullopt for the series. The customer checks answer with a text for the user, empty
 * when there is no problem.
 */
#include "controls/fingerkit/cobro/InvoiceData.h"

#include "controls/fingerkit/mdlCtr.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/folios/FolioService.h"


namespace fingerkit::cobro {

namespace {

// Reads the connection's last error, so call it right after the statement that failed, before
// another one runs. Number 0 marks a problem found here and not reported by the database.
DbFailure failureOf(db::Connection* connection)
{
    if (!connection || !connection->isOpen())
        return DbFailure{0, QStringLiteral("No hay conexión a la base de datos.")};
    return DbFailure{connection->lastErrorNumber(), connection->lastErrorText()};
}

} // namespace

QString DbFailure::message() const
{
    // The text goes in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    return QStringLiteral("Error %1 (%2)").arg(number).arg(text);
}

SaleCustomerRead readSaleCustomer(db::Connection* connection, qint32 saleKey)
{
    SaleCustomerRead result;
    const auto rows = AbrirRecordset(connection,
                                     QStringLiteral("SELECT Cliente.Sys_PK, Cliente.Codigo, Cliente.Nombre FROM Cliente "
                                                    "INNER JOIN Venta ON Cliente.Sys_PK = Venta.ICliente "
                                                    "WHERE Venta.Sys_PK = ?"),
                                     {saleKey});
    if (!rows) {
        result.failure = failureOf(connection);
        return result;
    }
    // No row is no failure: the inner join finds nothing for a missing sale, and nothing for a
    // sale whose ICliente matches no customer.
    if (rows->hasRow())
        result.customer = SaleCustomer{ValorCampo(*rows, QStringLiteral("Sys_PK")).toInt(),
                                       ValorCampo(*rows, QStringLiteral("Codigo")).toString(),
                                       ValorCampo(*rows, QStringLiteral("Nombre")).toString()};
    return result;
}

// nullopt means success here; a value tells what went wrong.
std::optional<DbFailure> writeSaleCustomer(db::Connection* connection, qint32 saleKey, qint32 customerKey)
{
    if (!connection || !connection->isOpen())
        return failureOf(connection);
    qint64 affected = 0;
    if (!connection->Execute(QStringLiteral("UPDATE Venta SET ICliente = ? WHERE Sys_PK = ?"), {customerKey, saleKey},
                             &affected))
        return failureOf(connection);
    if (affected < 1) {
        // Both engines count matched rows here only when the value changes;
        // tell "already that customer" from "no such sale".
        const auto exists = connection->scalar(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ?"), {saleKey});
        // If sale 7 already has customer 12, the update may report 0 rows; the count is then 1 and
        // the call succeeds. No value at all means that the count itself failed.
        if (!exists)
            return failureOf(connection);
        if (exists->toLongLong() < 1)
            return DbFailure{0, QStringLiteral("La venta %1 no existe.").arg(saleKey)};
    }
    return std::nullopt;
}

QString invoiceCustomerProblem(db::Connection* connection, qint32 customerKey, qint32 defaultCustomer)
{
    // The choice is checked first because it needs no database; the tax id is looked up only for a
    // customer that passes.
    const QString choice = invoiceCustomerChoiceProblem(customerKey, defaultCustomer);
    return choice.isEmpty() ? invoiceTaxIdProblem(connection, customerKey) : choice;
}

QString invoiceCustomerChoiceProblem(qint32 customerKey, qint32 defaultCustomer)
{
    // This test comes before the comparison, so with both keys 0 the user is asked to choose a
    // customer and not told that the default one cannot be invoiced.
    if (customerKey < 1)
        return QStringLiteral("Elija el cliente al que se facturará la venta con «Modificar/Cambiar» o «Nuevo».");
    if (customerKey == defaultCustomer)
        return QStringLiteral("No es posible facturar a cliente predeterminado.");
    return {};
}

QString invoiceTaxIdProblem(db::Connection* connection, qint32 customerKey)
{
    const auto rows = AbrirRecordset(connection, QStringLiteral("SELECT Codigo, RFC FROM Cliente WHERE Sys_PK = ?"),
                                     {customerKey});
    if (!rows)
        return failureOf(connection).message();
    // The customer may have been deleted since it was chosen.
    if (!rows->hasRow())
        return QStringLiteral("El cliente elegido ya no existe; elija otro.");
    const QString code = ValorCampo(*rows, QStringLiteral("Codigo")).toString();
    // Trimmed first, so an RFC of blanks counts as missing and not as invalid.
    const QString rfc = ValorCampo(*rows, QStringLiteral("RFC")).toString().trimmed();
    if (rfc.isEmpty())
        return QStringLiteral("El cliente %1 no tiene RFC. Captúrelo con «Modificar/Cambiar» antes de facturar.")
            .arg(code);
    // Both values go in with one arg call, so a percent sign in the stored RFC cannot take the
    // place of the code.
    if (!isValidRfc(rfc))
        return QStringLiteral("El RFC «%1» del cliente %2 no es válido. Corríjalo con «Modificar/Cambiar» antes de "
                              "facturar.")
            .arg(rfc, code);
    return {};
}

std::optional<QList<SeriesChoice>> activeSeries(db::Connection* connection, int documento)
{
    auto rows = AbrirRecordset(connection,
                               QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos "
                                              "WHERE Documento = ? AND Activo = ? ORDER BY Serie"),
                               {documento, true});
    // nullopt is for a failed query; a document type without active series gives an empty list.
    if (!rows)
        return std::nullopt;
    QList<SeriesChoice> series;
    for (; !rows->eof(); rows->MoveNext())
        series << SeriesChoice{ValorCampo(*rows, QStringLiteral("Sys_PK")).toLongLong(),
                               ValorCampo(*rows, QStringLiteral("Serie")).toString()};
    return series;
}

QObject* prepareFolio(db::Connection* connection, qint64 seriesKey, int documento, QObject* owner)
{
    // nullptr stands for a closed or missing connection, a series key below 1 and a failed prepare
    // alike, so the caller cannot tell them apart.
    if (!connection || !connection->isOpen() || seriesKey < 1)
        return nullptr;
    folios::FolioService service(*connection);
    const auto folio = service.prepare(seriesKey, documento);
    if (!folio)
        return nullptr;
    auto* object = new entities::FoliosDocumentos(owner);
    object->setADOCnn(connection);
    // The series comes from what prepare answered, not from the key passed in, and Folio is set to
    // 0.
    object->setReferenceKey(QStringLiteral("Block"), folio->series);
    object->set(QStringLiteral("Folio"), 0);
    return object;
}

} // namespace fingerkit::cobro
