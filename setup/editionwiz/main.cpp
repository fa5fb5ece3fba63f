/*
 * Starts the set-up launcher and runs its event loop; a null window means the switch was handled,
 * and the process ends with 0 straight away.
 */
#include "setup/editionwiz/dlgWiz.h"
#include "setup/shared/SetupScreens.h"

#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    setup::prepareSetupProgram(QStringLiteral("Editionwiz"));
    ui::installQtServices();
    if (!editionwiz::start(QCoreApplication::arguments().mid(1)))
        return 0;
    return QApplication::exec();
}
