#pragma once

#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace bench {

// The MariaDB server the benchmarks may use, from SUITE_MARIADB_HOST,
// _PORT, _USER (root unless given) and _PASSWORD.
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

// An empty database of a benchmark's own with the suite's schema: a file in
// a temporary folder, or a database made on the MariaDB server (named
// after `prefix`) and dropped when this ends.
class ScratchDatabase
{
public:
    ~ScratchDatabase()
    {
        m_cnn.reset();
        db::Connection server;
        if (!m_dropOnServer.isEmpty() && server.Open(mariaDbServer()))
            server.Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_dropOnServer));
    }

    // "" when the schema is in place; the engine's error otherwise.
    QString open(db::Engine engine, const QString& prefix)
    {
        db::ConnectionInfo info;
        if (engine == db::Engine::SQLite) {
            info.file = m_dir.filePath(prefix + QStringLiteral(".db"));
        } else {
            info = mariaDbServer();
            const QString name = prefix + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(16);
            db::Connection server;
            if (!server.Open(info)
                || !server.Execute(
                    QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name)))
                return server.lastErrorText();
            m_dropOnServer = name;
            info.database = name;
        }
        m_cnn = std::make_unique<db::Connection>();
        if (!m_cnn->Open(info) || !schema::Schema::suite().create(*m_cnn))
            return m_cnn->lastErrorText();
        return {};
    }

    db::Connection& cnn() { return *m_cnn; }

private:
    QTemporaryDir m_dir;
    QString m_dropOnServer;
    std::unique_ptr<db::Connection> m_cnn;
};

} // namespace bench
