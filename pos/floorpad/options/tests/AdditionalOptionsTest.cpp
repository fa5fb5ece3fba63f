// The waiter terminal's additional options: its switches, the dialog
// time-out and the waiter permissions, as the workstation stores them and
// the terminal's permission check reads them.
#include "pos/floorpad/options/tests/TerminalFixture.h"

#include "pos/floorpad/options/dlgOpcionesAdicionales.h"
#include "pos/floorpad/waiters/WaiterRights.h"

#include "framework/widgets/NumberField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using floorpad::dlgOpcionesAdicionales;

// Object names of the switch boxes, as findChild looks them up. The test of the defaults walks the
// whole list.
const char* const kSwitches[] = {"Check1", "Check2", "Check3", "Check4", "Check5",
                                 "Check6", "Check7", "Check8", "chkQwerty"};
const struct
{
    const char* box;
    const char* action;
    const char* group;
} kPermissions[] = {
    {"ChkCortesia", "Cortesia", "tmCortesia"}, {"chkmas", "Mas", "tmCambiar"},
    {"Chkmenos", "Menos", "tmCambiar"},         {"ChkQuitar", "Quitar", "tmCambiar"},
    {"ChkCambiar", "Cambiar", "tmCambiar"},     {"ChkMover", "Mover", "tmCambiar"},
    {"Chkcancelartodo", "Todo", "tmCambiar"},
};

// Reaches the dialog's boxes by object name and asks the running terminal for a permission, so a
// test can compare what the dialog stores with what the terminal then allows.
class AdditionalOptionsDbTest : public options_test::TerminalDbTest
{
protected:
    QCheckBox* box(QDialog& d, const char* name)
    {
        // A name that finds no box is reported here, before the caller uses the pointer.
        auto* found = d.findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A waiter's permission as the terminal checks it.
    bool mayDo(qint64 waiter, const char* action, const char* group)
    {
        // The permission check takes no waiter, it goes by the one identified on the terminal, so
        // the waiter is switched first. That waiter stays identified after the call.
        identify(waiter);
        return terminal->waiters().VerificarPermisoMesero(QString::fromLatin1(action), QString::fromLatin1(group), false);
    }
};

// Opens the dialog with nothing changed, compares what it shows with the defaults, then accepts it
// untouched and checks that these defaults are written out as explicit settings.
TEST_F(AdditionalOptionsDbTest, AFreshWorkstationShowsTheDefaultsAndAcceptingLetsEveryWaiterDoEverything)
{
    atTheWaiterList();
    dlgOpcionesAdicionales d(*store);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Opciones adicionales"));
    EXPECT_EQ(d.sTab()->tabText(0), QStringLiteral("Opciones"));
    EXPECT_EQ(d.sTab()->tabText(1), QStringLiteral("Permisos"));
    // The keyboard on screen, and the order's details under each line
    // (the order entry's own default), are on; nothing else.
    for (const char* name : kSwitches) {
        SCOPED_TRACE(name);
        const bool on = QLatin1String(name) == QLatin1String("Check5") || QLatin1String(name) == QLatin1String("Check4");
        EXPECT_EQ(box(d, name)->isChecked(), on);
    }
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lbl_Check7"))->text(), QStringLiteral("No comandar a mesas de otros meseros"));
    EXPECT_EQ(d.ctrlDlgClose()->Value(), 45);
    EXPECT_EQ(d.ctrlDlgClose()->Caption(), QStringLiteral("Tiempo en segundos para cerrar diálogos automáticamente:"));
    for (const auto& p : kPermissions)
        EXPECT_FALSE(box(d, p.box)->isChecked()) << p.box;
    EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("lblPermisos"))
                    ->text()
                    .startsWith(QStringLiteral("Marque los permisos  a los que sólo el capitán de meseros")));

    click(d, "OKButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    for (const auto& p : kPermissions) {
        SCOPED_TRACE(p.box);
        // The permission boxes work in reverse: an unchecked box stores "1", which lets all
        // waiters do the action, and a checked one stores "-1", which leaves it to captains.
        EXPECT_EQ(setting("POSVAR", (QByteArray(p.group) + p.action).constData()), QStringLiteral("1"));
        // Waiter 2 is no captain and waiter 1 is one; with "1" stored both pass.
        EXPECT_TRUE(mayDo(2, p.action, p.group));
        EXPECT_TRUE(mayDo(1, p.action, p.group));
    }
    // Check7 was shown off and yet stores "1", because the box forbids what the setting allows.
    EXPECT_EQ(setting("NodeVars", "_TM_ComandarMesasOtros"), QStringLiteral("1"));
    EXPECT_EQ(setting("POSVAR", "cMostrarTeclado"), QStringLiteral("1"));
    EXPECT_EQ(setting("POSVAR", "cCantidadAuto"), QStringLiteral("0"));
    EXPECT_EQ(setting("POSVAR", "dialogtimeout"), QStringLiteral("45"));
}

// Checks one box of the seven and accepts, then asks for each permission as a plain waiter and as
// a captain. The untouched boxes must not be drawn along by the checked one, though most share its
// group "tmCambiar".
TEST_F(AdditionalOptionsDbTest, APermissionCheckedIsForCaptainsOnlyAndTheOthersStayForEveryWaiter)
{
    atTheWaiterList();
    {
        dlgOpcionesAdicionales d(*store);
        box(d, "Chkcancelartodo")->setChecked(true);
        click(d, "OKButton");
    }
    EXPECT_EQ(setting("POSVAR", "tmCambiarTodo"), QStringLiteral("-1"));
    for (const auto& p : kPermissions) {
        SCOPED_TRACE(p.box);
        const bool captainsOnly = QLatin1String(p.box) == QLatin1String("Chkcancelartodo");
        // The checked permission holds "-1", compared above, so the "1" is expected of the others
        // only.
        if (!captainsOnly) {
            EXPECT_EQ(setting("POSVAR", (QByteArray(p.group) + p.action).constData()), QStringLiteral("1"));
        }
        // Ana is no captain, Juan is.
        EXPECT_EQ(mayDo(2, p.action, p.group), !captainsOnly);
        EXPECT_TRUE(mayDo(1, p.action, p.group));
    }
    // Read back as stored.
    dlgOpcionesAdicionales again(*store);
    for (const auto& p : kPermissions)
        EXPECT_EQ(box(again, p.box)->isChecked(), QLatin1String(p.box) == QLatin1String("Chkcancelartodo")) << p.box;
}

// Runs each switch through on and off, reading the stored text and then a second dialog, so that
// writing and reading are both tested against the same table.
TEST_F(AdditionalOptionsDbTest, EachSwitchStoresOneOrZeroAndTheOtherWaitersTablesSwitchTheOtherWayRound)
{
    atTheWaiterList();
    // The last two columns are the texts stored for a checked and an unchecked box. Check7 is the
    // one row where they are "0" and "1" instead of "1" and "0".
    const struct
    {
        const char* box;
        const char* section;
        const char* key;
        const char* checked;
        const char* unchecked;
    } cases[] = {
        {"Check1", "POSVAR", "cCantidadAuto", "1", "0"},     {"Check2", "POSVAR", "cNoMostrarPrecio", "1", "0"},
        {"Check3", "POSVAR", "cDetalleOrden", "1", "0"},     {"Check4", "POSVAR", "cDetalleComanda", "1", "0"},
        {"Check5", "POSVAR", "cMostrarTeclado", "1", "0"},   {"Check6", "POSVAR", "cSoloCadenaLibre", "1", "0"},
        {"Check7", "NodeVars", "_TM_ComandarMesasOtros", "0", "1"}, {"Check8", "POSVAR", "cIndicaciones", "1", "0"},
        {"chkQwerty", "NodeVars", "QwertyMode", "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // On comes first, so the second pass has to overwrite a stored on value and cannot succeed
        // just because the switch was off by default.
        for (const bool on : {true, false}) {
            {
                dlgOpcionesAdicionales d(*store);
                box(d, c.box)->setChecked(on);
                click(d, "OKButton");
            }
            EXPECT_EQ(setting(c.section, c.key), QString::fromLatin1(on ? c.checked : c.unchecked));
            // A new dialog takes its state from the store, not from the widgets of the one just
            // accepted.
            dlgOpcionesAdicionales again(*store);
            EXPECT_EQ(box(again, c.box)->isChecked(), on);
        }
    }
    // Stored by another program: "-1" is on whatever its sign; the one key
    // is read whatever its letter case; a text that is no number is off.
    ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("POSVAR"), QStringLiteral("cindicaciones"), QStringLiteral("-1")));
    // Replaces the "0" the loop left with a text that cannot be read as a number.
    ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("POSVAR"), QStringLiteral("cCantidadAuto"), QStringLiteral("sí")));
    ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("NodeVars"), QStringLiteral("_TM_ComandarMesasOtros"),
                           QStringLiteral("-1")));
    dlgOpcionesAdicionales stored(*store);
    EXPECT_TRUE(box(stored, "Check8")->isChecked());
    EXPECT_FALSE(box(stored, "Check1")->isChecked());
    // "-1" allows orders on other waiters' tables just as "1" does, so the reversed box shows
    // unchecked.
    EXPECT_FALSE(box(stored, "Check7")->isChecked());
}

// Types each time into the field and accepts. A refused time must hold back the other settings
// too, and an accepted one is stored as a whole number.
TEST_F(AdditionalOptionsDbTest, ABadTimeIsRefusedAndSavesNothingAndAFractionRoundsToTheEvenNeighbour)
{
    atTheWaiterList();
    const struct
    {
        // Halves go to the even neighbour, so 30.5 gives 30 and 31.5 gives 32, while 12.4 simply
        // rounds down to 12. Zero is accepted; -5 and 40000 are refused.
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {{"-5", nullptr}, {"40000", nullptr}, {"30.5", "30"}, {"31.5", "32"}, {"0", "0"}, {"12.4", "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each round starts from the same two values, so a setting left alone can be told from one
        // saved by the round before.
        ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout"), QStringLiteral("45")));
        ASSERT_TRUE(store->Set(options_test::App, QStringLiteral("POSVAR"), QStringLiteral("cDetalleOrden"), QStringLiteral("0")));
        dlgOpcionesAdicionales d(*store);
        d.show();
        // Changes a second setting as a witness: "0" afterwards means nothing was saved, "1" that
        // the whole dialog was.
        box(d, "Check3")->setChecked(true);
        QLineEdit* editor = d.ctrlDlgClose()->editor();
        // Without this the typed digits would join the 45 already in the field.
        editor->clear();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        if (!c.stored) {
            messages.expectMessage(ui::Answer::Ok,
                                   QStringLiteral("Valor incorrecto en variable tiempo en segundos para cerrar diálogos."));
        }
        click(d, "OKButton");
        if (!c.stored) {
            EXPECT_TRUE(messages.allConsumed());
            EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);
            // A refused time leaves the dialog open for correction, which is why it has to be
            // cancelled below.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(setting("POSVAR", "dialogtimeout"), QStringLiteral("45"));
            EXPECT_EQ(setting("POSVAR", "cDetalleOrden"), QStringLiteral("0"));
            click(d, "CancelButton");
        } else {
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(setting("POSVAR", "dialogtimeout"), QString::fromLatin1(c.stored));
            EXPECT_EQ(setting("POSVAR", "cDetalleOrden"), QStringLiteral("1"));
        }
    }
    // "&Cancelar" stores nothing.
    ASSERT_EQ(setting("POSVAR", "cNoMostrarPrecio"), QStringLiteral("0"));
    dlgOpcionesAdicionales d(*store);
    box(d, "Check2")->setChecked(true);
    d.ctrlDlgClose()->setValue(20);
    click(d, "CancelButton");
    EXPECT_EQ(setting("POSVAR", "cNoMostrarPrecio"), QStringLiteral("0"));
    // The "12" comes from the last row of the table, typed as 12.4; the cancelled 20 never reached
    // the store.
    EXPECT_EQ(setting("POSVAR", "dialogtimeout"), QStringLiteral("12"));
}

} // namespace
