#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace widgets { class FramedPanel; class TouchButton; }

namespace floorpad {

class TerminalCommands;

// The end of a waiter's shift ("Cambiar turno"): every open account of the
// waiter who opened the dialog (sale states 1, open, and 2, bill printed)
// passes to the colleague chosen in the list, in one statement; then the
// waiter is forgotten and the terminal returns to the waiter list.
//
// Shown not modally over the table screen. It closes only through its two
// buttons, or when the terminal returns to the waiter list (the idle
// time-out), which unloads it without moving anything. It deletes itself
// when closed, so each opening lists the waiters afresh.
class dlgCambiarTurno : public QDialog
{
    Q_OBJECT
public:
    explicit dlgCambiarTurno(TerminalCommands& terminal, QWidget* parent = nullptr);
    ~dlgCambiarTurno() override;

    QLineEdit* Text1() const { return m_current; }
    QComboBox* Combo1() const { return m_list; }
    widgets::FramedPanel* eR() const { return m_panel; }
    // The waiter the dialog works on (0 for none).
    qint64 waiter() const { return m_waiter; }

    void CargarMeseros();
    bool TransferirCuentas();
    void Aceptar();
    void Cancelar();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives back the command-line focus switch and the keyboard target.
    void release();

    TerminalCommands& m_terminal;
    qint64 m_waiter = 0;
    bool m_locked = true;
    bool m_savedFocus = false;
    bool m_released = false;
    QLabel* m_background;
    widgets::FramedPanel* m_panel;
    QLineEdit* m_current;
    QComboBox* m_list;
};

} // namespace floorpad
