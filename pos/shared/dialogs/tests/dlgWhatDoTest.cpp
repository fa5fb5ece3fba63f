/*
 * Checks the chooser through cWhatDo::Ask and the notes dialog through clicks on its own keys and
 * buttons. Ask does not return until its window closes, so the handler that will click inside it
 * is registered with ScriptedDialogs beforehand, under the dialog's object name. The notes dialog
 * is merely shown, which lets the tests press its buttons directly and look at its state between
 * presses.
 */
#include "pos/shared/dialogs/dlgWhatDo.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/ButtonGrid.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// Clicks the entry at `row` of the chooser's list.
ScriptedDialogs::Handler clickRow(int row, bool* checkShown = nullptr)
{
    // Captured by copy because the handler runs after clickRow has returned. The bool behind
    // checkShown is still the caller's and must live until Ask is over.
    return [=](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("Ops"));
        auto* check = d.findChild<QCheckBox*>(QStringLiteral("Check1"));
        // Noted before the row is clicked, since that click closes the dialog and the check box
        // would no longer be visible.
        if (checkShown)
            *checkShown = check->isVisible();
        if (check->isVisible())
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        // The row's rectangle is in viewport coordinates, hence a click on the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        return d.result();
    };
}

int cancelChooser(QDialog& d)
{
    QTest::mouseClick(d.findChild<widgets::TouchButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    return d.result();
}

TEST(cWhatDoTest, AskAnswersTheIdentifierOfTheOptionClicked)
{
    const struct {
        const char* name;
        int row;
        // The two options fill rows 0 to 3 as option 5, its information, option 9, its
        // information. Row 2 therefore answers 9, and row 3 answers 0.
        qint64 answer;
    } cases[] = {{"first option", 0, 5}, {"second option", 2, 9}, {"its information line", 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chooser for each case, because SetOption appends rows and a shared one would grow
        // by four each time.
        pos::cWhatDo chooser;
        chooser.SetOption(5, QStringLiteral("Imprimir"), QStringLiteral("Imprime el ticket"));
        chooser.SetOption(9, QStringLiteral("Enviar"), QStringLiteral("Envía el ticket por correo"));
        chooser.Notes(QStringLiteral("Elija con cuidado"));
        EXPECT_EQ(chooser.window()->windowTitle(), QStringLiteral("¿Qué desea hacer?"));
        EXPECT_EQ(chooser.window()->lblNotas()->text(), QStringLiteral("Elija con cuidado"));
        ASSERT_EQ(chooser.window()->Ops()->count(), 4);
        EXPECT_EQ(chooser.window()->Ops()->item(3)->text(), QStringLiteral("Envía el ticket por correo"));
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgWhatDo"), clickRow(c.row));
        EXPECT_EQ(chooser.Ask(), c.answer);
    }
}

TEST(cWhatDoTest, CancellingOrNoOptionsGiveZeroAndTheCheckBoxChangesNothing)
{
    {
        // Without options there is no row to click, so Cancel is the way out.
        pos::cWhatDo empty;
        EXPECT_TRUE(empty.window()->lblNotas()->text().isEmpty());
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgWhatDo"), cancelChooser);
        EXPECT_EQ(empty.Ask(), 0);
    }
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        pos::cWhatDo chooser;
        chooser.CheckHide = hide;
        chooser.SetOption(9, QStringLiteral("Enviar"), QString());
        // Starts as the opposite of what is expected, so the check below fails if the handler
        // never wrote to it.
        bool shown = !hide;
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgWhatDo"), clickRow(0, &shown));
        // With hide true the handler also ticks the box before choosing, and the answer is 9 all
        // the same.
        EXPECT_EQ(chooser.Ask(), 9);
        EXPECT_EQ(shown, hide);
    }
    pos::cWhatDo closed;
    closed.SetOption(4, QStringLiteral("Uno"), QString());
    ScriptedDialogs dialogs;
    // close() does not go through the Cancel button's handler, so this covers the zero that Ask
    // sets before running the window.
    dialogs.expectDialog(QStringLiteral("dlgWhatDo"), [](QDialog& d) {
        d.close();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(closed.Ask(), 0);
}

// Holds a dialog shown afresh for each test. The keyboard pointer is borrowed from the dialog,
// which owns it.
class dlgNotasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        notes.show();
        keyboard = child<fingerkit::HStdKeyboard>(notes, "HStdKeyboard1");
    }
    void typeSpaces(int count)
    {
        // Pressing the real key covers the whole path from the keyboard's signal to the text box.
        for (int i = 0; i < count; ++i)
            QTest::mouseClick(child<widgets::TouchButton>(*keyboard, "Space"), Qt::LeftButton);
    }
    void accept() { QTest::mouseClick(child<widgets::TouchButton>(notes, "KewlButtons1"), Qt::LeftButton); }

    pos::dlgNotas notes;
    fingerkit::HStdKeyboard* keyboard = nullptr;
};

TEST_F(dlgNotasTest, ARequiredNoteOfBlanksIsRefusedAndTheDialogStays)
{
    notes.Forze = true;
    typeSpaces(3);
    // The blanks did reach the box, so the refusal that follows comes from trimming and not from a
    // lack of input.
    EXPECT_EQ(notes.text(), QStringLiteral("   "));
    ScriptedMessages messages;
    // Registered before accept(), as the message appears during that click.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe escribir en el recuadro notas"));
    accept();
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::None);
    EXPECT_TRUE(notes.isVisible());
    EXPECT_FALSE(notes.OKButton);

    auto* numbers = child<widgets::ButtonGrid>(*keyboard, "Numbers");
    // One character that is not a blank is enough to pass, and the three earlier blanks stay in
    // the text: "   4".
    QTest::mouseClick(numbers->buttonAt(4), Qt::LeftButton);
    accept();
    EXPECT_TRUE(notes.OKButton);
    EXPECT_EQ(notes.text(), QStringLiteral("   4"));
    EXPECT_EQ(notes.result(), QDialog::Accepted);
}

TEST_F(dlgNotasTest, WithoutForzeAnEmptyNoteIsAcceptedAndCancelSaysNo)
{
    // Forze is false unless set, so the empty text is accepted without a message.
    accept();
    EXPECT_TRUE(notes.OKButton);
    pos::dlgNotas other;
    other.show();
    // Set to true first, so that the false below proves Cancel clears it.
    other.OKButton = true;
    QTest::mouseClick(child<widgets::TouchButton>(other, "KewlButtons2"), Qt::LeftButton);
    EXPECT_FALSE(other.OKButton);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

} // namespace
