/*
 * Runs pos::AppCore through the start-up sequence of a terminal on a real test database: create
 * the global objects, choose a connection entry, open the data and report connections, wire the
 * business objects, log in. The fixture creates the objects in SetUp and does the opening and
 * wiring in open(), while tests of a refused or upgraded database call OpenConnectionsCore
 * themselves to see its outcome and message. Rows are prepared and checked through the fixture's
 * own cnn(), so the core's work is seen from outside its connections. Order matters: what start-up
 * must react to is put in the database before opening, what concerns a running terminal after it.
 */
#include "pos/shared/shell/AppCore.h"
#include "pos/shared/sale/cAppLogic.h"

#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FlpLogic.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/schema/Schema.h"
#include "framework/settings/AppVars.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/cActions.h"

#include "framework/vqruntime/WorkstationId.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QtCore/qtestsupport_core.h>

namespace {

// Gives each test a new core with its global objects created but no connection open yet. The core
// is a member, so it is destroyed after TearDown has run.
class AppCoreDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // Lowered before the base SetUp, so that passwords hashed from here on take the cheapest
        // cost and log-in tests stay quick.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the core would be set up on a fixture that has no database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(core.CreateGlobalObjects());
    }
    void TearDown() override
    {
        // The cost is not part of the fixture, so it would stay at the minimum for tests that run
        // later in the same process.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    // Opens the fixture's database as the chosen entry and wires it.
    void open()
    {
        // The entry has to be chosen first: a core without one answers DataFailed. An ASSERT that
        // fails in here ends open() but not the test that called it.
        core.setConnectionEntry(QStringLiteral("Pruebas"), database().info());
        QString message;
        ASSERT_EQ(core.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Opened) << message.toStdString();
        // Wiring comes after opening because it hands the open data connection to the user
        // manager, the variables, the business rules and the tables object.
        ASSERT_TRUE(core.WireBusinessObjects());
    }

    testing_support::TemporaryFolders folders;
    pos::AppCore core;
};

TEST_F(AppCoreDbTest, TheSaleLogicIsCreatedOnceWithItsBusinessRules)
{
    // The sale logic is there before any connection is opened, since SetUp has only created the
    // global objects.
    pos::cAppLogic* logic = core.gAppLogic();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(core.gAppLogic(), logic);
    EXPECT_EQ(core.gBLogic(), logic->TlvnBLogic());
    // The business rules are also reached by property name. An unknown name would give an invalid
    // QVariant and so a null pointer, which makes a renamed property fail here.
    EXPECT_EQ(logic->property("TlvnBLogic").value<QObject*>(), logic->TlvnBLogic());
}

TEST_F(AppCoreDbTest, OpeningGivesADataAndAReportConnectionAndWiresTheObjects)
{
    open();
    EXPECT_EQ(core.gConnectionName(), QStringLiteral("Pruebas"));
    ASSERT_TRUE(core.DataAccess()->isOpen());
    ASSERT_TRUE(core.gReportCnn()->isOpen());
    // The report connection is an object of its own, not a second name for the data connection.
    // The wired objects below must hold the data one.
    EXPECT_NE(core.DataAccess(), core.gReportCnn());
    EXPECT_EQ(core.gUM()->connection(), core.DataAccess());
    EXPECT_EQ(core.AppVars()->connection(), core.DataAccess());
    EXPECT_EQ(core.gBLogic()->Dataobjects(), core.DataAccess());
    EXPECT_EQ(core.gBLogic()->lUM(), core.gUM());
    EXPECT_EQ(core.gMesas()->ADOCnn(), core.DataAccess());
    EXPECT_EQ(core.gFlpLogic()->YBObj(), core.gMesas());
    // Both connections work on the same database.
    ASSERT_TRUE(core.DataAccess()->Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                           {QStringLiteral("pos_prueba"), QStringLiteral("1")}));
    // Written through one connection and read through the other. If no row is found, value_or
    // gives an empty value, so the comparison fails instead of reading an empty optional.
    EXPECT_EQ(core.gReportCnn()->scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"),
                                        {QStringLiteral("pos_prueba")})
                  .value_or(QVariant())
                  .toString(),
              QStringLiteral("1"));
}

TEST_F(AppCoreDbTest, AConnectionThatDoesNotOpenIsToldApart)
{
    // Starts from the working settings and breaks one of them. SQLite can create a missing file
    // but not a missing folder, so the path goes through a folder that does not exist; a server is
    // given a wrong password instead.
    db::ConnectionInfo unreachable = database().info();
    if (engine() == db::Engine::SQLite)
        unreachable.file = folders.filePath(QStringLiteral("no/such/folder/base.db"));
    else
        unreachable.password = QStringLiteral("not the password");
    core.setConnectionEntry(QStringLiteral("Mala"), unreachable);
    QString message;
    EXPECT_EQ(core.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::DataFailed);
    EXPECT_EQ(message, QStringLiteral("No se pudo establecer la conexión."));

    pos::AppCore reportFails;
    // With this opener the report connection fails while the data connection opens for real on the
    // same entry, which tells the two failures apart.
    reportFails.setReportOpener([](db::Connection&, const db::ConnectionInfo&) { return false; });
    reportFails.setConnectionEntry(QStringLiteral("Pruebas"), database().info());
    EXPECT_EQ(reportFails.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::ReportFailed);
    EXPECT_EQ(message, QStringLiteral("No se pudo establecer la conexión local para reportes."));
    // The data connection stays open.
    EXPECT_TRUE(reportFails.DataAccess()->isOpen());

    // With no entry chosen there is nothing to open, and this counts as a failure of the data
    // connection.
    pos::AppCore noEntry;
    EXPECT_EQ(noEntry.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::DataFailed);
}

TEST_F(AppCoreDbTest, ADamagedDatabaseFileIsRefusedWithItsCause)
{
    if (engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the server looks after its own files";
    // A copy of the database with the first page of the products' table
    // overwritten: the file still opens and its version still reads.
    const QString damaged = folders.filePath(QStringLiteral("copia.db"));
    // VACUUM INTO writes a complete copy and refuses a target file that already has content, so
    // the damaged and the whole copy need different names.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("VACUUM INTO ?"), {damaged})) << cnn().lastErrorText().toStdString();
    db::ConnectionInfo info = database().info();
    info.file = damaged;
    qint64 offset = 0;
    {
        // The inner scope ends this connection's life before the file is overwritten by hand
        // below.
        db::Connection copy;
        ASSERT_TRUE(copy.Open(info)) << copy.lastErrorText().toStdString();
        const qint64 page =
            copy.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Producto'"))->toLongLong();
        // Page 1 holds the file header and sqlite_master. Damage there would stop the file from
        // opening at all, which is a different case from the one tested.
        ASSERT_GT(page, 1);
        // Pages count from 1, so page 5 with 4096 bytes a page starts at byte (5 - 1) * 4096 =
        // 16384.
        offset = (page - 1) * copy.scalar(QStringLiteral("PRAGMA page_size"))->toLongLong();
    }
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    // The first byte of a table page tells its kind, and 0x5A is none of the kinds SQLite knows,
    // so a check that reads this page must notice it.
    file.write(QByteArray(64, char(0x5A)));
    file.close();

    core.setConnectionEntry(QStringLiteral("Dañada"), info);
    QString message;
    EXPECT_EQ(core.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Damaged);
    const QString refusal = QStringLiteral("El archivo de la base de datos está dañado y no se puede usar");
    // Only the start is compared, because the cause reported for the damage follows it.
    EXPECT_TRUE(message.startsWith(refusal)) << message.toStdString();
    // Damage leaves the data connection closed, unlike a failed report connection, which leaves it
    // open.
    EXPECT_FALSE(core.DataAccess()->isOpen());

    // The same copy undamaged opens.
    pos::AppCore whole;
    ASSERT_TRUE(whole.CreateGlobalObjects());
    ASSERT_TRUE(cnn().Execute(QStringLiteral("VACUUM INTO ?"), {folders.filePath(QStringLiteral("sana.db"))}));
    // Only the file changes from the refused settings, so the overwritten bytes are what made the
    // difference.
    info.file = folders.filePath(QStringLiteral("sana.db"));
    whole.setConnectionEntry(QStringLiteral("Sana"), info);
    EXPECT_EQ(whole.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Opened) << message.toStdString();
}

TEST_F(AppCoreDbTest, ADatabaseOfAnotherSchemaVersionIsRefused)
{
    // With no row left there is no recorded version to upgrade from, so the database is refused. A
    // recorded version one step behind is upgraded instead, as the next test shows.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_version_esquema")));
    core.setConnectionEntry(QStringLiteral("Vieja"), database().info());
    QString message;
    EXPECT_EQ(core.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::SchemaRefused);
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(AppCoreDbTest, ADatabaseOfTheVersionBeforeIsUpgradedBeforeTheLogInAndTheUpgradeLogged)
{
    // The last step still to run (it makes a view again) and the operation
    // log switched on.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_version_esquema")));
    // One below the current version, so exactly one upgrade step remains to run.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (?)"),
                              {schema::Schema::Version - 1}));
    // Deleted before it is inserted, so that the setting has one row whether or not the database
    // came with one.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = 'gvar_regauditrail'")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('gvar_regauditrail', '1')")));
    // Counted before the upgrade, to show afterwards that it left the sales alone.
    const qint64 sales = count(QStringLiteral("Venta"));

    core.setConnectionEntry(QStringLiteral("Anterior"), database().info());
    QString message;
    ASSERT_EQ(core.OpenConnectionsCore(&message), pos::AppCore::OpenOutcome::Opened) << message.toStdString();
    // A successful opening can carry a message too: here it tells the version reached.
    const QString reached = QStringLiteral("Base de datos actualizada a la versión %1 del esquema").arg(schema::Schema::Version);
    EXPECT_TRUE(message.contains(reached)) << message.toStdString();
    if (engine() == db::Engine::SQLite) {
        // On SQLite the message also names a file beside the database, marked with the version
        // before the upgrade. For base.db going from 11 to 12 the name would begin with
        // base.db.esquema11-. What follows the dash is not compared.
        EXPECT_TRUE(message.contains(database().info().file + QStringLiteral(".esquema%1-").arg(schema::Schema::Version - 1)))
            << message.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema")).toInt(), schema::Schema::Version);
    EXPECT_EQ(count(QStringLiteral("Venta")), sales);
    // The log entry has the version reached as its key, and there is exactly one. It was written
    // while opening, before anyone logged in.
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Entidad = ? AND Clave = ? AND Tipo = ?"),
                    {int(auditrail::cMain::EsquemaBaseDatos), schema::Schema::Version, int(auditrail::cMain::Modificado)}),
              1);
    EXPECT_TRUE(core.WireBusinessObjects());
}

TEST_F(AppCoreDbTest, ReconnectReopensAnOpenConnectionButNeverInsideATransaction)
{
    open();
    EXPECT_TRUE(core.Reconnect());
    EXPECT_TRUE(core.DataAccess()->isOpen());

    // BeginTrans gives the level it reached, so 1 means that no transaction was open before.
    ASSERT_EQ(core.DataAccess()->BeginTrans(), 1);
    ASSERT_TRUE(core.DataAccess()->Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                           {QStringLiteral("pos_en_curso"), QStringLiteral("1")}));
    // Reopening would drop the connection and with it the insert not yet committed, so Reconnect
    // has to refuse and leave everything as it was.
    EXPECT_FALSE(core.Reconnect());
    // The transaction and its work are still there.
    EXPECT_EQ(core.DataAccess()->transactionLevel(), 1);
    EXPECT_TRUE(core.DataAccess()->CommitTrans());
    // Read through the fixture's connection, which can see the row only because the commit really
    // took place.
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = ?"), {QStringLiteral("pos_en_curso")}), 1);

    // A data connection that is already closed does not make Reconnect fail.
    core.DataAccess()->Close();
    EXPECT_TRUE(core.Reconnect());
}

TEST_F(AppCoreDbTest, LogInRefusesBlanksWithoutTheManagerAndKeepsItsText)
{
    open();
    // A blank user name is turned away with its own outcome and an empty refusal text; the wording
    // for it comes from blankUserMessage(). A wrong password and an unknown user share one text,
    // so the answer does not tell whether the user exists.
    const struct {
        const char* name;
        const char* user;
        const char* password;
        pos::AppCore::LogInOutcome outcome;
        const char* refusal;
    } cases[] = {
        {"blank user", "   ", "admin", pos::AppCore::LogInOutcome::BlankUser, ""},
        {"empty user", "", "", pos::AppCore::LogInOutcome::BlankUser, ""},
        {"wrong password", "admin", "nimodo", pos::AppCore::LogInOutcome::Refused, "Usuario o contraseña incorrectos."},
        {"unknown user", "nadie", "nadie", pos::AppCore::LogInOutcome::Refused, "Usuario o contraseña incorrectos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so that the text of an earlier refusal cannot satisfy the comparison.
        QString refusal;
        EXPECT_EQ(core.LogIn(QString::fromUtf8(c.user), QString::fromUtf8(c.password), &refusal), c.outcome);
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(core.gUM()->CurrentUser(), nullptr);
        // The operation log is created by a successful log-in, so after a refusal there is still
        // none.
        EXPECT_EQ(core.gLogger(), nullptr);
    }
    EXPECT_TRUE(pos::AppCore::blankUserMessage().startsWith(QStringLiteral("Debe escribir el nombre de usuario.\r\n\r\n")));
}

TEST_F(AppCoreDbTest, ASuccessfulLogInCreatesTheOperationLogAndRightsStayTheManagers)
{
    open();
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE TUser SET Habilitado = 0 WHERE Usuario = ?"),
                              {QStringLiteral("gerente")}));
    QString refusal;
    // The password is right here, so the refusal comes from the disabled account and its text says
    // so.
    EXPECT_EQ(core.LogIn(QStringLiteral("gerente"), QStringLiteral("gerente"), &refusal),
              pos::AppCore::LogInOutcome::Refused);
    EXPECT_TRUE(refusal.contains(QStringLiteral("deshabilitado")));

    // A user with no right at all may log in; the rights are checked by the
    // operations that need them.
    EXPECT_EQ(core.LogIn(QStringLiteral(" Mesero"), QStringLiteral("mesero"), &refusal),
              pos::AppCore::LogInOutcome::LoggedIn);
    ASSERT_NE(core.gUM()->CurrentUser(), nullptr);
    EXPECT_EQ(core.gUM()->CurrentUser()->UserName(), QStringLiteral("mesero"));
    EXPECT_FALSE(core.gUM()->CheckItem(QStringLiteral("QJ1-20-11-001")));
    auditrail::cMain* first = core.gLogger();
    ASSERT_NE(first, nullptr);

    // Logging in again needs no log-out in between. The same right that was denied to mesero is
    // now granted, because CheckItem answers for the current user.
    EXPECT_EQ(core.LogIn(QStringLiteral("admin"), QStringLiteral("admin"), &refusal),
              pos::AppCore::LogInOutcome::LoggedIn);
    EXPECT_NE(core.gLogger(), nullptr);
    EXPECT_TRUE(core.gUM()->CheckItem(QStringLiteral("QJ1-20-11-001")));
}

TEST_F(AppCoreDbTest, RefusedLogInsGoToTheOperationLogAndRepeatedOnesAreHeldBack)
{
    open();
    // Switches the operation log on. The value is "True" here and '1' in the upgrade test; both
    // forms work.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = ?"),
                              {QStringLiteral("gvar_regauditrail")}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                              {QStringLiteral("gvar_regauditrail"), QStringLiteral("True")}));
    QString refusal;
    // Uses up the failures that are allowed before waiting starts, so that the next attempt for
    // this user is held back.
    for (int i = 0; i < gatekeep::LoginService::FreeFailures; ++i)
        EXPECT_EQ(core.LogIn(QStringLiteral("gerente"), QStringLiteral("adivina"), &refusal),
                  pos::AppCore::LogInOutcome::Refused);
    // Failures are counted per user name: this one is logged as the first for nadie, although
    // gerente has failed several times already.
    EXPECT_EQ(core.LogIn(QStringLiteral("nadie"), QStringLiteral("nadie"), &refusal),
              pos::AppCore::LogInOutcome::Refused);
    // The next attempt for gerente waits, even with the right password.
    EXPECT_EQ(core.LogIn(QStringLiteral("gerente"), QStringLiteral("gerente"), &refusal),
              pos::AppCore::LogInOutcome::Refused);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Demasiados intentos fallidos con este usuario."))) << refusal.toStdString();
    EXPECT_EQ(core.gUM()->CurrentUser(), nullptr);

    // The count equals the free failures, so the attempt that was held back added no entry of this
    // kind for the user with key 3.
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Tipo = 5 AND Entidad = ? AND Clave = 3"),
                    {int(auditrail::cMain::TUser)}),
              gatekeep::LoginService::FreeFailures);
    // The 5 is written out, so this entry exists only while FreeFailures is at least 5. Adjust the
    // text if that constant is lowered.
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Tipo = 5 AND Notas = ?"),
                    {QStringLiteral("Inicio de sesión rechazado para \"gerente\" (fallos seguidos: 5)")}),
              1);
    // An unknown user has no key to record, so the entry carries 0 and the name stands in the
    // note.
    EXPECT_EQ(count(QStringLiteral("ut_registro_transaccion"), QStringLiteral("Tipo = 5 AND Clave = 0 AND Notas = ?"),
                    {QStringLiteral("Inicio de sesión rechazado para \"nadie\" (fallos seguidos: 1)")}),
              1);
}

} // namespace

namespace {

TEST_F(AppCoreDbTest, AtStartTheSalesThisTerminalHeldWhenItDiedAreFreed)
{
    // A run of this terminal was killed with an order open on sale 30;
    // another terminal holds sale 31.
    for (const auto& [key, holder] : {std::pair<qint64, QString>{30, vqruntime::currentWorkstationId()},
                                      std::pair<qint64, QString>{31, QStringLiteral("otra-terminal")}})
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Sys_Info) VALUES (?, 6, 1, ?)"),
            {key, holder}));
    // The sales have to be in place before this call, because start-up does the freeing. A sale is
    // held when Sys_Info names a workstation.
    open();
    // Freeing sets the column to NULL rather than to an empty text.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = 30")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = 31")).toString(),
              QStringLiteral("otra-terminal"));
    EXPECT_EQ(core.gBLogic()->SaleLockedBy(30), QString());
}

} // namespace

namespace {

TEST_F(AppCoreDbTest, AtStartTheTerminalSignalsItsSessionAndKeepsSignallingWhileItRuns)
{
    // The shortest limit an installation may set: a signal every 2.5 s.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, '10')"),
                              {QLatin1String(pos::cAppLogic::kStaleSetting)}));
    open();
    const QString terminal = core.gBLogic()->holder();
    EXPECT_EQ(terminal, vqruntime::currentWorkstationId());
    // Opening records the session with its count at 0; later signals raise it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Senales FROM SesionTerminal WHERE Terminal = ?"), {terminal}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Programa FROM SesionTerminal WHERE Terminal = ?"), {terminal}).toString(),
              QCoreApplication::applicationName());
    // qWaitFor keeps handling Qt events while it waits, which a plain sleep would not do. The 6000
    // ms leave room for two signals 2500 ms apart.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return scalar(QStringLiteral("SELECT Senales FROM SesionTerminal WHERE Terminal = ?"), {terminal}).toInt() >= 1; },
        6000));
    // Its own locks are never offered to it as another terminal's.
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo, Sys_Info) VALUES (40, 6, 1, ?)"),
        {terminal}));
    EXPECT_FALSE(core.gBLogic()->BloqueoSinRespuesta(40, 0).has_value());
}

TEST(StaleLimitTest, TheLimitIsTwoMinutesUnlessSetAndNeverUnderTenSecondsAndTheSignalComesFourTimesWithinIt)
{
    // Without a connection there is no setting to read, so the default applies.
    EXPECT_EQ(pos::cAppLogic::SegundosSinRespuesta(nullptr), 120);
    // The interval is a quarter of the limit, kept between 1 and 30 seconds. 10 s gives 2500 ms
    // and 120 s gives 30000 ms; 600 s would give 150000 ms and is cut to 30000, and 2 s would give
    // 500 ms and is raised to 1000.
    const struct
    {
        int limit;
        int intervalMs;
    } cases[] = {{10, 2500}, {120, 30000}, {600, 30000}, {2, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(pos::cAppLogic::IntervaloDeSenalMs(c.limit), c.intervalMs) << c.limit;
}

} // namespace
