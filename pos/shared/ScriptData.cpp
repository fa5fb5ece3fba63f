/*
 * Lets scripts query the database: cDB runs SQL on a connection and hands rows back as
 * ScriptRecordset objects, whose Fields reads the current row. Each query starts in ready(), which
 * clears the last error, so the error code and text speak of the latest query alone. Failures come
 * back as null, false or an empty value.
 */
#include "pos/shared/ScriptData.h"

#include "framework/db/Connection.h"

namespace pos {

ScriptRecordset::ScriptRecordset(db::Recordset rows, QObject* parent) : QObject(parent), m_rows(std::move(rows)) {}

QVariant ScriptRecordset::forScript(const QVariant& value)
{
    // Scripts have no Currency type, so amounts reach them as plain numbers.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDouble();
    return value;
}

QVariant ScriptRecordset::Fields(const QVariant& field) const
{
    if (!m_rows.hasRow())
        return {};
    // A number is a position counted from 0 and text is a column name, so "0" is looked up as a
    // name.
    const bool byPosition = field.typeId() == QMetaType::Int || field.typeId() == QMetaType::Double;
    const int index = byPosition ? field.toInt() : m_rows.FieldIndex(field.toString());
    if (index < 0 || index >= m_rows.FieldCount())
        return {};
    return forScript(m_rows.value(index));
}

cDB::cDB(db::Connection* connection, QObject* parent) : QObject(parent), m_connection(connection) {}

bool cDB::ready()
{
    m_errorCode = 0;
    m_errorText.clear();
    if (m_connection && m_connection->isOpen())
        return true;
    m_errorCode = -1;
    m_errorText = QStringLiteral("No hay conexión con la base de datos");
    return false;
}

void cDB::takeError()
{
    // -1 stands in when the connection gives no number, so a failure never leaves code 0.
    m_errorCode = m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber() : -1;
    m_errorText = m_connection->lastErrorText();
}

QObject* cDB::OpenRecordset(const QString& sql, const QVariantList& parameters)
{
    if (!ready())
        return nullptr;
    std::optional<db::Recordset> rows = m_connection->OpenRecordset(sql, parameters);
    if (!rows) {
        takeError();
        return nullptr;
    }
    // A statement without columns gives null too, but with error code 0.
    if (rows->FieldCount() == 0)
        return nullptr;
    // No parent: the script's garbage collector owns it.
    return new ScriptRecordset(std::move(*rows));
}

bool cDB::Execute(const QString& sql, const QVariantList& parameters)
{
    if (!ready())
        return false;
    if (m_connection->Execute(sql, parameters))
        return true;
    takeError();
    return false;
}

QVariant cDB::Scalar(const QString& sql, const QVariantList& parameters)
{
    if (!ready())
        return {};
    const std::optional<QVariant> value = m_connection->scalar(sql, parameters);
    if (!value) {
        // No value and no error text is not a failure: the code stays 0.
        if (!m_connection->lastErrorText().isEmpty())
            takeError();
        return {};
    }
    return ScriptRecordset::forScript(*value);
}

} // namespace pos
