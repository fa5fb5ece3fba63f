/*
 * Checks two cash dialogs without a database. In dlgDevolucion a quantity typed into the grid is
 * checked against what the ticket line may still return, then goes into Lines() and the footer
 * total, and accepting sets Confirmed. dlgDocumentoCaja checks the amount first and the
 * counterpart second, and Answer() carries a value only once both hold. Messages are scripted
 * before the step that raises them, because they are answered while that step runs.
 */
#include "pos/shared/sale/screens/dlgDevolucion.h"
#include "pos/shared/sale/screens/dlgDocumentoCaja.h"

#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first line sold 3, of which firstReturnable may come back; the second sold 1 and may return
// it. The second starts as a copy, so a field set on the first before the copy reaches both.
QList<pos::TicketCancellation::ReturnLine> ticketLines(double firstReturnable = 3)
{
    pos::TicketCancellation::ReturnLine a;
    a.dventa = 10;
    a.producto = 21;
    a.descripcion = QStringLiteral("Cerveza");
    a.vendida = 3;
    a.devolvible = firstReturnable;
    pos::TicketCancellation::ReturnLine b = a;
    b.dventa = 11;
    b.producto = 19;
    b.descripcion = QStringLiteral("Refresco de cola");
    b.vendida = 1;
    b.devolvible = 1;
    return {a, b};
}

void type(pos::dlgDevolucion& d, int row, const QString& text)
{
    // Setting the item's text makes the table report a change, as finishing an edit in the cell
    // does, so the dialog's check has run when setText() returns.
    d.dxGrid()->item(row, pos::dlgDevolucion::Devolver)->setText(text);
}

TEST(dlgDevolucionTest, QuantitiesOutsideWhatMayReturnAreResetWithAMessage)
{
    ScriptedMessages messages;
    pos::dlgDevolucion d;
    d.SetObjects(nullptr, 1, ticketLines());
    ASSERT_EQ(d.dxGrid()->rowCount(), 2);
    EXPECT_EQ(d.dxGrid()->item(0, pos::dlgDevolucion::Cantidad)->text(), QStringLiteral("3.00"));
    EXPECT_EQ(d.footer()->text(), QStringLiteral("Devoluciones:   0.00"));
    // 4 is above the 3 that may return, -1 is negative and x is no number. One message is scripted
    // for each, so writing back 0.00 must not raise another.
    for (const QString& bad : {QStringLiteral("4"), QStringLiteral("-1"), QStringLiteral("x")}) {
        SCOPED_TRACE(bad.toStdString());
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Cantidad incorrecta"));
        type(d, 0, bad);
        EXPECT_EQ(d.dxGrid()->item(0, pos::dlgDevolucion::Devolver)->text(), QStringLiteral("0.00"));
    }
    // A comma is taken as the decimal sign, so this is 1.5; with the 1 picked below the footer
    // reaches 2.50.
    type(d, 0, QStringLiteral("1,5"));
    EXPECT_EQ(d.footer()->text(), QStringLiteral("Devoluciones:   1.50"));
    EXPECT_DOUBLE_EQ(d.Lines()[0].quantity, 1.5);
    // Picking a row returns all it may.
    emit d.dxGrid()->cellDoubleClicked(1, 0);
    EXPECT_DOUBLE_EQ(d.Lines()[1].quantity, 1);
    EXPECT_EQ(d.footer()->text(), QStringLiteral("Devoluciones:   2.50"));
}

TEST(dlgDevolucionTest, AcceptingAsksForSomethingAndConfirmsTheWholeTicket)
{
    ScriptedMessages messages;
    pos::dlgDevolucion d;
    d.SetObjects(nullptr, 1, ticketLines());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Especifique la cantidad de elementos a devolver."));
    d.cmdAceptar_Click();
    EXPECT_FALSE(d.Confirmed);
    // 3 of 3 and 1 of 1 give back the whole ticket, which has to be confirmed. Setting the second
    // line to 0 later makes the return partial, and it is accepted without a question.
    type(d, 0, QStringLiteral("3"));
    type(d, 1, QStringLiteral("1"));
    messages.expectMessage(ui::Answer::No, QStringLiteral("Ha indicado la devolución total del documento\r\n"
                                                          "¿Está seguro de continuar con el proceso?"));
    d.cmdAceptar_Click();
    EXPECT_FALSE(d.Confirmed);
    type(d, 1, QStringLiteral("0"));
    d.cmdAceptar_Click();
    EXPECT_TRUE(d.Confirmed);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    pos::dlgDevolucion nothingLeft;
    // This has to be scripted before SetObjects(), which reports at once that neither line has
    // anything left.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe mercancía por devolver."));
    QList<pos::TicketCancellation::ReturnLine> lines = ticketLines(0);
    lines[1].devolvible = 0;
    nothingLeft.SetObjects(nullptr, 1, lines);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Cantidad incorrecta"));
    type(nothingLeft, 0, QStringLiteral("1"));
}

TEST(dlgDevolucionTest, AQuantityStillBeingTypedInItsCellIsTakenWhenAcceptIsTouched)
{
    ScriptedMessages messages;
    pos::dlgDevolucion d;
    d.SetObjects(nullptr, 1, ticketLines());
    d.show();
    QTableWidget* grid = d.dxGrid();
    grid->setFocus();
    grid->setCurrentCell(0, pos::dlgDevolucion::Devolver);
    QTest::keyClicks(grid, QStringLiteral("2"));
    // Still in the cell's editor: the cell itself holds the quantity before.
    ASSERT_EQ(grid->item(0, pos::dlgDevolucion::Devolver)->text(), QStringLiteral("0.00"));
    // Accepting has to take the open editor's text into the cell before it adds up. Otherwise the
    // total would be 0 and the dialog would show its request for a quantity, which is not
    // scripted.
    QTest::mouseClick(d.findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    EXPECT_TRUE(d.Confirmed);
    EXPECT_DOUBLE_EQ(d.Lines()[0].quantity, 2);
    EXPECT_EQ(d.footer()->text(), QStringLiteral("Devoluciones:   2.00"));
    EXPECT_TRUE(messages.allConsumed());
}

TEST(dlgDocumentoCajaTest, AsksAnAmountAndTheCounterpartUntilBothAreRight)
{
    ScriptedMessages messages;
    payables::DocumentQuestion q;
    q.title = QStringLiteral("Pago a proveedor");
    q.counterpart = payables::DocumentQuestion::Proveedor;
    pos::dlgDocumentoCaja d(nullptr, q);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pago a proveedor"));
    // "1.234,5" is refused because its comma follows a dot, while "$ 1,250.50" below is read as
    // 1250.50, the comma grouping thousands. With a comma alone, "120,5" is 120.5.
    for (const QString& bad : {QString(), QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("abc"),
                               QStringLiteral("1.234,5")}) {
        d.txtImporte()->setText(bad);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba un importe mayor a cero."));
        d.Aceptar();
        EXPECT_FALSE(d.Answer());
    }
    d.txtImporte()->setText(QStringLiteral("$ 1,250.50"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un proveedor."));
    d.Aceptar();
    EXPECT_FALSE(d.Answer());
    d.cboContraparte()->addItem(QStringLiteral("Gas"), 7);
    d.cboContraparte()->setCurrentIndex(d.cboContraparte()->count() - 1);
    d.txtNotas()->setText(QStringLiteral("factura 'A-1'"));
    d.Aceptar();
    ASSERT_TRUE(d.Answer());
    EXPECT_EQ(d.Answer()->amount, Currency::fromDouble(1250.5));
    // A decimal comma, as a Spanish keyboard types it.
    d.txtImporte()->setText(QStringLiteral("120,5"));
    // Accepting again replaces the earlier answer, here with a new amount and the same counterpart
    // and notes.
    d.Aceptar();
    ASSERT_TRUE(d.Answer());
    EXPECT_EQ(d.Answer()->amount, Currency::fromDouble(120.5));
    EXPECT_EQ(d.Answer()->counterpart, 7);
    EXPECT_EQ(d.Answer()->notes, QStringLiteral("factura 'A-1'"));

    payables::CashDocuments documents;
    pos::dlgDocumentoCaja::install(documents, nullptr);
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgDocumentoCaja"), [](QDialog& dialog) {
        auto& box = static_cast<pos::dlgDocumentoCaja&>(dialog);
        // The question passed to prompt() below has only a title, so no counterpart is asked for
        // and the amount alone is enough.
        EXPECT_FALSE(box.cboContraparte()->isVisibleTo(&dialog));
        box.txtImporte()->setText(QStringLiteral("12,5"));
        QTest::mouseClick(dialog.findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        return dialog.result();
    });
    const std::optional<payables::DocumentAnswer> given = documents.prompt({QStringLiteral("Ingreso a caja")});
    ASSERT_TRUE(given);
    EXPECT_EQ(given->amount, Currency::fromDouble(12.5));
}

} // namespace
