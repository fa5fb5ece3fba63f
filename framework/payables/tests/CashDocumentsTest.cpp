#include "framework/payables/CashDocuments.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

class CashDocumentsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
                                                 "VALUES ('CORTE-DOC', ?, 0, 1, 1)"),
                                  {QDateTime(QDate(2026, 12, 1), QTime(8, 0))}));
        cash.SetObjects(&cnn(), nullptr);
        cash.setCorteActual(cash.CorteAbierto(1));
        ASSERT_TRUE(cash.CorteActual());
        docs.SetObjects(&cnn(), &cash);
        docs.prompt = [this](const payables::DocumentQuestion& q) -> std::optional<payables::DocumentAnswer> {
            questions << q.title;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
    qint64 number(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }
    // A money column of the first row.
    Currency money(const QString& sql, const QVariantList& values = {})
    {
        std::optional<db::Recordset> rows = cnn().OpenRecordset(sql, values);
        EXPECT_TRUE(rows && rows->hasRow()) << sql.toStdString();
        return rows && rows->hasRow() ? rows->field(0).asCurrency() : Currency::fromUnits(-1);
    }
    payables::DocumentAnswer answer(double amount, qint64 party = 0, const QString& notes = {})
    {
        return {Currency::fromDouble(amount), party, notes};
    }

    cashrules::LBEfectivo cash;
    payables::CashDocuments docs;
    QList<payables::DocumentAnswer> answers;
    QStringList questions;
};

TEST_F(CashDocumentsDbTest, DepositWithoutCutAndWithdrawalInTheCurrentCut)
{
    answers << answer(100, 0, QStringLiteral("fondo 'inicial' 50%"));
    std::unique_ptr<entities::MovCaja> in =
        docs.IngresoCaja(nullptr, QString(), QStringLiteral("Ingreso a caja"), 1, Currency(), 0, true, true, 0);
    ASSERT_TRUE(in) << docs.LastErrDescrip.toStdString();
    std::optional<db::Recordset> row = cnn().OpenRecordset(
        QStringLiteral("SELECT ICorte, Ingreso, Efectivo, Notas FROM MovCaja WHERE Sys_PK = ?"), {in->keyValue()});
    ASSERT_TRUE(row && row->hasRow());
    EXPECT_TRUE(row->value(QStringLiteral("ICorte")).isNull());
    EXPECT_EQ(row->value(QStringLiteral("Notas")).toString(), QStringLiteral("Ingreso a caja: fondo 'inicial' 50%"));
    EXPECT_EQ(row->field(QStringLiteral("Efectivo")).asCurrency(), Currency::fromUnits(100));

    // The drawer holds nothing of this cut: the withdrawal is refused.
    answers << answer(30);
    EXPECT_FALSE(docs.EgresoCaja(cash.CorteActual(), QString(), QStringLiteral("Egreso de caja"), 1, Currency(), 0, 0,
                                 true, true));
    EXPECT_EQ(docs.LastErrCode, cashrules::ErrNotEnoughCash);

    answers << answer(80);
    ASSERT_TRUE(docs.IngresoCaja(cash.CorteActual(), QString(), QStringLiteral("Ingreso a caja"), 1, Currency(), 0,
                                 true, true, 0));
    answers << answer(30);
    std::unique_ptr<entities::MovCaja> out =
        docs.EgresoCaja(cash.CorteActual(), QString(), QStringLiteral("Egreso de caja"), 1, Currency(), 0, 0, true, true);
    ASSERT_TRUE(out) << docs.LastErrDescrip.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT ICorte FROM MovCaja WHERE Sys_PK = ?"), {out->keyValue()}),
              cash.currentCutKey());
    EXPECT_EQ(number(QStringLiteral("SELECT Ingreso FROM MovCaja WHERE Sys_PK = ?"), {out->keyValue()}), 0);
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Ingreso a caja"), QStringLiteral("Egreso de caja"),
                                      QStringLiteral("Ingreso a caja"), QStringLiteral("Egreso de caja")}));
}

TEST_F(CashDocumentsDbTest, NothingIsWrittenWithoutAnAmountOrACounterpart)
{
    struct Case
    {
        const char* name;
        std::optional<payables::DocumentAnswer> given;
        QString error;
    };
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
        if (c.given)
            answers << *c.given;
        EXPECT_FALSE(docs.AbonoCliente(cash.CorteActual(), 0, QDate(), QString(), QStringLiteral("Abono cliente"),
                                       Currency(), true, true));
        EXPECT_EQ(docs.LastErrDescrip, c.error);
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), 0);
}

TEST_F(CashDocumentsDbTest, PaymentsApplyToWhatIsOwedOldestFirst)
{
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
    EXPECT_EQ(money(QStringLiteral("SELECT Saldo FROM DCxC WHERE Importe = 50")), Currency());
    EXPECT_EQ(money(QStringLiteral("SELECT Saldo FROM DCxC WHERE Importe = 70")), Currency::fromUnits(40));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AplCxC WHERE IMovCaja = ?"), {paid->keyValue()}), 2);

    // The supplier is paid from the drawer (which now holds 80).
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Proveedor (Sys_PK, Codigo, Nombre) VALUES (7, 'P1', 'Gas')")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DCxP (IProveedor, TipoDocumento, Importe, Saldo) "
                                             "VALUES (7, 1, 60, 60)")));
    answers << answer(100, 7);
    EXPECT_FALSE(docs.PagoProveedor(0, QDate(), QString(), QStringLiteral("Pago a proveedor"), Currency(), true, true,
                                    true));
    EXPECT_EQ(docs.LastErrCode, cashrules::ErrNotEnoughCash);
    answers << answer(60, 7);
    std::unique_ptr<entities::MovCaja> out =
        docs.PagoProveedor(0, QDate(), QString(), QStringLiteral("Pago a proveedor"), Currency(), true, true, true);
    ASSERT_TRUE(out) << docs.LastErrDescrip.toStdString();
    EXPECT_EQ(money(QStringLiteral("SELECT Saldo FROM DCxP")), Currency());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AplDCxP WHERE IMovCaja = ?"), {out->keyValue()}), 1);
}

} // namespace
