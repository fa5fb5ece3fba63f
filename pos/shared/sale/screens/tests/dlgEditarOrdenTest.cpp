/*
 * Tests editing and moving the lines of an open account, through dlgEditarOrden and the table
 * chooser dlgMoverOrden. CargarOrdenes() fills a list, the edit buttons change only that list, and
 * btnOK writes removals and changes in one transaction, rebuilds the sale from its orders and
 * prints after the commit. A move writes at once, with its own transaction and a lock on the
 * target. The edited sale must be locked before the dialog opens, and closing normally gives back
 * the lock, the focus switch and the calling screen. Comparing snapshot() before and after shows
 * that refused or failed steps wrote nothing.
 */
#include "pos/shared/sale/screens/dlgEditarOrden.h"
#include "pos/shared/sale/screens/dlgMoverOrden.h"
#include "pos/shared/tests/OrderEditTestSupport.h"

#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace order_edit_tests;

namespace {

// The table-service screen the dialog gives the account back to.
class TableScreen : public QObject
{
    Q_OBJECT
public:
    // The dialog gets this screen as a plain QObject and the refresh method as text, so the
    // methods have to be invokable by name. Recording the calls in one list lets the tests check
    // their order too.
    Q_INVOKABLE void show() { calls << QStringLiteral("show"); }
    Q_INVOKABLE void hide() { calls << QStringLiteral("hide"); }
    Q_INVOKABLE void raise() { calls << QStringLiteral("raise"); }
    Q_INVOKABLE void ActualizarTodo() { calls << QStringLiteral("ActualizarTodo"); }
    QStringList calls;
};

// The calls expected when the dialog closes with its refresh method run: the screen is shown
// first, read again, then raised. A plain close with the lines still listed leaves ActualizarTodo
// out.
const QStringList CalledBack{QStringLiteral("show"), QStringLiteral("ActualizarTodo"), QStringLiteral("raise")};

// Account "5": order O with line A (2 tacos at 15.00, an extra with an
// extra of its own) and line B (1 enchilada at 20.00, the same extras and
// an ingredient left out); the sale's lines rebuilt from them and the sale
// locked by this workstation, as the account-cancel operation leaves it.
class OrderEditDialogDbTest : public OrderEditFixture
{
protected:
    void SetUp() override
    {
        OrderEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        sale = openTable(QStringLiteral("5"));
        order = addOrder(sale);
        lineA = addLine(order, Tacos, 2, 15);
        extraA = addExtra(lineA, Extra, 2);
        extra2A = addExtra2(extraA, Extra2, 2);
        lineB = addLine(order, Enchiladas, 1, 20);
        extraB = addExtra(lineB, Extra, 1);
        extra2B = addExtra2(extraB, Extra2, 1);
        changeB = addChange(lineB, Cebolla, 99);
        // The sale's own lines are derived from the orders, so the rebuild must come after all
        // order lines, extras and changes are in place. The lock follows last, because the dialog
        // expects to find the sale already held by this workstation.
        rebuild(sale);
        ASSERT_TRUE(world->logic.BloquearVenta(sale));
    }

    // Builds the dialog's surroundings from the fixture's members. The callbacks and pointers
    // refer back to the fixture, so a test can change allow, keypad or cancelResult while a dialog
    // is open and the next click sees it.
    pos::OrderEditHost host()
    {
        pos::OrderEditHost h;
        h.logic = setup();
        // Copied by value, unlike the two flags below that are passed by pointer: a test has to
        // set notesRequired before it calls open() or host().
        h.notesRequired = notesRequired;
        h.keepCommandFocus = &keepFocus;
        h.modalDialogOpen = &modalOpen;
        h.validarAutorizacion = [this](const QString& word) {
            words << word;
            return allow;
        };
        h.setAmount = [this](double start, const QString& title) {
            keypadCalls << QStringLiteral("%1 %2").arg(start).arg(title);
            // Each use of the keypad takes one answer from the front of the list. An empty list
            // answers -1, the same value as a cancelled keypad, so a test that forgets to fill it
            // sees a refusal and not an old number.
            return keypad.isEmpty() ? -1.0 : keypad.takeFirst();
        };
        h.setKeyboardTarget = [this](QWidget* target, bool) { keyboardTarget = target; };
        h.unlockSale = [this](qint64 key) { return world->logic.DesbloquearVenta(key); };
        // Only records the key and returns the chosen result. Nothing in the database changes, so
        // a test can see what the dialog itself does to the lock after a cancellation.
        h.cancelAccount = [this](qint64 key) {
            cancelled << key;
            return cancelResult;
        };
        h.lastError = [this] { return cancelError; };
        return h;
    }
    std::unique_ptr<pos::dlgEditarOrden> open(qint64 key)
    {
        // The return screen and its method are set before loading, since a dialog whose load fails
        // still has to hand control back to them. The sale must already be locked by the caller.
        auto d = std::make_unique<pos::dlgEditarOrden>(host());
        d->WithTrans = true;
        d->ReturnTo = &screen;
        d->ExecMethod = QStringLiteral("ActualizarTodo");
        d->CargarOrdenes(key);
        d->show();
        return d;
    }
    static QTreeWidget* lvw(pos::dlgEditarOrden& d) { return testing_support::child<QTreeWidget>(d, "lvw"); }
    static QStringList row(pos::dlgEditarOrden& d, int r)
    {
        QStringList texts;
        QTreeWidgetItem* item = lvw(d)->topLevelItem(r);
        if (!item)
            return {QStringLiteral("<no row %1>").arg(r)};
        // The columns are quantity, product, amount, loaded quantity, order and one more; the
        // fourth and sixth are hidden. The loaded quantity stays as read while the first column
        // follows the edits, so both can be compared. A missing row gives a marker text and not a
        // crash.
        for (int c = 0; c < 6; ++c)
            texts << item->text(c);
        return texts;
    }
    static void select(pos::dlgEditarOrden& d, int r)
    {
        QTreeWidget* list = lvw(d);
        // Clearing the selection leaves the current item where it was, so both are set here and
        // the buttons find the same row whichever of the two they read.
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(r));
        list->topLevelItem(r)->setSelected(true);
    }
    static void click(QWidget& d, const char* name)
    {
        auto* b = testing_support::child<QPushButton>(d, name);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void removeRow(pos::dlgEditarOrden& d, ScriptedMessages& messages, int r)
    {
        select(d, r);
        // The answer is scripted before the click because the question is put and answered inside
        // it. Rows below the removed one move up, so tests that remove several start with the
        // highest row number.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea eliminar el elemento seleccionado?"));
        click(d, "btnQuitar");
    }
    // The list shows an order's key padded with zeros to eight digits: key 42 reads 00000042.
    QString orderText(qint64 key) const { return QStringLiteral("%1").arg(key, 8, 10, QLatin1Char('0')); }
    // The move target chooser: picks the account of that name and accepts.
    void pickTarget(ScriptedDialogs& dialogs, const QString& name, std::function<void()> meanwhile = {})
    {
        // The handler runs later, inside the click that opens the chooser, so name and meanwhile
        // are captured by copy. The dialogs script must therefore be set before btnMover or
        // btnMoverTodo is clicked.
        dialogs.expectDialog(QStringLiteral("dlgMoverOrden"), [this, name, meanwhile](QDialog& d) {
            EXPECT_TRUE(modalOpen);
            auto* list = d.findChild<QListWidget*>(QStringLiteral("lstmesa"));
            const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << name.toStdString();
            if (!found.isEmpty()) {
                list->setCurrentItem(found.first());
                found.first()->setSelected(true);
            }
            // Runs after the table is picked and before OK, which lets a test change the target
            // behind the open chooser.
            if (meanwhile)
                meanwhile();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            return d.result();
        });
    }

    qint64 sale = 0, order = 0, lineA = 0, extraA = 0, extra2A = 0, lineB = 0, extraB = 0, extra2B = 0, changeB = 0;
    TableScreen screen;
    bool notesRequired = false;
    bool keepFocus = true;
    bool modalOpen = false;
    bool allow = true;
    QStringList words;
    QList<double> keypad;
    QStringList keypadCalls;
    QWidget* keyboardTarget = nullptr;
    QList<qint64> cancelled;
    bool cancelResult = true;
    QString cancelError;
};

TEST_F(OrderEditDialogDbTest, TheListShowsOrderAndArticleLinesButNotThoseOfDisabledProducts)
{
    // An article line hangs on the sale itself and not on an order, so its order column reads AAA.
    // Its amount is 2 at 12.00 less the discount of 4, which gives the 20.00 expected below.
    const qint64 cola = addArticle(sale, Refresco, 2, 12, 4);
    // This line is stored in the order, but its product is disabled next, so the list has three
    // rows and not four.
    const qint64 hidden = addLine(order, Quesadilla, 1, 30);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET uf_inhabilitado = 1 WHERE Sys_PK = ?"), {Quesadilla}));
    const QString taco = text(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {Tacos});
    const QString refresco = text(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {Refresco});
    const qint64 colaClass = number(QStringLiteral("SELECT IClase FROM Producto WHERE Sys_PK = ?"), {Refresco});

    auto d = open(sale);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cancelar detalle de orden de producción"));
    ASSERT_EQ(lvw(*d)->topLevelItemCount(), 3);
    EXPECT_EQ(row(*d, 0), (QStringList{"2", taco, "30.00", "2", orderText(order), "2"}));
    EXPECT_EQ(lvw(*d)->topLevelItem(0)->data(0, Qt::UserRole).toLongLong(), lineA);
    EXPECT_EQ(row(*d, 2), (QStringList{"2", refresco, "20.00", "2", "AAA", QString::number(colaClass)}));
    EXPECT_EQ(lvw(*d)->topLevelItem(2)->data(0, Qt::UserRole).toLongLong(), cola);
    for (int r = 0; r < 2; ++r)
        EXPECT_NE(lvw(*d)->topLevelItem(r)->data(0, Qt::UserRole).toLongLong(), hidden);
    EXPECT_TRUE(lvw(*d)->isColumnHidden(3));
    EXPECT_TRUE(lvw(*d)->isColumnHidden(5));
    EXPECT_EQ(keyboardTarget, testing_support::child<QLineEdit>(*d, "txtNotas"));
    EXPECT_FALSE(keepFocus) << "the main window leaves the focus alone while the dialog is open";
}

TEST_F(OrderEditDialogDbTest, EditButtonsChangeOnlyTheList)
{
    ScriptedMessages messages;
    const QString before = snapshot();
    auto d = open(sale);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    click(*d, "btnMas");

    select(*d, 0);
    click(*d, "btnMas");
    // 3 at 15.00 makes 45.00, while the loaded quantity in the fourth column stays at 2.
    EXPECT_EQ(row(*d, 0).mid(0, 4), (QStringList{"3", row(*d, 0)[1], "45.00", "2"}));

    // Changing the quantity: a cancelled keypad or 0 change nothing; a
    // fraction is taken.
    const struct
    {
        double answer;
        QString quantity;
        QString amount;
    } changes[] = {{-1, "3", "45.00"}, {0, "3", "45.00"}, {2.5, "2.5", "37.50"}, {0.5, "0.5", "7.50"}};
    // The amounts follow from the unit price: 2.5 at 15.00 is 37.50 and 0.5 is 7.50. The rows with
    // -1 and 0 come after a quantity of 3 and must leave both it and the 45.00 as they are.
    for (const auto& c : changes) {
        keypad = {c.answer};
        select(*d, 0);
        click(*d, "btnCambiar");
        EXPECT_EQ(row(*d, 0)[0], c.quantity) << c.answer;
        EXPECT_EQ(row(*d, 0)[2], c.amount) << c.answer;
        EXPECT_EQ(row(*d, 0)[3], "2") << "the loaded quantity stays";
    }
    EXPECT_EQ(keypadCalls.last(), QStringLiteral("0 Indicar cantidad"));

    // "-" at 0.5 asks for the removal; No keeps the line.
    select(*d, 0);
    // Taking one from 0.5 would leave nothing to sell, so the button offers the removal. The
    // answer No has to keep the 0.5 as well as the row.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea eliminar el elemento seleccionado?"));
    click(*d, "btnMenos");
    EXPECT_EQ(lvw(*d)->topLevelItemCount(), 2);
    EXPECT_EQ(row(*d, 0)[0], "0.5");

    // A refused action does nothing and says nothing.
    allow = false;
    select(*d, 1);
    // Permission is asked for before the removal question: no message is scripted for this click,
    // so a question would fail the test. The hook still gets the word of each refused action.
    click(*d, "btnQuitar");
    click(*d, "btnMas");
    EXPECT_EQ(row(*d, 1)[0], "1");
    EXPECT_EQ(words.mid(words.size() - 2), (QStringList{"Quitar", "Mas"}));
    EXPECT_TRUE(words.contains(QStringLiteral("Cambiar")) && words.contains(QStringLiteral("Menos")));

    EXPECT_EQ(snapshot(), before) << "nothing is written before Aceptar";
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, TheWindowCloseBoxAndEscapeAreRefused)
{
    auto d = open(sale);
    EXPECT_TRUE(d->closeLocked());
    // While the dialog holds the lock, a close that went past its own buttons would skip giving
    // back the account. Both ways are refused, and the sale stays locked by caja1.
    EXPECT_FALSE(d->close());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(holder(sale), QStringLiteral("caja1"));
}

TEST_F(OrderEditDialogDbTest, ClosingAnEmptiedAccountAsksToCancelIt)
{
    const struct
    {
        const char* name;
        ui::Answer answer;
        bool cancelWorks;
        QString error;
        bool cancelCalled;
        QString holderAfter;
    } cases[] = {
        {"No closes without writing", ui::Answer::No, true, {}, false, ""},
        {"Yes cancels and keeps the lock the cancellation dealt with", ui::Answer::Yes, true, {}, true, "caja1"},
        {"a failed cancellation is reported", ui::Answer::Yes, false, "sin permiso", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs the lock again, since the round before has ended with the sale
        // unlocked, either by the dialog or by the call at the end of the loop.
        ASSERT_TRUE(world->logic.BloquearVenta(sale));
        ScriptedMessages messages;
        screen.calls.clear();
        cancelled.clear();
        cancelResult = c.cancelWorks;
        cancelError = c.error;
        const QString before = snapshot();
        auto d = open(sale);
        // Row 1 goes before row 0; the other way round, the second removal would look for a row
        // that had moved up.
        removeRow(*d, messages, 1);
        removeRow(*d, messages, 0);
        ASSERT_EQ(lvw(*d)->topLevelItemCount(), 0);
        messages.expectMessage(
            c.answer, QStringLiteral("La cuenta actual ya no contiene ninguna orden.¿Desea cancelarla y liberar la mesa?"));
        if (!c.error.isEmpty())
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cancelar venta sin permiso"));
        click(*d, "btnCancel");
        EXPECT_FALSE(d->isVisible());
        // The account's cancellation is asked for once and only after Yes. When it succeeds the
        // dialog leaves the lock alone, as that operation is in charge of it; after No or a
        // failure the dialog frees the lock itself.
        EXPECT_EQ(cancelled, c.cancelCalled ? QList<qint64>{sale} : QList<qint64>{});
        EXPECT_EQ(snapshot(), before) << "the pending removals are dropped";
        EXPECT_EQ(screen.calls, CalledBack);
        EXPECT_EQ(holder(sale), c.holderAfter);
        EXPECT_TRUE(keepFocus) << "the focus switch is given back";
        EXPECT_TRUE(messages.allConsumed());
        // In the round with the successful cancellation nothing has freed the lock, because the
        // callback only records the call. The test frees it so that the next round can take it.
        if (c.holderAfter.isEmpty())
            continue;
        ASSERT_TRUE(world->logic.DesbloquearVenta(sale));
    }
}

TEST_F(OrderEditDialogDbTest, AFailedLoadIsReportedAndAsksNothing)
{
    ScriptedMessages messages;
    // This connection is never opened, so the load fails, while the rest of the fixture still
    // works on the good one. That is why the lock can be released when the dialog closes.
    db::Connection closed;
    pos::OrderEditHost h = host();
    h.logic.connection = &closed;
    pos::dlgEditarOrden d(h);
    d.ReturnTo = &screen;
    // The blanks around the name have to be trimmed, or the screen would miss its ActualizarTodo
    // call.
    d.ExecMethod = QStringLiteral("  ActualizarTodo ");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar las ordenes de la cuenta."));
    d.CargarOrdenes(sale);
    d.show();
    EXPECT_FALSE(testing_support::child<QPushButton>(d, "btnOK")->isEnabled());
    // The list is empty here too, but because of the failed load, not because lines were removed.
    // The offer to cancel the account must not come up: no such message is scripted.
    click(d, "btnCancel");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(screen.calls, CalledBack);
    EXPECT_EQ(holder(sale), QString());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, RequiredNotesLeftBlankWriteNothing)
{
    // Has to be set before open(), which copies it into the host.
    notesRequired = true;
    ScriptedMessages messages;
    const QString before = snapshot();
    auto d = open(sale);
    removeRow(*d, messages, 1);
    // Blanks count as no notes. The refusal comes before any write or printout, and the dialog
    // stays open so that notes can still be added.
    QTest::keyClicks(testing_support::child<QLineEdit>(*d, "txtNotas"), QStringLiteral("   "));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione notas sobre la modificación."));
    click(*d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, AcceptingWritesRemovalsAndChangesInOneGoAndPrintsAfterTheCommit)
{
    notesRequired = true;
    ScriptedMessages messages;
    const QString enchilada = text(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {Enchiladas});
    auto d = open(sale);
    // Line A goes from 2 to 3 and line B is removed, so one write-back has to handle a raise and a
    // removal together.
    select(*d, 0);
    click(*d, "btnMas");
    removeRow(*d, messages, 1);
    QTest::keyClicks(testing_support::child<QLineEdit>(*d, "txtNotas"), QStringLiteral("cambio"));
    click(*d, "btnOK");

    EXPECT_FALSE(d->isVisible());
    // One cancellation record, for the removed line; the raised one has none.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_TvCancel")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Detalle FROM ut_TvCancel")), QStringLiteral("- 1 * ") + enchilada);
    EXPECT_EQ(number(QStringLiteral("SELECT IOrden FROM ut_TvCancel")), order);
    EXPECT_EQ(number(QStringLiteral("SELECT IVenta FROM ut_TvCancel")), sale);
    EXPECT_EQ(text(QStringLiteral("SELECT Notas FROM ut_TvCancel")), QStringLiteral("cambio"));
    EXPECT_EQ(number(QStringLiteral("SELECT Fecha FROM ut_TvCancel")), 20261218);
    EXPECT_EQ(number(QStringLiteral("SELECT Hora FROM ut_TvCancel")), 133000);
    // B with its extras, their extras and its ingredient changes is gone.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden WHERE Sys_PK = ?"), {lineB}), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DAdicionales WHERE Sys_PK = ?"), {extraB}), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DAdic2 WHERE Sys_PK = ?"), {extra2B}), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DCantidades WHERE Sys_PK = ?"), {changeB}), 0);
    // A at 3, its extras scaled by 3/2; the order stays.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {lineA}), 3);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE Sys_PK = ?"), {extraA}), 3);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdic2 WHERE Sys_PK = ?"), {extra2A}), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE Sys_PK = ?"), {order}), 1);
    // The sale rebuilt from its orders, with the notes.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT SUM(Cantidad) FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                          {sale, Tacos}),
                     3);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                     {sale, Enchiladas}),
              0);
    EXPECT_TRUE(text(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale}).endsWith("cambio"));
    // The kitchen is told what went and what changed, from how much to how
    // much.
    EXPECT_EQ(printed,
              (QStringList{QStringLiteral("ImprimirDOrdenCancelado(%1,\"%2\",\"1 * %3\")@0").arg(order).arg(lineB).arg(enchilada),
                           QStringLiteral("ImprimirDOrdenModificado(%1,\"%2\",\"Tacos de res: de 2 a 3\")@0")
                               .arg(order)
                               .arg(lineA)}));
    EXPECT_EQ(screen.calls, CalledBack);
    // A successful write closes the dialog and gives the lock back, so the account is free for
    // other workstations.
    EXPECT_EQ(holder(sale), QString());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, AnEmptiedOrderIsDeletedOnceUnlessALineOfADisabledProductRemains)
{
    for (const bool disabledLine : {false, true}) {
        SCOPED_TRACE(disabledLine ? "a disabled line remains" : "no line remains");
        // The first round's write-back released the lock, so it is taken again here. Both rounds
        // use the same sale, each with a new second order.
        ASSERT_TRUE(world->logic.BloquearVenta(sale));
        printed.clear();
        const qint64 second = addOrder(sale);
        const qint64 x = addLine(second, Tacos, 1, 15);
        const qint64 y = addLine(second, Tacos, 1, 15);
        qint64 hidden = 0;
        if (disabledLine) {
            hidden = addLine(second, Quesadilla, 1, 30);
            ASSERT_TRUE(
                cnn().Execute(QStringLiteral("UPDATE Producto SET uf_inhabilitado = 1 WHERE Sys_PK = ?"), {Quesadilla}));
        }
        rebuild(sale);
        ScriptedMessages messages;
        auto d = open(sale);
        // Rows 0 and 1 are lines A and B, rows 2 and 3 the two new lines. The count is 4 in both
        // rounds because the disabled product's line is not listed.
        ASSERT_EQ(lvw(*d)->topLevelItemCount(), 4);
        removeRow(*d, messages, 3);
        removeRow(*d, messages, 2);
        click(*d, "btnOK");
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden WHERE Sys_PK IN (?, ?)"), {x, y}), 0);
        // An order is deleted only when no line at all is left in the database. In the second
        // round the list shows none, but the hidden line is still there, so its order has to stay.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE Sys_PK = ?"), {second}), disabledLine ? 1 : 0);
        if (disabledLine) {
            EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden WHERE Sys_PK = ?"), {hidden}), 1);
            // The line was removed at row 3 before row 2, so the later key comes first in the
            // notice. With the order still standing, the kitchen gets a notice for the lines and
            // not for the order.
            EXPECT_EQ(printed, (QStringList{QStringLiteral("ImprimirDOrdenCancelado(%1,\"%2,%3\",\"1 * Tacos de res; "
                                                           "1 * Tacos de res\")@0")
                                                .arg(second)
                                                .arg(y)
                                                .arg(x)}));
        } else {
            // Both lines are gone with their order, so one notice for the whole order replaces
            // those for its lines.
            EXPECT_EQ(printed, (QStringList{QStringLiteral("ImprimirOrdenCancelada(%1)@0").arg(second)}));
        }
        EXPECT_TRUE(messages.allConsumed());
    }
}

TEST_F(OrderEditDialogDbTest, AChangedArticleLineScalesItsDiscounts)
{
    // 2 at 12.00 less a discount of 10 is 14.00. Raising the quantity to 4 doubles the discount as
    // well: 48 less 20 gives the 28.00 checked below.
    const qint64 cola = addArticle(sale, Refresco, 2, 12, 10);
    auto d = open(sale);
    select(*d, 2);
    keypad = {4};
    click(*d, "btnCambiar");
    EXPECT_EQ(row(*d, 2)[2], QStringLiteral("28.00"));
    click(*d, "btnOK");
    EXPECT_FALSE(d->isVisible());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DVenta WHERE Sys_PK = ?"), {cola}), 4);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Descuento1 FROM DVenta WHERE Sys_PK = ?"), {cola}), 20);
    // The quantities still to be invoiced and to leave follow the new quantity; at the old 2 they
    // would no longer agree with the line.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT XFacturar FROM DVenta WHERE Sys_PK = ?"), {cola}), 4);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT XSalir FROM DVenta WHERE Sys_PK = ?"), {cola}), 4);
    // The line was sold without an order: no centre received it, and no
    // notice goes out under an order that does not exist.
    EXPECT_EQ(printed, QStringList());
}

TEST_F(OrderEditDialogDbTest, AFailingRebuildRollsEverythingBackAndTheRetryWritesItAll)
{
    notesRequired = true;
    ScriptedMessages messages;
    const QString before = snapshot();
    auto d = open(sale);
    select(*d, 0);
    click(*d, "btnMas");
    removeRow(*d, messages, 1);
    QTest::keyClicks(testing_support::child<QLineEdit>(*d, "txtNotas"), QStringLiteral("cambio 'urgente' 50%_"));
    // The good rate is kept because the test breaks it on purpose: the text abc in place of a
    // number makes the rebuild of the sale fail, which comes after the lines have been written.
    const QString goodRate = text(QStringLiteral("SELECT I1Venta FROM cfgImpuesto WHERE Sys_PK = 1"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I1Venta = 'abc' WHERE Sys_PK = 1")));
    // Only the start of the message is given; the script matches it against the longer text that
    // is shown.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al actualizar venta ("));
    click(*d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    // The removal, the raise and the cancellation record have all been rolled back. The rate still
    // reads abc at this point, so the snapshot does not cover that table.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(printed.isEmpty());
    // A transaction left open would hold its locks and draw the retry into it.
    EXPECT_EQ(cnn().transactionLevel(), 0);

    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I1Venta = ? WHERE Sys_PK = 1"), {goodRate}));
    // The dialog has kept its list and notes, so one more click writes everything. The single
    // cancellation record below shows that the failed attempt added none.
    click(*d, "btnOK");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM ut_TvCancel")), 1);
    // The quotes, the percent sign and the underscore come back as typed: the notes are stored as
    // plain data.
    EXPECT_EQ(text(QStringLiteral("SELECT Notas FROM ut_TvCancel")), QStringLiteral("cambio 'urgente' 50%_"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden WHERE Sys_PK = ?"), {lineB}), 0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {lineA}), 3);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, AProcessKilledDuringTheWriteBackLeavesNothingOfIt)
{
    const QString before = snapshot();
    const db::ConnectionInfo info = database().info();
    const qint64 key = sale;
    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    // The child leaves only through _exit, which runs no destructors, so it does not close the
    // connection it inherited from the parent. Its exit code tells how far it got: 3 for no
    // connection, 4 for a failed load, 5 for a finished write-back and 9 for the planned stop.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program of the terminal that holds the account, on a
        // connection of its own, dies in the middle of its write-back (after
        // its first cancellation record).
        db::Connection other;
        if (!other.Open(info))
            _exit(3);
        rulecore::cActions rulesThere;
        // The child works under the name caja1, the workstation that holds the lock on the sale.
        rulesThere.SetObjects(&other, nullptr, QStringLiteral("caja1"));
        rulesThere.DecPreMontos = 2;
        pos::OrderEditing::Setup s;
        s.connection = &other;
        s.rules = &rulesThere;
        s.warehouse = 1;
        int records = 0;
        s.addCancelTxt = [&](qint64 saleKey, qint64 orderKey, const QString& notes, const QString& detail) {
            // The first record is really inserted; the process stops as the second is asked for.
            // The write-back is then cut off with its transaction still open, and the database has
            // to discard what was written.
            if (++records == 2)
                _exit(9);
            return other.Execute(QStringLiteral("INSERT INTO ut_TvCancel (Sys_GUID, IVenta, IOrden, Notas, Detalle) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {vb::NewGuidText(), saleKey, orderKey, notes, detail});
        };
        pos::OrderEditing editing(s);
        if (!editing.CargarOrdenes(key))
            _exit(4);
        // Lowering line A from 2 to 1 needs a cancellation record and removing line B needs
        // another, so the second call is certain to come. Raising a line would not do, as it
        // leaves no record.
        editing.CambiarCantidad(0, 1);
        editing.QuitarLinea(1);
        editing.GuardarCambios(QStringLiteral("corte de luz"), true);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The parent checks for a normal exit before it reads the code, since a child stopped by a
    // signal has no exit code to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9) << "the write-back did not reach its second record";
    EXPECT_EQ(snapshot(), before);
}

// --- moves -------------------------------------------------------------

TEST_F(OrderEditDialogDbTest, AMoveIsRefusedBeforeAnythingIsAsked)
{
    // A third line with a quantity of 3 gives the keypad a range to check; the rebuild then brings
    // the sale's lines into step with it.
    const qint64 lineC = addLine(order, Quesadilla, 3, 10);
    rebuild(sale);
    openTable(QStringLiteral("7"));
    ScriptedMessages messages;
    const QString before = snapshot();
    auto d = open(sale);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    click(*d, "btnMover");

    // The row now reads 3 while 2 is stored. Moves work on the stored line, so one with unsaved
    // changes is refused before the keypad opens.
    select(*d, 0);
    click(*d, "btnMas");
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("La orden no se puede mover porque ha sido modificada. Guarde los cambios "
                                          "efectuados e inténtelo de nuevo"));
    click(*d, "btnMover");

    ASSERT_EQ(lvw(*d)->topLevelItem(2)->data(0, Qt::UserRole).toLongLong(), lineC);
    // 5 is more than the 3 on the line, and the others are not above zero. A cancelled keypad
    // gives -1 and is reported here, unlike with btnCambiar. No chooser is scripted, so the
    // refusal has to come before the table is asked for.
    for (double answer : {5.0, 0.0, -1.0, -2.0}) {
        keypad = {answer};
        select(*d, 2);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Cantidad incorrecta."));
        click(*d, "btnMover");
        // The keypad starts from the full quantity of the line, whereas the one for changing a
        // quantity starts from 0.
        EXPECT_EQ(keypadCalls.last(), QStringLiteral("3 Indicar cantidad"));
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, PartOfAnOrderLineMovesUnderANewOrderOfTheTarget)
{
    // 3 at 10.00 with a discount of 1 each. Moving 1 takes an amount of 10 and a discount of 1 to
    // the target and leaves 2 at a net 18.
    const qint64 lineC = addLine(order, Quesadilla, 3, 10, 1);
    const qint64 extraC = addExtra(lineC, Extra, 3);
    // The quantities divide as the line does: of the 3 extras 1 moves and 2 stay, and of the 6
    // below them 2 move and 4 stay.
    const qint64 extra2C = addExtra2(extraC, Extra2, 6);
    addChange(lineC, Cebolla, 99);
    rebuild(sale);
    const qint64 target = openTable(QStringLiteral("7"));
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    auto d = open(sale);
    select(*d, 2);
    keypad = {1};
    pickTarget(dialogs, QStringLiteral("7"));
    click(*d, "btnMover");
    // The flag was true while the chooser was up, as pickTarget() checks, and has to be cleared
    // once it closes.
    EXPECT_FALSE(modalOpen);

    // The target has one new order with a line of 1 and its extras scaled.
    ASSERT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {target}), 1);
    const qint64 moved = number(QStringLiteral("SELECT Sys_PK FROM Orden WHERE IVenta = ?"), {target});
    EXPECT_EQ(text(QStringLiteral("SELECT Notas FROM Orden WHERE Sys_PK = ?"), {moved}), QStringLiteral("sin prisa"));
    EXPECT_EQ(number(QStringLiteral("SELECT TiempoServicio FROM Orden WHERE Sys_PK = ?"), {moved}), 15);
    EXPECT_EQ(number(QStringLiteral("SELECT IAgente FROM Orden WHERE Sys_PK = ?"), {moved}), Mesero);
    EXPECT_EQ(text(QStringLiteral("SELECT Referencia FROM Orden WHERE Sys_PK = ?"), {moved}).size(), 32);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Importe FROM Orden WHERE Sys_PK = ?"), {moved}), 10);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT D1 FROM Orden WHERE Sys_PK = ?"), {moved}), 1);
    // A partial move needs a second line row, since the source row remains for the rest. The new
    // row is therefore found through its order, and its specifications and cost are checked as
    // carried over.
    const qint64 newLine = number(QStringLiteral("SELECT Sys_PK FROM DOrden WHERE FK_Orden_Detalle = ?"), {moved});
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {newLine}), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Especificaciones FROM DOrden WHERE Sys_PK = ?"), {newLine}), "sin cebolla");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT cDirecto FROM DOrden WHERE Sys_PK = ?"), {newLine}), 3);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {newLine}), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Notas FROM DAdicionales WHERE FK_DOrden_Adicionales = ?"), {newLine}), "aparte");
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT a2.Cantidad FROM DAdic2 a2 INNER JOIN DAdicionales a "
                                         "ON a2.FK_DAdicionales_IAdicionales = a.Sys_PK WHERE a.FK_DOrden_Adicionales = ?"),
                          {newLine}),
                     2);
    // The ingredient change keeps its 99: it is copied as it stands and not scaled like the
    // extras.
    EXPECT_EQ(number(QStringLiteral("SELECT Cantidad FROM DCantidades WHERE FK_DOrden_CantidadesVariadas = ?"), {newLine}),
              99);
    // The source keeps 2, its extras scaled to it.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = ?"), {lineC}), 2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdicionales WHERE Sys_PK = ?"), {extraC}), 2);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DAdic2 WHERE Sys_PK = ?"), {extra2C}), 4);
    // Both sales rebuilt and noted.
    EXPECT_DOUBLE_EQ(real(QStringLiteral("SELECT Cantidad FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                          {target, Quesadilla}),
                     1);
    EXPECT_TRUE(text(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale})
                    .endsWith(QStringLiteral("Movimiento de orden a %1").arg(target)));
    EXPECT_TRUE(text(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {target})
                    .endsWith(QStringLiteral("Movimiento de orden desde %1").arg(sale)));
    // The list keeps the rest; the target's lock went back, the edited
    // account's stays with the dialog.
    EXPECT_EQ(row(*d, 2)[0], "2");
    EXPECT_EQ(row(*d, 2)[2], "18");
    EXPECT_EQ(row(*d, 2)[3], "2");
    EXPECT_EQ(holder(target), QString());
    EXPECT_EQ(holder(sale), QStringLiteral("caja1"));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, AClosedTargetOrOneLockedElsewhereIsRefused)
{
    const qint64 target = openTable(QStringLiteral("7"));
    const struct
    {
        const char* name;
        QString change;
        QString message;
        QString holderAfter;
    } cases[] = {
        {"closed after the list was shown", "UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?",
         "No se puede continuar. La mesa se ecuentra cerrada o está siendo usada en otra terminal.", ""},
        {"locked by another workstation", "UPDATE Venta SET Sys_Info = 'caja2' WHERE Sys_PK = ?",
         "La venta actual se encuentra bloqueada por otro usuario.", "caja2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from an open, unlocked target, so the first round's closing does not
        // get into the second.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 1, Sys_Info = NULL "
                                                 "WHERE Sys_PK = ?"),
                                  {target}));
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        auto d = open(sale);
        const QString before = snapshot();
        // The change is made while table 7 is already listed and picked, so the list cannot have
        // caught it: the target has to be checked again after the choice.
        pickTarget(dialogs, QStringLiteral("7"), [this, &c, target] {
            EXPECT_TRUE(cnn().Execute(c.change, {target}));
        });
        messages.expectMessage(ui::Answer::Ok, c.message);
        click(*d, "btnMoverTodo");
        // The snapshot is older than the change to the target and must still match, so it leaves
        // out the status and the lock of a sale.
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(lvw(*d)->topLevelItemCount(), 2);
        // The lock of caja2 has to survive the refusal. In the first case the target must be left
        // with no lock at all.
        EXPECT_EQ(holder(target), c.holderAfter);
        EXPECT_TRUE(messages.allConsumed());
    }
}

TEST_F(OrderEditDialogDbTest, MovingEveryLineGivesOneNewOrderPerLine)
{
    const qint64 cola = addArticle(sale, Refresco, 2, 12);
    const qint64 target = openTable(QStringLiteral("7"));
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    auto d = open(sale);
    pickTarget(dialogs, QStringLiteral("7"));
    click(*d, "btnMoverTodo");
    // Permission is asked for once for the whole move and not for each line, and the keypad stays
    // away because whole lines go.
    EXPECT_EQ(words, QStringList{QStringLiteral("Mover")});
    EXPECT_TRUE(keypadCalls.isEmpty());

    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {target}), 2);
    // Whole lines are not copied: A and B keep their keys and change only the order they belong
    // to, each getting one of its own.
    EXPECT_NE(number(QStringLiteral("SELECT FK_Orden_Detalle FROM DOrden WHERE Sys_PK = ?"), {lineA}),
              number(QStringLiteral("SELECT FK_Orden_Detalle FROM DOrden WHERE Sys_PK = ?"), {lineB}));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden d INNER JOIN Orden o ON d.FK_Orden_Detalle = o.Sys_PK "
                                    "WHERE o.IVenta = ?"),
                     {target}),
              2);
    // The article line has no order to move, so its own row is handed to the target sale. It keeps
    // its key too.
    EXPECT_EQ(number(QStringLiteral("SELECT FK_Venta_Detalle FROM DVenta WHERE Sys_PK = ?"), {cola}), target);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE Sys_PK = ?"), {order}), 1)
        << "the emptied source order stays in the source sale";
    EXPECT_EQ(lvw(*d)->topLevelItemCount(), 0);
    // Nothing is left to write after the move, so accepting is switched off.
    EXPECT_FALSE(testing_support::child<QPushButton>(*d, "btnOK")->isEnabled());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(OrderEditDialogDbTest, AFailedMoveLeavesBothSalesAndTheListAsTheyWere)
{
    const qint64 target = openTable(QStringLiteral("7"));
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    auto d = open(sale);
    const QString before = snapshot();
    // With the rate unreadable, the rebuild that follows the moved lines fails, which makes the
    // whole move roll back.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I1Venta = 'abc' WHERE Sys_PK = 1")));
    pickTarget(dialogs, QStringLiteral("7"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al actualizar venta ("));
    click(*d, "btnMoverTodo");
    EXPECT_EQ(snapshot(), before);
    // Rows may leave the list only after the commit; otherwise the dialog would show an empty
    // account whose lines are still in the database.
    EXPECT_EQ(lvw(*d)->topLevelItemCount(), 2);
    EXPECT_TRUE(testing_support::child<QPushButton>(*d, "btnOK")->isEnabled());
    // The target was locked for the move, and that lock has to be given back on failure as well,
    // or the table would stay blocked.
    EXPECT_EQ(holder(target), QString());
    EXPECT_EQ(cnn().transactionLevel(), 0);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(OrderEditDialogDbTest, TheCancelOperationOpensTheDialogOnTheLockedSale)
{
    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    // The cancel operation is run with a logged-in user. The user manager is put into a copy of
    // the logic's objects, which is then set back as a whole.
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
    pos::cAppLogic::Objects objects = world->logic.objects();
    objects.gUM = &users;
    world->logic.SetObjects(objects);
    // The dialog deletes itself after closing. QPointer turns null when that happens, so the test
    // can check it without touching a deleted object.
    QPointer<pos::dlgEditarOrden> d;
    world->logic.orderEditor = [this, &d](qint64 key, QObject* returnTo, const QString& method) {
        d = pos::dlgEditarOrden::editForCancel(host(), key, returnTo, method);
        return !d.isNull();
    };
    // The fixture has already locked the sale. Freeing it here shows that the lock found later was
    // taken by CancelarTicket.
    ASSERT_TRUE(world->logic.DesbloquearVenta(sale));
    ASSERT_TRUE(world->logic.CancelarTicket(sale, &screen, QStringLiteral("ActualizarTodo"), 1, QString(), true, true,
                                            true, QStringLiteral("QJ1-20-11-009"), QStringLiteral("QJ1-20-11-010")))
        << world->logic.LastErrDescrip.toStdString();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->WithTrans);
    EXPECT_EQ(holder(sale), QStringLiteral("caja1"));
    // The calling screen is hidden when the dialog opens and is not called again until it closes.
    EXPECT_EQ(screen.calls, QStringList{QStringLiteral("hide")});
    EXPECT_EQ(lvw(*d)->topLevelItemCount(), 2);
    EXPECT_FALSE(d->close());
    click(*d, "btnCancel");
    // No event loop runs in the test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull()) << "the dialog goes when it closes";
    // Nothing was changed, so the screen is shown and raised again without the refresh.
    EXPECT_EQ(screen.calls, (QStringList{QStringLiteral("hide"), QStringLiteral("show"), QStringLiteral("raise")}));
    EXPECT_EQ(holder(sale), QString());
}

TEST_F(OrderEditDialogDbTest, AnEmptiedAccountIsCancelledThroughTheSaleLogic)
{
    gatekeep::UserManager users;
    users.SetConnection(&cnn());
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
    pos::cAppLogic::Objects objects = world->logic.objects();
    objects.gUM = &users;
    world->logic.SetObjects(objects);
    ScriptedMessages messages;
    pos::OrderEditHost h = host();
    // Replaces the recording callback of the fixture with the cancellation that goes through the
    // sale logic, so the database now changes.
    h.cancelAccount = pos::cancelWholeAccount(world->logic);
    pos::dlgEditarOrden d(h);
    d.ReturnTo = &screen;
    d.ExecMethod = QStringLiteral("ActualizarTodo");
    d.CargarOrdenes(sale);
    d.show();
    removeRow(d, messages, 1);
    removeRow(d, messages, 0);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea cancelarla y liberar la mesa?"));
    click(d, "btnCancel");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.accountCancelled());
    // The sale ends at status 99 and its order at 4. The rows remain in the database; a cancelled
    // account is marked and not deleted.
    EXPECT_EQ(number(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 99);
    EXPECT_EQ(number(QStringLiteral("SELECT Status FROM Orden WHERE Sys_PK = ?"), {order}), 4);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM DOrden WHERE FK_Orden_Detalle = ?"), {order}), 2)
        << "the removals were dropped: the whole account went";
    // The dialog does not free the lock after a successful cancellation, so it is the cancellation
    // through the sale logic that has cleared it.
    EXPECT_EQ(holder(sale), QString());
    EXPECT_EQ(screen.calls, CalledBack);
    EXPECT_TRUE(messages.allConsumed());
}

// --- the move target chooser -------------------------------------------

TEST_F(OrderEditDialogDbTest, TheTargetChooserListsOtherOpenAccountsOfEveryCentre)
{
    const qint64 seven = openTable(QStringLiteral("7"));
    const qint64 ten = openTable(QStringLiteral("10"));
    const qint64 joined = openTable(QStringLiteral("a2+3"));
    const qint64 closed = openTable(QStringLiteral("9"));
    // The closed account must be missing from the list, and so must the one whose table name is
    // only blanks and the sale that the lines come from.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {closed}));
    const qint64 blank = openTable(QStringLiteral("12"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET tlvnMesa = '  ' WHERE Sys_PK = ?"), {blank}));
    const qint64 terrace = insert(QStringLiteral("INSERT INTO CConsumo (Sys_GUID, Descripcion, IAlmacen) VALUES (?, 'Terraza', 1)"), {});
    // Table 10 is put in another consumption centre and has to be listed all the same.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET ICConsumo = ? WHERE Sys_PK = ?"), {terrace, ten}));

    ScriptedMessages messages;
    pos::dlgMoverOrden d(&cnn());
    // The key of the own account is set after construction and before show(), so the list can
    // leave that account out.
    d.MiPKVenta = sale;
    d.SetTitle(QStringLiteral("Mover a otra mesa"));
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Mover orden"));
    EXPECT_EQ(testing_support::child<QLabel>(d, "lblorden")->text(), QStringLiteral("Mover a otra mesa"));
    QListWidget* list = d.list();
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    // The names are sorted as text and not as numbers, so 10 comes before 7. The rows checked next
    // rely on this order.
    EXPECT_EQ(names, (QStringList{"10", "7", "a2+3"}));
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toLongLong(), seven);
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toLongLong(), joined);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione una mesa"));
    click(d, "btnOK");
    EXPECT_FALSE(d.OKButton);

    // The touch arrows: down with nothing selected takes the first row; up
    // at the first and down at the last change nothing.
    click(d, "btnMoveGrid_1");
    EXPECT_EQ(list->currentRow(), 0);
    click(d, "btnMoveGrid_0");
    EXPECT_EQ(list->currentRow(), 0);
    // From row 0 the three clicks go to 1, to 2 and then nowhere. One click up leads back to row
    // 1, which is table 7, and that is the account expected after OK.
    click(d, "btnMoveGrid_1");
    click(d, "btnMoveGrid_1");
    click(d, "btnMoveGrid_1");
    EXPECT_EQ(list->currentRow(), 2);
    click(d, "btnMoveGrid_0");
    click(d, "btnOK");
    EXPECT_TRUE(d.OKButton);
    EXPECT_EQ(d.mPkVenta, seven);
    EXPECT_EQ(d.mIdMesa, QStringLiteral("7"));
    EXPECT_TRUE(messages.allConsumed());

    pos::dlgMoverOrden cancelled(&cnn());
    cancelled.MiPKVenta = sale;
    cancelled.show();
    // The caller tells a cancelled choice by OKButton being false; the key stays 0, so no account
    // can be taken for the target.
    click(cancelled, "btnCancel");
    EXPECT_FALSE(cancelled.OKButton);
    EXPECT_EQ(cancelled.mPkVenta, 0);
}

} // namespace

#include "dlgEditarOrdenTest.moc"
