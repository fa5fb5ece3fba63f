#pragma once

#include <QObject>
#include <QString>

namespace eventbridge {

// The event proxy of a control that a script creates at run time: the
// control raises its events through it (RaiseEvent), the proxy keeps the
// event's data in its data text and signals CustomEvent with the event's
// name, synchronously, so the handler runs before RaiseEvent returns.
class cManejador : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Data READ Data WRITE setData)
public:
    explicit cManejador(QObject* parent = nullptr) : QObject(parent) {}

    QString Data() const { return m_data; }
    void setData(const QString& data) { m_data = data; }

    // Sets the data text, then raises CustomEvent(eventName).
    Q_INVOKABLE void RaiseEvent(const QString& eventName, const QString& data);

signals:
    void CustomEvent(const QString& eventName);

private:
    QString m_data;
};

} // namespace eventbridge
