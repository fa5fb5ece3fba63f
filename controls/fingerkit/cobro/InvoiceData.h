#pragma once

#include "controls/fingerkit/TaxId.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QObject;

namespace db { class Connection; }

namespace fingerkit::cobro {

// The customer a sale is charged to, as the invoice panel shows it.
struct SaleCustomer
{
    qint32 key = 0;
    QString code;
    QString name;

    // "code-name", as the customer box shows it.
    QString display() const { return code + u'-' + name; }
};

// A failure to show: the engine's error number and text.
struct DbFailure
{
    int number = 0;
    QString text;
    // "Error 1234 (text)".
    QString message() const;
};

// The sale's customer; nullopt (no failure) when the sale has no customer
// or does not exist.
struct SaleCustomerRead
{
    std::optional<SaleCustomer> customer;
    std::optional<DbFailure> failure;
};
SaleCustomerRead readSaleCustomer(db::Connection* connection, qint32 saleKey);

// Writes the customer into the sale. A sale that is not there is a failure
// too, so nothing is reported as written that was not.
std::optional<DbFailure> writeSaleCustomer(db::Connection* connection, qint32 saleKey, qint32 customerKey);

// The form of a Mexican tax id (controls/fingerkit/TaxId.h).
using fingerkit::isValidRfc;

// Why the invoice data cannot be confirmed, or "" when they can: no
// customer chosen, the default customer, a customer that is not in the
// database, or one without a valid tax id.
QString invoiceCustomerProblem(db::Connection* connection, qint32 customerKey, qint32 defaultCustomer);
// Its two halves: the customer chosen (none, or the default customer,
// cannot be invoiced), and the invoice's own check of the chosen
// customer (in the database, with a valid tax id).
QString invoiceCustomerChoiceProblem(qint32 customerKey, qint32 defaultCustomer);
QString invoiceTaxIdProblem(db::Connection* connection, qint32 customerKey);

// The active document series of a kind, by code: what the folio field
// offers.
struct SeriesChoice
{
    qint64 key = 0;
    QString serie;
};
std::optional<QList<SeriesChoice>> activeSeries(db::Connection* connection, int documento);

// A folio object for a series: a new FoliosDocumentos (no number yet: the
// number is taken when the document is saved, in its transaction) whose
// Block is the series. Belongs to `owner`. nullptr when the series cannot
// number that kind of document.
QObject* prepareFolio(db::Connection* connection, qint64 seriesKey, int documento, QObject* owner);

} // namespace fingerkit::cobro
