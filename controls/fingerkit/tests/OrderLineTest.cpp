/*
 * Checks the money arithmetic of an order line and the additional elements it holds, along with
 * its flags, copies and collections. A line keeps a base record of quantity, unit price, two
 * discounts and four taxes; the elements are summed for one unit of the line, merged into a total,
 * and the total is turned into an amount. Rounding uses the decimals held by context(), which the
 * fixture resets around each test. The functions starting with try return no value on failure,
 * while their plain counterparts turn that into zero amounts.
 */
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/Money.h"
#include "controls/fingerkit/OrderLine.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <vector>

// GoogleTest finds PrintTo through the namespace of its argument, so this one stays outside
// fingerkit and the one for tImporteAB inside it. They make failed comparisons show readable
// amounts.
inline void PrintTo(const Currency& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}

namespace fingerkit {

inline void PrintTo(const tImporteAB& t, std::ostream* out)
{
    *out << "(" << t.Cantidad;
    for (Currency c : {t.PrecioU, t.D1, t.D2, t.I1, t.I2, t.I3, t.I4})
        *out << ", " << c.toString().toStdString();
    *out << ")";
}

namespace {

// Currency::fromRaw counts ten-thousandths, so this is the largest amount that fits:
// 922337203685477.5807.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

tImporteAB amounts(double quantity, const char* price, const char* d1, const char* d2, const char* i1,
                   const char* i2 = "0", const char* i3 = "0", const char* i4 = "0")
{
    return {quantity, money(price), money(d1), money(d2), money(i1), money(i2), money(i3), money(i4)};
}

// The line is made as a shared pointer because the collections take their elements that way.
std::shared_ptr<cItemAB> line(const tImporteAB& base)
{
    auto item = std::make_shared<cItemAB>();
    item->setImporteBase(base);
    return item;
}

// Every test starts from the values of a newly loaded library and states the
// money decimals it works with.
class OrderLine : public ::testing::Test
{
protected:
    void SetUp() override { context().reset(); }
    // Resetting afterwards too keeps the decimals set here from reaching tests of other suites in
    // the same program.
    void TearDown() override { context().reset(); }
};

TEST_F(OrderLine, RoundsHalfToEvenToTheMoneyDecimals)
{
    struct Case { const char* value; int decimals; const char* expected; };
    // On a tie the last kept digit ends up even: 2.125 gives 2.12 and 2.375 gives 2.38. Currency
    // has four decimals, so 10.12345 is already 10.1234 once parsed, and asking for 6 decimals
    // changes nothing more. A negative count of decimals works like 0 here, turning 7.5 into 8.
    const std::vector<Case> cases = {
        {"2.125", 2, "2.12"},   {"2.375", 2, "2.38"},     {"-2.125", 2, "-2.12"},  {"-2.375", 2, "-2.38"},
        {"2.5", 0, "2"},        {"3.5", 0, "4"},          {"2.51", 0, "3"},        {"-0.5", 0, "0"},
        {"10.125", 4, "10.125"}, {"10.12345", 6, "10.1234"}, {"1.0005", 3, "1.000"}, {"1.0015", 3, "1.002"},
        {"7.5", -1, "8"}};
    for (const Case& c : cases) {
        context().setMoneyDecimals(static_cast<qint16>(c.decimals));
        EXPECT_EQ(roundMoney(money(c.value)), money(c.expected)) << c.value << " to " << c.decimals;
    }
}

TEST_F(OrderLine, RoundingPastTheEndOfTheRangeIsAFailureNotASaturation)
{
    // The largest amount ends in .5807 and would round up to a whole number that no longer fits;
    // the smallest ends in .5808 and fails the same way downwards.
    EXPECT_FALSE(checkedRound(Currency::fromRaw(kMax), 0).has_value());
    EXPECT_FALSE(checkedRound(Currency::fromRaw(-kMax - 1), 0).has_value());
    // With two decimals the smallest amount moves towards zero, from .5808 to .5800, which is 8
    // raw units and still fits.
    EXPECT_EQ(checkedRound(Currency::fromRaw(-kMax - 1), 2), Currency::fromRaw(-kMax - 1 + 8));
    // Taking away 5807 raw units leaves a whole number, so rounding has nothing to change even
    // this close to the limit.
    EXPECT_EQ(checkedRound(Currency::fromRaw(kMax - 5807), 0), Currency::fromRaw(kMax - 5807));
}

TEST_F(OrderLine, AmountOfARecord)
{
    struct Case { const char* name; int decimals; tImporteAB t; const char* expected; };
    const Currency max = Currency::fromRaw(kMax);
    // The amount is quantity × (price − both discounts) + taxes. Discounts are per unit, but the
    // taxes are added as they stand: 2 × (10.00 − 1.00) + 2.88 = 20.88. An overflow at any of
    // these steps, or a quantity that is not finite, makes the whole result 0.
    const std::vector<Case> cases = {
        {"discount and tax", 2, amounts(2, "10.00", "1.00", "0", "2.88"), "20.88"},
        {"all four taxes in", 2, amounts(1, "5", "0", "0", "1", "0.5", "0.25", "0.125"), "6.88"},
        {"second discount", 4, amounts(3, "10", "1", "0.5", "0"), "25.5"},
        // The subtotal is not rounded on its own: 0.005 + 0.005 rounds to 0.01.
        {"rounded once, at the end", 2, amounts(1, "0.005", "0", "0", "0.005"), "0.01"},
        {"fractional quantity", 2, amounts(0.5, "3.33", "0", "0", "0"), "1.66"},
        {"no decimals", 0, amounts(1, "10.50", "0", "0", "0"), "10"},
        {"negative quantity", 2, amounts(-2, "1.25", "0", "0", "0"), "-2.50"},
        {"price times quantity past the range", 2, {2, max, {}, {}, {}, {}, {}, {}}, "0"},
        {"discounts past the range", 2, {1, Currency::fromRaw(-kMax), max, {}, {}, {}, {}, {}}, "0"},
        {"taxes past the range", 2, {1, money("1"), {}, {}, max, {}, {}, {}}, "0"},
        {"quantity not a number", 2, amounts(kNaN, "1", "0", "0", "0"), "0"},
        {"infinite quantity", 2, amounts(kInf, "1", "0", "0", "0"), "0"},
        {"rounding past the range", 0, {1, max, {}, {}, {}, {}, {}, {}}, "0"}};
    for (const Case& c : cases) {
        context().setMoneyDecimals(static_cast<qint16>(c.decimals));
        EXPECT_EQ(cItemAB::fImporte(c.t), money(c.expected)) << c.name;
    }
    // Here the failure is visible as a missing value; fImporte gives 0 for the same record, which
    // cannot be told from a real zero.
    EXPECT_FALSE(cItemAB::tryFImporte({2, max, {}, {}, {}, {}, {}, {}}).has_value());
}

TEST_F(OrderLine, WorkedExampleWithTwoMoneyDecimals)
{
    context().setMoneyDecimals(2);
    auto order = line(amounts(2, "10.00", "0", "0", "3.20"));
    auto extra = line(amounts(2, "1.50", "0", "0", "0.24"));
    // Elements count towards the total without these three settings as well; the tests below leave
    // them at their defaults.
    extra->EsAdicional = true;
    extra->NoVariable = true;
    extra->Factor = 1;
    order->AdicionalesCol()->Add(extra);

    // For one unit of the order the element adds 2 × 1.50 to the price and 2 × 0.24 to the tax.
    EXPECT_EQ(order->ImporteAdic(), amounts(1, "3.00", "0", "0", "0.48"));
    const tImporteAB total = order->ImporteTotal();
    // The element's price joins the unit price once, 10.00 + 3.00, while its tax is taken for both
    // units: 3.20 + 2 × 0.48 = 4.16. The amount is then 2 × 13.00 + 4.16 = 30.16.
    EXPECT_EQ(total, amounts(2, "13.00", "0", "0", "4.16"));
    EXPECT_EQ(cItemAB::fImporte(total), money("30.16"));
    EXPECT_EQ(order->fPrecioUNeto(), money("13.00"));
}

TEST_F(OrderLine, ElementDiscountsGoWithTheQuantityButTheirPriceDoesNot)
{
    context().setMoneyDecimals(2);
    auto order = line(amounts(3, "20", "0", "0", "0"));
    order->AdicionalesCol()->Add(line(amounts(1, "1.00", "0.10", "0", "0")));
    const tImporteAB total = order->ImporteTotal();
    // The discount of 0.10 is multiplied by the order's quantity of 3, but the price of 1.00 is
    // added just once. The net unit price subtracts that whole discount: 21.00 − 0.30 = 20.70.
    EXPECT_EQ(total.D1, money("0.30"));
    EXPECT_EQ(total.PrecioU, money("21.00"));
    EXPECT_EQ(order->fPrecioUNeto(), money("20.70"));
}

TEST_F(OrderLine, ElementsOfElementsCountToAnyDepth)
{
    context().setMoneyDecimals(2);
    auto order = line(amounts(1, "10", "0", "0", "0"));
    auto element = line(amounts(2, "1", "0", "0", "0"));
    auto inner = line(amounts(3, "0.50", "0", "0", "0.10"));
    element->AdicionalesCol()->Add(inner);
    order->AdicionalesCol()->Add(element);
    // element total: price 1 + 3 × 0.50 = 2.50, tax 2 × (3 × 0.10) = 0.60;
    // for one unit of the order: 2 × 2.50 and 2 × 0.60.
    EXPECT_EQ(order->ImporteAdic(), amounts(1, "5.00", "0", "0", "1.20"));
    // The net unit price takes in the nested prices, 10 + 5.00, and leaves the taxes out.
    EXPECT_EQ(order->fPrecioUNeto(), money("15.00"));
}

TEST_F(OrderLine, NetUnitPriceFollowsTheMoneyDecimals)
{
    struct Case { int decimals; const char* expected; };
    for (const Case& c : std::vector<Case>{{2, "10.12"}, {4, "10.125"}, {0, "10"}, {3, "10.125"}}) {
        context().setMoneyDecimals(static_cast<qint16>(c.decimals));
        EXPECT_EQ(line(amounts(1, "10.125", "0", "0", "0"))->fPrecioUNeto(), money(c.expected)) << c.decimals;
    }
}

TEST_F(OrderLine, ANewLine)
{
    cItemAB item;
    EXPECT_FALSE(item.Modificado());
    // With an empty collection the sum of the elements has quantity 1 and no money, since it
    // describes one unit of the line.
    EXPECT_EQ(item.ImporteAdic(), amounts(1, "0", "0", "0", "0"));
    EXPECT_EQ(item.ImporteTotal(), tImporteAB());
    EXPECT_EQ(item.AdicionalesCol()->Count(), 0);
    EXPECT_EQ(item.CantidadesCol()->Count(), 0);
    EXPECT_TRUE(salesrules::isEmpty(item.GetInfoPrecio()));
    EXPECT_EQ(item.IndexArray + item.PKProducto + item.PKLinea + item.CProduccion + item.Tiempo + item.FactorEstandar, 0);
    EXPECT_EQ(item.Factor, 0);
    EXPECT_FALSE(item.EsAdicional || item.NoVariable);
}

TEST_F(OrderLine, ModifiedFlag)
{
    struct Case { const char* name; bool flag; bool ingredient; bool element; bool expected; };
    const std::vector<Case> cases = {{"nothing", false, false, false, false},
                                     {"flag", true, false, false, true},
                                     {"ingredient change, flag cleared", false, true, false, true},
                                     {"element line, flag cleared", false, false, true, true}};
    for (const Case& c : cases) {
        cItemAB item;
        // The flag is raised first so that setting it to false below really clears something.
        item.setModificado(true);
        if (c.ingredient) {
            auto change = std::make_shared<cItmIngrediente>();
            change->PKIngrediente = 7;
            change->Cantidad = cOmitir;
            item.CantidadesCol()->Add(change);
        }
        if (c.element)
            item.AdicionalesCol()->Add(std::make_shared<cItemAB>());
        // The flag is written after the collections are filled, which shows that clearing it does
        // not hide their contents. Modificado() combines the stored flag with what both
        // collections hold.
        item.setModificado(c.flag);
        EXPECT_EQ(item.Modificado(), c.expected) << c.name;
    }
}

TEST_F(OrderLine, ALineWithoutElementCollection)
{
    context().setMoneyDecimals(2);
    auto item = line(amounts(2, "10.125", "0.005", "0", "1.115"));
    item->setAdicionalesCol(nullptr);
    item->setCantidadesCol(nullptr);
    EXPECT_EQ(item->ImporteAdic(), tImporteAB());
    // Each money field is rounded on its own, even with no elements to add: 10.125 to 10.12, 0.005
    // to 0.00 and 1.115 to 1.12.
    EXPECT_EQ(item->ImporteTotal(), amounts(2, "10.12", "0.00", "0", "1.12"));
    EXPECT_FALSE(item->Modificado());
}

TEST_F(OrderLine, AnOverflowInAnElementMakesTheWholeLineZero)
{
    context().setMoneyDecimals(2);
    auto order = line(amounts(2, "10", "0", "0", "0"));
    // Half the maximum fits by itself, but three times that does not, so the failure starts in the
    // element and has to travel up to the order.
    order->AdicionalesCol()->Add(line({3, Currency::fromRaw(kMax / 2), {}, {}, {}, {}, {}, {}}));
    EXPECT_FALSE(order->tryImporteAdic().has_value());
    EXPECT_FALSE(order->tryImporteTotal().has_value());
    EXPECT_EQ(order->ImporteTotal(), tImporteAB());
    EXPECT_EQ(order->fPrecioUNeto(), Currency());
    EXPECT_EQ(cItemAB::fImporte(order->ImporteTotal()), Currency());
}

// The order holds the element and the element holds the order. Following the elements would go on
// without end, so the calculation has to notice the loop and report it like an overflow: no value
// from the try function and a zero net price.
TEST_F(OrderLine, ALineThatHoldsItselfFailsInsteadOfRecursing)
{
    auto order = line(amounts(1, "10", "0", "0", "0"));
    auto element = line(amounts(1, "1", "0", "0", "0"));
    order->AdicionalesCol()->Add(element);
    element->AdicionalesCol()->Add(order);
    EXPECT_FALSE(order->tryImporteTotal().has_value());
    EXPECT_EQ(order->fPrecioUNeto(), Currency());
    element->AdicionalesCol()->Clear();  // break the cycle so both are released
}

TEST_F(OrderLine, CopiesInAndOut)
{
    cItemAB item;
    item.setImporteBase(amounts(1, "5", "0", "0", "0"));
    tImporteAB copy = item.ImporteBase();
    // Changing the returned record must leave the line alone; a new base goes in through
    // setImporteBase().
    copy.PrecioU = money("99");
    EXPECT_EQ(item.ImporteBase().PrecioU, money("5"));

    salesrules::PriceInfo info;
    info.customerLevel = 2;
    info.prices = {money("1"), money("2"), money("3"), money("4"), money("5")};
    info.quantityLimits = {2, 5, 10, 20};
    info.quantityLimitsInUse = true;
    info.exchangeRate = 17.5;
    info.productLineKey = 9;
    item.SetInfoPrecio(info);
    info.customerLevel = 5;
    EXPECT_EQ(item.GetInfoPrecio().customerLevel, 2);
    // The level is put back to the stored value so that the next line can compare the whole
    // record.
    info.customerLevel = 2;
    EXPECT_EQ(item.GetInfoPrecio(), info);
}

TEST_F(OrderLine, MembersAreReachableByName)
{
    cItemAB item;
    // setProperty() returns true just for properties the class declares. For an unknown name Qt
    // adds a dynamic property and returns false, so these assertions also catch a misspelt or
    // undeclared name.
    ASSERT_TRUE(item.setProperty("PKProducto", 42));
    ASSERT_TRUE(item.setProperty("Notas", QStringLiteral("sin cebolla")));
    ASSERT_TRUE(item.setProperty("Tiempo", 2));
    EXPECT_EQ(item.PKProducto, 42);
    EXPECT_EQ(item.Notas, QStringLiteral("sin cebolla"));
    EXPECT_EQ(item.Tiempo, 2);
    cItmIngrediente change;
    ASSERT_TRUE(change.setProperty("Cantidad", 99));
    // The number 99 written through the property reads back as cOmitir.
    EXPECT_EQ(change.Cantidad, cOmitir);
}

TEST_F(OrderLine, CollectionsCountFromOneInTheOrderAdded)
{
    cItemABCol col;
    auto a = std::make_shared<cItemAB>();
    auto b = std::make_shared<cItemAB>();
    col.Add(a);
    // A null element is ignored and takes no position, so the count stays at 2 after the next Add.
    col.Add(nullptr);
    col.Add(b);
    EXPECT_EQ(col.Count(), 2);
    EXPECT_EQ(col.Item(1), a);
    EXPECT_EQ(col.Item(2), b);
    // Positions outside 1 to Count() give null, and removing at such a position changes nothing.
    // Removing a valid one moves the later elements down.
    EXPECT_EQ(col.Item(0), nullptr);
    EXPECT_EQ(col.Item(3), nullptr);
    col.Remove(1);
    EXPECT_EQ(col.Item(1), b);
    col.Remove(5);
    EXPECT_EQ(col.Count(), 1);
}

TEST_F(OrderLine, TheLibraryStartsWithNoDecimalsAndTheLastWriterWins)
{
    EXPECT_EQ(context().moneyDecimals(), 0);
    EXPECT_EQ(roundMoney(money("2.5")), money("2"));
    context().setMoneyDecimals(4);
    context().setMoneyDecimals(1);
    // The decimals are read when rounding happens, so the second call decides: with one decimal
    // 2.25 becomes 2.2.
    EXPECT_EQ(roundMoney(money("2.25")), money("2.2"));
}

} // namespace
} // namespace fingerkit
