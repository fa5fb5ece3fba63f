/*
 * Drives the table-service screen through its own buttons and boxes on a test database, then
 * compares what the screen shows with what the sale, order and cash rows hold. A test opens
 * accounts with open(), shows the screen with showScreen(), selects a table by clicking its button
 * and then presses a button by name. Messages and dialogs are scripted before the press that
 * raises them, because they are answered inside it. The sale's lock runs through the tests: it is
 * held while a payment, a frame or the order dialog is up and has to be free once that is left.
 */
#include "pos/tillfront/tests/CashierWorld.h"

#include "pos/tillfront/CashierTableAccounts.h"

#include "pos/shared/tables/screens/dlgJoin.h"
#include "pos/shared/tables/screens/frmTableService.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/settings/NodeVars.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/cashrules/LBEfectivo.h"
#include "libs/cashdrop/Screens.h"
#include "floor/flpviewer/FlpViewer.h"
#include "libs/rulecore/cActions.h"

#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QUuid>

#include <gtest/gtest.h>

using testing_support::child;
using cashier_tests::WorkdayDbTest;

namespace {

// Back colours of a table's button: the first while its account is open, the second once the
// account is closed and waits to be charged. Tests of a freed table only require that it no longer
// has the open colour.
const QColor kAbierta(136, 176, 240);
const QColor kCerrada(252, 65, 69);

// A new identifier per call, as 32 hexadecimal digits without braces or dashes.
QString guid()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// The cashier with an open register, zone "A" with tables 7 and 8, and the
// table-service screen shown.
class TableAccountsDbTest : public WorkdayDbTest
{
protected:
    void SetUp() override
    {
        WorkdayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The user logs in before anything else; tests about missing rights log this user out and
        // the waiter in.
        openSession(QStringLiteral("admin"));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnZona (Sys_GUID, ID) VALUES (?, 'A')"), {guid()}));
        // The zone's key is given by the database, so it is read back by name for the tables to
        // refer to.
        const qint64 zone = scalar(QStringLiteral("SELECT Sys_PK FROM tlvnZona WHERE ID = 'A'")).toLongLong();
        int n = 0;
        for (const char* id : {"7", "8"}) {
            // The tables stand side by side: n++ gives "7" an X of 0 and "8" an X of 12, so they
            // do not overlap.
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnMesa (Sys_GUID, IZona, ID, Personas, X, Y, W, H) "
                                                     "VALUES (?, ?, ?, 4, ?, 0, 1, 1)"),
                                      {guid(), zone, QString::fromLatin1(id), 12 * n++}))
                << cnn().lastErrorText().toStdString();
        }
    }
    void TearDown() override
    {
        // The screen goes before the base class takes down what it works on. The pointer is null
        // when a test never showed the screen or the screen is already gone, and deleting null
        // does nothing.
        delete screen.data();
        WorkdayDbTest::TearDown();
    }
    pos::cAppLogic& logic() { return *pos->gAppLogic(); }
    // An open account on the table; with a total of 230 unless empty.
    qint64 open(const QString& table, bool empty = false)
    {
        qint64 customer = sale_tests::PublicoGeneral;
        // Opened through the logic and not on the screen, so an account made before showScreen()
        // is simply there when the screen loads. The 2 is the number of guests.
        const qint64 key = logic().AbrirMesa(table, sale_tests::Mesero, customer, 2, QString());
        EXPECT_GT(key, 0) << logic().LastErrDescrip.toStdString();
        if (!empty) {
            fingerkit::cItemABCol lines;
            lines.Add(sale_tests::item(sale_tests::Tacos, sale_tests::Cocina, 2, 85));
            lines.Add(sale_tests::item(sale_tests::Refresco, sale_tests::Barra, 1, 25));
            EXPECT_TRUE(logic().CRActualizarVenta(lines, key, sale_tests::Mesero, QString()))
                << logic().LastErrDescrip.toStdString();
            // The lines alone come to 2 x 85 + 25 = 195. The totals are then written straight into
            // the row, 200 plus 30 of tax, so the amounts the tests expect do not depend on how
            // taxes are worked out. Code that recalculates the sale will replace them.
            EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 200, Descuento1 = 0, Descuento2 = 0, "
                                                     "Impuesto1 = 30, Impuesto2 = 0, Impuesto3 = 0, Impuesto4 = 0, "
                                                     "ImporteAdicional = 0 WHERE Sys_PK = ?"),
                                      {key}));
        }
        return key;
    }
    void showScreen()
    {
        shell->MostrarServicioMesas();
        // The shell creates the screen, so it is fetched here afterwards; the other helpers use
        // this pointer and need showScreen() to have run.
        screen = pos::frmTableService::existing();
        ASSERT_TRUE(screen);
        QCoreApplication::processEvents();
    }
    // Finds a table's button by its caption. The viewer counts its buttons from 1. The button is
    // looked up anew for each use, so no pointer is kept over a refresh of the plan.
    widgets::TouchButton* table(const QString& id)
    {
        floorplan::FlpViewer* v = screen->viewer();
        for (int k = 1; k <= v->ButtonCount(); ++k)
            if (v->VM(k)->Caption() == id)
                return v->VM(k);
        // The null that follows stops click() at its ASSERT, so a missing table gives a readable
        // failure; callers that read a colour use the result directly.
        ADD_FAILURE() << "no table " << id.toStdString();
        return nullptr;
    }
    void click(widgets::TouchButton* button)
    {
        // This ASSERT leaves only click(); the test itself goes on.
        ASSERT_TRUE(button);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        // Runs what the click has queued, so the checks after it see the finished state.
        QCoreApplication::processEvents();
    }
    // Looks the button up under the whole screen, while clickInPayment() looks only inside the
    // payment control.
    void click(const char* name) { click(child<widgets::TouchButton>(*screen, name)); }
    void clickInPayment(const char* name) { click(child<widgets::TouchButton>(*screen->cobro(), name)); }
    // The same button closes and reopens, so its caption tells which of the two the next press
    // does.
    QString caption() { return child<widgets::TouchButton>(*screen, "BtnCerrarMesa")->Caption(); }
    // The values met in these tests are 1 for an open account, 2 for a closed one and 3 for a
    // charged one.
    int status(qint64 key)
    {
        return scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {key}).toInt();
    }
    // Empty while nobody holds the sale. A sale that has been charged gives
    // rulecore::cActions::NoSale instead, so "free" and "no longer open" can be told apart.
    QString lockHolder(qint64 key) { return logic().TlvnBLogic()->SaleLockedBy(key); }
    // An amount shown in a label or box, whatever the money format.
    static Currency shown(const QString& text) { return Currency::parse(text).value_or(Currency::fromUnits(-999)); }
    // Discounts and courtesies leave their marks in this text; a NULL is read as empty so that
    // contains() can be used directly.
    QString notes(qint64 key)
    {
        return scalar(QStringLiteral("SELECT COALESCE(Notas, '') FROM Venta WHERE Sys_PK = ?"), {key}).toString();
    }
    // Types into a box of the screen as the user does, from empty.
    void type(const char* box, const QString& keys)
    {
        // Clearing and then typing key by key makes the box react after each character, as it does
        // for the user: "100" passes through "1" and "10" first.
        auto* edit = child<QLineEdit>(*screen, box);
        edit->clear();
        QTest::keyClicks(edit, keys);
    }
    QString text(const char* name)
    {
        // Tries an edit box of that name first and falls back to a label, so tests can read both
        // kinds alike.
        if (auto* edit = screen->findChild<QLineEdit*>(QLatin1String(name)))
            return edit->text();
        return child<QLabel>(*screen, name)->text();
    }
    // A widget counts as visible only when its parents are too, so a frame inside a hidden
    // container reads as down.
    bool frameUp(const char* name) { return child<QWidget>(*screen, name)->isVisible(); }

    // Turns null by itself when the screen is destroyed, which TearDown() and the check before
    // showScreen() in the courtesy test rely on.
    QPointer<pos::frmTableService> screen;
};

TEST_F(TableAccountsDbTest, ClosePrintsTheBillAndReopenTurnsItBack)
{
    const qint64 key = open(QStringLiteral("7"));
    // The ticket script receives the key and this reference, so it is read before the close to
    // build the expected text.
    const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {key}).toString();
    showScreen();
    click(table(QStringLiteral("7")));
    ASSERT_EQ(screen->ObtenerCuentaSeleccionada(false), key);
    EXPECT_EQ(caption(), QStringLiteral("Impr/Cerrar"));

    click("BtnCerrarMesa");
    // The joined list has to equal one entry, "key reference", so a second ticket would fail here
    // as well.
    EXPECT_EQ(script("tickets.join('|')"), QStringLiteral("%1 %2").arg(key).arg(reference));
    EXPECT_EQ(status(key), 2);
    EXPECT_EQ(table(QStringLiteral("7"))->BackColor(), kCerrada);
    // The leading blanks belong to the caption.
    EXPECT_EQ(caption(), QStringLiteral("   Reabrir"));
    // The account stays selected after the close, which is why the next press reopens it without
    // selecting the table again.
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), key);

    click("BtnCerrarMesa");
    EXPECT_EQ(status(key), 1);
    EXPECT_EQ(table(QStringLiteral("7"))->BackColor(), kAbierta);
    EXPECT_EQ(caption(), QStringLiteral("Impr/Cerrar"));
    // Still the ticket of the close: reopening prints nothing.
    EXPECT_EQ(script("tickets.length"), QStringLiteral("1"));
    EXPECT_TRUE(lockHolder(key).isEmpty());
}

TEST_F(TableAccountsDbTest, ACloseTheRulesRefuseHasPrintedAndChangesNothing)
{
    const qint64 key = open(QStringLiteral("7"));
    showScreen();
    click(table(QStringLiteral("7")));
    // Another workstation holds the sale.
    std::unique_ptr<db::Connection> other = database().openAnother();
    // A second logic on its own connection stands for the other workstation; its lock is a real
    // one on the same sale.
    sale_tests::SaleWorld world(*other);
    ASSERT_TRUE(world.logic.BloquearVenta(key));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QString());
    click("BtnCerrarMesa");
    // The bill goes out before the status is changed, so a refused close has already printed one
    // ticket while the account stays open.
    EXPECT_EQ(script("tickets.length"), QStringLiteral("1"));
    EXPECT_EQ(status(key), 1);
    EXPECT_EQ(caption(), QStringLiteral("Impr/Cerrar"));
    ASSERT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
    // Only the holder gives its lock back, so it is released through the same second logic.
    world.logic.DesbloquearVenta(key);
}

TEST_F(TableAccountsDbTest, NothingToChargeLeavesTheSaleFreeAndCancelReleasesIt)
{
    // An account without lines has a total of 0, while the other one has 230.
    const qint64 empty = open(QStringLiteral("7"), true);
    const qint64 full = open(QStringLiteral("8"));
    showScreen();
    ScriptedMessages messages;
    click(table(QStringLiteral("7")));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe un monto a cobrar."));
    click("BtnCobrar");
    EXPECT_TRUE(messages.allConsumed());
    // With nothing to charge the panel does not open, and a lock taken on the way has to be given
    // back.
    EXPECT_TRUE(screen->cobro()->isHidden());
    EXPECT_TRUE(lockHolder(empty).isEmpty());

    click(table(QStringLiteral("8")));
    click("BtnCobrar");
    ASSERT_FALSE(screen->cobro()->isHidden());
    EXPECT_FALSE(lockHolder(full).isEmpty());
    // 200 plus 30 of tax, as open() wrote them.
    EXPECT_EQ(screen->cobro()->totalToCharge(), Currency::fromUnits(230));
    // While the payment panel is up the screen may not be closed.
    EXPECT_TRUE(screen->cierreBloqueado());
    // Cancel releases the sale it was set up for, whatever is selected now.
    click(table(QStringLiteral("7")));
    clickInPayment("btnCancel");
    EXPECT_TRUE(screen->cobro()->isHidden());
    EXPECT_FALSE(screen->cierreBloqueado());
    EXPECT_TRUE(lockHolder(full).isEmpty());
    EXPECT_EQ(status(full), 1);
}

TEST_F(TableAccountsDbTest, ACashChargeEndsTheAccountPrintsTheCashDropAndClearsThePanel)
{
    // The drawer holds more than the alarm amount after the charge: a
    // partial cash drop is asked for and its document printed.
    settings::AppVars vars;
    // The switch for cash drops is kept in the database and the amounts in the node's settings;
    // both have to be set before the charge.
    vars.SetConnection(&cnn());
    ASSERT_TRUE(vars.Set(QStringLiteral("gvar_HabilitarCashdrop"), 1));
    settings::NodeVars node;
    // With an alarm amount of 60, the 230 that the sale brings into the drawer is enough to ask
    // for the drop.
    for (const auto& [key, value] : {std::pair{"lvar_MontoDelEgreso", "50"}, std::pair{"lvar_MontoDeAlarma", "60"},
                                     std::pair{"lvar_MontoMinimo", "10"}})
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("Config"), QString::fromLatin1(key),
                             QString::fromLatin1(value)));
    // Has to run before the charge, which brings up the cash drop's dialog.
    cashdrop::installScreens();

    const qint64 key = open(QStringLiteral("7"));
    // A second account that nobody touches, to show at the end that the charge changed only table
    // 7.
    open(QStringLiteral("8"));
    showScreen();
    click(table(QStringLiteral("7")));
    click("BtnCobrar");
    ASSERT_FALSE(screen->cobro()->isHidden());
    QTest::keyClicks(child<QLineEdit>(*screen->cobro(), "txtEfectivo"), QStringLiteral("300"));
    // Read before OK is pressed, because the panel is cleared by the charge and the total is
    // needed for the change.
    const Currency total = screen->cobro()->totalToCharge();
    ScriptedDialogs dialogs;
    // The dialog opens inside the press of OK, so its answer is scripted first.
    dialogs.expectDialog(QStringLiteral("frmLockScreen"), [](QDialog& d) {
        QTest::mouseClick(child<QPushButton>(d, "btnAceptar"), Qt::LeftButton);
        return d.result();
    });
    clickInPayment("btnOK");
    EXPECT_NE(status(key), 1);
    // The change of what was typed over the proposal stays on the screen.
    auto* notice = screen->cobro()->window()->findChild<QLabel*>(QStringLiteral("lblCambioCobro"));
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isHidden());
    // 300 typed less 230 charged leaves a change of 70, written with two decimals.
    EXPECT_EQ(notice->text(), QStringLiteral("Cambio: $ ") + (Currency::fromUnits(300) - total).toString(2));
    // The payment's cash income carries a reference of its own.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT MIN(Referencia) FROM MovCaja WHERE Ingreso <> 0"))
                     .toString()
                     .trimmed()
                     .isEmpty());
    // The drop is told from the sale's own movement by its income of 0; MAX yields NULL and so 0
    // when there is none, which the next line stops on.
    const qint64 drop = scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM MovCaja WHERE Ingreso = 0")).toLongLong();
    ASSERT_GT(drop, 0);
    // Exactly one drop document was printed, the one for this movement.
    EXPECT_EQ(script("egresos.join(',')"), QString::number(drop));
    EXPECT_TRUE(screen->cobro()->isHidden());
    EXPECT_FALSE(screen->cierreBloqueado());
    EXPECT_TRUE(screen->mesaSeleccionada().isEmpty());
    // 0 stands for no selected account.
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), 0);
    // Table 7 is free again; 8 keeps its account.
    EXPECT_NE(table(QStringLiteral("7"))->BackColor(), kAbierta);
    // The other table shows that the plan was redrawn without touching its account.
    EXPECT_EQ(table(QStringLiteral("8"))->BackColor(), kAbierta);
    // The account is no open sale any more: nobody can lock it again.
    EXPECT_EQ(lockHolder(key), rulecore::cActions::NoSale);
}

TEST_F(TableAccountsDbTest, CancellingTheWholeAccountFreesTheTableAndAFailureWithATextIsShown)
{
    const qint64 key = open(QStringLiteral("7"));
    const qint64 other = open(QStringLiteral("8"));
    showScreen();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    // Presses btn0 in the cancel dialog and passes on the result that this leaves; both
    // cancellations below share it.
    const auto cancelAll = [](QDialog& d) {
        child<QPushButton>(d, "btn0")->click();
        return d.result();
    };

    // The orders cannot be read: the cancellation fails with its cause.
    click(table(QStringLiteral("8")));
    // Renaming the table makes reading the order lines fail in earnest, so the whole path from the
    // database error to the message is run.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE DOrden RENAME TO DOrdenAparte")));
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), cancelAll);
    // The question is answered with Yes first; only then does the cancellation run and report its
    // failure.
    messages.expectMessage(ui::Answer::Yes);
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al cancelar venta No se pudieron obtener las ordenes de venta."));
    click("BtnCancelarMesa");
    // The name is put back before anything is checked, so the second half and the teardown find
    // the table again.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE DOrdenAparte RENAME TO DOrden")));
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(status(other), 1);
    // A cancellation that failed leaves the account as it was and gives the lock back.
    EXPECT_TRUE(lockHolder(other).isEmpty());

    click(table(QStringLiteral("7")));
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), cancelAll);
    messages.expectMessage(ui::Answer::Yes);
    click("BtnCancelarMesa");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(dialogs.dialogsSeen().size(), 2);
    // Its kitchen orders print as cancelled, after the commit.
    EXPECT_EQ(script("canceladas.length"),
              QString::number(scalar(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {key}).toInt()));
    // Without this line, 0 printed orders would match 0 orders in the database.
    EXPECT_NE(script("canceladas.length"), QStringLiteral("0"));
    EXPECT_NE(status(key), 1);
    // Table 8 is still open because its cancellation failed; only table 7 was freed.
    EXPECT_EQ(table(QStringLiteral("8"))->BackColor(), kAbierta);
    EXPECT_NE(table(QStringLiteral("7"))->BackColor(), kAbierta);
}

TEST_F(TableAccountsDbTest, OrderingNeedsAnOpenAccountWithAWaiter)
{
    const qint64 closed = open(QStringLiteral("7"));
    // The states are written into the rows before the screen is shown, so the screen loads them as
    // they are.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {closed}));
    const qint64 noWaiter = open(QStringLiteral("8"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET IAgente = NULL WHERE Sys_PK = ?"), {noWaiter}));
    showScreen();
    ScriptedMessages messages;
    // One case per refusal: table 7 is closed, and table 8 is open but has no waiter.
    const struct
    {
        const char* table;
        QString message;
    } cases[] = {
        {"7", QStringLiteral("No se puede continuar porque la mesa se encuentra cerrada. Abra la mesa e intentelo de nuevo.")},
        {"8", QStringLiteral("No se pudo obtener el mesero asignado a la mesa seleccionada.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        click(table(QString::fromLatin1(c.table)));
        messages.expectMessage(ui::Answer::Ok, c.message);
        click("BtnComandar");
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
        EXPECT_TRUE(screen->isVisible());
        // The refusal comes before the order dialog is made, not after it was opened and closed
        // again.
        EXPECT_FALSE(pos->findChild<QDialog*>(QStringLiteral("dlgComanda")));
    }
    // The refusals may not leave a lock behind, or another terminal could not work on the account.
    EXPECT_TRUE(lockHolder(closed).isEmpty());
    EXPECT_TRUE(lockHolder(noWaiter).isEmpty());

    // An open account with its waiter: the order dialog opens and the
    // screen steps aside.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET IAgente = ? WHERE Sys_PK = ?"),
                              {sale_tests::Mesero, noWaiter}));
    // The waiter was put back behind the screen's back, so the screen has to read its accounts
    // again.
    screen->ActualizarTodo();
    click(table(QStringLiteral("8")));
    click("BtnComandar");
    QDialog* order = nullptr;
    // The order dialog is a window of its own, so it is searched among the top-level windows and
    // not below the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dlgComanda") && w->isVisible())
            order = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(order);
    EXPECT_FALSE(screen->isVisible());
    // The account stays locked for as long as the order is being taken.
    EXPECT_FALSE(lockHolder(noWaiter).isEmpty());
    // Closes the dialog so that it does not outlive the test.
    order->reject();
}

TEST_F(TableAccountsDbTest, TheFreeNoteOpensForTheSelectedTableOrNone)
{
    open(QStringLiteral("7"));
    showScreen();
    ScriptedDialogs dialogs;
    QString shown;
    // Notes what the dialog says about the table and leaves without writing a note. It stores into
    // `shown`, which the second dialog overwrites.
    const auto look = [&](QDialog& d) {
        shown = child<QLabel>(d, "lblMesa")->text();
        d.reject();
        return d.result();
    };
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), look);
    click("btnNotasLibres");
    // Keeps the text shown without a table before the second dialog replaces it.
    const QString none = shown;
    click(table(QStringLiteral("7")));
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), look);
    click("btnNotasLibres");
    EXPECT_EQ(dialogs.dialogsSeen().size(), 2);
    EXPECT_NE(none, shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("7")));

    // Reprinting prints the selected account's ticket.
    click("btnReimprimir");
    // The one ticket comes from the reprint: opening the notes printed nothing.
    EXPECT_EQ(script("tickets.length"), QStringLiteral("1"));
}

TEST_F(TableAccountsDbTest, WithTheJoinButtonDownTwoChoicesOpenTheJoinAndAClosedAccountIsNotSplit)
{
    open(QStringLiteral("7"));
    const qint64 closed = open(QStringLiteral("8"));
    showScreen();
    // The join button is an account button: it works once A is chosen.
    click(table(QStringLiteral("7")));
    click("btnUnir");
    // The button stays down and the screen waits for the second table.
    ASSERT_TRUE(child<widgets::TouchButton>(*screen, "btnUnir")->Value());
    EXPECT_TRUE(screen->isVisible());
    click(table(QStringLiteral("8")));
    pos::dlgJoin* join = nullptr;
    // The dialog is a top-level window; invisible ones are passed over so that only the one just
    // opened is taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<pos::dlgJoin*>(w); d && d->isVisible())
            join = d;
    ASSERT_TRUE(join);
    // Both current items are checked first, because the next lines read their texts through the
    // pointers.
    ASSERT_TRUE(join->lstFrom()->currentItem() && join->lstTo()->currentItem());
    // The first table chosen is the source and the second one the target.
    EXPECT_EQ(join->lstFrom()->currentItem()->text(), QStringLiteral("7"));
    EXPECT_EQ(join->lstTo()->currentItem()->text(), QStringLiteral("8"));
    EXPECT_FALSE(screen->isVisible());
    join->close();
    // The screen returns and the join button goes up through queued events, which have to run
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(child<widgets::TouchButton>(*screen, "btnUnir")->Value());

    // A closed account is not split, and stays free.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {closed}));
    // The join was closed without joining, so table 8 still has its account; only its status was
    // changed to closed just above.
    click(table(QStringLiteral("8")));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QString::fromUtf8("No se puede continuar. La mesa se ecuentra cerrada o está siendo usada en "
                                             "otra terminal."));
    click("btnDividir");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(lockHolder(closed).isEmpty());
}

TEST_F(TableAccountsDbTest, ATipTypedInThePanelReachesTheAccountAndARefusedOneIsTold)
{
    const qint64 key = open(QStringLiteral("7"));
    // Read in hundredths, so that 25.50 compares as the whole number 2550.
    const QString tip = QStringLiteral("SELECT ROUND(ImporteAdicional * 100) FROM Venta WHERE Sys_PK = ?");
    showScreen();
    click(table(QStringLiteral("7")));
    auto* amount = child<QLineEdit>(*screen, "txtIPropina");
    amount->setText(QStringLiteral("25.50"));
    // KewlButtons1 applies what is in the tip box to the selected account.
    click(child<widgets::TouchButton>(*screen, "KewlButtons1"));
    EXPECT_EQ(scalar(tip, {key}).toDouble(), 2550);
    EXPECT_TRUE(child<QLabel>(*screen, "lblMPropina")->text().contains(QStringLiteral("25.5")));
    // The lock is needed only for the write and is gone right after it.
    EXPECT_TRUE(lockHolder(key).isEmpty());

    // The rules refuse a negative tip and say why; nothing changes.
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al agregar la propina. La propina no puede ser negativa."));
    amount->setText(QStringLiteral("-5"));
    click(child<widgets::TouchButton>(*screen, "KewlButtons1"));
    EXPECT_TRUE(messages.allConsumed());
    // The tip of 25.50 from before is still there: a refused value neither clears nor replaces it.
    EXPECT_EQ(scalar(tip, {key}).toDouble(), 2550);
    EXPECT_TRUE(lockHolder(key).isEmpty());
}

TEST_F(TableAccountsDbTest, ASplitTableOffersItsSubAccounts)
{
    // Two accounts whose names share the part before the "@". Both belong to the one button "7",
    // so a click there cannot pick an account by itself.
    open(QStringLiteral("7@A"));
    open(QStringLiteral("7@B"));
    showScreen();
    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.expectDialog(QStringLiteral("dlgSelCuenta"), [&](QDialog& d) {
        auto* list = child<QListWidget>(d, "lst");
        for (int k = 0; k < list->count(); ++k)
            offered << list->item(k)->text();
        // Left without a choice; the test looks only at what was offered.
        d.reject();
        return d.result();
    });
    click(table(QStringLiteral("7")));
    // Compared as a list, so a second dialog would fail.
    EXPECT_EQ(dialogs.dialogsSeen(), QStringList{QStringLiteral("dlgSelCuenta")});
    EXPECT_EQ(offered.size(), 2);
    // value() gives an empty text when the entry is missing, so a short list fails the check
    // instead of reading past its end.
    EXPECT_TRUE(offered.value(0).startsWith(QStringLiteral("7@A")));
    EXPECT_TRUE(offered.value(1).startsWith(QStringLiteral("7@B")));
}

TEST_F(TableAccountsDbTest, AUserWithoutTheRightsNeitherClosesNorReopens)
{
    const qint64 open7 = open(QStringLiteral("7"));
    const qint64 closed8 = open(QStringLiteral("8"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {closed8}));
    gatekeep::UserManager* users = pos->gUM();
    // The prompt gives no credentials, as when nobody authorises, so only the waiter's own rights
    // count.
    users->setSupervisorPrompt([](const QString&, const QString&) { return std::nullopt; });
    // The user from SetUp() is logged out first, and the screen is shown only after the waiter is
    // in.
    users->LogOut();
    ASSERT_TRUE(users->Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    showScreen();
    ScriptedMessages messages;
    // The same button is refused in both directions: closing the open account and reopening the
    // closed one.
    for (const auto& [name, key, status] : {std::tuple{"7", open7, 1}, std::tuple{"8", closed8, 2}}) {
        SCOPED_TRACE(name);
        click(table(QString::fromLatin1(name)));
        messages.expectMessage(ui::Answer::Ok);
        click("BtnCerrarMesa");
        EXPECT_TRUE(messages.allConsumed());
        // The loop's own `status` hides the helper of that name, hence this->.
        EXPECT_EQ(this->status(key), status);
        EXPECT_TRUE(lockHolder(key).isEmpty());
    }
    // Unlike a close refused because of a lock, one refused for lack of rights prints nothing.
    EXPECT_EQ(script("tickets.length"), QStringLiteral("0"));
}

// --- discounts, courtesies and tips ------------------------------------------------------

TEST_F(TableAccountsDbTest, TheDiscountFrameWorksPercentagesAndAmountsOutAndAppliesOne)
{
    const qint64 key = open(QStringLiteral("7"));
    // Fixes the money format, so the labels are written the same way whatever the settings say.
    logic().Settings.gMoneyFormat = QStringLiteral("$#,##0.00");
    showScreen();
    click(table(QStringLiteral("7")));
    click("btnDescuentos");
    ASSERT_TRUE(frameUp("eRDesc"));
    // Discount and tip have frames of their own, and only the one asked for comes up.
    EXPECT_FALSE(frameUp("eRP"));
    EXPECT_TRUE(screen->cierreBloqueado());
    // The account is locked from the moment the frame opens, so its total cannot change while the
    // discount is worked out.
    EXPECT_FALSE(lockHolder(key).isEmpty());
    EXPECT_EQ(shown(text("lblDescT1")), Currency::fromUnits(230));
    EXPECT_EQ(text("lblDescSub1"), text("lblMSub"));
    EXPECT_EQ(text("txtP1"), QStringLiteral("0"));

    // The hint comes for exactly the value that would bring the total to zero, 100 percent or the
    // full 230; a larger one gets a plain refusal.
    const QString hint =
        QString::fromUtf8("Valor incorrecto. Realice el cobro por cortesía si desea un importe total de cero.");
    // Percentage and amount follow each other. 99.99 percent of 230 is 229.977, shown as 229.98,
    // and leaves 0.02; 1.25 percent is 2.875, shown as 2.88. The other way, 229.99 / 230 gives
    // 99.9957 percent and 23 / 230 gives 10.
    const struct
    {
        const char* box;
        const char* typed;
        QString message;      // empty: none
        const char* percent;  // txtP1 afterwards
        double discount;      // txtD1 afterwards
        double left;          // lblDescT2 afterwards
    } cases[] = {
        {"txtP1", "100", hint, "0", 0, 230},
        {"txtP1", "101", QStringLiteral("Valor incorrecto."), "0", 0, 230},
        {"txtP1", "99.99", {}, "99.99", 229.98, 0.02},
        {"txtP1", "1.2.5x", {}, "1.25", 2.88, 227.12},  // a second "." and letters are dropped
        {"txtD1", "230", hint, "0", 0, 230},
        {"txtD1", "231", QStringLiteral("El descuento no pude ser mayor al total."), "0", 0, 230},
        {"txtD1", "229.99", {}, "99.9957", 229.99, 0.01},
        {"txtD1", "23.0.0", {}, "10", 23, 207},
    };
    ScriptedMessages messages;
    // The cases run one after another in the same frame, so a refused value also has to leave it
    // fit for the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        if (!c.message.isEmpty())
            messages.expectMessage(ui::Answer::Ok, c.message);
        type(c.box, QString::fromLatin1(c.typed));
        EXPECT_TRUE(messages.allConsumed());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
            // A refused value puts its box back to 0, and the two boxes and the remainder follow.
            EXPECT_EQ(text(c.box), QStringLiteral("0"));
        }
        EXPECT_EQ(text("txtP1"), QString::fromLatin1(c.percent));
        EXPECT_EQ(shown(text("txtD1")), Currency::fromDouble(c.discount));
        EXPECT_EQ(shown(text("lblDescT2")), Currency::fromDouble(c.left));
    }

    // No percentage: the frame stays up and the account locked.
    type("txtP1", QStringLiteral("0"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique un porcentaje de descuento."));
    click("btnDescOK");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(frameUp("eRDesc"));
    EXPECT_FALSE(lockHolder(key).isEmpty());

    type("txtP1", QStringLiteral("10"));
    click("btnDescOK");
    // The percentage is kept as a mark in the notes; the earlier-discount test looks for this same
    // mark.
    EXPECT_TRUE(notes(key).contains(QStringLiteral("$pDtoGlobal:10:p$"))) << notes(key).toStdString();
    EXPECT_FALSE(frameUp("picDialog"));
    EXPECT_FALSE(screen->cierreBloqueado());
    EXPECT_TRUE(lockHolder(key).isEmpty());
    // The screen shows the discount at once, without selecting the table again.
    EXPECT_GT(shown(text("lblMDesc")), Currency());
}

TEST_F(TableAccountsDbTest, AnEarlierDiscountIsRemovedOnlyWhenTheUserAgreesAndEveryWayOutReleases)
{
    const qint64 key = open(QStringLiteral("7"));
    // Applies 10 percent directly through the logic, which leaves the same mark as the discount
    // frame would.
    ASSERT_TRUE(logic().TlvnBLogic()->DistribuirDescuentosEnVenta(key, 10, true));
    logic().Settings.gMoneyFormat = QStringLiteral("$#,##0.00");
    showScreen();
    click(table(QStringLiteral("7")));
    const QString question =
        QString::fromUtf8("Ya existen un descuento aplicado.¿Desea continuar y cancelar el descuento actual?");
    ScriptedMessages messages;

    // Answering No must keep the discount, open no frame and give the lock back.
    messages.expectMessage(ui::Answer::No, question);
    click("btnDescuentos");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Question);
    EXPECT_FALSE(frameUp("picDialog"));
    EXPECT_TRUE(lockHolder(key).isEmpty());
    EXPECT_TRUE(notes(key).contains(QStringLiteral("$pDtoGlobal:10:p$")));

    messages.expectMessage(ui::Answer::Yes, question);
    click("btnDescuentos");
    EXPECT_TRUE(messages.allConsumed());
    // Yes removes the old discount at once, before a new one is given.
    EXPECT_FALSE(notes(key).contains(QStringLiteral("$pDtoGlobal")));
    ASSERT_TRUE(frameUp("eRDesc"));
    // The frame shows the total without the removed discount.
    EXPECT_EQ(shown(text("lblDescT1")),
              Currency::fromVariant(scalar(QStringLiteral("SELECT Subtotal - Descuento1 - Descuento2 + Impuesto1 + "
                                                          "Impuesto2 + Impuesto3 + Impuesto4 FROM Venta WHERE Sys_PK = ?"),
                                           {key}))
                  .round(2));
    // After Yes the frame is up, and the lock stays until the frame is left.
    EXPECT_FALSE(lockHolder(key).isEmpty());
    // Cancel gives no new discount and releases the lock; the old discount was already removed by
    // the answer Yes.
    click("btnDescCancel");
    EXPECT_FALSE(frameUp("picDialog"));
    EXPECT_FALSE(screen->cierreBloqueado());
    EXPECT_TRUE(lockHolder(key).isEmpty());

    // An account another workstation holds is refused before anything shows.
    std::unique_ptr<db::Connection> other = database().openAnother();
    sale_tests::SaleWorld world(*other);
    ASSERT_TRUE(world.logic.BloquearVenta(key));
    messages.expectMessage(ui::Answer::Ok);
    click("btnDescuentos");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_FALSE(frameUp("picDialog"));
    // The lock still there is the other workstation's: a refusal may not take it away.
    EXPECT_FALSE(lockHolder(key).isEmpty());
    world.logic.DesbloquearVenta(key);
}

TEST_F(TableAccountsDbTest, TheTipFrameWorksTheTipOutBeforeAndAfterTaxes)
{
    const qint64 key = open(QStringLiteral("7"));
    // A tip far larger than the sale, to show below that the amounts for the percentage stay 200
    // and 230 and do not take the tip in.
    ASSERT_TRUE(logic().TlvnBLogic()->AgregarPropina(key, Currency::fromUnits(1250)));
    logic().Settings.gMoneyFormat = QStringLiteral("$#,##0.00");
    showScreen();
    click(table(QStringLiteral("7")));
    ASSERT_EQ(shown(text("lblMPropina")), Currency::fromUnits(1250));
    click("btnPropina");
    ASSERT_TRUE(frameUp("eRP"));
    EXPECT_FALSE(frameUp("eRDesc"));
    EXPECT_FALSE(lockHolder(key).isEmpty());
    // The box holds the plain number without currency sign or thousands separator, unlike the
    // label, because it is there to be edited.
    EXPECT_EQ(text("txtIPropina"), QStringLiteral("1250.00"));
    EXPECT_EQ(shown(text("lblTAntesI")), Currency::fromUnits(200));
    EXPECT_EQ(shown(text("lblTDespuesI")), Currency::fromUnits(230));

    ScriptedMessages messages;
    // A percentage is applied to both bases: 10 percent of 200 is 20.00 and of 230 is 23.00; 1.5
    // percent gives 3.00 and 3.45. 150 is refused and the boxes go back to zero.
    const struct
    {
        const char* typed;
        const char* shown;
        const char* before;
        const char* after;
        bool refused;
    } cases[] = {
        {"10", "10", "20.00", "23.00", false},
        {"1.5.x", "1.5", "3.00", "3.45", false},
        {"150", "0", "0.00", "0.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.refused)
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Valor incorrecto."));
        type("txtPProp", QString::fromLatin1(c.typed));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(text("txtPProp"), QString::fromLatin1(c.shown));
        EXPECT_EQ(text("txtProp1"), QString::fromLatin1(c.before));
        EXPECT_EQ(text("txtProp2"), QString::fromLatin1(c.after));
    }
    // The tip box's keys: digits and one point.
    type("txtIPropina", QStringLiteral("12.5.0$"));
    // The second point and the "$" are dropped as they are typed: "12.5.0$" leaves 12.50.
    EXPECT_EQ(text("txtIPropina"), QStringLiteral("12.50"));
    // Taking the focus, a box at 0 empties itself for typing; others keep
    // their amount.
    for (const auto& [box, typed, left] : {std::tuple{"txtIPropina", "0.00", ""}, std::tuple{"txtPProp", "0", ""},
                                           std::tuple{"txtIPropina", "7.5", "7.5"}}) {
        type(box, QString::fromLatin1(typed));
        // The event is sent to the box directly, so the reaction is tested whether or not the box
        // already had the focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(child<QLineEdit>(*screen, box), &focus);
        EXPECT_EQ(text(box), QString::fromLatin1(left)) << box << " " << typed;
    }

    click("btnPropCancel");
    EXPECT_FALSE(frameUp("picDialog"));
    // Leaving the frame releases the account and opening it again has to lock it anew, as the next
    // press does.
    EXPECT_TRUE(lockHolder(key).isEmpty());

    // A percentage on the amount before taxes becomes the tip.
    click("btnPropina");
    type("txtPProp", QStringLiteral("10"));
    // Takes the percentage on the 200 before taxes: 10 percent is 20. It replaces the tip of 1250
    // and is not added to it.
    click("btnPAI");
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT ImporteAdicional FROM Venta WHERE Sys_PK = ?"), {key})),
              Currency::fromUnits(20));
    EXPECT_FALSE(frameUp("picDialog"));
    EXPECT_TRUE(lockHolder(key).isEmpty());
    EXPECT_EQ(shown(text("lblMPropina")), Currency::fromUnits(20));
}

TEST_F(TableAccountsDbTest, ACourtesyThatLeavesLessThanTenCentsChargesTheAccount)
{
    // Both sides of the limit: 0.11 less 0.02 leaves 0.09 and the account is charged; 0.12 less
    // 0.02 leaves 0.10 and it stays open.
    const struct
    {
        const char* table;
        const char* price;  // the extra article, 0.02 off
        bool charged;
    } cases[] = {{"7", "0.11", true}, {"8", "0.12", false}};
    ScriptedDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const qint64 key = open(QString::fromLatin1(c.table));
        // The article goes straight into the sale's lines without a kitchen order, on top of what
        // open() put there.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, "
                                                 "Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4) "
                                                 "VALUES (?, ?, 1, ?, 0, 0.02, 0, 0, 0, 0)"),
                                  {key, sale_tests::Refresco, QString::fromLatin1(c.price)}))
            << cnn().lastErrorText().toStdString();
        // Counted per round, so the check is on the tickets this round adds.
        const int ticketsBefore = script("tickets.length").toInt();
        // The second round uses the screen of the first, which then has to read the new account.
        if (!screen)
            showScreen();
        screen->ActualizarTodo();
        click(table(QString::fromLatin1(c.table)));
        dialogs.expectDialog(QStringLiteral("dlgCortesia"), [&](QDialog& d) {
            // Everything listed is on the house; the lock is held meanwhile.
            EXPECT_FALSE(lockHolder(key).isEmpty());
            QTest::mouseClick(child<QPushButton>(d, "btnTodoCortesia"), Qt::LeftButton);
            return d.result();
        });
        click("btnCortesia");
        // The seen dialogs add up over the rounds: 1 after the first, 2 after the second.
        ASSERT_EQ(dialogs.dialogsSeen().size(), c.charged ? 1 : 2);
        EXPECT_TRUE(notes(key).contains(QString::fromUtf8("Descuento por cortesía"))) << notes(key).toStdString();
        if (c.charged) {
            EXPECT_EQ(status(key), 3);
            // The movement is found through the sale's own link to it. In LIKE an underscore
            // stands for one character of whatever kind.
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE Referencia LIKE '%_CORTESIA_' AND "
                                            "Sys_PK = (SELECT IMovCaja FROM Venta WHERE Sys_PK = ?)"),
                             {key})
                          .toInt(),
                      1);
            // What is left, 0.09, is recorded as vouchers.
            EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Vales FROM MovCaja WHERE Sys_PK = (SELECT "
                                                                  "IMovCaja FROM Venta WHERE Sys_PK = ?)"),
                                                   {key})),
                      Currency::fromDouble(0.09));
            // The ticket printed after the commit; the panel is clear.
            EXPECT_EQ(script("tickets.length").toInt(), ticketsBefore + 1);
            EXPECT_TRUE(screen->mesaSeleccionada().isEmpty());
            EXPECT_EQ(lockHolder(key), rulecore::cActions::NoSale);
        } else {
            EXPECT_EQ(status(key), 1);
            // The 0.10 of the extra article is still owed, so the account stays selected, open and
            // unlocked.
            EXPECT_EQ(logic().GetSaleTotal(key), Currency::fromDouble(0.1));
            EXPECT_EQ(script("tickets.length").toInt(), ticketsBefore);
            EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), key);
            EXPECT_TRUE(lockHolder(key).isEmpty());
        }
    }
}

TEST_F(TableAccountsDbTest, AFailedCourtesyLeavesNothingAndReleasesTheAccount)
{
    const qint64 key = open(QStringLiteral("7"));
    open(QStringLiteral("8"));
    // Sums the courtesy written on the kitchen lines of one sale; without discounts it comes to 0.
    const QString kitchenDiscount = QStringLiteral("SELECT SUM(DOrden.D1) FROM DOrden INNER JOIN Orden ON Orden.Sys_PK = "
                                                   "DOrden.FK_Orden_Detalle WHERE Orden.IVenta = ?");
    showScreen();
    click(table(QStringLiteral("7")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;

    // Left without changes: released, nothing written.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [](QDialog& d) {
        QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        return d.result();
    });
    // Going out through Cancel is no failure and shows no message, so none is scripted.
    click("btnCortesia");
    EXPECT_TRUE(lockHolder(key).isEmpty());
    EXPECT_FALSE(notes(key).contains(QString::fromUtf8("cortesía")));

    // A line removed meanwhile by another terminal: the kitchen line's
    // courtesy written before it is rolled back too.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [&](QDialog& d) {
        auto* list = child<QTreeWidget>(d, "lvw");
        // The lines get their courtesy one by one, so several writes are pending when OK is
        // pressed.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            list->setCurrentItem(list->topLevelItem(i));
            QTest::mouseClick(child<QPushButton>(d, "btnPorcentaje_1"), Qt::LeftButton);
        }
        // Deleted while the dialog is open: it has already listed the line, and the missing row is
        // found only when the courtesies are written.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                                  {key, sale_tests::Refresco}));
        QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
        return d.result();
    });
    // The cause is told first and the general failure after it; the script expects them in this
    // order.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Imposible cargar elemento Dventa."));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error el proceso no pudo concluirse."));
    click("btnCortesia");
    EXPECT_TRUE(messages.allConsumed());
    // Courtesies already written for other lines went back with the failed one.
    EXPECT_EQ(Currency::fromVariant(scalar(kitchenDiscount, {key})), Currency());
    EXPECT_FALSE(notes(key).contains(QString::fromUtf8("cortesía")));
    EXPECT_TRUE(lockHolder(key).isEmpty());

    // The courtesy charge fails: the courtesies go with it.
    click(table(QStringLiteral("8")));
    const qint64 eight = screen->ObtenerCuentaSeleccionada(false);
    // The charge needs this table, so renaming it lets the courtesies succeed and the charge after
    // them fail.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE DetalleOtrasFormas RENAME TO DetalleOtrasFormasAparte")));
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [](QDialog& d) {
        QTest::mouseClick(child<QPushButton>(d, "btnTodoCortesia"), Qt::LeftButton);
        return d.result();
    });
    messages.expectMessage(ui::Answer::Ok);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al procesar documento."));
    click("btnCortesia");
    // Restored before the checks, so that a failed check cannot leave the table renamed.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE DetalleOtrasFormasAparte RENAME TO DetalleOtrasFormas")));
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(status(eight), 1);
    EXPECT_EQ(Currency::fromVariant(scalar(kitchenDiscount, {eight})), Currency());
    EXPECT_FALSE(notes(eight).contains(QString::fromUtf8("cortesía")));
    // No cash movement from the failed charge is left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt(), 0);
    EXPECT_TRUE(lockHolder(eight).isEmpty());
    EXPECT_EQ(script("tickets.length"), QStringLiteral("0"));
}

TEST_F(TableAccountsDbTest, ACourtesyChargeAsksASupervisorOnlyWithNothingOpen)
{
    // The waiter may give courtesies on the screen but may not charge one:
    // the charge comes up inside the screen's work, where no one may be
    // asked, so that work goes back, a supervisor is asked, and with the
    // authorisation it is done again.
    const qint64 seven = open(QStringLiteral("7"));
    const qint64 eight = open(QStringLiteral("8"));
    gatekeep::UserManager* users = pos->gUM();
    std::optional<gatekeep::Credentials> answer;
    QList<int> levelsWhenAsked;
    // Notes how many transactions are open when the question comes and answers with whatever
    // `answer` holds then: nothing at first, the manager's credentials later.
    users->setSupervisorPrompt([&](const QString&, const QString&) {
        levelsWhenAsked << pos->DataAccess()->transactionLevel();
        return answer;
    });
    users->LogOut();
    // Gives the waiter the right for courtesies only, before the login; the right to charge them
    // is still missing.
    ASSERT_TRUE(gatekeep::UserAdmin(cnn()).grantToUser(QStringLiteral("QJ1-20-11-011"), 4));
    ASSERT_TRUE(users->Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    showScreen();
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    const auto allInCourtesy = [](QDialog& d) {
        QTest::mouseClick(child<QPushButton>(d, "btnTodoCortesia"), Qt::LeftButton);
        return d.result();
    };

    // No authorisation: the refusal is told and nothing is left.
    click(table(QStringLiteral("7")));
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), allInCourtesy);
    // The message carries the code of the right that was refused.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("QJ1-20-30-606"));
    click("btnCortesia");
    EXPECT_TRUE(messages.allConsumed());
    // Asked exactly once, at level 0: the work had been rolled back before the question, so no
    // transaction waits on a person.
    EXPECT_EQ(levelsWhenAsked, QList<int>{0});
    EXPECT_EQ(status(seven), 1);
    EXPECT_FALSE(notes(seven).contains(QString::fromUtf8("cortesía")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt(), 0);
    EXPECT_TRUE(lockHolder(seven).isEmpty());

    // A supervisor authorises it: the courtesies and the charge are written.
    answer = gatekeep::Credentials{QStringLiteral("gerente"), QStringLiteral("gerente")};
    // Emptied so that the list again counts only the questions of this part.
    levelsWhenAsked.clear();
    click(table(QStringLiteral("8")));
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), allInCourtesy);
    click("btnCortesia");
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(levelsWhenAsked, QList<int>{0});
    // The work was done again from the start: courtesies, charge and ticket are there once, and
    // the dialog was not shown a second time.
    EXPECT_EQ(status(eight), 3);
    EXPECT_TRUE(notes(eight).contains(QString::fromUtf8("cortesía")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt(), 1);
    EXPECT_EQ(script("tickets.length"), QStringLiteral("1"));
    // The supervisor's authorisation for table 8 changed nothing on table 7.
    EXPECT_EQ(status(seven), 1);
}

TEST_F(TableAccountsDbTest, AUserWithoutTheRightsGetsNoDiscountTipOrCourtesy)
{
    const qint64 key = open(QStringLiteral("7"));
    gatekeep::UserManager* users = pos->gUM();
    users->setSupervisorPrompt([](const QString&, const QString&) { return std::nullopt; });
    users->LogOut();
    ASSERT_TRUE(users->Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    showScreen();
    click(table(QStringLiteral("7")));
    ScriptedMessages messages;
    // Left without an expectation, so that the check at the end can show that none came up.
    ScriptedDialogs dialogs;  // no courtesy dialog may open
    for (const char* button : {"btnDescuentos", "btnPropina", "btnCortesia"}) {
        SCOPED_TRACE(button);
        // One refusal per button, whatever its wording.
        messages.expectMessage(ui::Answer::Ok);
        click(button);
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_FALSE(frameUp("picDialog"));
        EXPECT_FALSE(screen->cierreBloqueado());
        // The right may be checked before or after locking, but the account has to end up free.
        EXPECT_TRUE(lockHolder(key).isEmpty());
    }
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());
}

// --- closing, charging and opening, on the screen ----------------------------------------

TEST_F(TableAccountsDbTest, AnInvoicedAccountIsNotReopened)
{
    const qint64 key = open(QStringLiteral("7"));
    // An invoice (document 4) the account was applied to.
    const qint64 invoice = open(QStringLiteral("8"), true);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Documento = 4 WHERE Sys_PK = ?"), {invoice}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2, AplicadoA = ? WHERE Sys_PK = ?"),
                              {invoice, key}));
    showScreen();
    click(table(QStringLiteral("7")));
    // The closed state has to be on the screen first, so that the press means reopening and not
    // closing.
    ASSERT_EQ(caption(), QStringLiteral("   Reabrir"));
    ScriptedMessages messages;
    // The invoice check explains it and offers to cancel the invoice: No.
    messages.expectMessage(ui::Answer::No, QStringLiteral("Ya existe una factura para esta cuenta."));
    click("BtnCerrarMesa");
    EXPECT_TRUE(messages.allConsumed());
    // The refused reopening leaves the status, caption and colour of a closed account.
    EXPECT_EQ(status(key), 2);
    EXPECT_EQ(caption(), QStringLiteral("   Reabrir"));
    EXPECT_EQ(table(QStringLiteral("7"))->BackColor(), kCerrada);
    EXPECT_TRUE(lockHolder(key).isEmpty());
}

TEST_F(TableAccountsDbTest, TheCreditFormOfThePaymentControlChargesOnCredit)
{
    // The general public may buy on credit without a limit.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET LimiteCredito = -1 WHERE Sys_PK = ?"),
                              {sale_tests::PublicoGeneral}));
    // Another form is chosen, with its reference, before the sale is charged.
    const struct
    {
        const char* table;
        const char* button;
        const char* form;
        int formaPago;
    } cases[] = {{"7", "btnCredit", nullptr, 2}, {"8", "btnOtro", "optVale", 1}};
    // Both accounts are opened before the screen is shown, so the plan has them from the start and
    // no refresh is needed between the cases.
    const qint64 seven = open(QStringLiteral("7"));
    const qint64 eight = open(QStringLiteral("8"));
    showScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const qint64 key = QLatin1String(c.table) == QLatin1String("7") ? seven : eight;
        click(table(QString::fromLatin1(c.table)));
        click("BtnCobrar");
        ASSERT_FALSE(screen->cobro()->isHidden());
        clickInPayment(c.button);
        // Only the case with a form goes through these steps; for credit the sale is already
        // charged here.
        if (c.form) {
            clickInPayment(c.form);
            QTest::keyClicks(child<QLineEdit>(*screen->cobro(), "txtRefOtra"), QStringLiteral("V-77"));
            clickInPayment("btnOtroOK");
        }
        EXPECT_EQ(status(key), 3);
        EXPECT_EQ(scalar(QStringLiteral("SELECT FormaPago FROM Venta WHERE Sys_PK = ?"), {key}).toInt(), c.formaPago);
        EXPECT_TRUE(screen->cobro()->isHidden());
        EXPECT_TRUE(screen->mesaSeleccionada().isEmpty());
    }
    // Only the credit sale left a balance to collect.
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {seven}).toInt(), 1);
    // 2 for the vouchers against 1 for the credit sale just above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {eight}).toInt(), 2);
    // The voucher sale is recorded as vouchers, with the form and its reference.
    EXPECT_GT(Currency::fromVariant(scalar(QStringLiteral("SELECT m.Vales FROM MovCaja m INNER JOIN Venta v "
                                                          "ON v.IMovCaja = m.Sys_PK WHERE v.Sys_PK = ?"),
                                           {eight})),
              Currency());
    // The form's name and its typed reference are read as one text, "Vale/V-77", from the record
    // tied to the sale's cash movement.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(d.Texto1, '/', d.Texto2) FROM DetalleOtrasFormas d INNER JOIN Venta v "
                                    "ON v.IMovCaja = d.FK_MovCaja_OtrasFormas WHERE v.Sys_PK = ?"),
                     {eight})
                  .toString(),
              QStringLiteral("Vale/V-77"));
}

TEST_F(TableAccountsDbTest, WithTheSettingOnTheOrderDialogOpensAfterANewAccount)
{
    // "0" switches the setting off and "-1" switches it on. The off case comes first, so the
    // screen is still up for the second account.
    const struct
    {
        const char* setting;
        const char* table;
        bool ordered;
    } cases[] = {{"0", "7", false}, {"-1", "8", true}};
    showScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        settings::NodeVars node;
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT201"),
                             QString::fromLatin1(c.setting)));
        // The stored value reaches the logic only when the settings are loaded again; the next
        // line makes sure it arrived.
        ASSERT_TRUE(logic().LoadVars());
        ASSERT_EQ(logic().Settings.gOrderAfterOpen, c.ordered);
        click("BtnAbrirMesa");
        auto* panel = child<fingerkit::ctrAbrirMesa>(*screen, "ctrAbrirMesa");
        ASSERT_FALSE(panel->isHidden());
        // The panel's signal is raised directly with table, waiter, customer and 2 guests, so the
        // test covers what the screen does with a confirmed entry and not the typing.
        emit panel->OnClickOK(QString::fromLatin1(c.table), sale_tests::Mesero, sale_tests::PublicoGeneral, 2,
                              QString(), false);
        // The key is found by table name; it is 0 when no account was opened, which the next line
        // stops on.
        const qint64 key =
            scalar(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = ?"), {QString::fromLatin1(c.table)})
                .toLongLong();
        ASSERT_GT(key, 0);
        QDialog* order = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("dlgComanda") && w->isVisible())
                order = qobject_cast<QDialog*>(w);
        // Three signs of one thing: with the setting on, the dialog is up, the screen is hidden
        // and the account is locked; with it off, none of these.
        EXPECT_EQ(order != nullptr, c.ordered);
        EXPECT_EQ(screen->isVisible(), !c.ordered);
        EXPECT_EQ(lockHolder(key).isEmpty(), !c.ordered);
        if (order) {
            // Rejecting the dialog ends the order, and the events are run so that it is gone
            // before the screen is looked at.
            order->reject();
            QCoreApplication::processEvents();
        }
        // Brings the screen back if it is still hidden, so that a following case would find it up.
        if (!screen->isVisible())
            screen->show();
    }
}

} // namespace
