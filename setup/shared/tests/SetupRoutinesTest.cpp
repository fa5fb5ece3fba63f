/*
 * Exercises SetupSession against a temporary repository with a real database, checking what it
 * leaves on disk and in the tables. The fixture creates the database and gives the session its
 * name and path; a test that needs rows then calls OpenSampleConnections, since lookups, the year
 * stamp and the registering of a location fail without an open connection. Other routines write
 * files under the data folder, and the helpers read those back independently of the session.
 * Failures are expected as a false or 0 result, and for the script server file also as a message.
 */
#include "setup/shared/SetupRoutines.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/schema/Schema.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

class SetupRoutinesTest : public testing_support::TemporaryFoldersTest
{
protected:
    // An ASSERT that fails in here makes gtest skip the test body, so no test runs on a half-built
    // database.
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        database = dir.filePath(QStringLiteral("repo/Data/Trial/Tolvena.db"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        db::ConnectionInfo info;
        info.file = database;
        db::Connection cnn;
        ASSERT_TRUE(cnn.Open(info));
        ASSERT_TRUE(schema::Schema::suite().create(cnn)) << cnn.lastErrorText().toStdString();
        // Sys_PK 7 is the number that a lookup of GUIDSERIE7 has to give back, both directly and
        // through the terminal variables.
        ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO BlockDocumentos (Sys_PK, Sys_GUID, Serie, Documento, Activo, "
                                               "fiscal) VALUES (7, 'GUIDSERIE7', 'T', 6, 1, 0)")));
        // The row starts with an empty value, so a year found there later can only come from
        // StampCurrentYear.
        ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('QJCA076', '')")));
        // Sets only the name and path. The connection stays closed until a test calls
        // OpenSampleConnections.
        session.setCurrentDatabase(QStringLiteral("Tolvena.db"), database);
    }

    // Answers "<nada>" for a variable that was not stored, which keeps it apart from one stored as
    // empty text.
    QString nodeVar(const QString& key) const
    {
        return settings::NodeVars().Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), key,
                                        QStringLiteral("<nada>"));
    }
    void writeTerminalVars(const QByteArray& text)
    {
        ASSERT_TRUE(testing_support::writeFile(
            Folders::path(Folder::Program) + QStringLiteral("/MSACCESS/TerminalVars.inf"), text));
    }
    // Loads the connection file afresh on each call, so it shows what reached the disk. An entry
    // reads group/name=file, with "*" after the name of a default one, as in
    // "Tolvena/Base_de_datos_vacia*=Tolvena.db".
    QStringList entries()
    {
        connreg::ConnectionRegistry registry;
        registry.LoadFile(connreg::connectionFilePath(Folders::path(Folder::Data)));
        QStringList names;
        for (const connreg::ConnectionEntry* e : registry.entries())
            names << e->Group() + QLatin1Char('/') + e->Name() + (e->Default() ? QStringLiteral("*") : QString()) + QLatin1Char('=')
                         + QFileInfo(e->File()).fileName();
        return names;
    }

    QString database;
    setup::SetupSession session;
};

TEST_F(SetupRoutinesTest, TheScriptServerFileHasSixLinesAndNamesTheScriptFolder)
{
    const QString repository = dir.filePath(QStringLiteral("repo")) + QLatin1Char('/');
    ASSERT_TRUE(session.WriteScriptServerConfig(repository));
    QFile file(Folders::path(Folder::Data) + QStringLiteral("/GQorvix/Tolvena.inf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Six lines need five "\r\n" breaks. A break after the last line would make a seventh, empty
    // piece.
    ASSERT_EQ(lines.size(), 6) << text.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("//Archivo de configuración de acceso al servidor de programas"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("//Creado automáticamente. ")));
    // The fixed beginning is 26 characters long, so a size above 27 means at least two more
    // characters follow it.
    EXPECT_GT(lines.at(1).size(), 27);
    EXPECT_EQ(lines.at(2), QString());
    EXPECT_EQ(lines.at(3), QString());
    EXPECT_EQ(lines.at(4), QStringLiteral("#SysPath    ") + repository);
    EXPECT_EQ(lines.at(5), QStringLiteral("#Script     Main"));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    // The programs take their scripts from there now.
    EXPECT_EQ(Folders::path(Folder::Scripts), dir.filePath(QStringLiteral("repo")));
}

TEST_F(SetupRoutinesTest, AnUnwritableScriptServerFileSaysSoAndAnswersFalse)
{
    // Writing a file below "Tolvena.inf" turns that name into a folder, so it cannot be opened for
    // writing as a file.
    ASSERT_TRUE(testing_support::writeFile(Folders::path(Folder::Data) + QStringLiteral("/GQorvix/Tolvena.inf/x"), "x"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear archivo ") + Folders::path(Folder::Data)
                                               + QStringLiteral("/GQorvix/Tolvena.inf."));
    EXPECT_FALSE(session.WriteScriptServerConfig(QStringLiteral("/repo/")));
}

TEST_F(SetupRoutinesTest, TerminalVariablesAreImportedOnlyFromLinesThatFindTheirRow)
{
    // Missing list: only QJCT121.
    ASSERT_TRUE(session.OpenSampleConnections());
    // With no list file the import still succeeds and sets QJCT121, which does not depend on the
    // list.
    EXPECT_TRUE(session.ImportTerminalVars());
    EXPECT_EQ(nodeVar(QStringLiteral("QJCT121")), QStringLiteral("C"));
    EXPECT_EQ(nodeVar(QStringLiteral("QJCT113")), QStringLiteral("<nada>"));

    // Only the first line is stored: its GUID leads to Sys_PK 7, and the extra fourth field does
    // no harm. The others have, in turn, an unknown GUID, no colons, no GUID, a table name
    // carrying SQL, and a blank before the table name.
    writeTerminalVars("QJCT113:BlockDocumentos:GUIDSERIE7:sobra\r\n"
                      "QJCT114:BlockDocumentos:GUIDQUENOEXISTE\r\n"
                      "QJCT115 BlockDocumentos GUIDSERIE7\r\n"
                      "QJCT116:BlockDocumentos\r\n"
                      "QJCT117:BlockDocumentos WHERE 1=1 --:GUIDSERIE7\r\n"
                      "QJCT118: BlockDocumentos:GUIDSERIE7");
    EXPECT_TRUE(session.ImportTerminalVars());
    EXPECT_EQ(nodeVar(QStringLiteral("QJCT113")), QStringLiteral("7"));
    for (const char* none : {"QJCT114", "QJCT115", "QJCT116", "QJCT117", "QJCT118"})
        EXPECT_EQ(nodeVar(QString::fromLatin1(none)), QStringLiteral("<nada>")) << none;
    EXPECT_EQ(session.LookupSysPK(QStringLiteral("BlockDocumentos"), QStringLiteral("GUIDSERIE7")), 7);
    // A table name that is not a plain identifier gives 0, the same answer as a row that is not
    // found.
    EXPECT_EQ(session.LookupSysPK(QStringLiteral("Block;Documentos"), QStringLiteral("GUIDSERIE7")), 0);
}

TEST_F(SetupRoutinesTest, WithoutADatabaseNothingNeedingItIsDone)
{
    writeTerminalVars("QJCT113:BlockDocumentos:GUIDSERIE7");
    // The repo folder exists and only the file is missing, so a database engine that creates files
    // on opening could have made one here.
    session.setCurrentDatabase(QStringLiteral("Falta.db"), dir.filePath(QStringLiteral("repo/Falta.db")));
    EXPECT_FALSE(session.OpenSampleConnections());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("repo/Falta.db")))) << "a missing database is not made";
    EXPECT_EQ(session.mainConnection(), nullptr);
    EXPECT_FALSE(session.RegisterTrustedLocation(dir.filePath(QStringLiteral("repo"))));
    EXPECT_FALSE(session.StampCurrentYear());
    EXPECT_EQ(session.LookupSysPK(QStringLiteral("BlockDocumentos"), QStringLiteral("GUIDSERIE7")), 0);
    // The import answers true even without a database: the line needing a lookup is skipped, while
    // QJCT121 is still set.
    EXPECT_TRUE(session.ImportTerminalVars());
    EXPECT_EQ(nodeVar(QStringLiteral("QJCT113")), QStringLiteral("<nada>"));
    EXPECT_EQ(nodeVar(QStringLiteral("QJCT121")), QStringLiteral("C"));
}

TEST_F(SetupRoutinesTest, TheYearIsStampedAndTheRepositoryTrustedWithItsScripts)
{
    ASSERT_TRUE(testing_support::writeFile(dir.filePath(QStringLiteral("repo/pos.js")), "var x = 1;\n"));
    // A form extension's definition is signed with the scripts; other
    // files are not.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("repo/formas"))));
    ASSERT_TRUE(testing_support::writeFile(dir.filePath(QStringLiteral("repo/formas/dlgPersona.xml")), "<form/>\n"));
    ASSERT_TRUE(testing_support::writeFile(dir.filePath(QStringLiteral("repo/notas.txt")), "nada\n"));
    ASSERT_TRUE(session.OpenSampleConnections());
    EXPECT_FALSE(session.RegisterTrustedLocation(QStringLiteral("   ")));
    // The earlier call with blanks only must add no row, which the count of 1 in
    // ut_UbicacionConfiable confirms below.
    EXPECT_TRUE(session.RegisterTrustedLocation(dir.filePath(QStringLiteral("repo/"))));
    EXPECT_TRUE(session.StampCurrentYear());
    db::Connection& cnn = *session.mainConnection();
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = 'QJCA076'"))->toString(),
              QString::number(setup::SetupSession::currentYear()));
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_UbicacionConfiable"))->toInt(), 1);
    // The two are pos.js and formas/dlgPersona.xml. notas.txt and the database lie under the same
    // folder and are not counted.
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_FirmaArchivo"))->toInt(), 2);
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_FirmaArchivo WHERE Archivo LIKE ?"),
                         {QStringLiteral("%dlgPersona.xml")})
                  ->toInt(),
              1);
}

TEST_F(SetupRoutinesTest, ConnectionEntriesAreWrittenOnceAndUpdatedByTheNextRun)
{
    // Each run leaves three entries, so two runs that only appended would leave six. Both names
    // are declared inside the loop because the call can change them, and the second run must start
    // from the same input.
    for (int run = 0; run < 2; ++run) {
        QString name = QStringLiteral("Base_de_datos_vacia");
        EXPECT_TRUE(session.ConfigConnectionAccess(name, true, true, false));
        // An empty name is filled in by the call with the current database's name, here
        // "Tolvena.db".
        QString unnamed;
        EXPECT_TRUE(session.ConfigConnectionAccess(unnamed, false, false, true));
        EXPECT_EQ(unnamed, QStringLiteral("Tolvena.db"));
    }
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Tolvena/Base_de_datos_vacia*=Tolvena.db"),
                                      QStringLiteral("Examples/Personas*=Personas.db"),
                                      QStringLiteral("Tolvena/MSAccess_Tolvena.db=Tolvena.db")}));
    // A connection file that cannot be replaced (here one changed by hand,
    // which the registry never overwrites) is reported by the result.
    const QString file = connreg::connectionFilePath(Folders::path(Folder::Data));
    ASSERT_TRUE(testing_support::writeFile(file, "<cambiado a mano/>"));
    QString name = QStringLiteral("EJEMPLO_Restaurantes");
    EXPECT_FALSE(session.ConfigConnectionAccess(name, false, false, false));
    // "<cambiado a mano/>" is 18 bytes long, so an unchanged size shows the hand-made text was
    // left in place.
    EXPECT_EQ(QFileInfo(file).size(), 18);
}

} // namespace
