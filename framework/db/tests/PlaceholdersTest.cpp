/*
 * Checks two helpers that work on SQL text alone, without a connection. One finds the positions of
 * the "?" marks that really are placeholders, the other cuts a list of keys into lists of a few
 * fixed widths for use in a statement. Both are driven by tables of cases.
 */
#include "framework/db/Placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(Placeholders, OnlyThoseOutsideTextsNamesAndComments)
{
    // Positions count from 0, so the mark in "SELECT ?" is at 7. Neither a doubled quote nor a
    // backslashed one ends a text: in 'a\'?' the first mark is still inside, and only the one at
    // 16 counts. An unterminated text swallows the rest.
    const struct { const char* sql; QList<qsizetype> expected; } cases[] = {
        {"SELECT ?", {7}},
        {"UPDATE t SET a = ?, b = ? WHERE c = ?", {17, 24, 36}},
        {"SELECT '?' , ?", {13}},
        {"SELECT 'it''s ?' , ?", {19}},
        {"SELECT 'a\\'?' , ?", {16}},
        {"SELECT \"?\" , ?", {13}},
        {"SELECT `a?b` , ?", {15}},
        {"SELECT ? -- ?\n , ?", {7, 17}},
        {"SELECT ? # ?\n , ?", {7, 16}},
        {"SELECT ? /* ? */ , ?", {7, 19}},
        {"SELECT 5--?", {10}},          // "--" without a space is two minus signs
        {"SELECT 'unterminated ?", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db::placeholderPositions(QString::fromUtf8(c.sql)), c.expected);
    }
}

TEST(Placeholders, KeyListsTakeSixteenEightFourTwoOrOneMarksFilledWithTheLastKey)
{
    // A remainder is rounded up to the next width: 5 keys take one list of 8, its last three marks
    // repeating the fifth key. 35 keys take 16 + 16 and leave 3, which take a list of 4.
    const struct
    {
        int keys;
        QList<qsizetype> widths; // the marks of each list taken, in turn
    } cases[] = {{0, {}}, {1, {1}}, {2, {2}}, {3, {4}}, {5, {8}}, {9, {16}}, {16, {16}}, {17, {16, 1}}, {35, {16, 16, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QList<qint64> keys;
        for (int k = 1; k <= c.keys; ++k)
            keys << 100 + k;
        QList<qint64> seen;
        QList<qsizetype> widths;
        for (;;) {
            // The value already present must stay in front, as a statement may have other
            // parameters before its list. takeKeyList() removes from keys what it uses and appends
            // the values; empty marks mean that no keys are left, and then nothing is appended.
            QVariantList values{QStringLiteral("before")};
            const QString marks = db::takeKeyList(keys, values);
            if (marks.isEmpty()) {
                EXPECT_EQ(values.size(), 1);
                break;
            }
            const qsizetype width = marks.count(QLatin1Char('?'));
            ASSERT_EQ(values.size(), width + 1);
            EXPECT_EQ(marks, QStringLiteral("?, ").repeated(width - 1) + QStringLiteral("?"));
            widths << width;
            // Every key once, in order; the rest of the list repeats the last.
            for (qsizetype v = 1; v < values.size(); ++v) {
                const qint64 key = values.at(v).toLongLong();
                // Skipping repeats works because the keys rise from 101 without duplicates, so an
                // equal neighbour can only be filling.
                if (seen.isEmpty() || key != seen.last())
                    seen << key;
            }
        }
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(seen.size(), c.keys);
        for (int k = 0; k < seen.size(); ++k)
            EXPECT_EQ(seen.at(k), 101 + k);
    }
}

} // namespace

