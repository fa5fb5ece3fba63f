#include "framework/db/SqliteFunctions.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

namespace db {
namespace {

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
        {"YEAR", 1, fnPart<Part::Year>, true},
        {"MONTH", 1, fnPart<Part::Month>, true},
        {"DAY", 1, fnPart<Part::Day>, true},
        {"HOUR", 1, fnPart<Part::Hour>, true},
        {"MINUTE", 1, fnPart<Part::Minute>, true},
        {"SECOND", 1, fnPart<Part::Second>, true},
    };
    for (const Fn& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(handle, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace db
