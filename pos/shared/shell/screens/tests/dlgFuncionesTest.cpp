/*
 * Checks the list of program functions, from registering a command on the main window to the name
 * that ShowFunctionList gives back. The fixture registers one system command and two script
 * commands, and the dialog builds its rows from that collection. Cases that open the dialog
 * through the main window queue a handler beforehand, which plays the user while ShowFunctionList
 * runs.
 */
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/screens/dlgFunciones.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/TouchButton.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class dlgFuncionesTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        // The main window has to exist before MainForm is asked for it, and the commands are kept
        // by that window.
        app.CreateMainWindow();
        main = app.MainForm();
        main->AddSysCommand(QStringLiteral("SALIR"), QStringLiteral("Salir"), QStringLiteral("Termina el programa"),
                            true, 255);
        main->AddUserCommand(QStringLiteral("PROMO"), QStringLiteral("Promoción"), QStringLiteral("Aplica la promoción"),
                             QStringLiteral("fnPromo"), false, 0xFF0000);
        // Trimmed and without regard to case, " promo " is the same name as "PROMO". The tests
        // find two rows, and the second still has the tag "fnPromo": the first registration wins
        // and the repeated one is dropped.
        main->AddUserCommand(QStringLiteral(" promo "), QStringLiteral("Otra"), QString(), QStringLiteral("fnOtra"),
                             true, 0);
    }

    // The point is in viewport coordinates, so it must be clicked on list->viewport().
    static QPoint rowCenter(QTreeWidget* list, int row)
    {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
    static void press(QDialog& d, const char* name)
    {
        QTest::mouseClick(d.findChild<widgets::TouchButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }

    pos::PosApplication app;
    // Belongs to app; set by SetUp and not deleted here.
    pos::frmMain* main = nullptr;
};

TEST_F(dlgFuncionesTest, RowsAreKeyedAndTaggedAndDrawnAsRegistered)
{
    pos::dlgFunciones d(main->Commands());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Lista de funciones del programa"));
    QTreeWidget* list = d.lvwFunc();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* system = list->topLevelItem(0);
    // The key is the command's name behind "K_". The tag is "SYSTEM" for a system command and the
    // script function's name for a user command.
    EXPECT_EQ(system->data(0, pos::dlgFunciones::KeyRole).toString(), QStringLiteral("K_SALIR"));
    EXPECT_EQ(system->data(0, pos::dlgFunciones::TagRole).toString(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(system->text(1), QStringLiteral("Salir"));
    EXPECT_EQ(system->text(2), QStringLiteral("Termina el programa"));
    EXPECT_TRUE(system->font(0).bold());
    EXPECT_TRUE(system->font(1).bold());
    EXPECT_FALSE(system->font(2).bold());
    // The registered colour holds red in its lowest byte and blue in its third: 255 becomes (255,
    // 0, 0), and 0xFF0000 becomes (0, 0, 255) in the script row below.
    EXPECT_EQ(system->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(system->foreground(1).color(), QColor(255, 0, 0));
    const QTreeWidgetItem* script = list->topLevelItem(1);
    EXPECT_EQ(script->data(0, pos::dlgFunciones::TagRole).toString(), QStringLiteral("fnPromo"));
    EXPECT_FALSE(script->font(0).bold());
    EXPECT_EQ(script->foreground(0).color(), QColor(0, 0, 255));
}

TEST_F(dlgFuncionesTest, TheChosenCommandComesBackAndAcceptWithoutARowAsks)
{
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un comando de la lista"));
    ScriptedDialogs dialogs;
    QString tag;
    dialogs.expectDialog(QStringLiteral("dlgFunciones"), [&tag](QDialog& d) {
        // No row is chosen yet, so accepting shows the queued message and must leave the dialog
        // open for the second try.
        press(d, "cmdOk");
        EXPECT_TRUE(d.isVisible());
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwFunc"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 1));
        press(d, "cmdOk");
        // Read inside the handler, while the dialog certainly exists. The cast relies on the
        // handler being queued for "dlgFunciones".
        tag = static_cast<pos::dlgFunciones&>(d).JSFunction;
        return d.result();
    });
    EXPECT_EQ(main->ShowFunctionList(), QStringLiteral("PROMO"));
    EXPECT_EQ(tag, QStringLiteral("fnPromo"));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::None);
}

TEST_F(dlgFuncionesTest, ADoubleClickAcceptsAndCancelOrTheCloseBoxGiveNothing)
{
    const struct {
        const char* name;
        ScriptedDialogs::Handler handler;
        const char* expected;
    } cases[] = {
        {"double click",
         [](QDialog& d) {
             auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwFunc"));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 0));
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 0));
             return d.result();
         },
         "SALIR"},
        {"cancel",
         [](QDialog& d) {
             auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwFunc"));
             // A row is chosen before cancelling, so the empty answer comes from the cancel button
             // and not from a missing selection.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCenter(list, 0));
             press(d, "CmdCancel");
             return d.result();
         },
         ""},
        {"close box",
         [](QDialog& d) {
             // Closing the box picks nothing, and the handler reports the rejection itself.
             d.close();
             return int(QDialog::Rejected);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgFunciones"), c.handler);
        EXPECT_EQ(main->ShowFunctionList(), QString::fromLatin1(c.expected));
    }
}

} // namespace
