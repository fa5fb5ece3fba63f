#pragma once

#include <QString>

namespace setup {

// Unpacks a zip archive into a folder, replacing the files it holds.
//
// The whole archive is checked before the destination changes: every
// entry's name must stay inside the destination (no absolute name, drive or
// ".." part), and every file is read whole into a staging folder inside the
// destination, which checks its size and its CRC. Only then is each file
// moved into place, the repository's "Application.qj" last, so a damaged or
// hostile archive changes nothing and an interrupted unpacking leaves no
// half-written file. "" on success, else the cause, in Spanish.
QString unzipArchive(const QString& archive, const QString& destination);

// The same without any check or staging: every entry written where it
// points, as a bare extraction does (kept for measuring what the checks
// cost; never used by a program).
QString unzipUnchecked(const QString& archive, const QString& destination);

} // namespace setup
