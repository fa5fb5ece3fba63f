#pragma once

#include <QString>
#include <QStringList>

namespace backtools {

// Option buttons on one page of the indications picker (4 columns x 7 rows).
inline constexpr int kOptionsPerPage = 28;

// The lines of an indications text: LF dropped, split at CR (so CR LF, CR
// and LF CR all separate lines), each trimmed, blank ones left out.
QStringList splitIndications(const QString& text);

// The option values: LF dropped, the whole trimmed, split at CR. A blank
// value keeps its place. An empty text has no values.
QStringList splitOptionValues(const QString& text);

// Pages needed for n values: 1 below 28, otherwise n / 28 rounded up.
int optionPageCount(int values);

// The 28 captions of page `page` (from 1): the trimmed values, "" for a
// blank value or a place past the end. Outside 1..pageCount all are "".
QStringList optionPage(const QStringList& values, int page);

// The chosen lines joined with CR LF, none after the last.
QString joinIndications(const QStringList& lines);

} // namespace backtools
