#pragma once

#include "framework/entities/Entities.h"

#include <QObject>
#include <QString>

namespace db { class Connection; }

namespace floorpad {

// The current waiter of the waiter terminal (gWaiter): the Agente row of the
// waiter last accepted on the waiter list. A key below 1 is no waiter.
// Load replaces it by the row of that key (mode 1: the row's own columns);
// a failed load leaves no waiter and the reason in lastErrDescrip.
class cWaiter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 Key READ Key)
    Q_PROPERTY(QString Codigo READ Codigo)
    Q_PROPERTY(QString Nombre READ Nombre)
    Q_PROPERTY(QString lastErrDescrip READ lastErrDescrip)
public:
    explicit cWaiter(QObject* parent = nullptr);

    qint64 Key() const;
    Q_INVOKABLE void Reset();
    Q_INVOKABLE bool LoadFromADOConnection(qint64 key, const QString& code, db::Connection* connection, int mode = 1);
    int lastErr() const { return m_row->lastErr; }
    QString lastErrDescrip() const { return m_row->lastErrDescrip; }

    // The two texts screens show of him: his code and his name ("" when
    // there is no waiter).
    QString Codigo() const;
    QString Nombre() const;

    entities::Agente& row() { return *m_row; }

private:
    entities::Agente* m_row;
};

} // namespace floorpad
