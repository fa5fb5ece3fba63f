/*
 * Checks the on-screen keyboard through its child controls, found by object name: captions, the
 * text sent for each key, placement and typing into a field. A key press comes out as the signal
 * VKeyPress, which most tests record with a spy, or goes into the field given to setTarget. The
 * letter block Alfa changes its captions with three pages and its shape with the orientation. The
 * setting QwertyMode has to be written before a keyboard is built, so each test sets it first and
 * calls shown() after that.
 */
#include "controls/fingerkit/HStdKeyboard.h"

#include "framework/settings/NodeVars.h"
#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TextFields.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using fingerkit::HStdKeyboard;
using widgets::ButtonGrid;
using widgets::TouchButton;

namespace {

void setQwertyMode(const char* value)
{
    ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                         QStringLiteral("QwertyMode"), QString::fromUtf8(value)));
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The failure is
// noted with the name, but the null pointer still goes back to the caller.
ButtonGrid* grid(HStdKeyboard& kb, const char* name)
{
    auto* g = kb.findChild<ButtonGrid*>(QString::fromUtf8(name));
    EXPECT_NE(g, nullptr) << name;
    return g;
}

// Joins the captions of one row from left to right. Rows and columns of a ButtonGrid count from 1.
QString row(ButtonGrid* g, int r)
{
    QString text;
    for (int c = 1; c <= g->columns(); ++c)
        text += g->caption(r, c);
    return text;
}

class HStdKeyboardTest : public ::testing::Test
{
protected:
    // The setting outlives a single keyboard, so it is put back here; otherwise the test with
    // QWERTY rows would change the letters for those that run after it.
    void SetUp() override { setQwertyMode("0"); }

    // A keyboard on screen in its wide shape (960 x 300 pixels).
    std::unique_ptr<HStdKeyboard> shown()
    {
        auto kb = std::make_unique<HStdKeyboard>();
        // Sized before it is shown. At 15 twips to the pixel this is 14400 x 4500 twips, the size
        // the placement test reckons with.
        kb->resize(960, 300);
        kb->show();
        return kb;
    }
};

TEST_F(HStdKeyboardTest, QwertyModeOneGivesTheQwertyRows)
{
    setQwertyMode("1");
    auto kb = shown();
    ButtonGrid* alfa = grid(*kb, "Alfa");
    EXPECT_EQ(row(alfa, 1), QStringLiteral("QERTYUIOP"));
    EXPECT_EQ(row(alfa, 2), QStringLiteral("ASDFGHJKL"));
    // The block has 9 columns, one too few for the usual ten letters of the top row. W is
    // therefore missing there and sits in row 3, column 8, next to the Ñ.
    EXPECT_EQ(row(alfa, 3), QStringLiteral("ZXCVBNMWÑ"));
    QSignalSpy keys(kb.get(), &HStdKeyboard::VKeyPress);
    // Clicks the moved W and then Q, to show that the keys send what their captions say in this
    // arrangement.
    QTest::mouseClick(alfa->button(3, 8), Qt::LeftButton);
    QTest::mouseClick(alfa->button(1, 1), Qt::LeftButton);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys[0][0].toString(), QStringLiteral("W"));
    EXPECT_EQ(keys[1][0].toString(), QStringLiteral("Q"));
}

TEST_F(HStdKeyboardTest, OtherSettingsGiveTheAlphabeticalRows)
{
    // Only "1" selects the QWERTY rows. An empty or unexpected value falls back to the alphabet,
    // where Ñ follows N.
    for (const char* value : {"0", "", "2"}) {
        setQwertyMode(value);
        auto kb = shown();
        EXPECT_EQ(row(grid(*kb, "Alfa"), 2), QStringLiteral("JKLMNÑOPQ")) << value;
    }
}

TEST_F(HStdKeyboardTest, ThePageKeyCyclesThePagesAndSendsNothing)
{
    auto kb = shown();
    ButtonGrid* alfa = grid(*kb, "Alfa");
    ButtonGrid* keys4 = grid(*kb, "Keys4");
    QSignalSpy keys(kb.get(), &HStdKeyboard::VKeyPress);
    // Each step gives the state after one click: page 2 is lower case, 3 symbols and 1 upper case
    // again. The page key names the page that comes next, not the current one. "&&" is Qt's way of
    // writing a visible "&" in a button caption, so the symbol row has ten characters for nine
    // keys.
    const struct { int page; const char* first; const char* pageKey; } steps[] = {
        {2, "abcdefghi", "$%&&..."}, {3, "!\"\u00B7$%&&/()", "ABC..."}, {1, "ABCDEFGHI", "abc..."}};
    EXPECT_EQ(keys4->caption(1, 3), QStringLiteral("abc..."));
    for (const auto& s : steps) {
        QTest::mouseClick(keys4->button(1, 3), Qt::LeftButton);
        EXPECT_EQ(kb->currentPage(), s.page);
        EXPECT_EQ(row(alfa, 1), QString::fromUtf8(s.first));
        EXPECT_EQ(keys4->caption(1, 3), QString::fromUtf8(s.pageKey));
    }
    EXPECT_EQ(keys.count(), 0);
}

TEST_F(HStdKeyboardTest, EverySymbolIsSentBare)
{
    auto kb = shown();
    ButtonGrid* alfa = grid(*kb, "Alfa");
    ButtonGrid* keys4 = grid(*kb, "Keys4");
    // Two clicks on the page key lead from page 1 over the lower-case letters to the symbols.
    QTest::mouseClick(keys4->button(1, 3), Qt::LeftButton);
    QTest::mouseClick(keys4->button(1, 3), Qt::LeftButton);
    QSignalSpy keys(kb.get(), &HStdKeyboard::VKeyPress);
    for (int k = 1; k <= 27; ++k)
        QTest::mouseClick(alfa->buttonAt(k), Qt::LeftButton);
    QString sent;
    for (const QList<QVariant>& args : std::as_const(keys))
        sent += args[0].toString();
    EXPECT_EQ(keys.count(), 27);
    // The 27 keys send 27 characters, so the "&" arrives once and not doubled as in its caption.
    EXPECT_EQ(sent, QStringLiteral("!\"\u00B7$%&/()='\u00BF?\u00A1<>[]{}\\|@:;,\u20AC"));
}

TEST_F(HStdKeyboardTest, FixedKeysSendTheirNames)
{
    auto kb = shown();
    // Index 0 marks a control that is a single TouchButton; the others are positions in a grid,
    // counted from 1. Keys that act send a name in braces, and so does "+", while "-", "*" and "/"
    // are sent as they are.
    const struct { const char* control; int index; const char* sent; } cases[] = {
        {"Keys1", 1, "{Up}"}, {"Keys1", 2, "{Down}"}, {"Keys1", 3, "{Left}"}, {"Keys1", 4, "{Right}"},
        {"Keys1", 5, "{Backspace}"}, {"Keys2", 1, "{+}"}, {"Keys2", 2, "-"}, {"Keys2", 3, "*"},
        {"Keys2", 4, "/"}, {"Keys4", 1, "{Tab}"}, {"Keys4", 2, "{Esc}"}, {"Numbers", 1, "1"},
        {"Numbers", 10, "0"}, {"Numbers", 11, "."}, {"Numbers", 12, "#"}, {"Enter", 0, "{Enter}"},
        {"Space", 0, " "}};
    for (const auto& c : cases) {
        // A new spy for each key, so the count of 1 also shows that a click does not send twice.
        QSignalSpy keys(kb.get(), &HStdKeyboard::VKeyPress);
        QWidget* target = c.index == 0 ? static_cast<QWidget*>(kb->findChild<TouchButton*>(QString::fromUtf8(c.control)))
                                       : grid(*kb, c.control)->buttonAt(c.index);
        ASSERT_NE(target, nullptr) << c.control;
        QTest::mouseClick(target, Qt::LeftButton);
        ASSERT_EQ(keys.count(), 1) << c.control << c.index;
        EXPECT_EQ(keys[0][0].toString(), QString::fromUtf8(c.sent)) << c.control << c.index;
    }
    // The caption is what the user reads and is separate from what is sent: "Borrar" sends
    // "{Backspace}" and "Espacio" sends a blank.
    EXPECT_EQ(grid(*kb, "Keys1")->caption(1, 5), QStringLiteral("Borrar"));
    EXPECT_EQ(kb->findChild<TouchButton*>(QStringLiteral("Space"))->Caption(), QStringLiteral("Espacio"));
}

TEST_F(HStdKeyboardTest, TheWideLayoutFollowsTheControlsSize)
{
    auto kb = shown();  // 14400 x 4500 twips
    const struct { const char* control; QRect twips; } cases[] = {
        {"Numbers", {15, 15, 3570, 4470}}, {"Alfa", {3600, 15, 10785, 2580}},
        {"Enter", {3600, 2610, 1698, 1860}}, {"Space", {5328, 2610, 4506, 900}},
        {"Keys1", {5328, 3540, 4506, 945}}, {"Keys2", {9864, 3540, 4506, 945}},
        {"Keys4", {9864, 2610, 4506, 900}}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.control);
        EXPECT_EQ(kb->placementTwips(name), c.twips) << c.control;
        QWidget* w = kb->findChild<QWidget*>(name);
        // Edges are rounded, so that keys side by side meet and never pass
        // the keyboard's edge.
        const int left = qRound(c.twips.left() / 15.0);
        const int top = qRound(c.twips.top() / 15.0);
        EXPECT_EQ(w->geometry(), QRect(left, top, qRound((c.twips.left() + c.twips.width()) / 15.0) - left,
                                       qRound((c.twips.top() + c.twips.height()) / 15.0) - top))
            << c.control;
        EXPECT_TRUE(kb->rect().contains(w->geometry())) << c.control;
    }
    EXPECT_EQ(grid(*kb, "Alfa")->rows(), 3);
}

TEST_F(HStdKeyboardTest, TheTallLayoutTakesEffectAtTheNextResize)
{
    auto kb = shown();
    // Leaves page 1 on purpose, so that the later check can tell a kept page from a reset one.
    QTest::mouseClick(grid(*kb, "Keys4")->button(1, 3), Qt::LeftButton);  // lower case
    QSignalSpy changed(kb.get(), &HStdKeyboard::PropertyChanged);
    // Setting the orientation only announces the change. Rows and places stay as they are until a
    // resize works out the layout again.
    kb->setOrientation(HStdKeyboard::Vertical);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("Orientation"));
    EXPECT_EQ(grid(*kb, "Alfa")->rows(), 3);  // nothing moved yet

    kb->resize(300, 960);  // 4500 x 14400 twips
    ButtonGrid* alfa = grid(*kb, "Alfa");
    // The same 27 keys are now 9 rows of 3 instead of 3 rows of 9, so the order of the letters is
    // unchanged.
    EXPECT_EQ(alfa->rows(), 9);
    EXPECT_EQ(row(alfa, 1), QStringLiteral("abc"));  // the page survives
    EXPECT_EQ(row(alfa, 9), QStringLiteral("xyz"));
    // The controls stand below each other with 30 twips between them: Numbers ends at 15 + 3498 =
    // 3513 and Enter starts at 3543. Keys2 ends at 13483 + 902 = 14385, which leaves 15 twips to
    // the lower edge.
    const struct { const char* control; QRect twips; } cases[] = {
        {"Numbers", {15, 15, 4470, 3498}}, {"Enter", {15, 3543, 4470, 691}}, {"Alfa", {15, 4264, 4470, 7026}},
        {"Space", {15, 11320, 4470, 691}}, {"Keys1", {15, 12041, 4470, 691}}, {"Keys4", {15, 12762, 4470, 691}},
        {"Keys2", {15, 13483, 4470, 902}}};
    for (const auto& c : cases)
        EXPECT_EQ(kb->placementTwips(QString::fromUtf8(c.control)), c.twips) << c.control;
}

TEST_F(HStdKeyboardTest, ATooSmallPlaceIsRefusedAndTheRestStillMoves)
{
    auto kb = shown();
    const QRect enterBefore = kb->placementTwips(QStringLiteral("Enter"));
    // 10 pixels are 150 twips. A control whose new size would be negative keeps its old place, and
    // the others are still moved, so one refusal must not end the layout early.
    kb->resize(10, 10);  // Enter would get a negative width
    EXPECT_EQ(kb->placementTwips(QStringLiteral("Enter")), enterBefore);
    // A quarter of the 150 twips is 37.5, and less 30 for the margins that is 7.5, rounded to 8.
    // The same sum gives 14400 / 4 - 30 = 3570 in the wide shape.
    EXPECT_EQ(kb->placementTwips(QStringLiteral("Numbers")), QRect(15, 15, 8, 120));
    EXPECT_EQ(kb->placementTwips(QStringLiteral("Alfa")), QRect(38, 15, 97, 57));
}

TEST_F(HStdKeyboardTest, KeysAreTypedIntoAPasswordTargetMasked)
{
    auto kb = shown();
    QLineEdit field;
    widgets::setPasswordMode(field);
    field.show();
    // From here on the keys act on the field itself, so the test needs no spy and looks at the
    // text.
    kb->setTarget(&field);
    ButtonGrid* alfa = grid(*kb, "Alfa");
    QTest::mouseClick(alfa->button(1, 1), Qt::LeftButton);                        // A
    QTest::mouseClick(alfa->button(1, 2), Qt::LeftButton);                        // B
    QTest::mouseClick(grid(*kb, "Keys1")->button(1, 5), Qt::LeftButton);          // Borrar
    QTest::mouseClick(grid(*kb, "Numbers")->button(2, 2), Qt::LeftButton);        // 5
    QTest::mouseClick(kb->findChild<TouchButton*>(QStringLiteral("Space")), Qt::LeftButton);
    QTest::mouseClick(grid(*kb, "Keys2")->button(1, 1), Qt::LeftButton);          // {+}
    // A and B are typed, Borrar takes the B away, then come 5, a blank and the plus key, whose
    // "{+}" arrives as a plain "+". That leaves four characters, shown as four asterisks.
    EXPECT_EQ(field.text(), QStringLiteral("A5 +"));
    EXPECT_EQ(field.displayText(), QStringLiteral("****"));
    EXPECT_NE(field.displayText(), field.text());
}

} // namespace
