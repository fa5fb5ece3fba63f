/*
 * Plays a cashier's steps on the running program by finding widgets by object name and tapping or
 * typing in them. The steps chain through the screens: openCashSession ends on the home screen,
 * openCounter goes from there to the counter, and findTicket and cancelFromOptions start from the
 * counter's options pane. Where a screen or panel is missing, a step mostly returns early, so the
 * taps after it do not run against a null parent.
 */
#include "pos/tillfront/systemtests/Till.h"

#include "pos/tillfront/TillfrontStart.h"

#include "framework/ui/MessageService.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace system_tests {

void TillSystemTest::prepareProgram()
{
    tillfront::prepareProgram();
}

void TillSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    // The whole command line travels as a single list element; it is not split at spaces.
    tillfront::start(app, QStringList{commandLine}, out);
}

void TillSystemTest::openCashSession()
{
    startProgram(QStringLiteral("Ejemplo/admin/admin"));
    QWidget* session = find("frmSesionCaja");
    if (!session)
        return;
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    EXPECT_TRUE(find("frmHome"));
}

QWidget* TillSystemTest::openCounter()
{
    tap("BtnFastFood");
    QWidget* counter = find("frmFastFood");
    // btnMas toggles the pane, so it is tapped only while the pane is shown. A tap on a closed
    // pane would open it, which is how findTicket uses the same button.
    if (counter && shown("gOptionsPane"))
        tap("btnMas", counter);
    return counter;
}

void TillSystemTest::orderProducts(const QStringList& products)
{
    QWidget* dialog = find("dlgComanda");
    if (!dialog)
        return;
    for (const QString& product : products)
        tapCaption(product, find("gbProductos", dialog));
    tap("cmdAceptar", dialog);
}

bool TillSystemTest::openTableNamed(const QString& table)
{
    if (!shown("frmTableService"))
        tap("btnTableService");
    QWidget* screen = find("frmTableService");
    if (!screen)
        return false;
    tap("BtnAbrirMesa", screen);
    QWidget* open = find("ctrAbrirMesa", screen);
    if (!open)
        return false;
    type("cmbMesa", table, open);
    tap("btnOK", open);
    return true;
}

void TillSystemTest::payCash(QWidget* screen, const char* given)
{
    QWidget* charge = find("ctrCobro", screen);
    if (!charge)
        return;
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QString::fromLatin1(given));
    tap("btnOK", charge);
}

void TillSystemTest::chooseCustomer(const QString& customer)
{
    // An empty code takes the default customer. Any other code goes through the search and takes
    // row 0, so it has to bring the wanted customer up first.
    if (customer.isEmpty()) {
        tap("btnAceptarPred");
        return;
    }
    tap("btnBuscarPredOtro");
    type("txtBuscar", customer);
    tap("btnBuscar", find("ctrB"));
    tapRow(find<QTreeWidget>("lvw"), 0);
    tap("btnOK", find("ctrB"));
}

void TillSystemTest::payByCard(QWidget* charge, const QString& reference)
{
    if (!charge)
        return;
    tap("btnOtro", charge);
    QWidget* other = find("eOF", charge);
    tap("optTarjeta", other);
    type("txtRefOtra", reference, other);
    tap("btnOtroOK", other);
}

void TillSystemTest::cancelFromOptions(const QString& reference, Cancel choice, const std::function<void()>& then)
{
    QWidget* search = findTicket(reference);
    if (!search)
        return;
    // The answers are set up before cmdAceptar is tapped, because that tap brings up the dialog.
    // The confirmation is expected for a whole cancellation only; a partial one goes straight on
    // to what `then` expects.
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this, choice](QDialog& d) {
        tap(choice == Cancel::Whole ? "btn0" : "btn1", &d);
        return d.result();
    });
    if (choice == Cancel::Whole)
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"));
    if (then)
        then();
    tap("cmdAceptar", search);
}

QWidget* TillSystemTest::findTicket(const QString& reference)
{
    if (!shown("frmBuscarTicket")) {
        tap("btnMas", find("frmFastFood"));
        tapCaption(QStringLiteral("Cancelaciones"), find("gOptionsPane"));
    }
    QWidget* search = find("frmBuscarTicket");
    if (!search)
        return nullptr;
    type("Text1", reference, search);
    tap("btnBuscar", search);
    auto* list = find<QListWidget>("lst", search);
    // No match and several matches both fail here, since the caller would otherwise go on with the
    // wrong ticket or none.
    if (!list || list->count() != 1) {
        ADD_FAILURE() << "the search did not find " << reference.toStdString() << " alone";
        return nullptr;
    }
    EXPECT_TRUE(list->item(0)->text().startsWith(reference)) << list->item(0)->text().toStdString();
    snap(QStringLiteral("busqueda"));
    return search;
}

void TillSystemTest::returnUnits(QDialog& d, const QString& units)
{
    auto* grid = find<QTableWidget>("dxGrid", &d);
    if (!grid)
        return;
    // The cashier touches the cell to return, types the quantity and
    // touches Aceptar: what the cell shows is what comes back.
    const QRect cell = grid->visualRect(grid->model()->index(0, 4));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // itself. It selects row 0, column 4, where the typed quantity then lands.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    settle();
    type(grid, units);
    // Every column is in sight, the ticket's reference too.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    snap(QStringLiteral("devolucion"));
    tap("cmdAceptar", &d);
}

} // namespace system_tests
