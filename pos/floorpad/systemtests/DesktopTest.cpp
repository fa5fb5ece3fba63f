#include "pos/floorpad/systemtests/Floor.h"
#include "pos/shared/tests/DesktopPerson.h"

#include "framework/settings/NodeVars.h"
#include "framework/widgets/TouchButton.h"

#include <QAbstractItemView>

#include <utility>

namespace {

using system_tests::DesktopPerson;
using system_tests::FloorSystemTest;
using system_tests::OnDesktop;

// The waiter terminal on a workstation with a window manager, touched only
// through the X server: the screen in use stays in front and active after
// every touch and takes what is typed on its keyboards.
class FloorDesktopTest : public OnDesktop<FloorSystemTest>
{
protected:
    // The log-in typed on the docked keyboard, then the first centre: the
    // waiter list in front.
    void logInToTheWaiterList()
    {
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the start"));
        person.touch(QStringLiteral("Text1"), QStringLiteral("frmLogIn"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        person.touch(QStringLiteral("Text2"), QStringLiteral("frmLogIn"));
        person.typeOnKeyboard(QStringLiteral("admin"));
        person.expectInFront(QStringLiteral("frmLogIn"), QStringLiteral("the log-in typed on the keyboard"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("frmLogIn"));
        person.expectInFront(QStringLiteral("frmCConsumo"), QStringLiteral("the log-in"));
        person.touchRow(QStringLiteral("lst"), QStringLiteral("frmCConsumo"));
        person.touch(QStringLiteral("btnOK"), QStringLiteral("frmCConsumo"));
        person.expectInFront(QStringLiteral("frmLstMesero"), QStringLiteral("the centre"));
    }
    // Ana López's number, key by key on the list's pad: her tables in front.
    void identifyAna()
    {
        for (const char* key : {"btnNum_0", "btnNum_9", "btnNum_9", "btnNum_1", "btnNum_10"})
            person.touch(QString::fromLatin1(key), QStringLiteral("frmLstMesero"));
        person.expectInFront(kTables, QStringLiteral("the identification"));
    }
    // "Abrir mesa" with the table typed on the docked keyboard, confirmed.
    void openTyped(const QString& table)
    {
        person.touch(QStringLiteral("BtnAbrirMesa"), kTables);
        person.touch(QStringLiteral("cmbMesa"), kTables);
        person.typeOnKeyboard(table);
        person.expectInFront(kTables, QStringLiteral("the table typed on the keyboard"));
        person.touch(QStringLiteral("btnOK"), kTables);
    }
    const QString kTables = QStringLiteral("frmTableService");
};

TEST_F(FloorDesktopTest, AWaiterIdentifiesOnThePadOpensATableTypedOnTheKeyboardAndOrders)
{
    person.run([this] {
        startOnDesktop(QStringLiteral("Ejemplo/"));
        logInToTheWaiterList();
        identifyAna();
        const QString tables = kTables;
        openTyped(QStringLiteral("S1"));
        person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("the table's opening"));
        person.touchCaption(QStringLiteral("Cerveza"), QStringLiteral("gbProductos"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
        person.expectInFront(tables, QStringLiteral("the order"));
        person.shot(QStringLiteral("mesas"));
        const bool ordered = person.waitFor([this] {
            return count(QStringLiteral("SELECT SUM(d.Cantidad) FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                        "WHERE v.tlvnMesa = 'S1'"))
                   == 1;
        });
        EXPECT_TRUE(ordered) << "the beer of S1 was not stored";
    });
}

// Six orders sent to one table by touch, under the window manager, whose
// title bar leaves the table screen less room than an offscreen screen: the
// screens pass the registry's check as framed, the account's grid shows
// whole rows a finger high, two at least, and the table's account is
// printed and closed by touch.
TEST_F(FloorDesktopTest, SixOrdersSentByTouchAreReadInWholeRowsAndTheAccountIsClosed)
{
    person.run([this] {
        startOnDesktop(QStringLiteral("Ejemplo/"));
        logInToTheWaiterList();
        identifyAna();
        const QString tables = kTables;
        expectFits(tables, QStringLiteral("floorpad"), QStringLiteral("frmTableService"));
        openTyped(QStringLiteral("S2"));
        const QStringList products = {QStringLiteral("Tacos de res"),     QStringLiteral("Enchiladas de pollo"),
                                      QStringLiteral("Refresco de cola"), QStringLiteral("Agua embotellada"),
                                      QStringLiteral("Cerveza"),          QStringLiteral("Tacos de res")};
        for (int i = 0; i < products.size(); ++i) {
            if (i > 0)
                person.touch(QStringLiteral("BtnComandar"), tables);
            person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("the order %1 asked").arg(i + 1));
            if (i == 0)
                expectFits(QStringLiteral("dlgComanda"), QStringLiteral("floorpad"), QStringLiteral("dlgComanda"));
            person.touchCaption(products.at(i), QStringLiteral("gbProductos"));
            person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
            person.expectInFront(tables, QStringLiteral("the order %1 sent").arg(i + 1));
        }
        const auto lines = [this] {
            return count(QStringLiteral("SELECT SUM(d.Cantidad) FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                        "WHERE v.tlvnMesa = 'S2'"));
        };
        person.waitFor([&] { return lines() == 6; });
        EXPECT_EQ(person.gui(lines), 6) << "the six orders of S2 as stored";
        person.touch(QStringLiteral("cmdOrdenes0"), tables);
        expectFits(tables, QStringLiteral("floorpad"), QStringLiteral("frmTableService:seis-ordenes"));
        const auto [height, whole] = person.gui([] {
            const auto* grid = qobject_cast<QAbstractItemView*>(DesktopPerson::shown(QStringLiteral("Grid"),
                                                                                     QStringLiteral("frmTableService")));
            return grid ? std::pair{grid->viewport()->height(), wholeRowsShown(grid)} : std::pair{0, 0};
        });
        EXPECT_EQ(height % (widgets::kTouchSize + 1), 0) << "the grid is " << height << " px high";
        EXPECT_GE(whole, 2) << "the grid is " << height << " px high";
        person.shot(QStringLiteral("seis-ordenes"));
        person.touch(QStringLiteral("BtnCerrarMesa"), tables);
        const bool closed = person.waitFor([this] {
            return count(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S2' AND StatusAdministrativo = 2")) == 1;
        });
        EXPECT_TRUE(closed) << "the account of S2 was not closed";
    });
}

TEST_F(FloorDesktopTest, TheManagerTypesTheWaiterListsMessageInTheConfigurationAndTheListIsInFrontAgain)
{
    person.run([this] {
        // The sample's waiters touching their names: the list shows its
        // options button.
        person.gui([this] {
            startProgram(QStringLiteral("Ejemplo/"));
            killProgram();
            settings::NodeVars node;
            node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"),
                     QStringLiteral("0"));
        });
        startOnDesktop(QStringLiteral("Ejemplo/"));
        logInToTheWaiterList();
        person.touch(QStringLiteral("btnOpciones"), QStringLiteral("frmLstMesero"));
        person.expectInFront(QStringLiteral("frmOpt"), QStringLiteral("the options"));
        person.touchCaption(QStringLiteral("Configuración"), QStringLiteral("frmOpt"));
        person.expectInFront(QStringLiteral("dlgConfig"), QStringLiteral("the configuration"));
        // A box of a modal dialog opens a keyboard of its own.
        person.touch(QStringLiteral("Text"), QStringLiteral("dlgConfig"));
        person.expectInFront(QStringLiteral("dlgTexto"), QStringLiteral("the message box touched"));
        person.shot(QStringLiteral("texto"));
        person.touchCaption(QStringLiteral("Borrar"), QStringLiteral("dlgTexto"));
        person.typeOn(QStringLiteral("kb"), QStringLiteral("dlgTexto"), QStringLiteral("TERRAZA"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgTexto"));
        person.expectInFront(QStringLiteral("dlgConfig"), QStringLiteral("the message typed"));
        EXPECT_EQ(person.textOf(QStringLiteral("Text"), QStringLiteral("dlgConfig")), QStringLiteral("TERRAZA"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgConfig"));
        person.expectInFront(QStringLiteral("frmLstMesero"), QStringLiteral("the configuration accepted"));
        EXPECT_EQ(person.textOf(QStringLiteral("lblMensaje"), QStringLiteral("frmLstMesero")), QStringLiteral("TERRAZA"));
    });
}

} // namespace
