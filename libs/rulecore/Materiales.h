#pragma once

#include "framework/core/Currency.h"
#include "framework/stockrules/Quantity.h"

#include <QList>
#include <QString>

#include <memory>

namespace rulecore {

struct cMateriales;
using MaterialesList = QList<std::shared_ptr<cMateriales>>;

// One material that producing an order needs: an order line's own product,
// an element of its recipe (or of a sub-recipe), or an extra. Quantities are
// exact to six decimals (stockrules::Quantity), costs are money.
struct cMateriales
{
    qint64 PK_DOrden = 0;          // the order line whose production needs it
    QString GUID_DOrden;           // that line's Sys_GUID
    int ParentType = 99;           // cActions::enOrigen: whose row carries its costs
    qint64 ParentSys_PK = 0;       // that row; 0 with cNinguno
    stockrules::Quantity Cantidad; // to consume, in the product's unit
    qint64 pkproducto = 0;
    QString Description;
    int Tipo = 0;                  // 1 not stocked, 2 stocked
    // Stock in the warehouse it was looked up in, less what this run has
    // already reserved there (never below 0).
    stockrules::Quantity Existencia;
    bool EsReceta = false;
    stockrules::Quantity NProducir; // what is still to be made of it
    Currency cManoObra;
    Currency cIndirecto;
    Currency cMaquinaria;
    // The valued cost of its exits once produced (the "cMateriales" cost).
    Currency CostoMateriales;
    MaterialesList MaterialesCol;
    qint64 AlmacenMPrima = 0;
    qint64 AlmacenPTerminado = 0;
};

// A product in a warehouse: either a reservation of the current production
// run (pkproducto, pkalmacen, cantidadTotal) or a shortage waiting to be
// written to the production register (the prod* fields).
struct cExistencia
{
    qint64 pkproducto = 0;
    qint64 pkalmacen = 0;
    stockrules::Quantity cantidadTotal;
    qint64 prodpkproducto = 0;
    qint64 prodpkalmacen = 0;
    stockrules::Quantity prodexistencia;
    stockrules::Quantity prodcantidad;
};

} // namespace rulecore
