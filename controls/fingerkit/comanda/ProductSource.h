#pragma once

#include "controls/fingerkit/GridPages.h"

#include <QString>
#include <QVariant>

namespace fingerkit {

// The columns of a product row, by position: the product bar's items and a
// code search's results both hold the rows of the product view qProdTlvn in
// this order.
enum cColumnasProducto {
    c_Sys_PK = 0,
    c_Descripcion = 1,
    c_Precio1 = 2,
    c_Precio2 = 3,
    c_Precio3 = 4,
    c_Precio4 = 5,
    c_Precio5 = 6,
    c_Color = 7,
    c_Data1 = 8,
    c_VincularData = 9,
    c_IClase = 10,
    c_ITipo = 11,
    c_ILinea = 12,
    c_IDivisa = 13,
    c_TipoCambio = 14,
    c_Impuesto1 = 15,
    c_Impuesto2 = 16,
    c_Impuesto3 = 17,
    c_Impuesto4 = 18,
    c_NombreImpuesto = 19,
    c_Variables = 20,
    c_lim2 = 21,
    c_lim3 = 22,
    c_lim4 = 23,
    c_lim5 = 24,
    c_flagLimites = 25,
    c_Unidad = 26,
    c_FactorB = 27,
};

// Where a product row is read from: one cell by row (from 0) and column.
// A cell outside the rows reads Empty.
class ProductSource
{
public:
    virtual ~ProductSource() = default;
    virtual QVariant getItem(int Row, int Col) const = 0;
    // Tells a code search's results ("clase_celementoprod") from the bar.
    virtual QString Name() const { return {}; }
};

// Product rows held in a button grid's item array.
class ItemArraySource : public ProductSource
{
public:
    explicit ItemArraySource(const grid::ItemArray& items) : m_items(items) {}
    QVariant getItem(int Row, int Col) const override { return m_items.item(Row, Col); }

private:
    const grid::ItemArray& m_items;
};

} // namespace fingerkit
