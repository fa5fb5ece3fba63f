/*
 * Turns a caller's QVariant into the one checked form that gets bound, and reads back the text
 * forms of dates and amounts. toBound() picks a branch by the variant's type and ends either in a
 * filled BoundValue or in refuse(), which gives a reason and no value. The date parsers check
 * length and shape before they build anything, so they work on unterminated buffers of known size.
 * firstKeyword() reduces a statement to one upper-case word, which the classifiers at the end
 * compare with their lists. No state is kept between calls.
 */
#include "framework/db/Values.h"

#include "framework/core/Vb.h"

#include <QUuid>

#include <cmath>
#include <limits>

namespace db::detail {
namespace {

// The limits keep the year at four digits, the width formatDate() writes: 999 and 10000 are both
// refused.
bool dateInRange(const QDate& date)
{
    return date.isValid() && date.year() >= 1000 && date.year() <= 9999;
}

// Lets toBound() leave with a reason and no value in one return. `error` may be null; then only
// the nullopt tells of the refusal.
std::optional<BoundValue> refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

BoundValue integer(qint64 n)
{
    BoundValue v;
    v.kind = BoundValue::Integer;
    v.integer = n;
    return v;
}

// A lone half of a UTF-16 surrogate pair has no UTF-8 form: it becomes the
// replacement character (a visible mark) instead of the "?" the conversion
// would put silently, the same on both engines.
QString wellFormed(const QString& s)
{
    // Stays null while no lone half has been met, so a well-formed text is returned as it came.
    QString repaired;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (!c.isSurrogate()) {
            if (!repaired.isNull())
                repaired += c;
            continue;
        }
        const bool paired = c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate();
        if (repaired.isNull()) {
            if (paired) {
                // Steps over the low half too; otherwise the next round would take it for a lone
                // one.
                ++i;
                continue;
            }
            // First lone half: the text before it is copied, and from here on each character is
            // appended. With `i` at 0 the copy is empty, but the replacement character added below
            // makes it non-null at once.
            repaired = s.left(i);
        }
        if (paired) {
            repaired += c;
            repaired += s.at(++i);
        } else {
            repaired += QChar(QChar::ReplacementCharacter);
        }
    }
    return repaired.isNull() ? s : repaired;
}

BoundValue text(const QString& s)
{
    BoundValue v;
    v.kind = BoundValue::Text;
    v.data = wellFormed(s).toUtf8();
    if (v.data.isNull())
        v.data = QByteArray("", 0); // an empty text, never NULL
    return v;
}

void setDate(BoundValue& v, const QDate& date)
{
    v.year = date.year();
    v.month = date.month();
    v.day = date.day();
}

inline int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The number of `count` digits at `p`, or -1.
int number(const char* p, int count)
{
    // Gives up at the first character that is no digit, so "2a" is -1 and not 2. The caller must
    // make sure that `count` characters can be read.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int d = digit(p[i]);
        if (d < 0)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

// Fills from the right, so short values get leading zeros: 7 in two places gives "07". Higher
// digits that do not fit are lost, and no terminating zero is written.
void put(char* out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

std::optional<BoundValue> toBound(const QVariant& value, QString* error)
{
    // A default BoundValue has kind Null, so absent values leave here before their type matters.
    if (vb::IsEmpty(value) || vb::IsNull(value))
        return BoundValue{};
    const QMetaType type = value.metaType();
    // The id of a custom type is given out at run time and cannot be a case label, so Currency is
    // tested ahead of the switch.
    if (type == QMetaType::fromType<Currency>()) {
        BoundValue v;
        v.kind = BoundValue::Money;
        v.money = value.value<Currency>();
        return v;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        return integer(value.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
    case QMetaType::SChar: case QMetaType::Char:
        return integer(value.toLongLong());
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::UChar:
        return integer(qint64(value.toULongLong()));
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // The bound form is a signed 64-bit number: 9223372036854775808 would turn negative in the
        // cast below.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return refuse(error, QStringLiteral("Un valor entero excede el intervalo admitido."));
        return integer(qint64(n));
    }
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return refuse(error, QStringLiteral("Un valor numérico no es un número finito."));
        BoundValue v;
        v.kind = BoundValue::Double;
        v.real = d;
        return v;
    }
    case QMetaType::QString:
        return text(value.toString());
    case QMetaType::QChar:
        return text(QString(value.toChar()));
    case QMetaType::QUuid:
        return text(value.toUuid().toString());
    case QMetaType::QByteArray: {
        BoundValue v;
        v.kind = BoundValue::Bytes;
        v.data = value.toByteArray();
        // Keeps an empty array distinct from NULL, as text() does for strings.
        if (v.data.isNull())
            v.data = QByteArray("", 0);
        return v;
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!dateInRange(date))
            return refuse(error, QStringLiteral("Una fecha no es válida o está fuera de los años 1000 a 9999."));
        BoundValue v;
        v.kind = BoundValue::Date;
        setDate(v, date);
        return v;
    }
    case QMetaType::QDateTime: {
        QDateTime dt = value.toDateTime();
        // Converted before the range check, because a change of zone can move the year: 9999-12-31
        // 23:30 UTC is already in year 10000 one hour further east, and is refused.
        if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
            dt = dt.toLocalTime();
        if (!dt.isValid() || !dateInRange(dt.date()))
            return refuse(error, QStringLiteral("Una fecha no es válida o está fuera de los años 1000 a 9999."));
        BoundValue v;
        v.kind = BoundValue::DateTime;
        setDate(v, dt.date());
        // Milliseconds are dropped, not rounded: 10:20:30.900 is bound with second 30.
        const QTime time = dt.time();
        v.hour = time.hour();
        v.minute = time.minute();
        v.second = time.second();
        return v;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (!time.isValid())
            return refuse(error, QStringLiteral("Una hora no es válida."));
        // A time has no kind of its own and travels as text, without its milliseconds.
        return text(time.toString(QStringLiteral("HH:mm:ss")));
    }
    default:
        return refuse(error, QStringLiteral("Un valor de tipo %1 no se puede guardar en la base de datos.")
                                 .arg(QString::fromLatin1(type.name())));
    }
}

bool looksLikeDate(const char* p, qsizetype size)
{
    // The length comes first, so the fixed positions are not read past the end of a shorter text.
    // Only the shape counts: "2023-99-99" passes.
    return size == 10 && number(p, 4) >= 0 && p[4] == '-' && number(p + 5, 2) >= 0 && p[7] == '-'
        && number(p + 8, 2) >= 0;
}

bool looksLikeDateTime(const char* p, qsizetype size)
{
    return size == 19 && looksLikeDate(p, 10) && p[10] == ' ' && number(p + 11, 2) >= 0 && p[13] == ':'
        && number(p + 14, 2) >= 0 && p[16] == ':' && number(p + 17, 2) >= 0;
}

bool parseDate(const char* p, qsizetype size, QDate* date)
{
    if (!looksLikeDate(p, size))
        return false;
    *date = QDate(number(p, 4), number(p + 5, 2), number(p + 8, 2));
    // For an impossible date such as "2023-02-30", `date` has by now been overwritten with an
    // invalid QDate; a wrong shape leaves it untouched.
    return date->isValid();
}

bool parseDateTime(const char* p, qsizetype size, QDate* date, QTime* time)
{
    if (!looksLikeDateTime(p, size))
        return false;
    const QDate d(number(p, 4), number(p + 5, 2), number(p + 8, 2));
    const int h = number(p + 11, 2), m = number(p + 14, 2), s = number(p + 17, 2);
    // The outputs are written only after this test, so a false return leaves both as they were.
    // Hour 24 and second 60 are refused.
    if (!d.isValid() || h > 23 || m > 59 || s > 59)
        return false;
    *date = d;
    *time = QTime(h, m, s);
    return true;
}

QDateTime parseDateTime(const char* p, qsizetype size)
{
    QDate date;
    // A bare date becomes the start of that day in local time, which startOfDay() finds even where
    // a clock change skips midnight.
    if (size == 10)
        return parseDate(p, size, &date) ? date.startOfDay() : QDateTime();
    QTime time;
    return parseDateTime(p, size, &date, &time) ? QDateTime(date, time) : QDateTime();
}

QDateTime parseDateTime(const QString& text)
{
    // This also bounds `buffer`: no text longer than 19 characters reaches the loop.
    if (text.size() != 19 && text.size() != 10)
        return {};
    char buffer[19];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Without this test the cast could make a digit of another character: U+0131 would lose
        // its high byte and read as "1".
        if (c > 127)
            return {};
        buffer[i] = char(c);
    }
    return parseDateTime(buffer, text.size());
}

void formatDate(const QDate& date, char* out)
{
    put(out, date.year(), 4);
    out[4] = '-';
    put(out + 5, date.month(), 2);
    out[7] = '-';
    put(out + 8, date.day(), 2);
}

void formatDateTime(const QDate& date, const QTime& time, char* out)
{
    formatDate(date, out);
    out[10] = ' ';
    put(out + 11, time.hour(), 2);
    out[13] = ':';
    put(out + 14, time.minute(), 2);
    out[16] = ':';
    put(out + 17, time.second(), 2);
}

// Gathers the digits as one whole number and then scales it to four decimals: "12.5" gives 125
// with one decimal, and three more factors of ten make the raw value 125000. "-123.4500" has its
// four already and gives -1234500.
std::optional<Currency> parseAmount(const char* p, qsizetype size)
{
    qsizetype i = 0;
    const bool negative = size > 0 && p[0] == '-';
    if (negative)
        ++i;
    quint64 raw = 0;
    int digits = 0, decimals = -1;
    for (; i < size; ++i) {
        const char c = p[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        const int d = digit(c);
        // At most 19 digits keep `raw` below 10^19, which fits an unsigned 64-bit number. Leading
        // zeros count as digits, and a fifth decimal is refused even when it is zero.
        if (d < 0 || ++digits > 19 || (decimals >= 0 && ++decimals > 4))
            return std::nullopt;
        raw = raw * 10 + quint64(d);
    }
    // Refuses "", "-" and "."; "5." and ".5" hold a digit and pass.
    if (digits == 0)
        return std::nullopt;
    for (int k = decimals < 0 ? 0 : decimals; k < 4; ++k) {
        // A coarse bound that keeps the multiplication from wrapping; the exact limit is tested
        // after the loop.
        if (raw > quint64(std::numeric_limits<qint64>::max()) / 10 + 1)
            return std::nullopt;
        raw *= 10;
    }
    // The negative side reaches one unit further: "-922337203685477.5808" is accepted, the same
    // amount without the sign is not.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (raw > limit)
        return std::nullopt;
    // Negated while still unsigned, because the lowest amount has no positive signed counterpart.
    return Currency::fromRaw(negative ? qint64(0 - raw) : qint64(raw));
}

QByteArray firstKeyword(const QString& sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace() || c == QLatin1Char('(')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('#')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // MariaDB runs what "/*!" and "/*M!" (with an optional version)
            // hold: their text counts as the statement's own.
            qsizetype code = i + 2;
            if (code < n && sql.at(code) == QLatin1Char('M'))
                ++code;
            if (code < n && sql.at(code) == QLatin1Char('!')) {
                ++code;
                while (code < n && sql.at(code).isDigit())
                    ++code;
                i = code;
                continue;
            }
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment swallows the rest of the text, and the keyword comes out empty.
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    QByteArray word;
    // The cut at 16 letters cannot cause a false match, as the longest word in the lists below has
    // nine.
    while (i < n && word.size() < 16) {
        const char16_t c = sql.at(i++).unicode();
        if (c >= 'a' && c <= 'z')
            word += char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            word += char(c);
        else
            break;
    }
    return word;
}

// The comparison is exact, so the word must be in upper case, as firstKeyword() returns it. An
// empty word matches nothing here or in the two functions below.
bool isSchemaChange(const QByteArray& keyword)
{
    return keyword == "CREATE" || keyword == "ALTER" || keyword == "DROP" || keyword == "TRUNCATE"
        || keyword == "RENAME" || keyword == "LOCK" || keyword == "UNLOCK" || keyword == "GRANT"
        || keyword == "REVOKE" || keyword == "ANALYZE" || keyword == "OPTIMIZE" || keyword == "CHECK"
        || keyword == "REPAIR" || keyword == "FLUSH" || keyword == "RESET" || keyword == "CACHE"
        || keyword == "INSTALL" || keyword == "UNINSTALL" || keyword == "PURGE";
}

// END is listed because SQLite takes it as another word for COMMIT.
bool isTransactionControl(const QByteArray& keyword)
{
    return keyword == "BEGIN" || keyword == "START" || keyword == "COMMIT" || keyword == "END"
        || keyword == "ROLLBACK" || keyword == "SAVEPOINT" || keyword == "RELEASE" || keyword == "XA";
}

bool isRead(const QByteArray& keyword)
{
    return keyword == "SELECT" || keyword == "SHOW" || keyword == "PRAGMA" || keyword == "EXPLAIN"
        || keyword == "DESCRIBE" || keyword == "VALUES";
}

} // namespace db::detail
