#include "framework/testing/MariaDbPool.h"

#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace testing_support {

namespace {

// More pool databases than tests ever run at once; the pool only grows to
// as many as run together.
constexpr int kSlots = 64;
// How long a test waits for another program building the template.
constexpr int kTemplateWaitSeconds = 600;

// A pool database is marked once its schema is complete, the template once
// its seed is in as well (with the list of tables the seed fills).
const QString kBuilt = QStringLiteral("built");
const QString kReady = QStringLiteral("ready:");

// Names go into statements whole (DDL takes no bound values), so only the
// plain ones the schema and the fixture make are accepted.
bool plainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch();
}

QString quoted(const QString& name) { return QLatin1Char('`') + name + QLatin1Char('`'); }
QString qualified(const QString& database, const QString& table) { return quoted(database) + QLatin1Char('.') + quoted(table); }

} // namespace

MariaDbPool::MariaDbPool(db::Connection& server, const schema::Schema& schema, const QString& key)
    : m_server(server), m_schema(schema), m_base(QStringLiteral("suite_fx_") + key),
      m_template(m_base + QStringLiteral("_t"))
{
}

bool MariaDbPool::fail(const QString& text)
{
    m_error = text;
    return false;
}

bool MariaDbPool::failFromServer(const QString& what)
{
    return fail(what + QStringLiteral(": ") + m_server.lastErrorText());
}

QString MariaDbPool::claim()
{
    if (!plainName(m_template))
        return fail(QStringLiteral("unusable pool name ") + m_template), QString();
    if (!ensureTemplate())
        return {};
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString name = m_base + QStringLiteral("_p%1").arg(slot, 2, 10, QLatin1Char('0'));
        // The server hands each lock to one session at a time and takes it
        // back when that session ends, however it ends.
        const auto got = m_server.scalar(QStringLiteral("SELECT GET_LOCK(?, 0)"), {name});
        if (!got)
            return failFromServer(QStringLiteral("lock")), QString();
        if (got->toInt() != 1)
            continue;
        const auto comment = m_server.scalar(
            QStringLiteral("SELECT COALESCE(MAX(SCHEMA_COMMENT), '') FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
            {name});
        if (!comment)
            return failFromServer(QStringLiteral("pool")), QString();
        bool same = false;
        if (comment->toString() == kBuilt && !sameStructure(name, &same))
            return {};
        if (!same && !buildPoolDatabase(name))
            return {};
        if (!reset(name))
            return {};
        return name;
    }
    return fail(QStringLiteral("every one of the %1 pool databases is in use").arg(kSlots)), QString();
}

bool MariaDbPool::ensureTemplate()
{
    const QString sql =
        QStringLiteral("SELECT COALESCE(MAX(SCHEMA_COMMENT), '') FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?");
    auto comment = m_server.scalar(sql, {m_template});
    if (!comment)
        return failFromServer(QStringLiteral("template"));
    if (!comment->toString().startsWith(kReady)) {
        const auto got = m_server.scalar(QStringLiteral("SELECT GET_LOCK(?, ?)"), {m_template, kTemplateWaitSeconds});
        if (!got || got->toInt() != 1)
            return failFromServer(QStringLiteral("template lock"));
        comment = m_server.scalar(sql, {m_template});
        const bool built = comment && (comment->toString().startsWith(kReady) || buildTemplate());
        m_server.scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {m_template});
        if (!built)
            return m_error.isEmpty() ? failFromServer(QStringLiteral("template")) : false;
        comment = m_server.scalar(sql, {m_template});
        if (!comment)
            return failFromServer(QStringLiteral("template"));
    }
    m_seeded = comment->toString().mid(kReady.size()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& table : std::as_const(m_seeded))
        if (!plainName(table))
            return fail(QStringLiteral("unusable table name ") + table);
    return true;
}

bool MariaDbPool::buildTemplate()
{
    if (!m_server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(m_template)) ||
        !m_server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                              .arg(quoted(m_template))))
        return failFromServer(QStringLiteral("template"));
    db::ConnectionInfo info = m_server.info();
    info.database = m_template;
    db::Connection c;
    if (!c.Open(info) || !m_schema.create(c) || !seedTestData(c))
        return fail(QStringLiteral("template: ") + c.lastErrorText());

    // Which tables the making of the schema and the seed filled: those are
    // copied back into a pool database after every test.
    QStringList seeded;
    QStringList probes;
    for (const schema::Table& t : m_schema.tables()) {
        if (!plainName(t.name()))
            return fail(QStringLiteral("unusable table name ") + t.name());
        probes << QStringLiteral("SELECT '%1' FROM DUAL WHERE EXISTS (SELECT 1 FROM %2)").arg(t.name(), quoted(t.name()));
    }
    const auto rs = c.OpenRecordset(probes.join(QStringLiteral(" UNION ALL ")));
    if (!rs)
        return fail(QStringLiteral("template: ") + c.lastErrorText());
    for (const QVariantList& row : rs->GetRows())
        seeded << row.value(0).toString();
    const QString comment = kReady + seeded.join(QLatin1Char(','));
    if (comment.size() > 1024)
        return fail(QStringLiteral("the seed fills more tables than the template's note can list"));
    if (!m_server.Execute(QStringLiteral("ALTER DATABASE %1 COMMENT = '%2'").arg(quoted(m_template), comment)))
        return failFromServer(QStringLiteral("template"));
    return true;
}

bool MariaDbPool::buildPoolDatabase(const QString& name)
{
    if (!m_server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(name)) ||
        !m_server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(quoted(name))))
        return failFromServer(QStringLiteral("pool"));
    // Made the way the template was, so that both match to the column; the
    // rows are then brought to the template's by reset().
    db::ConnectionInfo info = m_server.info();
    info.database = name;
    db::Connection c;
    if (!c.Open(info) || !m_schema.create(c))
        return fail(QStringLiteral("pool: ") + c.lastErrorText());
    if (!m_server.Execute(QStringLiteral("ALTER DATABASE %1 COMMENT = '%2'").arg(quoted(name), kBuilt)))
        return failFromServer(QStringLiteral("pool"));
    return true;
}

bool MariaDbPool::sameStructure(const QString& name, bool* same)
{
    // Every column and index of both databases, grouped: whatever a test
    // dropped, added or changed stands alone in its group.
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM ("
        " SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA IN (?, ?)"
        " GROUP BY TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT,"
        "  COLLATION_NAME, EXTRA HAVING COUNT(*) <> 2"
        " UNION ALL"
        " SELECT TABLE_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA IN (?, ?)"
        " GROUP BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE HAVING COUNT(*) <> 2"
        ") d");
    const auto differences = m_server.scalar(sql, {name, m_template, name, m_template});
    if (!differences)
        return failFromServer(QStringLiteral("pool structure"));
    *same = differences->toLongLong() == 0;
    return true;
}

bool MariaDbPool::reset(const QString& name)
{
    struct State
    {
        QVariant counter;          // the pool table's next key (null: none)
        QVariant templateCounter;  // the template's
        bool hasRows = false;
        bool seedChanged = false;
    };
    QHash<QString, State> tables;
    QStringList order;

    // Where the next key of each table stands, here and in the template.
    const auto counters = m_server.OpenRecordset(
        QStringLiteral("SELECT p.TABLE_NAME, p.AUTO_INCREMENT, t.AUTO_INCREMENT FROM information_schema.TABLES p"
                       " JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = ? AND t.TABLE_NAME = p.TABLE_NAME"
                       " WHERE p.TABLE_SCHEMA = ? AND p.TABLE_TYPE = 'BASE TABLE' ORDER BY p.TABLE_NAME"),
        {m_template, name});
    if (!counters)
        return failFromServer(QStringLiteral("pool tables"));
    QStringList probes;
    for (const QVariantList& row : counters->GetRows()) {
        const QString table = row.value(0).toString();
        if (!plainName(table))
            return fail(QStringLiteral("unusable table name ") + table);
        tables.insert(table, State{row.value(1), row.value(2)});
        order << table;
        probes << QStringLiteral("SELECT '%1' FROM DUAL WHERE EXISTS (SELECT 1 FROM %2)").arg(table, qualified(name, table));
    }
    if (order.isEmpty())
        return fail(QStringLiteral("the pool database %1 has no tables").arg(name));

    // Which tables hold rows (one statement for all of them).
    const auto filled = m_server.OpenRecordset(probes.join(QStringLiteral(" UNION ALL ")));
    if (!filled)
        return failFromServer(QStringLiteral("pool rows"));
    for (const QVariantList& row : filled->GetRows())
        tables[row.value(0).toString()].hasRows = true;

    // Which seeded tables no longer hold the template's rows.
    if (!m_seeded.isEmpty()) {
        QStringList both;
        for (const QString& table : std::as_const(m_seeded))
            both << qualified(name, table) << qualified(m_template, table);
        const auto sums = m_server.OpenRecordset(QStringLiteral("CHECKSUM TABLE ") + both.join(QStringLiteral(", ")));
        if (!sums)
            return failFromServer(QStringLiteral("pool checksum"));
        QHash<QString, QVariant> checksum;
        for (const QVariantList& row : sums->GetRows())
            checksum.insert(row.value(0).toString(), row.value(1));
        for (const QString& table : std::as_const(m_seeded)) {
            const QVariant mine = checksum.value(name + QLatin1Char('.') + table);
            const QVariant theirs = checksum.value(m_template + QLatin1Char('.') + table);
            tables[table].seedChanged = mine.isNull() || mine.toString() != theirs.toString();
        }
    }

    QStringList statements;
    for (const QString& table : std::as_const(order)) {
        const State& s = tables[table];
        const bool seeded = m_seeded.contains(table);
        const bool counterMoved = s.counter.toString() != s.templateCounter.toString();
        if ((s.hasRows && !seeded) || s.seedChanged)
            statements << QStringLiteral("DELETE FROM ") + qualified(name, table);
        if (s.seedChanged)
            statements << QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                              .arg(qualified(name, table), qualified(m_template, table));
        // Keys start where a fresh database starts them.
        if (counterMoved && !s.templateCounter.isNull())
            statements << QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = %2")
                              .arg(qualified(name, table))
                              .arg(s.templateCounter.toLongLong());
    }
    if (statements.isEmpty())
        return true;
    // Rows go and come back table by table, in whatever order foreign keys
    // would refuse; the checks are off for this session only.
    if (!m_server.Execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")))
        return failFromServer(QStringLiteral("pool reset"));
    for (const QString& statement : std::as_const(statements)) {
        if (!m_server.Execute(statement)) {
            failFromServer(QStringLiteral("pool reset"));
            m_server.Execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
            return false;
        }
    }
    if (!m_server.Execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1")))
        return failFromServer(QStringLiteral("pool reset"));
    return true;
}

} // namespace testing_support
