/*
 * Drives the start-up of the program from a command line and checks which forms are left on
 * screen. A case first writes the connection file and replaces any hook it needs, because start
 * runs the whole sequence: choosing a connection, opening it, loading the script host and logging
 * in. A command line of three parts, connection, user and password, can pass through without a
 * form; a case stops that path at some point and looks at what remains. loadConfigCount tells a
 * completed log-in (1) from a path that stopped earlier (0), and quits counts the requests to end
 * the program.
 */
#include "pos/shared/tests/PosTestSupport.h"

#include "pos/shared/shell/screens/dlgCnn.h"
#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/vqruntime/Folders.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

// Reaches the chooser's widgets by object name, asking chooser() again on each call instead of
// keeping a pointer. The list helpers dereference that result, so a test in which the chooser may
// be absent has to check chooser() for null before using them.
class StartupDbTest : public pos_test::PosAppDbTest
{
protected:
    QTreeWidget* list() const { return child<QTreeWidget>(*chooser(), "lvw"); }
    widgets::TouchButton* button(QWidget* form, const char* name) const
    {
        return child<widgets::TouchButton>(*form, name);
    }
    // Only column 0 is read, from top to bottom, so a comparison with this list checks the order
    // of the entries as well as their text.
    QStringList listed() const
    {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            texts << list()->topLevelItem(i)->text(0);
        return texts;
    }
};

TEST_F(StartupDbTest, TheCommandLineConnectsAndLogsInWithoutShowingTheForms)
{
    // The wanted entry is the second one, so taking the first would fail. The command line says
    // "CAJA" and the entry "Caja": the match ignores case, and gConnectionName keeps the spelling
    // of the entry.
    writeConnections({QStringLiteral("Otra caja"), QStringLiteral("Caja")});
    start(QStringLiteral("/CAJA/admin/admin"));
    EXPECT_TRUE(app->MainForm()->isVisible());
    EXPECT_EQ(app->gConnectionName(), QStringLiteral("Caja"));
    EXPECT_FALSE(logInShown());
    EXPECT_EQ(app->loadConfigCount(), 1);
    ASSERT_NE(app->gUM()->CurrentUser(), nullptr);
    EXPECT_EQ(app->gUM()->CurrentUser()->UserName(), QStringLiteral("admin"));
    EXPECT_NE(app->gLogger(), nullptr);
    EXPECT_TRUE(app->MainForm()->statusBar()->currentMessage().contains(QStringLiteral("Administrador")));
    // A chooser that was never made and one that is hidden are both accepted; what counts is that
    // the user does not see it.
    EXPECT_TRUE(chooser() == nullptr || !chooser()->isVisible());
    EXPECT_EQ(quits, 0);
}

TEST_F(StartupDbTest, ANameThatMatchesNoEntryOrOnlyOnePartWaitsForTheUser)
{
    writeConnections({QStringLiteral("Caja"), QStringLiteral("Barra")}, QStringLiteral("Caja"));
    // "Caja" names an existing entry but has only one part, while "/Nadie/admin/admin" has all
    // three parts but names no entry. Both must end with the chooser open and nothing loaded.
    for (const char* line : {"Caja", "/Nadie/admin/admin"}) {
        SCOPED_TRACE(line);
        start(QString::fromUtf8(line));
        ASSERT_NE(chooser(), nullptr);
        EXPECT_TRUE(chooser()->isVisible());
        // The default mark is part of the displayed text only. It does not steer the selection
        // either: "Caja" is the default here, yet "Barra" ends up selected.
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("Caja - [Predeterminada]"), QStringLiteral("Barra")}));
        // Every entry is selected as it is listed: the last one stays so.
        ASSERT_EQ(list()->selectedItems().size(), 1);
        EXPECT_EQ(list()->selectedItems().first()->text(0), QStringLiteral("Barra"));
        EXPECT_TRUE(button(chooser(), "cmdConnect")->isEnabled());
        EXPECT_FALSE(child<QLabel>(*chooser(), "Label3")->isVisible());
        EXPECT_FALSE(logInShown());
        EXPECT_EQ(app->loadConfigCount(), 0);
    }
}

TEST_F(StartupDbTest, ADoubleClickConnectsAndTheLogInFormWaits)
{
    writeConnections({QStringLiteral("Caja"), QStringLiteral("Barra")});
    start(QString());
    QTreeWidgetItem* caja = list()->topLevelItem(0);
    // visualItemRect answers in viewport coordinates, which is why the clicks go to viewport() and
    // not to the tree widget itself.
    const QPoint where = list()->visualItemRect(caja).center();
    // The single click comes first so that the row is already the pressed one, as with a real
    // mouse. An item view treats a double click on a row that was not pressed before as a plain
    // press.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, where);
    EXPECT_EQ(app->gConnectionName(), QStringLiteral("Caja"));
    ASSERT_TRUE(logInShown());
    EXPECT_EQ(logIn()->windowTitle(), QStringLiteral("Acceso al sistema"));
    EXPECT_TRUE(child<QLineEdit>(*logIn(), "Text1")->text().isEmpty());
    EXPECT_FALSE(chooser() && chooser()->isVisible());
    // The data connection and the report connection are both open while the log-in form still
    // waits, so opening them does not depend on a user.
    EXPECT_TRUE(app->DataAccess()->isOpen());
    EXPECT_TRUE(app->gReportCnn()->isOpen());
}

TEST_F(StartupDbTest, WithNoEntriesOnlyExitWorksAndItAsksFirst)
{
    // The command line is complete, but this case has written no entries for it to match, so the
    // chooser appears with its label in place of the list.
    start(QStringLiteral("/Caja/admin/admin"));
    ASSERT_NE(chooser(), nullptr);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(child<QLabel>(*chooser(), "Label3")->isVisible());
    EXPECT_FALSE(button(chooser(), "cmdConnect")->isEnabled());
    // A disabled widget ignores mouse clicks, so this one must lead nowhere.
    QTest::mouseClick(button(chooser(), "cmdConnect"), Qt::LeftButton);
    EXPECT_FALSE(logInShown());

    // The close box does nothing.
    EXPECT_FALSE(chooser()->close());
    EXPECT_TRUE(chooser()->isVisible());
    {
        // The question is asked inside the click, so the answer has to be queued before it. Each
        // answer has its own scope, which ends the first script before the second begins.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea salir del programa?"));
        QTest::mouseClick(button(chooser(), "cmdCancel"), Qt::LeftButton);
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Question);
    }
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(quits, 0);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea salir del programa?"));
        QTest::mouseClick(button(chooser(), "cmdCancel"), Qt::LeftButton);
    }
    EXPECT_EQ(quits, 1);
}

TEST_F(StartupDbTest, AHandEditedFileIsExplainedAndListsNothing)
{
    writeConnections({QStringLiteral("Caja")});
    QFile file(connectionFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // If the name were not readable in the file, the replacement below would change nothing and
    // the test would prove nothing.
    ASSERT_TRUE(text.contains("Caja"));
    text.replace("Caja", "Cajb");
    ASSERT_TRUE(testing_support::writeFile(connectionFile(), text));

    ScriptedMessages messages;
    // Queued before start, because the file is read, and the message shown, while start runs.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("(No se encontró ninguna contraseña en el archivo)\r\n"
                                                          "Este error ocurre si el archivo xml ha sido modificado "
                                                          "manualmente"));
    // The command line uses the edited name "Cajb", so a mere mismatch of names cannot be the
    // reason that nothing connects.
    start(QStringLiteral("/Cajb/admin/admin"));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::None);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_FALSE(logInShown());
}

TEST_F(StartupDbTest, AProtectedFileAsksForTheAdministratorPasswordUntilItIsRight)
{
    // The empty second argument leaves the file without a default entry, which is why the list
    // shows plain "Caja" at the end. The third one is the password that protects the file.
    writeConnections({QStringLiteral("Caja")}, {}, QStringLiteral("s3creto"));
    const QString refused =
        QStringLiteral("La contraseña no es válida u ocurrió un error al recuperar información del archivo de conexiones");
    ScriptedMessages messages;
    // The first refusal belongs to start itself, before anything has been typed; the panel that
    // asks for the password is shown after it.
    messages.expectMessage(ui::Answer::Ok, refused);
    start(QString());
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
    auto* listPanel = child<widgets::FramedPanel>(*chooser(), "eR");
    auto* passwordPanel = child<widgets::FramedPanel>(*chooser(), "eR2");
    EXPECT_FALSE(listPanel->isVisible());
    EXPECT_TRUE(passwordPanel->isVisible());
    auto* password = child<QLineEdit>(*chooser(), "txtPWD");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The touch keyboard has to type into the password box as soon as the panel appears.
    EXPECT_EQ(app->gKeyboardTarget(), password);

    messages.expectMessage(ui::Answer::Ok, refused);
    QTest::keyClicks(password, QStringLiteral("otra"));
    QTest::mouseClick(button(chooser(), "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(passwordPanel->isVisible());
    // The box must be emptied after a refusal, because the next keys are appended to what it
    // holds: otherwise the second try would read "otras3creto".
    EXPECT_TRUE(password->text().isEmpty());

    QTest::keyClicks(password, QStringLiteral("s3creto"));
    QTest::mouseClick(button(chooser(), "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(listPanel->isVisible());
    EXPECT_FALSE(passwordPanel->isVisible());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Caja")});
    // Both queued refusals have been used, one by start and one by "otra".
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(StartupDbTest, AConnectionThatCannotOpenShowsWhyAndNoLogInForm)
{
    writeUnreachableConnection(QStringLiteral("Mala"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo establecer la conexión."));
        // "/mala" matches the entry "Mala" whatever the case, so the failure comes from opening
        // the connection and not from finding it.
        start(QStringLiteral("/mala/admin/admin"));
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Critical);
    }
    EXPECT_FALSE(logInShown());
    EXPECT_EQ(app->loadConfigCount(), 0);
    // After the failure the user is not sent back to the chooser; the main window stays alone on
    // screen.
    EXPECT_TRUE(chooser() == nullptr || !chooser()->isVisible());
    EXPECT_TRUE(app->MainForm()->isVisible());
}

TEST_F(StartupDbTest, AReportConnectionThatCannotOpenShowsWhyAndNoLogInForm)
{
    writeConnections({QStringLiteral("Caja")});
    // Replaces the opening of the report connection by one that always fails. The data connection
    // is left as it is and stays open, as the last check shows, but it is not enough to reach the
    // log-in form.
    app->setReportOpener([](db::Connection&, const db::ConnectionInfo&) { return false; });
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo establecer la conexión local para reportes."));
        start(QStringLiteral("/caja/admin/admin"));
    }
    EXPECT_FALSE(logInShown());
    EXPECT_EQ(app->loadConfigCount(), 0);
    EXPECT_TRUE(app->DataAccess()->isOpen());
}

TEST_F(StartupDbTest, AScriptHostThatFailsEndsTheProgram)
{
    writeConnections({QStringLiteral("Caja")});
    int loaded = 0;
    // Takes the place of the script host's loading and answers false. The counter is captured by
    // reference, so it shows that the loader ran exactly once before the program asked to quit.
    app->scriptHostLoader = [&loaded](pos::PosApplication& a) {
        ++loaded;
        // The objects are wired before the script runs.
        EXPECT_NE(a.gCFunctions(), nullptr);
        return false;
    };
    start(QStringLiteral("/caja/admin/admin"));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(logInShown());
}

TEST_F(StartupDbTest, TheKeyboardIsDockedUnlessTheWorkstationSaysNo)
{
    // The case without a setting has to come first: later cases store the variable, and nothing
    // removes it between them. A missing value counts as yes, as does "-1", while "0" and "no"
    // leave the keyboard out.
    const struct {
        const char* setting;
        bool docked;
    } cases[] = {{nullptr, true}, {"-1", true}, {"0", false}, {"no", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(missing)");
        if (c.setting) {
            ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                 QStringLiteral("cMostrarTeclado"), QString::fromUtf8(c.setting)));
        }
        // Each case starts a program of its own, apart from the fixture's, after the variable has
        // been stored. Its quit does nothing, so a request to end it has no effect on the test.
        pos::PosApplication program;
        program.quit = [] {};
        program.Main(QString());
        EXPECT_EQ(program.gKeyboardPane() != nullptr, c.docked);
        EXPECT_TRUE(program.MainForm()->isVisible());
        if (c.docked) {
            // The pane holds the program's own keyboard form and has no dock features, so the user
            // can neither move, float nor close it.
            EXPECT_EQ(program.gKeyboardPane()->widget(), program.keyboardForm());
            EXPECT_EQ(program.gKeyboardPane()->features(), QDockWidget::NoDockWidgetFeatures);
        }
    }
}

TEST_F(StartupDbTest, NoLogHoldsTheCommandLinePassword)
{
    // An unusual text, so that finding it in a log or a file can hardly be a coincidence.
    const QString password = QStringLiteral("Cl4veUnica-7781");
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE TUser SET ClaveHash = ? WHERE Usuario = ?"),
                              {gatekeep::hashPassword(password), QStringLiteral("cajero")}));
    writeConnections({QStringLiteral("Caja")});
    app->log().setMode(2);
    QStringList logged;
    // Qt takes a plain function as message handler, so the lambda cannot capture the list and
    // reaches it through this static pointer. The previous handler is restored before the pointer
    // is cleared; the other way round, a message in between would go through a null pointer.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    start(QStringLiteral("/caja/cajero/") + password);
    app->Reconnect();
    app->WriteLog(QStringLiteral("fin"));
    qInstallMessageHandler(previous);
    sink = nullptr;

    // Shows that the log-in with this password really went through; if it had failed early, the
    // checks below would prove little.
    EXPECT_EQ(app->loadConfigCount(), 1);
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    int files = 0;
    // Walks every file under the temporary folders, not just the logs, and looks for the password
    // as UTF-8 bytes.
    QDirIterator it(folders.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << file.fileName().toStdString();
        if (file.fileName().endsWith(QStringLiteral(".log"))) {
            ++files;
            // The text written by the reconnection must be there, so the log is known to have been
            // in use and the password is not missing merely because the file is empty.
            EXPECT_TRUE(bytes.contains("Reconexión exitosa..."));
        }
    }
    // Without this count the loop would also pass if no log file had been written at all.
    EXPECT_EQ(files, 1);
}

TEST_F(StartupDbTest, HelpShowsTheProgramsHelpPageWhenThereIsOne)
{
    start(QString());
    pos::frmMain* main = app->MainForm();
    // With no page on disk the call does nothing. The same call works once the page is written, so
    // the file is looked for on each request and not only at start-up.
    main->cmdAyuda();
    EXPECT_EQ(main->helpWindow(), nullptr);
    const QString page = QDir(vqruntime::Folders::path(vqruntime::Folder::Program)).filePath(QStringLiteral("tolvena.htm"));
    ASSERT_TRUE(testing_support::writeFile(page, "<html><body><h1>Ayuda de prueba</h1></body></html>"));
    main->cmdAyuda();
    ASSERT_NE(main->helpWindow(), nullptr);
    EXPECT_TRUE(main->helpWindow()->isVisible());
    EXPECT_TRUE(main->helpWindow()->toPlainText().contains(QStringLiteral("Ayuda de prueba")));
}

TEST_F(StartupDbTest, ShowingTheLogInAgainClosesTheOtherFormsAndStartsAFreshForm)
{
    writeConnections({QStringLiteral("Caja")});
    // The slash after the name is enough to connect, but no user follows it, so the log-in form
    // waits.
    start(QStringLiteral("caja/"));
    ASSERT_TRUE(logInShown());
    QLineEdit* user = child<QLineEdit>(*logIn(), "Text1");
    QTest::keyClicks(user, QStringLiteral("escrito"));
    // A separate window whose parent is the main form. It is destroyed further down, so this
    // pointer must not be used after ShowLogIn.
    auto* other = new QWidget(app->MainForm(), Qt::Window);
    other->setObjectName(QStringLiteral("frmOtra"));
    other->show();
    app->ShowLogIn();
    // No event loop runs in the test, so objects given to deleteLater would stay alive. Delivering
    // the deferred deletions by hand lets the checks below see only the forms that remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(logInShown());
    EXPECT_TRUE(child<QLineEdit>(*logIn(), "Text1")->text().isEmpty());
    EXPECT_EQ(app->MainForm()->findChild<QWidget*>(QStringLiteral("frmOtra")), nullptr);
    EXPECT_TRUE(app->MainForm()->isVisible());
    // The keyboard form is also a child of the main window, yet it must survive the closing of the
    // other forms.
    EXPECT_NE(app->MainForm()->findChild<pos::frmKB*>(), nullptr);
}

} // namespace
