#include "pos/tillfront/systemtests/Till.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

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
    // Opens a table and orders on it; the order dialog closes on "Aceptar".
    void openTableWith(const QString& table, const QStringList& products)
    {
        if (openTableNamed(table))
            orderProducts(products);
    }
    qint64 openCut() { return count(QStringLiteral("SELECT Sys_PK FROM Corte WHERE Cerrado = 0")); }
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

    // One by card (52.20), one on credit (34.80), and one in cash (98.60)
    // that the customer gives back whole: its money leaves the drawer.
    tap("btnNueva", counter);
    chooseCustomer({});
    orderProducts({QStringLiteral("Quesadilla")});
    tap("btnNota", find("picFormaCobro"));
    payByCard(find("ctrCobro", counter), QStringLiteral("1111"));
    tap("btnNueva", counter);
    chooseCustomer(QStringLiteral("CRED01"));
    orderProducts({QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    tap("btnCredit", find("ctrCobro", counter));
    tap("btnNueva", counter);
    chooseCustomer({});
    orderProducts({QStringLiteral("Tacos de res")});
    tap("btnNota", find("picFormaCobro"));
    payCash(counter, "100");
    cancelFromOptions(QStringLiteral("T-4"), Cancel::Whole);
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Referencia = 'T-4'")), 99);

    // A withdrawal from the counter.
    tap("btnMas", counter);
    cashDocument("Retiros", "120.50");
    tap("btnCloseFastFood", counter);

    // A table: 98.60 + 52.20.
    openTableWith(QStringLiteral("S2"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    tapCaption(QStringLiteral("S2"), find("Flp", tables));
    tap("BtnCobrar", tables);
    payCash(tables, "200");

    // The cut asks first, then counts: float + cash sales - withdrawal (the
    // refunded sale came in and went out again).
    const Currency expected = Currency::fromRaw(5000000 + 1334000 - 1205000 + 1508000); // 500 + 133.40 - 120.50 + 150.80
    EXPECT_EQ(Currency::fromVariant(scalar(
                  QStringLiteral("SELECT SUM(CASE WHEN Ingreso <> 0 THEN Efectivo ELSE -Efectivo END) FROM MovCaja "
                                 "WHERE ICorte = ? AND Cancelado = 0"),
                  {cut})),
              expected);
    // Paid in full: the two cash sales and the card one; the credit sale is
    // owed; the cancelled one is no sale.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = ? AND StatusFinanciero = 2 "
                                   "AND StatusAdministrativo <> 99"),
                    {cut}),
              3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = ? AND FormaPago = 2 "
                                   "AND StatusAdministrativo <> 99"),
                    {cut}),
              1);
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
    // Each form of payment as the drawer and the terminal took it, and the
    // day's sales: cash, card and credit, without the cancelled one.
    EXPECT_EQ(printedAmount(counts.first(), QStringLiteral("  Tarjetas")), Currency::parse(u"52.20").value());
    EXPECT_EQ(printedAmount(counts.first(), QStringLiteral("TOTAL VENTAS")),
              Currency::parse(u"371.20").value()); // 133.40 + 52.20 + 34.80 + 150.80
    // The program is back at the log-in, which the command line's user
    // passes again: the next cashier identifies, and no screen of the day
    // is left open.
    EXPECT_TRUE(find("frmSesionCaja"));
    for (const char* screen : {"frmTableService", "frmFastFood", "frmHome"})
        EXPECT_FALSE(shown(screen)) << screen;
}

TEST_F(DaySystemTest, ThePartialCountAndTheCutShowEachFormOfPaymentAndAnOpenAccountPassesToTheNextCut)
{
    openCashSession();
    const qint64 cut = openCut();
    ASSERT_GT(cut, 0);
    tap("btnMas", find("frmHome"));
    cashDocument("Ingresos", "300");

    // A counter sale in cash (98.60) and one by card (34.80).
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    tap("btnNueva", counter);
    tap("btnAceptarPred");
    orderProducts({QStringLiteral("Tacos de res")});
    tap("btnNota", find("picFormaCobro"));
    payCash(counter, "100");
    tap("btnNueva", counter);
    tap("btnAceptarPred");
    orderProducts({QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro", counter);
    ASSERT_TRUE(charge);
    tap("btnOtro", charge);
    QWidget* other = find("eOF", charge);
    ASSERT_TRUE(other);
    tap("optTarjeta", other);
    type("txtRefOtra", QStringLiteral("7788"), other);
    tap("btnOtroOK", other);
    tap("btnCloseFastFood", counter);

    // A table charged in cash (52.20) and one left open with its order
    // (98.60 + 52.20) when the cut comes.
    tap("btnTableService");
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    openTableWith(QStringLiteral("S3"), {QStringLiteral("Quesadilla")});
    tapCaption(QStringLiteral("S3"), find("Flp", tables));
    tap("BtnCobrar", tables);
    payCash(tables, "60");
    openTableWith(QStringLiteral("S4"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    const qint64 openSale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S4'"));
    ASSERT_GT(openSale, 0);

    // The partial count prints the open cut and leaves it open.
    const Currency cash = Currency::fromUnits(300) + Currency::parse(u"98.60").value()
                          + Currency::parse(u"52.20").value();
    const Currency card = Currency::parse(u"34.80").value();
    tap("btnArqueo", tables);
    QStringList counts = printed().filter(QStringLiteral("ARQUEO DE CAJA"));
    ASSERT_EQ(counts.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    EXPECT_EQ(printedAmount(counts.last(), QStringLiteral("EFECTIVO EN CAJA")), cash) << counts.last().toStdString();
    EXPECT_EQ(printedAmount(counts.last(), QStringLiteral("  Tarjetas")), card) << counts.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {cut}), 0);

    // The cut names the account still open, which it does not count.
    messages.expectMessage(ui::Answer::Yes,
                           QStringLiteral("¿Desea realizar el corte de caja? Una vez realizado no se puede deshacer."
                                          "\n\nHay 1 cuenta abierta sin cobrar: no cuenta como venta de este corte y "
                                          "queda pendiente para el siguiente."));
    tap("btnCorte", tables);
    EXPECT_EQ(count(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {cut}), 1);
    // The final cut is titled as what it is, not as the partial count.
    EXPECT_EQ(printed().filter(QStringLiteral("ARQUEO DE CAJA")).size(), 1);
    counts << printed().filter(QStringLiteral("CORTE DE CAJA"));
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(printedAmount(counts.last(), QStringLiteral("EFECTIVO EN CAJA")), cash) << counts.last().toStdString();
    EXPECT_EQ(printedAmount(counts.last(), QStringLiteral("  Tarjetas")), card) << counts.last().toStdString();

    // The next session: the open table is still there, and the cut that
    // charges it counts it; the closed cut's figures stay as they were.
    QWidget* session = find("frmSesionCaja");
    ASSERT_TRUE(session);
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    const qint64 next = openCut();
    ASSERT_GT(next, cut);
    tap("btnTableService");
    tables = find("frmTableService");
    ASSERT_TRUE(tables);
    snap(QStringLiteral("siguiente-turno"));
    tapCaption(QStringLiteral("Salón"), tables);
    tapCaption(QStringLiteral("S4"), find("Flp", tables));
    tap("BtnCobrar", tables);
    payCash(tables, "200");
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {openSale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT ICorte FROM Venta WHERE Sys_PK = ?"), {openSale}), next);
    EXPECT_EQ(count(QStringLiteral("SELECT ICorte FROM MovCaja WHERE Sys_PK = (SELECT IMovCaja FROM Venta WHERE Sys_PK = ?)"),
                    {openSale}),
              next);
    tap("btnArqueo", tables);
    counts = printed().filter(QStringLiteral("ARQUEO DE CAJA"));
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(printedAmount(counts.last(), QStringLiteral("EFECTIVO EN CAJA")), Currency::parse(u"150.80").value())
        << counts.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = ? AND Documento = 6 AND StatusFinanciero <> 0 "
                                   "AND StatusAdministrativo <> 99"),
                    {cut}),
              3)
        << "the closed cut keeps its own sales only";
}

TEST_F(DaySystemTest, ACounterSaleInterruptedBeforeTheCutIsOfferedToTheNextSession)
{
    openCashSession();
    const qint64 cut = openCut();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    tap("btnNueva", counter);
    tap("btnAceptarPred");
    orderProducts({QStringLiteral("Quesadilla")});
    const qint64 sale = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta"));
    killProgram();

    // Back in the same session, the cashier cuts without finishing it.
    openCashSession();
    counter = openCounter();
    ASSERT_TRUE(counter);
    messages.expectMessage(ui::Answer::Yes,
                           QStringLiteral("¿Desea realizar el corte de caja? Una vez realizado no se puede deshacer."
                                          "\n\nHay 1 cuenta abierta sin cobrar: no cuenta como venta de este corte y "
                                          "queda pendiente para el siguiente."));
    // The counter opens on its open sales; the cashier goes back to its bar.
    if (shown("picAbiertas", counter))
        tap("btnRegresarAbiertas", counter);
    tap("btnCorte", counter);
    ASSERT_EQ(count(QStringLiteral("SELECT Cerrado FROM Corte WHERE Sys_PK = ?"), {cut}), 1);

    // The next session finds it among its open sales and charges it.
    QWidget* session = find("frmSesionCaja");
    ASSERT_TRUE(session);
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    const qint64 next = openCut();
    ASSERT_GT(next, cut);
    counter = openCounter();
    ASSERT_TRUE(counter);
    // The counter opens on its open sales.
    if (!shown("lstAbiertas", counter))
        tap("btnAbiertas", counter);
    auto* list = find<QTreeWidget>("lstAbiertas", counter);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(list->topLevelItem(0)->text(2).contains(QStringLiteral("52.20")));
    tapRow(list, 0);
    tap("btnCobrarAbierta", counter);
    tap("btnNota", find("picFormaCobro", counter));
    payCash(counter, "60");
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT ICorte FROM Venta WHERE Sys_PK = ?"), {sale}), next);
}

// A day of the faults a cashier met, on one database: a card paying the
// whole in the panel's card box, a cash sale typed with a decimal comma, a
// discounted table given wholly on the house, a table whose drink is taken
// off in the order editor, then the partial count. Screen, paper and
// database agree to the cent.
TEST_F(DaySystemTest, CardsCommasCourtesiesAndOrderEditsAddUpOnScreenOnPaperAndInTheCount)
{
    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    const Currency refresco = Currency::parse(u"34.80").value();
    const Currency quesadilla = Currency::parse(u"52.20").value();

    // Four drinks by card, typed in the card box over the proposed cash.
    tap("btnNueva", counter);
    chooseCustomer({});
    orderProducts({QStringLiteral("Refresco de cola"), QStringLiteral("Refresco de cola"),
                   QStringLiteral("Refresco de cola"), QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro", counter);
    ASSERT_TRUE(charge);
    type(find<QLineEdit>("txtT1", charge), QStringLiteral("139,20"));
    type(find<QLineEdit>("txtRefT1", charge), QStringLiteral("4321"));
    tap("btnOK", charge);
    const QString card = printed().filter(QStringLiteral("TICKET")).value(0);
    EXPECT_EQ(printedAmount(card, QStringLiteral("Tarjetas")), 4 * refresco) << card.toStdString();
    EXPECT_FALSE(card.contains(QStringLiteral("Efectivo")) || card.contains(QStringLiteral("Cambio")))
        << card.toStdString();

    // A quesadilla paid with "60,5" typed in the cash box.
    tap("btnNueva", counter);
    chooseCustomer({});
    orderProducts({QStringLiteral("Quesadilla")});
    tap("btnNota", find("picFormaCobro"));
    payCash(counter, "60,5");
    auto* change = find<QLabel>("lblCambioCobro");
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->text().contains(QStringLiteral("$ 8.30"))) << change->text().toStdString();
    const QString cash = printed().filter(QStringLiteral("TICKET")).value(1);
    EXPECT_EQ(printedAmount(cash, QStringLiteral("Efectivo")), Currency::parse(u"60.50").value()) << cash.toStdString();
    EXPECT_EQ(printedAmount(cash, QStringLiteral("Cambio")), Currency::parse(u"8.30").value()) << cash.toStdString();

    // A table with 10 % off, then everything on the house: it closes at 0.
    tap("btnCloseFastFood", counter);
    openTableWith(QStringLiteral("S6"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    tapCaption(QStringLiteral("S6"), find("Flp", tables));
    tap("btnDescuentos", tables);
    type(find<QLineEdit>("txtP1", find("eRDesc", tables)), QStringLiteral("10"));
    tap("btnDescOK", find("eRDesc", tables));
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [this](QDialog& d) {
        tap("btnTodoCortesia", &d);
        return d.result();
    });
    tap("btnCortesia", tables);
    const qint64 house = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta WHERE tlvnMesa = 'S6'"));
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {house}), 2);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral(
                  "SELECT Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 "
                  "FROM Venta WHERE Sys_PK = ?"),
                                           {house})),
              Currency());

    // A table whose drink is taken off before the charge: the bar is told.
    openTableWith(QStringLiteral("S7"), {QStringLiteral("Quesadilla"), QStringLiteral("Refresco de cola")});
    tapCaption(QStringLiteral("S7"), find("Flp", tables));
    QWidget* editor = openOrderEditor(tables);
    ASSERT_TRUE(editor);
    auto* lines = find<QTreeWidget>("lvw", editor);
    ASSERT_TRUE(lines);
    for (int row = 0; row < lines->topLevelItemCount(); ++row)
        if (lines->topLevelItem(row)->text(1) == QStringLiteral("Refresco de cola"))
            tapRow(lines, row);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea eliminar el elemento seleccionado?"));
    tap("btnQuitar", editor);
    tap("btnOK", editor);
    const QStringList barNotices = printed().filter(QStringLiteral("CANCELADO")).filter(QStringLiteral("Centro: Barra"));
    ASSERT_EQ(barNotices.size(), 1) << printed().join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(barNotices.first().contains(QStringLiteral("Refresco de cola"))) << barNotices.first().toStdString();
    tapCaption(QStringLiteral("S7"), find("Flp", tables));
    EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", tables)), quesadilla);
    tap("BtnCobrar", tables);
    payCash(tables, "100");

    // The count: the cash of the two cash sales, the card's amount; the
    // courtesy takes nothing from the drawer.
    tap("btnArqueo", tables);
    const QString tally = printed().filter(QStringLiteral("ARQUEO DE CAJA")).value(0);
    EXPECT_EQ(printedAmount(tally, QStringLiteral("EFECTIVO EN CAJA")), 2 * quesadilla) << tally.toStdString();
    EXPECT_EQ(printedAmount(tally, QStringLiteral("  Tarjetas")), 4 * refresco) << tally.toStdString();
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(Efectivo) FROM MovCaja WHERE ICorte = ?"),
                                           {openCut()})),
              2 * quesadilla);
}

} // namespace
