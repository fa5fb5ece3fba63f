#pragma once

#include "framework/db/Connection.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/schema/Schema.h"

#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace bench {

// Ends the benchmark, with `what`, when a step of its preparation failed.
inline void check(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// Nanoseconds as the milliseconds a benchmark prints.
inline double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// A new record GUID, written as the programs write them.
inline QString guid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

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

// The engines a benchmark measures, by name: SQLite always, MariaDB when
// SUITE_MARIADB_HOST names a server.
inline QList<std::pair<const char*, db::Engine>> enginesToMeasure()
{
    QList<std::pair<const char*, db::Engine>> engines{{"SQLite", db::Engine::SQLite}};
    if (!qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
        engines.append({"MariaDB", db::Engine::MariaDB});
    return engines;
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

    // "" when the schema is in place (or, without `withSchema`, the empty
    // database is open); the engine's error otherwise.
    QString open(db::Engine engine, const QString& prefix, bool withSchema = true)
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
        if (!m_cnn->Open(info) || (withSchema && !schema::Schema::suite().create(*m_cnn)))
            return m_cnn->lastErrorText();
        return {};
    }

    // The database open with the schema in place; the benchmark ends, with
    // the engine's error, when it cannot be.
    db::Connection& openOrEnd(db::Engine engine, const QString& prefix)
    {
        const QString error = open(engine, prefix);
        check(error.isEmpty(), QStringLiteral("base de datos: ") + error);
        return cnn();
    }

    // The same with the sample restaurant loaded: a scratch restaurant.
    db::Connection& openRestaurant(db::Engine engine, const QString& prefix)
    {
        db::Connection& c = openOrEnd(engine, prefix);
        check(entities::loadSampleRestaurant(c), c.lastErrorText());
        return c;
    }

    db::Connection& cnn() { return *m_cnn; }

private:
    QTemporaryDir m_dir;
    QString m_dropOnServer;
    std::unique_ptr<db::Connection> m_cnn;
};

// A benchmark step that failed: the program reports it and exits non-zero.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Throws a Failure naming the step and the connection's error when !ok.
inline void check(bool ok, db::Connection& cnn, const char* step)
{
    if (!ok)
        throw Failure(QStringLiteral("%1: %2").arg(QString::fromLatin1(step), cnn.lastErrorText()));
}

// Copies a table's rows into it, each copy with a new GUID and `columns`
// as they are, doubling them until the table holds `wanted` rows (it must
// hold one at least).
inline void growByCopies(db::Connection& cnn, const QString& table, const QString& columns, qint64 wanted)
{
    const std::optional<QVariant> n = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    check(n.has_value(), cnn.lastErrorText());
    const QString guid = cnn.engine() == db::Engine::SQLite ? QStringLiteral("upper(hex(randomblob(16)))")
                                                            : QStringLiteral("upper(replace(uuid(), '-', ''))");
    for (qint64 have = n->toLongLong(); have < wanted;) {
        const qint64 take = std::min(have, wanted - have);
        check(cnn.Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, %2) SELECT %3, %2 FROM %1 LIMIT %4")
                              .arg(table, columns, guid)
                              .arg(take)),
              cnn.lastErrorText());
        have += take;
    }
}

// Past sales (`StatusAdministrativo` 3) until there are `wanted`: `seed`
// inserts the first one, then `columns` of the past sales are copied in
// bulk, doubling them each time. An empty text when it worked, otherwise
// the step and the cause. On SQLite the log is then written back into the
// database: a day of sales, committed one by one, never leaves more than a
// few pages in the write-ahead log, while copying a million rows in a few
// statements leaves every page of them there for each read to look through.
inline QString growPastSales(db::Connection& cnn, const QString& seed, const QString& columns, qint64 wanted)
{
    const auto failed = [&cnn](const char* step) {
        return QStringLiteral("%1: %2").arg(QString::fromLatin1(step), cnn.lastErrorText());
    };
    const std::optional<QVariant> n =
        cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE StatusAdministrativo = 3"));
    if (!n)
        return failed("count");
    qint64 have = n->toLongLong();
    if (have == 0) {
        if (!cnn.Execute(seed))
            return failed("first past sale");
        have = 1;
    }
    while (have < wanted) {
        const qint64 take = std::min(have, wanted - have);
        if (!cnn.Execute(QStringLiteral("INSERT INTO Venta (%1) SELECT %1 FROM Venta WHERE StatusAdministrativo = 3 "
                                        "LIMIT %2")
                             .arg(columns)
                             .arg(take)))
            return failed("past sales");
        have += take;
    }
    if (cnn.engine() == db::Engine::SQLite && !cnn.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        return failed("checkpoint");
    return QString();
}

// Runs `run(name, engine)` on SQLite and then, when SUITE_MARIADB_HOST names
// a server, on MariaDB. A step that throws is reported and the program's
// result is 1; otherwise 0.
template <typename Run>
int runOnEngines(Run run)
{
    try {
        run("SQLite", db::Engine::SQLite);
        if (qEnvironmentVariable("SUITE_MARIADB_HOST").isEmpty())
            std::printf("MariaDB omitido: SUITE_MARIADB_HOST no nombra un servidor.\n");
        else
            run("MariaDB", db::Engine::MariaDB);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
