/*
 * Runs the order-taking dialog against a test database and the sale logic. openTable() creates a
 * sale, open() puts its key and the names of the confirm and cancel operations into a request, and
 * OpenOrderDialog locks the sale and shows the dialog. cmdAceptar then runs the confirm: success
 * writes and prints the order, frees the lock and hides the dialog, while failure keeps the
 * dialog, its lines and the lock. The lock is the workstation name in Venta.Sys_Info, which
 * holder() reads. The host's callbacks count reconnects and program ends, so a test can tell which
 * way a failure was handled.
 */
#include "pos/shared/sale/screens/dlgComanda.h"

#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace sale_tests;

namespace {

// A sale-logic object with one more confirm: it counts its runs and, when
// told, deletes the sale so that its total can no longer be read.
class CountingLogic : public pos::cAppLogic
{
    Q_OBJECT
public:
    // The dialog knows the confirm only by the name in the request, so the method has to be
    // Q_INVOKABLE, and the class needs Q_OBJECT and the moc include at the end.
    Q_INVOKABLE bool ConfirmarYBorrar()
    {
        ++runs;
        // The delete comes before the result is returned, so the confirm can report success for a
        // sale that is already gone. A key of 0 deletes nothing.
        if (dropSale)
            objects().DataAccess->Execute(QStringLiteral("DELETE FROM Venta WHERE Sys_PK = ?"), {dropSale});
        return result;
    }
    int runs = 0;
    qint64 dropSale = 0;
    bool result = true;
};

class OrderDialogDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so without this
        // check the code below would go on with a connection that may not be open.
        if (HasFatalFailure())
            return;
        // The library context is one shared instance; it is reset before and after each test so
        // that nothing carries over.
        fingerkit::LibraryContext::instance().reset();
        world = std::make_unique<SaleWorld>(cnn());
        world->logic.registerScreen(&tables);
        salesRules.SetConnection(&cnn());
        pos::OrderDialogHost host;
        host.connection = &cnn();
        host.rules = world->logic.TlvnBLogic();
        host.salesRules = &salesRules;
        // The dialog writes through this pointer: false while an order is being taken, true again
        // once it ends. The host points into the fixture, so the dialog must not outlive it.
        host.keepCommandFocus = &keepFocus;
        host.debugMode = [this] { return debugMode; };
        host.reconnect = [this] {
            ++reconnects;
            return cnn().Reconnect();
        };
        host.endProgram = [this] { ++ends; };
        dialog = std::make_unique<pos::dlgComanda>(host);
    }
    void TearDown() override
    {
        // The dialog goes first because destroying it during an order releases the sale's lock,
        // which needs the database still in place.
        dialog.reset();
        fingerkit::LibraryContext::instance().reset();
        RestaurantDatabaseTest::TearDown();
    }

    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        // A result of -1 means that no value came back, so it cannot be mistaken for a count of 0.
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    QString holder(qint64 sale)
    {
        // NULL and an empty text both read as unlocked. The "?" means that no sale row could be
        // read, so a deleted sale does not pass for an unlocked one.
        const std::optional<QVariant> v =
            cnn().scalar(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale});
        return v ? v->toString() : QStringLiteral("?");
    }
    qint64 openTable(const QString& name)
    {
        qint64 customer = 0;
        return world->logic.AbrirMesa(name, Mesero, customer, 2, QString());
    }
    bool open(pos::cAppLogic& logic, qint64 sale, const QString& confirm = QString::fromLatin1(
                                                       pos::sale::ops::SMActualizarCuentaMesa))
    {
        pos::OrderDialogRequest r;
        r.saleKey = sale;
        r.waiter = Mesero;
        r.confirm = confirm;
        r.cancel = QString::fromLatin1(pos::sale::ops::SMComandaCancelada);
        r.table = QStringLiteral("5");
        r.guests = 2;
        r.tableCaption = QStringLiteral("Servicio a mesas ");
        return pos::OpenOrderDialog(logic, *dialog, r);
    }
    // The dialog on table 5 running CountingLogic's confirm.
    qint64 openWith(CountingLogic& logic)
    {
        // This logic takes over the setup, objects and settings of the world's logic, so it can
        // work on the sale that openTable() creates there. The workstation name caja1 is the one
        // the lock is held under.
        logic.setSaleSetup(world->logic.sale);
        logic.SetObjects(world->logic.objects());
        logic.Settings = world->logic.Settings;
        logic.TlvnBLogic()->SetObjects(&cnn(), nullptr, QStringLiteral("caja1"));
        const qint64 sale = openTable(QStringLiteral("5"));
        EXPECT_TRUE(open(logic, sale, QStringLiteral("ConfirmarYBorrar")));
        return sale;
    }
    void add(qint64 product, qint64 centre, qint64 price)
    {
        // The line goes straight into the collection, past the product buttons, so the total has
        // to be brought up to date by hand.
        dialog->control()->ComandaCol()->Add(item(product, centre, 1, price));
        dialog->control()->ActualizarTotal();
    }
    void click(const char* name)
    {
        auto* button = testing_support::child<widgets::TouchButton>(*dialog->control(), name);
        // ASSERT_TRUE returns from this helper only; after a missing button the calling test still
        // runs on.
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<SaleWorld> world;
    salesrules::SalesRules salesRules;
    RecordingScreen tables{pos::sale::screens::TableService};
    std::unique_ptr<pos::dlgComanda> dialog;
    bool keepFocus = true;
    int debugMode = 0;
    int reconnects = 0;
    int ends = 0;
};

TEST_F(OrderDialogDbTest, ConfirmedTableOrderIsWrittenPrintedAndUnlocked)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_TRUE(open(world->logic, sale));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Servicio a mesas | Mesa: 5 | Personas: 2"));
    EXPECT_EQ(holder(sale), QStringLiteral("caja1"));
    EXPECT_FALSE(keepFocus);

    // The order-taking dialog does not close.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());

    // The two lines go to different centres, so the order is split: two Orden rows and two
    // printouts.
    add(Tacos, Cocina, 85);
    add(Refresco, Barra, 25);
    click("cmdAceptar");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(keepFocus);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), 2);
    EXPECT_EQ(world->printed.size(), 2u);
    EXPECT_EQ(holder(sale), QString());
    EXPECT_TRUE(tables.calls.contains(QStringLiteral("ActualizarTodo")));
}

TEST_F(OrderDialogDbTest, FailedOrderStaysInTheDialogWithTheSaleLocked)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_TRUE(open(world->logic, sale));
    // Product 9999 makes the confirm fail. The second line is good, yet no Orden row may remain
    // for it: the order is written whole or not at all.
    add(9999, Cocina, 85);
    add(Refresco, Barra, 25);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok);
        click("cmdAceptar");
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.texts().first(), world->logic.TlvnBLogic()->LastErrDescrip);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->takingOrder());
    EXPECT_EQ(dialog->control()->ComandaCol()->Count(), 2);
    EXPECT_EQ(holder(sale), QStringLiteral("caja1"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    EXPECT_TRUE(world->printed.empty());

    // The retry with the order mended writes it once.
    dialog->control()->ComandaCol()->Remove(1);
    // Remove(1) took out the 9999 line, which was the first, since the collection counts from 1.
    // The counts of 2 below also show that the failed attempt left no rows behind.
    add(Tacos, Cocina, 85);
    click("cmdAceptar");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta")), 2);
    EXPECT_EQ(holder(sale), QString());
}

TEST_F(OrderDialogDbTest, CancelWritesNothingAndReleasesTheLock)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_TRUE(open(world->logic, sale));
    add(Tacos, Cocina, 85);
    click("cmdCancelar");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden")), 0);
    EXPECT_EQ(holder(sale), QString());
    EXPECT_EQ(tables.calls,
              (QStringList{QStringLiteral("ActualizarTodo"), QStringLiteral("show"), QStringLiteral("raise")}))
        << "the tables are read again when the order is dropped";
}

TEST_F(OrderDialogDbTest, ADialogDestroyedWhileTakingTheOrderReleasesTheLock)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_TRUE(open(world->logic, sale));
    ASSERT_EQ(holder(sale), QStringLiteral("caja1"));
    // Neither confirm nor cancel has run, so the destructor has to free the lock and give the
    // focus switch back.
    dialog.reset();
    EXPECT_EQ(holder(sale), QString());
    EXPECT_TRUE(keepFocus);
}

TEST_F(OrderDialogDbTest, RefusalsOfTheOpening)
{
    const qint64 sale = openTable(QStringLiteral("5"));
    ScriptedMessages messages;
    // Status 2 is a closed sale, and the request refuses it because refuseClosed is set.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {sale}));
    pos::OrderDialogRequest r;
    r.saleKey = sale;
    r.refuseClosed = true;
    r.confirm = QStringLiteral("CRActualizarVenta");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede continuar porque la venta se encuentra cerrada."));
    EXPECT_FALSE(pos::OpenOrderDialog(world->logic, *dialog, r));
    EXPECT_EQ(holder(sale), QString());

    // A sale whose customer row is gone: refused with the reason, lock
    // released.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 1, ICliente = NULL "
                                             "WHERE Sys_PK = ?"),
                              {sale}));
    // The status is back at 1, so the check for a closed sale passes and the missing customer is
    // reached.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("No se puede comandar porque la cuenta no tiene un cliente asignado."));
    EXPECT_FALSE(pos::OpenOrderDialog(world->logic, *dialog, r));
    EXPECT_EQ(holder(sale), QString());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(OrderDialogDbTest, FalseWithoutTextShowsNothingAndZeroTotalIsNoFailure)
{
    CountingLogic logic;
    const qint64 sale = openWith(logic);
    ASSERT_GT(sale, 0);
    add(Tacos, Cocina, 0);
    logic.result = false;
    click("cmdAceptar");  // a message would fail the test: none is scripted
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(logic.runs, 1);

    // The sale's total is 0: it is read, not taken for a failure.
    logic.result = true;
    click("cmdAceptar");
    EXPECT_EQ(logic.runs, 2);
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(OrderDialogDbTest, UnreadableTotalEndsTheProgramWithoutRunningTheConfirmAgain)
{
    CountingLogic logic;
    const qint64 sale = openWith(logic);
    // The confirm itself returns true, but the total can't be read after it. The dialog reconnects
    // once and then ends the program; it does not repeat the confirm, which may already have
    // written the order.
    logic.dropSale = sale;
    add(Tacos, Cocina, 85);
    ScriptedMessages messages;
    // The sale is gone: it has no lock to give back, and no message says so.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al actualizar detalle de la venta del intento 1, la conexión no es "
                                          "confiable. La aplicación se cerrará."));
    click("cmdAceptar");
    EXPECT_EQ(logic.runs, 1);
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(OrderDialogDbTest, TypedCodesAreSearchedLiterallyAndSkipDisabledProducts)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar1 = ? WHERE Sys_PK = ?"),
                              {QStringLiteral("75%01"), Tacos}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CodBar2 = ?, uf_inhabilitado = 1 WHERE Sys_PK = ?"),
                              {QStringLiteral("O'X_9"), Refresco}));
    const qint64 sale = openTable(QStringLiteral("5"));
    ASSERT_TRUE(open(world->logic, sale));
    // Tacos taken into the order (a second one may join the first line).
    const auto lines = [this] {
        double tacos = 0;
        for (const auto& line : *dialog->control()->ComandaCol())
            if (line->PKProducto == Tacos)
                tacos += line->ImporteBase().Cantidad;
        return int(tacos);
    };

    struct Case
    {
        const char* text;
        int added;
    };
    // The typed text is looked for inside the codes, with % and _ taken as plain characters. "5%0"
    // occurs in 75%01 and adds one taco; "5_0" does not, though as a pattern it would match there.
    // The lone quote must not break the query, and blanks search for nothing.
    for (const Case& c : {Case{"O'X_9", 0}, Case{"'", 0}, Case{"_", 0}, Case{"5_0", 0}, Case{"5%0", 1}, Case{"%", 1},
                          Case{"   ", 0}}) {
        SCOPED_TRACE(c.text);
        const int before = lines();
        dialog->EjecutarComando(QString::fromUtf8(c.text));
        EXPECT_EQ(lines() - before, c.added);
    }
    click("cmdCancelar");
}

} // namespace

#include "dlgComandaTest.moc"
