#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void defineOrderEntryTables(Schema& s)
{
    // The product lines a consumption centre offers while it sells only its
    // own product group (CConsumo.uf_grupoprod).
    Table& ccLinea = s.addTable(QStringLiteral("ut_cc_linea")).key(QStringLiteral("Sys_PK"));
    owner(ccLinea, QStringLiteral("uf_icc"), QStringLiteral("CConsumo"));
    owner(ccLinea, QStringLiteral("uf_ilinea"), QStringLiteral("Linea"));
    ccLinea.unique({QStringLiteral("uf_icc"), QStringLiteral("uf_ilinea")});

    // The products the order-entry control sells (recipes, concepts,
    // articles and services). Its first 28 columns are read by position, in
    // this order: key, description, prices 1-5, colour, picture, show the
    // picture, class, stock type, line, currency, exchange rate, the four
    // tax-rate texts, tax name, variable-recipe mark, quantity limits 2-5,
    // limits in use, unit, base factor. The business rules read the tax texts
    // and the tax name again by their own names after them.
    s.addView(QStringLiteral("qProdTlvn"),
              QStringLiteral(
                  "SELECT p.Sys_PK AS Sys_PK, p.Descripcion AS Descripcion, p.Precio1 AS Precio1, "
                  "p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4, p.Precio5 AS Precio5, "
                  "p.Color AS Color, p.PathImg1 AS Data1, p.TieneImagenes AS VincularData, p.IClase AS IClase, "
                  "p.ITipo AS ITipo, p.ILinea AS ILinea, p.IDivisa AS IDivisa, d.TCambio AS TipoCambio, "
                  "i.I1Venta AS Impuesto1, i.I2Venta AS Impuesto2, i.I3Venta AS Impuesto3, "
                  "i.I4Venta AS Impuesto4, i.Nombre AS NombreImpuesto, "
                  "CASE WHEN EXISTS (SELECT 1 FROM IVariable v WHERE v.FK_Producto_IVariables = p.Sys_PK) "
                  "THEN 1 ELSE 0 END AS Variables, "
                  "p.lim2 AS lim2, p.lim3 AS lim3, p.lim4 AS lim4, p.lim5 AS lim5, p.flagLimites AS flagLimites, "
                  "p.Unidad AS Unidad, p.FactorB AS FactorB, "
                  "i.I1Venta AS I1Venta, i.I2Venta AS I2Venta, i.I3Venta AS I3Venta, i.I4Venta AS I4Venta, "
                  "i.Nombre AS Nombre "
                  "FROM Producto p LEFT JOIN Divisa d ON d.Sys_PK = p.IDivisa "
                  "LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos "
                  "WHERE p.IClase >= 2 AND p.IClase <= 4"));

    // The same products once per production centre that prepares them.
    s.addView(QStringLiteral("qProdTlvnXCProd"),
              QStringLiteral("SELECT q.*, cp.ICentrosProduccion AS ICentrosProduccion FROM qProdTlvn q "
                             "INNER JOIN CProduccion_Producto_ cp ON cp.IProductos = q.Sys_PK"));

    // The product lines of each production centre: those holding at least
    // one product the centre prepares.
    s.addView(QStringLiteral("qLineasXCProd"),
              QStringLiteral("SELECT DISTINCT l.Sys_PK AS Sys_PK, l.Descripcion AS Descripcion, l.Color AS Color, "
                             "l.Visible AS Visible, l.Codigo AS Codigo, q.ICentrosProduccion AS ICProduccion "
                             "FROM Linea l INNER JOIN qProdTlvnXCProd q ON q.ILinea = l.Sys_PK"));

    // The production centres that may prepare a product for a consumption
    // centre: those that prepare it and serve that consumption centre.
    s.addView(QStringLiteral("qProdCPCC"),
              QStringLiteral("SELECT cc.IConsumo AS IConsumo, cp.IProductos AS IProductos, "
                             "cp.ICentrosProduccion AS ICentrosProduccion FROM CConsumo_CProduccion_ cc "
                             "INNER JOIN CProduccion_Producto_ cp ON cp.ICentrosProduccion = cc.ICProduccion"));

    // Bars of indications offered on an order line: a name, 0 for one option
    // at a time (anything else: several), and the option texts joined by ","
    // with backslash, ",", ":" and ";" escaped.
    Table& barra = s.addTable(QStringLiteral("tlvnBarra")).key(QStringLiteral("Sys_PK"));
    barra.text(QStringLiteral("Nombre"), 100).notNull()
        .column(QStringLiteral("Tipo"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("Opciones"), Type::LongText);

    // Which bars a product line (Tipo 0) or a product (any other Tipo) shows;
    // FK is that line's or product's key. Auto: the bar opens by itself when
    // such a product is ordered.
    Table& asignBarra = s.addTable(QStringLiteral("tlvnAsignBarra")).key(QStringLiteral("Sys_PK"));
    owner(asignBarra, QStringLiteral("IBarra"), QStringLiteral("tlvnBarra"));
    asignBarra.column(QStringLiteral("Tipo"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("FK"), Type::Long).notNull()
        .column(QStringLiteral("Auto"), Type::Long).notNull().defaultValue(0)
        .index({QStringLiteral("Tipo"), QStringLiteral("FK")});

    // The bars with what each is assigned to (AsignadoA: 0 a product line,
    // otherwise a product; PKAsignadoA: its key).
    s.addView(QStringLiteral("qBarrasTlvn"),
              QStringLiteral("SELECT b.Sys_PK AS Sys_PK, b.Nombre AS Nombre, b.Tipo AS Tipo, b.Opciones AS Opciones, "
                             "a.Tipo AS AsignadoA, a.FK AS PKAsignadoA, a.Auto AS Auto, a.Sys_PK AS IAsignacion "
                             "FROM tlvnAsignBarra a INNER JOIN tlvnBarra b ON b.Sys_PK = a.IBarra"));

    // The products the composition and extras dialogs offer, read by
    // position: key, description, code, prices 1-5, colour, class, stock
    // type, line, extra mark, price factor (the currency's exchange rate, 1
    // without a currency), the four tax-rate texts, tax name, and the mark of
    // a product with variable-recipe groups of its own.
    s.addView(QStringLiteral("qProdTlvn2"),
              QStringLiteral(
                  "SELECT p.Sys_PK AS Sys_PK, p.Descripcion AS Descripcion, p.Codigo AS Codigo, "
                  "p.Precio1 AS Precio1, p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4, "
                  "p.Precio5 AS Precio5, p.Color AS Color, p.IClase AS IClase, p.ITipo AS ITipo, "
                  "p.ILinea AS ILinea, p.Adicional AS Adicional, COALESCE(d.TCambio, 1) AS Factor, "
                  "i.I1Venta AS Impuesto1, i.I2Venta AS Impuesto2, i.I3Venta AS Impuesto3, "
                  "i.I4Venta AS Impuesto4, i.Nombre AS NombreImpuesto, "
                  "CASE WHEN EXISTS (SELECT 1 FROM IVariable v WHERE v.FK_Producto_IVariables = p.Sys_PK) "
                  "THEN 1 ELSE 0 END AS Variables "
                  "FROM Producto p LEFT JOIN Divisa d ON d.Sys_PK = p.IDivisa "
                  "LEFT JOIN cfgImpuesto i ON i.Sys_PK = p.Impuestos "
                  "WHERE p.IClase >= 2 AND p.IClase <= 4"));

    // The product lines holding recipes that may go on a line as extras.
    s.addView(QStringLiteral("qLineaRecetasAdicionales"),
              QStringLiteral("SELECT l.Sys_PK AS Sys_PK, l.Descripcion AS Descripcion FROM Linea l "
                             "WHERE EXISTS (SELECT 1 FROM Producto p WHERE p.ILinea = l.Sys_PK "
                             "AND p.IClase = 2 AND p.Adicional <> 0)"));
}

} // namespace schema
