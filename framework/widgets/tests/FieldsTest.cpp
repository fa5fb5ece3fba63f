/*
 * Checks the number and date fields, the captioned widgets, the password mode of a line edit and
 * the key filter for amounts. Typing goes in as simulated key presses, so what is tested is which
 * keys get through, not only what a setter stores. The number field does its own filtering, while
 * the amount filter is a free function that an event filter has to call for each key press.
 */
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TextFields.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TypingCase
{
    const char* typed;
    int decimals;
    bool negative;
    // The text left in the editor after the refused keys were dropped, which can differ from what
    // was typed.
    const char* shown;
    // The number read back from that text; a lone point stays visible but reads as 0.
    double value;
};

class NumberFieldTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(NumberFieldTyping, AcceptsOnlyANumber)
{
    const TypingCase& c = GetParam();
    widgets::NumberField field(QStringLiteral("Cantidad"));
    field.setDecimals(c.decimals);
    field.setAllowNegative(c.negative);
    field.show();
    QTest::keyClicks(field.editor(), QString::fromUtf8(c.typed));
    EXPECT_EQ(field.editor()->text(), QString::fromUtf8(c.shown));
    EXPECT_DOUBLE_EQ(field.Value(), c.value);
}

// Refused keys are skipped and typing goes on: the second point of 1.2.3 is dropped and the 3
// still lands, giving 1.23. With no decimals the point itself is refused, so 5.5 becomes 55. The
// minus sign gets in only when negatives are allowed.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFieldTyping,
                         ::testing::Values(TypingCase{"12.5", 2, false, "12.5", 12.5},
                                           TypingCase{"1.2.3", 2, false, "1.23", 1.23},
                                           TypingCase{"3.14159", 2, false, "3.14", 3.14},
                                           TypingCase{"7a8", 2, false, "78", 78},
                                           TypingCase{"-4", 2, false, "4", 4},
                                           TypingCase{"-4", 2, true, "-4", -4},
                                           TypingCase{"5.5", 0, false, "55", 55},
                                           TypingCase{".", 2, false, ".", 0}));

TEST(NumberField, ShowsAValueWithoutTrailingZeros)
{
    widgets::NumberField field;
    field.setDecimals(3);
    // Three decimals are the most shown, so 0.1239 rounds to 0.124, while 2.5 and 12 get no
    // padding. A field that was not told to allow negatives shows -3 as 0.
    const struct { double value; const char* shown; } cases[] = {
        {2.5, "2.5"}, {12, "12"}, {0.1239, "0.124"}, {-3, "0"}, {0, "0"}};
    for (const auto& c : cases) {
        field.setValue(c.value);
        EXPECT_EQ(field.editor()->text(), QString::fromUtf8(c.shown)) << c.value;
    }
}

TEST(DateField, StartsTodayAndIgnoresAnInvalidDate)
{
    widgets::DateField field(QStringLiteral("Fecha inicial"));
    EXPECT_EQ(field.Value(), QDate::currentDate());
    EXPECT_EQ(field.findChild<QLabel*>(QStringLiteral("lblCaption"))->text(), QStringLiteral("Fecha inicial"));
    field.setValue(QDate(2026, 2, 3));
    // The invalid date must leave 3 February in place, not fall back to today's date, which is
    // what a new field starts with.
    field.setValue(QDate());
    EXPECT_EQ(field.Value(), QDate(2026, 2, 3));
    EXPECT_EQ(field.editor()->text(), QStringLiteral("03/02/2026"));
}

TEST(CaptionBandAndPanel, ShowTheirCaptions)
{
    widgets::CaptionBand band(QStringLiteral("Cobro <b>"));
    EXPECT_EQ(band.textFormat(), Qt::PlainText);  // a name with "<" is not markup
    band.setBackColor(QColor(Qt::darkGreen));
    EXPECT_TRUE(band.styleSheet().contains(QColor(Qt::darkGreen).name()));

    widgets::FramedPanel panel;
    // A child counts as visible only while its parent is shown, so without this the caption would
    // read as hidden whatever its text.
    panel.show();
    auto* caption = panel.findChild<QLabel*>(QStringLiteral("lblCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isVisible());
    panel.setCaption(QStringLiteral("Mesero"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(panel.Caption(), QStringLiteral("Mesero"));
}

} // namespace

namespace {

TEST(PasswordMode, MasksWithAsterisksAndCanBeTurnedOff)
{
    QLineEdit field;
    // The field gets its own style sheet beforehand, because turning the mode off has to bring
    // back exactly this text, with nothing of the masking left in it.
    field.setStyleSheet(QStringLiteral("QLineEdit { color: blue; }"));
    widgets::setPasswordMode(field);
    field.show();
    QTest::keyClicks(&field, QStringLiteral("clave"));
    EXPECT_EQ(field.text(), QStringLiteral("clave"));
    EXPECT_EQ(field.displayText(), QStringLiteral("*****"));
    widgets::setPasswordMode(field, false);
    EXPECT_EQ(field.displayText(), QStringLiteral("clave"));
    EXPECT_EQ(field.styleSheet(), QStringLiteral("QLineEdit { color: blue; }"));
}

} // namespace

namespace {

// Drops the keys the amount filter refuses, as a screen's filter does.
class AmountKeys : public QObject
{
public:
    // Returning true swallows the key press before the line edit sees it. The filter casts the
    // watched object straight to QLineEdit, so it may be installed on line edits only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return widgets::amountKeyRefused(*static_cast<QLineEdit*>(watched), *static_cast<QKeyEvent*>(event));
        return false;
    }
};

TEST(AmountKeys, TakeDigitsOnePointAndBackspace)
{
    // Commas pass and are not counted as points, so 1,250.00 goes in whole. Letters, the minus
    // sign, the space and the dollar sign are dropped: "a1-b2,3 $" leaves 12,3.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12.50", "12.50"},
        {"1.2.3", "1.23"},
        {"..5", ".5"},
        {"a1-b2,3 $", "12,3"},
        {"1,5", "1,5"},
        {"1,250.00", "1,250.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit field;
        AmountKeys keys;
        field.installEventFilter(&keys);
        QTest::keyClicks(&field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    }
    // Backspace and the keys that type nothing still edit the box.
    QLineEdit field;
    AmountKeys keys;
    field.installEventFilter(&keys);
    // The box goes from 1.5 to 1 with two Backspaces. The point is gone by then, so a new one is
    // accepted and gives 1.7; Home and 9 then make 91.7.
    QTest::keyClicks(&field, QStringLiteral("1.5"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, QStringLiteral(".7"));
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), QStringLiteral("91.7"));
    // A digit of another script is not a digit here.
    const QKeyEvent arabicThree(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u0663"));
    EXPECT_TRUE(widgets::amountKeyRefused(field, arabicThree));
}

} // namespace
