/*
 * Runs the whole installer against temporary folders and checks what it leaves behind: the
 * connection file, the two sample databases, the settings, the printed steps and the messages
 * shown. Most tests run it inside the test process, where the folders can be redirected and the
 * messages scripted beforehand. The last one starts the real program and kills it at successive
 * steps, sharing folders with it through the environment. The fixture's helpers read the results
 * back as plain text, so that a failed comparison shows what was found.
 */
#include "setup/demoseed/frmmain.h"
#include "setup/demoseed/tests/RunInstaller.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/connreg/InstallationKey.h"
#include "framework/connreg/PasswordEncoder.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <csignal>

#include <gtest/gtest.h>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

const QString kApp = QStringLiteral("Tolvena");

class DemoseedSystemTest : public testing_support::TemporaryFoldersTest
{
protected:
    // The program folder is set after the base fixture's own set-up, so that this path is the one
    // in force. It is where the installer finds its archive and data files.
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        Folders::setPath(Folder::Program, QStringLiteral(DEMOSEED_FOLDER));
    }
    // The path is static state that outlives the fixture, so it is cleared for the tests that
    // follow.
    void TearDown() override { Folders::setPath(Folder::Program, {}); }

    // The installer as its program starts it, until its window closes.
    void runInstaller() { demoseed_test::runInstaller(printed); }

    // The repository as the installer places it under this test's own folder;
    // database("Tolvena.db") is then its "Data/Trial/Tolvena.db".
    QString repository() const { return dir.filePath(QStringLiteral("samples/Tolvena_Trial/Tolvena")); }
    QString database(const QString& file) const { return repository() + QStringLiteral("/Data/Trial/") + file; }
    // The default "<nada>" tells a setting that was never written from one written empty.
    QString setting(const QString& section, const QString& key) const
    {
        return settings::NodeVars().Get(kApp, section, key, QStringLiteral("<nada>"));
    }
    // Loads the connection file anew and gives one text for each entry, as group/name=file with an
    // asterisk after the name of a default one: "Tolvena/Base_de_datos_vacia*=" and the path. The
    // file's order is kept, so comparing the list checks the order too.
    QStringList entries() const
    {
        connreg::ConnectionRegistry registry;
        registry.LoadFile(connreg::connectionFilePath(Folders::path(Folder::Data)));
        QStringList names;
        for (const connreg::ConnectionEntry* e : registry.entries())
            names << e->Group() + QLatin1Char('/') + e->Name() + (e->Default() ? QStringLiteral("*") : QString())
                         + QLatin1Char('=') + e->File();
        return names;
    }
    // A query that gives no value yields the database's error as text, so the comparison fails
    // with the reason in view instead of an empty string.
    QString value(db::Connection& cnn, const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn.scalar(sql, values);
        return v ? v->toString() : QStringLiteral("<error: %1>").arg(cnn.lastErrorText());
    }
    QString globalVar(db::Connection& cnn, const char* name)
    {
        return value(cnn, QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"), {QString::fromLatin1(name)});
    }
    // The file's existence is checked first because opening a path that has no file creates a
    // database there, as the packing program does. An ASSERT leaves only this helper, not the test
    // that called it.
    void open(db::Connection& cnn, const QString& file)
    {
        db::ConnectionInfo info;
        info.file = file;
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        ASSERT_TRUE(cnn.Open(info));
    }

    // What the installer wrote to its output stream, its step labels among it.
    QString printed;
};

// Both passes are held to the same expectations. The second one therefore shows that running again
// duplicates no connection entry, right, trusted file or access record.
TEST_F(DemoseedSystemTest, ARunInstallsBothSampleDatabasesAndASecondRunAddsNothing)
{
    const QString invoice = repository() + QStringLiteral("/Reports/Ventas/cfdi/Factura cfdi.xpd");
    // Works from the same registry folder as the installer, so it can decode what the run encoded.
    connreg::PasswordEncoder encoder(connreg::registryFolder(Folders::path(Folder::Data)));
    for (int run = 0; run < 2; ++run) {
        // Without this, the labels of the first run could satisfy the checks of the second.
        printed.clear();
        runInstaller();
        for (const char* label : {"Preparando base de datos de ejemplo", "Instalando repositorio",
                                  "Agregando ubicación de confianza", "Configurando conexión de base de datos",
                                  "Proceso terminado"})
            EXPECT_TRUE(printed.contains(QString::fromUtf8(label))) << label << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("\"admin\""))) << "the log-in is printed";
        // Each group has its own default: the empty database in "Tolvena", the persons sample in
        // "Examples". The restaurant is registered without becoming one.
        EXPECT_EQ(entries(),
                  (QStringList{QStringLiteral("Tolvena/Base_de_datos_vacia*=") + database(QStringLiteral("Tolvena.db")),
                               QStringLiteral("Examples/Personas*=") + QStringLiteral(DEMOSEED_FOLDER)
                                   + QStringLiteral("/Ejemplos/Personas/Personas.db"),
                               QStringLiteral("Tolvena/EJEMPLO_Restaurantes=")
                                   + database(QStringLiteral("Tolvena_restaurante.db"))}))
            << "run " << run;
        for (const char* file : {"Tolvena.db", "Tolvena_restaurante.db"}) {
            SCOPED_TRACE(file);
            db::Connection cnn;
            open(cnn, database(QString::fromLatin1(file)));
            EXPECT_EQ(globalVar(cnn, "QJCA076"), QString::number(QDate::currentDate().year()));
            EXPECT_EQ(globalVar(cnn, "CFDImp001"), QStringLiteral("1"));
            // Both variables name the same invoice layout, by its full path in the installed
            // repository.
            EXPECT_EQ(globalVar(cnn, "QJCA303x"), invoice);
            EXPECT_EQ(globalVar(cnn, "CFDImp002"), invoice);
            EXPECT_TRUE(QFile::exists(globalVar(cnn, "CFDImp011")));
            EXPECT_EQ(value(cnn, QStringLiteral("SELECT uf_PFX FROM ut_CFDInfo")),
                      repository() + QStringLiteral("/Data/Trial/cer_digital_ejemplo_SAT/10001200000000022517.pfx"));
            // The count comes first because value() reads a single value and would not notice a
            // second row.
            EXPECT_EQ(value(cnn, QStringLiteral("SELECT COUNT(*) FROM utdbaccessinfo")), QStringLiteral("1"));
            // Joining the columns checks four of them in one comparison. In SQL a NULL in any of
            // them would make the whole text NULL, which also fails here.
            EXPECT_EQ(value(cnn, QStringLiteral("SELECT id || '|' || notas || '|' || userid || '|' || db FROM "
                                                "utdbaccessinfo")),
                      QStringLiteral("vqcnx01|Conexión para objetos en .NET|Admin|") + database(QString::fromLatin1(file)));
            // The password must not be stored as it is, yet must decode to the expected one. A
            // failed decoding gives an empty text and so fails the comparison.
            const QString pwd = value(cnn, QStringLiteral("SELECT pwd FROM utdbaccessinfo"));
            EXPECT_NE(pwd, QStringLiteral("Qm7Rt2Lx9Wv4="));
            EXPECT_EQ(encoder.DecodePassword(pwd).value_or(QString()), QStringLiteral("Qm7Rt2Lx9Wv4="));
            // The rights, the administrator with the setting's password
            // (hashed), the repository trusted with its script.
            EXPECT_EQ(value(cnn, QStringLiteral("SELECT COUNT(*) FROM UserRight")).toInt(),
                      value(cnn, QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM UserRight")).toInt());
            // The comparison above would also hold for an empty table, 0 against 0; this bound
            // rules that out.
            EXPECT_GT(value(cnn, QStringLiteral("SELECT COUNT(*) FROM UserRight")).toInt(), 10);
            // The table holds a hash, so the password is verified against it rather than compared
            // as text.
            EXPECT_TRUE(gatekeep::verifyPassword(
                value(cnn, QStringLiteral("SELECT ClaveHash FROM TUser WHERE Usuario = 'admin'")), QStringLiteral("admin")));
            // The file is recorded under its canonical path, so the path is resolved the same way
            // before the lookup.
            EXPECT_EQ(value(cnn, QStringLiteral("SELECT COUNT(*) FROM ut_FirmaArchivo WHERE Archivo = ?"),
                            {QFileInfo(repository() + QStringLiteral("/pos.js")).canonicalFilePath()}),
                      QStringLiteral("1"));
        }
        db::Connection restaurant;
        open(restaurant, database(QStringLiteral("Tolvena_restaurante.db")));
        // TerminalVars.inf names the row by its GUID, but the setting holds its Sys_PK: the
        // installer has looked the key up in the installed database.
        EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("QJCT113")),
                  value(restaurant, QStringLiteral("SELECT Sys_PK FROM BlockDocumentos WHERE Serie = 'T' AND Documento = 6")));
        // Row 15 is the one the setting "seriedev" names further down; here it is shown to exist
        // with Documento 5 and fiscal 0.
        EXPECT_EQ(value(restaurant, QStringLiteral("SELECT Documento || '|' || fiscal FROM BlockDocumentos WHERE Sys_PK = 15")),
                  QStringLiteral("5|0"));
        EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("QJCT121")), QStringLiteral("C"));
        EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("seriedev")), QStringLiteral("15"));
        // The workstation works as the sample restaurant does.
        EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("QJCT200")), QStringLiteral("1"));
        EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("QJCT205")), QStringLiteral("3"));
        EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("QJCT211")), QStringLiteral("60"));
        EXPECT_EQ(setting(QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre")), QStringLiteral("1"));
        // The page is checked on disk, since the setting has to be the path of a file that was
        // really installed.
        const QString home = setting(QStringLiteral("POSVAR"), QStringLiteral("URLHome"));
        EXPECT_TRUE(QFileInfo::exists(home)) << home.toStdString();
        EXPECT_EQ(setting(QStringLiteral("POSVAR"), QStringLiteral("URLFastFood")), home);
        EXPECT_EQ(setting(QStringLiteral("Config"), QStringLiteral("FE_Timbre003")), QStringLiteral("Tolvena-Trial"));
        // Treated like the database password: the stored text differs from the credential and
        // decodes back to it.
        const QString credential = setting(QStringLiteral("Config"), QStringLiteral("FE_Timbre004"));
        EXPECT_NE(credential, QStringLiteral("3fbc5e5601fab6e500dbfc256fef2cdf"));
        EXPECT_EQ(encoder.DecodePassword(credential).value_or(QString()), QStringLiteral("3fbc5e5601fab6e500dbfc256fef2cdf"));
        EXPECT_EQ(setting(QStringLiteral("Initial"), QStringLiteral("X-SAMPLE")), QStringLiteral("1"));
        // The programs take their scripts from the repository.
        EXPECT_EQ(Folders::path(Folder::Scripts), repository());
    }
}

// A missing archive does not end the run. It is reported once, each database then reports that it
// cannot be reached, and the connection entries and settings are written all the same.
TEST_F(DemoseedSystemTest, WithoutTheArchiveEachDatabaseSaysSoAndTheSettingsAreStillWritten)
{
    // Nothing is put in this folder, so the installer finds none of its files there.
    Folders::setPath(Folder::Program, dir.filePath(QStringLiteral("vacio")));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Unzip: no se encontró el archivo"));
    for (int i = 0; i < 2; ++i)
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al conectar con la base de datos, no fue posible "
                                                              "registrar ubicación de confianza."));
    runInstaller();
    // Fails if an expected message was not shown.
    EXPECT_TRUE(messages.allConsumed());
    // The entries are written although their database files are absent: registering does not
    // depend on the files.
    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(setting(QStringLiteral("Config"), QStringLiteral("FE_Timbrar")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("NodeVars"), QStringLiteral("seriedev")), QStringLiteral("15"));
    // Opening a missing path could have left an empty database behind; none may appear.
    EXPECT_FALSE(QFile::exists(database(QStringLiteral("Tolvena.db"))));
}

// The refusal concerns the connection file alone: each database gets its message, the file stays
// as it was and the installation still counts as complete.
TEST_F(DemoseedSystemTest, AConnectionFileThatCannotBeReplacedIsNamedForEachDatabase)
{
    // A connection file changed by hand is never overwritten.
    const QString file = connreg::connectionFilePath(Folders::path(Folder::Data));
    ASSERT_TRUE(testing_support::writeFile(file, "<cambiado a mano/>"));
    ScriptedMessages messages;
    for (const char* name : {"Tolvena.db", "Tolvena_restaurante.db"})
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear conexión hacia: ") + database(QString::fromLatin1(name)));
    runInstaller();
    EXPECT_TRUE(messages.allConsumed());
    // The length of the text written above: fifteen letters and spaces and three marks make 18
    // bytes.
    EXPECT_EQ(QFileInfo(file).size(), 18);
    EXPECT_EQ(settings::NodeVars().Get(kApp, QStringLiteral("Initial"), QStringLiteral("X-SAMPLE")), QStringLiteral("1"));
}

// Installs once from a good archive, then damages the archive and runs again over the existing
// repository.
TEST_F(DemoseedSystemTest, ADamagedArchiveIsNamedAndLeavesTheRepositoryAsItWas)
{
    // The installer's files in a program folder of the test's own.
    const QString program = dir.filePath(QStringLiteral("programa"));
    // The files are copied because the test alters the archive; the folder the other tests share
    // must keep a good one.
    for (const char* file : {"Tolvena.zip", "sitems.dat", "pos_access.sql", "MSACCESS/TerminalVars.inf",
                             "Ejemplos/Personas/Personas.db"}) {
        const QString target = program + QLatin1Char('/') + QString::fromLatin1(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DEMOSEED_FOLDER "/") + QString::fromLatin1(file), target)) << file;
    }
    Folders::setPath(Folder::Program, program);
    runInstaller();
    const QString script = repository() + QStringLiteral("/pos.js");
    // Replaces the installed script with a text the archive does not hold. If the second run
    // unpacked the script, this text would be gone.
    ASSERT_TRUE(testing_support::writeFile(script, "// guion de esta estación\n"));

    QFile archive(program + QStringLiteral("/Tolvena.zip"));
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    QByteArray bytes = archive.readAll();
    const qsizetype middle = bytes.size() / 2;
    // Flipping the lowest bit changes the byte whatever its value, 0x50 to 0x51 for instance,
    // while the archive keeps its length.
    bytes[middle] = char(bytes[middle] ^ 0x01);
    // Reading left the position at the end; without going back, the bytes would be appended
    // instead of replacing the old ones.
    archive.seek(0);
    archive.write(bytes);
    // Closing flushes the altered bytes to disk before the installer opens the archive.
    archive.close();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Unzip: "));
    runInstaller();
    EXPECT_TRUE(messages.allConsumed());
    // value(0) gives an empty text if no message was shown, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("dañado"))) << messages.texts().value(0).toStdString();
    EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Warning);
    QFile kept(script);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("// guion de esta estación\n")) << "nothing of the archive was unpacked";
    // A run sets this back to "0" before its first step is printed, as the killed runs below show,
    // so the "1" comes from the second run and not from the first.
    EXPECT_EQ(setting(QStringLiteral("Initial"), QStringLiteral("X-SAMPLE")), QStringLiteral("1"));
}

// With the key unreadable, the steps that need it are refused and reported, while the run still
// reaches its end.
TEST_F(DemoseedSystemTest, ARefusedTrustedLocationPointsToTheSecurityTool)
{
    // An installation key that cannot be read: nothing can be trusted,
    // signed or encoded with it.
    ASSERT_TRUE(testing_support::writeFile(
        connreg::InstallationKey::keyFilePath(connreg::registryFolder(Folders::path(Folder::Data))), "dañada"));
    ScriptedMessages messages;
    // Three messages for each database, six in all: the refusal, the advice to use the security
    // tool, and the connection that could not be made.
    for (const char* name : {"Tolvena.db", "Tolvena_restaurante.db"}) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al registrar ubicación de confianza."));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Por favor utilice la herramienta de seguridad de "
                                                              "subprogramas para agregar una ubicación de confianza."));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear conexión hacia: ") + database(QString::fromLatin1(name)));
    }
    runInstaller();
    EXPECT_TRUE(messages.allConsumed());
    // The refusal has the critical icon; the advice that follows it is only information.
    EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Critical);
    EXPECT_EQ(messages.messagesSeen().value(1).icon, ui::Icon::Information);
    // Nothing secret was written in clear instead.
    EXPECT_EQ(setting(QStringLiteral("Config"), QStringLiteral("FE_Timbre004")), QStringLiteral("<nada>"));
    // The archive was unpacked as usual, so the database is there to be opened; only the record
    // that needs an encoded password is absent.
    db::Connection cnn;
    open(cnn, database(QStringLiteral("Tolvena.db")));
    EXPECT_EQ(value(cnn, QStringLiteral("SELECT COUNT(*) FROM utdbaccessinfo")), QStringLiteral("0"));
    // This failure is printed to the output and has no message box among those expected above.
    EXPECT_TRUE(printed.contains(QStringLiteral("No se pudo escribir el registro de conexión de ")
                                 + database(QStringLiteral("Tolvena.db"))))
        << printed.toStdString();
}

// The installer runs as a process of its own here, since SIGKILL would end the test process as
// well. No cleanup code runs after that signal, so the files stay just as the step left them.
TEST_F(DemoseedSystemTest, KilledAtAnyStepTheInstallationIsUnfinishedAndTheNextRunFinishesIt)
{
    const QString xdgConfig = dir.filePath(QStringLiteral("c"));
    const QString xdgData = dir.filePath(QStringLiteral("e"));
    const QString documents = dir.filePath(QStringLiteral("d"));
    // Qt takes the documents folder from this file in the configuration folder, so the program
    // installs below the test's folder and not in the user's own documents.
    ASSERT_TRUE(testing_support::writeFile(xdgConfig + QStringLiteral("/user-dirs.dirs"),
                                           "XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n"));
    ASSERT_TRUE(QDir().mkpath(documents));
    // The test process uses the same folders as the program it starts; otherwise setting() would
    // look for the program's settings elsewhere.
    Folders::setPath(Folder::Config, xdgConfig + QStringLiteral("/Tolvena"));
    Folders::setPath(Folder::Data, xdgData + QStringLiteral("/Tolvena"));
    const QString trial = documents + QStringLiteral("/Tolvena_Trial/Tolvena/Data/Trial/");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfig);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), xdgData);
    // Lets the window be created without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // Killed once each of its first six lines (the four steps before the
    // databases, then each database prepared) has been printed, one run
    // after the other on the same workstation; then a run to its end.
    for (int step = 1; step <= 7; ++step) {
        // Names the step in a failure, since the same checks run for all seven.
        SCOPED_TRACE(step);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DEMOSEED_PROGRAM), QStringList{});
        ASSERT_TRUE(program.waitForStarted());
        int seen = 0;
        // Reads until the wanted number of lines has been seen, the program has ended, or it has
        // printed nothing for 30 seconds.
        while (seen < step && program.state() == QProcess::Running) {
            // Complete lines already received are used first: waitForReadyRead waits for new data
            // and would sit idle over those in the buffer.
            if (!program.canReadLine() && !program.waitForReadyRead(30000))
                break;
            // Blank lines are not counted. Reading stops at the wanted line even if more have
            // arrived, so at step 3 seen ends at 3.
            while (program.canReadLine() && seen < step)
                seen += program.readLine().trimmed().isEmpty() ? 0 : 1;
        }
        if (step < 7) {
            // Guards the kill: if the program had ended early or fallen silent, the run would not
            // have been interrupted at the step meant.
            ASSERT_EQ(seen, step) << "the run printed its steps";
            ::kill(pid_t(program.processId()), SIGKILL);
            // Waits until the process is really gone, so that it no longer holds the databases
            // opened below.
            program.waitForFinished();
            // "0" marks an installation that was begun and not completed.
            EXPECT_EQ(setting(QStringLiteral("Initial"), QStringLiteral("X-SAMPLE")), QStringLiteral("0"));
        } else {
            // The seventh run is left to finish, on top of whatever the six killed ones left
            // behind.
            ASSERT_TRUE(program.waitForFinished(60000));
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
            EXPECT_EQ(setting(QStringLiteral("Initial"), QStringLiteral("X-SAMPLE")), QStringLiteral("1"))
                << program.readAllStandardOutput().toStdString();
        }
        for (const char* file : {"Tolvena.db", "Tolvena_restaurante.db"}) {
            // An early kill may come before the databases are unpacked. A missing file is
            // acceptable; one that exists must be whole.
            if (!QFile::exists(trial + QString::fromLatin1(file)))
                continue;
            db::Connection cnn;
            open(cnn, trial + QString::fromLatin1(file));
            // SQLite answers with the single word "ok" when it finds the file's structure sound.
            EXPECT_EQ(value(cnn, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << file;
            // An empty database would pass the integrity check too, so some content is required as
            // well.
            EXPECT_GT(value(cnn, QStringLiteral("SELECT COUNT(*) FROM GlobalVar")).toInt(), 0) << file;
        }
    }
    db::Connection restaurant;
    open(restaurant, trial + QStringLiteral("Tolvena_restaurante.db"));
    // Six interrupted runs and a complete one still leave a single access record.
    EXPECT_EQ(value(restaurant, QStringLiteral("SELECT COUNT(*) FROM utdbaccessinfo")), QStringLiteral("1"));
    // Rows in this table show that the restaurant database kept its sample content, not just its
    // schema.
    EXPECT_GT(value(restaurant, QStringLiteral("SELECT COUNT(*) FROM tlvnMesa")).toInt(), 0);
}

} // namespace
