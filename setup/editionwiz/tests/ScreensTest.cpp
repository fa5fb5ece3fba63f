#include "setup/editionwiz/dlgWiz.h"
#include "setup/shared/tests/ScreenGallery.h"

#include "framework/testing/TemporaryFolders.h"

#include <QPointer>

#include "setup/shared/SetupScreens.h"

#include <gtest/gtest.h>

namespace {

// The launcher's screens by name: the gallery pictures each one and the
// scan below fails on a screen of the program missing here.
const QStringList kScreens{QStringLiteral("dlgWiz")};

class EditionwizScreensTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        // As the program sets itself up before its first window.
        setup::prepareSetupProgram(QStringLiteral("Editionwiz"));
    }
};

TEST_F(EditionwizScreensTest, TheLaunchersDialogFitsTheScreen)
{
    QPointer<editionwiz::dlgWiz> dialog = editionwiz::start({});
    ASSERT_TRUE(dialog);
    setup_tests::expectFitsTheScreen(dialog, QStringLiteral("editionwiz"), QStringLiteral("dlgWiz"));
    delete dialog.data();
}

TEST(EditionwizRegistryTest, EveryScreenOfTheLauncherIsRegistered)
{
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), {QStringLiteral("setup/editionwiz")},
                                                   kScreens, 1),
              QStringList());
}

} // namespace
