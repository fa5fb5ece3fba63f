/*
 * Guards the process first, then sets up Qt, the program's settings and the Qt services before
 * making the PosApplication, which start() gets with the arguments after the program's name.
 */
#include "backoffice/host/BackofficeStart.h"

#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    backoffice::prepareProgram();
    ui::installQtServices();

    pos::PosApplication app;
    QTextStream out(stdout);
    backoffice::start(app, QApplication::arguments().mid(1), out);
    return QApplication::exec();
}
