/*
 * Joins the programs' start-up arguments into one text and splits such a text at its slashes into
 * the start-up values.
 */
#include "pos/shared/shell/CommandLine.h"

namespace pos {

QString joinArguments(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

void parseCommandLine(const QString& text, CommandLineValues& values)
{
    // Reset first, so that an empty text or a lone slash also leaves the automatic log-in off.
    values.autoLogIn = false;
    if (text.isEmpty())
        return;
    QString rest = text;
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    // "/" alone leaves nothing to split: no part at all.
    if (rest.isEmpty())
        return;
    const QStringList parts = rest.split(QLatin1Char('/'));
    values.connection = parts.at(0).trimmed();
    if (parts.size() > 1)
        values.user = parts.at(1).trimmed();
    if (parts.size() > 2)
        values.password = parts.at(2);
    // "/Local/ana" gives two parts and switches it on; "Local" gives one.
    values.autoLogIn = parts.size() >= 2;
}

} // namespace pos
