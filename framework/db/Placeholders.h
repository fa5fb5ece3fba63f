#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {

// The positions of the "?" placeholders of a statement: those outside quoted
// texts ('…', "…", with doubled quotes or backslash escapes), quoted names
// (`…`) and comments (-- …, # …, /* … */).
QList<qsizetype> placeholderPositions(const QString& sql);

// Takes the next keys off `keys` for an "IN (…)" list: 16, 8, 4, 2 or 1
// marks, the fewest that hold what is left (up to 16), the last key taken
// repeated to fill them, so that however many keys come a statement has few
// texts to prepare. Appends the keys to `values` and returns the marks
// ("?, ?, …"); an empty text when `keys` is empty.
QString takeKeyList(QList<qint64>& keys, QVariantList& values);

} // namespace db
