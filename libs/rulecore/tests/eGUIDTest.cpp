/*
 * Checks that a GUID is written as 32 upper-case hexadecimal digits without separators, for fixed
 * ids and for newly made ones.
 */
#include "libs/rulecore/eGUID.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using rulecore::eGUID;

namespace {

TEST(eGUIDTest, TheTextIsEachFieldPaddedInUpperCase)
{
    struct Case { QUuid id; const char* text; };
    // The fields take 8, 4 and 4 digits and the eight final bytes 2 each, so 0xabcd becomes
    // 0000ABCD. A null id gives an empty text, not 32 zeros.
    const Case cases[] = {
        // The first field has four significant digits only.
        {QUuid(0x0000abcd, 0x1234, 0x5678, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56, 0x78),
         "0000ABCD123456789ABCDEF012345678"},
        // Small second and third fields and final bytes below 0x10.
        {QUuid(0x89abcdef, 0x000f, 0x00a0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0e),
         "89ABCDEF000F00A0010203040506070E"},
        {QUuid(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eGUID::text(c.id), QString::fromLatin1(c.text)) << c.text;
}

TEST(eGUIDTest, ConsecutiveCallsGiveDifferentTextsOfThirtyTwoDigits)
{
    eGUID maker;
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString text = maker.GetGUID();
        EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        // The pattern alone would accept a text of zeros, so that is ruled out separately.
        EXPECT_NE(text, QString(32, QLatin1Char('0')));
        seen.insert(text);
    }
    // The set drops duplicates, so a repeated text would leave fewer than 50.
    EXPECT_EQ(seen.size(), 50);
}

} // namespace
