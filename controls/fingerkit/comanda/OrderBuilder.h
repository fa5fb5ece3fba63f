#pragma once

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/comanda/Pricing.h"
#include "framework/db/Recordset.h"

#include <QString>

#include <functional>
#include <optional>

namespace db { class Connection; }

namespace fingerkit {

// The grid text of an order line: the description (its first 35
// characters), "***" when the line reads Modificado, then on a second line
// "quantity X unit = amount" ("$ #.00"); with `detalle` its elements (and
// theirs, one level down) and its indications on lines of their own; then
// the course ("1er. Tiempo", ..., "7to. Tiempo"). Lines are separated by
// carriage returns only.
QString TextoLineaComanda(const cItemAB& line, bool detalle);
// The name of a course above 0: "1er. Tiempo", "2do. Tiempo", "3er.
// Tiempo", then "<n>to. Tiempo".
QString nombreTiempo(int tiempo);
// How many text lines a grid text takes: its parts between carriage
// returns, a last empty part not counted, never fewer than 1.
int lineasDeTexto(const QString& text);

// The rows of a code search, read like the product bar (3.108's product
// source); its name tells the line builder it is no bar.
class cElementoProd : public ProductSource
{
public:
    QString CBusqueda;
    grid::ItemArray arElemento;

    QVariant getItem(int Row, int Col) const override { return arElemento.item(Row, Col); }
    QString Name() const override { return QStringLiteral("clase_celementoprod"); }
};

// The sellable products (classes 2 to 4) whose code or one of whose three
// bar codes is exactly `code` (without regard to case), by key; the code is
// bound, never spliced. nullopt when the query fails.
std::optional<db::Recordset> buscarCodigo(db::Connection* connection, const QString& code);

// The production centres that may prepare a product for a consumption
// centre, as (description, key) by code, for the chooser; and their keys
// alone. nullopt when the query fails.
std::optional<db::Recordset> centrosDeProducto(db::Connection* connection, qint32 consumptionCentre,
                                               qint32 product);

// Builds the order: adds products to ComandaCol as new lines or merged into
// a line of the same product, prices every line through ComandaPricing,
// and changes a line's quantity. The choices it needs from the user come
// through the two callbacks, which the control answers with its dialogs.
class OrderBuilder
{
public:
    explicit OrderBuilder(ComandaPricing& pricing) : m_pricing(pricing) {}

    // The production centre of a product when the bar gives none (0 or
    // negative): the only centre that may prepare it, or the user's choice
    // among several (chooseAmong gets their rows and answers the key as
    // text, "" for none); 0 when there is none or none was chosen.
    std::function<QString(db::Recordset& centres)> chooseAmong;
    // Told the message a product is refused with when no production centre
    // of the consumption centre prepares it (nothing is added).
    std::function<void(const QString& message)> refuse;
    // The variable-recipe composition of a new line; false when the user
    // did not confirm it. Without one no variable recipe can be ordered.
    std::function<bool(cItemAB& line)> composeVariable;
    // The course new lines get (0 for none).
    qint16 TiempoActual = 0;

    // Adds Cantidad of row Row of `source`, starting from production
    // centre `centre` (0 or negative: none chosen). With none chosen, a
    // new line of any product takes the centre that prepares it for the
    // consumption centre, so that every line reaches a kitchen or a bar;
    // a product no centre prepares is refused. The line's position (from
    // 1), or 0 when a choice was cancelled or the product was refused and
    // nothing was added.
    int AgregarLinea(int Row, double Cantidad, const ProductSource& source, qint32 centre,
                     db::Connection* connection);
    qint32 ElegirCentroProduccion(qint32 PKProducto, db::Connection* connection);

    // Adds delta to the quantity of the line at `position` (from 1) and
    // prices it again. False, changing nothing, when a decrease would
    // leave 0 or less: the line is for removing.
    bool CambiarCantidadLinea(int position, double delta);
    // Whether another line has the same product.
    bool ProductoRepetido(const cItemAB& line) const;

private:
    void fill(cItemAB& line, int Row, const ProductSource& source) const;

    ComandaPricing& m_pricing;
};

} // namespace fingerkit
