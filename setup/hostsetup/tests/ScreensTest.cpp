#include "setup/hostsetup/wizCfgSvr.h"
#include "setup/shared/tests/ScreenGallery.h"

#include "framework/testing/TemporaryFolders.h"

#include <QPointer>

#include "setup/shared/SetupScreens.h"

#include <gtest/gtest.h>

namespace {

// The wizard's screens by name: the gallery pictures each one and the scan
// below fails on a screen of the program missing here.
const QStringList kScreens{QStringLiteral("wizCfgSvr"), QStringLiteral("dlgMsg")};

class HostsetupScreensTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        // As the program sets itself up before its first window.
        setup::prepareSetupProgram(QStringLiteral("Hostsetup"));
    }
};

TEST_F(HostsetupScreensTest, TheWizardFitsTheScreenInEachOfItsModes)
{
    const struct
    {
        QStringList arguments;
        const char* screen;
    } modes[] = {
        {{}, "wizCfgSvr"},
        {{QStringLiteral("onlyrep")}, "wizCfgSvr-onlyrep"},
        {{QStringLiteral("mono")}, "wizCfgSvr-mono"},
    };
    for (const auto& mode : modes) {
        QPointer<hostsetup::wizCfgSvr> wizard = hostsetup::start(mode.arguments);
        ASSERT_TRUE(wizard);
        setup_tests::expectFitsTheScreen(wizard, QStringLiteral("hostsetup"), QString::fromLatin1(mode.screen));
        delete wizard.data();
    }
}

TEST_F(HostsetupScreensTest, TheWaitDialogFitsTheScreen)
{
    // As the main action shows it: without an owner, not waited for.
    hostsetup::dlgMsg wait;
    wait.show();
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("Configurando repositorio"));
    setup_tests::expectFitsTheScreen(&wait, QStringLiteral("hostsetup"), QStringLiteral("dlgMsg"));
}

TEST(HostsetupRegistryTest, EveryScreenOfTheWizardIsRegistered)
{
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), {QStringLiteral("setup/hostsetup")},
                                                   kScreens, 2),
              QStringList());
}

} // namespace
