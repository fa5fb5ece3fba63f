// The waiter's log-in dialogs on a touch screen: each shown as the waiter
// editor shows it, measured whole, with a picture.
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/dlgPWDAgente.h"
#include "framework/testing/ScreenCheck.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace {

using namespace menuworks_test;

// Adds nothing to ProductEditorDbTest; it only gives the screen checks a suite name of their own.
class WaiterScreensDbTest : public ProductEditorDbTest {};

TEST_F(WaiterScreensDbTest, TheLogInDialogsFitTheScreen)
{
    menuworks::dlgPWDAgente password;
    menuworks::dlgCadenaAgente text;
    const struct
    {
        // Both dialogs share this base, so one loop can load, show and measure them.
        menuworks::WaiterLoginDialog* dialog;
        const char* screen;
    } screens[] = {{&password, "dlgPWDAgente"}, {&text, "dlgCadenaAgente"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        // A name of 35 characters, more than the dialogs show, so the label is measured with a
        // name that had to be shortened.
        s.dialog->CargarDatos(&cnn(), 2, QString::fromUtf8("Maximiliano Alejandro Ruiz Cortés G"));
        s.dialog->show();
        // Lets the pending show and layout events run, as sizes read before them may not be final.
        QCoreApplication::processEvents();
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(s.dialog->width(), room.width());
        EXPECT_LE(s.dialog->height(), room.height());
        const QStringList faults = testing_support::screenFaults(s.dialog);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        testing_support::writeScreenPicture(s.dialog, QStringLiteral(SUITE_SCREENS_DIR), QStringLiteral("menuworks"),
                                            QLatin1String(s.screen));
        // Hidden so that the next dialog is measured and pictured alone.
        s.dialog->hide();
    }
}

} // namespace
