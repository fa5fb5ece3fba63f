#pragma once

#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace db {

namespace detail { class Link; struct Failure; class RowSink; }

// What went wrong, the same on every engine (beside the engine's own number
// and text), so that no caller has to tell the engines apart.
enum class ErrorKind {
    None,
    DuplicateKey,
    ForeignKey,
    NotNull,
    TooLongOrOutOfRange,
    ConnectionLost,
    DeadlockOrBusy,
    Other,
};

// What is needed to reach a database: an SQLite file, or a MariaDB server.
struct ConnectionInfo
{
    Engine engine = Engine::SQLite;
    QString file;        // SQLite
    QString host;        // MariaDB
    int port = 3306;
    QString database;
    QString user;
    QString password;
};

// One open database connection for the suite's code, on the engine's own
// client library. Every value goes in as a bound parameter of a prepared
// statement (kept in a small cache per connection); one call runs one
// statement. A failure never throws: the call answers false (or nothing) and
// the connection keeps the engine's error number and text and a portable kind.
//
// Values accepted: integers, bool, finite doubles, Currency, QDate, QDateTime
// (stored as local time), QTime, QString (QString() is an empty text), QChar,
// QUuid, QByteArray (bytes) and null variants (NULL). Anything else is refused.
//
// Transactions nest: a begin inside an open transaction opens a savepoint.
// When the engine ends a transaction by itself (deadlock, a lost link, a
// trigger's rollback) the transaction is lost: statements and BeginTrans are
// refused and CommitTrans fails until RollbackTrans has brought the level
// back to 0. Statements that change the schema are refused inside a
// transaction (MariaDB would commit it silently). Closing or destroying a
// connection rolls back what it left open.
//
// The first Open() of the process sets TZ to ":/etc/localtime" when TZ is
// unset (same zone; each date-time conversion then skips a file-system
// check). A connection belongs to the thread that opened it.
class Connection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(int Motor READ Motor)
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // The password is kept only for reopening, in guarded memory.
    bool Open(const ConnectionInfo& info);
    // Opens again with the last information (the reconnect of a dropped link).
    Q_INVOKABLE bool Open();
    Q_INVOKABLE void Close();
    // Closes and opens again; refused inside a transaction.
    Q_INVOKABLE bool Reconnect();
    // 1 open, 0 closed (also after the engine dropped the link).
    int State() const;
    bool isOpen() const { return State() == 1; }

    Engine engine() const { return m_info.engine; }
    // Without the password.
    const ConnectionInfo& info() const { return m_info; }
    const Dialect& dialect() const { return m_dialect; }
    int Motor() const { return m_dialect.motor(); }

    // Runs a statement; `affected` receives the rows it matched (MariaDB
    // counts matched rows, not changed ones, as SQLite does).
    bool Execute(const QString& sql, const QVariantList& values = {}, qint64* affected = nullptr);
    std::optional<Recordset> OpenRecordset(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or nothing when the query fails or
    // has no rows.
    std::optional<QVariant> scalar(const QString& sql, const QVariantList& values = {});
    // Forward-only read for large results (reports, exports): each row goes
    // to `onRow` as it arrives, none is kept; `onRow` answers false to stop.
    // While it runs the connection refuses other statements.
    bool ReadRows(const QString& sql, const QVariantList& values, const std::function<bool(const Row&)>& onRow);
    // Inserts many rows at once (bulk loads), in as few statements as the
    // engine's limits allow, all or nothing. Table and column names must be
    // plain identifiers.
    bool InsertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
    // The key given to the last row inserted on this connection.
    qint64 lastInsertId() const { return m_lastInsertId; }
    qint64 RecordsAffected() const { return m_recordsAffected; }

    // Returns the new nesting level (1 for the outer transaction), 0 on failure.
    Q_INVOKABLE int BeginTrans();
    Q_INVOKABLE bool CommitTrans();
    // Always lowers the level; a success leaves the last error in place.
    Q_INVOKABLE bool RollbackTrans();
    int transactionLevel() const { return m_level; }
    // Changes to the schema are refused inside a transaction, as MariaDB
    // would commit it by itself before them. SQLite keeps them in the
    // transaction: a schema upgrade turns this on there to make each of its
    // steps whole or nothing. It has no effect on MariaDB.
    void setSchemaChangesInTransaction(bool allowed) { m_schemaChangesInTransaction = allowed; }
    // The engine ended the open transaction by itself; roll back to level 0.
    bool transactionLost() const { return m_lost; }
    // Why the engine ended it (DeadlockOrBusy: a deadlock with another
    // connection, which may succeed when made again); None while not lost.
    ErrorKind transactionLostTo() const { return m_lost ? m_lostTo : ErrorKind::None; }
    // Why the engine ended the last transaction it ended, kept after the
    // rollback and whatever statements follow it until the next outer
    // transaction begins (None when none was lost since), so that a caller
    // deciding whether to make its work again still knows after cleaning up.
    ErrorKind lastTransactionLostTo() const { return m_lastLostTo; }
    // Whether the last work failed because another connection wrote the
    // same rows at once (a deadlock, a lock held too long, a commit a
    // cluster refused): the last error says so, or the last transaction was
    // lost to it. Work that was undone whole for it may be made again.
    bool refusedByConflict() const
    {
        return m_errorKind == ErrorKind::DeadlockOrBusy || m_lastLostTo == ErrorKind::DeadlockOrBusy;
    }
    // Work that must happen only once the data it follows is committed (a
    // slip printed, the drawer opened, a hook told): inside a transaction it
    // waits for the outermost commit and runs right after it, in the order
    // it was queued; a rollback of the level it was queued at (or of any
    // level around it), closing the connection or losing the transaction
    // drops it. Outside a transaction it runs at once. The work may use the
    // connection again.
    void afterCommit(std::function<void()> work);
    // Work queued and not yet run or dropped.
    int pendingAfterCommit() const { return int(m_afterCommit.size()); }

    // The engine's error of the last failed call ("" and 0 after a success).
    QString lastErrorText() const { return m_errorText; }
    int lastErrorNumber() const { return m_errorNumber; }
    ErrorKind lastErrorKind() const { return m_errorKind; }

    // How long a statement waits for another connection's lock before it
    // fails with DeadlockOrBusy (10 s unless changed); kept across reopening.
    bool setLockTimeout(int seconds);
    // Statements that are still running at `deadline` are interrupted and
    // fail ("La instrucción se interrumpió por exceder el tiempo límite."
    // on SQLite, the server's own text on MariaDB); none: they run to their
    // end. Kept until changed, across reopening. On SQLite an interrupted
    // change inside a transaction loses the transaction.
    void setStatementDeadline(std::optional<std::chrono::steady_clock::time_point> deadline);
    std::optional<std::chrono::steady_clock::time_point> statementDeadline() const { return m_deadline; }
    // Prepared statements held for reuse (bounded; emptied on Close).
    int cachedStatements() const;

    // What this connection has asked of the engine since it was made:
    // statements (each one round trip; the begin, commit and rollback of a
    // level among them), the statements among them that write (all but
    // queries and looks at the engine's state) and durable commits (an outer
    // commit, or a write run outside any transaction, which the engine
    // commits by itself).
    struct Tally
    {
        qint64 statements = 0;
        qint64 writes = 0;
        qint64 durableCommits = 0;
    };
    const Tally& tally() const { return m_tally; }

private:
    bool run(const QString& sql, const QVariantList& values, detail::RowSink* sink, bool reader);
    bool runPlain(const char* sql);
    bool refuseWhenBusy();
    // False, with the transaction lost, when the engine's last answer says
    // the transaction this connection holds open has ended.
    bool stillInTransaction();
    void clearError();
    void setError(int number, const QString& text, ErrorKind kind = ErrorKind::Other);
    void fail(const detail::Failure& failure);
    void loseTransaction(ErrorKind why);
    void keepSecret(const QString& password);
    void dropSecret();

    ConnectionInfo m_info;
    Dialect m_dialect{Engine::SQLite};
    std::unique_ptr<detail::Link> m_link;
    unsigned char* m_secret = nullptr;
    size_t m_secretSize = 0;
    int m_lockTimeout = 0;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    int m_level = 0;
    bool m_lost = false;
    bool m_schemaChangesInTransaction = false;
    ErrorKind m_lostTo = ErrorKind::None;
    ErrorKind m_lastLostTo = ErrorKind::None;
    // Queued after-commit work with the level it belongs to.
    QList<std::pair<int, std::function<void()>>> m_afterCommit;
    bool m_reading = false;
    Tally m_tally;
    qint64 m_lastInsertId = 0;
    qint64 m_recordsAffected = 0;
    QString m_errorText;
    int m_errorNumber = 0;
    ErrorKind m_errorKind = ErrorKind::None;
};

} // namespace db
