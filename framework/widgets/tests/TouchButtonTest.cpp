/*
 * Drives real TouchButton widgets through Qt and checks taps, named properties, change signals,
 * the picture, the minimum size and the caption's layout. Each test builds its own button, so no
 * state passes between them, and they need a running QApplication because they create widgets and
 * pixmaps. The caption tests depend on the fonts at hand, so where a result varies with the font
 * they check limits and relations instead of exact sizes.
 */
#include "framework/widgets/TouchButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using widgets::TouchButton;

namespace {

// One row of the tap table. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct TapCase
{
    const char* name;
    bool checkBox;
    bool startValue;
    bool valueAfterTap;
};

class TouchButtonTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(TouchButtonTap, ATapTogglesOnlyWithCheckBoxBehaviour)
{
    const TapCase& c = GetParam();
    TouchButton button(QStringLiteral("Pizza"));
    button.setCheckBoxBehaviour(c.checkBox);
    button.setValue(c.startValue);
    button.show();
    // The spy is attached after the set-up calls, so the count of 1 below can come from the tap
    // alone.
    QSignalSpy clicked(&button, &QPushButton::clicked);

    QTest::mouseClick(&button, Qt::LeftButton);

    // The click is reported in both modes; only the effect on the value depends on the check box
    // behaviour.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button.Value(), c.valueAfterTap);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchButtonTap,
                         ::testing::Values(TapCase{"PlainStaysOff", false, false, false},
                                           TapCase{"PlainStaysOn", false, true, true},
                                           TapCase{"CheckBoxTurnsOn", true, false, true},
                                           TapCase{"CheckBoxTurnsOff", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchButton, MembersAreReachedByName)
{
    // Grids set one member on all their buttons by its name.
    TouchButton button;
    // setProperty returns true only for a property declared on the class. A misspelt name would
    // create a dynamic property and return false, so each assertion also proves that the name
    // exists.
    ASSERT_TRUE(button.setProperty("Caption", QStringLiteral("Café")));
    ASSERT_TRUE(button.setProperty("Tag", QStringLiteral("@next")));
    ASSERT_TRUE(button.setProperty("BackColor", QColor(Qt::green)));
    ASSERT_TRUE(button.setProperty("ForeColor", QColor(Qt::white)));
    ASSERT_TRUE(button.setProperty("ButtonType", 1));
    ASSERT_TRUE(button.setProperty("CheckBoxBehaviour", true));
    ASSERT_TRUE(button.setProperty("Value", true));

    EXPECT_EQ(button.text(), QStringLiteral("Café"));
    EXPECT_EQ(button.tagText(), QStringLiteral("@next"));
    EXPECT_EQ(button.BackColor(), QColor(Qt::green));
    EXPECT_EQ(button.ForeColor(), QColor(Qt::white));
    EXPECT_EQ(button.ButtonType(), 1);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_TRUE(button.isChecked());
    // The colour has to reach the style sheet as well as the getter; white is looked for as
    // "#ffffff".
    EXPECT_TRUE(button.styleSheet().contains(QColor(Qt::white).name()));
}

TEST(TouchButton, ValueChangesAreReportedOnce)
{
    TouchButton button;
    QSignalSpy changed(&button, &TouchButton::ValueChanged);
    button.setValue(true);
    button.setValue(true);
    // A plain button can hold a value too, and changing the mode must neither lose it nor emit.
    // The four calls so far and below give signals 1, 0, 0 and 1, hence the count of 2.
    button.setCheckBoxBehaviour(true);  // keeps the value it had
    EXPECT_TRUE(button.isChecked());
    button.setValue(false);
    // Asserted, since the next lines index into the recorded signals.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed[0][0].toBool());
    EXPECT_FALSE(changed[1][0].toBool());
}

TEST(TouchButton, PictureCanBeTakenOff)
{
    TouchButton button;
    QPixmap arrow(32, 32);
    arrow.fill(Qt::green);
    button.setPictureNormal(arrow);
    EXPECT_FALSE(button.icon().isNull());
    // A null pixmap is the way to remove the picture; the icon has to become null with it.
    button.setPictureNormal(QPixmap());
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_TRUE(button.PictureNormal().isNull());
}

TEST(TouchButton, IsBigEnoughForAFinger)
{
    TouchButton button(QStringLiteral("1"));
    EXPECT_GE(button.minimumWidth(), widgets::kTouchSize);
    EXPECT_GE(button.minimumHeight(), widgets::kTouchSize);
}

} // namespace

namespace {

TEST(TouchButton, ALongCaptionIsDrawnSmallerToFitAndGrowsBackWithRoom)
{
    TouchButton button(QStringLiteral("Izquierda"));
    // Qt does not resize a widget below its minimum size, so the minimum is lifted before narrow
    // widths are tried.
    button.setMinimumSize(0, 0);
    button.setTextSize(14);
    button.resize(300, 60);
    button.show();
    EXPECT_EQ(button.font().pointSize(), 14);
    button.resize(60, 60);
    const int small = button.font().pointSize();
    EXPECT_LT(small, 14);
    EXPECT_GE(small, 7);
    // The caption has 60 - 8 = 52 pixels to fit in. At 7 points, the smallest size, it may still
    // be wider.
    EXPECT_TRUE(small == 7 || QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Izquierda")) <= 52);
    button.resize(300, 60);
    // The size set by setTextSize must survive the shrinking, otherwise the caption could not
    // return to 14.
    EXPECT_EQ(button.font().pointSize(), 14);
}

} // namespace

namespace {

TEST(TouchButton, ACaptionWiderThanTheButtonIsDrawnWholeOnSeveralLines)
{
    const struct
    {
        const char* caption;
        int width;
        // Left empty where the breaks depend on the font; such a case is checked by its properties
        // further down.
        QStringList lines;
    } cases[] = {
        {"Término medio", 300, {QStringLiteral("Término medio")}},
        {"&Aceptar", 300, {QStringLiteral("Aceptar")}},
        {"Tacos de res $ 98.60", 80, {}},
        {"Precio y Descuentos", 79, {}},
        {"Refresco\r$ 34.80", 300, {QStringLiteral("Refresco"), QStringLiteral("$ 34.80")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        TouchButton button(QString::fromUtf8(c.caption));
        button.setMinimumSize(0, 0);
        button.resize(c.width, 90);
        QFont drawn;
        const QStringList lines = button.captionLines(&drawn);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(drawn.pointSize(), button.font().pointSize());
            continue;
        }
        // Every word is kept, in order, and every line fits the button.
        EXPECT_GT(lines.size(), 1);
        // Joining with single spaces gives back the caption only if no word was lost, split or
        // moved.
        EXPECT_EQ(lines.join(QLatin1Char(' ')), QString::fromUtf8(c.caption));
        for (const QString& line : lines)
            EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(line), c.width - 8) << line.toStdString();
        // The lines share the height of 90 less 4 pixels, measured with the font that captionLines
        // handed back.
        EXPECT_LE(QFontMetrics(drawn).lineSpacing() * lines.size(), 90 - 4);
        EXPECT_EQ(button.text(), QString::fromUtf8(c.caption));
    }
}

} // namespace
