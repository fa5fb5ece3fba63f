/*
 * Checks the data behind the on-screen keyboard: how a setting's text picks the letter order,
 * which keys each order puts on its three pages, and how the page key steps through them. The
 * pages are upper case, lower case and symbols, and only the two letter pages depend on the order.
 */
#include "controls/fingerkit/KeyTable.h"

#include <gtest/gtest.h>

using namespace fingerkit;

namespace {

struct SettingCase
{
    const char* text;
    LetterOrder order;
};

class QwertySetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(QwertySetting, ChoosesTheLetterOrder)
{
    // The text is trimmed and rounded to a whole number with halves going to even, and Qwerty
    // needs exactly 1. So 1.4 selects it, while 0.5 and 1.5 become 0 and 2 and do not. Text that
    // is not a number falls back to Alphabetical.
    EXPECT_EQ(letterOrderFromSetting(QString::fromUtf8(GetParam().text)), GetParam().order) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, QwertySetting,
                         ::testing::Values(SettingCase{"1", LetterOrder::Qwerty},
                                           SettingCase{" 1 ", LetterOrder::Qwerty},
                                           SettingCase{"1.4", LetterOrder::Qwerty},
                                           SettingCase{"0.5", LetterOrder::Alphabetical},  // rounds to 0
                                           SettingCase{"1.5", LetterOrder::Alphabetical},  // rounds to 2
                                           SettingCase{"0", LetterOrder::Alphabetical},
                                           SettingCase{"", LetterOrder::Alphabetical},
                                           SettingCase{"2", LetterOrder::Alphabetical},
                                           SettingCase{"-1", LetterOrder::Alphabetical},
                                           SettingCase{"sí", LetterOrder::Alphabetical}));

TEST(KeyTable, AlphabeticalPutsÑAfterN)
{
    const KeyTable t = keyTable(LetterOrder::Alphabetical);
    EXPECT_EQ(t[0].join(QString()), QStringLiteral("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ"));
    EXPECT_EQ(t[1].join(QString()), QStringLiteral("abcdefghijklmnñopqrstuvwxyz"));
}

TEST(KeyTable, QwertyPutsWAfterM)
{
    const KeyTable t = keyTable(LetterOrder::Qwerty);
    EXPECT_EQ(t[0].mid(0, 9).join(QString()), QStringLiteral("QERTYUIOP"));
    EXPECT_EQ(t[0].mid(9, 9).join(QString()), QStringLiteral("ASDFGHJKL"));
    // The keys stand in rows of nine, one fewer than the ten letters from Q to P. W therefore
    // moves to the last row, where Z to M fill seven places and W and Ñ the other two.
    EXPECT_EQ(t[0].mid(18, 9).join(QString()), QStringLiteral("ZXCVBNMWÑ"));
    EXPECT_EQ(t[1].mid(18, 9).join(QString()), QStringLiteral("zxcvbnmwñ"));
}

TEST(KeyTable, SymbolsAreTheSameForBothOrders)
{
    const KeyTable a = keyTable(LetterOrder::Alphabetical);
    const KeyTable q = keyTable(LetterOrder::Qwerty);
    EXPECT_EQ(a[2], q[2]);
    // Joined text cannot show a missing or doubled entry on its own, so the size of each page is
    // checked for both orders.
    for (const KeyTable* t : {&a, &q})
        for (const QStringList& page : *t)
            EXPECT_EQ(page.size(), kLetterKeys);
    const struct { int k; const char* key; } symbols[] = {
        {1, "!"}, {2, "\""}, {3, "\u00B7"}, {6, "&"}, {11, "'"}, {12, "\u00BF"}, {14, "\u00A1"},
        {15, "<"}, {19, "{"}, {20, "}"}, {21, "\\"}, {22, "|"}, {23, "@"}, {26, ","}, {27, "\u20AC"}};
    // The positions in the table count from 1 and the list from 0.
    for (const auto& s : symbols)
        EXPECT_EQ(a[2][s.k - 1], QString::fromUtf8(s.key)) << s.k;
}

TEST(KeyTable, PagesCycleAndTheirKeyNamesTheNext)
{
    // Page numbers start at 1 although the table starts at 0, so page 1 is t[0]. The caption
    // previews the page to come: page 1 holds capitals and says "abc...". The doubled ampersand is
    // how Qt button text shows a single one.
    const struct { int page; int next; const char* caption; } cases[] = {
        {1, 2, "abc..."}, {2, 3, "$%&&..."}, {3, 1, "ABC..."}};
    for (const auto& c : cases) {
        EXPECT_EQ(nextPage(c.page), c.next);
        EXPECT_EQ(pageKeyCaption(c.page), QString::fromUtf8(c.caption));
    }
}

} // namespace
