#include "framework/db/Placeholders.h"

#include <gtest/gtest.h>

namespace {

TEST(Placeholders, OnlyThoseOutsideTextsNamesAndComments)
{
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

} // namespace
