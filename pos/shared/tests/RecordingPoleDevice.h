#pragma once

#include "pos/shared/devices/PoleDisplay.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace pos_test {

// A pole display that keeps what each output sent and the name it was
// addressed by, in lists the test owns.
class RecordingPoleDevice : public pos::PoleDevice
{
public:
    RecordingPoleDevice(QList<QByteArray>* sent, QStringList* names) : m_sent(sent), m_names(names) {}
    void setName(const QString& name) override { m_name = name; }
    bool send(const QByteArray& bytes) override
    {
        m_sent->append(bytes);
        if (m_names)
            m_names->append(m_name);
        return true;
    }

private:
    QList<QByteArray>* m_sent;
    QStringList* m_names;
    QString m_name;
};

} // namespace pos_test
