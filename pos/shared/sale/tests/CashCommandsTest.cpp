/*
 * Checks the cash commands of the application logic: money in, withdrawals, payments and customer
 * collections. The fixture links the users, the cash logic and the document maker to one test
 * connection, then replaces the document prompt and the four print hooks. A command thus takes its
 * answer from a queue, writes to MovCaja, and leaves the title asked and the receipt printed in
 * two lists. No user is logged in by the setup, so each test first picks one whose rights suit it.
 */
#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/db/Recordset.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/payables/CashDocuments.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace sale_tests;

namespace {

class CashCommandsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        users.SetConnection(&cnn());
        world = std::make_unique<SaleWorld>(cnn());
        // The cash logic gets its connection and users first, then is itself handed to the
        // documents, which are in turn handed to the application logic below.
        world->cash.SetObjects(&cnn(), &users);
        documents.SetObjects(&cnn(), &world->cash);
        // Plays the person at the dialog: the title is noted even when no answer is queued, and an
        // empty queue means the dialog was cancelled.
        documents.prompt = [this](const payables::DocumentQuestion& q) -> std::optional<payables::DocumentAnswer> {
            asked << q.title;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        pos::cAppLogic& l = world->logic;
        pos::cAppLogic::Objects objects = l.objects();
        objects.gUM = &users;
        l.SetObjects(objects);
        l.afterSaleSetup.documents = &documents;
        // Each hook writes its own word before the key, so one list shows which receipt was
        // printed, for which document and in what order.
        l.afterSaleSetup.printCashIn = [this](qint64 k) { printed << QStringLiteral("Ingreso %1").arg(k); };
        l.afterSaleSetup.printCashOut = [this](qint64 k) { printed << QStringLiteral("Egreso %1").arg(k); };
        l.afterSaleSetup.printCustomerReceipt = [this](qint64 k) { printed << QStringLiteral("ReciboCliente %1").arg(k); };
        l.afterSaleSetup.printSupplierPayment = [this](qint64 k) { printed << QStringLiteral("ReciboProveedor %1").arg(k); };
    }
    // The test users have their name as password. A failed login ends only this helper, not the
    // test that called it.
    void logIn(const QString& user)
    {
        users.LogOut();
        ASSERT_TRUE(users.Login()->Login(user, user));
    }
    qint64 movements() { return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja"))->toLongLong(); }

    // Comes first so that it is destroyed last; the cash logic, the documents' cash object and the
    // application logic all work with its address.
    gatekeep::UserManager users;
    std::unique_ptr<SaleWorld> world;
    payables::CashDocuments documents;
    // Used from the front, one for each prompt. An answer that no prompt takes stays queued for
    // the next command.
    QList<payables::DocumentAnswer> answers;
    QStringList asked;
    QStringList printed;
};

TEST_F(CashCommandsDbTest, CashInAndCashOutGoToTheCurrentCutAndEachPrintsItsReceipt)
{
    logIn(QStringLiteral("cajero"));
    pos::cAppLogic& l = world->logic;
    // The opening float is cash of the cut: a withdrawal can take from it.
    answers << payables::DocumentAnswer{Currency::fromUnits(200), 0, {}};
    ASSERT_TRUE(l.cmdIngresos()) << l.LastErrDescrip.toStdString();
    answers << payables::DocumentAnswer{Currency::fromUnits(50), 0, {}};
    ASSERT_TRUE(l.cmdRetiros()) << l.LastErrDescrip.toStdString();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Ingreso a caja"), QStringLiteral("Egreso de caja")}));
    std::optional<db::Recordset> rows = cnn().OpenRecordset(
        QStringLiteral("SELECT Sys_PK, ICorte, Ingreso, IDivisa FROM MovCaja ORDER BY Sys_PK"));
    ASSERT_TRUE(rows && rows->RecordCount() == 2);
    // Rows come in key order, so the first is the cash-in and the second the withdrawal; both keys
    // are kept to compare with the receipts.
    const qint64 in = rows->value(QStringLiteral("Sys_PK")).toLongLong();
    EXPECT_EQ(rows->value(QStringLiteral("ICorte")).toLongLong(), world->cash.currentCutKey());
    EXPECT_EQ(rows->value(QStringLiteral("IDivisa")).toLongLong(), Pesos);
    rows->MoveNext();
    const qint64 out = rows->value(QStringLiteral("Sys_PK")).toLongLong();
    EXPECT_EQ(rows->value(QStringLiteral("ICorte")).toLongLong(), world->cash.currentCutKey());
    // 200 in less 50 out leaves 150, so both movements count towards the same cut.
    EXPECT_EQ(world->cash.EfectivoCorte(world->cash.currentCutKey()), Currency::fromUnits(150));
    EXPECT_EQ(printed, (QStringList{QStringLiteral("Ingreso %1").arg(in), QStringLiteral("Egreso %1").arg(out)}));
}

TEST_F(CashCommandsDbTest, AfterTheCutNoCashDocumentIsTaken)
{
    logIn(QStringLiteral("admin"));
    pos::cAppLogic& l = world->logic;
    // Closes the current cut, and no new one is opened, so the four commands have none to book to.
    ASSERT_TRUE(world->cash.RealizarCorte(world->cash.CorteActual()));
    const QString noCut = QStringLiteral(
        "No hay un corte de caja abierto. Abra una sesión de caja para registrar movimientos de caja.");
    qint64 customer = 1;
    const std::function<bool()> commands[] = {
        [&] { return l.cmdIngresos(); },
        [&] { return l.cmdRetiros(); },
        [&] { return l.cmdPagos(); },
        [&] { return l.cmdRecepcionCobros(customer); },
    };
    for (const auto& command : commands) {
        // A valid answer is ready each time, so a refusal cannot come from a cancelled dialog.
        // Assigning replaces the one left over from the previous pass.
        answers = {payables::DocumentAnswer{Currency::fromUnits(10), 1, {}}};
        EXPECT_FALSE(command());
        EXPECT_EQ(l.LastErrDescrip, noCut);
    }
    // Nor once the cashier has gone: the right is refused for want of a user.
    users.LogOut();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok);
    // This refusal arrives as a message, unlike the four above, which are read from
    // LastErrDescrip.
    EXPECT_FALSE(l.cmdIngresos());
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("No hay un usuario en sesión.")))
        << messages.texts().value(0).toStdString();
    // The prompt was not reached once: the cut and the right are checked before the person is
    // asked for anything.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(movements(), 0);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(CashCommandsDbTest, WithoutTheRightOrADocumentNothingIsPrinted)
{
    ScriptedMessages messages;
    logIn(QStringLiteral("mesero"));
    pos::cAppLogic& l = world->logic;
    // One message for each of the four commands below, all refused to this user.
    for (int i = 0; i < 4; ++i)
        messages.expectMessage(ui::Answer::Ok);
    qint64 customer = 0;
    EXPECT_FALSE(l.cmdRetiros());
    EXPECT_FALSE(l.cmdIngresos());
    EXPECT_FALSE(l.cmdPagos());
    EXPECT_FALSE(l.cmdRecepcionCobros(customer));
    // The person has already been told by message, so the error text and code stay empty and a
    // caller has nothing to show a second time.
    EXPECT_TRUE(l.LastErrDescrip.isEmpty());
    EXPECT_EQ(l.LastErrCode, 0);
    EXPECT_TRUE(asked.isEmpty());

    // Cancelled by the person: no document, no text; refused by the cash
    // logic: its text.
    logIn(QStringLiteral("cajero"));
    // No answer is queued, so the prompt returns nothing: false with an empty text means
    // cancelled, not failed.
    EXPECT_FALSE(l.cmdRetiros());
    EXPECT_TRUE(l.LastErrDescrip.isEmpty());
    // No cash has been put in during this test, so 999 is more than the cut holds and the cash
    // logic refuses after the prompt.
    answers << payables::DocumentAnswer{Currency::fromUnits(999), 0, {}};
    EXPECT_FALSE(l.cmdRetiros());
    EXPECT_TRUE(l.LastErrDescrip.startsWith(QStringLiteral("La caja no tiene efectivo suficiente")))
        << l.LastErrDescrip.toStdString();
    EXPECT_EQ(movements(), 0);
    EXPECT_TRUE(printed.isEmpty());
}

} // namespace
