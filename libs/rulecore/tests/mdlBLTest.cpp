/*
 * Checks what mdlBL gives back when a table, connection, field or row is missing, running real SQL
 * on the fixture's connection. A failure shows as an empty result, so the tests look at truthiness
 * and isValid().
 */
#include "libs/rulecore/mdlBL.h"

#include "framework/db/Connection.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace rulecore;

class RecordsetRoutinesDbTest : public testing_support::DatabaseTest
{
};

TEST_F(RecordsetRoutinesDbTest, AQueryThatCannotRunGivesNoRecordset)
{
    EXPECT_FALSE(mdlBL::AbrirRecordset(&cnn(), QStringLiteral("SELECT * FROM NoHayTabla")));
    EXPECT_FALSE(mdlBL::AbrirRecordset(nullptr, QStringLiteral("SELECT 1")));
    // The quote and dashes come back unchanged because the text is bound to the placeholder, not
    // spliced into the SQL.
    const auto rs = mdlBL::AbrirRecordset(&cnn(), QStringLiteral("SELECT ? AS Uno"), {QStringLiteral("x'; --")});
    ASSERT_TRUE(rs);
    EXPECT_EQ(mdlBL::ValorCampo(&*rs, QStringLiteral("Uno")).toString(), QStringLiteral("x'; --"));
}

TEST_F(RecordsetRoutinesDbTest, AValueThatCannotBeReadIsEmpty)
{
    const auto rs = mdlBL::AbrirRecordset(&cnn(), QStringLiteral("SELECT NULL AS Nada, 5 AS Cinco"));
    ASSERT_TRUE(rs);
    EXPECT_FALSE(mdlBL::ValorCampo(&*rs, QStringLiteral("Nada")).isValid());
    EXPECT_FALSE(mdlBL::ValorCampo(&*rs, QStringLiteral("NoExiste")).isValid());
    // Field names match without regard to case: cinco finds the column Cinco.
    EXPECT_EQ(mdlBL::ValorCampo(&*rs, QStringLiteral("cinco")).toInt(), 5);
    EXPECT_FALSE(mdlBL::ValorCampo(nullptr, QStringLiteral("Cinco")).isValid());
    // A query that runs but yields no rows still gives a recordset; only its values are invalid.
    const auto empty = mdlBL::AbrirRecordset(&cnn(), QStringLiteral("SELECT 5 AS Cinco FROM GlobalVar WHERE 1 = 0"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(mdlBL::ValorCampo(&*empty, QStringLiteral("Cinco")).isValid());
}

} // namespace
