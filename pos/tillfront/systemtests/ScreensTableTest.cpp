// The table-service screen and the dialogs of its accounts as a cashier
// meets them (see Screens.h).
#include "pos/tillfront/systemtests/Screens.h"

#include "pos/shared/dialogs/dlgWhatDo.h"

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

using system_tests::ScreensTest;

class ScreensTableTest : public ScreensTest
{
protected:
    QWidget* tables() { return find("frmTableService"); }
    void touchTable(const QString& table) { tapCaption(table, find("Flp", tables())); }
    // The row of a list showing that product in its second column.
    static int rowOf(QTreeWidget* list, const QString& product)
    {
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(1) == product)
                return row;
        return -1;
    }
};

TEST_F(ScreensTableTest, TableService)
{
    openCashSession();
    tap("btnTableService");
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    if (shown("gOptionsPane"))
        tap("btnMas", screen);

    // The table-opening panel, then the first order of each table.
    tap("BtnAbrirMesa", screen);
    QWidget* opening = find("ctrAbrirMesa", screen);
    ASSERT_TRUE(opening);
    look(screen, QStringLiteral("frmTableService:AbrirMesa"));
    type("cmbMesa", QStringLiteral("S1"), opening);
    tap("btnOK", opening);
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    ASSERT_TRUE(openTableNamed(QStringLiteral("S2")));
    orderProducts({QStringLiteral("Tacos de res"), QStringLiteral("Refresco de cola")});
    screen = tables();
    ASSERT_TRUE(screen);

    // The plan with an account selected, then the list of tables.
    touchTable(QStringLiteral("S1"));
    look(screen, QStringLiteral("frmTableService"));
    tap("BtnLista", screen);
    look(screen, QStringLiteral("frmTableService:Lista"));
    tap("btnPlano", screen);
    touchTable(QStringLiteral("S1"));

    // The discount and tip frames, each left by its own cancel button.
    tap("btnDescuentos", screen);
    ASSERT_TRUE(find("eRDesc", screen));
    look(screen, QStringLiteral("frmTableService:Descuento"));
    tap("btnDescCancel", find("eRDesc", screen));
    tap("btnPropina", screen);
    ASSERT_TRUE(find("eRP", screen));
    look(screen, QStringLiteral("frmTableService:Propina"));
    tap("btnPropCancel", find("eRP", screen));

    // The payment panel as the table screen shows it.
    tap("BtnCobrar", screen);
    QWidget* charge = find("ctrCobro", screen);
    ASSERT_TRUE(charge);
    look(screen, QStringLiteral("frmTableService:cobro"));
    tap("btnCancel", charge);

    // Courtesies.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgCortesia"));
        tap("btnCancel", &d);
        return int(QDialog::Rejected);
    });
    tap("btnCortesia", screen);

    // Free notes to a production centre.
    dialogs.expectDialog(QStringLiteral("dlgNotasLibres"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgNotasLibres"));
        tap("btnCancelar", &d);
        return int(QDialog::Rejected);
    });
    tap("btnNotasLibres", screen);

    // Joining: the join button held, then the second table.
    tap("btnUnir", screen);
    touchTable(QStringLiteral("S2"));
    QWidget* join = find("dlgJoin");
    ASSERT_TRUE(join);
    look(join, QStringLiteral("dlgJoin"));
    tap("cmdCancelar", join);
    screen = tables();
    ASSERT_TRUE(screen);

    // Cancelling: the choice, then the order editor and its move target.
    touchTable(QStringLiteral("S1"));
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgCancelar"));
        tap("btn1", &d);
        return int(QDialog::Accepted);
    });
    tap("BtnCancelarMesa", screen);
    QWidget* editor = find("dlgEditarOrden");
    ASSERT_TRUE(editor);
    look(editor, QStringLiteral("dlgEditarOrden"));
    auto* lines = find<QTreeWidget>("lvw", editor);
    const int beer = rowOf(lines, QStringLiteral("Cerveza"));
    ASSERT_GE(beer, 0);
    tapRow(lines, beer);
    dialogs.expectDialog(QStringLiteral("dlgMoverOrden"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgMoverOrden"));
        tap("btnCancel", &d);
        return int(QDialog::Rejected);
    });
    tap("btnMoverTodo", editor);
    tap("btnCancel", editor);
    screen = tables();
    ASSERT_TRUE(screen);

    // Splitting the second table: the number of accounts, then the lines.
    touchTable(QStringLiteral("S2"));
    tap("btnDividir", screen);
    QWidget* split = find("dlgSplit");
    ASSERT_TRUE(split);
    look(split, QStringLiteral("dlgSplit"));
    tap("cmdAceptar", split);
    look(split, QStringLiteral("dlgSplit:Reparto"));
    auto* from = find<QTreeWidget>("lvwfrom", split);
    const int soda = rowOf(from, QStringLiteral("Refresco de cola"));
    ASSERT_GE(soda, 0);
    tapRow(from, soda);
    tap("btn(1)", split);
    tap("btnOK", split);
    screen = tables();
    ASSERT_TRUE(screen);

    // The split table offers its accounts.
    dialogs.expectDialog(QStringLiteral("dlgSelCuenta"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgSelCuenta"));
        auto* list = find<QListWidget>("lst", &d);
        EXPECT_EQ(list ? list->count() : 0, 2);
        tapRow(list, 0);
        tap("cmdOk", &d);
        return int(QDialog::Accepted);
    });
    touchTable(QStringLiteral("S2"));
    look(screen, QStringLiteral("frmTableService:Dividida"));

    // A strip of many accounts off the plan beside the split parts, then a
    // table with a long name, whose data button cuts it.
    for (const char* table : {"Barra 1", "Barra 2", "Barra 3", "Barra 4", "Barra 5", "Barra 6"}) {
        ASSERT_TRUE(openTableNamed(QString::fromLatin1(table)));
        orderProducts({QStringLiteral("Cerveza")});
    }
    screen = tables();
    ASSERT_TRUE(screen);
    look(screen, QStringLiteral("frmTableService:franja-llena"));
    ASSERT_TRUE(openTableNamed(QStringLiteral("Terraza junto a la fuente grande")));
    orderProducts({QStringLiteral("Cerveza")});
    screen = tables();
    ASSERT_TRUE(screen);
    look(screen, QStringLiteral("frmTableService:nombre-largo"));

    // The program's commands, from the options.
    tap("btnMas", screen);
    QWidget* pane = find("gOptionsPane");
    ASSERT_TRUE(pane);
    dialogs.expectDialog(QStringLiteral("dlgFunciones"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgFunciones"));
        tap("CmdCancel", &d);
        return int(QDialog::Rejected);
    });
    tapCaption(QStringLiteral("Funciones"), pane);

    // The notes dialog asks for a reason where the workstation requires
    // one, and the chooser is the script's: neither is opened by the
    // sample's own flows, so they are looked at as they come up.
    {
        // Opened as the program opens it: modal, the docked keyboard shut out.
        pos::dlgNotas notes(screen);
        notes.setModal(true);
        notes.show();
        look(&notes, QStringLiteral("dlgNotas"));
    }
    {
        pos::cWhatDo chooser(screen);
        chooser.SetOption(1, QStringLiteral("Reimprimir el ticket"), QStringLiteral("El ticket de la venta, otra vez"));
        chooser.SetOption(2, QStringLiteral("Cancelar la venta"), QString::fromUtf8("La venta se cancela por completo"));
        chooser.Notes(QString::fromUtf8("Elija qué desea hacer con la venta seleccionada."));
        chooser.window()->show();
        look(chooser.window(), QStringLiteral("dlgWhatDo"));
    }
    expectTourDone();
}

// Six orders on one table: at every size the cashier reads each line of the
// account, through the arrows beside its grid where the panel shows few.
TEST_F(ScreensTableTest, ATableOfSixOrdersIsReadWholeThroughItsGridsArrows)
{
    openCashSession();
    const QStringList products = {QStringLiteral("Tacos de res"),     QStringLiteral("Enchiladas de pollo"),
                                  QStringLiteral("Refresco de cola"), QStringLiteral("Agua embotellada"),
                                  QStringLiteral("Cerveza"),          QStringLiteral("Tacos de res")};
    ASSERT_TRUE(openTableNamed(QStringLiteral("S5")));
    for (int i = 0; i < products.size(); ++i) {
        if (i > 0) {
            touchTable(QStringLiteral("S5"));
            tap("BtnComandar", tables());
        }
        orderProducts({products.at(i)});
    }
    QWidget* screen = tables();
    ASSERT_TRUE(screen);
    touchTable(QStringLiteral("S5"));
    auto* grid = find<QTableWidget>("Grid", screen);
    ASSERT_TRUE(grid);
    // The account's lines: one a product, the tacos of two orders on one.
    QStringList lines = products;
    lines.removeDuplicates();
    lines.sort();
    EXPECT_EQ(grid->rowCount(), lines.size());
    QStringList seen = readThroughArrows(grid, 1);
    look(screen, QStringLiteral("frmTableService:seis-ordenes"));
    seen.sort();
    EXPECT_EQ(seen, lines);
}

} // namespace
