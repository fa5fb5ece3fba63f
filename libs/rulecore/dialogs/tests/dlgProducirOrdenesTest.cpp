/*
 * Runs the dialog through cActions::ProducirOrdenesPendientes against a test database, from the
 * check of the user's right to the status stored in Orden. The fixture seeds four orders and
 * installs the dialog's opener, and each test logs a user in and scripts the dialog and the
 * messages it expects. The script clicks the real widgets, and the results are then read from the
 * grid, the return value and the table. One order starts out as produced, so expected totals count
 * from 1.
 */
#include "libs/rulecore/dialogs/dlgProducirOrdenes.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "libs/rulecore/cActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using rulecore::cActions;
using testing_support::child;

namespace {

// Orders 1 and 2 of sale 50, order 3 of no sale, order 4 already produced:
// each a cola (an article in stock), so producing moves nothing but marks.
class PendingOrdersDialogDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp() leaves only that function, so it has to be
        // checked here before the connection is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral(
            "INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Referencia, ICliente) VALUES (50, 6, 1, 'V-50', 1)")));
        // Each row is order key, sale key and status. The empty QVariant is stored as NULL, which
        // makes order 3 an order of no sale.
        const QVariantList orders[] = {{1, 50, 0}, {2, 50, 0}, {3, QVariant(), 0}, {4, 50, 3}};
        for (const QVariantList& o : orders) {
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_PK, IVenta, ICProduccion, ICConsumo, Status) "
                                                     "VALUES (?, ?, 2, 1, ?)"),
                                      o));
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DOrden (FK_Orden_Detalle, IProducto, Cantidad) "
                                                     "VALUES (?, 19, 1)"),
                                      {o[0]}));
        }
        users.SetConnection(&cnn());
        rules.SetObjects(&cnn(), &users, QStringLiteral("caja1"));
        rulecore::installPendingOrdersDialog();
    }

    void TearDown() override
    {
        // The opener is held by the cActions class, not by the rules member, so it would outlive
        // this fixture and reach later tests.
        cActions::installPendingOrdersOpener({});
        RestaurantDatabaseTest::TearDown();
    }

    qint64 produced() { return count(QStringLiteral("Orden"), QStringLiteral("Status = 3")); }

    testing_support::TemporaryFolders folders;
    gatekeep::UserManager users;
    cActions rules;
};

TEST_F(PendingOrdersDialogDbTest, WithoutTheRightTheDialogDoesNotOpen)
{
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    // The prompt returns no credentials, as if the supervisor had cancelled, so the waiter's
    // missing right is not made up for.
    users.setSupervisorPrompt([](const QString&, const QString&) { return std::optional<gatekeep::Credentials>(); });
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok);
    EXPECT_FALSE(rules.ProducirOrdenesPendientes(0));
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty());
    // Only order 4, seeded with status 3, counts as produced.
    EXPECT_EQ(produced(), 1);
}

TEST_F(PendingOrdersDialogDbTest, TheMarkedOrdersOfTheChosenSaleAreProduced)
{
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgProducirOrdenes"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Procesar ordenes de producción"));
        auto* grid = child<QTableWidget>(d, "GridOrden");
        if (!grid)
            return int(QDialog::Rejected);
        // Order 3 has no sale and order 4 is already produced, which leaves orders 1 and 2. Sale
        // 50 is the first row, so its orders load without a click.
        EXPECT_EQ(grid->rowCount(), 2) << "the pending orders of sale 50";
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1"));
        EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("V-50"));
        grid->item(0, 0)->setCheckState(Qt::Checked);
        // Expected before the click, because btnProClick shows the message before mouseClick()
        // returns.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Total de ordenes producidas: 1"));
        QTest::mouseClick(child<QPushButton>(d, "btnPro"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(rules.ProducirOrdenesPendientes(0));
    // Order 4 from the seed plus order 1. Order 2 was left unmarked and keeps status 0.
    EXPECT_EQ(produced(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM Orden WHERE Sys_PK = 2")).toInt(), 0);
}

TEST_F(PendingOrdersDialogDbTest, AllSalesAllMarkedOrNoneWhenOneFails)
{
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    // Order 2 asks for more cola than there is.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE DOrden SET Cantidad = 500 WHERE FK_Orden_Detalle = 2")));
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgProducirOrdenes"), [&](QDialog& d) {
        auto* grid = child<QTableWidget>(d, "GridOrden");
        auto* todo = child<QCheckBox>(d, "chkTodo");
        auto* sel = child<QCheckBox>(d, "chkSel");
        if (!grid || !todo || !sel)
            return int(QDialog::Rejected);
        // A check box reacts only over its indicator and label, and the default click point is the
        // widget's centre, which can lie beyond them in a wide layout. A point 5 pixels from the
        // left edge lands on the indicator.
        QTest::mouseClick(todo, Qt::LeftButton, {}, QPoint(5, todo->height() / 2));
        // Orders 1, 2 and 3, now including the one without a sale. The produced order 4 stays out.
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->item(2, 4)->text(), QString()) << "an order of no sale";
        QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, sel->height() / 2));
        for (int row = 0; row < grid->rowCount(); ++row)
            EXPECT_EQ(grid->item(row, 0)->checkState(), Qt::Checked);
        // Order 1 comes before the failing order 2 in the batch, so the count of 1 checked below
        // shows that its production was undone as well.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al realizar producción de la orden 2."));
        QTest::mouseClick(child<QPushButton>(d, "btnPro"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        EXPECT_EQ(produced(), 1) << "nothing of the batch stays";
        // Row 1 holds order 2. The failed attempt didn't reload the grid, so orders 1 and 3 are
        // still marked and make up the second batch.
        grid->item(1, 0)->setCheckState(Qt::Unchecked);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Total de ordenes producidas: 2"));
        QTest::mouseClick(child<QPushButton>(d, "btnPro"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(rules.ProducirOrdenesPendientes(1));
    // Order 4 from the seed plus orders 1 and 3 from the second attempt.
    EXPECT_EQ(produced(), 3);
}

} // namespace
