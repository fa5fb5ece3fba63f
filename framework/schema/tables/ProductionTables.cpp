#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void defineProductionTables(Schema& s)
{
    // Ingredient shortages found while producing, kept after the production
    // itself was rolled back. fecha_hora is the server's time of the insert.
    Table& registro = entityTable(s, QStringLiteral("ut_registroproduccion"));
    registro.column(QStringLiteral("fecha_hora"), Type::DateTime)
        .column(QStringLiteral("existencia_almacen"), Type::Double).notNull().defaultValue(0)
        .column(QStringLiteral("cantidad_requerida"), Type::Double).notNull().defaultValue(0)
        .index({QStringLiteral("fecha_hora")});
    ref(registro, QStringLiteral("fk_iproducto"), QStringLiteral("Producto"), OnDelete::Cascade);
    ref(registro, QStringLiteral("fk_ialmacen"), QStringLiteral("Almacen"), OnDelete::Cascade);

    // The fixed elements of each recipe with what production needs of the
    // element's product. Sys_PK is the recipe row's, for a stable order.
    s.addView(QStringLiteral("qRecetaConstanteTlvn"),
              QStringLiteral("SELECT e.Sys_PK AS Sys_PK, e.FK_Producto_Elementos AS FK_Producto_Elementos, "
                             "e.Elemento AS Elemento, p.IClase AS IClase, p.ITipo AS ITipo, p.Codigo AS Codigo, "
                             "p.Descripcion AS Descripcion, p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, "
                             "e.Cantidad AS Cantidad, e.CantDemasiado AS CantDemasiado, e.CantMucho AS CantMucho, "
                             "e.CantPoco AS CantPoco "
                             "FROM IEnsamble e INNER JOIN Producto p ON p.Sys_PK = e.Elemento"));
    // The extras of each order line, and the extras of each extra.
    s.addView(QStringLiteral("qAdicionalesTlvn"),
              QStringLiteral("SELECT a.Sys_PK AS Sys_PK, a.FK_DOrden_Adicionales AS FK_DOrden_Adicionales, "
                             "a.IProducto AS IProducto, p.Codigo AS Codigo, p.Descripcion AS Descripcion, "
                             "p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, a.Cantidad AS Cantidad, "
                             "p.IClase AS IClase, p.ITipo AS ITipo "
                             "FROM DAdicionales a INNER JOIN Producto p ON p.Sys_PK = a.IProducto"));
    s.addView(QStringLiteral("qAdicionalesD2Tlvn"),
              QStringLiteral("SELECT a.Sys_PK AS Sys_PK, a.FK_DAdicionales_IAdicionales AS FK_DAdicionales_IAdicionales, "
                             "a.IProducto AS IProducto, p.Codigo AS Codigo, p.Descripcion AS Descripcion, "
                             "p.CIndirecto AS cIndirecto, p.CManoObra AS cManoObra, a.Cantidad AS Cantidad, "
                             "p.IClase AS IClase, p.ITipo AS ITipo "
                             "FROM DAdic2 a INNER JOIN Producto p ON p.Sys_PK = a.IProducto"));
    // The sales that still have production orders to produce (neither
    // produced, 3, nor cancelled, 4).
    s.addView(QStringLiteral("qVentasOrdenPendienteTlvn"),
              QStringLiteral("SELECT v.Sys_PK AS Sys_PK, v.Fecha AS Fecha, v.Referencia AS Referencia, "
                             "c.Nombre AS NombreCliente "
                             "FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente "
                             "WHERE EXISTS (SELECT 1 FROM Orden o WHERE o.IVenta = v.Sys_PK "
                             "AND o.Status <> 3 AND o.Status <> 4)"));
}

} // namespace schema
