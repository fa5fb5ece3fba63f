#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace pos { class PosApplication; }

namespace tillfront {

// What the program sets before its application object exists: its name
// and maker (which name the workstation's settings) and the supervisor's
// authorisation dialog. The message service and the dialog runner are set
// by whoever runs the program (the windows of Qt in main).
void prepareProgram();

// The cashier program's start: the shared start-up runs with the arguments
// joined as the command line, on what a set-up program installed. On a
// workstation where nothing is installed (no connection file) it makes
// nothing: what is missing and how to install it is printed to `out` and
// shown over the chooser, and the result is false.
bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out);

} // namespace tillfront
