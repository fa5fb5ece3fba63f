#pragma once

#include "framework/core/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace db { class Connection; }

namespace rulecore::detail {

// What a sale line's unit, factor and taxes come from: the product's factor
// and unit (either may be missing) and its four tax texts.
struct ProductTaxes
{
    QVariant factor;
    QVariant unidad;
    std::array<QString, 4> texts;
};

// The four rates of the product (SaleTaxes.h), normal or border-zone;
// nullopt with the reason when a text is no rate.
std::optional<std::array<double, 4>> taxRates(const ProductTaxes& product, bool borderZone, QString* error);
// The product's factor when it has a usable one: a factor of 0 or less would
// turn every quantity of the line into nothing, so it counts as none.
std::optional<double> productFactor(const ProductTaxes& product);

// Reads products once per operation. A product that is not there, or a
// query that fails, answers nullopt with the reason in `error` (and the
// engine's number in `code`, -99 when the rules found it).
class ProductTaxReader
{
public:
    explicit ProductTaxReader(db::Connection& connection) : m_connection(connection) {}
    std::optional<ProductTaxes> read(qint64 product, qint64* code, QString* error);

private:
    db::Connection& m_connection;
    QHash<qint64, ProductTaxes> m_read;
};

// One line of a sale as the rules rebuild it. `key` 0: not written yet.
struct SaleLine
{
    qint64 key = 0;
    qint64 producto = 0;
    double cantidad = 0;
    Currency precio;
    Currency descuento1;
    Currency descuento2;
    std::array<Currency, 4> impuestos;
    double factor = 1;
    QVariant unidad;
    double xFacturar = 0;
    double xSalir = 0;
    qint64 status = 0;
    qint64 venta = 0;
    qint64 almacen = 0;   // 0: the warehouse the writer is given
    QString notas;
    bool changed = false;
};

// Fills the line's factor and unit from its product (unless told to keep
// them, or the product has none) and its four taxes from the product's rates
// and the line's amounts. False with "Error al calcular impuestos (...)"
// in `why` (`code` -99 when the rules found it, else the engine's number).
bool assignProductTaxes(ProductTaxReader& products, SaleLine& line, bool borderZone, int decimals, bool keepFactor,
                        bool keepUnit, qint64* code, QString* why);

// The sale's lines in the order they were written.
QList<SaleLine> readSaleLines(db::Connection& connection, qint64 sale, bool* ok);
// One line by its key; nullopt with `ok` true when there is none, `ok`
// false when the query failed.
std::optional<SaleLine> readSaleLine(db::Connection& connection, qint64 key, bool* ok);

// The sale's totals from its lines, each sum rounded half to even to
// `decimals`: Subtotal = Σ price × quantity (four decimals each), the
// discounts and the four taxes as summed.
struct SaleTotals
{
    Currency subtotal;
    Currency descuento1;
    Currency descuento2;
    std::array<Currency, 4> impuestos;
};
SaleTotals saleTotals(const QList<SaleLine>& lines, int decimals);

// Writes the changed and new lines of the sale (new ones in warehouse
// `warehouse`). False with the connection's error.
bool writeSaleLines(db::Connection& connection, qint64 sale, QList<SaleLine>& lines, qint64 warehouse);

// Runs `insert` (an INSERT … VALUES (?, …) of one row of `columns` values)
// for every row whose values `values` holds one after the other, in that
// order, several rows per statement. The statements take 16, 8, 4, 2 or 1
// rows, so that few texts are prepared and kept however many rows come.
bool insertRows(db::Connection& connection, const QString& insert, int columns, const QVariantList& values);
// Writes the changed and new lines of the sale (new ones in warehouse
// `warehouse`; a sale line has no exchange rate of its own, the sale's
// holds for all) and its totals, with `notes` as its notes when given.
// False with the connection's error.
bool writeSale(db::Connection& connection, qint64 sale, QList<SaleLine>& lines, qint64 warehouse,
               const SaleTotals& totals, const std::optional<QString>& notes);

} // namespace rulecore::detail
