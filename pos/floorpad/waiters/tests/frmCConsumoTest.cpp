/*
 * Drives the form that picks a consumption centre through a test terminal, on a real database. A
 * test starts the terminal, writes settings, calls MostrarCentrosConsumo and then works the form
 * by mouse clicks or a command line. The results are read from the terminal: the loaded cash
 * register, the price level and counters of what was shown or ended. An unloaded form is gone only
 * after settle(), so checks for that come behind it.
 */
#include "pos/floorpad/waiters/tests/WaiterTerminal.h"

#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QListWidget>
#include <QTest>

using testing_support::child;

namespace {

class frmCConsumoDbTest : public WaiterFormsDbTest
{
protected:
    // Looked up anew at each call, because a test may delete the form and show another; a kept
    // pointer would then dangle. The form has to exist, since terminal->centres is dereferenced.
    QListWidget* list() { return child<QListWidget>(*terminal->centres, "lst"); }
    QStringList entries()
    {
        QStringList names;
        for (int i = 0; list() && i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
    // Qt keeps the current item and the selection apart, so both are required here. With nothing
    // selected the result is a null string, which compares equal to the "" of the empty cases.
    QString selected()
    {
        QListWidgetItem* item = list() ? list()->currentItem() : nullptr;
        return item && item->isSelected() ? item->text() : QString();
    }
    void tap(const char* name)
    {
        QTest::mouseClick(child<widgets::TouchButton>(*terminal->centres, name), Qt::LeftButton);
    }
    void warehouse(const QString& own)
    {
        setting(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("AlmacenPredeterminado"), own);
    }
    // Deletes the form outright because close() is refused by it. terminal->centres turns null
    // with the deletion, so the next MostrarCentrosConsumo starts without a form.
    void dropForm()
    {
        delete terminal->centres.data();
        settle();
    }
};

// All cases share one terminal and one database, so settings pile up and the order of the cases
// matters. "0" falls back to the other application's warehouse 2 and lists Bar, while "abc" and
// the empty text list nothing although that 2 is still stored. Names are compared in order:
// Terraza comes first for warehouse 3 but last when no warehouse is set.
TEST_F(frmCConsumoDbTest, TheListHoldsTheEnabledCentresOfTheDefaultWarehouse)
{
    const struct Case
    {
        const char* own;   // nullptr: never written
        const char* other; // nullptr: never written
        QStringList names;
        const char* first;
    } cases[] = {
        {nullptr, nullptr, {"Bar", "Salón", "Terraza"}, "Bar"},
        {"3", nullptr, {"Terraza", "Salón"}, "Terraza"},
        {"0", "2", {"Bar"}, "Bar"},
        {"abc", "2", {}, ""},
        {"", nullptr, {}, ""},
    };
    startTerminal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own ? c.own : "(none)");
        if (c.own)
            warehouse(QString::fromUtf8(c.own));
        // A null pointer only means that this case writes nothing; the last case still runs with
        // the "2" written by the two before it.
        if (c.other)
            setting(QStringLiteral("Brandmart"), QStringLiteral("Config"), QStringLiteral("AlmacenPredeterminado"),
                    QString::fromUtf8(c.other));
        terminal->MostrarCentrosConsumo();
        ASSERT_TRUE(terminal->centres);
        EXPECT_EQ(terminal->centres->windowTitle(), QStringLiteral("Centro de consumo"));
        EXPECT_EQ(entries(), c.names);
        EXPECT_EQ(selected(), QString::fromUtf8(c.first));
        EXPECT_EQ(app->gKeyboardTarget(), list());
        EXPECT_FALSE(app->gKeepCommandFocus);
        if (c.names.isEmpty()) {
            ScriptedMessages messages;
            messages.expectMessage(ui::Answer::Ok);
            tap("btnOK");
            ASSERT_EQ(messages.messagesSeen().size(), 1);
            EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("Seleccione un centro de consumo."));
            EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
            EXPECT_TRUE(terminal->centres->isVisible());
        }
        EXPECT_EQ(terminal->waiterListsShown, 0);
        dropForm();
    }
}

TEST_F(frmCConsumoDbTest, AcceptingLoadsTheCentreAndItsPriceLevelAndShowsTheWaiterList)
{
    startTerminal();
    // Starts from true so that a form which merely cleared the switch on leaving would fail the
    // last check.
    app->gKeepCommandFocus = true;
    warehouse(QStringLiteral("3"));
    terminal->MostrarCentrosConsumo();
    // Row 1 is clicked because row 0 is already selected on opening; otherwise the test could not
    // tell the chosen entry from the default one. visualItemRect gives viewport coordinates, so
    // the click goes to the viewport.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(1)).center());
    ASSERT_EQ(selected(), QStringLiteral("Salón"));
    tap("btnOK");
    EXPECT_EQ(terminal->gCashRegister().keyValue(), 3);
    EXPECT_EQ(terminal->gCashRegister().referenceKey(QStringLiteral("IAlmacen")), 3);
    EXPECT_EQ(terminal->priceLevel, 3);
    EXPECT_EQ(terminal->logInFormsUnloaded, 1);
    EXPECT_EQ(terminal->waiterListsShown, 1);
    settle();
    EXPECT_FALSE(terminal->centres) << "the form is unloaded";
    ASSERT_TRUE(terminal->list);
    EXPECT_TRUE(terminal->list->isVisible());
    EXPECT_TRUE(app->gKeepCommandFocus) << "the focus switch is back as it was";
}

TEST_F(frmCConsumoDbTest, TheCommandLineChoosesOnlyAListedCentreAtOnce)
{
    startTerminal();
    // Leaves Terraza and Salón listed, so centre 2 exists in the database but is not a choice
    // here.
    warehouse(QStringLiteral("3"));
    // A centre of another warehouse, a disabled one, a missing one, no
    // number, too few parts: the form stays with its first entry.
    for (const char* line : {"/MAIN/juan/pw/2", "/MAIN/juan/pw/4", "/MAIN/juan/pw/99", "/MAIN/juan/pw/x",
                             "/MAIN/juan/pw", "3"}) {
        SCOPED_TRACE(line);
        terminal->commandLine = QString::fromUtf8(line);
        terminal->MostrarCentrosConsumo();
        // An accepted command line would have unloaded the form by now, so the checks below would
        // notice it.
        settle();
        ASSERT_TRUE(terminal->centres);
        EXPECT_EQ(selected(), QStringLiteral("Terraza"));
        EXPECT_EQ(terminal->waiterListsShown, 0);
        EXPECT_LT(terminal->gCashRegister().keyValue(), 1);
        dropForm();
    }
    // The fourth part is 3, the key of Salón. No button is tapped: showing the form loads the
    // centre and goes on to the waiter list.
    terminal->commandLine = QStringLiteral("/MAIN/juan/pw/3");
    terminal->MostrarCentrosConsumo();
    settle();
    EXPECT_FALSE(terminal->centres);
    EXPECT_EQ(terminal->gCashRegister().keyValue(), 3);
    EXPECT_EQ(terminal->priceLevel, 3);
    EXPECT_EQ(terminal->waiterListsShown, 1);
    ASSERT_TRUE(terminal->list);
    EXPECT_TRUE(terminal->list->isVisible());
}

TEST_F(frmCConsumoDbTest, OnlyCancelLeavesAndItAsksFirst)
{
    startTerminal();
    terminal->MostrarCentrosConsumo();
    EXPECT_FALSE(terminal->centres->close()) << "the close box does nothing";
    EXPECT_TRUE(terminal->centres->isVisible());

    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::No);
    tap("btnCancel");
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("¿Está seguro que desea salir?"));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Question);
    EXPECT_EQ(messages.messagesSeen().at(0).buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(terminal->centres->isVisible());
    EXPECT_EQ(terminal->ends, 0);

    // The same script object serves both answers; the earlier No must have left the form able to
    // ask again.
    messages.expectMessage(ui::Answer::Yes);
    tap("btnCancel");
    settle();
    EXPECT_EQ(terminal->ends, 1);
    EXPECT_FALSE(terminal->centres);
    EXPECT_EQ(terminal->waiterListsShown, 0);
    // The target must be released with the form, or it would point to a deleted list.
    EXPECT_EQ(app->gKeyboardTarget(), nullptr);
}

TEST_F(frmCConsumoDbTest, ACentreThatCannotBeLoadedIsReportedAndTheFormStays)
{
    startTerminal();
    terminal->MostrarCentrosConsumo();
    ASSERT_EQ(selected(), QStringLiteral("Bar"));
    // Another workstation removes the centre after the list was filled.
    exec("DELETE FROM CConsumo WHERE Sys_PK = 2");
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok);
    tap("btnOK");
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    const QString text = messages.messagesSeen().at(0).text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error al obtener centro de consumo. "))) << text.toStdString();
    // The prefix alone would satisfy the check above; the length proves that a cause follows,
    // without fixing its wording.
    EXPECT_GT(text.size(), QStringLiteral("Error al obtener centro de consumo. ").size()) << "with the cause";
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
    EXPECT_TRUE(terminal->centres && terminal->centres->isVisible());
    EXPECT_EQ(terminal->waiterListsShown, 0);
}

TEST_F(frmCConsumoDbTest, APriceLevelThatCannotBeReadKeepsTheFormSilently)
{
    startTerminal();
    terminal->priceLevelReadable = false;
    terminal->MostrarCentrosConsumo();
    ScriptedMessages messages;
    tap("btnOK");
    EXPECT_TRUE(messages.messagesSeen().isEmpty());
    // The centre is loaded before the price level is read and is not undone when that fails: the
    // register holds key 2 while the form stays open.
    EXPECT_EQ(terminal->gCashRegister().keyValue(), 2) << "the centre was loaded";
    EXPECT_TRUE(terminal->centres && terminal->centres->isVisible());
    EXPECT_EQ(terminal->waiterListsShown, 0);
    EXPECT_EQ(terminal->logInFormsUnloaded, 0);
}

} // namespace
