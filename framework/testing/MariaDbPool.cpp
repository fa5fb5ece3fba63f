#include "framework/testing/MariaDbPool.h"

#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

namespace testing_support {

namespace {

// More pool databases than tests ever run at once; the pool only grows to
// as many as run together.
constexpr int kSlots = 64;
// How long a test waits for another program building the template.
constexpr int kTemplateWaitSeconds = 600;

// A pool database is marked once its schema is complete (with the time its
// last table was made), the template once its seed is in as well (with
// what a fresh database holds).
const QString kBuilt = QStringLiteral("built:");
const QString kReady = QStringLiteral("ready:");

const QString kNoteOf =
    QStringLiteral("SELECT COALESCE(MAX(SCHEMA_COMMENT), '') FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?");
const QString kTablesOf = QStringLiteral(
    "SELECT TABLE_NAME, TABLE_TYPE, AUTO_INCREMENT, UNIX_TIMESTAMP(CREATE_TIME) FROM information_schema.TABLES"
    " WHERE TABLE_SCHEMA = ?");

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

MariaDbPool::MariaDbPool(db::Connection& server, const db::ConnectionInfo& serverInfo, const schema::Schema& schema,
                         const QString& key)
    : m_server(server), m_serverInfo(serverInfo), m_schema(schema), m_base(QStringLiteral("suite_fx_") + key),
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
    if (!plainName(m_template)) {
        fail(QStringLiteral("unusable pool name ") + m_template);
        return {};
    }
    QString unusable;
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString name = m_base + QStringLiteral("_p%1").arg(slot, 2, 10, QLatin1Char('0'));
        // The server hands each lock to one session at a time and takes it
        // back when that session ends, however it ends.
        const auto got = m_server.scalar(QStringLiteral("SELECT GET_LOCK(?, 0)"), {name});
        if (!got) {
            failFromServer(QStringLiteral("lock"));
            return {};
        }
        if (got->toInt() != 1)
            continue;
        const auto note = m_server.scalar(kNoteOf, {name});
        if (!note) {
            failFromServer(QStringLiteral("pool"));
            return {};
        }
        bool known = false;
        qint64 builtAt = note->toString().startsWith(kBuilt) ? note->toString().mid(kBuilt.size()).toLongLong(&known) : 0;
        // A pool database the server cannot drop and make again (a file of
        // its own left in the folder by an interrupted statement, say) is
        // passed over, its lock kept: the next one serves.
        if (!known && !buildPoolDatabase(name, &builtAt)) {
            unusable = m_error;
            continue;
        }
        // While the first programs make their pool databases, one of them
        // makes the template; the rows come from it afterwards.
        if (!ensureTemplate())
            return {};
        Outcome outcome = reset(name, builtAt);
        if (outcome == Outcome::Rebuild) {
            if (!buildPoolDatabase(name, &builtAt)) {
                unusable = m_error;
                continue;
            }
            outcome = reset(name, builtAt);
        }
        if (outcome == Outcome::Rebuild)
            fail(QStringLiteral("the pool database %1 does not match its schema once made again").arg(name));
        return outcome == Outcome::Done ? name : QString();
    }
    fail(unusable.isEmpty() ? QStringLiteral("every one of the %1 pool databases is in use").arg(kSlots)
                            : QStringLiteral("no pool database can be made: ") + unusable);
    return {};
}

bool MariaDbPool::ensureTemplate()
{
    auto note = m_server.scalar(kNoteOf, {m_template});
    if (!note)
        return failFromServer(QStringLiteral("template"));
    if (!note->toString().startsWith(kReady)) {
        // One program builds it; the others wait here, then read its note.
        const auto got = m_server.scalar(QStringLiteral("SELECT GET_LOCK(?, ?)"), {m_template, kTemplateWaitSeconds});
        if (!got || got->toInt() != 1)
            return failFromServer(QStringLiteral("template lock"));
        note = m_server.scalar(kNoteOf, {m_template});
        const bool built = note && (note->toString().startsWith(kReady) || buildTemplate());
        m_server.scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {m_template});
        if (!built)
            return m_error.isEmpty() ? failFromServer(QStringLiteral("template")) : false;
        note = m_server.scalar(kNoteOf, {m_template});
        if (!note)
            return failFromServer(QStringLiteral("template"));
    }
    // "ready:GlobalVar=3+,TUser=5+,ut_version_esquema=+": each table that
    // is not empty and numbered from 1, with its next key; "+" marks rows.
    const QStringList entries = note->toString().mid(kReady.size()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString table = entry.left(equals);
        if (equals <= 0 || !plainName(table))
            return fail(QStringLiteral("unreadable template note: ") + entry);
        Expected expected;
        QString counter = entry.mid(equals + 1);
        expected.seeded = counter.endsWith(QLatin1Char('+'));
        if (expected.seeded)
            counter.chop(1);
        if (!counter.isEmpty())
            expected.counter = counter.toLongLong();
        m_expected.insert(table, expected);
    }
    return true;
}

bool MariaDbPool::buildTemplate()
{
    if (!m_server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(m_template)) ||
        !m_server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                              .arg(quoted(m_template))))
        return failFromServer(QStringLiteral("template"));
    db::ConnectionInfo info = m_serverInfo;
    info.database = m_template;
    db::Connection c;
    QString why;
    if (!c.Open(info))
        return fail(QStringLiteral("template: ") + c.lastErrorText());
    if (!createByTheSteps(c, m_schema, &why))
        return fail(QStringLiteral("template: ") + why);
    if (!seedTestData(c))
        return fail(QStringLiteral("template: ") + c.lastErrorText());

    // What the making of the schema and the seed left: the tables they
    // filled and where each table's keys go on.
    QStringList probes;
    for (const schema::Table& t : m_schema.tables()) {
        if (!plainName(t.name()))
            return fail(QStringLiteral("unusable table name ") + t.name());
        probes << QStringLiteral("SELECT '%1' FROM DUAL WHERE EXISTS (SELECT 1 FROM %2)").arg(t.name(), quoted(t.name()));
    }
    const auto filled = c.OpenRecordset(probes.join(QStringLiteral(" UNION ALL ")));
    const auto counters = m_server.OpenRecordset(kTablesOf, {m_template});
    if (!filled || !counters)
        return fail(QStringLiteral("template: ") + c.lastErrorText() + m_server.lastErrorText());
    QSet<QString> seeded;
    for (const QVariantList& row : filled->GetRows())
        seeded.insert(row.value(0).toString());
    QStringList entries;
    for (const QVariantList& row : counters->GetRows()) {
        const QString table = row.value(0).toString();
        const QVariant counter = row.value(2);
        if (seeded.contains(table) || (!counter.isNull() && counter.toLongLong() != 1))
            entries << table + QLatin1Char('=') + (counter.isNull() ? QString() : counter.toString()) +
                           (seeded.contains(table) ? QStringLiteral("+") : QString());
    }
    const QString note = kReady + entries.join(QLatin1Char(','));
    if (note.size() > 1024)
        return fail(QStringLiteral("the template's note cannot list every table the seed fills"));
    if (!m_server.Execute(QStringLiteral("ALTER DATABASE %1 COMMENT = '%2'").arg(quoted(m_template), note)))
        return failFromServer(QStringLiteral("template"));
    return true;
}

bool MariaDbPool::buildPoolDatabase(const QString& name, qint64* builtAt)
{
    if (!m_server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(name)) ||
        !m_server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(quoted(name))))
        return failFromServer(QStringLiteral("pool"));
    // Made the way the template was, so that both match to the column; the
    // rows are then brought to the template's by reset().
    db::ConnectionInfo info = m_serverInfo;
    info.database = name;
    db::Connection c;
    QString why;
    if (!c.Open(info))
        return fail(QStringLiteral("pool: ") + c.lastErrorText());
    if (!createByTheSteps(c, m_schema, &why))
        return fail(QStringLiteral("pool: ") + why);
    const auto made = m_server.OpenRecordset(
        QStringLiteral("SELECT UNIX_TIMESTAMP(MAX(CREATE_TIME)), UNIX_TIMESTAMP(NOW(6)) FROM information_schema.TABLES"
                       " WHERE TABLE_SCHEMA = ?"),
        {name});
    if (!made || !made->hasRow())
        return failFromServer(QStringLiteral("pool"));
    *builtAt = made->value(0).toLongLong();
    // The server keeps a table's making time to the second: once this
    // second is over, whatever a test alters later shows a later time.
    const double wait = static_cast<double>(*builtAt + 1) - made->value(1).toDouble();
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait * 1000) + 20);
    if (!m_server.Execute(QStringLiteral("ALTER DATABASE %1 COMMENT = '%2%3'").arg(quoted(name), kBuilt).arg(*builtAt)))
        return failFromServer(QStringLiteral("pool"));
    return true;
}

MariaDbPool::Outcome MariaDbPool::reset(const QString& name, qint64 builtAt)
{
    // One look at every table: a table dropped, added or altered since the
    // database was made means making it again; a key counter that moved
    // means rows came (and maybe went).
    const auto tables = m_server.OpenRecordset(kTablesOf, {name});
    if (!tables)
        return failFromServer(QStringLiteral("pool tables")), Outcome::Failed;
    QSet<QString> wantedTables;
    QSet<QString> wantedViews;
    for (const schema::Table& t : m_schema.tables())
        wantedTables.insert(t.name());
    for (const schema::View& v : m_schema.views())
        wantedViews.insert(v.name);
    QSet<QString> foundTables;
    QSet<QString> foundViews;
    QStringList statements;
    QStringList checksums;   // seeded tables whose rows may have changed in place
    QStringList probes;      // other tables, whose rows may have come without moving a counter
    QStringList recount;     // seeded tables emptied and filled again
    for (const QVariantList& row : tables->GetRows()) {
        const QString table = row.value(0).toString();
        if (!plainName(table))
            return Outcome::Rebuild;
        if (row.value(1).toString() == QLatin1String("VIEW")) {
            foundViews.insert(table);
            continue;
        }
        foundTables.insert(table);
        if (row.value(3).toLongLong() > builtAt)
            return Outcome::Rebuild;
        const Expected expected = m_expected.value(table, Expected{1, false});
        const QVariant counter = row.value(2);
        if (!counter.isNull() && counter.toLongLong() != expected.counter.toLongLong()) {
            // Emptied with its counter back at 1, then filled again.
            statements << QStringLiteral("TRUNCATE TABLE ") + qualified(name, table);
            if (expected.seeded) {
                statements << QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                                  .arg(qualified(name, table), qualified(m_template, table));
                recount << table;
            }
        } else if (expected.seeded) {
            checksums << table;
        } else {
            probes << QStringLiteral("SELECT '%1' FROM DUAL WHERE EXISTS (SELECT 1 FROM %2)")
                          .arg(table, qualified(name, table));
        }
    }
    if (foundTables != wantedTables || foundViews != wantedViews)
        return Outcome::Rebuild;

    if (!checksums.isEmpty()) {
        QStringList both;
        for (const QString& table : std::as_const(checksums))
            both << qualified(name, table) << qualified(m_template, table);
        const auto sums = m_server.OpenRecordset(QStringLiteral("CHECKSUM TABLE ") + both.join(QStringLiteral(", ")));
        if (!sums)
            return failFromServer(QStringLiteral("pool checksum")), Outcome::Failed;
        QHash<QString, QString> checksum;
        for (const QVariantList& row : sums->GetRows())
            checksum.insert(row.value(0).toString(), row.value(1).toString());
        for (const QString& table : std::as_const(checksums)) {
            const QString mine = checksum.value(name + QLatin1Char('.') + table);
            if (mine.isEmpty() || mine != checksum.value(m_template + QLatin1Char('.') + table))
                statements << QStringLiteral("DELETE FROM ") + qualified(name, table)
                           << QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                                  .arg(qualified(name, table), qualified(m_template, table));
        }
    }
    if (!probes.isEmpty()) {
        const auto filled = m_server.OpenRecordset(probes.join(QStringLiteral(" UNION ALL ")));
        if (!filled)
            return failFromServer(QStringLiteral("pool rows")), Outcome::Failed;
        for (const QVariantList& row : filled->GetRows())
            statements << QStringLiteral("DELETE FROM ") + qualified(name, row.value(0).toString());
    }
    if (!run(statements))
        return Outcome::Failed;

    // A seeded table filled again goes on from its highest key, which is
    // where the template's goes on unless the seed left a gap (that it must
    // not: only altering the table would set the counter back, and that
    // renews its making time). A node of a cluster hands out keys in steps
    // of the cluster's size (so that nodes never give the same one): a key
    // the steps or the seed had made leaves the template's counter up to a
    // step past where the refilled table's goes on.
    if (!recount.isEmpty()) {
        const auto after = m_server.OpenRecordset(kTablesOf, {name});
        const std::optional<QVariant> step = m_server.scalar(QStringLiteral("SELECT @@auto_increment_increment"));
        if (!after || !step)
            return failFromServer(QStringLiteral("pool tables")), Outcome::Failed;
        for (const QVariantList& row : after->GetRows()) {
            const QString table = row.value(0).toString();
            const qint64 gap = m_expected.value(table).counter.toLongLong() - row.value(2).toLongLong();
            if (recount.contains(table) && (gap < 0 || gap >= qMax(qint64(1), step->toLongLong())))
                return fail(QStringLiteral("the seed of %1 leaves a gap before the next key").arg(table)),
                       Outcome::Failed;
        }
    }
    return Outcome::Done;
}

bool MariaDbPool::run(const QStringList& statements)
{
    if (statements.isEmpty())
        return true;
    // Rows go and come back table by table, in whatever order foreign keys
    // would refuse; the checks are off for this session only.
    if (!m_server.Execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")))
        return failFromServer(QStringLiteral("pool reset"));
    for (const QString& statement : statements) {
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
