/*
 * Gives each database test a database of its own without building the schema each time.
 * TestDatabase works out a key for its schema, and the key names either a cached SQLite template
 * to copy or a pool of MariaDB databases to claim from; it then opens the result and checks its
 * version. The SQLite template is built under a lock file by createByTheSteps, which replays the
 * first release and the upgrade steps before adding a test's own tables. DatabaseTest holds one
 * TestDatabase per test, and a program-wide count of databases lets a listener catch suites whose
 * name promises one they never made.
 */
#include "framework/testing/TestDatabase.h"

#include "framework/testing/MariaDbPool.h"

#include "framework/schema/Upgrade.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// Raised when the way a template is made changes, so that no template made
// the old way is used again.
constexpr int kFixtureFormat = 2;

// How many databases this program has been handed: a test named as a
// database test that never asks for one is misnamed.
std::atomic<int> databasesMade{0};

// The environment variable wins, then the folder compiled in, then one under the system's
// temporary folder. Only emptiness is tested, so a variable set to nothing counts as unset.
QString cacheFolder()
{
    QString folder = qEnvironmentVariable("SUITE_FIXTURE_CACHE");
#ifdef SUITE_FIXTURE_CACHE_DIR
    if (folder.isEmpty())
        folder = QStringLiteral(SUITE_FIXTURE_CACHE_DIR);
#endif
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("suite-fixture-cache"));
    return folder;
}

void removeDatabaseFiles(const QString& file)
{
    // SQLite keeps its log, shared memory and rollback journal beside the database under these
    // suffixes. One left behind by a build that died could be taken for part of a new file of the
    // same name. A file that is not there is no error here.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// Builds the template at a name of its own, then renames it into place, so
// that a reader never sees half a file. The file stays in write-ahead-log
// mode, as the connection wants it (switching a copy over costs every test
// a schema read and a disk flush), with every page folded back into the
// file and the log gone: the file alone holds every row.
bool buildSqliteTemplate(const schema::Schema& schema, const QString& path, QString* why)
{
    // The process id keeps the half-built files of two programs apart, and staying in the folder
    // of `path` keeps the later rename within one file system.
    const QString building =
        path + QStringLiteral(".building-%1").arg(QCoreApplication::applicationPid());
    removeDatabaseFiles(building);
    {
        // The connection lives in this block alone, so that it is closed and destroyed before the
        // file is examined and renamed.
        db::ConnectionInfo info;
        info.engine = db::Engine::SQLite;
        info.file = building;
        db::Connection c;
        // The schema outside the seed's transaction: the layer refuses
        // schema changes inside one on every engine (the steps make their
        // own).
        QString history;
        // The chain stops at the first step that fails, so the commit is reached only with the
        // whole seed in. The checkpoint has to follow the commit, since only committed pages can
        // be folded into the file.
        const bool made = c.Open(info) && createByTheSteps(c, schema, &history) && c.BeginTrans() != 0 &&
                          seedTestData(c) && c.CommitTrans() &&
                          c.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // Only createByTheSteps fills `history`; if it is empty, another step failed and the
        // connection holds the reason, which is read before the connection is closed.
        if (!made) {
            *why = QStringLiteral("template: ") + (history.isEmpty() ? c.lastErrorText() : history);
            c.Close();
            removeDatabaseFiles(building);
            return false;
        }
        c.Close();
    }
    // SQLite reports a checkpoint it could not finish in a result row, not as an error, so the log
    // itself is looked at. QFileInfo gives 0 for a file that does not exist, so a log removed on
    // closing and an emptied one both pass.
    if (QFileInfo(building + QStringLiteral("-wal")).size() > 0) {
        *why = QStringLiteral("template: the write-ahead log was not folded into the file");
        removeDatabaseFiles(building);
        return false;
    }
    // QFile::rename does not overwrite, so the caller must have made sure, while holding the lock,
    // that `path` does not exist yet.
    if (!QFile::rename(building, path)) {
        *why = QStringLiteral("template: cannot rename %1 to %2").arg(building, path);
        removeDatabaseFiles(building);
        return false;
    }
    // The database itself has moved by now; this clears side files still under the building name.
    removeDatabaseFiles(building);
    return true;
}

// Fails a test named as a database test that never made a database: ctest
// would run it again on MariaDB for nothing, and a reader would take it for
// what it is not.
class DatabaseNameCheck : public ::testing::EmptyTestEventListener
{
    // The count at the start is compared with the count at the end: 3 and then 4 means that the
    // test made a database, 3 and still 3 that it did not.
    void OnTestStart(const ::testing::TestInfo&) override { m_before = databasesMade.load(); }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        // A skipped test is let off, as it may have stopped before asking for a database.
        // GoogleTest calls listeners in reverse order for end events, so this one, appended last,
        // adds its failure before the default printer reports the test.
        if (isDatabaseSuiteName(test.test_suite_name()) && !test.result()->Skipped() &&
            databasesMade.load() == m_before)
            ADD_FAILURE() << test.test_suite_name() << " ends in \"DbTest\" but made no database: only fixtures "
                             "derived from testing_support::DatabaseTest take that name.";
    }

    int m_before = 0;
};

// The initialiser runs with the program's other statics, ahead of the tests, and the constant
// exists only to make that happen. GoogleTest takes ownership of the appended listener, hence the
// bare new.
[[maybe_unused]] const bool nameCheckInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DatabaseNameCheck);
    return true;
}();

// The key of a schema is worked out once per program: making the DDL of a
// large schema costs more than copying its template. Schemas are told apart
// by address, and by their size and last table in case a schema that was
// destroyed left its address to another.
QString knownKey(const schema::Schema& schema, db::Engine engine)
{
    struct Known
    {
        qsizetype tables;
        qsizetype views;
        QString lastTable;
        QString key;
    };
    static QMutex mutex;
    static QHash<QPair<const schema::Schema*, int>, Known> known;
    const auto id = qMakePair(&schema, static_cast<int>(engine));
    const QString lastTable = schema.tables().empty() ? QString() : schema.tables().back().name();
    // The lock is held while fixtureKey runs as well, so a second thread asking for the same
    // schema waits and finds the key instead of making the DDL again.
    QMutexLocker lock(&mutex);
    const auto it = known.constFind(id);
    // If any of the three marks differs, the key is made again and replaces the old entry. A
    // column added to an existing table moves none of them, so a schema must be complete before
    // its first use here.
    if (it != known.cend() && it->tables == qsizetype(schema.tables().size()) && it->views == schema.views().size() &&
        it->lastTable == lastTable)
        return it->key;
    const QString key = fixtureKey(schema, engine);
    known.insert(id, Known{qsizetype(schema.tables().size()), schema.views().size(), lastTable, key});
    return key;
}

} // namespace

bool isDatabaseSuiteName(const char* suite)
{
    const QString name = QString::fromUtf8(suite);
    // The second test is for typed suites, to whose name GoogleTest adds an index:
    // "ConnectionDbTest/0" does not end in "DbTest" but contains "DbTest/".
    return name.endsWith(QStringLiteral("DbTest")) || name.contains(QStringLiteral("DbTest/"));
}

QString fixtureKey(const schema::Schema& schema, db::Engine engine)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The newline after each piece keeps neighbours apart: "ab" then "c" hashes differently from
    // "a" then "bc".
    const auto add = [&hash](const QString& text) {
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    };
    add(QStringLiteral("format %1 engine %2 version %3")
            .arg(kFixtureFormat)
            .arg(static_cast<int>(engine))
            .arg(schema::Schema::Version));
    for (const QString& statement : schema.ddl(engine))
        add(statement);
    // The history the template is made by: the first release's DDL and the
    // steps after it.
    QFile script(versionOneScript(engine));
    if (script.open(QIODevice::ReadOnly))
        hash.addData(script.readAll());
    // Of a step only its version and `what` go in. A change to a step that shows neither there nor
    // in the DDL above needs kFixtureFormat raised, or templates made the old way stay in use.
    for (const schema::Step& step : schema::upgradeSteps())
        add(QString::number(step.version) + QLatin1Char(' ') + step.what);
    for (const SeedTable& t : seedTables()) {
        add(t.table + QLatin1Char('(') + t.columns.join(QLatin1Char(',')) + QLatin1Char(')'));
        // The type goes in with the value, so that a seed changing from the number 1 to the text
        // "1" gets another key ("int:1" against "QString:1").
        for (const QVariantList& row : t.rows)
            for (const QVariant& value : row)
                add(QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString());
    }
    // Sixteen hex digits are the first 64 bits of the hash, which keeps the file and database
    // names built from the key short.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString versionOneScript(db::Engine engine)
{
    return QDir(QStringLiteral(SUITE_SCHEMA_HISTORY_DIR))
        .filePath(engine == db::Engine::SQLite ? QStringLiteral("version1.sqlite.sql")
                                               : QStringLiteral("version1.mariadb.sql"));
}

QString versionOneDay()
{
    return QDir(QStringLiteral(SUITE_SCHEMA_HISTORY_DIR)).filePath(QStringLiteral("version1.day.sql"));
}

bool createVersionOne(db::Connection& connection, bool day, QString* why)
{
    if (!schema::runScript(connection, versionOneScript(connection.engine()), why))
        return false;
    if (!connection.Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (1)"))) {
        *why = QStringLiteral("version 1: ") + connection.lastErrorText();
        return false;
    }
    if (!day)
        return true;
    // The rows in one transaction: SQLite would wait for the disk after each.
    if (connection.BeginTrans() < 1) {
        *why = connection.lastErrorText();
        return false;
    }
    // A failure partway undoes the day's rows but leaves the tables and the version row, which
    // were made before the transaction began.
    if (!schema::runScript(connection, versionOneDay(), why)) {
        connection.RollbackTrans();
        return false;
    }
    if (!connection.CommitTrans()) {
        *why = connection.lastErrorText();
        return false;
    }
    return true;
}

bool emptyDatabase(db::Connection& connection, QString* why)
{
    const bool sqlite = connection.engine() == db::Engine::SQLite;
    const db::Dialect& d = connection.dialect();
    const auto checks = [&connection, sqlite](bool on) {
        return connection.Execute(sqlite ? QStringLiteral("PRAGMA foreign_keys = %1").arg(on ? 1 : 0)
                                         : QStringLiteral("SET FOREIGN_KEY_CHECKS = %1").arg(on ? 1 : 0));
    };
    QStringList statements;
    for (const schema::View& v : schema::Schema::suite().views())
        statements << QStringLiteral("DROP VIEW IF EXISTS ") + d.quoteIdentifier(v.name);
    const auto& tables = schema::Schema::suite().tables();
    for (auto t = tables.rbegin(); t != tables.rend(); ++t)
        statements << QStringLiteral("DROP TABLE IF EXISTS ") + d.quoteIdentifier(t->name());
    // With checks on, SQLite deletes a table's rows before dropping it, and that can fail on rows
    // elsewhere that still refer to them.
    bool done = checks(false);
    for (const QString& statement : statements) {
        if (!done)
            break;
        done = connection.Execute(statement);
        if (!done)
            *why = statement + QStringLiteral(": ") + connection.lastErrorText();
    }
    // The checks go back on whether or not the drops succeeded. A failure here is reported only
    // when nothing failed earlier, so that `why` keeps the first error.
    if (!checks(true) && done) {
        *why = connection.lastErrorText();
        return false;
    }
    return done;
}

bool createByTheSteps(db::Connection& connection, const schema::Schema& schema, QString* why)
{
    // Takes the connection's last error, so it has to be called straight after the statement that
    // failed, before anything else runs on the connection.
    const auto fail = [why, &connection](const QString& what) {
        *why = what + QStringLiteral(": ") + connection.lastErrorText();
        return false;
    };
    const schema::Schema& suite = schema::Schema::suite();
    // Compared by name alone, whatever the columns. If the suite had tables A and B, a schema of
    // A, B and C would go through the history and have C added, while one of A and C would be made
    // from its description.
    const bool extendsSuite =
        std::all_of(suite.tables().begin(), suite.tables().end(),
                    [&schema](const schema::Table& t) { return schema.findTable(t.name()) != nullptr; })
        && std::all_of(suite.views().begin(), suite.views().end(),
                       [&schema](const schema::View& v) { return schema.findView(v.name) != nullptr; })
        && std::all_of(suite.triggers().begin(), suite.triggers().end(),
                       [&schema](const schema::Trigger& t) { return schema.findTrigger(t.name) != nullptr; });
    if (!extendsSuite)
        return schema.create(connection) || fail(QStringLiteral("schema"));

    if (!createVersionOne(connection, false, why))
        return false;
    QString message;
    // The database was made at version 1 just above, so any answer but Upgraded means that the
    // steps did not bring it up to date, even if it could be opened.
    if (schema::openSchema(connection, &message) != schema::OpenSchema::Upgraded) {
        *why = QStringLiteral("upgrade from version 1: ") + message;
        return false;
    }
    // The upgrade's copies lie beside the database. For a template that is the shared cache
    // folder, where they would pile up with each build.
    if (connection.engine() == db::Engine::SQLite) {
        const QFileInfo file(connection.info().file);
        QDir folder = file.absoluteDir();
        for (const QString& backup :
             folder.entryList({file.fileName() + QStringLiteral(".esquema*.bak")}, QDir::Files))
            folder.remove(backup);
    }
    // A shortcut by address: another schema object with just the suite's names would pass through
    // the loops below and add nothing.
    if (&schema == &suite)
        return true;
    const db::Engine engine = connection.engine();
    // Tables come first because views and triggers refer to them. Only names the suite lacks are
    // made, so a test's schema that changes a suite table's columns does not get that change.
    for (const schema::Table& t : schema.tables())
        if (!suite.findTable(t.name()))
            for (const QString& statement : t.ddl(engine))
                if (!connection.Execute(statement))
                    return fail(statement);
    for (const schema::View& v : schema.views())
        if (!suite.findView(v.name) && !connection.Execute(schema::viewSql(v, engine)))
            return fail(v.name);
    for (const schema::Trigger& t : schema.triggers())
        if (!suite.findTrigger(t.name) && !connection.Execute(schema::triggerSql(t, engine, false)))
            return fail(t.name);
    return true;
}

db::ConnectionInfo mariaDbServerInfo()
{
    db::ConnectionInfo info;
    info.engine = db::Engine::MariaDB;
    info.host = qEnvironmentVariable("SUITE_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    // A port that is unset or not a number comes out as 0; only the host and the user have
    // defaults of their own.
    info.port = qEnvironmentVariableIntValue("SUITE_MARIADB_PORT");
    info.user = qEnvironmentVariable("SUITE_MARIADB_USER", QStringLiteral("root"));
    info.password = qEnvironmentVariable("SUITE_MARIADB_PASSWORD");
    return info;
}

namespace {

QStringList clusterNodes()
{
    // Splitting an empty text gives one empty part, so without SkipEmptyParts an unset variable
    // would count as a cluster of one node.
    return qEnvironmentVariable("SUITE_MARIADB_NODES").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

int mariaDbClusterNodes()
{
    return int(clusterNodes().size());
}

db::ConnectionInfo mariaDbNodeInfo(int node)
{
    db::ConnectionInfo info = mariaDbServerInfo();
    const QStringList nodes = clusterNodes();
    if (nodes.isEmpty())
        return info;
    // Wraps round the list: with three nodes, 0, 1, 2, 3 and 4 give nodes 0, 1, 2, 0 and 1. The
    // sign is dropped, so -1 gives node 1.
    const QString& address = nodes.at(qAbs(node) % nodes.size());
    // The last colon is the one before the port, even when the host has colons of its own. Each
    // entry needs a port: with no colon the index is -1, so the host becomes the whole text and
    // the port 0 for a host name.
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    info.host = address.left(colon);
    info.port = address.mid(colon + 1).toInt();
    return info;
}

bool awaitClusterNodes(QString* why)
{
    for (int node = 0; node < mariaDbClusterNodes(); ++node) {
        db::Connection c;
        if (!c.Open(mariaDbNodeInfo(node)) || !c.scalar(QStringLiteral("SELECT 1"))) {
            *why = QStringLiteral("node %1: ").arg(node + 1) + c.lastErrorText();
            return false;
        }
    }
    return true;
}

db::ConnectionInfo mariaDbTillInfo()
{
    db::ConnectionInfo info = mariaDbServerInfo();
    // Only the port changes, so the proxy must listen on the server's host. An unset, zero or
    // unreadable value leaves the server's own port.
    if (const int proxy = qEnvironmentVariableIntValue("SUITE_MARIADB_PROXY_PORT"); proxy > 0)
        info.port = proxy;
    return info;
}

bool TestDatabase::useMariaDb()
{
    return qEnvironmentVariable("SUITE_TEST_ENGINE").compare(QStringLiteral("mariadb"), Qt::CaseInsensitive) == 0;
}

TestDatabase::TestDatabase() : TestDatabase(schema::Schema::suite()) {}

TestDatabase::TestDatabase(const schema::Schema& schema) : m_connection(std::make_unique<db::Connection>())
{
    // Counted before anything can fail, so that a database that could not be made does not also
    // bring the complaint of DatabaseNameCheck.
    ++databasesMade;
    const db::Engine engine = useMariaDb() ? db::Engine::MariaDB : db::Engine::SQLite;
    const QString key = knownKey(schema, engine);
    const bool prepared = engine == db::Engine::MariaDB ? prepareMariaDb(schema, key) : prepareSqlite(schema, key);
    if (!prepared)
        return;
    if (!m_connection->Open(m_info)) {
        fail(QStringLiteral("open: ") + m_connection->lastErrorText());
        return;
    }
    // A test database is thrown away after the test: its writes need not
    // wait for the disk.
    if (engine == db::Engine::SQLite && !m_connection->Execute(QStringLiteral("PRAGMA synchronous = OFF"))) {
        fail(QStringLiteral("open: ") + m_connection->lastErrorText());
        return;
    }
    // The check every program makes after opening a database.
    if (QString refused; !schema::checkVersion(*m_connection, &refused)) {
        fail(refused);
        return;
    }
    m_ok = true;
}

bool TestDatabase::prepareSqlite(const schema::Schema& schema, const QString& key)
{
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make the fixture cache folder ") + folder);
    const QString templ = QDir(folder).filePath(QStringLiteral("sqlite-%1.db").arg(key));
    // This first look, taken without the lock, spares later tests the wait. It is enough because a
    // template gets this name only once it is complete.
    if (!QFileInfo::exists(templ)) {
        // The first program to get here builds it; the others wait, then
        // find it made.
        QLockFile lock(QDir(folder).filePath(QStringLiteral("sqlite-%1.lock").arg(key)));
        lock.setStaleLockTime(0);  // a slow build is not a dead one; a dead owner's lock is taken over
        if (!lock.lock())
            return fail(QStringLiteral("cannot lock the fixture cache folder ") + folder);
        QString why;
        // Looked at again under the lock, since another program may have built the template while
        // this one waited.
        if (!QFileInfo::exists(templ) && !buildSqliteTemplate(schema, templ, &why))
            return fail(why);
    }
    m_info.engine = db::Engine::SQLite;
    m_info.file = m_dir.filePath(QStringLiteral("test.db"));
    if (!QFile::copy(templ, m_info.file))
        return fail(QStringLiteral("cannot copy the template ") + templ);
    // QFile::copy carries the template's permissions over, and the test has to be able to write to
    // its copy.
    QFile::setPermissions(m_info.file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool TestDatabase::prepareMariaDb(const schema::Schema& schema, const QString& key)
{
    const db::ConnectionInfo server = mariaDbServerInfo();
    // The claim is a server lock that belongs to the session that took it. This connection
    // therefore stays open for the object's whole life, apart from the one the test uses, while
    // the pool object below may go.
    m_claim = std::make_unique<db::Connection>();
    if (!m_claim->Open(server))
        return fail(QStringLiteral("server: ") + m_claim->lastErrorText());
    MariaDbPool pool(*m_claim, server, schema, key);
    const QString name = pool.claim();
    if (name.isEmpty())
        return fail(pool.error());
    m_info = server;
    m_info.database = name;
    return true;
}

// Answers false so that a caller can record the reason and leave in one statement.
bool TestDatabase::fail(const QString& text)
{
    m_error = text;
    m_ok = false;
    return false;
}

TestDatabase::~TestDatabase()
{
    // The test's connection goes first: the next test to claim the pool
    // database must find no session of this one.
    m_connection.reset();
    // Given back at once, not whenever the server notices the closed link,
    // so that the next test finds this database free.
    if (m_claim && !m_info.database.isEmpty())
        m_claim->scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {m_info.database});
    m_claim.reset();
}

QStringList TestDatabase::raceTerminals(int count, const std::function<void(db::Connection&, int)>& work) const
{
    std::mutex guard;
    QStringList errors;
    std::vector<std::thread> threads;
    // The index is captured by value because the loop moves on while the threads run; the rest is
    // captured by reference and outlives them through the join below. A terminal that cannot open
    // does no work, so a test should check that the returned list is empty.
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] {
            db::Connection terminal;
            if (!terminal.Open(nodeInfo(t))) {
                const std::lock_guard lock(guard);
                errors << terminal.lastErrorText();
                return;
            }
            work(terminal, t);
        });
    // Every thread is joined before `errors` is read, which is why no lock is needed here. An
    // exception leaving `work` would end the whole program, so `work` must catch its own.
    for (std::thread& thread : threads)
        thread.join();
    return errors;
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const
{
    auto other = std::make_unique<db::Connection>();
    // The connection is handed back even if it did not open; a caller finds out from the
    // connection itself.
    other->Open(m_info);
    return other;
}

db::ConnectionInfo TestDatabase::nodeInfo(int node) const
{
    if (m_info.engine != db::Engine::MariaDB || mariaDbClusterNodes() == 0)
        return m_info;
    // The node's details name no database, so the one this test holds is filled in.
    db::ConnectionInfo info = mariaDbNodeInfo(node);
    info.database = m_info.database;
    return info;
}

std::unique_ptr<db::Connection> TestDatabase::openOnNode(int node) const
{
    auto other = std::make_unique<db::Connection>();
    other->Open(nodeInfo(node));
    return other;
}

void DatabaseTest::SetUp()
{
    const char* suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    ASSERT_TRUE(isDatabaseSuiteName(suite))
        << suite << " uses a database, so its name must end in \"DbTest\": only such tests run again on MariaDB.";
    // ctest says which label it gave the test (see cmake/Suite.cmake).
    ASSERT_NE(qEnvironmentVariable("SUITE_TEST_LABEL"), QStringLiteral("unit"))
        << suite << " uses a database but ctest labels it \"unit\": mark its test program DATABASE.";
    m_db = std::make_unique<TestDatabase>();
    // A failed assertion in SetUp keeps GoogleTest from running the test body, so cnn() is not
    // used there on a database that did not open.
    ASSERT_TRUE(m_db->ok()) << m_db->error().toStdString();
}

void DatabaseTest::TearDown()
{
    // TearDown also runs after SetUp stopped at an assertion, when there may be no database yet;
    // resetting an empty pointer does nothing.
    m_db.reset();
}

QVariant DatabaseTest::scalar(const QString& sql, const QVariantList& values)
{
    const auto value = cnn().scalar(sql, values);
    // EXPECT and not ASSERT, which can only be used in a function returning void. The test goes on
    // with a null value, which count() turns into 0.
    EXPECT_TRUE(value.has_value()) << sql.toStdString() << ": " << cnn().lastErrorText().toStdString();
    return value.value_or(QVariant());
}

qint64 DatabaseTest::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    // The table and the condition go into the statement as written and only `values` are bound,
    // for instance "Total > ?" with {5}.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, values).toLongLong();
}

QStringList queryRows(db::Connection& cnn, const QString& sql, const QVariantList& values)
{
    QStringList out;
    auto rs = cnn.OpenRecordset(sql, values);
    if (!rs) {
        ADD_FAILURE() << sql.toStdString() << ": " << cnn.lastErrorText().toStdString();
        return out;
    }
    for (; rs->hasRow(); rs->MoveNext()) {
        QStringList fields;
        // The marker tells a null from an empty text: the fields 7, null and "" give "7|<NULL>|".
        for (int i = 0; i < rs->FieldCount(); ++i)
            fields << rs->field(i).asString(QStringLiteral("<NULL>"));
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace testing_support
