#pragma once

#include "framework/db/Connection.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/schema/Schema.h"

#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace bench {

// The MariaDB server the benchmarks use: SUITE_MARIADB_HOST, _PORT, _USER
// (root unless given) and _PASSWORD.
inline db::ConnectionInfo mariaDbServer()
{
    db::ConnectionInfo info;
    info.engine = db::Engine::MariaDB;
    info.host = qEnvironmentVariable("SUITE_MARIADB_HOST");
    info.port = qEnvironmentVariableIntValue("SUITE_MARIADB_PORT");
    info.user = qEnvironmentVariable("SUITE_MARIADB_USER", QStringLiteral("root"));
    info.password = qEnvironmentVariable("SUITE_MARIADB_PASSWORD");
    return info;
}

// A database of its own with the suite's schema and the sample restaurant:
// a file in a temporary folder, or a database made on the MariaDB server
// and dropped at the end.
class RestaurantDatabase
{
public:
    explicit RestaurantDatabase(db::Engine engine) : m_engine(engine) {}
    ~RestaurantDatabase()
    {
        m_cnn.reset();
        if (m_dropAtEnd.isEmpty())
            return;
        db::Connection server;
        if (server.Open(mariaDbServer()))
            server.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_dropAtEnd));
    }

    bool open(QString* error)
    {
        db::ConnectionInfo info;
        if (m_engine == db::Engine::SQLite) {
            info.file = m_dir.filePath(QStringLiteral("restaurante.db"));
        } else {
            info = mariaDbServer();
            const QString name = QStringLiteral("s_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(20));
            db::Connection server;
            if (!server.Open(info)
                || !server.Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                                       .arg(name))) {
                *error = server.lastErrorText();
                return false;
            }
            m_dropAtEnd = name;
            info.database = name;
        }
        m_cnn = std::make_unique<db::Connection>();
        if (!m_cnn->Open(info) || !schema::Schema::suite().create(*m_cnn) || !entities::loadSampleRestaurant(*m_cnn)) {
            *error = m_cnn->lastErrorText();
            return false;
        }
        return true;
    }

    db::Connection& cnn() { return *m_cnn; }

private:
    db::Engine m_engine;
    QTemporaryDir m_dir;
    QString m_dropAtEnd;
    std::unique_ptr<db::Connection> m_cnn;
};

} // namespace bench
