/*
 * Builds account names as plain text and takes them apart again, keeping no state between calls.
 * Writers insert the two separators and readers cut at the same ones, so a change to either side
 * must be matched in the other. The questions about whole lists, such as which accounts a touched
 * table leads to, are answered by running the small parsers on each name.
 */
#include "controls/fingerkit/AccountNames.h"

#include <QSet>

namespace fingerkit {

namespace {

constexpr int kLetters = 26;

bool same(const QString& a, const QString& b)
{
    // Ignores case but not spaces, so callers trim first where padding should not count.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString AccountNames::suffix(int position)
{
    if (position >= 0 && position < kLetters)
        return QString(QChar(u'A' + position));
    return QString::number(position);
}

QString AccountNames::subAccount(const QString& base, int position)
{
    return base + kSub + suffix(position);
}

QString AccountNames::joined(const QString& origin, const QString& destination)
{
    return origin + kJoin + destination;
}

QString AccountNames::firstSuffix(const QString& name)
{
    const qsizetype at = name.indexOf(kSub);
    if (at < 0)
        return QString();
    const qsizetype next = name.indexOf(kSub, at + 1);
    // For "5@B@A" the signs are at 1 and 3, so this takes one character, "B"; a length of -1 takes
    // the rest.
    return name.mid(at + 1, next < 0 ? -1 : next - at - 1);
}

QString AccountNames::baseTable(const QString& name)
{
    const qsizetype at = name.indexOf(kSub);
    return at < 0 ? name : name.left(at);
}

QString AccountNames::nextSubAccount(const QStringList& listed)
{
    if (listed.isEmpty())
        return QString();
    QSet<QString> used;
    // A name without "@" adds an empty text here, which matches no suffix and so blocks none.
    for (const QString& name : listed)
        used.insert(firstSuffix(name).trimmed().toUpper());
    // Gaps are filled first: with "5@A" and "5@C" listed, position 1 is free and the result is
    // "5@B".
    int position = 0;
    while (used.contains(suffix(position)))
        ++position;
    return subAccount(baseTable(listed.last()), position);
}

bool AccountNames::isJoined(const QString& name)
{
    return name.contains(kJoin);
}

bool AccountNames::isSubAccount(const QString& name)
{
    return name.contains(kSub);
}

bool AccountNames::isComposite(const QString& name)
{
    return isJoined(name) || isSubAccount(name);
}

QStringList AccountNames::joinParts(const QString& name)
{
    QStringList parts = name.split(kJoin);
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

QStringList AccountNames::plainTables(const QString& name)
{
    QStringList tables;
    // The cut at "+" must come before the one at "@"; the other way round, "5@B+6" would lose
    // table 6.
    for (const QString& part : name.split(kJoin)) {
        const QString table = baseTable(part).trimmed();
        if (!table.isEmpty())
            tables << table;
    }
    return tables;
}

bool AccountNames::hasJoinPart(const QString& name, const QString& table)
{
    // Without this test a plain "5" would count as its own single part and match table "5".
    if (!isJoined(name))
        return false;
    const QString wanted = table.trimmed();
    for (const QString& part : joinParts(name))
        if (same(part, wanted))
            return true;
    return false;
}

bool AccountNames::isSubAccountOf(const QString& name, const QString& table)
{
    // Including "@" in the prefix keeps table "1" from matching "11@A".
    return name.startsWith(table + kSub, Qt::CaseInsensitive);
}

bool AccountNames::occupies(const QString& name, const QString& table)
{
    if (same(name, table))
        return true;
    const QString wanted = table.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const QString& plain : plainTables(name))
        if (same(plain, wanted))
            return true;
    return false;
}

QChar AccountNames::forbiddenCharacter(const QString& tableId)
{
    if (tableId.contains(kSub))
        return kSub;
    if (tableId.contains(kJoin))
        return kJoin;
    return QChar();
}

bool AccountNames::sameName(const QString& a, const QString& b)
{
    return same(a.trimmed(), b.trimmed());
}

AccountNames::TableLookup AccountNames::lookupTable(const QStringList& names, const QString& table)
{
    TableLookup found;
    // A joined match wins outright and leaves the sub-account list empty. For table "5", "5@A+6"
    // is no match here, as its parts are "5@A" and "6"; the second loop picks it up by its prefix.
    for (int i = 0; i < names.size(); ++i) {
        if (hasJoinPart(names.at(i), table)) {
            found.joinedIndex = i;
            return found;
        }
    }
    for (int i = 0; i < names.size(); ++i)
        if (isSubAccountOf(names.at(i), table))
            found.subAccountIndexes << i;
    return found;
}

QStringList AccountNames::markedTables(const QStringList& names)
{
    QStringList marked;
    for (const QString& name : names) {
        if (!isComposite(name))
            continue;
        for (const QString& table : plainTables(name)) {
            // Case-insensitive check, so the first spelling met is the one kept.
            bool known = false;
            for (const QString& m : marked)
                known = known || same(m, table);
            if (!known)
                marked << table;
        }
    }
    return marked;
}

} // namespace fingerkit
