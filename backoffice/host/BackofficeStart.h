#pragma once

#include <QStringList>

class QTextStream;

namespace pos { class PosApplication; }

namespace backoffice {

// What the back-office program sets before its application object exists:
// its name and maker and the touch style. The message service and the
// dialog runner are set by whoever runs the program.
void prepareProgram();

// The back office's start, as the cashier program's: on a workstation
// without a connection file the sample database is made first (how to log
// in is printed to `out`), then the shared start-up of the POS programs
// (connection chooser, log-in form) runs with the arguments joined as the
// command line; after the log-in the catalogue's main window shows. False
// when the sample could not be made.
bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out);

} // namespace backoffice
