/*
 * Checks how a quantity in a chosen unit becomes one in the base unit, first on the calculator
 * alone and then through the dialog against a test database. The fixture gives one product two
 * extra units, and its helper plays the user inside the dialog. Expected dialogs and messages are
 * registered before Calcular is called, because that call opens the dialog itself.
 */
#include "pos/shared/sale/UnitCalculator.h"
#include "pos/shared/sale/screens/dlgCalcUnidades.h"

#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr qint64 Tacos = 11;

TEST(UnitCalculatorTest, QuantitiesShowWithFourDecimalsAndNoLeadingZero)
{
    // The sign stays in front of the bare decimal point, and the last case rounds its fourth
    // decimal up from 7 to 9 digits' worth of .56789, giving .5679.
    const struct {
        double value;
        const char* text;
    } cases[] = {{24, "24.0000"}, {0.5, ".5000"}, {0, ".0000"}, {-0.25, "-.2500"}, {1234.56789, "1234.5679"}};
    for (const auto& c : cases)
        EXPECT_EQ(pos::UnitCalculator::quantityText(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(pos::UnitCalculator::factorText(12), QStringLiteral(" X 12"));
    EXPECT_EQ(pos::UnitCalculator::factorText(0.3333333), QStringLiteral(" X 0.3333333"));
    pos::UnitCalculator none;
    // Without a product loaded, unit 1 still has factor 1, while 0 and 6 fall outside the five
    // units and give 0.
    EXPECT_EQ(none.factor(1), 1);
    EXPECT_EQ(none.factor(0), 0);
    EXPECT_EQ(none.factor(6), 0);
    // A product that does not fit a number leaves the result alone.
    EXPECT_FALSE(none.convert(1e308, 1));
    // The result is rounded to six decimals, so 2.0000004 becomes 2. A unit without a factor gives
    // a real 0, unlike the overflow above, which gives no value.
    EXPECT_EQ(none.convert(2.0000004, 1), 2.0);
    EXPECT_EQ(none.convert(3, 7), 0.0);
}

class dlgCalcUnidadesDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A failed ASSERT in the base set-up only leaves that function, so it has to be checked
        // before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET UnidadB = ?, FactorB = ?, UnidadC = ?, FactorC = ? "
                                                 "WHERE Sys_PK = ?"),
                                  {QStringLiteral("Docena"), 12.0, QStringLiteral("Tercio"), 0.3333333, Tacos}));
        base = scalar(QStringLiteral("SELECT Unidad FROM Producto WHERE Sys_PK = ?"), {Tacos}).toString();
    }

    // Chooses a unit, reads what the labels say, then presses a button.
    ScriptedDialogs::Handler answer(int unit, const char* button, QString* factor = nullptr, QString* pieces = nullptr)
    {
        // The handler runs later, inside Calcular, so it captures by value; the strings behind
        // factor and pieces must live until then.
        return [=](QDialog& d) {
            auto* units = d.findChild<QComboBox*>(QStringLiteral("fUnidad"));
            // Units count from 1 and rows from 0, so unit 3 takes two Down presses from the first
            // row. Unit 0 leaves the box untouched, which suits a dialog without units.
            if (unit > 0) {
                units->setFocus();
                while (units->currentIndex() < unit - 1)
                    QTest::keyClick(units, Qt::Key_Down);
            }
            // The labels are read before the click, while they still show the chosen unit.
            if (factor)
                *factor = d.findChild<QLabel*>(QStringLiteral("lblFactor"))->text();
            if (pieces)
                *pieces = d.findChild<QLabel*>(QStringLiteral("lblPzas"))->text();
            QTest::mouseClick(d.findChild<widgets::TouchButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            return d.result();
        };
    }

    QString base;
};

TEST_F(dlgCalcUnidadesDbTest, AQuantityInAnyUnitComesBackInTheBaseUnit)
{
    const struct {
        double quantity;
        int unit;
        const char* factor;
        const char* pieces;
        double result;
    } cases[] = {
        {2, 2, " X 12", "24.0000", 24},
        {0.5, 1, " X 1", ".5000", 0.5},
        {1, 3, " X 0.3333333", ".3333", 0.333333},
    };
    // One dialog serves all the cases, so a value left over from an earlier call would show up.
    pos::dlgCalcUnidades d(&cnn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        QString factor;
        QString pieces;
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgCalcUnidades"), answer(c.unit, "cmdOk", &factor, &pieces));
        // In the last case the label shows four decimals, .3333, while the returned value keeps
        // six, 0.333333.
        EXPECT_DOUBLE_EQ(d.Calcular(Tacos, c.quantity), c.result);
        EXPECT_EQ(factor, QString::fromLatin1(c.factor));
        EXPECT_EQ(pieces, QString::fromLatin1(c.pieces) + QLatin1Char(' ') + base);
    }
    // The box has five entries even though the fixture sets only units B and C; row 1 is unit 2.
    EXPECT_EQ(d.fUnidad()->count(), 5);
    EXPECT_EQ(d.fUnidad()->itemText(1), QStringLiteral("Docena"));
    EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("lblProducto"))->text().contains(QStringLiteral(" - ")));

    // A cancel after an accepted call gives 0, not the earlier result.
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgCalcUnidades"), answer(2, "CmdCancel"));
    // Accepting would have given 3 x 12 = 36.
    EXPECT_EQ(d.Calcular(Tacos, 3), 0);
}

TEST_F(dlgCalcUnidadesDbTest, AnUnknownProductIsSaidAndGivesZero)
{
    pos::dlgCalcUnidades d(&cnn());
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo cargar la información del producto"));
    ScriptedDialogs dialogs;
    // The dialog still opens after the message, and accepting it with no unit to choose gives 0.
    dialogs.expectDialog(QStringLiteral("dlgCalcUnidades"), answer(0, "cmdOk"));
    EXPECT_EQ(d.Calcular(999999, 4), 0);
    EXPECT_EQ(d.fUnidad()->count(), 0);
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::None);
}

} // namespace
