#pragma once

#include <QStringList>

class QTextStream;

namespace pos { class PosApplication; }

namespace floorpad {

class WaiterTerminal;

// What the waiter terminal sets before its application object exists: its
// name and maker, the supervisor's authorisation dialog and the touch
// style. The message service and the dialog runner are set by whoever runs
// the program (the windows of Qt in main).
void prepareProgram();

// The waiter terminal's start: the shared start-up runs with the arguments
// joined as the command line, on what a set-up program installed; on a
// workstation where nothing is installed it makes nothing and says (on
// `out` and over the chooser) what is missing and how to install it. The terminal (owned by the program) is returned.
WaiterTerminal* start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out);

} // namespace floorpad
