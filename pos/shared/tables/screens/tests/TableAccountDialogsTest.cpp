/*
 * Drives the courtesy discount dialog and the free note dialog through their buttons and compares
 * the outcome with rows in a test database. The fixture opens a table through the sale logic, the
 * tests adjust rows with plain SQL, and the dialogs then load, check and write them. A courtesy
 * runs as LoadData, row selection, percentage button, btnOK and finally Update inside a
 * transaction opened by the caller. A free note needs its account and waiter keys set before
 * Mostrar. Scripted messages, inputs and dialogs are queued ahead of the action that raises them,
 * because they are answered while that action runs.
 */
#include "pos/shared/tests/SaleTestSupport.h"

#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/tables/screens/dlgCortesia.h"
#include "pos/shared/dialogs/dlgNotasLibres.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace sale_tests;

namespace {

// googletest builds a new fixture object for each test, so the world, the login and the recorded
// screen state do not carry over from one test to the next.
class TableAccountDialogsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before the connection is used.
        if (HasFatalFailure())
            return;
        // Built here and not as a plain member because it needs the connection, which is used only
        // after the base SetUp has succeeded.
        world = std::make_unique<SaleWorld>(cnn());
        world->logic.registerScreen(&tables);
        control = new RecordingControl(&form);
        world->logic.setCurrentForm(&form);
        users.SetConnection(&cnn());
        // The free note row stores the key of the logged-in user, so CurrentUser() must be set
        // before a note is saved.
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    }

    // Returns the first value of a query. When scalar() gives nothing, a marker text comes back: a
    // text comparison then shows it in the failure output, while toLongLong() turns it into 0,
    // which no row key expected here equals.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? *v : QVariant(QStringLiteral("<error>"));
    }
    // A money or number column as a double (money comes back as Currency).
    double amount(const QString& sql, const QVariantList& values = {})
    {
        return Currency::fromVariant(value(sql, values)).toDouble();
    }
    // The assertion ends this helper, not the calling test: after a failed statement the test is
    // marked as failed but carries on with its next line.
    void run(const QString& sql, const QVariantList& values = {})
    {
        ASSERT_TRUE(cnn().Execute(sql, values)) << sql.toStdString() << cnn().lastErrorText().toStdString();
    }
    // Table `name` with two orders of tacos to the kitchen and a soft drink
    // to the bar.
    qint64 accountWithOrders(const QString& name)
    {
        qint64 customer = 0;
        // A result of 0 or less means the table was not opened. It is handed back unchanged, so
        // callers need just one check, sale > 0, for this failure and for the -1 below.
        const qint64 sale = world->logic.AbrirMesa(name, Mesero, customer, 2, QString());
        if (sale <= 0)
            return sale;
        // The update slot takes no arguments, so the sale, the waiter and the new items are put on
        // the control before the slot is invoked.
        control->Venta_SysPK = qint32(sale);
        control->Mesero_SysPK = qint32(Mesero);
        control->ComandaCol = std::make_shared<fingerkit::cItemABCol>();
        control->ComandaCol->Add(item(Tacos, Cocina, 2, 85));
        control->ComandaCol->Add(item(Refresco, Barra, 1, 30));
        bool result = false;
        // The direct connection runs the slot before invokeMethod returns, so result is already
        // filled in on the next line. If the slot cannot be found, result keeps its false and the
        // helper returns -1.
        QMetaObject::invokeMethod(&world->logic, pos::sale::ops::SMActualizarCuentaMesa, Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, result));
        return result ? sale : -1;
    }
    // Finds the order line by way of its order, since DOrden refers to Orden and Orden holds the
    // sale key in IVenta. The fixture orders a product once per sale, so one row matches; with
    // none, the result is 0.
    qint64 orderLineOf(qint64 sale, qint64 product)
    {
        return value(QStringLiteral("SELECT DOrden.Sys_PK FROM DOrden INNER JOIN Orden ON Orden.Sys_PK = "
                                    "DOrden.FK_Orden_Detalle WHERE Orden.IVenta = ? AND DOrden.IProducto = ?"),
                     {sale, product})
            .toLongLong();
    }
    // Sale lines hang directly from the sale, without the step through Orden. Call this again
    // after the sale has been rebuilt instead of keeping the key, as the line may have been
    // replaced.
    qint64 saleLineOf(qint64 sale, qint64 product)
    {
        return value(QStringLiteral("SELECT Sys_PK FROM DVenta WHERE FK_Venta_Detalle = ? AND IProducto = ?"),
                     {sale, product})
            .toLongLong();
    }
    // Compares the visible description and returns the first match, or nullptr when the dish is
    // not listed. The pointer belongs to the tree, so look the row up again after another
    // LoadData.
    static QTreeWidgetItem* rowOf(pos::dlgCortesia& d, const QString& description)
    {
        for (int i = 0; i < d.lvw()->topLevelItemCount(); ++i)
            if (d.lvw()->topLevelItem(i)->text(pos::dlgCortesia::Descripcion) == description)
                return d.lvw()->topLevelItem(i);
        return nullptr;
    }
    // Buttons are found by object name, so renaming one in the dialog breaks these tests at run
    // time and not at compile time. A missing button ends this helper, but the test itself goes
    // on.
    static void click(QDialog& d, const char* button)
    {
        auto* b = d.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<SaleWorld> world;
    gatekeep::UserManager users;
    QObject form;
    // Set in SetUp; accountWithOrders fills its fields as the table screen's input to the sale
    // logic.
    RecordingControl* control = nullptr;
    RecordingScreen tables{pos::sale::screens::TableService};
};

// --- courtesy dialog -------------------------------------------------------

TEST_F(TableAccountDialogsDbTest, CourtesyListsEachDishOrArticleOnceWithItsPercentage)
{
    const qint64 sale = accountWithOrders(QStringLiteral("5"));
    ASSERT_GT(sale, 0) << world->logic.LastErrDescrip.toStdString();
    // Tacos at 85.00 with a unit discount of 8.50; the drink as 3 at 20.00
    // with 6.00 off the line: both 10 %.
    run(QStringLiteral("UPDATE DOrden SET D1 = 8.5 WHERE Sys_PK = ?"), {orderLineOf(sale, Tacos)});
    // The quantity matters here: 6 / (20 × 3) is 10 %, while dividing by the unit price alone
    // would give 30 %. The order line above is discounted per unit, so there 8.5 / 85 gives 10 %
    // without the quantity.
    run(QStringLiteral("UPDATE DVenta SET Precio = 20, Cantidad = 3, Descuento1 = 6 WHERE Sys_PK = ?"),
        {saleLineOf(sale, Refresco)});
    // A disabled product and a line with a second discount are not listed.
    run(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2) "
                       "VALUES (?, 20, 1, 25, 0, 0), (?, 21, 1, 45, 0, 5)"),
        {sale, sale});
    run(QStringLiteral("UPDATE Producto SET uf_inhabilitado = 1 WHERE Sys_PK = 20"));

    pos::dlgCortesia d(world->logic, true);
    d.LoadData(sale);
    // Four products are now on the account: tacos, the drink, 20 and 21. Product 20 is disabled
    // and 21 has a second discount of 5, which leaves two rows.
    ASSERT_EQ(d.lvw()->topLevelItemCount(), 2);
    QTreeWidgetItem* tacos = rowOf(d, QStringLiteral("Tacos de res"));
    QTreeWidgetItem* drink = rowOf(d, QStringLiteral("Refresco de cola"));
    ASSERT_TRUE(tacos && drink);
    EXPECT_EQ(tacos->text(pos::dlgCortesia::Descuento), QStringLiteral("10%"));
    EXPECT_EQ(tacos->text(pos::dlgCortesia::IClase), QStringLiteral("2"));
    EXPECT_EQ(tacos->text(pos::dlgCortesia::Cantidad), QStringLiteral("2"));
    EXPECT_EQ(drink->text(pos::dlgCortesia::Descuento), QStringLiteral("10%"));
    EXPECT_EQ(drink->text(pos::dlgCortesia::IClase), QStringLiteral("4"));
    // The row carries the key of the sale line in the user data of its first column, not the key
    // of the order line that the drink also has.
    EXPECT_EQ(drink->data(0, Qt::UserRole).toLongLong(), saleLineOf(sale, Refresco));

    // A price of 0 shows 0 %.
    run(QStringLiteral("UPDATE DVenta SET Precio = 0 WHERE Sys_PK = ?"), {saleLineOf(sale, Refresco)});
    // Loading again on the same dialog must replace the earlier rows: rowOf returns the first
    // match, so a leftover drink row would still show 10 %. The zero price also means the
    // percentage cannot be found by dividing by it.
    d.LoadData(sale);
    EXPECT_EQ(rowOf(d, QStringLiteral("Refresco de cola"))->text(pos::dlgCortesia::Descuento), QStringLiteral("0%"));
}

TEST_F(TableAccountDialogsDbTest, CourtesyButtonsCheckTheirInput)
{
    const qint64 sale = accountWithOrders(QStringLiteral("5"));
    ASSERT_GT(sale, 0);
    ScriptedMessages messages;
    // The second argument is false here and true in the other courtesy tests; with false the
    // dialog hides btnTodoCortesia and refuses a discount of 100 % on the whole account.
    pos::dlgCortesia d(world->logic, false);
    d.LoadData(sale);
    ASSERT_EQ(d.lvw()->topLevelItemCount(), 2);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    click(d, "btnPorcentaje_1");
    // The percentage buttons work on the current row. Row 0 stays selected from here to the end of
    // the test, so later clicks on them change that row.
    d.lvw()->setCurrentItem(d.lvw()->topLevelItem(0));

    struct Case
    {
        const char* answer;
        const char* message; // nullptr: accepted
        const char* shown;
    };
    // The order of the cases matters. The refused ones come first, while the row still shows its
    // loaded 0 %, so a wrongly accepted 120 would be visible. A comma is taken as the decimal
    // sign, giving 12.5 %, and the empty answer that follows must bring the row back from 12.5 %
    // to 0 %.
    const Case others[] = {{"120", "Valor incorrecto.", "0%"},
                           {"-5", "Valor incorrecto.", "0%"},
                           {"12.5abc", "No se puede leer «12.5abc» como número", "0%"},
                           {"12,5", nullptr, "12.5%"},
                           {"", nullptr, "0%"}};
    for (const Case& c : others) {
        SCOPED_TRACE(c.answer);
        messages.expectInput(QString::fromUtf8(c.answer), QStringLiteral("Escriba el porcentaje de descuento:"));
        if (c.message)
            messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        click(d, "btnPorcentaje_6");
        EXPECT_EQ(d.lvw()->topLevelItem(0)->text(pos::dlgCortesia::Descuento), QString::fromUtf8(c.shown));
    }
    // A cancelled box counts as 0.
    messages.expectInput(std::nullopt);
    click(d, "btnPorcentaje_6");
    EXPECT_EQ(d.lvw()->topLevelItem(0)->text(pos::dlgCortesia::Descuento), QStringLiteral("0%"));

    // The row went from 0 % to 12.5 % and back, yet this counts as no change: what matters is the
    // resulting percentage, not that the row was edited.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Aun no ha realizado cambios en descuentos."));
    click(d, "btnOK");
    EXPECT_FALSE(d.OKButton);

    messages.expectInput(QStringLiteral("101"), QStringLiteral("Porcentaje de descuento para todas las ordenes:"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Valor incorreto."));
    click(d, "btnIndicar");
    messages.expectInput(QStringLiteral("100"));
    click(d, "btnIndicar");
    // Row 1 was not selected, so its 100 % shows that btnIndicar reaches the whole list and not
    // just the current row.
    EXPECT_EQ(d.lvw()->topLevelItem(1)->text(pos::dlgCortesia::Descuento), QStringLiteral("100%"));
    // The waiter terminal cannot charge a wholly discounted account.
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("btnTodoCortesia"))->isVisibleTo(&d));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede aplicar el 100% de descuento"));
    click(d, "btnOK");
    EXPECT_FALSE(d.OKButton);

    // This lowers row 0 while row 1 stays at 100 %. The OK that follows is accepted, so the
    // refusal concerns an account discounted in full and not a single line given away.
    click(d, "btnPorcentaje_4");
    click(d, "btnOK");
    EXPECT_TRUE(d.OKButton);
    EXPECT_TRUE(d.WithChanges);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(TableAccountDialogsDbTest, CourtesyUpdateWritesChangedLinesAndRebuildsTheSale)
{
    const qint64 sale = accountWithOrders(QStringLiteral("5"));
    ASSERT_GT(sale, 0);
    const qint64 tacosLine = orderLineOf(sale, Tacos);
    const qint64 order = value(QStringLiteral("SELECT FK_Orden_Detalle FROM DOrden WHERE Sys_PK = ?"), {tacosLine})
                             .toLongLong();
    // The kitchen line had 10 % on 2 × 85.00.
    run(QStringLiteral("UPDATE DOrden SET D1 = 8.5 WHERE Sys_PK = ?"), {tacosLine});
    // The order's own discount is the sum over its lines: 2 tacos × 8.50 = 17.
    run(QStringLiteral("UPDATE Orden SET D1 = 17 WHERE Sys_PK = ?"), {order});
    // The two statements above changed just the order tables, so the sale is rebuilt from its
    // orders before the dialog reads it.
    ASSERT_TRUE(world->logic.TlvnBLogic()->ActualizaVentaDeOrdenesProd(sale, 1, QString(), true));

    pos::dlgCortesia d(world->logic, true);
    d.LoadData(sale);
    d.lvw()->setCurrentItem(rowOf(d, QStringLiteral("Tacos de res")));
    // This button sets 0 %, which takes the existing discount off the tacos; btnPorcentaje_3 below
    // sets 20 % on the drink.
    click(d, "btnPorcentaje_5");
    d.lvw()->setCurrentItem(rowOf(d, QStringLiteral("Refresco de cola")));
    click(d, "btnPorcentaje_3");
    click(d, "btnOK");
    ASSERT_TRUE(d.OKButton && d.WithChanges);

    {
        // btnOK merely accepts the percentages; Update does the writing. It spans several tables,
        // so the caller opens the transaction and commits after Update has returned true.
        db::Transaction work(cnn());
        ASSERT_TRUE(work.ok());
        ASSERT_TRUE(d.Update()) << world->logic.TlvnBLogic()->LastErrDescrip.toStdString();
        ASSERT_TRUE(work.commit());
    }
    EXPECT_DOUBLE_EQ(amount(QStringLiteral("SELECT D1 FROM DOrden WHERE Sys_PK = ?"), {tacosLine}), 0.0);
    // Clearing the line must also bring the order's total down from 17 to 0, or the order and its
    // lines would disagree.
    EXPECT_DOUBLE_EQ(amount(QStringLiteral("SELECT D1 FROM Orden WHERE Sys_PK = ?"), {order}), 0.0);
    // 20 % of one drink at 30.00.
    EXPECT_DOUBLE_EQ(
        amount(QStringLiteral("SELECT Descuento1 FROM DVenta WHERE Sys_PK = ?"), {saleLineOf(sale, Refresco)}),
        6.0);
    // Checks the end of the text, so notes the sale already had may stand before the courtesy
    // remark.
    EXPECT_TRUE(value(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {sale})
                    .toString()
                    .endsWith(QStringLiteral("Descuento por cortesía")));
    // The sale's discount is the drink's now; the tacos' line is rebuilt without one.
    EXPECT_DOUBLE_EQ(amount(QStringLiteral("SELECT Descuento1 FROM Venta WHERE Sys_PK = ?"), {sale}), 6.0);
    // The line is looked up afresh because the rebuild may have given the tacos a new sale line.
    EXPECT_DOUBLE_EQ(
        amount(QStringLiteral("SELECT Descuento1 FROM DVenta WHERE Sys_PK = ?"), {saleLineOf(sale, Tacos)}),
        0.0);
}

TEST_F(TableAccountDialogsDbTest, CourtesyUpdateThatFailsLeavesNothingAfterTheRollback)
{
    const qint64 sale = accountWithOrders(QStringLiteral("5"));
    ASSERT_GT(sale, 0);
    const qint64 tacosLine = orderLineOf(sale, Tacos);
    pos::dlgCortesia d(world->logic, true);
    d.LoadData(sale);
    d.lvw()->setCurrentItem(rowOf(d, QStringLiteral("Tacos de res")));
    // Both rows are changed so that Update has one line it can write and one, the drink, whose row
    // is gone by then.
    click(d, "btnPorcentaje_0");
    d.lvw()->setCurrentItem(rowOf(d, QStringLiteral("Refresco de cola")));
    click(d, "btnPorcentaje_0");
    // Another terminal removed the drink's line meanwhile.
    run(QStringLiteral("DELETE FROM DVenta WHERE Sys_PK = ?"), {saleLineOf(sale, Refresco)});

    // Nothing is shown while the transaction is open: the caller shows why
    // after rolling back.
    {
        db::Transaction work(cnn());
        ASSERT_TRUE(work.ok());
        // EXPECT and not ASSERT, so that the rollback below still runs when this check fails.
        EXPECT_FALSE(d.Update());
        work.rollback();
    }
    EXPECT_EQ(d.UpdateError, QStringLiteral("Imposible cargar elemento Dventa."));
    // The tacos had no discount to begin with, so 0 here means that nothing written for them
    // outlived the rollback.
    EXPECT_DOUBLE_EQ(amount(QStringLiteral("SELECT D1 FROM DOrden WHERE Sys_PK = ?"), {tacosLine}), 0.0);
    // COALESCE turns missing notes into an empty text, so the search works on a real string either
    // way.
    EXPECT_FALSE(value(QStringLiteral("SELECT COALESCE(Notas, '') FROM Venta WHERE Sys_PK = ?"), {sale})
                     .toString()
                     .contains(QStringLiteral("cortesía")));
}

// --- free notes -------------------------------------------------------------

TEST_F(TableAccountDialogsDbTest, FreeNoteIsStoredAsTypedAndPrintedForTheAccountShown)
{
    qint64 customer = 0;
    const qint64 five = world->logic.AbrirMesa(QStringLiteral("5"), Mesero, customer, 2, QString());
    // Waiter 3 differs from the one at table 5, so a label or row left over from the first showing
    // would be noticed in the second.
    const qint64 seven = world->logic.AbrirMesa(QStringLiteral("7"), 3, customer, 2, QString());
    ASSERT_TRUE(five > 0 && seven > 0);
    QStringList printed;
    // The dialog gets its connection, its users and its printing from outside; the callback here
    // records what would be printed as centre, table, waiter and note.
    pos::dlgNotasLibres::Services services{&cnn(), &users,
                                           [&](qint64 centre, const QString& table, const QString& waiter,
                                               const QString& note) {
                                               // The three texts are filled in by one call, which
                                               // replaces them in a single pass, so a percent sign
                                               // inside a note cannot be mistaken for a
                                               // placeholder.
                                               printed << QStringLiteral("%1|%2|%3|%4").arg(centre).arg(table, waiter,
                                                                                                     note);
                                           }};
    pos::dlgNotasLibres d(services);
    ScriptedDialogs dialogs;
    // Quotes, a backslash and an apostrophe would be altered or would break the statement if the
    // note were pasted into the SQL text or escaped twice.
    const QString typed = QStringLiteral("sin \"sal\" \\ ya'");
    // Queued first and run while Mostrar has the dialog open. The lambda returns a value, so it
    // uses EXPECT: the ASSERT macros compile only in functions returning void.
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), [&](QDialog& dialog) {
        EXPECT_EQ(d.lblMesa()->text(), QStringLiteral("5"));
        EXPECT_EQ(d.lblMesero()->text(), QStringLiteral("Ana López"));
        EXPECT_EQ(d.cmbCProduccion()->count(), 2);
        // The centre is chosen by its key and not by its position in the list, so the stored and
        // printed centre can be compared with Barra.
        d.cmbCProduccion()->setCurrentIndex(d.cmbCProduccion()->findData(Barra));
        auto* keyboard = dialog.findChild<fingerkit::HStdKeyboard*>(QStringLiteral("kb"));
        EXPECT_NE(keyboard, nullptr);
        d.KeyPressed(QStringLiteral("x"));
        d.KeyPressed(QStringLiteral("{BACKSPACE}")); // empties the whole note
        d.KeyPressed(QStringLiteral("{tab}"));       // does nothing
        d.txtNotas()->insertPlainText(typed);
        // Enter adds a line break to the note. It is stored and printed as carriage return plus
        // line feed, which is why the expected text below contains both.
        d.KeyPressed(QStringLiteral("{enter}"));
        d.KeyPressed(QStringLiteral("rápido"));
        click(dialog, "btnAceptar");
        return dialog.result();
    });
    d.PKCuenta = five;
    // With no waiter given, the dialog takes the one who opened the account: the label shows Ana
    // López and the row stores Mesero.
    d.PKMesero = 0;
    d.Mostrar();

    const QString stored = typed + QStringLiteral("\r\nrápido");
    auto row = cnn().OpenRecordset(QStringLiteral("SELECT PKUsuario, PKMesero, PKCuenta, PKCProd, Notas, "
                                                  "Sys_TimeStamp FROM ut_NotasLibres ORDER BY Sys_PK"));
    ASSERT_TRUE(row && !row->eof());
    EXPECT_EQ(row->field(0).asLong(), users.CurrentUser()->Sys_PK());
    EXPECT_EQ(row->field(1).asLong(), Mesero);
    EXPECT_EQ(row->field(2).asLong(), five);
    EXPECT_EQ(row->field(3).asLong(), Barra);
    EXPECT_EQ(row->field(4).asString(), stored);
    EXPECT_TRUE(row->field(5).asDateTime().isValid());
    EXPECT_EQ(printed, QStringList{QStringLiteral("2|5|Ana López|") + stored});

    // The next showing is for table 7: its own table, waiter and an empty note.
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), [&](QDialog& dialog) {
        // The dialog object is the same one as before, so these checks also prove that the
        // previous note and the choice of Barra have been cleared.
        EXPECT_EQ(d.lblMesa()->text(), QStringLiteral("7"));
        EXPECT_EQ(d.lblMesero()->text(), QStringLiteral("Luis García"));
        EXPECT_TRUE(d.txtNotas()->toPlainText().isEmpty());
        EXPECT_EQ(d.cmbCProduccion()->currentIndex(), 0);
        d.KeyPressed(QStringLiteral("A"));
        click(dialog, "btnAceptar");
        return dialog.result();
    });
    d.PKCuenta = seven;
    d.PKMesero = 0;
    d.Mostrar();
    EXPECT_EQ(value(QStringLiteral("SELECT PKMesero FROM ut_NotasLibres WHERE PKCuenta = ?"), {seven}).toLongLong(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Notas FROM ut_NotasLibres WHERE PKCuenta = ?"), {seven}).toString(),
              QStringLiteral("A"));
}

TEST_F(TableAccountDialogsDbTest, FreeNoteRefusalsWriteNothing)
{
    QStringList printed;
    pos::dlgNotasLibres::Services services{&cnn(), &users,
                                           [&](qint64, const QString&, const QString&, const QString& note) {
                                               printed << note;
                                           }};
    pos::dlgNotasLibres d(services);
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), [&](QDialog& dialog) {
        EXPECT_TRUE(d.lblMesa()->text().isEmpty());
        EXPECT_TRUE(d.lblMesero()->text().isEmpty());
        // Spaces and line breaks alone count as an empty note.
        d.txtNotas()->setPlainText(QStringLiteral("   \n  "));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe indicar una nota"));
        click(dialog, "btnAceptar");
        d.txtNotas()->setPlainText(QStringLiteral("postre ya"));
        // An index of -1 leaves no centre selected. The note is valid at this point, so the
        // refusal can come from the centre alone.
        d.cmbCProduccion()->setCurrentIndex(-1);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe indicar un centro de producción"));
        click(dialog, "btnAceptar");
        // Accepting would have set the result to 1, so 0 shows that neither refusal accepted the
        // dialog.
        EXPECT_EQ(dialog.result(), 0);
        // No account: the row stores NULL account and waiter.
        d.cmbCProduccion()->setCurrentIndex(0);
        click(dialog, "btnAceptar");
        return dialog.result();
    });
    d.PKCuenta = 0;
    d.PKMesero = 0;
    d.Mostrar();
    // The attempt without a centre used the same text, so a row wrongly written then would raise
    // this count to 2.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ut_NotasLibres WHERE PKCuenta IS NULL AND PKMesero IS NULL "
                                   "AND Notas = 'postre ya'"))
                  .toLongLong(),
              1);
    EXPECT_EQ(printed, QStringList{QStringLiteral("postre ya")});

    // A failed insert keeps the note and prints nothing.
    run(QStringLiteral("DROP TABLE ut_NotasLibres"));
    // The account and waiter keys are still 0 from the first showing. After the failed insert the
    // dialog stays open with its text, and the test leaves it through btnCancelar.
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), [&](QDialog& dialog) {
        d.txtNotas()->setPlainText(QStringLiteral("otra"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo guardar la nota."));
        click(dialog, "btnAceptar");
        EXPECT_EQ(d.txtNotas()->toPlainText(), QStringLiteral("otra"));
        click(dialog, "btnCancelar");
        return dialog.result();
    });
    d.Mostrar();
    // The one entry is the note saved before the table was dropped.
    EXPECT_EQ(printed.size(), 1);
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace
