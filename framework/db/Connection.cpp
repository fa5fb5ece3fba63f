/*
 * Carries SQL from callers to the link of one engine, SQLite or MariaDB, and keeps the error,
 * transaction and reading state around it. Statements with values go through run, which checks
 * them, binds the values and has the link fill a sink: a snapshot keeps the whole result, a reader
 * hands rows to a callback one at a time. Transaction statements go through runPlain instead.
 * m_level counts nested transactions, and m_lost marks one the server undid: statements are then
 * refused until RollbackTrans has brought the level back to 0.
 */
#include "framework/db/Connection.h"

#include "framework/db/Link.h"
#include "framework/db/StatementObserver.h"
#include "framework/db/Transaction.h"

#include <sodium.h>

#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace db {

namespace {

// The observers of the connections being watched; the count spares every
// statement the lock while nobody watches.
std::atomic<int> g_watched{0};
// Guards the map below, which is keyed by the connection's address.
std::mutex g_observersLock;
QHash<const Connection*, std::function<void(const QString&)>>& observers()
{
    static QHash<const Connection*, std::function<void(const QString&)>> all;
    return all;
}

void tellObserver(const Connection* cnn, const QString& sql)
{
    if (g_watched.load(std::memory_order_relaxed) == 0)
        return;
    std::function<void(const QString&)> observer;
    {
        const std::lock_guard lock(g_observersLock);
        // The observer is copied under the lock and called after it is released, so that it may
        // itself call setStatementObserver; the mutex is not recursive and would deadlock.
        observer = observers().value(cnn);
    }
    if (observer)
        observer(sql);
}

} // namespace

void setStatementObserver(const Connection& cnn, std::function<void(const QString&)> observer)
{
    const std::lock_guard lock(g_observersLock);
    if (observer)
        observers().insert(&cnn, std::move(observer));
    else
        observers().remove(&cnn);
    // Stored while the lock is still held, so that two threads changing observers cannot leave a
    // count that disagrees with the map.
    g_watched.store(int(observers().size()), std::memory_order_relaxed);
}

namespace detail {

Failure layerFailure(const QString& text, ErrorKind kind)
{
    Failure f;
    // -1 marks an error raised by this layer, not a number given by an engine.
    f.number = -1;
    f.text = text;
    f.kind = kind;
    return f;
}

QString countMismatchText(qsizetype expected, qsizetype given)
{
    return QStringLiteral("La instrucción espera %1 valores y recibió %2.").arg(expected).arg(given);
}

QString twoStatementsText()
{
    return QStringLiteral("Una llamada ejecuta una sola instrucción.");
}

QString interruptedText()
{
    return QStringLiteral("La instrucción se interrumpió por exceder el tiempo límite.");
}

} // namespace detail

namespace {

const QString ClosedText = QStringLiteral("La conexión está cerrada.");
const QString LostText =
    QStringLiteral("La base de datos deshizo la transacción; deshágala (RollbackTrans) antes de seguir.");
const QString ReadingText = QStringLiteral("La conexión está leyendo filas; espere a que termine la lectura.");

// Keeps the whole result: rowDone leaves the cells where they are, so they pile up row after row
// until take() moves them into the Recordset.
class SnapshotSink final : public detail::RowSink
{
public:
    void begin(const std::shared_ptr<const ColumnSet>& columns) override { m_columns = columns; }
    bool rowDone() override { return true; }
    Recordset take() { return detail::makeRecordset(m_columns, std::move(m_cells)); }

private:
    // Starts as an empty set, not null, so that take() has columns to pass on even when begin was
    // not called.
    std::shared_ptr<const ColumnSet> m_columns = std::make_shared<ColumnSet>();
};

class ReaderSink final : public detail::RowSink
{
public:
    explicit ReaderSink(const std::function<bool(const Row&)>& onRow) : m_onRow(onRow) {}
    void begin(const std::shared_ptr<const ColumnSet>& columns) override { m_columns = columns; }
    // An exception of the caller stops the reading cleanly and goes on
    // once the engine is done with the statement.
    bool rowDone() override
    {
        const qsizetype count = m_cells.size();
        if (m_row.size() != count)
            m_row.resize(count);
        // m_row is reused from row to row, so its values hold until the callback returns; the next
        // row overwrites them.
        for (qsizetype i = 0; i < count; ++i)
            m_row[i] = m_cells.toVariant(i);
        // Emptied after each row, which keeps the memory of a long reading at about one row.
        m_cells.clear();
        try {
            return m_onRow(Row(*m_columns, m_row));
        } catch (...) {
            // Kept until ReadRows calls rethrow(). Were it to unwind through Connection::run,
            // m_reading would stay true and the connection would refuse all later statements.
            m_exception = std::current_exception();
            return false;
        }
    }
    void rethrow() const
    {
        if (m_exception)
            std::rethrow_exception(m_exception);
    }

private:
    // A reference to the caller's function, so the sink must not outlive the call that made it;
    // ReadRows keeps it as a local.
    const std::function<bool(const Row&)>& m_onRow;
    std::shared_ptr<const ColumnSet> m_columns;
    QVariantList m_row;
    std::exception_ptr m_exception;
};

// Every local date-time read or written costs one conversion by the C
// library, which re-examines /etc/localtime on each one while TZ is unset
// (a file-system call per value). Pointing TZ at that same file, once and
// before the first connection opens, keeps the machine's zone and drops the
// check; a change of the machine's zone is then seen at the next start.
void pinLocalZone()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
    });
}

// Accepts 1 to 64 ASCII letters, digits and underscores, not starting with a digit: "ventas_2"
// passes, "2ventas" does not. The test against 128 is needed because isLetterOrNumber also accepts
// accented letters, as in "año".
bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.at(0).isDigit())
        return false;
    for (const QChar c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'))))
            return false;
    return true;
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent)
{
    // sodium_init answers 1 when the library was already started, so a second connection passes; a
    // negative answer alone is a failure. It has to come before the sodium_malloc in keepSecret.
    if (sodium_init() < 0)
        qFatal("libsodium could not start");
}

Connection::~Connection()
{
    // Close returns at once while m_reading is set, which here would leave the link open.
    m_reading = false;
    Close();
    dropSecret();
    // The map knows connections by address, so an entry left behind would pass to a later
    // Connection built at the same place.
    if (g_watched.load(std::memory_order_relaxed) != 0)
        setStatementObserver(*this, {});
}

// Moves the password into memory of libsodium that is closed to reading and writing; Open unlocks
// it for the length of the link's open call. The UTF-8 copy made on the way is wiped at the end.
void Connection::keepSecret(const QString& password)
{
    dropSecret();
    QByteArray utf8 = password.toUtf8();
    m_secretSize = size_t(utf8.size());
    // One byte more than the text for the closing zero, since the link receives it as a C string:
    // "abc" takes 4 bytes.
    m_secret = static_cast<unsigned char*>(sodium_malloc(m_secretSize + 1));
    if (m_secret) {
        std::memcpy(m_secret, utf8.constData(), m_secretSize);
        m_secret[m_secretSize] = 0;
        sodium_mprotect_noaccess(m_secret);
    }
    sodium_memzero(utf8.data(), size_t(utf8.size()));
}

void Connection::dropSecret()
{
    // sodium_free wipes the block before releasing it and lifts the protection itself, so no call
    // to make it writable is needed first.
    if (m_secret)
        sodium_free(m_secret);
    m_secret = nullptr;
    m_secretSize = 0;
}

bool Connection::Open(const ConnectionInfo& info)
{
    pinLocalZone();
    // Closes the old link before it is replaced, so that a transaction open on it is rolled back
    // there.
    Close();
    m_info = info;
    keepSecret(info.password);
    // m_info stays for later openings without the password; Open() takes that from the guarded
    // copy.
    m_info.password = QString();
    m_dialect = Dialect(info.engine);
    m_link = info.engine == Engine::SQLite ? detail::makeSqliteLink() : detail::makeMariaDbLink();
    return Open();
}

// Opens with the data remembered from the last Open(info), which is how Reconnect works; on a
// connection already open it changes nothing but the last error.
bool Connection::Open()
{
    clearError();
    if (isOpen())
        return true;
    if (!m_link) {
        setError(-1, QStringLiteral("La conexión no tiene datos para abrirse."));
        return false;
    }
    detail::Failure failure;
    if (m_secret)
        sodium_mprotect_readonly(m_secret);
    const bool opened = m_link->open(m_info, m_secret ? reinterpret_cast<const char*>(m_secret) : "", failure);
    if (m_secret)
        sodium_mprotect_noaccess(m_secret);
    m_level = 0;
    m_lost = false;
    m_afterCommit.clear();
    if (!opened) {
        fail(failure);
        return false;
    }
    // A new session knows nothing of earlier settings, so the deadline and the lock timeout kept
    // here are given to it again. If the timeout is refused the link is closed, so that a false
    // answer does not leave a connection half set up.
    m_link->setStatementDeadline(m_deadline);
    if (m_lockTimeout > 0 && !m_link->setLockTimeout(m_lockTimeout, failure)) {
        fail(failure);
        m_link->close();
        return false;
    }
    return true;
}

void Connection::Close()
{
    if (m_reading || !m_link)
        return;
    // Sent straight to the link, so the rollback is neither tallied nor shown to the observer, and
    // its failure does not replace the last error. A lost transaction needs none.
    if (m_link->isOpen() && m_level > 0 && !m_lost) {
        detail::Failure ignored;
        m_link->runPlain("ROLLBACK", ignored);
    }
    m_link->close();
    m_level = 0;
    m_lost = false;
    // Work waiting for a commit is dropped, because that commit will not come.
    m_afterCommit.clear();
}

bool Connection::Reconnect()
{
    clearError();
    // The level stays above 0 after a lost transaction too, so the caller has to finish its
    // RollbackTrans calls before reconnecting.
    if (m_level > 0) {
        setError(-1, QStringLiteral("No se puede reconectar con una transacción abierta."));
        return false;
    }
    if (m_reading) {
        setError(-1, ReadingText);
        return false;
    }
    Close();
    return Open();
}

int Connection::State() const
{
    return m_link && m_link->isOpen() ? 1 : 0;
}

bool Connection::setLockTimeout(int seconds)
{
    clearError();
    // Kept even while closed, for the next Open to apply; 0 or a negative number becomes 1 second.
    m_lockTimeout = qMax(1, seconds);
    if (!isOpen())
        return true;
    detail::Failure failure;
    if (!m_link->setLockTimeout(m_lockTimeout, failure)) {
        fail(failure);
        return false;
    }
    return true;
}

void Connection::setStatementDeadline(std::optional<std::chrono::steady_clock::time_point> deadline)
{
    m_deadline = deadline;
    if (m_link)
        m_link->setStatementDeadline(deadline);
}

int Connection::cachedStatements() const
{
    return m_link ? m_link->cachedStatements() : 0;
}

void Connection::clearError()
{
    m_errorText.clear();
    m_errorNumber = 0;
    m_errorKind = ErrorKind::None;
}

void Connection::setError(int number, const QString& text, ErrorKind kind)
{
    m_errorNumber = number;
    m_errorText = text;
    m_errorKind = kind;
}

// Records a failure of the link and then finds out whether it also ended the transaction. A
// failure without a number is stored as -1, so that the number cannot read as success.
void Connection::fail(const detail::Failure& failure)
{
    setError(failure.number != 0 ? failure.number : -1, failure.text, failure.kind);
    if (!m_link || !m_link->isOpen())
        return;
    if (failure.kind == ErrorKind::ConnectionLost) {
        // The link is gone, and with it whatever transaction it had.
        m_link->close();
        if (m_level > 0 && !m_lost)
            loseTransaction(failure.kind);
    } else if (m_level > 0 && !m_lost && !m_link->inTransaction()) {
        // The link is still up but the engine has ended the transaction, as MariaDB does on a
        // deadlock. m_level is left alone, because the callers that opened those levels will still
        // call RollbackTrans for them.
        loseTransaction(failure.kind);
    }
}

void Connection::loseTransaction(ErrorKind why)
{
    // m_lostTo explains refusals while the transaction is lost. m_lastLostTo outlives the rollback
    // and is reset when BeginTrans starts the next outer transaction.
    m_lost = true;
    m_lostTo = why;
    m_lastLostTo = why;
}

// Answers true, with the error set, when no statement may be sent. The closed link is tested
// first, so a transaction lost along with its link is reported as a lost connection.
bool Connection::refuseWhenBusy()
{
    if (!isOpen()) {
        setError(-1, ClosedText, ErrorKind::ConnectionLost);
        return true;
    }
    if (m_reading) {
        setError(-1, ReadingText);
        return true;
    }
    if (m_lost) {
        // Refused for the reason the transaction was lost, so that a caller
        // reading the last error knows the work may be made again.
        setError(-1, LostText, m_lostTo);
        return true;
    }
    return false;
}

// The path of Execute, OpenRecordset and ReadRows. The checks and the binding come before anything
// is sent, so a refusal there leaves the database and the tally untouched.
bool Connection::run(const QString& sql, const QVariantList& values, detail::RowSink* sink, bool reader)
{
    clearError();
    m_recordsAffected = 0;
    if (refuseWhenBusy())
        return false;
    const QByteArray keyword = detail::firstKeyword(sql);
    // A COMMIT sent as plain SQL would end the transaction without m_level knowing, and later
    // savepoints and commits would be sent for the wrong level.
    if (detail::isTransactionControl(keyword)) {
        setError(-1, QStringLiteral("Las transacciones se abren y cierran con BeginTrans, CommitTrans y RollbackTrans."));
        return false;
    }
    const bool schemaChange = detail::isSchemaChange(keyword);
    // MariaDB commits the open transaction by itself on most schema changes, so they are refused
    // inside one. SQLite can undo them, and m_schemaChangesInTransaction lets them through there.
    if (schemaChange && m_level > 0 && !(m_schemaChangesInTransaction && engine() == Engine::SQLite)) {
        setError(-1, QStringLiteral("No se puede cambiar la estructura de la base de datos dentro de una transacción."));
        return false;
    }
    std::vector<detail::BoundValue> bound;
    bound.reserve(size_t(values.size()));
    QString why;
    for (const QVariant& value : values) {
        std::optional<detail::BoundValue> v = detail::toBound(value, &why);
        if (!v) {
            setError(-1, why);
            return false;
        }
        bound.push_back(std::move(*v));
    }
    detail::Outcome outcome;
    detail::Failure failure;
    // While rows are being read, a statement the callback sends on this same connection is refused
    // by refuseWhenBusy. Snapshots leave the flag false.
    m_reading = reader;
    ++m_tally.statements;
    if (!detail::isRead(keyword)) {
        ++m_tally.writes;
        // Outside a transaction a write is a commit of its own; inside one, CommitTrans counts a
        // single commit for all of them when the level reaches 0.
        if (m_level == 0)
            ++m_tally.durableCommits;
    }
    tellObserver(this, sql);
    const bool ok = m_link->run(sql, bound, !schemaChange, sink, outcome, failure);
    m_reading = false;
    if (!ok) {
        fail(failure);
        return false;
    }
    // A statement that worked still answers false if the transaction around it is gone, since its
    // work would not be undone or committed with the rest.
    if (!stillInTransaction())
        return false;
    m_recordsAffected = outcome.affected;
    // A statement that inserted nothing leaves the id of the last insert as it was.
    if (outcome.inserted)
        m_lastInsertId = outcome.insertId;
    return true;
}

// Sends the transaction statements built in this class. It does not look at m_reading or m_lost,
// so its callers have to check them first.
bool Connection::runPlain(const char* sql)
{
    detail::Failure failure;
    ++m_tally.statements;
    tellObserver(this, QString::fromLatin1(sql));
    if (!m_link->runPlain(sql, failure)) {
        fail(failure);
        return false;
    }
    return true;
}

bool Connection::Execute(const QString& sql, const QVariantList& values, qint64* affected)
{
    if (!run(sql, values, nullptr, false))
        return false;
    if (affected)
        *affected = m_recordsAffected;
    return true;
}

std::optional<Recordset> Connection::OpenRecordset(const QString& sql, const QVariantList& values)
{
    SnapshotSink sink;
    if (!run(sql, values, &sink, false))
        return std::nullopt;
    return sink.take();
}

// Answers nullopt both for a failure and for a result without rows; after the latter the last
// error is clear, which tells them apart. A SQL NULL comes back as a null QVariant inside the
// optional.
std::optional<QVariant> Connection::scalar(const QString& sql, const QVariantList& values)
{
    auto rs = OpenRecordset(sql, values);
    if (!rs || !rs->hasRow() || rs->FieldCount() == 0)
        return std::nullopt;
    return rs->value(0);
}

bool Connection::ReadRows(const QString& sql, const QVariantList& values, const std::function<bool(const Row&)>& onRow)
{
    ReaderSink sink(onRow);
    const bool ok = run(sql, values, &sink, true);
    // Comes after run has returned, when the connection is free again, so whoever catches the
    // exception can go on using it.
    sink.rethrow();
    return ok;
}

bool Connection::InsertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    clearError();
    if (refuseWhenBusy())
        return false;
    // Names are written into the SQL itself and cannot be bound as values, hence the strict check.
    // An empty column list has to stop here too: the code below divides by the number of columns.
    bool plain = isPlainIdentifier(table) && !columns.isEmpty();
    for (const QString& c : columns)
        plain = plain && isPlainIdentifier(c);
    if (!plain) {
        setError(-1, QStringLiteral("Los nombres de la tabla y sus columnas no son válidos."));
        return false;
    }
    // All rows are measured before the first is sent, so a short row near the end does not show up
    // after earlier ones were inserted.
    for (const QVariantList& row : rows) {
        if (row.size() != columns.size()) {
            setError(-1, detail::countMismatchText(columns.size(), row.size()));
            return false;
        }
    }
    if (rows.isEmpty())
        return true;

    QStringList quoted;
    for (const QString& c : columns)
        quoted << m_dialect.quoteIdentifier(c);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                             .arg(m_dialect.quoteIdentifier(table), quoted.join(QStringLiteral(", ")));
    // Three columns give "(?, ?, ?)".
    const QString tuple = QLatin1Char('(') + QStringLiteral("?, ").repeated(columns.size() - 1) + QStringLiteral("?)");
    // Rows per statement: within the engine's placeholder limit and a
    // quarter of its size limit, at most 500.
    const qsizetype perStatement = qBound(qsizetype(1), qsizetype(m_link->placeholderLimit()) / columns.size(),
                                          qsizetype(500));
    const qint64 sizeBudget = m_link->sizeLimit() / 4;
    // Estimates high, without encoding anything: a UTF-16 unit takes at most 3 bytes in UTF-8. A
    // row with a text of 10 characters and a number counts 30 + 16, plus 16 for the row, 62 in
    // all.
    const auto rowSize = [](const QVariantList& row) {
        qint64 size = 0;
        for (const QVariant& v : row) {
            if (v.metaType().id() == QMetaType::QString)
                size += v.toString().size() * 3;
            else if (v.metaType().id() == QMetaType::QByteArray)
                size += v.toByteArray().size();
            else
                size += 16;
        }
        return size + 16;
    };

    // Rows that go in one statement need no savepoint: a statement that
    // fails leaves none of its rows on either engine.
    qint64 total = 0;
    for (const QVariantList& row : rows)
        total += rowSize(row);
    // Several statements need the guard, or a failure in the second would leave the rows of the
    // first in the table.
    std::optional<Transaction> tx;
    if (rows.size() > perStatement || total > sizeBudget) {
        tx.emplace(*this);
        if (!tx->ok())
            return false;
    }
    QVariantList values;
    qsizetype count = 0;
    qint64 size = 0;
    const auto flush = [&]() {
        QString sql = head;
        sql.reserve(head.size() + count * (tuple.size() + 2));
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                sql += QStringLiteral(", ");
            sql += tuple;
        }
        const bool ok = Execute(sql, values);
        values.clear();
        count = 0;
        size = 0;
        return ok;
    };
    for (const QVariantList& row : rows) {
        const qint64 s = rowSize(row);
        // Sends what is gathered before adding a row that no longer fits. With 500 rows per
        // statement, 1200 short rows go as 500, 500 and, after the loop, 200. The test of count
        // lets a row larger than the whole budget go alone instead of sending an empty statement.
        if (count > 0 && (count == perStatement || size + s > sizeBudget) && !flush())
            return false;
        values += row;
        size += s;
        ++count;
    }
    // At least one row is waiting here, since an empty list returned earlier and the loop adds its
    // row after flushing.
    if (!flush())
        return false;
    return !tx || tx->commit();
}

// Answers the new level, 1 for the outermost, or 0 when it failed. Inner levels are savepoints
// named after their level, so the second is sp_level_2.
int Connection::BeginTrans()
{
    clearError();
    // A new outer transaction: the loss of the one before no longer counts.
    if (m_level == 0)
        m_lastLostTo = ErrorKind::None;
    if (refuseWhenBusy())
        return 0;
    QByteArray sql;
    // IMMEDIATE takes SQLite's write lock at the start, so a busy database is reported here and
    // not at the first write.
    if (m_level == 0)
        sql = m_info.engine == Engine::SQLite ? "BEGIN IMMEDIATE" : "START TRANSACTION";
    else
        sql = "SAVEPOINT sp_level_" + QByteArray::number(m_level + 1);
    if (!runPlain(sql.constData()) || !stillInTransaction())
        return 0;
    // Raised after the engine has accepted, so a failed begin calls for no RollbackTrans.
    return ++m_level;
}

bool Connection::stillInTransaction()
{
    // A cluster node that rolled the transaction back under us (another
    // node's commit conflicted with it) may take a savepoint, or a
    // statement, as one of its own and go on without a transaction: what
    // followed would be committed piece by piece. Each answer inside a
    // transaction must say the transaction is still open; when it does not,
    // the transaction is lost, as by a deadlock.
    if (m_level <= 0 || m_lost || m_link->answeredInTransaction())
        return true;
    setError(-1, QStringLiteral("El servidor deshizo la transacción por un conflicto con otra terminal."),
             ErrorKind::DeadlockOrBusy);
    // The level is kept and m_lost set, so the callers above still unwind with RollbackTrans,
    // which then sends nothing.
    loseTransaction(ErrorKind::DeadlockOrBusy);
    return false;
}

bool Connection::CommitTrans()
{
    clearError();
    if (m_level <= 0) {
        setError(-1, QStringLiteral("No hay una transacción abierta."));
        return false;
    }
    if (refuseWhenBusy())
        return false;
    const QByteArray sql = m_level == 1 ? QByteArray("COMMIT") : "RELEASE SAVEPOINT sp_level_" + QByteArray::number(m_level);
    // After a COMMIT the transaction is rightly over, so the check is made for savepoints alone.
    // On failure the level stays, and the caller still owes a RollbackTrans.
    if (!runPlain(sql.constData()) || (m_level > 1 && !stillInTransaction()))
        return false;
    --m_level;
    if (m_level == 0)
        ++m_tally.durableCommits;
    if (m_level > 0) {
        // A released savepoint hands its work to the level around it.
        for (auto& item : m_afterCommit)
            item.first = qMin(item.first, m_level);
        return true;
    }
    // Taken out first: the work may open transactions of its own.
    const auto work = std::exchange(m_afterCommit, {});
    // Runs in the order it was queued, with the level already at 0, so an afterCommit called from
    // inside runs its work at once.
    for (const auto& item : work)
        item.second();
    return true;
}

void Connection::afterCommit(std::function<void()> work)
{
    if (!work)
        return;
    if (m_level == 0) {
        work();
        return;
    }
    // Tagged with the level it was queued at, so that rolling back that level, or one around it,
    // discards it.
    m_afterCommit.append({m_level, std::move(work)});
}

bool Connection::RollbackTrans()
{
    // A rollback that works keeps the error of the failure that led to it,
    // so that a caller (or a guard's destructor) rolling back does not wipe
    // the reason.
    if (m_level <= 0) {
        setError(-1, QStringLiteral("No hay una transacción abierta."));
        return false;
    }
    if (m_reading) {
        setError(-1, ReadingText);
        return false;
    }
    bool ok = true;
    // For a lost transaction or a closed link nothing is sent and the answer is true, because the
    // engine has already undone the work.
    if (!m_lost && isOpen()) {
        if (m_level == 1) {
            ok = runPlain("ROLLBACK");
        } else {
            const QByteArray name = "sp_level_" + QByteArray::number(m_level);
            // ROLLBACK TO undoes the work but leaves the savepoint standing; releasing it removes
            // it, so the engine's nesting again matches m_level.
            ok = runPlain(("ROLLBACK TO SAVEPOINT " + name).constData())
                && runPlain(("RELEASE SAVEPOINT " + name).constData()) && stillInTransaction();
        }
    }
    // The level goes down whatever the engine answered: a transaction the
    // engine already ended has nothing left to undo.
    m_afterCommit.removeIf([this](const auto& entry) { return entry.first >= m_level; });
    --m_level;
    // Cleared at the outermost level alone: with a transaction lost at level 2, the first rollback
    // goes to 1 and statements are still refused, and the second goes to 0 and frees the
    // connection.
    if (m_level == 0)
        m_lost = false;
    return ok;
}

} // namespace db
