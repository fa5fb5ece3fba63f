/*
 * Pins down helpers that give C++ code the value rules of Visual Basic: Null against Empty,
 * reading numbers from text, rounding, Format masks and twips. Values travel as QVariant, so much
 * depends on how its invalid and null states are told apart. Nearly all tests walk a table of
 * cases with EXPECT and print the failing input, so one wrong row does not hide the others.
 */
#include "framework/core/Vb.h"

#include "framework/core/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

const QVariant TypedNullText = QVariant(QMetaType::fromType<QString>()); // a NULL column

// Gives std::string so that a failed comparison prints readable text, and takes the mask as a
// plain literal to keep the tables short.
std::string format(const QVariant& value, const char* mask)
{
    return vb::Format(value, QString::fromUtf8(mask)).toStdString();
}

TEST(Vb, TellsNullFromEmpty)
{
    struct Case { const char* name; QVariant value; bool null; bool empty; };
    // An invalid QVariant is Empty; a valid one that holds no value is Null, whatever its type.
    // The two never overlap. A variant holding a null QString is neither, because isNull() looks
    // at the variant and not at the string inside it.
    const std::vector<Case> cases = {
        {"Null()", vb::Null(), true, false},
        {"typed null", TypedNullText, true, false},
        {"typed null int", QVariant(QMetaType::fromType<int>()), true, false},
        {"invalid", QVariant(), false, true},
        {"zero", QVariant(0), false, false},
        {"empty text", QVariant(QString()), false, false},
        {"text", QVariant(QStringLiteral("x")), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::IsNull(c.value), c.null) << c.name;
        EXPECT_EQ(vb::IsEmpty(c.value), c.empty) << c.name;
    }
    EXPECT_TRUE(vb::Null().isValid());
    EXPECT_TRUE(vb::Null().isNull());
}

TEST(Vb, ValReadsTheLeadingNumber)
{
    struct Case { const char* text; double expected; };
    // Blanks, tabs and line breaks are skipped even between digits, so "1 2 3" is 123. Reading
    // stops at the first character that cannot continue the number: "12-3" gives 12 and "1,000"
    // gives 1. D works as an exponent sign like E, and an exponent without digits is dropped, so
    // "2e" is 2. &H and &O start hexadecimal and octal: "&H1fZ" is 16 + 15 = 31, and "&O18" stops
    // at the 8 and gives 1. A number too large for a double gives 0, not infinity.
    const std::vector<Case> cases = {
        {"  12.5abc", 12.5},
        {"-3", -3},
        {"+4", 4},
        {"- 3", -3},
        {"abc", 0},
        {"", 0},
        {"1 2 3", 123},
        {"\t7\n8", 78},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"12-3", 12},
        {"1,000", 1},
        {"$5", 0},
        {"1e3", 1000},
        {"1.5D2", 150},
        {"25e-1", 2.5},
        {"2e", 2},
        {"2e-x", 2},
        {"&HFF", 255},
        {"&hff", 255},
        {"&H1fZ", 31},
        {"&O17", 15},
        {"&O18", 1},
        {"&H", 0},
        {"&X1", 0},
        {"--1", 0},
        {"1e999", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Vb, NzReplacesNullAndEmptyOnly)
{
    struct Case { const char* name; QVariant value; QVariant ifNull; QVariant expected; };
    const std::vector<Case> cases = {
        {"Null", vb::Null(), QStringLiteral("x"), QStringLiteral("x")},
        {"typed null", TypedNullText, 0, 0},
        {"Empty", QVariant(), 5, 5},
        {"value", 3, 5, 3},
        {"empty text is a value", QString(), QStringLiteral("x"), QString()},
        {"zero is a value", 0, 7, 0},
    };
    for (const Case& c : cases) {
        const QVariant result = vb::Nz(c.value, c.ifNull);
        // The types are compared as well, since QVariant equality converts between numeric types
        // and would let an int 0 pass for a double 0.
        EXPECT_EQ(result.metaType(), c.expected.metaType()) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
    // Without a replacement, Null becomes Empty.
    EXPECT_TRUE(vb::IsEmpty(vb::Nz(vb::Null())));
}

TEST(Vb, ToBooleanFollowsCBool)
{
    struct Case { const char* name; QVariant value; std::optional<bool> expected; };
    // nullopt marks a value that has no Boolean reading. Text must be True or False in any case,
    // or a number from end to end: "1abc" is refused here although Val() would read 1 from it. Any
    // nonzero number is true, even the smallest currency step, raw 1. Empty is false, but Null has
    // no answer.
    const std::vector<Case> cases = {
        {"true", true, true},
        {"false", false, false},
        {"0", 0, false},
        {"-1", -1, true},
        {"2.5", 2.5, true},
        {"0.0", 0.0, false},
        {"currency", QVariant::fromValue(Currency::fromRaw(1)), true},
        {"zero currency", QVariant::fromValue(Currency()), false},
        {"text 1", QStringLiteral("1"), true},
        {"text -1", QStringLiteral("-1"), true},
        {"text 2.5", QStringLiteral("2.5"), true},
        {"text 0", QStringLiteral("0"), false},
        {"text 0.0 padded", QStringLiteral(" 0.0\r\n"), false},
        {"text hex", QStringLiteral("&HFF"), true},
        {"True", QStringLiteral("True"), true},
        {"fALSE padded", QStringLiteral("  fALSE "), false},
        {"Empty", QVariant(), false},
        {"abc", QStringLiteral("abc"), std::nullopt},
        {"empty text", QStringLiteral(""), std::nullopt},
        {"1abc", QStringLiteral("1abc"), std::nullopt},
        {"yes", QStringLiteral("yes"), std::nullopt},
        {"Null", vb::Null(), std::nullopt},
        {"typed null", TypedNullText, std::nullopt},
        {"date", QDate(2026, 3, 5), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::ToBoolean(c.value), c.expected) << c.name;
}

TEST(Vb, CLngRoundsHalfToEven)
{
    struct Case { double value; qint64 expected; };
    // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 is
    // past the half and gives 3. Values outside qint64 stop at its limits and NaN gives 0;
    // converting such doubles with a plain cast is undefined in C++.
    const std::vector<Case> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {123456789012.5, 123456789012},
        {1e30, std::numeric_limits<qint64>::max()},
        {-1e30, std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::CLng(c.value), c.expected) << c.value;
}

TEST(Vb, FormatsNumbersWithMasks)
{
    struct Case { QVariant value; const char* mask; const char* expected; };
    // A # shows a digit only where there is one, so 0.5 under "#.00" is ".50", while a 0 in the
    // mask forces a digit. A comma between placeholders groups thousands; at the end, as in "#,",
    // it adds nothing. The decimal point stays even with no digits after it, giving "$ 1,234.",
    // and a minus goes before the literal text. Halves round away from zero, unlike CLng(): raw
    // 26750 is 2.6750 and gives 2.68. Numeric text is formatted as a number; other text and dates
    // ignore a number mask, and Null or Empty gives an empty string.
    const std::vector<Case> cases = {
        {0.5, "#.00", ".50"},
        {1234.5, "$ #,#.00", "$ 1,234.50"},
        {1234.5, "$ #,#.#", "$ 1,234.5"},
        {1234, "$ #,#.#", "$ 1,234."},
        {3.14159, "#.0000", "3.1416"},
        {-2.5, "#.00", "-2.50"},
        {0, "#.00", ".00"},
        {12, "0.00", "12.00"},
        {-1234.5, "$ #,#.00", "-$ 1,234.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.999, "#,#.00", "1,000.00"},
        {qlonglong(1234567), "#,#", "1,234,567"},
        {1e20, "#,#", "100,000,000,000,000,000,000"},
        {5, "000", "005"},
        {5, "#,", "5"},
        {0.4, "#", ""},
        {0.5, "#", "1"},
        {0.125, "0.00", "0.13"},   // half away from zero
        {-0.125, "0.00", "-0.13"},
        {2.675, "0.00", "2.68"},   // the decimal 2.675, not its binary neighbour
        {1.005, "0.00", "1.01"},
        {-0.001, "0.00", "0.00"},  // no negative zero
        {3.14159, "0.0#", "3.14"},
        {3.1, "0.0#", "3.1"},
        {3, "0.0#", "3.0"},
        {12, "#.00 kg", "12.00 kg"},
        {QVariant::fromValue(Currency::fromRaw(26750)), "0.00", "2.68"},
        {QVariant::fromValue(Currency::fromRaw(-5)), "0.000", "-0.001"},
        {QStringLiteral("1234.5"), "#,#.00", "1,234.50"},
        {QStringLiteral("abc"), "#.00", "abc"},
        {QDate(2026, 3, 5), "#.00", "2026-03-05"},
        {vb::Null(), "#.00", ""},
        {TypedNullText, "$ #,#.00", ""},
        {QVariant(), "#.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value, c.mask), c.expected) << c.value.toString().toStdString() << " " << c.mask;
}

TEST(Vb, FormatsDatesWithMasks)
{
    // Day, month, hour, minute and second all differ, so a mask letter that picks the wrong part
    // shows up in the result.
    const QDate date(2026, 3, 5);
    const QDateTime moment(date, QTime(14, 7, 9));
    struct Case { QVariant value; const char* mask; const char* expected; };
    // mm is the month unless it stands after an hour or before seconds; nn is always minutes. Mask
    // letters work in either case. Text is formatted only if it reads as a real date: "2026-02-30"
    // does not exist, so it comes back unchanged.
    const std::vector<Case> cases = {
        {date, "dd-mm-yy", "05-03-26"},
        {date, "d/m/yyyy", "5/3/2026"},
        {date, "DD-MM-YYYY", "05-03-2026"},
        {date, "yyyy-mm-dd", "2026-03-05"},
        {moment, "dd/mm/yyyy hh:mm:ss", "05/03/2026 14:07:09"},
        {moment, "hh:mm", "14:07"},        // after an hour: minutes
        {moment, "h:m", "14:7"},
        {moment, "mm:ss", "07:09"},        // before seconds: minutes
        {moment, "mm", "03"},
        {moment, "nn", "07"},
        {moment, "d-m-yy h:nn:s", "5-3-26 14:07:9"},
        {QDateTime(date, QTime(9, 5, 0)), "hh:nn", "09:05"},
        {QTime(9, 5, 0), "h:nn", "9:05"},
        {QStringLiteral("2026-03-05 14:07:09"), "dd-mm-yyyy hh:nn", "05-03-2026 14:07"},
        {QStringLiteral("2026-03-05T14:07"), "hh:nn", "14:07"},
        {QStringLiteral("2026-03-05"), "dd/mm/yy", "05/03/26"},
        {QStringLiteral("not a date"), "dd-mm-yy", "not a date"},
        {QStringLiteral("2026-02-30"), "dd-mm-yy", "2026-02-30"},
        {vb::Null(), "dd-mm-yy", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value, c.mask), c.expected) << c.value.toString().toStdString() << " " << c.mask;
}

TEST(Vb, FormatWithoutAMaskGivesPlainText)
{
    struct Case { QVariant value; const char* expected; };
    // With an empty mask, numbers lose binary noise and needless zeros: 0.1 + 0.2 is slightly over
    // 0.3 as a double but prints "0.3", and raw 123400 prints "12.34". Text such as "1.50" is not
    // treated as a number and keeps its zero.
    const std::vector<Case> cases = {
        {1234.5, "1234.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, "0.3"},
        {QVariant::fromValue(Currency::fromRaw(123400)), "12.34"},
        {QStringLiteral("1.50"), "1.50"},
        {QDate(2026, 3, 5), "2026-03-05"},
        {QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)), "2026-03-05 14:07:09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value, ""), c.expected) << c.value.toString().toStdString();
}

TEST(Vb, NewGuidTextIsThirtyTwoUpperCaseHexDigits)
{
    const QRegularExpression shape(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString guid = vb::NewGuidText();
        EXPECT_TRUE(shape.match(guid).hasMatch()) << guid.toStdString();
        seen.insert(guid);
    }
    // The set drops repeats, so it reaches 100 only if no two GUIDs are equal.
    EXPECT_EQ(seen.size(), 100);
}

TEST(Vb, ConvertsTwipsAndPixels)
{
    struct Case { int twips; int pixels; };
    // One pixel is 15 twips (1440 / 96), rounded to the nearest: 22 / 15 is 1.47 and gives 1, 23 /
    // 15 is 1.53 and gives 2. Negative values mirror the positive ones, so -23 gives -2.
    const std::vector<Case> toPixels = {
        {0, 0}, {15, 1}, {1440, 96}, {7, 0}, {8, 1}, {22, 1}, {23, 2}, {-23, -2}, {-22, -1},
    };
    for (const Case& c : toPixels)
        EXPECT_EQ(vb::TwipsToPixels(c.twips), c.pixels) << c.twips;

    EXPECT_EQ(vb::PixelsToTwips(96), 1440);
    EXPECT_EQ(vb::PixelsToTwips(-1), -15);
    // Pixels to twips is an exact multiplication by 15, so the way back must return the same
    // number. The opposite round trip would not: 7 twips become 0 pixels.
    for (int pixels = -50; pixels <= 50; ++pixels)
        EXPECT_EQ(vb::TwipsToPixels(vb::PixelsToTwips(pixels)), pixels);
}

} // namespace
