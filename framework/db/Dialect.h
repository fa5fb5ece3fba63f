#pragma once

#include <QString>

namespace db {

// The two engines the suite runs on. Both answer the MySQL form of SQL
// (engine code 1): SQLite gets the missing functions registered on every
// connection. What SQLite cannot parse (LEFT and RIGHT are keywords there)
// comes from the methods below.
enum class Engine { SQLite, MariaDB };

// Engine-specific SQL fragments, kept in one place so statements stay portable.
class Dialect
{
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    // 1 = the MySQL form of the statements; both engines speak it.
    int motor() const { return 1; }

    // The engine's own current date and time ("yyyy-MM-dd hh:mm:ss", local time).
    QString now() const;
    // Current date only.
    QString today() const;
    // Column default that stamps the row with the local time of the insert.
    QString nowDefault() const;
    // "SELECT ... <limitOne()>" returns the first row only.
    QString limitOne() const { return QStringLiteral(" LIMIT 1"); }
    // IFNULL(expr, fallback).
    QString ifNull(const QString& expr, const QString& fallback) const;
    // Text concatenation of the given expressions.
    QString concat(const QStringList& parts) const;
    // The first / last `count` characters of a text expression: the whole text
    // when it is shorter, "" for an empty text or a count of 0 or less.
    QString left(const QString& expr, int count) const;
    QString right(const QString& expr, int count) const;
    // Ends a SELECT that must read the latest committed rows and lock them
    // until the transaction ends (MariaDB waits for a row another
    // connection is changing); SQLite lets one connection write at a time,
    // so its reads need nothing.
    QString forUpdate() const
    {
        return m_engine == Engine::MariaDB ? QStringLiteral(" FOR UPDATE") : QString();
    }
    // Quotes an identifier (table or column name) for the engine.
    QString quoteIdentifier(const QString& name) const;

private:
    Engine m_engine;
};

// Escapes LIKE wildcards so that a user's text matches literally; use the
// pattern with likeEscape(): "LIKE ?" + likeEscape(). The escape character is
// "!" because a backslash means something else in MariaDB's string literals.
QString escapeLike(const QString& text);
inline QString likeEscape() { return QStringLiteral(" ESCAPE '!'"); }

} // namespace db
