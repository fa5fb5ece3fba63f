#pragma once

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace db {

// A recordset as the catalogue's forms and scripts hold one: a query text
// (Source) run on a connection (ActiveConnection), opened, read row by row,
// asked again (Requery) and copied (Clone). The rows are a client-side
// snapshot (CursorLocation is accepted and is always 3, client side).
// State is 1 only while it holds the rows of a statement that returns rows;
// a statement that returns none leaves it closed.
class RecordsetObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Source READ Source WRITE setSource)
    Q_PROPERTY(int CursorLocation READ CursorLocation WRITE setCursorLocation)
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(int RecordCount READ RecordCount)
public:
    explicit RecordsetObject(QObject* parent = nullptr);

    QString Source() const { return m_source; }
    void setSource(const QString& sql) { m_source = sql; }
    int CursorLocation() const { return 3; }
    void setCursorLocation(int) {}
    Connection* ActiveConnection() const { return m_connection.data(); }
    void setActiveConnection(Connection* connection) { m_connection = connection; }
    // Values bound to the "?" of Source, in order.
    void setValues(const QVariantList& values) { m_values = values; }

    // Runs Source on the connection. False when there is no connection or
    // the statement fails (the connection holds the error); true, with the
    // recordset still closed, for a statement that returns no rows.
    Q_INVOKABLE bool Open();
    // Runs the same statement again, on the first row; false as Open.
    Q_INVOKABLE bool Requery();
    // A second recordset over the same rows, with a position of its own;
    // the caller owns it.
    Q_INVOKABLE db::RecordsetObject* Clone() const;
    Q_INVOKABLE void Close();

    int State() const { return m_open ? 1 : 0; }
    bool eof() const { return !m_open || m_rows.eof(); }
    bool bof() const { return !m_open || m_rows.bof(); }
    int RecordCount() const { return m_open ? m_rows.RecordCount() : 0; }
    Q_INVOKABLE void MoveFirst() { m_rows.MoveFirst(); }
    Q_INVOKABLE void MoveNext() { m_rows.MoveNext(); }
    Q_INVOKABLE void MovePrevious() { m_rows.MovePrevious(); }
    Q_INVOKABLE void MoveLast() { m_rows.MoveLast(); }
    // The current row's value of a field (Empty for an unknown name or no row).
    Q_INVOKABLE QVariant Value(const QString& field) const { return m_rows.field(field).Value(); }
    Field field(const QString& name) const { return m_rows.field(name); }
    Field field(int index) const { return m_rows.field(index); }
    int FieldCount() const { return m_open ? m_rows.FieldCount() : 0; }

    // The snapshot itself, for models and grids.
    const Recordset& rows() const { return m_rows; }
    Recordset& rows() { return m_rows; }

private:
    QString m_source;
    QVariantList m_values;
    QPointer<Connection> m_connection;
    Recordset m_rows;
    bool m_open = false;
};

} // namespace db
