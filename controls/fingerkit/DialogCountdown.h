#pragma once

#include "controls/fingerkit/mdlCtr.h"

namespace fingerkit {

// The self-closing count of the library's dialogs, in one-second ticks from
// the moment the dialog last started counting, against the workstation's
// dialog time-out read then (0: never). Activity does not restart it.
class DialogCountdown
{
public:
    void start()
    {
        m_ticks = 1;
        m_timeout = DialogTimeout();
    }
    // One second more; true once the time-out has been reached.
    bool tick()
    {
        if (m_ticks < m_timeout) {
            ++m_ticks;
            return false;
        }
        return m_timeout != 0;
    }
    int ticks() const { return m_ticks; }
    qint16 timeoutSeconds() const { return m_timeout; }

private:
    int m_ticks = 0;
    qint16 m_timeout = 0;
};

} // namespace fingerkit
