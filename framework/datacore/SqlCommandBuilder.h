#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace db { class Connection; }

namespace datacore {

class clsTypeInfo;
class Descriptor;

// A statement built from field descriptors: SQL text with "?" placeholders and
// the values that go with them. No value is ever part of the text.
class SqlCommand
{
public:
    SqlCommand() = default;
    SqlCommand(QString text, QVariantList parameters)
        : m_text(std::move(text)), m_parameters(std::move(parameters)) {}

    const QString& CommandText() const { return m_text; }
    const QVariantList& Parameters() const { return m_parameters; }

    void setActiveConnection(db::Connection* connection) { m_connection = connection; }
    db::Connection* ActiveConnection() const { return m_connection; }

    // Runs on the active connection; `recordsAffected` gets the rows matched.
    // False (and the connection's error) when it fails or has no connection.
    bool Execute(qint64* recordsAffected = nullptr) const;

    // What an insert or update writes into the row's own system columns, so
    // that the caller need not read them back: the Sys_TimeStamp as a read
    // of the row gives it back (invalid when the statement writes none) and,
    // for an update, the Sys_PK of the row it names (0 otherwise).
    const QDateTime& writtenTimeStamp() const { return m_timeStamp; }
    qint64 rowKey() const { return m_rowKey; }
    void setWrittenRow(const QDateTime& timeStamp, qint64 key)
    {
        m_timeStamp = timeStamp;
        m_rowKey = key;
    }

private:
    QString m_text;
    QVariantList m_parameters;
    db::Connection* m_connection = nullptr;
    QDateTime m_timeStamp;
    qint64 m_rowKey = 0;
};

// The state of the generator's last build.
class SqlStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Status READ Status)
    Q_PROPERTY(int lastError READ lastError)
    Q_PROPERTY(QString Description READ Description)
public:
    using QObject::QObject;
    // True when the last build failed.
    bool Status() const { return m_status; }
    int lastError() const { return m_error; }
    QString Description() const { return m_description; }

    void clear();
    void fail(int number, const QString& description);

private:
    bool m_status = false;
    int m_error = 0;
    QString m_description;
};

// Turns an entity's field descriptors into insert, update and delete
// statements.
//
// - Collection descriptors and descriptors without a column are left out, and
//   so are undeclared descriptors (columns a recordset brought along) whose
//   column the schema's table does not have;
//   Sys_PK is never written (the engine numbers new rows).
// - An "Object" descriptor writes the held object's Sys_PK; no object or a
//   key of 0 writes NULL, and so does a plain number 0 in a column the
//   schema declares as a reference.
// - Each column is written once: the first descriptor of a column wins.
// - An insert writes every column; an update writes the columns that were
//   loaded from the row or changed since, so columns the entity never read
//   are left as the row has them. Sys_TimeStamp gets the current time on
//   both.
// - An insert without a Sys_GUID gets a new one, stored into the descriptor
//   so that the caller can find the row again.
// - Refused, with a text in MngSQL and no command: a required field left
//   empty, a required reference without a key, a text longer than its size
//   (the descriptor's, else the schema's), a value that does not fit the
//   field's type, a table or column name that is not a plain identifier.
class SqlCommandBuilder : public QObject
{
    Q_OBJECT
public:
    // Error numbers of MngSQL.
    enum ErrorNumber {
        ErrInvalidName = 31001,
        ErrRequired = 31002,
        ErrTooLong = 31003,
        ErrBadValue = 31004,
        ErrNoColumns = 31005,
    };
    Q_ENUM(ErrorNumber)

    explicit SqlCommandBuilder(QObject* parent = nullptr);

    std::optional<SqlCommand> genInserCmd(QList<clsTypeInfo*>& descriptors, const QString& table,
                                          const QString& provider = {});
    std::optional<SqlCommand> genUpdateCmd(QList<clsTypeInfo*>& descriptors, const QString& table,
                                           const QString& provider = {});
    // The same from the descriptors an entity keeps.
    std::optional<SqlCommand> genInserCmd(const QList<Descriptor*>& descriptors, const QString& table,
                                          const QString& provider = {});
    std::optional<SqlCommand> genUpdateCmd(const QList<Descriptor*>& descriptors, const QString& table,
                                           const QString& provider = {});
    std::optional<SqlCommand> genDeleteCmd(qint64 key, const QVariant& timeStamp, const QString& table,
                                           const QString& provider = {});

    // One row of a multi-row insert: the columns and values the insert of
    // these descriptors writes (a GUID given where there is none) and the
    // time stamp it writes (invalid when none); nothing when the row cannot
    // be written (MngSQL says why).
    struct InsertRow
    {
        QStringList columns;
        QVariantList values;
        QDateTime timeStamp;
    };
    std::optional<InsertRow> insertRow(const QList<Descriptor*>& descriptors, const QString& table);

    SqlStatus* MngSQL() const { return m_status; }

    static bool isIdentifier(const QString& name);

private:
    struct Column
    {
        QString name;
        QVariant value;
    };
    std::optional<QList<Column>> columns(const QList<Descriptor*>& descriptors, const QString& table, bool insert);
    std::optional<QVariant> columnValue(const Descriptor& field, const QString& table);
    bool failed(int number, const QString& description);

    SqlStatus* m_status;
};

} // namespace datacore
