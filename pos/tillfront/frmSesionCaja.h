#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;
namespace widgets { class TouchButton; }

namespace tillfront {

class CashierShell;

// The cash-session form ("Identificación de cajero"): the register to work
// at, its cashier and the cashier's password. The register list shows each
// register of the workstation's enabled centres with its state; a register
// in use offers only the cashier of its open cut. Accept opens or resumes
// the cut and hands over to the work area; every refusal keeps the choices
// and the typed password. The close box is refused; Cancel asks before
// ending the program.
class frmSesionCaja : public QWidget
{
    Q_OBJECT
public:
    frmSesionCaja(CashierShell& shell, QWidget* parent = nullptr);
    ~frmSesionCaja() override;

    // Fills the register list (and, through the first register, the cashiers).
    void Load();
    Q_INVOKABLE void Dispose();
    void CargarCajas();
    void SeleccionarCaja();
    void CargarCajeros(qint64 cashierKey);
    // The opening check; true when the session is open.
    bool AbrirSesion();
    void Aceptar();
    void Cancelar();
    bool closeGuard() const { return m_closeGuard; }
    void Unload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restoreFocusSwitch();

    CashierShell& m_shell;
    QLabel* m_lbl1;
    QLabel* m_lbl2;
    QTreeWidget* m_registers;
    QTreeWidget* m_cashiers;
    QWidget* m_bottom;
    QLabel* m_lbl3;
    QLabel* m_lbl4;
    QLineEdit* m_password;
    widgets::TouchButton* m_accept;
    widgets::TouchButton* m_cancel;
    bool m_closeGuard = true;
    bool m_savedFocusSwitch = false;
    bool m_restored = false;
};

} // namespace tillfront
