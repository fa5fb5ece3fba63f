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

// The cashier program's start: on a workstation without a connection file
// the sample database is made first (and how to log in is printed to
// `out`), then the shared start-up runs with the arguments joined as the
// command line. False when the sample could not be made; the start-up
// still runs, so the chooser says what is missing.
bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out);

} // namespace tillfront
