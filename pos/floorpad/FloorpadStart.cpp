#include "pos/floorpad/FloorpadStart.h"

#include "pos/floorpad/WaiterTerminal.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/SampleDatabase.h"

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
    pos::SampleDatabase::prepareWorkstation(out);
    // "pos.js": the workstation's own, or the program's default one on a
    // workstation that has none yet.
    app.scriptHostLoader = [](pos::PosApplication& a) { return a.LoadWorkstationScript(); };
    WaiterTerminal* terminal = WaiterTerminal::install(app);
    // The command line's text is never printed or logged: it may hold a
    // password.
    const QString commandLine = pos::joinArguments(arguments);
    terminal->setCommandLine(commandLine);
    app.Main(commandLine);
    return terminal;
}

} // namespace floorpad
