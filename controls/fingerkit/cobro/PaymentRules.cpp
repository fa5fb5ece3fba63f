/*
 * Reads the amounts typed in the payment panel, decides whether they make an acceptable payment,
 * and builds the card lines of an accepted one. AmountFormat carries the decimals and the mask;
 * the running figures of recalculate and the strict test of checkPayment both read the boxes
 * through it. The running figures count an unreadable text as 0, whereas the test refuses it and
 * says which box to correct. The amounts of an accepted check go on to makeCardLines, which loads
 * its entities through the connection. Between calls nothing is kept but constant titles and the
 * constant list of other forms.
 */
#include "controls/fingerkit/cobro/PaymentRules.h"

#include "framework/core/TypedNumber.h"

#include "controls/fingerkit/Money.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"

#include <QVariant>

#include <memory>

namespace fingerkit::cobro {

namespace {

// The comma is not a placeholder. Between placeholders that does no harm, because maskLiterals
// looks for the outermost ones, but a comma at either end of the number part would be taken as
// literal text.
bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u'.';
}

// The literal text a numeric mask puts before and after the number.
std::pair<QString, QString> maskLiterals(const QString& mask)
{
    // Searches from both ends for the outermost placeholders. In "$ #,#.00" first is 2 and last is
    // 7, so the prefix is "$" and the suffix is empty. A mask without placeholders gives two empty
    // texts and read then strips nothing.
    qsizetype first = 0;
    while (first < mask.size() && !isPlaceholder(mask[first]))
        ++first;
    if (first == mask.size())
        return {};
    qsizetype last = mask.size() - 1;
    while (last > first && !isPlaceholder(mask[last]))
        --last;
    return {mask.left(first).trimmed(), mask.mid(last + 1).trimmed()};
}

const QString kAmountTitle = QStringLiteral("TOLVENA PRIME");
const QString kTitle = QStringLiteral("Tolvena");

PaymentCheck refuse(QString message, Focus focus, const QString& title = kAmountTitle,
                    ui::Icon icon = ui::Icon::Information)
{
    PaymentCheck check;
    check.message = std::move(message);
    check.title = title;
    check.icon = icon;
    check.focus = focus;
    return check;
}

} // namespace

// Decimals outside the range move to its nearest end: 6 becomes 4 and -1 becomes 0.
AmountFormat::AmountFormat(int decimals, QString mask) : m_decimals(std::clamp(decimals, 0, 4)), m_mask(std::move(mask))
{
}

QString AmountFormat::format(Currency amount) const
{
    // Rounding comes before the mask, so the digits written are those of the rounded amount even
    // where the mask has fewer or more places.
    const Currency rounded = round(amount);
    const QString text = vb::Format(QVariant::fromValue(rounded), m_mask);
    // A mask without digit placeholders gives the value's own text, which
    // for a Currency is not guaranteed to be a number.
    return read(text) ? text : rounded.toString(m_decimals);
}

QString AmountFormat::plain(Currency amount)
{
    QString text = amount.toString(4);
    // The decimal point stops this loop, which protects the zeros of the whole part: "100.0000"
    // becomes "100." and then "100", while "150.5000" becomes "150.5".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString AmountFormat::editable(Currency amount) const
{
    const QString text = round(amount).toString(m_decimals);
    // An amount that rounds to zero is written without a minus sign, so a box does not propose
    // "-0.00".
    return text.startsWith(u'-') && round(amount) == Currency() ? text.mid(1) : text;
}

std::optional<Currency> AmountFormat::read(const QString& text) const
{
    QString rest = text.trimmed();
    bool negative = false;
    // The sign comes off before the mask's literals, so "-$ 5.00" reads as -5 with the mask "$
    // #,#.00". A sign behind the prefix, as in "$ -5", is left in place and refused by the test of
    // the first character below.
    if (rest.startsWith(u'-')) {
        negative = true;
        rest = rest.mid(1).trimmed();
    }
    const auto [prefix, suffix] = maskLiterals(m_mask);
    if (!prefix.isEmpty() && rest.startsWith(prefix))
        rest = rest.mid(prefix.size()).trimmed();
    if (!suffix.isEmpty() && rest.endsWith(suffix))
        rest = rest.left(rest.size() - suffix.size()).trimmed();
    // What is left is the number itself, read as every box of the suite
    // reads one ("1,5" and "1.5" alike): no second sign or symbol.
    if (rest.isEmpty() || !(rest[0].isDigit() || rest[0] == u'.' || rest[0] == u','))
        return std::nullopt;
    const auto amount = core::readTypedNumber(rest).toCurrency();
    if (!amount || !negative)
        return amount;
    return Currency::checkedNeg(*amount);
}

Received recalculate(Currency total, const QString& cash, const std::array<QString, 3>& cards,
                     const AmountFormat& format)
{
    // Sums first and rounds once, then takes the change from the rounded sum. With a total of 80,
    // cash "50" and one card "20", received is 70 and change is -10, which stillToCollect reports
    // as money missing.
    Currency sum = format.readOrZero(cash);
    for (const QString& card : cards)
        sum += format.readOrZero(card);
    Received result;
    result.received = format.round(sum);
    result.change = format.round(result.received - total);
    return result;
}

PaymentCheck checkPayment(Currency total, const QString& cashText, const std::array<CardRow, 3>& rows,
                          const AmountFormat& format)
{
    // An empty box is 0; anything else must be a plain amount of 0 or more.
    const auto readBox = [&](const QString& text, const QString& what, Focus focus,
                             Currency& into) -> std::optional<PaymentCheck> {
        // Blank is handled before read because read gives nullopt for an empty text, which would
        // otherwise be refused as invalid.
        if (text.trimmed().isEmpty()) {
            into = Currency();
            return std::nullopt;
        }
        const auto amount = format.read(text);
        if (!amount)
            return refuse(QStringLiteral("El importe %1 no es válido: «%2». Escriba sólo cifras y una coma o un "
                                         "punto decimal, sin separar los miles.")
                              .arg(what, text.trimmed()),
                          focus);
        if (*amount < Currency())
            return refuse(QStringLiteral("El importe %1 no puede ser negativo.").arg(what), focus);
        into = *amount;
        return std::nullopt;
    };

    Currency cash;
    std::array<Currency, 3> cards{};
    if (auto refusal = readBox(cashText, QStringLiteral("en efectivo"), Focus::Cash, cash))
        return *refusal;
    constexpr Focus cardFocus[] = {Focus::Card1, Focus::Card2, Focus::Card3};
    constexpr Focus numberFocus[] = {Focus::Number1, Focus::Number2, Focus::Number3};
    for (int i = 0; i < 3; ++i) {
        const QString what = rows[i].cardName.trimmed().isEmpty()
                                 ? QStringLiteral("de la tarjeta %1").arg(i + 1)
                                 : QStringLiteral("de la tarjeta %1").arg(rows[i].cardName.trimmed());
        if (auto refusal = readBox(rows[i].amount, what, cardFocus[i], cards[i]))
            return *refusal;
    }

    const PaymentCheck tooLarge =
        refuse(QStringLiteral("La suma de los importes es demasiado grande; revise las cantidades."), Focus::Cash);
    // From here each step runs only if the one before stayed within range. A single overflow
    // therefore travels down the chain as nullopt and ends in the one test of change.
    std::optional<Currency> cardSum = Currency();
    for (const Currency card : cards)
        if (cardSum)
            cardSum = Currency::checkedAdd(*cardSum, card);
    const auto sum = cardSum ? Currency::checkedAdd(cash, *cardSum) : std::nullopt;
    const auto received = sum ? checkedRound(*sum, format.decimals()) : std::nullopt;
    const auto difference = received ? Currency::checkedSub(*received, total) : std::nullopt;
    const auto change = difference ? checkedRound(*difference, format.decimals()) : std::nullopt;
    if (!change)
        return tooLarge;

    if (*change < Currency())
        return refuse(QStringLiteral("El Importe del Cobro no es suficiente para cubrir el Monto a Cobrar"),
                      Focus::Cash);
    // The change comes out of the cash: cards above the total are refused.
    const auto cashLimit = Currency::checkedAdd(cash, kCardTolerance);
    // Change is cash plus cards less total, so change above cash plus the tolerance means the
    // cards alone exceed the total. With total 100, cards 100.02 and no cash, 0.02 is above 0.009
    // and the payment is refused. A cash limit beyond the range cannot be exceeded by a change, so
    // the test is then skipped.
    if (cashLimit && *change > *cashLimit)
        return refuse(QStringLiteral("El importe en tarjetas es superior al total de la venta"), Focus::Card1);

    // Cards that pay the whole total leave no cash to take: cash beside
    // them would only come back as change, and the drawer would be short of
    // what the ticket says was received.
    if (cash > Currency() && *cardSum >= total)
        return refuse(QStringLiteral("Las tarjetas cubren el total de la venta: el importe en efectivo debe ser 0."),
                      Focus::Cash);

    // Runs after the amounts are accepted, so a missing number is reported only for a payment that
    // adds up. Rows at 0 need no number.
    for (int i = 0; i < 3; ++i)
        if (cards[i] > Currency() && rows[i].number.trimmed().isEmpty())
            return refuse(QStringLiteral("Proporcione el número de tajeta ") + rows[i].cardName, numberFocus[i],
                          kTitle);

    PaymentCheck check;
    check.accepted = true;
    check.cash = cash;
    check.cards = cards;
    check.received = *received;
    // Raw units are ten-thousandths, so 100 is 0.01. With four decimals a change of 0.005 passes
    // the card tolerance and is handed over as 0.
    check.change = *change < Currency::fromRaw(100) ? Currency() : *change;
    return check;
}

bool changeNeedsConfirmation(Currency change)
{
    // Strictly greater: a change of exactly 1,000.00 goes through without the question.
    return change > kLargestBanknote;
}

QString largeChangeQuestion(Currency received, Currency total, Currency change, const AmountFormat& format)
{
    return QStringLiteral("El importe recibido (%1) es mucho mayor que el total a cobrar (%2): el cambio sería de "
                          "%3.\r\n¿Es correcto el importe?")
        .arg(format.format(received), format.format(total), format.format(change));
}

const QList<OtherForm>& otherForms()
{
    // Built once and kept for the life of the program, which is why otherForm can hand out
    // pointers into it.
    static const QList<OtherForm> forms{
        {2, "optTarjeta", QStringLiteral("Tarjeta"), true},
        {3, "optVale", QStringLiteral("Vale"), false},
        {4, "optCheque", QStringLiteral("Cheque"), false},
        {5, "optDeposito", QStringLiteral("Depósito"), false},
    };
    return forms;
}

const OtherForm* otherForm(int form)
{
    for (const OtherForm& f : otherForms())
        if (f.form == form)
            return &f;
    return nullptr;
}

QString otherFormProblem(int form, const QString& reference)
{
    // Form 0, the value when no button is checked, is not in the list and ends here with the
    // request to choose one.
    const OtherForm* chosen = otherForm(form);
    if (!chosen)
        return QStringLiteral("Seleccione la forma de pago.");
    if (chosen->referenceRequired && reference.trimmed().isEmpty())
        return QStringLiteral("Proporcione la referencia del pago con %1.").arg(chosen->caption.toLower());
    // Measured on the trimmed text before masking, so exactly 50 characters pass and surrounding
    // blanks do not count.
    if (reference.trimmed().size() > 50)
        return QStringLiteral("La referencia del pago no puede tener más de 50 caracteres.");
    return {};
}

QString otherFormReference(int form, const QString& reference)
{
    return form == 2 ? maskCardNumber(reference) : reference.trimmed();
}

QString maskCardNumber(const QString& number)
{
    const QString text = number.trimmed();
    if (text.size() <= 4)
        return text;
    constexpr qsizetype kStored = 30;
    // A number of 16 characters gets 12 stars and its last four digits. One of 40 would need 36
    // stars but gets 26, which with the four visible characters fills the 30 stored.
    const qsizetype stars = std::min<qsizetype>(text.size() - 4, kStored - 4);
    return QString(stars, u'*') + text.right(4);
}

std::optional<CardLines> makeCardLines(db::Connection* connection, qint32 currencyKey,
                                       const std::array<CardRow, 3>& rows, const std::array<Currency, 3>& amounts,
                                       QObject* owner, QString* error)
{
    CardLines result;
    // Everything made here goes at once unless the whole set is handed over.
    auto holder = std::make_unique<QObject>();
    // The currency and the lines start as children of holder, so each early return below destroys
    // whatever was made so far.
    auto* currency = new entities::Divisa(holder.get());
    currency->setADOCnn(connection);
    currency->AddNew(); // prepares its fields; the load below fills them
    if (!currency->LoadFromADOConnection(currencyKey, {}, connection, 1)) {
        if (error)
            *error = QStringLiteral("Error al cargar divisa. ") + currency->lastErrDescrip;
        return std::nullopt;
    }
    for (int i = 0; i < 3; ++i) {
        // Skipped rows leave no gap in the result: lines follows row order but its indexes are not
        // row numbers. If no amount is above 0, the currency is still returned with an empty list.
        if (amounts[i] <= Currency())
            continue;
        auto* line = new entities::DetalleTarjetas(holder.get());
        line->setADOCnn(connection);
        line->AddNew(); // a new row, with its own card-type object
        entities::TarjetaCredito* card = line->ITarjeta();
        if (!card || !card->LoadFromADOConnection(rows[i].cardType, {}, connection, 1)) {
            if (error)
                *error = QStringLiteral("Error al cargar la tarjeta ") + rows[i].cardName + QStringLiteral(" . ") +
                         (card ? card->lastErrDescrip : QString());
            return std::nullopt;
        }
        // The lines share this one currency object by pointer, so it has to outlive them.
        line->setFieldbyName(QStringLiteral("IDivisa"), QVariant::fromValue<QObject*>(currency));
        line->setMoney(QStringLiteral("Importe"), amounts[i]);
        line->set(QStringLiteral("Referencia"), maskCardNumber(rows[i].number));
        result.lines << line;
    }
    // Ownership moves only after the last load succeeded. Until this point a failure in the third
    // row still takes the first two lines with it.
    currency->setParent(owner);
    for (auto* line : std::as_const(result.lines))
        line->setParent(owner);
    result.currency = currency;
    return result;
}

std::optional<QList<CardType>> loadCardTypes(db::Connection* connection, QString* error)
{
    auto rows = AbrirRecordset(connection,
                               QStringLiteral("SELECT Sys_PK, Descripcion FROM TarjetaCredito ORDER BY Descripcion"));
    if (!rows) {
        if (error)
            *error = connection ? connection->lastErrorText() : QStringLiteral("No hay conexión a la base de datos.");
        return std::nullopt;
    }
    QList<CardType> types;
    // Stops at three because the panel has three card rows; further types are left unread.
    while (!rows->eof() && types.size() < 3) {
        types << CardType{ValorCampo(*rows, QStringLiteral("Sys_PK")).toInt(),
                          ValorCampo(*rows, QStringLiteral("Descripcion")).toString()};
        rows->MoveNext();
    }
    return types;
}

} // namespace fingerkit::cobro
