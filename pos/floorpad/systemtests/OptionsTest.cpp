// The waiter terminal's options as its manager uses them: from the waiter
// list to the configuration, where he sets the ticket printer, the waiter
// list's message, the additional options and the waiters' permissions;
// what he set is what the terminal then does.
#include "pos/floorpad/systemtests/Floor.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

using system_tests::FloorSystemTest;

class FloorOptionsTest : public FloorSystemTest
{
protected:
    static QString setting(const char* section, const char* key)
    {
        settings::NodeVars node;
        return node.Get(QStringLiteral("Tolvena"), QString::fromLatin1(section), QString::fromLatin1(key),
                        QStringLiteral("<sin valor>"));
    }
    // The sample workstation, its waiters touching their names on the list
    // (which then shows its options button), logged in as the
    // administrator, at the waiter list.
    QWidget* managerAtTheWaiterList()
    {
        startProgram(QStringLiteral("Ejemplo/"));
        killProgram();
        {
            settings::NodeVars node;
            node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"),
                     QStringLiteral("0"));
        }
        startAndLogIn();
        return chooseFirstCentre();
    }
};

TEST_F(FloorOptionsTest, TheManagerSetsPrinterMessageOptionsAndPermissionsAndTheTerminalFollowsThem)
{
    printers = pos_test::RecordingPrintSystem::Setup{{QStringLiteral("Caja"), QStringLiteral("Barra")},
                                                     QStringLiteral("Caja"),
                                                     {}};
    QWidget* waiters = managerAtTheWaiterList();
    ASSERT_TRUE(waiters);
    EXPECT_EQ(find<QLabel>("lblMensaje", waiters)->text(), QStringLiteral("Tolvena Prime"));

    dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& panel) {
        EXPECT_EQ(panel.windowTitle(), QStringLiteral("Más opciones"));
        // Nobody identified: no waiter to select or to end a shift of.
        EXPECT_FALSE(button(QStringLiteral("Terminar turno"), &panel));
        dialogs.expectDialog(QStringLiteral("dlgConfig"), [&](QDialog& config) {
            EXPECT_FALSE(panel.isVisible());
            // No physical keyboard: the box opens a keyboard of its own.
            tapType(find<QLineEdit>("Text", &config), QStringLiteral("Terraza"));
            EXPECT_EQ(find<QLineEdit>("Text", &config)->text(), QStringLiteral("Terraza"));
            dialogs.expectDialog(QStringLiteral("dlgPrinter"), [&](QDialog& chooser) {
                tapRow(find<QTreeWidget>("lvwPrinters", &chooser), 1);
                tap("cmdSelect", &chooser);
                return chooser.result();
            });
            tap("dxPrinterButton", &config);
            EXPECT_EQ(find<QLineEdit>("dxPrinter", &config)->text(), QStringLiteral("Barra"));
            tapTab(&config, QStringLiteral("Avanzadas"));
            dialogs.expectDialog(QStringLiteral("dlgOpcionesAdicionales"), [&](QDialog& options) {
                tap("lbl_Check3", &options);
                QWidget* field = find("ctrlDlgClose", &options);
                tapType(field ? field->findChild<QLineEdit*>() : nullptr, QStringLiteral("20"));
                tapTab(&options, QStringLiteral("Permisos"));
                tap("lbl_Chkcancelartodo", &options);
                tap("OKButton", &options);
                return options.result();
            });
            tap("btnopciones", &config);
            tap("cmdAceptar", &config);
            return config.result();
        });
        tapCaption(QStringLiteral("Configuración"), &panel);
        return panel.result();
    });
    tap("btnOpciones", waiters);
    settle();
    ASSERT_TRUE(dialogs.allConsumed());

    // The list shows the new message at once; the rest is stored.
    EXPECT_EQ(find<QLabel>("lblMensaje", waiters)->text(), QStringLiteral("Terraza"));
    EXPECT_EQ(setting("NodeVars", "QJCT208"), QStringLiteral("Terraza"));
    EXPECT_EQ(setting("POSVAR", "PRINTER"), QStringLiteral("Barra"));
    EXPECT_EQ(setting("POSVAR", "cDetalleOrden"), QStringLiteral("1"));
    EXPECT_EQ(setting("POSVAR", "tmCambiarTodo"), QStringLiteral("-1"));
    EXPECT_EQ(setting("POSVAR", "tmCambiarQuitar"), QStringLiteral("1"));
    EXPECT_EQ(setting("POSVAR", "dialogtimeout"), QStringLiteral("20"));

    // The panel now closes itself after twenty seconds.
    dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& panel) {
        for (int second = 0; second < 20; ++second)
            QMetaObject::invokeMethod(&panel, "tick");
        EXPECT_TRUE(panel.isVisible());
        QMetaObject::invokeMethod(&panel, "tick");
        EXPECT_FALSE(panel.isVisible());
        return panel.result();
    });
    tap("btnOpciones", waiters);
    settle();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(shown("frmLstMesero"), waiters);
    EXPECT_EQ(quits, 0);
}

TEST_F(FloorOptionsTest, AWaiterEndsHisShiftAndHisOpenAccountsPassToTheColleagueHeChooses)
{
    // Ana López's tables.
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    // She opens S1 and orders.
    tap("BtnAbrirMesa", tables);
    QWidget* panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    type("cmbMesa", QStringLiteral("S1"), panel);
    tap("btnOK", panel);
    settle();
    QWidget* order = shown("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    tap("cmdAceptar", order);
    settle();
    const qint64 s1 = count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = 'S1' AND StatusAdministrativo = 1"));
    ASSERT_GT(s1, 0);
    ASSERT_EQ(count(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {s1}), 2);
    // What other terminals left of the day: an account of hers with its
    // bill printed, one she was paid, and an open one of Luis García.
    auto account = [this](int status, qint64 waiter) {
        EXPECT_TRUE(db().Execute(QStringLiteral("INSERT INTO Venta (Documento, StatusAdministrativo, IDivisa, IAgente) "
                                                "VALUES (6, ?, 1, ?)"),
                                 {status, waiter}));
        return db().lastInsertId();
    };
    const qint64 printedBill = account(2, 2);
    const qint64 paid = account(3, 2);
    const qint64 luis = account(1, 3);

    // "Más...", "Terminar turno": the dialog names her and offers the others.
    tables = shown("frmTableService");
    ASSERT_TRUE(tables);
    dialogs.expectDialog(QStringLiteral("frmOpt"), [&](QDialog& options) {
        tapCaption(QStringLiteral("Terminar turno"), &options);
        return options.result();
    });
    tap("btnMas", tables);
    settle();
    ASSERT_TRUE(dialogs.allConsumed());
    QWidget* shift = find("dlgCambiarTurno");
    ASSERT_TRUE(shift);
    EXPECT_EQ(find<QLineEdit>("Text1", shift)->text(), QStringLiteral("Ana López"));
    auto* colleagues = find<QComboBox>("Combo1", shift);
    ASSERT_TRUE(colleagues);
    ASSERT_EQ(colleagues->count(), 2);
    EXPECT_EQ(colleagues->currentText(), QStringLiteral("Juan Pérez"));
    tap(colleagues);
    QTest::keyClick(colleagues, Qt::Key_Down);
    ASSERT_EQ(colleagues->currentText(), QStringLiteral("Luis García"));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea terminar el turno?"));
    tap("btnOK", shift);
    settle();
    ASSERT_TRUE(messages.allConsumed());

    // Her open accounts are Luis's now; the paid one stays hers.
    EXPECT_EQ(count(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {s1}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {printedBill}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {paid}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {luis}), 3);
    // The terminal is back at the waiter list for the next waiter.
    EXPECT_FALSE(shown("dlgCambiarTurno"));
    EXPECT_FALSE(shown("frmTableService"));
    ASSERT_TRUE(shown("frmLstMesero"));

    // Luis takes over: S1 is his table now.
    tables = identify(QStringLiteral("1003"));
    ASSERT_TRUE(tables);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE IAgente = 3 AND StatusAdministrativo IN (1, 2)")), 3);
    EXPECT_EQ(quits, 0);
}

} // namespace
