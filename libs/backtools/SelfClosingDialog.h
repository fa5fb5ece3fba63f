#pragma once

#include "libs/backtools/TimeoutCounter.h"

#include <QDialog>

namespace backtools {

// A touch dialog that says how it closed (OkButton) and closes itself, as
// cancelled, on the 45th tick of a one-second timer counted from the moment
// it was shown or last became active; key presses do not restart the count.
class SelfClosingDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTimeoutTicks = 45;

    explicit SelfClosingDialog(QWidget* parent = nullptr);

    // True only when the dialog closed through its accept button.
    bool OkButton() const { return m_ok; }
    TimeoutCounter* timeout() const { return m_timeout; }

protected:
    // Records how the dialog ends, stops counting and closes it.
    void finish(bool accepted);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    TimeoutCounter* m_timeout;
    bool m_ok = false;
};

} // namespace backtools
