#pragma once

#include "framework/core/Currency.h"
#include "framework/stockrules/LBInventario.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace db { class Connection; }

namespace salesrules {

// What the sales rules answer about a processed ticket when it is undone,
// whole or in part.
//
// Rules:
// - A line's returnable quantity is DVenta.Devolvible; a line never
//   returned from (Devolvible null) may still return all its Cantidad.
// - The part of a line that left the stock is Cantidad - XSalir (XSalir is
//   what still waits to leave); only products of the stocked kind
//   (Producto.ITipo 2) move stock. A line's stock units are its quantity
//   times its unit factor (a factor of 0 or none counts as 1).
// - The returned goods go back to the warehouse of the line, or the
//   consumption centre's when the line names none, valued at the product's
//   last cost.
// - The amount of a document is Subtotal - Descuento1 - Descuento2 +
//   Impuesto1..4.
// - A credit note gives back each returned line's share of what the line
//   was charged: its price times the quantity, and its discounts and taxes
//   in proportion to the quantity, each rounded to the money decimals. The
//   return that empties a line takes exactly what is left of that line
//   (what was charged for it less what its earlier credit-note lines, the
//   ones that name it in IDVenta, gave back), and the return that empties
//   the ticket takes what is left of the ticket's own totals. So the credit
//   notes of a fully returned ticket give back what was charged, to the
//   cent.
// - A credit bonus is a receivables document of kind 5 for the customer,
//   applied at once to what the customer still owes for the ticket (its
//   charge, DCxC with IVenta the ticket), never below 0; the part that finds
//   nothing owed stays as the credit note's balance in the customer's
//   favour.
// Every value is bound. Failures leave LastErrCode and LastErrDescrip.
class SaleReturns
{
public:
    explicit SaleReturns(db::Connection& connection);

    enum ReturnState { SinDevoluciones = 1, DevueltoTodo = 2, DevueltoEnParte = 3 };
    enum StockReturn { EntradaTotal = 1, SinEntrada = 2, EntradaParcial = 3, Rechazar = 99 };

    // The ticket's return state; nothing when it cannot be read.
    std::optional<int> EstadoDevolucion(qint64 venta);
    // The document's amount; nothing when it cannot be read.
    std::optional<Currency> Importe(qint64 venta);
    // Whether the ticket's goods go back to stock: all of its stocked lines
    // left it (1), none did (2), some did (3); 99 when it cannot be told or
    // goods that left have no warehouse to go back to (the line's nor its
    // consumption centre's).
    int ClasificacionEntrada(qint64 venta);
    // The stock entry of everything of the ticket that left the stock;
    // nothing on failure. A ticket with nothing to re-enter gives a
    // movement without lines.
    std::optional<stockrules::Movimiento> EntradaDevolucion(qint64 venta, qint64 categoria, const QDateTime& fecha,
                                                            const QString& descripcion);
    // A quantity of a sold line (DVenta.Sys_PK) that comes back.
    struct Devuelta
    {
        qint64 dventa = 0;
        double cantidad = 0;
    };
    // The amounts of a credit note, or of one of its lines. `montos` are
    // Descuento1, Descuento2, Impuesto1..4, in that order.
    struct Montos
    {
        Currency subtotal;
        std::array<Currency, 6> montos{};
        // Subtotal - discounts + taxes.
        Currency importe() const;
    };
    struct RenglonNota
    {
        qint64 dventa = 0;
        double cantidad = 0;
        Montos montos;
        bool ultima = false; // the return that empties the line
    };
    struct NotaCredito
    {
        QList<RenglonNota> renglones;
        Montos totales;
        bool ultima = false; // the return that empties the ticket
    };
    // What the credit note for the returned quantities of the ticket gives
    // back (see the rules), line by line and in total, rounded to
    // `decimales`. Nothing when the ticket or a line cannot be read
    // (ErrNoLine for a line not of the ticket), or a quantity is not above 0
    // or above what the line may still return (ErrQuantity).
    std::optional<NotaCredito> MontosDevolucion(qint64 venta, const QList<Devuelta>& devueltas, int decimales);
    // The credit bonus (see the rules): its DCxC key, or nothing.
    std::optional<qint64> Bonificar(qint64 cliente, qint64 venta, Currency importe, Currency tipoCambio,
                                    const QDateTime& fecha, const QString& referencia, const QString& concepto);

    int LastErrCode = 0;
    QString LastErrDescrip;

private:
    bool fail(int code, const QString& text);
    bool failFromConnection();

    db::Connection& m_cnn;
};

// Error numbers of LastErrCode for what the rules refuse themselves.
enum SaleReturnError {
    ErrNoTicket = 34001,
    ErrAmount = 34002,
    ErrNoLine = 34003,
    ErrQuantity = 34004,
};

} // namespace salesrules
