#pragma once

// The audit of a benchmark's bare side: the bare side must write the same
// rows as the product and run no more statements than it does, or its ratio
// flatters the product. What each side wrote is measured by the rows of
// every table of the suite's schema before and after it; what each side ran,
// on MariaDB, by the server's count of the session's statements.

#include "bench/BenchDatabase.h"
#include "framework/db/Connection.h"
#include "framework/schema/Schema.h"

#include <QMap>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace bench {

// The rows of every table of the schema, by table.
inline QMap<QString, qint64> rowCounts(db::Connection& cnn)
{
    QMap<QString, qint64> counts;
    for (const schema::Table& table : schema::Schema::suite().tables()) {
        const std::optional<QVariant> n = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name()));
        check(bool(n), cnn, "row count");
        counts.insert(table.name(), n->toLongLong());
    }
    return counts;
}

// The statements this session has sent to the server so far (MariaDB);
// nothing on SQLite, which has no server to count them. The reading itself
// is one statement.
inline std::optional<qint64> statementsSent(db::Connection& cnn)
{
    if (cnn.engine() != db::Engine::MariaDB)
        return std::nullopt;
    std::optional<db::Recordset> r = cnn.OpenRecordset(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    check(r && r->hasRow(), cnn, "statements");
    return r->value(1).toLongLong();
}

// What a side did: the rows it added per table (tables it left alone are
// left out) and, on MariaDB, the statements it ran.
struct SideWork
{
    QMap<QString, qint64> rowsAdded;
    std::optional<qint64> statements;
};

inline SideWork measureSide(db::Connection& cnn, const std::function<void()>& side)
{
    const QMap<QString, qint64> before = rowCounts(cnn);
    const std::optional<qint64> sentBefore = statementsSent(cnn);
    side();
    const std::optional<qint64> sentAfter = statementsSent(cnn);
    const QMap<QString, qint64> after = rowCounts(cnn);
    SideWork work;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (const qint64 added = it.value() - before.value(it.key()); added != 0)
            work.rowsAdded.insert(it.key(), added);
    if (sentBefore && sentAfter)
        work.statements = *sentAfter - *sentBefore - 1; // the reading after it
    return work;
}

// Compares the product's side with the bare one and prints the verdict
// under `name`; true when the bare side added the same rows to the same
// tables and ran no more statements.
inline bool auditSides(const char* name, const SideWork& product, const SideWork& bare)
{
    bool same = true;
    QStringList tables = product.rowsAdded.keys() + bare.rowsAdded.keys();
    tables.removeDuplicates();
    tables.sort();
    for (const QString& table : tables) {
        const qint64 p = product.rowsAdded.value(table);
        const qint64 b = bare.rowsAdded.value(table);
        if (p != b) {
            same = false;
            std::printf("%-8s %s: el producto agrega %lld filas, el lado directo %lld\n", name, qPrintable(table),
                        static_cast<long long>(p), static_cast<long long>(b));
        }
    }
    if (product.statements && bare.statements) {
        std::printf("%-8s sentencias: producto %lld, directo %lld\n", name, static_cast<long long>(*product.statements),
                    static_cast<long long>(*bare.statements));
        if (*bare.statements > *product.statements)
            same = false;
    }
    std::printf("%-8s auditoría del lado directo: %s\n", name, same ? "las mismas filas" : "NO cuadra");
    std::fflush(stdout);
    return same;
}

// Runs `audit(name, engine)` on the engine the test run names
// (SUITE_TEST_ENGINE "mariadb": the server of SUITE_MARIADB_HOST; SQLite
// otherwise): a program's exit code, 0 when the audit held.
template <typename Audit>
int runAudit(Audit audit)
{
    const bool mariaDb = qEnvironmentVariable("SUITE_TEST_ENGINE") == QLatin1String("mariadb");
    try {
        return audit(mariaDb ? "MariaDB" : "SQLite", mariaDb ? db::Engine::MariaDB : db::Engine::SQLite) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        return 1;
    }
}

} // namespace bench
