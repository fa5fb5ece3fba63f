#pragma once

// The writes of a table's rows, in the order they happen: while it lives,
// row triggers log the two key columns of each row inserted or updated into
// a table of its own (by either engine's trigger form). Gone, the triggers
// and the log go with it. The triggers' DDL ends any open transaction on
// MariaDB: make the log before the work it watches.

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/testing/TestDatabase.h"

#include <QList>
#include <QString>

#include <utility>

namespace testing_support {

class RowWriteLog
{
public:
    // `table` and its columns are the test's own constants, never input.
    RowWriteLog(db::Connection& cnn, const QString& table, const QString& first, const QString& second)
        : m_cnn(cnn), m_log(QStringLiteral("log_") + table)
    {
        const bool mariaDb = TestDatabase::useMariaDb();
        m_ok = m_cnn.Execute(
            (mariaDb ? QStringLiteral("CREATE TABLE %1 (n INT AUTO_INCREMENT PRIMARY KEY, a BIGINT, b BIGINT)")
                     : QStringLiteral("CREATE TABLE %1 (n INTEGER PRIMARY KEY AUTOINCREMENT, a, b)"))
                .arg(m_log));
        for (const char* when : {"INSERT", "UPDATE"}) {
            const QString insert = QStringLiteral("INSERT INTO %1 (a, b) VALUES (NEW.%2, NEW.%3)").arg(m_log, first, second);
            m_ok = m_ok
                   && m_cnn.Execute(QStringLiteral("CREATE TRIGGER %1_%2 AFTER %2 ON %3 FOR EACH ROW %4")
                                        .arg(m_log, QLatin1String(when), table,
                                             mariaDb ? insert : QStringLiteral("BEGIN %1; END").arg(insert)));
        }
    }
    ~RowWriteLog()
    {
        for (const char* when : {"INSERT", "UPDATE"})
            m_cnn.Execute(QStringLiteral("DROP TRIGGER IF EXISTS %1_%2").arg(m_log, QLatin1String(when)));
        m_cnn.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_log));
    }
    RowWriteLog(const RowWriteLog&) = delete;
    RowWriteLog& operator=(const RowWriteLog&) = delete;

    // Whether the log and its triggers were made.
    bool ok() const { return m_ok; }
    // The keys of the rows written so far, in the order written.
    QList<std::pair<qint64, qint64>> writes()
    {
        QList<std::pair<qint64, qint64>> rows;
        std::optional<db::Recordset> r = m_cnn.OpenRecordset(QStringLiteral("SELECT a, b FROM %1 ORDER BY n").arg(m_log));
        for (; r && !r->eof(); r->MoveNext())
            rows << std::pair{r->field(0).asLong(), r->field(1).asLong()};
        return rows;
    }
    // Forgets what was logged so far.
    void clear() { m_cnn.Execute(QStringLiteral("DELETE FROM %1").arg(m_log)); }

private:
    db::Connection& m_cnn;
    QString m_log;
    bool m_ok = false;
};

} // namespace testing_support
