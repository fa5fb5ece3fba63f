/*
 * Wraps one Agente row as the current waiter and replaces the whole row object on each reset or
 * load, so a reference taken from row() does not outlive either call.
 */
#include "pos/floorpad/waiters/cWaiter.h"

namespace floorpad {

cWaiter::cWaiter(QObject* parent) : QObject(parent), m_row(new entities::Agente(this))
{
    setObjectName(QStringLiteral("gWaiter"));
}

qint64 cWaiter::Key() const
{
    return m_row->keyValue();
}

void cWaiter::Reset()
{
    delete m_row;
    m_row = new entities::Agente(this);
}

bool cWaiter::LoadFromADOConnection(qint64 key, const QString& code, db::Connection* connection, int mode)
{
    Reset();
    if (m_row->LoadFromADOConnection(key, code, connection, mode) && m_row->keyValue() >= 1)
        return true;
    // The error is copied out before Reset deletes the row that holds it, then written to the
    // fresh row. The code is forced to at least 1, so a row that was merely not found still reads
    // as an error.
    const int error = m_row->lastErr;
    QString text = m_row->lastErrDescrip;
    Reset();
    m_row->lastErr = error > 0 ? error : 1;
    m_row->lastErrDescrip = text.isEmpty() ? QStringLiteral("No se pudo leer el mesero %1.").arg(key) : text;
    return false;
}

QString cWaiter::Codigo() const
{
    return Key() >= 1 ? m_row->text(QStringLiteral("Codigo")) : QString();
}

QString cWaiter::Nombre() const
{
    return Key() >= 1 ? m_row->text(QStringLiteral("Nombre")) : QString();
}

} // namespace floorpad
