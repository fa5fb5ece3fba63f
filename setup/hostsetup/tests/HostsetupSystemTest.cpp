// The server set-up wizard started through its own entry routine, on a
// server folder of the test's own, the program launcher and the share
// recording.

#include "setup/hostsetup/Drives.h"
#include "setup/hostsetup/wizCfgSvr.h"
#include "setup/shared/tests/RecordingLauncher.h"
#include "setup/shared/tests/Touch.h"

#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"
#include "framework/vqruntime/eBasic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "setup/shared/SetupScreens.h"

#include <gtest/gtest.h>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

// The share seam of the tests: records each share and answers `code`.
class RecordingShare final : public hostsetup::ShareService
{
public:
    // Installs itself as the share service and keeps the one it displaced, which the destructor
    // puts back so that later tests don't call a dead object.
    RecordingShare() : m_before(hostsetup::setShareService(this)) {}
    ~RecordingShare() override { hostsetup::setShareService(m_before); }
    int ShareFolder(const QString& server, const QString& path, const QString& shareName, const QString& remark,
                    const QString& password) override
    {
        // The five arguments go in parameter order, so a test can compare a whole call, the
        // password included, with one list.
        calls << QStringList{server, path, shareName, remark, password};
        return code;
    }
    // What ShareFolder answers: 0 means shared, while any other value sends the wizard to its
    // messages and the local path.
    int code = 0;
    QList<QStringList> calls;

private:
    // Declared after code and calls, so both are already built when this member's initialiser
    // publishes the object.
    hostsetup::ShareService* m_before;
};

// Gives each test a running wizard in a folder of its own, with the program folder pointed at
// SETUP_KIT, where the wizard looks for its archive and the engine set-ups. Tests drive the
// widgets by object name and then judge the disk, the recordings and whether the wizard still
// exists.
class HostsetupSystemTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        setup::prepareSetupProgram(QStringLiteral("Hostsetup"));
        Folders::setPath(Folder::Program, QStringLiteral(SETUP_KIT));
        // Saved before startIn changes the process-wide current directory, which TearDown must
        // restore for the tests that follow.
        m_savedCurrent = QDir::currentPath();
        startIn(dir.filePath(QStringLiteral("servidor")));
    }
    void TearDown() override
    {
        // Deletes a wizard that a test left open. After one that closed itself the pointer is
        // null, and the delete does nothing.
        delete wizard.data();
        QDir::setCurrent(m_savedCurrent);
    }

    // The wizard started from that folder (the drive list's first place).
    void startIn(const QString& folder, const QStringList& arguments = {})
    {
        // A test may call this repeatedly, so an earlier wizard is removed first. The current
        // directory must be set before start, because the wizard's constructor reads it for the
        // drive list.
        delete wizard.data();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir::setCurrent(folder));
        // Links are resolved because the wizard takes its paths from the current directory as the
        // system reports it, already resolved. Callers may pass server itself as the folder.
        server = QDir(folder).canonicalPath();
        wizard = hostsetup::start(arguments);
        ASSERT_TRUE(wizard && wizard->isVisible());
    }
    template <typename T = QWidget>
    T* child(const char* name)
    {
        // A wizard that is gone or an unknown name gives null and a failed expectation showing the
        // name. The test itself is not stopped.
        T* w = wizard ? wizard->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(w) << name;
        return w;
    }
    void accept()
    {
        setup_tests::tap(child("KewlButtons1"));
        // The wizard deletes itself on close through a deferred delete, and no event loop runs
        // here to carry it out. Without this line the wizard pointer would still be set after a
        // successful run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The target when the folder field keeps its default: server, then wizCfgSvr::DefaultFolder,
    // then the repository name. It must follow any change to those constants.
    QString repository() const { return server + QStringLiteral("/TolvenaVelmor/Tolvena"); }
    QString accessFile() const { return Folders::path(Folder::Data) + QStringLiteral("/GQorvix/Tolvena.inf"); }
    QString accessFileText() const
    {
        // An absent file reads as empty text, which a check on its lines then reports.
        QFile file(accessFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Every file under the server folder.
    QStringList filesOnDisk() const
    {
        QStringList files;
        QDirIterator it(server, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order, so the list is sorted to let two snapshots be compared
        // directly.
        files.sort();
        return files;
    }
    // The path that the wizard builds from the program folder and MySqlSetupProgram.
    QString mysqlsetup() const { return QStringLiteral(SETUP_KIT "/MySQL5/Mysqlsetup"); }

    // The test framework builds a new fixture for each test, so both recordings start empty, but
    // they add up over the rounds within one test.
    RecordingLauncher launcher;
    RecordingShare share;
    // Becomes null when the wizard is destroyed, which is how the tests see that it has ended.
    QPointer<hostsetup::wizCfgSvr> wizard;
    QString server;
    QString m_savedCurrent;
};

TEST_F(HostsetupSystemTest, TheSwitchesChooseTheOnlyRepositoryModeOrOneWorkstationAndNothingElse)
{
    // The whole line is compared after double quotes are dropped and letters lowered. Thus
    // "onlyrep" in quotes matches, " onlyrep" keeps its blank and does not, and "onlyrep mono"
    // equals neither switch, so both of the latter open the ordinary wizard.
    const struct
    {
        QString line;
        bool onlyRepository;
        bool shareShown;
        bool databaseShown;
    } cases[] = {
        {QStringLiteral("ONLYREP"), true, true, false},
        {QStringLiteral("\"onlyrep\""), true, true, false},
        {QStringLiteral(" onlyrep"), false, true, true},
        {QStringLiteral("onlyrep mono"), false, true, true},
        {QStringLiteral("MONO"), false, false, true},
        {QStringLiteral("otra cosa"), false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        startIn(server, {c.line});
        // The bracketed number comes from HOSTSETUP_VERSION, so this text changes along with that
        // macro.
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Configurar servidor de Tolvena [1.0.20]"));
        EXPECT_EQ(wizard->onlyRepository(), c.onlyRepository);
        EXPECT_EQ(child("Check1")->isVisible(), c.shareShown);
        // Option2 lies inside DatabaseBlock and so stands for the whole block: hiding the parent
        // makes it invisible too. The mono mode hides Option4 but leaves the block.
        EXPECT_EQ(child("Option2")->isVisible(), c.databaseShown);
        // Option2 is the initial choice. The repository mode moves it to Option4, the button that
        // means no database.
        EXPECT_EQ(child<QRadioButton>("Option4")->isChecked(), c.onlyRepository);
        EXPECT_EQ(child<QLabel>("lblPath")->text(), server + QStringLiteral("/TolvenaVelmor"));
    }
}

TEST_F(HostsetupSystemTest, InTheOnlyRepositoryModeTheRepositoryIsMadeAndNoProgramStarts)
{
    startIn(server, {QStringLiteral("onlyrep")});
    accept();
    EXPECT_TRUE(wizard.isNull()) << "the wizard ended";
    EXPECT_TRUE(QFile::exists(repository() + QStringLiteral("/Application.qj")));
    // Option4 is checked although hidden, so the wizard finds no engine program to hand to the
    // launcher.
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(HostsetupSystemTest, TheDefaultFolderSharedWithoutADatabaseUnpacksTheRepositoryAndStartsNothing)
{
    EXPECT_TRUE(child<QCheckBox>("Check1")->isChecked());
    // The list opens on the current directory, the folder startIn has just entered.
    EXPECT_EQ(child<QComboBox>("Drive1")->currentText(), server + QStringLiteral(" [carpeta actual]"));
    setup_tests::tap(child("Option4"));
    accept();
    EXPECT_TRUE(wizard.isNull()) << "the wizard ended";
    // Files from the top and from nested folders, so an archive unpacked without its subfolders
    // would fail here.
    for (const char* file : {"Application.qj", "pos.js", "Data/Trial/Tolvena.db", "Data/Trial/Tolvena_restaurante.db"})
        EXPECT_TRUE(QFile::exists(repository() + QLatin1Char('/') + QString::fromLatin1(file))) << file;
    const QStringList lines = accessFileText().split(QStringLiteral("\r\n"));
    // The last line has no line break after it: a closing one would add a seventh, empty element
    // to the split.
    ASSERT_EQ(lines.size(), 6) << accessFileText().toStdString();
    EXPECT_EQ(lines.at(4), QStringLiteral("#SysPath    ") + repository());
    EXPECT_EQ(lines.at(5), QStringLiteral("#Script     Main"));
    // The folder itself is shared, read-only (the real share's rule), by its own name.
    const QString machine = vqruntime::eBasic().GetMachineName();
    ASSERT_EQ(share.calls.size(), 1);
    EXPECT_EQ(share.calls.at(0), (QStringList{QStringLiteral("//") + machine, server + QStringLiteral("/TolvenaVelmor"),
                                              QStringLiteral("TolvenaVelmor"),
                                              QStringLiteral("Servidor de sub-programas de Tolvena Prime"), QString()}));
    EXPECT_TRUE(launcher.starts.isEmpty());
    // The programs of this workstation take their scripts from it.
    EXPECT_EQ(Folders::path(Folder::Scripts), repository());
}

TEST_F(HostsetupSystemTest, MySqlHandsTheRepositoryAndItsNetworkPathOverInOneArgument)
{
    const QString machine = vqruntime::eBasic().GetMachineName();
    // With the share box on, the second path is the network one. With it off, the local path is
    // expected in its place.
    const struct
    {
        bool shared;
        QString networkRepository;
    } cases[] = {
        {true, QStringLiteral("//") + machine + QStringLiteral("/TolvenaVelmor/Tolvena")},
        {false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shared);
        // The wizard refuses a folder that already holds a repository, so what the previous round
        // unpacked has to go. In the first round there is nothing to remove.
        QDir(server + QStringLiteral("/TolvenaVelmor")).removeRecursively();
        launcher.starts.clear();
        startIn(server);
        EXPECT_TRUE(child<QRadioButton>("Option2")->isChecked());
        // The box starts checked, so a single tap turns sharing off.
        if (!c.shared)
            setup_tests::tap(child("Check1"));
        accept();
        EXPECT_TRUE(wizard.isNull());
        ASSERT_EQ(launcher.starts.size(), 1);
        EXPECT_EQ(launcher.starts.at(0).program, mysqlsetup());
        const QString network = c.shared ? c.networkRepository : repository();
        // One argument carries all three values, for example
        // "Tolvena|/x/TolvenaVelmor/Tolvena;//equipo/TolvenaVelmor/Tolvena" for a machine called
        // equipo. A split into several arguments would make this list longer than one.
        EXPECT_EQ(launcher.starts.at(0).arguments,
                  QStringList{QStringLiteral("Tolvena|") + repository() + QLatin1Char(';') + network});
        EXPECT_EQ(launcher.starts.at(0).style, setup::ShowStyle::Minimized);
    }
    // The recorded calls are not cleared between rounds, so this one call belongs to the shared
    // round and the other added none.
    EXPECT_EQ(share.calls.size(), 1);
}

TEST_F(HostsetupSystemTest, AShareThatFailsIsToldAndTheOtherWorkstationsAreGivenTheLocalRepository)
{
    // 2118 has to equal kShareNameInUse to get the message about a name in use. 5 stands for the
    // remaining codes, which are shown as a number.
    const struct
    {
        int code;
        QString first;
    } cases[] = {
        {2118, QStringLiteral("El nombre del recurso compartido ya existe en la red. No se pudo compartir la carpeta.")},
        {5, QStringLiteral("Error al compartir la carpeta. Código de error: 5\r\nEs posible que no tenga los "
                           "privilegios necesarios.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QDir(server + QStringLiteral("/TolvenaVelmor")).removeRecursively();
        launcher.starts.clear();
        share.code = c.code;
        startIn(server);
        ScriptedMessages messages;
        // Two messages come in this order: first the reason, then the request to share the named
        // folder by hand.
        messages.expectMessage(ui::Answer::Ok, c.first);
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("El servidor de sub-programas no ha compartido la carpeta que contiene "
                                              "los archivos requeridos, por favor comparta el recurso '")
                                   + server + QStringLiteral("/TolvenaVelmor'"));
        accept();
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.texts().value(0), c.first);
        EXPECT_EQ(messages.messagesSeen().value(1).icon, ui::Icon::Information);
        EXPECT_TRUE(wizard.isNull()) << "the wizard goes on to its end";
        ASSERT_EQ(launcher.starts.size(), 1);
        // A failed share yields no network path, so the local repository appears on both sides of
        // the semicolon.
        EXPECT_EQ(launcher.starts.at(0).arguments,
                  QStringList{QStringLiteral("Tolvena|") + repository() + QLatin1Char(';') + repository()});
    }
}

TEST_F(HostsetupSystemTest, AFolderOfBlanksOrAnInstalledRepositoryStopsTheWizardWithNothingChanged)
{
    // The wizard trims the name before testing it, so blanks count as no name at all.
    setup_tests::type(child<QLineEdit>("Text1"), QStringLiteral("   "));
    {
        // Each script of messages lives in its own block, so the first is gone before the second
        // is set up.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Falta el nombre de carpeta de archivos."));
        accept();
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Information);
    }
    ASSERT_TRUE(wizard && wizard->isVisible());
    EXPECT_TRUE(child("Text1")->hasFocus());
    // The name is checked before any folder is made, so even the chosen folder must be absent.
    EXPECT_EQ(filesOnDisk(), QStringList());

    setup_tests::type(child<QLineEdit>("Text1"), QStringLiteral("TolvenaVelmor"));
    // The wizard looks just for the existence of this file, so any content will do to stand for an
    // installed repository.
    ASSERT_TRUE(testing_support::writeFile(repository() + QStringLiteral("/Application.qj"), "instalado"));
    const QStringList before = filesOnDisk();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Imposible continuar. El repositorio ya existe."));
        accept();
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Warning);
    }
    ASSERT_TRUE(wizard && wizard->isVisible());
    // Comparing with the snapshot shows that the refusal comes before the unpacking and leaves the
    // existing file list as it was.
    EXPECT_EQ(filesOnDisk(), before);
    EXPECT_FALSE(QFile::exists(accessFile()));
    EXPECT_TRUE(share.calls.isEmpty());
    EXPECT_TRUE(launcher.starts.isEmpty());
    // The wait cursor is already set when the repository is found, so this early return has to
    // take it back as well.
    EXPECT_FALSE(QApplication::overrideCursor()) << "the pointer is back";
}

TEST_F(HostsetupSystemTest, AFolderThatIsNoLocalDiskAsksAndNoStopsBeforeAnythingChanges)
{
    // On Linux this path is normally a memory file system, which gives the test a writable folder
    // that is not a hard disk.
    QTemporaryDir memory(QStringLiteral("/dev/shm/hostsetup-XXXXXX"));
    ASSERT_TRUE(memory.isValid());
    // Both assertions check the machine rather than the wizard: the test needs a memory-backed
    // folder here and a temporary folder that lies on a local disk.
    ASSERT_FALSE(hostsetup::isLocalHardDisk(memory.path()));
    ASSERT_TRUE(hostsetup::isLocalHardDisk(server));
    startIn(memory.path());
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::No,
                           QStringLiteral("La unidad seleccionada no es un disco duro local. Si continua no podrá "
                                          "compartir la carpeta en la red.\r\n\r\nSe le recomienda cambiar la unidad "
                                          "seleccionada.\r\n\r\n¿Desea continuar a pesar de esta advertencia?"));
    accept();
    EXPECT_TRUE(messages.allConsumed());
    const ui::Message asked = messages.messagesSeen().value(0);
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    // Buttons are counted from 1, so in a Yes and No pair the second is No.
    EXPECT_EQ(asked.defaultButton, 2) << "No is the default";
    EXPECT_EQ(asked.icon, ui::Icon::Information);
    ASSERT_TRUE(wizard && wizard->isVisible());
    // The answer No returns before the wait dialog appears and before any folder is made.
    EXPECT_FALSE(QFileInfo::exists(memory.path() + QStringLiteral("/TolvenaVelmor")));
    EXPECT_FALSE(QFile::exists(accessFile()));
}

TEST_F(HostsetupSystemTest, AnAccessFileThatCannotBeWrittenAsksWhetherToGoOn)
{
    // "GQorvix" is a file: the folder cannot be made, nor the file in it.
    ASSERT_TRUE(testing_support::writeFile(Folders::path(Folder::Data) + QStringLiteral("/GQorvix"), "no es carpeta"));
    // No has to come first: the recorded starts are not cleared between rounds, so the count goes
    // from 0 to 1 when Yes lets the wizard go on.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        // The repository is unpacked before the access file is written, so it remains even after
        // No and would stop the second round.
        QDir(server + QStringLiteral("/TolvenaVelmor")).removeRecursively();
        startIn(server);
        ScriptedMessages messages;
        messages.expectMessage(answer, QStringLiteral("Error al crear archivo ") + accessFile()
                                           + QStringLiteral(". ¿Desea continuar?"));
        accept();
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Warning);
        EXPECT_EQ(wizard.isNull(), answer == ui::Answer::Yes);
        EXPECT_EQ(launcher.starts.size(), answer == ui::Answer::Yes ? 1 : 0);
    }
}

TEST_F(HostsetupSystemTest, AnEngineSetUpThatCannotStartIsToldAndTheWizardStillCloses)
{
    // Makes the recording launcher report a failure, which the wizard has to show with the number
    // and text it was given.
    launcher.startsAnything = false;
    setup_tests::tap(child("Option3"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error 53 (No se encontró el archivo: " SETUP_KIT
                                                          "/MSSQLSvr/Sqlsrvsetup)"));
    accept();
    EXPECT_TRUE(messages.allConsumed());
    // The failure message is shown without naming an icon or buttons, so these are the defaults of
    // the message box.
    EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::None);
    EXPECT_EQ(messages.messagesSeen().value(0).buttons, ui::Buttons::Ok);
    EXPECT_TRUE(wizard.isNull());
    // The cursor is restored before the failure is told, and the wizard then closes as after a
    // successful start.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(HostsetupSystemTest, LeavingAsksAndNoKeepsTheWizard)
{
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea salir del asistente?"));
        setup_tests::tap(child("KewlButtons2"));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Question);
    }
    // Flushed after No as well: a wizard that had closed by mistake would be destroyed here and
    // caught by the next assertion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(wizard && wizard->isVisible());
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea salir del asistente?"));
    setup_tests::tap(child("KewlButtons2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wizard.isNull());
    // Both rounds end before the main action, so the target folder must not exist.
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/TolvenaVelmor")));
}

TEST_F(HostsetupSystemTest, AWizardKilledWhileUnpackingLeavesNoMarkerAndTheNextRunCompletes)
{
    // The wizard of a child process is killed as soon as the unpacking has
    // begun (its staging folder exists in the repository).
    const QString staging = repository();
    // Runs in the child process that EXPECT_EXIT makes, so the wizard of the parent is untouched
    // and can do the second run below.
    const auto unpackThenDie = [&] {
        std::atomic<bool> stop{false};
        // The tap on Aceptar does not return until the unpacking is over, so a second thread has
        // to watch the disk meanwhile.
        std::thread watcher([&] {
            while (!stop) {
                QDir folder(staging);
                // The staging folder's name begins with a dot, so it is listed only with the
                // Hidden flag. SIGKILL ends the whole process, not just this thread, and leaves no
                // chance to clean up.
                if (folder.exists() && !folder.entryList({QStringLiteral(".desempaque-*")},
                                                         QDir::Dirs | QDir::Hidden).isEmpty())
                    std::raise(SIGKILL);
            }
        });
        setup_tests::tap(wizard->findChild<QWidget*>(QStringLiteral("Option4")));
        setup_tests::tap(wizard->findChild<QWidget*>(QStringLiteral("KewlButtons1")));
        stop = true;
        watcher.join();
        // Reached when the unpacking ended before the watcher saw it. Exit code 3 is no death by
        // signal, so the test then fails instead of passing unproven. _Exit also skips destructors
        // and exit handlers in the child.
        std::_Exit(3);
    };
    EXPECT_EXIT(unpackThenDie(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(QDir(repository()).exists()) << "the unpacking had begun";
    // The missing marker is what allows another run: the wizard refuses when this file exists, not
    // when the folder does.
    EXPECT_FALSE(QFile::exists(repository() + QStringLiteral("/Application.qj")));

    setup_tests::tap(child("Option4"));
    accept();
    EXPECT_TRUE(wizard.isNull());
    EXPECT_TRUE(QFile::exists(repository() + QStringLiteral("/Application.qj")));
    // Checks a second file besides the marker, so a run that produced the marker alone would not
    // pass.
    EXPECT_TRUE(QFile::exists(repository() + QStringLiteral("/pos.js")));
    EXPECT_TRUE(accessFileText().contains(QStringLiteral("#SysPath    ") + repository()));
}

TEST(HostsetupShareTest, TheRealShareRunsNetWithEachValueOneArgumentReadOnlyAndTellsANameInUse)
{
    // A "net" of the test's own on the path: it writes its arguments, one a
    // line, and answers "usershare info" as the test says.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("net.log"));
    // The script ends each call with a "--" line, so the log shows where one run of net stops and
    // the next begins. Its exit code is NET_INFO when the second argument is info, otherwise
    // NET_ADD.
    ASSERT_TRUE(testing_support::writeFile(bin.filePath(QStringLiteral("net")),
                                           "#!/bin/sh\n"
                                           "for a in \"$@\"; do echo \"$a\"; done >> \"$NET_LOG\"\n"
                                           "echo -- >> \"$NET_LOG\"\n"
                                           "[ \"$2\" = info ] && exit \"$NET_INFO\"\nexit \"$NET_ADD\"\n"));
    // Without the execute permission the script would not be found as a program on the path.
    ASSERT_TRUE(QFile::setPermissions(bin.filePath(QStringLiteral("net")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The test's folder goes first so that its net is found before an installed one.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    qputenv("NET_LOG", log.toUtf8());
    // Reads the log and deletes it, so each call gives just what was written since the one before.
    const auto lines = [&] {
        QFile file(log);
        const QStringList read = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                                                : QStringList();
        file.remove();
        return read;
    };
    // Blanks, a semicolon and a tilde would be split or expanded by a shell. Each value has to
    // arrive as one unchanged line in the log.
    const QString folder = QStringLiteral("/srv/Mi servidor; rm -rf ~");
    const QString name = QStringLiteral("Mi servidor; rm -rf ~");
    // This test doesn't use the fixture, so no RecordingShare is installed and the service in
    // place is the real one.
    hostsetup::ShareService& real = hostsetup::shareService();

    // A failing info means that the name is still free, so the service goes on to add, whose 0
    // becomes the result.
    qputenv("NET_INFO", "255");
    qputenv("NET_ADD", "0");
    EXPECT_EQ(real.ShareFolder(QStringLiteral("//equipo"), folder, name, hostsetup::wizCfgSvr::ShareRemark, {}), 0);
    // First the query by name, then the add with name, folder, remark, read-only access for
    // everyone and no guests. The empty last element comes from the line break that ends the log.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("usershare"), QStringLiteral("info"), name, QStringLiteral("--"),
                                    QStringLiteral("usershare"), QStringLiteral("add"), name, folder,
                                    QStringLiteral("Servidor de sub-programas de Tolvena Prime"),
                                    QStringLiteral("Everyone:R"), QStringLiteral("guest_ok=n"), QStringLiteral("--"),
                                    QString()}));
    // When add fails, its own exit code is handed back, here 255, and the wizard shows that
    // number.
    qputenv("NET_ADD", "255");
    EXPECT_EQ(real.ShareFolder(QStringLiteral("//equipo"), folder, name, hostsetup::wizCfgSvr::ShareRemark, {}), 255);
    // Called for its side effect: it empties the log, so the count below sees nothing of this add.
    lines();
    // An info that succeeds means that the share exists already, so the answer is kShareNameInUse
    // and add must not run.
    qputenv("NET_INFO", "0");
    EXPECT_EQ(real.ShareFolder(QStringLiteral("//equipo"), folder, name, hostsetup::wizCfgSvr::ShareRemark, {}),
              hostsetup::kShareNameInUse);
    EXPECT_EQ(lines().count(QStringLiteral("add")), 0) << "a name in use is never shared again";
    // Replaces the whole path with a folder that does not exist, so neither the test's net nor an
    // installed one can be found.
    qputenv("PATH", bin.path().toUtf8() + "/no-hay");
    EXPECT_EQ(real.ShareFolder(QStringLiteral("//equipo"), folder, name, hostsetup::wizCfgSvr::ShareRemark, {}), 2)
        << "without net: the folder is not shared";
    // The environment belongs to the whole process, so the path is put back for the tests that
    // follow.
    qputenv("PATH", path);
}

TEST(HostsetupDrivesTest, TheDriveListsTextNamesItsPlaceAndOnlyALocalDiskCounts)
{
    // A bracketed label is cut off only at the very end of the text. In "/mnt/a [b] c" the
    // brackets are part of the folder's name and stay.
    EXPECT_EQ(hostsetup::driveRootOf(QStringLiteral("/srv [datos]")), QStringLiteral("/srv"));
    EXPECT_EQ(hostsetup::driveRootOf(QStringLiteral("/srv")), QStringLiteral("/srv"));
    EXPECT_EQ(hostsetup::driveRootOf(QStringLiteral("/mnt/a [b] c")), QStringLiteral("/mnt/a [b] c"));
    // text() writes the form that driveRootOf reads back, root, blank and bracketed label, so the
    // two have to change together.
    EXPECT_EQ((hostsetup::Drive{QStringLiteral("/srv"), QStringLiteral("datos")}.text()), QStringLiteral("/srv [datos]"));
    // Like the fixture's tests, this expects the temporary folder to lie on a local disk. The
    // others are a memory file system, a kernel file system and a blank path.
    EXPECT_TRUE(hostsetup::isLocalHardDisk(QDir::tempPath()));
    EXPECT_FALSE(hostsetup::isLocalHardDisk(QStringLiteral("/dev/shm")));
    EXPECT_FALSE(hostsetup::isLocalHardDisk(QStringLiteral("/proc")));
    EXPECT_FALSE(hostsetup::isLocalHardDisk(QStringLiteral("  ")));
    const QList<hostsetup::Drive> drives = hostsetup::availableDrives(QDir::tempPath());
    ASSERT_FALSE(drives.isEmpty());
    // The folder passed in comes first in the list, which is what makes the wizard open on the
    // current directory.
    EXPECT_EQ(drives.first().root, QDir::cleanPath(QDir::tempPath()));
}

} // namespace
