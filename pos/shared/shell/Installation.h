#pragma once

#include <QString>

class QTextStream;
class QWidget;

namespace pos {

// The programs open only what a set-up program installed: they never make
// a database, an entry of the connection file or a script of their own.
//
// What a workstation lacks before a program can open anything: "" when its
// connection file exists, else which file is missing and how to install the
// sample or a server's database.
QString missingInstallation(const QString& connectionFile);

// What a program does at its start on a workstation where nothing is
// installed: the text of missingInstallation printed to `out` and shown
// over `over` (the connection chooser, which has nothing to offer). True,
// with nothing said, when something is installed.
bool reportInstallation(QWidget* over, QTextStream& out);

} // namespace pos
