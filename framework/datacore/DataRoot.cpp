/*
 * Gives a data library's root object its connection, recordset opening and transactions. The
 * transaction methods act on whichever connection m_cnn points to at that moment, while
 * OpenRecordset uses the one passed to it. A connection counts as open when its State() is 1.
 */
#include "framework/datacore/DataRoot.h"

namespace datacore {

DataRoot::DataRoot(QObject* parent) : QObject(parent), m_own(CreateConnection()), m_cnn(m_own.get()) {}

DataRoot::~DataRoot()
{
    // Only the connection made here is closed; a caller's stays as it is.
    if (m_own && m_own->State() == 1)
        m_own->Close();
}

std::unique_ptr<db::Connection> DataRoot::CreateConnection()
{
    return std::make_unique<db::Connection>();
}

bool DataRoot::OpenRecordset(std::optional<db::Recordset>& Rst, const QString& source, const QVariantList& values,
                             db::Connection* Cnn, int CursorSide)
{
    Q_UNUSED(CursorSide)
    if (Rst)
        return true;
    if (!Cnn || Cnn->State() != 1)
        return false;
    Rst = Cnn->OpenRecordset(source, values);
    return Rst.has_value();
}

int DataRoot::BeginTrans()
{
    if (!m_cnn || m_cnn->State() != 1)
        return -1;
    const int level = m_cnn->BeginTrans();
    return level > 0 ? level : -1;
}

bool DataRoot::CommitTrans(bool sBegin)
{
    if (!m_cnn || !m_cnn->CommitTrans())
        return false;
    // With sBegin, false can also mean that the commit itself went through and only the new
    // BeginTrans failed.
    return !sBegin || m_cnn->BeginTrans() > 0;
}

bool DataRoot::RollbackTrans(bool sBegin)
{
    if (!m_cnn || !m_cnn->RollbackTrans())
        return false;
    return !sBegin || m_cnn->BeginTrans() > 0;
}

} // namespace datacore
