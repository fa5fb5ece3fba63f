/*
 * Checks the price control, which keeps five prices, margins, commissions and extra prices beside
 * four limits and four extra values. Values go in through setters or by typing into boxes found by
 * object name, and come back through getters and the boxes' text. Under the percentage method,
 * cost and margin give the price, and a typed price gives its margin back. The remaining tests
 * cover which boxes are shown and which take input, as decided by the hide flags, the extra switch
 * and the enabled state of the whole control.
 */
#include "framework/widgets/ctrlPrices.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using widgets::ctrlPrices;

// The text must parse as an amount, because the result is dereferenced at once.
Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

QLineEdit* box(ctrlPrices& prices, const QString& name)
{
    auto* edit = prices.findChild<QLineEdit*>(name);
    EXPECT_NE(edit, nullptr) << name.toStdString();
    return edit;
}

// Selects the old text first, so that the typed keys replace it instead of joining it.
void type(ctrlPrices& prices, const QString& name, const QString& text)
{
    QLineEdit* edit = box(prices, name);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(PricesTest, ListsComeBackExactlyAsHandedAndShowRoundedForTheEye)
{
    ctrlPrices prices;
    prices.SetFormat(2, QStringLiteral("$ #,#.00"));
    const QList<Currency> handed{money("12.3456"), money("45"), money("0.005"), money("1000.1"), money("7.77")};
    const QList<double> margins{10, 20.125, 30, 40, 50};
    const QList<double> limits{2, 5, 10, 20};
    prices.setPrecios(handed);
    prices.setUtilidades(margins);
    prices.setComisiones({1, 2, 3, 4, 5});
    prices.setPreciosAdicionales({money("3.1234"), {}, {}, {}, money("9")});
    prices.setLimites(limits);
    prices.setValoresExtra({1.5, 2.5, 3.5, 4.5});
    EXPECT_EQ(prices.Precios(), handed);
    EXPECT_EQ(prices.Utilidades(), margins);
    EXPECT_EQ(prices.Comisiones(), (QList<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(prices.PreciosAdicionales(), (QList<Currency>{money("3.1234"), {}, {}, {}, money("9")}));
    EXPECT_EQ(prices.Limites(), limits);
    EXPECT_EQ(prices.ValoresExtra(), (QList<double>{1.5, 2.5, 3.5, 4.5}));

    // Only the shown text is rounded: 12.3456 reads 12.35, yet the getter above still returns
    // 12.3456. A half goes down in the price, 0.005 to 0.00, but up in the margin, 20.125 to
    // 20.13. The limit boxes are numbered from 2, so the first limit, 2, is in txtLimite2 and the
    // fourth, 20, in txtLimite5.
    const struct { const char* box; const char* shown; } shown[] = {
        {"txtPrecio1", "12.35"}, {"txtPrecio3", "0.00"}, {"txtPrecio4", "1000.10"}, {"txtUtilidad2", "20.13"},
        {"txtComision5", "5.00"}, {"txtPrecioAdicional1", "3.12"}, {"txtLimite2", "2.00"}, {"txtLimite5", "20.00"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(box(prices, QString::fromLatin1(s.box))->text(), QString::fromLatin1(s.shown)) << s.box;
    EXPECT_EQ(prices.findChild<QLineEdit*>(QStringLiteral("txtLimite1")), nullptr);
}

TEST(PricesTest, ShortListsAreFilledWithZerosAndLongOnesCut)
{
    ctrlPrices prices;
    // Two prices are padded to five and six limits are cut to four, so the getters return lists of
    // fixed length whatever was handed in.
    prices.setPrecios({money("1"), money("2")});
    prices.setLimites({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(prices.Precios(), (QList<Currency>{money("1"), money("2"), {}, {}, {}}));
    EXPECT_EQ(prices.Limites(), (QList<double>{1, 2, 3, 4}));
}

struct RuleCase
{
    const char* cost;
    double margin;
    // The lowest margin allowed, in percent; it takes the place of a smaller margin.
    double minimum;
    const char* price;
};

class PriceRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PriceRule, UnderThePercentageMethodAPriceIsTheCostPlusItsMargin)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(ctrlPrices::PriceFor(money(c.cost), c.margin, c.minimum), money(c.price));

    // The same case again through the control, where all five margins are equal and the last price
    // is read, so the calculation has to reach the end of the list.
    ctrlPrices prices;
    prices.setMetodoPorcentaje(true);
    prices.SetCosto(money(c.cost), c.minimum);
    prices.setUtilidades({c.margin, c.margin, c.margin, c.margin, c.margin});
    prices.CalcularPrecios();
    EXPECT_EQ(prices.Precios().value(4), money(c.price));
}

INSTANTIATE_TEST_SUITE_P(Cases, PriceRule,
                         ::testing::Values(RuleCase{"12.5", 20, 0, "15"}, RuleCase{"12.5", 0, 1, "12.625"},
                                           RuleCase{"12.5", 20, 30, "16.25"}, RuleCase{"80", 37.5, 0, "110"},
                                           RuleCase{"10", -10, -20, "9"}, RuleCase{"0.3333", 50, 0, "0.5"}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::to_string(info.index); });

TEST(PricesTest, WithoutThePercentageMethodOrACostThePricesStay)
{
    for (bool percentage : {false, true}) {
        ctrlPrices prices;
        prices.setMetodoPorcentaje(percentage);
        // Each round lacks one condition: first there is a cost of 10 but no percentage method,
        // then the method but a zero cost. Either one alone must leave 99 as it is.
        prices.SetCosto(percentage ? Currency() : money("10"), 0);
        prices.setUtilidades({50, 50, 50, 50, 50});
        prices.setPrecios({money("99"), {}, {}, {}, {}});
        prices.CalcularPrecios();
        EXPECT_EQ(prices.Precios().value(0), money("99")) << percentage;
        EXPECT_EQ(prices.Precios().value(1), Currency()) << percentage;
    }
}

TEST(PricesTest, TypingAMarginWorksOutItsPriceAndTypingAPriceItsMargin)
{
    ctrlPrices prices;
    prices.show();
    prices.setMetodoPorcentaje(true);
    prices.SetCosto(money("20"), 0);
    int changes = 0;
    QObject::connect(&prices, &ctrlPrices::Changed, [&changes] { ++changes; });

    // A margin of 25 on a cost of 20 gives 20 × 1.25 = 25.
    type(prices, QStringLiteral("txtUtilidad2"), QStringLiteral("25"));
    EXPECT_EQ(prices.Utilidades().value(1), 25.0);
    EXPECT_EQ(prices.Precios().value(1), money("25"));
    EXPECT_EQ(box(prices, QStringLiteral("txtPrecio2"))->text(), QStringLiteral("25.00"));

    // The other way round, a price of 33 on a cost of 20 gives (33 - 20) / 20, a margin of 65
    // percent.
    type(prices, QStringLiteral("txtPrecio3"), QStringLiteral("33"));
    EXPECT_EQ(prices.Precios().value(2), money("33"));
    EXPECT_EQ(prices.Utilidades().value(2), 65.0);
    EXPECT_EQ(box(prices, QStringLiteral("txtUtilidad3"))->text(), QStringLiteral("65.00"));
    EXPECT_GT(changes, 0);

    prices.setMetodoPorcentaje(false);
    // With the method off the two boxes are no longer linked: the margin becomes 10 while the
    // price stays at 33 instead of dropping to 22.
    type(prices, QStringLiteral("txtUtilidad3"), QStringLiteral("10"));
    EXPECT_EQ(prices.Precios().value(2), money("33"));
    EXPECT_EQ(prices.Utilidades().value(2), 10.0);
}

TEST(PricesTest, TheExtraPricesTakeInputOnlyWhileTheExtraSwitchIsOn)
{
    ctrlPrices prices;
    prices.show();
    EXPECT_FALSE(prices.Adicional());
    EXPECT_FALSE(box(prices, QStringLiteral("txtPrecioAdicional1"))->isEnabled());
    auto* sw = prices.findChild<QCheckBox*>(QStringLiteral("chkAdicional"));
    ASSERT_NE(sw, nullptr);
    // A check box reacts only to clicks on its mark or label, so the click goes near the left end
    // and not to the middle of a widget that may be wider.
    QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(10, sw->height() / 2));
    EXPECT_TRUE(prices.Adicional());
    EXPECT_TRUE(box(prices, QStringLiteral("txtPrecioAdicional1"))->isEnabled());
    type(prices, QStringLiteral("txtPrecioAdicional4"), QStringLiteral("12.5"));
    EXPECT_EQ(prices.PreciosAdicionales().value(3), money("12.5"));
    prices.setAdicional(false);
    EXPECT_FALSE(sw->isChecked());
    EXPECT_FALSE(box(prices, QStringLiteral("txtPrecioAdicional4"))->isEnabled());
}

TEST(PricesTest, CommissionsAndLimitsCanBeHidden)
{
    ctrlPrices prices;
    prices.show();
    const struct { bool hidecom, hidelim; } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        prices.setHidecom(c.hidecom);
        prices.setHidelim(c.hidelim);
        EXPECT_EQ(box(prices, QStringLiteral("txtComision1"))->isVisible(), !c.hidecom);
        EXPECT_EQ(prices.findChild<QLabel*>(QStringLiteral("lblComision"))->isVisible(), !c.hidecom);
        EXPECT_EQ(box(prices, QStringLiteral("txtLimite3"))->isVisible(), !c.hidelim);
        EXPECT_TRUE(box(prices, QStringLiteral("txtPrecio1"))->isVisible());
    }
}

TEST(PricesTest, ADisabledControlTakesNoInput)
{
    ctrlPrices prices;
    prices.show();
    // The extra switch is turned on first, so that the extra price boxes are disabled below by the
    // control as a whole and not by their own switch.
    prices.setAdicional(true);
    prices.setEnabled(false);
    for (QLineEdit* edit : prices.findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
    type(prices, QStringLiteral("txtPrecio1"), QStringLiteral("5"));
    EXPECT_EQ(prices.Precios().value(0), Currency());
    prices.setEnabled(true);
    // Enabling the control again must respect the switch, which is still on, so the extra boxes
    // open too.
    EXPECT_TRUE(box(prices, QStringLiteral("txtPrecioAdicional2"))->isEnabled());
}

} // namespace
