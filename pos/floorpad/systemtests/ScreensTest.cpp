// The registry of the waiter terminal's screens, and the start and log-in
// screens as a waiter or a manager meets them (see Screens.h).
#include "pos/floorpad/systemtests/Screens.h"

#include "framework/testing/ScreenCheck.h"

#include "framework/ui/MessageService.h"
#include "framework/ui/QtMessageService.h"
#include "framework/widgets/CellText.h"
#include "framework/widgets/TouchButton.h"

#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <set>

namespace {

using system_tests::FloorScreensTest;
using system_tests::kFloorScreens;

// The folders whose screen classes the terminal can show: its own and those
// of the shared libraries it links.
const QStringList kScreenFolders = {"pos/floorpad", "pos/shared", "controls/fingerkit", "libs/backtools",
                                      "framework/gatekeep/dialogs"};
// Classes that are the common ground of several dialogs, never shown alone.
const QStringList kBaseClasses = {"CompositionDialog", "SelfClosingDialog"};

TEST_F(FloorScreensTest, EveryScreenOfTheTerminalIsRegistered)
{
    QStringList registered;
    for (int i = 0; i < system_tests::kFloorScreenCount; ++i)
        registered << QLatin1String(kFloorScreens[i].name);
    // Every screen class of the terminal's folder and of the shared
    // libraries it links, whose screens it can open.
    registered << kBaseClasses;
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), kScreenFolders, registered, 40)
                  .join(u'\n')
                  .toStdString(),
              "");

    // Every tour the registry names is a test of this program.
    std::set<QString> tours;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j)
            tours.insert(QString::fromUtf8(suite->GetTestInfo(j)->name()));
    }
    for (int i = 0; i < system_tests::kFloorScreenCount; ++i) {
        const QString tour = QString::fromUtf8(kFloorScreens[i].tour);
        if (tour != QLatin1String("-")) {
            EXPECT_TRUE(tours.count(tour)) << kFloorScreens[i].name << " names the tour " << tour.toStdString()
                                           << ", which no test runs";
        }
    }
}

TEST_F(FloorScreensTest, StartAndLogIn)
{
    // The connection chooser, when the command line names no entry.
    startProgram(QString());
    look(find("dlgCnn"), QStringLiteral("dlgCnn"));
    killProgram();

    startProgram(QStringLiteral("Ejemplo/"));
    look(find("frmLogIn"), QStringLiteral("frmLogIn"));
    look(find("frmKB"), QStringLiteral("frmKB"));
    QWidget* login = find("frmLogIn");
    type("Text1", QStringLiteral("admin"), login);
    type("Text2", QStringLiteral("admin"), login);
    tap("cmdAceptar", login);
    ASSERT_FALSE(shown("frmLogIn"));
    QWidget* main = find("frmMain");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Terminal de meseros"));
    look(main, QStringLiteral("frmMain"));

    // A message box over the terminal, as the end of a shift without a
    // waiter shows it.
    ui::Message message;
    message.text = QStringLiteral("Seleccione el mesero que desea terminar el turno.");
    message.icon = ui::Icon::Information;
    message.buttons = ui::Buttons::Ok;
    auto box = ui::buildMessageBox(main, message);
    box->show();
    look(box.get(), QStringLiteral("MessageBox"));
    expectTourDone();
}

TEST_F(FloorScreensTest, CentreAndWaiterList)
{
    startProgram(QStringLiteral("Ejemplo/"));
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    QWidget* centres = find("frmCConsumo");
    ASSERT_TRUE(centres);
    look(centres, QStringLiteral("frmCConsumo"));
    auto* list = find<QListWidget>("lst", centres);
    ASSERT_TRUE(list);
    ASSERT_GE(list->count(), 1);
    tapRow(list, 0);
    tap("btnOK", centres);
    settle();
    QWidget* waiters = find("frmLstMesero");
    ASSERT_TRUE(waiters);
    look(waiters, QStringLiteral("frmLstMesero"));
    // With a text typed on the pad.
    for (const char* key : {"btnNum_0", "btnNum_9", "btnNum_9", "btnNum_0"})
        tap(key, waiters);
    look(waiters, QStringLiteral("frmLstMesero:tecleado"));
    expectTourDone();
}

TEST_F(FloorScreensTest, WaiterTables)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    look(tables, QStringLiteral("frmTableService"));
    tapCaption(QString::fromUtf8("Salón"), find("gbZonas", tables));
    tapCaption(QStringLiteral("S2"), find("Flp", tables));
    ASSERT_TRUE(shown("ctrAbrirMesa", tables));
    look(tables, QStringLiteral("frmTableService:abrir"));
    tap("btnOK", find("ctrAbrirMesa", tables));
    settle();
    QWidget* order = shown("dlgComanda");
    ASSERT_TRUE(order);
    look(order, QStringLiteral("dlgComanda"));
    tables = orderOne(QStringLiteral("Tacos de res"));
    ASSERT_TRUE(tables);
    look(tables, QStringLiteral("frmTableService:cuenta"));
    tap("BtnLista", tables);
    look(tables, QStringLiteral("frmTableService:lista"));
    tap("btnPlano", tables);
    // A table with a long name, off the plan: the strip holds it, its data
    // button cuts it.
    openTyped(tables, QStringLiteral("Terraza junto a la fuente grande"));
    tables = orderOne(QStringLiteral("Cerveza"));
    ASSERT_TRUE(tables);
    look(tables, QStringLiteral("frmTableService:nombre-largo"));
    expectTourDone();
}

// Six orders on one table: at every size the waiter reads each line of the
// account in the orders view, through the arrows beside its grid.
TEST_F(FloorScreensTest, ATableOfSixOrdersIsReadWholeThroughItsGridsArrows)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    ASSERT_TRUE(openHallTable(tables, QStringLiteral("S5")));
    const QStringList products = {QStringLiteral("Tacos de res"),     QStringLiteral("Enchiladas de pollo"),
                                  QStringLiteral("Refresco de cola"), QStringLiteral("Agua embotellada"),
                                  QStringLiteral("Cerveza"),          QStringLiteral("Tacos de res")};
    for (int i = 0; i < products.size(); ++i) {
        if (i > 0)
            tap("BtnComandar", tables);
        tables = orderOne(products.at(i));
        ASSERT_TRUE(tables) << i;
    }
    tap("cmdOrdenes0", tables);
    auto* grid = find<QTableWidget>("Grid", tables);
    ASSERT_TRUE(grid);
    // The grid shows whole rows a finger high, none in part: two at least
    // above the docked keyboard, four where the screen is tall.
    const int row = widgets::kTouchSize + grid->showGrid();
    EXPECT_EQ(grid->viewport()->height() % row, 0) << "the grid is " << grid->viewport()->height() << " px high";
    EXPECT_GE(wholeRowsShown(grid), testing_support::screenSizeName() == QLatin1String("1920x1080") ? 4 : 2);
    // Each order's line: its product on the first line of its description.
    QStringList lines;
    for (const QString& row : readThroughArrows(grid, 1))
        lines << row.section(QLatin1Char('\n'), 0, 0);
    look(tables, QStringLiteral("frmTableService:seis-ordenes"));
    EXPECT_EQ(lines, products);
}

TEST_F(FloorScreensTest, WaiterOrderChanges)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    ASSERT_TRUE(openHallTable(tables, QStringLiteral("S3")));
    tables = orderOne(QStringLiteral("Tacos de res"));
    ASSERT_TRUE(tables);
    // The account's cancellation: the choice, then the editing of its orders.
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgCancelar"));
        tap("btn1", &d);
        return d.result();
    });
    tap("BtnCancelarMesa", tables);
    settle();
    QWidget* editing = shown("dlgEditarOrden");
    ASSERT_TRUE(editing);
    look(editing, QStringLiteral("dlgEditarOrden"));
    tap("btnCancel", editing);
    settle();
    expectTourDone();
}

// A long order on the terminal: at every size its order dialog shows at
// least four of its lines whole, above the strip that works on them.
TEST_F(FloorScreensTest, TheOrderDialogShowsFourWholeLinesOfALongOrder)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    QWidget* order = openHallTable(tables, QStringLiteral("S6"));
    ASSERT_TRUE(order);
    const QStringList products = {QStringLiteral("Tacos de res"), QStringLiteral("Enchiladas de pollo"),
                                  QStringLiteral("Refresco de cola"), QStringLiteral("Agua embotellada"),
                                  QStringLiteral("Cerveza")};
    for (const QString& product : products)
        tapCaption(product, find("gbProductos", order));
    auto* grid = find<QTableWidget>("Grid", order);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rowCount(), products.size());
    EXPECT_GE(wholeRowsShown(grid), 4) << "the grid is " << grid->viewport()->height() << " px high";
    look(order, QStringLiteral("dlgComanda:cinco-lineas"));
}

// A dish ordered with every side it may come with: in the orders view its
// row is taller than the account grid where the panel is short, and the
// waiter reads every line of it through the grid's arrows before they go
// on to the next order.
TEST_F(FloorScreensTest, AnOrderLineTallerThanTheAccountGridIsReadWholeThroughItsArrows)
{
    QWidget* indications = indicationsOfADish(QStringLiteral("S7"), QStringLiteral("Tacos de res"));
    ASSERT_TRUE(indications);
    for (const char* choice : {"Poco cocido", "Limones", "Cebolla asada", "Chiles toreados"})
        tapCaption(QString::fromUtf8(choice), indications);
    tap("btnOK", indications);
    QWidget* tables = orderOne(QStringLiteral("Cerveza"));
    ASSERT_TRUE(tables);
    tap("cmdOrdenes0", tables);
    auto* grid = find<QTableWidget>("Grid", tables);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_TRUE(grid->item(0, 1)->text().startsWith(QStringLiteral("Tacos de res")));
    if (testing_support::screenSizeName() == QLatin1String("1024x768")) {
        EXPECT_GT(grid->rowHeight(0), grid->viewport()->height()) << "the dish's row fits its grid here";
    }
    bool movedOn = false;
    EXPECT_EQ(unreadPartOfTallRow(grid, 0, &movedOn), 0) << "pixel lines of the dish's row never shown";
    EXPECT_TRUE(movedOn) << "the arrow never went on to the next order";
    EXPECT_EQ(grid->currentRow(), 1);
    look(tables, QStringLiteral("frmTableService:renglon-alto"));
}

// A dish with two groups of indications (its own and its line's) and
// ingredients whose quantities change: on the terminal, at every size, both
// pages of its indications fit above the docked keyboard, the ingredients'
// list with four rows a finger high and nothing over the notes.
TEST_F(FloorScreensTest, BothPagesOfADishsIndicationsFitAboveTheKeyboard)
{
    QWidget* indications = indicationsOfADish(QStringLiteral("S4"), QStringLiteral("Tacos de res"));
    ASSERT_TRUE(indications);
    QWidget* order = indications->window();
    look(order, QStringLiteral("dlgComanda:indicaciones-dos-grupos"));
    tap("BtnCanIngr", indications);
    auto* ingredients = find<QTreeWidget>("lvw", indications);
    ASSERT_TRUE(ingredients);
    ASSERT_GE(ingredients->topLevelItemCount(), 4);
    look(order, QStringLiteral("dlgComanda:cantidades"));
    tapRow(ingredients, 3);
    tap("BtnOmitir", indications);
    EXPECT_EQ(ingredients->topLevelItem(3)->text(1), QStringLiteral("[Omitir]"));
    tap("btnOK", indications);
    EXPECT_FALSE(indications->isVisible());
}

// An order in the thousands: the amounts of the account read whole in the
// grid's columns and the panel's labels, in both views.
TEST_F(FloorScreensTest, AnAccountInTheThousandsReadsWholeInBothViews)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    QWidget* order = openHallTable(tables, QStringLiteral("S8"));
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    dialogs.expectDialog(QStringLiteral("dlgNumber"), [this](QDialog& d) {
        tapCaption(QStringLiteral("Limpiar"), &d);
        for (const QChar digit : QStringLiteral("900"))
            tapCaption(QString(digit), &d);
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("btncantidad", order);
    tap("cmdAceptar", order);
    settle();
    tables = shown("frmTableService");
    ASSERT_TRUE(tables);
    auto* grid = find<QTableWidget>("Grid", tables);
    ASSERT_TRUE(grid);
    // 900 dishes at $ 98.60.
    const QString amount = QStringLiteral("$ 88,740.00");
    tap("cmdOrdenes0", tables);
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), amount);
    // The widest amount of the grid reads on one line in its column.
    EXPECT_GE(grid->columnWidth(2), widgets::cellWidthFor(grid, grid->fontMetrics(), QStringLiteral("$ 99,999.99")));
    look(tables, QStringLiteral("frmTableService:miles-detalle"));
    tap("cmdOrdenes1", tables);
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), amount);
    look(tables, QStringLiteral("frmTableService:miles-resumen"));
}

} // namespace
