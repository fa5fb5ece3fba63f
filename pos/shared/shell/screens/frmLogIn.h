#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace widgets { class FramedPanel; class TouchButton; }

namespace pos {

class PosApplication;

// The log-in form ("Acceso al sistema"): user name and password, checked by
// the user manager. A blank user name is refused with a hint and never
// reaches the manager; a refusal shows the manager's text and clears only
// the password. A success creates the operation log, hands over to
// LoadConfig and unloads the form. Started with the automatic log-in of the
// command line, the form submits the user at once, before it is shown.
// The form cannot be closed by its close box; Cancel asks before ending
// the program.
class frmLogIn : public QWidget
{
    Q_OBJECT
public:
    frmLogIn(PosApplication& app, QWidget* parent = nullptr);
    ~frmLogIn() override;

    // The form's load: saves and clears the focus switch and runs the
    // automatic log-in. True when the form is still to be shown (false once
    // the automatic log-in went through).
    bool Load();

    // Makes nothing the keyboard target.
    Q_INVOKABLE void Dispose();

    // The Accept action (cmdAceptar).
    void Aceptar();
    // The log-in check; true when the user manager accepted the user.
    bool ValidarAcceso();
    // The Cancel action (cmdCancelar).
    void Cancelar();

    bool closeGuard() const { return m_closeGuard; }
    // Unloads the form whatever its close guard: the focus switch goes back
    // at once, the form itself once control returns to the event loop.
    void Unload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restoreFocusSwitch();

    PosApplication& m_app;
    QLabel* m_background;
    widgets::FramedPanel* m_panel;
    QLabel* m_caption1;
    QLabel* m_caption2;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_userField;
    QLineEdit* m_passwordField;
    widgets::TouchButton* m_accept;
    widgets::TouchButton* m_cancel;
    widgets::TouchButton* m_keyboardButton;
    bool m_closeGuard = true;
    bool m_savedFocusSwitch = false;
    bool m_accepted = false;
    bool m_restored = false;
};

} // namespace pos
