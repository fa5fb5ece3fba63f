#pragma once

#include "pos/floorpad/options/TerminalCommands.h"

#include "pos/shared/dialogs/dlgPrinter.h"

class QTimer;

namespace floorpad {

// The ticket printer chooser of the waiter terminal: the shared chooser,
// which closes itself as cancelled once the dialog time-out has passed
// since it became active (never for a time-out of 0).
class dlgPrinter : public pos::dlgPrinter
{
    Q_OBJECT
public:
    dlgPrinter(const Printers& printers, int timeout, QWidget* parent = nullptr);

    bool SeleccionAceptada() const { return btnOK; }
    QString NombreImpresora() const { return DeviceName; }

    QTimer* Timer() const { return m_timer; }
    const TerminalCountdown& countdown() const { return m_countdown; }

public slots:
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QTimer* m_timer;
    int m_timeout;
    TerminalCountdown m_countdown;
};

} // namespace floorpad
