/*
 * Checks the arithmetic and the refusals behind a payment without any panel: amounts go from text
 * to Currency and back through AmountFormat, recalculate() gives the running change, and
 * checkPayment() accepts the payment or names the message and the box to return to. The later
 * tests use a database to load the card types and to build the card lines that are stored with a
 * payment. Texts are passed just as the boxes would hold them, so reading them is part of what is
 * tested.
 */
#include "controls/fingerkit/cobro/PaymentRules.h"

#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace fingerkit::cobro;

namespace {

// The text has to be one that Currency::parse() accepts, since value() is taken without asking
// first.
Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// Names go through UTF-8 because of "Débito"; amounts and numbers are plain ASCII. The amount
// stays a text, as in the box, so that a case can also pass letters. Without a number the row
// stands for a card whose number was not given.
CardRow card(const char* name, const char* amount, const char* number = "", qint32 key = 1)
{
    return CardRow{true, key, QString::fromUtf8(name), QString::fromLatin1(amount), QString::fromLatin1(number)};
}

const AmountFormat kPesos(2, QStringLiteral("$ #,#.00"));

} // namespace

TEST(AmountFormat, FormattedAmountsReadBackAsTheSameAmount)
{
    const AmountFormat suffixed(2, QStringLiteral("#,#.00 MXN"));
    const AmountFormat plain(2, QString());
    // Three masks times six values: a symbol in front, a code behind and no mask at all. None of
    // the values has more than two decimals, as rounding to the format's two would otherwise
    // change the amount on the way back.
    for (const AmountFormat* format : {&kPesos, &suffixed, &plain})
        for (const char* value : {"0", "0.5", "1234.5", "-50.25", "999999999.99", "150.5"}) {
            const Currency amount = money(value);
            const QString text = format->format(amount);
            EXPECT_EQ(format->read(text), amount) << qPrintable(format->mask()) << " " << qPrintable(text);
        }
    EXPECT_EQ(kPesos.format(money("1234.5")), QStringLiteral("$ 1,234.50"));
    // The sign goes before the symbol, not between the symbol and the digits.
    EXPECT_EQ(kPesos.format(money("-9.5")), QStringLiteral("-$ 9.50"));
    // Rounded half to even to the panel's decimals before it is shown.
    EXPECT_EQ(kPesos.format(money("2.125")), QStringLiteral("$ 2.12"));
}

TEST(AmountFormat, TextsThatAreNotAmountsDoNotRead)
{
    // Blank texts do not read as zero here; that is left to readOrZero(). In "1.234,5" the two
    // marks stand in the wrong order, and in "1,2,3" the commas fit neither groups of three digits
    // nor a single decimal mark.
    for (const char* text : {"", "  ", "abc", "12a", "1.234,5", "1,2,3", "--5", "$ $5", "99999999999999999"})
        EXPECT_FALSE(kPesos.read(QString::fromLatin1(text))) << text;
    // A decimal comma is a decimal mark; the panel's own amounts read back.
    EXPECT_EQ(kPesos.read(QStringLiteral("1,2")), money("1.2"));
    EXPECT_EQ(kPesos.read(QStringLiteral("$ 1,234.50")), money("1234.5"));
    EXPECT_EQ(kPesos.readOrZero(QStringLiteral("abc")), Currency());
    EXPECT_EQ(kPesos.read(QStringLiteral(" 100 ")), money("100"));
}

TEST(AmountFormat, PlainNumbersHaveNoSymbolGroupingOrTrailingZeros)
{
    EXPECT_EQ(AmountFormat::plain(money("150.5")), QStringLiteral("150.5"));
    EXPECT_EQ(AmountFormat::plain(money("1234")), QStringLiteral("1234"));
    EXPECT_EQ(AmountFormat::plain(Currency()), QStringLiteral("0"));
    EXPECT_EQ(AmountFormat::plain(money("-3.25")), QStringLiteral("-3.25"));
    // Four decimals survive although kPesos shows two: plain() is called without a format object,
    // so no panel setting rounds the amount.
    EXPECT_EQ(AmountFormat::plain(money("0.0001")), QStringLiteral("0.0001"));
}

TEST(Recalculate, ShowsTheChangeOrWhatIsStillToCollect)
{
    Received r = recalculate(money("150.5"), QStringLiteral("100"), {QString(), QString(), QString()}, kPesos);
    EXPECT_EQ(r.received, money("100"));
    // Empty card texts count as zero, so 100 - 150.5 = -50.5. A negative change is the amount
    // still missing.
    EXPECT_EQ(r.change, money("-50.5"));
    EXPECT_TRUE(r.stillToCollect());
    r = recalculate(money("150.5"), QStringLiteral("$ 100.00"), {QStringLiteral("60"), QStringLiteral("x"), QString()},
                    kPesos);
    // The "x" in the second card box counts as zero instead of stopping the sum: 100 + 60 + 0 -
    // 150.5 = 9.5. Refusing such a text is the work of checkPayment().
    EXPECT_EQ(r.change, money("9.5"));
    EXPECT_FALSE(r.stillToCollect());
}

TEST(CheckPayment, RefusesWhatCannotBeAcceptedAndSaysWhy)
{
    struct Case
    {
        const char* what;
        const char* total;
        int decimals;
        const char* cash;
        std::array<CardRow, 3> rows;
        const char* message; // empty: accepted
        Focus focus;
    };
    const CardRow none = card("", "0");
    // Cards may exceed the total by up to 0.009: 100.009 against 100 passes and 100.0091 does not.
    // The order of the checks matters too: 900000000000000 on a card is also far above the total
    // of 10, yet the message is about the size of the sum. The cash text "1O0" holds a letter O.
    const Case cases[] = {
        {"cash short of the total", "150.5", 2, "100", {none, none, none},
         "El Importe del Cobro no es suficiente para cubrir el Monto a Cobrar", Focus::Cash},
        {"a card without its number", "150.5", 2, "100", {card("Visa", "60"), none, none},
         "Proporcione el número de tajeta Visa", Focus::Number1},
        {"rows 1 and 3 without number: row 1", "10", 2, "0",
         {card("Visa", "5"), card("Amex", "0"), card("Débito", "5")}, "tajeta Visa", Focus::Number1},
        {"row 3 without number", "10", 2, "0",
         {card("Visa", "5", "1111"), card("Amex", "0"), card("Débito", "5")}, "tajeta Débito", Focus::Number3},
        {"cards above the total, no cash", "100", 2, "0", {card("Visa", "100.01", "1"), none, none},
         "El importe en tarjetas es superior al total de la venta", Focus::Card1},
        {"cards above the total by 0.009 pass", "100", 4, "0", {card("Visa", "100.009", "1"), none, none}, "",
         Focus::None},
        {"cards above the total by 0.0091", "100", 4, "0", {card("Visa", "100.0091", "1"), none, none},
         "superior al total", Focus::Card1},
        {"letters in the cash box", "10", 2, "1O0", {none, none, none}, "El importe en efectivo no es válido: «1O0»",
         Focus::Cash},
        {"a negative cash amount", "10", 2, "-20", {none, none, none}, "no puede ser negativo", Focus::Cash},
        {"letters in a card box", "10", 2, "20", {none, card("Amex", "abc", "1"), none},
         "El importe de la tarjeta Amex no es válido", Focus::Card2},
        {"a sum beyond any amount", "10", 2, "900000000000000",
         {card("Visa", "900000000000000", "1"), none, none}, "demasiado grande", Focus::Cash},
        {"an amount beyond any amount", "10", 2, "99999999999999999", {none, none, none}, "no es válido",
         Focus::Cash},
        {"an empty cash box with cards", "10", 2, "", {card("Visa", "10", "1"), none, none}, "", Focus::None},
        {"cash beside cards that pay the whole", "139.20", 2, "139.20", {card("Visa", "139.20", "1"), none, none},
         "Las tarjetas cubren el total de la venta", Focus::Cash},
        {"cash beside cards that pay part", "139.20", 2, "100", {card("Visa", "100", "1"), none, none}, "",
         Focus::None},
    };
    for (const Case& c : cases) {
        // The decimals differ by case because 100.009 and 100.0091 need four of them to stay
        // apart.
        const PaymentCheck check =
            checkPayment(money(c.total), QString::fromLatin1(c.cash), c.rows, AmountFormat(c.decimals, QString()));
        EXPECT_EQ(check.accepted, QString::fromUtf8(c.message).isEmpty()) << c.what;
        // A case may give just the telling part of a message, hence contains() and not equality.
        EXPECT_TRUE(check.message.contains(QString::fromUtf8(c.message))) << c.what << ": " << qPrintable(check.message);
        EXPECT_EQ(check.focus, c.focus) << c.what;
    }
}

TEST(CheckPayment, AcceptedPaymentsCarryTheCashAndTheChangeOutOfIt)
{
    PaymentCheck check =
        checkPayment(money("150.5"), QStringLiteral("100"), {card("Visa", "60", "4321"), card("", "0"), card("", "0")},
                     kPesos);
    ASSERT_TRUE(check.accepted);
    EXPECT_EQ(check.cash, money("100"));
    // 100 in cash + 60 on the card - 150.5 = 9.5. The cash is reported as received, before the
    // change is taken out of it.
    EXPECT_EQ(check.change, money("9.5"));
    EXPECT_EQ(check.cards[0], money("60"));
    EXPECT_EQ(check.title, QString());

    // The amount messages carry the program's title, the card number one the library's.
    check = checkPayment(money("10"), QStringLiteral("1"), {card("", "0"), card("", "0"), card("", "0")}, kPesos);
    EXPECT_EQ(check.title, QStringLiteral("TOLVENA PRIME"));
    EXPECT_EQ(check.icon, ui::Icon::Information);

    // With four decimals a change of 0.005 is handed over as 0.
    check = checkPayment(money("10"), QStringLiteral("10.005"), {card("", "0"), card("", "0"), card("", "0")},
                         AmountFormat(4, QString()));
    ASSERT_TRUE(check.accepted);
    // The difference of 0.005 is dropped from the change, while the cash keeps the full 10.005
    // that was entered.
    EXPECT_EQ(check.change, Currency());
    EXPECT_EQ(check.cash, money("10.005"));
}

TEST(MaskCardNumber, KeepsOnlyTheLastFourCharacters)
{
    EXPECT_EQ(maskCardNumber(QStringLiteral("4321")), QStringLiteral("4321"));
    // Blanks are cut off before counting, and a number of four characters or fewer has nothing to
    // hide.
    EXPECT_EQ(maskCardNumber(QStringLiteral(" 12 ")), QStringLiteral("12"));
    // Sixteen digits remain after trimming: twelve stars and the last four.
    EXPECT_EQ(maskCardNumber(QStringLiteral(" 4111111111111234 ")), QStringLiteral("************1234"));
    const QString longNumber = QString(40, u'9') + QStringLiteral("5678");
    // 44 characters go in and 30 come out, 26 stars and 4 digits: the result is cut in its stars,
    // so the last four digits stay readable.
    EXPECT_EQ(maskCardNumber(longNumber), QString(26, u'*') + QStringLiteral("5678"));
}

class CardLinesDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // An ASSERT that fails in the base class returns from that function alone, so the failure
        // has to be asked for here.
        if (HasFatalFailure())
            return;
        // The keys run against the order of the names, so a list sorted by key would not pass the
        // test of the offered types.
        for (const auto& [key, name] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "Visa"}, {2, "Mastercard"}, {3, "Débito"}, {4, "Amex"}})
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO TarjetaCredito (Sys_PK, Descripcion) VALUES (?, ?)"),
                                      {key, QString::fromUtf8(name)}));
    }
};

TEST_F(CardLinesDbTest, OffersTheFirstThreeCardTypesByName)
{
    QString error;
    const auto types = loadCardTypes(&cnn(), &error);
    ASSERT_TRUE(types) << qPrintable(error);
    QStringList names;
    for (const CardType& type : *types)
        names << type.name;
    // Four types exist and three are offered. By name Visa comes last and drops out, although it
    // has the lowest key.
    EXPECT_EQ(names, QStringList({"Amex", QString::fromUtf8("Débito"), "Mastercard"}));
    EXPECT_EQ(types->at(0).key, 4);

    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM TarjetaCredito")));
    // An empty table gives an empty list, which is a success; a null connection gives no list at
    // all.
    EXPECT_TRUE(loadCardTypes(&cnn(), &error)->isEmpty());
    EXPECT_FALSE(loadCardTypes(nullptr, &error));
}

TEST_F(CardLinesDbTest, MakesOneLinePerCardRowInRowOrderSharingOneCurrency)
{
    QObject owner;
    // The middle row has an amount of 0 and must produce no line, so the Mastercard of row 3
    // becomes the second line.
    const std::array<CardRow, 3> rows{card("Visa", "40", " 4111111111111234 ", 1), card("Amex", "0", "", 4),
                                      card("Mastercard", "20.5", "9876", 2)};
    QString error;
    const auto lines = makeCardLines(&cnn(), 1, rows, {money("40"), Currency(), money("20.5")}, &owner, &error);
    ASSERT_TRUE(lines) << qPrintable(error);
    ASSERT_EQ(lines->lines.size(), 2);
    EXPECT_EQ(lines->lines[0]->ITarjeta()->text(QStringLiteral("Descripcion")), QStringLiteral("Visa"));
    EXPECT_EQ(lines->lines[1]->ITarjeta()->text(QStringLiteral("Descripcion")), QStringLiteral("Mastercard"));
    EXPECT_EQ(lines->lines[0]->money(QStringLiteral("Importe")), money("40"));
    EXPECT_EQ(lines->lines[1]->money(QStringLiteral("Importe")), money("20.5"));
    EXPECT_EQ(lines->lines[0]->text(QStringLiteral("Referencia")), QStringLiteral("************1234"));
    EXPECT_EQ(lines->lines[1]->text(QStringLiteral("Referencia")), QStringLiteral("9876"));
    // Both lines point to the same currency object, which is loaded once and belongs to the owner
    // like the lines themselves.
    EXPECT_EQ(lines->lines[0]->IDivisa(), lines->currency);
    EXPECT_EQ(lines->lines[1]->IDivisa(), lines->currency);
    EXPECT_EQ(lines->currency->text(QStringLiteral("Codigo")), QStringLiteral("PMX"));
    EXPECT_EQ(lines->lines[0]->parent(), &owner);
    EXPECT_EQ(lines->currency->parent(), &owner);
}

TEST_F(CardLinesDbTest, AFailedLoadLeavesNothingBehindAndSaysWhat)
{
    QObject owner;
    QString error;
    const std::array<CardRow, 3> rows{card("Visa", "40", "1", 1), card("Fantasma", "10", "2", 99), card("", "0")};
    // 77 is a currency that cannot be loaded. Its message comes although row 2 has an unknown card
    // as well, so the currency is loaded before the cards.
    EXPECT_FALSE(makeCardLines(&cnn(), 77, rows, {money("40"), money("10"), Currency()}, &owner, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error al cargar divisa. "))) << qPrintable(error);
    EXPECT_FALSE(makeCardLines(&cnn(), 1, rows, {money("40"), money("10"), Currency()}, &owner, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error al cargar la tarjeta Fantasma . "))) << qPrintable(error);
    // In the second call the currency and Visa could be loaded before card 99 failed. The owner
    // having no children shows that a failure part of the way releases what was already made.
    EXPECT_TRUE(owner.children().isEmpty());
}
