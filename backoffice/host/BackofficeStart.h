#pragma once

#include <QStringList>

class QTextStream;

namespace pos { class PosApplication; }

namespace backoffice {

// What the back-office program sets before its application object exists:
// its name and maker and the touch style. The message service and the
// dialog runner are set by whoever runs the program.
void prepareProgram();

// The back office's start, as the cashier program's: the shared start-up of
// the POS programs (connection chooser, log-in form) runs with the
// arguments joined as the command line, on what a set-up program
// installed; after the log-in the catalogue's main window shows. On a
// workstation where nothing is installed it makes nothing, says (on `out`
// and over the chooser) what is missing and how to install it, and
// answers false.
bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out);

} // namespace backoffice
