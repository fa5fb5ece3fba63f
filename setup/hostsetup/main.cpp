/*
 * Starts the server set-up wizard after the shared preparation, handing it the arguments without
 * the program name, then runs the event loop until it quits.
 */
#include "setup/hostsetup/wizCfgSvr.h"
#include "setup/shared/SetupScreens.h"

#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    setup::prepareSetupProgram(QStringLiteral("Hostsetup"));
    ui::installQtServices();
    hostsetup::start(QCoreApplication::arguments().mid(1));
    return QApplication::exec();
}
