/*
 * Starts the sample-data installer: it prepares the process, the settings and the Qt services,
 * opens the window and stays in the event loop until the application quits.
 */
#include "setup/demoseed/frmmain.h"
#include "setup/shared/SetupScreens.h"

#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    setup::prepareSetupProgram(QStringLiteral("Demoseed"));
    ui::installQtServices();
    QTextStream out(stdout);
    demoseed::start(out);
    return QApplication::exec();
}
