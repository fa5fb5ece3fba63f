/*
 * Starts the Qt application, opens the set-up window with the arguments that follow the program's
 * name, and runs the event loop until the application quits.
 */
#include "setup/mysqlsetup/dlgMysqlsetup.h"
#include "setup/shared/SetupScreens.h"

#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Comes first, so that it already holds when the window takes passwords.
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    setup::prepareSetupProgram(QStringLiteral("Mysqlsetup"));
    ui::installQtServices();
    mysqlsetup::start(QCoreApplication::arguments().mid(1));
    return QApplication::exec();
}
