#include "framework/schema/SuiteTables.h"
#include "framework/schema/tables/TableHelpers.h"

namespace schema {

using namespace tables;

void defineCashTables(Schema& s)
{
    // Categories of cash and stock movements. Tipo: 1 cash income, 2 cash
    // outgoing, 3 stock movement.
    entityTable(s, QStringLiteral("Categoria"))
        .text(QStringLiteral("Codigo"), 30)
        .text(QStringLiteral("Descripcion"), 100).notNull()
        .column(QStringLiteral("Tipo"), Type::Long).notNull().defaultValue(1)
        .index({QStringLiteral("Tipo")});

    // Cash registers, each serving one consumption centre.
    Table& caja = entityTable(s, QStringLiteral("Caja"));
    caja.text(QStringLiteral("Descripcion"), 100).notNull();
    ref(caja, QStringLiteral("CentroConsumo"), QStringLiteral("CConsumo"));

    // Cashiers. Only the Argon2id hash of the password is kept.
    entityTable(s, QStringLiteral("Cajero"))
        .text(QStringLiteral("Codigo"), 10).notNull()
        .text(QStringLiteral("Nombre"), 100).notNull()
        .text(QStringLiteral("ClaveHash"), 255)
        .unique({QStringLiteral("Codigo")});

    // Cash cuts: one cashier's session at one register.
    Table& corte = entityTable(s, QStringLiteral("Corte"));
    corte.column(QStringLiteral("FApertura"), Type::DateTime)
        .column(QStringLiteral("FCierre"), Type::DateTime)
        .column(QStringLiteral("Cerrado"), Type::Boolean).notNull().defaultValue(0)
        .index({QStringLiteral("Cerrado")})
        // the cuts closed on a day (the reprint of cash counts)
        .index({QStringLiteral("FCierre")});
    ref(corte, QStringLiteral("ICajero"), QStringLiteral("Cajero"));
    ref(corte, QStringLiteral("ICaja"), QStringLiteral("Caja"));
    // the open cut of a register (its balance), not all the cuts it had
    corte.index({QStringLiteral("ICaja"), QStringLiteral("Cerrado")});

    // Cash movements: the amount of each payment form, the document they
    // pay and the cut they belong to. Ingreso tells income from outgoing;
    // Cancelado marks a cancelled movement; Marca is a free marker text.
    Table& mov = entityTable(s, QStringLiteral("MovCaja"));
    mov.column(QStringLiteral("TipoDocumento"), Type::Long).notNull().defaultValue(0)
        .column(QStringLiteral("Fecha"), Type::DateTime)
        .column(QStringLiteral("Hora"), Type::DateTime)
        .text(QStringLiteral("Referencia"), 50)
        .column(QStringLiteral("Notas"), Type::LongText)
        .index({QStringLiteral("Fecha")})
        .index({QStringLiteral("Referencia")});
    ref(mov, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    mov.column(QStringLiteral("TipoCambio"), Type::Money).notNull().defaultValue(1);
    ref(mov, QStringLiteral("ICategoria"), QStringLiteral("Categoria"));
    ref(mov, QStringLiteral("ICorte"), QStringLiteral("Corte"));
    ref(mov, QStringLiteral("ICliente"), QStringLiteral("Cliente"));
    columns(mov, {"Efectivo", "Tarjetas", "Vales", "Cheques", "Depositos"}, Type::Money);
    mov.column(QStringLiteral("Ingreso"), Type::Boolean).notNull().defaultValue(1)
        .column(QStringLiteral("Cancelado"), Type::Boolean).notNull().defaultValue(0)
        .text(QStringLiteral("Marca"), 50);

    // Card payments of a cash movement. Referencia holds the card number
    // masked but for its last four digits.
    Table& tarjetas = entityTable(s, QStringLiteral("DetalleTarjetas"));
    owner(tarjetas, QStringLiteral("FK_MovCaja_Tarjetas"), QStringLiteral("MovCaja"));
    ref(tarjetas, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    ref(tarjetas, QStringLiteral("ITarjeta"), QStringLiteral("TarjetaCredito"));
    tarjetas.column(QStringLiteral("Importe"), Type::Money).notNull().defaultValue(0)
        .text(QStringLiteral("Referencia"), 30);

    // Payments of a cash movement by other forms (vouchers, courtesy).
    Table& otras = entityTable(s, QStringLiteral("DetalleOtrasFormas"));
    owner(otras, QStringLiteral("FK_MovCaja_OtrasFormas"), QStringLiteral("MovCaja"));
    otras.column(QStringLiteral("Fecha"), Type::DateTime);
    ref(otras, QStringLiteral("IDivisa"), QStringLiteral("Divisa"));
    otras.column(QStringLiteral("Importe"), Type::Money).notNull().defaultValue(0)
        .text(QStringLiteral("Texto1"), 50)
        .text(QStringLiteral("Texto2"), 50);

    // Document series: Documento is the kind they number (6 tickets,
    // 5 credit notes, 4 invoices); FolioActual the last number given.
    entityTable(s, QStringLiteral("BlockDocumentos"))
        .text(QStringLiteral("Serie"), 20)
        .text(QStringLiteral("Descripcion"), 100)
        .column(QStringLiteral("Documento"), Type::Long).notNull()
        .column(QStringLiteral("Activo"), Type::Boolean).notNull().defaultValue(1)
        .column(QStringLiteral("fiscal"), Type::Boolean).notNull().defaultValue(0)
        .column(QStringLiteral("FolioActual"), Type::Long).notNull().defaultValue(0)
        .unique({QStringLiteral("Documento"), QStringLiteral("Serie")});

    // The folios given out: one number of a series, never twice.
    Table& folios = entityTable(s, QStringLiteral("FoliosDocumentos"));
    owner(folios, QStringLiteral("Block"), QStringLiteral("BlockDocumentos"), OnDelete::Restrict);
    folios.column(QStringLiteral("Folio"), Type::Long).notNull()
        .unique({QStringLiteral("Block"), QStringLiteral("Folio")});
}

} // namespace schema
