/*
 * Drives the table service screen through its own buttons and panels, against a test database,
 * real sale logic, a floor plan and signed-in users. A test draws a plan, opens accounts through
 * the logic, shows the screen, clicks, and then reads back colours, captions, grid cells and
 * database rows. What the screen asks of its surroundings goes through a host structure whose
 * callbacks and program object record the calls in the fixture. Rows changed in the database after
 * the screen is shown reach the plan with a refresh. The second fixture reuses all of this with
 * the waiter's orders grid switched on.
 */
#include "pos/shared/tables/screens/frmTableService.h"

#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/tests/SaleTestSupport.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/core/Vb.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sale_tests;
namespace ts = pos::tableservice;

namespace {

// An account of status 1 paints its table kAbierta and one of status 2 kCerrada. A table that
// belongs to a joined or split account is painted kAmarillo instead, and the status colour then
// appears on the account's button in the strip.
const QColor kAbierta(136, 176, 240);
const QColor kCerrada(252, 65, 69);
const QColor kAmarillo(255, 255, 0);

// The program around the screen: records what the screen asks of it.
class RecordingProgram : public pos::TableServiceProgram
{
public:
    void RegresarInicio() override { calls << QStringLiteral("RegresarInicio"); }
    void EjecutarComandoTeclado(const QString& command) override { calls << QStringLiteral("comando ") + command; }
    // Gives the same answer for whatever sale is asked about, so a test sets invoiced just before
    // the click it is meant for.
    bool FacturaImpideCambios(qint64) override { return invoiced; }
    void OperacionCuenta(pos::frmTableService&, const QString& button) override { calls << button; }
    void AbrirComandaMesa(pos::frmTableService&, qint64 sale) override
    {
        calls << QStringLiteral("AbrirComandaMesa %1").arg(sale);
    }
    void AgregarPropinaCuenta(pos::frmTableService&, Currency amount) override
    {
        calls << QStringLiteral("propina ") + amount.toString(2);
    }
    // Keeps the list offered and, when choose is set, answers inside the same call through
    // SeleccionarExt. The click on a split table therefore returns with the sub-account already
    // selected, without a dialog to drive.
    void ElegirSubcuenta(pos::frmTableService& screen, const QStringList& accounts) override
    {
        offered = accounts;
        if (!choose.isEmpty())
            screen.SeleccionarExt(choose);
    }
    // The waiter screen's orders grid, when `ordenes`.
    bool* modoOrdenes() override { return ordenes ? &modo : nullptr; }
    // The flag ordenes changes several answers together: the grid mode pointer is handed out,
    // cobra turns false and idle time is counted. Set it before the screen is built, as the orders
    // fixture does.
    bool cobra() const override { return !ordenes; }
    bool PermiteRepetirDe(pos::frmTableService&, qint64 waiter) override
    {
        calls << QStringLiteral("PermiteRepetirDe %1").arg(waiter);
        return true;
    }
    bool preguntarRepetir() const override { return preguntar; }
    bool cuentaInactividad() const override { return ordenes; }
    void TickInactividad() override { ++ticks; }
    QStringList calls;
    QStringList offered;
    QString choose;
    bool invoiced = false;
    bool ordenes = false;
    // The screen writes this through the pointer from modoOrdenes: "Resumen" sets it to false and
    // "Detalle" to true. The tests read it back to see that the choice reached the program.
    bool modo = true;
    bool preguntar = false;
    int ticks = 0;
};

// Gives 32 hexadecimal digits without braces or hyphens, new at each call, so that rows inserted
// by hand do not share a Sys_GUID.
QString guid()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// Holds everything the screen points to. The usual order is plan, accounts, showScreen, then
// clicks. An account opened later stays unseen until F5, "Actualizar" or a timer tick reloads the
// plan.
class TableServiceScreenDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would go on to use a database that was not set up.
        if (HasFatalFailure())
            return;
        // Each test draws the plan it needs, starting from none.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnMesa")));
        // Tables name their zone in IZona, so they are cleared before the zones they refer to.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM tlvnZona")));
        world = std::make_unique<SaleWorld>(cnn());
        // The texts expected further down depend on this format: 116 reads "$ 116.00", and zero
        // reads "$ .00" because "#" prints no digit for a zero whole part.
        world->logic.Settings.gMoneyFormat = QStringLiteral("$ #,#.00");
        world->logic.Settings.gMoneyDecimals = 2;
        users.SetConnection(&cnn());
        // The prompt hands back no credentials, so a right the user lacks stays lacking and the
        // refusal can be checked without anybody answering a dialog.
        users.setSupervisorPrompt([](const QString&, const QString&) { return std::nullopt; });
        // The administrator has the rights that opening and changing tables need. The test about
        // missing rights logs out and signs in again as "mesero".
        ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
        root.setADOCnn(&cnn());
        ASSERT_TRUE(floor.SetObjects(&root));
    }
    void TearDown() override
    {
        // The screen holds pointers to the connection and to members of this fixture, so it goes
        // before the base class takes the database down. If it has already deleted itself, the
        // QPointer is null and the delete does nothing.
        delete screen.data();
        RestaurantDatabaseTest::TearDown();
    }

    // Connection and logic are parameters so that a second screen can act as another terminal with
    // its own pair, while floor, users, data root and program stay shared. The pointers and
    // lambdas refer to this fixture, so a screen built from the host must not outlive it.
    pos::TableServiceHost host(db::Connection& connection, pos::cAppLogic& logic)
    {
        pos::TableServiceHost h;
        h.connection = &connection;
        h.logic = &logic;
        h.floor = &floor;
        h.users = &users;
        h.dataRoot = &root;
        h.keepCommandFocus = &keepFocus;
        h.keyboardTarget = [](QWidget*) {};
        // Records sale key and reference as one text, such as "12 R5" for sale 12 with reference
        // R5, so one comparison covers both arguments.
        h.printTicket = [this](qint64 key, const QString& reference) {
            printed << QStringLiteral("%1 %2").arg(key).arg(reference);
        };
        // Stands for the keypad: it records the preset value and the title, then answers at once
        // with keypadAnswer, which a test can change between two clicks.
        h.askAmount = [this](double start, const QString& title) {
            asked << QStringLiteral("%1 %2").arg(start).arg(title);
            return keypadAnswer;
        };
        h.program = &program;
        return h;
    }
    // The screen as the home screen shows it.
    pos::frmTableService* showScreen()
    {
        // Held by a QPointer and not by an owning pointer, since the screen may delete itself on
        // closing. A test that shows a second screen has to be rid of the first, or TearDown would
        // delete just the newer one.
        screen = new pos::frmTableService(host(cnn(), world->logic));
        screen->MostrarPlano();
        // MostrarPlano loads the zones, so ZonasCount is meaningful only after it. With no zone
        // there is no plan to show and the list view takes its place.
        if (screen->ZonasCount() < 1)
            screen->MostrarLista();
        screen->show();
        // Lets pending show and layout events run, so that sizes and positions are settled before
        // a test measures or clicks.
        QCoreApplication::processEvents();
        return screen;
    }

    // The database gives out the key, and it is read back by ID. A test must therefore not use the
    // same zone ID twice, or the key returned could be that of the other zone.
    qint64 addZone(const QString& id)
    {
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO tlvnZona (Sys_GUID, ID) VALUES (?, ?)"), {guid(), id}))
            << cnn().lastErrorText().toStdString();
        return scalar(QStringLiteral("SELECT Sys_PK FROM tlvnZona WHERE ID = ?"), {id}).toLongLong();
    }
    void addTable(qint64 zone, const QString& id, int guests = 4, const QString& waiter = {}, const QString& note = {})
    {
        // The number of tables already there gives the position: eight to a row, 12 units apart,
        // each 1 by 1. The tenth table has n = 9 and lands at X = 12, Y = 12, so no two tables of
        // a test overlap.
        const int n = static_cast<int>(count(QStringLiteral("tlvnMesa")));
        EXPECT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO tlvnMesa (Sys_GUID, IZona, ID, Personas, Mesero, Notas, X, Y, W, H) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
            {guid(), zone, id, guests, waiter.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(waiter),
             note, (n % 8) * 12, (n / 8) * 12}))
            << cnn().lastErrorText().toStdString();
    }
    // Zone "A" with the tables named.
    void plan(const QStringList& tables)
    {
        const qint64 zone = addZone(QStringLiteral("A"));
        for (const QString& t : tables)
            addTable(zone, t);
    }
    // Opens the account through the logic as a terminal would, for two guests and the usual
    // waiter. A status other than 1 is written straight to the row afterwards. The screen is told
    // of neither, so an account opened while it is up needs a refresh.
    qint64 open(const QString& table, int status = 1)
    {
        qint64 customer = 0;
        const qint64 key = world->logic.AbrirMesa(table, Mesero, customer, 2, QString());
        EXPECT_GT(key, 0) << world->logic.LastErrDescrip.toStdString();
        if (status != 1) {
            EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = ? WHERE Sys_PK = ?"),
                                      {status, key}));
        }
        return key;
    }

    // The viewer's button of a table of the zone shown.
    widgets::TouchButton* table(const QString& id)
    {
        // Buttons of the viewer count from 1 up to and including ButtonCount. They are those of
        // the zone on show, so a table of another zone would not be found.
        floorplan::FlpViewer* v = screen->viewer();
        for (int k = 1; k <= v->ButtonCount(); ++k)
            if (v->VM(k)->Caption() == id)
                return v->VM(k);
        // ASSERT macros need a function that returns void, so a missing table is recorded as a
        // failure here and null goes back to the caller. The users of table() have to cope with
        // that null.
        ADD_FAILURE() << "no table " << id.toStdString();
        return nullptr;
    }
    QColor colorOf(const QString& id)
    {
        widgets::TouchButton* b = table(id);
        // A missing table gives an invalid colour. It would pass an EXPECT_NE against a named
        // colour, but table() has recorded the failure by then.
        return b ? b->BackColor() : QColor();
    }
    void click(widgets::TouchButton* button)
    {
        // Ends this helper alone: after a null button the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(button);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        // Runs whatever the click has queued, so the next line of a test sees its outcome.
        QCoreApplication::processEvents();
    }
    void click(const char* name) { click(testing_support::child<widgets::TouchButton>(*screen, name)); }
    template <typename T>
    T* find(const char* name)
    {
        return testing_support::child<T>(*screen, name);
    }
    fingerkit::eBtnsGrid* grid(const char* name) { return find<fingerkit::eBtnsGrid>(name); }
    // The shown buttons of a grid that stand for items.
    QStringList captions(const char* name)
    {
        QStringList shown;
        fingerkit::eBtnsGrid* g = grid(name);
        for (int k = 1; k < g->buttonCount(); ++k) {
            fingerkit::GridButton* b = g->button(k);
            // Buttons without a tag, or with a tag that begins with "@", stand for no item and are
            // left out. isHidden asks about the button itself, so the result does not depend on
            // whether the view around the grid is visible.
            if (!b->isHidden() && !b->tagText().isEmpty() && !b->tagText().startsWith(QLatin1Char('@')))
                shown << b->Caption();
        }
        return shown;
    }
    fingerkit::GridButton* stripButton(const QString& caption)
    {
        // The lookup goes by name without regard to case, so "A+b" finds the account stored as
        // "a+B". A missing button is recorded as a failure and comes back as null.
        fingerkit::GridButton* b = screen->BotonExtPorMesa(caption);
        EXPECT_TRUE(b) << caption.toStdString();
        return b;
    }
    QWidget* panel() { return find<QWidget>("ctrAbrirMesa"); }
    // A control of the table-opening panel.
    template <typename T>
    T* inPanel(const char* name)
    {
        return testing_support::child<T>(*panel(), name);
    }
    void clickInPanel(const char* name) { click(inPanel<widgets::TouchButton>(name)); }
    // An empty text means that no terminal holds the sale. The tests compare it before and after a
    // panel closes to see that the lock was taken and given back.
    QString lockHolder(qint64 sale) { return world->logic.TlvnBLogic()->SaleLockedBy(sale); }

    // Built in SetUp because it needs the connection, which the base class has ready only after
    // its own SetUp.
    std::unique_ptr<SaleWorld> world;
    gatekeep::UserManager users;
    seatbase::Seatbase root;
    floorlogic::FlpLogic floor;
    RecordingProgram program;
    // The screen receives a pointer to this switch, turns it off while it is up and puts the
    // earlier value back on leaving. It starts as true so that both changes can be seen.
    bool keepFocus = true;
    QStringList printed;
    QStringList asked;
    // A negative answer acts as a cancelled keypad: the screen refuses it as a wrong quantity.
    double keypadAnswer = -1;
    QPointer<pos::frmTableService> screen;
};

// --- state, refresh, timer, command bar ----------------------------------------------

TEST_F(TableServiceScreenDbTest, RefreshTimerFollowsTheSettingAndSkipsWhilePanelsAreUp)
{
    plan({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    // Zero seconds means no automatic refresh, so Activar must leave the timer stopped and the
    // manual ways of refreshing have to do the work.
    world->logic.Settings.gRefreshSeconds = 0;
    showScreen();
    EXPECT_FALSE(keepFocus);  // kept aside while the screen is up
    screen->Activar();
    EXPECT_FALSE(screen->timer()->isActive());

    // No timer: F5 and "Actualizar" still refresh.
    open(QStringLiteral("5"));
    // Table 5 was opened behind the screen's back, so its colour can change only if releasing F5
    // reloads the accounts. Table 6 proves the same for the button.
    QTest::keyRelease(screen, Qt::Key_F5);
    EXPECT_EQ(colorOf(QStringLiteral("5")), kAbierta);
    open(QStringLiteral("6"));
    click("btnActualizar");
    EXPECT_EQ(colorOf(QStringLiteral("6")), kAbierta);

    world->logic.Settings.gRefreshSeconds = 30;
    // The setting is read again at each activation. It is in seconds and the timer in
    // milliseconds, so 30 becomes an interval of 30000.
    screen->Activar();
    EXPECT_TRUE(screen->timer()->isActive());
    EXPECT_EQ(screen->timer()->interval(), 30000);
    screen->Desactivar();
    EXPECT_FALSE(screen->timer()->isActive());

    // A tick while a panel is up changes nothing.
    open(QStringLiteral("7"));
    // Table 7 has an account the plan does not show yet. The tick is called directly, which spares
    // the 30 seconds, and must leave the colour alone while one of these panels is shown, so that
    // nothing is reloaded under an operation in progress.
    for (const char* panelName : {"ctrAbrirMesa", "ctrCobro", "picDialog"}) {
        QWidget* p = find<QWidget>(panelName);
        p->show();
        screen->Timer1_Timer();
        EXPECT_NE(colorOf(QStringLiteral("7")), kAbierta) << panelName;
        p->hide();
    }
    // With the panels hidden the very same call does refresh, which shows that the panels, and not
    // something else, held the earlier ticks back.
    screen->Timer1_Timer();
    EXPECT_EQ(colorOf(QStringLiteral("7")), kAbierta);
}

TEST_F(TableServiceScreenDbTest, CloseIsRefusedWhilePaymentIsUpAndLeavingReloadsTheZones)
{
    plan({QStringLiteral("5")});
    // Instance is handed a function that builds the host, and existing() then returns the screen
    // it made. The same lambda serves again after closing, when a new screen has to be built.
    auto make = [this] { return pos::frmTableService::Instance([this] { return host(cnn(), world->logic); }); };
    screen = make();
    screen->MostrarPlano();
    screen->show();
    EXPECT_EQ(screen->ZonasCount(), 1);
    EXPECT_EQ(pos::frmTableService::existing(), screen.data());

    // Activations and refreshes while the screen is up keep the switch off
    // and do not lose the value it gives back.
    screen->Activar();
    click("btnActualizar");
    EXPECT_FALSE(keepFocus);
    // Two things hold the close back here: the block set by this call and the payment panel on
    // show. The click must then leave the screen visible and not tell the program to go home.
    screen->setCierreBloqueado(true);
    find<QWidget>("ctrCobro")->show();
    click("btnCloseTService");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(program.calls.contains(QStringLiteral("RegresarInicio")));

    // Hides the payment panel and lets the close through again, with no call to
    // setCierreBloqueado(false) in between.
    screen->CerrarPanelDialogo();
    EXPECT_TRUE(find<QWidget>("ctrCobro")->isHidden());
    click("btnCloseTService");
    EXPECT_EQ(program.calls.count(QStringLiteral("RegresarInicio")), 1);
    EXPECT_TRUE(keepFocus);  // given back on leaving
    // Deletions asked for with deleteLater are not carried out by processEvents, so they are sent
    // by hand. After that the QPointer turns null, which proves that the closed screen is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen);

    addZone(QStringLiteral("B"));
    screen = make();
    screen->MostrarPlano();
    // Zone "B" was added while no screen existed. Two zones here mean that a new screen read them
    // afresh and that nothing was kept from the old one.
    EXPECT_EQ(screen->ZonasCount(), 2);
}

TEST_F(TableServiceScreenDbTest, TheTipButtonsHandTheirAmountsToTheTipOperation)
{
    showScreen();
    find<QWidget>("picDialog")->show();
    // A percentage typed works the two amounts out; these replace them.
    find<QLineEdit>("txtPProp")->setText(QStringLiteral("10"));
    find<QLineEdit>("txtProp1")->setText(QStringLiteral("12.5"));
    find<QLineEdit>("txtProp2")->setText(QStringLiteral("14.50"));
    find<QLineEdit>("txtIPropina")->setText(QStringLiteral("20"));
    // Each button takes its own field: btnPAI the first worked-out amount, btnPDI the second and
    // KewlButtons1 the one typed directly. The three different values, compared in order, would
    // show up any mix of fields.
    click("btnPAI");
    click("btnPDI");
    click("KewlButtons1");
    EXPECT_EQ(program.calls, (QStringList{QStringLiteral("propina 12.50"), QStringLiteral("propina 14.50"),
                                          QStringLiteral("propina 20.00")}));
    // KewlButtons2 empties the percentage and KewlButtons3 the typed amount. An emptied amount is
    // then handed over as zero and not refused.
    click("KewlButtons2");
    EXPECT_TRUE(find<QLineEdit>("txtPProp")->text().isEmpty());
    click("KewlButtons3");
    EXPECT_TRUE(find<QLineEdit>("txtIPropina")->text().isEmpty());
    click("KewlButtons1");
    EXPECT_EQ(program.calls.last(), QStringLiteral("propina 0.00"));
    ScriptedMessages messages;
    // The message is scripted before the click that raises it. Text that is no number must give
    // this message and reach no tip operation, so the count of calls stays at four: three amounts
    // and the zero.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede leer «1,2x» como número"));
    find<QLineEdit>("txtIPropina")->setText(QStringLiteral("1,2x"));
    click("KewlButtons1");
    EXPECT_EQ(program.calls.size(), 4);
    EXPECT_TRUE(messages.allConsumed());
}

// --- plan and list views ---------------------------------------------------------------------

TEST_F(TableServiceScreenDbTest, TablesAreColouredByTheirAccountsAndOtherCentresAreLeftOut)
{
    plan({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    const qint64 one = open(QStringLiteral("1"));
    // Table 1 keeps status 1, table 2 gets status 2, and table 3 is moved to consumption centre 2
    // below, while table 4 has no account. One plan thus covers the four ways a table can look.
    const qint64 two = open(QStringLiteral("2"), 2);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Sys_GUID, Descripcion) VALUES (2, 'CC2', 'Bar')")))
        << cnn().lastErrorText().toStdString();
    const qint64 three = open(QStringLiteral("3"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET ICConsumo = 2 WHERE Sys_PK = ?"), {three}));
    showScreen();

    EXPECT_EQ(colorOf(QStringLiteral("1")), kAbierta);
    EXPECT_EQ(colorOf(QStringLiteral("2")), kCerrada);
    // An account of another centre leaves its table disabled instead of coloured, so it cannot be
    // touched here. Table 4, which is free, stays enabled.
    EXPECT_FALSE(table(QStringLiteral("3"))->isEnabled());
    EXPECT_TRUE(table(QStringLiteral("4"))->isEnabled());
    // The viewer gives its standard colour as a number in BGR order, which has to be converted
    // before it can be compared with a button's colour.
    const QColor standard = widgets::colorFromBgr(screen->viewer()->DistintivoRGB(0));
    EXPECT_EQ(colorOf(QStringLiteral("4")), standard);
    // The viewer keeps the key of the open account with the table's button, which ties a touched
    // table to its sale.
    EXPECT_EQ(screen->viewer()->GetHelpContextID(QStringLiteral("1")), one);

    click("BtnLista");
    EXPECT_TRUE(find<QWidget>("picPlano")->isHidden());
    EXPECT_FALSE(find<QWidget>("picLista")->isHidden());
    // The list holds accounts and not tables: free table 4 is missing, and so is table 3 of the
    // other centre. Sorting keeps the comparison free of the order in which the list shows them.
    QStringList shown = captions("gbMesas");
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1\n$ .00"), QStringLiteral("2\n$ .00")}));
    fingerkit::eBtnsGrid* list = grid("gbMesas");
    for (int k = 1; k < list->buttonCount(); ++k) {
        fingerkit::GridButton* b = list->button(k);
        // Buttons of the list carry the sale's key as their tag, which identifies an account more
        // surely than its caption of name and amount.
        if (b->tagText() == QString::number(one)) {
            EXPECT_EQ(b->BackColor(), kAbierta);
        }
        if (b->tagText() == QString::number(two)) {
            EXPECT_EQ(b->BackColor(), kCerrada);
        }
    }
}

TEST_F(TableServiceScreenDbTest, WithoutOpenAccountsAFreeTableOpensThePanelPresetFromThePlan)
{
    const qint64 zone = addZone(QStringLiteral("A"));
    // Guests, waiter and note differ from what the panel offers by itself, so that each preset
    // checked below can only have come from the plan record.
    addTable(zone, QStringLiteral("5"), 6, QStringLiteral("M03"), QStringLiteral("ventana"));
    addTable(zone, QStringLiteral("6"), 3, QStringLiteral("NADIE"));
    showScreen();
    const QColor standard = widgets::colorFromBgr(screen->viewer()->DistintivoRGB(0));
    EXPECT_EQ(colorOf(QStringLiteral("5")), standard);
    EXPECT_EQ(colorOf(QStringLiteral("6")), standard);

    click(table(QStringLiteral("5")));
    ASSERT_FALSE(panel()->isHidden());
    EXPECT_EQ(inPanel<QComboBox>("cmbMesa")->currentText(), QStringLiteral("5"));
    // The plan stores the waiter's code, "M03", while the panel works with the waiter's key, 3.
    // The lookup from one to the other is what is checked here and in MeseroDeMesaSel.
    EXPECT_EQ(inPanel<QComboBox>("cmbMesero")->currentData().toLongLong(), 3);
    EXPECT_EQ(inPanel<QLineEdit>("txtPersonas")->text(), QStringLiteral("6"));
    EXPECT_EQ(inPanel<QLineEdit>("txtNotas")->text(), QStringLiteral("ventana"));
    EXPECT_EQ(screen->MeseroDeMesaSel(), 3);
    clickInPanel("btnCancel");
    EXPECT_TRUE(panel()->isHidden());

    // A waiter code with no waiter row presets none.
    click(table(QStringLiteral("6")));
    EXPECT_EQ(screen->MeseroDeMesaSel(), 0);
    clickInPanel("btnCancel");

    // "Abrir mesa": two guests, the default customer, nothing else.
    click("BtnAbrirMesa");
    ASSERT_FALSE(panel()->isHidden());
    EXPECT_EQ(inPanel<QComboBox>("cmbMesa")->currentText(), QString());
    EXPECT_EQ(inPanel<QLineEdit>("txtPersonas")->text(), QStringLiteral("2"));
    // The customer field keeps the key of the chosen customer in its "Tag" property, as text,
    // apart from the name it displays.
    EXPECT_EQ(inPanel<QLineEdit>("txtCliente")->property("Tag").toString(), QString::number(PublicoGeneral));
    EXPECT_TRUE(inPanel<QLineEdit>("txtNotas")->text().isEmpty());
}

TEST_F(TableServiceScreenDbTest, ZonesAndAccountsThatCannotLoadAreTold)
{
    ScriptedMessages messages;
    // No zone at all: the list is shown, and the plan button says why not.
    showScreen();
    EXPECT_EQ(screen->ZonasCount(), 0);
    EXPECT_FALSE(find<QWidget>("picLista")->isHidden());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral(
        "Para ver el plano de mesas primero debe configurar por lo menos una zona en el BackOffice."));
    click("btnPlano");
    // The click had already pressed the plan button, so both buttons must be set back to match the
    // list that is still on show.
    EXPECT_TRUE(find<widgets::TouchButton>("BtnLista")->Value());
    EXPECT_FALSE(find<widgets::TouchButton>("btnPlano")->Value());
    EXPECT_FALSE(find<QWidget>("picLista")->isHidden());

    // Open accounts that cannot be read.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP VIEW qVentasServicioMesa")));
    // The open accounts are read through the view just dropped, so the next refresh fails and has
    // to say so.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar lista de mesas."));
    click("btnActualizar");
    // Deleted before the floor logic is emptied, as this screen still works with it. The QPointer
    // becomes null and can take the next screen.
    delete screen.data();

    // Zones that cannot be read.
    floor.Dispose();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar zonas."));
    // Built by hand and not through showScreen, because the result of MostrarPlano is wanted:
    // false, with the message, when the zones cannot be read.
    screen = new pos::frmTableService(host(cnn(), world->logic));
    EXPECT_FALSE(screen->MostrarPlano());
    EXPECT_EQ(screen->ZonasCount(), 0);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(TableServiceScreenDbTest, AnAccountOnPageThreeOfTheListIsSelectedAgainAfterARefresh)
{
    showScreen();
    fingerkit::eBtnsGrid* list = grid("gbMesas");
    // The page size depends on the layout, so the number of accounts is worked out from it. With
    // 10 slots, 30 accounts L000 to L029 are opened, padded to three digits so that order by name
    // is also order by number.
    const int perPage = list->slotsPerPage();
    ASSERT_GT(perPage, 2);
    for (int i = 0; i < perPage * 3; ++i)
        open(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')));
    click("btnActualizar");
    ASSERT_GE(list->Pages(), 3);
    int row = -1;
    // Looks for the first row on page 3. Rows count from 0 and pages from 1, and the loop stops as
    // soon as row is set.
    for (int r = 0; r < list->Rows() && row < 0; ++r)
        if (list->PageOfRow(r) == 3)
            row = r;
    ASSERT_GE(row, 0);
    const QString name = list->getItem(row, ts::ColMesa).toString();
    const QString key = list->getItem(row, ts::ColSysPK).toString();
    // The page is turned before the button is looked for, since the grid's buttons are reused for
    // the rows of the current page.
    list->GoToPage(3);
    fingerkit::GridButton* button = nullptr;
    for (int k = 1; k < list->buttonCount(); ++k)
        if (list->button(k)->tagText() == key)
            button = list->button(k);
    click(button);
    EXPECT_EQ(screen->mesaSeleccionada(), name);

    // A lower-case name of the same account after others were opened.
    open(QStringLiteral("A000"));
    click("btnActualizar");
    // The refresh refills the grid with one account more, so rows may have moved. The selection
    // has to be found again by key, and the grid has to stand on the page that now holds it.
    ASSERT_TRUE(list->GetChecked());
    EXPECT_EQ(list->GetChecked()->tagText(), key);
    EXPECT_EQ(list->CurrentPage(), list->PageOfRow(list->FindInRows(ts::ColSysPK, key)));
    EXPECT_EQ(screen->mesaSeleccionada(), name);
    EXPECT_EQ(screen->CampoCuentaSel(ts::ColMesa).toString(), name);
}

// --- opening a table -----------------------------------------------------------------------------

TEST_F(TableServiceScreenDbTest, AConfirmedTableOpensOnceAndASecondTerminalIsTold)
{
    plan({QStringLiteral("5"), QStringLiteral("6")});
    // With this setting a confirmed opening goes straight on to taking the order, which the
    // recorded AbrirComandaMesa call proves.
    world->logic.Settings.gOrderAfterOpen = true;
    showScreen();
    // A connection and a logic of its own make the second screen behave as another terminal on the
    // same database.
    std::unique_ptr<db::Connection> other = database().openAnother();
    SaleWorld otherWorld(*other);
    pos::frmTableService* second = new pos::frmTableService(host(*other, otherWorld.logic));
    // Declared after the connection and the logic it uses, so it is destroyed before them.
    std::unique_ptr<pos::frmTableService> secondOwner(second);
    second->MostrarPlano();

    click("BtnAbrirMesa");
    // The second screen is not shown, so its button is clicked through its slot and not with the
    // mouse.
    QMetaObject::invokeMethod(second->findChild<widgets::TouchButton*>(QStringLiteral("BtnAbrirMesa")), "click");
    auto* mine = static_cast<fingerkit::ctrAbrirMesa*>(panel());
    auto* theirs = second->findChild<fingerkit::ctrAbrirMesa*>(QStringLiteral("ctrAbrirMesa"));
    ASSERT_FALSE(theirs->isHidden());

    // Both panels passed their own check; both confirm table 5.
    emit mine->OnClickOK(QStringLiteral("5"), Mesero, PublicoGeneral, 2, QString(), false);
    EXPECT_TRUE(mine->isHidden());
    EXPECT_EQ(screen->mesaSeleccionada(), QStringLiteral("5"));
    EXPECT_EQ(colorOf(QStringLiteral("5")), kAbierta);
    // The key is read from the database to show that the order was started for the very sale that
    // this confirmation created.
    const qint64 sale = scalar(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = '5'")).toLongLong();
    EXPECT_TRUE(program.calls.contains(QStringLiteral("AbrirComandaMesa %1").arg(sale)));

    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."));
    emit theirs->OnClickOK(QStringLiteral("5"), Mesero, PublicoGeneral, 2, QString(), false);
    // The refusal leaves the second panel open and the first sale as the single one for table 5.
    // The occupied table has to be noticed on confirming, since it was still free when both panels
    // opened.
    EXPECT_FALSE(theirs->isHidden());  // another table can be chosen
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("tlvnMesa = '5'")), 1);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(TableServiceScreenDbTest, ChangingTableDataUpdatesThePlanRecordAndReleasesTheLock)
{
    // Both occupied tables start with the same guests and waiter, so a change that touched the
    // wrong plan record would show up on table 6.
    const qint64 zone = addZone(QStringLiteral("A"));
    addTable(zone, QStringLiteral("5"), 4, QStringLiteral("M02"));
    addTable(zone, QStringLiteral("6"), 4, QStringLiteral("M02"));
    addTable(zone, QStringLiteral("7"), 4);
    const qint64 five = open(QStringLiteral("5"));
    const qint64 six = open(QStringLiteral("6"));
    showScreen();

    // Only the guests (and the waiter) of table 5.
    click(table(QStringLiteral("5")));
    click("btnDatosMesa");
    auto* p = static_cast<fingerkit::ctrAbrirMesa*>(panel());
    ASSERT_FALSE(p->isHidden());
    // Opening the panel for a change locks the sale, so that another terminal cannot alter it
    // meanwhile. Each way out of the panel below has to give the lock back.
    EXPECT_FALSE(lockHolder(five).isEmpty());
    // The last argument tells a change of an open account from a new opening. The others are
    // table, waiter, customer, guests and notes.
    emit p->OnClickOK(QStringLiteral("5"), 3, PublicoGeneral, 7, QStringLiteral("nota"), true);
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(lockHolder(five).isEmpty());
    // A change is written twice: to the plan record, with waiter 3 stored as code "M03", and to
    // the sale itself. Table 6 must keep its 4 guests and "M02".
    EXPECT_EQ(scalar(QStringLiteral("SELECT Personas FROM tlvnMesa WHERE ID = '5'")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Mesero FROM tlvnMesa WHERE ID = '5'")).toString(), QStringLiteral("M03"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Personas FROM tlvnMesa WHERE ID = '6'")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Mesero FROM tlvnMesa WHERE ID = '6'")).toString(), QStringLiteral("M02"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TlvnPersonas FROM Venta WHERE Sys_PK = ?"), {five}).toInt(), 7);

    // Onto an occupied table: refused, the lock still released.
    ScriptedMessages messages;
    click(table(QStringLiteral("6")));
    click("btnDatosMesa");
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."));
    // Tries to move the account of table 6 onto table 5, which has an account of its own. The sale
    // must keep its old table, and the lock must go although nothing was changed.
    emit p->OnClickOK(QStringLiteral("5"), 2, PublicoGeneral, 2, QString(), true);
    EXPECT_TRUE(lockHolder(six).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT tlvnMesa FROM Venta WHERE Sys_PK = ?"), {six}).toString(), QStringLiteral("6"));

    // Cancelling a change releases the lock.
    click(table(QStringLiteral("6")));
    click("btnDatosMesa");
    EXPECT_FALSE(lockHolder(six).isEmpty());
    clickInPanel("btnCancel");
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(lockHolder(six).isEmpty());

    // A name on no zone renames the plan record of the account's table.
    click(table(QStringLiteral("6")));
    click("btnDatosMesa");
    // "Terraza" is in no zone, so the record of table 6 takes the new name instead of a second
    // record being added. The selection follows the account to that name.
    emit p->OnClickOK(QStringLiteral("Terraza"), 2, PublicoGeneral, 3, QString(), true);
    EXPECT_EQ(count(QStringLiteral("tlvnMesa"), QStringLiteral("ID = 'Terraza'")), 1);
    EXPECT_EQ(count(QStringLiteral("tlvnMesa"), QStringLiteral("ID = '6'")), 0);
    EXPECT_EQ(screen->mesaSeleccionada(), QStringLiteral("Terraza"));
    EXPECT_TRUE(lockHolder(six).isEmpty());

    // An invoiced account opens the panel disabled.
    program.invoiced = true;
    click(table(QStringLiteral("5")));
    click("btnDatosMesa");
    EXPECT_FALSE(p->isHidden());
    // The data can still be looked at, but with btnOK disabled the panel can only be left by
    // cancelling, after which no lock may remain.
    EXPECT_FALSE(testing_support::child<QWidget>(*p, "btnOK")->isEnabled());
    clickInPanel("btnCancel");
    EXPECT_TRUE(lockHolder(five).isEmpty());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(TableServiceScreenDbTest, AUserWithoutTheRightsOpensAndChangesNothing)
{
    plan({QStringLiteral("5"), QStringLiteral("6")});
    const qint64 five = open(QStringLiteral("5"));
    // The administrator signed in by SetUp has to leave first, or the refusals below would not
    // come.
    users.LogOut();
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    showScreen();
    ScriptedMessages messages;
    // No text is given, since what counts is that the user is told. Each refusal is scripted
    // separately, just before the click that causes it.
    messages.expectMessage(ui::Answer::Ok);
    click("BtnAbrirMesa");
    EXPECT_TRUE(panel()->isHidden());
    messages.expectMessage(ui::Answer::Ok);
    // Touching a free table is the other way to the opening panel, so it needs the same right as
    // "Abrir mesa".
    click(table(QStringLiteral("6")));
    EXPECT_TRUE(panel()->isHidden());
    // Selecting an occupied table needs no right and raises no message. It only prepares the next
    // step, where changing its data is refused.
    click(table(QStringLiteral("5")));
    messages.expectMessage(ui::Answer::Ok);
    click("btnDatosMesa");
    EXPECT_TRUE(panel()->isHidden());
    // The refusal comes without leaving a lock on the sale, and the count below shows that no
    // second account was opened.
    EXPECT_TRUE(lockHolder(five).isEmpty());
    EXPECT_EQ(count(QStringLiteral("Venta")), 1);
    EXPECT_TRUE(messages.allConsumed());
}

// --- joined and split accounts ------------------------------------------------------------------

TEST_F(TableServiceScreenDbTest, JoinedAndSplitAccountsUseTheStrip)
{
    plan({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("b"),
          QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")});
    const qint64 joined = open(QStringLiteral("5+6"));
    // The account is written "a+B" while the plan has "A" and "b", so every match between the two
    // has to ignore case. Status 2 lets the colour of its strip button be told from the others.
    const qint64 mixed = open(QStringLiteral("a+B"), 2);
    // Mixes both notations: sub-account A of table 8, joined with table 9. Tables 8 and 9 must
    // both lead to it.
    open(QStringLiteral("8@A+9"));
    open(QStringLiteral("7@A"));
    open(QStringLiteral("7@B"));
    showScreen();

    EXPECT_FALSE(grid("gbExt")->isHidden());
    QStringList strip;
    for (int r = 0; r < grid("gbExt")->Rows(); ++r)
        strip << grid("gbExt")->getItem(r, 0).toString();
    strip.sort();
    EXPECT_EQ(strip, (QStringList{QStringLiteral("5+6"), QStringLiteral("7@A"), QStringLiteral("7@B"),
                                  QStringLiteral("8@A+9"), QStringLiteral("a+B")}));
    // Tables 5 and 6 are marked by "5+6", A and b by "a+B", 8 and 9 by "8@A+9", and 7 by its two
    // sub-accounts. Table 10 belongs to no account; it also shows that no part of a name is enough
    // to match.
    for (const char* t : {"5", "6", "A", "b", "8", "9", "7"})
        EXPECT_EQ(colorOf(QString::fromLatin1(t)), kAmarillo) << t;
    EXPECT_NE(colorOf(QStringLiteral("10")), kAmarillo);
    EXPECT_EQ(stripButton(QStringLiteral("5+6"))->BackColor(), kAbierta);
    EXPECT_EQ(stripButton(QStringLiteral("A+b"))->BackColor(), kCerrada);

    // Touching any table of a joined account selects the whole account, under its full name and
    // with its strip button pressed.
    click(table(QStringLiteral("6")));
    EXPECT_EQ(screen->mesaSeleccionada(), QStringLiteral("5+6"));
    EXPECT_TRUE(stripButton(QStringLiteral("5+6"))->Value());
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), joined);
    click(table(QStringLiteral("A")));
    EXPECT_EQ(screen->mesaSeleccionada(), QStringLiteral("a+B"));
    click(table(QStringLiteral("b")));
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), mixed);
    click(table(QStringLiteral("9")));
    EXPECT_EQ(screen->mesaSeleccionada(), QStringLiteral("8@A+9"));

    // A split table offers its sub-accounts in strip order.
    program.choose = QStringLiteral("7@B");
    click(table(QStringLiteral("7")));
    // The program is given the full sub-account names and its answer, "7@B", becomes the
    // selection. The first of the list would not prove that the answer was used.
    EXPECT_EQ(program.offered, (QStringList{QStringLiteral("7@A"), QStringLiteral("7@B")}));
    EXPECT_EQ(screen->mesaSeleccionada(), QStringLiteral("7@B"));

    // Joined account paid: its tables keep the mark until the next load.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {joined}));
    click("btnActualizar");
    ScriptedMessages messages;
    // With status 3 the joined account can no longer be found after the refresh, so touching table
    // 5 has to end in this message and not in a selection.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo encontrar la cuenta, busque en la lista de mesas"));
    click(table(QStringLiteral("5")));
    EXPECT_TRUE(messages.allConsumed());

    // The list view selects a new joined account in the list.
    click("BtnLista");
    // The name is given in capitals while the account is "a+B". The list must still check that
    // account, which its key confirms.
    screen->SeleccionarNuevaMesaUnida(QStringLiteral("A+B"));
    ASSERT_TRUE(grid("gbMesas")->GetChecked());
    EXPECT_EQ(grid("gbMesas")->GetChecked()->tagText(), QString::number(mixed));
}

TEST_F(TableServiceScreenDbTest, AnAccountOnANameOfNoZoneShowsTheStrip)
{
    plan({QStringLiteral("5")});
    showScreen();
    EXPECT_TRUE(grid("gbExt")->isHidden());
    // Measured while the strip is hidden. Once the strip appears it takes its room from the plan,
    // so the viewer has to become lower.
    const int fullHeight = screen->viewer()->height();
    // A quote, a letter outside ASCII, a percent sign and an underscore: a name that breaks any
    // lookup which pastes it into SQL text or treats it as a pattern.
    const QString odd = QString::fromUtf8("Barra 'Ñ' 50%_");
    const qint64 bar = open(odd);
    click("btnActualizar");
    EXPECT_FALSE(grid("gbExt")->isHidden());
    EXPECT_LT(screen->viewer()->height(), fullHeight);
    // The lower-case form turns "Ñ" into "ñ" as well, so ignoring case has to work beyond ASCII.
    // The name reported afterwards is the stored one.
    click(stripButton(odd.toLower()));
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), bar);
    EXPECT_EQ(screen->mesaSeleccionada(), odd);
    EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa")->Caption(), QStringLiteral("Datos de ") + odd);
    // Selected again after a refresh.
    click("btnActualizar");
    EXPECT_TRUE(stripButton(odd)->Value());
}

// --- layout and keys --------------------------------------------------------------------------------

TEST_F(TableServiceScreenDbTest, LayoutOfAMaximisedWindowAndItsKeys)
{
    plan({QStringLiteral("5")});
    showScreen();
    // Sizes go in as twips and come out as pixels. At 15 twips a pixel the button's 1024 twips are
    // 68.27 pixels, which is why a pixel of rounding is allowed there.
    screen->AcomodarVentana(12000, 9000);
    EXPECT_EQ(find<QWidget>("PicUp")->width(), vb::TwipsToPixels(7950));
    EXPECT_NEAR(find<QWidget>("btnPlano")->width(), 1024.0 / 15, 1.0);
    EXPECT_EQ(find<QWidget>("picOpciones")->width(), vb::TwipsToPixels(3800));
    // A window this low leaves too little height for all the parts. The grid of lines must still
    // keep at least 1200 twips.
    screen->AcomodarVentana(12000, 2000);
    EXPECT_GE(find<QWidget>("Grid")->height(), vb::TwipsToPixels(1200));

    QTest::keyRelease(screen, Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier);
    QTest::keyRelease(screen, Qt::Key_1, Qt::AltModifier);
    QTest::keyRelease(screen, Qt::Key_F9);
    // Three key releases give two commands, so one of the keys is passed over. The list is
    // compared whole, which catches an extra command as well as a missing one.
    EXPECT_EQ(program.calls, (QStringList{QStringLiteral("comando 3"), QStringLiteral("comando 2")}));
}

// --- account panel ----------------------------------------------------------------------------------------

TEST_F(TableServiceScreenDbTest, TheAccountOfNoSelectedTableLeavesThePanelEmptyWithoutAMessagePerField)
{
    plan({QStringLiteral("5")});
    const qint64 five = open(QStringLiteral("5"));
    // Gives the account a total other than zero, 100 plus 16, so that amounts shown without a
    // selection could not be mistaken for those of an empty account.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 100, Impuesto1 = 16 WHERE Sys_PK = ?"), {five}));
    showScreen();
    ScriptedMessages messages;
    // Asked for an account while no table is selected (an order confirmed
    // for an account that is no longer selected): nothing to say, nothing
    // to touch.
    screen->MostrarInformacionCuenta(five);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(find<QWidget>("BtnCobrar")->isEnabled());
    // The label is compared as an amount, with the money sign taken off, so that the way zero is
    // written does not matter.
    EXPECT_EQ(Currency::parse(find<QLabel>("lblMTotal")->text().remove(QLatin1Char('$')).trimmed()), Currency());

    click(table(QStringLiteral("5")));
    EXPECT_TRUE(find<QWidget>("BtnCobrar")->isEnabled());
    EXPECT_EQ(find<QLabel>("lblMTotal")->text(), QStringLiteral("$ 116.00"));
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(TableServiceScreenDbTest, AccountPanelShowsTheSelectedAccount)
{
    // One name at the limit and one a character beyond it: the longer one appears in the caption
    // cut to these 16 characters, followed by three dots.
    const QString longName = QStringLiteral("Mesa de la fuent");   // 16 characters
    const QString longer = longName + QStringLiteral("e");         // 17
    plan({QStringLiteral("5"), QStringLiteral("6")});
    const qint64 five = open(QStringLiteral("5"));
    // The total shown is worked out from these: 100 + 16 of tax - 5 of discount + 12.5 added =
    // 123.50. The added amount also appears alone, as the tip.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 100, Impuesto1 = 16, Descuento1 = 5, "
                                             "ImporteAdicional = 12.5 WHERE Sys_PK = ?"),
                              {five}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, "
                                             "Precio, Impuesto1) VALUES (?, ?, ?, 2, 50, 16)"),
                              {guid(), five, Tacos}))
        << cnn().lastErrorText().toStdString();
    // This name is on no zone, so the account is reached through the strip. It is closed and has
    // no lines, unlike that of table 5.
    const qint64 longSale = open(longer, 2);
    showScreen();

    ScriptedMessages messages;
    // The argument true asks for a message when there is no account. With nothing selected the
    // text differs from the one for a selected table without an account, checked at the end.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione una mesa."));
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(true), 0);
    EXPECT_FALSE(find<QWidget>("BtnCobrar")->isEnabled());

    click(table(QStringLiteral("5")));
    EXPECT_TRUE(find<QWidget>("BtnCobrar")->isEnabled());
    EXPECT_EQ(find<QLabel>("lblTotal")->text(), QStringLiteral(" Total: $ 123.50 "));
    EXPECT_EQ(find<QLabel>("lblMTotal")->text(), QStringLiteral("$ 123.50"));
    EXPECT_EQ(find<QLabel>("lblMPropina")->text(), QStringLiteral("$ 12.50"));
    EXPECT_EQ(find<QLabel>("lblMDesc")->text(), QStringLiteral("$ 5.00"));
    EXPECT_EQ(find<QLabel>("lblCaja")->text(), QStringLiteral(" Caja:Caja principal"));
    // The reference is given on opening, so it is read from the database and must not be empty, or
    // the ticket label would prove nothing.
    const QString reference = scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {five}).toString();
    EXPECT_FALSE(reference.isEmpty());
    EXPECT_EQ(find<QLabel>("lblNTicket")->text(), QStringLiteral("Ticket:") + reference + QStringLiteral("  "));
    auto* lines = find<QTableWidget>("Grid");
    ASSERT_EQ(lines->rowCount(), 1);
    // Two at 50 make 100, and with 16 of tax the line shows 116.00. The tip and the discount
    // belong to the account and do not enter its lines.
    EXPECT_EQ(lines->item(0, 2)->text(), QStringLiteral("$ 116.00"));
    EXPECT_EQ(find<widgets::TouchButton>("BtnCerrarMesa")->Caption(), QStringLiteral("Impr/Cerrar"));
    EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa")->Caption(), QStringLiteral("Datos de 5"));

    // The status is read live.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {five}));
    // No refresh comes between the update and this line, so a copy kept since the selection would
    // still say 1.
    EXPECT_EQ(screen->CampoCuentaSel(ts::ColStatus).toInt(), 2);
    click("btnReimprimir");
    EXPECT_TRUE(program.calls.contains(QStringLiteral("btnReimprimir")));
    // Two ways are checked: the button hands its own name to the program, while this call goes to
    // the host's printTicket with the key and the reference.
    screen->ReimprimirTicketCuenta(five);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.first(), QStringLiteral("%1 %2").arg(five).arg(reference));

    click(stripButton(longer));
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), longSale);
    EXPECT_EQ(find<widgets::TouchButton>("btnDatosMesa")->Caption(),
              QStringLiteral("Datos de ") + longName + QStringLiteral("..."));
    // The caption follows the status of the account selected: an open one can be closed, a closed
    // one can be opened again.
    EXPECT_EQ(find<widgets::TouchButton>("BtnCerrarMesa")->Caption(), QStringLiteral("   Reabrir"));
    // This account has no lines, yet the grid keeps one row, an empty one. Code that walks the
    // rows cannot take a row for a line.
    EXPECT_EQ(lines->rowCount(), 1);

    // A table without an open account.
    click(table(QStringLiteral("6")));
    // Touching a free table opens the panel. Cancelling it leaves the table selected without an
    // account, the case that the next message is about.
    clickInPanel("btnCancel");
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("La mesa seleccionada no está abierta."));
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(true), 0);
    EXPECT_FALSE(find<QWidget>("BtnCobrar")->isEnabled());
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace

// --- the waiter's orders grid ---------------------------------------------------------------

class OrdersGridDbTest : public TableServiceScreenDbTest
{
protected:
    void SetUp() override
    {
        TableServiceScreenDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Set before a test shows the screen, so that it is built for the waiter's orders grid
        // from the start.
        program.ordenes = true;
        // Takes the place of printing an order and keeps its key, so that a test can tell how many
        // orders were printed and which.
        world->logic.sale.printOrder = [this](qint64 order) { ordersPrinted << order; };
    }
    // An order of the sale with one line; its key.
    qint64 orderLine(qint64 sale, qint64 product, double quantity, double price, int course, const QString& specs = {},
                     double d1 = 0)
    {
        // The key is chosen here as the highest plus one, with COALESCE giving 1 for an empty
        // table. Each call makes an order of its own, so two lines never share one.
        const qint64 order = 1 + scalar(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM Orden")).toLongLong();
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_PK, IVenta, ICProduccion, IAgente, Status) "
                                                 "VALUES (?, ?, ?, ?, 0)"),
                                  {order, sale, Cocina, Mesero}))
            << cnn().lastErrorText().toStdString();
        const qint64 line = 1 + scalar(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM DOrden")).toLongLong();
        // The time is constant, 09:05:07, because the grid writes it into the description. The
        // parameter d1 is a discount per unit, and course goes to TiempoServicio, by which the
        // rows are grouped.
        EXPECT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO DOrden (Sys_PK, Sys_GUID, Sys_TimeStamp, FK_Orden_Detalle, IProducto, Cantidad, "
                           "Precio, D1, D2, TiempoServicio, Especificaciones) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            {line, guid(), QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)), order, product, quantity, price, d1, course,
             specs}))
            << cnn().lastErrorText().toStdString();
        return line;
    }
    // Hangs a product on an order line and returns the key, which extraOfExtra needs to hang
    // another one below it.
    qint64 extra(qint64 line, qint64 product, double quantity)
    {
        const qint64 key = 1 + scalar(QStringLiteral("SELECT COALESCE(MAX(Sys_PK), 0) FROM DAdicionales")).toLongLong();
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DAdicionales (Sys_PK, FK_DOrden_Adicionales, IProducto, "
                                                 "Cantidad) VALUES (?, ?, ?, ?)"),
                                  {key, line, product, quantity}))
            << cnn().lastErrorText().toStdString();
        return key;
    }
    void extraOfExtra(qint64 extraKey, qint64 product, double quantity)
    {
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DAdic2 (FK_DAdicionales_IAdicionales, IProducto, "
                                                 "Cantidad) VALUES (?, ?, ?)"),
                                  {extraKey, product, quantity}))
            << cnn().lastErrorText().toStdString();
    }
    // Changes the tax record that the product refers to, so any other product with the same record
    // changes too. In "16%|11%" the first rate is the usual one and the second that of the border
    // zone; the other three taxes are emptied.
    void taxText(qint64 product, const QString& text)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE cfgImpuesto SET I1Venta = ?, I2Venta = '', I3Venta = '', "
                                                 "I4Venta = '' WHERE Sys_PK = (SELECT Impuestos FROM Producto "
                                                 "WHERE Sys_PK = ?)"),
                                  {text, product}));
    }
    QString description(qint64 product)
    {
        return scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {product}).toString();
    }
    QTableWidget* orders() { return find<QTableWidget>("Grid"); }
    QString cell(int row, int column)
    {
        // A cell that was never filled and one with an empty text read alike here.
        const QTableWidgetItem* item = orders()->item(row, column);
        return item ? item->text() : QString();
    }
    // A row of that many lines of text: each a line high, the row a finger
    // high at least.
    // A row of that many text lines: each of them a line high, and as many
    // more as the description's column wraps them into; a finger high at
    // least, beside the line between rows.
    int rowOf(int lines, int row)
    {
        QTableWidget* g = orders();
        const QString text = g->item(row, 1)->text();
        EXPECT_EQ(text.count(QLatin1Char('\n')) + 1, lines) << text.toStdString();
        // Measures the text as the column wraps it: the column's width less the line between cells
        // and 8 pixels, with a height large enough to set no limit. A long description may thus
        // take more lines than it has line breaks.
        const int wrapped =
            g->fontMetrics().boundingRect(QRect(0, 0, g->columnWidth(1) - g->showGrid() - 8, 1000000), Qt::TextWordWrap, text).height();
        EXPECT_GE(wrapped, g->fontMetrics().lineSpacing() * lines - g->fontMetrics().leading());
        // Adds 6 pixels to the text, raises the result to a finger's height if it is lower, and
        // then adds the grid line, since showGrid() counts as 1 when true.
        return std::max(widgets::kTouchSize, wrapped + 6) + g->showGrid();
    }
    void tapRow(int row)
    {
        QTableWidget* g = orders();
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the table widget. Column 1 is used because it is always on show, unlike the last
        // two.
        const QRect r = g->visualRect(g->model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCoreApplication::processEvents();
    }
    QList<qint64> ordersPrinted;
};

TEST_F(OrdersGridDbTest, OrdersAreListedByCourseWithExtrasSpecificationsTimeAndTheirAmountWithTaxes)
{
    plan({QStringLiteral("5")});
    const qint64 five = open(QStringLiteral("5"));
    // Both products get the same two rates, so the amounts below depend only on price, quantity,
    // discount and zone.
    taxText(Tacos, QStringLiteral("16%|11%"));
    taxText(Refresco, QStringLiteral("16%|11%"));
    // Courses 1, 0 (served with the first) and 2.
    const qint64 first = orderLine(five, Tacos, 2, 10, 1, {}, 1);
    const qint64 plain = orderLine(five, Refresco, 2, 10, 0, {}, 1);
    const qint64 second = orderLine(five, Tacos, 1, 100, 2, QStringLiteral("sin cebolla"));
    // Builds three levels: the line, a drink added to it, and three tacos added to that drink. The
    // second extra of the line shows that the order goes down one branch before the next.
    const qint64 cheese = extra(first, Refresco, 1);
    extra(first, Tacos, 2);
    extraOfExtra(cheese, Tacos, 3);
    showScreen();
    click(table(QStringLiteral("5")));

    QTableWidget* g = orders();
    ASSERT_EQ(g->columnCount(), 5);
    // The last two columns are for the program and not for the waiter: the key of the line and the
    // table it comes from, "DORDEN" or "DVENTA".
    EXPECT_TRUE(g->isColumnHidden(3));
    EXPECT_TRUE(g->isColumnHidden(4));
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("Cant"));
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), QStringLiteral("Importe"));
    ASSERT_EQ(g->rowCount(), 4);
    // Line, line (course 0 is served with the first, and sorts first), the
    // second course's row, line on grey.
    const QString tacos = description(Tacos);
    const QString soda = description(Refresco);
    EXPECT_EQ(cell(0, 3), QString::number(plain));
    EXPECT_EQ(cell(0, 1), soda + QStringLiteral("\n[09:05:07]"));
    EXPECT_EQ(g->rowHeight(0), rowOf(2, 0));
    // Each level is set in by one more space: " +1" for an extra of the line, "  +3" for an extra
    // of that extra. With the name and the time this makes five lines, which the row height must
    // follow.
    EXPECT_EQ(cell(1, 1), tacos + QStringLiteral("\n +1 ") + soda + QStringLiteral("\n  +3 ") + tacos +
                              QStringLiteral("\n +2 ") + tacos + QStringLiteral("\n[09:05:07]"));
    EXPECT_EQ(g->rowHeight(1), rowOf(5, 1));
    EXPECT_EQ(cell(1, 3), QString::number(first));
    EXPECT_EQ(cell(1, 4), QStringLiteral("DORDEN"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("==="));
    EXPECT_EQ(cell(2, 1), QStringLiteral("======2 Tiempo======="));
    EXPECT_EQ(cell(2, 2), QStringLiteral("==="));
    // The heading of a course has no key. That is how a touch on it can be told from a touch on an
    // order.
    EXPECT_TRUE(cell(2, 3).isEmpty());
    EXPECT_EQ(cell(3, 1), tacos + QStringLiteral("\nsin cebolla\n[09:05:07]"));
    EXPECT_EQ(g->rowHeight(3), rowOf(3, 3));
    EXPECT_EQ(cell(3, 3), QString::number(second));
    // Rows of the first course, course 0 included, are white and those of the second grey, so the
    // colour changes with the course and not with each row.
    EXPECT_EQ(g->item(0, 1)->background().color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(g->item(1, 1)->background().color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(g->item(3, 1)->background().color(), QColor(0xE0, 0xE0, 0xE0));
    // 10 x 2 less 1 a unit, 16 % of the base.
    EXPECT_EQ(cell(0, 2), QStringLiteral("$ 20.88"));
    // (10 - 1) x 2 = 18, and 18 x 1.16 = 20.88. This row has extras and the one above has none,
    // yet both show the same amount: the extras add nothing here.
    EXPECT_EQ(cell(1, 2), QStringLiteral("$ 20.88"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("$ 116.00"));
    EXPECT_TRUE(find<widgets::TouchButton>("cmdOrdenes0")->Value());
    EXPECT_FALSE(find<widgets::TouchButton>("cmdOrdenes1")->Value());
    EXPECT_TRUE(find<QWidget>("cmdOrdenes2")->isEnabled());

    // Border zone: 11 %.
    world->logic.TlvnBLogic()->ImpuestoFrontera = true;
    click("btnActualizar");
    // The same base of 18 at the second rate: 18 x 1.11 = 19.98. The rate is chosen when the grid
    // is filled, so a refresh is enough to change it.
    EXPECT_EQ(cell(0, 2), QStringLiteral("$ 19.98"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("$ 19.98"));

    // "Resumen": the sale lines, then "Detalle" again.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, "
                                             "Precio, Impuesto1) VALUES (?, ?, ?, 2, 50, 16)"),
                              {guid(), five, Tacos}));
    click("cmdOrdenes1");
    EXPECT_FALSE(program.modo);
    ASSERT_EQ(g->rowCount(), 1);
    // A summary row carries the plain description, without extras or time, and its key belongs to
    // a line of the sale.
    EXPECT_EQ(cell(0, 1), tacos);
    EXPECT_EQ(cell(0, 2), QStringLiteral("$ 116.00"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("DVENTA"));
    EXPECT_TRUE(find<widgets::TouchButton>("cmdOrdenes1")->Value());
    EXPECT_FALSE(find<widgets::TouchButton>("cmdOrdenes0")->Value());
    // Repeating works on an order line, which the summary does not show, so the button is disabled
    // until "Detalle" is back.
    EXPECT_FALSE(find<QWidget>("cmdOrdenes2")->isEnabled());
    click("cmdOrdenes0");
    EXPECT_TRUE(program.modo);
    EXPECT_EQ(g->rowCount(), 4);
}

TEST_F(OrdersGridDbTest, TheTouchedRowIsKeptForItsTableOnlyAndTheArrowsDoNotChangeIt)
{
    plan({QStringLiteral("12"), QStringLiteral("14")});
    const qint64 twelve = open(QStringLiteral("12"));
    const qint64 fourteen = open(QStringLiteral("14"));
    // Six rows for table 12 against two for table 14: the remembered fifth row does not even exist
    // for the other table.
    for (int i = 0; i < 6; ++i)
        orderLine(twelve, Tacos, 1, 10, 1);
    orderLine(fourteen, Tacos, 1, 10, 1);
    orderLine(fourteen, Tacos, 1, 10, 1);
    showScreen();
    click(table(QStringLiteral("12")));
    tapRow(4);
    // The grid remembers the touch as table, "::" and row counted from 1, so row index 4 of table
    // 12 becomes "12::5".
    EXPECT_EQ(orders()->property("Tag").toString(), QStringLiteral("12::5"));
    click("btnActualizar");
    EXPECT_EQ(orders()->currentRow(), 4);
    // The arrows move the selection, not the remembered row.
    const bool focusSwitch = keepFocus;
    click("btnMoveGrid0");
    EXPECT_EQ(orders()->currentRow(), 3);
    EXPECT_EQ(keepFocus, focusSwitch) << "the command-line switch is back";
    // The arrow had moved the selection to row 3. The refresh returns to the touched row, 4,
    // because it goes by the remembered text.
    click("btnActualizar");
    EXPECT_EQ(orders()->currentRow(), 4);
    click(table(QStringLiteral("14")));
    // The remembered text names table 12, so the grid of table 14 starts at its first row. Its
    // arrows leave that text as it is.
    EXPECT_EQ(orders()->currentRow(), 0);
    click("btnMoveGrid1");
    EXPECT_EQ(orders()->currentRow(), 1);
    EXPECT_EQ(orders()->property("Tag").toString(), QStringLiteral("12::5"));
}

TEST_F(OrdersGridDbTest, RepeatingAsksTheQuantityOfMoreThanOneAndRefusesCourseRowsEmptyRowsAndLockedSales)
{
    plan({QStringLiteral("5"), QStringLiteral("6")});
    const qint64 five = open(QStringLiteral("5"));
    const qint64 six = open(QStringLiteral("6"));
    (void)six;
    const qint64 one = orderLine(five, Tacos, 1, 10, 1);
    orderLine(five, Tacos, 2, 10, 2);
    showScreen();
    ScriptedMessages messages;
    click(table(QStringLiteral("5")));
    // Two order lines plus the heading of the second course make three rows.
    ASSERT_EQ(orders()->rowCount(), 3);

    // Quantity 1: no keypad; the new order is printed, the grid refilled.
    const qint64 before = count(QStringLiteral("DOrden"));
    tapRow(0);
    click("cmdOrdenes2");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count(QStringLiteral("DOrden")), before + 1);
    ASSERT_EQ(ordersPrinted.size(), 1);
    // The printed order must be the one that the newest line belongs to, and not the order that
    // was repeated.
    EXPECT_EQ(ordersPrinted.first(),
              scalar(QStringLiteral("SELECT FK_Orden_Detalle FROM DOrden WHERE Sys_PK = "
                                    "(SELECT MAX(Sys_PK) FROM DOrden)")).toLongLong());
    EXPECT_EQ(orders()->rowCount(), 4);
    EXPECT_TRUE(lockHolder(five).isEmpty()) << "released";
    // The repeated line stays in row 0 and the new one takes row 1, so the heading moves down to
    // row 2 and the second course to row 3.
    EXPECT_NE(cell(1, 3), QString::number(one));

    // Quantity 2: the keypad preset to 2, titled by the first line; cancelled.
    const int courseRow = 2;
    ASSERT_EQ(cell(courseRow, 0), QStringLiteral("==="));
    tapRow(3);
    // The keypad still answers -1, so nothing may be added. What it was asked is checked too: the
    // line's own quantity, 2, with the product's name as title.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Cantidad incorrecta."));
    click("cmdOrdenes2");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), QStringLiteral("2 ") + description(Tacos));
    EXPECT_EQ(count(QStringLiteral("DOrden")), before + 1);
    // Answered 3: a line of 3.
    keypadAnswer = 3;
    // Clicked without another tap: the refused attempt has left the same row selected, and the new
    // line takes the quantity answered, not the original 2.
    click("cmdOrdenes2");
    EXPECT_EQ(count(QStringLiteral("DOrden")), before + 2);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cantidad FROM DOrden WHERE Sys_PK = (SELECT MAX(Sys_PK) FROM DOrden)"))
                         .toDouble(),
                     3);

    // The course row.
    tapRow(courseRow);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione una orden."));
    click("cmdOrdenes2");
    // The empty account shown after this one: its only row is empty.
    click(table(QStringLiteral("6")));
    // An account without orders still has one row, without a key. It must be refused like a course
    // heading, and nothing of the account shown before may be repeated.
    ASSERT_EQ(orders()->rowCount(), 1);
    EXPECT_TRUE(cell(0, 3).isEmpty());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione una orden."));
    click("cmdOrdenes2");
    EXPECT_EQ(count(QStringLiteral("DOrden")), before + 2);

    // Another terminal holds the sale: refused with the lock's message.
    click(table(QStringLiteral("5")));
    // Puts another holder's name into the sale's lock field, as if a different terminal were
    // working on it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Sys_Info = 'OTRA' WHERE Sys_PK = ?"), {five}));
    tapRow(0);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("bloqueada"));
    click("cmdOrdenes2");
    EXPECT_EQ(count(QStringLiteral("DOrden")), before + 2);
    EXPECT_TRUE(messages.allConsumed());
    // Permission is asked for the waiter who took the order, whose key is recorded here.
    EXPECT_TRUE(program.calls.contains(QStringLiteral("PermiteRepetirDe %1").arg(Mesero)));
}

TEST_F(OrdersGridDbTest, TheIdleTimerRunsOnlyWhileTheScreenIsShown)
{
    plan({QStringLiteral("5")});
    showScreen();
    // One tick a second, so the program can count ticks as seconds without activity.
    EXPECT_EQ(screen->idleTimer()->interval(), 1000);
    EXPECT_TRUE(screen->idleTimer()->isActive());
    screen->hide();
    // Hiding is enough to stop the count and showing starts it again, so time spent on another
    // screen does not add to this one.
    EXPECT_FALSE(screen->idleTimer()->isActive());
    screen->show();
    EXPECT_TRUE(screen->idleTimer()->isActive());
}

TEST_F(OrdersGridDbTest, AJoinedTableIsFoundFromEitherOfItsTablesByWholeNames)
{
    plan({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("11")});
    const qint64 joined = open(QStringLiteral("5+7"));
    open(QStringLiteral("11+6"));
    showScreen();
    for (const char* t : {"5", "7"}) {
        // Clears the selection before each table. Otherwise the second pass could succeed on the
        // account that the first had left selected.
        screen->Init();
        EXPECT_TRUE(screen->RutinaUnidaDividida(QString::fromLatin1(t))) << t;
        EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), joined) << t;
    }
    // Table 1 is no part of "11+6".
    screen->Init();
    // "1" is contained in the text "11+6" but is none of its tables. Names are compared whole, so
    // nothing is found and no account gets selected.
    EXPECT_FALSE(screen->RutinaUnidaDividida(QStringLiteral("1")));
    EXPECT_EQ(screen->ObtenerCuentaSeleccionada(false), 0);
}
