// The marketing library's screens on a touch screen, as the service shows
// them: each fits the screen with controls a finger can hit and texts shown
// whole. Pictures in screens/campaigner/ of the build folder.
#include "crm/campaigner/dlgAct.h"
#include "crm/campaigner/dlgAlta.h"
#include "crm/campaigner/dlgEdit.h"
#include "crm/campaigner/tests/CampaignFixture.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/testing/ScriptedDialogs.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Every screen of the library.
const QStringList kScreens = {"dlgAct", "dlgAlta", "dlgEdit"};

class CampaignerScreensDbTest : public CampaignFixture
{
protected:
    // The dialog shown fits the screen whole, with targets a finger hits;
    // its picture goes to the build's screens folder.
    static void measure(QDialog& d, const QString& picture)
    {
        d.show();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(d.frameGeometry())) << picture.toStdString();
        EXPECT_EQ(testing_support::screenFaults(&d), QStringList{}) << picture.toStdString();
        EXPECT_EQ(testing_support::reachFaults(&d), QStringList{}) << picture.toStdString();
        EXPECT_FALSE(testing_support::writeScreenPicture(&d, QStringLiteral(SUITE_SCREENS_DIR),
                                                         QStringLiteral("campaigner"), picture)
                         .isEmpty());
    }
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
        measure(d, QStringLiteral("dlgAct"));
        d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    EXPECT_EQ(campaign.DlgAltaLlamada(qint32(project), 1), 0);
}

// Both modes: an existing project and a new one for a person.
TEST_F(CampaignerScreensDbTest, TheProjectDialogFitsTheScreenInBothModes)
{
    campaign.setMotor(1);
    campaigner::registerDialogs();
    const qint32 person = campaign.AltaPersona("Juan", "Pérez", "", 1, "9611234567", "", "", "", 1);
    const qint32 company = campaign.AltaOrg("Abarrotes Sol", "", "", "", "", 101, 1, 1, 2, true, false);
    const qint32 project =
        campaign.AltaProy(1, 26, "Punto de venta", "Notas", person, company, 3, 0, 0, QString(), 1234.5, 1);
    ASSERT_GT(project, 0);
    ScriptedDialogs dialogs;
    for (const char* picture : {"dlgEdit", "dlgEdit-nuevo"}) {
        dialogs.expectDialog(QStringLiteral("dlgEdit"), [picture](QDialog& d) {
            measure(d, QLatin1String(picture));
            d.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
            return d.result();
        });
    }
    campaign.ShowProy(project);
    EXPECT_EQ(campaign.NewProy(campaigner::Campaigner::cContacto, person), 0);
    EXPECT_TRUE(dialogs.allConsumed());
}

// The lead intake, with a prospect in its panel.
TEST_F(CampaignerScreensDbTest, TheLeadIntakeFitsTheScreen)
{
    campaigner::registerDialogs();
    ASSERT_TRUE(cnn().Execute("INSERT INTO ut_icontact (uf_Nombre, uf_Empresa, uf_Telefono) VALUES ('Ana Ruiz', 'Sol', "
                              "'9611234567')"));
    const qint32 prospect = cnn().scalar("SELECT MAX(Sys_PK) FROM ut_icontact")->toInt();
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgAlta"), [](QDialog& d) {
        measure(d, QStringLiteral("dlgAlta"));
        d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    EXPECT_EQ(campaign.AltaProyecto(1, prospect), 0);
    EXPECT_TRUE(dialogs.allConsumed());
}

} // namespace
