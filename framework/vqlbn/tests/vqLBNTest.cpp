/*
 * Checks the conversions between a percentage and an amount, and the two generators of unique
 * text. AmountConversionA turns a percentage into an amount, and AmountConversionB turns that
 * amount back into 100 minus the percentage, so the tests subtract its result from 100. Input with
 * no meaningful result must give 0 instead of infinity or NaN. The generators are called many
 * times and their results collected in a set, where a repeat would show as a smaller size.
 */
#include "framework/vqlbn/vqLBN.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using vqlbn::vqLBN;

// Absorbs binary rounding in the two table tests.
constexpr double Tolerance = 1e-9;

TEST(vqLBN, ConversionAGivesTheAmountOfAPercentage)
{
    struct Case { int method; double amount; double percentage; double expected; };
    // Plain methods compute amount * percentage / 100, so 15 % of 250 is 37.5. Method 2 divides by
    // 100 + percentage instead: 116 * 16 / 116 gives 16, the tax already inside a price of 116.
    const std::vector<Case> cases = {
        // plain percentage: methods 0 and 1 agree, unknown methods too
        {0, 100, 10, 10},
        {1, 100, 10, 10},
        {1, 250, 15, 37.5},
        {1, 80, 100, 80},
        {1, 80, 0, 0},
        {1, -50, 10, -5}, // a refund line keeps its sign
        {7, 200, 25, 50},
        {-1, 200, 25, 50},
        // percentage contained in the amount, as a tax in a price
        {2, 110, 10, 10},
        {2, 116, 16, 16},
        {2, 100, 100, 50},
        {2, 100, 0, 0},
    };
    vqLBN functions;
    for (const Case& c : cases)
        EXPECT_NEAR(functions.AmountConversionA(c.method, c.amount, c.percentage), c.expected, Tolerance)
            << "method " << c.method << ", " << c.percentage << " % of " << c.amount;
}

TEST(vqLBN, ConversionBGivesTheComplementOfTheDiscountsPercentage)
{
    struct Case { int method; double amount; double discount; double percentage; };
    // For 50 of 200 the function returns 75, hence 25 %. Method 2 measures against the amount
    // without the discount: 10 of 110 is 10 of 100, so it returns 90 and the percentage is 10.
    const std::vector<Case> cases = {
        {0, 100, 10, 10},
        {1, 100, 10, 10},
        {1, 200, 50, 25},
        {1, 80, 80, 100},
        {1, 80, 0, 0},
        {2, 110, 10, 10},
        {2, 116, 16, 16},
        {2, 100, 50, 100},
    };
    vqLBN functions;
    for (const Case& c : cases)
        EXPECT_NEAR(100 - functions.AmountConversionB(c.method, c.amount, c.discount), c.percentage, Tolerance)
            << "method " << c.method << ", " << c.discount << " of " << c.amount;
}

TEST(vqLBN, ConversionsAreEachOthersInverse)
{
    vqLBN functions;
    EXPECT_DOUBLE_EQ(100 - functions.AmountConversionB(1, 100, functions.AmountConversionA(1, 100, 10)), 10);
    // Method 3 is unknown and must behave as a plain percentage.
    for (int method : {0, 1, 2, 3}) {
        // Zero is left out because it cannot be undone: B gives 0 for it, which would read as 100
        // %.
        for (double amount : {100.0, 0.01, 37.25, 1234.5678, 99999.99, -45.0}) {
            for (double percentage : {10.0, 0.0, 0.5, 12.3456, 33.3333, 50.0, 99.99, 100.0}) {
                const double discount = functions.AmountConversionA(method, amount, percentage);
                EXPECT_NEAR(100 - functions.AmountConversionB(method, amount, discount), percentage, 1e-7)
                    << "method " << method << ", " << percentage << " % of " << amount;
            }
        }
    }
}

// From AmountConversionB a 0 is ambiguous: it is also the proper result for a discount of 100 %,
// while no discount gives 100.
TEST(vqLBN, ConversionsWithoutAnAnswerGiveZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    vqLBN functions;
    for (int method : {0, 1, 2}) {
        EXPECT_EQ(functions.AmountConversionA(method, 0, 10), 0) << method;
        EXPECT_EQ(functions.AmountConversionB(method, 0, 10), 0) << method;
        EXPECT_EQ(functions.AmountConversionB(method, 0, 0), 0) << method;
        EXPECT_EQ(functions.AmountConversionA(method, nan, 10), 0) << method;
        EXPECT_EQ(functions.AmountConversionA(method, 100, nan), 0) << method;
        EXPECT_EQ(functions.AmountConversionB(method, nan, 10), 0) << method;
        EXPECT_EQ(functions.AmountConversionB(method, 100, infinity), 0) << method;
    }
    // the percentage that makes the contained share divide by zero
    EXPECT_EQ(functions.AmountConversionA(2, 100, -100), 0);
    // a contained discount as large as the amount has no percentage
    EXPECT_EQ(functions.AmountConversionB(2, 100, 100), 0);
}

TEST(vqLBN, NewGuidIsThirtyTwoUpperCaseHexDigitsAndUnique)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}$"));
    vqLBN functions;
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString guid = functions.NewGUID();
        EXPECT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(vqLBN, NewReferenceIsDateTimeAndSuffixAndNeverRepeats)
{
    // The first group captures the date and time; the suffix class leaves out I, L, O and U.
    const QRegularExpression form(QStringLiteral("^(\\d{6}-\\d{6})-[0-9A-HJKMNP-TV-Z]{6}$"));
    const QString stampFormat = QStringLiteral("yyMMdd-HHmmss");
    vqLBN functions;
    vqLBN another; // every object of the program draws from one pool
    QSet<QString> seen;
    // Enough calls for many to fall within the same second, where only the counted suffix keeps
    // references apart.
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        // The second may change during the call, so the stamp is checked against a range.
        // Comparing as text works because the fields have fixed widths and run from year to
        // second.
        const QString before = QDateTime::currentDateTime().toString(stampFormat);
        // Alternates between the objects, so a counter kept per object could give itself away by a
        // repeat.
        const QString reference = (i % 2 ? functions : another).NewReference();
        const QString after = QDateTime::currentDateTime().toString(stampFormat);
        const auto match = form.match(reference);
        ASSERT_TRUE(match.hasMatch()) << reference.toStdString();
        // Thirteen characters of stamp, a dash and six of suffix.
        EXPECT_EQ(reference.size(), 20);
        EXPECT_TRUE(before <= match.captured(1) && match.captured(1) <= after) << reference.toStdString();
        seen.insert(reference);
    }
    EXPECT_EQ(seen.size(), count);
}

} // namespace
