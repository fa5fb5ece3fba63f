/*
 * Turns a number typed by hand into one plain decimal text, or into a Spanish message saying why
 * it cannot be read. readTypedNumber strips the sign, dollar and percent marks, checks the
 * characters, decides what commas and points mean and puts the result in normal form. typedDouble
 * and typedAmount run it first, then convert the plain text and add the range check, so both
 * accept the same spellings. Blank input is flagged as empty rather than refused, and those two
 * supply their own message for it.
 */
#include "framework/core/TypedNumber.h"

#include <cmath>

namespace core {

namespace {

// ASCII only: QChar::isDigit would also accept digits of other scripts, which Currency::parse does
// not read.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

TypedNumber refused(QStringView text, const QString& why)
{
    TypedNumber number;
    // The two-argument arg() fills both places in one pass, so a "%2" typed by the user stays as
    // text.
    number.error = QStringLiteral("No se puede leer «%1» como número: %2.").arg(text.trimmed(), why);
    return number;
}

// True when `whole` is digits in groups of three after the first (1 to 3
// digits), separated by single commas, with at least one comma.
bool isGroupedWhole(QStringView whole)
{
    // Counts whatever is not a comma as a digit, so the caller must have checked the characters.
    // "1,234,567" passes; "1,23,456" and "1,,234" do not.
    const qsizetype firstComma = whole.indexOf(u',');
    if (firstComma < 1 || firstComma > 3)
        return false;
    qsizetype group = 0;
    for (qsizetype i = firstComma + 1; i < whole.size(); ++i) {
        if (whole[i] == u',') {
            if (group != 3)
                return false;
            group = 0;
        } else {
            ++group;
        }
    }
    return group == 3;
}

} // namespace

TypedNumber readTypedNumber(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.isEmpty()) {
        TypedNumber number;
        number.empty = true;
        return number;
    }

    bool negative = false;
    bool sawSign = false;
    bool sawDollar = false;
    while (!rest.isEmpty()) {
        const QChar c = rest.front();
        if ((c == u'-' || c == u'+') && !sawSign) {
            sawSign = true;
            negative = c == u'-';
        } else if (c == u'$' && !sawDollar) {
            sawDollar = true;
        } else if (!c.isSpace()) {
            break;
        }
        rest = rest.sliced(1);
    }
    // The percent mark is dropped without dividing: "15 %" reads as 15. After a "$" it stays and
    // is refused below.
    if (rest.endsWith(u'%') && !sawDollar)
        rest = rest.chopped(1).trimmed();

    int commas = 0;
    int points = 0;
    qsizetype digits = 0;
    for (const QChar c : rest) {
        if (isDigit(c))
            ++digits;
        else if (c == u',')
            ++commas;
        else if (c == u'.')
            ++points;
        else
            return refused(text, QStringLiteral("escriba solo cifras y una coma o un punto decimal"));
    }
    if (digits == 0)
        return refused(text, QStringLiteral("no tiene cifras"));
    if (points > 1)
        return refused(text, QStringLiteral("tiene más de un punto"));

    QString whole;
    QString fraction;
    if (points == 1 && commas > 0) {
        // Only the programs' own form: thousands commas, then the point.
        const qsizetype point = rest.indexOf(u'.');
        // "1,234.50" passes; "1.234,50" has a comma after the point and is refused.
        if (rest.indexOf(u',', point) >= 0 || !isGroupedWhole(rest.first(point)))
            return refused(text, QStringLiteral("use la coma o el punto para los decimales, sin separar los miles"));
        whole = rest.first(point).toString().remove(u',');
        fraction = rest.sliced(point + 1).toString();
    } else if (commas > 1) {
        if (!isGroupedWhole(rest))
            return refused(text, QStringLiteral("tiene más de una coma"));
        whole = rest.toString().remove(u',');
    } else {
        // A single comma is the decimal mark: "1,234" becomes 1.234, where Currency::parse would
        // take it as 1234.
        const qsizetype mark = commas == 1 ? rest.indexOf(u',') : rest.indexOf(u'.');
        whole = (mark < 0 ? rest : rest.first(mark)).toString();
        if (mark >= 0)
            fraction = rest.sliced(mark + 1).toString();
    }

    // Plain form: no leading zeros in the whole part, no trailing zeros in
    // the fraction, "0" for nothing, no "-0".
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    // ",5" has no whole part and becomes "0.5".
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString plain = whole;
    if (!fraction.isEmpty())
        plain += u'.' + fraction;
    // "-0,00" has been cut down to "0" by now, so it loses its sign.
    if (negative && plain != QLatin1String("0"))
        plain.prepend(u'-');

    TypedNumber number;
    number.plain = plain;
    return number;
}

double TypedNumber::toDouble() const
{
    return ok() ? plain.toDouble() : 0.0;
}

std::optional<Currency> TypedNumber::toCurrency() const
{
    if (!ok())
        return std::nullopt;
    return Currency::parse(plain);
}

std::optional<double> typedDouble(QStringView text, QString* error)
{
    const TypedNumber number = readTypedNumber(text);
    if (number.ok()) {
        const double value = number.toDouble();
        // A long enough run of digits converts to infinity.
        if (std::isfinite(value))
            return value;
        if (error)
            *error = QStringLiteral("El número «%1» está fuera del rango permitido.").arg(text.trimmed());
        return std::nullopt;
    }
    if (error)
        *error = number.empty ? QStringLiteral("Escriba un número.") : number.error;
    return std::nullopt;
}

std::optional<Currency> typedAmount(QStringView text, QString* error)
{
    const TypedNumber number = readTypedNumber(text);
    if (number.ok()) {
        // The plain text has a form parse accepts, so a failure here means the range. "1,00015"
        // gives 1.0002, rounded half to even.
        if (const std::optional<Currency> amount = number.toCurrency())
            return amount;
        if (error)
            *error = QStringLiteral("El importe «%1» está fuera del rango permitido.").arg(text.trimmed());
        return std::nullopt;
    }
    if (error)
        *error = number.empty ? QStringLiteral("Escriba un importe.") : number.error;
    return std::nullopt;
}

} // namespace core
