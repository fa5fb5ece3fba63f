/*
 * Drives the invoicing dialogs as a user would, with clicks and typed keys, and then checks
 * widgets and tables. Messages and modal dialogs are answered by scripts that must be queued
 * before the action that brings them up. A dialog's script runs while that dialog is open and
 * returns its result. The dialogs find their data through the fixture's connection, so the tests
 * can compare what is on the screen with what reaches the database.
 */
#include "libs/billmaker/Facturacion.h"
#include "libs/billmaker/dlgFac.h"
#include "libs/billmaker/dlgImportes.h"

#include "BillmakerFixture.h"

#include "framework/core/ObjectFactory.h"
#include "framework/db/Connection.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using billmaker_test::BillmakerDbTest;
using billmaker_test::money;
using namespace billmaker;

namespace {

// A missing widget is recorded as a failure with its name and null is returned, so callers that
// can go on test the pointer first.
template <typename T>
T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void click(QWidget& w, const char* name)
{
    if (auto* b = child<QAbstractButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Types key by key, so the dialog sees each intermediate text: "58" passes through an empty field
// and "5". setText would not send the signal that Qt reserves for edits by the user.
void retype(QWidget& w, const char* name, const QString& text)
{
    if (auto* e = child<QLineEdit>(w, name)) {
        e->selectAll();
        e->clear();
        QTest::keyClicks(e, text);
    }
}

// Reads a label or, failing that, a line edit. It searches directly instead of through child,
// because child would record a failure when the name belongs to the other kind.
QString text(QWidget& w, const char* name)
{
    if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(name)))
        return l->text();
    if (auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return e->text();
    ADD_FAILURE() << name;
    return {};
}

// Adds three tickets and two customers to the base data. Ticket 520 has no tip, 521 has a tip of
// 10, and 522 has a tax setup that the invoice dialog refuses.
class FacturacionDbTest : public BillmakerDbTest
{
protected:
    void SetUp() override
    {
        BillmakerDbTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so it has to be
        // asked for here before the data is added.
        ASSERT_FALSE(HasFatalFailure());
        ticket({520, QStringLiteral("T-30")});
        ticket({521, QStringLiteral("T-31"), "100", "16", "10"});
        ticket({522, QStringLiteral("T-32"), "100", "16", "0", 6, 3, 2, 1, 1, "5"});
        // The names and codes are chosen for the search test: "ana" is in the code of customer 103
        // and in the name of customer 104.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre, RFC, IDivisa, Tipo) "
                                                 "VALUES (103, 'ANA01', 'Zapata y Hermanos', 'ZHE900101AAA', 1, 1)")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre, RFC, IDivisa, Tipo) "
                                                 "VALUES (104, 'MAR01', 'Mariana López', 'LOMM800101BBB', 1, 1)")));
    }

    // Prepares the dialog without running it, so the test keeps control and can look at it between
    // clicks. The connection and the ticket key have to be set before Cargar, which loads from
    // them.
    std::unique_ptr<dlgFac> invoiceDialog(qint64 key)
    {
        auto d = std::make_unique<dlgFac>();
        d->DatosObj = &cnn();
        d->SysPKTicket = key;
        d->Cargar();
        return d;
    }
    // Moves a customer to the chosen list as a user does: select the row, then press cmdIns. The
    // text has to be the start of the list entry, and the first entry that fits is taken.
    void choose(dlgFac& d, const QString& customerStart)
    {
        auto* list = child<QListWidget>(d, "lstClientes");
        for (int i = 0; list && i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(customerStart)) {
                list->setCurrentRow(i);
                click(d, "cmdIns");
                return;
            }
        }
        ADD_FAILURE() << customerStart.toStdString();
    }

    // The scripted answers of one test. allConsumed at the end of a test shows that the expected
    // messages and dialogs did come up.
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

// Registering twice succeeds both times, and the class name is found regardless of case.
TEST_F(FacturacionDbTest, TheServiceIsMadeByNameAndEachNewOneResetsTheTolerance)
{
    core::ObjectFactory factory;
    ASSERT_TRUE(registerClasses(factory));
    ASSERT_TRUE(registerClasses(factory));
    std::unique_ptr<QObject> first(factory.create(QStringLiteral("billmaker.facturacion")));
    ASSERT_TRUE(qobject_cast<Facturacion*>(first.get()));
    first->setProperty("MontoMinimoEnDinero", 5.0);
    // The property writes to values shared by the library, not to the object. That is why creating
    // a second service puts the tolerance back to 0.01 while the first one still exists.
    EXPECT_DOUBLE_EQ(libraryValues().montoMinimoEnDinero, 5.0);
    std::unique_ptr<QObject> second(factory.create(QStringLiteral("Billmaker.Facturacion")));
    EXPECT_DOUBLE_EQ(libraryValues().montoMinimoEnDinero, 0.01);
}

TEST_F(FacturacionDbTest, ACancelledSearchInvoicesNothingAndShowsNoInvoiceDialog)
{
    Facturacion service;
    service.SetObjects(&cnn(), nullptr, 1, 1, 0, 1, 0);
    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [](QDialog& d) {
        click(d, "cmdCancel");
        return d.result();
    });
    // An empty string is the answer for "nothing invoiced"; callers get the keys of the invoices
    // otherwise.
    EXPECT_EQ(service.Facturar(), QString());
    // The list of dialogs seen ends with the search, which proves that the invoice dialog was not
    // opened after the cancel.
    EXPECT_EQ(dialogs.dialogsSeen(), QStringList{QStringLiteral("dlgSelTkt")});
}

// The three messages belong, in this order, to cmdOk with nothing typed, to a search without a
// match and to cmdOk with nothing selected.
TEST_F(FacturacionDbTest, TheSearchTakesASingleMatchAtOnceAndExplainsEveryOtherOutcome)
{
    Facturacion service;
    service.SetObjects(&cnn(), nullptr, 1, 1, 0, 1, 0);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba el folio del ticket a buscar"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay ninguna coincidencia"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar un elemento de la lista"));
    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [](QDialog& d) {
        click(d, "cmdOk");
        auto* ref = child<QLineEdit>(d, "txtRef");
        QTest::keyClicks(ref, QStringLiteral("T-99"));
        QTest::keyClick(ref, Qt::Key_Return);
        // A search that finds nothing empties the box, so the next keys start a new text instead
        // of adding to the old one.
        EXPECT_EQ(ref->text(), QString());
        QTest::keyClicks(ref, QStringLiteral("T-3"));
        click(d, "Command");
        auto* list = child<QListWidget>(d, "lstTkt");
        // T-30, T-31 and T-32 match. With several matches the dialog stays open and selects the
        // first.
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        // Esc in the list only empties it.
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(list->count(), 0);
        EXPECT_TRUE(d.isVisible());
        // Typing adds to what is there, so this finds the three tickets again only because the box
        // was emptied in between.
        QTest::keyClicks(ref, QStringLiteral("T-3"));
        QTest::keyClick(ref, Qt::Key_Return);
        // Clearing the selection leaves the list's current row in place, so the refusal that
        // follows shows that cmdOk goes by the selection.
        list->clearSelection();
        click(d, "cmdOk");
        // One match closes the dialog with it.
        ref->setText(QStringLiteral("T-31"));
        QTest::keyClick(ref, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(service.BuscarTicket(), 521);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(dialogs.allConsumed());
}

// An object that is not a connection is treated as having none: the search reports no match and
// does not fail.
TEST_F(FacturacionDbTest, WithoutAConnectionTheSearchFindsNothingAndNothingIsInvoiced)
{
    Facturacion service;
    QObject notData;
    service.SetObjects(&notData, nullptr, 1, 1, 0, 1, 0);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay ninguna coincidencia"));
    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [](QDialog& d) {
        // Command searches even with an empty box, unlike cmdOk, which asks for a folio first.
        // With a real connection the empty text would list tickets.
        click(d, "Command");
        QTest::keyClick(child<QLineEdit>(d, "txtRef"), Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(service.Facturar(), QString());
}

// The typed total includes tax and the other figures are worked out from it: 58 / 1.16 = 50 as
// subtotal and 8 as tax. lblTotal adds the tip as well.
TEST_F(FacturacionDbTest, TheInvoiceDialogShowsTheTicketAndRecomputesWhatIsTyped)
{
    std::unique_ptr<dlgFac> d = invoiceDialog(520);
    EXPECT_EQ(text(*d, "lblRef"), QStringLiteral("T-30"));
    EXPECT_EQ(text(*d, "lblSubtotal"), QStringLiteral("100.00"));
    EXPECT_EQ(text(*d, "lblIVA"), QStringLiteral("16.00"));
    EXPECT_EQ(text(*d, "txtTotal"), QStringLiteral("116.00"));
    // The label keeps the ticket's own total beside the field, which the user may change.
    EXPECT_EQ(text(*d, "Label_2"), QStringLiteral("Total : (116.00)"));
    EXPECT_EQ(text(*d, "txtIVA"), QStringLiteral("16"));
    EXPECT_EQ(text(*d, "txtPropina"), QStringLiteral(".00"));
    // A ticket without a tip offers nothing to share out, so the field is locked.
    EXPECT_FALSE(child<QLineEdit>(*d, "txtPropina")->isEnabled());
    EXPECT_EQ(text(*d, "lblTotal"), QStringLiteral("116.00"));
    retype(*d, "txtTotal", QStringLiteral("58"));
    EXPECT_EQ(text(*d, "lblSubtotal"), QStringLiteral("50.00"));
    EXPECT_EQ(text(*d, "lblIVA"), QStringLiteral("8.00"));
    EXPECT_EQ(text(*d, "lblTotal"), QStringLiteral("58.00"));
    // A tax of -100 % leaves the amounts as they were.
    child<QLineEdit>(*d, "txtIVA")->setText(QStringLiteral("-100"));
    // At -100 % the divisor 1 + rate would be 0, so the last valid figures, from the total of 58,
    // stay.
    EXPECT_EQ(text(*d, "lblSubtotal"), QStringLiteral("50.00"));
    EXPECT_EQ(child<QComboBox>(*d, "cmbSerie")->currentText(), QStringLiteral("F"));

    std::unique_ptr<dlgFac> tipped = invoiceDialog(521);
    EXPECT_EQ(text(*tipped, "txtPropina"), QStringLiteral("10.00"));
    EXPECT_TRUE(child<QLineEdit>(*tipped, "txtPropina")->isEnabled());
    // txtTotal leaves the tip out and lblTotal takes it in: 116 + 10 = 126.
    EXPECT_EQ(text(*tipped, "lblTotal"), QStringLiteral("126.00"));
}

// The messages are queued in the order of the keys below: 522 has the unsupported tax, and 999
// does not exist.
TEST_F(FacturacionDbTest, TicketsTheDialogCannotHandleLeaveItsListsEmpty)
{
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Hay una configuración de impuestos que no puede manejar este módulo."));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo cargar información de la venta"));
    for (qint64 key : {522, 999}) {
        std::unique_ptr<dlgFac> d = invoiceDialog(key);
        EXPECT_EQ(child<QListWidget>(*d, "lstClientes")->count(), 0);
        EXPECT_EQ(child<QComboBox>(*d, "cmbSerie")->count(), 0);
        // This is not the ".00" that formatoMonto writes for zero.
        EXPECT_EQ(text(*d, "txtTotal"), QStringLiteral("0.00"));
    }
    EXPECT_TRUE(messages.allConsumed());
}

// Each refusal of cmdFacturar leaves the dialog open, so one dialog can run through all the limits
// before the last press is accepted.
TEST_F(FacturacionDbTest, ATotalOrTipAboveTheTicketsIsRefusedAndReset)
{
    std::unique_ptr<dlgFac> d = invoiceDialog(521);
    // A customer has to be chosen first, otherwise the press would stop at the message that asks
    // for one.
    choose(*d, QStringLiteral("Comercial"));
    // The tolerance is shared by the library, so the test sets the value it counts on. The ticket
    // is 116.00, which makes 116.02 too much, since 0.02 exceeds 0.01, while 116.005 is still
    // taken.
    libraryValues().montoMinimoEnDinero = 0.01;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede expedir la factura por un monto superior a la venta"));
    retype(*d, "txtTotal", QStringLiteral("116.02"));
    click(*d, "cmdFacturar");
    // A refused total or tip goes back to the ticket's own amount, so the next press starts from a
    // valid value.
    EXPECT_EQ(text(*d, "txtTotal"), QStringLiteral("116.00"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede expedir la factura con una propina mayor a la recibida"));
    retype(*d, "txtPropina", QStringLiteral("10.50"));
    click(*d, "cmdFacturar");
    EXPECT_EQ(text(*d, "txtPropina"), QStringLiteral("10.00"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El porcentaje de impuestos no puede ser negativo"));
    retype(*d, "txtIVA", QStringLiteral("-16"));
    click(*d, "cmdFacturar");
    // One value lies just above the limit and the other is far too large for a rate; both get the
    // same message.
    for (const char* beyond : {"100.01", "99999999999"}) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("El porcentaje de impuestos no puede ser mayor a 100"));
        retype(*d, "txtIVA", QString::fromUtf8(beyond));
        click(*d, "cmdFacturar");
    }
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede facturar un importe cercano a cero"));
    retype(*d, "txtIVA", QStringLiteral("16"));
    // 0.009 is below the tolerance of 0.01, so it counts as close to zero although it is positive.
    retype(*d, "txtTotal", QStringLiteral("0.009"));
    click(*d, "cmdFacturar");
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Documento = 4")), 0);
    // Within the tolerance the total is taken.
    retype(*d, "txtTotal", QStringLiteral("116.005"));
    click(*d, "cmdFacturar");
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Documento = 4")), 1);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
}

// Walks through the commands around the two customer lists. The left list holds the customers on
// file, the right one those to be invoiced, and both keep the customer's key as item data.
TEST_F(FacturacionDbTest, TheCustomerCommandsMoveFindAndCreateCustomers)
{
    std::unique_ptr<dlgFac> d = invoiceDialog(520);
    auto* all = child<QListWidget>(*d, "lstClientes");
    auto* chosen = child<QListWidget>(*d, "lstClientes2");
    ASSERT_EQ(all->count(), 5);
    // An entry is made of name, RFC and code. This customer has no RFC, which leaves the two
    // blanks in the text.
    EXPECT_EQ(all->item(0)->text(), QStringLiteral("Comercial del Centro -  [CRED01]"));

    // With nothing selected, each command answers with its own message and changes nothing.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un cliente de la lista de la izquierda"));
    click(*d, "cmdIns");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista"));
    click(*d, "Command1");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un cliente"));
    click(*d, "Command3");

    choose(*d, QStringLiteral("Comercial"));
    // Choosing a customer twice is allowed after a question, so that one customer can get several
    // invoices. Yes adds a second entry and No leaves the list at two.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("El cliente ya ha sido seleccionado para facturle."));
    click(*d, "cmdIns");
    messages.expectMessage(ui::Answer::No, QStringLiteral("El cliente ya ha sido seleccionado para facturle."));
    click(*d, "cmdIns");
    ASSERT_EQ(chosen->count(), 2);
    EXPECT_EQ(chosen->item(1)->data(Qt::UserRole).toLongLong(), 101);
    chosen->setCurrentRow(1);
    click(*d, "Command1");
    EXPECT_EQ(chosen->count(), 1);
    click(*d, "Command2");
    EXPECT_EQ(chosen->count(), 0);

    // "ana" is in the name of one and the code of another: the first in the list wins.
    messages.expectInput(QStringLiteral("ana"), QStringLiteral("Buscar:"));
    click(*d, "Command4");
    // The search ignores case and looks in names and codes. Mariana comes before Zapata in the
    // list, so the match in her name wins over the code ANA01.
    EXPECT_EQ(all->currentItem()->data(Qt::UserRole).toLongLong(), 104);
    messages.expectInput(QStringLiteral("hermanos"), QStringLiteral("Buscar:"));
    click(*d, "Command4");
    EXPECT_EQ(all->currentItem()->data(Qt::UserRole).toLongLong(), 103);
    messages.expectInput(QStringLiteral("nadie"), QStringLiteral("Buscar:"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia"));
    click(*d, "Command4");
    // A search without a match keeps the current customer, here the one found by "hermanos".
    EXPECT_EQ(all->currentItem()->data(Qt::UserRole).toLongLong(), 103);

    dialogs.expectDialog(QStringLiteral("dlgCliente"), [](QDialog& editor) {
        // The code starts as a placeholder. It is replaced on saving, as the "GEN" at the start of
        // the listed code shows below.
        EXPECT_EQ(child<QLineEdit>(editor, "txtCodigo")->text(), QStringLiteral("<A>"));
        QTest::keyClicks(child<QLineEdit>(editor, "txtNombre"), QStringLiteral("Abarrotes Diaz"));
        QTest::keyClicks(child<QLineEdit>(editor, "txtRFC"), QStringLiteral("ADI010101CCC"));
        QTest::keyClicks(child<QLineEdit>(editor, "txtTel1"), QStringLiteral("33 1111 2222"));
        QTest::keyClicks(child<QLineEdit>(editor, "txtDir"), QStringLiteral("Hidalgo 10"));
        QTest::keyClicks(child<QLineEdit>(editor, "txtCol"), QStringLiteral("Centro"));
        click(editor, "cmdAceptar");
        return editor.result();
    });
    click(*d, "cmdNuevo");
    ASSERT_EQ(all->count(), 6);
    // The new customer goes to the end and becomes current, although its name would come first in
    // alphabetical order.
    EXPECT_EQ(all->currentRow(), 5);
    EXPECT_TRUE(all->currentItem()->text().startsWith(QStringLiteral("Abarrotes Diaz - ADI010101CCC [GEN")))
        << all->currentItem()->text().toStdString();
    const qint64 created = all->currentItem()->data(Qt::UserRole).toLongLong();
    EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Sys_PK = ? AND IDivisa = 1 AND Domicilio1 IS NOT NULL"),
                    {created}),
              1);

    dialogs.expectDialog(QStringLiteral("dlgCliente"), [](QDialog& editor) {
        auto* rfc = child<QLineEdit>(editor, "txtRFC");
        rfc->clear();
        QTest::keyClicks(rfc, QStringLiteral("ADI020202DDD"));
        click(editor, "cmdAceptar");
        return editor.result();
    });
    // Command3 edits the current customer, the one just created, and the list entry has to show
    // the new RFC without a reload by the test.
    click(*d, "Command3");
    EXPECT_TRUE(all->currentItem()->text().startsWith(QStringLiteral("Abarrotes Diaz - ADI020202DDD [")));
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(dialogs.allConsumed());
}

// An inactive series is not offered. The index of -1 means that nothing is selected, which code
// reading the series has to allow for.
TEST_F(FacturacionDbTest, WithoutAnActiveInvoiceSeriesTheSeriesListIsEmpty)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Documento = 4")));
    std::unique_ptr<dlgFac> d = invoiceDialog(520);
    EXPECT_EQ(child<QComboBox>(*d, "cmbSerie")->count(), 0);
    EXPECT_EQ(child<QComboBox>(*d, "cmbSerie")->currentIndex(), -1);
}

// Runs the whole path from Facturar through the search, the invoice dialog and the split grid to
// the stored invoices. The three scripts are queued up front because each dialog opens from within
// the call.
TEST_F(FacturacionDbTest, ThreeCustomersShareTheTicketWithTheFoliosLeftInTheSplitGrid)
{
    // Series F is at 200 with 120 never given: a folio typed in the grid
    // may fill it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = 200 WHERE Sys_PK = 3")));
    Facturacion service;
    service.SetObjects(&cnn(), nullptr, 1, 1, 0, 1, 0);
    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [](QDialog& d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtRef"), QStringLiteral("T-31"));
        click(d, "Command");
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgFac"), [this](QDialog& d) {
        auto& fac = static_cast<dlgFac&>(d);
        retype(d, "txtTotal", QStringLiteral("100"));
        choose(fac, QStringLiteral("Comercial"));
        // The accent matters: "María" does not fit the start of "Mariana López", so customer 102
        // is chosen and not 104.
        choose(fac, QStringLiteral("María"));
        choose(fac, QStringLiteral("Zapata"));
        // With more than one customer the press opens the split grid before anything is saved.
        click(d, "cmdFacturar");
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgImportes"), [](QDialog& d) {
        auto& split = static_cast<dlgImportes&>(d);
        ImportesModel& m = split.model();
        EXPECT_EQ(m.rows.size(), 3);
        // The last takes what rounding left: the three add up to the ticket.
        const char* const totals[] = {"33.33", "33.33", "33.34"};
        const char* const subtotals[] = {"28.73", "28.73", "28.74"};
        const char* const tips[] = {"3.33", "3.33", "3.34"};
        // The bound on the row count protects the indexing, since the size check above does not
        // stop the script; a fatal assertion cannot be used in a function that returns a value.
        for (int k = 0; k < 3 && k < m.rows.size(); ++k) {
            EXPECT_EQ(m.rows[k].total, money(totals[k])) << k;
            EXPECT_EQ(m.rows[k].subtotal, money(subtotals[k])) << k;
            EXPECT_EQ(m.rows[k].iva, money("4.60")) << k;
            EXPECT_EQ(m.rows[k].propina, money(tips[k])) << k;
        }
        // The proposals continue from the current folio 200, one per row.
        EXPECT_EQ(m.rows[0].folio, 201);
        EXPECT_EQ(m.rows[2].folio, 203);
        // The condition is turned round: the expression is false when the cell is editable, so
        // this passes when the tip can be edited. The ticket has a tip, unlike the one in the
        // cancel test below.
        EXPECT_FALSE(m.flags(m.index(0, ImportesModel::Propina)) & Qt::ItemIsEditable ? false : true);
        // The subtotal follows from the total, so it is read-only and grey.
        EXPECT_FALSE(m.flags(m.index(0, ImportesModel::Subtotal)) & Qt::ItemIsEditable);
        EXPECT_EQ(m.data(m.index(0, ImportesModel::Subtotal), Qt::BackgroundRole).value<QColor>(), QColor(224, 224, 224));
        // 120 lies below the current folio but was not given, so it is accepted for the third
        // invoice without changing the other two rows.
        EXPECT_TRUE(m.setData(m.index(2, ImportesModel::Folio), qint64(120), Qt::EditRole));
        // Lowering one row does not raise the others. The totals then add up to 30 + 33.33 + 33.34
        // = 96.67, which is allowed because the confirmed 100 is an upper limit. The new subtotal
        // is 30 / 1.16 = 25.86.
        EXPECT_TRUE(m.setData(m.index(0, ImportesModel::Total), QStringLiteral("30"), Qt::EditRole));
        EXPECT_EQ(m.rows[0].subtotal, money("25.86"));
        click(d, "cmdOk");
        return d.result();
    });
    // The keys come back joined by bars in the order in which the customers were chosen, so
    // position i fits both tables below.
    const QStringList keys = service.Facturar().split(QLatin1Char('|'));
    ASSERT_EQ(keys.size(), 3);
    const QStringList references{QStringLiteral("F-201"), QStringLiteral("F-202"), QStringLiteral("F-120")};
    const qint64 customers[3] = {101, 102, 103};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {keys[i].toLongLong()}).toString(),
                  references[i]);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {keys[i].toLongLong()}).toLongLong(),
                  customers[i]);
    }
    EXPECT_EQ(amount(QStringLiteral("SELECT Subtotal + Impuesto1 FROM Venta WHERE Sys_PK = ?"), {keys[0].toLongLong()}),
              money("30"));
    // The tip is stored apart from subtotal and tax, in ImporteAdicional; the second invoice keeps
    // its share of 10 / 3.
    EXPECT_EQ(amount(QStringLiteral("SELECT ImporteAdicional FROM Venta WHERE Sys_PK = ?"), {keys[1].toLongLong()}),
              money("3.33"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusFacturacion FROM Venta WHERE Sys_PK = 521")).toLongLong(), 3);
    EXPECT_TRUE(dialogs.allConsumed());
}

// Nothing is written until the split is confirmed, so cancelling it leaves the invoice dialog as
// it was, and the user can change the customers and press again.
TEST_F(FacturacionDbTest, CancellingTheSplitCreatesNothingAndKeepsTheDialogOpen)
{
    std::unique_ptr<dlgFac> d = invoiceDialog(520);
    choose(*d, QStringLiteral("Comercial"));
    choose(*d, QStringLiteral("María"));
    dialogs.expectDialog(QStringLiteral("dlgImportes"), [](QDialog& split) {
        auto& m = static_cast<dlgImportes&>(split).model();
        // This ticket has no tip, so the tip column is locked. Its total of 116 gives two rows of
        // 58.
        EXPECT_FALSE(m.flags(m.index(0, ImportesModel::Propina)) & Qt::ItemIsEditable);
        EXPECT_EQ(m.rows[0].total, money("58"));
        click(split, "cmdCancel");
        return split.result();
    });
    click(*d, "cmdFacturar");
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("Documento = 4")), 0);
    EXPECT_EQ(d->FacturasGeneradas, QString());
    EXPECT_NE(d->result(), QDialog::Accepted);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe elegir al menos un cliente"));
    // Emptying the chosen list makes the next press stop with the queued message instead of
    // opening the split again.
    click(*d, "Command2");
    click(*d, "cmdFacturar");
}

} // namespace
