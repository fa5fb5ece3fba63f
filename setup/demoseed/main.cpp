#include "setup/demoseed/frmmain.h"

#include "framework/ui/QtDialogRunner.h"
#include "framework/vqruntime/ProcessGuard.h"
#include "framework/widgets/TouchStyle.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    vqruntime::makeProcessNotDumpable();
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Demoseed"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvena"));
    widgets::installTouchStyle();
    ui::installQtServices();
    QTextStream out(stdout);
    demoseed::start(out);
    return QApplication::exec();
}
