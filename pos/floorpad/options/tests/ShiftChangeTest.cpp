// The end of a waiter's shift: his open accounts pass to a colleague.
#include "pos/floorpad/options/tests/TerminalFixture.h"

#include "pos/floorpad/options/dlgCambiarTurno.h"

#include "framework/widgets/TouchButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

using floorpad::dlgCambiarTurno;
using floorpad::FloorForm;

// Runs the real hand-over dialog against the sample database. Every test starts at the waiter list
// with five sales, and open() then brings up Ana's dialog. Results are read back from Venta and
// not from the screen, so a dialog that closes without writing is noticed.
class ShiftChangeDbTest : public options_test::TerminalDbTest
{
protected:
    // The sample's waiters 1 Juan Pérez, 2 Ana López, 3 Luis García; Ana
    // has a sale in each of the states 1 to 4, Luis one open sale.
    void SetUp() override
    {
        TerminalDbTest::SetUp();
        // A failed ASSERT inside a called function leaves only that function, so SetUp has to look
        // for it after each step and stop by itself.
        if (HasFatalFailure())
            return;
        atTheWaiterList();
        if (HasFatalFailure())
            return;
        // The key of each sale is stored at the index of its state, so sales[2] is Ana's sale in
        // state 2.
        for (int status : {1, 2, 3, 4})
            sales[status] = sale(2, status);
        luisSale = sale(3, 1);
        // Starting the terminal has already filled the journal; it is emptied so that a test finds
        // only the calls its own steps caused.
        journal.calls.clear();
    }

    // Inserts the row directly, without the table-opening operations, so that any state can be
    // given. A failed insert is reported but does not stop the test, since ASSERT cannot be used
    // in a function that returns a value.
    qint64 sale(qint64 waiter, int status)
    {
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, IDivisa, IAgente) "
                                                 "VALUES (6, ?, 1, ?)"),
                                  {status, waiter}))
            << cnn().lastErrorText().toStdString();
        return cnn().lastInsertId();
    }
    qint64 waiterOf(qint64 sale)
    {
        return scalar(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {sale}).toLongLong();
    }
    void expectNothingMoved()
    {
        for (int status : {1, 2, 3, 4})
            EXPECT_EQ(waiterOf(sales[status]), 2) << status;
        EXPECT_EQ(waiterOf(luisSale), 3);
    }

    // Ana ends her shift: the dialog as "Terminar turno" opens it.
    dlgCambiarTurno* open()
    {
        // The order matters: openTables makes Ana the current waiter, TerminarTurno works for that
        // waiter, and settle lets the posted events run before the form is looked up. The result
        // is null when no such form is loaded, so callers assert it before use.
        openTables(2);
        terminal->TerminarTurno();
        settle();
        auto* dialog = qobject_cast<dlgCambiarTurno*>(terminal->forms().loaded(FloorForm::ShiftChange));
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    // Indexed by state 1 to 4; slot 0 is unused and stays 0.
    qint64 sales[5] = {};
    qint64 luisSale = 0;
};

TEST_F(ShiftChangeDbTest, TheOpenAccountsPassToTheChosenWaiterAndTheTerminalReturnsToTheWaiterList)
{
    // The QPointer turns null when the dialog is destroyed, which is how the tests tell a closed
    // and deleted dialog from a hidden one.
    QPointer<dlgCambiarTurno> dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Cambiar turno"));
    EXPECT_EQ(dialog->Text1()->text(), QStringLiteral("Ana López"));
    EXPECT_TRUE(dialog->Text1()->isReadOnly());
    // Everybody else, by name, the first one chosen.
    QComboBox* list = dialog->Combo1();
    // Three waiters less Ana herself leaves two.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Juan Pérez"));
    EXPECT_EQ(list->itemData(0).toLongLong(), 1);
    EXPECT_EQ(list->itemText(1), QStringLiteral("Luis García"));
    EXPECT_EQ(list->currentIndex(), 0);
    // Its rows, open, are for a finger.
    EXPECT_GE(list->view()->sizeHintForRow(0), widgets::kTouchSize);
    EXPECT_EQ(app->gKeyboardTarget(), list);
    EXPECT_FALSE(app->gKeepCommandFocus);

    // Index 1 is Luis, key 3. Choosing him and not the preselected Juan proves that the selection
    // is what gets written.
    list->setCurrentIndex(1);
    // The answer must be scripted before the click, because the question is asked while the click
    // is being handled.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea terminar el turno?"));
    click(*dialog, "btnOK");
    settle();
    ASSERT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Question);
    // States 1 and 2 go to Luis; the paid and the other ones stay Ana's.
    EXPECT_EQ(waiterOf(sales[1]), 3);
    EXPECT_EQ(waiterOf(sales[2]), 3);
    EXPECT_EQ(waiterOf(sales[3]), 2);
    EXPECT_EQ(waiterOf(sales[4]), 2);
    EXPECT_EQ(waiterOf(luisSale), 3);
    // Ana is forgotten, the waiter list is back, the dialog gone.
    EXPECT_LT(terminal->gWaiter().keyValue(), 1);
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    EXPECT_TRUE(journal.calls.contains(QStringLiteral("frmTableService.CloseForm [lista]")));
    // The deletion is deferred; settle has delivered it by now, so the pointer is null.
    EXPECT_FALSE(dialog);
    EXPECT_EQ(app->gKeyboardTarget(), nullptr);
}

TEST_F(ShiftChangeDbTest, NoAndCancelChangeNothingAndNoOtherWayClosesTheDialog)
{
    QPointer<dlgCambiarTurno> dialog = open();
    ASSERT_TRUE(dialog);
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea terminar el turno?"));
    click(*dialog, "btnOK");
    settle();
    // Answering No leaves the database, the dialog and the current waiter as they were, so the
    // waiter can choose again.
    expectNothingMoved();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(terminal->gWaiter().keyValue(), 2);

    // The window's close box and Escape are refused.
    EXPECT_FALSE(dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());

    click(*dialog, "btnCancel");
    settle();
    EXPECT_FALSE(dialog);
    expectNothingMoved();
    EXPECT_EQ(terminal->gWaiter().keyValue(), 2);
    EXPECT_FALSE(terminal->forms().loaded(FloorForm::ShiftChange));
    EXPECT_EQ(app->gKeyboardTarget(), nullptr);

    // Opened again, it lists the waiters afresh.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Agente (Codigo, Nombre) VALUES ('M04', 'Berta Ruiz')")));
    // open() identifies Ana once more and loads a new dialog. Berta sorts before Juan and Luis, so
    // the new waiter is expected at index 0 of 3.
    dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->Combo1()->count(), 3);
    EXPECT_EQ(dialog->Combo1()->itemText(0), QStringLiteral("Berta Ruiz"));
    click(*dialog, "btnCancel");
}

TEST_F(ShiftChangeDbTest, AReturnToTheWaiterListClosesTheDialogAndALaterConfirmationIsImpossible)
{
    QPointer<dlgCambiarTurno> dialog = open();
    ASSERT_TRUE(dialog);
    // The terminal's idle time-out, while the dialog waits.
    terminal->session().idleLimit = 2;
    // With the limit at 2 the return comes within a few ticks. The bound of 5 keeps a terminal
    // that never times out from looping for ever, and the loop ends as soon as the dialog is gone.
    for (int i = 0; i < 5 && dialog; ++i) {
        terminal->TickInactividad();
        settle();
    }
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    expectNothingMoved();
    EXPECT_EQ(app->gKeyboardTarget(), nullptr);
}

TEST_F(ShiftChangeDbTest, AWaiterWhoseTerminalForgotHimCannotConfirm)
{
    QPointer<dlgCambiarTurno> dialog = open();
    ASSERT_TRUE(dialog);
    // Forgotten some other way than the waiter list.
    terminal->waiters().gWaiter().Reset();
    // Only this message is scripted: the missing waiter is reported before the usual question is
    // reached, and nothing is written.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione el mesero que desea terminar el turno."));
    click(*dialog, "btnOK");
    ASSERT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
    expectNothingMoved();
    ASSERT_TRUE(dialog);
    click(*dialog, "btnCancel");
}

TEST_F(ShiftChangeDbTest, TheOnlyWaiterHasNobodyToHandOverToAndAWaiterWithoutAccountsEndsHisShift)
{
    // All five sales go to Ana first, so that deleting the other two waiters leaves no sale with a
    // waiter who no longer exists.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET IAgente = 2 WHERE IAgente IN (1, 3)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Agente WHERE Sys_PK <> 2")));
    QPointer<dlgCambiarTurno> dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Combo1()->count(), 0);
    // With an empty list there is no selection to hand over to, so the click ends in this message
    // and the dialog stays open.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un mesero en la lista desplegable."));
    click(*dialog, "btnOK");
    ASSERT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(terminal->gWaiter().keyValue(), 2);
    click(*dialog, "btnCancel");
    settle();

    // A colleague comes; Luis, without any account, ends his shift.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Agente (Sys_PK, Codigo, Nombre) VALUES (3, 'M03', 'Luis García')")));
    // open() is fixed to Ana, so Luis's turn repeats its steps here with waiter 3. His list holds
    // one colleague, Ana.
    openTables(3);
    terminal->TerminarTurno();
    settle();
    dialog = qobject_cast<dlgCambiarTurno*>(terminal->forms().loaded(FloorForm::ShiftChange));
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->Combo1()->count(), 1);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea terminar el turno?"));
    click(*dialog, "btnOK");
    settle();
    EXPECT_FALSE(dialog);
    EXPECT_LT(terminal->gWaiter().keyValue(), 1);
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    // Four sales that were Ana's plus the one taken from Luis: ending a shift without accounts
    // must leave all 5 with her.
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("IAgente = 2")), 5);
}

} // namespace
