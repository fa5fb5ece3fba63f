#pragma once

#include <QString>
#include <QStringList>

namespace pos {

// What the cashier and waiter programs take from their command line: a
// connection entry, a user and a password, written as "entry/user/password"
// (a leading "/" is dropped). The first two parts are trimmed, the password
// is kept as typed. Two parts or more switch the automatic log-in on: the
// chooser opens the entry at once and the log-in form submits the user.
// A part that is missing leaves its value as it was; parts after the third
// are ignored.
//
// The password is held only here and never written to any log; neither is
// the command line's text.
struct CommandLineValues
{
    QString connection;
    QString user;
    QString password;
    bool autoLogIn = false;
};

// The program's arguments (without the program itself) joined by one blank,
// as the platform handed them.
QString joinArguments(const QStringList& arguments);

// Fills `values` from the command-line text.
void parseCommandLine(const QString& text, CommandLineValues& values);

} // namespace pos
