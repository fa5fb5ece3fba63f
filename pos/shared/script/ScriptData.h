#pragma once

#include "framework/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace db { class Connection; }

namespace pos {

// The script names the end of a recordset "EOF", which the C library
// defines as a macro: it is set aside for this class only.
#pragma push_macro("EOF")
#undef EOF

// A recordset as the script walks it: EOF, MoveNext and fields by name
// (any letter case). Amounts come out as numbers, dates as dates.
class ScriptRecordset : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool EOF READ isEof)
    Q_PROPERTY(bool BOF READ isBof)
    Q_PROPERTY(int RecordCount READ RecordCount)
public:
    explicit ScriptRecordset(db::Recordset rows, QObject* parent = nullptr);

    bool isEof() const { return m_rows.eof(); }
    bool isBof() const { return m_rows.bof(); }
    int RecordCount() const { return m_rows.RecordCount(); }
    Q_INVOKABLE void MoveNext() { m_rows.MoveNext(); }
    Q_INVOKABLE void MoveFirst() { m_rows.MoveFirst(); }
    // The value of the current row's field (a name or a position); null
    // for an unknown field or past the last row.
    Q_INVOKABLE QVariant Fields(const QVariant& field) const;
    Q_INVOKABLE int FieldCount() const { return m_rows.FieldCount(); }

    // A value of the database as the script gets it.
    static QVariant forScript(const QVariant& value);

private:
    db::Recordset m_rows;
};

#pragma pop_macro("EOF")

// The database as the script uses it: statements with bound parameters (an
// array of values for the "?" of the text), never text spliced together.
class cDB : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LastErrorCode READ LastErrorCode)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)
    Q_PROPERTY(QString LastErrorDescrip READ LastErrorDescription)
public:
    explicit cDB(db::Connection* connection, QObject* parent = nullptr);

    // The rows of a query; null for a statement that returns no rows (the
    // error code then stays 0) or on an error (the engine's number and text).
    // The second argument is the array of values, or another cDB whose
    // connection runs the statement (the values then come third).
    Q_INVOKABLE QObject* OpenRecordset(const QString& sql, const QVariant& second = QVariant(),
                                       const QVariantList& third = QVariantList());
    // Runs a statement; true when it ran.
    Q_INVOKABLE bool Execute(const QString& sql, const QVariantList& parameters = {});
    // The first column of the first row; null when none.
    Q_INVOKABLE QVariant Scalar(const QString& sql, const QVariantList& parameters = {});

    int LastErrorCode() const { return m_errorCode; }
    QString LastErrorDescription() const { return m_errorText; }

    db::Connection* connection() const;

private:
    QObject* openOn(db::Connection* connection, const QString& sql, const QVariantList& parameters);
    QObject* openRows(const QString& sql, const QVariantList& parameters);
    bool ready();
    void takeError();

    QPointer<db::Connection> m_connection;
    int m_errorCode = 0;
    QString m_errorText;
};

} // namespace pos
