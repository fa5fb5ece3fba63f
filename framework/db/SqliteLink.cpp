/*
 * Runs SQL text against an SQLite database through the engine-neutral Link interface and turns
 * result rows into typed cells. A run takes its statement from the cache or prepares it, binds the
 * values, steps through the rows and hands each one to the caller's sink, then resets the
 * statement for its next use. How a cell is read depends on the declared type of its column, while
 * a computed column goes by what the engine holds. The connection must be opened before anything
 * runs on it, and errors leave as a failure with a kind, a number and a text.
 */
#include "framework/db/Link.h"

#include "framework/core/Vb.h"
#include "framework/db/SqliteFunctions.h"

#include <sqlite3.h>

#include <cmath>

namespace db::detail {
namespace {

// How one result column is read: the kind picks the branch in addValue, the type is the code
// callers see. The defaults stand for a computed column, whose code execute takes from the first
// row.
struct Column
{
    ColumnKind kind = ColumnKind::Expression;
    int type = adVariant;
};

// The declared type of a table column decides its values and type code.
Column declaredColumn(const char* declared)
{
    // SQLite gives no declared type for an expression, so the column keeps the defaults.
    if (!declared)
        return {};
    const QByteArray t = QByteArray(declared).toUpper().trimmed();
    // TINYINT(1) must match in full here, before the TINYINT prefix below: "tinyint(1)" becomes a
    // Boolean, "TINYINT(4)" an integer.
    if (t == "BOOLEAN" || t == "BOOL" || t == "TINYINT(1)")
        return {ColumnKind::Boolean, adBoolean};
    if (t.startsWith("SMALLINT"))
        return {ColumnKind::Integer, adSmallInt};
    if (t.startsWith("BIGINT"))
        return {ColumnKind::Integer, adBigInt};
    if (t.startsWith("INT") || t.startsWith("TINYINT") || t.startsWith("MEDIUMINT"))
        return {ColumnKind::Integer, adInteger};
    if (t.startsWith("DOUBLE") || t.startsWith("REAL") || t.startsWith("FLOAT"))
        return {ColumnKind::Double, adDouble};
    if (t.startsWith("DECIMAL") || t.startsWith("NUMERIC"))
        return {ColumnKind::Money, adCurrency};
    if (t.startsWith("VARCHAR") || t.startsWith("CHAR") || t.startsWith("NVARCHAR"))
        return {ColumnKind::Text, adVarWChar};
    if (t.startsWith("TEXT") || t.startsWith("LONGTEXT") || t.startsWith("CLOB"))
        return {ColumnKind::Text, adLongVarWChar};
    if (t.startsWith("DATETIME") || t.startsWith("TIMESTAMP"))
        return {ColumnKind::DateTime, adDBTimeStamp};
    // An exact match, unlike the prefixes around it; DATETIME has already been taken above.
    if (t == "DATE")
        return {ColumnKind::Date, adDate};
    if (t.startsWith("BLOB") || t.startsWith("LONGBLOB"))
        return {ColumnKind::Bytes, adLongVarBinary};
    // A type not listed, such as TIME, is read like an expression, by what each value holds.
    return {};
}

// The text is asked for before its size: sqlite3_column_text may convert the value, and only then
// does sqlite3_column_bytes give the length of that UTF-8 text. The pointer belongs to SQLite and
// holds only until the next step, reset or conversion of this column.
const char* columnText(sqlite3_stmt* s, int i, int* size)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    *size = sqlite3_column_bytes(s, i);
    return text;
}

void addText(CellStore& cells, sqlite3_stmt* s, int i)
{
    int size = 0;
    const char* text = columnText(s, i, &size);
    cells.addText(text ? text : "", size);
}

// SQLite returns a null pointer for a blob of no length. It is stored as empty bytes, so it stays
// distinct from SQL NULL, which addValue handles before it gets here.
void addBytes(CellStore& cells, sqlite3_stmt* s, int i)
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, i));
    cells.addBytes(data ? data : "", sqlite3_column_bytes(s, i));
}

// A date-time text in another shape than the stored one: with a zone
// (turned into local time), or kept as the text.
QVariant dateTimeFromText(sqlite3_stmt* s, int i)
{
    int size = 0;
    const char* text = columnText(s, i, &size);
    QDateTime dt = parseDateTime(text, size);
    if (dt.isValid())
        return dt;
    const QString whole = QString::fromUtf8(text, size);
    dt = QDateTime::fromString(whole, Qt::ISODate);
    if (dt.isValid())
        return dt.toLocalTime();
    return whole;
}

// An expression's value by what the engine holds; its type code in `type`.
void addExpression(CellStore& cells, sqlite3_stmt* s, int i, int storage, int* type)
{
    switch (storage) {
    case SQLITE_INTEGER:
        *type = adBigInt;
        cells.addInteger(sqlite3_column_int64(s, i));
        return;
    case SQLITE_FLOAT:
        *type = adDouble;
        cells.addDouble(sqlite3_column_double(s, i));
        return;
    case SQLITE_BLOB:
        *type = adLongVarBinary;
        addBytes(cells, s, i);
        return;
    // Text lands here, since addValue has already dealt with NULL. Any computed text with the
    // exact shape of a date is turned into one, whatever expression made it; a VARCHAR column
    // never comes this way and keeps its text.
    default: {
        // A date-time computed by SQL (NOW(), MAX(Fecha)) is text on SQLite;
        // MariaDB gives a date-time, so the same shape becomes one here.
        int size = 0;
        const char* text = columnText(s, i, &size);
        QDate date;
        QTime time;
        if (size == 10 && parseDate(text, size, &date)) {
            *type = adDate;
            cells.addDate(date);
            return;
        }
        if (size == 19 && parseDateTime(text, size, &date, &time)) {
            *type = adDBTimeStamp;
            cells.addDateTime(date, time);
            return;
        }
        *type = adVarWChar;
        cells.addText(text ? text : "", size);
        return;
    }
    }
}

// An amount stored as a double by bindMoney comes back exactly; any other
// double (SQL arithmetic) is read to 15 significant digits.
Currency moneyFromDouble(double d)
{
    // With four decimals, 12.5 scales to 125000, and 125000 / 10000 gives 12.5 again, so the raw
    // amount is taken as exact. The sum 0.1 + 0.2 rounds to 3000, but 0.3 is not the same double,
    // so it goes to fromDouble. The bound of 9.0e18 keeps llround within 64 bits.
    const double scaled = d * Currency::Scale;
    if (std::fabs(scaled) < 9.0e18) {
        const qint64 raw = std::llround(scaled);
        if (static_cast<double>(raw) / Currency::Scale == d)
            return Currency::fromRaw(raw);
    }
    return Currency::fromDouble(d);
}

// Adds a column's value to the row's cells, as its declared kind says.
void addValue(CellStore& cells, sqlite3_stmt* s, int i, ColumnKind kind, int* expressionType)
{
    // SQLite types each value, not each column, so a column may hold a storage class other than
    // the declared one. The storage is read first, before a text read can convert the value.
    const int storage = sqlite3_column_type(s, i);
    if (storage == SQLITE_NULL) {
        cells.addNull();
        return;
    }
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (kind) {
    case ColumnKind::Integer:
        // A fraction in an integer column is rounded, halves away from zero: 2.5 becomes 3 and
        // -2.5 becomes -3. Text is kept as text rather than forced to a number.
        if (storage == SQLITE_INTEGER)
            cells.addInteger(sqlite3_column_int64(s, i));
        else if (storage == SQLITE_FLOAT)
            cells.addInteger(std::llround(sqlite3_column_double(s, i)));
        else
            addText(cells, s, i);
        return;
    case ColumnKind::Boolean:
        if (number)
            cells.addBool(sqlite3_column_double(s, i) != 0);
        else
            addText(cells, s, i);
        return;
    case ColumnKind::Double:
        if (number)
            cells.addDouble(sqlite3_column_double(s, i));
        else
            addText(cells, s, i);
        return;
    case ColumnKind::Money: {
        // The three shapes written by bindMoney come back here: whole amounts as integers, other
        // amounts as doubles, and the largest ones as decimal text in a blob, which columnText
        // reads like any text.
        if (storage == SQLITE_INTEGER) {
            cells.addMoney(Currency::fromUnits(sqlite3_column_int64(s, i)));
            return;
        }
        if (storage == SQLITE_FLOAT) {
            cells.addMoney(moneyFromDouble(sqlite3_column_double(s, i)));
            return;
        }
        int size = 0;
        const char* data = columnText(s, i, &size);
        cells.addAmountText(QString::fromUtf8(data, size));
        return;
    }
    case ColumnKind::Text:
        addText(cells, s, i);
        return;
    case ColumnKind::Bytes:
        addBytes(cells, s, i);
        return;
    case ColumnKind::DateTime:
    case ColumnKind::Date: {
        // A number or blob in a date column is passed on as it is. The type set through
        // expressionType is then ignored, because execute uses it only for expression columns, so
        // the column keeps its declared code.
        if (storage != SQLITE_TEXT) {
            addExpression(cells, s, i, storage, expressionType);
            return;
        }
        // The stored shape first, straight into the cell.
        int size = 0;
        const char* text = columnText(s, i, &size);
        QDate date;
        QTime time;
        // The lengths are those that bind writes: 19 characters as in "2024-03-05 10:20:30", 10 as
        // in "2024-03-05". Other lengths take the slower route below.
        if (kind == ColumnKind::DateTime && size == 19 && parseDateTime(text, size, &date, &time)) {
            cells.addDateTime(date, time);
            return;
        }
        if (kind == ColumnKind::Date && size == 10 && parseDate(text, size, &date)) {
            cells.addDate(date);
            return;
        }
        QVariant v = dateTimeFromText(s, i);
        // A date column holding a time keeps only the day. The cut comes after any change to local
        // time, so the day is the local one; text that could not be read as a date stays text.
        if (kind == ColumnKind::Date && v.metaType().id() == QMetaType::QDateTime)
            v = v.toDateTime().date();
        cells.addVariant(std::move(v));
        return;
    }
    case ColumnKind::Expression:
    case ColumnKind::Null:
        break;
    }
    addExpression(cells, s, i, storage, expressionType);
}

// Takes an extended result code. The constraint kinds can be told apart only by the full code, so
// they are matched before the code is reduced.
ErrorKind kindOf(int extended)
{
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrorKind::DuplicateKey;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return ErrorKind::ForeignKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErrorKind::NotNull;
    case SQLITE_CONSTRAINT_CHECK: // the schema's limits on sizes and ranges
        return ErrorKind::TooLongOrOutOfRange;
    default:
        break;
    }
    // The low byte is the primary code, which covers a whole family: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (extended & 0xff) {
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return ErrorKind::TooLongOrOutOfRange;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::DeadlockOrBusy;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        return ErrorKind::ConnectionLost;
    default:
        return ErrorKind::Other;
    }
}

// A prepared statement with what is known of its columns, kept together so that a cached statement
// need not be described again. It is owned by the cache or, when not cached, by run, and is freed
// through release.
struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    std::vector<Column> columns;
    std::shared_ptr<const ColumnSet> columnSet; // the last one given out
};

void release(Statement* s)
{
    sqlite3_finalize(s->stmt);
    delete s;
}

// A savepoint keeps the pages it changes in a statement journal. Spilled to
// a temporary file (past 64 KiB by default), every page a save inside a
// transaction touches costs a write to that file; kept in memory it costs
// no more than the pages the transaction changes anyway. Set once, before
// the library's first use.
void configureLibrary()
{
    static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1) == SQLITE_OK;
    }();
    (void)configured;
}

// One SQLite connection and its cached statements. The progress handler is given this object's
// address, so the object must stay in place while the connection is open.
class SqliteLink final : public Link
{
public:
    SqliteLink() : m_cache(release) {}
    ~SqliteLink() override { close(); }

    bool open(const ConnectionInfo& info, const char*, Failure& failure) override
    {
        close();
        // Must come before sqlite3_open_v2, which initialises the library; after that
        // sqlite3_config refuses the setting.
        configureLibrary();
        const QByteArray file = info.file.toUtf8();
        const int rc = sqlite3_open_v2(file.constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually gives a handle even when opening fails, and the error is read from
            // it, so this comes before close() frees it.
            failure = failureFrom(m_db ? sqlite3_extended_errcode(m_db) : rc);
            close();
            return false;
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 10000);
        setStatementDeadline(m_deadline);
        // SQLite keeps foreign key enforcement per connection, so it has to be switched on at each
        // open.
        if (!runPlain("PRAGMA foreign_keys = ON", failure) || !runPlain("PRAGMA journal_mode = WAL", failure)) {
            close();
            return false;
        }
        if (!registerMySqlFunctions(m_db)) {
            failure = layerFailure(QStringLiteral("No se pudieron registrar las funciones SQL de la conexión."));
            close();
            return false;
        }
        return true;
    }

    void close() override
    {
        // The statements go before the handle: sqlite3_close_v2 keeps a connection alive in the
        // background while any of its statements is not finalized. With no handle this does no
        // harm, so open and the destructor may call it at any time.
        m_cache.clear();
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    bool isOpen() const override { return m_db != nullptr; }

    bool runPlain(const char* sql, Failure& failure) override
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            failure = failureFrom(sqlite3_extended_errcode(m_db));
            return false;
        }
        return true;
    }

    // Autocommit is off from BEGIN to COMMIT or ROLLBACK. Asking the library rather than keeping a
    // flag also catches the rollbacks SQLite makes by itself after some errors.
    bool inTransaction() override { return m_db && !sqlite3_get_autocommit(m_db); }
    bool answeredInTransaction() const override { return m_db && !sqlite3_get_autocommit(m_db); }

    bool setLockTimeout(int seconds, Failure&) override
    {
        // Replaces the ten seconds set by open; SQLite counts in milliseconds.
        sqlite3_busy_timeout(m_db, seconds * 1000);
        return true;
    }

    void setStatementDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) override
    {
        m_deadline = deadline;
        // The handler runs inside sqlite3_step, which is how a long statement can be stopped.
        // Passing zero and a null handler removes it when there is no deadline.
        if (m_db)
            sqlite3_progress_handler(m_db, deadline ? 1000 : 0, deadline ? &SqliteLink::pastDeadline : nullptr, this);
    }

    // A limit of -1 changes nothing and only returns the current value.
    int placeholderLimit() const override { return sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1); }
    qint64 sizeLimit() const override { return sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1); }
    int cachedStatements() const override { return m_cache.size(); }

    // Without a sink the rows are dropped; with one, a statement that has no columns is refused.
    // On false the reason is in failure.
    bool run(const QString& sql, const std::vector<BoundValue>& values, bool cache, RowSink* sink,
             Outcome& outcome, Failure& failure) override
    {
        Statement* statement = cache ? m_cache.find(sql) : nullptr;
        const bool cached = statement != nullptr;
        if (!statement) {
            statement = prepare(sql, cache, failure);
            if (!statement)
                return false;
        }
        const bool ok = execute(*statement, values, sink, outcome, failure);
        // Needed after success, failure and an early stop alike: it ends the read and makes the
        // statement ready to be bound again. Text and blob bindings still point into values
        // afterwards, which is harmless because execute binds every parameter anew before
        // stepping.
        sqlite3_reset(statement->stmt);
        if (!cached) {
            // A new statement is cached even if this execution failed, since it did compile. From
            // then on the cache owns it and it must not be released here.
            if (cache)
                m_cache.insert(sql, statement);
            else
                release(statement);
        }
        return ok;
    }

private:
    // Called every thousand steps of a running statement while a deadline
    // is set: non-zero interrupts it.
    static int pastDeadline(void* link)
    {
        const auto& deadline = static_cast<SqliteLink*>(link)->m_deadline;
        return deadline && std::chrono::steady_clock::now() >= *deadline ? 1 : 0;
    }

    Failure failureFrom(int code) const
    {
        Failure f;
        f.number = code;
        f.kind = kindOf(code);
        // sqlite3_errmsg describes the latest call on the connection, so failureFrom has to be
        // called before anything else uses the handle.
        f.text = (code & 0xff) == SQLITE_INTERRUPT ? interruptedText()
                                                    : QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
        // A reference declared ON DELETE RESTRICT is enforced by an action
        // that fails as a trigger would, with the foreign key's own text.
        if (code == SQLITE_CONSTRAINT_TRIGGER && f.text == QLatin1String("FOREIGN KEY constraint failed"))
            f.kind = ErrorKind::ForeignKey;
        return f;
    }

    Statement* prepare(const QString& sql, bool persistent, Failure& failure)
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0,
                               &stmt, &tail) != SQLITE_OK) {
            failure = failureFrom(sqlite3_extended_errcode(m_db));
            return nullptr;
        }
        // Text with nothing but blanks or comments compiles without error and gives no statement.
        if (!stmt) {
            failure = layerFailure(QStringLiteral("La instrucción está vacía."));
            return nullptr;
        }
        // Whatever follows the statement may only be blanks, semicolons and
        // comments: one call, one statement.
        const char* end = text.constData() + text.size();
        // Each pass compiles what is left. After "DELETE FROM t; -- done" the rest gives no
        // statement and the loop ends; after "SELECT 1; SELECT 2" it gives a second one and the
        // whole call is refused before either has run. A rest that does not compile is refused
        // too.
        while (tail && tail < end) {
            sqlite3_stmt* next = nullptr;
            const char* after = nullptr;
            const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &next, &after);
            if (rc != SQLITE_OK || next) {
                sqlite3_finalize(next);
                sqlite3_finalize(stmt);
                failure = layerFailure(twoStatementsText());
                return nullptr;
            }
            if (after == tail)
                break;
            tail = after;
        }
        auto* statement = new Statement;
        statement->stmt = stmt;
        return statement;
    }

    // Parameter positions count from 1. Text and bytes are bound in place, so the values must
    // outlive the stepping. Dates are formatted into local arrays that end with this call, so
    // SQLite has to copy them; these arrays have no terminator, hence the explicit lengths.
    static bool bind(sqlite3_stmt* s, int i, const BoundValue& v)
    {
        switch (v.kind) {
        case BoundValue::Null:
            return sqlite3_bind_null(s, i) == SQLITE_OK;
        case BoundValue::Integer:
            return sqlite3_bind_int64(s, i, v.integer) == SQLITE_OK;
        case BoundValue::Double:
            return sqlite3_bind_double(s, i, v.real) == SQLITE_OK;
        case BoundValue::Money:
            return bindMoney(s, i, v.money);
        case BoundValue::Text:
            return sqlite3_bind_text(s, i, v.data.constData(), int(v.data.size()), SQLITE_STATIC) == SQLITE_OK;
        case BoundValue::Bytes:
            return sqlite3_bind_blob(s, i, v.data.constData(), int(v.data.size()), SQLITE_STATIC) == SQLITE_OK;
        case BoundValue::Date: {
            char text[10];
            formatDate(QDate(v.year, v.month, v.day), text);
            return sqlite3_bind_text(s, i, text, 10, SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case BoundValue::DateTime: {
            char text[19];
            formatDateTime(QDate(v.year, v.month, v.day), QTime(v.hour, v.minute, v.second), text);
            return sqlite3_bind_text(s, i, text, 19, SQLITE_TRANSIENT) == SQLITE_OK;
        }
        }
        return false;
    }

    // Money goes in as the number SQL computes with where that number is the
    // amount exactly: a whole amount as an integer, any other amount as the
    // double that reads back as the same four decimals. Only amounts beyond
    // that (hundreds of billions with a fraction) are kept as their exact
    // decimal text in a blob, which the column's numeric affinity leaves alone.
    static bool bindMoney(sqlite3_stmt* s, int i, Currency amount)
    {
        // With four decimals, 300 has the raw value 3000000, which leaves no remainder, and is
        // bound as the integer 300. An amount of 12.50 leaves 5000 and is bound as the double
        // 12.5, which scales back to 125000.
        if (amount.raw() % Currency::Scale == 0)
            return sqlite3_bind_int64(s, i, amount.raw() / Currency::Scale) == SQLITE_OK;
        const double d = amount.toDouble();
        if (std::llround(d * Currency::Scale) == amount.raw())
            return sqlite3_bind_double(s, i, d) == SQLITE_OK;
        const QByteArray text = amount.toString().toLatin1();
        return sqlite3_bind_blob(s, i, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }

    void describe(Statement& statement)
    {
        sqlite3_stmt* s = statement.stmt;
        const int count = sqlite3_column_count(s);
        // The columns are worked out once per statement and kept while their count stays the same.
        // Otherwise the old column set is dropped too, so that columnSet builds a new one.
        if (int(statement.columns.size()) == count && statement.columnSet)
            return;
        statement.columns.clear();
        for (int i = 0; i < count; ++i)
            statement.columns.push_back(declaredColumn(sqlite3_column_decltype(s, i)));
        statement.columnSet.reset();
    }

    // The columns as this execution gives them: declared types, and for
    // expressions the type of the first row's value.
    std::shared_ptr<const ColumnSet> columnSet(Statement& statement, const QList<int>& types)
    {
        // Repeated runs share one set as long as the types agree. If an expression gives an
        // integer in one run and a double in the next, a new set is made, and holders of the old
        // one keep it through their shared pointer.
        if (statement.columnSet && statement.columnSet->types() == types)
            return statement.columnSet;
        QStringList names;
        for (int i = 0; i < int(types.size()); ++i)
            names << QString::fromUtf8(sqlite3_column_name(statement.stmt, i));
        statement.columnSet = std::make_shared<ColumnSet>(names, types);
        return statement.columnSet;
    }

    bool execute(Statement& statement, const std::vector<BoundValue>& values, RowSink* sink, Outcome& outcome,
                 Failure& failure)
    {
        sqlite3_stmt* s = statement.stmt;
        const int expected = sqlite3_bind_parameter_count(s);
        // SQLite would read an unbound parameter as NULL, or on a cached statement as its previous
        // value, so the counts must agree before anything is bound.
        if (expected != int(values.size())) {
            failure = layerFailure(countMismatchText(expected, qsizetype(values.size())));
            return false;
        }
        const int columnCount = sqlite3_column_count(s);
        if (sink && columnCount == 0) {
            // Refused before the first step, so the statement has had no effect and can be run
            // again without a sink. RecordsetObject::Open recognises this case by the exact text,
            // so the two must stay the same.
            failure = layerFailure(QStringLiteral("La instrucción no devuelve filas."));
            return false;
        }
        for (int i = 0; i < expected; ++i) {
            if (!bind(s, i + 1, values[size_t(i)])) {
                failure = failureFrom(sqlite3_extended_errcode(m_db));
                return false;
            }
        }
        describe(statement);
        // Kept for comparison after the run, because SQLite reports the last inserted rowid of the
        // connection, not of the statement.
        const sqlite3_int64 rowidBefore = sqlite3_last_insert_rowid(m_db);
        bool first = true;
        QList<int> types(columnCount, adVariant);
        for (int i = 0; i < columnCount; ++i)
            types[i] = statement.columns[size_t(i)].type;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Rows nobody wants are still stepped through, so the statement runs to its end.
            if (!sink)
                continue;
            CellStore& cells = sink->cells();
            for (int i = 0; i < columnCount; ++i) {
                int type = adVariant;
                addValue(cells, s, i, statement.columns[size_t(i)].kind, &type);
                // Only the first row sets the type of an expression; if its value is NULL, the
                // code stays adVariant even when later rows hold numbers.
                if (first && statement.columns[size_t(i)].kind == ColumnKind::Expression)
                    types[i] = type;
            }
            // begin comes after the first row's cells are filled, since the expression types are
            // known only then, but before that row is reported as done.
            if (first) {
                sink->begin(columnSet(statement, types));
                first = false;
            }
            // The sink wants no more rows. This counts as success, outcome is left untouched, and
            // run resets the statement.
            if (!sink->rowDone())
                return true;
        }
        if (rc != SQLITE_DONE) {
            failure = failureFrom(sqlite3_extended_errcode(m_db));
            return false;
        }
        // With no rows, begin has not been called yet; the sink still gets the columns, with
        // expressions as adVariant.
        if (sink && first)
            sink->begin(columnSet(statement, types));
        // The second test covers statements that both write and return rows, such as INSERT with
        // RETURNING. After an UPDATE the rowid is normally unchanged, so inserted is false, while
        // insertId still carries the connection's earlier rowid.
        if (columnCount == 0 || !sqlite3_stmt_readonly(s)) {
            outcome.affected = sqlite3_changes64(m_db);
            const sqlite3_int64 rowid = sqlite3_last_insert_rowid(m_db);
            outcome.inserted = rowid != rowidBefore;
            outcome.insertId = rowid;
        }
        return true;
    }

    // Null while the link is closed.
    sqlite3* m_db = nullptr;
    StatementCache<Statement> m_cache;
    // Outlives close, so that open can apply it again.
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
};

} // namespace

std::unique_ptr<Link> makeSqliteLink()
{
    return std::make_unique<SqliteLink>();
}

} // namespace db::detail
