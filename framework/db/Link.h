#pragma once

// Internal to the database layer: what Connection needs from each engine's
// client library, and the pieces both engines share.

#include "framework/db/CellStore.h"
#include "framework/db/Connection.h"
#include "framework/db/Values.h"

#include <QHash>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db::detail {

struct Failure
{
    int number = 0;
    QString text;
    ErrorKind kind = ErrorKind::Other;
};

// What a column's values are turned into.
enum class ColumnKind { Integer, Boolean, Double, Money, Text, Bytes, Date, DateTime, Expression, Null };

// Receives the rows of a statement: the columns once (on SQLite after the
// first row's values), then each row, its values added to cells() in
// column order.
class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void begin(const std::shared_ptr<const ColumnSet>& columns) = 0;
    CellStore& cells() { return m_cells; }
    // The row's values are in; false stops the reading.
    virtual bool rowDone() = 0;

protected:
    CellStore m_cells;
};

struct Outcome
{
    qint64 affected = 0;
    qint64 insertId = 0;
    bool inserted = false;
};

class Link
{
public:
    virtual ~Link() = default;
    virtual bool open(const ConnectionInfo& info, const char* password, Failure& failure) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Runs one statement with its values. `sink` set: the statement must
    // return rows (refused before it runs otherwise). `cache`: keep the
    // prepared statement for the next call with the same text.
    virtual bool run(const QString& sql, const std::vector<BoundValue>& values, bool cache, RowSink* sink,
                     Outcome& outcome, Failure& failure) = 0;
    // A statement of the layer's own, without values.
    virtual bool runPlain(const char* sql, Failure& failure) = 0;
    // Whether the engine still has a transaction open.
    virtual bool inTransaction() = 0;
    // The same as the engine's answer to the last statement that worked
    // says it, without asking again.
    virtual bool answeredInTransaction() const = 0;
    virtual bool setLockTimeout(int seconds, Failure& failure) = 0;
    // The moment after which a running statement is interrupted (none: it
    // runs to its end); kept for the statements that follow.
    virtual void setStatementDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) = 0;
    // Most placeholders in one statement; largest statement or value in bytes.
    virtual int placeholderLimit() const = 0;
    virtual qint64 sizeLimit() const = 0;
    virtual int cachedStatements() const = 0;
};

std::unique_ptr<Link> makeSqliteLink();
std::unique_ptr<Link> makeMariaDbLink();

Failure layerFailure(const QString& text, ErrorKind kind = ErrorKind::Other);
QString countMismatchText(qsizetype expected, qsizetype given);
QString twoStatementsText();
// The text of a statement interrupted at its deadline.
QString interruptedText();

// Prepared statements kept by their SQL text, the least recently used one
// dropped when full. The cache owns its statements.
template <typename Statement>
class StatementCache
{
public:
    static constexpr int Capacity = 64;

    explicit StatementCache(std::function<void(Statement*)> release) : m_release(std::move(release)) {}
    ~StatementCache() { clear(); }

    Statement* find(const QString& sql)
    {
        const auto it = m_entries.find(sql);
        if (it == m_entries.end())
            return nullptr;
        it->lastUse = ++m_clock;
        return it->statement;
    }

    void insert(const QString& sql, Statement* statement)
    {
        if (m_entries.size() >= Capacity) {
            auto oldest = m_entries.begin();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
                if (it->lastUse < oldest->lastUse)
                    oldest = it;
            m_release(oldest->statement);
            m_entries.erase(oldest);
        }
        m_entries.insert(sql, Entry{statement, ++m_clock});
    }

    void clear()
    {
        for (const Entry& e : std::as_const(m_entries))
            m_release(e.statement);
        m_entries.clear();
    }

    int size() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        Statement* statement = nullptr;
        quint64 lastUse = 0;
    };
    QHash<QString, Entry> m_entries;
    std::function<void(Statement*)> m_release;
    quint64 m_clock = 0;
};

} // namespace db::detail
