#pragma once

#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace testing_support {

// A fresh database with a schema (the suite's unless told) and the small
// seed of Seed.cpp. SQLite by default; MariaDB when the environment names a
// server (SUITE_TEST_ENGINE=mariadb with SUITE_MARIADB_HOST, _PORT, _USER,
// _PASSWORD).
//
// The schema is made as a restaurant's database came by it: the first
// release's, brought to today's by the history's steps (createByTheSteps),
// so that a change of the schema without its step fails the tests. It is
// built once per run, not once per test:
// - SQLite: the first test to need it builds a template file under a lock
//   file in a cache folder (SUITE_FIXTURE_CACHE, else the build tree's
//   test-cache), named after a hash of the DDL, the schema version and the
//   seed; every test copies the template into a temporary folder of its own.
// - MariaDB: a small pool of databases named after the same hash, beside a
//   template database holding the schema and the seed. A test claims a free
//   one with a server lock (GET_LOCK) that it holds until it ends, so that
//   parallel test programs never share one. On claiming, one look at the
//   tables tells what the last test did: a table whose key counter moved is
//   truncated (and refilled from the template if the seed fills it), a
//   seeded table whose checksum changed is refilled; a table dropped, added
//   or altered means making the database again. Foreign key checks are off
//   for that session only while rows go and come back.
//
// A schema given here should live as long as the program (as the suite's
// does): its key is worked out once.
class TestDatabase
{
public:
    TestDatabase();
    explicit TestDatabase(const schema::Schema& schema);
    ~TestDatabase();

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // False when the database could not be made; error() says why.
    bool ok() const { return m_ok; }
    const QString& error() const { return m_error; }

    db::Connection& connection() { return *m_connection; }
    const db::ConnectionInfo& info() const { return m_info; }
    db::Engine engine() const { return m_info.engine; }
    // A second, independent connection to the same database, on the same
    // server (on the test cluster, the same node).
    std::unique_ptr<db::Connection> openAnother() const;
    // A connection to this database through node `node` of the test cluster
    // (counted from 0, in turn when beyond the last); elsewhere the same as
    // openAnother.
    std::unique_ptr<db::Connection> openOnNode(int node) const;
    // Several terminals at once: `count` threads, each with its own open
    // connection to this database, run `work(connection, terminal index)`
    // together; on the test cluster terminal t works on node t (in turn).
    // Answers the texts of the connections that could not open.
    // `work` guards whatever it shares with the other terminals.
    QStringList raceTerminals(int count, const std::function<void(db::Connection&, int)>& work) const;

    static bool useMariaDb();

private:
    // This database on node `node` of the test cluster, else as opened.
    db::ConnectionInfo nodeInfo(int node) const;
    bool prepareSqlite(const schema::Schema& schema, const QString& key);
    bool prepareMariaDb(const schema::Schema& schema, const QString& key);
    bool fail(const QString& text);

    QTemporaryDir m_dir;
    db::ConnectionInfo m_info;
    // MariaDB: the connection that holds the claim on the pool database.
    std::unique_ptr<db::Connection> m_claim;
    std::unique_ptr<db::Connection> m_connection;
    bool m_ok = false;
    QString m_error;
};

// The test MariaDB server the environment names (SUITE_MARIADB_HOST,
// _PORT, _USER, _PASSWORD), with no database chosen. On the test cluster it
// is the first node.
db::ConnectionInfo mariaDbServerInfo();
// The nodes of the test cluster (SUITE_MARIADB_NODES, "host:port" separated
// by commas): how many there are, 0 on a single server.
int mariaDbClusterNodes();
// The server of node `node` (in turn when beyond the last); the single
// server when there is no cluster.
db::ConnectionInfo mariaDbNodeInfo(int node);
// On the test cluster, waits until every node has applied what was
// committed before (a read on each node waits for it, wsrep_sync_wait): a
// database just made on one node is then there on all. False, with `why`,
// when a node cannot be read; true at once without a cluster.
bool awaitClusterNodes(QString* why);
// How the programs of a system test reach the server: through the
// cluster's proxy (SUITE_MARIADB_PROXY_PORT) when there is one, as the
// tills of a restaurant on a cluster do; else the server itself.
db::ConnectionInfo mariaDbTillInfo();

// One table's rows of the seed, in the order they go in.
struct SeedTable
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

// The small, readable data set every database test starts from.
const QList<SeedTable>& seedTables();
bool seedTestData(db::Connection& connection);

// What names a built schema and seed: the same text for the same DDL of the
// engine, schema version, history and seed rows, and another one if any of
// them changes. Names the SQLite template and the MariaDB pool.
QString fixtureKey(const schema::Schema& schema, db::Engine engine);

// --- The schema's history -------------------------------------------------
// The first release's database, kept under framework/schema/tests/data: the
// DDL it ran on each engine (version1.sqlite.sql, version1.mariadb.sql), and
// a restaurant that worked a day on it (version1.day.sql, the same rows for
// both engines): its catalogue, users, register and cashier, and a day of
// sales with their lines and payments closed by a cash cut.
QString versionOneScript(db::Engine engine);
QString versionOneDay();
// Makes a database of version 1 on an empty one: the DDL and the version
// row, and with `day` the restaurant's rows. `why` says what failed.
bool createVersionOne(db::Connection& connection, bool day, QString* why);
// Drops every view and table of the suite's schema (a test's database made
// empty, to make it again another way, as of version 1).
bool emptyDatabase(db::Connection& connection, QString* why);
// Makes `schema` on an empty database as a restaurant's database came by
// it: version 1, then every step of the history (schema::openSchema), as
// the fixture makes its template and pool, so that every database test runs
// on what the steps make. The tables, views and triggers `schema` holds
// beyond the suite's (a test's own) are then made from their description; a
// schema without all of the suite's is made from its description alone. An
// SQLite file's backup copy of the upgrade is removed.
bool createByTheSteps(db::Connection& connection, const schema::Schema& schema, QString* why);

// Base of the database tests: each test gets its own fresh database.
//
// Only database tests run a second time on MariaDB, and ctest tells them
// from the rest of a test program by name: the name of a fixture derived
// from this one ends in "DbTest", and no other test's does. A database test
// under another name fails here, saying so; a test under such a name that
// never asks for a database fails at its end.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& cnn() { return m_db->connection(); }
    TestDatabase& database() { return *m_db; }
    db::Engine engine() const { return m_db->engine(); }

    // The first column of the first row of a query (fails the test when the
    // query fails or returns no row).
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    qint64 count(const QString& table, const QString& where = {}, const QVariantList& values = {});

private:
    std::unique_ptr<TestDatabase> m_db;
};

// True for the name of a database test suite ("ConnectionDbTest",
// "Tables/MissingTableDbTest").
bool isDatabaseSuiteName(const char* suite);

// Every row of a query, each as its fields joined by '|' ("<NULL>" for a
// null); a failed query is a test failure and gives no rows.
QStringList queryRows(db::Connection& cnn, const QString& sql, const QVariantList& values = {});

} // namespace testing_support
