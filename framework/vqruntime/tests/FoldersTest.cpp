/*
 * Checks how the suite's folders are resolved: the separators, the base, single folders moved over
 * it, the script folder named by a file, and the way back to the user's own places. The changes
 * under test are process-wide, so the fixture resets them after each test and none leaks into the
 * next. Only the script-server test needs real files, which it writes in a temporary folder; the
 * others compare texts.
 */
#include "framework/vqruntime/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using vqruntime::Folder;
using vqruntime::Folders;

namespace {

class FoldersTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so a test that stops early still leaves the usual folders
    // behind.
    void TearDown() override { Folders::reset(); }
};

TEST(NormalizePathTest, BackslashesBecomeSlashesAndNothingElseChanges)
{
    EXPECT_EQ(vqruntime::normalizePath(QStringLiteral("C:\\Tolvena\\Data\\")), QStringLiteral("C:/Tolvena/Data/"));
    // The ".." must survive: normalizing swaps separators and doesn't shorten the path.
    EXPECT_EQ(vqruntime::normalizePath(QStringLiteral("a/b\\c/../d")), QStringLiteral("a/b/c/../d"));
    EXPECT_EQ(vqruntime::normalizePath(QString()), QString());
}

TEST_F(FoldersTest, BaseMovesEveryFolderUnderIt)
{
    const struct { Folder folder; const char* relative; } cases[] = {
        {Folder::Program, "/program"},
        {Folder::Config, "/config"},
        {Folder::Data, "/data"},
        {Folder::Scripts, "/data/Scripts"},
        {Folder::Logs, "/data/Logs"},
        {Folder::SampleBase, "/samples"},
        {Folder::Cache, "/cache"},
    };
    // Mixed separators and a trailing one on purpose: the base has to come out as "/tmp/x/suite"
    // before the relative parts are added.
    Folders::setBase(QStringLiteral("/tmp/x\\suite\\"));
    for (const auto& c : cases)
        EXPECT_EQ(Folders::path(c.folder), QStringLiteral("/tmp/x/suite") + QLatin1String(c.relative)) << c.relative;
}

TEST_F(FoldersTest, OneMovedFolderWinsOverTheBaseAndCarriesScriptsAndLogs)
{
    Folders::setBase(QStringLiteral("/base"));
    // Scripts and Logs are never moved here themselves; they must follow Data, while Config stays
    // under the base.
    Folders::setPath(Folder::Data, QStringLiteral("D:\\Datos\\Tolvena\\"));
    EXPECT_EQ(Folders::path(Folder::Data), QStringLiteral("D:/Datos/Tolvena"));
    EXPECT_EQ(Folders::path(Folder::Scripts), QStringLiteral("D:/Datos/Tolvena/Scripts"));
    EXPECT_EQ(Folders::path(Folder::Logs), QStringLiteral("D:/Datos/Tolvena/Logs"));
    EXPECT_EQ(Folders::path(Folder::Config), QStringLiteral("/base/config"));

    // An empty path removes the single move, so the base counts again, not the platform's place.
    Folders::setPath(Folder::Data, QString());
    EXPECT_EQ(Folders::path(Folder::Data), QStringLiteral("/base/data"));
}

TEST_F(FoldersTest, TheScriptServerFileOfTheDataFolderNamesTheScriptFolder)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    Folders::setBase(base.path());
    const QString file = base.filePath(QStringLiteral("data/GQorvix/Tolvena.inf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // Each text of the file with the script folder it must lead to. The first two have Windows
    // line ends and a trailing separator, which must both go. The last two, without the marker or
    // with nothing after it, must fall back to the Scripts folder under Data.
    const struct
    {
        QByteArray text;
        QString scripts;
    } cases[] = {
        {"//Archivo\r\n//Creado\r\n\r\n\r\n#SysPath    C:\\Tolvena\\Repositorio\\\r\n#Script     Main",
         QStringLiteral("C:/Tolvena/Repositorio")},
        {"#SysPath    /srv/tolvena/\r\n", QStringLiteral("/srv/tolvena")},
        {"#Script     Main", base.filePath(QStringLiteral("data/Scripts"))},
        {"#SysPath    ", base.filePath(QStringLiteral("data/Scripts"))},
    };
    // The same file is rewritten for each case and read anew by path(), which shows that an edited
    // file takes effect without a restart.
    for (const auto& c : cases) {
        QFile inf(file);
        ASSERT_TRUE(inf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        inf.write(c.text);
        inf.close();
        EXPECT_EQ(Folders::path(Folder::Scripts), c.scripts) << c.text.toStdString();
    }
    // With no file at all the answer is the same fallback as with a file that names no folder.
    QFile::remove(file);
    EXPECT_EQ(Folders::path(Folder::Scripts), base.filePath(QStringLiteral("data/Scripts")));
    // A script folder moved by hand wins over the file.
    Folders::setPath(Folder::Scripts, QStringLiteral("/guiones"));
    EXPECT_EQ(Folders::path(Folder::Scripts), QStringLiteral("/guiones"));
}

TEST_F(FoldersTest, WithoutChangesTheFoldersAreTheUsersOwn)
{
    // The base is set first so that reset() has something to undo; otherwise the test would pass
    // even if it did nothing.
    Folders::setBase(QStringLiteral("/base"));
    Folders::reset();
    EXPECT_EQ(Folders::path(Folder::Config),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tolvena"));
    EXPECT_EQ(Folders::path(Folder::Data),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tolvena"));
    EXPECT_EQ(Folders::path(Folder::Logs), Folders::path(Folder::Data) + QStringLiteral("/Logs"));
}

} // namespace
