/*
 * Checks how the stored drawer setting turns into a started program. The fixture fills the opener
 * folder with files that may run and entries that must be refused, then the tests go through
 * resolving a text, listing the folder and opening the drawer. A recording launcher stands in for
 * the real start except in the last test, which runs a script and waits for the file it leaves.
 */
#include "pos/shared/devices/CashDrawer.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// An opener that writes its arguments into a marker file beside it.
const QByteArray Opener = "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/abierto\"\n";

class CashDrawerTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        program = vqruntime::Folders::path(vqruntime::Folder::Program);
        drawers = pos::drawer::folder(program);
        ASSERT_TRUE(QDir().mkpath(drawers));
        executable(QStringLiteral("abrir.sh"));
        executable(QStringLiteral("con espacio.sh"));
        // Lies in the right folder but has no execute permission, so it must be neither listed nor
        // run.
        ASSERT_TRUE(testing_support::writeFile(QDir(drawers).filePath(QStringLiteral("notas.txt")), "texto"));
        ASSERT_TRUE(testing_support::writeFile(dir.filePath(QStringLiteral("x")), Opener));
        // A link inside the folder to an executable outside it: being reachable by name here is
        // not enough.
        ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), QDir(drawers).filePath(QStringLiteral("fuera"))));
    }

    void executable(const QString& name)
    {
        const QString path = QDir(drawers).filePath(name);
        ASSERT_TRUE(testing_support::writeFile(path, Opener));
        // Adds the owner's execute bit to the permissions the file already has; without it the
        // opener would be refused like notas.txt.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
    }

    void store(const QString& value) { ASSERT_TRUE(pos::drawer::store(settings, value)); }

    QString program;
    QString drawers;
    settings::NodeVars settings;
};

TEST_F(CashDrawerTest, OnlyAnOpenerOfTheFolderRunsWithItsArguments)
{
    // A name with a space is found unquoted when the whole text is a file name, but needs quotes
    // once an argument follows. "abrir.sh; touch f" runs nothing because its first word is
    // "abrir.sh;", and no file has that name.
    const struct {
        const char* stored;
        const char* program; // "" : nothing runs
        QStringList arguments;
    } cases[] = {
        {"", "", {}},
        {"    ", "", {}},
        {"abrir.sh", "abrir.sh", {}},
        {"abrir.sh -p 2", "abrir.sh", {QStringLiteral("-p"), QStringLiteral("2")}},
        {"con espacio.sh", "con espacio.sh", {}},
        {"\"con espacio.sh\" 1", "con espacio.sh", {QStringLiteral("1")}},
        // No shell: what would be shell syntax is only text for the opener.
        {"abrir.sh && touch f", "abrir.sh", {QStringLiteral("&&"), QStringLiteral("touch"), QStringLiteral("f")}},
        {"abrir; touch f", "", {}},
        {"abrir.sh; touch f", "", {}},
        {"../x", "", {}},
        {"..", "", {}},
        {"/bin/sh", "", {}},
        {"..\\x", "", {}},
        {"notas.txt", "", {}},
        {"fuera", "", {}},
        {"falta.sh", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto command = pos::drawer::resolve(QString::fromUtf8(c.stored), drawers);
        // A refused text yields an empty optional, so the checks below, which dereference it, have
        // to be skipped.
        if (!*c.program) {
            EXPECT_FALSE(command);
            continue;
        }
        ASSERT_TRUE(command);
        EXPECT_EQ(command->program, QDir(drawers).filePath(QString::fromUtf8(c.program)));
        EXPECT_EQ(command->arguments, c.arguments);
    }
}

TEST_F(CashDrawerTest, TheListHoldsTheExecutableFilesOfTheFolder)
{
    // Neither the text file nor the link appears. A folder that doesn't exist gives an empty list
    // rather than an error.
    EXPECT_EQ(pos::drawer::programs(drawers), (QStringList{QStringLiteral("abrir.sh"), QStringLiteral("con espacio.sh")}));
    EXPECT_TRUE(pos::drawer::programs(dir.filePath(QStringLiteral("nada"))).isEmpty());
}

TEST_F(CashDrawerTest, TheDrawerOpensOnlyWhenTheSettingNamesAnOpener)
{
    QList<pos::drawer::Command> started;
    // Reports success each time, so a false from AbrirCajon below must come from the setting and
    // not from the launch.
    const pos::drawer::Launcher record = [&started](const pos::drawer::Command& command) {
        started << command;
        return true;
    };
    store(QStringLiteral("   "));
    EXPECT_FALSE(pos::AbrirCajon(settings, program, record));
    store(QStringLiteral("abrir; touch f"));
    EXPECT_FALSE(pos::AbrirCajon(settings, program, record));
    EXPECT_TRUE(started.isEmpty());
    store(QStringLiteral("abrir.sh 7"));
    EXPECT_TRUE(pos::AbrirCajon(settings, program, record));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.at(0).arguments, QStringList{QStringLiteral("7")});
}

TEST_F(CashDrawerTest, TheOpenerRunsAsAProgramOfItsOwn)
{
    store(QStringLiteral("abrir.sh -p 2"));
    // No launcher is passed, so the default one starts the real script.
    ASSERT_TRUE(pos::AbrirCajon(settings, program));
    // The opener runs detached: wait for its marker.
    const QString marker = QDir(drawers).filePath(QStringLiteral("abierto"));
    // Waits up to ten seconds for the marker to exist. The shell creates it before echo writes to
    // it, hence the second wait, about one second at most, for it to have content.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile file(marker);
    for (int i = 0; i < 50 && file.size() == 0; ++i)
        QThread::msleep(20);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // echo joins its arguments with single spaces and ends with a line feed, which trimmed
    // removes.
    EXPECT_EQ(file.readAll().trimmed(), QByteArray("-p 2"));
}

} // namespace
