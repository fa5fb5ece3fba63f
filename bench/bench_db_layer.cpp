// The database layer measured side by side with each engine's own C client
// doing the same work: the same rows, the same statements, the same values
// read back as the same C++ types. The client side is written as a careful
// programmer would write it (statements prepared once and reused, buffers
// bound once), so the ratio is what the layer costs over the engine itself.
//
// One run prints, per engine, a table of five items with both times, their
// ratio and the goal. A ratio above its goal is reported, not failed: the
// program exits non-zero only when a step fails (an SQL error, a row missing,
// the two sides reading different values), so a broken run is never mistaken
// for a measurement.
//
// Environment:
//   SUITE_BENCH_SCALE     factor applied to every count (default 1)
//   SUITE_MARIADB_HOST    a server to measure MariaDB on; without it MariaDB
//   SUITE_MARIADB_PORT    is skipped. The benchmark creates a database of its
//   SUITE_MARIADB_USER    own there and drops it at the end.
//   SUITE_MARIADB_PASSWORD

#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QUuid>

#include <mysql.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Any failed step ends the run with this text and a non-zero exit code.
class BenchError : public std::runtime_error
{
public:
    // Keeps the text as UTF-8, which main prints to stderr through what().
    explicit BenchError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Odd on purpose of the alternation in runItems: the layer goes first in rounds 0 and 2, the C
// client in round 1.
constexpr int Rounds = 3;

// ---------------------------------------------------------------- workload

struct Counts
{
    int bulkRows = 10000;       // inserts in one transaction; also the rows read
    int transactions = 1000;    // small transactions ...
    int rowsPerTransaction = 5; // ... of this many inserts each
    int lookups = 2000;
    int updates = 2000;

    // Ids run from 1 to this number without gaps. With the defaults it is 10000 + 1000 * 5 =
    // 15000.
    int totalRows() const { return bulkRows + transactions * rowsPerTransaction; }
};

// rowsPerTransaction stays as it is, because it describes the shape of a transaction and not the
// amount of work. A scale of 0.01 gives 100 bulk rows, 10 transactions of 5, 20 lookups and 20
// updates, so 150 rows in total.
Counts scaledCounts(double scale)
{
    // The floor of 1 keeps totalRows above zero, which matters because keys are taken modulo that
    // number. A base of 1000 at scale 0.0001 would otherwise round to 0.
    const auto scaled = [scale](int base) { return std::max(1, static_cast<int>(std::lround(base * scale))); };
    Counts c;
    c.bulkRows = scaled(c.bulkRows);
    c.transactions = scaled(c.transactions);
    c.lookups = scaled(c.lookups);
    c.updates = scaled(c.updates);
    return c;
}

// Unset or blank means 1. Anything that is not a finite number above 0 and up to 100 ends the run,
// so a mistyped factor never quietly measures the default workload.
double scaleFromEnvironment()
{
    const QString text = qEnvironmentVariable("SUITE_BENCH_SCALE").trimmed();
    if (text.isEmpty())
        return 1.0;
    bool ok = false;
    const double scale = text.toDouble(&ok);
    if (!ok || !std::isfinite(scale) || scale <= 0 || scale > 100)
        throw BenchError(QStringLiteral("SUITE_BENCH_SCALE no es un factor válido: ") + text);
    return scale;
}

// One row of the table. A null QString and an empty optional are SQL NULLs.
struct Row
{
    qint64 id = 0;
    qint64 group = 0;
    qint64 quantity = 0;
    double weight = 0;
    Currency price;
    // Empty for ids divisible by 7, so both sides have to write and read a NULL in a money column.
    std::optional<Currency> cost;
    QString name;
    // Null, not merely empty, when the column is to be NULL. The sides test isNull() to choose,
    // and Digest tells the two apart.
    QString notes;
    QString code;
    QDateTime created;
};

// What an update by key changes.
struct Change
{
    qint64 id = 0;
    qint64 quantity = 0;
    Currency price;
    QString notes;
    QDateTime created;
};

// Built from a date and a clock time only, so it is local time. The read paths build their values
// the same way, and main prints TZ along with the results.
const QDateTime& baseTime()
{
    static const QDateTime base(QDate(2024, 3, 1), QTime(8, 30, 0));
    return base;
}

// Depends on nothing but the id, so both sides and every round get identical data. Id 1 gives
// group 1, quantity -498999997, weight 0.375, price 1.2346, cost -0.0777, code C00000001 and a
// creation time of 08:30:37.
Row makeRow(qint64 id)
{
    Row r;
    r.id = id;
    r.group = id % 37;
    // Negative up to id 499 and positive from id 500 (1500). From id 2648 the value no longer fits
    // in 32 bits, which is why the column is a BIGINT and the reads use 64-bit calls.
    r.quantity = id * 1000003 - 500000000;
    // A multiple of 1/8, so the double holds it exactly. Digest compares doubles bit by bit and
    // would notice the smallest rounding difference between the sides.
    r.weight = static_cast<double>(id % 1000) * 0.25 + 0.125;
    // The raw value lies between 1 and 100000000, that is from 0.0001 to 10000.0000, and is never
    // zero.
    r.price = Currency::fromRaw((id * 12345) % 100000000 + 1);
    if (id % 7 != 0)
        r.cost = Currency::fromRaw(-((id * 777) % 5000000));
    r.name = QStringLiteral("Artículo %1 ñandú").arg(id);
    // Ids divisible by 5 keep the null QString. The other texts carry characters outside ASCII, so
    // UTF-8 conversion is part of the measured work.
    if (id % 5 != 0)
        r.notes = QStringLiteral("Sin cebolla, con salsa aparte; «pedido» número %1 — mesa %2").arg(id).arg(id % 40);
    // Padded with zeros to eight digits: id 42 becomes C00000042.
    r.code = QStringLiteral("C%1").arg(id, 8, 10, QLatin1Char('0'));
    // Whole seconds only. The SQLite text and the MariaDB buffers carry no fraction, so
    // milliseconds would be lost on the way.
    r.created = baseTime().addSecs(id * 37);
    return r;
}

// The j-th update, again a pure function of its arguments. totalRows must be above zero and must
// be the number of rows in the table, since each id produced is expected to exist.
Change makeChange(int j, int totalRows)
{
    Change c;
    // A large stride scatters the updates over the table instead of walking it in order. With
    // 15000 rows, j = 0 gives id 1 and j = 1 gives 1 + 104729 % 15000 = 14730. The cast comes
    // before the product because at larger scales it exceeds 32 bits.
    c.id = 1 + (static_cast<qint64>(j) * 104729) % totalRows;
    c.quantity = -j;
    c.price = Currency::fromRaw(static_cast<qint64>(j) * 999 + 5);
    // Every third change, starting with j = 0, sets Notas to NULL.
    if (j % 3 != 0)
        c.notes = QStringLiteral("Modificado %1").arg(j);
    c.created = baseTime().addDays(j % 400).addSecs(j);
    return c;
}

// A running fingerprint of every value read, so the two sides can be shown to
// have read the same thing (and the reads cannot be optimised away).
class Digest
{
public:
    // Each value is mixed into what came before, so the order of the calls counts as well as the
    // values. Every side must therefore add the columns in the same order and the rows sorted by
    // Id.
    void add(qint64 v) { m_hash = (m_hash ^ static_cast<quint64>(v)) * 0x100000001b3ULL; }
    // Uses the bit pattern, so two doubles that differ only in the last bit, or 0.0 and -0.0, give
    // different fingerprints.
    void add(double v) { add(std::bit_cast<qint64>(v)); }
    void add(Currency v) { add(v.raw()); }
    void add(const QString& v)
    {
        // qHash is stable within a process, and the digests compared here come from the same run.
        // The value is not meant to be stored or compared between runs.
        add(static_cast<qint64>(qHash(v)));
        // A null and an empty QString compare equal and hash alike, so the null flag is what
        // reveals a NULL read back as an empty text.
        add(static_cast<qint64>(v.isNull()));
    }
    void add(const QDateTime& v)
    {
        // An invalid value, used for NULL, adds -1 in place of the day. Only the calendar date and
        // the clock time enter the digest, not the time zone attached to the value.
        add(static_cast<qint64>(v.isValid() ? v.date().toJulianDay() : -1));
        add(static_cast<qint64>(v.time().msecsSinceStartOfDay()));
    }
    quint64 value() const { return m_hash; }

private:
    quint64 m_hash = 0xcbf29ce484222325ULL;
};

// ------------------------------------------------------------ shared SQL

const char* const CreateSql =
    "CREATE TABLE %1 (Id INTEGER NOT NULL PRIMARY KEY, Grupo INT NOT NULL, Cantidad BIGINT NOT NULL, "
    "Peso DOUBLE NOT NULL, Precio DECIMAL(19,4) NOT NULL, Costo DECIMAL(19,4) NULL, "
    "Nombre VARCHAR(50) NOT NULL, Notas VARCHAR(200) NULL, Codigo VARCHAR(20) NOT NULL, "
    "Alta DATETIME NOT NULL)";
// IF EXISTS lets the first round run against a database that has no table yet.
const char* const DropSql = "DROP TABLE IF EXISTS %1";
// The order of the columns is the order of the parameters, and each side's insert() fills them by
// position. A change here has to be repeated in all of them.
const char* const InsertSql =
    "INSERT INTO %1 (Id, Grupo, Cantidad, Peso, Precio, Costo, Nombre, Notas, Codigo, Alta) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The raw sides read these columns by position. ORDER BY Id is needed because the digest depends
// on row order.
const char* const RangeSql =
    "SELECT Id, Grupo, Cantidad, Peso, Precio, Costo, Nombre, Notas, Codigo, Alta FROM %1 WHERE Id <= ? ORDER BY Id";
const char* const KeySql =
    "SELECT Id, Grupo, Cantidad, Peso, Precio, Costo, Nombre, Notas, Codigo, Alta FROM %1 WHERE Id = ?";
// Id is the last parameter, after the four new values, so update() binds the key at the end.
const char* const UpdateSql = "UPDATE %1 SET Cantidad = ?, Precio = ?, Notas = ?, Alta = ? WHERE Id = ?";

// Puts the table name in place of %1 as plain text, without quoting; the callers pass fixed names.
// The question marks stay for the parameters.
QString statement(const char* pattern, const QString& table)
{
    return QString::fromLatin1(pattern).arg(table);
}

// The same statement as UTF-8 for the C clients.
QByteArray statementUtf8(const char* pattern, const QString& table)
{
    return statement(pattern, table).toUtf8();
}

// One way of reaching the database; the five items are written once against
// this, so both sides do exactly the same sequence of operations.
class Side
{
public:
    virtual ~Side() = default;
    // Has to be called before any other operation: the raw sides prepare their statements here and
    // have none until then. Calling it again starts over with an empty table.
    virtual void recreateTable() = 0;
    // insert() does not open a transaction itself; the caller brackets its inserts with begin()
    // and commit().
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void insert(const Row& row) = 0;
    // Reads every field of the rows with Id <= lastId; answers how many.
    virtual qint64 readUpTo(qint64 lastId, Digest& digest) = 0;
    // Reads every field of one row; answers how many rows matched.
    virtual qint64 lookup(qint64 id, Digest& digest) = 0;
    // Answers how many rows matched.
    virtual qint64 update(const Change& change) = 0;
};

// ---------------------------------------------------------------- layer

class LayerSide : public Side
{
public:
    // Keeps a reference to the connection, which must be open and outlive this object. The
    // statement texts are built once here, so formatting them is not part of the measured time.
    LayerSide(db::Connection& cnn, const QString& table)
        : m_cnn(cnn), m_table(table), m_insert(statement(InsertSql, table)), m_range(statement(RangeSql, table)),
          m_key(statement(KeySql, table)), m_update(statement(UpdateSql, table))
    {
    }

    void recreateTable() override
    {
        run(statement(DropSql, m_table));
        run(statement(CreateSql, m_table));
    }

    void begin() override
    {
        // A result of 0 is taken as failure; any other value counts as an open transaction.
        if (m_cnn.BeginTrans() == 0)
            fail(QStringLiteral("BeginTrans"));
    }

    void commit() override
    {
        if (!m_cnn.CommitTrans())
            fail(QStringLiteral("CommitTrans"));
    }

    void insert(const Row& r) override
    {
        // Same order as the columns in InsertSql. Currency is not a type QVariant has a
        // constructor for, hence fromValue, and both optional columns become an explicit Null.
        const QVariantList values{r.id,
                                  r.group,
                                  r.quantity,
                                  r.weight,
                                  QVariant::fromValue(r.price),
                                  r.cost ? QVariant::fromValue(*r.cost) : vb::Null(),
                                  r.name,
                                  r.notes.isNull() ? vb::Null() : QVariant(r.notes),
                                  r.code,
                                  r.created};
        if (!m_cnn.Execute(m_insert, values))
            fail(m_insert);
    }

    qint64 readUpTo(qint64 lastId, Digest& digest) override
    {
        return readAll(m_range, lastId, digest);
    }

    qint64 lookup(qint64 id, Digest& digest) override
    {
        return readAll(m_key, id, digest);
    }

    qint64 update(const Change& c) override
    {
        // Filled in by Execute. runItems expects exactly 1 for each change, so a key that matches
        // nothing ends the run.
        qint64 affected = 0;
        if (!m_cnn.Execute(m_update,
                           {c.quantity, QVariant::fromValue(c.price), c.notes.isNull() ? vb::Null() : QVariant(c.notes),
                            c.created, c.id},
                           &affected))
            fail(m_update);
        return affected;
    }

private:
    // Serves both the range and the single-key query, since each takes one integer and returns the
    // same ten columns. No match is not an error here: it returns 0 and the caller judges the
    // count.
    qint64 readAll(const QString& sql, qint64 key, Digest& digest)
    {
        std::optional<db::Recordset> rs = m_cnn.OpenRecordset(sql, {key});
        if (!rs)
            fail(sql);
        qint64 rows = 0;
        // Fields by name, as the suite's callers read them.
        for (; !rs->eof(); rs->MoveNext(), ++rows) {
            digest.add(rs->field(QStringLiteral("Id")).asLong());
            digest.add(rs->field(QStringLiteral("Grupo")).asLong());
            digest.add(rs->field(QStringLiteral("Cantidad")).asLong());
            digest.add(rs->field(QStringLiteral("Peso")).asDouble());
            digest.add(rs->field(QStringLiteral("Precio")).asCurrency());
            // There is no null flag for money in the digest. The raw sides add a default Currency
            // for a NULL Costo, so asCurrency() has to yield the same raw value for the
            // fingerprints to agree.
            digest.add(rs->field(QStringLiteral("Costo")).asCurrency());
            digest.add(rs->field(QStringLiteral("Nombre")).asString());
            digest.add(rs->field(QStringLiteral("Notas")).asString());
            digest.add(rs->field(QStringLiteral("Codigo")).asString());
            digest.add(rs->field(QStringLiteral("Alta")).asDateTime());
        }
        return rows;
    }

    void run(const QString& sql)
    {
        if (!m_cnn.Execute(sql))
            fail(sql);
    }

    // Reads the connection's last error, so it has to be called straight after the failing call,
    // before the connection is used again.
    [[noreturn]] void fail(const QString& what) const
    {
        throw BenchError(QStringLiteral("capa: %1: %2").arg(what, m_cnn.lastErrorText()));
    }

    // Not owned. The functions that build a LayerSide declare the connection first, so it is
    // destroyed after it.
    db::Connection& m_cnn;
    QString m_table;
    QString m_insert;
    QString m_range;
    QString m_key;
    QString m_update;
};

// ------------------------------------------------- value conversions (raw)

// Money as text with four decimals, the form DECIMAL(19,4) takes on the wire.
unsigned long moneyText(Currency value, char* out)
{
    // Writes at most 21 bytes to out (sign, 19 digits, point) and no terminating zero; the
    // returned length is what counts. Raw -777 collects the digits 7, 7, 7, 0, 0 from the right
    // and comes out as "-0.0777".
    const qint64 raw = value.raw();
    // Negated as an unsigned number, because the lowest qint64 has no positive counterpart and
    // negating it as signed would be undefined.
    quint64 magnitude = raw < 0 ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
    char digits[24];
    int n = 0;
    // Runs for at least five digits, so there are always four decimals and one digit before the
    // point, even for raw 0, which gives "0.0000".
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 || n < 5);
    unsigned long length = 0;
    if (raw < 0)
        out[length++] = '-';
    // The digits were collected from the lowest up, so they are written backwards. After index 4
    // exactly four digits remain, and that is where the point goes.
    for (int i = n - 1; i >= 0; --i) {
        out[length++] = digits[i];
        if (i == 4)
            out[length++] = '.';
    }
    return length;
}

// Reads "-123.4500" (what the server sends for DECIMAL(19,4)) exactly.
Currency parseMoney(const char* text, unsigned long length)
{
    // Works on integers throughout, so no amount passes through a double. "-123.4500" collects
    // 1234500 with four decimals and gives raw -1234500.
    unsigned long i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (negative)
        ++i;
    qint64 raw = 0;
    // -1 means that no point has been seen yet; from 0 on it counts the digits after it.
    int decimals = -1;
    for (; i < length; ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // A second point ends up here too, as does a fifth decimal: it is rejected rather than
        // rounded, because raw has no place for it.
        if (c < '0' || c > '9' || decimals >= 4)
            throw BenchError(QStringLiteral("importe ilegible: ") + QString::fromLatin1(text, length));
        raw = raw * 10 + (c - '0');
        if (decimals >= 0)
            ++decimals;
    }
    // Scales up texts with fewer than four decimals: "12.5" has collected 125 with one decimal and
    // becomes 125000, and "7" without a point becomes 70000.
    for (int d = std::max(decimals, 0); d < 4; ++d)
        raw *= 10;
    return Currency::fromRaw(negative ? -raw : raw);
}

// Fills the field from the right and pads with zeros: value 7 with width 2 gives "07". Exactly
// width characters are written, with no terminator.
void putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = static_cast<char>('0' + value % 10);
}

// "yyyy-MM-dd HH:mm:ss", the text SQLite keeps a DATETIME as.
void dateTimeText(const QDateTime& value, char out[19])
{
    // Fills all 19 characters and adds no terminating zero, so callers pass the length along.
    // Milliseconds and time zone are left out.
    const QDate d = value.date();
    const QTime t = value.time();
    putDigits(out, d.year(), 4);
    out[4] = '-';
    putDigits(out + 5, d.month(), 2);
    out[7] = '-';
    putDigits(out + 8, d.day(), 2);
    out[10] = ' ';
    putDigits(out + 11, t.hour(), 2);
    out[13] = ':';
    putDigits(out + 14, t.minute(), 2);
    out[16] = ':';
    putDigits(out + 17, t.second(), 2);
}

QDateTime parseDateTime(const char* s, int length)
{
    // A character that is not a digit gives -1. No month, day, hour, minute or second can be -1,
    // so the isValid() test below turns it into an error.
    const auto number = [s](int from, int width) {
        int v = 0;
        for (int i = from; i < from + width; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    // Must come before number() is used, which reads up to index 18 without checking bounds.
    // Characters after the nineteenth are ignored.
    if (length < 19)
        throw BenchError(QStringLiteral("fecha ilegible: ") + QString::fromUtf8(s, length));
    // Local time, like baseTime(), so a stored value comes back as the same date and clock time.
    const QDateTime value(QDate(number(0, 4), number(5, 2), number(8, 2)),
                          QTime(number(11, 2), number(14, 2), number(17, 2)));
    if (!value.isValid())
        throw BenchError(QStringLiteral("fecha ilegible: ") + QString::fromUtf8(s, length));
    return value;
}

// ---------------------------------------------------------------- SQLite

class SqliteStatement
{
public:
    SqliteStatement() = default;
    // The object owns its statement handle. A copy would finalize the same handle a second time.
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    // Finalizing a null handle does nothing, so an object that was never prepared can be destroyed
    // as well.
    ~SqliteStatement() { sqlite3_finalize(m_stmt); }

    void prepare(sqlite3* db, const QByteArray& sql)
    {
        // Releases an earlier statement, so prepare() may be called again. The pointer is cleared
        // so that the destructor never sees the released handle.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        // The PERSISTENT flag tells SQLite that the statement will be kept and reused many times,
        // which is how every statement here is used.
        if (sqlite3_prepare_v3(db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr)
            != SQLITE_OK)
            throw BenchError(QStringLiteral("sqlite3: %1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(db))));
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Owns its connection and works on a file of its own. Statements exist only between
// recreateTable() and the next reset, so the calls of Side other than recreateTable() need that
// one first.
class SqliteRawSide : public Side
{
public:
    SqliteRawSide(const QString& file, const QString& table) : m_table(table)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            fail("sqlite3_open_v2");
    }
    ~SqliteRawSide() override
    {
        // Finalized before the close. With statements still open, sqlite3_close_v2 would put off
        // the real close, and the file would stay in use while the temporary folder is being
        // removed.
        m_statements = {};
        sqlite3_close_v2(m_db);
    }

    sqlite3* handle() const { return m_db; }

    void exec(const QByteArray& sql)
    {
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql.constData());
    }

    void recreateTable() override
    {
        // The old statements refer to the table about to be dropped, so they go first. The new
        // ones can only be prepared once the new table exists.
        m_statements = {};
        exec(statementUtf8(DropSql, m_table));
        exec(statementUtf8(CreateSql, m_table));
        m_statements = std::make_unique<Statements>();
        m_statements->insert.prepare(m_db, statementUtf8(InsertSql, m_table));
        m_statements->range.prepare(m_db, statementUtf8(RangeSql, m_table));
        m_statements->key.prepare(m_db, statementUtf8(KeySql, m_table));
        m_statements->update.prepare(m_db, statementUtf8(UpdateSql, m_table));
        // What the layer opens a writing transaction with.
        m_statements->begin.prepare(m_db, "BEGIN IMMEDIATE");
        m_statements->commit.prepare(m_db, "COMMIT");
    }

    // BEGIN IMMEDIATE takes the write lock at once instead of at the first insert, so that cost
    // falls on this call.
    void begin() override { runToEnd(m_statements->begin.get()); }
    void commit() override { runToEnd(m_statements->commit.get()); }

    void insert(const Row& r) override
    {
        // Parameters are numbered from 1 here, while the result columns in readAll() are numbered
        // from 0.
        sqlite3_stmt* s = m_statements->insert.get();
        sqlite3_bind_int64(s, 1, r.id);
        sqlite3_bind_int64(s, 2, r.group);
        sqlite3_bind_int64(s, 3, r.quantity);
        sqlite3_bind_double(s, 4, r.weight);
        // Money travels as a double on this engine. money() multiplies by Currency::Scale and
        // rounds on the way back, which recovers the raw value: 1.2346 returns as 12346.
        sqlite3_bind_double(s, 5, r.price.toDouble());
        if (r.cost)
            sqlite3_bind_double(s, 6, r.cost->toDouble());
        else
            sqlite3_bind_null(s, 6);
        // These arrays must live until runToEnd() returns. SQLITE_STATIC makes SQLite keep the
        // pointer without copying, so a temporary in the bind call would leave it dangling.
        const QByteArray name = r.name.toUtf8();
        const QByteArray notes = r.notes.toUtf8();
        const QByteArray code = r.code.toUtf8();
        sqlite3_bind_text(s, 7, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC);
        // Decided on the QString, since the null state is what separates NULL from an empty text.
        if (r.notes.isNull())
            sqlite3_bind_null(s, 8);
        else
            sqlite3_bind_text(s, 8, notes.constData(), static_cast<int>(notes.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 9, code.constData(), static_cast<int>(code.size()), SQLITE_STATIC);
        // Has no terminating zero, so the length 19 is passed explicitly when it is bound.
        char created[19];
        dateTimeText(r.created, created);
        sqlite3_bind_text(s, 10, created, 19, SQLITE_STATIC);
        runToEnd(s);
    }

    qint64 readUpTo(qint64 lastId, Digest& digest) override { return readAll(m_statements->range.get(), lastId, digest); }
    qint64 lookup(qint64 id, Digest& digest) override { return readAll(m_statements->key.get(), id, digest); }

    qint64 update(const Change& c) override
    {
        sqlite3_stmt* s = m_statements->update.get();
        sqlite3_bind_int64(s, 1, c.quantity);
        sqlite3_bind_double(s, 2, c.price.toDouble());
        const QByteArray notes = c.notes.toUtf8();
        if (c.notes.isNull())
            sqlite3_bind_null(s, 3);
        else
            sqlite3_bind_text(s, 3, notes.constData(), static_cast<int>(notes.size()), SQLITE_STATIC);
        char created[19];
        dateTimeText(c.created, created);
        sqlite3_bind_text(s, 4, created, 19, SQLITE_STATIC);
        sqlite3_bind_int64(s, 5, c.id);
        runToEnd(s);
        // Counts the rows the WHERE clause matched, even if the new values equal the old ones. It
        // refers to the latest change on the connection, so it is read before anything else runs.
        return sqlite3_changes64(m_db);
    }

private:
    struct Statements
    {
        // Held together behind one pointer, so that clearing the pointer finalizes all of them at
        // once.
        SqliteStatement insert, range, key, update, begin, commit;
    };

    // Steps a statement that returns no rows, then makes it ready for reuse.
    void runToEnd(sqlite3_stmt* s)
    {
        // The code is kept and judged only at the end, so the statement is reset and its bindings
        // dropped even when the step failed and fail() throws.
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        // The bound texts live on the caller's stack.
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE)
            fail(sqlite3_sql(s));
    }

    static QString text(sqlite3_stmt* s, int column)
    {
        // The text is asked for before its size: sqlite3_column_bytes then reports the length of
        // that UTF-8 form. A null pointer stands for SQL NULL and becomes a null QString.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(s, column)) : QString();
    }

    static Currency money(sqlite3_stmt* s, int column)
    {
        // Needed because sqlite3_column_double answers 0.0 for a NULL without saying so.
        if (sqlite3_column_type(s, column) == SQLITE_NULL)
            return {};
        // Rounded, not truncated: the product may land just below the whole number, and cutting it
        // off would lose one unit of the last decimal.
        return Currency::fromRaw(std::llround(sqlite3_column_double(s, column) * Currency::Scale));
    }

    qint64 readAll(sqlite3_stmt* s, qint64 key, Digest& digest)
    {
        // Parameter 1 is simply overwritten at the next call. An integer is stored by value, so
        // unlike the texts it needs no clearing.
        sqlite3_bind_int64(s, 1, key);
        qint64 rows = 0;
        int rc;
        // The loop ends on SQLITE_DONE as well as on an error; rc is examined after the reset to
        // tell them apart.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++rows;
            digest.add(static_cast<qint64>(sqlite3_column_int64(s, 0)));
            digest.add(static_cast<qint64>(sqlite3_column_int64(s, 1)));
            digest.add(static_cast<qint64>(sqlite3_column_int64(s, 2)));
            digest.add(sqlite3_column_double(s, 3));
            digest.add(money(s, 4));
            digest.add(money(s, 5));
            digest.add(text(s, 6));
            digest.add(text(s, 7));
            digest.add(text(s, 8));
            const auto* created = reinterpret_cast<const char*>(sqlite3_column_text(s, 9));
            digest.add(created ? parseDateTime(created, sqlite3_column_bytes(s, 9)) : QDateTime());
        }
        // Ends the read, so the statement neither holds its lock on the database nor stands in the
        // way of dropping the table in the next round.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            fail(sqlite3_sql(s));
        return rows;
    }

    [[noreturn]] void fail(const char* what) const
    {
        throw BenchError(QStringLiteral("sqlite3: %1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    sqlite3* m_db = nullptr;
    QString m_table;
    // Null until recreateTable() has run.
    std::unique_ptr<Statements> m_statements;
};

// --------------------------------------------------------------- MariaDB

constexpr int Columns = 10;
constexpr unsigned long TextCapacity = 1024; // bytes of one text value (VARCHAR(200) in utf8mb4 is 800)

// Bind buffers that stay where they are, so each statement is bound once and
// every execution only refills them.
struct Buffer
{
    // Only the member that bindOf() selects for the column type is used; the rest stay idle. The
    // client library works with the addresses of these members, so a bound Buffer must not move:
    // the vectors holding them are never resized after binding.
    qint64 integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    std::array<char, TextCapacity> text{};
    // Read by the client for a text parameter and written by it for a fetched column, where it is
    // the true length of the value in bytes.
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
};

// The result holds pointers into b, so b has to outlive every use of the statement it is bound to.
MYSQL_BIND bindOf(Buffer& b, enum_field_types type)
{
    MYSQL_BIND bind;
    // MYSQL_BIND has more fields than are set below, and the client reads some of them; they must
    // be zero and not leftovers from the stack.
    std::memset(&bind, 0, sizeof bind);
    bind.buffer_type = type;
    bind.is_null = &b.isNull;
    bind.length = &b.length;
    bind.error = &b.truncated;
    switch (type) {
    case MYSQL_TYPE_LONGLONG:
        bind.buffer = &b.integer;
        break;
    case MYSQL_TYPE_DOUBLE:
        bind.buffer = &b.real;
        break;
    case MYSQL_TYPE_DATETIME:
        bind.buffer = &b.time;
        bind.buffer_length = sizeof b.time;
        break;
    // Text and decimals both land here, since the client handles a DECIMAL as characters. The
    // capacity is what lets a fetch detect a value that does not fit.
    default:
        bind.buffer = b.text.data();
        bind.buffer_length = TextCapacity;
        break;
    }
    return bind;
}

void setInteger(Buffer& b, qint64 v)
{
    b.integer = v;
    // The buffers are reused from one row to the next, so the flag left by an earlier NULL has to
    // be cleared each time.
    b.isNull = 0;
}

void setMoney(Buffer& b, std::optional<Currency> v)
{
    // For a NULL the flag alone decides; the old text and length stay in the buffer and are not
    // sent.
    b.isNull = v ? 0 : 1;
    if (v)
        b.length = moneyText(*v, b.text.data());
}

void setText(Buffer& b, const QString& v)
{
    b.isNull = v.isNull() ? 1 : 0;
    const QByteArray utf8 = v.toUtf8();
    // Checked before the copy, which would otherwise run past the fixed array.
    if (static_cast<unsigned long>(utf8.size()) > TextCapacity)
        throw BenchError(QStringLiteral("texto demasiado largo para el búfer"));
    std::memcpy(b.text.data(), utf8.constData(), static_cast<size_t>(utf8.size()));
    b.length = static_cast<unsigned long>(utf8.size());
}

void setDateTime(Buffer& b, const QDateTime& v)
{
    const QDate d = v.date();
    const QTime t = v.time();
    // Starts from zero, so the sign and the fraction of a second hold nothing from an earlier use.
    b.time = MYSQL_TIME{};
    b.time.year = static_cast<unsigned>(d.year());
    b.time.month = static_cast<unsigned>(d.month());
    b.time.day = static_cast<unsigned>(d.day());
    b.time.hour = static_cast<unsigned>(t.hour());
    b.time.minute = static_cast<unsigned>(t.minute());
    b.time.second = static_cast<unsigned>(t.second());
    b.time.time_type = MYSQL_TIMESTAMP_DATETIME;
    b.isNull = 0;
}

// Owns one prepared statement. The order is prepare, then bindParams and, for a query, bindResult,
// and after that any number of execute calls, each followed by fetch until it answers false. The
// buffers belong to the caller.
class MariaStatement
{
public:
    MariaStatement() = default;
    MariaStatement(const MariaStatement&) = delete;
    MariaStatement& operator=(const MariaStatement&) = delete;
    ~MariaStatement()
    {
        if (m_stmt)
            mysql_stmt_close(m_stmt);
    }

    // Called once for each object. A failure to create the handle is reported from the connection,
    // since there is no statement yet to ask for an error.
    void prepare(MYSQL* link, const QByteArray& sql)
    {
        m_stmt = mysql_stmt_init(link);
        if (!m_stmt)
            throw BenchError(QStringLiteral("mysql_stmt_init: ") + QString::fromUtf8(mysql_error(link)));
        if (mysql_stmt_prepare(m_stmt, sql.constData(), sql.size()) != 0)
            fail(sql.constData());
    }

    // Binds the parameters to `params` (one buffer each, in order).
    void bindParams(std::vector<Buffer>& params, std::initializer_list<enum_field_types> types)
    {
        // The number of parameters is known only after prepare(), so binding has to come later.
        m_params = binds(params, types, mysql_stmt_param_count(m_stmt), "parámetros");
        if (mysql_stmt_bind_param(m_stmt, m_params.data()) != 0)
            fail("mysql_stmt_bind_param");
    }

    // Binds the result columns to `columns` (one buffer each, in order).
    void bindResult(std::vector<Buffer>& columns, std::initializer_list<enum_field_types> types)
    {
        // One binding lasts for all later executions; each fetch then writes into the same
        // buffers.
        m_result = binds(columns, types, mysql_stmt_field_count(m_stmt), "columnas");
        if (mysql_stmt_bind_result(m_stmt, m_result.data()) != 0)
            fail("mysql_stmt_bind_result");
    }

    // Sends whatever the bound buffers hold at this moment, so they must be filled before the
    // call.
    void execute()
    {
        if (mysql_stmt_execute(m_stmt) != 0)
            fail("mysql_stmt_execute");
    }

    // Fetches the next row of the executed statement; false after the last.
    bool fetch()
    {
        // The rows are not stored on the client first, so the result has to be read to its end
        // before the connection takes another command.
        const int rc = mysql_stmt_fetch(m_stmt);
        if (rc == MYSQL_NO_DATA)
            return false;
        // This is a result code of its own and not a statement error, so it gets its own text.
        // Carrying on would put a shortened value in the digest.
        if (rc == MYSQL_DATA_TRUNCATED)
            throw BenchError(QStringLiteral("mariadb: un valor no cupo en su búfer"));
        if (rc != 0)
            fail("mysql_stmt_fetch");
        return true;
    }

    // Refers to the last execution. The connection is opened with CLIENT_FOUND_ROWS, so for an
    // update it counts matched rows, even those whose values did not change.
    qint64 affected() const { return static_cast<qint64>(mysql_stmt_affected_rows(m_stmt)); }

private:
    static std::vector<MYSQL_BIND> binds(std::vector<Buffer>& buffers, std::initializer_list<enum_field_types> types,
                                         unsigned long expected, const char* what)
    {
        // Checked before pairing: the loop below advances the type list once per buffer, and the
        // client expects one entry for every parameter or column of the statement.
        if (expected != types.size() || buffers.size() != types.size())
            throw BenchError(QStringLiteral("mariadb: los %1 no coinciden con la instrucción").arg(QString::fromUtf8(what)));
        std::vector<MYSQL_BIND> out;
        auto type = types.begin();
        for (Buffer& b : buffers)
            out.push_back(bindOf(b, *type++));
        return out;
    }

    [[noreturn]] void fail(const char* what) const
    {
        throw BenchError(QStringLiteral("mariadb: %1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(mysql_stmt_error(m_stmt))));
    }

    MYSQL_STMT* m_stmt = nullptr;
    std::vector<MYSQL_BIND> m_params;
    std::vector<MYSQL_BIND> m_result;
};

class MariaRawSide : public Side
{
public:
    // The session settings the layer's own connection has.
    struct Session
    {
        // Filled by benchMariaDb from the layer's open session, so both connections run under the
        // same rules.
        QString sqlMode;
        QString isolation;
        qint64 autocommit = 1;
    };

    MariaRawSide(const db::ConnectionInfo& info, const QString& table, const Session& session)
        : m_link(mysql_init(nullptr)), m_table(table)
    {
        // Tested before the first use of the handle, since mysql_options needs a valid one.
        if (!m_link)
            throw BenchError(QStringLiteral("mysql_init"));
        // Has to be set before connecting to take effect. The buffers carry UTF-8 in both
        // directions.
        mysql_options(m_link.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // Matched rows count as affected, as on SQLite and in the layer.
        if (!mysql_real_connect(m_link.get(), info.host.toUtf8().constData(), info.user.toUtf8().constData(),
                                info.password.toUtf8().constData(), info.database.toUtf8().constData(),
                                static_cast<unsigned>(info.port), nullptr, CLIENT_FOUND_ROWS))
            fail("mysql_real_connect");
        MariaStatement set;
        // Passed as parameters, so the mode text needs no quoting. This statement is local and
        // closed at the end of the constructor.
        set.prepare(m_link.get(), "SET SESSION sql_mode = ?, tx_isolation = ?, autocommit = ?");
        std::vector<Buffer> values(3);
        setText(values[0], session.sqlMode);
        setText(values[1], session.isolation);
        setInteger(values[2], session.autocommit);
        set.bindParams(values, {MYSQL_TYPE_STRING, MYSQL_TYPE_STRING, MYSQL_TYPE_LONGLONG});
        set.execute();
    }

    // Closes the statements while the connection they belong to is still open.
    ~MariaRawSide() override { m_statements.reset(); }

    void recreateTable() override
    {
        // The old statements are closed before their table is dropped. The new set is built in a
        // local and stored only when complete, so m_statements is either null or fully prepared
        // and bound.
        m_statements.reset();
        query(statementUtf8(DropSql, m_table));
        query(statementUtf8(CreateSql, m_table));
        auto s = std::make_unique<Statements>();
        s->insert.prepare(m_link.get(), statementUtf8(InsertSql, m_table));
        // The order follows InsertSql. Both amounts are sent as decimal text written by
        // moneyText(), so they never pass through a double.
        s->insert.bindParams(s->insertParams, {MYSQL_TYPE_LONGLONG, MYSQL_TYPE_LONGLONG, MYSQL_TYPE_LONGLONG,
                                               MYSQL_TYPE_DOUBLE, MYSQL_TYPE_NEWDECIMAL, MYSQL_TYPE_NEWDECIMAL,
                                               MYSQL_TYPE_STRING, MYSQL_TYPE_STRING, MYSQL_TYPE_STRING,
                                               MYSQL_TYPE_DATETIME});
        // Both queries share the key buffer and the column buffers. That works because readAll()
        // always reads one result to its end before the other query can run.
        for (MariaStatement* read : {&s->range, &s->key}) {
            read->prepare(m_link.get(), statementUtf8(read == &s->range ? RangeSql : KeySql, m_table));
            read->bindParams(s->keyParam, {MYSQL_TYPE_LONGLONG});
            // The amounts are requested as strings, which gives parseMoney() the decimal text to
            // read exactly.
            read->bindResult(s->columns, {MYSQL_TYPE_LONGLONG, MYSQL_TYPE_LONGLONG, MYSQL_TYPE_LONGLONG,
                                          MYSQL_TYPE_DOUBLE, MYSQL_TYPE_STRING, MYSQL_TYPE_STRING, MYSQL_TYPE_STRING,
                                          MYSQL_TYPE_STRING, MYSQL_TYPE_STRING, MYSQL_TYPE_DATETIME});
        }
        s->update.prepare(m_link.get(), statementUtf8(UpdateSql, m_table));
        // The key is last, as in UpdateSql.
        s->update.bindParams(s->updateParams, {MYSQL_TYPE_LONGLONG, MYSQL_TYPE_NEWDECIMAL, MYSQL_TYPE_STRING,
                                               MYSQL_TYPE_DATETIME, MYSQL_TYPE_LONGLONG});
        // Only the pointer moves. The buffers stay where they are on the heap, so the addresses
        // already bound remain good.
        m_statements = std::move(s);
    }

    // The statements the layer opens and ends a transaction with.
    void begin() override { query("START TRANSACTION"); }
    void commit() override { query("COMMIT"); }

    void insert(const Row& r) override
    {
        // Refilling these buffers is all that is needed for each row; the statement was bound to
        // them in recreateTable().
        std::vector<Buffer>& p = m_statements->insertParams;
        setInteger(p[0], r.id);
        setInteger(p[1], r.group);
        setInteger(p[2], r.quantity);
        // The one double among the columns has no setter, so its value and null flag are set here
        // by hand.
        p[3].real = r.weight;
        p[3].isNull = 0;
        setMoney(p[4], r.price);
        setMoney(p[5], r.cost);
        setText(p[6], r.name);
        setText(p[7], r.notes);
        setText(p[8], r.code);
        setDateTime(p[9], r.created);
        m_statements->insert.execute();
    }

    qint64 readUpTo(qint64 lastId, Digest& digest) override { return readAll(m_statements->range, lastId, digest); }
    qint64 lookup(qint64 id, Digest& digest) override { return readAll(m_statements->key, id, digest); }

    qint64 update(const Change& c) override
    {
        std::vector<Buffer>& p = m_statements->updateParams;
        setInteger(p[0], c.quantity);
        setMoney(p[1], c.price);
        setText(p[2], c.notes);
        setDateTime(p[3], c.created);
        setInteger(p[4], c.id);
        m_statements->update.execute();
        // Read right after execute(), because the next execution replaces the count.
        return m_statements->update.affected();
    }

private:
    struct Statements
    {
        // Buffers first: the statements point into them.
        std::vector<Buffer> insertParams = std::vector<Buffer>(Columns);
        std::vector<Buffer> keyParam = std::vector<Buffer>(1);
        std::vector<Buffer> columns = std::vector<Buffer>(Columns);
        std::vector<Buffer> updateParams = std::vector<Buffer>(5);
        // Declared last and therefore destroyed first, while the buffers still exist.
        MariaStatement insert, range, key, update;
    };

    static QString text(const Buffer& b)
    {
        // NULL is recognised by its flag and not by a length of zero, so an empty text stays
        // distinct. The length cannot exceed the buffer, because fetch() throws on truncation.
        return b.isNull ? QString() : QString::fromUtf8(b.text.data(), static_cast<qsizetype>(b.length));
    }

    static Currency money(const Buffer& b)
    {
        return b.isNull ? Currency() : parseMoney(b.text.data(), b.length);
    }

    static QDateTime dateTime(const Buffer& b)
    {
        if (b.isNull)
            return {};
        // Taken as local time, as on the other side, and without any fraction of a second.
        return QDateTime(QDate(static_cast<int>(b.time.year), static_cast<int>(b.time.month), static_cast<int>(b.time.day)),
                         QTime(static_cast<int>(b.time.hour), static_cast<int>(b.time.minute), static_cast<int>(b.time.second)));
    }

    qint64 readAll(MariaStatement& s, qint64 key, Digest& digest)
    {
        // Element 0 is the buffer both queries were bound to, so setting it is enough to pass the
        // key.
        setInteger(m_statements->keyParam[0], key);
        s.execute();
        const std::vector<Buffer>& c = m_statements->columns;
        qint64 rows = 0;
        // Each fetch overwrites the column buffers, so a row has to be added to the digest before
        // the next one is fetched.
        while (s.fetch()) {
            ++rows;
            digest.add(c[0].integer);
            digest.add(c[1].integer);
            digest.add(c[2].integer);
            digest.add(c[3].real);
            digest.add(money(c[4]));
            digest.add(money(c[5]));
            digest.add(text(c[6]));
            digest.add(text(c[7]));
            digest.add(text(c[8]));
            digest.add(dateTime(c[9]));
        }
        return rows;
    }

    // For statements without a result set. Rows returned here would stay unread and block the next
    // command on the connection.
    void query(const QByteArray& sql)
    {
        if (mysql_real_query(m_link.get(), sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
            fail(sql.constData());
    }

    [[noreturn]] void fail(const char* what) const
    {
        throw BenchError(QStringLiteral("mariadb: %1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(mysql_error(m_link.get()))));
    }

    struct Closer
    {
        void operator()(MYSQL* link) const { mysql_close(link); }
    };
    // Declared before m_statements, so it is destroyed after it and the connection outlives its
    // statements.
    std::unique_ptr<MYSQL, Closer> m_link;
    QString m_table;
    std::unique_ptr<Statements> m_statements;
};

// ------------------------------------------------------------ the items

struct Result
{
    QString item;
    // Infinity lets the first measured time win the std::min in runItems without a special case.
    double layerMs = std::numeric_limits<double>::infinity();
    double rawMs = std::numeric_limits<double>::infinity();
};

// Uses steady_clock, which never jumps when the system time is adjusted. An exception from the
// work passes through, and no time is recorded.
template <typename Work>
double millisecondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Ends the run on any mismatch, so a lookup that finds nothing cannot pass for a fast one.
void expectCount(qint64 got, qint64 expected, const char* what)
{
    if (got != expected)
        throw BenchError(QStringLiteral("%1: %2 filas, se esperaban %3").arg(QString::fromUtf8(what)).arg(got).arg(expected));
}

void expectSameValues(const Digest& layer, const Digest& raw, const char* what)
{
    if (layer.value() != raw.value())
        throw BenchError(QStringLiteral("%1: la capa y el cliente leyeron valores distintos").arg(QString::fromUtf8(what)));
}

// Runs the five items on both sides, several rounds on fresh tables, and
// keeps the best time of each; the side that goes first alternates between
// rounds so neither always finds the other's warm caches.
std::vector<Result> runItems(Side& layer, Side& raw, const Counts& n)
{
    // All rows, keys and changes are made before any clock starts, so only database work is timed.
    // rows[i] holds the row with id i + 1.
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(n.totalRows()));
    for (int i = 1; i <= n.totalRows(); ++i)
        rows.push_back(makeRow(i));
    std::vector<qint64> keys;
    // The stride spreads the lookups over the whole table. With 15000 rows the keys begin 1, 7920,
    // 839. The remainder plus 1 always lies between 1 and totalRows, so every key exists.
    for (int j = 0; j < n.lookups; ++j)
        keys.push_back(1 + (static_cast<qint64>(j) * 7919) % n.totalRows());
    std::vector<Change> changes;
    for (int j = 0; j < n.updates; ++j)
        changes.push_back(makeChange(j, n.totalRows()));

    // The order must match the array returned by the items lambda, since the two are paired by
    // index. Only the name is given; both times keep their starting value of infinity.
    std::vector<Result> results{
        {QStringLiteral("%1 inserciones en una transacción").arg(n.bulkRows)},
        {QStringLiteral("%1 transacciones de %2 inserciones").arg(n.transactions).arg(n.rowsPerTransaction)},
        {QStringLiteral("abrir %1 filas y leer cada campo").arg(n.bulkRows)},
        {QStringLiteral("%1 búsquedas por clave").arg(n.lookups)},
        {QStringLiteral("%1 actualizaciones por clave").arg(n.updates)},
    };

    for (int round = 0; round < Rounds; ++round) {
        // Fresh tables are required in each round: the same ids are inserted again and would
        // collide with the primary key, and the updates have to start from the same rows.
        layer.recreateTable();
        raw.recreateTable();
        Digest layerRead, rawRead, layerLookups, rawLookups;
        // Builds the same five steps for either side. The steps keep references to the side and to
        // this round's digests, so they are usable only within the round.
        const auto items = [&](Side& side, Digest& read, Digest& lookups) {
            return std::array<std::function<void()>, 5>{
                [&] {
                    // Inserts rows[0] to rows[bulkRows - 1], that is ids 1 to bulkRows.
                    side.begin();
                    for (int i = 0; i < n.bulkRows; ++i)
                        side.insert(rows[static_cast<size_t>(i)]);
                    side.commit();
                },
                [&] {
                    // Continues where the bulk insert stopped. With the defaults, t = 0 and k = 0
                    // is rows[10000] with id 10001, and the last insert is rows[14999] with id
                    // 15000.
                    for (int t = 0; t < n.transactions; ++t) {
                        side.begin();
                        for (int k = 0; k < n.rowsPerTransaction; ++k)
                            side.insert(rows[static_cast<size_t>(n.bulkRows + t * n.rowsPerTransaction + k)]);
                        side.commit();
                    }
                },
                [&] { expectCount(side.readUpTo(n.bulkRows, read), n.bulkRows, "lectura"); },
                [&] {
                    // The keys cover the whole id range, so this step relies on both insert steps
                    // having run.
                    for (qint64 key : keys)
                        expectCount(side.lookup(key, lookups), 1, "búsqueda por clave");
                },
                [&] {
                    for (const Change& c : changes)
                        expectCount(side.update(c), 1, "actualización por clave");
                },
            };
        };
        auto layerItems = items(layer, layerRead, layerLookups);
        auto rawItems = items(raw, rawRead, rawLookups);
        // The order is fixed, because each step builds on the rows left by the ones before. Both
        // sides finish a step before the next begins.
        for (size_t k = 0; k < results.size(); ++k) {
            double layerMs = 0, rawMs = 0;
            if (round % 2 == 0) {
                layerMs = millisecondsOf(layerItems[k]);
                rawMs = millisecondsOf(rawItems[k]);
            } else {
                rawMs = millisecondsOf(rawItems[k]);
                layerMs = millisecondsOf(layerItems[k]);
            }
            // Each side keeps its own minimum, so the two times of a ratio may come from different
            // rounds.
            results[k].layerMs = std::min(results[k].layerMs, layerMs);
            results[k].rawMs = std::min(results[k].rawMs, rawMs);
        }
        // Compared outside the timed steps, so the check costs neither side anything.
        expectSameValues(layerRead, rawRead, "lectura");
        expectSameValues(layerLookups, rawLookups, "búsquedas por clave");
        // Both tables must hold the same rows after the writes.
        Digest layerAll, rawAll;
        // Runs after the updates and covers every row, so it also proves that the inserted and
        // changed values arrived alike on both sides.
        expectCount(layer.readUpTo(n.totalRows(), layerAll), n.totalRows(), "comprobación final");
        expectCount(raw.readUpTo(n.totalRows(), rawAll), n.totalRows(), "comprobación final");
        expectSameValues(layerAll, rawAll, "comprobación final");
    }
    return results;
}

// ---------------------------------------------------------------- report

QString padded(const QString& text, int width, bool right = false)
{
    // A text longer than the width is left whole and gets no padding; the lower bound of 0 avoids
    // a negative count.
    const QString space(std::max<qsizetype>(0, width - text.size()), QLatin1Char(' '));
    return right ? space + text : text + space;
}

void printTable(const QString& title, const std::vector<Result>& results, double goal)
{
    std::printf("\n== %s\n", qUtf8Printable(title));
    std::printf("%s\n", qUtf8Printable(padded(QStringLiteral("Prueba"), 40) + padded(QStringLiteral("Capa ms"), 11, true)
                                       + padded(QStringLiteral("Cliente ms"), 12, true) + padded(QStringLiteral("Razón"), 8, true)
                                       + QStringLiteral("   Meta")));
    for (const Result& r : results) {
        // Above 1 the layer is slower than the client. 30 ms against 20 ms gives 1.50, which meets
        // a goal of 2.0 and of 1.5.
        const double ratio = r.layerMs / r.rawMs;
        const QString line = padded(r.item, 40) + padded(QString::number(r.layerMs, 'f', 1), 11, true)
                             + padded(QString::number(r.rawMs, 'f', 1), 12, true)
                             + padded(QString::number(ratio, 'f', 2), 8, true)
                             + QStringLiteral("   ≤ %1 %2").arg(QString::number(goal, 'f', 1),
                                                              ratio <= goal ? QStringLiteral("cumple") : QStringLiteral("NO cumple"));
        std::printf("%s\n", qUtf8Printable(line));
    }
    // Puts the table out at once, so it is already visible if a later engine fails.
    std::fflush(stdout);
}

QString describeCounts(double scale)
{
    return QStringLiteral("escala %1, mejor de %2 rondas").arg(scale).arg(Rounds);
}

// ---------------------------------------------------------------- SQLite

// The first row of a query run through the layer.
db::Recordset layerFirstRow(db::Connection& cnn, const QString& sql)
{
    // Returns the recordset as opened, still on its first row. A failed query and an empty result
    // both throw, so callers can read fields without checking.
    std::optional<db::Recordset> rs = cnn.OpenRecordset(sql);
    if (!rs)
        throw BenchError(QStringLiteral("capa: %1: %2").arg(sql, cnn.lastErrorText()));
    if (rs->eof())
        throw BenchError(QStringLiteral("capa: %1: no devolvió filas").arg(sql));
    return *rs;
}

QString layerText(db::Connection& cnn, const QString& sql)
{
    return layerFirstRow(cnn, sql).field(0).asString();
}

// Gives the raw connection the settings the layer gave its own, read back
// from the layer's connection so the comparison follows whatever it sets.
QString copySqlitePragmas(db::Connection& layer, SqliteRawSide& raw)
{
    // Collects what was copied as name=value pairs for the title of the table, so each result
    // shows the settings it was measured under.
    QString summary;
    // Named settings: only the known words are passed on.
    const struct { const char* name; QStringList allowed; } words[] = {
        {"journal_mode", {QStringLiteral("delete"), QStringLiteral("truncate"), QStringLiteral("persist"),
                          QStringLiteral("memory"), QStringLiteral("wal"), QStringLiteral("off")}},
        {"locking_mode", {QStringLiteral("normal"), QStringLiteral("exclusive")}},
    };
    for (const auto& w : words) {
        const QString value = layerText(layer, QStringLiteral("PRAGMA ") + QLatin1String(w.name)).toLower();
        if (!w.allowed.contains(value))
            throw BenchError(QStringLiteral("PRAGMA %1 devolvió un valor desconocido: %2").arg(QLatin1String(w.name), value));
        raw.exec(QByteArray("PRAGMA ") + w.name + " = " + value.toLatin1());
        // The leading space is left out for the first entry only.
        summary += QStringLiteral("%1%2=%3").arg(summary.isEmpty() ? QString() : QStringLiteral(" "), QLatin1String(w.name), value);
    }
    for (const char* pragma : {"synchronous", "foreign_keys", "cache_size", "temp_store", "mmap_size",
                               "wal_autocheckpoint", "journal_size_limit"}) {
        const QString name = QString::fromLatin1(pragma);
        bool ok = false;
        // Going through an integer rejects anything that is not a number and keeps the sign, which
        // cache_size uses.
        const qint64 value = layerText(layer, QStringLiteral("PRAGMA ") + name).toLongLong(&ok);
        if (!ok)
            throw BenchError(QStringLiteral("PRAGMA %1 no devolvió un número").arg(name));
        raw.exec(QByteArray("PRAGMA ") + pragma + " = " + QByteArray::number(value));
        summary += QStringLiteral(" %1=%2").arg(name).arg(value);
    }
    return summary;
}

void benchSqlite(const Counts& n, double scale)
{
    // Declared first and so destroyed last: both connections are closed by the time the folder and
    // its files are removed, also when a step throws.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw BenchError(QStringLiteral("no se pudo crear una carpeta temporal"));
    db::Connection cnn;
    db::ConnectionInfo info;
    info.engine = db::Engine::SQLite;
    info.file = dir.filePath(QStringLiteral("capa.db"));
    if (!cnn.Open(info))
        throw BenchError(QStringLiteral("capa: abrir SQLite: ") + cnn.lastErrorText());
    // A separate file, so the two sides share neither locks nor a journal.
    SqliteRawSide raw(dir.filePath(QStringLiteral("cliente.db")), QStringLiteral("banco_cliente"));
    // Done before any table exists, so both sides run all their work under the same settings.
    const QString pragmas = copySqlitePragmas(cnn, raw);
    LayerSide layer(cnn, QStringLiteral("banco_capa"));
    const std::vector<Result> results = runItems(layer, raw, n);
    // The last argument is the goal: at most twice the time of the C client.
    printTable(QStringLiteral("SQLite %1 (%2; %3)").arg(QString::fromLatin1(sqlite3_libversion()), pragmas, describeCounts(scale)),
               results, 2.0);
}

// --------------------------------------------------------------- MariaDB

// A database of the benchmark's own on the server, dropped at the end (also
// when a step fails).
class ScratchDatabase
{
public:
    explicit ScratchDatabase(db::ConnectionInfo server) : m_server(std::move(server))
    {
        // The first 20 hexadecimal digits of a fresh UUID keep two runs on one server apart. The
        // name consists of letters, digits and an underscore, so it can stand between backticks
        // without escaping.
        m_name = QStringLiteral("banco_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(20));
        db::Connection cnn;
        if (!cnn.Open(m_server))
            throw BenchError(QStringLiteral("capa: conectar con MariaDB: ") + cnn.lastErrorText());
        if (!cnn.Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(m_name)))
            throw BenchError(QStringLiteral("capa: crear la base de datos: ") + cnn.lastErrorText());
        // Set only once the database exists. From then on it means that drop() has not been tried
        // yet.
        m_created = true;
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;
    ~ScratchDatabase()
    {
        if (!m_created)
            return;
        // An exception leaving a destructor would end the program, perhaps while another error is
        // on its way to main. Here a failed drop is only reported.
        try {
            drop();
        } catch (const BenchError& e) {
            std::fprintf(stderr, "No se pudo borrar la base de datos %s: %s\n", qUtf8Printable(m_name), e.what());
        }
    }

    db::ConnectionInfo info() const
    {
        // The server details with the scratch database selected. m_server itself is left alone,
        // because creating and dropping the database connect with it unchanged.
        db::ConnectionInfo info = m_server;
        info.database = m_name;
        return info;
    }

    void drop()
    {
        // Cleared before the attempt, so the destructor does not try again after a failure. Called
        // directly, the failure reaches the caller as an exception.
        m_created = false;
        db::Connection cnn;
        if (!cnn.Open(m_server) || !cnn.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name)))
            throw BenchError(QStringLiteral("capa: borrar la base de datos: ") + cnn.lastErrorText());
    }

private:
    db::ConnectionInfo m_server;
    QString m_name;
    bool m_created = false;
};

void benchMariaDb(const Counts& n, double scale)
{
    db::ConnectionInfo server;
    server.engine = db::Engine::MariaDB;
    server.host = qEnvironmentVariable("SUITE_MARIADB_HOST");
    // Without the variable, the port that ConnectionInfo starts with is kept.
    if (qEnvironmentVariableIsSet("SUITE_MARIADB_PORT")) {
        bool ok = false;
        server.port = qEnvironmentVariableIntValue("SUITE_MARIADB_PORT", &ok);
        // The flag catches text that is not a number; the range is that of a TCP port.
        if (!ok || server.port <= 0 || server.port > 65535)
            throw BenchError(QStringLiteral("SUITE_MARIADB_PORT no es un puerto válido"));
    }
    server.user = qEnvironmentVariable("SUITE_MARIADB_USER", QStringLiteral("root"));
    server.password = qEnvironmentVariable("SUITE_MARIADB_PASSWORD");

    // Declared outside the inner block, so both benchmark connections are closed before the
    // database is dropped.
    ScratchDatabase scratch(server);
    std::vector<Result> results;
    QString version;
    {
        db::Connection cnn;
        if (!cnn.Open(scratch.info()))
            throw BenchError(QStringLiteral("capa: abrir MariaDB: ") + cnn.lastErrorText());
        // Read from the layer's own session, so the raw connection follows whatever settings the
        // layer makes when it connects.
        const db::Recordset settings = layerFirstRow(
            cnn, QStringLiteral("SELECT VERSION(), @@SESSION.sql_mode, @@SESSION.tx_isolation, @@SESSION.autocommit"));
        version = settings.field(0).asString();
        MariaRawSide::Session session;
        session.sqlMode = settings.field(1).asString();
        session.isolation = settings.field(2).asString();
        session.autocommit = settings.field(3).asLong();
        MariaRawSide raw(scratch.info(), QStringLiteral("banco_cliente"), session);
        LayerSide layer(cnn, QStringLiteral("banco_capa"));
        results = runItems(layer, raw, n);
    }
    // An explicit call rather than leaving it to the destructor: if the drop fails, the run ends
    // with an error and a non-zero exit code instead of a mere message.
    scratch.drop();
    // The goal here is 1.5 times the time of the C client.
    printTable(QStringLiteral("MariaDB %1 (cliente C %2; %3)")
                   .arg(version, QString::fromLatin1(mysql_get_client_info()), describeCounts(scale)),
               results, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const double scale = scaleFromEnvironment();
        const Counts counts = scaledCounts(scale);
        std::printf("La capa de base de datos frente al cliente C de cada motor (tiempos en ms; razón = capa / cliente).\n");
        // Shown because the dates of the workload are built in local time, so the time zone is
        // part of the conditions of the measurement.
        std::printf("TZ=%s\n", qEnvironmentVariableIsSet("TZ") ? qPrintable(qEnvironmentVariable("TZ")) : "(sin definir)");
        benchSqlite(counts, scale);
        // A variable that is set but empty counts as missing. Leaving MariaDB out is not an error,
        // and the exit code stays 0.
        if (qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
            std::printf("\n== MariaDB omitido: SUITE_MARIADB_HOST no nombra un servidor.\n");
        else
            benchMariaDb(counts, scale);
    } catch (const std::exception& e) {
        // Sends out the results printed so far before the error text, so the two appear in order
        // when both streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "\nERROR: %s\n", e.what());
        return 1;
    }
    return 0;
}
