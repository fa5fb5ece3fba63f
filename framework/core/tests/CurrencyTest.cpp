/*
 * Checks the Currency type, whose amounts are whole counts of ten-thousandths of a unit. Most
 * tests run a table of cases through one operation and compare raw counts, so a wrong last digit
 * cannot hide behind a conversion. The raw() helper builds amounts straight from those counts,
 * which keeps expectations independent of parsing and of doubles. The recurring edges are ties
 * that round to the even neighbour, results beyond the 64-bit range, and NaN, infinity or zero
 * divisors. The operators answer these with a limit or zero, the checked functions with nullopt.
 */
#include "framework/core/Currency.h"

#include <QDate>
#include <QDebug>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <limits>
#include <ostream>
#include <vector>

// Failure messages show amounts as text.
inline void PrintTo(const Currency& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}

namespace {

// As raw counts these are the largest and smallest amounts, 922337203685477.5807 and
// -922337203685477.5808. The negative side reaches one count further, which is why several tests
// negate Min.
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Takes ten-thousandths, not units: raw(15000) is 1.5.
Currency raw(qint64 value)
{
    return Currency::fromRaw(value);
}

TEST(Currency, HoldsTenThousandthsOfAUnit)
{
    EXPECT_EQ(Currency().raw(), 0);
    EXPECT_EQ(Currency::fromRaw(-123).raw(), -123);
    EXPECT_EQ(Currency::fromUnits(12).raw(), 120000);
    EXPECT_EQ(Currency::fromUnits(-3).raw(), -30000);
    EXPECT_EQ(Currency::fromUnits(Max / 1000).raw(), Max); // saturates
    EXPECT_EQ(Currency::fromUnits(Min / 1000).raw(), Min);
    EXPECT_EQ(raw(26750).toDouble(), 2.675);
    EXPECT_EQ(raw(-5).toDouble(), -0.0005);
}

TEST(Currency, FromDoubleReadsFifteenDigitsThenRoundsHalfToEven)
{
    struct Case { double value; qint64 expected; };
    // Products and sums carry binary noise: 0.1 + 0.2 is slightly above 0.3 and 1.15 * 3 slightly
    // below 3.45, and reading fifteen digits removes it before rounding. Ties are then judged in
    // decimal: 1.00005 is 10000.5 counts and goes to 10000, 1.00015 is 10001.5 and goes to 10002.
    const std::vector<Case> cases = {
        {2.675, 26750},
        {0.1 + 0.2, 3000},
        {1.15 * 3, 34500},
        {-12.34, -123400},
        {123456789.1234, 1234567891234},
        {1.00005, 10000},   // tie, even stays
        {1.00015, 10002},   // tie, odd goes up
        {-1.00015, -10002},
        {1.000051, 10001},
        {0.00004, 0},
        {1e-20, 0},
        {1e300, Max},
        {-1e300, Min},
        {NaN, 0},
        {Inf, 0},
        {-Inf, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.expected) << c.value;
}

TEST(Currency, ParsesPlainAndGroupedText)
{
    struct Case { const char* text; qint64 expected; };
    // The sign may stand before or after the "$". Digits beyond the fourth decimal all take part
    // in the rounding: "1.00005" is a tie and stays at 10000, while "1.000050001" is just above it
    // and gives 10001. The last two rows are the exact ends of the range, which must parse without
    // loss.
    const std::vector<Case> cases = {
        {"12", 120000},
        {"  -12.34 ", -123400},
        {"+5", 50000},
        {"1,234,567.5", 12345675000},
        {"$1,234.50", 12345000},
        {"-$ 3", -30000},
        {"$-3", -30000},
        {".5", 5000},
        {"5.", 50000},
        {"0.0001", 1},
        {"1.00005", 10000},
        {"1.00015", 10002},
        {"1.000050001", 10001}, // past the tie
        {"-2.00025", -20002},
        {"922337203685477.5807", Max},
        {"-922337203685477.5808", Min},
    };
    for (const Case& c : cases) {
        const auto parsed = Currency::parse(QString::fromLatin1(c.text));
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->raw(), c.expected) << c.text;
    }
}

TEST(Currency, ParseRejectsAnythingElse)
{
    // A comma is accepted only between proper groups of three, so "12,5" is refused instead of
    // being read as twelve and a half. "922337203685477.5808" is one count past the top, although
    // the same digits with a minus sign are a valid amount.
    for (const char* text : {"", "   ", "abc", "1.2.3", "12abc", "1 2", "1,23", "1234,567", ",123",
                             "1,", "--1", "+-1", "$$1", "1e5", ".", "$", "-", "12,5",
                             "922337203685477.5808", "99999999999999999999"}) {
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(text)).has_value()) << text;
    }
}

TEST(Currency, FromVariantAcceptsWhatDriversReturn)
{
    struct Case { QVariant value; qint64 expected; };
    // Whole numbers are units, so 5 becomes 50000 counts, while a stored Currency keeps its count
    // of 17. Nulls, unreadable text and dates all give zero. quint64(Max) + 1 does not fit a
    // signed 64-bit integer and has to end at the top, not wrap to a negative amount.
    const std::vector<Case> cases = {
        {QVariant(), 0},
        {QVariant::fromValue(nullptr), 0},
        {QVariant(QMetaType::fromType<QString>()), 0}, // SQL NULL
        {QVariant(5), 50000},
        {QVariant(qlonglong(-2)), -20000},
        {QVariant(quint64(Max) + 1), Max},
        {QVariant(2.675), 26750},
        {QVariant(QStringLiteral("1234.5600")), 12345600},
        {QVariant(QByteArray("-7.25")), -72500},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant::fromValue(raw(17)), 17},
        {QVariant(QDate(2026, 3, 5)), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromVariant(c.value).raw(), c.expected) << c.value.toString().toStdString();
}

TEST(Currency, ToStringWritesFourDecimalsOrTheRequestedNumber)
{
    struct Case { qint64 raw; int decimals; const char* expected; };
    // Fewer decimals round half to even: 2.125 gives "2.12" and 2.135 gives "2.14". A negative
    // amount that rounds to nothing loses its sign, so -1 count at two decimals is "0.00".
    // Requests outside 0 to 4 decimals are brought to the nearer end.
    const std::vector<Case> cases = {
        {-123400, 4, "-12.3400"},
        {0, 4, "0.0000"},
        {5, 4, "0.0005"},
        {-5, 4, "-0.0005"},
        {Max, 4, "922337203685477.5807"},
        {Min, 4, "-922337203685477.5808"},
        {123400, 2, "12.34"},
        {21250, 2, "2.12"},
        {21350, 2, "2.14"},
        {-21250, 2, "-2.12"},
        {25000, 0, "2"},
        {35000, 0, "4"},
        {-1, 2, "0.00"},
        {123456, 9, "12.3456"}, // clamped to 4
        {123456, -1, "12"},     // clamped to 0
    };
    for (const Case& c : cases) {
        // Rows with four decimals call toString() without an argument, which also pins its
        // default.
        const QString text = c.decimals == 4 ? raw(c.raw).toString() : raw(c.raw).toString(c.decimals);
        EXPECT_EQ(text.toStdString(), c.expected) << c.raw << " " << c.decimals;
    }
}

TEST(Currency, ToStringParsesBackToTheSameAmount)
{
    // parse() returns an optional, and an empty one never equals an amount, so a failed parse
    // fails the comparison. Min is the delicate value, since its magnitude does not fit a positive
    // qint64.
    for (const qint64 value : {qint64(0), qint64(1), qint64(-1), qint64(123456789), qint64(-10000), Max, Min})
        EXPECT_EQ(Currency::parse(raw(value).toString()), raw(value)) << value;
}

TEST(Currency, RoundsHalfToEven)
{
    struct Case { qint64 raw; int decimals; qint64 expected; };
    // With two decimals the step is 100 counts: 21250 is 212.5 steps and goes to the even 212,
    // 23750 is 237.5 and goes to 238. 21251 is past the tie and goes up whatever the parity.
    // Rounding to four decimals changes nothing.
    const std::vector<Case> cases = {
        {21250, 2, 21200},
        {23750, 2, 23800},
        {21350, 2, 21400},
        {-21250, 2, -21200},
        {21251, 2, 21300},
        {25000, 0, 20000},
        {35000, 0, 40000},
        {-35000, 0, -40000},
        {12345, 3, 12340},
        {12355, 3, 12360},
        {12345, 4, 12345},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raw(c.raw).round(c.decimals).raw(), c.expected) << c.raw << " " << c.decimals;
}

TEST(Currency, AddsAndSubtractsSaturatingAtTheLimits)
{
    // Plain sums are exact integer arithmetic on the counts, with no rounding involved.
    EXPECT_EQ(raw(15000) + raw(2500), raw(17500));
    EXPECT_EQ(raw(15000) - raw(25000), raw(-10000));
    EXPECT_EQ(-raw(15000), raw(-15000));
    EXPECT_EQ(+raw(15000), raw(15000));
    Currency total;
    total += raw(700);
    total += raw(300);
    total -= raw(50);
    EXPECT_EQ(total, raw(950));

    EXPECT_EQ(raw(Max) + raw(1), raw(Max));
    EXPECT_EQ(raw(Min) - raw(1), raw(Min));
    // The exact result would be one count above Max, so negation has to stop at the limit.
    EXPECT_EQ(-raw(Min), raw(Max));
}

TEST(Currency, MultipliesByIntegersAndAmounts)
{
    // The integer types vary on purpose of coverage: int on either side, qint64 and unsigned must
    // each pick a working overload.
    EXPECT_EQ(raw(12345) * 3, raw(37035));
    EXPECT_EQ(3 * raw(12345), raw(37035));
    EXPECT_EQ(raw(12345) * qint64(-2), raw(-24690));
    EXPECT_EQ(raw(12345) * 2u, raw(24690));
    // Max / 2 + 1 is 2^62, and doubling it gives 2^63, one count past the top: the smallest
    // possible overflow for this factor.
    EXPECT_EQ(raw(Max / 2 + 1) * 2, raw(Max));
    Currency amount = raw(100);
    amount *= 4;
    EXPECT_EQ(amount, raw(400));

    // Amount × amount keeps four decimals, half to even.
    EXPECT_EQ(raw(25000) * raw(15000), raw(37500));
    // The product of two counts is scaled back by 10000: 1 * 5000 gives 0.5, which goes to 0, and
    // 3 * 5000 gives 1.5, which goes to 2. The negative row mirrors this, so ties do not lean
    // towards either sign.
    EXPECT_EQ(raw(1) * raw(5000), raw(0));
    EXPECT_EQ(raw(3) * raw(5000), raw(2));
    EXPECT_EQ(raw(-3) * raw(5000), raw(-2));
    EXPECT_EQ(raw(Max) * raw(Max), raw(Max));
}

TEST(Currency, MultipliesByTheDecimalAFactorWasWrittenAs)
{
    struct Case { qint64 raw; double factor; qint64 expected; };
    // The factor counts as the decimal it was written as, so ties are real ties: 35 * 0.1 is 3.5
    // and gives 4, -25 * 0.5 is -12.5 and gives -12. Overflow takes the sign of the exact product,
    // hence Max * -2.0 ends at Min. NaN and infinite factors give zero, not a limit.
    const std::vector<Case> cases = {
        {100000, 0.15, 15000},
        {10, 1.15, 12},       // 11.5 -> 12; the binary 1.15 alone would give 11
        {10, 0.25, 2},        // 2.5 -> 2
        {-25, 0.5, -12},
        {35, 0.1, 4},
        {10000, -1.5, -15000},
        {123456, 1.0, 123456},
        {Max, 2.0, Max},
        {Min, 2.0, Min},
        {Max, -2.0, Min},
        {10000, 1e-10, 0},
        {1, 1e20, Max},
        {10000, NaN, 0},
        {10000, Inf, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((raw(c.raw) * c.factor).raw(), c.expected) << c.raw << " * " << c.factor;
        // Runs each row with the factor on the left as well, since that order is a separate
        // operator.
        EXPECT_EQ((c.factor * raw(c.raw)).raw(), c.expected) << c.factor << " * " << c.raw;
    }
}

TEST(Currency, DividesRoundingHalfToEvenAndNeverByZero)
{
    struct IntCase { qint64 raw; qint64 divisor; qint64 expected; };
    // 25 / 10 is 2.5 and goes to 2, 35 / 10 is 3.5 and goes to 4, with the same results mirrored
    // for negatives. Min / -1 has the exact result 2^63, which plain 64-bit division cannot
    // represent, so Max is expected. A zero divisor gives zero.
    const std::vector<IntCase> intCases = {
        {10000, 3, 3333},
        {20000, 3, 6667},
        {25, 10, 2},
        {35, 10, 4},
        {-25, 10, -2},
        {-35, 10, -4},
        {10000, -4, -2500},
        {10000, 0, 0},
        {Min, -1, Max},
    };
    for (const IntCase& c : intCases)
        EXPECT_EQ((raw(c.raw) / c.divisor).raw(), c.expected) << c.raw << " / " << c.divisor;

    struct DoubleCase { qint64 raw; double divisor; qint64 expected; };
    // The type of the divisor field selects the overload, so this table exercises division by
    // double and the one above division by integer. The divisor with fifteen significant digits
    // checks that none of them is dropped. Tiny divisors run into the limit matching the sign, and
    // a huge one gives zero.
    const std::vector<DoubleCase> doubleCases = {
        {10000, 0.3, 33333},
        {20000, 0.3, 66667},
        {115, 10.0, 12},      // 11.5 -> 12
        {125, 10.0, 12},      // 12.5 -> 12
        {-10000, 0.5, -20000},
        {10000, -8.0, -1250},
        {1, 1.23456789012345e-6, 810000},
        {10000, 1e-20, Max},
        {-10000, 1e-20, Min},
        {10000, 1e300, 0},
        {10000, 0.0, 0},
        {10000, NaN, 0},
        {10000, Inf, 0},
    };
    for (const DoubleCase& c : doubleCases)
        EXPECT_EQ((raw(c.raw) / c.divisor).raw(), c.expected) << c.raw << " / " << c.divisor;

    Currency amount = raw(10000);
    // Each step works on the stored result of the one before: 10000 / 4 = 2500, then 2500 / 0.5 =
    // 5000.
    amount /= 4;
    amount /= 0.5;
    EXPECT_EQ(amount, raw(5000));

    // An amount divided by an amount is a plain ratio, not money, so it comes back as a double and
    // is not cut to four decimals. A zero divisor again gives 0.
    EXPECT_DOUBLE_EQ(raw(100000) / raw(40000), 2.5);
    EXPECT_DOUBLE_EQ(raw(-10000) / raw(30000), -1.0 / 3.0);
    EXPECT_EQ(raw(100000) / raw(0), 0.0);
}

TEST(Currency, CheckedArithmeticReportsWhatTheOperatorsWouldSaturate)
{
    // Each row: the checked form, the operator it mirrors, and the exact
    // amount (nullopt: beyond the range or no amount at all). Where there is
    // an amount the two agree, so asking never changes a result.
    using Op = std::function<Currency()>;
    using Checked = std::function<std::optional<Currency>()>;
    // The callables let rows of different operations and overloads share one loop, and nothing is
    // computed until the loop calls them. An empty expected means that the checked form must
    // refuse.
    struct Case { const char* name; Checked checked; Op plain; std::optional<qint64> expected; };
    const auto c = [](qint64 value) { return raw(value); };
    // Rows come in pairs around a boundary where possible. Min + Max is -1, so operands at both
    // ends can still give a valid sum. Integer division makes some bounds inexact: Max / 3 * 3 is
    // one count below Max, and the expected value is written as the same expression. The lambdas
    // capture the helper by reference, so the table must not outlive this test.
    const std::vector<Case> cases = {
        {"add within", [&] { return Currency::checkedAdd(c(Max - 1), c(1)); }, [&] { return c(Max - 1) + c(1); }, Max},
        {"add past the top", [&] { return Currency::checkedAdd(c(Max), c(1)); }, [&] { return c(Max) + c(1); },
         std::nullopt},
        {"add past the bottom", [&] { return Currency::checkedAdd(c(Min), c(-1)); }, [&] { return c(Min) + c(-1); },
         std::nullopt},
        {"add the two ends", [&] { return Currency::checkedAdd(c(Min), c(Max)); }, [&] { return c(Min) + c(Max); },
         -1},
        {"subtract to the bottom", [&] { return Currency::checkedSub(c(Min + 1), c(1)); },
         [&] { return c(Min + 1) - c(1); }, Min},
        {"subtract past the bottom", [&] { return Currency::checkedSub(c(Min), c(1)); },
         [&] { return c(Min) - c(1); }, std::nullopt},
        {"subtract the bottom from 0", [&] { return Currency::checkedSub(c(0), c(Min)); },
         [&] { return c(0) - c(Min); }, std::nullopt},
        {"negate the top", [&] { return Currency::checkedNeg(c(Max)); }, [&] { return -c(Max); }, -Max},
        {"negate the bottom", [&] { return Currency::checkedNeg(c(Min)); }, [&] { return -c(Min); }, std::nullopt},
        {"amount × amount within", [&] { return Currency::checkedMul(c(25000), c(15000)); },
         [&] { return c(25000) * c(15000); }, 37500},
        {"amount × amount, half to even", [&] { return Currency::checkedMul(c(-3), c(5000)); },
         [&] { return c(-3) * c(5000); }, -2},
        {"amount × amount past the top", [&] { return Currency::checkedMul(c(Max), c(20000)); },
         [&] { return c(Max) * c(20000); }, std::nullopt},
        {"amount × 1 at the bottom", [&] { return Currency::checkedMul(c(Min), c(10000)); },
         [&] { return c(Min) * c(10000); }, Min},
        {"× integer to the top", [&] { return Currency::checkedMul(c(Max / 3), 3); }, [&] { return c(Max / 3) * 3; },
         Max / 3 * 3},
        {"× integer past the top", [&] { return Currency::checkedMul(c(Max / 2 + 1), 2); },
         [&] { return c(Max / 2 + 1) * 2; }, std::nullopt},
        {"× -1 at the bottom", [&] { return Currency::checkedMul(c(Min), -1); }, [&] { return c(Min) * -1; },
         std::nullopt},
        {"× an unsigned beyond 64-bit signed", [&] { return Currency::checkedMul(c(1), quint64(Max) + 1); },
         [&] { return c(0); }, std::nullopt},
        {"× double within", [&] { return Currency::checkedMul(c(10), 1.15); }, [&] { return c(10) * 1.15; }, 12},
        {"× double past the top", [&] { return Currency::checkedMul(c(Max), 1.5); }, [&] { return c(Max) * 1.5; },
         std::nullopt},
        {"× double past the bottom", [&] { return Currency::checkedMul(c(Max), -2.0); },
         [&] { return c(Max) * -2.0; }, std::nullopt},
        {"× a huge double", [&] { return Currency::checkedMul(c(1), 1e20); }, [&] { return c(1) * 1e20; },
         std::nullopt},
        {"× a tiny double", [&] { return Currency::checkedMul(c(10000), 1e-10); }, [&] { return c(10000) * 1e-10; },
         0},
        {"× NaN", [&] { return Currency::checkedMul(c(10000), NaN); }, [&] { return c(10000) * NaN; }, std::nullopt},
        {"× infinity", [&] { return Currency::checkedMul(c(10000), Inf); }, [&] { return c(10000) * Inf; },
         std::nullopt},
        {"/ integer, half to even", [&] { return Currency::checkedDiv(c(25), 10); }, [&] { return c(25) / 10; }, 2},
        {"/ -1 at the bottom", [&] { return Currency::checkedDiv(c(Min), -1); }, [&] { return c(Min) / -1; },
         std::nullopt},
        {"/ integer 0", [&] { return Currency::checkedDiv(c(10000), 0); }, [&] { return c(10000) / 0; },
         std::nullopt},
        {"/ double within", [&] { return Currency::checkedDiv(c(20000), 0.3); }, [&] { return c(20000) / 0.3; },
         66667},
        {"/ a tiny double", [&] { return Currency::checkedDiv(c(10000), 1e-20); }, [&] { return c(10000) / 1e-20; },
         std::nullopt},
        {"/ a tiny double, negative", [&] { return Currency::checkedDiv(c(-10000), 1e-20); },
         [&] { return c(-10000) / 1e-20; }, std::nullopt},
        {"/ 0.5 at the top", [&] { return Currency::checkedDiv(c(Max / 2), 0.5); }, [&] { return c(Max / 2) / 0.5; },
         Max / 2 * 2},
        {"/ 0.5 past the top", [&] { return Currency::checkedDiv(c(Max), 0.5); }, [&] { return c(Max) / 0.5; },
         std::nullopt},
        {"/ a huge double", [&] { return Currency::checkedDiv(c(10000), 1e300); }, [&] { return c(10000) / 1e300; },
         0},
        {"/ double 0", [&] { return Currency::checkedDiv(c(10000), 0.0); }, [&] { return c(10000) / 0.0; },
         std::nullopt},
        {"/ NaN", [&] { return Currency::checkedDiv(c(10000), NaN); }, [&] { return c(10000) / NaN; }, std::nullopt},
        {"units to the top", [&] { return Currency::checkedFromUnits(Max / Currency::Scale); },
         [&] { return Currency::fromUnits(Max / Currency::Scale); }, Max / Currency::Scale * Currency::Scale},
        {"units past the top", [&] { return Currency::checkedFromUnits(Max / Currency::Scale + 1); },
         [&] { return Currency::fromUnits(Max / Currency::Scale + 1); }, std::nullopt},
        {"units past the bottom", [&] { return Currency::checkedFromUnits(Min / Currency::Scale - 1); },
         [&] { return Currency::fromUnits(Min / Currency::Scale - 1); }, std::nullopt},
        {"double within", [&] { return Currency::checkedFromDouble(-12.34); },
         [&] { return Currency::fromDouble(-12.34); }, -123400},
        {"double past the top", [&] { return Currency::checkedFromDouble(1e300); },
         [&] { return Currency::fromDouble(1e300); }, std::nullopt},
        {"double past the bottom", [&] { return Currency::checkedFromDouble(-1e15); },
         [&] { return Currency::fromDouble(-1e15); }, std::nullopt},
        {"NaN", [&] { return Currency::checkedFromDouble(NaN); }, [&] { return Currency::fromDouble(NaN); },
         std::nullopt},
        {"infinity", [&] { return Currency::checkedFromDouble(-Inf); }, [&] { return Currency::fromDouble(-Inf); },
         std::nullopt},
    };
    for (const Case& row : cases) {
        // All rows share the same assertion lines, so the trace is what names the failing row.
        SCOPED_TRACE(row.name);
        const std::optional<Currency> checked = row.checked();
        // Has to be an ASSERT: the code below dereferences checked whenever expected holds a
        // value. A mismatch therefore ends the whole test, leaving later rows unrun.
        ASSERT_EQ(checked.has_value(), row.expected.has_value())
            << (checked ? checked->toString().toStdString() : std::string("nullopt"));
        // The operator form is called only for rows with an amount, where both forms must give the
        // same count.
        if (row.expected) {
            EXPECT_EQ(checked->raw(), *row.expected);
            EXPECT_EQ(row.plain().raw(), *row.expected);
        }
    }
}

TEST(Currency, ComparesByValue)
{
    // The order is that of the signed counts: one count is enough to tell amounts apart, even next
    // to Max, where a double could no longer separate them.
    EXPECT_LT(raw(-1), raw(0));
    EXPECT_LT(raw(9999), raw(10000));
    EXPECT_GT(raw(Max), raw(Max - 1));
    EXPECT_LE(raw(5), raw(5));
    EXPECT_EQ(raw(5), raw(5));
    EXPECT_NE(raw(5), raw(-5));
}

TEST(Currency, TravelsInQVariantAndPrintsToQDebug)
{
    const QVariant variant = QVariant::fromValue(raw(123400));
    // Code that looks for a Currency inside a variant compares meta types like this, so the stored
    // type must be Currency itself and not a number it converts to.
    EXPECT_EQ(variant.metaType(), QMetaType::fromType<Currency>());
    EXPECT_EQ(variant.value<Currency>(), raw(123400));
    // Variants holding amounts compare by the amount: equal counts match, and a difference of one
    // count is enough to make them unequal.
    EXPECT_EQ(variant, QVariant::fromValue(raw(123400)));
    EXPECT_NE(variant, QVariant::fromValue(raw(123401)));

    QString printed;
    // The temporary QDebug is destroyed at the end of this statement, so its output is complete in
    // printed before it is read.
    QDebug(&printed) << raw(-123400);
    // QDebug puts a space after each item, which trimmed() removes before the comparison.
    EXPECT_EQ(printed.trimmed().toStdString(), "Currency(-12.3400)");
}

} // namespace
