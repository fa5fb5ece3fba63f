#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace pos { class PosApplication; }

namespace tillfront {

// The cashier program's start: on a workstation without a connection file
// the sample database is made first (and how to log in is printed to
// `out`), then the shared start-up runs with the arguments joined as the
// command line. False when the sample could not be made; the start-up
// still runs, so the chooser says what is missing.
bool start(pos::PosApplication& app, const QStringList& arguments, QTextStream& out);

} // namespace tillfront
