// The registry of the program's screens, and the start, session and counter
// screens as a cashier meets them (see Screens.h).
#include "pos/tillfront/systemtests/Screens.h"

#include "framework/testing/ScreenCheck.h"
#include "framework/ui/MessageService.h"
#include "framework/ui/QtMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QTableWidget>
#include <QTreeWidget>

#include <set>

namespace {

using system_tests::kScreens;
using system_tests::ScreensTest;

// The folders whose screen classes the program shows.
const QStringList kScreenFolders = {"pos/shared", "pos/tillfront", "controls/fingerkit", "libs/backtools",
                                      "libs/cashdrop", "libs/billmaker", "framework/gatekeep/dialogs"};
// Classes that are the common ground of several dialogs, never shown alone.
const QStringList kBaseClasses = {"CompositionDialog", "SelfClosingDialog"};

TEST_F(ScreensTest, EveryScreenOfTheProgramIsRegistered)
{
    QStringList registered;
    for (int i = 0; i < system_tests::kScreenCount; ++i)
        registered << QLatin1String(kScreens[i].name);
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
    for (int i = 0; i < system_tests::kScreenCount; ++i) {
        const QString tour = QString::fromUtf8(kScreens[i].tour);
        if (tour != QLatin1String("-")) {
            EXPECT_TRUE(tours.count(tour)) << kScreens[i].name << " names the tour " << tour.toStdString()
                                           << ", which no test runs";
        }
    }
}

TEST_F(ScreensTest, StartAndSession)
{
    // The connection chooser, when the command line names no entry.
    startProgram(QString());
    look(find("dlgCnn"), QStringLiteral("dlgCnn"));
    killProgram();

    startProgram(QStringLiteral("Ejemplo/"));
    look(find("frmLogIn"), QStringLiteral("frmLogIn"));
    look(find("frmMain"), QStringLiteral("frmMain"));
    look(find("frmKB"), QStringLiteral("frmKB"));
    QWidget* login = find("frmLogIn");
    type("Text1", QStringLiteral("admin"), login);
    type("Text2", QStringLiteral("admin"), login);
    tap("cmdAceptar", login);
    QWidget* session = find("frmSesionCaja");
    look(session, QStringLiteral("frmSesionCaja"));
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    look(find("frmHome"), QStringLiteral("frmHome"));

    // The program's message box with a long message and three answers.
    ui::Message message;
    message.text = QStringLiteral("La venta actual se encuentra bloqueada por otro usuario. ¿Desea esperar a que "
                                  "la libere o intentar de nuevo más tarde?");
    message.icon = ui::Icon::Question;
    message.buttons = ui::Buttons::YesNoCancel;
    auto box = ui::buildMessageBox(find("frmHome"), message);
    box->show();
    look(box.get(), QStringLiteral("MessageBox"));
    expectTourDone();
}

TEST_F(ScreensTest, CounterSale)
{
    openCashSession();
    QWidget* counter = openCounter();
    look(counter, QStringLiteral("frmFastFood"));
    tap("btnMas", counter);
    look(find("gOptionsPane"), QStringLiteral("frmOpt"));
    tap("btnMas", counter);
    tap("btnNueva", counter);
    look(counter, QStringLiteral("frmFastFood:cliente"));
    tap("btnAceptarPred");
    QWidget* dialog = find("dlgComanda");
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", dialog));
    tapCaption(QStringLiteral("Cerveza"), find("gbProductos", dialog));
    look(dialog, QStringLiteral("dlgComanda"));
    tap("KewlButtons1", dialog);
    look(dialog, QStringLiteral("dlgComanda:indicaciones"));
    tap("btnOK", find("ctrIndicaciones1", dialog));
    tap("KewlButtons4", dialog);
    look(dialog, QStringLiteral("dlgComanda:notas"));
    tap("btnNotasCancel", dialog);
    // A dish with two groups of indications (its own and its line's), and
    // its ingredients' quantities.
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", dialog));
    tap("KewlButtons1", dialog);
    QWidget* indications = find("ctrIndicaciones1", dialog);
    ASSERT_TRUE(indications);
    look(dialog, QStringLiteral("dlgComanda:indicaciones-dos-grupos"));
    tap("BtnCanIngr", indications);
    look(dialog, QStringLiteral("dlgComanda:cantidades"));
    tap("btnCancel", indications);
    dialogs.expectDialog(QStringLiteral("dlgNumber"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgNumber"));
        return int(QDialog::Rejected);
    });
    tap("btncantidad", dialog);
    dialogs.expectDialog(QStringLiteral("dlgCambiarPrecio"), [this](QDialog& d) {
        look(&d, QStringLiteral("dlgCambiarPrecio"));
        return int(QDialog::Rejected);
    });
    tap("KewlButtons3", dialog);
    tapCaption(QStringLiteral("Quesadilla"), find("gbProductos", dialog));
    dialogs.expectDialog(QStringLiteral("dlgIngrAdic"), [this](QDialog& d) {
        tapCaption(QStringLiteral("Extras"), find("gbLineas", &d));
        tapCaption(QStringLiteral("Extra de queso"), find("gbProductos", &d));
        look(&d, QStringLiteral("dlgIngrAdic"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("KewlButtons2", dialog);
    dialogs.expectDialog(QStringLiteral("cRVariable"), [this](QDialog& d) {
        tapCaption(QStringLiteral("Guarnición de arroz"), find("gbProductos", &d));
        look(&d, QStringLiteral("cRVariable"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tapCaption(QStringLiteral("Plato combinado"), find("gbProductos", dialog));
    look(dialog, QStringLiteral("dlgComanda:lineas"));

    // The payment: its form, then cash.
    tap("cmdAceptar", dialog);
    look(counter, QStringLiteral("frmFastFood:formadecobro"));
    tap("btnNota", find("picFormaCobro"));
    QWidget* charge = find("ctrCobro");
    look(counter, QStringLiteral("frmFastFood:cobro"));
    type(find<QLineEdit>("txtEfectivo", charge), QStringLiteral("500"));
    tap("btnOK", charge);
    tap("btnAbiertas", counter);
    look(counter, QStringLiteral("frmFastFood:abiertas"));
    expectTourDone();
}

// A long order at the counter: at every size the order dialog shows at
// least four of its lines whole, each a finger high, above the strip that
// works on them (at 1024x768 and 1280x800 the strip's last rows stand at
// the foot of the product bar to leave the lines that room).
TEST_F(ScreensTest, TheOrderDialogShowsFourWholeLinesOfALongOrder)
{
    openCashSession();
    QWidget* counter = openCounter();
    ASSERT_TRUE(counter);
    tap("btnNueva", counter);
    tap("btnAceptarPred");
    QWidget* dialog = find("dlgComanda");
    ASSERT_TRUE(dialog);
    const QStringList products = {QStringLiteral("Tacos de res"), QStringLiteral("Enchiladas de pollo"),
                                  QStringLiteral("Refresco de cola"), QStringLiteral("Agua embotellada"),
                                  QStringLiteral("Cerveza")};
    for (const QString& product : products)
        tapCaption(product, find("gbProductos", dialog));
    auto* grid = find<QTableWidget>("Grid", dialog);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rowCount(), products.size());
    EXPECT_GE(wholeRowsShown(grid), 4) << "the grid is " << grid->viewport()->height() << " px high";
    look(dialog, QStringLiteral("dlgComanda:cinco-lineas"));
}

} // namespace
