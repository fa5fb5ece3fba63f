#pragma once

#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QVariantList>

#include <optional>

namespace db {

// What is needed to reach a database: an SQLite file, or a MariaDB server.
struct ConnectionInfo
{
    Engine engine = Engine::SQLite;
    QString file;        // SQLite
    QString host;        // MariaDB
    int port = 3306;
    QString database;
    QString user;
    QString password;
};

// One open database connection for the suite's code. Every value goes in as a
// bound parameter. A failure never throws: the call answers false (or
// nothing) and the connection keeps the engine's error number and text.
// Transactions nest: a begin inside an open transaction opens a savepoint.
class Connection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(int Motor READ Motor)
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    bool Open(const ConnectionInfo& info);
    // Opens again with the last information (the reconnect of a dropped link).
    Q_INVOKABLE bool Open();
    Q_INVOKABLE void Close();
    // 1 open, 0 closed.
    int State() const;
    bool isOpen() const { return State() == 1; }

    Engine engine() const { return m_info.engine; }
    const ConnectionInfo& info() const { return m_info; }
    const Dialect& dialect() const { return m_dialect; }
    int Motor() const { return m_dialect.motor(); }

    // Runs a statement; `affected` receives the rows it matched (MariaDB
    // counts matched rows, not changed ones, as SQLite does).
    bool Execute(const QString& sql, const QVariantList& values = {}, qint64* affected = nullptr);
    std::optional<Recordset> OpenRecordset(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or nothing when the query fails or
    // has no rows.
    std::optional<QVariant> scalar(const QString& sql, const QVariantList& values = {});
    // The key given to the last row inserted on this connection.
    qint64 lastInsertId() const { return m_lastInsertId; }
    qint64 RecordsAffected() const { return m_recordsAffected; }

    // Returns the new nesting level (1 for the outer transaction), 0 on failure.
    Q_INVOKABLE int BeginTrans();
    Q_INVOKABLE bool CommitTrans();
    Q_INVOKABLE bool RollbackTrans();
    int transactionLevel() const { return m_level; }

    // The engine's error of the last failed call ("" and 0 after a success).
    QString lastErrorText() const { return m_errorText; }
    int lastErrorNumber() const { return m_errorNumber; }

    // The Qt handle, for code that needs a model over this connection.
    QSqlDatabase database() const;

private:
    bool prepareAndRun(class QSqlQuery& query, const QString& sql, const QVariantList& values);
    QVariant bindable(const QVariant& value) const;
    // The statement with each "?" replaced by its value as an escaped literal.
    std::optional<QString> withValuesInline(const QString& sql, const QVariantList& values);
    bool runPlain(const QString& sql);
    void clearError();
    void setError(int number, const QString& text);
    void setErrorFrom(const class QSqlError& error);
    bool configureSession();

    ConnectionInfo m_info;
    Dialect m_dialect{Engine::SQLite};
    QString m_name;
    int m_level = 0;
    qint64 m_lastInsertId = 0;
    qint64 m_recordsAffected = 0;
    QString m_errorText;
    int m_errorNumber = 0;
};

} // namespace db
