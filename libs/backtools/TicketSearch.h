#pragma once

#include "framework/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace backtools {

// The reads of the ticket browser: the waiters for its list, the sales
// tickets of a date range and the lines of one ticket. Every statement runs
// through openRecordSet (so a failure shows its message) with its values
// bound; the dates select whole days, whatever the time of the sale.
class TicketSearch
{
public:
    // Sales tickets are Venta rows of this document kind.
    static constexpr int kTicketDocument = 6;
    // FormaPago of a cash sale; any other value is shown as credit.
    static constexpr int kCashPayment = 1;

    struct Waiter
    {
        qint64 key = 0;  // 0 for "Todos"
        QString text;
    };

    explicit TicketSearch(db::Connection* connection) : m_connection(connection) {}

    // year * 10000 + month * 100 + day.
    static int dayKey(const QDate& date);
    // False when the end date lies before the start date (same day is fine).
    static bool validRange(const QDate& from, const QDate& to);

    // "Todos" (key 0) first, then one entry per waiter, "<Codigo> - <Nombre>",
    // in key order. With no waiters (or a failed read) "Todos" alone.
    QList<Waiter> waiters() const;

    // One row per ticket from `from` to `to` (whole days) that has at least
    // one line, a customer and a waiter: Sys_PK, Referencia, Fecha, Cliente,
    // Mesa, Total (subtotal plus the four taxes less the two discounts),
    // FormaPago ("CONTADO" or "CRÉDITO") and Mesero, in key order. A waiter
    // key of 1 or more keeps that waiter's tickets only.
    std::optional<db::Recordset> tickets(const QDate& from, const QDate& to, qint64 waiterKey) const;

    // The lines of one ticket: Sys_PK, Cantidad, Descripcion and Total (price
    // times quantity less the two discounts plus the four taxes).
    std::optional<db::Recordset> lines(qint64 saleKey) const;

    static QString ticketsStatement(bool byWaiter);
    static QString linesStatement();

private:
    db::Connection* m_connection;
};

} // namespace backtools
