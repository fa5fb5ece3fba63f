// The invoicing of paid tickets as a cashier meets it: the ticket search,
// the invoice dialog, the new-customer editor and the amounts split among
// the invoices (see Screens.h).
#include "pos/tillfront/systemtests/Screens.h"

#include <QDialog>
#include <QListWidget>

namespace {

using system_tests::ScreensTest;

// Pays one ticket, then queues an answer for each dialog and print question before the tap on
// "Facturación dividida" sets them off. The handlers look at their dialogs while these are open,
// and expectTourDone at the end checks that each screen registered for "Invoicing" was looked at.
TEST_F(ScreensTest, Invoicing)
{
    openCashSession();
    QWidget* counter = openCounter();
    tap("btnNueva", counter);
    chooseCustomer(QString());
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    tap("btnNota", find("picFormaCobro"));
    // The charge panel is confirmed only if it is found; its absence alone fails nothing here.
    if (QWidget* charge = find("ctrCobro"))
        tap("btnOK", charge);

    // Matches by the start of the text, so an entry may carry more after the name. A null list or
    // no match records a failure but lets the test go on.
    const auto tapEntry = [this](QListWidget* list, const QString& start) {
        for (int i = 0; list && i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(start)) {
                tapRow(list, i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << start.toStdString();
    };
    dialogs.expectDialog(QStringLiteral("dlgSelTkt"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgSelTkt"));
        type("txtRef", QStringLiteral("T-1"), &d);
        tap("Command", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgFac"), [&, this](QDialog& d) {
        auto* customers = find<QListWidget>("lstClientes", &d);
        // Two customers are inserted, hence the two print questions expected below, "1 de 2" and
        // "2 de 2".
        tapEntry(customers, QStringLiteral("Comercial del Centro"));
        tap("cmdIns", &d);
        tapEntry(customers, QStringLiteral("María Fernández"));
        tap("cmdIns", &d);
        look(&d, QStringLiteral("dlgFac"));
        tap("cmdNuevo", &d);
        tap("cmdFacturar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgCliente"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgCliente"));
        // Rejected without a tap, so the editor is only looked at.
        return int(QDialog::Rejected);
    });
    dialogs.expectDialog(QStringLiteral("dlgImportes"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgImportes"));
        tap("cmdOk", &d);
        return d.result();
    });
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Imprimir factura 1 de 2?"));
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Imprimir factura 2 de 2?"));
    tap("btnMas", counter);
    tapCaption(QStringLiteral("Facturación dividida"), find("gOptionsPane"));
    settle();
    // An expected dialog that never opened would otherwise go unnoticed, as its handler simply
    // would not run.
    EXPECT_TRUE(dialogs.allConsumed());
    expectTourDone();
}

} // namespace
