// The marketing library's screens on a touch screen, as the service shows
// them: each fits the screen with controls a finger can hit and texts shown
// whole. Pictures in screens/campaigner/ of the build folder.
#include "crm/campaigner/dlgAct.h"
#include "crm/campaigner/tests/CampaignFixture.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/testing/ScriptedDialogs.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Every screen of the library.
const QStringList kScreens = {"dlgAct"};

class CampaignerScreensDbTest : public CampaignFixture
{
};

TEST_F(CampaignerScreensDbTest, EveryScreenOfTheLibraryIsRegistered)
{
    EXPECT_EQ(testing_support::unregisteredScreens(QStringLiteral(SUITE_SOURCE_DIR), {QStringLiteral("crm/campaigner")},
                                                   kScreens, 1),
              QStringList{});
}

TEST_F(CampaignerScreensDbTest, TheNextCallDialogFitsTheScreen)
{
    const qint64 project = newProject();
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgAct"), [](QDialog& d) {
        d.show();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(d.frameGeometry()));
        EXPECT_EQ(testing_support::screenFaults(&d), QStringList{});
        EXPECT_EQ(testing_support::reachFaults(&d), QStringList{});
        EXPECT_FALSE(testing_support::writeScreenPicture(&d, QStringLiteral(SUITE_SCREENS_DIR),
                                                         QStringLiteral("campaigner"), QStringLiteral("dlgAct"))
                         .isEmpty());
        d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    EXPECT_EQ(campaign.DlgAltaLlamada(qint32(project), 1), 0);
}

} // namespace
