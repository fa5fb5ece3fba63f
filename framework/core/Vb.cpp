/*
 * Turns loosely typed values into numbers, booleans and text by classic VB rules. Numeric text
 * goes through scanNumber: Val takes whatever number starts the text, while ToBoolean and Format
 * go through numberFromText, which wants the whole text to be a number. Format chooses its path by
 * the mask: decimalOf, parseNumericMask and formatNumber for digits, or tokenizeDateMask, momentOf
 * and formatMoment for dates, with plainText when the value does not fit. Numbers are formatted
 * from decimal digit strings rather than binary doubles, so rounding acts on the digits a user
 * would see.
 */
#include "framework/core/Vb.h"

#include "framework/core/Currency.h"
#include "framework/core/DecimalDigits.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QUuid>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

// ---------------------------------------------------------------- numbers

int digitValue(QChar c, int radix)
{
    // The null QChar that peek() returns at the end matches no range and gives -1, which is what
    // stops the digit loops.
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // Letters get their value before the radix is considered, so '9' in octal and 'A' in decimal
    // are turned down here.
    return value < radix ? value : -1;
}

// Reads a text the way Val does: blanks are invisible wherever they are.
class BlankSkippingReader
{
public:
    explicit BlankSkippingReader(QStringView text) : m_text(text) {}

    // The next non-blank character, or QChar() at the end.
    QChar peek()
    {
        // Skipping moves m_pos itself, so after peek() the position is that of the returned
        // character. advance() and position() rely on this.
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }
    // Call only after peek() has returned a character; otherwise it may step over a blank or past
    // the end.
    void advance() { ++m_pos; }
    // peek() has to run first, since it moves m_pos over trailing blanks. The position is tested
    // too because a text can contain a real U+0000, which looks like the end to peek().
    bool atEnd() { return peek().isNull() && m_pos >= m_text.size(); }
    qsizetype position() const { return m_pos; }
    void rewind(qsizetype position) { m_pos = position; }

private:
    static bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

    // A view, not a copy: the text must outlive the reader.
    QStringView m_text;
    qsizetype m_pos = 0;
};

struct NumberScan
{
    double value = 0;
    bool found = false; // at least one digit was read
    bool whole = false; // and nothing but blanks follows the number
};

// Builds the value digit by digit in a double, so "&HFF" goes 15, then 15 * 16 + 15 = 255. Long
// runs of digits lose low-order precision instead of wrapping. With no digit after the prefix the
// result stays 0 and neither flag is set.
NumberScan scanRadix(BlankSkippingReader& in, int radix)
{
    NumberScan scan;
    for (int digit; (digit = digitValue(in.peek(), radix)) >= 0; in.advance()) {
        scan.value = scan.value * radix + digit;
        scan.found = true;
    }
    scan.whole = scan.found && in.atEnd();
    return scan;
}

// Because peek() hides blanks, "1 2 3" comes back as "123". The result is empty when the next
// character is not a digit, and the reader then stays on that character.
std::string scanDigits(BlankSkippingReader& in)
{
    std::string digits;
    for (; digitValue(in.peek(), 10) >= 0; in.advance())
        digits += static_cast<char>(in.peek().unicode());
    return digits;
}

NumberScan scanNumber(QStringView text)
{
    BlankSkippingReader in(text);
    if (in.peek() == u'&') {
        in.advance();
        const QChar kind = in.peek().toUpper();
        if (kind != u'H' && kind != u'O')
            return {};
        in.advance();
        return scanRadix(in, kind == u'H' ? 16 : 8);
    }

    bool negative = false;
    if (in.peek() == u'-' || in.peek() == u'+') {
        negative = in.peek() == u'-';
        in.advance();
    }
    const std::string integer = scanDigits(in);
    std::string fraction;
    if (in.peek() == u'.') {
        in.advance();
        fraction = scanDigits(in);
    }
    // A lone sign or point is no number, but ".5" and "5." pass because one side has digits.
    if (integer.empty() && fraction.empty())
        return {};

    // An exponent counts only if digits follow it: "2e" is 2, then "e".
    std::string exponent;
    const QChar marker = in.peek().toUpper();
    if (marker == u'E' || marker == u'D') {
        // peek() has just run, so this is the position of the marker itself. Rewinding to it
        // leaves the "e" of "2e" unread, which makes atEnd() false: Val still gives 2, but
        // numberFromText refuses the text.
        const qsizetype mark = in.position();
        in.advance();
        std::string sign;
        if (in.peek() == u'-' || in.peek() == u'+') {
            sign = static_cast<char>(in.peek().unicode());
            in.advance();
        }
        const std::string digits = scanDigits(in);
        if (digits.empty())
            in.rewind(mark);
        else
            exponent = 'e' + sign + digits;
    }

    // Rebuilds the number in a form std::from_chars accepts: "-.5" becomes "-0.5", and a "D"
    // marker becomes "e". A leading "+" is dropped because from_chars does not take one.
    const std::string number = (negative ? "-" : "") + (integer.empty() ? "0" : integer) + '.'
        + (fraction.empty() ? "0" : fraction) + exponent;
    NumberScan scan;
    double value = 0;
    // On a range error value keeps its 0, while found and whole still describe the text that was
    // read.
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc())
        scan.value = value;
    scan.found = true;
    scan.whole = in.atEnd();
    return scan;
}

// The value of a text that is a number and nothing else.
std::optional<double> numberFromText(const QString& text)
{
    // trimmed() also strips outer whitespace that the reader does not count as blank, such as a
    // carriage return. The temporary string lives until scanNumber returns, and NumberScan keeps
    // no view of it.
    const NumberScan scan = scanNumber(text.trimmed());
    if (!scan.whole)
        return std::nullopt;
    return scan.value;
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

bool isCurrency(const QVariant& value)
{
    // Compares meta types because a custom type gets its id at run time and so cannot be a case
    // label in decimalOf's switch.
    return value.metaType() == QMetaType::fromType<Currency>();
}

quint64 magnitude(qint64 value)
{
    // Negating the smallest qint64 would overflow, so the subtraction is done unsigned: -2^63
    // gives 2^63.
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

// The decimal value of a number, a Currency or numeric text.
std::optional<core::DecimalDigits> decimalOf(const QVariant& value)
{
    if (isCurrency(value)) {
        // raw() counts ten-thousandths, hence the exponent -4: raw 12345 is 1.2345. No double is
        // involved, so large amounts keep their last digits.
        const qint64 raw = value.value<Currency>().raw();
        return core::toDecimalDigits(raw < 0, magnitude(raw), -4);
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: {
        const qint64 number = value.toLongLong();
        return core::toDecimalDigits(number < 0, magnitude(number), 0);
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return core::toDecimalDigits(false, value.toULongLong(), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return core::toDecimalDigits(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // Numeric text passes through a double, unlike a Currency. Text with anything after the
        // number gives nullopt, and so do booleans and dates through the default case.
        if (const auto number = numberFromText(value.toString()))
            return core::toDecimalDigits(*number);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// ------------------------------------------------------- numeric masks

struct NumericMask
{
    QString prefix;
    QString suffix;
    // Counted from the leftmost '0' to the point, so a '#' to the right of a '0' is required as
    // well: "#,##0" gives 1 and "0##" gives 3.
    int minIntegerDigits = 0;
    bool grouping = false;
    bool point = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0';
}

// One index walks the mask from left to right through prefix, integer part, decimals and suffix,
// each loop starting where the last one stopped. "$ #,#.00" yields prefix "$ ", grouping on, no
// required integer digit, and two decimals both at least and at most.
NumericMask parseNumericMask(const QString& mask)
{
    NumericMask result;
    qsizetype i = 0;
    while (i < mask.size() && !isPlaceholder(mask[i]) && mask[i] != u'.')
        ++i;
    result.prefix = mask.left(i);

    QString integer; // placeholders before the point, commas included
    for (; i < mask.size() && (isPlaceholder(mask[i]) || mask[i] == u','); ++i)
        integer += mask[i];
    // The section starts with a placeholder, so once trailing commas are
    // dropped ("#," scales in VB; not supported) any comma left is between
    // placeholders and means grouping.
    while (integer.endsWith(u','))
        integer.chop(1);
    result.grouping = integer.contains(u',');
    integer.remove(u',');
    const qsizetype firstZero = integer.indexOf(u'0');
    result.minIntegerDigits = firstZero < 0 ? 0 : static_cast<int>(integer.size() - firstZero);

    if (i < mask.size() && mask[i] == u'.') {
        result.point = true;
        for (++i; i < mask.size() && isPlaceholder(mask[i]); ++i) {
            ++result.maxDecimals;
            // The last '0' sets the minimum, so a '#' before it is required too: ".0#" keeps at
            // least one decimal, ".#0" keeps two.
            if (mask[i] == u'0')
                result.minDecimals = result.maxDecimals;
        }
    }
    result.suffix = mask.mid(i);
    return result;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits)
{
    // Carries through trailing nines, so "199" becomes "200" and "999" becomes "1000". An empty
    // string becomes "1", which formatNumber needs when rounding has dropped every digit.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Works on one digit string holding the value scaled to the mask's decimals, then cuts it into
// integer and fraction. For digits "12345" with exponent -1 and two decimals, the shift is 1, the
// string becomes "123450", and the cut gives "1234" and "50".
QString formatNumber(const core::DecimalDigits& number, const NumericMask& mask)
{
    // scaled = |value| × 10^maxDecimals, rounded half away from zero.
    std::string scaled = number.digits;
    const int shift = number.exponent + mask.maxDecimals;
    if (shift >= 0) {
        // Zero has no digits. Appending zeros to it would make the isZero test below fail.
        if (!scaled.empty())
            scaled.append(static_cast<size_t>(shift), '0');
    } else {
        // The first dropped digit alone decides the rounding. 0.005 with two decimals drops its
        // only digit, '5', and increment() turns the empty string into "1", giving 0.01. When more
        // places are dropped than there are digits, as for 0.0004, the value is under a tenth of
        // the last place and goes to zero.
        const size_t drop = static_cast<size_t>(-shift);
        const bool roundUp = drop <= scaled.size() && scaled[scaled.size() - drop] >= '5';
        scaled.resize(scaled.size() - std::min(drop, scaled.size()));
        if (roundUp)
            increment(scaled);
    }
    // Must be taken before the padding below adds zeros. It keeps -0.001 with two decimals from
    // showing a minus sign.
    const bool isZero = scaled.empty();

    const size_t decimals = static_cast<size_t>(mask.maxDecimals);
    // Guarantees enough digits for the cut: "5" with two decimals becomes "05", so the integer
    // part is empty and the fraction is "05".
    if (scaled.size() < decimals)
        scaled.insert(0, decimals - scaled.size(), '0');
    QString integer = QString::fromLatin1(scaled.substr(0, scaled.size() - decimals));
    QString fraction = QString::fromLatin1(scaled.substr(scaled.size() - decimals));

    while (fraction.size() > mask.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer.size() < mask.minIntegerDigits)
        integer = integer.rightJustified(mask.minIntegerDigits, u'0');
    // Runs after zero padding so that padded zeros are grouped too: 12 with "0,000" gives "0,012".
    // Inserting from the right leaves the positions still to be visited unchanged: "1234567"
    // becomes "1234,567", then "1,234,567".
    if (mask.grouping) {
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, u',');
    }

    QString text;
    if (number.negative && !isZero)
        text += u'-';
    text += mask.prefix + integer;
    if (mask.point)
        text += u'.' + fraction;
    return text + mask.suffix;
}

// The number as plain decimal text: no grouping, no trailing zeros.
QString plainNumber(const core::DecimalDigits& number)
{
    // Allowing exactly as many decimals as the exponent needs makes the shift zero, so nothing is
    // rounded away. minDecimals stays 0, which lets formatNumber strip trailing zeros.
    NumericMask mask;
    mask.minIntegerDigits = 1;
    mask.point = number.exponent < 0;
    mask.maxDecimals = number.exponent < 0 ? -number.exponent : 0;
    return formatNumber(number, mask);
}

// ---------------------------------------------------------- date masks

enum class DatePart { Literal, Day, Day2, Month, Month2, Year2, Year4, Hour, Hour2, Minute, Minute2, Second, Second2 };

struct DateToken
{
    DatePart part = DatePart::Literal;
    QString literal;
};

bool isHour(DatePart part)
{
    return part == DatePart::Hour || part == DatePart::Hour2;
}

bool isSecond(DatePart part)
{
    return part == DatePart::Second || part == DatePart::Second2;
}

// Works in two passes. The first cuts the mask into codes and runs of literal characters; the
// second decides which m codes are minutes, which needs the neighbouring codes to be known.
QList<DateToken> tokenizeDateMask(const QString& mask)
{
    // Longest code first for each letter.
    static const struct
    {
        QLatin1String code;
        DatePart part;
    } codes[] = {
        {QLatin1String("yyyy"), DatePart::Year4},  {QLatin1String("yy"), DatePart::Year2},
        {QLatin1String("dd"), DatePart::Day2},     {QLatin1String("d"), DatePart::Day},
        {QLatin1String("mm"), DatePart::Month2},   {QLatin1String("m"), DatePart::Month},
        {QLatin1String("hh"), DatePart::Hour2},    {QLatin1String("h"), DatePart::Hour},
        {QLatin1String("nn"), DatePart::Minute2},  {QLatin1String("n"), DatePart::Minute},
        {QLatin1String("ss"), DatePart::Second2},  {QLatin1String("s"), DatePart::Second},
    };

    QList<DateToken> tokens;
    for (qsizetype i = 0; i < mask.size();) {
        const QStringView rest = QStringView(mask).mid(i);
        bool matched = false;
        for (const auto& code : codes) {
            if (rest.startsWith(code.code, Qt::CaseInsensitive)) {
                tokens.append({code.part, {}});
                i += code.code.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (tokens.isEmpty() || tokens.last().part != DatePart::Literal)
            tokens.append({DatePart::Literal, {}});
        tokens.last().literal += mask[i++];
    }

    // m/mm right after an hour or right before seconds means minutes.
    DatePart previous = DatePart::Literal;
    // previous holds the last code that was not literal, so separators do not matter: in "hh:mm"
    // the m code follows an hour, in "dd/mm/yyyy" it follows a day and stays a month. It is stored
    // after any change, so in "hh:mm mm" the second code follows minutes and remains a month.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        DateToken& token = tokens[i];
        if (token.part == DatePart::Literal)
            continue;
        if (token.part == DatePart::Month || token.part == DatePart::Month2) {
            DatePart next = DatePart::Literal;
            for (qsizetype j = i + 1; j < tokens.size() && next == DatePart::Literal; ++j)
                next = tokens[j].part;
            if (isHour(previous) || isSecond(next))
                token.part = token.part == DatePart::Month ? DatePart::Minute : DatePart::Minute2;
        }
        previous = token.part;
    }
    return tokens;
}

bool hasDateCodes(const QList<DateToken>& tokens)
{
    for (const DateToken& token : tokens) {
        if (token.part != DatePart::Literal)
            return true;
    }
    return false;
}

struct Moment
{
    QDate date;
    QTime time;
};

// Accepts a bare date, read as midnight, or a date followed by a space or "T" and a valid time.
// Any other tail gives nullopt, so Format hands the text back instead of formatting just its first
// ten characters.
std::optional<Moment> momentFromIsoText(const QString& text)
{
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return Moment{date, QTime(0, 0)};
    if (text.size() > 11 && (text[10] == u' ' || text[10] == u'T')) {
        const QTime time = QTime::fromString(text.mid(11), Qt::ISODate);
        if (time.isValid())
            return Moment{date, time};
    }
    return std::nullopt;
}

// The date inside the result may be invalid, for instance from a null QDate; Format checks it
// before use. A QDateTime keeps its own local fields, with no time zone conversion.
std::optional<Moment> momentOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Moment{value.toDate(), QTime(0, 0)};
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return Moment{moment.date(), moment.time()};
    }
    case QMetaType::QTime:
        return Moment{QDate(1899, 12, 30), value.toTime()}; // VB's day zero
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return momentFromIsoText(value.toString().trimmed());
    default:
        return std::nullopt;
    }
}

QString twoDigits(int number)
{
    return QString::number(number).rightJustified(2, u'0');
}

QString formatMoment(const Moment& moment, const QList<DateToken>& tokens)
{
    QString text;
    for (const DateToken& token : tokens) {
        // There is no default case: a new DatePart needs its own case here or it prints nothing.
        switch (token.part) {
        case DatePart::Literal: text += token.literal; break;
        case DatePart::Day: text += QString::number(moment.date.day()); break;
        case DatePart::Day2: text += twoDigits(moment.date.day()); break;
        case DatePart::Month: text += QString::number(moment.date.month()); break;
        case DatePart::Month2: text += twoDigits(moment.date.month()); break;
        case DatePart::Year2: text += twoDigits(moment.date.year() % 100); break;
        case DatePart::Year4: text += QString::number(moment.date.year()).rightJustified(4, u'0'); break;
        case DatePart::Hour: text += QString::number(moment.time.hour()); break;
        case DatePart::Hour2: text += twoDigits(moment.time.hour()); break;
        case DatePart::Minute: text += QString::number(moment.time.minute()); break;
        case DatePart::Minute2: text += twoDigits(moment.time.minute()); break;
        case DatePart::Second: text += QString::number(moment.time.second()); break;
        case DatePart::Second2: text += twoDigits(moment.time.second()); break;
        }
    }
    return text;
}

// ------------------------------------------------------------ plain text

QString plainText(const QVariant& value)
{
    // Text has to be tested before decimalOf, which would read "007" as a number and return "7".
    if (isText(value))
        return value.toString();
    if (const auto number = decimalOf(value))
        return plainNumber(*number);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value.toString();
    }
}

} // namespace

QVariant Null()
{
    return QVariant::fromValue(nullptr);
}

bool IsNull(const QVariant& value)
{
    // QVariant::isNull() is also true for an invalid variant, so isValid() is what keeps Empty
    // apart from Null.
    return value.isValid() && value.isNull();
}

bool IsEmpty(const QVariant& value)
{
    return !value.isValid();
}

double Val(const QString& text)
{
    return scanNumber(text).value;
}

QVariant Nz(const QVariant& value, const QVariant& valueIfNull)
{
    return IsNull(value) || IsEmpty(value) ? valueIfNull : value;
}

std::optional<bool> ToBoolean(const QVariant& value)
{
    if (IsEmpty(value))
        return false;
    // Must come before the type tests: a typed null of Bool would otherwise be read as false.
    if (IsNull(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Text other than "True" and "False" also arrives here and counts if it is wholly numeric.
    // Zero is the value with no digits, so "0.0" is false and "2.5" is true.
    if (const auto number = decimalOf(value))
        return !number->digits.empty();
    return std::nullopt;
}

qint64 CLng(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double Limit = 9223372036854775808.0;
    if (value >= Limit)
        return std::numeric_limits<qint64>::max();
    if (value < -Limit)
        return std::numeric_limits<qint64>::min();
    // floor() rounds down for negatives too, so one rule serves both signs: -2.5 gives whole -3
    // and fraction 0.5, and -3 is odd, so the result is -2. For 2.5 whole is 2, already even, and
    // it stays.
    double whole = std::floor(value);
    const double fraction = value - whole; // exact for doubles
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole >= Limit ? std::numeric_limits<qint64>::max() : static_cast<qint64>(whole);
}

QString Format(const QVariant& value, const QString& mask)
{
    if (IsNull(value) || IsEmpty(value))
        return {};
    // A single '#' or '0' anywhere makes the mask numeric, so date codes in it are not looked at.
    // A date formatted with such a mask comes out as ISO text.
    if (mask.contains(u'#') || mask.contains(u'0')) {
        if (const auto number = decimalOf(value))
            return formatNumber(*number, parseNumericMask(mask));
        return plainText(value);
    }
    const QList<DateToken> tokens = tokenizeDateMask(mask);
    if (hasDateCodes(tokens)) {
        if (const auto moment = momentOf(value); moment && moment->date.isValid())
            return formatMoment(*moment, tokens);
    }
    return plainText(value);
}

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

int TwipsToPixels(int twips)
{
    // A pixel is an odd number of twips, so there are no halves to break.
    return qRound(twips / 15.0);
}

int PixelsToTwips(int pixels)
{
    return pixels * 15;
}

} // namespace vb
