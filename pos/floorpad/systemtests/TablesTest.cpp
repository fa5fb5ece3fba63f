// The waiter's tables as a waiter works them at the terminal: identified on
// the number pad, he opens a table by touching the plan or with "Abrir
// mesa", confirms the persons and orders; what the workstation allows him
// on other waiters' tables and accounts; the courtesy.
#include "pos/floorpad/systemtests/Floor.h"

#include "floor/flpviewer/FlpViewer.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QThread>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

using system_tests::FloorSystemTest;

class FloorTablesTest : public FloorSystemTest
{
protected:
    // Back to the waiter list, then the tables of the waiter with that text.
    QWidget* nextWaiter(QWidget* tables, const QString& text)
    {
        tap("btnCloseTService", tables);
        settle();
        return identify(text);
    }
    // The free table touched on the plan, its panel confirmed, one dish
    // ordered; the table screen back (nullptr, with a failure, when not).
    QWidget* openWithADish(QWidget* tables, const QString& table)
    {
        return openWith(tables, table, {QStringLiteral("Tacos de res")});
    }
    // The same with those products ordered.
    QWidget* openWith(QWidget* tables, const QString& table, const QStringList& products)
    {
        touchTable(tables, table);
        QWidget* panel = shown("ctrAbrirMesa", tables);
        if (!panel) {
            ADD_FAILURE() << "no opening panel for " << table.toStdString();
            return nullptr;
        }
        tap("btnOK", panel);
        settle();
        QWidget* order = shown("dlgComanda");
        if (!order) {
            ADD_FAILURE() << "no order dialog for " << table.toStdString();
            return nullptr;
        }
        for (const QString& product : products)
            tapCaption(product, find("gbProductos", order));
        tap("cmdAceptar", order);
        settle();
        return shown("frmTableService");
    }
    // Ana's terminal showing the orders of an account, with a dish ordered
    // on that free table; the table screen (nullptr when it is not back).
    QWidget* ordersViewWithADishOn(const QString& table)
    {
        setting("POSVAR", "cDetalleOrden", "1");
        QWidget* tables = startAsWaiter(QStringLiteral("1002"));
        return tables ? openWithADish(tables, table) : nullptr;
    }
    qint64 openSale(const QString& table)
    {
        return count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo = 1"),
                     {table});
    }
    void releaseKey(QWidget* on, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(on, &press);
        QCoreApplication::sendEvent(on, &release);
        settle();
    }
};

TEST_F(FloorTablesTest, AWaiterOpensATableByTouchingThePlanConfirmsThePersonsOrdersAndTheAccountIsHis)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->windowTitle(), QString::fromUtf8("Terminal de meseros - Ana López- M02"));
    // The terminal never charges: no payment panel, no command of charging,
    // invoicing, discounts, tips, cash count or cut.
    for (const char* name : {"ctrCobro", "BtnCobrar", "btnFacturar", "btnDescuentos", "btnPropina", "btnArqueo",
                             "btnCorte"})
        EXPECT_FALSE(tables->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    for (const char* name : {"BtnAbrirMesa", "btnCloseTService", "BtnComandar", "btnCortesia", "btnNotasLibres",
                             "btnMas", "btnActualizar", "btnPlano", "BtnLista"})
        EXPECT_TRUE(tables->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(find<QLabel>("lblCaja", tables)->text(), QStringLiteral("Caja: --- "));

    // A free table of the plan: the panel opens with the table's persons and
    // the identified waiter, who cannot be changed.
    touchTable(tables, QStringLiteral("S3"));
    QWidget* panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    auto* waiter = find<QComboBox>("cmbMesero", panel);
    EXPECT_FALSE(waiter->isEnabled());
    EXPECT_EQ(waiter->currentText(), QString::fromUtf8("Ana López"));
    EXPECT_EQ(find<QComboBox>("cmbMesa", panel)->currentText(), QStringLiteral("S3"));
    EXPECT_EQ(find<QLineEdit>("txtPersonas", panel)->text(), QStringLiteral("4"));
    snap(QStringLiteral("abrir"));
    tap("btnOK", panel);
    settle();

    // The order dialog comes at once, naming the table and its persons.
    const qint64 sale = openSale(QStringLiteral("S3"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT TlvnPersonas FROM Venta WHERE Sys_PK = ?"), {sale}), 4);
    QWidget* order = shown("dlgComanda");
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->windowTitle().contains(QStringLiteral("| Mesa: S3 | Personas: 4")))
        << order->windowTitle().toStdString();
    EXPECT_FALSE(shown("frmTableService"));
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    tap("cmdAceptar", order);
    settle();

    // The account holds the order; the screen is back with its panel.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S3' AND StatusAdministrativo IN (1, 2)")),
              1);
    tables = shown("frmTableService");
    ASSERT_TRUE(tables);
    EXPECT_EQ(find<QLabel>("lblCaja", tables)->text(), QString::fromUtf8(" Mesero:Ana López"));
    const Currency total = Currency::fromVariant(scalar(QStringLiteral("SELECT Total FROM qVentasServicioMesa WHERE Sys_PK = ?"), {sale}));
    EXPECT_GT(total, Currency());
    EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", tables)), total);
    EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa", tables)->Caption(), QStringLiteral("Datos de S3"));
    EXPECT_TRUE(find<QWidget>("BtnComandar", tables)->isEnabled());
    snap(QStringLiteral("cuenta"));
    EXPECT_EQ(quits, 0);
}

TEST_F(FloorTablesTest, AnotherWaitersAccountIsOrderedOnOnlyWhenTheWorkstationAllowsItAndTheListShowsHisOwn)
{
    setting("NodeVars", "QJCT201", "0");
    QWidget* tables = startAsWaiter(QStringLiteral("1001"));
    ASSERT_TRUE(tables);
    // Without ordering at once the new account's panel shows.
    openTyped(tables, QStringLiteral("S1"));
    EXPECT_FALSE(shown("dlgComanda"));
    EXPECT_FALSE(shown("ctrAbrirMesa", tables));
    ASSERT_GT(openSale(QStringLiteral("S1")), 0);
    EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa", tables)->Caption(), QStringLiteral("Datos de S1"));

    tables = nextWaiter(tables, QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    openTyped(tables, QStringLiteral("S2"));
    ASSERT_GT(openSale(QStringLiteral("S2")), 0);

    // Off: Juan's S1 is on the plan, but Ana may not order on it.
    setting("NodeVars", "_TM_ComandarMesasOtros", "0");
    touchTable(tables, QStringLiteral("S1"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede comandar a una mesa de otro mesero."));
    tap("BtnComandar", tables);
    ASSERT_FALSE(messages.messagesSeen().isEmpty());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::None);
    EXPECT_FALSE(shown("dlgComanda"));
    // Nor cancel it.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede comandar a una mesa de otro mesero."));
    tap("BtnCancelarMesa", tables);
    EXPECT_EQ(openSale(QStringLiteral("S1")) > 0, true);
    EXPECT_FALSE(shown("dlgCancelar"));
    // The list view: her own account only.
    tap("BtnLista", tables);
    QWidget* list = find("gbMesas", tables);
    ASSERT_TRUE(list);
    const auto captions = [&] {
        QStringList shownAccounts;
        for (auto* b : list->findChildren<widgets::TouchButton*>())
            if (b->isVisible() && !b->Caption().trimmed().isEmpty())
                shownAccounts << b->Caption().section(QLatin1Char('\n'), 0, 0);
        shownAccounts.sort();
        return shownAccounts;
    };
    EXPECT_EQ(captions(), QStringList{QStringLiteral("S2")});
    // On ("1", the default): every account, and S1 is ordered on with the
    // identified waiter as the order's waiter.
    setting("NodeVars", "_TM_ComandarMesasOtros", "1");
    tap("btnActualizar", tables);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    tap("btnPlano", tables);
    touchTable(tables, QStringLiteral("S1"));
    tap("BtnComandar", tables);
    QWidget* order = shown("dlgComanda");
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->windowTitle().contains(QStringLiteral("| Mesa: S1 | Personas: 2")))
        << order->windowTitle().toStdString();
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(FloorTablesTest, LinesMoveIntoAnotherWaitersAccountOnlyWhenTheWorkstationLetsHimOrderOnIt)
{
    // Juan's S1 and Ana's S2, each with a dish.
    QWidget* tables = startAsWaiter(QStringLiteral("1001"));
    ASSERT_TRUE(tables);
    const auto orderDish = [&](const QString& table, const QString& code) {
        openTyped(tables, table);
        QWidget* order = shown("dlgComanda");
        ASSERT_TRUE(order);
        command(code);
        tap("cmdAceptar", order);
        settle();
    };
    orderDish(QStringLiteral("S1"), QStringLiteral("TACO-RES"));
    tables = nextWaiter(tables, QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    orderDish(QStringLiteral("S2"), QStringLiteral("ENCH-POLLO"));
    const qint64 juan = openSale(QStringLiteral("S1"));
    const qint64 ana = openSale(QStringLiteral("S2"));
    ASSERT_GT(juan, 0);
    ASSERT_GT(ana, 0);
    const auto lines = [&](qint64 sale) {
        return count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale});
    };
    ASSERT_EQ(lines(ana), 1);

    // Off: "Mover todos" from her account into Juan's is refused.
    setting("NodeVars", "_TM_ComandarMesasOtros", "0");
    touchTable(tables, QStringLiteral("S2"));
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [&](QDialog& cancel) {
        tap("btn1", &cancel); // "Modificar orden"
        return cancel.result();
    });
    tap("BtnCancelarMesa", tables);
    settle();
    QWidget* edit = shown("dlgEditarOrden");
    ASSERT_TRUE(edit);
    dialogs.expectDialog(QStringLiteral("dlgMoverOrden"), [&](QDialog& target) {
        auto* list = target.findChild<QListWidget*>(QStringLiteral("lstmesa"));
        EXPECT_TRUE(list);
        for (int row = 0; list && row < list->count(); ++row)
            if (list->item(row)->text().contains(QStringLiteral("S1"))) {
                list->setCurrentRow(row);
                list->item(row)->setSelected(true);
            }
        tap("btnOK", &target);
        return target.result();
    });
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede comandar a una mesa de otro mesero."));
    tap("btnMoverTodo", edit);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(QLatin1Char('/')).toStdString();
    tap("btnCancel", edit);
    settle();
    EXPECT_EQ(lines(ana), 1);
    EXPECT_EQ(lines(juan), 1);
}

TEST_F(FloorTablesTest, AClosedAnUnavailableOrAWaiterlessAccountIsNotOrderedOn)
{
    setting("NodeVars", "QJCT201", "0");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    openTyped(tables, QStringLiteral("S4"));
    const qint64 sale = openSale(QStringLiteral("S4"));
    ASSERT_GT(sale, 0);
    const struct
    {
        const char* change;
        const char* message;
    } cases[] = {
        // Another terminal printed and closed it.
        {"UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?",
         "No se puede continuar porque la mesa se encuentra cerrada. Abra la mesa e intentelo de nuevo."},
        {"UPDATE Venta SET StatusAdministrativo = 1, IAgente = NULL WHERE Sys_PK = ?",
         "No se pudo obtener el mesero asignado a la mesa seleccionada."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(db().Execute(QString::fromLatin1(c.change), {sale}));
        tap("btnActualizar", tables);
        touchTable(tables, QStringLiteral("S4"));
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        tap("BtnComandar", tables);
        ASSERT_FALSE(messages.messagesSeen().isEmpty());
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
        EXPECT_FALSE(shown("dlgComanda"));
        // Nothing is locked.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND Sys_Info IS NOT NULL AND Sys_Info <> ''"),
                        {sale}),
                  0);
    }
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(FloorTablesTest, AFreeTableAssignedToAnotherWaiterOpensOnlyWhenTheWorkstationAllowsIt)
{
    // The plan gives P1 to Juan (M01).
    QWidget* tables = nullptr;
    startAndLogIn();
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE tlvnMesa SET Mesero = 'M01' WHERE ID = 'P1'")));
    ASSERT_TRUE(chooseFirstCentre());
    tables = identify(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("No se puede abrir una mesa que está asignada a otro mesero."));
    touchTable(tables, QStringLiteral("P1"));
    ASSERT_FALSE(messages.messagesSeen().isEmpty());
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::None);
    EXPECT_FALSE(shown("ctrAbrirMesa", tables));
    // A table assigned to nobody opens at once.
    touchTable(tables, QStringLiteral("P2"));
    QWidget* panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    tap("btnCancel", panel);
    EXPECT_FALSE(shown("ctrAbrirMesa", tables));
    // Allowed: the panel opens with Ana, not with Juan.
    setting("NodeVars", "_TM_AbrirMesasOtros", "1");
    touchTable(tables, QStringLiteral("P1"));
    panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    EXPECT_EQ(find<QComboBox>("cmbMesero", panel)->currentText(), QString::fromUtf8("Ana López"));
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(FloorTablesTest, OnlyThePersonsAreAskedWhenTheWorkstationSaysSoAndF5AloneRefreshes)
{
    setting("POSVAR", "cSoloPersonas", "1");
    setting("NodeVars", "QJCT201", "0");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    touchTable(tables, QStringLiteral("S5"));
    QWidget* panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(shown("pichide", panel));
    EXPECT_FALSE(shown("txtPersonas", panel));
    EXPECT_FALSE(find<QComboBox>("cmbMesero", panel)->isEnabled());
    tap("btnMasPersonas(1)", panel);
    EXPECT_EQ(find<QLineEdit>("txtNumPersonas2", panel)->text(), QStringLiteral("5"));
    snap(QStringLiteral("personas"));
    tap("btnOK", panel);
    settle();
    const qint64 sale = openSale(QStringLiteral("S5"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT TlvnPersonas FROM Venta WHERE Sys_PK = ?"), {sale}), 5);

    // An account another terminal opens shows after F5 only; Shift+F5 and
    // F9 do nothing.
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE Venta SET tlvnMesa = 'S6' WHERE Sys_PK = ?"), {sale}));
    touchTable(tables, QStringLiteral("S6"));
    EXPECT_TRUE(shown("ctrAbrirMesa", tables));
    tap("btnCancel", find("ctrAbrirMesa", tables));
    releaseKey(tables, Qt::Key_F5, Qt::ShiftModifier);
    releaseKey(tables, Qt::Key_F9);
    touchTable(tables, QStringLiteral("S6"));
    EXPECT_TRUE(shown("ctrAbrirMesa", tables));
    tap("btnCancel", find("ctrAbrirMesa", tables));
    releaseKey(tables, Qt::Key_F5);
    touchTable(tables, QStringLiteral("S6"));
    EXPECT_FALSE(shown("ctrAbrirMesa", tables));
    EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa", tables)->Caption(), QStringLiteral("Datos de S6"));
}

TEST_F(FloorTablesTest, TheCourtesyAsksTheWaitersPermissionAndNeverGivesTheWholeAccount)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    touchTable(tables, QStringLiteral("S7"));
    ASSERT_TRUE(shown("ctrAbrirMesa", tables));
    tap("btnOK", find("ctrAbrirMesa", tables));
    settle();
    QWidget* order = shown("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    tapCaption(QStringLiteral("Cerveza"), find("gbProductos", order));
    tap("cmdAceptar", order);
    settle();
    tables = shown("frmTableService");
    ASSERT_TRUE(tables);
    const qint64 sale = openSale(QStringLiteral("S7"));
    ASSERT_GT(sale, 0);
    const QString lock = QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND Sys_Info IS NOT NULL AND Sys_Info <> ''");

    // The workstation gives no waiter the courtesy: refused before anything
    // is locked or shown.
    setting("POSVAR", "tmCortesiaCortesia", "0");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Permiso denegado."));
    tap("btnCortesia", tables);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(count(lock, {sale}), 0);

    // Allowed: the dialog offers no whole-account courtesy, refuses 100 % on
    // every order, and a cancel leaves the account as it was, released.
    setting("POSVAR", "tmCortesiaCortesia", "1");
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [&](QDialog& d) {
        EXPECT_EQ(count(lock, {sale}), 1);
        EXPECT_FALSE(shown("btnTodoCortesia", &d));
        auto* list = find<QTreeWidget>("lvw", &d);
        if (list) {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                tapRow(list, i);
                tap("btnPorcentaje_0", &d);
            }
        }
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede aplicar el 100% de descuento"));
        tap("btnOK", &d);
        tap("btnCancel", &d);
        return d.result();
    });
    tap("btnCortesia", tables);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(count(lock, {sale}), 0);
    EXPECT_EQ(shownAmount(find<QLabel>("lblMDesc", tables)), Currency());

    // Half off the first order: written, the account stays open with the
    // discount shown, and it is released.
    dialogs.expectDialog(QStringLiteral("dlgCortesia"), [&](QDialog& d) {
        auto* list = find<QTreeWidget>("lvw", &d);
        if (list && list->topLevelItemCount() > 0) {
            tapRow(list, 0);
            tap("btnPorcentaje_1", &d);
        }
        tap("btnOK", &d);
        return d.result();
    });
    tap("btnCortesia", tables);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(count(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sale}), 1);
    EXPECT_EQ(count(lock, {sale}), 0);
    EXPECT_GT(shownAmount(find<QLabel>("lblMDesc", tables)), Currency());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(FloorTablesTest, TheTableDataButtonShortensALongNameAndRenamingOffThePlanRenamesThePlansTable)
{
    setting("NodeVars", "QJCT201", "0");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    const struct
    {
        const char* table;
        const char* caption;
    } names[] = {
        {"TerrazaNorte1234", "Datos de TerrazaNorte1234"},     // 16: whole
        {"TerrazaNorte12345", "Datos de TerrazaNorte1234..."}, // 17: the first 25 and "..."
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.table);
        openTyped(tables, QString::fromLatin1(n.table));
        ASSERT_GT(openSale(QString::fromLatin1(n.table)), 0);
        EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa", tables)->Caption(), QString::fromLatin1(n.caption));
    }

    // S8's account moved to a name no zone has: the plan's table S8 takes
    // that name and keeps Ana's code.
    openTyped(tables, QStringLiteral("S8"));
    const qint64 sale = openSale(QStringLiteral("S8"));
    ASSERT_GT(sale, 0);
    tap("btnDatosMesa", tables);
    QWidget* panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(find<QComboBox>("cmbMesero", panel)->isEnabled());
    auto* table = find<QComboBox>("cmbMesa", panel);
    table->setEditText(QString());
    type(table, QStringLiteral("S9"));
    tap("btnOK", panel);
    settle();
    EXPECT_FALSE(shown("ctrAbrirMesa", tables));
    EXPECT_EQ(scalar(QStringLiteral("SELECT tlvnMesa FROM Venta WHERE Sys_PK = ?"), {sale}).toString(),
              QStringLiteral("S9"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnMesa WHERE ID = 'S8'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Mesero FROM tlvnMesa WHERE ID = 'S9'")).toString(), QStringLiteral("M02"));
    // Nothing stays locked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Sys_PK = ? AND Sys_Info IS NOT NULL AND Sys_Info <> ''"),
                    {sale}),
              0);
}

TEST_F(FloorTablesTest, ATouchThatComesWhileAZoneButtonIsHandledOpensNothing)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    auto* plan = find<floorplan::FlpViewer>("Flp", tables);
    ASSERT_TRUE(plan);
    // The waiter touches S1 as the dining room is being drawn.
    bool touched = false;
    const QMetaObject::Connection during =
        QObject::connect(plan, &floorplan::FlpViewer::OnShowZone, plan, [&](const QString& zone) {
            if (touched || zone != QString::fromUtf8("Salón"))
                return;
            touched = true;
            tapCaption(QStringLiteral("S1"), plan);
        });
    tapCaption(QString::fromUtf8("Salón"), find("gbZonas", tables));
    QObject::disconnect(during);
    ASSERT_TRUE(touched);
    EXPECT_FALSE(shown("ctrAbrirMesa", tables));
    // Once the zone is shown, the same touch opens the table.
    touchTable(tables, QStringLiteral("S1"));
    EXPECT_TRUE(shown("ctrAbrirMesa", tables));
}

} // namespace

TEST_F(FloorTablesTest, TheOrdersGridShowsWhatWasOrderedAndRepeatsALineAsANewKitchenOrder)
{
    QWidget* tables = ordersViewWithADishOn(QStringLiteral("S3"));
    ASSERT_TRUE(tables);
    const qint64 sale = openSale(QStringLiteral("S3"));
    ASSERT_GT(sale, 0);

    // The workstation starts on the orders: the line, its time, its amount.
    auto* grid = find<QTableWidget>("Grid", tables);
    ASSERT_GE(grid->rowCount(), 1);
    ASSERT_TRUE(grid->item(0, 1));
    const QStringList block = grid->item(0, 1)->text().split(QLatin1Char('\n'));
    EXPECT_EQ(block.first(), QStringLiteral("Tacos de res"));
    EXPECT_TRUE(block.last().startsWith(QLatin1Char('[')) && block.last().endsWith(QLatin1Char(']')))
        << block.last().toStdString();
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("DORDEN"));
    EXPECT_TRUE(find<widgets::TouchButton>("cmdOrdenes0", tables)->Value());
    const Currency lineTotal = Currency::fromVariant(
        scalar(QStringLiteral("SELECT SUM(Precio * Cantidad - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + "
                              "Impuesto3 + Impuesto4) FROM DVenta WHERE FK_Venta_Detalle = ?"),
               {sale}));
    EXPECT_EQ(Currency::parse(grid->item(0, 2)->text().remove(QLatin1Char('$')).remove(QLatin1Char(',')).trimmed()),
              lineTotal);
    snap(QStringLiteral("ordenes"));

    // "Repetir" on it: quantity 1, nothing asked; a second kitchen order,
    // printed, and the grid shows both.
    const qint64 ordersBefore = count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale});
    const int printedBefore = int(printed().size());
    tapRow(grid, 0);
    tap("cmdOrdenes2", tables);
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), ordersBefore + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DOrden d INNER JOIN Orden o ON d.FK_Orden_Detalle = o.Sys_PK "
                                   "WHERE o.IVenta = ?"),
                    {sale}),
              2);
    EXPECT_GT(printed().size(), printedBefore);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale})
                    ->toString()
                    .isEmpty());

    // "Resumen": the sale lines.
    tap("cmdOrdenes1", tables);
    ASSERT_TRUE(grid->item(0, 4));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("DVENTA"));
    EXPECT_FALSE(find<QWidget>("cmdOrdenes2", tables)->isEnabled());
    EXPECT_TRUE(messages.allConsumed());
}

// On a fresh workstation a waiter may order on a colleague's account, and
// so repeat one of its lines: both follow the one default of the setting.
TEST_F(FloorTablesTest, OnAFreshWorkstationAColleaguesLineIsRepeatedAsItIsOrderedOn)
{
    QWidget* tables = ordersViewWithADishOn(QStringLiteral("S3"));
    ASSERT_TRUE(tables);
    const qint64 sale = openSale(QStringLiteral("S3"));
    ASSERT_GT(sale, 0);

    tables = nextWaiter(tables, QStringLiteral("1001"));
    ASSERT_TRUE(tables);
    touchTable(tables, QStringLiteral("S3"));
    auto* grid = find<QTableWidget>("Grid", tables);
    ASSERT_TRUE(grid);
    ASSERT_GE(grid->rowCount(), 1);
    const qint64 ordersBefore = count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale});
    tapRow(grid, 0);
    tap("cmdOrdenes2", tables);
    settle();
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("otro mesero"))) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {sale}), ordersBefore + 1);
}

// A workstation without sale defaults has no customer to open accounts for:
// the table is refused with the reason, and no account without a customer
// is left that could never be ordered on.
TEST_F(FloorTablesTest, WithoutSaleDefaultsATableIsRefusedWithTheReasonAndNothingIsOpened)
{
    startProgram(QStringLiteral("Ejemplo/"));
    killProgram();
    setting("NodeVars", "QJCT112", "0");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("no existe un cliente predeterminado"));
    openTyped(tables, QStringLiteral("S5"));
    settle();
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S5'")), 0);
    EXPECT_FALSE(shown("dlgComanda"));
}

// The sample's waiter terminal leaves a waiter a minute to read an order
// back before an order typed but not sent is dropped.
TEST_F(FloorTablesTest, TheSampleWorkstationWaitsAMinuteBeforeDroppingAnUnsentOrder)
{
    ASSERT_TRUE(startAsWaiter(QStringLiteral("1002")));
    settings::NodeVars node;
    EXPECT_EQ(node.Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT211"), QString()),
              QStringLiteral("60"));
}

TEST_F(FloorTablesTest, LeftIdleTheTableScreenGoesBackToTheWaiterList)
{
    setting("NodeVars", "QJCT211", "1");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    // The screen's timer counts each second it is shown: at the limit the
    // terminal is back at the waiter list.
    QElapsedTimer waited;
    waited.start();
    while (shown("frmTableService") && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    EXPECT_FALSE(shown("frmTableService"));
    EXPECT_TRUE(shown("frmLstMesero"));
}

// The order editor as the waiter reaches it, through "Cancelar" and
// "Modificar orden": a dish raised and a drink taken off change the account
// to the cent, and each centre is told of its own line.
TEST_F(FloorTablesTest, TheOrderEditorChangesTheAccountAndTellsTheKitchenAndTheBarEachOfItsOwnLine)
{
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    tables = openWith(tables, QStringLiteral("S3"), {QStringLiteral("Tacos de res"), QStringLiteral("Cerveza")});
    ASSERT_TRUE(tables);
    const qint64 sale = openSale(QStringLiteral("S3"));
    ASSERT_GT(sale, 0);
    const int before = int(printed().size());

    QWidget* editor = openOrderEditor(tables);
    ASSERT_TRUE(editor);
    auto* lines = find<QTreeWidget>("lvw", editor);
    ASSERT_TRUE(lines);
    const auto rowOf = [lines](const QString& product) {
        for (int row = 0; row < lines->topLevelItemCount(); ++row)
            if (lines->topLevelItem(row)->text(1) == product)
                return row;
        return -1;
    };
    ASSERT_GE(rowOf(QStringLiteral("Tacos de res")), 0);
    tapRow(lines, rowOf(QStringLiteral("Tacos de res")));
    tap("btnMas", editor);
    ASSERT_GE(rowOf(QStringLiteral("Cerveza")), 0);
    tapRow(lines, rowOf(QStringLiteral("Cerveza")));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea eliminar el elemento seleccionado?"));
    tap("btnQuitar", editor);
    snap(QStringLiteral("editar-orden"));
    tap("btnOK", editor);
    settle();
    ASSERT_TRUE(shown("frmTableService")) << "the table screen is back after the edit";

    // The account: two dishes, no beer, to the cent.
    const Currency dishes = Currency::parse(u"197.20").value();
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral(
                  "SELECT Subtotal - Descuento1 - Descuento2 + Impuesto1 + Impuesto2 + Impuesto3 + Impuesto4 "
                  "FROM Venta WHERE Sys_PK = ?"),
                                           {sale})),
              dishes);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SUM(d.Cantidad) FROM DVenta d JOIN Producto p "
                                                          "ON p.Sys_PK = d.IProducto WHERE d.FK_Venta_Detalle = ? "
                                                          "AND p.Descripcion = 'Tacos de res'"),
                                           {sale})),
              Currency::fromDouble(2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta d JOIN Producto p ON p.Sys_PK = d.IProducto "
                                   "WHERE d.FK_Venta_Detalle = ? AND p.Descripcion = 'Cerveza' AND d.Cantidad > 0"),
                    {sale}),
              0);
    touchTable(find("frmTableService"), QStringLiteral("S3"));
    EXPECT_EQ(shownAmount(find<QLabel>("lblMTotal", find("frmTableService"))), dishes);

    // The paper: the kitchen hears of its dish, the bar of its beer.
    const QStringList notices = printed().mid(before);
    const QStringList changed = notices.filter(QStringLiteral("MODIFICADO"));
    ASSERT_EQ(changed.size(), 1) << notices.join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(changed[0].contains(QStringLiteral("Centro: Cocina\n"))) << changed[0].toStdString();
    EXPECT_TRUE(changed[0].contains(QStringLiteral("Tacos de res: de 1 a 2"))) << changed[0].toStdString();
    const QStringList cancelled = notices.filter(QStringLiteral("CANCELADO"));
    ASSERT_EQ(cancelled.size(), 1) << notices.join(QStringLiteral("----\n")).toStdString();
    EXPECT_TRUE(cancelled[0].contains(QStringLiteral("Centro: Barra\n"))) << cancelled[0].toStdString();
    EXPECT_TRUE(cancelled[0].contains(QStringLiteral("Cerveza"))) << cancelled[0].toStdString();
}

TEST_F(FloorTablesTest, TheIdleTimeOutNeverFiresWhileTheCancellationDialogIsOpen)
{
    setting("NodeVars", "QJCT201", "0");
    setting("NodeVars", "QJCT211", "1");
    QWidget* tables = startAsWaiter(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    openTyped(tables, QStringLiteral("S4"));
    ASSERT_GT(openSale(QStringLiteral("S4")), 0);
    bool stayed = false;
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [&](QDialog& d) {
        // Well past the limit with the dialog up.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        stayed = shown("frmTableService") != nullptr && !shown("frmLstMesero");
        d.reject();
        return int(QDialog::Rejected);
    });
    tap("BtnCancelarMesa", tables);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_GT(openSale(QStringLiteral("S4")), 0);
}
