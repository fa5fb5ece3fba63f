#pragma once

#include <QList>
#include <QString>

namespace db {

// The positions of the "?" placeholders of a statement: those outside quoted
// texts ('…', "…", with doubled quotes or backslash escapes), quoted names
// (`…`) and comments (-- …, # …, /* … */).
QList<qsizetype> placeholderPositions(const QString& sql);

} // namespace db
