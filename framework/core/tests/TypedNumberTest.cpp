/*
 * Checks the reading of numbers typed by a person, with comma or point as the decimal sign.
 * readTypedNumber() ends in one of three states: a normalised plain text, an error message, or an
 * empty box with neither. typedDouble() and typedAmount() return an optional instead, and explain
 * a nullopt through the error pointer, where an empty box does become an error.
 */
#include "framework/core/TypedNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(TypedNumber, ReadsCommaAndPointAlikeAndTheProgramsOwnAmounts)
{
    struct Case { const char* typed; const char* plain; };
    // A single comma without a point is a decimal sign, so "1,234" is 1.234. Commas group
    // thousands when a point follows, as in "-$1,234.50", or when there are several, as in
    // "12,345,678". The plain text loses needless zeros at both ends, and zero loses its minus
    // sign.
    const std::vector<Case> cases = {
        {"1,5", "1.5"},           {"1.5", "1.5"},         {"18,5", "18.5"},
        {"0,25", "0.25"},         {",5", "0.5"},          {"5.", "5"},
        {"  72 ", "72"},          {"-3,75", "-3.75"},     {"+2", "2"},
        {"$ 139.20", "139.2"},    {"-$1,234.50", "-1234.5"}, {"12,345,678", "12345678"},
        {"1,234", "1.234"},       {"16 %", "16"},         {"007,50", "7.5"},
        {"-0,0", "0"},            {"0.0001", "0.0001"},
    };
    for (const Case& c : cases) {
        const core::TypedNumber number = core::readTypedNumber(QString::fromUtf8(c.typed));
        EXPECT_TRUE(number.ok()) << c.typed << ": " << number.error.toStdString();
        EXPECT_EQ(number.plain.toStdString(), c.plain) << c.typed;
        EXPECT_TRUE(number.error.isEmpty()) << c.typed;
    }
}

TEST(TypedNumber, RefusesWhatItCannotReadWholeWithAMessageNamingIt)
{
    // Grouping must be in threes, which rules out "12,34.5" and "1,5,0", and a point may not come
    // before a comma. A lone "$", "-" or "," has no digits but is still typed text, so it is an
    // error and not an empty box.
    for (const char* typed : {"1.234,5", "1.2.3", "1,5,0", "12a", "1 5", "$", "-", "--1", "1,5.0",
                              "12,34.5", "1e3", "$5%", ",", "1,2345.6"}) {
        const core::TypedNumber number = core::readTypedNumber(QString::fromUtf8(typed));
        EXPECT_FALSE(number.ok()) << typed << " read as " << number.plain.toStdString();
        EXPECT_FALSE(number.empty) << typed;
        EXPECT_TRUE(number.error.contains(QString::fromUtf8(typed).trimmed())) << number.error.toStdString();
    }
}

TEST(TypedNumber, AnEmptyBoxIsNeitherANumberNorAnErrorUntilAValueIsAskedFor)
{
    const core::TypedNumber number = core::readTypedNumber(u"   ");
    EXPECT_TRUE(number.empty);
    EXPECT_FALSE(number.ok());
    EXPECT_TRUE(number.error.isEmpty());

    QString error;
    EXPECT_EQ(core::typedDouble(u"", &error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("Escriba un número."));
    EXPECT_EQ(core::typedAmount(u" ", &error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("Escriba un importe."));
}

TEST(TypedNumber, AmountsAreExactAndBoundedByWhatMoneyHolds)
{
    QString error;
    // Raw amounts count ten-thousandths: 139.20 is 1392000. Below, 0.00005 is half a unit and goes
    // to the even 0, while 0.00015 is one and a half and goes to 2.
    EXPECT_EQ(core::typedAmount(u"139,20", &error), Currency::fromRaw(1392000));
    EXPECT_EQ(core::typedAmount(u"0,00005", &error), Currency::fromRaw(0));   // half to even
    EXPECT_EQ(core::typedAmount(u"0,00015", &error), Currency::fromRaw(2));
    // The largest raw value a qint64 holds. A double cannot keep all these digits, so the result
    // shows that none was used on the way.
    EXPECT_EQ(core::typedAmount(u"922337203685477,5807", &error), Currency::fromRaw(9223372036854775807));

    EXPECT_EQ(core::typedAmount(u"12345678901234567890", &error), std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("fuera del rango"))) << error.toStdString();
    // The error string is reused, so this call must replace the range message left by the one
    // before.
    EXPECT_EQ(core::typedAmount(u"1.234,5", &error), std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("1.234,5"))) << error.toStdString();

    EXPECT_EQ(core::typedDouble(u"0,25"), 0.25);
    // Four hundred nines lie beyond the largest double, about 1.8e308; the result must be a
    // refusal and not infinity.
    EXPECT_EQ(core::typedDouble(QString(400, u'9'), &error), std::nullopt);
    EXPECT_TRUE(error.contains(QStringLiteral("fuera del rango"))) << error.toStdString();
}

} // namespace
