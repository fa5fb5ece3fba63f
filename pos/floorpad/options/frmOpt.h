#pragma once

#include "pos/floorpad/options/TerminalCommands.h"

#include <QDialog>

class QTimer;

namespace widgets { class ButtonGrid; class TouchButton; }

namespace floorpad {

// The waiter terminal's options panel ("Más opciones"): six commands in two
// rows of three, "0" back to the waiter list, "1" end a waiter's shift, "2"
// the calculator, "3" the configuration, "4" the ticket search and "5" the
// end of the program. A command hides the panel before it runs, so a
// dialog it opens runs without the panel and the panel does not come back
// after it. The panel hides itself once the dialog time-out has passed
// since it became active (never for a time-out of 0).
//
// Shown as a new instance each time (Configurar, then modally), or kept
// loaded and hidden as the program's shared instance whose
// EjecutarComandoTeclado the waiter list's keys run.
class frmOpt : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpt(TerminalCommands& terminal, QWidget* parent = nullptr);

    // Hides the panel, then runs the command of that number ("0" to "5",
    // compared as text); any other text runs nothing. The buttons' enabled
    // state is not looked at.
    Q_INVOKABLE void EjecutarComandoTeclado(const QString& command);
    // Without an identified waiter "Seleccionar mesero" and "Terminar
    // turno" are disabled; otherwise the buttons keep their state.
    Q_INVOKABLE void Configurar();

    widgets::ButtonGrid* eGB() const { return m_grid; }
    QTimer* Timer() const { return m_timer; }
    const TerminalCountdown& countdown() const { return m_countdown; }

public slots:
    // One second of the self-closing count.
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startCounting();
    void AbrirBuscarTicket();

    TerminalCommands& m_terminal;
    widgets::ButtonGrid* m_grid;
    widgets::TouchButton* m_close;
    QTimer* m_timer;
    TerminalCountdown m_countdown;
};

} // namespace floorpad
