#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace entities {

// Writes one new row of a table from a list of declared fields, for the
// code that inserts a row without a data object of its own. The table and
// every field must be the schema's (names are matched without regard to
// case and written as the schema spells them); every value is bound. The
// system columns are the writer's: a new GUID, the creation time and the
// time stamp. A text longer than its declared width, or than its column,
// is refused with a message that names the field.
class TableRecordWriter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Table READ Table WRITE setTable)
    Q_PROPERTY(QString LastError READ LastError)
    Q_PROPERTY(qint64 NewKey READ NewKey)
public:
    // The kinds of a declared field.
    enum Kind { Boolean = 0, Text = 1, Amount = 2, Long = 3, DateTime = 4 };
    Q_ENUM(Kind)

    explicit TableRecordWriter(QObject* parent = nullptr);
    TableRecordWriter(const QString& table, db::Connection* connection, QObject* parent = nullptr);

    QString Table() const { return m_table; }
    void setTable(const QString& table) { m_table = table; }
    db::Connection* Connection() const { return m_cnn; }
    void setConnection(db::Connection* connection) { m_cnn = connection; }

    // Declares a field. An invalid default means the kind's own: false,
    // empty text, 0, or the date and time of the save for kind 4. The width
    // counts only for texts (0: the column's). False, with the reason in
    // LastError, for a kind out of 0-4 or a name declared twice.
    Q_INVOKABLE bool AddField(const QString& name, int kind, const QVariant& defaultValue = {}, int width = 0);
    // Every declared field back at its default.
    Q_INVOKABLE void NewRecord();
    // False when no field of that name is declared.
    Q_INVOKABLE bool SetValue(const QString& name, const QVariant& value);
    // Inserts the row; True when it was inserted (NewKey then holds its key).
    Q_INVOKABLE bool Save();

    qint64 NewKey() const { return m_newKey; }
    QString LastError() const { return m_lastError; }

private:
    struct Field
    {
        QString name;
        int kind = Long;
        QVariant defaultValue;
        int width = 0;
        QVariant value;
    };
    Field* find(const QString& name);
    bool fail(const QString& text);

    QString m_table;
    db::Connection* m_cnn = nullptr;
    QList<Field> m_fields;
    qint64 m_newKey = 0;
    QString m_lastError;
};

} // namespace entities
