// From an installed MariaDB server to a till and a waiter terminal working
// on it, as docs/shared-server.md walks a restaurant through it: the server
// set-up wizard makes the repository, hands over to the MariaDB set-up,
// which makes the database with the sample restaurant and this
// workstation's entry; then Floorpad and Tillfront start on that entry, a
// waiter orders a dish at a table and the till charges it.

#include "setup/hostsetup/wizCfgSvr.h"
#include "setup/mysqlsetup/dlgMysqlsetup.h"
#include "setup/mysqlsetup/tests/ServerForm.h"
#include "setup/shared/tests/RecordingLauncher.h"

#include "pos/floorpad/systemtests/Floor.h"
#include "pos/tillfront/TillfrontStart.h"

#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

const QString kAdminPassword = QStringLiteral("Clave-de-prueba-7");

class WalkSystemTest : public system_tests::FloorSystemTest
{
protected:
    // A workstation of its own and nothing on it yet: no sample is made by
    // the fixture, the set-up programs make everything.
    void SetUp() override
    {
        if (!testing_support::TestDatabase::useMariaDb())
            GTEST_SKIP() << "the walk sets up a MariaDB server (the MariaDB pass runs it)";
        ASSERT_TRUE(m_workstation.isValid());
        const QByteArray base = m_workstation.path().toUtf8();
        qputenv("HOME", base);
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("XDG_DATA_HOME", base + "/data");
        qputenv("XDG_CACHE_HOME", base + "/cache");
        m_savedCurrent = QDir::currentPath();
        prepareProgram();
    }
    void TearDown() override
    {
        FloorSystemTest::TearDown();
        Folders::setPath(Folder::Program, {});
        if (!m_savedCurrent.isEmpty())
            QDir::setCurrent(m_savedCurrent);
    }
    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override
    {
        if (till)
            tillfront::start(app, QStringList{commandLine}, out);
        else
            FloorSystemTest::runProgram(app, commandLine, out);
    }
    qint64 serverCount(const QString& sql)
    {
        db::Connection cnn;
        EXPECT_TRUE(cnn.Open(database.info())) << cnn.lastErrorText().toStdString();
        return testing_support::queryRows(cnn, sql).value(0).toLongLong();
    }

    bool till = false;
    setup_tests::ServerDatabase database;

private:
    QTemporaryDir m_workstation;
    QString m_savedCurrent;
};

TEST_F(WalkSystemTest, TheWizardAndTheMariaDbSetUpPrepareAServerOnWhichAWaiterOrdersAndTheTillCharges)
{
    // 1. The server set-up wizard, from the set-up folder, in the folder
    //    chosen for the server's files; one machine: nothing shared.
    RecordingLauncher launcher;
    Folders::setPath(Folder::Program, QStringLiteral(SETUP_KIT));
    const QString serverFolder = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("servidor"));
    ASSERT_TRUE(QDir().mkpath(serverFolder));
    ASSERT_TRUE(QDir::setCurrent(serverFolder));
    QPointer<hostsetup::wizCfgSvr> wizard = hostsetup::start({});
    ASSERT_TRUE(wizard);
    snap(QStringLiteral("asistente"));
    // A program of its own, not a window of a till: touched as the set-up
    // programs' tests touch them.
    setup_tests::tap(find("Check1", wizard));
    setup_tests::tap(find("KewlButtons1", wizard));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull()) << "the wizard ended";
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts.at(0).program, QStringLiteral(SETUP_KIT "/MySQL5/Mysqlsetup"));
    Folders::setPath(Folder::Program, {});

    // 2. The MariaDB set-up it started, with its argument: a new database
    //    with the sample restaurant, and the entry "Tolvena".
    QPointer<mysqlsetup::dlgMysqlsetup> server = mysqlsetup::start(launcher.starts.at(0).arguments);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->repository(), QDir(serverFolder).canonicalPath() + QStringLiteral("/TolvenaVelmor/Tolvena"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La base de datos %1 quedó creada").arg(database.name));
    setup_tests::fillServerForm(server, testing_support::mariaDbServerInfo(), database.name, kAdminPassword, true);
    ASSERT_TRUE(messages.allConsumed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(server.isNull());

    // 3. The waiter terminal on that entry: the administrator opens it, Ana
    //    identifies herself and orders a dish at S2.
    startProgram(QStringLiteral("Tolvena/"));
    logIn(QStringLiteral("admin"), kAdminPassword);
    ASSERT_TRUE(chooseFirstCentre());
    QWidget* tables = identify(QStringLiteral("1002"));
    ASSERT_TRUE(tables);
    touchTable(tables, QStringLiteral("S2"));
    QWidget* panel = find("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    tap("btnOK", panel);
    QWidget* order = find("dlgComanda");
    ASSERT_TRUE(order);
    tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
    tap("cmdAceptar", order);
    settle();
    const QString openSale = QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S2' AND StatusAdministrativo = 1");
    ASSERT_EQ(serverCount(openSale), 1);
    EXPECT_EQ(serverCount(QStringLiteral("SELECT COUNT(*) FROM DVenta d JOIN Venta v ON v.Sys_PK = d.FK_Venta_Detalle "
                                         "WHERE v.tlvnMesa = 'S2'")),
              1);
    killProgram();

    // 4. The till on the same entry: the cashier's register opened, the
    //    table charged in cash.
    till = true;
    tillfront::prepareProgram();
    startProgram(QStringLiteral("Tolvena/admin/") + kAdminPassword);
    QWidget* session = find("frmSesionCaja");
    ASSERT_TRUE(session);
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", kAdminPassword, session);
    tap("cmdAceptar", session);
    ASSERT_TRUE(find("frmHome"));
    tap("btnTableService");
    QWidget* tillTables = find("frmTableService");
    ASSERT_TRUE(tillTables);
    touchTable(tillTables, QStringLiteral("S2"));
    tap("BtnCobrar", tillTables);
    QWidget* charge = find("ctrCobro", tillTables);
    ASSERT_TRUE(charge);
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QStringLiteral("200"));
    tap("btnOK", charge);
    settle();
    snap(QStringLiteral("cobrado"));
    EXPECT_EQ(serverCount(openSale), 0);
    EXPECT_EQ(serverCount(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE tlvnMesa = 'S2' AND StatusFinanciero = 2")), 1);
    EXPECT_EQ(serverCount(QStringLiteral("SELECT COUNT(*) FROM SesionTerminal")), 2) << "both programs worked on it";
}

} // namespace
