#pragma once

#include "framework/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace db { class Connection; }

// What the home-delivery screen reads: its two lists of sales, the delivery
// persons, a sale's detail and the search by reference or customer. Lists
// are ordered by creation time and key, so every terminal and both engines
// show the same order. A failed query gives nothing (std::nullopt) and the
// connection keeps the engine's error.
namespace tillfront::delivery {

struct SaleRow
{
    qint64 key = 0;
    QDateTime created;
    QString reference;
    QString customer;
    QString phones;
    QString street;
    QString colonia;
    QString town;
    QString state;
    QString country;
    Currency amount;
    qint64 person = 0;       // delivery person; 0 while in preparation
    int financialStatus = 0; // 0 not charged
};

// The sales in preparation (`person` 0) or those out with `person`.
std::optional<QList<SaleRow>> loadSales(db::Connection& cnn, qint64 person);

struct Person
{
    qint64 key = 0;
    QString code;
    QString name;
};
std::optional<QList<Person>> loadPersons(db::Connection& cnn);

struct DetailLine
{
    qint64 key = 0;
    double quantity = 0;
    QString description;
    Currency amount; // price × quantity − discounts + taxes, rounded
};
// The sale's lines, each amount rounded to `decimals`.
std::optional<QList<DetailLine>> saleDetail(db::Connection& cnn, qint64 sale, int decimals);

// What a search found.
struct Found
{
    enum Kind { Failed, Open, Delivered, Nothing };
    Kind kind = Nothing;
    qint64 sale = 0;      // Open: the sale to show
    qint64 person = 0;    // Open: its delivery person (0: in preparation)
    QString message;      // Delivered: the message to show
};
// The first open delivery sale whose reference contains `text` (taken
// literally); else whether the latest sale of that reference was delivered.
Found findByReference(db::Connection& cnn, const QString& text);
// The customer's first open delivery sale; else whether the customer's
// latest delivery sale was delivered.
Found findByCustomer(db::Connection& cnn, qint64 customer);

// "La venta con referencia R ya ha sido entregada." and the customer and
// delivery notes, on three lines.
QString deliveredMessage(const QString& reference, const QString& customer, const QString& notes);

} // namespace tillfront::delivery
