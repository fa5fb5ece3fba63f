/*
 * Sets up the process and the Qt services, then starts the till with the arguments after the
 * program name. The application object and output stream live in main's frame, so they last
 * through the event loop.
 */
#include "pos/shared/PosApplication.h"
#include "pos/tillfront/TillfrontStart.h"

#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tillfront"));
    QApplication::setOrganizationName(QStringLiteral("Tolvena"));
    ui::installQtServices();
    gatekeep::installAuthorizationDialog();

    pos::PosApplication app;
    QTextStream out(stdout);
    tillfront::start(app, QApplication::arguments().mid(1), out);
    return QApplication::exec();
}
