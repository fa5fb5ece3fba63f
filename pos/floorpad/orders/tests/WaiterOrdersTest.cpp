/*
 * Drives the shared order, editing and cancellation dialogs through a started waiter terminal and
 * checks what they leave in the database. A test opens a table, puts the order dialog on its sale,
 * and then confirms, cancels or lets the idle count run out. Later tests go on from a confirmed
 * order to the editing dialog and switch the waiter's permissions between clicks. The sale's lock
 * is the state they share: it is held while an order is taken and must be free afterwards, which a
 * second connection proves by taking it.
 */
#include "pos/floorpad/WaiterTerminal.h"

#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgCancelar.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/sale/screens/dlgEditarOrden.h"
#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/tests/InstalledScript.h"
#include "pos/shared/tests/PosTestSupport.h"
#include "pos/shared/tests/RecordingPrinter.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/comanda/ctrComanda.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using floorpad::FloorForm;
using namespace sale_tests;

namespace {

// Keys of sample rows. The tests use them both to build order lines and to look up a product's
// description in Producto.
constexpr qint64 Enchiladas = 12;
constexpr qint64 Quesadilla = 13;
constexpr qint64 Capitan = 1;   // M01
constexpr qint64 Mesero2 = 2;   // M02

const QString kDenied = QStringLiteral("Permiso denegado.");
const QString kSelect = QStringLiteral("Seleccione un elemento de la lista.");

// The table screen as the order's operations reach it by name: it records
// the calls, and its close goes back to the waiter list as the terminal's
// own table screen does.
class TableScreen : public QObject
{
    Q_OBJECT
public:
    // Takes the pointer by reference because the fixture builds this object while its terminal is
    // still null; SetUp assigns it later, and the calls then see the installed terminal.
    explicit TableScreen(floorpad::WaiterTerminal*& terminal) : m_terminal(terminal)
    {
        // The operations know the table screen by this name, so the object must carry it before it
        // is registered.
        setObjectName(QString::fromLatin1(pos::sale::screens::TableService));
    }
    Q_INVOKABLE void show() { calls << QStringLiteral("show"); }
    Q_INVOKABLE void hide() { calls << QStringLiteral("hide"); }
    Q_INVOKABLE void raise() { calls << QStringLiteral("raise"); }
    Q_INVOKABLE void activateWindow() {}
    Q_INVOKABLE void ActualizarTodo() { calls << QStringLiteral("ActualizarTodo"); }
    Q_INVOKABLE void MostrarInformacionCuenta(qint64 sale)
    {
        calls << QStringLiteral("MostrarInformacionCuenta %1").arg(sale);
    }
    Q_INVOKABLE void btnCloseTService_Click()
    {
        calls << QStringLiteral("btnCloseTService_Click");
        m_terminal->SalirServicioMesas(false);
    }
    QStringList calls;

private:
    floorpad::WaiterTerminal*& m_terminal;
};

// The waiter terminal on the sample restaurant, started through its own
// start routine with its own forms, logged in on the dining room (centre 1
// on the command line), the waiter list on screen; idle limit 3 seconds.
class WaiterOrdersDbTest : public pos_test::PosAppDbTest
{
protected:
    // The sample, the connections, the script and the workstation settings are all in place before
    // Main starts the terminal, so the start-up finds them as it would on an installed
    // workstation.
    void SetUp() override
    {
        PosAppDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(entities::loadSampleRestaurant(cnn()));
        writeConnections({QStringLiteral("Meseros")});
        // The default script, as the sample installer leaves it.
        pos_test::installRepositoryScript(cnn());
        if (HasFatalFailure())
            return;
        settings::NodeVars node;
        node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT113"), QStringLiteral("1"));
        node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT211"), QStringLiteral("3"));
        node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout"), QStringLiteral("2"));

        // Whatever is printed lands in the `printed` list, so no real printer is needed when an
        // order is confirmed.
        app->printerSurfaces = [this] { return std::make_unique<pos_test::RecordingPrinter>(&printed); };
        app->setProgram(nullptr);
        terminal = floorpad::WaiterTerminal::install(*app);
        app->scriptHostLoader = [](pos::PosApplication& a) { return a.InitScriptHost(); };
        const QString line = QStringLiteral("Meseros/admin/admin/1");
        terminal->setCommandLine(line);
        app->Main(line);
        settle();
        ASSERT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
        // From here on, operations that name the table screen reach the recording object, and a
        // test can read from its calls which of them ran.
        app->gAppLogic()->registerScreen(&tables);
    }
    // Runs even when SetUp stopped early, hence the check for a terminal that was never installed.
    void TearDown() override
    {
        // The order dialog goes with the program, before the database.
        if (terminal)
            terminal->forms().unloadAll();
        settle();
        PosAppDbTest::TearDown();
    }
    // processEvents alone does not deliver deferred deletions outside a running event loop, so
    // they are sent explicitly. Three rounds are made because handling one event may post another
    // or ask for a further deletion.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Written through the running program's own settings. The permission tests change a key
    // between two clicks and expect the second click to obey the new value.
    void setting(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(app->NodeVars()->Set(QStringLiteral("Tolvena"), QString::fromLatin1(section),
                                         QString::fromLatin1(key), QString::fromLatin1(value)));
    }
    // A query without a result gives -1, which no COUNT can return, so a failed query cannot pass
    // for a count of 0.
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // Sys_Info names the terminal that holds the sale. A free sale gives an empty text, whether
    // the column is NULL or blank, and a missing row gives "?".
    QString holder(qint64 sale)
    {
        const std::optional<QVariant> v =
            cnn().scalar(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale});
        return v ? v->toString() : QStringLiteral("?");
    }
    // Another terminal takes the sale's lock (and keeps it).
    bool lockedByAnother(qint64 sale)
    {
        // The connection is opened once and reused. True means the sale was free, but the lock is
        // now taken by "caja9": a test that wants to open the same sale again has to clear it
        // first.
        if (!other)
            other = database().openAnother();
        rulecore::cActions rules;
        rules.SetObjects(other.get(), nullptr, QStringLiteral("caja9"));
        return rules.LockSale(sale);
    }
    qint64 openTable(const QString& table = QStringLiteral("S1"))
    {
        // The table-opening panel hands over the default customer.
        qint64 customer = PublicoGeneral;
        const qint64 sale = app->gAppLogic()->AbrirMesa(table, Mesero2, customer, 2, QString());
        EXPECT_GT(sale, 0) << app->gAppLogic()->LastErrDescrip.toStdString();
        return sale;
    }
    // The terminal keeps one order dialog, so each call gives the same object, also while it is
    // hidden between orders.
    pos::dlgComanda* dialog()
    {
        return qobject_cast<pos::dlgComanda*>(terminal->forms().instance(FloorForm::OrderDialog));
    }
    // The order dialog on the sale, as the table screen's order command opens it.
    bool openOrder(qint64 sale)
    {
        // Names the operations to run on confirming and on cancelling. The tests recognise them by
        // the calls that arrive at the table screen.
        pos::OrderDialogRequest r;
        r.saleKey = sale;
        r.waiter = Mesero2;
        r.confirm = QString::fromLatin1(pos::sale::ops::SMActualizarCuentaMesa);
        r.cancel = QString::fromLatin1(pos::sale::ops::SMComandaCancelada);
        r.refuseClosed = true;
        r.table = QStringLiteral("S1");
        r.guests = 2;
        r.tableCaption = QStringLiteral("Terminal de meseros ");
        const bool opened = pos::OpenOrderDialog(*app->gAppLogic(), *dialog(), r);
        EXPECT_TRUE(opened) << app->gAppLogic()->LastErrDescrip.toStdString();
        return opened;
    }
    // The terminal is at the tables: the waiter list is gone.
    void atTheTables()
    {
        // The start leaves the waiter list on screen. It has to go first, or its being visible
        // after the idle limit would prove nothing.
        terminal->forms().unload(FloorForm::WaiterList);
        settle();
        ASSERT_FALSE(terminal->forms().visible(FloorForm::WaiterList));
    }
    void add(qint64 product, double quantity)
    {
        // Puts the line directly into the control's collection, without the product grid, and then
        // has the total worked out again. This also allows a product key the grid would not offer.
        dialog()->control()->ComandaCol()->Add(item(product, Cocina, quantity, 50));
        dialog()->control()->ActualizarTotal();
    }
    int lines() { return dialog()->control()->ComandaCol()->Count(); }
    double ordered(qint64 product)
    {
        // Adds up the quantities of all lines of the product, so it does not matter whether a
        // second unit raised a line or made a new one.
        double total = 0;
        for (const auto& line : *dialog()->control()->ComandaCol())
            if (line->PKProducto == product)
                total += line->ImporteBase().Cantidad;
        return total;
    }
    void click(QWidget& parent, const char* name)
    {
        auto* button = parent.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Calls the timer's handler directly, each call standing for one second, so the tests need not
    // wait for real time.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            dialog()->idleTick();
    }
    void typeOnCommandLine(const QString& text)
    {
        QLineEdit* line = app->keyboardForm()->txtCmd();
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    }
    // An account with one kitchen order: enchiladas 1, quesadillas 3.
    qint64 accountWithOrder()
    {
        // Ends with the order written and the dialog hidden. The two quantities are chosen for the
        // editing tests: a minus takes the 3 down to 2, while on the 1 it would remove the line.
        const qint64 sale = openTable();
        EXPECT_TRUE(openOrder(sale));
        add(Enchiladas, 1);
        add(Quesadilla, 3);
        click(*dialog()->control(), "cmdAceptar");
        EXPECT_FALSE(dialog()->isVisible());
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 1);
        return sale;
    }
    // The account's editing dialog, opened by the account cancellation.
    pos::dlgEditarOrden* editOrders(qint64 sale)
    {
        // Option 1 goes straight to the editing dialog. The call returns while that dialog stays
        // open, so it is then found among the visible top-level windows; null means none was
        // opened.
        const bool opened = app->gAppLogic()->CancelarTicket(sale, &tables, QStringLiteral("ActualizarTodo"), 1,
                                                            QString(), true, true, true, QString(), QString());
        EXPECT_TRUE(opened) << app->gAppLogic()->LastErrDescrip.toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<pos::dlgEditarOrden*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    QTreeWidgetItem* row(pos::dlgEditarOrden& d, qint64 product)
    {
        const QString description =
            cnn().scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {product})->toString();
        // Column 1 holds the description and column 0 the quantity. Searching by text spares the
        // tests any assumption about the order of the rows.
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            if (d.list()->topLevelItem(i)->text(1).contains(description))
                return d.list()->topLevelItem(i);
        return nullptr;
    }
    void select(pos::dlgEditarOrden& d, qint64 product)
    {
        QTreeWidgetItem* item = row(d, product);
        ASSERT_TRUE(item);
        d.list()->clearSelection();
        item->setSelected(true);
        d.list()->setCurrentItem(item);
    }

    floorpad::WaiterTerminal* terminal = nullptr;
    TableScreen tables{terminal};
    std::unique_ptr<db::Connection> other;
    QStringList printed;
};

// Nothing touches the terminal after the lines are added, so the idle count alone must close the
// dialog, drop the lines, write no order and free the lock.
TEST_F(WaiterOrdersDbTest, AnOrderLeftUntouchedIsDroppedAtTheIdleLimitAndTheSaleGivenBack)
{
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    atTheTables();
    ASSERT_TRUE(dialog()->Timer());
    EXPECT_TRUE(dialog()->Timer()->isActive());
    EXPECT_EQ(dialog()->Timer()->interval(), 1000);
    EXPECT_EQ(terminal->session().idleCounter, 0);
    add(Enchiladas, 2);
    add(Quesadilla, 1);
    EXPECT_FALSE(holder(sale).isEmpty());

    // The limit is 3: three ticks bring the count from 0 to 3 and the dialog stays, the fourth
    // passes the limit and closes it.
    ticks(3);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_FALSE(terminal->forms().visible(FloorForm::WaiterList));
    ticks(1);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    EXPECT_FALSE(dialog()->takingOrder());
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(tables.calls.contains(QStringLiteral("show"))) << "the cancel operation did not run";
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 0);
    EXPECT_TRUE(lockedByAnother(sale));

    // Hidden, the dialog's timer leaves the count alone.
    terminal->session().idleCounter = 0;
    // Ten ticks would be far past the limit, yet the count stays at 0 because the dialog is not on
    // screen.
    ticks(10);
    EXPECT_EQ(terminal->session().idleCounter, 0);
}

TEST_F(WaiterOrdersDbTest, AWindowOfTheControlHoldsTheCountUntilItClosesOrTheDialogIsActivated)
{
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    atTheTables();
    // The signal is sent by hand in place of a real window of the control, both for opening and
    // for closing.
    emit dialog()->control()->OnFrmModalOnScreen(true);
    EXPECT_TRUE(dialog()->modalOnScreen());
    ticks(12);
    EXPECT_TRUE(dialog()->isVisible());
    // Each of the 12 ticks first puts the count back to 0 and then adds one, so it ends at 1 and
    // not at 12.
    EXPECT_EQ(terminal->session().idleCounter, 1) << "held at 0 before each tick's count";
    emit dialog()->control()->OnFrmModalOnScreen(false);
    // From 1, two ticks reach the limit of 3 and the dialog stays; the next one closes it.
    ticks(2);
    EXPECT_TRUE(dialog()->isVisible());
    ticks(1);
    EXPECT_FALSE(dialog()->isVisible());
    // The check leaves the sale locked by the other terminal, which is why Sys_Info is cleared
    // below before the order is opened again.
    EXPECT_TRUE(lockedByAnother(sale));

    // The flag stays while another window is in front and goes when the
    // dialog comes to the front again.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = NULL WHERE Sys_PK = ?"), {sale}));
    ASSERT_TRUE(openOrder(sale));
    QApplication::setActiveWindow(dialog());
    settle();
    emit dialog()->control()->OnFrmModalOnScreen(true);
    QApplication::setActiveWindow(app->keyboardForm());
    settle();
    EXPECT_TRUE(dialog()->modalOnScreen());
    QApplication::setActiveWindow(dialog());
    settle();
    // Not every platform lets a program activate its own window, so the flag is checked only when
    // the activation really took place.
    if (dialog()->isActiveWindow()) {
        EXPECT_FALSE(dialog()->modalOnScreen());
    }
    click(*dialog()->control(), "cmdCancelar");
}

TEST_F(WaiterOrdersDbTest, AnAddedProductAndTextOnTheCommandLineRestartTheCountBlankTextDoesNot)
{
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    atTheTables();
    // Brings the count up to the limit, so that one more tick would close the dialog. Each restart
    // below is tried from this point.
    ticks(3);
    // A product added through the control's own grid.
    const int before = lines();
    dialog()->control()->SelectBySys_PK(qint32(Enchiladas));
    ASSERT_GT(lines(), before);
    EXPECT_EQ(terminal->session().idleCounter, 0);
    ticks(3);
    typeOnCommandLine(QStringLiteral("sin cebolla"));
    EXPECT_EQ(terminal->session().idleCounter, 0);
    ticks(3);
    EXPECT_TRUE(dialog()->isVisible());
    // Blank text leaves the count at 3, so the single tick that follows already closes the dialog.
    typeOnCommandLine(QStringLiteral("   "));
    ticks(1);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(lockedByAnother(sale));
}

TEST_F(WaiterOrdersDbTest, AFailedConfirmationKeepsTheOrderAndTheLockAndTheNextOneWritesOnce)
{
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    // The line that makes the confirmation fail. The valid line beside it shows that an order is
    // written whole or not at all.
    add(9999, 1);
    add(Enchiladas, 1);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        click(*dialog()->control(), "cmdAceptar");
        // Exactly one message, with the text of the logic's last error, shows that the
        // confirmation was tried once and not repeated.
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_FALSE(messages.texts().first().trimmed().isEmpty());
        EXPECT_EQ(messages.texts().first(), app->gAppLogic()->property("LastErrorDescription").toString());
    }
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_TRUE(dialog()->takingOrder());
    EXPECT_EQ(lines(), 2);
    EXPECT_FALSE(holder(sale).isEmpty());
    // The other terminal is refused, so this one still holds the sale and the waiter can correct
    // the order.
    EXPECT_FALSE(lockedByAnother(sale));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);

    // Positions count from 1 here: this removes the line of product 9999 and leaves the
    // enchiladas.
    dialog()->control()->ComandaCol()->Remove(1);
    click(*dialog()->control(), "cmdAceptar");
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 1);
    // Counted over the whole table, so a leftover line from the failed attempt would show up as a
    // second row.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden")), 1);
    EXPECT_EQ(holder(sale), QString());
    EXPECT_TRUE(tables.calls.contains(QStringLiteral("MostrarInformacionCuenta %1").arg(sale)));
}

TEST_F(WaiterOrdersDbTest, OrderAndCloseReleasesTheLockOnceAndReturnsToTheList)
{
    // With this setting the confirmation also leaves the tables, so the table screen's close and
    // the return to the waiter list follow in the same click.
    setting("NodeVars", "_TM_ComandarYCerrar", "1");
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    atTheTables();
    add(Enchiladas, 1);
    // A second release would fail on the lock another terminal takes as
    // soon as it is free; no message is scripted.
    click(*dialog()->control(), "cmdAceptar");
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(tables.calls.contains(QStringLiteral("btnCloseTService_Click")));
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 1);
    EXPECT_EQ(holder(sale), QString());
    // The sale can be taken at once, so the lock was given back before the waiter list returned.
    EXPECT_TRUE(lockedByAnother(sale));
}

TEST_F(WaiterOrdersDbTest, UnlockAndCloseFormOnADialogWithoutAnOrder)
{
    const qint64 sale = openTable();
    // Opening an order switches this off and closing gives back the value found. It starts as true
    // so that both steps can be seen.
    app->gKeepCommandFocus = true;
    ASSERT_TRUE(openOrder(sale));
    EXPECT_FALSE(app->gKeepCommandFocus);
    click(*dialog()->control(), "cmdCancelar");
    EXPECT_TRUE(app->gKeepCommandFocus);

    // No lock held: another terminal's lock stays where it is.
    ASSERT_TRUE(lockedByAnother(sale));
    // The cancel has already released the sale, so a further release must not touch a lock that
    // now belongs to "caja9".
    dialog()->UnlockVenta();
    EXPECT_EQ(holder(sale), QStringLiteral("caja9"));

    // Hidden: CloseForm empties the control and gives the switch back.
    add(Enchiladas, 1);
    app->gKeepCommandFocus = false;
    // The switch was set to false just before, so the true that follows can only come from
    // CloseForm, which also runs on a hidden dialog.
    dialog()->CloseForm();
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(app->gKeepCommandFocus);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(holder(sale), QStringLiteral("caja9"));
}

TEST_F(WaiterOrdersDbTest, ALockThatCannotBeGivenBackIsReportedAndTheDialogClosesAllTheSame)
{
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    atTheTables();
    // Another terminal took the sale over meanwhile.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'caja9' WHERE Sys_PK = ?"), {sale}));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al desbloquear venta"));
    // The fourth tick passes the limit of 3 and starts the return to the waiter list, during which
    // the release fails and the scripted message appears.
    ticks(4);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_TRUE(terminal->forms().visible(FloorForm::WaiterList));
    // The failed release leaves the other terminal's name in place.
    EXPECT_EQ(holder(sale), QStringLiteral("caja9"));
}

TEST_F(WaiterOrdersDbTest, TheCommandLineFindsProductsByAnyCodeThenByDescription)
{
    // Each code goes into a different column, so a search that looked at one column only would
    // miss some of the cases.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar3 = 'CB3-777' WHERE Sys_PK = ?"), {Enchiladas}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar1 = '50%X' WHERE Sys_PK = ?"), {Quesadilla}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar2 = '50AX', CodBar3 = 'CB3-888', "
                                             "uf_inhabilitado = 1 WHERE Sys_PK = ?"),
                              {Tacos}));
    const qint64 sale = openTable();
    ASSERT_TRUE(openOrder(sale));
    struct Case
    {
        const char* text;
        double enchiladas, quesadillas, tacos;
    };
    // "CB3-777" finds a third code and "50%" the beginning of the code "50%X". "CB3-888" and
    // "Taco" point to the disabled product and add nothing, "nchilad" shows that text from the
    // middle of a description is not enough, and blank text is ignored.
    for (const Case& c : {Case{"CB3-777", 1, 0, 0}, Case{"50%", 0, 1, 0}, Case{"CB3-888", 0, 0, 0},
                          Case{"Taco", 0, 0, 0}, Case{"nchilad", 0, 0, 0}, Case{"  ", 0, 0, 0}}) {
        SCOPED_TRACE(c.text);
        // The order grows from case to case, so each case compares with the quantities before it;
        // otherwise the enchiladas of the first case would count again in the second.
        const double e = ordered(Enchiladas), q = ordered(Quesadilla), t = ordered(Tacos);
        dialog()->EjecutarComando(QString::fromUtf8(c.text));
        EXPECT_EQ(ordered(Enchiladas) - e, c.enchiladas);
        EXPECT_EQ(ordered(Quesadilla) - q, c.quesadillas);
        EXPECT_EQ(ordered(Tacos) - t, c.tacos);
    }
    click(*dialog()->control(), "cmdCancelar");
}

// --- the permission gate of the editing and cancellation dialogs ------------

TEST_F(WaiterOrdersDbTest, WithoutPermissionKeysEveryChangeRunsAndWithZeroEachIsRefusedFirst)
{
    const qint64 sale = accountWithOrder();
    pos::dlgEditarOrden* d = editOrders(sale);
    ASSERT_TRUE(d);
    // With nothing selected, an allowed action ends in the request to select a line. That tells
    // allowed from refused without changing the order.
    d->list()->clearSelection();
    struct Case
    {
        const char* button;
        const char* key;
    };
    // The key is the group's name followed by the action: "tmCambiar" and "Mas" give
    // "tmCambiarMas".
    const Case cases[] = {{"btnQuitar", "tmCambiarQuitar"}, {"btnCambiar", "tmCambiarCambiar"},
                          {"btnMas", "tmCambiarMas"},       {"btnMenos", "tmCambiarMenos"},
                          {"btnMover", "tmCambiarMover"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        {
            // Allowed: the action goes on to look at the selection.
            ScriptedMessages messages;
            // The key has not been written yet at this point, and a missing key allows the change.
            messages.expectMessage(ui::Answer::Ok, kSelect);
            click(*d, c.button);
        }
        setting("POSVAR", c.key, "0");
        {
            ScriptedMessages messages;
            messages.expectMessage(ui::Answer::Ok, kDenied);
            click(*d, c.button);
            EXPECT_EQ(messages.messagesSeen().first().icon, ui::Icon::Warning);
        }
        // Allowed again, so the next button is judged by its own key alone.
        setting("POSVAR", c.key, "1");
    }
    // "Mover todos" asks the permission once for all the lines: refused,
    // one message and no move dialog.
    setting("POSVAR", "tmCambiarMover", "0");
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, kDenied);
        click(*d, "btnMoverTodo");
        // The account has two lines, so asking once per line would give two messages.
        EXPECT_EQ(messages.messagesSeen().size(), 1);
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->list()->topLevelItemCount(), 2);
    click(*d, "btnCancel");
}

// A minus on a quantity of 1 would take the line away, so it needs the right to remove as well as
// the right to reduce.
TEST_F(WaiterOrdersDbTest, MinusOnALineOfOneNeedsTheRemovePermission)
{
    setting("POSVAR", "tmCambiarMenos", "1");
    setting("POSVAR", "tmCambiarQuitar", "0");
    const qint64 sale = accountWithOrder();
    pos::dlgEditarOrden* d = editOrders(sale);
    ASSERT_TRUE(d);
    select(*d, Enchiladas);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, kDenied);
        click(*d, "btnMenos");
        EXPECT_EQ(messages.messagesSeen().size(), 1);
    }
    ASSERT_TRUE(row(*d, Enchiladas));
    // Refused, the line keeps its quantity of 1.
    EXPECT_EQ(row(*d, Enchiladas)->text(0).toDouble(), 1.0);
    select(*d, Quesadilla);
    click(*d, "btnMenos");
    // From 3 to 2 the line remains, so the minus permission is enough and no message is scripted.
    EXPECT_EQ(row(*d, Quesadilla)->text(0).toDouble(), 2.0);

    // Minus refused: refused before the selection is looked at.
    setting("POSVAR", "tmCambiarMenos", "0");
    d->list()->clearSelection();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, kDenied);
        click(*d, "btnMenos");
    }
    click(*d, "btnCancel");
}

TEST_F(WaiterOrdersDbTest, CaptainsOnlyLetsTheCaptainChangeAndRefusesAnotherWaiter)
{
    // The value -1 reserves the action for captains. CargarCapitan decides who counts as one, so
    // the test switches waiters without logging in again.
    setting("POSVAR", "tmCambiarMas", "-1");
    const qint64 sale = accountWithOrder();
    terminal->waiters().CargarCapitan(Mesero2);
    pos::dlgEditarOrden* d = editOrders(sale);
    ASSERT_TRUE(d);
    select(*d, Quesadilla);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, kDenied);
        click(*d, "btnMas");
    }
    // The refused plus leaves the quantity at 3. The selection remains too, so the captain's click
    // works on the same line and brings it to 4.
    EXPECT_EQ(row(*d, Quesadilla)->text(0).toDouble(), 3.0);
    terminal->waiters().CargarCapitan(Capitan);
    click(*d, "btnMas");
    EXPECT_EQ(row(*d, Quesadilla)->text(0).toDouble(), 4.0);
    click(*d, "btnCancel");
}

TEST_F(WaiterOrdersDbTest, AWaiterWithoutAnyPermissionCanStillOpenSaveAndClose)
{
    // All six actions are refused. Opening, saving and closing are not among them and must work
    // without a message.
    for (const char* key : {"tmCambiarQuitar", "tmCambiarCambiar", "tmCambiarMas", "tmCambiarMenos", "tmCambiarMover",
                            "tmCambiarTodo"})
        setting("POSVAR", key, "0");
    const qint64 sale = accountWithOrder();
    pos::dlgEditarOrden* d = editOrders(sale);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->list()->topLevelItemCount(), 2);
    // After saving, the dialog may be deleted or just hidden; the guarded pointer lets the check
    // below accept either.
    QPointer<pos::dlgEditarOrden> alive(d);
    click(*d, "btnOK");
    settle();
    EXPECT_TRUE(!alive || !alive->isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden")), 2);
    // The other terminal can take the sale, so saving without changes released the lock too.
    EXPECT_TRUE(lockedByAnother(sale)) << "the editing gave the sale back";
}

TEST_F(WaiterOrdersDbTest, MovingAllLinesAsksOnceAndHoldsTheIdleCountWhileTheTableIsChosen)
{
    const qint64 sale = accountWithOrder();
    // The destination is an open account of its own on another table, so the lines have somewhere
    // to go.
    const qint64 target = openTable(QStringLiteral("S4"));
    setting("POSVAR", "tmCambiarMover", "-1");
    terminal->waiters().CargarCapitan(Capitan);
    pos::dlgEditarOrden* d = editOrders(sale);
    ASSERT_TRUE(d);
    atTheTables();
    {
        ScriptedDialogs dialogs;
        // The handler plays the waiter while the move dialog is open, so it has to be in place
        // before the button is clicked.
        dialogs.expectDialog(QStringLiteral("dlgMoverOrden"), [&](QDialog& m) {
            EXPECT_TRUE(app->gModalDialogOpen);
            // However long the waiter takes, the terminal stays.
            for (int i = 0; i < 10; ++i)
                terminal->TickInactividad();
            EXPECT_FALSE(terminal->forms().visible(FloorForm::WaiterList));
            auto* list = m.findChild<QListWidget*>(QStringLiteral("lstmesa"));
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("S4"), Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (!found.isEmpty()) {
                list->setCurrentItem(found.first());
                found.first()->setSelected(true);
            }
            click(m, "btnOK");
            return m.result();
        });
        click(*d, "btnMoverTodo");
    }
    EXPECT_FALSE(app->gModalDialogOpen);
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM DOrden d INNER JOIN Orden o ON o.Sys_PK = "
                                         "d.FK_Orden_Detalle WHERE o.IVenta = ?");
    // Both lines now belong to orders of the target sale and none is left on the first, so they
    // were moved and not copied.
    EXPECT_EQ(number(lines, {target}), 2);
    EXPECT_EQ(number(lines, {sale}), 0);
    ScriptedMessages messages;
    // Every line has left the account, so closing the editing dialog raises this question about
    // the empty account. No declines it.
    messages.expectMessage(ui::Answer::No, QStringLiteral("La cuenta actual ya no contiene ninguna orden."));
    click(*d, "btnCancel");
}

TEST_F(WaiterOrdersDbTest, CancelAllIsGatedTheOtherChoicesAndTheTimeOutAreNot)
{
    setting("POSVAR", "tmCambiarTodo", "0");
    const qint64 sale = accountWithOrder();
    pos::cAppLogic& logic = *app->gAppLogic();
    // Option 3 shows the dialog with the choices. The given function acts on it while it is open,
    // and the value returned is that of CancelarTicket, not of the dialog.
    auto choose = [&](const std::function<void(pos::dlgCancelar&)>& act) {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgCancelar"), [&](QDialog& d) {
            act(static_cast<pos::dlgCancelar&>(d));
            return d.result();
        });
        return logic.CancelarTicket(sale, &tables, QStringLiteral("ActualizarTodo"), 3, QString(), true, true, true,
                                    QString(), QString());
    };

    // Refused: the dialog stays; the time-out then closes it with 4.
    int opt = -1;
    EXPECT_FALSE(choose([&](pos::dlgCancelar& d) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, kDenied);
        click(d, "btn0");
        EXPECT_TRUE(d.isVisible());
        // The dialog's time-out was set to 2 in SetUp. Five ticks are more than enough, and the
        // bound ends the loop if it never closes.
        for (int i = 0; i < 5 && d.isVisible(); ++i)
            d.tick();
        EXPECT_FALSE(d.isVisible());
        opt = d.Opt;
    }));
    EXPECT_EQ(opt, 4);
    // Neither the refusal nor the time-out touched the account: it is still in state 1.
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);

    // "Modificar orden" needs no permission: the editing dialog opens.
    EXPECT_TRUE(choose([&](pos::dlgCancelar& d) { click(d, "btn1"); }));
    pos::dlgEditarOrden* editing = nullptr;
    // editOrders() would open the editing dialog itself; here the choice in the first dialog must
    // have opened it, so it is only searched for.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<pos::dlgEditarOrden*>(w); e && e->isVisible())
            editing = e;
    ASSERT_TRUE(editing);
    // Closed before the account is cancelled below, so that the editing no longer occupies the
    // sale.
    click(*editing, "btnCancel");
    settle();

    // A captain, with captains only: asked, and Yes cancels the account.
    setting("POSVAR", "tmCambiarTodo", "-1");
    terminal->waiters().CargarCapitan(Capitan);
    EXPECT_TRUE(choose([&](pos::dlgCancelar& d) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"));
        click(d, "btn0");
    })) << logic.LastErrDescrip.toStdString();
    // The cancelled account stays in the table with state 99.
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 99);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 4"), {sale}), 0);
    // The order's row still exists, so the 0 above means that it was marked with status 4 and not
    // that it was deleted.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 1);
}

} // namespace

#include "WaiterOrdersTest.moc"
