#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

namespace {

// The four taxes of a sale or a sale line.
Table& taxColumns(Table& t)
{
    return columns(t, {"Impuesto1", "Impuesto2", "Impuesto3", "Impuesto4"}, Type::Money);
}

// The columns an extra shares with an extra of an extra.
Table& extraColumns(Table& t)
{
    ref(t, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    t.column(QStringLiteral("Cantidad"), Type::Double).notNull().defaultValue(0)
        .column(QStringLiteral("Precio"), Type::Money).notNull().defaultValue(0)
        .text(QStringLiteral("Notas"), 255);
    return costColumns(t);
}

} // namespace

void defineSaleTables(Schema& s)
{
    // Sale documents: tickets (Documento 6), invoices (4) and credit notes
    // (5). AplicadoA: on a ticket the invoice it went into, on a credit note
    // the ticket it refunds. Sys_Info holds the workstation that has the
    // sale locked.
    Table& venta = entityTable(s, QStringLiteral("Venta"));
    venta.column(QStringLiteral("Documento"), Type::Long).notNull()
        .column(QStringLiteral("Fecha"), Type::DateTime)
        .text(QStringLiteral("Referencia"), 50)
        // the documents of a span of days; with their references, so that
        // the ticket search reads a part of a reference in the index alone
        .index({QStringLiteral("Fecha"), QStringLiteral("Referencia")})
        .index({QStringLiteral("Referencia")});
    ref(venta, QStringLiteral("IFolio"), QStringLiteral("FoliosDocumentos"));
    ref(venta, QStringLiteral("ICliente"), QStringLiteral("Cliente"));
    ref(venta, QStringLiteral("IAgente"), QStringLiteral("Agente"));
    ref(venta, QStringLiteral("ICConsumo"), QStringLiteral("CConsumo"));
    ref(venta, QStringLiteral("ICaja"), QStringLiteral("Caja"));
    ref(venta, QStringLiteral("ICorte"), QStringLiteral("Corte"));
    ref(venta, QStringLiteral("IMovCaja"), QStringLiteral("MovCaja"));
    ref(venta, QStringLiteral("IRepartidor"), QStringLiteral("Repartidor"));
    ref(venta, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    venta.column(QStringLiteral("TipoCambio"), Type::Money).notNull().defaultValue(1);
    ref(venta, QStringLiteral("AplicadoA"), QStringLiteral("Venta"), OnDelete::SetNull);
    venta.text(QStringLiteral("tlvnMesa"), 100).defaultValue(QString())
        .column(QStringLiteral("TlvnPersonas"), Type::Int).defaultValue(0)
        .text(QStringLiteral("TlvnNota"), 255)
        .column(QStringLiteral("Notas"), Type::LongText)
        .index({QStringLiteral("tlvnMesa")});
    columns(venta, {"Subtotal", "Descuento1", "Descuento2"}, Type::Money);
    taxColumns(venta);
    columns(venta, {"ImporteAdicional"}, Type::Money);
    for (const char* status : {"StatusAdministrativo", "StatusFinanciero", "StatusFacturacion", "StatusEntrega"})
        venta.column(QLatin1String(status), Type::Long).notNull().defaultValue(0);
    venta.column(QStringLiteral("FormaPago"), Type::Long).notNull().defaultValue(1)
        .text(QStringLiteral("uf_FechaCFD"), 30)
        .index({QStringLiteral("Documento"), QStringLiteral("StatusAdministrativo")})
        .index({QStringLiteral("StatusAdministrativo"), QStringLiteral("tlvnMesa")})
        // the tickets of a cash cut (the cash count, the cut's checks):
        // ahead of the kind-and-status index, which a year of processed
        // tickets makes as long as the table
        .index({QStringLiteral("ICorte"), QStringLiteral("Documento")})
        // the open accounts of a centre, and whether a table has one
        .index({QStringLiteral("ICConsumo"), QStringLiteral("StatusAdministrativo")})
        .index({QStringLiteral("tlvnMesa"), QStringLiteral("StatusAdministrativo")})
        // the tickets still to invoice, few among a history of invoiced ones
        .index({QStringLiteral("StatusFacturacion"), QStringLiteral("StatusFinanciero"), QStringLiteral("Documento")});

    // Sale lines. Documento: on a credit-note line, the ticket it refunds,
    // and IDVenta the ticket's line it returns; XSalir and XFacturar the
    // quantities still to leave stock and to be invoiced; Devolvible what
    // may still be returned.
    Table& dventa = entityTable(s, QStringLiteral("DVenta"));
    owner(dventa, QStringLiteral("FK_Venta_Detalle"), QStringLiteral("Venta"));
    ref(dventa, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    dventa.column(QStringLiteral("Cantidad"), Type::Double).notNull().defaultValue(0);
    columns(dventa, {"Precio", "Descuento1", "Descuento2"}, Type::Money);
    taxColumns(dventa);
    dventa.column(QStringLiteral("Notas"), Type::LongText);
    ref(dventa, QStringLiteral("Documento"), QStringLiteral("Venta"), OnDelete::SetNull);
    columns(dventa, {"XSalir", "XFacturar"}, Type::Double);
    dventa.column(QStringLiteral("Status"), Type::Long).notNull().defaultValue(0)
        .text(QStringLiteral("Unidad"), 25)
        .column(QStringLiteral("Factor"), Type::Double).defaultValue(1);
    ref(dventa, QStringLiteral("IAlmacen"), QStringLiteral("Almacen"));
    ref(dventa, QStringLiteral("ICConsumo"), QStringLiteral("CConsumo"));
    dventa.column(QStringLiteral("Devolvible"), Type::Double);
    ref(dventa, QStringLiteral("IDVenta"), QStringLiteral("DVenta"), OnDelete::SetNull);

    // Production orders: one per production centre of a batch of ordered
    // items. Status 0 pending, 3 produced, 4 cancelled. The three dates and
    // times: taken (the order was made), started and finished.
    Table& orden = entityTable(s, QStringLiteral("Orden"));
    ref(orden, QStringLiteral("IVenta"), QStringLiteral("Venta"), OnDelete::Cascade);
    ref(orden, QStringLiteral("IAgente"), QStringLiteral("Agente"));
    ref(orden, QStringLiteral("ICProduccion"), QStringLiteral("CProduccion"));
    ref(orden, QStringLiteral("ICConsumo"), QStringLiteral("CConsumo"));
    ref(orden, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    orden.column(QStringLiteral("TipoCambio"), Type::Money).notNull().defaultValue(1)
        .column(QStringLiteral("Notas"), Type::LongText)
        .text(QStringLiteral("Referencia"), 32)
        .column(QStringLiteral("Status"), Type::Long).notNull().defaultValue(0)
        .index({QStringLiteral("Referencia")})
        .index({QStringLiteral("Status")});
    columns(orden, {"FechaPedido", "FechaInicio", "FechaTermino", "HoraPedido", "HoraInicio", "HoraTermino"},
            Type::DateTime);
    columns(orden, {"Importe", "D1", "D2"}, Type::Money);
    orden.column(QStringLiteral("TiempoServicio"), Type::Long).defaultValue(0);
    costColumns(orden);

    // Order lines. D1 and D2 are discounts per unit.
    Table& dorden = entityTable(s, QStringLiteral("DOrden"));
    owner(dorden, QStringLiteral("FK_Orden_Detalle"), QStringLiteral("Orden"));
    ref(dorden, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    dorden.column(QStringLiteral("Cantidad"), Type::Double).notNull().defaultValue(0);
    columns(dorden, {"Precio", "D1", "D2"}, Type::Money);
    dorden.column(QStringLiteral("Especificaciones"), Type::LongText)
        .column(QStringLiteral("TiempoServicio"), Type::Long).defaultValue(0);
    ref(dorden, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    dorden.column(QStringLiteral("TipoCambio"), Type::Money).notNull().defaultValue(1);
    costColumns(dorden);

    // The extras of an order line, and the extras of an extra.
    Table& adicionales = entityTable(s, QStringLiteral("DAdicionales"));
    owner(adicionales, QStringLiteral("FK_DOrden_Adicionales"), QStringLiteral("DOrden"));
    extraColumns(adicionales);

    Table& adic2 = entityTable(s, QStringLiteral("DAdic2"));
    owner(adic2, QStringLiteral("FK_DAdicionales_IAdicionales"), QStringLiteral("DAdicionales"));
    extraColumns(adic2);

    // Changed ingredient quantities of an order line. Cantidad is a code:
    // 0 normal, 1 little, 2 much, 3 too much, 99 left out.
    Table& cantidades = entityTable(s, QStringLiteral("DCantidades"));
    owner(cantidades, QStringLiteral("FK_DOrden_CantidadesVariadas"), QStringLiteral("DOrden"));
    ref(cantidades, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    cantidades.column(QStringLiteral("Cantidad"), Type::Long).notNull().defaultValue(0);

    // The cancellation log (insert only). IOrden is 0 for a whole account;
    // Fecha is yyyymmdd and Hora hhmmss as numbers.
    Table& cancel = entityTable(s, QStringLiteral("ut_TvCancel"));
    ref(cancel, QStringLiteral("IVenta"), QStringLiteral("Venta"));
    cancel.column(QStringLiteral("IOrden"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("Fecha"), Type::Long)
        .column(QStringLiteral("Hora"), Type::Long)
        .text(QStringLiteral("Usuario"), 100)
        .column(QStringLiteral("Notas"), Type::LongText)
        .column(QStringLiteral("Detalle"), Type::LongText)
        .index({QStringLiteral("IOrden")})
        .index({QStringLiteral("Fecha")});

    // Free notes sent to a production centre outside any order (insert
    // only): the record of what was sent. Account and waiter are NULL for a
    // note that belongs to no account.
    Table& freeNotes = s.addTable(QStringLiteral("ut_NotasLibres"));
    freeNotes.key(QStringLiteral("Sys_PK"))
        .column(QStringLiteral("Sys_TimeStamp"), Type::DateTime).notNull()
        .column(QStringLiteral("PKUsuario"), Type::Long).notNull();
    ref(freeNotes, QStringLiteral("PKMesero"), QStringLiteral("Agente"), OnDelete::SetNull);
    ref(freeNotes, QStringLiteral("PKCuenta"), QStringLiteral("Venta"), OnDelete::SetNull);
    owner(freeNotes, QStringLiteral("PKCProd"), QStringLiteral("CProduccion"), OnDelete::Restrict);
    freeNotes.column(QStringLiteral("Notas"), Type::LongText).notNull();

    // Promotions (applied after a sale is paid; none is a valid state). A
    // promotion gives, for every Cantidad of IProducto a sale bought,
    // CantidadRegalo of IRegalo free of charge.
    Table& promocion = entityTable(s, QStringLiteral("Promocion"))
        .text(QStringLiteral("Descripcion"), 100).notNull()
        .column(QStringLiteral("Activa"), Type::Boolean).notNull().defaultValue(1)
        .column(QStringLiteral("FechaInicio"), Type::DateTime)
        .column(QStringLiteral("FechaFin"), Type::DateTime)
        .index({QStringLiteral("Activa")});
    ref(promocion, QStringLiteral("IProducto"), QStringLiteral("Producto"));
    promocion.column(QStringLiteral("Cantidad"), Type::Double).notNull().defaultValue(1);
    ref(promocion, QStringLiteral("IRegalo"), QStringLiteral("Producto"));
    promocion.column(QStringLiteral("CantidadRegalo"), Type::Double).notNull().defaultValue(1);

    // The promotions applied to a sale: the gift line each one added (a
    // promotion is applied to a sale once).
    Table& applied = entityTable(s, QStringLiteral("PromocionVenta"));
    owner(applied, QStringLiteral("IVenta"), QStringLiteral("Venta"));
    ref(applied, QStringLiteral("IPromocion"), QStringLiteral("Promocion"));
    ref(applied, QStringLiteral("IDVenta"), QStringLiteral("DVenta"), OnDelete::SetNull);
    applied.unique({QStringLiteral("IVenta"), QStringLiteral("IPromocion")});

    // The home-delivery sales with their customer and delivery address:
    // tickets without a table that are in preparation (4) or out with a
    // delivery person (5), and those delivered (3) that went out or carry
    // delivery notes. Total leaves nothing out that the sale charges.
    s.addView(QStringLiteral("qVentasServicioDomicilio"),
              QStringLiteral("SELECT Venta.Sys_PK, Venta.Sys_DTCreated, Venta.Fecha, Venta.Referencia, Venta.ICliente, "
                             "Cliente.Nombre AS NombreCliente, "
                             "COALESCE(NULLIF(Cliente.Telefonos, ''), Domicilio.Telefonos) AS Telefonos, "
                             "Domicilio.Direccion, Domicilio.Colonia, Ciudad.Nombre AS Poblacion, "
                             "EdoProv.Nombre AS NombreEstado, Pais.Nombre AS NombrePais, "
                             "(COALESCE(Venta.Subtotal, 0) - COALESCE(Venta.Descuento1, 0) "
                             "- COALESCE(Venta.Descuento2, 0) + COALESCE(Venta.Impuesto1, 0) "
                             "+ COALESCE(Venta.Impuesto2, 0) + COALESCE(Venta.Impuesto3, 0) "
                             "+ COALESCE(Venta.Impuesto4, 0)) AS Total, "
                             "Venta.IRepartidor, Venta.StatusAdministrativo, Venta.StatusFinanciero, "
                             "Venta.TlvnNota AS tlvnNota "
                             "FROM Venta LEFT JOIN Cliente ON Venta.ICliente = Cliente.Sys_PK "
                             "LEFT JOIN Domicilio ON Cliente.Domicilio1 = Domicilio.Sys_PK "
                             "LEFT JOIN Ciudad ON Domicilio.ICiudad = Ciudad.Sys_PK "
                             "LEFT JOIN EdoProv ON Ciudad.Estado = EdoProv.Sys_PK "
                             "LEFT JOIN Pais ON EdoProv.IPais = Pais.Sys_PK "
                             "WHERE Venta.Documento = 6 AND COALESCE(Venta.tlvnMesa, '') = '' "
                             "AND (Venta.StatusAdministrativo IN (4, 5) OR (Venta.StatusAdministrativo = 3 "
                             "AND (Venta.IRepartidor IS NOT NULL OR COALESCE(Venta.TlvnNota, '') <> '')))"));

    // The open table-service accounts. Total leaves the tip out: Total plus
    // Propina is what the sale charges.
    s.addView(QStringLiteral("qVentasServicioMesa"),
              QStringLiteral("SELECT Sys_PK, IAgente, tlvnMesa, TlvnPersonas, TlvnNota, "
                             "(COALESCE(Subtotal, 0) - COALESCE(Descuento1, 0) - COALESCE(Descuento2, 0) "
                             "+ COALESCE(Impuesto1, 0) + COALESCE(Impuesto2, 0) + COALESCE(Impuesto3, 0) "
                             "+ COALESCE(Impuesto4, 0)) AS Total, "
                             "StatusAdministrativo, Referencia, ICliente, ICConsumo, Subtotal, Descuento1, "
                             "Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, ImporteAdicional, Notas "
                             "FROM Venta WHERE StatusAdministrativo IN (1, 2) AND COALESCE(tlvnMesa, '') <> ''"));
}

} // namespace schema
