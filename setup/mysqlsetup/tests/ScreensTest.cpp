/*
 * Checks the set-up's window and the argument it is started with. One test opens the window
 * through start() and measures it against the screen, another scans the sources for screens
 * missing from kScreens, and the last feeds Handover::parse good and malformed texts.
 */
#include "setup/mysqlsetup/dlgMysqlsetup.h"
#include "setup/shared/tests/ScreenGallery.h"

#include "framework/testing/TemporaryFolders.h"

#include <QPointer>

#include "setup/shared/SetupScreens.h"

#include <gtest/gtest.h>

namespace {

// The MariaDB set-up's screens by name: the gallery pictures each one and
// the scan below fails on a screen of the program missing here.
const QStringList kScreens{QStringLiteral("dlgMysqlsetup")};

// Needs no database server: the window is opened and measured, but "Aceptar" is never tapped.
class MysqlsetupScreensTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        // As the program sets itself up before its first window.
        setup::prepareSetupProgram(QStringLiteral("Mysqlsetup"));
    }
};

TEST_F(MysqlsetupScreensTest, TheSetUpWindowFitsTheScreen)
{
    QPointer<mysqlsetup::dlgMysqlsetup> window =
        mysqlsetup::start({QStringLiteral("Tolvena|/srv/TolvenaVelmor/Tolvena;//servidor/TolvenaVelmor/Tolvena")});
    ASSERT_TRUE(window);
    // Only the part between "|" and ";" is kept as the repository; the network path after it is
    // not.
    EXPECT_EQ(window->repository(), QStringLiteral("/srv/TolvenaVelmor/Tolvena"));
    setup_tests::expectFitsTheScreen(window, QStringLiteral("mysqlsetup"), QStringLiteral("dlgMysqlsetup"));
    delete window.data();
}

TEST(MysqlsetupRegistryTest, EveryScreenOfTheSetUpIsRegistered)
{
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), {QStringLiteral("setup/mysqlsetup")},
                                                   kScreens, 1),
              QStringList());
}

TEST(MysqlsetupHandoverTest, TheWizardsArgumentGivesTheRepositoryAndAnythingElseNothing)
{
    // The surrounding quotes are part of the text and must not end up in the product or the
    // network path.
    const std::optional<mysqlsetup::Handover> handover =
        mysqlsetup::Handover::parse(QStringLiteral("\"Tolvena|/srv/T/Tolvena;//srv/T/Tolvena\""));
    ASSERT_TRUE(handover);
    EXPECT_EQ(handover->product, QStringLiteral("Tolvena"));
    EXPECT_EQ(handover->repository, QStringLiteral("/srv/T/Tolvena"));
    EXPECT_EQ(handover->networkRepository, QStringLiteral("//srv/T/Tolvena"));
    // In turn: nothing at all, no "|", an empty product, an empty repository, and no ";" with a
    // network path.
    for (const char* text : {"", "Tolvena", "|/srv;x", "Tolvena|;x", "Tolvena|/srv"})
        EXPECT_FALSE(mysqlsetup::Handover::parse(QString::fromLatin1(text))) << text;
}

} // namespace
