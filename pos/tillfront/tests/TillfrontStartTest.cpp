/*
 * Runs the till's start in one process against temporary folders and checks what it leaves on the
 * screen, in the settings and in the sample database. Most tests first run the sample installer,
 * then build a PosApplication and hand it to tillfront::start through run(), which fails the test
 * if the start is refused. The order matters: settings, the installed script or a connection file
 * are put in place before the start that should find them. Results are read from the application's
 * forms and, through a second connection, from the database file. Dialogs are answered by
 * ScriptedMessages objects, set up before the call that shows them.
 */
#include "pos/tillfront/TillfrontStart.h"

#include "pos/tillfront/CashSession.h"
#include "pos/tillfront/CashierShell.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/shell/screens/dlgCnn.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/tests/RecordingPrintSystem.h"

#include "setup/demoseed/tests/RunInstaller.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Fixture for the tests below. Its helpers look at the workstation from outside the program: its
// settings, its database files and the sample's tables.
class TillfrontStartTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, so the folders exist before anything else runs. The hash cost
        // is set through a free function and so outlives the fixture object; it has to be lowered
        // before the installer or a log-in hashes a password.
        TemporaryFoldersTest::SetUp();
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
    }
    // Sets Interactive outright instead of restoring a remembered value, so a later test in the
    // same process finds that cost whatever was in force before.
    void TearDown() override { gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive); }

    QString dataFolder() const { return vqruntime::Folders::path(vqruntime::Folder::Data); }
    QString nodeVar(const char* section, const char* key) const
    {
        // Reads under "Tolvena", the same first key under which the password test below writes its
        // setting. A NodeVars is built for each call, so no reader is held between the steps of a
        // test.
        return settings::NodeVars().Get(QStringLiteral("Tolvena"), QString::fromLatin1(section),
                                        QString::fromLatin1(key));
    }

    // Starts the program as ./scripts/run does, after the sample installer;
    // answers what it printed.
    QString run(pos::PosApplication& app)
    {
        QString printed;
        QTextStream out(&printed);
        // With an empty quit, a start that asks to end has no effect on the test process. The test
        // of the changed script needs to see that request, so it sets its own quit and does not
        // use run().
        app.quit = [] {};
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // A refused start therefore marks the test as failed, but the caller goes on.
        EXPECT_TRUE(tillfront::start(app, {QStringLiteral("EJEMPLO_Restaurantes/")}, out));
        return printed;
    }

    std::unique_ptr<db::Connection> openSample() const
    {
        // The caller owns this connection, which is separate from the application's own, so checks
        // made through it see what is in the file and not what the program holds in memory. If
        // opening fails the test is marked as failed and the closed connection is still returned.
        auto cnn = std::make_unique<db::Connection>();
        db::ConnectionInfo info;
        info.file = demoseed_test::restaurantDatabase();
        EXPECT_TRUE(cnn->Open(info));
        return cnn;
    }

    // The database files under the test's folders.
    QStringList databasesOnTheWorkstation() const
    {
        QStringList files;
        // Hidden files count too, so a database placed under a dot name would not escape the
        // checks that nothing was made.
        QDirIterator all(dir.path(), {QStringLiteral("*.db")}, QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
        while (all.hasNext())
            files << QDir(dir.path()).relativeFilePath(all.next());
        // QDirIterator promises no order. Sorting lets lists taken before and after a start be
        // compared with ==.
        files.sort();
        return files;
    }
};

TEST_F(TillfrontStartTest, AStartOnAnEmptyWorkstationInstallsNothingAndSaysWhatToInstall)
{
    const QString connectionFile = connreg::connectionFilePath(dataFolder());
    QString printed;
    QTextStream out(&printed);
    // Two starts, because the first must leave nothing behind that makes the second behave
    // differently. Each pass has its own application and its own message script.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        pos::PosApplication app;
        app.quit = [] {};
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Este equipo no tiene instalada ninguna base de datos"));
        EXPECT_FALSE(tillfront::start(app, {QStringLiteral("EJEMPLO_Restaurantes/admin/admin")}, out));
        out.flush();
        // Stops here if the message never came, since its text is examined next.
        ASSERT_TRUE(messages.allConsumed());
        // What is missing and how to install it, on the screen and printed.
        const QString said = messages.messagesSeen().value(0).text;
        // Only the pieces a person needs are looked for, so the wording around them may change.
        // The path is converted to native separators because that is how the message shows it.
        for (const QString& part : {QDir::toNativeSeparators(connectionFile), QStringLiteral("Demoseed"),
                                    QStringLiteral("./scripts/run"),
                                    QStringLiteral("programa de configuración del servidor")})
            EXPECT_TRUE(said.contains(part)) << part.toStdString() << " in " << said.toStdString();
        EXPECT_TRUE(printed.contains(said)) << printed.toStdString();
        // Nothing made: no connection file, no database, no script.
        EXPECT_FALSE(QFile::exists(connectionFile));
        EXPECT_EQ(databasesOnTheWorkstation(), QStringList());
        EXPECT_FALSE(QFile::exists(QDir(vqruntime::Folders::path(vqruntime::Folder::Scripts)).filePath(QStringLiteral("pos.js"))));
        // DataAccess() may be null at this point, so it is tested before isOpen(). No connection
        // object and a closed one are both accepted.
        EXPECT_FALSE(app.DataAccess() && app.DataAccess()->isOpen());
        // The chooser stays, with nothing to offer.
        ASSERT_NE(app.connectionDialog(), nullptr);
        EXPECT_TRUE(app.connectionDialog()->isVisible());
        auto* none = app.connectionDialog()->findChild<QLabel*>(QStringLiteral("Label3"));
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(none->isVisible());
        EXPECT_TRUE(app.logInForm() == nullptr || !app.logInForm()->isVisible());
    }
}

TEST_F(TillfrontStartTest, AStartAfterTheInstallerOpensTheSampleWithTheLogInFormFirst)
{
    QString installed;
    demoseed_test::installSample(&installed);
    // A fatal failure inside a called function only returns from that function. Without this check
    // the test would carry on against a sample that was not installed.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(installed.contains(QStringLiteral("usuario \"admin\""))) << installed.toStdString();
    const QStringList databases = databasesOnTheWorkstation();
    ASSERT_EQ(databases.size(), 2) << databases.join(QLatin1Char(' ')).toStdString();
    pos::PosApplication app;
    const QString printed = run(app);
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    // Compared with the list taken after the installer and before the start, so a database that
    // was added, removed or renamed by the program shows up.
    EXPECT_EQ(databasesOnTheWorkstation(), databases) << "the program makes no database";

    ASSERT_NE(app.logInForm(), nullptr);
    EXPECT_TRUE(app.logInForm()->isVisible());
    EXPECT_EQ(app.logInForm()->windowTitle(), QStringLiteral("Acceso al sistema"));
    EXPECT_EQ(app.gConnectionName(), QStringLiteral("EJEMPLO_Restaurantes"));
    // The default script, from the repository the installer trusted.
    EXPECT_EQ(vqruntime::Folders::path(vqruntime::Folder::Scripts), demoseed::frmmain::repositoryFolder());
    EXPECT_TRUE(app.scriptHost().call(QStringLiteral("evAlRealizarCorte"), {1}).ok) << "pos.js is loaded";

    // The sample's administrator logs in with the default password.
    auto* form = app.logInForm();
    // Typed keys are inserted at the cursor, so this relies on both boxes starting empty.
    QTest::keyClicks(testing_support::child<QLineEdit>(*form, "Text1"), QStringLiteral("admin"));
    QTest::keyClicks(testing_support::child<QLineEdit>(*form, "Text2"), QStringLiteral("admin"));
    form->Aceptar();
    ASSERT_NE(app.gUM()->CurrentUser(), nullptr);
    EXPECT_EQ(app.gUM()->CurrentUser()->UserName(), QStringLiteral("admin"));

    // Settings point at the sample's series and sale defaults.
    auto cnn = openSample();
    // The setting holds the key of a series row. If it is missing, the text converts to key 0, and
    // a query without a value reads as 0, which cannot be taken for the expected 6.
    EXPECT_EQ(cnn->scalar(QStringLiteral("SELECT Documento FROM BlockDocumentos WHERE Sys_PK = ?"),
                          {nodeVar("NodeVars", "QJCT113").toLongLong()})
                  .value_or(QVariant())
                  .toInt(),
              6);
    // The expected value here is 0, so the fallback has to be something else. With an empty
    // QVariant a missing row would also read as 0 and the check would pass; -1 makes it fail.
    EXPECT_EQ(cnn->scalar(QStringLiteral("SELECT fiscal FROM BlockDocumentos WHERE Documento = 5 AND Sys_PK = ?"),
                          {nodeVar("NodeVars", "seriedev").toLongLong()})
                  .value_or(QVariant(-1))
                  .toInt(),
              0);
    EXPECT_EQ(nodeVar("NodeVars", "QJCT112"), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(nodeVar("POSVAR", "URLHome")));
    // Dishes are made whole at the charge, under a stock-movement category.
    EXPECT_EQ(nodeVar("NodeVars", "QJCT200"), QStringLiteral("1"));
    EXPECT_EQ(cnn->scalar(QStringLiteral("SELECT Tipo FROM Categoria WHERE Sys_PK = ?"),
                          {nodeVar("NodeVars", "QJCT206").toLongLong()})
                  .value_or(QVariant())
                  .toInt(),
              3);
    // Every cashier opens the register with the administrator's password.
    std::optional<db::Recordset> cashiers = cnn->OpenRecordset(QStringLiteral("SELECT ClaveHash FROM Cajero"));
    ASSERT_TRUE(cashiers);
    int count = 0;
    for (; !cashiers->eof(); cashiers->MoveNext(), ++count)
        EXPECT_TRUE(gatekeep::verifyPassword(cashiers->field(0).asString(), QStringLiteral("admin")));
    // The loop above checks nothing when the table is empty, so the count is what proves that two
    // cashiers were really tested.
    EXPECT_EQ(count, 2);
    // The CRM's rows named by key: relation type 1 (persons with
    // organisations), its person role 1 and organisation role 2, the call
    // (activity type 1) and the courtesy call (4).
    const auto rowsWhere = [&cnn](const char* sql) {
        // The fallback of -1 keeps a query that gave no value apart from a genuine count of 0.
        return cnn->scalar(QLatin1String(sql)).value_or(QVariant(-1)).toInt();
    };
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM TpRelacion WHERE Sys_PK = 1 AND MTipo = 1"), 1);
    // Key and flags are tested together, so a row with the right key but the wrong role counts as
    // 0. Comparing with <> 0 accepts any non-zero value as true.
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM MDRol WHERE Sys_PK = 1 AND bPersonas <> 0 AND bOrganizaciones = 0 "
                        "AND ITpRelacion = 1"),
              1);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM MDRol WHERE Sys_PK = 2 AND bPersonas = 0 AND bOrganizaciones <> 0 "
                        "AND ITpRelacion = 1"),
              1);
    EXPECT_EQ(rowsWhere("SELECT COUNT(*) FROM MDTpActividad WHERE Sys_PK IN (1, 4)"), 2);
}

TEST_F(TillfrontStartTest, OnTheSampleADayGoesFromLogInToTheHomeScreenAndBack)
{
    demoseed_test::installSample();
    ASSERT_FALSE(HasFatalFailure());
    pos::PosApplication app;
    // A workstation without printers: the cut's count is kept as a file.
    std::vector<pos_test::RecordingPrintSystem::Job> jobs;
    // The application asks this function for a print system when it needs one, so it is replaced
    // before the start.
    app.printSystem = [&jobs] { return std::make_unique<pos_test::RecordingPrintSystem>(pos_test::RecordingPrintSystem::Setup{}, &jobs); };
    run(app);
    auto* shell = app.findChild<tillfront::CashierShell*>(QStringLiteral("CashierShell"));
    ASSERT_NE(shell, nullptr);
    auto* form = app.logInForm();
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(testing_support::child<QLineEdit>(*form, "Text1"), QStringLiteral("admin"));
    QTest::keyClicks(testing_support::child<QLineEdit>(*form, "Text2"), QStringLiteral("admin"));
    form->Aceptar();

    tillfront::frmSesionCaja* session = shell->sessionForm();
    ASSERT_TRUE(session && session->isVisible());
    auto* cashiers = testing_support::child<QTreeWidget>(*session, "List2");
    ASSERT_GT(cashiers->topLevelItemCount(), 0);
    // Picking the first cashier by position is enough, because the sample's cashiers share the
    // password typed next.
    cashiers->setCurrentItem(cashiers->topLevelItem(0));
    QTest::keyClicks(testing_support::child<QLineEdit>(*session, "txtPWD"), QStringLiteral("admin"));
    session->Aceptar();
    ASSERT_TRUE(shell->homeForm() && shell->homeForm()->isVisible());
    {
        // The check that follows every charge finds the partial cash
        // collection switched off: nothing to say, nothing to print.
        ScriptedMessages quiet;
        // The inner block ends this message script before the one for the cut is created. With
        // nothing to collect the answer is an object with key 0, not a null pointer.
        const std::unique_ptr<entities::MovCaja> collected = shell->gRecoleccion().EvaluarSaldos(nullptr);
        ASSERT_NE(collected, nullptr);
        EXPECT_EQ(collected->keyValue(), 0);
    }
    auto cnn = openSample();
    // Queries again on each call, so the same lambda gives the count before and after the cut. A
    // query without a value would read as 0, just like no open cuts; finding 1 first shows that
    // the query works.
    const auto openCuts = [&] {
        return cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Cerrado = 0")).value_or(QVariant()).toInt();
    };
    EXPECT_EQ(openCuts(), 1);

    ScriptedMessages asked;
    // Both answers are lined up before the cut begins, in the order the dialogs appear: the
    // question, then the notice about the missing printer.
    asked.expectMessage(ui::Answer::Yes, tillfront::cutQuestion(0));
    asked.expectMessage(ui::Answer::Ok, QStringLiteral("No hay ninguna impresora instalada"));
    shell->RealizarCorte();
    // Objects released with deleteLater() stay alive until their event is handled, and no event
    // loop runs here to do it. Handling those events now lets the checks below see the state after
    // the forms are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(asked.allConsumed());
    EXPECT_EQ(openCuts(), 0);
    EXPECT_EQ(shell->homeForm(), nullptr);
    ASSERT_NE(app.logInForm(), nullptr);
    EXPECT_TRUE(app.logInForm()->isVisible());
}

TEST_F(TillfrontStartTest, ASecondRunKeepsTheData)
{
    demoseed_test::installSample();
    ASSERT_FALSE(HasFatalFailure());
    {
        // The inner block destroys the first application before the second one is built. The value
        // read later must therefore come from the database file and not from shared memory.
        pos::PosApplication first;
        run(first);
        ASSERT_TRUE(first.DataAccess()->Execute(
            QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
            {QStringLiteral("pos_primera"), QStringLiteral("sigue")}));
    }
    pos::PosApplication second;
    const QString printed = run(second);
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    ASSERT_TRUE(second.DataAccess()->isOpen());
    EXPECT_EQ(second.DataAccess()
                  ->scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"),
                           {QStringLiteral("pos_primera")})
                  .value_or(QVariant())
                  .toString(),
              QStringLiteral("sigue"));
    EXPECT_TRUE(second.logInForm() && second.logInForm()->isVisible());
}

TEST_F(TillfrontStartTest, TheAdministratorPasswordComesFromTheWorkstationSetting)
{
    // Has to be written before the installer runs, since the installer creates the administrator
    // with this password.
    ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("Initial"),
                                         QStringLiteral("SamplePassword"), QStringLiteral("Otra#Clave")));
    QString printed;
    demoseed_test::installSample(&printed);
    ASSERT_FALSE(HasFatalFailure());
    // The installer may name the setting that holds the password, but must not print the password
    // itself.
    EXPECT_FALSE(printed.contains(QStringLiteral("Otra#Clave")));
    EXPECT_TRUE(printed.contains(QStringLiteral("SamplePassword")));
    pos::PosApplication app;
    run(app);
    QString refusal;
    // The default password is tried first: its refusal shows that the setting replaced it and did
    // not merely add a second valid one.
    EXPECT_EQ(app.LogIn(QStringLiteral("admin"), QStringLiteral("admin"), &refusal),
              pos::AppCore::LogInOutcome::Refused);
    EXPECT_EQ(app.LogIn(QStringLiteral("admin"), QStringLiteral("Otra#Clave"), &refusal),
              pos::AppCore::LogInOutcome::LoggedIn);
    // The password is in no file of the workstation but the settings file
    // the person wrote it into.
    QFile file(demoseed_test::restaurantDatabase());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the database file, so the plain text would be found in whatever
    // table or column it was stored.
    EXPECT_FALSE(file.readAll().contains("Otra#Clave"));
}

TEST_F(TillfrontStartTest, TheInstalledScriptIsLoadedAndAChangedOneEndsTheStart)
{
    demoseed_test::installSample();
    ASSERT_FALSE(HasFatalFailure());
    const QString script = QDir(vqruntime::Folders::path(vqruntime::Folder::Scripts)).filePath(QStringLiteral("pos.js"));
    {
        pos::PosApplication first;
        run(first);
        ASSERT_NE(first.logInForm(), nullptr);
        EXPECT_TRUE(first.scriptHost().call(QStringLiteral("evAlRealizarCorte"), {1}).ok) << "pos.js is loaded";
        EXPECT_TRUE(QFile::exists(script));
    }
    // Someone changes the installed script: the next start refuses it and ends.
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The added line is valid script, so the refusal comes from the file having changed and not
    // from a syntax error. Closing the file writes the change to disk before the next start reads
    // it.
    file.write("\nfunction Ticket() {}\n");
    file.close();
    pos::PosApplication second;
    int quits = 0;
    second.quit = [&quits] { ++quits; };
    QString printed;
    QTextStream out(&printed);
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede abrir el archivo pos.js\r\nEs posible que no "
                                                          "se encuentre en una ubicación de confianza o no tiene una "
                                                          "firma registrada."));
    // The result is left unused; the end of the start is judged by the single call to quit and by
    // the log-in form not being shown.
    tillfront::start(second, {QStringLiteral("EJEMPLO_Restaurantes/")}, out);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(second.logInForm() == nullptr || !second.logInForm()->isVisible());
}

TEST_F(TillfrontStartTest, AnExistingConnectionFileIsLeftAlone)
{
    connreg::ConnectionRegistry registry;
    registry.LoadFile(connreg::connectionFilePath(dataFolder()));
    // Saves the registry with no connection added by the test, so the file exists before the
    // start. That is the difference from the empty workstation above, where the start answers
    // false and shows a message.
    ASSERT_TRUE(registry.SaveFile(connreg::connectionFilePath(dataFolder())));
    pos::PosApplication app;
    QString printed;
    QTextStream out(&printed);
    app.quit = [] {};
    // No connection is named in the arguments, so the start succeeds by leaving the chooser open,
    // and it creates no database.
    EXPECT_TRUE(tillfront::start(app, {}, out));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(databasesOnTheWorkstation(), QStringList());
    ASSERT_NE(app.connectionDialog(), nullptr);
    EXPECT_TRUE(app.connectionDialog()->isVisible());
}

} // namespace
