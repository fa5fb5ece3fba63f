#pragma once

#include "pos/floorpad/waiters/WaiterTerminalHooks.h"

#include <QString>

namespace floorpad {

// What the options panel, the shift change and the terminal's configuration
// ask of the waiter terminal that hosts them, on top of what the waiter
// list asks. The program implements it once and keeps it alive longer than
// the dialogs.
class TerminalCommands : public WaiterTerminalHooks
{
public:
    // Back to the waiter list (the current waiter forgotten); unless kept,
    // the order dialog and the table screen close.
    virtual void MostrarListaMeseros(bool keepTableScreen, bool keepOrderDialog) = 0;
    // The shift change for the current waiter, or a message when none is
    // identified.
    virtual void TerminarTurno() = 0;
    // The configuration, for a user with the configuration right.
    virtual void MostrarConfiguracion() = 0;
    // The terminal title the waiter list shows (QJCT208), as the
    // configuration changes it.
    virtual void setTerminalTitle(const QString& title) = 0;
};

// The self-closing count of the terminal's dialogs: started at 1 against
// the dialog time-out when the dialog becomes active; each one-second tick
// adds one while the count has not passed the limit, and the tick after
// that (the limit + 1-th) says the dialog closes. A limit of 0 never
// closes.
class TerminalCountdown
{
public:
    void start(int limit)
    {
        m_count = 1;
        m_limit = limit;
    }
    // The count starts again (a sub-dialog is open over the dialog).
    void pause() { m_count = 0; }
    // One second; true on the tick that closes the dialog.
    bool tick()
    {
        if (m_count <= m_limit) {
            ++m_count;
            return false;
        }
        if (m_limit == 0)
            return false;
        m_count = 1;
        return true;
    }
    int count() const { return m_count; }
    int limit() const { return m_limit; }

private:
    int m_count = 1;
    int m_limit = 0;
};

} // namespace floorpad
