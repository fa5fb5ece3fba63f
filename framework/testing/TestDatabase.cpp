#include "framework/testing/TestDatabase.h"

#include "framework/schema/Schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QUuid>

namespace testing_support {

namespace {

db::ConnectionInfo serverInfo()
{
    db::ConnectionInfo info;
    info.engine = db::Engine::MariaDB;
    info.host = qEnvironmentVariable("SUITE_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    info.port = qEnvironmentVariableIntValue("SUITE_MARIADB_PORT");
    info.user = qEnvironmentVariable("SUITE_MARIADB_USER", QStringLiteral("root"));
    info.password = qEnvironmentVariable("SUITE_MARIADB_PASSWORD");
    return info;
}

} // namespace

bool TestDatabase::useMariaDb()
{
    return qEnvironmentVariable("SUITE_TEST_ENGINE").compare(QStringLiteral("mariadb"), Qt::CaseInsensitive) == 0;
}

TestDatabase::TestDatabase() : m_connection(std::make_unique<db::Connection>())
{
    if (useMariaDb()) {
        if (!createMariaDb())
            return;
    } else {
        if (!m_dir.isValid()) {
            fail(QStringLiteral("no temporary folder"));
            return;
        }
        m_info.engine = db::Engine::SQLite;
        m_info.file = m_dir.filePath(QStringLiteral("test.db"));
    }
    if (!m_connection->Open(m_info)) {
        fail(QStringLiteral("open: ") + m_connection->lastErrorText());
        return;
    }
    if (!schema::Schema::suite().create(*m_connection)) {
        fail(QStringLiteral("schema: ") + m_connection->lastErrorText());
        return;
    }
    // The check every program makes after opening a database.
    if (QString refused; !schema::checkVersion(*m_connection, &refused)) {
        fail(refused);
        return;
    }
    if (!seedTestData(*m_connection)) {
        fail(QStringLiteral("seed: ") + m_connection->lastErrorText());
        return;
    }
    m_ok = true;
}

bool TestDatabase::createMariaDb()
{
    m_info = serverInfo();
    m_database = QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(20));
    db::Connection server;
    if (!server.Open(m_info))
        return fail(QStringLiteral("server: ") + server.lastErrorText());
    if (!server.Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                            .arg(m_database)))
        return fail(QStringLiteral("create database: ") + server.lastErrorText());
    m_info.database = m_database;
    return true;
}

bool TestDatabase::fail(const QString& text)
{
    m_error = text;
    m_ok = false;
    return false;
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    if (!m_database.isEmpty()) {
        db::ConnectionInfo info = serverInfo();
        db::Connection server;
        if (server.Open(info))
            server.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_database));
    }
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const
{
    auto other = std::make_unique<db::Connection>();
    other->Open(m_info);
    return other;
}

void DatabaseTest::SetUp()
{
    m_db = std::make_unique<TestDatabase>();
    ASSERT_TRUE(m_db->ok()) << m_db->error().toStdString();
}

void DatabaseTest::TearDown()
{
    m_db.reset();
}

QVariant DatabaseTest::scalar(const QString& sql, const QVariantList& values)
{
    const auto value = cnn().scalar(sql, values);
    EXPECT_TRUE(value.has_value()) << sql.toStdString() << ": " << cnn().lastErrorText().toStdString();
    return value.value_or(QVariant());
}

qint64 DatabaseTest::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, values).toLongLong();
}

} // namespace testing_support
