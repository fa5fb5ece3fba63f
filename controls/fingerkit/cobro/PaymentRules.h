#pragma once

#include "framework/core/Currency.h"
#include "framework/ui/MessageService.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace db { class Connection; }
namespace entities { class DetalleTarjetas; class Divisa; }

namespace fingerkit::cobro {

// How the payment panel shows and reads amounts: rounded half to even to
// `decimals` (0..4) and written with a VB-style numeric mask ("$ #,#.00").
// Whatever the mask, a formatted amount reads back as the same amount: its
// literal prefix and suffix are taken off and the rest is read with "," as
// digit grouping and "." as decimal point. An empty mask writes the plain
// number.
class AmountFormat
{
public:
    AmountFormat() = default;
    AmountFormat(int decimals, QString mask);

    int decimals() const { return m_decimals; }
    const QString& mask() const { return m_mask; }

    Currency round(Currency amount) const { return amount.round(m_decimals); }
    // Rounded, then written with the mask.
    QString format(Currency amount) const;
    // The amount as a plain number without symbol or grouping: "150.5", "0".
    static QString plain(Currency amount);
    // The same with the format's decimals, as a box for typing an amount
    // shows it: "150.50", "0.00".
    QString editable(Currency amount) const;
    // nullopt for a text that is not an amount (letters, a bad grouping, a
    // value beyond the range of a Currency). Blanks around are ignored; an
    // empty text is not an amount either.
    std::optional<Currency> read(const QString& text) const;
    // The same, with 0 for what does not read: what the panel shows while
    // the user types.
    Currency readOrZero(const QString& text) const { return read(text).value_or(Currency()); }

private:
    int m_decimals = 2;
    QString m_mask;
};

// What the panel shows as the user types: the rounded sum received and the
// change (negative while something is still to collect).
struct Received
{
    Currency received;
    Currency change;
    bool stillToCollect() const { return change < Currency(); }
};
// Unreadable texts count as 0 here. A sum beyond the range saturates.
Received recalculate(Currency total, const QString& cash, const std::array<QString, 3>& cards,
                     const AmountFormat& format);

// One card row of the panel as the user left it.
struct CardRow
{
    bool offered = false;   // a card type was loaded into the row
    qint32 cardType = 0;    // TarjetaCredito.Sys_PK
    QString cardName;       // shown on the row's label
    QString amount;         // text of the amount box
    QString number;         // text of the card-number box
};

// Where the panel puts the focus after a refusal.
enum class Focus { None, Cash, Card1, Card2, Card3, Number1, Number2, Number3 };

// The outcome of checking a payment before it is handed to the host.
struct PaymentCheck
{
    bool accepted = false;
    // When refused: the message, its title and icon, and where the focus goes.
    QString message;
    QString title;
    ui::Icon icon = ui::Icon::Information;
    Focus focus = Focus::None;
    // When accepted: the amounts as read, the cash not reduced by the change.
    Currency cash;
    std::array<Currency, 3> cards{};
    Currency received;
    Currency change;
};

inline constexpr Currency kCardTolerance = Currency::fromRaw(90); // 0.009

// The payment rules, in this order:
//  - every box must be empty or a non-negative amount within range, and
//    the sum must stay within range ("El importe ... no es válido");
//  - the amount received must cover the total;
//  - the cards alone may not pay more than the total by more than 0.009:
//    the change is always given out of the cash;
//  - cards that pay the whole total leave the cash box at 0;
//  - a change below 0.01 is handed over as 0;
//  - a card row with an amount needs its card number (the first row
//    lacking one is reported).
PaymentCheck checkPayment(Currency total, const QString& cash, const std::array<CardRow, 3>& rows,
                          const AmountFormat& format);

// Cash far above the amount to charge is usually a typing slip (digits
// joined to the proposed amount) rather than money handed over: the cashier
// is asked before such a payment goes on. The rule: the change would be
// larger than the largest banknote in circulation, that is, the customer
// would have handed over at least one whole banknote more than needed.
inline constexpr Currency kLargestBanknote = Currency::fromRaw(1000LL * 10000); // 1,000.00
bool changeNeedsConfirmation(Currency change);
// The question asked then (Yes goes on, No goes back to the cash box).
QString largeChangeQuestion(Currency received, Currency total, Currency change, const AmountFormat& format);

// The forms the cashier may charge a whole sale with when it is not paid in
// cash and cards at the panel (the "other form" of payment). `form` is the
// column of the cash movement the amount goes to (cashrules::PaymentForm:
// 2 cards, 3 vouchers, 4 cheques, 5 deposits). A card payment needs its
// reference (the card number, kept masked); the others may have one.
struct OtherForm
{
    int form = 0;
    const char* objectName = "";   // the choice's button on the panel
    QString caption;               // shown on the button and in the detail
    bool referenceRequired = false;
};
const QList<OtherForm>& otherForms();
// The form of that key, or nullptr.
const OtherForm* otherForm(int form);
// Empty when the choice may go on, else the message to show.
QString otherFormProblem(int form, const QString& reference);
// The reference as it is kept: trimmed, and masked for a card.
QString otherFormReference(int form, const QString& reference);

// A card number as it is stored, shown and printed: blanks around taken
// off, every character but the last four replaced by "*", at most 30
// characters (the leading stars go first). Four characters or fewer stay
// as they are.
QString maskCardNumber(const QString& number);

// The card payment lines of an accepted payment: one DetalleTarjetas per
// card row above 0, in row order, all pointing at one Divisa loaded by
// `currencyKey`; each line's card type loaded by its key, its Importe the
// row's amount and its Referencia the masked card number. The lines and the
// currency belong to `owner`. On failure nothing is left behind and
// `error` holds the message to show.
struct CardLines
{
    QList<entities::DetalleTarjetas*> lines;
    entities::Divisa* currency = nullptr;
};
std::optional<CardLines> makeCardLines(db::Connection* connection, qint32 currencyKey,
                                       const std::array<CardRow, 3>& rows, const std::array<Currency, 3>& amounts,
                                       QObject* owner, QString* error);

// The card types a payment offers: the first three by name.
struct CardType
{
    qint32 key = 0;
    QString name;
};
// nullopt when the query cannot run (`error` says why).
std::optional<QList<CardType>> loadCardTypes(db::Connection* connection, QString* error);

} // namespace fingerkit::cobro
