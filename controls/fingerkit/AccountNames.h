#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace fingerkit {

// The names of table-service accounts (`Venta.tlvnMesa`). Nothing but the
// name records that an account was joined or divided, so every screen that
// writes or reads such names goes through this one class.
//
// A name has one of three forms:
// - a table ID, as the floor plan shows it; it holds neither "@" nor "+";
// - a joined name: origin name + "+" + destination name; joins nest
//   ("5+6" joined with "7" is "5+6+7", "5@A" with "6" is "5@A+6");
// - a sub-account name: base + "@" + suffix, the base being the whole name
//   the account had when it was divided ("5+6@A", "5@B@A").
//
// Suffixes: suffix(0) is "A" (the divided account keeps the first letter),
// suffix(p) is the letter of code 65 + p up to p = 25 ("Z"), then p in
// decimals without leading zeros ("26", "27", …). A new sub-account from the
// picker takes the first suffix of that sequence that no listed sub-account
// of the table uses (compared without regard to case), so it never proposes
// a name beyond "Z" that is not a number.
//
// "+"-parts: the pieces between "+" signs, each trimmed. They are compared
// whole and without regard to case: table "1" is not a part of "11+5".
// Plain tables: the name with every run from "@" up to the next "+" (or the
// end) taken out, cut at "+", each piece trimmed; "5@B+6" gives 5 and 6,
// "5@B@A" gives 5. Empty pieces are dropped.
class AccountNames
{
public:
    static constexpr QChar kJoin = QLatin1Char('+');
    static constexpr QChar kSub = QLatin1Char('@');

    // Writers.
    static QString suffix(int position);
    static QString subAccount(const QString& base, int position);
    static QString joined(const QString& origin, const QString& destination);
    // The name a new sub-account of the table takes, given the sub-accounts
    // listed for it (in any order): the base of the last listed name (the
    // text before its first "@") with the first unused suffix. Empty when
    // nothing is listed.
    static QString nextSubAccount(const QStringList& listed);

    // Readers.
    static bool isJoined(const QString& name);
    static bool isSubAccount(const QString& name);
    static bool isComposite(const QString& name);
    static QStringList joinParts(const QString& name);
    static QStringList plainTables(const QString& name);
    static bool hasJoinPart(const QString& name, const QString& table);
    static bool isSubAccountOf(const QString& name, const QString& table);
    // Whether an account of this name occupies the table: the name is the
    // table, or the table is one of its plain tables (case ignored).
    static bool occupies(const QString& name, const QString& table);
    // The separator a typed table ID must not hold ("@" first), or a null
    // character when it holds none.
    static QChar forbiddenCharacter(const QString& tableId);
    // The first suffix of a sub-account name (between the first "@" and the
    // next one or the end); empty for a name without "@".
    static QString firstSuffix(const QString& name);
    static QString baseTable(const QString& name);
    // Whether two names are the same account name: trimmed, case ignored.
    static bool sameName(const QString& a, const QString& b);

    // What a touch on table `table` of the floor plan finds among the open
    // accounts `names` (in list order): the first joined account that holds
    // the table as a "+"-part, else every account named table + "@…".
    struct TableLookup
    {
        int joinedIndex = -1;
        QList<int> subAccountIndexes;
    };
    static TableLookup lookupTable(const QStringList& names, const QString& table);
    // The tables of the floor plan that joined or divided accounts hold.
    static QStringList markedTables(const QStringList& names);
};

} // namespace fingerkit
