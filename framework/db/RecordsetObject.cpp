#include "framework/db/RecordsetObject.h"

namespace db {
namespace {

// What the engine links answer when a statement that returns no rows is
// opened as a query.
constexpr char kNoRows[] = "La instrucción no devuelve filas.";

} // namespace

RecordsetObject::RecordsetObject(QObject* parent) : QObject(parent)
{
}

bool RecordsetObject::Open()
{
    m_open = false;
    m_rows = Recordset();
    if (!m_connection)
        return false;
    std::optional<Recordset> rs = m_connection->OpenRecordset(m_source, m_values);
    if (!rs) {
        // A statement that returns no rows is run all the same, and leaves
        // the recordset closed.
        if (m_connection->lastErrorText() == QString::fromUtf8(kNoRows))
            return m_connection->Execute(m_source, m_values);
        return false;
    }
    m_rows = std::move(*rs);
    m_open = m_rows.FieldCount() > 0;
    if (m_open)
        m_rows.MoveFirst();
    return true;
}

bool RecordsetObject::Requery()
{
    return Open();
}

RecordsetObject* RecordsetObject::Clone() const
{
    auto* copy = new RecordsetObject;
    copy->m_source = m_source;
    copy->m_values = m_values;
    copy->m_connection = m_connection;
    copy->m_rows = m_rows;
    copy->m_open = m_open;
    if (copy->m_open)
        copy->m_rows.MoveFirst();
    return copy;
}

void RecordsetObject::Close()
{
    m_open = false;
    m_rows = Recordset();
}

} // namespace db
