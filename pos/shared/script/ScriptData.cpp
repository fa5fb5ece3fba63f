#include "pos/shared/script/ScriptData.h"

#include "pos/shared/script/ScriptHost.h"

#include "framework/db/Connection.h"

#include <QJSValue>

namespace pos {

namespace {

// A statement the script runs stops when the script's call runs out of
// time, instead of holding the till until it ends.
class ScriptDeadline
{
public:
    explicit ScriptDeadline(db::Connection* connection)
        : m_connection(connection), m_before(connection ? connection->statementDeadline() : std::nullopt)
    {
        if (m_connection)
            m_connection->setStatementDeadline(ScriptHost::runningDeadline());
    }
    ~ScriptDeadline()
    {
        if (m_connection)
            m_connection->setStatementDeadline(m_before);
    }
    ScriptDeadline(const ScriptDeadline&) = delete;
    ScriptDeadline& operator=(const ScriptDeadline&) = delete;

private:
    QPointer<db::Connection> m_connection;
    std::optional<std::chrono::steady_clock::time_point> m_before;
};

} // namespace

ScriptRecordset::ScriptRecordset(db::Recordset rows, QObject* parent) : QObject(parent), m_rows(std::move(rows)) {}

QVariant ScriptRecordset::forScript(const QVariant& value)
{
    // NULL (and a field that is not there) reaches the script as null.
    if (!value.isValid() || value.isNull())
        return QVariant::fromValue(nullptr);
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDouble();
    return value;
}

QVariant ScriptRecordset::Fields(const QVariant& field) const
{
    if (!m_rows.hasRow())
        return ScriptRecordset::forScript({});
    const bool byPosition = field.typeId() == QMetaType::Int || field.typeId() == QMetaType::Double;
    const int index = byPosition ? field.toInt() : m_rows.FieldIndex(field.toString());
    if (index < 0 || index >= m_rows.FieldCount())
        return ScriptRecordset::forScript({});
    return forScript(m_rows.value(index));
}

cDB::cDB(db::Connection* connection, QObject* parent) : QObject(parent), m_connection(connection) {}

db::Connection* cDB::connection() const
{
    return m_connection;
}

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
    m_errorCode = m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber() : -1;
    m_errorText = m_connection->lastErrorText();
}

QObject* cDB::OpenRecordset(const QString& sql, const QVariant& second, const QVariantList& third)
{
    if (second.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        auto* other = qobject_cast<cDB*>(second.value<QObject*>());
        if (!other) {
            m_errorCode = -1;
            m_errorText = QStringLiteral("La conexión indicada no es válida");
            return nullptr;
        }
        return openOn(other->connection(), sql, third);
    }
    // An array of the script may come wrapped as a script value.
    const QVariant values = second.metaType() == QMetaType::fromType<QJSValue>() ? second.value<QJSValue>().toVariant()
                                                                                  : second;
    return openOn(m_connection, sql, values.toList());
}

QObject* cDB::openOn(db::Connection* connection, const QString& sql, const QVariantList& parameters)
{
    // The errors are this object's, whichever connection ran the statement.
    const QPointer<db::Connection> own = m_connection;
    m_connection = connection;
    QObject* rows = nullptr;
    if (ready()) {
        rows = openRows(sql, parameters);
    }
    m_connection = own;
    return rows;
}

QObject* cDB::openRows(const QString& sql, const QVariantList& parameters)
{
    const ScriptDeadline deadline(m_connection);
    std::optional<db::Recordset> rows = m_connection->OpenRecordset(sql, parameters);
    if (!rows) {
        // The data layer refuses to read rows from a statement that returns
        // none, before running it; the script expects such a statement (an
        // UPDATE) to run and give no recordset, without an error.
        static const QString noRows = QStringLiteral("La instrucción no devuelve filas.");
        if (m_connection->lastErrorText() == noRows && m_connection->Execute(sql, parameters))
            return nullptr;
        takeError();
        return nullptr;
    }
    if (rows->FieldCount() == 0)
        return nullptr;
    // No parent: the script's garbage collector owns it.
    return new ScriptRecordset(std::move(*rows));
}

bool cDB::Execute(const QString& sql, const QVariantList& parameters)
{
    if (!ready())
        return false;
    const ScriptDeadline deadline(m_connection);
    if (m_connection->Execute(sql, parameters))
        return true;
    takeError();
    return false;
}

QVariant cDB::Scalar(const QString& sql, const QVariantList& parameters)
{
    if (!ready())
        return {};
    const ScriptDeadline deadline(m_connection);
    const std::optional<QVariant> value = m_connection->scalar(sql, parameters);
    if (!value) {
        if (!m_connection->lastErrorText().isEmpty())
            takeError();
        return ScriptRecordset::forScript({});
    }
    return ScriptRecordset::forScript(*value);
}

} // namespace pos
