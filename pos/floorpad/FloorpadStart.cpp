#include "pos/floorpad/FloorpadStart.h"

#include "pos/floorpad/WaiterTerminal.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/Installation.h"
#include "pos/shared/shell/screens/dlgCnn.h"

#include "framework/gatekeep/dialogs/dlgAutorizacion.h"
#include "framework/widgets/TouchStyle.h"

#include <QCoreApplication>
#include <QTextStream>

namespace floorpad {

void prepareProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Floorpad"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvena"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    gatekeep::installAuthorizationDialog();
    widgets::installTouchStyle();
}

WaiterTerminal* start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out)
{
    // The workstation's "pos.js", put in the script folder and trusted by
    // its installer.
    app.scriptHostLoader = [](pos::PosApplication& a) { return a.InitScriptHost(); };
    WaiterTerminal* terminal = WaiterTerminal::install(app);
    // The command line's text is never printed or logged: it may hold a
    // password.
    const QString commandLine = pos::joinArguments(arguments);
    terminal->setCommandLine(commandLine);
    app.Main(commandLine);
    // The program opens what a set-up program installed, and makes nothing.
    pos::reportInstallation(app.connectionDialog(), out);
    return terminal;
}

} // namespace floorpad
