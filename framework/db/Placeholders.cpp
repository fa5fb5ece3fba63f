/*
 * Finds the `?` marks in SQL text that a value can really be bound to, and cuts long key lists
 * into IN lists of a few fixed sizes; the two functions share no state.
 */
#include "framework/db/Placeholders.h"

#include <algorithm>

namespace db {

QList<qsizetype> placeholderPositions(const QString& sql)
{
    QList<qsizetype> positions;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Looking ahead past the end gives a null QChar, so a trailing `--` still counts as a comment.
    const auto at = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A quoted text or name runs to its closing quote; a doubled quote
            // stays inside, and so does a backslash-escaped character in texts.
            const bool text = c != QLatin1Char('`');
            ++i;
            while (i < n) {
                if (text && sql.at(i) == QLatin1Char('\\')) {
                    i += 2;
                } else if (sql.at(i) == c) {
                    if (at(i + 1) == c) {
                        i += 2;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('#')
                   || (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')
                       && (at(i + 2).isSpace() || at(i + 2).isNull()))) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            if (c == QLatin1Char('?'))
                positions << i;
            ++i;
        }
    }
    return positions;
}

QString takeKeyList(QList<qint64>& keys, QVariantList& values)
{
    if (keys.isEmpty())
        return {};
    qsizetype width = 16;
    // Halves only while the smaller width still holds every key: 5 keys stop at 8 and send the
    // last key four times, while 40 keys stay at 16 and leave 24 for the next calls.
    while (width / 2 >= keys.size())
        width /= 2;
    const qsizetype taken = std::min(keys.size(), width);
    for (qsizetype k = 0; k < width; ++k)
        values << keys.at(std::min(k, taken - 1));
    keys.remove(0, taken);
    return QStringLiteral("?, ").repeated(width - 1) + QLatin1Char('?');
}

} // namespace db
