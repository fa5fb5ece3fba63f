#pragma once

// A database of its own with the schema and the sample restaurant, for a
// benchmark: a file in a temporary folder on SQLite, a database of its own
// on the MariaDB server that SUITE_MARIADB_HOST (with _PORT, _USER,
// _PASSWORD) names, dropped at the end.

#include "bench/BenchDatabase.h"
#include "framework/db/Connection.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/schema/Schema.h"

#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace bench {

class Restaurant
{
public:
    explicit Restaurant(db::Engine engine) : m_engine(engine) {}
    ~Restaurant()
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
        m_info = info;
        m_cnn = std::make_unique<db::Connection>();
        if (!m_cnn->Open(info) || !schema::Schema::suite().create(*m_cnn) || !entities::loadSampleRestaurant(*m_cnn)) {
            *error = m_cnn->lastErrorText();
            return false;
        }
        return true;
    }

    db::Connection& cnn() { return *m_cnn; }
    // What another terminal opens the same database with (the connection
    // keeps no password of its own).
    const db::ConnectionInfo& info() const { return m_info; }

private:
    db::Engine m_engine;
    db::ConnectionInfo m_info;
    QTemporaryDir m_dir;
    QString m_dropAtEnd;
    std::unique_ptr<db::Connection> m_cnn;
};

} // namespace bench
