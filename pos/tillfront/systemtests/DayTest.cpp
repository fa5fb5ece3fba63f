#include "pos/tillfront/systemtests/Till.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <QRegularExpression>
#include <QTime>

#include "framework/db/Recordset.h"

namespace {

// A day at the till on one database: the float, counter and table sales in
// cash, a withdrawal, then the cut, whose cash must be what the day's
// movements add up to, to the cent.
class DaySystemTest : public system_tests::TillSystemTest
{
protected:
    void cashDocument(const char* option, const char* amount)
    {
        dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [this, amount](QDialog& d) {
            type("txtImporte", QString::fromLatin1(amount), &d);
            tap("cmdAceptar", &d);
            return d.result();
        });
        tapCaption(QString::fromUtf8(option), find("gOptionsPane"));
    }
    void payCash(QWidget* screen, const char* given)
    {
        QWidget* charge = find("ctrCobro", screen);
        ASSERT_TRUE(charge);
        auto* cash = find<QLineEdit>("txtEfectivo", charge);
        tap(cash);
        type(cash, QString::fromLatin1(given));
        tap("btnOK", charge);
    }
};

TEST_F(DaySystemTest, TheCutCountsTheFloatTheSalesAndTheWithdrawalToTheCent)
{
    openCashSession();
    const qint64 cut = count(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0"));
    ASSERT_GT(cut, 0);

    // The float, from the home screen.
    tap("btnMas", find("frmHome"));
    cashDocument("Ingresos", "500");

    // A counter sale: 98.60 + 34.80.
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    tap("btnNueva", counter);
    tap("btnAceptarPred");
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    payCash(counter, "150");

    // A withdrawal from the counter.
    tap("btnMas", counter);
    cashDocument("Retiros", "120.50");
    tap("btnCloseFastFood", counter);

    // A table: 98.60 + 52.20.
    tap("btnTableService");
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    tap("BtnAbrirMesa", tables);
    QWidget* open = find("ctrAbrirMesa");
    ASSERT_TRUE(open);
    type("cmbMesa", QStringLiteral("S2"), open);
    tap("btnOK", open);
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    tapCaption(QStringLiteral("S2"), find("Flp", tables));
    tap("BtnCobrar", tables);
    payCash(tables, "200");

    // The cut asks first, then counts.
    const Currency expected = Currency::fromRaw(5000000 + 1334000 - 1205000 + 1508000); // 500 + 133.40 - 120.50 + 150.80
    EXPECT_EQ(Currency::fromVariant(scalar(
                  QStringLiteral("SELECT SUM(CASE WHEN Ingreso <> 0 THEN Efectivo ELSE -Efectivo END) FROM MovCaja "
                                 "WHERE ICorte = ? AND Cancelado = 0"),
                  {cut})),
              expected);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = ? AND StatusFinanciero = 2"), {cut}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE ICorte IS NULL")), 0);
    // Every sale keeps the time it was made.
    std::optional<db::Recordset> dates =
        db().OpenRecordset(QStringLiteral("SELECT Fecha FROM Venta WHERE ICorte = ? AND Documento = 6"), {cut});
    ASSERT_TRUE(dates);
    for (dates->MoveFirst(); !dates->eof(); dates->MoveNext())
        EXPECT_NE(dates->field(QStringLiteral("Fecha")).asDateTime().time(), QTime(0, 0));

    messages.expectMessage(ui::Answer::Yes,
                           QStringLiteral("¿Desea realizar el corte de caja? Una vez realizado no se puede deshacer."));
    tap("btnCorte", tables);
    EXPECT_EQ(count(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {cut}), 1);
    const QStringList counts = printed().filter(QStringLiteral("EFECTIVO EN CAJA"));
    ASSERT_EQ(counts.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    const QRegularExpression cashLine(QStringLiteral("EFECTIVO EN CAJA\\s+\\$\\s*([0-9,.]+)"));
    const QRegularExpressionMatch m = cashLine.match(counts.first());
    ASSERT_TRUE(m.hasMatch()) << counts.first().toStdString();
    EXPECT_EQ(Currency::parse(m.captured(1)).value_or(Currency()), expected) << counts.first().toStdString();
    // The program is back at the log-in, which the command line's user
    // passes again: the next cashier identifies, and no screen of the day
    // is left open.
    EXPECT_TRUE(find("frmSesionCaja"));
    for (const char* screen : {"frmTableService", "frmFastFood", "frmHome"})
        EXPECT_FALSE(shown(screen)) << screen;
}

} // namespace
