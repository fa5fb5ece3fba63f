/*
 * Cancels processed tickets, whole or in part. search() finds them; CancelWholeTicket takes a key,
 * CancelTicketPartially also the ReturnableLines rows with their quantities filled in. Both check
 * and ask first, then write sale, stock and money in one transaction, whose first UPDATE takes
 * effect only while the ticket can still be cancelled. A cash ticket is refunded by payment form,
 * a credit ticket credits its client. Failures inside the transaction are shown once it is closed;
 * slips and the audit entry follow the commit. LastErrDescrip carries error text between the
 * steps.
 */
#include "pos/shared/sale/TicketCancellation.h"

#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/folios/FolioService.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqlbn/vqLBN.h"
#include "framework/salesrules/SaleReturns.h"
#include "framework/stockrules/LBInventario.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace pos {

namespace {

const char* const kCrLf = "\r\n";

} // namespace

TicketCancellation::TicketCancellation(cAppLogic& logic) : m_logic(logic) {}

// The text is stored before anything is displayed, so LastErrDescrip ends up holding the full
// message the cashier saw, replacing the bare error text a helper left there. An empty text clears
// it and shows nothing. A set notify takes the place of the message box.
void TicketCancellation::show(const Failure& failure)
{
    LastErrDescrip = failure.text;
    if (failure.text.isEmpty())
        return;
    if (notify)
        notify(failure.text, failure.icon);
    else
        ui::msgBox(nullptr, failure.text, failure.icon);
}

// Reads the fields both cancellations need. It filters on the kind of document but not on its
// state, so a ticket already cancelled or invoiced loads normally and is stopped later by the
// guarded UPDATE inside the transaction. It displays nothing; the callers add their own words to
// LastErrDescrip or replace it.
std::optional<TicketCancellation::Ticket> TicketCancellation::load(qint64 key)
{
    db::Connection* cnn = m_logic.objects().DataAccess;
    if (!cnn) {
        LastErrDescrip = QStringLiteral("No hay conexión con la base de datos.");
        return std::nullopt;
    }
    std::optional<db::Recordset> row = cnn->OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Referencia, FormaPago, ICliente, IDivisa, TipoCambio, IMovCaja, ICConsumo "
                       "FROM Venta WHERE Sys_PK = ? AND Documento = ?"),
        {key, int(sale::Ticket)});
    if (!row || !row->hasRow()) {
        // An engaged row without a record means the query ran and found no ticket; a disengaged
        // one means the query itself failed, and then the connection has the error.
        LastErrCode = row ? salesrules::ErrNoTicket : cnn->lastErrorNumber();
        LastErrDescrip = row ? QStringLiteral("No existe el ticket %1.").arg(key) : cnn->lastErrorText();
        return std::nullopt;
    }
    Ticket t;
    t.key = key;
    t.referencia = row->value(QStringLiteral("Referencia")).toString();
    t.formaPago = row->value(QStringLiteral("FormaPago")).toInt();
    t.cliente = row->value(QStringLiteral("ICliente")).toLongLong();
    t.divisa = row->value(QStringLiteral("IDivisa")).toLongLong();
    t.tipoCambio = row->field(QStringLiteral("TipoCambio")).asCurrency();
    t.movCaja = row->value(QStringLiteral("IMovCaja")).toLongLong();
    t.cConsumo = row->value(QStringLiteral("ICConsumo")).toLongLong();
    return t;
}

// The four placeholders are, in order, the whole reference, the folio number, the start of the
// recent period and the LIKE pattern. UNION, not UNION ALL, so a document matched in two ways
// yields its key once. The escape clause must stay last, because it belongs to the final LIKE.
QString TicketCancellation::matchesStatement()
{
    return QStringLiteral("SELECT Sys_PK FROM Venta WHERE Referencia = ? "
                          "UNION SELECT t.Sys_PK FROM BlockDocumentos b INNER JOIN FoliosDocumentos f ON f.Block = b.Sys_PK "
                          "INNER JOIN Venta t ON t.IFolio = f.Sys_PK WHERE b.Documento = 6 AND f.Folio = ? "
                          "UNION SELECT Sys_PK FROM Venta WHERE Fecha >= ? AND Referencia LIKE ?")
           + db::likeEscape();
}

// Works in two steps: candidate keys first, then the cancellable tickets among them with their
// display text. No match gives an empty list, while a failed query or an absent connection gives
// nullopt. Messages are left to the caller.
std::optional<QList<TicketCancellation::Found>> TicketCancellation::search(const QString& text)
{
    db::Connection* cnn = m_logic.objects().DataAccess;
    if (!cnn)
        return std::nullopt;
    const auto failed = [this, cnn]() -> std::optional<QList<Found>> {
        LastErrCode = cnn->lastErrorNumber();
        LastErrDescrip = cnn->lastErrorText();
        return std::nullopt;
    };
    // First the documents the text names, each way of matching through an
    // index of its own, so the search costs the same after years of sales:
    // the whole reference, the folio number of a ticket series, and a part
    // of the reference among the recent days' documents (read in the index
    // of dates and references alone). No condition on the kind or the state
    // here: an engine without statistics would take the index of kinds and
    // states, as long as the table, for the matches' own.
    const QString pattern = QLatin1Char('%') + db::escapeLike(text) + QLatin1Char('%');
    // The folio branch needs a bound value whatever was typed. "123" searches folio 123, while
    // "A-12", "0" or a negative number binds -1.
    bool isNumber = false;
    const qint64 folio = text.toLongLong(&isNumber);
    const QDateTime now = m_logic.TlvnBLogic() ? m_logic.TlvnBLogic()->Reloj() : QDateTime::currentDateTime();
    // The period starts at midnight, so the oldest day is searched whole and not from the current
    // hour. The business clock is preferred over the workstation's when it is available.
    const QDateTime recentFrom(now.date().addDays(-RecentDays), QTime(0, 0));
    std::optional<db::Recordset> matches = cnn->OpenRecordset(
        matchesStatement(), {text, isNumber && folio > 0 ? folio : qint64(-1), recentFrom, pattern});
    if (!matches)
        return failed();
    QVariantList keys;
    for (; !matches->eof(); matches->MoveNext())
        keys << matches->value(0).toLongLong();
    // Sorting before the keys are cut into blocks keeps the final list in key order: each
    // statement orders its own block, and the blocks follow one another. With 1200 keys there are
    // three statements, of 500, 500 and 200.
    std::sort(keys.begin(), keys.end(), [](const QVariant& a, const QVariant& b) { return a.toLongLong() < b.toLongLong(); });
    // Then those that are processed tickets, read by their keys, a bounded
    // number of keys a statement.
    constexpr qsizetype PerStatement = 500;
    QList<Found> found;
    for (qsizetype from = 0; from < keys.size(); from += PerStatement) {
        const QVariantList some = keys.mid(from, PerStatement);
        // Tickets qualify when processed, or when a delivery in preparation or on its way is
        // already paid or on credit, and not invoiced. Both cancellations repeat this condition in
        // their first UPDATE, so a change here has to be made there too. Cancelled credit notes
        // (99) do not count as returns.
        std::optional<db::Recordset> rows = cnn->OpenRecordset(
            QStringLiteral("SELECT v.Sys_PK, v.Referencia, c.Nombre, (SELECT COUNT(*) FROM Venta n "
                           "WHERE n.AplicadoA = v.Sys_PK AND n.Documento = 5 AND n.StatusAdministrativo <> 99) "
                           "AS Devoluciones FROM Venta v INNER JOIN Cliente c "
                           "ON v.ICliente = c.Sys_PK WHERE v.Sys_PK IN (%1) AND v.Documento = 6 AND "
                           "(v.StatusAdministrativo = 3 OR (v.StatusAdministrativo IN (4, 5) AND v.StatusFinanciero <> 0)) "
                           "AND v.StatusFacturacion = 1 ORDER BY v.Sys_PK")
                .arg(QStringList(some.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            some);
        if (!rows)
            return failed();
        for (; !rows->eof(); rows->MoveNext()) {
            // A ticket with returns says so: what is left of it differs
            // from what it was.
            const bool returned = rows->value(QStringLiteral("Devoluciones")).toLongLong() > 0;
            found.append({rows->value(QStringLiteral("Sys_PK")).toLongLong(),
                          rows->value(QStringLiteral("Referencia")).toString() + QLatin1Char(' ')
                              + rows->value(QStringLiteral("Nombre")).toString()
                              + (returned ? QStringLiteral(" (con devoluciones)") : QString())});
        }
    }
    return found;
}

namespace {

// The position in this array is the index of a ByForm, and refund() passes that index plus one as
// the payment form number. Reordering the names would pay money back under another form.
const char* const kFormColumns[5] = {"Efectivo", "Tarjetas", "Vales", "Cheques", "Depositos"};

} // namespace

// Decides whether the sale's cash movement covers the refund, and hands back what it took in by
// form so that refundByForm can split the amount. It shows its own message when it refuses, so
// callers just return. takenIn is zeroed first and stays zero on the early exits.
bool TicketCancellation::CheckCashRefund(const Ticket& ticket, Currency amount, ByForm* takenIn)
{
    if (takenIn)
        *takenIn = ByForm{};
    // Credit tickets are settled through Bonificar and a zero amount moves no money, so neither
    // needs a cash movement to exist.
    if (ticket.formaPago != sale::Contado || amount <= Currency())
        return true;
    db::Connection* cnn = m_logic.objects().DataAccess;
    std::optional<db::Recordset> movement;
    if (cnn && ticket.movCaja > 0)
        movement = cnn->OpenRecordset(
            QStringLiteral("SELECT Efectivo, Tarjetas, Vales, Cheques, Depositos FROM MovCaja WHERE Sys_PK = ?"),
            {ticket.movCaja});
    // A cash ticket without a linked movement, or whose movement cannot be read, is refused here,
    // before anything is written.
    if (!movement || !movement->hasRow()) {
        show({QStringLiteral("Error al obtener movimiento de caja."), ui::Icon::Warning});
        return false;
    }
    // Whatever the forms the payment took in, all of it may come back.
    ByForm byForm{};
    Currency received;
    for (int i = 0; i < 5; ++i) {
        byForm[i] = movement->field(QLatin1String(kFormColumns[i])).asCurrency();
        received += byForm[i];
    }
    if (takenIn)
        *takenIn = byForm;
    const Currency difference = amount - received;
    const Currency gap = difference < Currency() ? -difference : difference;
    // The amount may exceed what was received by no more than the money tolerance, which absorbs
    // rounding. With 100.00 received and a tolerance of 0.50, 100.30 passes and 101.00 does not. A
    // movement that received nothing is refused even if the gap is that small.
    if (received != Currency() && (amount <= received || gap <= m_logic.Settings.gMoneyTolerance))
        return true;
    show({QStringLiteral("El monto a devolver es mayor a la entrada en efectivo de la venta."), ui::Icon::Warning});
    return false;
}

// Spreads the amount over the forms in column order, taking from each no more than it received.
// With 100 in cash and 50 by card, refunding 120 gives 100 in cash and 20 by card. Refunding
// 150.30 uses up both and leaves 0.30, which is added to cash, making 100.30 and 50. For a
// positive amount the shares add up to exactly that amount.
TicketCancellation::ByForm TicketCancellation::refundByForm(const ByForm& takenIn, Currency amount)
{
    ByForm shares{};
    Currency left = amount;
    int first = -1;
    for (int i = 0; i < 5 && left > Currency(); ++i) {
        if (takenIn[i] <= Currency())
            continue;
        shares[i] = std::min(takenIn[i], left);
        left -= shares[i];
        if (first < 0)
            first = i;
    }
    // What is left over (within the money tolerance, or a ticket whose
    // payment took nothing in) goes with the first form, cash by default.
    if (left > Currency())
        shares[first < 0 ? 0 : first] += left;
    return shares;
}

// Makes one cash-out for each form with a positive share and returns their keys in form order.
// Both callers run it inside their open transaction and give up on nullopt, so that movements
// already made for earlier forms are not committed on their own. When no share is positive the
// list is empty, which is not an error.
std::optional<QList<qint64>> TicketCancellation::refund(const QString& concepto, const QString& reference,
                                                        qint64 currency, const ByForm& byForm)
{
    QList<qint64> keys;
    for (int i = 0; i < 5; ++i) {
        if (byForm[i] <= Currency())
            continue;
        std::unique_ptr<entities::MovCaja> movement = cashOut(concepto, reference, currency, byForm[i], i + 1);
        if (!movement)
            return std::nullopt;
        keys << movement->keyValue();
    }
    return keys;
}

// The money leaves through the cut that is current now, which need not be the one the ticket was
// sold in. An error is copied from the cash logic into LastErrCode and LastErrDescrip, where the
// callers of refund() pick it up for their message.
std::unique_ptr<entities::MovCaja> TicketCancellation::cashOut(const QString& concepto, const QString& reference,
                                                               qint64 currency, Currency amount, int form)
{
    cashrules::LBEfectivo* cash = m_logic.objects().LBEfectivo;
    if (!cash) {
        LastErrDescrip = QStringLiteral("No hay lógica de efectivo.");
        return nullptr;
    }
    cashrules::Movement m;
    m.reference = reference;
    m.concepto = concepto;
    m.currency = currency;
    m.amount = amount;
    m.category = m_logic.Settings.gRefundCategory;
    m.form = cashrules::PaymentForm(form);
    std::unique_ptr<entities::MovCaja> movement = cash->Egreso(cash->CorteActual(), m);
    if (!movement) {
        LastErrCode = cash->LastErrCode;
        LastErrDescrip = cash->LastErrDescrip;
    }
    return movement;
}

// Opening words of the audit notes, naming the cashier of the cut the ticket belongs to. The
// lookup is best effort: by this time the cancellation is committed, so a failed query or a ticket
// without a cut leaves the code and name blank instead of raising an error.
QString TicketCancellation::cashierText(qint64 ticket)
{
    QString code;
    QString name;
    if (db::Connection* cnn = m_logic.objects().DataAccess) {
        std::optional<db::Recordset> row = cnn->OpenRecordset(
            QStringLiteral("SELECT cj.Codigo, cj.Nombre FROM Venta v INNER JOIN Corte c ON c.Sys_PK = v.ICorte "
                           "INNER JOIN Cajero cj ON cj.Sys_PK = c.ICajero WHERE v.Sys_PK = ?"),
            {ticket});
        if (row && row->hasRow()) {
            code = row->value(QStringLiteral("Codigo")).toString();
            name = row->value(QStringLiteral("Nombre")).toString();
        }
    }
    return QStringLiteral("Cajero: ") + code + QStringLiteral(" - ") + name + QStringLiteral(" - ");
}

// Does nothing when no logger is set. Both callers reach it after a successful commit, so a
// cancellation that was rolled back leaves no entry.
void TicketCancellation::log(qint64 ticket, const QString& reference, int event, const QString& notes)
{
    if (auditrail::cMain* logger = m_logic.afterSaleSetup.log)
        logger->LogProcess(ticket, reference, auditrail::cMain::Ticket, auditrail::cMain::cTipoEvento(event), notes,
                           0);
}

// Has to be called before the commit, since it registers the printing on the transaction. There is
// one callback for each movement, so a refund in two forms prints two slips.
void TicketCancellation::printSlipsAfterCommit(db::Transaction& tx, const QList<qint64>& movements)
{
    for (const qint64 slip : movements) {
        cAppLogic* logic = &m_logic;
        // The key is captured by value because the loop variable is gone when the callback runs.
        // The print function is looked up at that moment, not now, and may be unset.
        tx.afterCommit([logic, slip] {
            if (logic->afterSaleSetup.printCashOut)
                logic->afterSaleSetup.printCashOut(slip);
        });
    }
}

// Order matters here: the ticket's return state, its amount and the cash check come first and may
// show messages; only then is the transaction opened. Returns true only after the commit. Each
// refusal has shown its reason by the time false is returned.
bool TicketCancellation::CancelWholeTicket(qint64 key)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    db::Connection* cnn = m_logic.objects().DataAccess;
    // load() copes with an absent connection itself and leaves the reason in LastErrDescrip, which
    // is why it may run before cnn is tested.
    const std::optional<Ticket> ticket = load(key);
    if (!cnn || !ticket) {
        show({QStringLiteral("Error al obtener venta. ") + LastErrDescrip, ui::Icon::None});
        return false;
    }
    salesrules::SaleReturns rules(*cnn);
    const std::optional<int> state = rules.EstadoDevolucion(key);
    if (!state) {
        show({QStringLiteral("Error al obtener venta. ") + rules.LastErrDescrip, ui::Icon::None});
        return false;
    }
    // A ticket with earlier partial returns cannot be cancelled whole, because part of its goods
    // and money has already come back. The cashier is sent to the partial cancellation, which
    // works with what is left.
    if (*state == salesrules::SaleReturns::DevueltoEnParte) {
        show({QStringLiteral("No se puede cancelar el total del ticket poque ya se realizaron devoluciones "
                             "parciales.")
                  + QLatin1String(kCrLf) + QStringLiteral("Intente realizar una cancelación parcial."),
              ui::Icon::None});
        return false;
    }
    if (*state == salesrules::SaleReturns::DevueltoTodo) {
        show({QStringLiteral("Imposible cancelar. El total de la mercacía fue devuelta por el cliente"),
              ui::Icon::Warning});
        return false;
    }
    const std::optional<Currency> amount = rules.Importe(key);
    if (!amount) {
        show({QStringLiteral("Error al obtener venta. ") + rules.LastErrDescrip, ui::Icon::None});
        return false;
    }
    ByForm takenIn{};
    if (!CheckCashRefund(*ticket, *amount, &takenIn))
        return false;

    // One reading of the clock serves both the stock entry and the client's credit, so the two
    // carry the same time.
    const QDateTime now = m_logic.TlvnBLogic()->Reloj();
    std::optional<Failure> failure;
    QList<qint64> movementKeys;
    {
        db::Transaction tx(*cnn);
        // The lambda lets each step leave with its failure by a plain return. Leaving without a
        // commit abandons what was written, and the enclosing block ends the transaction before
        // the failure is shown, so no message box waits while rows are locked.
        failure = [&]() -> std::optional<Failure> {
            if (!tx.ok())
                return Failure{QStringLiteral("Error al actulizar venta. ") + cnn->lastErrorText()};
            // The take: only a processed, uninvoiced ticket is cancelled,
            // and only once.
            qint64 taken = 0;
            if (!cnn->Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99, StatusFinanciero = 0, "
                                             "StatusEntrega = 0 WHERE Sys_PK = ? AND Documento = 6 "
                                             "AND StatusFacturacion = 1 AND (StatusAdministrativo = 3 OR "
                                             "(StatusAdministrativo IN (4, 5) AND StatusFinanciero <> 0))"),
                              {key}, &taken))
                return Failure{QStringLiteral("Error al actulizar venta. ") + cnn->lastErrorText()};
            // The UPDATE sets the status to 99, which its own condition excludes. A second
            // cancellation of the same ticket therefore matches no row, and taken is 0.
            if (taken != 1)
                return Failure{QStringLiteral("Imposible cancelar. El ticket ya fue cancelado o facturado."),
                               ui::Icon::Warning};
            std::optional<stockrules::Movimiento> entry;
            const int stock = rules.ClasificacionEntrada(key);
            // Refused, the cashier is told why rather than left with nothing.
            if (stock == salesrules::SaleReturns::Rechazar)
                return Failure{QStringLiteral("Error al cancelar ticket. ") + rules.LastErrDescrip};
            // The entry is only worked out here and is applied further down, after the money. A
            // classification other than these two and the refusal above leaves it empty, and no
            // stock moves.
            if (stock == salesrules::SaleReturns::EntradaTotal || stock == salesrules::SaleReturns::EntradaParcial) {
                entry = rules.EntradaDevolucion(key, m_logic.Settings.gPaymentCategory, now,
                                                QStringLiteral("Aplicado por cancelación de ticket con referencia:")
                                                    + ticket->referencia);
                if (!entry)
                    return Failure{QStringLiteral("Error al realizar entradas de almacén.") + rules.LastErrDescrip};
            }
            // A ticket gets back either cash or credit, never both; with an amount of zero it gets
            // neither and just its state, stock and lines change.
            if (ticket->formaPago == sale::Contado && *amount > Currency()) {
                const std::optional<QList<qint64>> given =
                    refund(QStringLiteral("Devolución de mercancía del documento:") + ticket->referencia,
                           ticket->referencia, ticket->divisa, refundByForm(takenIn, *amount));
                if (!given)
                    return Failure{QStringLiteral("Error al realizar egreso de efectivo.") + LastErrDescrip};
                movementKeys = *given;
            } else if (ticket->formaPago == sale::Credito && *amount > Currency()) {
                if (!rules.Bonificar(ticket->cliente, key, *amount, ticket->tipoCambio, now, ticket->referencia,
                                     QStringLiteral("Cancelación del ticket con referencia ") + ticket->referencia))
                    return Failure{QStringLiteral("Error al realizar bonificación.") + rules.LastErrDescrip};
            }
            // An entry without lines skips this block, so an absent inventory logic stops only
            // those cancellations that really return goods to stock.
            if (entry && !entry->renglones.isEmpty()) {
                stockrules::LBInventario* inventory = m_logic.afterSaleSetup.inventory;
                QString notice;
                if (!inventory)
                    return Failure{QStringLiteral("Error al realizar entradas.")
                                   + QStringLiteral("No hay lógica de inventario.")};
                if (inventory->AplicarMovimiento(*entry, true, 0, &notice) != stockrules::LBInventario::Aplicado)
                    return Failure{QStringLiteral("Error al realizar entradas.") + inventory->LastErrDescrip};
            }
            // The lines are closed after the stock entry has been worked out and applied: nothing
            // is left to invoice or to leave the warehouse, and status 0 marks them cancelled.
            if (!cnn->Execute(QStringLiteral("UPDATE DVenta SET XFacturar = 0, XSalir = 0, Status = 0, "
                                             "Documento = NULL WHERE FK_Venta_Detalle = ?"),
                              {key}))
                return Failure{QStringLiteral("Error al actulizar venta. ") + cnn->lastErrorText()};
            printSlipsAfterCommit(tx, movementKeys);
            if (!tx.commit())
                return Failure{QStringLiteral("Error al actulizar venta. ") + cnn->lastErrorText()};
            return std::nullopt;
        }();
    }
    if (failure) {
        show(*failure);
        return false;
    }
    log(key, ticket->referencia, auditrail::cMain::Cancelado,
        cashierText(key) + QStringLiteral("Cancelación del ticket con referencia ") + ticket->referencia
            + QLatin1Char('.'));
    return true;
}

// A line never returned has NULL in Devolvible and counts as returnable in full. If 3 were sold,
// the first call offers 3; after a return of 1 it offers 2. Lines with nothing left are still
// listed, with 0. The quantity to return is not set here but by the caller. A query error is
// recorded without a message.
std::optional<QList<TicketCancellation::ReturnLine>> TicketCancellation::ReturnableLines(qint64 ticket)
{
    db::Connection* cnn = m_logic.objects().DataAccess;
    if (!cnn)
        return std::nullopt;
    std::optional<db::Recordset> rows = cnn->OpenRecordset(
        QStringLiteral("SELECT d.Sys_PK, d.IProducto, p.Descripcion, d.Cantidad, "
                       "COALESCE(d.Devolvible, d.Cantidad) AS Devolvible FROM DVenta d "
                       "INNER JOIN Producto p ON p.Sys_PK = d.IProducto WHERE d.FK_Venta_Detalle = ? "
                       "ORDER BY d.Sys_PK"),
        {ticket});
    if (!rows) {
        LastErrCode = cnn->lastErrorNumber();
        LastErrDescrip = cnn->lastErrorText();
        return std::nullopt;
    }
    QList<ReturnLine> lines;
    for (; !rows->eof(); rows->MoveNext()) {
        ReturnLine l;
        l.dventa = rows->value(QStringLiteral("Sys_PK")).toLongLong();
        l.producto = rows->value(QStringLiteral("IProducto")).toLongLong();
        l.descripcion = rows->value(QStringLiteral("Descripcion")).toString();
        l.vendida = rows->value(QStringLiteral("Cantidad")).toDouble();
        l.devolvible = qMax(0.0, rows->value(QStringLiteral("Devolvible")).toDouble());
        lines << l;
    }
    return lines;
}

// Gives the key of a series fit for credit notes: it must be active, of the credit note kind and
// not fiscal. Each refusal shows two messages, the cause and then the general folio notice, so
// LastErrDescrip ends up with the second.
std::optional<qint64> TicketCancellation::ReturnSeries()
{
    const Failure noFolio{QStringLiteral("No se pudo crear el folio"), ui::Icon::Information};
    qint64 key = 0;
    // A set callback decides alone, even when it answers 0; the workstation's stored setting is
    // read only without one. No setting gives 0, which is refused just below.
    if (returnSeriesKey) {
        key = returnSeriesKey();
    } else if (settings::NodeVars* node = m_logic.objects().NodeVars) {
        key = qint64(node->GetNumber(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("seriedev"),
                                     0));
    }
    if (key < 1) {
        show({QStringLiteral("No se puede continuar porque aún no se ha configurado la serie para devoluciones. "
                             "Revise los valores de configuración del punto de venta."),
              ui::Icon::Warning});
        show(noFolio);
        return std::nullopt;
    }
    db::Connection* cnn = m_logic.objects().DataAccess;
    std::optional<folios::Series> series;
    if (cnn)
        series = folios::FolioService(*cnn).series(key);
    if (!series || !series->activo || series->documento != folios::NotaCredito) {
        show({QStringLiteral("No se pudo cargar la serie para devoluciones. Revise los valores de configuración del "
                             "punto de venta."),
              ui::Icon::Warning});
        show(noFolio);
        return std::nullopt;
    }
    if (series->fiscal) {
        show({QStringLiteral("La serie para devoluciones no puede ser fiscal. Cambie la serie en la configuración "
                             "del punto de venta."),
              ui::Icon::Warning});
        show(noFolio);
        return std::nullopt;
    }
    return key;
}

namespace {

// A sold line as the credit note copies it.
struct SoldLine
{
    qint64 key = 0;
    qint64 producto = 0;
    QString codigo;
    QString descripcion;
    int tipo = 0;
    double cantidad = 0;
    // The part of the sold quantity still waiting to leave the stock; the rest has already been
    // taken out.
    double xSalir = 0;
    // Stock units in one sold unit. Quantities on the line are multiplied by it before they reach
    // the inventory.
    double factor = 1;
    QString unidad;
    qint64 almacen = 0;
    Currency precio;
    // The product's last cost, which values the goods when they re-enter the stock; the price
    // above goes on the credit note.
    Currency costo;
    // This flag and the next say whether the product has any lot or serial number on record, which
    // makes the return ask for one.
    bool lots = false;
    bool serials = false;
};

} // namespace

// Writes a credit note for the chosen quantities and leaves the ticket itself in force, so that
// more can be returned later. All questions are settled before the transaction opens. The amounts
// are then worked out a second time with the ticket held, and a different total stops the return.
bool TicketCancellation::CancelTicketPartially(qint64 key, const QList<ReturnLine>& returned)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    db::Connection* cnn = m_logic.objects().DataAccess;
    const std::optional<Ticket> ticket = load(key);
    if (!cnn || !ticket) {
        show({QStringLiteral("Ocurrio un error al intentar acceder a la venta.")});
        return false;
    }
    QList<ReturnLine> chosen;
    for (const ReturnLine& l : returned) {
        // Only zero is dropped. A negative quantity is kept on purpose, so that the check further
        // down refuses it with a message instead of passing over it silently.
        if (l.quantity != 0)
            chosen << l;
    }
    if (chosen.isEmpty()) {
        show({QStringLiteral("Especifique la cantidad de elementos a devolver."), ui::Icon::Warning});
        return false;
    }
    const std::optional<qint64> seriesKey = ReturnSeries();
    if (!seriesKey)
        return false;

    // The sold lines, read before anything is asked or written.
    QHash<qint64, SoldLine> sold;
    {
        // The warehouse is the line's own or, failing that, the one of the sale's ICConsumo. The
        // LEFT JOIN keeps the lines of a sale that has none; their warehouse then reads as 0 and
        // is stored as NULL.
        std::optional<db::Recordset> rows = cnn->OpenRecordset(
            QStringLiteral("SELECT d.Sys_PK, d.IProducto, p.Codigo, p.Descripcion, p.ITipo, d.Cantidad, "
                           "COALESCE(d.XSalir, 0) AS XSalir, d.Factor, d.Unidad, COALESCE(d.IAlmacen, c.IAlmacen) "
                           "AS Almacen, d.Precio, p.CostoUltimo, "
                           "(SELECT COUNT(*) FROM Lote l WHERE l.IProducto = d.IProducto) AS Lotes, "
                           "(SELECT COUNT(*) FROM NumeroSerie n WHERE n.IProducto = d.IProducto) AS Series "
                           "FROM DVenta d INNER JOIN Producto p ON p.Sys_PK = d.IProducto "
                           "INNER JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                           "LEFT JOIN CConsumo c ON c.Sys_PK = v.ICConsumo WHERE d.FK_Venta_Detalle = ?"),
            {key});
        if (!rows) {
            show({QStringLiteral("Ocurrio un error al intentar acceder a la venta.")});
            return false;
        }
        for (; !rows->eof(); rows->MoveNext()) {
            SoldLine l;
            l.key = rows->value(QStringLiteral("Sys_PK")).toLongLong();
            l.producto = rows->value(QStringLiteral("IProducto")).toLongLong();
            l.codigo = rows->value(QStringLiteral("Codigo")).toString();
            l.descripcion = rows->value(QStringLiteral("Descripcion")).toString();
            l.tipo = rows->value(QStringLiteral("ITipo")).toInt();
            l.cantidad = rows->value(QStringLiteral("Cantidad")).toDouble();
            l.xSalir = qMax(0.0, rows->value(QStringLiteral("XSalir")).toDouble());
            const double factor = rows->value(QStringLiteral("Factor")).toDouble();
            // A NULL or zero factor becomes 1; otherwise the stock units computed from it would be
            // zero and the goods would come back as nothing.
            l.factor = factor > 0 ? factor : 1;
            l.unidad = rows->value(QStringLiteral("Unidad")).toString();
            l.almacen = rows->value(QStringLiteral("Almacen")).toLongLong();
            l.precio = rows->field(QStringLiteral("Precio")).asCurrency();
            l.costo = rows->field(QStringLiteral("CostoUltimo")).asCurrency();
            l.lots = rows->value(QStringLiteral("Lotes")).toLongLong() > 0;
            l.serials = rows->value(QStringLiteral("Series")).toLongLong() > 0;
            sold.insert(l.key, l);
        }
    }

    // What the credit note will hold, line by line, and its total.
    struct NoteLine
    {
        SoldLine sold;
        double quantity = 0;
        double leftStock = 0;  // the part of the quantity that had left the stock
        std::array<Currency, 6> amounts{};
        QString lotOrSerial;
    };
    QList<salesrules::SaleReturns::Devuelta> comeBack;
    for (const ReturnLine& r : chosen) {
        if (!sold.contains(r.dventa)) {
            show({QStringLiteral("No se encontró el detalle de venta"), ui::Icon::Information});
            return false;
        }
        if (r.quantity < 0) {
            show({QStringLiteral("Cantidad incorrecta"), ui::Icon::Information});
            return false;
        }
        // A first check against the quantity sold. Earlier returns are not considered here but in
        // the UPDATE on Devolvible: with 5 sold and 3 already returned, asking for 4 passes this
        // test and fails there.
        if (sold.value(r.dventa).cantidad - r.quantity < 0) {
            show({QStringLiteral("No se puede devolver una cantidad mayor a la vendida."), ui::Icon::Information});
            return false;
        }
        comeBack.append({r.dventa, r.quantity});
    }
    const int decimals = m_logic.Settings.gMoneyDecimals;
    salesrules::SaleReturns returns(*cnn);
    const std::optional<salesrules::SaleReturns::NotaCredito> note = returns.MontosDevolucion(key, comeBack, decimals);
    if (!note) {
        show({returns.LastErrDescrip, ui::Icon::Information});
        return false;
    }
    QList<NoteLine> lines;
    for (const salesrules::SaleReturns::RenglonNota& r : note->renglones) {
        NoteLine n;
        n.sold = sold.value(r.dventa);
        n.quantity = r.cantidad;
        n.amounts = r.montos.montos;
        // Goods still waiting to leave are given back first, and just the rest re-enters the
        // stock. With 5 sold and 2 waiting, returning 3 gives 1 to put back. Returning 1 gives -1,
        // so nothing does.
        n.leftStock = r.cantidad - n.sold.xSalir;
        lines << n;
    }
    const Currency subtotal = note->totales.subtotal;
    const std::array<Currency, 6> totals = note->totales.montos;
    // Rounded to the money decimals because this exact figure is checked against the payment,
    // compared again inside the transaction and then refunded.
    const Currency amount = note->totales.importe().round(decimals);
    ByForm takenIn{};
    if (!CheckCashRefund(*ticket, amount, &takenIn))
        return false;
    // Lots and serial numbers, asked now: nothing is asked once the
    // transaction is open.
    for (NoteLine& n : lines) {
        // The same conditions, goods that had left and ITipo 2, decide below which lines enter the
        // stock. A line that will not enter it is not asked about.
        if (n.leftStock <= 0 || n.sold.tipo != 2 || (!n.sold.lots && !n.sold.serials))
            continue;
        std::optional<QString> given;
        // The number of units is given in stock units, as it will be entered: 2 sold units with a
        // factor of 12 ask for 24.
        if (askLotOrSerial)
            given = askLotOrSerial(n.sold.producto, n.sold.descripcion, n.leftStock * n.sold.factor, n.sold.serials);
        // An unset callback, a dismissed question and a blank answer all end the whole return, not
        // just this line. Nothing has been written yet, so there is nothing to undo.
        if (!given || given->trimmed().isEmpty()) {
            show({QStringLiteral("No se han especificado lotes o números de serie para los artículos  que así lo "
                                 "requieren.")
                  + QLatin1String(kCrLf) + QStringLiteral("La acción has sido cancelada.")});
            return false;
        }
        n.lotOrSerial = given->trimmed();
    }

    const QDateTime now = m_logic.TlvnBLogic()->Reloj();
    qint64 noteKey = 0;
    QList<qint64> movementKeys;
    std::optional<Failure> failure;
    {
        db::Transaction tx(*cnn);
        // Works as in CancelWholeTicket: the first failure leaves the lambda and is shown after
        // the transaction has ended.
        failure = [&]() -> std::optional<Failure> {
            auto dbFailure = [cnn] {
                return Failure{QStringLiteral("Error actualizar documento. ") + cnn->lastErrorText(), ui::Icon::Warning};
            };
            // The credit note and its lines that cannot be written.
            auto noteFailure = [cnn] {
                return Failure{QStringLiteral("Error al guardar nota de crédito. ") + cnn->lastErrorText(),
                               ui::Icon::Critical};
            };
            if (!tx.ok())
                return Failure{QStringLiteral("Error actualizar documento. ") + cnn->lastErrorText(), ui::Icon::Warning};
            // The ticket must still be a processed, uninvoiced ticket.
            qint64 taken = 0;
            // Putting the marker in front of the notes also takes hold of the ticket's row.
            // COALESCE is needed because CONCAT with a NULL gives NULL, which would lose the
            // marker. Status is not touched, so a later partial return passes this condition again
            // and adds another marker.
            if (!cnn->Execute(QStringLiteral("UPDATE Venta SET Notas = CONCAT(?, COALESCE(Notas, '')) "
                                             "WHERE Sys_PK = ? AND Documento = 6 AND StatusFacturacion = 1 "
                                             "AND (StatusAdministrativo = 3 OR (StatusAdministrativo IN (4, 5) "
                                             "AND StatusFinanciero <> 0))"),
                              {QString::fromLatin1(sale::MarcaDevolucion), key}, &taken))
                return Failure{QStringLiteral("Error actualizar documento. ") + cnn->lastErrorText(), ui::Icon::Warning};
            if (taken != 1)
                return Failure{QStringLiteral("Imposible cancelar. El ticket ya fue cancelado o facturado."),
                               ui::Icon::Warning};
            // Goods that cannot go back to stock refuse the return.
            if (returns.ClasificacionEntrada(key) == salesrules::SaleReturns::Rechazar)
                return Failure{QStringLiteral("Error al cancelar ticket. ") + returns.LastErrDescrip};
            // The ticket is now held: a return that another cashier
            // committed meanwhile changes what this one gives back.
            const std::optional<salesrules::SaleReturns::NotaCredito> held =
                returns.MontosDevolucion(key, comeBack, decimals);
            if (!held)
                return Failure{returns.LastErrDescrip, ui::Icon::Information};
            // The note lines and the split by form come from the figures calculated before the
            // transaction. Comparing the rounded totals is what ties them to the ticket as it
            // stands now.
            if (held->totales.importe().round(decimals) != amount)
                return Failure{QStringLiteral("El ticket cambió mientras se preparaba la devolución. Intente de "
                                              "nuevo."),
                               ui::Icon::Warning};
            // The folio is drawn on the same connection, inside the transaction, so that the
            // number is saved together with the note that uses it.
            folios::FolioService folioService(*cnn);
            std::optional<folios::Folio> folio = folioService.prepare(*seriesKey, folios::NotaCredito);
            if (!folio || !folioService.save(*folio))
                return Failure{QStringLiteral("No se pudo crear el folio seleccionado")};
            const QString reference = folios::FolioService::text(*folio);
            // The order must follow the column list: these 11 values and the 6 totals fill the 17
            // placeholders. Keys that are 0 go in as NULL, since no row stands behind them. The
            // ticket's key goes to AplicadoA, through which search() counts its returns.
            QVariantList values{rulecore::eGUID().GetGUID(), QDateTime(now.date(), QTime(0, 0)), reference,
                                folio->key,
                                ticket->cliente > 0 ? QVariant(ticket->cliente) : QVariant(),
                                ticket->cConsumo > 0 ? QVariant(ticket->cConsumo) : QVariant(),
                                ticket->divisa > 0 ? QVariant(ticket->divisa) : QVariant(),
                                QVariant::fromValue(ticket->tipoCambio), key, ticket->formaPago,
                                QVariant::fromValue(subtotal)};
            // The six totals run in column order: two discounts, then four taxes. The amounts of
            // each line below follow the same order.
            for (const Currency& t : totals)
                values << QVariant::fromValue(t);
            // The fixed values make the document a credit note (5) that is complete from the
            // start: processed, paid, not invoiced and delivered.
            if (!cnn->Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, Fecha, Referencia, IFolio, "
                                             "ICliente, ICConsumo, IDivisa, TipoCambio, AplicadoA, FormaPago, "
                                             "Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, "
                                             "Impuesto4, StatusAdministrativo, StatusFinanciero, StatusFacturacion, "
                                             "StatusEntrega) VALUES (?, 5, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                             "?, ?, 3, 2, 1, 3)"),
                              values))
                return noteFailure();
            // Read at once, because the line inserts that follow change the connection's last key.
            noteKey = cnn->lastInsertId();
            // A single stock movement collects the lines that re-enter and is applied once, after
            // the loop.
            stockrules::Movimiento entry;
            entry.categoria = m_logic.Settings.gPaymentCategory;
            entry.descripcion = QStringLiteral("Aplicado por cancelación de ticket con referencia:") + ticket->referencia;
            entry.fecha = now;
            entry.guid = rulecore::eGUID().GetGUID();
            for (const NoteLine& n : lines) {
                // The sold line gives up what comes back, once: the
                // statement checks that much may still return.
                qint64 changed = 0;
                // Both the limit and the change are in one statement, so the stored value is what
                // counts. With 5 sold and Devolvible NULL, returning 3 leaves 2; another return of
                // 3 then matches no row. XSalir falls by the same quantity but not below 0: from
                // 2, a return of 3 leaves 0 and a return of 1 leaves 1.
                if (!cnn->Execute(
                        QStringLiteral("UPDATE DVenta SET Devolvible = COALESCE(Devolvible, Cantidad) - ?, "
                                       "XSalir = CASE WHEN COALESCE(XSalir, 0) > ? THEN XSalir - ? ELSE 0 END, "
                                       "Notas = CONCAT(?, COALESCE(Notas, '')) "
                                       "WHERE Sys_PK = ? AND COALESCE(Devolvible, Cantidad) >= ?"),
                        {n.quantity, n.quantity, n.quantity, QString::fromLatin1(sale::MarcaDevolucion), n.sold.key,
                         n.quantity},
                        &changed))
                    return dbFailure();
                if (changed != 1)
                    return Failure{QStringLiteral("No se puede devolver una cantidad mayor a la vendida."),
                                   ui::Icon::Information};
                QVariantList line{rulecore::eGUID().GetGUID(), noteKey, n.sold.producto, n.quantity,
                                  QVariant::fromValue(n.sold.precio)};
                for (const Currency& a : n.amounts)
                    line << QVariant::fromValue(a);
                // XSalir takes the part that had left the stock, or -1 when none had. The
                // statement after the loop resets only positive values, so the -1 stays on the
                // row. The last value links the note's line to the sold line it returns.
                line << n.sold.factor << n.sold.unidad << (n.sold.almacen > 0 ? QVariant(n.sold.almacen) : QVariant())
                     << (n.leftStock > 0 ? n.leftStock : -1.0) << key
                     << (ticket->cConsumo > 0 ? QVariant(ticket->cConsumo) : QVariant()) << n.sold.key;
                if (!cnn->Execute(QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, "
                                                 "Precio, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, "
                                                 "Impuesto4, Factor, Unidad, IAlmacen, XSalir, Documento, ICConsumo, "
                                                 "IDVenta, XFacturar, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                 "?, ?, ?, ?, ?, ?, ?, ?, 0, 2)"),
                                  line))
                    return noteFailure();
                // The credit note keeps its line in any case; only the stock entry is skipped.
                if (n.leftStock <= 0 || n.sold.tipo != 2)
                    continue;
                const double units = n.leftStock * n.sold.factor;
                stockrules::RenglonMovimiento r;
                r.producto = n.sold.producto;
                r.almacen = n.sold.almacen;
                r.entrada = stockrules::Quantity::fromDouble(units);
                // The cost is multiplied by stock units, not by the quantity sold: 2 sold units
                // with a factor of 12 and a cost of 1.50 give 24 units worth 36.00.
                r.cargos = n.sold.costo * units;
                // The last key is still that of the note's line just inserted. It must be read
                // before enterLotOrSerial, which may insert a row of its own.
                r.texto1 = QStringLiteral("DVenta:%1").arg(cnn->lastInsertId());
                entry.renglones << r;
                if (!n.lotOrSerial.isEmpty() && !enterLotOrSerial(n.sold.producto, n.sold.almacen, n.lotOrSerial,
                                                                  units, n.sold.serials))
                    return dbFailure();
            }
            // Nothing to enter means the inventory logic is not needed, so a return of services or
            // of goods that never left works without it.
            if (!entry.renglones.isEmpty()) {
                stockrules::LBInventario* inventory = m_logic.afterSaleSetup.inventory;
                if (!inventory)
                    return Failure{QStringLiteral("No hay lógica de inventario.")};
                if (inventory->AplicarMovimiento(entry, true, 0, nullptr) != stockrules::LBInventario::Aplicado)
                    return Failure{inventory->LastErrDescrip};
            }
            // ClearPendingExit: nothing of the credit note waits to leave.
            if (!cnn->Execute(QStringLiteral("UPDATE DVenta SET XSalir = 0 WHERE FK_Venta_Detalle = ? AND XSalir > 0"), {noteKey}))
                return dbFailure();
            if (ticket->formaPago == sale::Contado && amount > Currency()) {
                cashrules::LBEfectivo* cash = m_logic.objects().LBEfectivo;
                // Without a cash logic the reference stays blank; the refund just below then fails
                // with its own message and the return is abandoned.
                const QString movement = cash ? cash->Funciones()->NewReference() : QString();
                const std::optional<QList<qint64>> given =
                    refund(QStringLiteral("Devoloción de mercancía por documento:") + ticket->referencia
                               + QStringLiteral(", movimiento:") + movement,
                           ticket->referencia, ticket->divisa, refundByForm(takenIn, amount));
                if (!given)
                    return Failure{QStringLiteral("Error al realizar egreso de efectivo. ") + LastErrDescrip,
                                   ui::Icon::Warning};
                movementKeys = *given;
                // The credit note points at its refund (the first, cash when
                // there is cash) and at that movement's cut.
                if (!movementKeys.isEmpty()
                    && !cnn->Execute(QStringLiteral("UPDATE Venta SET IMovCaja = ?, ICorte = (SELECT ICorte FROM "
                                                    "MovCaja WHERE Sys_PK = ?) WHERE Sys_PK = ?"),
                                     {movementKeys.first(), movementKeys.first(), noteKey}))
                    return dbFailure();
            } else if (ticket->formaPago == sale::Credito && amount > Currency()) {
                salesrules::SaleReturns rules(*cnn);
                cashrules::LBEfectivo* cash = m_logic.objects().LBEfectivo;
                // A credit ticket moves no cash, so it can go through without a cash logic; the
                // credit note's own folio text then serves as the reference.
                if (!rules.Bonificar(ticket->cliente, key, amount, ticket->tipoCambio, now,
                                     cash ? cash->Funciones()->NewReference() : reference,
                                     QStringLiteral("Por cancelación parcial de ticket:") + ticket->referencia))
                    return Failure{QStringLiteral("Error al crear nota de crédito por bonificación.")
                                   + rules.LastErrDescrip};
            }
            printSlipsAfterCommit(tx, movementKeys);
            if (!tx.commit())
                return dbFailure();
            return std::nullopt;
        }();
    }
    if (failure) {
        show(*failure);
        return false;
    }
    // The notes gather all returned lines in one audit entry, each closed by a bar, for instance
    // "Devolución del producto P1 - Café ( 2 PZA) | ". The event is a modification, because the
    // ticket remains valid.
    QString notes = cashierText(key) + QStringLiteral("Ticket: ") + ticket->referencia + QStringLiteral(" - ");
    for (const NoteLine& n : lines) {
        notes += QStringLiteral("Devolución del producto ") + n.sold.codigo + QStringLiteral(" - ")
            + n.sold.descripcion + QStringLiteral(" ( ") + QString::number(n.quantity) + QLatin1Char(' ')
            + n.sold.unidad + QStringLiteral(") | ");
    }
    log(key, ticket->referencia, auditrail::cMain::Modificado, notes);
    return true;
}

// Puts the returned units back under their number: an existing row is updated, and one is inserted
// when the update touched none, as for a number not yet recorded. False means a database error,
// upon which the caller abandons the whole return. It relies on the caller's open transaction and
// opens none.
bool TicketCancellation::enterLotOrSerial(qint64 product, qint64 warehouse, const QString& number, double units,
                                          bool serial)
{
    db::Connection* cnn = m_logic.objects().DataAccess;
    const QVariant store = warehouse > 0 ? QVariant(warehouse) : QVariant();
    qint64 changed = 0;
    // A serial number stands for one piece, so it is just made available again and units plays no
    // part. A lot holds an amount, to which the units are added.
    if (serial) {
        if (!cnn->Execute(QStringLiteral("UPDATE NumeroSerie SET Disponible = 1 WHERE IProducto = ? AND Numero = ?"),
                          {product, number}, &changed))
            return false;
        return changed > 0
            || cnn->Execute(QStringLiteral("INSERT INTO NumeroSerie (Sys_GUID, IProducto, IAlmacen, Numero, "
                                           "Disponible) VALUES (?, ?, ?, ?, 1)"),
                            {rulecore::eGUID().GetGUID(), product, store, number});
    }
    if (!cnn->Execute(QStringLiteral("UPDATE Lote SET Existencia = Existencia + ? WHERE IProducto = ? AND Numero = ?"),
                      {units, product, number}, &changed))
        return false;
    // With no such lot on record, the new row starts with the returned units as its whole stock.
    // The warehouse is written only on new rows, as NULL when there is none.
    return changed > 0
        || cnn->Execute(QStringLiteral("INSERT INTO Lote (Sys_GUID, IProducto, IAlmacen, Numero, Existencia) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {rulecore::eGUID().GetGUID(), product, store, number, units});
}

} // namespace pos
