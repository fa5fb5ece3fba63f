// The contact desk's screens on a touch screen: the desk filling a window
// of the screen's size on each tab, and the agent picker; each fits with
// controls a finger can hit and texts shown whole. Pictures in
// screens/contactdeck/ of the build folder.
#include "crm/contactdeck/tests/DeskFixture.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/widgets/TouchStyle.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

using contactdeck::ctrDnContacts;

// Every screen of the library.
const QStringList kScreens = {"ctrDnContacts", "dlgSelAgente", "dlgNuevoPros", "dlgTools", "dlgDirMail", "dlgQueH",
                               "dlgAgendarContacto", "dlgCorregir"};

// Every window goes through the same checks: it lies inside the available screen, screenFaults and
// reachFaults report nothing, and a picture is written. The desk itself is stretched to the screen
// first; dialogs are measured at the size they open with, from inside the handler that answers
// them.
class ContactDeskScreensDbTest : public DeskFixture
{
protected:
    // The look of the programs that show the desk.
    void SetUp() override
    {
        // Installed ahead of the base set-up, so that the style is already in force when a test
        // builds and measures its desk.
        widgets::installTouchStyle();
        DeskFixture::SetUp();
    }
    // The desk over the whole screen, frame included.
    static void fillScreen(ctrDnContacts& d)
    {
        // The available geometry leaves out what the system reserves, such as a task bar.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = d.frameGeometry();
        const QRect inner = d.geometry();
        // setGeometry places the inside of a window without its frame, so the screen's rectangle
        // is first shrunk by the frame's margins. With a frame top at 0 and an inner top at 30,
        // the top moves down by 30; with right edges at 807 and 799, the right one moves in by 8.
        d.setGeometry(available.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                         inner.right() - frame.right(), inner.bottom() - frame.bottom()));
    }
    // A dialog that lies on the screen whole, fits it and is pictured,
    // then closed with its button of that name.
    static ScriptedDialogs::Handler fits(const char* screen, const char* close)
    {
        // The handler runs after fits() has returned and keeps only the two pointers, so both
        // names must outlive it, as string literals do.
        return [screen, close](QDialog& dialog) {
            measure(&dialog, screen);
            // The click ends the dialog, so the result handed back is the one its own button set.
            // The name must be that of a push button inside the dialog.
            dialog.findChild<QPushButton*>(QLatin1String(close))->click();
            return dialog.result();
        };
    }
    // All four checks are EXPECTs: a window that fails one still goes through the rest and is
    // still pictured. The screen's name serves both as failure text and as name of the picture, so
    // each call needs a name of its own.
    static void measure(QWidget* window, const char* screen)
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(window->frameGeometry())) << screen;
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the faults found.
        EXPECT_EQ(testing_support::screenFaults(window), QStringList{}) << screen;
        EXPECT_EQ(testing_support::reachFaults(window), QStringList{}) << screen;
        // An empty return counts as a picture that was not written.
        EXPECT_FALSE(testing_support::writeScreenPicture(window, QStringLiteral(SUITE_SCREENS_DIR),
                                                         QStringLiteral("contactdeck"), QLatin1String(screen))
                         .isEmpty());
    }
};

TEST_F(ContactDeskScreensDbTest, EveryScreenOfTheLibraryIsRegistered)
{
    // A screen added to crm/contactdeck must also be named in kScreens, or it is reported here.
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), {QStringLiteral("crm/contactdeck")},
                                                   kScreens, 1),
              QStringList{});
}

TEST_F(ContactDeskScreensDbTest, TheDeskFitsTheScreenOnEveryTab)
{
    ctrDnContacts& d = setUp(1, true);
    fillScreen(d);
    // Each tab from 0 to 4 comes once and is shown before it is measured. Its number goes into the
    // picture's name, so the five pictures do not overwrite one another.
    for (int t : {2, 0, 1, 3, 4}) {
        tapTab(t);
        // Names the tab in the failures that follow; without it, a fault would not tell which of
        // the five rounds it came from.
        SCOPED_TRACE(t);
        EXPECT_EQ(testing_support::screenFaults(&d), QStringList{});
        EXPECT_EQ(testing_support::reachFaults(&d), QStringList{});
        EXPECT_FALSE(testing_support::writeScreenPicture(&d, QStringLiteral(SUITE_SCREENS_DIR), QStringLiteral("contactdeck"),
                                                         QStringLiteral("ctrDnContacts-tab%1").arg(t))
                         .isEmpty());
    }
}

TEST_F(ContactDeskScreensDbTest, TheAgentPickerFitsTheScreen)
{
    ctrDnContacts& d = setUp(1, true);
    // The handler is queued before ShSelAgente is called, because that call returns only after the
    // picker has been closed.
    dialogs.expectDialog(QStringLiteral("dlgSelAgente"), [](QDialog& dialog) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(dialog.frameGeometry()));
        EXPECT_EQ(testing_support::screenFaults(&dialog), QStringList{});
        EXPECT_EQ(testing_support::reachFaults(&dialog), QStringList{});
        EXPECT_FALSE(testing_support::writeScreenPicture(&dialog, QStringLiteral(SUITE_SCREENS_DIR),
                                                         QStringLiteral("contactdeck"), QStringLiteral("dlgSelAgente"))
                         .isEmpty());
        dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        return dialog.result();
    });
    // Closing the picker with Command2 chooses nobody, which the desk reports as 0.
    EXPECT_EQ(d.ShSelAgente(), 0);
}

TEST_F(ContactDeskScreensDbTest, TheNewProspectAndTheToolsFitTheScreen)
{
    fillScreen(setUp(1, true));
    tapTab(0);
    // Queued before the click: the click opens the dialog and comes back only once the handler has
    // measured and closed it.
    dialogs.expectDialog(QStringLiteral("dlgNuevoPros"), fits("dlgNuevoPros", "cmdCancel"));
    desk->findChild<QPushButton*>(QStringLiteral("cmdNuevo"))->click();
    tapTab(1);
    dialogs.expectDialog(QStringLiteral("dlgTools"), fits("dlgTools", "cmdCerrar"));
    desk->findChild<QPushButton*>(QStringLiteral("cmdHerramientas"))->click();
    // Catches a button that opened nothing, since its handler would still be waiting and no other
    // check would have failed.
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(ContactDeskScreensDbTest, TheAddressPickerFitsTheScreen)
{
    // The three rows go in before setUp, so the desk finds them when it reads its lists. The
    // longest address has 38 characters, which puts the check for cut texts to work.
    run("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID, EMail, EMail2, MSN) VALUES (901, 'P901', "
        "'Eva', 'Sol', 'SOL EVA', 'eva.sol.martinez@hotelsolyplaya.com.mx', 'reservaciones@hotelsolyplaya.com.mx', "
        "'eva@x.mx')");
    run("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1, EMail) VALUES (901, 'O901', 'Hotel Sol', '1', "
        "'ventas@hotelsolyplaya.com.mx')");
    // Ties person 901 and organization 901 together, so the picker has the addresses of both at
    // hand. The agent is 1, the one the desk is set up for.
    run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, IOrganizacion, IContacto, IEjecutivo, UF_Status1) "
        "VALUES (901, 'GY901', 'Terminal', 17, 901, 901, 1, 2)");
    fillScreen(setUp(1, true));
    tapTab(1);
    contactdeck::DeskList* projects = list(ctrDnContacts::Proyectos);
    // An ASSERT, as the selection of row 0 below makes sense only if the project was listed.
    ASSERT_EQ(projects->count(), 1);
    projects->selectRow(0);
    dialogs.expectDialog(QStringLiteral("dlgDirMail"), [](QDialog& dialog) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(dialog.frameGeometry()));
        EXPECT_EQ(testing_support::screenFaults(&dialog), QStringList{});
        EXPECT_EQ(testing_support::reachFaults(&dialog), QStringList{});
        EXPECT_FALSE(testing_support::writeScreenPicture(&dialog, QStringLiteral(SUITE_SCREENS_DIR),
                                                         QStringLiteral("contactdeck"), QStringLiteral("dlgDirMail"))
                         .isEmpty());
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return dialog.result();
    });
    desk->findChild<QPushButton*>(QStringLiteral("cmdCorreo"))->click();
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(ContactDeskScreensDbTest, TheCallPanelAndWhatFollowsACallFitTheScreen)
{
    // Belongs to agent 1, like the desk below, so that it is listed among the prospects.
    run("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Telefono, uf_Tipo, uf_IEjecutivo, uf_Status) VALUES "
        "('W1', 'Rosa Gil', '9611234567', 1, 1, 0)");
    fillScreen(setUp(1, true));
    tapTab(0);
    touchRow(ctrDnContacts::Prospectos, list(ctrDnContacts::Prospectos)->rows()->row(0).key);
    // Sends a real mouse click, which a disabled button ignores, whereas the handlers above call
    // click() directly.
    const auto tap = [this](const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); };
    tap("cmdLlamar");
    // The panel has three stages, each reached only from the one before: calling, the results
    // after cmdContesta, the summary after cmdCallCon_6. Each is pictured before the next tap
    // replaces it.
    measure(desk.get(), "ctrDnContacts-llamando");
    tap("cmdContesta");
    measure(desk.get(), "ctrDnContacts-resultado");
    tap("cmdCallCon_6");
    measure(desk.get(), "ctrDnContacts-resumen");
    // Option1 asks for the next contact to be scheduled, which is why dlgAgendarContacto is the
    // next dialog queued.
    dialogs.expectDialog(QStringLiteral("dlgQueH"), [](QDialog& d) {
        measure(&d, "dlgQueH");
        d.findChild<QRadioButton*>(QStringLiteral("Option1"))->click();
        d.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        return d.result();
    });
    // The single tap on cmdOkCall opens the question and then the scheduling, so both handlers
    // must be waiting by then. Only one dlgQueH is queued: cancelling the scheduling is not
    // expected to bring the question back.
    dialogs.expectDialog(QStringLiteral("dlgAgendarContacto"), fits("dlgAgendarContacto", "cmdCancel"));
    tap("cmdOkCall");
    // No row is touched again, so the correction relies on the prospect's selection having
    // outlived the call.
    dialogs.expectDialog(QStringLiteral("dlgCorregir"), fits("dlgCorregir", "cmdCancel"));
    tap("cmdCorregir");
    EXPECT_TRUE(dialogs.allConsumed()) << dialogs.dialogsSeen().join(u'/').toStdString();
}

} // namespace
