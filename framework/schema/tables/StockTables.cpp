#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void defineStockTables(Schema& s)
{
    // Stock movements (production, sales, returns) with their lines.
    Table& cardex = entityTable(s, QStringLiteral("Cardex"));
    ref(cardex, QStringLiteral("ICategoria"), QStringLiteral("Categoria"));
    cardex.text(QStringLiteral("Descripcion"), 255)
        .column(QStringLiteral("Fecha"), Type::DateTime)
        .index({QStringLiteral("Fecha")});
    ref(cardex, QStringLiteral("IOrden"), QStringLiteral("Orden"), OnDelete::SetNull);
    ref(cardex, QStringLiteral("IVenta"), QStringLiteral("Venta"), OnDelete::SetNull);

    // A line moves one product in one warehouse: an entry (quantity and
    // amount) or an exit (quantity, and Abonos its valued cost). Texto1 and
    // Texto2 name what the line covers (an order line's GUID).
    Table& dcardex = entityTable(s, QStringLiteral("DCardex"));
    owner(dcardex, QStringLiteral("FK_Cardex_Movimientos"), QStringLiteral("Cardex"));
    ref(dcardex, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    ref(dcardex, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    columns(dcardex, {"Entrada", "Salida"}, Type::Double);
    columns(dcardex, {"Cargos", "Abonos"}, Type::Money);
    dcardex.text(QStringLiteral("Texto1"), 50)
        .text(QStringLiteral("Texto2"), 50)
        .index({QStringLiteral("Texto1")});
    ref(dcardex, QStringLiteral("IDVenta"), QStringLiteral("DVenta"), OnDelete::SetNull);

    // The stock a product should keep in one warehouse: Minimo (0 when not
    // given) and Maximo (NULL: no maximum). One row per product and
    // warehouse; a product or warehouse removed takes its rows along.
    Table& maxmin = s.addTable(QStringLiteral("MaxMinAlmacen")).key(QStringLiteral("Sys_PK"));
    owner(maxmin, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    owner(maxmin, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    maxmin.column(QStringLiteral("Minimo"), Type::Double).notNull().defaultValue(0)
        .column(QStringLiteral("Maximo"), Type::Double)
        .unique({QStringLiteral("IProducto"), QStringLiteral("IAlmacen")});
}

void defineAccountTables(Schema& s)
{
    // Receivables: a charge to a customer and what was applied to it.
    Table& dcxc = entityTable(s, QStringLiteral("DCxC"));
    ref(dcxc, QStringLiteral("ICliente"), QStringLiteral("Cliente"));
    dcxc.column(QStringLiteral("TipoDocumento"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("Fecha"), Type::DateTime)
        .column(QStringLiteral("Vencimiento"), Type::DateTime)
        .text(QStringLiteral("Referencia"), 50)
        .text(QStringLiteral("Concepto"), 255)
        .index({QStringLiteral("Referencia")});
    columns(dcxc, {"Importe", "Saldo"}, Type::Money);
    ref(dcxc, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    dcxc.column(QStringLiteral("TipoCambio"), Type::Money).notNull().defaultValue(1);
    ref(dcxc, QStringLiteral("IFolio"), QStringLiteral("FoliosDocumentos"));
    ref(dcxc, QStringLiteral("IVenta"), QStringLiteral("Venta"));
    dcxc.column(QStringLiteral("Status"), Type::Long).notNull().defaultValue(0);

    Table& aplcxc = entityTable(s, QStringLiteral("AplCxC"));
    owner(aplcxc, QStringLiteral("FK_DCxC_Aplicaciones"), QStringLiteral("DCxC"));
    aplcxc.column(QStringLiteral("Fecha"), Type::DateTime)
        .column(QStringLiteral("Importe"), Type::Money).notNull().defaultValue(0)
        .text(QStringLiteral("Referencia"), 50);
    ref(aplcxc, QStringLiteral("IMovCaja"), QStringLiteral("MovCaja"));
    ref(aplcxc, QStringLiteral("IVenta"), QStringLiteral("Venta"));

    // Payables: what is owed to a supplier and what was paid of it.
    Table& dcxp = entityTable(s, QStringLiteral("DCxP"));
    ref(dcxp, QStringLiteral("IProveedor"), QStringLiteral("Proveedor"));
    dcxp.column(QStringLiteral("TipoDocumento"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("Fecha"), Type::DateTime)
        .column(QStringLiteral("Vencimiento"), Type::DateTime)
        .text(QStringLiteral("Referencia"), 50)
        .text(QStringLiteral("Concepto"), 255)
        .index({QStringLiteral("Referencia")});
    columns(dcxp, {"Importe", "Saldo"}, Type::Money);
    ref(dcxp, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    dcxp.column(QStringLiteral("TipoCambio"), Type::Money).notNull().defaultValue(1)
        .column(QStringLiteral("Status"), Type::Long).notNull().defaultValue(0);

    Table& apldcxp = entityTable(s, QStringLiteral("AplDCxP"));
    owner(apldcxp, QStringLiteral("FK_DCxP_Aplicaciones"), QStringLiteral("DCxP"));
    apldcxp.column(QStringLiteral("Fecha"), Type::DateTime)
        .column(QStringLiteral("Importe"), Type::Money).notNull().defaultValue(0)
        .text(QStringLiteral("Referencia"), 50);
    ref(apldcxp, QStringLiteral("IMovCaja"), QStringLiteral("MovCaja"));
}

void defineInstallationTables(Schema& s)
{
    // The next automatic code of each entity (and prefix, such as a line's
    // code), taken inside the saving transaction.
    entityTable(s, QStringLiteral("AutoCodigo"))
        .text(QStringLiteral("Entidad"), 50).notNull()
        .text(QStringLiteral("Prefijo"), 30).notNull().defaultValue(QString())
        .column(QStringLiteral("Siguiente"), Type::Long).notNull().defaultValue(1)
        .unique({QStringLiteral("Entidad"), QStringLiteral("Prefijo")});

    // Database access entries written by the set-up programs; pwd is encoded.
    entityTable(s, QStringLiteral("utdbaccessinfo"))
        .text(QStringLiteral("server"), 100)
        .text(QStringLiteral("userid"), 50)
        .text(QStringLiteral("pwd"), 255)
        .text(QStringLiteral("db"), 100)
        .text(QStringLiteral("notas"), 255)
        .text(QStringLiteral("id"), 50)
        .column(QStringLiteral("authmode"), Type::Long)
        .column(QStringLiteral("persistsecurity"), Type::Boolean)
        .index({QStringLiteral("id")});

    // Electronic-invoice credentials.
    entityTable(s, QStringLiteral("ut_CFDInfo"))
        .text(QStringLiteral("uf_noCertificado"), 30)
        .column(QStringLiteral("uf_Certificado"), Type::LongText)
        .column(QStringLiteral("uf_LlavePrivada"), Type::LongText)
        .column(QStringLiteral("uf_PFX"), Type::LongText);

    // Folders whose scripts and reports are trusted, and the signatures of
    // single files.
    entityTable(s, QStringLiteral("ut_UbicacionConfiable"))
        .text(QStringLiteral("Carpeta"), 255).notNull()
        .unique({QStringLiteral("Carpeta")});
    entityTable(s, QStringLiteral("ut_FirmaArchivo"))
        .text(QStringLiteral("Archivo"), 255).notNull()
        .text(QStringLiteral("Firma"), 255).notNull()
        // The public name of the installation whose key made the signature;
        // empty in rows kept from before it was recorded.
        .text(QStringLiteral("Instalacion"), 32).notNull().defaultValue(QString())
        .unique({QStringLiteral("Instalacion"), QStringLiteral("Archivo")});
}

void defineFrameworkViews(Schema& s)
{
    // Row sources of the catalogue's reference fields.
    s.addView(QStringLiteral("V_Divisas"), QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Divisa"));
    s.addView(QStringLiteral("V_Marcas"), QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Marca"));
    s.addView(QStringLiteral("V_Departamentos"),
              QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Departamento"));
    s.addView(QStringLiteral("V_CfgImpuestos"), QStringLiteral("SELECT Sys_PK, Nombre FROM cfgImpuesto"));
    s.addView(QStringLiteral("V_Proveedores"), QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM Proveedor"));
    s.addView(QStringLiteral("V_Agentes"),
              QStringLiteral("SELECT Sys_PK, Codigo, Nombre, CodNomina, Telefono, eMail, uf_Capitan FROM Agente"));
    // A product's stock in each warehouse, counted in the product's unit;
    // PKAlmacen orders warehouses of one name.
    s.addView(QStringLiteral("qryExistenciasByAlmacen"),
              QStringLiteral("SELECT e.FK_Producto_IExistencias AS PKProducto, a.Descripcion AS Almacen, "
                             "p.Unidad AS Unidad, e.Existencia AS Existencia, a.Sys_PK AS PKAlmacen "
                             "FROM Existencias e INNER JOIN Almacen a ON a.Sys_PK = e.IAlmacen "
                             "INNER JOIN Producto p ON p.Sys_PK = e.FK_Producto_IExistencias"));
    // An executive is the waiter row itself; it is known by the GUID kept
    // in Sys_Info, or by the waiter's own GUID while that is empty.
    s.addView(QStringLiteral("Ejecutivo"),
              QStringLiteral("SELECT Sys_PK, COALESCE(NULLIF(Sys_Info, ''), Sys_GUID) AS Sys_GUID_Agente, Nombre "
                             "FROM Agente"));
}

} // namespace schema
