#pragma once

#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A fresh database with the suite's schema and the small seed of Seed.cpp.
// SQLite by default (a file in a temporary folder); MariaDB when the
// environment names a server (SUITE_TEST_ENGINE=mariadb with
// SUITE_MARIADB_HOST, _PORT, _USER, _PASSWORD), in a database of its own
// that is dropped afterwards.
class TestDatabase
{
public:
    TestDatabase();
    explicit TestDatabase(const schema::Schema& schema);
    ~TestDatabase();

    // False when the database could not be made; error() says why.
    bool ok() const { return m_ok; }
    const QString& error() const { return m_error; }

    db::Connection& connection() { return *m_connection; }
    const db::ConnectionInfo& info() const { return m_info; }
    db::Engine engine() const { return m_info.engine; }
    // A second, independent connection to the same database.
    std::unique_ptr<db::Connection> openAnother() const;

    static bool useMariaDb();

private:
    bool createMariaDb();
    bool fail(const QString& text);

    QTemporaryDir m_dir;
    db::ConnectionInfo m_info;
    std::unique_ptr<db::Connection> m_connection;
    QString m_database;
    bool m_ok = false;
    QString m_error;
};

// Seeds the small, readable data set every database test starts from.
bool seedTestData(db::Connection& connection);

// Base of the database tests: each test gets its own fresh database.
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

} // namespace testing_support
