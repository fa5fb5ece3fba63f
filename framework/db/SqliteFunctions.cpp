#include "framework/db/SqliteFunctions.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace db {
namespace {

// ---- Text comparison --------------------------------------------------------
// Texts compare as the shared server compares them (its general, case-
// insensitive collation): each character is reduced to the upper case of its
// base letter, so case and accents are ignored; characters beyond the basic
// plane all weigh the same; trailing blanks do not count.

using WeightTable = std::array<char16_t, 0x10000>;

const WeightTable& weights()
{
    static const WeightTable table = [] {
        WeightTable t{};
        for (char32_t c = 0; c < 0x10000; ++c) {
            char16_t w = static_cast<char16_t>(c);
            if (QChar::isSurrogate(c)) {
                t[c] = 0xFFFD;
                continue;
            }
            // Strip accents: follow canonical decompositions to the base letter.
            for (int guard = 0; guard < 4; ++guard) {
                const QChar ch(w);
                if (ch.decompositionTag() != QChar::Canonical)
                    break;
                const QString d = ch.decomposition();
                if (d.isEmpty())
                    break;
                w = d.at(0).unicode();
            }
            if (w == 0x00DF) // sharp s weighs as "s"
                w = u's';
            t[c] = QChar(w).toUpper().unicode();
        }
        return t;
    }();
    return table;
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at `i` (advanced past it); malformed bytes read
// as the replacement character.
char32_t decodeUtf8(const unsigned char* s, int n, int& i)
{
    const unsigned char b = s[i++];
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
    else return kReplacement;
    for (int k = 0; k < extra; ++k) {
        if (i >= n || (s[i] & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (s[i++] & 0x3F);
    }
    return cp;
}

char16_t weightOf(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= u'a' && cp <= u'z') ? static_cast<char16_t>(cp - 32) : static_cast<char16_t>(cp);
    if (cp >= 0x10000)
        return 0xFFFD;
    return weights()[cp];
}

int generalCiCompare(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    int i = 0;
    int j = 0;
    while (i < n1 || j < n2) {
        // The shorter text counts as padded with blanks.
        const char16_t wa = i < n1 ? weightOf(decodeUtf8(a, n1, i)) : u' ';
        const char16_t wb = j < n2 ? weightOf(decodeUtf8(b, n2, j)) : u' ';
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return 0;
}

std::u16string weightsOf(const unsigned char* s, int n)
{
    std::u16string out;
    out.reserve(n);
    for (int i = 0; i < n;)
        out.push_back(weightOf(decodeUtf8(s, n, i)));
    return out;
}

// `text LIKE pattern` with "%" (any run) and "_" (one character); `escape`
// (0 for none) makes the next pattern character literal. Characters compare
// by weight, so the match ignores case and accents as "=" does; trailing
// blanks count, as they do in the server's LIKE. The pattern comes already
// reduced to weights; the text is read in place, a character at a time.
bool likeMatch(std::u16string_view pattern, const unsigned char* text, int textBytes, char16_t escape)
{
    size_t p = 0;
    int t = 0;
    size_t starP = std::u16string_view::npos;
    int starT = 0;
    while (t < textBytes) {
        int next = t;
        const char16_t tc = weightOf(decodeUtf8(text, textBytes, next));
        if (p < pattern.size()) {
            const char16_t pc = pattern[p];
            if (pc == u'%') {
                starP = ++p;
                starT = t;
                continue;
            }
            if (escape && pc == escape && p + 1 < pattern.size()) {
                if (pattern[p + 1] == tc) {
                    p += 2;
                    t = next;
                    continue;
                }
            } else if (pc == u'_' || pc == tc) {
                ++p;
                t = next;
                continue;
            }
        }
        if (starP == std::u16string_view::npos)
            return false;
        // Retry the run after "%" one character further on.
        p = starP;
        decodeUtf8(text, textBytes, starT);
        t = starT;
    }
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

void dropPattern(void* pattern)
{
    delete static_cast<std::u16string*>(pattern);
}

// like(pattern, text[, escape]): what SQLite calls for "text LIKE pattern".
// Without an ESCAPE clause the backslash escapes, as on the server. The
// pattern is reduced to weights once and kept with the statement for as long
// as it stays the same (a bound value or a literal), so each row costs only
// the reading of its text.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    char16_t escape = u'\\';
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int eBytes = sqlite3_value_bytes(argv[2]);
        int i = 0;
        const char32_t cp = eBytes > 0 ? decodeUtf8(e, eBytes, i) : 0;
        if (eBytes == 0 || i != eBytes) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = weightOf(cp);
    }
    const auto* txt = sqlite3_value_text(argv[1]);
    const int txtBytes = sqlite3_value_bytes(argv[1]);
    if (const auto* kept = static_cast<const std::u16string*>(sqlite3_get_auxdata(ctx, 0))) {
        sqlite3_result_int(ctx, likeMatch(*kept, txt, txtBytes, escape) ? 1 : 0);
        return;
    }
    auto* pattern = new std::u16string(weightsOf(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0])));
    sqlite3_result_int(ctx, likeMatch(*pattern, txt, txtBytes, escape) ? 1 : 0);
    // SQLite owns the pattern from here on (and may drop it at once).
    sqlite3_set_auxdata(ctx, 0, pattern, dropPattern);
}

// UPPER/LOWER over every letter, not only the ASCII ones; one character maps
// to one character, as on the server.
template <bool Upper>
void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    QString s = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    for (QChar& c : s)
        c = Upper ? c.toUpper() : c.toLower();
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

QString argText(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void fnCurDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnCurTime(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// As in MySQL, any NULL argument makes the whole result NULL.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        out += argText(argv[i]);
    }
    resultText(ctx, out);
}

QDateTime argDateTime(sqlite3_value* value)
{
    const QString text = argText(value).trimmed();
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
    return dt;
}

enum class Part { Year, Month, Day, Hour, Minute, Second };

template <Part P>
void fnPart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDateTime dt = argDateTime(argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    int n = 0;
    switch (P) {
    case Part::Year: n = dt.date().year(); break;
    case Part::Month: n = dt.date().month(); break;
    case Part::Day: n = dt.date().day(); break;
    case Part::Hour: n = dt.time().hour(); break;
    case Part::Minute: n = dt.time().minute(); break;
    case Part::Second: n = dt.time().second(); break;
    }
    sqlite3_result_int(ctx, n);
}

// DATEDIFF(a, b): the days from b's date to a's, times of day left out, as
// the shared server counts them; NULL when either is NULL or no date.
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime a = argDateTime(argv[0]);
    const QDateTime b = argDateTime(argv[1]);
    if (!a.isValid() || !b.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, b.date().daysTo(a.date()));
}

} // namespace

bool registerMySqlFunctions(sqlite3* handle)
{
    if (!handle)
        return false;
    struct Fn { const char* name; int args; void (*fn)(sqlite3_context*, int, sqlite3_value**); bool deterministic; };
    const Fn functions[] = {
        {"NOW", 0, fnNow, false},
        {"CURDATE", 0, fnCurDate, false},
        {"CURTIME", 0, fnCurTime, false},
        {"CONCAT", -1, fnConcat, true},
        {"DATEDIFF", 2, fnDateDiff, true},
        {"YEAR", 1, fnPart<Part::Year>, true},
        {"MONTH", 1, fnPart<Part::Month>, true},
        {"DAY", 1, fnPart<Part::Day>, true},
        {"HOUR", 1, fnPart<Part::Hour>, true},
        {"MINUTE", 1, fnPart<Part::Minute>, true},
        {"SECOND", 1, fnPart<Part::Second>, true},
        {"LIKE", 2, fnLike, true},
        {"LIKE", 3, fnLike, true},
        {"UPPER", 1, fnCase<true>, true},
        {"LOWER", 1, fnCase<false>, true},
    };
    for (const Fn& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(handle, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    return sqlite3_create_collation_v2(handle, "GENERAL_CI", SQLITE_UTF8, nullptr, generalCiCompare, nullptr)
        == SQLITE_OK;
}

} // namespace db
