#pragma once

#include "framework/core/Currency.h"
#include "framework/ui/MessageService.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace db { class Transaction; }
namespace entities { class MovCaja; }

namespace pos {

class cAppLogic;

// Undoing a processed ticket, whole or in part: the work of the ticket
// search behind its buttons, without widgets.
//
// Rules:
// - Everything is asked and checked before the transaction opens; inside it
//   nothing is shown. A failure rolls everything back and shows one message
//   after the rollback.
// - A whole cancellation begins with one conditional statement that takes
//   the ticket only while it is processed, not invoiced and not cancelled:
//   of two cashiers cancelling one ticket at once one wins, the other rolls
//   back and changes nothing.
// - The cash-out slip (which opens the drawer) prints after the commit,
//   the operation-log row is written after it.
// - Money goes back by the forms it came in by: a ticket charged in cash,
//   cards, vouchers, cheques or deposits (or several of them) gets one
//   refund movement per form, each in that form's column. A refund is
//   given back in cash first, up to the cash the ticket took in, then by
//   cards, vouchers, cheques and deposits in that order, each up to what it
//   took in.
class TicketCancellation
{
public:
    explicit TicketCancellation(cAppLogic& logic);

    // The ticket as the cancellations read it.
    struct Ticket
    {
        qint64 key = 0;
        QString referencia;
        int formaPago = 0;
        qint64 cliente = 0;
        qint64 divisa = 0;
        Currency tipoCambio;
        qint64 movCaja = 0;
        qint64 cConsumo = 0;
    };
    std::optional<Ticket> load(qint64 key);

    // The processed tickets (not invoiced, charged) that the text (taken
    // literally, untrimmed) names: by their whole reference, by their folio
    // number when the text is one, or, among the tickets of the last
    // RecentDays days and of today, by a part of their reference. Nothing
    // when the query fails.
    static constexpr int RecentDays = 7;
    struct Found
    {
        qint64 key = 0;
        QString text; // reference, a blank, the customer's name
    };
    std::optional<QList<Found>> search(const QString& text);
    // The statement by which the search finds the documents a text names,
    // each way of matching reading an index of its own; its values are the
    // text, its folio number (-1 when it is none), the first moment of the
    // recent days and the "contains" pattern of the text.
    static QString matchesStatement();

    // True when the cancellation was committed.
    bool CancelWholeTicket(qint64 key);
    // What the ticket's payment took in by each form, in the order cash,
    // cards, vouchers, cheques, deposits (cashrules forms 1 to 5).
    using ByForm = std::array<Currency, 5>;
    // A refund of a ticket paid in the till may not exceed what its payment
    // took in, all forms together (beyond the money tolerance). Shows its
    // refusal; true when the refund may go on. `takenIn` receives what the
    // payment took in by form (all 0 for a ticket not paid in the till).
    bool CheckCashRefund(const Ticket& ticket, Currency amount, ByForm* takenIn = nullptr);
    // How a refund of `amount` is given back, by form (see the rules).
    static ByForm refundByForm(const ByForm& takenIn, Currency amount);
    // The refund's cash-out in the current cut, by one form (cash unless
    // told), or nothing (the cash logic's error then in LastErrDescrip).
    std::unique_ptr<entities::MovCaja> cashOut(const QString& concepto, const QString& reference, qint64 currency,
                                               Currency amount, int form = 1);
    // The cash-outs of a refund, one per form with an amount; their keys in
    // form order, or nothing when one fails (LastErrDescrip says why).
    std::optional<QList<qint64>> refund(const QString& concepto, const QString& reference, qint64 currency,
                                        const ByForm& byForm);

    // --- partial cancellation (returns with a credit note) -------------------
    // A line of the ticket as the returns dialog shows it; `quantity` is
    // what the cashier returns.
    struct ReturnLine
    {
        qint64 dventa = 0;
        qint64 producto = 0;
        QString descripcion;
        double vendida = 0;     // the line's Cantidad
        double devolvible = 0;  // what may still come back
        double quantity = 0;
    };
    // The ticket's lines with what each may still return; nothing when
    // they cannot be read.
    std::optional<QList<ReturnLine>> ReturnableLines(qint64 ticket);
    // The returns series of the workstation ("seriedev"), checked: active,
    // numbering credit notes, not fiscal. Tells its refusal and "No se pudo
    // crear el folio"; nothing then.
    std::optional<qint64> ReturnSeries();
    // Writes the credit note of the returned quantities (each above 0 and
    // not above what the line may still return, checked again inside the
    // transaction), gives the money back (a cash-out, or a bonus for a
    // credit ticket), re-enters the goods that had left the stock, links
    // the credit note, marks the ticket and its lines with "$DP$", and logs
    // it after the commit. Lots and serial numbers are asked before the
    // transaction. True when committed.
    bool CancelTicketPartially(qint64 ticket, const QList<ReturnLine>& returned);
    // Asks the lot (serial false) or serial number of a returned product;
    // nothing when not given. Without one, a product that needs them
    // cannot be returned.
    std::function<std::optional<QString>(qint64 product, const QString& description, double quantity, bool serial)>
        askLotOrSerial;
    // Where the returns series key is read from (the workstation's
    // "seriedev" unless set).
    std::function<qint64()> returnSeriesKey;

    // How a refusal or failure is told (the message service unless set).
    std::function<void(const QString& text, ui::Icon icon)> notify;

    int LastErrCode = 0;
    QString LastErrDescrip;

private:
    struct Failure
    {
        QString text;
        ui::Icon icon = ui::Icon::Critical;
    };
    void show(const Failure& failure);
    // "Cajero: <code> - <name> - " of the ticket's cut.
    QString cashierText(qint64 ticket);
    void log(qint64 ticket, const QString& reference, int event, const QString& notes);
    // Each refund's slip (which opens the drawer) prints once the
    // transaction commits.
    void printSlipsAfterCommit(db::Transaction& tx, const QList<qint64>& movements);
    // Puts a returned lot's units back, or makes a serial number available.
    bool enterLotOrSerial(qint64 product, qint64 warehouse, const QString& number, double units, bool serial);

    cAppLogic& m_logic;
};

} // namespace pos
