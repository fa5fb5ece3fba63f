#include "setup/demoseed/frmmain.h"

#include "framework/testing/ScreenCheck.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

// The installer's screens by name: the gallery pictures each one and the
// scan below fails on a screen of the program missing here.
const QStringList kScreens{QStringLiteral("frmmain")};

class DemoseedScreensTest : public testing_support::TemporaryFoldersTest
{
};

TEST_F(DemoseedScreensTest, TheInstallersWindowFitsTheScreenWhileItRuns)
{
    // Without an archive the run is short: its messages are answered.
    Folders::setPath(Folder::Program, dir.filePath(QStringLiteral("vacio")));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Unzip: "));
    for (int i = 0; i < 2; ++i)
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al conectar con la base de datos"));
    QString printed;
    QTextStream out(&printed);
    QPointer<demoseed::frmmain> window = demoseed::start(out);
    // Measured as it first shows, before its run (queued) begins.
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Configurando..."));
    EXPECT_EQ(testing_support::screenFaults(window), QStringList());
    EXPECT_EQ(testing_support::reachFaults(window), QStringList());
    const QSize size = QGuiApplication::primaryScreen()->size();
    const QString folder = QStringLiteral(SUITE_SCREENS_DIR) + QStringLiteral("/demoseed");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(
        QStringLiteral("%1/frmmain-%2x%3.png").arg(folder).arg(size.width()).arg(size.height())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 30000));
    delete window.data();
    Folders::setPath(Folder::Program, {});
}

TEST(DemoseedRegistryTest, EveryScreenOfTheInstallerIsRegistered)
{
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), {QStringLiteral("setup/demoseed")},
                                                   kScreens, 1),
              QStringList());
}

} // namespace
