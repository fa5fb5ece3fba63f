#pragma once

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

// The sample restaurant with its cashier's password set ("1234"), the cash
// logic on the test's connection and a cut opened at the main register, plus
// a helper that puts cash in.
class CashFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    static constexpr qint64 Register = 1;
    static constexpr qint64 Cashier = 1;
    static constexpr qint64 Peso = 1;
    static constexpr qint64 SalesCategory = 1;
    static inline const QString Password = QStringLiteral("1234");

    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cajero SET ClaveHash = ? WHERE Sys_PK = ?"),
                                  {gatekeep::hashPassword(Password, gatekeep::HashCost::Minimum), Cashier}));
        cash.SetObjects(&cnn(), nullptr);
        cash.setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(15, 30, 12)); });
        std::unique_ptr<entities::Corte> cut =
            cash.AbrirCorte(QDate(2026, 3, 14), QTime(9, 0), Register, Cashier, Password);
        ASSERT_TRUE(cut) << cash.LastErrDescrip.toStdString();
        cash.setCorteActual(std::move(cut));
    }

    qint64 cutKey() const { return cash.currentCutKey(); }

    // Records a movement in the current cut; amounts as decimal text.
    void move(bool income, const char* amount, cashrules::PaymentForm form = cashrules::Efectivo)
    {
        cashrules::Movement m;
        m.concepto = QStringLiteral("Prueba");
        m.currency = Peso;
        m.category = SalesCategory;
        m.amount = money(amount);
        m.form = form;
        const auto doc = income ? cash.Ingreso(cash.CorteActual(), m) : cash.Egreso(cash.CorteActual(), m);
        ASSERT_TRUE(doc) << cash.LastErrDescrip.toStdString();
    }
    void cashIn(const char* amount) { move(true, amount); }

    static Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }

    // What the drawer holds now, as the partial collection works it out.
    Currency drawer()
    {
        const std::optional<Currency> in = cash.SaldoCaja(Register, cashrules::Efectivo, 0);
        const std::optional<Currency> out = cash.DeduccionCorte(cutKey(), Register);
        EXPECT_TRUE(in && out) << cash.LastErrDescrip.toStdString();
        return in && out ? *in - *out : Currency();
    }

    cashrules::LBEfectivo cash;
};
