/*
 * Drives the counter screen through its buttons, keys and dialogs and checks both the widgets and
 * the rows they leave. The base fixture opens the counter from the home screen and, unless the
 * real routines are asked for, replaces payment and cancellation with fakes that record the call
 * and update the sale. The usual path is a new sale, the order dialog, the payment choice, the
 * payment panel and the charge; derived fixtures put the order before the customer or restart the
 * program in the middle. Settings that choose the path are written before the counter is opened,
 * and expected messages and dialogs before the click that raises them.
 */
#include "pos/shared/forms/FormKit.h"
#include "pos/tillfront/tests/CashierWorld.h"

#include "pos/tillfront/frmFastFood.h"

#include "pos/shared/devices/CashDrawer.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/Vb.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/testing/ScriptedDialogs.h"
#include "libs/cashdrop/Screens.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// Closes the ticket search the cancellation key opened; false when none is
// on view.
bool closeTicketSearch()
{
    // The search is a window of its own and not a child of the counter, so it is looked for among
    // the application's top-level widgets. The result is that of close(), which is false too if
    // the window refuses.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmBuscarTicket") && w->isVisible())
            return w->close();
    }
    return false;
}

using sale_tests::Barra;
using sale_tests::Cocina;
using sale_tests::Refresco;
using sale_tests::Tacos;

// The price is in whole currency units: two at 30 and one at 20 make the 80 that the tests compare
// with Currency::fromUnits(80).
std::shared_ptr<fingerkit::cItemAB> line(qint64 product, qint64 centre, double quantity, qint64 price)
{
    return sale_tests::item(product, centre, quantity, price);
}

// What the fake payment routines were asked.
struct PaymentCall
{
    // The fake fills this with a braced list, so the order of the fields is part of its use. cards
    // tells just whether a list of cards was passed, not what was in it.
    qint64 sale = 0;
    Currency total, cash, change;
    bool courtesy = false, processed = false, invoice = false, transaction = false;
    bool cards = false;
};

// The counter of the cashier program on the sample restaurant, opened from
// the home screen by the administrator. The payment routines and the
// cancellation are fakes that write what the real ones would to the sale.
class CounterDbTest : public cashier_tests::WorkdayDbTest
{
protected:
    void SetUp() override
    {
        WorkdayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        node("QJCT112", "1");  // sale defaults 1: customer 1
        // Together with the default customer this skips the customer search, so the new-sale
        // button makes the sale at once. Without a default customer the search shows even with
        // this on, as a test below checks.
        node("QJCT210", "1");
        settings::AppVars vars;
        vars.SetConnection(&cnn());
        // Collection is off unless a test calls enableCashDrop; otherwise a cash charge could stop
        // at a lock screen that the test does not expect.
        ASSERT_TRUE(vars.Set(QStringLiteral("gvar_HabilitarCashdrop"), 0));
    }
    void TearDown() override
    {
        // TearDown runs even when the set-up stopped early, and then pos may be empty.
        if (pos)
            pos->gAppLogic()->LastErrDescrip.clear();
        WorkdayDbTest::TearDown();
    }

    // The assertion ends this helper alone: a setting that cannot be stored marks the test as
    // failed, but its remaining steps still run.
    void node(const char* key, const char* value, const char* section = "NodeVars")
    {
        settings::NodeVars vars;
        ASSERT_TRUE(vars.Set(QStringLiteral("Tolvena"), QString::fromLatin1(section), QString::fromLatin1(key),
                             QString::fromLatin1(value)));
    }

    // Logs in, opens the session and the counter from the home screen; the
    // payment routines and the cancellation are the fakes unless `real`.
    tillfront::frmFastFood* openCounter(bool real = false)
    {
        openSession(QStringLiteral("admin"));
        // The fakes are set on shell, so they come after the session is open, and before the click
        // that makes the counter from it.
        if (!real)
            useFakes();
        // Callers get a null pointer and stop with ASSERT_TRUE(f) instead of going through a
        // missing home screen.
        if (!shell->homeForm())
            return nullptr;
        child<widgets::TouchButton>(*shell->homeForm(), "BtnFastFood")->click();
        QCoreApplication::processEvents();
        return shell->counterForm();
    }
    void useFakes()
    {
        shell->counterPayments.PaySale = [this](qint64 sale, Currency total, bool courtesy, const QString&,
                                                const QString&, const QDateTime&, Currency cash, Currency change,
                                                const QList<QObject*>* cards, bool processed, bool invoice, QObject*,
                                                bool transaction) {
            // Recorded before the database is touched, so a call shows in paid even if the update
            // fails.
            paid.append({sale, total, cash, change, courtesy, processed, invoice, transaction, cards != nullptr});
            // Marks the sale as charged but records no cash movement, so the drawer's content does
            // not change. A test that needs the cash wraps this routine with its own.
            return cnn().Execute(
                QStringLiteral("UPDATE Venta SET StatusFinanciero = 2, StatusAdministrativo = 3 WHERE Sys_PK = ?"),
                {sale});
        };
        shell->counterPayments.CancelarTicket = [this](qint64 sale, QObject*, const QString&, int, const QString&,
                                                       bool, bool, bool, const QString&, const QString&) {
            // Counted first, so tests can tell a cancellation that was asked for from one that was
            // stopped at the question.
            ++cancels;
            return cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"), {sale})
                && cnn().Execute(QStringLiteral("UPDATE Orden SET Status = 4 WHERE IVenta = ?"), {sale});
        };
    }
    // Returns whatever number the query selects, so the tests also read single columns such as a
    // status or a customer key with it.
    qint64 count(const char* sql, const QVariantList& values = {})
    {
        return scalar(QString::fromLatin1(sql), values).toLongLong();
    }
    QWidget* panel(tillfront::frmFastFood& f, const char* name) { return child<QWidget>(f, name); }
    widgets::TouchButton* button(QWidget& parent, const char* name) { return child<widgets::TouchButton>(parent, name); }
    void order(tillfront::frmFastFood& f, std::initializer_list<std::shared_ptr<fingerkit::cItemAB>> lines)
    {
        // Puts the lines straight into the dialog's collection, past the product buttons, and then
        // confirms. If the dialog is not on view the assertion leaves this helper only, and the
        // test goes on marked as failed.
        pos::dlgComanda* dialog = f.orderDialog();
        ASSERT_TRUE(dialog && dialog->isVisible());
        for (const auto& l : lines)
            dialog->control()->ComandaCol()->Add(l);
        // Adding to the collection from outside does not go through the buttons, so the total is
        // brought up to date by hand before the order is accepted.
        dialog->control()->ActualizarTotal();
        QTest::mouseClick(button(*dialog->control(), "cmdAceptar"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Partial collection on: at 60 in the drawer, 50 go out.
    void enableCashDrop()
    {
        // Called before the counter is opened. With the alarm at 60, a cash charge of 80 passes it
        // and brings up the lock screen, while a drawer below 60 would not.
        settings::AppVars vars;
        vars.SetConnection(&cnn());
        ASSERT_TRUE(vars.Set(QStringLiteral("gvar_HabilitarCashdrop"), 1));
        node("lvar_MontoDelEgreso", "50", "Config");
        node("lvar_MontoDeAlarma", "60", "Config");
        node("lvar_MontoMinimo", "10", "Config");
        cashdrop::installScreens();
    }

    // Filled by the fake payment alone; a test that opens the counter with the real routines finds
    // it empty and checks the database instead.
    QList<PaymentCall> paid;
    int cancels = 0;
};

// Walks the whole path once, with the order dialog, the payment panel and its cancel, the charge
// and the closing of the screen. The sale's key is followed throughout, to show that going back
// and forth never starts a second sale.
TEST_F(CounterDbTest, CustomerFirstTakesTheDefaultCustomerAndReachesThePaymentChoice)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(pos::onWholeScreen(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Comida rápida"));
    EXPECT_TRUE(child<QTextBrowser>(*f, "W")->source().toString().endsWith(QStringLiteral("HTML/Index.htm")));
    // isHidden tells whether the panel itself was hidden, whatever its parents do; isVisible would
    // be false as well when just the screen around it is not on view.
    for (const char* p : {"ctrB", "picFormaCobro", "ctrCobro"})
        EXPECT_TRUE(panel(*f, p)->isHidden()) << p;
    EXPECT_FALSE(f->busy());

    const qint64 before = count("SELECT COUNT(*) FROM Venta");
    button(*f, "btnNueva")->click();
    // The row exists before anything is ordered, so the order dialog already works on a stored
    // sale.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before + 1);
    const qint64 sale = f->currentSale();
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count("SELECT ICliente FROM Venta WHERE Sys_PK = ?", {sale}), 1);
    EXPECT_TRUE(panel(*f, "ctrB")->isHidden());
    // The counter hides while its order dialog is open and returns when the dialog is done; the
    // tests use this to tell which of the two has the turn.
    EXPECT_FALSE(f->isVisible());
    ASSERT_TRUE(f->orderDialog() && f->orderDialog()->isVisible());

    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20)});
    EXPECT_FALSE(f->orderDialog()->isVisible());
    EXPECT_TRUE(f->isVisible());
    // One Orden row for each centre: the tacos go to Cocina and the drink to Barra. Several lines
    // for one centre share a row, as the full sale further down shows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ?", {sale}), 2);
    QWidget* choice = panel(*f, "picFormaCobro");
    EXPECT_TRUE(choice->isVisible());
    // From here until the charge or the cancellation the screen counts as busy, and a busy screen
    // refuses to close.
    EXPECT_TRUE(f->busy());
    EXPECT_EQ(child<widgets::CaptionBand>(*choice, "ShortcutCaption1")->text(), QStringLiteral("Forma de cobro"));
    EXPECT_EQ(button(*choice, "btnNota")->text(), QStringLiteral("Cobrar"));
    EXPECT_EQ(button(*choice, "btnFacturar")->text(), QStringLiteral("Facturar"));
    EXPECT_EQ(button(*choice, "btnCancel")->text(), QStringLiteral("Cancelar venta"));

    // Busy: the screen refuses to close.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());

    // The payment panel and its cancel, back to the choice of the same sale.
    button(*choice, "btnNota")->click();
    auto* cobro = child<fingerkit::ctrCobro>(*f, "ctrCobro");
    EXPECT_TRUE(cobro->isVisible());
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(cobro->Sys_PKVenta(), sale);
    // 2 x 30 + 1 x 20 = 80.
    EXPECT_EQ(cobro->totalToCharge().raw(), Currency::fromUnits(80).raw());
    button(*cobro, "btnCancel")->click();
    EXPECT_TRUE(cobro->isHidden());
    EXPECT_TRUE(choice->isVisible());
    EXPECT_EQ(f->currentSale(), sale);

    // Cash: charged as processed through the payment routine; the sale ends.
    button(*choice, "btnNota")->click();
    // No cash was typed, so the amount the panel proposes is taken: the full 80, which leaves no
    // change.
    button(*cobro, "btnOK")->click();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].sale, sale);
    EXPECT_EQ(paid[0].total.raw(), Currency::fromUnits(80).raw());
    EXPECT_EQ(paid[0].cash.raw(), Currency::fromUnits(80).raw());
    EXPECT_FALSE(paid[0].courtesy);
    EXPECT_TRUE(paid[0].processed && paid[0].transaction && paid[0].cards);
    EXPECT_FALSE(paid[0].invoice);
    EXPECT_TRUE(cobro->isHidden());
    EXPECT_FALSE(f->busy());
    // This status comes from the fake's UPDATE, so it shows that the routine ran for this sale,
    // not how a real charge writes it.
    EXPECT_EQ(count("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?", {sale}), 2);
    // QJCT209 off: no new sale starts.
    EXPECT_FALSE(f->orderDialog()->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before + 1);

    // Idle again: the screen closes and the home screen comes back.
    button(*f, "btnCloseFastFood")->click();
    // The closed screen is deleted through a deferred event, which is delivered here by hand. From
    // this point f no longer points to a form and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->counterForm(), nullptr);
    EXPECT_TRUE(shell->homeForm()->isVisible());
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(quits, 0);
}

// The charge of 80 takes the drawer past the alarm of 60, so after the payment the lock screen
// appears and the partial collection is recorded and printed.
TEST_F(CounterDbTest, ACashPaymentThatFillsTheDrawerPrintsThePartialCashOut)
{
    enableCashDrop();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    // The payment puts the cash in the drawer, as charging does.
    const auto pay = shell->counterPayments.PaySale;
    // The form has its own payments, so the routine is replaced there. The fake was copied into
    // pay first, and the new routine still ends by calling it.
    f->payments.PaySale = [&](qint64 sale, Currency total, bool courtesy, const QString& notes, const QString& ref,
                              const QDateTime& date, Currency cash, Currency change, const QList<QObject*>* cards,
                              bool processed, bool invoice, QObject* folio, bool tx) {
        cashrules::Movement in;
        in.reference = QStringLiteral("V%1").arg(sale);
        in.concepto = QStringLiteral("Cobro de documento");
        in.currency = 1;
        in.amount = total;
        in.category = 1;
        in.documentType = 6;
        // The cash goes in before the sale is marked as paid, and a refused movement stops there
        // because && skips the payment.
        return shell->cash().Ingreso(shell->cash().CorteActual(), in)
            && pay(sale, total, courtesy, notes, ref, date, cash, change, cards, processed, invoice, folio, tx);
    };
    button(*f, "btnNueva")->click();
    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20)});
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    // Registered before the click on btnOK because the lock screen runs inside that click; the
    // handler has to be waiting to press its button.
    dialogs.expectDialog(QStringLiteral("frmLockScreen"), [](QDialog& d) {
        QTest::mouseClick(child<QPushButton>(d, "btnAceptar"), Qt::LeftButton);
        return d.result();
    });
    button(*child<fingerkit::ctrCobro>(*f, "ctrCobro"), "btnOK")->click();
    ASSERT_EQ(paid.size(), 1);
    // The newest movement that is not an income, which is the collection just made; a value of 0
    // would mean that none was recorded.
    const qint64 drop = count("SELECT MAX(Sys_PK) FROM MovCaja WHERE Ingreso = 0");
    ASSERT_GT(drop, 0);
    // The joined list equals this single key with no comma, so exactly one receipt was printed and
    // it belongs to this movement.
    EXPECT_EQ(script("egresos.join(',')"), QString::number(drop));
    EXPECT_FALSE(f->busy());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CounterDbTest, ACourtesyOrAnotherFormEndsTheSaleWithoutTheCashCheckAndAFailedOneStays)
{
    // The drawer already holds more than the alarm: a cash payment would
    // stop at the lock screen, a courtesy or a credit never asks.
    enableCashDrop();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    cashrules::Movement in;
    in.reference = QStringLiteral("fondo");
    in.currency = 1;
    in.amount = Currency::fromUnits(500);
    in.category = 1;
    // 500 is far above the alarm of 60, so any check of the drawer in this test would open the
    // lock screen, for which no dialog is expected.
    ASSERT_TRUE(shell->cash().Ingreso(shell->cash().CorteActual(), in));
    // The arguments of a payment by another form. Refused calls are kept too, so the list holds
    // every attempt in the order it was made.
    struct Other
    {
        qint64 sale;
        int credit;
        bool processed, invoice;
        int form;
        QString reference;
    };
    QList<Other> others;
    // Starts by refusing, so the credit attempt fails; it is switched to true later to let the
    // same sale be paid another way.
    bool otherWorks = false;
    f->payments.PayByOtherForm = [&](qint64 sale, int credit, bool processed, bool invoice, QObject*,
                                     const pos::OtherPayment& other) {
        others.append({sale, credit, processed, invoice, other.form, other.reference});
        return otherWorks;
    };
    auto* cobro = child<fingerkit::ctrCobro>(*f, "ctrCobro");
    // Brings a new sale of 30 as far as the payment panel and returns its key, so that each part
    // of the test starts from the same point.
    const auto charge = [&] {
        button(*f, "btnNueva")->click();
        order(*f, {line(Tacos, Cocina, 1, 30)});
        button(*panel(*f, "picFormaCobro"), "btnNota")->click();
        return f->currentSale();
    };

    const qint64 first = charge();
    button(*cobro, "btnFree")->click();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].sale, first);
    EXPECT_TRUE(paid[0].courtesy && paid[0].processed && paid[0].transaction);
    // A courtesy passes no list of cards and a cash amount of 0, while the ordinary cash charge in
    // the first test passes a list of cards.
    EXPECT_FALSE(paid[0].cards || paid[0].invoice);
    EXPECT_EQ(paid[0].cash.raw(), 0);
    EXPECT_TRUE(cobro->isHidden());
    EXPECT_FALSE(f->busy());

    // A payment routine that refuses keeps the payment panel.
    const qint64 second = charge();
    button(*cobro, "btnCredit")->click();
    // The panel stays because the routine returned false. The sale is still the same one, so the
    // cashier can choose another way to pay it.
    EXPECT_TRUE(cobro->isVisible());
    EXPECT_TRUE(f->busy());
    otherWorks = true;
    // Another form: the cashier picks it and types its reference first.
    button(*cobro, "btnOtro")->click();
    button(*cobro, "optCheque")->click();
    QTest::keyClicks(child<QLineEdit>(*cobro, "txtRefOtra"), QStringLiteral("CH-12"));
    button(*cobro, "btnOtroOK")->click();
    // The refused credit and the accepted cheque. The credit argument is 1 for the first and 0 for
    // the second, which is how the routine tells them apart.
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others[0].sale, second);
    EXPECT_EQ(others[0].credit, 1);
    EXPECT_EQ(others[1].credit, 0);
    EXPECT_TRUE(others[1].processed);
    EXPECT_FALSE(others[1].invoice);
    EXPECT_EQ(others[1].form, 4);
    EXPECT_EQ(others[1].reference, QStringLiteral("CH-12"));
    EXPECT_TRUE(cobro->isHidden());
    EXPECT_FALSE(f->busy());
    EXPECT_TRUE(messages.allConsumed());
}

// Uses the real payment routine from end to end, so the sale, the cash, the stock and the ticket
// checked below are those the program itself writes.
TEST_F(CounterDbTest, AFullCounterSaleLeavesItsSaleOrdersLinesCashAndStock)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter(true);
    ASSERT_TRUE(f);
    const auto stock = [this](qint64 product) {
        return scalar(QStringLiteral("SELECT Existencia FROM Existencias WHERE FK_Producto_IExistencias = ? AND "
                                     "IAlmacen = 1"),
                      {product})
            .toDouble();
    };
    // Read before the sale, because the sample data's stock is not a number this test should
    // depend on; just the difference of one is checked.
    const double colas = stock(Refresco);
    button(*f, "btnNueva")->click();
    const qint64 sale = f->currentSale();
    ASSERT_GT(sale, 0);
    // The tacos appear twice on purpose: 2 x 30 + 1 x 20 + 1 x 30 = 110, in three lines but for
    // two centres.
    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20), line(Tacos, Cocina, 1, 30)});
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    auto* cobro = child<fingerkit::ctrCobro>(*f, "ctrCobro");
    ASSERT_TRUE(cobro->isVisible());
    EXPECT_EQ(cobro->totalToCharge().raw(), Currency::fromUnits(110).raw());
    button(*cobro, "btnOK")->click();
    EXPECT_TRUE(cobro->isHidden());
    EXPECT_FALSE(f->busy());

    std::optional<db::Recordset> v = cnn().OpenRecordset(QStringLiteral("SELECT * FROM Venta WHERE Sys_PK = ?"), {sale});
    ASSERT_TRUE(v && v->hasRow());
    EXPECT_EQ(v->value(QStringLiteral("StatusAdministrativo")).toInt(), 3);
    EXPECT_EQ(v->value(QStringLiteral("StatusFinanciero")).toInt(), 2);
    EXPECT_EQ(v->value(QStringLiteral("ICliente")).toLongLong(), 1);
    EXPECT_EQ(v->value(QStringLiteral("ICorte")).toLongLong(), shell->cash().currentCutKey());
    // The sale names the cash movement that paid it. Following that key ties the 110 in the drawer
    // to this sale and not to some other income.
    const qint64 movement = v->value(QStringLiteral("IMovCaja")).toLongLong();
    ASSERT_GT(movement, 0);
    std::optional<db::Recordset> m =
        cnn().OpenRecordset(QStringLiteral("SELECT Efectivo FROM MovCaja WHERE Sys_PK = ?"), {movement});
    ASSERT_TRUE(m && m->hasRow());
    EXPECT_EQ(m->field(QStringLiteral("Efectivo")).asCurrency(), Currency::fromUnits(110));
    // Three lines give two rows, because both taco lines go to the same centre; the lines
    // themselves are counted in DOrden below.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ?", {sale}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 3", {sale}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DOrden d INNER JOIN Orden o ON d.FK_Orden_Detalle = o.Sys_PK "
                    "WHERE o.IVenta = ?",
                    {sale}),
              3);
    // Two products were sold, so there are at least two rows; the bound leaves open whether the
    // two taco lines are kept apart or added together.
    EXPECT_GE(count("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?", {sale}), 2);
    EXPECT_DOUBLE_EQ(stock(Refresco), colas - 1);
    EXPECT_GE(count("SELECT COUNT(*) FROM Cardex WHERE IVenta = ?", {sale}), 1);
    EXPECT_EQ(script("tickets.length"), QStringLiteral("1"));
    // The space after the key matters: without it a ticket for sale 123 would also pass as one for
    // sale 12.
    EXPECT_TRUE(script("tickets[0]").startsWith(QString::number(sale) + QLatin1Char(' ')));
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(quits, 0);
}

// The counterpart of the fake cancellation: here the program's own logic must write the same
// statuses and, with the audit log on, a note naming the cashier and the sale's reference.
TEST_F(CounterDbTest, CancellingThroughTheSaleLogicCancelsTheSaleAndItsOrdersAndLogsIt)
{
    settings::AppVars vars;
    vars.SetConnection(&cnn());
    ASSERT_TRUE(vars.Set(QStringLiteral("gvar_regauditrail"), 1));
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter(true);
    ASSERT_TRUE(f);
    button(*f, "btnNueva")->click();
    const qint64 sale = f->currentSale();
    order(*f, {line(Tacos, Cocina, 1, 30), line(Refresco, Barra, 1, 20)});
    // Read before the cancellation, so the expected note does not depend on what cancelling does
    // to the row.
    const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*panel(*f, "picFormaCobro"), "btnCancel")->click();
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {sale}), 99);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status = 4", {sale}), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM ut_registro_transaccion WHERE Clave = ? AND Tipo = 4"), {sale})
                  .toString(),
              QStringLiteral("Cajero: C01 - Cajero de prueba - Cancelación de la venta con referencia %1.").arg(reference));
    EXPECT_TRUE(panel(*f, "picFormaCobro")->isHidden());
    EXPECT_FALSE(f->busy());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CounterDbTest, WithoutADefaultCustomerTheSearchShowsEvenWithQJCT210)
{
    // Replaces the 1 stored by the fixture, and does so before the counter is opened.
    node("QJCT112", "0");
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    const qint64 before = count("SELECT COUNT(*) FROM Venta");
    button(*f, "btnNueva")->click();
    auto* search = child<fingerkit::ctrTlvnBuscar>(*f, "ctrB");
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(f->busy());
    EXPECT_TRUE(search->AlwaysShowResult);
    EXPECT_FALSE(search->EditAfterFind);
    // The search covers the full width from the top and leaves a strip of 600 twips free at the
    // foot of the screen, the same height the payment panels leave.
    EXPECT_EQ(search->geometry(), QRect(0, 0, f->width(), f->height() - vb::TwipsToPixels(600)));
    EXPECT_FALSE(f->close());
    button(*search, "btnCancelDefault")->click();
    EXPECT_TRUE(search->isHidden());
    EXPECT_FALSE(f->busy());
    // Cancelling the search leaves the count as it was: in this flow the sale is made when a
    // customer is known, not when the button is pressed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before);
    EXPECT_TRUE(messages.allConsumed());
}

// The counter with the order taken first and the customer asked for afterwards. The sale is then
// made when the order is confirmed, not when the new-sale button is pressed.
class OrderFirstDbTest : public CounterDbTest
{
protected:
    void SetUp() override
    {
        CounterDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Written after the base set-up, which stores a 1 for QJCT210; in the other order that
        // value would win and the customer step would be skipped.
        node("QJCT202", "0");
        node("QJCT210", "0");
    }
};

TEST_F(OrderFirstDbTest, TheConfirmedOrderIsSavedWithItsSaleAndTheCustomerStepNamesItsCustomer)
{
    // The sample default is customer 1. A second one is needed so that the change of customer on
    // the stored sale can be seen.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"),
                              {2, QStringLiteral("C2"), QStringLiteral("María Hernández")}));
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    const qint64 before = count("SELECT COUNT(*) FROM Venta");
    auto* search = child<fingerkit::ctrTlvnBuscar>(*f, "ctrB");

    // The order dialog cancelled: there is no sale to cancel.
    button(*f, "btnNueva")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before);
    // Nothing was confirmed, so the key is still 0 and the cancel step answers with this message
    // without calling the routine, as cancels staying at 0 shows.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se ha indicado la clave de venta."));
    QTest::mouseClick(button(*f->orderDialog()->control(), "cmdCancelar"), Qt::LeftButton);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(f->isVisible());

    // Confirmed, the order is in the database with its sale before any
    // customer is chosen (for the default customer, at whose prices it was
    // taken); the chosen customer then becomes the sale's.
    button(*f, "btnNueva")->click();
    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20)});
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(search->isVisible());
    // The counter keeps the confirmed lines while the customer is being chosen and lets go of them
    // once the choice is made or the sale is dropped.
    ASSERT_TRUE(f->ComandaCol);
    EXPECT_EQ(f->ComandaCol->Count(), 2);
    const qint64 sale = f->currentSale();
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ?", {sale}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?", {sale}), 2);
    // The sale is already complete for customer 1, so a program that ended at this moment would
    // leave a sale that can be charged.
    EXPECT_EQ(count("SELECT ICliente FROM Venta WHERE Sys_PK = ?", {sale}), 1);
    // Raises the search's own signal in place of typing and picking. The counter must change the
    // stored sale, not make another, so the count below does not move.
    emit search->OnClickOK(2, QStringLiteral("C2"), QStringLiteral("María Hernández"), QStringLiteral("sin cebolla"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before + 1);
    EXPECT_EQ(count("SELECT ICliente FROM Venta WHERE Sys_PK = ?", {sale}), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale}).toString(),
              QStringLiteral("sin cebolla"));
    EXPECT_FALSE(f->ComandaCol);
    EXPECT_EQ(f->currentSale(), sale);
    EXPECT_TRUE(panel(*f, "picFormaCobro")->isVisible());
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*panel(*f, "picFormaCobro"), "btnCancel")->click();
    EXPECT_EQ(cancels, 1);

    // The customer step cancelled drops the saved order: the sale is
    // cancelled once the cashier says so; No goes back to the customer step.
    button(*f, "btnNueva")->click();
    order(*f, {line(Tacos, Cocina, 1, 30)});
    const qint64 dropped = f->currentSale();
    ASSERT_GT(dropped, sale);
    // No leaves the saved order as it is and the search on view; the cancellation counter stays at
    // 1, from the sale cancelled before.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*search, "btnCancelDefault")->click();
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(cancels, 1);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*search, "btnCancelDefault")->click();
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(f->ComandaCol);
    EXPECT_TRUE(f->NotasGenerales.isEmpty());
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {dropped}), 99);
    // Counting the orders that are not cancelled catches one left behind, which a count of the
    // cancelled ones alone would not show.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 4", {dropped}), 0);
    EXPECT_TRUE(search->isHidden());
    EXPECT_FALSE(f->busy());

    // A failing order is refused in the order dialog, which keeps it; no
    // sale is made.
    const qint64 made = count("SELECT COUNT(*) FROM Venta");
    button(*f, "btnNueva")->click();
    // This is just the beginning of the message. The length check below makes sure that a cause
    // follows it, without fixing the wording.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al guardar venta. "));
    order(*f, {line(Tacos, Cocina, 1, 30), line(987654, Cocina, 1, 30)});
    EXPECT_GT(messages.messagesSeen().last().text.size(), QStringLiteral("Error al guardar venta. ").size());
    EXPECT_TRUE(f->orderDialog()->isVisible());
    // Both lines are still there, the good one too, so the cashier can take out the bad one and
    // confirm again.
    EXPECT_EQ(f->orderDialog()->control()->ComandaCol()->Count(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), made);
    EXPECT_TRUE(search->isHidden());
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(quits, 0);
}

// A program that ends in the middle of a counter sale (killed, or left
// without a question) loses nothing the cashier confirmed, and the next
// start finds every open sale of the cash cut on the counter.
class InterruptedSaleDbTest : public CounterDbTest
{
protected:
    // The program is gone and started again; the same cashier opens the
    // counter (the same cash cut goes on).
    tillfront::frmFastFood* afterRestart(bool real = true)
    {
        // The screens of the earlier run are gone after this, so callers must replace their
        // pointer to the counter with the one returned and ask shell for the home screen again.
        restartProgram();
        if (HasFatalFailure())
            return nullptr;
        return openCounter(real);
    }
    // Each row reads as reference, customer and total joined by slashes, such as the reference
    // followed by /Público en general/$ 80.00.
    QStringList openRows(tillfront::frmFastFood& f)
    {
        return rows(child<QTreeWidget>(f, "lstAbiertas"));
    }
    QString reference(qint64 sale)
    {
        return scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    }
};

// The program ends at the earliest point where a sale exists: its row is stored, but no order has
// been confirmed. The cut, the sale and its lock all have to be taken up again after the restart.
TEST_F(InterruptedSaleDbTest, ASaleLeftWithItsOrderDialogOpenIsFoundAndFinished)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter(true);
    ASSERT_TRUE(f);
    const qint64 cut = shell->cash().currentCutKey();
    button(*f, "btnNueva")->click();
    const qint64 sale = f->currentSale();
    ASSERT_GT(sale, 0);
    // Lines in the dialog, not confirmed: they may be lost, the sale not.
    pos::dlgComanda* dialog = f->orderDialog();
    ASSERT_TRUE(dialog && dialog->takingOrder());
    // Goes into the dialog's collection and is not confirmed, so nothing of it reaches the
    // database.
    dialog->control()->ComandaCol()->Add(line(Tacos, Cocina, 5, 30));
    // The counter keeps the sale locked while it is worked on.
    const QString holder = scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    // Sys_Info carries the name of the holder. It stays in the row after the restart, and the same
    // workstation must still be let in.
    EXPECT_EQ(holder, pos->gBLogic()->holder());

    f = afterRestart();
    ASSERT_TRUE(f);
    EXPECT_EQ(shell->cash().currentCutKey(), cut);
    // The counter opens on its open sales.
    ASSERT_TRUE(panel(*f, "picAbiertas")->isVisible());
    // The total is 0.00 although five tacos were in the dialog, because unconfirmed lines are not
    // part of the sale.
    EXPECT_EQ(openRows(*f), QStringList{reference(sale) + QStringLiteral("/Público en general/$ 0.00")});

    // The lock the first program kept does not keep this workstation out:
    // more is ordered on the sale, and it is charged.
    button(*panel(*f, "picAbiertas"), "btnOrdenarAbierta")->click();
    ASSERT_TRUE(f->orderDialog() && f->orderDialog()->isVisible());
    EXPECT_EQ(f->currentSale(), sale);
    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ?", {sale}), 2);
    ASSERT_TRUE(panel(*f, "picFormaCobro")->isVisible());
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    auto* cobro = child<fingerkit::ctrCobro>(*f, "ctrCobro");
    ASSERT_TRUE(cobro->isVisible());
    // 2 x 30 + 1 x 20 = 80: the five tacos that were never confirmed do not come back into the
    // total.
    EXPECT_EQ(cobro->totalToCharge().raw(), Currency::fromUnits(80).raw());
    button(*cobro, "btnOK")->click();
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {sale}), 3);
    EXPECT_EQ(count("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?", {sale}), 2);
    EXPECT_EQ(count("SELECT ICorte FROM Venta WHERE Sys_PK = ?", {sale}), cut);
    button(*f, "btnAbiertas")->click();
    // A charged sale leaves the list, so with its one sale paid the counter has nothing open.
    EXPECT_TRUE(openRows(*f).isEmpty());
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(quits, 0);
}

TEST_F(InterruptedSaleDbTest, AnOrderConfirmedBeforeTheCustomerStepIsFoundWithItsLinesAndCanBeCharged)
{
    // Chooses the flow in which the order is stored before a customer is asked for, so that the
    // program can be ended between those two steps.
    node("QJCT202", "0");
    node("QJCT210", "0");
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter(true);
    ASSERT_TRUE(f);
    button(*f, "btnNueva")->click();
    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20)});
    // Checks that the program is really stopped at the customer step, with the order confirmed and
    // no customer chosen.
    ASSERT_TRUE(child<fingerkit::ctrTlvnBuscar>(*f, "ctrB")->isVisible());
    const qint64 sale = f->currentSale();
    ASSERT_GT(sale, 0);

    f = afterRestart();
    ASSERT_TRUE(f);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ?", {sale}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?", {sale}), 2);
    // The sale was stored for the default customer, which is why it has a name in the list
    // although the customer step was never finished.
    EXPECT_EQ(openRows(*f), QStringList{reference(sale) + QStringLiteral("/Público en general/$ 80.00")});
    button(*panel(*f, "picAbiertas"), "btnCobrarAbierta")->click();
    EXPECT_TRUE(panel(*f, "picAbiertas")->isHidden());
    // The sale goes straight to the payment choice: the interrupted customer step is not asked for
    // again.
    ASSERT_TRUE(panel(*f, "picFormaCobro")->isVisible());
    EXPECT_EQ(f->currentSale(), sale);
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    auto* cobro = child<fingerkit::ctrCobro>(*f, "ctrCobro");
    EXPECT_EQ(cobro->totalToCharge().raw(), Currency::fromUnits(80).raw());
    button(*cobro, "btnOK")->click();
    EXPECT_EQ(count("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?", {sale}), 2);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(quits, 0);
}

// Two restarts leave two open sales in the same cut. The first checks that a cancelled addition
// does not touch what was confirmed before, and the second is cancelled from the list itself.
TEST_F(InterruptedSaleDbTest, OpenSalesAreCancelledFromTheListAndAnOrderCancelledOnOneKeepsWhatItHad)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter(true);
    ASSERT_TRUE(f);
    // Two sales, each left at its payment choice by a program that ended.
    button(*f, "btnNueva")->click();
    const qint64 first = f->currentSale();
    order(*f, {line(Tacos, Cocina, 1, 30)});
    ASSERT_TRUE(panel(*f, "picFormaCobro")->isVisible());
    f = afterRestart();
    ASSERT_TRUE(f);
    // After a restart the counter opens on the list, which has to be put away before a new sale
    // can begin.
    button(*panel(*f, "picAbiertas"), "btnRegresarAbiertas")->click();
    EXPECT_TRUE(panel(*f, "picAbiertas")->isHidden());
    button(*f, "btnNueva")->click();
    const qint64 second = f->currentSale();
    ASSERT_GT(second, first);
    order(*f, {line(Refresco, Barra, 2, 20)});
    f = afterRestart();
    ASSERT_TRUE(f);
    // The older sale comes first: one taco at 30, then two drinks at 20, which make 40.
    EXPECT_EQ(openRows(*f), (QStringList{reference(first) + QStringLiteral("/Público en general/$ 30.00"),
                                         reference(second) + QStringLiteral("/Público en general/$ 40.00")}));

    // More ordered on the first, then the order dialog cancelled: its
    // confirmed order stays and its payment choice comes back.
    button(*panel(*f, "picAbiertas"), "btnOrdenarAbierta")->click();
    // The test selects no row, and the button works on the first one, as the check of the current
    // sale below confirms.
    ASSERT_TRUE(f->orderDialog() && f->orderDialog()->isVisible());
    f->orderDialog()->control()->ComandaCol()->Add(line(Tacos, Cocina, 4, 30));
    QTest::mouseClick(button(*f->orderDialog()->control(), "cmdCancelar"), Qt::LeftButton);
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {first}), 1);
    // Cancelling the dialog on a sale that already had an order drops the four new tacos alone; an
    // empty new sale would be cancelled as a whole.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 4", {first}), 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(panel(*f, "picFormaCobro")->isVisible());
    EXPECT_EQ(f->currentSale(), first);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*panel(*f, "picFormaCobro"), "btnCancel")->click();
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {first}), 99);

    // The second, cancelled from the list after the question.
    button(*f, "btnAbiertas")->click();
    ASSERT_EQ(openRows(*f), QStringList{reference(second) + QStringLiteral("/Público en general/$ 40.00")});
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*panel(*f, "picAbiertas"), "btnCancelarAbierta")->click();
    // Still 1 after the answer No, so the question comes before anything is written.
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {second}), 1);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*panel(*f, "picAbiertas"), "btnCancelarAbierta")->click();
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {second}), 99);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 4", {second}), 0);
    EXPECT_TRUE(openRows(*f).isEmpty());
    // The list stays on view when its last row goes, unlike the payment choice, which closes with
    // its sale.
    EXPECT_TRUE(panel(*f, "picAbiertas")->isVisible());
    EXPECT_TRUE(messages.allConsumed());
}

// Two questions are told apart: one while an order is being taken and one, with the number of
// sales, while confirmed sales are open. Each way out has to ask, and each No must leave
// everything as it was.
TEST_F(InterruptedSaleDbTest, LeavingTheProgramOrTheCounterWithAnOrderOpenAsksFirst)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    button(*f, "btnNueva")->click();
    ASSERT_TRUE(f->orderDialog()->takingOrder());
    // The counter is hidden behind its order dialog: the home screen shows.
    tillfront::frmHome* home = shell->homeForm();
    ASSERT_TRUE(home && home->isVisible());
    messages.expectMessage(ui::Answer::No, QStringLiteral("Hay una orden de mostrador en captura"));
    button(*home, "btnCloseApp")->click();
    ASSERT_EQ(quits, 0);
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Question);
    messages.expectMessage(ui::Answer::No, QStringLiteral("Hay una orden de mostrador en captura"));
    // The keyboard way of closing a window has to go through the same question as the button.
    QTest::keyClick(home, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(f->orderDialog()->isVisible());
    EXPECT_TRUE(f->orderDialog()->takingOrder());

    // Confirmed, the sale stays open until it is charged or cancelled.
    order(*f, {line(Tacos, Cocina, 1, 30)});
    // The dialog is closed now, so the other question appears; the 1 in brackets is the number of
    // open sales.
    messages.expectMessage(ui::Answer::No, QStringLiteral("Hay ventas de mostrador abiertas (1)"));
    button(*home, "btnCloseApp")->click();
    EXPECT_EQ(quits, 0);

    // The restart replaces the home screen as well, so the earlier home pointer is not used after
    // this and the shell is asked for it again.
    f = afterRestart(false);
    ASSERT_TRUE(f);
    button(*panel(*f, "picAbiertas"), "btnRegresarAbiertas")->click();
    messages.expectMessage(ui::Answer::No, QStringLiteral("Hay ventas de mostrador abiertas (1)"));
    QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
    messages.expectMessage(ui::Answer::No, QStringLiteral("Hay ventas de mostrador abiertas (1)"));
    button(*f, "btnCloseFastFood")->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(quits, 0);
    // Yes leaves the counter but does not settle the sale, so closing the program from the home
    // screen has to ask the same question once more.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Hay ventas de mostrador abiertas (1)"));
    button(*f, "btnCloseFastFood")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->counterForm(), nullptr);
    ASSERT_TRUE(shell->homeForm()->isVisible());
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Hay ventas de mostrador abiertas (1)"));
    button(*shell->homeForm(), "btnCloseApp")->click();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CounterDbTest, CancellingAsksFirstAndWithQJCT209TheNextSaleStarts)
{
    // Stored before the counter is opened; with it on, the end of one sale begins the next without
    // a press of the new-sale button.
    node("QJCT209", "1");
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    button(*f, "btnNueva")->click();
    const qint64 sale = f->currentSale();
    order(*f, {line(Tacos, Cocina, 1, 30)});
    QWidget* choice = panel(*f, "picFormaCobro");
    ASSERT_TRUE(choice->isVisible());

    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    button(*choice, "btnCancel")->click();
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Question);
    EXPECT_TRUE(choice->isVisible());
    EXPECT_EQ(cancels, 0);

    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar la venta?"));
    // Counted after the first sale was made, so the one row more expected below is the sale that
    // starts by itself.
    const qint64 before = count("SELECT COUNT(*) FROM Venta");
    button(*choice, "btnCancel")->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {sale}), 99);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orden WHERE IVenta = ? AND Status <> 4", {sale}), 0);
    // QJCT209: the next sale is already made and its order dialog open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before + 1);
    // A different key shows that the counter has moved on to the new sale and is not holding the
    // cancelled one.
    EXPECT_NE(f->currentSale(), sale);
    EXPECT_TRUE(f->orderDialog()->isVisible());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CounterDbTest, ATotalOfZeroIsSaidAndTheSaleGoesBackToItsOrder)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    button(*f, "btnNueva")->click();
    const qint64 sale = f->currentSale();
    // The order dialog cancelled with nothing ordered would cancel the sale:
    // here the sale is charged with no lines at all.
    f->orderDialog()->hide();
    f->showMaximized();
    // Called directly to reach the payment choice with no lines, a state that confirming an order
    // in the dialog would not give.
    f->RealizarCobro(sale);
    const qint64 sales = count("SELECT COUNT(*) FROM Venta");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe un monto a cobrar."));
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Critical);
    // Back at the order of the same sale, which stays open and unchanged.
    EXPECT_TRUE(panel(*f, "ctrCobro")->isHidden());
    ASSERT_TRUE(f->orderDialog());
    EXPECT_TRUE(f->orderDialog()->isVisible());
    // The dialog must be bound to the same sale again; otherwise the next confirmed order would go
    // to another one.
    EXPECT_EQ(f->orderDialog()->control()->Venta_SysPK(), sale);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(count("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?", {sale}), 1);
    EXPECT_EQ(count("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?", {sale}), 0);
    // No further sale was made on the way back, and neither fake routine was called.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), sales);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(paid.isEmpty());

    // Something ordered now is charged as usual.
    order(*f, {line(Tacos, Cocina, 1, 30)});
    EXPECT_TRUE(f->isVisible());
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    EXPECT_TRUE(panel(*f, "ctrCobro")->isVisible());
    // The order added after the refusal brings the same sale to the payment panel, so the zero
    // total did no lasting harm.
    EXPECT_EQ(child<fingerkit::ctrCobro>(*f, "ctrCobro")->Sys_PKVenta(), sale);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CounterDbTest, TheChangeStaysShownAfterTheChargeUntilTheNextPayment)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    button(*f, "btnNueva")->click();
    order(*f, {line(Tacos, Cocina, 2, 30), line(Refresco, Barra, 1, 20)});
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    auto* cobro = child<fingerkit::ctrCobro>(*f, "ctrCobro");
    // The cashier types what was handed over: it replaces the proposal.
    QTest::keyClicks(child<QLineEdit>(*cobro, "txtEfectivo"), QStringLiteral("100"));
    button(*cobro, "btnOK")->click();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].cash.raw(), Currency::fromUnits(100).raw());
    EXPECT_EQ(paid[0].change.raw(), Currency::fromUnits(20).raw());
    EXPECT_TRUE(cobro->isHidden());
    auto* notice = f->findChild<QLabel*>(QStringLiteral("lblCambioCobro"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Cambio: $ 20.00"));
    // The change is shown twice, on the counter and in the main window's status bar, and both are
    // cleared together later.
    EXPECT_EQ(pos->MainForm()->statusBar()->currentMessage(), QStringLiteral("Cambio: $ 20.00"));
    // Inside the screen, at its foot.
    EXPECT_TRUE(f->rect().contains(notice->geometry()));

    // The next sale: until its payment is set up the change stays.
    button(*f, "btnNueva")->click();
    order(*f, {line(Refresco, Barra, 1, 20)});
    EXPECT_EQ(notice->text(), QStringLiteral("Cambio: $ 20.00"));
    button(*panel(*f, "picFormaCobro"), "btnNota")->click();
    // Opening the payment panel for the next sale is what removes the notice; making the sale and
    // taking its order leave it in place.
    EXPECT_TRUE(notice->isHidden());
    EXPECT_TRUE(pos->MainForm()->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(messages.allConsumed());
}

// The screen's side of the three tries: each reconnect works but cannot bring back a cut, so the
// third failure ends the program. The base fixture counts this in quits, and no row is left.
TEST_F(CounterDbTest, ASaleThatCannotBeCreatedThreeTimesEndsTheProgram)
{
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    // No cut: the sale cannot be made, reconnect or not.
    shell->cash().setCorteActual(nullptr);
    const qint64 before = count("SELECT COUNT(*) FROM Venta");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Problemas de conexión, la aplicación se cerrará."));
    button(*f, "btnNueva")->click();
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Critical);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Venta"), before);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(CounterDbTest, InDebugModeOneAFailedSaleIsOnlyReported)
{
    // With this on, the first failure is reported and the program goes on: one message, no end and
    // no current sale.
    node("debugmode", "1");
    ScriptedMessages messages;
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    shell->cash().setCorteActual(nullptr);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear ticket (Error al obtener corte actual en la "
                                                          "nueva venta (no hay corte abierto))."));
    button(*f, "btnNueva")->click();
    EXPECT_EQ(quits, 0);
    // The key stays 0, so later steps do not take the failed sale for an open one.
    EXPECT_EQ(f->currentSale(), 0);
    EXPECT_TRUE(messages.allConsumed());
}

// The first half sends key combinations and counts what they open; the second checks positions
// worked out from the window's size, and that they stay put once the window is no longer
// maximised.
TEST_F(CounterDbTest, KeysRunTheOptionCommandsAndLayoutFollowsOnlyAMaximisedWindow)
{
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    // A drawer opener the workstation names.
    const QString openers = pos::drawer::folder(vqruntime::Folders::path(vqruntime::Folder::Program));
    ASSERT_TRUE(QDir().mkpath(openers));
    QFile opener(QDir(openers).filePath(QStringLiteral("abrir")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\n");
    opener.close();
    // The file is made executable after it is written and closed, so that it can count as a
    // program the workstation may name as its opener.
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    node("CashDrawer", "abrir", "POSVAR");
    int drawers = 0;
    // Stands in for starting the program, so the script is never run; the count shows how often
    // the drawer was asked to open.
    pos->drawerLauncher = [&](const QString&, const QStringList&) {
        ++drawers;
        return true;
    };
    // F9 opens the ticket search, Alt with the keypad's 2 the supplier
    // payment, which asks its amount.
    ScriptedDialogs documents;
    // Cancels the supplier payment as soon as it opens. The key press that raises it returns only
    // after the dialog is done, so the handler must be set beforehand.
    documents.expectDialog(QStringLiteral("dlgDocumentoCaja"), [](QDialog& d) {
        d.reject();
        return d.result();
    });
    QTest::keyClick(f, Qt::Key_F9);
    EXPECT_TRUE(closeTicketSearch());
    QTest::keyClick(f, Qt::Key_0, Qt::AltModifier | Qt::KeypadModifier);
    QTest::keyClick(f, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_2, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(documents.dialogsSeen(), QStringList{QStringLiteral("dlgDocumentoCaja")});
    EXPECT_TRUE(commands.isEmpty());
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_0, Qt::AltModifier); // not the keypad
    // The key presses up to here reach the drawer once in all; the last one lacks the keypad
    // modifier, which the key commands tell apart from the digit row.
    EXPECT_EQ(drawers, 1);

    const int px50 = vb::TwipsToPixels(50);
    QWidget* bar = panel(*f, "Picture1");
    int left = px50;
    for (const char* name : {"btnNueva", "btnArqueo", "btnCorte", "btnMas", "btnCloseFastFood"}) {
        widgets::TouchButton* b = button(*bar, name);
        EXPECT_EQ(b->geometry(), QRect(left, vb::TwipsToPixels(75), vb::TwipsToPixels(1815), pos::touchPx(645)))
            << name;
        // QRect::right() is the last pixel inside the button, left + width - 1, so one is added
        // before the gap of 50 twips to get the next button's left edge.
        left = b->geometry().right() + 1 + px50;
    }

    ASSERT_TRUE(pos::onWholeScreen(f));
    QWidget* choice = panel(*f, "picFormaCobro");
    const int panelHeight = f->height() - vb::TwipsToPixels(600);
    EXPECT_EQ(panel(*f, "W")->geometry(), QRect(0, bar->height(), f->width(), f->height() - bar->height()));
    EXPECT_EQ(choice->geometry(), QRect(0, 0, f->width(), panelHeight));
    EXPECT_EQ(panel(*f, "ctrCobro")->geometry(), choice->geometry());
    QWidget* frame = child<widgets::FramedPanel>(*choice, "eR");
    // The frame is centred in the panel; qMax keeps it at 0 when the panel is smaller than the
    // frame, so its top left corner stays in view.
    EXPECT_EQ(frame->pos(), QPoint(qMax(0, (f->width() - frame->width()) / 2), qMax(0, (panelHeight - frame->height()) / 2)));

    // Not maximised: a resize moves nothing.
    f->showNormal();
    QCoreApplication::processEvents();
    // Taken after the change to a normal window has been processed, so the comparison below covers
    // the resize alone.
    const QRect web = panel(*f, "W")->geometry();
    const QRect panelBefore = choice->geometry();
    f->resize(f->width() / 2 + 37, f->height() / 2 + 11);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pos::onWholeScreen(f));
    EXPECT_EQ(panel(*f, "W")->geometry(), web);
    EXPECT_EQ(choice->geometry(), panelBefore);
}

TEST_F(CounterDbTest, TheCounterIsCalledMostradorWhenTheWorkstationSaysSo)
{
    // Stored before the counter is opened. It changes both the counter's title and the caption on
    // the home screen's button.
    node("102031_a01", "1", "Config");
    tillfront::frmFastFood* f = openCounter();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Mostrador"));
    // The spaces are part of the caption and the comparison is exact, so a change of padding fails
    // here too.
    EXPECT_EQ(button(*shell->homeForm(), "BtnFastFood")->text(), QStringLiteral("    Mostrador               "));
}

} // namespace
