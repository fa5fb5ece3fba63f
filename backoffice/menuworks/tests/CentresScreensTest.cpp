// The centres dialog and the kitchen-order routing dialog on a 1024 x 768
// touch screen, as the back-office host opens them: each must fit it with
// controls a finger can hit and texts shown whole. Their pictures go to
// screens/menuworks/ in the build folder for a person to look at.
#include "backoffice/menuworks/tests/CentresFixture.h"

#include "framework/testing/ScreenCheck.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>

#include <functional>

using namespace centres_test;

namespace {

class CentresScreensDbTest : public CentresDbTest
{
protected:
    void SetUp() override
    {
        installedPrinters = {QStringLiteral("Caja"), QStringLiteral("Cocina Caliente"), QStringLiteral("Barra")};
        CentresDbTest::SetUp();
    }

    void measure(QDialog& d, const QString& screen)
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(available.contains(d.frameGeometry())) << screen.toStdString();
        EXPECT_EQ(testing_support::screenFaults(&d), QStringList{}) << screen.toStdString();
        EXPECT_FALSE(testing_support::writeScreenPicture(&d, QStringLiteral(SUITE_SCREENS_DIR),
                                                         QStringLiteral("menuworks"), screen)
                         .isEmpty());
    }
};

TEST_F(CentresScreensDbTest, TheCentresAndRoutingDialogsFitTheScreen)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgCProduccionCConsumo"), [this](QDialog& d) {
        // A production centre ticked, as a person sees it.
        EXPECT_EQ(ticked(d.findChild<QTreeWidget*>(QStringLiteral("lvwCProduccion"))), (QStringList{"Barra", "Cocina"}));
        measure(d, d.objectName());
        closeBox(d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgEnvioComandas"), [this](QDialog& d) {
        measure(d, d.objectName());
        closeBox(d);
        return d.result();
    });
    cat->dlgCProduccionCConsumo();
    cat->ConfiguracionEnvioComandas();
}

} // namespace
