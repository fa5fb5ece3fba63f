/*
 * Exercises the rules behind the table service screen: account names, captions, panel layouts,
 * order amounts, shortcut keys, and the account operations that touch the database. The first
 * tests are plain functions fed with tables of cases. The later ones run on
 * TableServiceStateDbTest, which opens accounts through the sale logic on a test database and then
 * reads back locks, columns and table names. The last test lets twenty connections compete for one
 * table name.
 */
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/tables/DiscountTip.h"

#include "controls/fingerkit/AccountNames.h"

#include "pos/shared/tests/SaleTestSupport.h"

#include "framework/testing/RestaurantDatabaseTest.h"
#include "libs/rulecore/cActions.h"

#include <QMutex>

#include <gtest/gtest.h>

#include <cmath>

using namespace pos::tableservice;
using namespace sale_tests;

namespace {

// What the screen relies on of the account names: the tables it marks and
// the accounts a touched table finds.
TEST(TableServiceNamesTest, AccountNamesGiveTheirPlanTables)
{
    // A plus sign joins tables and an at sign starts a sub-account mark, which is dropped:
    // "7@B+8@A+9" gives 7, 8 and 9. Blanks around a part are trimmed but its case is kept, and
    // "@A" has no table before the mark, so it gives nothing.
    const struct
    {
        const char* name;
        QStringList tables;
    } cases[] = {
        {"5+6", {"5", "6"}},
        {"5@A", {"5"}},
        {"5@A+7", {"5", "7"}},
        {" a + B ", {"a", "B"}},
        {"7@B+8@A+9", {"7", "8", "9"}},
        {"12", {"12"}},
        {"@A", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fingerkit::AccountNames::plainTables(QString::fromUtf8(c.name)), c.tables) << c.name;
}

TEST(TableServiceNamesTest, JoinedAndSplitAccountsAreFoundByWholeTableNamesIgnoringCase)
{
    // Joined needs a plus sign in the name, so plain "7" is not joined with "7". Split needs the
    // whole text before the at sign to be the table, so "17@A" does not belong to "7".
    const struct
    {
        const char* name;
        const char* table;
        bool joined;
        bool split;
    } cases[] = {
        {"5+6", "6", true, false},
        {"5+6", "5", true, false},
        {"a+B", "A", true, false},
        {"a+B", "b", true, false},
        {"11+5", "1", false, false},   // a part is compared whole
        {"5+61", "6", false, false},
        {"7@A", "7", false, true},
        {"7@b", "7", false, true},
        {"17@A", "7", false, false},
        {"7", "7", false, false},
        {"mesa 1+Barra", "MESA 1", true, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString table = QString::fromUtf8(c.table);
        EXPECT_EQ(fingerkit::AccountNames::hasJoinPart(name, table), c.joined) << c.name << " / " << c.table;
        EXPECT_EQ(fingerkit::AccountNames::isSubAccountOf(name, table), c.split) << c.name << " / " << c.table;
    }
}

TEST(TableServiceCaptionTest, TableDataCaptionIsCutFromTwentySixCharacters)
{
    // "Datos de " takes 9 characters, so a name of 16 makes 25 and is shown whole. With 17 the
    // caption reaches 26, and the first 25 are kept with three dots added.
    EXPECT_EQ(textoDatosMesa(QStringLiteral("1234567890123456")), QStringLiteral("Datos de 1234567890123456"));
    EXPECT_EQ(textoDatosMesa(QStringLiteral("12345678901234567")), QStringLiteral("Datos de 1234567890123456..."));
    // The cut falls right after a blank, which stays before the dots; the percent sign comes
    // through as ordinary text.
    EXPECT_EQ(textoDatosMesa(QString::fromUtf8("Terraza ñandú % _ 'x' 99")),
              QString::fromUtf8("Datos de Terraza ñandú % ..."));
    // Valid codes run from 0 to 14; a code on either side of that range gives an empty name
    // instead of failing.
    EXPECT_EQ(NombreColumnaCuenta(6), QStringLiteral("StatusAdministrativo"));
    EXPECT_EQ(NombreColumnaCuenta(13), QStringLiteral("Propina"));
    EXPECT_EQ(NombreColumnaCuenta(15), QString());
    EXPECT_EQ(NombreColumnaCuenta(-1), QString());
}

TEST(TableServiceLayoutTest, CommandBarOfTheAccountPanelWindow)
{
    // The options panel takes the 3800 at the right and so starts at 8200. The list starts under
    // the 900 at the top and is left 9000 - 400 - 900 - 100 = 7600 high.
    const Ventana v = acomodarVentana(12000, 9000, 900, 3800);
    EXPECT_DOUBLE_EQ(v.barra.width, 7950);
    EXPECT_DOUBLE_EQ(v.lista.top, 900);
    EXPECT_DOUBLE_EQ(v.lista.height, 9000 - 400 - 900 - 100);
    EXPECT_DOUBLE_EQ(v.opciones.left, 12000 - 3800);
    const QList<Rect> buttons = botonesBarra(v.barra.width);
    ASSERT_EQ(buttons.size(), 11);
    // The bar is shared out in units: a eleventh of its width less 40, here 682.73. The first
    // button is one and a half units, 1024.09, so the second starts at 25 + 1024.09 + 25 =
    // 1074.09; the buttons checked at the end are two thirds of a unit, 455.15.
    const double u = 7950.0 / 11 - 40;
    EXPECT_NEAR(u, 682.7, 0.05);
    EXPECT_NEAR(buttons.at(0).width, 1024, 0.1);
    EXPECT_DOUBLE_EQ(buttons.at(0).left, 25);
    EXPECT_NEAR(buttons.at(1).left, 25 + 1.5 * u + 25, 1e-9);
    EXPECT_NEAR(buttons.at(2).width, u, 1e-9);
    EXPECT_NEAR(buttons.at(8).width, 2 * u / 3, 1e-9);
    EXPECT_NEAR(buttons.at(10).width, buttons.at(8).width, 1e-9);
    // Each button starts 25 after the right edge of the one before, so changing one width moves
    // all those that follow.
    for (int i = 1; i < buttons.size(); ++i)
        EXPECT_NEAR(buttons.at(i).left, buttons.at(i - 1).right() + 25, 1e-9) << i;
}

TEST(TableServiceLayoutTest, AccountGridIsNeverShorterThan1200)
{
    // The first row of buttons starts at 495 + 300 + 10 = 805 and each row takes 700 + 30 = 730,
    // the figures used in the checks below.
    const MedidasCuenta m{495, 300, 1700, 700, 1700};
    // Four rows of two need 805 + 4 * 730 + 1200 + 30 + 1700 = 6655 twips;
    // a shorter panel puts the buttons in two rows of four.
    const struct
    {
        // 6655 and 6654 stand on both sides of the switch: an exact fit still keeps two columns.
        // At 3000 and 0 even the shorter arrangement has no room, and the grid keeps its 1200
        // regardless of the panel's height.
        double height;
        bool fourColumns;
    } cases[] = {{20000.0, false}, {6655.0, false}, {6654.0, true}, {3000.0, true}, {0.0, true}};
    for (const auto& c : cases) {
        const PanelCuenta p = acomodarCuenta(3800, c.height, m);
        EXPECT_GE(p.grid.height, 1200) << c.height;
        EXPECT_EQ(p.cuatroColumnas, c.fourColumns) << c.height;
        EXPECT_DOUBLE_EQ(p.filas[0], 495 + 300 + 10);
        // With four columns the first two entries share one row, so the second entry equals the
        // first and the third is one row lower. With two columns each entry is a row further down.
        EXPECT_DOUBLE_EQ(p.filas[1], c.fourColumns ? p.filas[0] : p.filas[0] + 700 + 30) << c.height;
        EXPECT_DOUBLE_EQ(p.filas[2], c.fourColumns ? p.filas[0] + 700 + 30 : p.filas[0] + 2 * 730) << c.height;
        EXPECT_DOUBLE_EQ(p.grid.top, p.filas[3] + 700 + 30);
        EXPECT_DOUBLE_EQ(p.picDTotal.top, p.grid.bottom() + 30);
        EXPECT_DOUBLE_EQ(p.lblNTicket.left, p.lblCaja.width);
        // Four buttons and their three gaps fit the panel's width.
        if (c.fourColumns) {
            // The three gaps of 50 leave 3650, so a button may be at most 912.5 wide.
            EXPECT_LE(4 * p.anchoBoton + 3 * 50, 3800);
        }
    }
    // With room to spare the grid takes all that is left: 20000 - 3725 - 1700 - 30 = 14545.
    EXPECT_DOUBLE_EQ(acomodarCuenta(3800, 20000, m).grid.height, 20000 - (805 + 4 * 730) - 1700 - 30);
}

TEST(TableServiceLayoutTest, PlanLeavesRoomForTheStripOnlyWhenAsked)
{
    // The strip is a tenth of the plan, never lower than a finger's button
    // (720 twips) and its margin.
    const Plano hidden = acomodarPlano(6000, 5000, false, 330, 1000);
    // Without the strip the plan gets the full height; its width is 6000 less the 1000 of the zone
    // column.
    EXPECT_DOUBLE_EQ(hidden.flp.height, 5000);
    EXPECT_DOUBLE_EQ(hidden.flp.width, 5000);
    // The zone grid always leaves the strip's room.
    EXPECT_DOUBLE_EQ(hidden.gbZonas.height, 5000 - 330 - 1000 - 25 - 770);
    EXPECT_DOUBLE_EQ(hidden.picCodigoColor.top, hidden.gbZonas.bottom());
    const Plano reserved = acomodarPlano(6000, 5000, true, 330, 1000);
    EXPECT_DOUBLE_EQ(reserved.flp.height, 5000 - 770);
    // A tenth of 5000 is 500, below the least strip of 720 + 50 = 770, so the strip starts at
    // 4230.
    EXPECT_DOUBLE_EQ(reserved.gbExt.top, 5000 - 770);
    EXPECT_DOUBLE_EQ(reserved.stripButtonHeight, 720);
    EXPECT_DOUBLE_EQ(reserved.zoneButtonWidth, 950);
    const Plano tall = acomodarPlano(6000, 20000, true, 330, 1000);
    // Here the tenth wins: 2000 of 20000, which puts the strip at 18000 and leaves its buttons
    // 2000 - 50 = 1950.
    EXPECT_DOUBLE_EQ(tall.gbExt.top, 18000);
    EXPECT_DOUBLE_EQ(tall.stripButtonHeight, 1950);
}

TEST(TableServiceLayoutTest, TheWaitersBarOfNineButtonsFollowsItsUnit)
{
    // A bar 9000 wide: a unit of 1000.
    const QList<Rect> b = botonesBarraMesero(9000);
    ASSERT_EQ(b.size(), 9);
    // The first two buttons are one and a half units wide. The first ends at 1525 and the second
    // starts at 1600, a gap of 75 where the others have 25.
    EXPECT_DOUBLE_EQ(b[0].left, 25);
    EXPECT_DOUBLE_EQ(b[0].width, 1500);
    EXPECT_DOUBLE_EQ(b[1].left, 1600);
    EXPECT_DOUBLE_EQ(b[1].width, 1500);
    EXPECT_DOUBLE_EQ(b[2].left, 3125);
    for (int i = 2; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(b[i].width, 1000) << i;
    }
    for (int i = 6; i < 9; ++i) {
        EXPECT_NEAR(b[i].width, 2000.0 / 3, 1e-9) << i;
    }
    // Starts at the fourth button, since the wider first gap would not satisfy this check and the
    // third button's place is compared above.
    for (int i = 3; i < 9; ++i) {
        EXPECT_DOUBLE_EQ(b[i].left, b[i - 1].right() + 25) << i;
    }
}

TEST(TableServiceLayoutTest, TheOrdersGridKeepsItsLeastHeightUnderItsButtons)
{
    struct Case
    {
        const char* what;
        double roomHeight;
        double gridHeight;
    };
    for (const Case& c : {Case{"a tall panel", 5000, 5000 - 700 - 30}, Case{"a short one", 900, 1200}}) {
        // The buttons are 700 high and 30 is left under them, so the grid starts at 2000 + 730 =
        // 2730. A room of 900 would leave it only 170; it is raised to 1200 and then reaches below
        // the room.
        const FilaOrdenes f = acomodarFilaOrdenes(Rect{0, 2000, 3800, c.roomHeight}, 700, 750);
        EXPECT_DOUBLE_EQ(f.grid.top, 2730) << c.what;
        EXPECT_DOUBLE_EQ(f.grid.height, c.gridHeight) << c.what;
        EXPECT_DOUBLE_EQ(f.botones[2].right(), 3800) << c.what;
        // The arrows stand beside the grid, 30 from it, and must follow the grid's real height,
        // not the room's, or the lower one would not end level with it.
        EXPECT_DOUBLE_EQ(f.flechas[0].left, f.grid.right() + 30) << c.what;
        EXPECT_DOUBLE_EQ(f.flechas[1].bottom(), f.grid.bottom()) << c.what;
        EXPECT_LE(f.flechas[0].right(), 3800) << c.what;
    }
}

TEST(TableServiceLayoutTest, TheAccountGridGivesItsArrowsTheRightEdgeOfItsRoomAndKeepsItsLeastHeight)
{
    struct Case
    {
        const char* what;
        double roomHeight;
        double gridHeight;
    };
    for (const Case& c : {Case{"a tall panel", 5000, 5000}, Case{"a short one", 900, 1200}}) {
        // Nothing stands above this grid, so it starts at the top of the room and a room of 5000
        // is used whole. Its width gives up the arrow's 750 and a gap of 30, leaving 3020.
        const GridConFlechas g = acomodarFlechas(Rect{0, 2000, 3800, c.roomHeight}, 550, 750);
        EXPECT_DOUBLE_EQ(g.grid.top, 2000) << c.what;
        EXPECT_DOUBLE_EQ(g.grid.height, c.gridHeight) << c.what;
        EXPECT_DOUBLE_EQ(g.grid.width, 3800 - 750 - 30) << c.what;
        EXPECT_DOUBLE_EQ(g.flechas[0].top, g.grid.top) << c.what;
        EXPECT_DOUBLE_EQ(g.flechas[1].bottom(), g.grid.bottom()) << c.what;
        EXPECT_DOUBLE_EQ(g.flechas[1].right(), 3800) << c.what;
        // The two arrows must not overlap, which matters most when the grid is at its least
        // height.
        EXPECT_GE(g.flechas[1].top, g.flechas[0].bottom()) << c.what;
    }
}

TEST(TableServiceOrdersTest, TheAmountOfAnOrderLineCarriesItsFourTaxes)
{
    struct Case
    {
        const char* what;
        double quantity;
        const char* price;
        const char* d1;
        QStringList rates;
        bool border;
        const char* expected;
    };
    const QStringList none = {QString(), QString(), QString(), QString()};
    // The discount is per unit, so the first base is 2 x (10 - 1) = 18. A pair of rates holds the
    // normal zone first and the border second: 18 x 1.16 = 20.88 and 18 x 1.11 = 19.98. A single
    // rate serves both zones. The third tax is charged on the amount with the first: 100 x 1.10 =
    // 110, then 110 x 1.05 = 115.50. A rate that is no number adds nothing.
    for (const Case& c : {
             Case{"two rates, normal zone", 2, "10", "1", {QStringLiteral("16%|11%"), {}, {}, {}}, false, "20.88"},
             Case{"two rates, border zone", 2, "10", "1", {QStringLiteral("16%|11%"), {}, {}, {}}, true, "19.98"},
             Case{"one rate, normal zone", 2, "10", "1", {QStringLiteral("16%"), {}, {}, {}}, false, "20.88"},
             Case{"one rate, border zone", 2, "10", "1", {QStringLiteral("16%"), {}, {}, {}}, true, "20.88"},
             Case{"taxes 3 and 4 on the first two", 1, "100", "0",
                  {QStringLiteral("10%|10%"), {}, QStringLiteral("5%|5%"), {}}, false, "115.50"},
             Case{"half a cent to the even digit", 1, "0.125", "0", none, false, "0.12"},
             Case{"no rate at all", 3, "1.5", "0", {QStringLiteral("abc"), {}, {}, {}}, false, "4.50"},
         }) {
        const Currency amount = importeOrden(c.quantity, *Currency::parse(QString::fromLatin1(c.price)),
                                             *Currency::parse(QString::fromLatin1(c.d1)), Currency(), c.rates,
                                             c.border, 2);
        EXPECT_EQ(amount, *Currency::parse(QString::fromLatin1(c.expected))) << c.what;
    }
    // Only the product's name is kept from a text that goes on with its extras; an empty text
    // stays empty.
    EXPECT_EQ(PrimeraLinea(QStringLiteral("Tacos\n +1 Queso")), QStringLiteral("Tacos"));
    EXPECT_EQ(PrimeraLinea(QString()), QString());
}

TEST(TableServiceKeysTest, KeysRunTheirOptionsCommands)
{
    // Modifiers must match exactly: F2 needs Shift, F1 refuses Ctrl, and an added Ctrl spoils an
    // Alt digit. Qt tells a keypad digit from the top row by KeypadModifier, so Alt+1 runs command
    // 3 only from the keypad. An empty command means that the key does nothing here.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
    } cases[] = {
        {Qt::Key_F1, Qt::NoModifier, "9"},
        {Qt::Key_F9, Qt::NoModifier, "2"},
        {Qt::Key_F2, Qt::ShiftModifier, "1"},
        {Qt::Key_0, Qt::AltModifier | Qt::KeypadModifier, "7"},
        {Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier, "3"},
        {Qt::Key_2, Qt::AltModifier | Qt::KeypadModifier, "4"},
        {Qt::Key_3, Qt::AltModifier | Qt::KeypadModifier, "5"},
        {Qt::Key_4, Qt::AltModifier | Qt::KeypadModifier, "6"},
        {Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier, "8"},
        {Qt::Key_F4, Qt::AltModifier, "10"},
        {Qt::Key_1, Qt::AltModifier, ""},                      // top-row digit
        {Qt::Key_1, Qt::AltModifier | Qt::ControlModifier | Qt::KeypadModifier, ""},
        {Qt::Key_F1, Qt::ControlModifier, ""},
        {Qt::Key_F2, Qt::NoModifier, ""},
        {Qt::Key_F5, Qt::NoModifier, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comandoDeTecla(c.key, c.modifiers), QString::fromLatin1(c.command)) << c.key;
}

// Base of the tests that need accounts: each starts with its own SaleWorld over the test
// database's connection.
class TableServiceStateDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is asked for
        // here before the connection is used.
        if (HasFatalFailure())
            return;
        world = std::make_unique<SaleWorld>(cnn());
    }
    // Opens an account for two people with no customer chosen and gives its key; the tests take a
    // key above 0 as success.
    qint64 open(const QString& table)
    {
        qint64 customer = 0;
        return world->logic.AbrirMesa(table, Mesero, customer, 2, QString());
    }
    // Held by pointer because it needs the connection, which is ready only after the base SetUp
    // has run.
    std::unique_ptr<SaleWorld> world;
};

// A frame holds its account locked while it is up: cancel releases it,
// while a frame closed by its operation leaves the release to it.
TEST_F(TableServiceStateDbTest, ADiscountOrTipFrameHoldsItsAccountUntilItIsCancelled)
{
    const qint64 key = open(QStringLiteral("5"));
    ASSERT_GT(key, 0);
    rulecore::cActions* rules = world->logic.TlvnBLogic();
    // Tells whether this sale logic holds the lock; both names are lowered so that a difference of
    // case does not matter.
    const auto ours = [rules](qint64 sale) {
        return rules->SaleLockedBy(sale).toLower() == rules->holder().toLower();
    };
    DescuentoPropina frame(&world->logic);
    // Key 0 is no account: the call reports failure and the frame stays empty.
    EXPECT_FALSE(frame.bloquear(0));
    EXPECT_EQ(frame.venta(), 0);

    ASSERT_TRUE(frame.bloquear(key));
    EXPECT_EQ(frame.venta(), key);
    EXPECT_TRUE(ours(key));
    frame.liberar();
    EXPECT_EQ(frame.venta(), 0);
    EXPECT_FALSE(ours(key));

    ASSERT_TRUE(frame.bloquear(key));
    // Hands the key back and forgets it without unlocking, so from here on the caller must release
    // the lock.
    EXPECT_EQ(frame.soltarVenta(), key);
    EXPECT_EQ(frame.venta(), 0);
    EXPECT_TRUE(ours(key)) << "closing the panel leaves the lock to the operation";
    frame.liberar();
    EXPECT_TRUE(ours(key)) << "a frame that holds no account releases nothing";
    // The frame no longer knows the key, so the lock has to be released by the sale logic
    // directly.
    world->logic.DesbloquearVenta(key);
    EXPECT_FALSE(ours(key));
}

TEST_F(TableServiceStateDbTest, OpenAccountsOfTheCentreWithTheirFifteenColumns)
{
    const qint64 mine = open(QStringLiteral("5"));
    const qint64 other = open(QStringLiteral("6"));
    ASSERT_TRUE(mine > 0 && other > 0);
    // The total expected below is 100 + 16 + 1 = 117 and the taxes are 16 + 1 = 17.
    // ImporteAdicional comes out as the tip and is not part of the total.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Subtotal = 100, Impuesto1 = 16, Impuesto2 = 1, "
                                             "ImporteAdicional = 10, Notas = 'n' WHERE Sys_PK = ?"),
                              {mine}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CConsumo (Sys_PK, Sys_GUID, Descripcion) VALUES (2, 'CC2', 'Bar')")))
        << cnn().lastErrorText().toStdString();
    // Moving the second account to another centre takes it out of cargarCuentas and makes its
    // table the one that mesasAjenas reports.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET ICConsumo = 2 WHERE Sys_PK = ?"), {other}));

    std::optional<db::Recordset> rows = cargarCuentas(&cnn(), Salon);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 1);
    ASSERT_EQ(rows->FieldCount(), kColumnas);
    // The columns are read by code as well as by name, so the query must keep the order of the
    // codes.
    for (int code = 0; code < kColumnas; ++code)
        EXPECT_EQ(rows->FieldIndex(NombreColumnaCuenta(code)), code) << code;
    rows->MoveFirst();
    EXPECT_EQ(rows->value(ColSysPK).toLongLong(), mine);
    EXPECT_EQ(rows->value(ColMesero).toLongLong(), Mesero);
    EXPECT_EQ(rows->field(ColTotal).asCurrency(), Currency::fromUnits(117));
    EXPECT_EQ(rows->field(ColImpuestos).asCurrency(), Currency::fromUnits(17));
    EXPECT_EQ(rows->field(ColPropina).asCurrency(), Currency::fromUnits(10));

    const std::optional<QStringList> foreign = mesasAjenas(&cnn(), Salon);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(*foreign, QStringList{QStringLiteral("6")});

    // Without the view both functions give no value at all, which lets a caller tell a failed read
    // from a centre with no accounts.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP VIEW qVentasServicioMesa")));
    EXPECT_FALSE(cargarCuentas(&cnn(), Salon));
    EXPECT_FALSE(mesasAjenas(&cnn(), Salon));
}

TEST_F(TableServiceStateDbTest, WaiterOfThePlanIsFoundByItsCode)
{
    // Case is ignored. An unknown or empty code gives 0, and so does one with quotes in it, which
    // is compared as ordinary text.
    EXPECT_EQ(meseroPorCodigo(&cnn(), QStringLiteral("M03")), 3);
    EXPECT_EQ(meseroPorCodigo(&cnn(), QStringLiteral("m03")), 3);
    EXPECT_EQ(meseroPorCodigo(&cnn(), QStringLiteral("M99")), 0);
    EXPECT_EQ(meseroPorCodigo(&cnn(), QStringLiteral("' OR 1=1 --")), 0);
    EXPECT_EQ(meseroPorCodigo(&cnn(), QString()), 0);
    EXPECT_EQ(codigoDeMesero(&cnn(), 2), QStringLiteral("M02"));
    EXPECT_EQ(codigoDeMesero(&cnn(), 0), QString());
    EXPECT_EQ(textoCajaDeCorte(&cnn(), world->cash.currentCutKey()), QStringLiteral("Caja principal"));
}

TEST_F(TableServiceStateDbTest, RenamingAnAccountOntoAnOccupiedTableIsRefused)
{
    const qint64 five = open(QStringLiteral("5"));
    const qint64 six = open(QStringLiteral("6"));
    ASSERT_TRUE(five > 0 && six > 0);
    // A refusal must leave a message in LastErrDescrip and the row as it was, so the table is read
    // back from the database.
    EXPECT_FALSE(world->logic.ActualizarTicket(six, QStringLiteral("5"), Mesero, PublicoGeneral, 3, QString()));
    EXPECT_FALSE(world->logic.LastErrDescrip.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT tlvnMesa FROM Venta WHERE Sys_PK = ?"), {six}).toString(), QStringLiteral("6"));
    // Its own table, other data: allowed; a free table: allowed.
    EXPECT_TRUE(world->logic.ActualizarTicket(six, QStringLiteral("6"), Mesero, PublicoGeneral, 4, QStringLiteral("x")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TlvnPersonas FROM Venta WHERE Sys_PK = ?"), {six}).toInt(), 4);
    EXPECT_TRUE(world->logic.ActualizarTicket(six, QStringLiteral("9"), Mesero, PublicoGeneral, 4, QString()));
    // A closed account (bill printed) still holds its table; a paid one not.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 2 WHERE Sys_PK = ?"), {five}));
    // The account now sits on table 9, so this is a real move and not a rename to its own table.
    EXPECT_FALSE(world->logic.ActualizarTicket(six, QStringLiteral("5"), Mesero, PublicoGeneral, 4, QString()));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 3 WHERE Sys_PK = ?"), {five}));
    EXPECT_TRUE(world->logic.ActualizarTicket(six, QStringLiteral("5"), Mesero, PublicoGeneral, 4, QString()));
    // A key that belongs to no account is refused even though the table is free.
    EXPECT_FALSE(world->logic.ActualizarTicket(99999, QStringLiteral("7"), Mesero, PublicoGeneral, 4, QString()));
}

TEST_F(TableServiceStateDbTest, TwentyTerminalsRenamingOntoOneTableLeaveOneAccountThere)
{
    QList<qint64> accounts;
    // Each terminal gets an account of its own, R0 to R19, opened before the race starts, so that
    // the only thing they compete for is the name X.
    for (int i = 0; i < 20; ++i) {
        accounts << open(QStringLiteral("R%1").arg(i));
        ASSERT_GT(accounts.last(), 0);
    }
    QMutex guard;
    int renamed = 0;
    // Every terminal works with its own connection and its own cAppLogic. The mutex is taken after
    // the rename, because it guards just the counter; holding it earlier would put the terminals
    // in a queue and there would be no race.
    const QStringList failures = database().raceTerminals(20, [&](db::Connection& terminal, int t) {
        pos::cAppLogic logic;
        pos::cAppLogic::Objects objects;
        objects.DataAccess = &terminal;
        logic.SetObjects(objects);
        const bool ok = logic.ActualizarTicket(accounts.at(t), QStringLiteral("X"), Mesero, PublicoGeneral, 2, QString());
        QMutexLocker lock(&guard);
        if (ok)
            ++renamed;
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(renamed, 1);
    // Counted in the table as well, so that a second rename that reported failure but was still
    // written would be noticed.
    EXPECT_EQ(count(QStringLiteral("Venta"), QStringLiteral("tlvnMesa = 'X' AND StatusAdministrativo IN (1, 2)")), 1);
}

} // namespace
