#include "pos/floorpad/systemtests/Floor.h"
#include "pos/shared/tests/DesktopPerson.h"

#include "framework/settings/NodeVars.h"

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
};

TEST_F(FloorDesktopTest, AWaiterIdentifiesOnThePadOpensATableTypedOnTheKeyboardAndOrders)
{
    person.run([this] {
        startOnDesktop(QStringLiteral("Ejemplo/"));
        logInToTheWaiterList();
        // Ana López's number, key by key on the list's pad.
        for (const char* key : {"btnNum_0", "btnNum_9", "btnNum_9", "btnNum_1", "btnNum_10"})
            person.touch(QString::fromLatin1(key), QStringLiteral("frmLstMesero"));
        const QString tables = QStringLiteral("frmTableService");
        person.expectInFront(tables, QStringLiteral("the identification"));

        person.touch(QStringLiteral("BtnAbrirMesa"), tables);
        person.touch(QStringLiteral("cmbMesa"), tables);
        person.typeOnKeyboard(QStringLiteral("S1"));
        person.expectInFront(tables, QStringLiteral("the table typed on the keyboard"));
        person.touch(QStringLiteral("btnOK"), tables);
        person.expectInFront(QStringLiteral("dlgComanda"), QStringLiteral("the table's opening"));
        person.touchCaption(QStringLiteral("Cerveza"), QStringLiteral("gbProductos"));
        person.touch(QStringLiteral("cmdAceptar"), QStringLiteral("dlgComanda"));
        person.expectInFront(tables, QStringLiteral("the order"));
        person.shot(QStringLiteral("mesas"));
        const bool ordered = person.waitFor([this] {
            return count(QStringLiteral("SELECT COUNT(*) FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                        "WHERE v.tlvnMesa = 'S1'"))
                   == 1;
        });
        EXPECT_TRUE(ordered) << "the beer of S1 was not stored";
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
