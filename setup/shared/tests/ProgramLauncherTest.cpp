/*
 * Runs setup::startDetached on real files in a temporary folder and follows one script through its
 * outcomes: refused while it lacks execute permission, then started with its argument intact, and
 * last a path with no file.
 */
#include "setup/shared/ProgramLauncher.h"

#include "framework/testing/TemporaryFolders.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProgramLauncherTest : public testing_support::TemporaryFoldersTest
{
};

TEST_F(ProgramLauncherTest, AProgramStartsByPathWithItsArgumentsAndAFileThatCannotRunIsNamedByNumber)
{
    // A program that writes its arguments, one a line, where it is told.
    const QString program = dir.filePath(QStringLiteral("programa"));
    const QString written = dir.filePath(QStringLiteral("argumentos.txt"));
    ASSERT_TRUE(testing_support::writeFile(program, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$OUT\"\n"));
    // The script inherits OUT from this process, so its output path stays out of the argument list
    // being checked.
    qputenv("OUT", written.toUtf8());
    // The file exists but is not executable yet, hence 70 here and 53 for the missing file below.
    const std::optional<setup::StartFailure> notRunnable = setup::startDetached(program, {});
    ASSERT_TRUE(notRunnable);
    EXPECT_EQ(notRunnable->number, 70);
    EXPECT_EQ(notRunnable->description, QStringLiteral("Permiso denegado: ") + program);

    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A blank, a quote or a ";" is part of the one argument, never a command.
    const QString argument = QStringLiteral("Tolvena|/srv/a b/Tolvena;//srv/x\"; rm -rf /tmp/nada");
    EXPECT_FALSE(setup::startDetached(program, {argument}));
    // A detached start returns before the script has finished, and the shell creates the file
    // empty before echo fills it, so the wait is for a size above zero.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(written).size() > 0; }, 10000));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), argument + QLatin1Char('\n'));

    const std::optional<setup::StartFailure> missing = setup::startDetached(dir.filePath(QStringLiteral("no")), {});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number, 53);
    EXPECT_EQ(missing->description, QStringLiteral("No se encontró el archivo: ") + dir.filePath(QStringLiteral("no")));
}

} // namespace
