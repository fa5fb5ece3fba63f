/*
 * Pins down how account names are built and read: "+" joins tables and "@" hangs a sub-account
 * suffix on a name. The first tests cover building names, the next ones taking them apart, and the
 * later ones the searches that a table plan and a list of accounts need. The functions are called
 * on AccountNames directly with plain strings and lists, so no test depends on the order of the
 * others. Most tests are tables of cases, and the failing name is printed with the failure.
 */
#include "controls/fingerkit/AccountNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace fingerkit {
namespace {

// Reads the literals as UTF-8, which names such as "ñú%_'" in the cases below need.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Positions count from 0. The letters cover 0 to 25; from 26 on the suffix is the position itself
// in digits, so after "Z" comes "26" and not "AA" or "27".
TEST(AccountNames, SuffixesAreLettersThenPositions)
{
    struct Case { int position; const char* suffix; };
    const std::vector<Case> cases = {{0, "A"}, {1, "B"}, {2, "C"}, {24, "Y"}, {25, "Z"}, {26, "26"}, {27, "27"},
                                     {100, "100"}};
    for (const Case& c : cases)
        EXPECT_EQ(AccountNames::suffix(c.position), QString::fromUtf8(c.suffix)) << c.position;
}

// The suffix goes behind the complete name, whatever that already holds. Dividing "5@B" therefore
// gives "5@B@A", and a joined "5+6" is divided as a unit into "5+6@A" and "5+6@B".
TEST(AccountNames, DividingNamesEveryAccountFromTheWholeName)
{
    struct Case { const char* base; int accounts; QStringList names; };
    const std::vector<Case> cases = {
        {"5", 3, list({"5@A", "5@B", "5@C"})},
        {"5+6", 2, list({"5+6@A", "5+6@B"})},
        {"5@B", 2, list({"5@B@A", "5@B@B"})},
        {"O'Hara", 2, list({"O'Hara@A", "O'Hara@B"})},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (int p = 0; p < c.accounts; ++p)
            names << AccountNames::subAccount(QString::fromUtf8(c.base), p);
        EXPECT_EQ(names, c.names) << c.base;
    }
    // 28 accounts are enough to cross the change from letters to digits, which lies between
    // positions 25 and 26.
    QStringList twentyEight;
    for (int p = 0; p < 28; ++p)
        twentyEight << AccountNames::subAccount(QStringLiteral("5"), p);
    EXPECT_EQ(twentyEight.at(25), QStringLiteral("5@Z"));
    EXPECT_EQ(twentyEight.at(26), QStringLiteral("5@26"));
    EXPECT_EQ(twentyEight.at(27), QStringLiteral("5@27"));
}

// The first argument stays in front, suffix included. Joining "5+7" with "9" just makes the chain
// longer: no brackets or other mark tell which tables were joined first.
TEST(AccountNames, JoinedNamesNestOriginFirst)
{
    EXPECT_EQ(AccountNames::joined("5", "7"), QStringLiteral("5+7"));
    EXPECT_EQ(AccountNames::joined("5+7", "9"), QStringLiteral("5+7+9"));
    EXPECT_EQ(AccountNames::joined("5@A", "6"), QStringLiteral("5@A+6"));
}

// The parts come from cutting at "+" and trimming blanks; the plain tables come from cutting each
// part at its first "@". For "5@B+6" that gives "5@B" and "6", then "5" and "6". In "5+6@A" the
// suffix ends up with the last part, "6@A".
TEST(AccountNames, PartsAndPlainTables)
{
    struct Case { const char* name; QStringList parts; QStringList plain; bool joined; bool sub; };
    const std::vector<Case> cases = {
        {"5", list({"5"}), list({"5"}), false, false},
        {"5@B+6", list({"5@B", "6"}), list({"5", "6"}), true, true},
        {"5@B@A", list({"5@B@A"}), list({"5"}), false, true},
        {"5 + 6+7", list({"5", "6", "7"}), list({"5", "6", "7"}), true, false},
        {"5+6@A", list({"5", "6@A"}), list({"5", "6"}), true, true},
        {"Terraza 2+Barra", list({"Terraza 2", "Barra"}), list({"Terraza 2", "Barra"}), true, false},
        {"ñú%_'@A", list({"ñú%_'@A"}), list({"ñú%_'"}), false, true},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(AccountNames::joinParts(name), c.parts) << c.name;
        EXPECT_EQ(AccountNames::plainTables(name), c.plain) << c.name;
        EXPECT_EQ(AccountNames::isJoined(name), c.joined) << c.name;
        EXPECT_EQ(AccountNames::isSubAccount(name), c.sub) << c.name;
        // A name is composite as soon as it is joined or has a suffix, so only a bare table such
        // as "5" is not.
        EXPECT_EQ(AccountNames::isComposite(name), c.joined || c.sub) << c.name;
    }
}

// A part has to match in full, so "1" is not found in "11+5", and "5" is not found in "5@A+6",
// whose part is "5@A". A name without "+" has no join parts, which is why even "5" against "5" is
// false.
TEST(AccountNames, JoinPartsAreComparedWholeIgnoringCase)
{
    struct Case { const char* name; const char* table; bool part; };
    const std::vector<Case> cases = {
        {"11+5", "1", false}, {"11+5", "11", true}, {"11+5", "5", true}, {"5+11", "1", false},
        {"Mesa 5+Barra", "MESA 5", true}, {"5 + 6", "6", true}, {"5", "5", false}, {"5@A+6", "5", false},
        {"5@A+6", "5@a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountNames::hasJoinPart(QString::fromUtf8(c.name), QString::fromUtf8(c.table)), c.part)
            << c.name << " / " << c.table;
}

// A table is taken if it equals the whole name or one of its plain tables, ignoring case. "7@A"
// takes "7" and "7@A" but not the suffix "A", and "5+6" does not take "56". An empty table is
// never taken in these cases.
TEST(AccountNames, NamesOccupyTheirPlainTables)
{
    struct Case { const char* name; const char* table; bool taken; };
    const std::vector<Case> cases = {
        {"5+6", "5", true},    {"5+6", "6", true},   {"5+6", "5+6", true}, {"7@A", "7", true},
        {"7@A", "7@A", true},  {"7@A", "A", false},  {"Terraza", "terraza", true}, {"5+6@A", "6", true},
        {"5+6", "56", false},  {"5+6", "", false},   {"11+5", "1", false}, {"5@B@A", "B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountNames::occupies(QString::fromUtf8(c.name), QString::fromUtf8(c.table)), c.taken)
            << c.name << " / " << c.table;
}

// The base comes from the listed names, and the first free suffix is used even if it lies in a
// gap: "5@A" and "5@C" give "5@B". Only the first suffix of a name counts, so "5@B@A" uses up B.
// Case is ignored, and an empty list gives an empty name.
TEST(AccountNames, NextSubAccountTakesTheFirstUnusedSuffix)
{
    struct Case { QStringList listed; const char* next; };
    QStringList allLetters;
    // Uses up positions 0 to 25, so that the next free suffix has to be the number 26.
    for (int p = 0; p < 26; ++p)
        allLetters << AccountNames::subAccount("5", p);
    const std::vector<Case> cases = {
        {list({"5@A", "5@B"}), "5@C"},
        {list({"5@A", "5@C", "5@B"}), "5@D"},
        {list({"5@A", "5@C"}), "5@B"},
        {list({"5@b", "5@a"}), "5@C"},
        {list({"5@B@A", "5@A"}), "5@C"},
        {allLetters, "5@26"},
        {allLetters + list({"5@26", "5@27"}), "5@28"},
        {list({"Mesa 5@A"}), "Mesa 5@B"},
        {list({}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountNames::nextSubAccount(c.listed), QString::fromUtf8(c.next)) << c.listed.join(",").toStdString();
}

TEST(AccountNames, TouchOnThePlanFindsTheJoinedAccountOrTheSubAccounts)
{
    // The expected indexes are positions in this list, starting at 0.
    const QStringList names = list({"11+5", "3", "1@A", "7", "1@B", "2+1", "8@a", "8+9"});
    struct Case { const char* table; int joined; QList<int> subs; };
    // A joined account wins over sub-accounts, wherever it stands. Table "1" gives index 5 ("2+1")
    // and no sub-accounts, although "1@A" and "1@B" stand before it; table "8" gives 7 and not the
    // earlier "8@a". Without a match the index is -1.
    const std::vector<Case> cases = {
        {"1", 5, {}},      // the "+"-part, not the "1" inside "11"
        {"11", 0, {}},
        {"8", 7, {}},
        {"4", -1, {}},
    };
    for (const Case& c : cases) {
        const AccountNames::TableLookup found = AccountNames::lookupTable(names, QString::fromUtf8(c.table));
        EXPECT_EQ(found.joinedIndex, c.joined) << c.table;
        EXPECT_EQ(found.subAccountIndexes, c.subs) << c.table;
    }
    const QStringList divided = list({"3", "1@A", "10@A", "1@B", "1+", "x1@C"});
    const AccountNames::TableLookup found = AccountNames::lookupTable(divided, QStringLiteral("1"));
    // "1+" counts as joined although nothing follows the "+", and one of its parts is "1". It is
    // chosen over the sub-accounts at 1 and 3.
    EXPECT_EQ(found.joinedIndex, 4);
    const AccountNames::TableLookup subs = AccountNames::lookupTable(list({"3", "1@A", "10@A", "1@b"}), "1");
    EXPECT_EQ(subs.joinedIndex, -1);
    // With no joined account in the list all sub-accounts of the table are returned in list order.
    // "10@A" is left out because its base is "10".
    EXPECT_EQ(subs.subAccountIndexes, (QList<int>{1, 3}));
}

// Only composite names mark their tables, so "7" and "10" are missing from the result. Each table
// appears once, in the order first met: "5+6@A" and "9@B" add nothing new.
TEST(AccountNames, MarkedTablesOfThePlan)
{
    EXPECT_EQ(AccountNames::markedTables(list({"5@B+6", "7", "5+6@A", "9@A", "9@B", "10"})),
              list({"5", "6", "9"}));
}

TEST(AccountNames, TypedTablesMustNotHoldSeparators)
{
    EXPECT_EQ(AccountNames::forbiddenCharacter("5@A"), QLatin1Char('@'));
    EXPECT_EQ(AccountNames::forbiddenCharacter("5+6"), QLatin1Char('+'));
    // The "@" is reported although the "+" comes earlier in the text, so the answer is not simply
    // the first separator from the left.
    EXPECT_EQ(AccountNames::forbiddenCharacter("5+6@A"), QLatin1Char('@'));
    // A null character means that the text holds no separator. Blanks and apostrophes are allowed
    // in a table name.
    EXPECT_TRUE(AccountNames::forbiddenCharacter("O'Hara 5").isNull());
}

TEST(AccountNames, SameNameIsTrimmedAndCaseBlind)
{
    EXPECT_TRUE(AccountNames::sameName(" 5@c ", "5@C"));
    EXPECT_FALSE(AccountNames::sameName("5@C", "5@CC"));
    // The two halves of a name are cut at "@": firstSuffix takes what lies between the first "@"
    // and the next, and gives an empty string if there is none. baseTable leaves a "+" in place,
    // so "5+6@A" gives "5+6".
    EXPECT_EQ(AccountNames::firstSuffix("5@B@A"), QStringLiteral("B"));
    EXPECT_EQ(AccountNames::firstSuffix("5"), QString());
    EXPECT_EQ(AccountNames::baseTable("5+6@A"), QStringLiteral("5+6"));
}

} // namespace
} // namespace fingerkit
