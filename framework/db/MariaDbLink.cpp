/*
 * Talks to a MariaDB server through the C client library and gives the database layer its prepared
 * statements, typed row values and portable error kinds. run() finds or prepares a statement,
 * execute() checks and binds the values and sends it, and fetch() passes the rows one by one to
 * the caller's sink. Column buffers are chosen from what the server reports about the result and
 * stay with the statement for reuse. Cached statements belong to the open handle, so closing the
 * link drops them first. open() must succeed before a statement can run, since it sets the
 * session's rules and reads the server's packet limit.
 */
#include "framework/db/Link.h"


#include <mysql.h>

#include <cstring>

namespace db::detail {
namespace {

// Strict, so that a value that does not fit is refused as on SQLite; never
// NO_BACKSLASH_ESCAPES or ANSI_QUOTES (values are bound, but the suite's own
// statements quote names with backquotes).
//
// READ COMMITTED: each statement sees what other tills committed before it
// ran. Under the server's default (REPEATABLE READ) a transaction keeps
// reading the snapshot of its first read, so work that takes a sale's lock
// and then reads its orders (a batch charging one sale after another, a
// charge, a split) would miss what another till added meanwhile.
constexpr const char* SessionSetUp =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,"
    "NO_ENGINE_SUBSTITUTION', collation_connection = 'utf8mb4_general_ci', autocommit = 1, "
    "tx_isolation = 'READ-COMMITTED'";

// Numbers from the server and from the client library itself (such as 2002 or 2013) go through the
// same switch. One that is not listed becomes Other; failure() still carries its number and text,
// so nothing is lost for the caller.
ErrorKind kindOf(unsigned number)
{
    switch (number) {
    case 1022: case 1062: case 1586:
        return ErrorKind::DuplicateKey;
    case 1216: case 1217: case 1451: case 1452:
        return ErrorKind::ForeignKey;
    case 1048: case 1364:
        return ErrorKind::NotNull;
    case 1264: case 1265: case 1292: case 1366: case 1367: case 1406: case 1690: case 3819: case 4025:
        return ErrorKind::TooLongOrOutOfRange;
    // 1305: the layer names and keeps its savepoints itself, so the server
    // forgets one only when it rolled the whole transaction back under us,
    // as a cluster node does to a transaction that another node's commit
    // conflicted with (it then answers the next savepoint statement so).
    case 1205: case 1213: case 1305:
        return ErrorKind::DeadlockOrBusy;
    // 1047: a node of a cluster that is not ready for work (still joining,
    // catching up, or cut off from the others) refuses every statement; the
    // link is as good as lost, and a fresh one reaches a node that is ready.
    case 1047: case 1053: case 1927: case 2002: case 2003: case 2005: case 2006: case 2013: case 2055: case 4031:
        return ErrorKind::ConnectionLost;
    default:
        return ErrorKind::Other;
    }
}

// Copies the text at once, because the library's error buffer lives in the handle and is
// overwritten by later calls or freed on close. Callers therefore build the Failure before they
// close anything.
Failure failure(unsigned number, const char* text)
{
    Failure f;
    f.number = int(number);
    f.kind = kindOf(number);
    f.text = QString::fromUtf8(text);
    return f;
}

// The form in which the library delivers a value, apart from the ColumnKind it ends up as. A
// DECIMAL, for instance, arrives as Text and then becomes Money, Integer or Double.
enum class Buffer { Integer, Double, Time, Text };

// Landing place for one column of the current row; each fetch overwrites it. The MYSQL_BIND
// entries point at these members, so the vector that holds them must not be resized without
// binding again.
struct ResultColumn
{
    ColumnKind kind = ColumnKind::Text;
    Buffer buffer = Buffer::Text;
    qint64 integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    QByteArray data;
    // True length of the value as the server sent it. It can exceed data.size() when the buffer
    // was too small, and is usually below it, so it and not data.size() says how many bytes belong
    // to the value.
    unsigned long length = 0;
    my_bool isNull = 0;
    // Set by the library when the value did not fit its buffer; fetchWhole() looks at it to find
    // the texts to read again.
    my_bool error = 0;
    bool isUnsigned = false;
};

// The properties that decide a column's kind and buffer. They are compared between executions to
// see whether the buffers of a reused statement still suit the result.
struct Signature
{
    enum_field_types type;
    unsigned flags, decimals, charset;
    unsigned long length;
    bool expression;
    bool operator==(const Signature&) const = default;
};

// A column without an originating table was computed by the query (a SUM, a literal), which
// describeColumn() treats differently from a stored one.
Signature signatureOf(const MYSQL_FIELD& f)
{
    return {f.type, f.flags, f.decimals, f.charsetnr, f.length, f.org_table == nullptr || f.org_table_length == 0};
}

// What a column of the result becomes: its kind, buffer and type code.
void describeColumn(const Signature& s, ResultColumn& c, int& type)
{
    // Character set 63 is the binary one. BLOB and TEXT columns share the same type codes, so this
    // is what tells bytes from text.
    const bool binary = s.charset == 63;
    c.isUnsigned = (s.flags & UNSIGNED_FLAG) != 0;
    switch (s.type) {
    case MYSQL_TYPE_TINY:
        c.buffer = Buffer::Integer;
        // A stored TINYINT(1) is read as a boolean. A wider TINYINT, or a computed value of that
        // type, stays a number, so a small computed result is not turned into true or false.
        if (!s.expression && s.length == 1) {
            c.kind = ColumnKind::Boolean;
            type = adBoolean;
        } else {
            c.kind = ColumnKind::Integer;
            type = s.expression ? adBigInt : adInteger;
        }
        return;
    case MYSQL_TYPE_SHORT:
        c.buffer = Buffer::Integer;
        c.kind = ColumnKind::Integer;
        type = s.expression ? adBigInt : adSmallInt;
        return;
    case MYSQL_TYPE_INT24: case MYSQL_TYPE_LONG: case MYSQL_TYPE_YEAR: case MYSQL_TYPE_BIT:
        c.buffer = Buffer::Integer;
        c.kind = ColumnKind::Integer;
        type = s.expression ? adBigInt : adInteger;
        return;
    case MYSQL_TYPE_LONGLONG:
        c.buffer = Buffer::Integer;
        c.kind = ColumnKind::Integer;
        type = adBigInt;
        return;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE:
        c.buffer = Buffer::Double;
        c.kind = ColumnKind::Double;
        type = adDouble;
        return;
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL:
        c.buffer = Buffer::Text;
        // Decimals travel as text so that no digit is lost on the way. A stored DECIMAL(10,2)
        // becomes Money, and so does a stored DECIMAL(10,0); a SUM over the first has 2 decimals
        // but no table and becomes Double; a stored DECIMAL(10,6) has too many decimals for Money
        // and becomes Double as well.
        if (!s.expression && s.decimals <= 4) {
            c.kind = ColumnKind::Money;
            type = adCurrency;
        } else if (s.decimals == 0) { // SUM() of integers, as SQLite gives it
            c.kind = ColumnKind::Integer;
            type = adBigInt;
        } else {
            c.kind = ColumnKind::Double;
            type = adDouble;
        }
        return;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP: case MYSQL_TYPE_DATETIME2: case MYSQL_TYPE_TIMESTAMP2:
        c.buffer = Buffer::Time;
        c.kind = ColumnKind::DateTime;
        type = adDBTimeStamp;
        return;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
        c.buffer = Buffer::Time;
        c.kind = ColumnKind::Date;
        type = adDate;
        return;
    case MYSQL_TYPE_NULL:
        c.buffer = Buffer::Text;
        c.kind = ColumnKind::Null;
        type = adVariant;
        return;
    case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB:
        c.buffer = Buffer::Text;
        c.kind = binary ? ColumnKind::Bytes : ColumnKind::Text;
        type = binary ? adLongVarBinary : (s.expression ? adVarWChar : adLongVarWChar);
        return;
    default: // texts, TIME as "HH:mm:ss", and the rest
        c.buffer = Buffer::Text;
        c.kind = binary ? ColumnKind::Bytes : ColumnKind::Text;
        type = binary ? adLongVarBinary : adVarWChar;
        return;
    }
}

// Adds the fetched value of a column to the row's cells.
void addValue(CellStore& cells, const ResultColumn& c)
{
    // The null flag comes first, since the buffer of a NULL column may still hold the value of an
    // earlier row.
    if (c.isNull || c.kind == ColumnKind::Null) {
        cells.addNull();
        return;
    }
    switch (c.buffer) {
    case Buffer::Integer:
        // An unsigned value above the qint64 range shows up as negative in the buffer.
        // 18446744073709551615 reads as -1, and going through quint64 turns it into a double of
        // about 1.8e19 instead.
        if (c.kind == ColumnKind::Boolean)
            cells.addBool(c.integer != 0);
        else if (c.isUnsigned && c.integer < 0)
            cells.addDouble(double(quint64(c.integer)));
        else
            cells.addInteger(c.integer);
        return;
    case Buffer::Double:
        cells.addDouble(c.real);
        return;
    // Both kinds arrive in a MYSQL_TIME. Only whole seconds are taken over; a fraction of a second
    // is dropped.
    case Buffer::Time: {
        const QDate date(int(c.time.year), int(c.time.month), int(c.time.day));
        if (c.kind == ColumnKind::Date)
            cells.addDate(date);
        else
            cells.addDateTime(date, QTime(int(c.time.hour), int(c.time.minute), int(c.time.second)));
        return;
    }
    case Buffer::Text:
        break;
    }
    const char* data = c.data.constData();
    // The buffer starts at 256 bytes and keeps its size between rows, so "12.50" fills just its
    // first 5 bytes and what follows is left over.
    const qsizetype size = qsizetype(c.length);
    switch (c.kind) {
    case ColumnKind::Bytes:
        cells.addBytes(data, size);
        return;
    case ColumnKind::Money: {
        // Text that does not parse as a Currency is still handed on, as amount text, rather than
        // dropped.
        if (const std::optional<Currency> amount = parseAmount(data, size)) {
            cells.addMoney(*amount);
            return;
        }
        cells.addAmountText(QString::fromLatin1(data, size));
        return;
    }
    case ColumnKind::Double:
        cells.addDouble(QByteArray::fromRawData(data, size).toDouble());
        return;
    case ColumnKind::Integer: {
        // A SUM of integers can outgrow 64 bits. 9223372036854775808 is one past the largest
        // qint64, so the conversion reports failure and the value is stored as a double, close but
        // not exact.
        bool ok = false;
        const qint64 n = QByteArray::fromRawData(data, size).toLongLong(&ok);
        if (ok)
            cells.addInteger(n);
        else
            cells.addDouble(QByteArray::fromRawData(data, size).toDouble());
        return;
    }
    default:
        cells.addText(data, size);
        return;
    }
}

// A prepared statement together with the buffers it is bound to. binds points into columns, and
// paramBinds into paramTimes and paramTexts, so a Statement is handled by pointer and not copied.
struct Statement
{
    MYSQL_STMT* stmt = nullptr;
    // Bytes of the SQL text in UTF-8, kept so that a cached statement can be checked against the
    // packet limit without converting the text again.
    qint64 textSize = 0;
    unsigned paramCount = 0;
    std::vector<Signature> signature;
    std::vector<ResultColumn> columns;
    std::vector<MYSQL_BIND> binds;
    std::shared_ptr<const ColumnSet> columnSet;
    // The parameters' binding, kept between executions so that a reused
    // statement allocates nothing per call.
    std::vector<MYSQL_BIND> paramBinds;
    std::vector<MYSQL_TIME> paramTimes;
    std::vector<QByteArray> paramTexts;
};

// Serves both as the cache's release function and for statements that run() does not keep.
void release(Statement* s)
{
    mysql_stmt_close(s->stmt);
    delete s;
}

// Owns one client handle and the statements prepared on it. Failures are reported through the
// Failure argument, and a failed open() leaves the link closed.
class MariaDbLink final : public Link
{
public:
    MariaDbLink() : m_cache(release) {}
    ~MariaDbLink() override { close(); }

    bool open(const ConnectionInfo& info, const char* password, Failure& f) override
    {
        close();
        m_mysql = mysql_init(nullptr);
        if (!m_mysql) {
            f = layerFailure(QStringLiteral("No hay memoria para la conexión."));
            return false;
        }
        // Set before connecting so that the session speaks UTF-8 from its start; texts are
        // converted with toUtf8() and fromUtf8() in both directions.
        mysql_optionsv(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        unsigned int timeout = 10;
        mysql_optionsv(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        // A silent reconnect by the library would lose the session settings, the prepared
        // statements and any open transaction without the caller noticing, so a dropped link has
        // to surface as an error.
        my_bool reconnect = 0;
        mysql_optionsv(m_mysql, MYSQL_OPT_RECONNECT, &reconnect);
        // Named variables, because the pointers passed to mysql_real_connect() must stay valid
        // during the call.
        const QByteArray host = info.host.toUtf8();
        const QByteArray user = info.user.toUtf8();
        const QByteArray database = info.database.toUtf8();
        // Found rows: an UPDATE that leaves a row as it was still counts it,
        // as on SQLite; no multi-statements.
        if (!mysql_real_connect(m_mysql, host.constData(), user.constData(), password,
                                database.isEmpty() ? nullptr : database.constData(), unsigned(info.port), nullptr,
                                CLIENT_FOUND_ROWS)) {
            f = failure(mysql_errno(m_mysql), mysql_error(m_mysql));
            close();
            return false;
        }
        // A connection without the session rules or the packet limit is not left open: values
        // could be cut instead of refused, or reads see an old snapshot.
        if (!runPlain(SessionSetUp, f) || !readPacketLimit(f)) {
            close();
            return false;
        }
        return true;
    }

    // Can be called on a closed link; open() and the destructor rely on that. The statements go
    // first, while the handle they were prepared on still exists.
    void close() override
    {
        m_cache.clear();
        if (m_mysql)
            mysql_close(m_mysql);
        m_mysql = nullptr;
    }

    // Tells whether there is a handle, not whether the server still answers: a dropped link shows
    // up as ConnectionLost on the next statement, and this stays true until close().
    bool isOpen() const override { return m_mysql != nullptr; }

    // Sends the text directly, without preparing or caching it. The handle must be open.
    bool runPlain(const char* sql, Failure& f) override
    {
        if (mysql_real_query(m_mysql, sql, static_cast<unsigned long>(std::strlen(sql))) != 0) {
            f = failure(mysql_errno(m_mysql), mysql_error(m_mysql));
            return false;
        }
        // Rows that come back must be read and freed, or the library refuses the next command as
        // out of sequence.
        if (mysql_field_count(m_mysql) > 0)
            mysql_free_result(mysql_store_result(m_mysql));
        return true;
    }

    bool answeredInTransaction() const override
    {
        unsigned int status = 0;
        if (!m_mysql || mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
            return false;
        return (status & SERVER_STATUS_IN_TRANS) != 0;
    }

    bool inTransaction() override
    {
        // An error answer carries no status: a statement that does nothing
        // brings the server's current one.
        unsigned int status = 0;
        // A failed query answers false, which fits a lost link: the server rolls the transaction
        // back when the connection ends.
        if (!m_mysql || mysql_real_query(m_mysql, "DO 0", 4) != 0
            || mariadb_get_infov(m_mysql, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
            return false;
        return (status & SERVER_STATUS_IN_TRANS) != 0;
    }

    bool setLockTimeout(int seconds, Failure& f) override
    {
        // Zero and negative values become 1 second. The setting belongs to the server session, so
        // it has to be given again after each open().
        const QByteArray sql = "SET SESSION innodb_lock_wait_timeout = " + QByteArray::number(qMax(1, seconds));
        return runPlain(sql.constData(), f);
    }

    void setStatementDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) override
    {
        m_deadline = deadline;
    }

    int placeholderLimit() const override { return 65535; }
    qint64 sizeLimit() const override { return m_maxPacket; }
    int cachedStatements() const override { return m_cache.size(); }

    // A statement found in the cache stays there whatever the outcome. A new one is either
    // inserted after success or released, and the early returns release it too, so none is leaked.
    bool run(const QString& sql, const std::vector<BoundValue>& values, bool cache, RowSink* sink,
             Outcome& outcome, Failure& f) override
    {
        Statement* statement = cache ? m_cache.find(sql) : nullptr;
        const bool cached = statement != nullptr;
        QByteArray text;
        qint64 size = cached ? statement->textSize : 0;
        if (!cached) {
            text = sql.toUtf8();
            size = text.size();
        }
        // The 16 bytes per value and the 1024 below are headroom for what travels beside the data.
        // With a limit of 16777216 and a text of 100 bytes, a single value may take up to 16776076
        // bytes. Refusing here keeps an oversized packet from reaching the server, which may drop
        // the connection over it.
        for (const BoundValue& v : values)
            size += v.wireSize() + 16;
        if (size + 1024 > m_maxPacket) {
            f = layerFailure(QStringLiteral("La instrucción o sus valores exceden el tamaño que admite el servidor "
                                            "(%1 bytes).").arg(m_maxPacket),
                             ErrorKind::TooLongOrOutOfRange);
            return false;
        }
        if (!statement) {
            statement = prepare(text, f);
            if (!statement)
                return false;
        }
        // With a deadline the server stops the statement itself when its
        // time is up (max_statement_time, for this statement only).
        const bool limited = m_deadline.has_value();
        if (limited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *m_deadline - std::chrono::steady_clock::now());
            // The server takes seconds with decimals, so 2500 ms left becomes "2.500". The floor
            // of 1 ms matters because 0 would mean no limit at all.
            const QByteArray limit = "SET SESSION max_statement_time = "
                                     + QByteArray::number(double(qMax<qint64>(left.count(), 1)) / 1000.0, 'f', 3);
            // With the time already up the statement is not sent. Less than a whole millisecond
            // left is cut to 0 and counts as up.
            if (left.count() <= 0 || !runPlain(limit.constData(), f)) {
                if (left.count() <= 0)
                    f = layerFailure(interruptedText());
                if (!cached)
                    release(statement);
                return false;
            }
        }
        const bool ok = execute(*statement, values, sink, outcome, f);
        if (limited) {
            // The limit is a session setting and would otherwise stop later statements too. Its
            // own failure goes to a separate variable so that the statement's error in f survives.
            Failure ignored;
            runPlain("SET SESSION max_statement_time = 0", ignored);
        }
        if (!cached) {
            if (cache && ok)
                m_cache.insert(sql, statement);
            else
                release(statement);
        }
        return ok;
    }

private:
    // Asked once per connection, after the session set-up. If the server returns no value, the
    // current limit stays.
    bool readPacketLimit(Failure& f)
    {
        const char* sql = "SELECT @@max_allowed_packet";
        if (mysql_real_query(m_mysql, sql, static_cast<unsigned long>(std::strlen(sql))) != 0) {
            f = failure(mysql_errno(m_mysql), mysql_error(m_mysql));
            return false;
        }
        MYSQL_RES* result = mysql_store_result(m_mysql);
        MYSQL_ROW row = result ? mysql_fetch_row(result) : nullptr;
        if (row && row[0])
            m_maxPacket = QByteArray(row[0]).toLongLong();
        mysql_free_result(result);
        return true;
    }

    Failure statementFailure(MYSQL_STMT* stmt) const
    {
        // An error the server sends in place of a row (a statement it
        // stopped midway) is kept on the connection, not on the statement.
        if (mysql_stmt_errno(stmt) == 0 && mysql_errno(m_mysql) != 0)
            return failure(mysql_errno(m_mysql), mysql_error(m_mysql));
        return failure(mysql_stmt_errno(stmt), mysql_stmt_error(stmt));
    }

    // The caller owns the result until it is put in the cache. Returns null with f filled on
    // failure.
    Statement* prepare(const QByteArray& text, Failure& f)
    {
        MYSQL_STMT* stmt = mysql_stmt_init(m_mysql);
        if (!stmt) {
            f = failure(mysql_errno(m_mysql), mysql_error(m_mysql));
            return nullptr;
        }
        if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
            // The error is read before the statement is closed, because its text goes away with
            // it.
            f = statementFailure(stmt);
            mysql_stmt_close(stmt);
            return nullptr;
        }
        auto* statement = new Statement;
        statement->stmt = stmt;
        statement->textSize = text.size();
        statement->paramCount = mysql_stmt_param_count(stmt);
        return statement;
    }

    // Result buffers for the columns the server described.
    void describe(Statement& st)
    {
        MYSQL_STMT* stmt = st.stmt;
        const unsigned count = mysql_stmt_field_count(stmt);
        // A reused statement normally keeps its buffers, including those that have grown. The
        // comparison catches a table altered between two executions, after which the old buffers
        // might no longer match.
        if (st.columnSet && st.signature.size() == count) {
            bool same = true;
            for (unsigned i = 0; i < count && same; ++i)
                same = signatureOf(stmt->fields[i]) == st.signature[i];
            if (same)
                return;
        }
        std::vector<Signature> signature;
        signature.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            signature.push_back(signatureOf(stmt->fields[i]));
        st.signature = signature;
        // Both vectors get their final size before any address is taken; growing them inside the
        // loop would leave the binds pointing at freed memory.
        st.columns.assign(count, ResultColumn{});
        st.binds.assign(count, MYSQL_BIND{});
        QStringList names;
        QList<int> types;
        for (unsigned i = 0; i < count; ++i) {
            ResultColumn& c = st.columns[i];
            int type = adVariant;
            describeColumn(signature[i], c, type);
            names << QString::fromUtf8(stmt->fields[i].name, qsizetype(stmt->fields[i].name_length));
            types << type;
            MYSQL_BIND& b = st.binds[i];
            b.is_null = &c.isNull;
            b.error = &c.error;
            b.length = &c.length;
            switch (c.buffer) {
            case Buffer::Integer:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &c.integer;
                // Lets the library store large unsigned numbers with their bits intact; addValue()
                // reads them back by the same flag.
                b.is_unsigned = c.isUnsigned;
                break;
            case Buffer::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &c.real;
                break;
            case Buffer::Time:
                b.buffer_type = MYSQL_TYPE_DATETIME;
                b.buffer = &c.time;
                b.buffer_length = sizeof(MYSQL_TIME);
                break;
            case Buffer::Text:
                b.buffer_type = c.kind == ColumnKind::Bytes ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
                c.data.resize(256);
                b.buffer = c.data.data();
                b.buffer_length = static_cast<unsigned long>(c.data.size());
                break;
            }
        }
        // A new set rather than a change to the old one, which earlier results may still share.
        st.columnSet = std::make_shared<ColumnSet>(names, types);
    }

    // The binds point into values, times and texts instead of copying them, so all three must stay
    // unchanged until the statement has been executed.
    bool bindParameters(Statement& st, const std::vector<BoundValue>& values, std::vector<MYSQL_BIND>& binds,
                        std::vector<MYSQL_TIME>& times, std::vector<QByteArray>& texts, Failure& f)
    {
        binds.assign(values.size(), MYSQL_BIND{});
        times.assign(values.size(), MYSQL_TIME{});
        texts.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const BoundValue& v = values[i];
            MYSQL_BIND& b = binds[i];
            switch (v.kind) {
            case BoundValue::Null:
                b.buffer_type = MYSQL_TYPE_NULL;
                break;
            case BoundValue::Integer:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                // The cast only satisfies the library's non-const field; input buffers are read,
                // not written.
                b.buffer = const_cast<qint64*>(&v.integer);
                break;
            case BoundValue::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = const_cast<double*>(&v.real);
                break;
            case BoundValue::Money:
                // Amounts go as decimal text, which keeps them exact where a double could round.
                // The text is stored in texts because the bind needs it until execution.
                texts[i] = v.money.toString().toLatin1();
                b.buffer_type = MYSQL_TYPE_NEWDECIMAL;
                b.buffer = texts[i].data();
                b.buffer_length = static_cast<unsigned long>(texts[i].size());
                break;
            case BoundValue::Text:
            case BoundValue::Bytes:
                // Bytes travel as a blob parameter, which the server takes
                // without any character set conversion.
                b.buffer_type = v.kind == BoundValue::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
                b.buffer = const_cast<char*>(v.data.constData());
                b.buffer_length = static_cast<unsigned long>(v.data.size());
                break;
            case BoundValue::Date:
            case BoundValue::DateTime: {
                MYSQL_TIME& t = times[i];
                t.year = unsigned(v.year);
                t.month = unsigned(v.month);
                t.day = unsigned(v.day);
                t.hour = unsigned(v.hour);
                t.minute = unsigned(v.minute);
                t.second = unsigned(v.second);
                t.time_type = v.kind == BoundValue::Date ? MYSQL_TIMESTAMP_DATE : MYSQL_TIMESTAMP_DATETIME;
                b.buffer_type = v.kind == BoundValue::Date ? MYSQL_TYPE_DATE : MYSQL_TYPE_DATETIME;
                b.buffer = &t;
                b.buffer_length = sizeof(MYSQL_TIME);
                break;
            }
            }
        }
        if (!binds.empty() && mysql_stmt_bind_param(st.stmt, binds.data())) {
            f = statementFailure(st.stmt);
            return false;
        }
        return true;
    }

    bool execute(Statement& st, const std::vector<BoundValue>& values, RowSink* sink, Outcome& outcome, Failure& f)
    {
        MYSQL_STMT* stmt = st.stmt;
        // The library takes as many binds as the statement has placeholders and is not told the
        // array's length, so too few values would make it read past the end.
        if (st.paramCount != values.size()) {
            f = layerFailure(countMismatchText(st.paramCount, qsizetype(values.size())));
            return false;
        }
        // Checked before execution, so that an UPDATE passed where rows are expected changes
        // nothing.
        if (sink && mysql_stmt_field_count(stmt) == 0) {
            f = layerFailure(QStringLiteral("La instrucción no devuelve filas."));
            return false;
        }
        if (!bindParameters(st, values, st.paramBinds, st.paramTimes, st.paramTexts, f))
            return false;
        if (mysql_stmt_execute(stmt) != 0) {
            f = statementFailure(stmt);
            return false;
        }
        if (mysql_stmt_field_count(stmt) == 0) {
            outcome.affected = qint64(mysql_stmt_affected_rows(stmt));
            outcome.insertId = qint64(mysql_stmt_insert_id(stmt));
            // The server gives an insert id only when a key was generated, so an insert with no
            // automatic key leaves inserted false.
            outcome.inserted = outcome.insertId != 0;
            return true;
        }
        // Runs without a sink too: rows nobody asked for are read and discarded, as the connection
        // takes no other command until the result is finished.
        const bool ok = fetch(st, sink, f);
        mysql_stmt_free_result(stmt);
        if (!ok)
            mysql_stmt_reset(stmt);
        return ok;
    }

    // Rows are not stored on the client first; each is taken from the connection as it arrives, so
    // memory does not grow with the result beyond what the sink keeps.
    bool fetch(Statement& st, RowSink* sink, Failure& f)
    {
        MYSQL_STMT* stmt = st.stmt;
        describe(st);
        if (mysql_stmt_bind_result(stmt, st.binds.data())) {
            f = statementFailure(stmt);
            return false;
        }
        if (sink)
            sink->begin(st.columnSet);
        const size_t count = st.columns.size();
        for (;;) {
            const int rc = mysql_stmt_fetch(stmt);
            if (rc == MYSQL_NO_DATA)
                return true;
            if (rc == 1) {
                f = statementFailure(stmt);
                return false;
            }
            // Has to happen before the cells are filled, or a long text would be taken from a
            // buffer holding only its beginning.
            if (rc == MYSQL_DATA_TRUNCATED && !fetchWhole(st, f))
                return false;
            if (!sink)
                continue;
            CellStore& cells = sink->cells();
            for (size_t i = 0; i < count; ++i)
                addValue(cells, st.columns[i]);
            if (!sink->rowDone()) {
                // The sink asked to stop, which counts as success. The reset discards the rows
                // still to come.
                mysql_stmt_reset(stmt);
                return true;
            }
        }
    }

    // Texts longer than their buffer: the buffer grows to the value and
    // stays that large for the rows that follow.
    bool fetchWhole(Statement& st, Failure& f)
    {
        bool grown = false;
        for (size_t i = 0; i < st.columns.size(); ++i) {
            ResultColumn& c = st.columns[i];
            if (c.buffer != Buffer::Text || !c.error || c.length <= static_cast<unsigned long>(c.data.size()))
                continue;
            // A text of 1000 bytes in a 256-byte buffer reports length 1000, so the buffer grows
            // to 1000 and the column is read again from offset 0. A later one of 600 bytes then
            // fits. Growing may move the data, hence the new pointer in the bind.
            c.data.resize(qsizetype(c.length));
            MYSQL_BIND& b = st.binds[i];
            b.buffer = c.data.data();
            b.buffer_length = c.length;
            if (mysql_stmt_fetch_column(st.stmt, &b, unsigned(i), 0) != 0) {
                f = statementFailure(st.stmt);
                return false;
            }
            grown = true;
        }
        // The library works on its own copy of the binds, so the new addresses count for the
        // following rows only after binding again.
        if (grown && mysql_stmt_bind_result(st.stmt, st.binds.data())) {
            f = statementFailure(st.stmt);
            return false;
        }
        return true;
    }

    MYSQL* m_mysql = nullptr;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    // Stands in until readPacketLimit() has the server's own value.
    qint64 m_maxPacket = 16 * 1024 * 1024;
    StatementCache<Statement> m_cache;
};

} // namespace

// The link is returned closed; open() comes before any statement.
std::unique_ptr<Link> makeMariaDbLink()
{
    return std::make_unique<MariaDbLink>();
}

} // namespace db::detail
