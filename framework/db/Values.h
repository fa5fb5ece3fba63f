#pragma once

// Internal to the database layer: how a caller's value is checked and made
// ready for an engine, how date-times cross in their text form, and what
// kind of statement a text is.

#include "framework/core/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace db::detail {

// A value accepted for binding, in the form both engines receive it.
struct BoundValue
{
    enum Kind { Null, Integer, Double, Money, Text, Bytes, Date, DateTime };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    Currency money;
    QByteArray data; // UTF-8 text or raw bytes; never null for Text/Bytes
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // The size the value takes on the wire (for the packet limit).
    qsizetype wireSize() const { return kind == Text || kind == Bytes ? data.size() : 16; }
};

// Checks a caller's value: integers, bool, finite doubles, Currency, QDate,
// QDateTime (any zone, stored as local time), QTime, QString, QChar, QUuid,
// QByteArray and null variants. Anything else, NaN, infinities, invalid dates
// and years outside 1000-9999 give nullopt and the reason in `error`.
std::optional<BoundValue> toBound(const QVariant& value, QString* error);

// Fixed-position "yyyy-MM-dd HH:mm:ss" (and "yyyy-MM-dd"); invalid when the
// text has another shape or names an impossible date or time.
QDateTime parseDateTime(const char* text, qsizetype size);
QDateTime parseDateTime(const QString& text);
// The same shapes into their parts, without building a QDateTime; false for
// another shape or an impossible date or time.
bool parseDateTime(const char* text, qsizetype size, QDate* date, QTime* time);
bool parseDate(const char* text, qsizetype size, QDate* date);
// Exactly 19 characters into `out`.
void formatDateTime(const QDate& date, const QTime& time, char* out);
void formatDate(const QDate& date, char* out); // 10 characters
// True when the text is exactly "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-dd" in shape.
bool looksLikeDateTime(const char* text, qsizetype size);
bool looksLikeDate(const char* text, qsizetype size);

// The server's form of a DECIMAL with at most 4 decimals ("-123.4500") as
// an amount; nullopt for any other form or an amount out of range.
std::optional<Currency> parseAmount(const char* text, qsizetype size);

// The first keyword of a statement (upper case), skipping blanks, comments and
// opening parentheses; the text of an executable comment ("/*! ...",
// "/*M!50100 ...") is read as the statement's.
QByteArray firstKeyword(const QString& sql);
// Statements that end a transaction implicitly on MariaDB: DDL, and the
// table maintenance and server statements (ANALYZE, OPTIMIZE, CHECK, REPAIR,
// FLUSH, ...).
bool isSchemaChange(const QByteArray& keyword);
// Statements that begin, end or mark a transaction: only the layer's own
// BeginTrans/CommitTrans/RollbackTrans may send them.
bool isTransactionControl(const QByteArray& keyword);
// Statements that only read (a query, a look at the engine's state).
bool isRead(const QByteArray& keyword);

} // namespace db::detail
