/*
 * Tests the dialogs that split, join and pick accounts, against a real test database. A case opens
 * accounts through the sale logic, drives a dialog by its widgets' object names and then checks
 * the sale's columns, the calls made to the screen, the focus switch and the keyboard target.
 * RecordingTableScreen stands in for the table service screen, and ScriptedMessages answers the
 * message boxes, so expected messages are queued before the click that raises them. Cases with two
 * terminals use a second connection with its own logic.
 */
#include "pos/shared/tables/screens/dlgJoin.h"
#include "pos/shared/tables/screens/dlgSelCuenta.h"
#include "pos/shared/tables/screens/dlgSplit.h"

#include "pos/shared/tests/AccountTestSupport.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/LibraryContext.h"
#include "framework/db/Recordset.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using sale_tests::Mesero;

// The table-service screen as the dialogs see it: it records each call.
class RecordingTableScreen : public pos::TableServiceLink
{
public:
    // Calls are kept as text in the order they come, so a case can compare the whole sequence, for
    // example "btnUnir 0", "ActualizarTodo", "Unida 5+7".
    void ActualizarTodo() override { calls << QStringLiteral("ActualizarTodo"); }
    void SeleccionarNuevaMesaUnida(const QString& name) override { calls << QStringLiteral("Unida ") + name; }
    void SeleccionarExt(const QString& name) override { calls << QStringLiteral("Ext ") + name; }
    void setJoinButton(bool down) override { calls << QStringLiteral("btnUnir %1").arg(down); }
    // A real widget, so cases can see whether a dialog hid it, showed it again or maximized it.
    QWidget* window() override { return &screen; }

    QStringList calls;
    QWidget screen;
};

class AccountDialogsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the world would be built on a connection that may not be there.
        if (HasFatalFailure())
            return;
        // The context is one instance for the whole process, so what an earlier case left in it is
        // cleared.
        fingerkit::LibraryContext::instance().reset();
        world = std::make_unique<sale_tests::SaleWorld>(cnn());
        // Two decimals and this format give the amounts the cases compare as text, such as "8.67".
        world->logic.Settings.gMoneyDecimals = 2;
        world->logic.Settings.gMoneyFormat = QStringLiteral("#,0.00");
        context.logic = &world->logic;
        context.cnn = &cnn();
        context.screen = &screen;
        // The dialogs write to foco through this pointer: false while one is open, true again once
        // it is closed.
        context.focoComando = &foco;
        context.setKeyboardTarget = [this](QWidget* w) { keyboardTarget = w; };
        // Rights are noted in the order they are asked and granted unless a case lists them in
        // refusedRights.
        context.checkRight = [this](const QString& right) {
            rightsAsked << right;
            return !refusedRights.contains(right);
        };
    }
    qint64 account(const QString& name, qint64 waiter = Mesero)
    {
        return account_tests::openAccount(world->logic, name, waiter);
    }
    QVariant column(qint64 sale, const char* name) { return account_tests::saleColumn(cnn(), sale, name); }
    qint64 saleNamed(const QString& name) { return account_tests::openSaleNamed(cnn(), name); }
    template <typename T>
    static T* child(QWidget& parent, const char* name)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A missing widget comes back as null, which click tests for.
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& parent, const char* name)
    {
        if (auto* b = child<QAbstractButton>(parent, name))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    static QStringList texts(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QStringList column0(QTreeWidget* list, int col)
    {
        // The column read is the one given in col: the split case uses 0 for the quantity and 2
        // for the amount.
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }

    std::unique_ptr<sale_tests::SaleWorld> world;
    RecordingTableScreen screen;
    pos::AccountDialogContext context;
    // Starts true, so that finding it false proves a dialog changed it.
    bool foco = true;
    QWidget* keyboardTarget = nullptr;
    QStringList rightsAsked;
    QStringList refusedRights;
};

// Covers the first step of a split: which numbers the box accepts, when the user is asked to
// confirm, and that Cancelar leaves the account as it was.
TEST_F(AccountDialogsDbTest, SplitNumberBoxChecksWhatIsTyped)
{
    const qint64 five = account(QStringLiteral("5"));
    // NumeroCuentas is called directly here, so the case takes the lock itself; Dividir takes it
    // on its own, as the case with two terminals shows.
    ASSERT_TRUE(world->logic.BloquearVenta(five));
    pos::dlgSplit dialog(context);
    qint64 key = five;
    ASSERT_TRUE(dialog.NumeroCuentas(key, true, false));
    dialog.show();
    EXPECT_FALSE(foco);
    auto* box = child<QLineEdit>(dialog, "txtCantidad");
    EXPECT_EQ(keyboardTarget, box);
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    EXPECT_TRUE(child<QWidget>(dialog, "eR")->isVisible());
    EXPECT_FALSE(child<QWidget>(dialog, "lvwfrom")->isVisible());

    // Two accounts are the least a split can have, so the minus button does not go below 2.
    click(dialog, "cmdMenos");
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    box->clear();
    // Characters other than digits are dropped while typing, and "a1-b2." leaves "12".
    QTest::keyClicks(box, QStringLiteral("a1-b2."));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    {
        ScriptedMessages messages;
        // One, zero and an empty box get the same refusal, and the dialog stays on this step.
        for (const char* typed : {"1", "0", ""}) {
            box->setText(QString::fromLatin1(typed));
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe indicar un número de cuentas mayor que 1."));
            click(dialog, "cmdAceptar");
        }
        // Ten accounts need a confirmation, which the split into three in the next case does not.
        // The answer No must leave the table's name untouched.
        box->setText(QStringLiteral("10"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea dividir la mesa en 10 cuentas?"));
        click(dialog, "cmdAceptar");
        EXPECT_TRUE(messages.allConsumed());
    }
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5"));
    EXPECT_TRUE(child<QWidget>(dialog, "eR")->isVisible());

    // The close box does nothing; Cancelar closes, releases the lock and the
    // focus switch, and gives the screen back without a refresh.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    click(dialog, "cmdCancelar");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(foco);
    EXPECT_EQ(keyboardTarget, nullptr);
    // Sys_Info holds the sale's lock, and null means that no terminal has it.
    EXPECT_TRUE(column(five, "Sys_Info").isNull());
    // Nothing was changed, so the screen returns without loading its accounts again.
    EXPECT_FALSE(screen.calls.contains(QStringLiteral("ActualizarTodo")));
    EXPECT_TRUE(screen.screen.isVisible());
}

// Follows a whole split, from the number of accounts through moving one unit of a line to the
// quantities stored in the database.
TEST_F(AccountDialogsDbTest, SplittingTableFiveIntoThreeThroughTheDialog)
{
    const qint64 five = account(QStringLiteral("5"));
    // Three units at 10 with a discount of 4 come to 3 * 10 - 4 = 26.00, the amount expected in
    // the list below.
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, "
                       "Descuento2, XFacturar, XSalir, Status) VALUES ('L1', ?, ?, 3, 10, 4, 0, 3, 0, 2)"),
        {five, sale_tests::Refresco}));
    ASSERT_TRUE(world->logic.BloquearVenta(five));
    pos::dlgSplit dialog(context);
    qint64 key = five;
    ASSERT_TRUE(dialog.NumeroCuentas(key, true, false));
    dialog.resize(1024, 768);
    dialog.show();
    child<QLineEdit>(dialog, "txtCantidad")->setText(QStringLiteral("3"));
    click(dialog, "cmdAceptar");

    auto* combo = child<QComboBox>(dialog, "cmbCuentas");
    EXPECT_EQ(keyboardTarget, child<QWidget>(dialog, "txtNotas"));
    // Of three accounts the original becomes 5@A and is shown as the origin; the other two are the
    // possible destinations.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("5@B"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("5@C"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(child<QLabel>(dialog, "lblMesaOrigen")->text(), QStringLiteral("5@A"));
    EXPECT_FALSE(child<QWidget>(dialog, "eR")->isVisible());
    auto* from = child<QTreeWidget>(dialog, "lvwfrom");
    auto* to = child<QTreeWidget>(dialog, "lvwTo");
    ASSERT_EQ(from->topLevelItemCount(), 1);
    EXPECT_EQ(from->headerItem()->text(0), QStringLiteral("Cant"));
    EXPECT_EQ(from->headerItem()->text(12), QStringLiteral("Prod"));
    EXPECT_EQ(column0(from, 2), QStringList{QStringLiteral("26.00")});

    // The selection is cleared first, so that the button is pressed with no line chosen and has to
    // ask for one.
    from->clearSelection();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento."));
        click(dialog, "btn(0)");
        EXPECT_TRUE(messages.allConsumed());
    }
    from->setCurrentItem(from->topLevelItem(0));
    from->topLevelItem(0)->setSelected(true);
    click(dialog, "btn(0)");
    // One press moves one unit, and the amount is shared out by quantity: 26.00 / 3 gives 8.67 for
    // the unit moved and leaves 17.33 for the other two, again 26.00 together.
    EXPECT_EQ(column0(to, 0), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column0(to, 2), QStringList{QStringLiteral("8.67")});
    EXPECT_EQ(column0(from, 0), QStringList{QStringLiteral("2")});
    EXPECT_EQ(column0(from, 2), QStringList{QStringLiteral("17.33")});

    // Another account shown, then back: the moved line was kept.
    combo->setCurrentIndex(1);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the case emits it to
    // have the dialog change accounts.
    emit combo->activated(1);
    EXPECT_EQ(to->topLevelItemCount(), 0);
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(to->topLevelItemCount(), 1);

    // The move is written at this point: one unit under the new sale 5@B, two still under the
    // original key, whose lock is then gone.
    click(dialog, "btnOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(screen.calls.contains(QStringLiteral("ActualizarTodo")));
    EXPECT_TRUE(screen.screen.isVisible());
    EXPECT_TRUE(screen.screen.windowState() & Qt::WindowMaximized);
    const qint64 b = saleNamed(QStringLiteral("5@B"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Cantidad) FROM DVenta WHERE FK_Venta_Detalle = ?"), {b}).toDouble(), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(Cantidad) FROM DVenta WHERE FK_Venta_Detalle = ?"), {five}).toDouble(), 2);
    EXPECT_TRUE(column(five, "Sys_Info").isNull());
}

// Splitting a joined account first offers to undo the join. The three parts answer No, answer Yes
// while one table is taken, and answer Yes with both tables free.
TEST_F(AccountDialogsDbTest, UndoingAJoinFromTheDialog)
{
    const qint64 joined = account(QStringLiteral("5+6"));
    ASSERT_TRUE(world->logic.BloquearVenta(joined));
    {
        pos::dlgSplit dialog(context);
        qint64 key = joined;
        ScriptedMessages messages;
        // The expected text is a part of the message shown. After No the dialog goes on to ask for
        // a number of accounts, and the name stays 5+6.
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea deshacer la unión?"));
        ASSERT_TRUE(dialog.NumeroCuentas(key, true, false));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(column(joined, "tlvnMesa").toString(), QStringLiteral("5+6"));
        // The dialog itself has not been shown, so isVisible would be false for its children;
        // isVisibleTo tells whether they would appear along with it.
        EXPECT_TRUE(child<QWidget>(dialog, "eR")->isVisibleTo(&dialog));
    }
    // An account opened on table 6 stands in the way of undoing 5+6, so the refusal must leave the
    // joined account whole.
    const qint64 six = account(QStringLiteral("6"));
    {
        pos::dlgSplit dialog(context);
        qint64 key = joined;
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("La mesa selecciona 5+6 se creo por medio"));
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."));
        EXPECT_FALSE(dialog.NumeroCuentas(key, true, false));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(column(joined, "tlvnMesa").toString(), QStringLiteral("5+6"));
    }
    // Status 3 takes the account of table 6 out of the open ones, which frees the table for the
    // last part.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {six}));
    pos::dlgSplit dialog(context);
    qint64 key = joined;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea deshacer la unión?"));
    ASSERT_TRUE(dialog.NumeroCuentas(key, true, false));
    // The joined sale keeps its key and goes back to being table 5. Table 6 becomes the one
    // destination, without a number of accounts being asked.
    EXPECT_EQ(column(joined, "tlvnMesa").toString(), QStringLiteral("5"));
    auto* combo = child<QComboBox>(dialog, "cmbCuentas");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("6"));
    EXPECT_FALSE(child<QWidget>(dialog, "eR")->isVisibleTo(&dialog));
    EXPECT_TRUE(child<QWidget>(dialog, "lvwfrom")->isVisibleTo(&dialog));
}

// Checks the refusals for an incomplete choice, then two joins in a row, the second one starting
// from an account that is itself joined.
TEST_F(AccountDialogsDbTest, JoiningTwoAccounts)
{
    const qint64 five = account(QStringLiteral("5"));
    const qint64 seven = account(QStringLiteral("7"));
    const qint64 nine = account(QStringLiteral("9"));
    pos::dlgJoin dialog(context);
    ASSERT_TRUE(dialog.CargarCuentasAbiertas());
    EXPECT_FALSE(foco);
    EXPECT_EQ(texts(dialog.lstFrom()), (QStringList{"5", "7", "9"}));
    EXPECT_EQ(texts(dialog.lstTo()), texts(dialog.lstFrom()));
    dialog.show();
    {
        // The checks run in order: origin, destination, and that the two differ. "nada" matches no
        // account, so it leaves the destination without a choice.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un mesa de origen."));
        click(dialog, "cmdAceptar");
        dialog.Seleccionar(QStringLiteral("5"), QStringLiteral("nada"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un mesa destino."));
        click(dialog, "cmdAceptar");
        dialog.Seleccionar(QStringLiteral("5"), QStringLiteral("5"));
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Seleccione una mesa diferente en la lista de mesas de destino."));
        click(dialog, "cmdAceptar");
        EXPECT_TRUE(messages.allConsumed());
    }
    dialog.Seleccionar(QStringLiteral("5"), QStringLiteral("7"));
    click(dialog, "cmdAceptar");
    EXPECT_FALSE(dialog.isVisible());
    // The order matters: the list is loaded again before the new account is selected, as it would
    // not be found in the old one.
    EXPECT_EQ(screen.calls, (QStringList{"btnUnir 0", "ActualizarTodo", "Unida 5+7"}));
    EXPECT_TRUE(screen.screen.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(foco);
    // The destination's sale carries on under the joined name. The origin's sale keeps its own
    // name and gets status 99, which takes it out of the open accounts.
    EXPECT_EQ(column(seven, "tlvnMesa").toString(), QStringLiteral("5+7"));
    EXPECT_EQ(column(five, "StatusAdministrativo").toInt(), 99);
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5"));

    // The record is emptied so that the last call checked belongs to the second join.
    screen.calls.clear();
    ASSERT_TRUE(dialog.CargarCuentasAbiertas());
    dialog.show();
    dialog.Seleccionar(QStringLiteral("5+7"), QStringLiteral("9"));
    click(dialog, "cmdAceptar");
    // The same rule again: 5+7 is the origin, so the sale of table 9 carries on, as 5+7+9.
    EXPECT_EQ(column(nine, "tlvnMesa").toString(), QStringLiteral("5+7+9"));
    EXPECT_EQ(screen.calls.last(), QStringLiteral("Unida 5+7+9"));
}

// A join can fail because the destination is locked or because the origin is no longer open. In
// both cases the dialog stays for another try, and Cancelar returns to the screen.
TEST_F(AccountDialogsDbTest, AJoinRefusedKeepsTheDialogAndCancelBringsTheScreenBack)
{
    const qint64 five = account(QStringLiteral("5"));
    const qint64 seven = account(QStringLiteral("7"));
    pos::dlgJoin dialog(context);
    ASSERT_TRUE(dialog.CargarCuentasAbiertas());
    dialog.show();
    // Writes the lock of another terminal straight into the sale, after the dialog has loaded its
    // lists.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'caja2' WHERE Sys_PK = ?"), {seven}));
    dialog.Seleccionar(QStringLiteral("5"), QStringLiteral("7"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al unir mesas ("));
        click(dialog, "cmdAceptar");
        EXPECT_TRUE(messages.allConsumed());
        // The expected text covers just the start of the message; the closing parenthesis shows
        // that it is complete, with the cause in between.
        EXPECT_TRUE(messages.texts().last().endsWith(QLatin1Char(')')));
    }
    EXPECT_TRUE(dialog.isVisible());
    // The origin stays open with status 1 and unlocked, so a refused join leaves nothing half
    // done.
    EXPECT_EQ(column(five, "StatusAdministrativo").toInt(), 1);
    EXPECT_TRUE(column(five, "Sys_Info").isNull());

    // Closed elsewhere meanwhile.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {five}));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("No se puede continuar porque la mesa 5 no se ecuentra disponible. "
                                              "Es posible que otra terminal la tenga en uso."));
        click(dialog, "cmdAceptar");
        EXPECT_TRUE(messages.allConsumed());
    }
    click(dialog, "cmdCancelar");
    EXPECT_FALSE(dialog.isVisible());
    // A single call: the join button is released, but nothing was joined, so there is no refresh.
    EXPECT_EQ(screen.calls, QStringList{"btnUnir 0"});
    EXPECT_TRUE(screen.screen.isVisible());
}

// Two terminals pick the same origin. The one that accepts first gets it, and the other must be
// refused without making a sale.
TEST_F(AccountDialogsDbTest, TwoTerminalsJoiningTheSameAccountOneWins)
{
    const qint64 five = account(QStringLiteral("5"));
    const qint64 seven = account(QStringLiteral("7"));
    account(QStringLiteral("9"));
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other);
    sale_tests::SaleWorld second(*other);
    // The second logic gets its own connection and terminal name, so that its locks differ from
    // those of the first.
    second.logic.TlvnBLogic()->SetObjects(other.get(), nullptr, QStringLiteral("caja2"));
    pos::AccountDialogContext otherContext = context;
    otherContext.logic = &second.logic;
    otherContext.cnn = other.get();
    pos::dlgJoin mine(context);
    pos::dlgJoin theirs(otherContext);
    // Both lists are loaded before either join, so the second terminal still offers table 5 after
    // the first has used it.
    ASSERT_TRUE(mine.CargarCuentasAbiertas());
    ASSERT_TRUE(theirs.CargarCuentasAbiertas());
    mine.Seleccionar(QStringLiteral("5"), QStringLiteral("7"));
    theirs.Seleccionar(QStringLiteral("5"), QStringLiteral("9"));
    mine.show();
    theirs.show();
    click(mine, "cmdAceptar");
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede continuar porque la mesa 5"));
    click(theirs, "cmdAceptar");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(column(seven, "tlvnMesa").toString(), QStringLiteral("5+7"));
    // The helper gives 0 when no open sale has the name, so 5+9 was not made.
    EXPECT_EQ(saleNamed(QStringLiteral("5+9")), 0);
    EXPECT_EQ(column(five, "StatusAdministrativo").toInt(), 99);
}

// The lock is taken when the split is opened, so the second terminal is turned away at once, not
// when it tries to store its result.
TEST_F(AccountDialogsDbTest, TwoTerminalsSplittingTheSameAccountOneWins)
{
    const qint64 five = account(QStringLiteral("5"));
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other);
    sale_tests::SaleWorld second(*other);
    second.logic.TlvnBLogic()->SetObjects(other.get(), nullptr, QStringLiteral("caja2"));
    second.logic.Settings.gMoneyDecimals = 2;
    RecordingTableScreen otherScreen;
    pos::AccountDialogContext otherContext = context;
    otherContext.logic = &second.logic;
    otherContext.cnn = other.get();
    // The second terminal needs a screen of its own here, since the case checks that the first
    // one's is hidden.
    otherContext.screen = &otherScreen;
    pos::dlgSplit mine(context);
    pos::dlgSplit theirs(otherContext);
    // Shown beforehand, because otherwise finding it hidden after Dividir would prove nothing.
    screen.screen.show();
    ASSERT_TRUE(mine.Dividir(five));
    EXPECT_TRUE(mine.isVisible());
    EXPECT_FALSE(screen.screen.isVisible());
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta actual se encuentra bloqueada por otro usuario."));
        EXPECT_FALSE(theirs.Dividir(five));
        EXPECT_TRUE(messages.allConsumed());
    }
    EXPECT_FALSE(theirs.isVisible());
    child<QLineEdit>(mine, "txtCantidad")->setText(QStringLiteral("2"));
    // The split is stored without moving a line, which is still enough to rename the original
    // account to 5@A and release its lock.
    click(mine, "cmdAceptar");
    click(mine, "btnOK");
    EXPECT_FALSE(mine.isVisible());
    EXPECT_EQ(column(five, "tlvnMesa").toString(), QStringLiteral("5@A"));
    EXPECT_TRUE(column(five, "Sys_Info").isNull());
    // An account no longer open is refused before any lock.
    {
        ScriptedMessages messages;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {five}));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("La mesa se ecuentra cerrada o está siendo usada"));
        EXPECT_FALSE(theirs.Dividir(five));
        EXPECT_TRUE(messages.allConsumed());
    }
}

// The right is asked before anything else happens: a refusal must leave the dialog closed, the
// screen in place, the sale unlocked and the focus switch untouched.
TEST_F(AccountDialogsDbTest, WithoutTheRightNothingOpensAndNothingIsLocked)
{
    const qint64 five = account(QStringLiteral("5"));
    account(QStringLiteral("7"));
    refusedRights = QStringList{"QJ1-20-11-004", "QJ1-20-11-005"};
    screen.screen.show();
    pos::dlgSplit split(context);
    EXPECT_FALSE(split.Dividir(five));
    pos::dlgJoin join(context);
    EXPECT_FALSE(join.Unir(QStringLiteral("5"), QString()));
    // The order also tells which right belongs to which dialog: the one ending in 005 to the
    // split, the one ending in 004 to the join.
    EXPECT_EQ(rightsAsked, (QStringList{"QJ1-20-11-005", "QJ1-20-11-004"}));
    EXPECT_FALSE(split.isVisible());
    EXPECT_FALSE(join.isVisible());
    EXPECT_TRUE(screen.screen.isVisible());
    EXPECT_TRUE(column(five, "Sys_Info").isNull());
    EXPECT_TRUE(foco);

    // With the right the join opens on the screen's account, the screen
    // hidden behind it.
    refusedRights.clear();
    ASSERT_TRUE(join.Unir(QStringLiteral("5"), QString()));
    EXPECT_TRUE(join.isVisible());
    EXPECT_FALSE(screen.screen.isVisible());
    EXPECT_EQ(join.lstFrom()->currentItem()->text(), QStringLiteral("5"));
    EXPECT_EQ(join.lstTo()->currentItem(), nullptr);
    click(join, "cmdCancelar");
    EXPECT_TRUE(screen.screen.isVisible());
}

// Adds sub-accounts to a divided table and hands the one chosen to the screen.
TEST_F(AccountDialogsDbTest, PickerOpensTheNextSubAccount)
{
    // An earlier, paid account of the first name had another waiter: the
    // open one decides.
    const qint64 paid = account(QStringLiteral("5@A"), 1);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {paid}));
    account(QStringLiteral("5@A"), 3);
    account(QStringLiteral("5@B"), Mesero);
    pos::dlgSelCuenta dialog(context);
    // The list is filled by hand, as the case calls neither Ofrecer nor the screen's own choice of
    // sub-accounts.
    dialog.lst()->addItems({QStringLiteral("5@A"), QStringLiteral("5@B")});
    dialog.show();
    EXPECT_EQ(child<QLabel>(dialog, "lblCant")->text(), QStringLiteral("2"));
    click(dialog, "cmdMas");
    EXPECT_EQ(texts(dialog.lst()), (QStringList{"5@A", "5@B", "5@C"}));
    EXPECT_EQ(child<QLabel>(dialog, "lblCant")->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.lst()->currentRow(), 2);
    EXPECT_EQ(screen.calls, QStringList{"ActualizarTodo"});
    const qint64 c = saleNamed(QStringLiteral("5@C"));
    ASSERT_GT(c, 0);
    EXPECT_EQ(column(c, "TlvnNota").toString(), QStringLiteral("Subcuenta"));
    EXPECT_EQ(column(c, "TlvnPersonas").toInt(), 1);
    // Waiter 3 has the open 5@A. Waiter 1 had the paid one and Mesero has 5@B, so any other source
    // would show here.
    EXPECT_EQ(column(c, "IAgente").toLongLong(), 3);

    dialog.lst()->clear();
    // The list is deliberately out of order. Taking the letter after the last row, 5@B, would give
    // 5@C, which is already open.
    dialog.lst()->addItems({QStringLiteral("5@A"), QStringLiteral("5@C"), QStringLiteral("5@B")});
    click(dialog, "cmdMas");
    EXPECT_GT(saleNamed(QStringLiteral("5@D")), 0);

    // Aceptar: a choice is required, then the screen gets it.
    dialog.lst()->clearSelection();
    // Both the selection and the current row are cleared, so Aceptar finds no choice of either
    // kind.
    dialog.lst()->setCurrentRow(-1);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar una cuenta de la lista"));
        click(dialog, "cmdOk");
        EXPECT_TRUE(messages.allConsumed());
    }
    EXPECT_TRUE(dialog.isVisible());
    dialog.lst()->setCurrentRow(1);
    click(dialog, "cmdOk");
    EXPECT_FALSE(dialog.isVisible());
    // Aceptar passes the chosen name to SeleccionarExt, which the recorder notes with "Ext".
    EXPECT_EQ(screen.calls.last(), QStringLiteral("Ext 5@C"));
    EXPECT_TRUE(dialog.lst()->count() > 0);
}

// Checks which of the open accounts are offered for a touched table, and that a table without
// sub-accounts opens no dialog.
TEST_F(AccountDialogsDbTest, ATouchOnADividedTableOffersItsSubAccounts)
{
    pos::dlgSelCuenta dialog(context);
    // For table 5 the list must leave out 15@A, which merely ends alike, and the joined 5+6, but
    // keep 5@b with its small letter.
    const QStringList accounts = {"3", "5@A", "15@A", "7", "5@b", "5+6"};
    EXPECT_FALSE(dialog.Ofrecer(accounts, QStringLiteral("7")));
    ScriptedDialogs dialogs;
    // Ofrecer returns only after the dialog has closed, so the steps to take inside it are queued
    // before the call.
    dialogs.expectDialog(QStringLiteral("dlgSelCuenta"), [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("lst"));
        EXPECT_EQ(texts(list), (QStringList{"5@A", "5@b"}));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblCant"))->text(), QStringLiteral("2"));
        list->setCurrentRow(1);
        QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(dialog.Ofrecer(accounts, QStringLiteral("5")));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(screen.calls, QStringList{"Ext 5@b"});
}

// Covers two reasons for not adding a sub-account, no waiter to be found and a name already taken,
// and then the waiter terminal, which needs no such search.
TEST_F(AccountDialogsDbTest, PickerRefusals)
{
    pos::dlgSelCuenta dialog(context);
    dialog.show();
    // No open account of the first name: no waiter.
    dialog.lst()->addItems({QStringLiteral("8@A")});
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo obtener la clave del mesero asignado."));
        click(dialog, "cmdMas");
        EXPECT_TRUE(messages.allConsumed());
    }
    // The next name opened elsewhere meanwhile.
    account(QStringLiteral("5@A"));
    // The dialog lists 5@A alone and so tries 5@B next. Names are compared without regard to case,
    // so the open 5@b already takes that name.
    account(QStringLiteral("5@b"));
    dialog.lst()->clear();
    dialog.lst()->addItems({QStringLiteral("5@A")});
    // Counted before the attempt, to show that the refusal left no new sale behind.
    const qint64 sales = count(QStringLiteral("Venta"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear sub-cuenta"));
        click(dialog, "cmdMas");
        EXPECT_TRUE(messages.allConsumed());
    }
    EXPECT_EQ(count(QStringLiteral("Venta")), sales);
    EXPECT_EQ(texts(dialog.lst()), QStringList{"5@A"});
    // The button must be usable again after a failure, or a second try would not be possible.
    EXPECT_TRUE(child<QWidget>(dialog, "cmdMas")->isEnabled());

    // The waiter terminal's identified waiter goes first.
    context.currentWaiter = 3;
    pos::dlgSelCuenta waiterTerminal(context);
    // The same list that was refused at the start of the case now works: the waiter comes from the
    // context, so no open 8@A is needed.
    waiterTerminal.lst()->addItems({QStringLiteral("8@A")});
    click(waiterTerminal, "cmdMas");
    const qint64 b = saleNamed(QStringLiteral("8@B"));
    ASSERT_GT(b, 0);
    EXPECT_EQ(column(b, "IAgente").toLongLong(), 3);
}

} // namespace
