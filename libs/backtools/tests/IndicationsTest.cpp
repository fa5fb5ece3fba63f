/*
 * Checks the plain text helpers behind the indications picker, with no dialog involved. Splitting
 * indications trims lines and drops blank ones, while splitting option values keeps the blank
 * ones, because a value's position decides its page and its place there. The page tests follow
 * from that: optionPage cuts a numbered page out of the whole list and fills the places without a
 * value with empty strings.
 */
#include "libs/backtools/Indications.h"

#include <gtest/gtest.h>

using namespace backtools;

namespace {

struct SplitCase
{
    const char* text;
    QStringList lines;
};

class IndicationsSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(IndicationsSplit, KeepsTheTrimmedNonBlankLines)
{
    EXPECT_EQ(splitIndications(QString::fromUtf8(GetParam().text)), GetParam().lines) << GetParam().text;
}

// CR ends a line and LF is simply dropped, which is why "a\nb" comes out as "ab" while "a\n\rb"
// still gives two lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndicationsSplit,
    ::testing::Values(SplitCase{"", {}},
                      SplitCase{"Sin cebolla", {"Sin cebolla"}},
                      SplitCase{"  Sin cebolla \r\n\r\n Bien cocido\r\n", {"Sin cebolla", "Bien cocido"}},
                      SplitCase{"a\rb\r\rc", {"a", "b", "c"}},
                      SplitCase{"a\n\rb", {"a", "b"}},       // LF then CR
                      SplitCase{"a\nb", {"ab"}},            // a lone LF separates nothing
                      SplitCase{" \r\n \t\r\n", {}}));

TEST(OptionValues, KeepTheirPlacesAndSpreadOverPages)
{
    EXPECT_EQ(splitOptionValues(QString()), QStringList());
    EXPECT_EQ(splitOptionValues(QStringLiteral("Sin sal\r\n\r\nExtra queso\r\n")),
              QStringList({"Sin sal", "", "Extra queso"}));

    // The count is a division by 28 rounded up, with a minimum of one page: 57 values need 3 pages
    // and no values still give 1.
    const struct { int values; int pages; } counts[] = {{0, 1}, {1, 1}, {27, 1}, {28, 1}, {29, 2}, {56, 2}, {57, 3}, {60, 3}};
    for (const auto& c : counts)
        EXPECT_EQ(optionPageCount(c.values), c.pages) << c.values;
}

TEST(OptionValues, APageShowsItsSliceAndBlanksStayHidden)
{
    QStringList values;
    for (int i = 1; i <= 60; ++i)
        values << QStringLiteral(" Opción %1 ").arg(i);
    values[1] = QStringLiteral("   ");
    const QStringList first = optionPage(values, 1);
    ASSERT_EQ(first.size(), kOptionsPerPage);
    EXPECT_EQ(first[0], QStringLiteral("Opción 1"));
    EXPECT_EQ(first[1], QString());
    EXPECT_EQ(first[2], QStringLiteral("Opción 3"));
    EXPECT_EQ(optionPage(values, 2)[0], QStringLiteral("Opción 29"));
    const QStringList last = optionPage(values, 3);
    EXPECT_EQ(last[3], QStringLiteral("Opción 60"));
    EXPECT_EQ(last[4], QString());
    // The third page holds values 57 to 60, so its other 24 places are empty. Page numbers outside
    // the list, 0 and 4 here, give a full page of empty strings, not a shorter list.
    EXPECT_EQ(last.count(QString()), kOptionsPerPage - 4);
    EXPECT_EQ(optionPage(values, 4).count(QString()), kOptionsPerPage);
    EXPECT_EQ(optionPage(values, 0).count(QString()), kOptionsPerPage);
}

TEST(Indications, AreJoinedWithCrLfAndNothingAfterTheLast)
{
    EXPECT_EQ(joinIndications({}), QString());
    EXPECT_EQ(joinIndications({"a"}), QStringLiteral("a"));
    EXPECT_EQ(joinIndications({"a", " b"}), QStringLiteral("a\r\n b"));
}

} // namespace
