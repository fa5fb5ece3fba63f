/*
 * Exercises deposits, withdrawals, customer payments and supplier payments on a test database and
 * checks the rows and errors they leave. The fixture opens a cut, logs a cashier in and installs a
 * prompt that notes the title of each question and hands out queued answers, so a test queues its
 * answers before it calls a document. With no answer queued, the prompt acts as a person who
 * cancels. Checks read MovCaja and the balance tables through SQL instead of relying on the
 * returned objects alone.
 */
#include "framework/payables/CashDocuments.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CashDocumentsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // The order matters: the cut row must exist before CorteAbierto looks it up, and the cash
    // logic needs its connection and users before it is handed to the documents.
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp, so without this check
        // the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                                 "VALUES ('CORTE-DOC', ?, 0, 1, 1)"),
                                  {QDateTime(QDate(2026, 12, 1), QTime(8, 0))}));
        users.SetConnection(&cnn());
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("cajero"), QStringLiteral("cajero")));
        cash.SetObjects(&cnn(), &users);
        cash.setCorteActual(cash.CorteAbierto(1));
        ASSERT_TRUE(cash.CorteActual());
        docs.SetObjects(&cnn(), &cash);
        // The title is noted before the queue is looked at, so a cancelled question is recorded as
        // well.
        docs.prompt = [this](const payables::DocumentQuestion& q) -> std::optional<payables::DocumentAnswer> {
            questions << q.title;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        // A query that gives no value returns -1, which cannot be mistaken for the count of 0 that
        // several tests expect.
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // A money column of the first row.
    Currency money(const QString& sql, const QVariantList& values = {})
    {
        // ASSERT macros need a function that returns void, so a missing row is reported with
        // EXPECT and -1 is returned, a balance no test here expects.
        std::optional<db::Recordset> rows = cnn().OpenRecordset(sql, values);
        EXPECT_TRUE(rows && rows->hasRow()) << sql.toStdString();
        return rows && rows->hasRow() ? rows->field(0).asCurrency() : Currency::fromUnits(-1);
    }
    payables::DocumentAnswer answer(double amount, qint64 party = 0, const QString& notes = {})
    {
        return {Currency::fromDouble(amount), party, notes};
    }

    // Each object uses the ones declared before it. Members are destroyed in reverse order, so the
    // documents go first, then the cash logic, then the users.
    gatekeep::UserManager users;
    cashrules::LBEfectivo cash;
    payables::CashDocuments docs;
    QList<payables::DocumentAnswer> answers;
    QStringList questions;
};

TEST_F(CashDocumentsDbTest, ADepositGivenNoCutIsCashOfTheCurrentCut)
{
    // The opening float: given no cut, it goes to the current one, and the
    // drawer holds it.
    answers << answer(100, 0, QStringLiteral("fondo 'inicial' 50%"));
    // The amount passed is zero, which makes the document ask; the 100 comes from the queued
    // answer.
    std::unique_ptr<entities::MovCaja> in =
        docs.IngresoCaja(nullptr, QString(), QStringLiteral("Ingreso a caja"), 1, Currency(), 0, true, true, 0);
    ASSERT_TRUE(in) << docs.LastErrDescrip.toStdString();
    std::optional<db::Recordset> row = cnn().OpenRecordset(
        QStringLiteral("SELECT ICorte, Ingreso, Efectivo, Notas FROM MovCaja WHERE Sys_PK = ?"), {in->keyValue()});
    ASSERT_TRUE(row && row->hasRow());
    EXPECT_EQ(row->value(QStringLiteral("ICorte")).toLongLong(), cash.currentCutKey());
    // The text argument is empty, so the note is the concepto, a colon and the notes from the
    // answer. The quotes and the percent sign must come back unchanged.
    EXPECT_EQ(row->value(QStringLiteral("Notas")).toString(), QStringLiteral("Ingreso a caja: fondo 'inicial' 50%"));
    EXPECT_EQ(row->field(QStringLiteral("Efectivo")).asCurrency(), Currency::fromUnits(100));
    EXPECT_EQ(cash.SaldoCaja(1), Currency::fromUnits(100));

    // So a withdrawal can take from it, and no more than it.
    answers << answer(130);
    // The drawer holds 100, so taking 130 must fail.
    EXPECT_FALSE(docs.EgresoCaja(cash.CorteActual(), QString(), QStringLiteral("Egreso de caja"), 1, Currency(), 0, 0,
                                 true, true));
    // The refusal carries the cash logic's own code, not one of the CashDocumentError values.
    EXPECT_EQ(docs.LastErrCode, cashrules::ErrNotEnoughCash);
    answers << answer(30);
    std::unique_ptr<entities::MovCaja> out =
        docs.EgresoCaja(cash.CorteActual(), QString(), QStringLiteral("Egreso de caja"), 1, Currency(), 0, 0, true, true);
    ASSERT_TRUE(out) << docs.LastErrDescrip.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT ICorte FROM MovCaja WHERE Sys_PK = ?"), {out->keyValue()}),
              cash.currentCutKey());
    EXPECT_EQ(number(QStringLiteral("SELECT Ingreso FROM MovCaja WHERE Sys_PK = ?"), {out->keyValue()}), 0);
    // 100 in and 30 out leave 70, which also shows that the refused 130 took nothing.
    EXPECT_EQ(cash.EfectivoCorte(cash.currentCutKey()), Currency::fromUnits(70));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE ICorte IS NULL")), 0);
    // There are three titles for two recorded movements: the refused withdrawal was asked too,
    // because its amount is known only after the answer.
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Ingreso a caja"), QStringLiteral("Egreso de caja"),
                                      QStringLiteral("Egreso de caja")}));
}

TEST_F(CashDocumentsDbTest, WithoutAnOpenCutOrAUserNoDocumentIsAskedOrWritten)
{
    const QString noCut = QStringLiteral(
        "No hay un corte de caja abierto. Abra una sesión de caja para registrar movimientos de caja.");
    const QString noUser =
        QStringLiteral("No hay un usuario en sesión. Inicie sesión para registrar movimientos de caja.");
    const qint64 openCut = cash.currentCutKey();
    // One way of losing the user or the open cut, with the error that all four documents must then
    // give.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        bool giveTheCut; // the documents are given the cut the caller holds, else none
        int code;
        QString text;
    };
    const Case cases[] = {
        {"nobody logged in", [&] { users.LogOut(); }, true, payables::ErrNoUser, noUser},
        {"no current cut", [&] { cash.setCorteActual(nullptr); }, false, payables::ErrNoCut, noCut},
        {"the cut was closed", [&] { ASSERT_TRUE(cash.RealizarCorte(cash.CorteActual())); }, true, payables::ErrNoCut,
         noCut},
        {"closed elsewhere",
         [&] {
             // Only the row changes here; the cash logic and the held cut still carry what they
             // read while it was open, so the refusal has to come from the stored state.
             ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Corte SET Cerrado = 1 WHERE Sys_PK = ?"), {openCut}));
         },
         true, payables::ErrNoCut, noCut},
    };
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proveedor (Sys_PK, Codigo, Nombre) VALUES (7, 'P1', 'Gas')")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases close the cut, so each round reopens the same row before reading it
        // again; otherwise a later case would fail for the reason of an earlier one.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Corte SET Cerrado = 0, FCierre = NULL WHERE Sys_PK = ?"),
                                  {openCut}));
        cash.setCorteActual(cash.CorteAbierto(1));
        // Logging out first gives each round the same start, whether or not the previous case left
        // the cashier logged in.
        users.LogOut();
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("cajero"), QStringLiteral("cajero")));
        // The cut as a caller may still hold it.
        std::unique_ptr<entities::Corte> held = cash.CorteAbierto(1);
        ASSERT_TRUE(held);
        // Runs after `held` was read, so in the closing cases the documents receive a cut object
        // that was loaded while the cut was open.
        c.arrange();
        entities::Corte* given = c.giveTheCut ? held.get() : nullptr;
        // Every amount is left at zero, so any document that got past the checks would have to ask
        // and would show up in `questions`.
        const std::function<bool()> documents[] = {
            [&] { return bool(docs.IngresoCaja(given, {}, QStringLiteral("Ingreso a caja"), 1, {}, 0, true, true, 0)); },
            [&] { return bool(docs.EgresoCaja(given, {}, QStringLiteral("Egreso de caja"), 1, {}, 0, 0, true, true)); },
            [&] { return bool(docs.AbonoCliente(given, 1, {}, {}, QStringLiteral("Abono cliente"), {}, true, true)); },
            [&] { return bool(docs.PagoProveedor(7, {}, {}, QStringLiteral("Pago a proveedor"), {}, true, true, true)); },
        };
        for (const auto& document : documents) {
            // Refilled for each document so that a usable answer is waiting. With an empty queue,
            // a document that wrongly asked would look cancelled instead of going on to write.
            answers = {answer(10, 7)};
            EXPECT_FALSE(document());
            EXPECT_EQ(docs.LastErrCode, c.code);
            EXPECT_EQ(docs.LastErrDescrip, c.text);
        }
        // The list is not cleared between cases, so one question asked in any round fails this
        // check from then on.
        EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), 0);
    }
}

TEST_F(CashDocumentsDbTest, NothingIsWrittenWithoutAnAmountOrACounterpart)
{
    struct Case
    {
        const char* name;
        std::optional<payables::DocumentAnswer> given;
        QString error;
    };
    // Each refused answer has a single fault: the zero and negative amounts come with customer 1,
    // and the missing customer comes with an amount of 5.
    const Case cases[] = {
        {"cancelled", std::nullopt, QString()},
        {"zero", payables::DocumentAnswer{Currency(), 1, {}}, QStringLiteral("El importe debe ser mayor que cero.")},
        {"negative", payables::DocumentAnswer{Currency::fromUnits(-5), 1, {}},
         QStringLiteral("El importe debe ser mayor que cero.")},
        {"no customer", payables::DocumentAnswer{Currency::fromUnits(5), 0, {}}, QStringLiteral("Seleccione un cliente.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // For the cancelled case the queue stays empty, and the prompt then returns nothing.
        if (c.given)
            answers << *c.given;
        EXPECT_FALSE(docs.AbonoCliente(cash.CorteActual(), 0, QDate(), QString(), QStringLiteral("Abono cliente"),
                                       Currency(), true, true));
        // Cancelling must leave the text empty, which is how a caller tells it from a refusal.
        EXPECT_EQ(docs.LastErrDescrip, c.error);
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), 0);
}

TEST_F(CashDocumentsDbTest, PaymentsApplyToWhatIsOwedOldestFirst)
{
    // The newer charge is inserted first, so insertion order and date order disagree. Paying in
    // insertion order would clear the 70 and leave 40 on the 50, and the checks below would fail.
    for (const auto& [date, amount] : {std::pair{QDate(2026, 11, 2), 70.0}, std::pair{QDate(2026, 11, 1), 50.0}}) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCxC (ICliente, TipoDocumento, Fecha, Importe, Saldo) "
                                                 "VALUES (1, 6, ?, ?, ?)"),
                                  {QDateTime(date, QTime(0, 0)), QVariant::fromValue(Currency::fromDouble(amount)),
                                   QVariant::fromValue(Currency::fromDouble(amount))}));
    }
    answers << answer(80, 1);
    std::unique_ptr<entities::MovCaja> paid = docs.AbonoCliente(cash.CorteActual(), 0, QDate(), QStringLiteral("R-1"),
                                                               QStringLiteral("Abono cliente"), Currency(), true, true);
    ASSERT_TRUE(paid) << docs.LastErrDescrip.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT ICliente FROM MovCaja WHERE Sys_PK = ?"), {paid->keyValue()}), 1);
    // The 80 clears the 50 of November 1, and the remaining 30 lowers the 70 of November 2 to 40.
    EXPECT_EQ(money(QStringLiteral("SELECT Saldo FROM DCxC WHERE Importe = 50")), Currency());
    EXPECT_EQ(money(QStringLiteral("SELECT Saldo FROM DCxC WHERE Importe = 70")), Currency::fromUnits(40));
    // One application row for each of the two charges the payment reached.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AplCxC WHERE IMovCaja = ?"), {paid->keyValue()}), 2);

    // The supplier is paid from the drawer (which now holds 80).
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proveedor (Sys_PK, Codigo, Nombre) VALUES (7, 'P1', 'Gas')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCxP (IProveedor, TipoDocumento, Importe, Saldo) "
                                             "VALUES (7, 1, 60, 60)")));
    // 100 is more than the 80 in the drawer, so the payment is refused although the supplier is
    // owed money.
    answers << answer(100, 7);
    EXPECT_FALSE(docs.PagoProveedor(0, QDate(), QString(), QStringLiteral("Pago a proveedor"), Currency(), true, true,
                                    true));
    EXPECT_EQ(docs.LastErrCode, cashrules::ErrNotEnoughCash);
    // 60 fits in the drawer and equals the debt, so one application brings the balance to zero.
    answers << answer(60, 7);
    std::unique_ptr<entities::MovCaja> out =
        docs.PagoProveedor(0, QDate(), QString(), QStringLiteral("Pago a proveedor"), Currency(), true, true, true);
    ASSERT_TRUE(out) << docs.LastErrDescrip.toStdString();
    EXPECT_EQ(money(QStringLiteral("SELECT Saldo FROM DCxP")), Currency());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AplDCxP WHERE IMovCaja = ?"), {out->keyValue()}), 1);
}

} // namespace
