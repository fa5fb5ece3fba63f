// The MariaDB set-up started through its own entry routine with the server
// set-up wizard's argument, on the test's private MariaDB server.

#include "setup/mysqlsetup/dlgMysqlsetup.h"
#include "setup/mysqlsetup/tests/ServerForm.h"
#include "setup/shared/Unzip.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/gatekeep/KnownRights.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/schema/Schema.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QPointer>

#include "setup/shared/SetupScreens.h"

#include <gtest/gtest.h>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

// Gives each test its own temporary folders, an unpacked repository and a database name that its
// destructor drops from the server. Runs go through start() and the window's own fields, so
// parsing, checks and set-up are tested together.
class MysqlsetupSystemTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so on another engine neither the folders nor the
        // repository are prepared and the test body does not run.
        if (!testing_support::TestDatabase::useMariaDb())
            GTEST_SKIP() << "the MariaDB set-up works on a MariaDB server (the MariaDB pass runs it)";
        TemporaryFoldersTest::SetUp();
        // Comes after the base SetUp and before the first window, in the order main() uses:
        // program preparation, then start().
        setup::prepareSetupProgram(QStringLiteral("Mysqlsetup"));
        repository = dir.filePath(QStringLiteral("servidor/TolvenaVelmor/Tolvena"));
        // unzipArchive answers with an error text; an empty one means that the repository was
        // unpacked.
        ASSERT_EQ(setup::unzipArchive(QStringLiteral(SETUP_KIT "/Tolvena.zip"), repository), QString());
    }
    // Product, then "|", the local repository, ";" and the network one. Both paths are the same
    // folder here, as the test has no share.
    QString argument() const { return QStringLiteral("Tolvena|") + repository + QLatin1Char(';') + repository; }
    // The set-up as a person runs it; the message it ends with.
    void runSetUp(const QString& adminPassword, const QString& expected, bool closes = true)
    {
        // The window deletes itself when closed, so a QPointer is held: it turns null then, where
        // a plain pointer would dangle.
        QPointer<mysqlsetup::dlgMysqlsetup> window = mysqlsetup::start({argument()});
        ASSERT_TRUE(window && window->isVisible());
        ASSERT_EQ(window->repository(), repository);
        ScriptedMessages messages;
        // The expected message is registered before the form is filled, because tapping "Aceptar"
        // at the end of fillServerForm is what brings it up.
        messages.expectMessage(ui::Answer::Ok, expected);
        setup_tests::fillServerForm(window, testing_support::mariaDbServerInfo(), database.name, adminPassword, false);
        EXPECT_TRUE(messages.allConsumed());
        // No event loop runs in the test, so a deletion the window asked for on closing stays
        // queued until it is sent here. Without this the window would still exist at the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.isNull(), closes);
        // Removes a window that stayed open; after a close the pointer is null and the delete does
        // nothing.
        delete window.data();
    }
    // Every table's rows and checksum: what a run may not change.
    QStringList serverState()
    {
        // Opens its own connection each time, so the state is read back from the server and not
        // through a connection the test already holds.
        db::Connection cnn;
        EXPECT_TRUE(cnn.Open(database.info())) << cnn.lastErrorText().toStdString();
        QStringList state;
        // Views are left out and the tables are sorted by name, so two lists are equal only when
        // the same tables give the same checksums in the same order.
        for (const QString& table : testing_support::queryRows(
                 cnn, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME")))
            state << testing_support::queryRows(cnn, QStringLiteral("CHECKSUM TABLE `%1`").arg(table));
        return state;
    }

    setup_tests::ServerDatabase database;
    QString repository;
};

// Follows one database through three runs: the first creates it, and the next two must find it
// ready and leave its tables, its administrator's password and the connection file's single entry
// as they were.
TEST_F(MysqlsetupSystemTest, ANewDatabaseGetsTheSchemaTheAdministratorAndTheTrustAndASecondRunChangesNothing)
{
    runSetUp(QStringLiteral("Clave-de-prueba-7"), QStringLiteral("La base de datos %1 quedó creada").arg(database.name));
    db::Connection cnn;
    ASSERT_TRUE(cnn.Open(database.info()));
    // The first value of the query's answer, or an empty text when there is no row, so a missing
    // row fails the comparison instead of reading past the list's end.
    const auto value = [&](const QString& sql) { return testing_support::queryRows(cnn, sql).value(0); };
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema")).toInt(), schema::Schema::Version);
    // The stored text is a hash, so it is checked with verifyPassword and not compared with the
    // password.
    EXPECT_TRUE(gatekeep::verifyPassword(value(QStringLiteral("SELECT ClaveHash FROM TUser WHERE Usuario = 'admin'")),
                                         QStringLiteral("Clave-de-prueba-7")));
    // One right per known right: a count that differs means that some were not registered, or were
    // registered twice.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM UserRight")).toInt(), int(gatekeep::knownRights().size()));
    // The row addInstallerRows writes under kReturnSeries: document 5, not fiscal, hence "5|0".
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(Documento, '|', fiscal) FROM BlockDocumentos WHERE Sys_PK = 15")),
              QStringLiteral("5|0"));
    // Two of the names addInstallerRows inserts stand for the whole list; a count of 2 is one row
    // for each.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM GlobalVar WHERE VarName IN ('QJCA076', 'CFDImp002')")),
              QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ut_CFDInfo")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tlvnMesa")), QStringLiteral("0")) << "no sample asked for";
    // The signature rows hold the file's path, so the query uses the canonical one, with symbolic
    // links and relative parts resolved. One row means that the script was registered exactly
    // once.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ut_FirmaArchivo WHERE Archivo = '")
                    + QFileInfo(repository + QStringLiteral("/pos.js")).canonicalFilePath() + QStringLiteral("'")),
              QStringLiteral("1"));

    // Read back from the connection file in the data folder, as another program of the suite would
    // find the database.
    connreg::ConnectionRegistry registry;
    ASSERT_TRUE(registry.LoadFile(connreg::connectionFilePath(Folders::path(Folder::Data))));
    connreg::ConnectionEntry* entry = connreg::ConnectionRegistry::GetEntryByName(
        registry.GetConnections(QStringLiteral("Tolvena")), QStringLiteral("Tolvena"));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->Default());
    EXPECT_EQ(entry->engine(), db::Engine::MariaDB);
    EXPECT_EQ(entry->Database(), database.name);
    EXPECT_EQ(entry->User(), testing_support::mariaDbServerInfo().user);
    // The same value SampleDatabase::writeServiceSettings stores, expected here although no sample
    // was asked for.
    EXPECT_EQ(settings::NodeVars().Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT205")),
              QStringLiteral("3"));

    // Taken after the first run and compared after both later ones, so a change made by either of
    // them shows.
    const QStringList before = serverState();
    // Two empty lists would also be equal; this makes sure that the comparison covers a real
    // schema.
    ASSERT_GT(before.size(), 50);
    // A second run: with or without the administrator's password, the
    // server is left as it was.
    runSetUp(QString(), QStringLiteral("ya estaba lista; no se cambió"));
    // A different administrator password must not replace the first one; the verifyPassword check
    // below shows that the old one still holds.
    runSetUp(QStringLiteral("otra"), QStringLiteral("ya estaba lista; no se cambió"));
    EXPECT_EQ(serverState(), before);
    EXPECT_TRUE(gatekeep::verifyPassword(value(QStringLiteral("SELECT ClaveHash FROM TUser WHERE Usuario = 'admin'")),
                                         QStringLiteral("Clave-de-prueba-7")));
    // The registry was loaded before the later runs, so the file is read again; a size of 1 shows
    // that they updated or kept the entry and did not add another.
    ASSERT_TRUE(registry.LoadFile(connreg::connectionFilePath(Folders::path(Folder::Data))));
    EXPECT_EQ(registry.GetConnections(QStringLiteral("Tolvena")).size(), 1);
}

// Each case starts from a form that is right for the test server and spoils one entry. The message
// must name that problem, the window must stay open, and after all the cases neither the database
// nor the connection file may exist.
TEST_F(MysqlsetupSystemTest, WhatCannotBeSetUpIsToldAndTheWindowStaysWithTheServerUntouched)
{
    const db::ConnectionInfo server = testing_support::mariaDbServerInfo();
    const struct
    {
        // The object name of the field to spoil; "text" replaces its good value and "message" is
        // what the window must then say.
        const char* box;
        QString text;
        QString message;
    } cases[] = {
        {"txtPuerto", QStringLiteral("abc"), QStringLiteral("El puerto debe ser un número entre 1 y 65535.")},
        {"txtBaseDatos", QStringLiteral("x; DROP DATABASE mysql"),
         QStringLiteral("El nombre de la base de datos solo puede tener letras, números y \"_\"")},
        {"txtServidor", QStringLiteral("   "), QStringLiteral("Falta el nombre o la dirección del servidor.")},
        {"txtConfirmar", QStringLiteral("distinta"),
         QStringLiteral("La contraseña del administrador y su confirmación no coinciden.")},
        {"txtClaveAdmin", QString(), QStringLiteral("La base de datos no tiene administrador")},
        {"txtClave", QStringLiteral("equivocada"), QStringLiteral("No se pudo conectar con el servidor: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // A new window for each case, so that nothing typed for the previous one is left over.
        QPointer<mysqlsetup::dlgMysqlsetup> window = mysqlsetup::start({argument()});
        ASSERT_TRUE(window);
        const auto box = [&](const char* name) { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        setup_tests::type(box("txtServidor"), server.host);
        setup_tests::type(box("txtPuerto"), QString::number(server.port));
        setup_tests::type(box("txtBaseDatos"), database.name);
        setup_tests::type(box("txtUsuario"), server.user);
        setup_tests::type(box("txtClave"), server.password);
        setup_tests::type(box("txtClaveAdmin"), QStringLiteral("Clave-1"));
        setup_tests::type(box("txtConfirmar"), QStringLiteral("Clave-1"));
        // Typed last, over the good value, so this field is the only wrong one when "Aceptar" is
        // tapped.
        setup_tests::type(box(c.box), c.text);
        // Emptying the password alone would leave "Clave-1" in the confirmation and bring up the
        // mismatch message. With both empty they agree, and the missing administrator is what gets
        // reported.
        if (QString::fromLatin1(c.box) == QLatin1String("txtClaveAdmin"))
            setup_tests::type(box("txtConfirmar"), QString());
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, c.message);
        setup_tests::tap(window->findChild<QWidget*>(QStringLiteral("cmdAceptar")));
        EXPECT_TRUE(messages.allConsumed());
        // Carries out any pending deletion first; otherwise a window that had wrongly closed could
        // still pass the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window && window->isVisible());
        delete window.data();
    }
    // Connects with the server's own details, as the test's database must not exist and could not
    // be opened.
    db::Connection admin;
    ASSERT_TRUE(admin.Open(server));
    // The name is looked up in the server's list of databases: "0" shows that no failed case
    // created it, not even empty.
    EXPECT_EQ(testing_support::queryRows(admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                                              "SCHEMA_NAME = ?"),
                                         {database.name}),
              QStringList{QStringLiteral("0")});
    // The connection file is absent too, so no failed case left an entry pointing to a database
    // that was never made.
    EXPECT_FALSE(QFile::exists(connreg::connectionFilePath(Folders::path(Folder::Data))));
}

} // namespace
