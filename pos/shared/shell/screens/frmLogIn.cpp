/*
 * Asks for user and password and keeps the window open until a log-in succeeds or the user gives
 * up. Load can fill in the command line's user and try at once; otherwise the accept button starts
 * the same path, Aceptar, which lets ValidarAcceso check the input and then loads the
 * configuration. A guard flag makes closeEvent refuse to close until Aceptar, Cancelar or Unload
 * lowers it. The event filter moves the focus between the boxes and tells the application which
 * one the on-screen keyboard should type into.
 */
#include "pos/shared/shell/screens/frmLogIn.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"

#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

frmLogIn::frmLogIn(PosApplication& app, QWidget* parent) : QWidget(parent, kScreenWindow), m_app(app)
{
    setObjectName(QStringLiteral("frmLogIn"));
    setWindowTitle(QStringLiteral("Acceso al sistema"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Bk"));
    m_background->setStyleSheet(QStringLiteral("background-color: #1f3b5a;"));

    m_panel = new widgets::FramedPanel(QString(), this);
    m_panel->setObjectName(QStringLiteral("picLogIn"));
    m_panel->setAutoFillBackground(true);
    auto* body = m_panel->body();
    auto* layout = new QVBoxLayout(body);

    auto* banner = new QLabel(body);
    banner->setObjectName(QStringLiteral("pic"));
    auto* welcome = new QLabel(QStringLiteral("Bienvenido."), body);
    welcome->setObjectName(QStringLiteral("lblBienvenida"));
    auto* message = new QLabel(QStringLiteral("El acceso a esta aplicación requiere que proporcione un nombre de inicio "
                                              "de sesión (UserID) y contraseña."),
                               body);
    message->setObjectName(QStringLiteral("lblMensaje"));
    message->setWordWrap(true);
    layout->addWidget(banner);
    layout->addWidget(welcome);
    layout->addWidget(message);

    auto* fields = new QGridLayout;
    m_caption1 = new QLabel(QStringLiteral("Usuario:"), body);
    m_caption1->setObjectName(QStringLiteral("ShortcutCaption1"));
    m_user = new QLineEdit(body);
    m_user->setObjectName(QStringLiteral("Text1"));
    m_caption2 = new QLabel(QStringLiteral("Contraseña:"), body);
    m_caption2->setObjectName(QStringLiteral("ShortcutCaption2"));
    m_password = passwordBox(body, "Text2");
    fields->addWidget(m_caption1, 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(m_caption2, 1, 0);
    fields->addWidget(m_password, 1, 1);
    layout->addLayout(fields);

    // The two hidden fields the typed values pass through on their way to
    // the log-in call.
    m_userField = new QLineEdit(body);
    m_userField->setObjectName(QStringLiteral("Text1e"));
    m_userField->hide();
    m_passwordField = passwordBox(body, "Text2e");
    m_passwordField->hide();

    auto* buttons = new QHBoxLayout;
    m_accept = new widgets::TouchButton(body);
    m_accept->setObjectName(QStringLiteral("cmdAceptar"));
    m_accept->setCaption(QStringLiteral("&Aceptar"));
    m_cancel = new widgets::TouchButton(body);
    m_cancel->setObjectName(QStringLiteral("cmdCancelar"));
    m_cancel->setCaption(QStringLiteral("&Cancelar"));
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // At 96 dpi, with 15 twips to the pixel, this is 320 by 338 pixels.
    m_panel->resize(vb::TwipsToPixels(4800), vb::TwipsToPixels(5070));

    m_keyboardButton = new widgets::TouchButton(this);
    m_keyboardButton->setObjectName(QStringLiteral("KewlButtons1"));
    m_keyboardButton->setCaption(QStringLiteral("Min/Max Teclado"));
    m_keyboardButton->adjustSize();

    connect(m_accept, &QPushButton::clicked, this, &frmLogIn::Aceptar);
    connect(m_cancel, &QPushButton::clicked, this, &frmLogIn::Cancelar);
    connect(m_keyboardButton, &QPushButton::clicked, this, [this] {
        // The button works on the main form's keyboard pane and does nothing while there is no
        // main form.
        if (frmMain* main = m_app.MainForm())
            main->toggleKeyboardPane();
    });
    // The captions are plain labels without a click signal, so their mouse presses are caught by
    // the filter along with the boxes' events.
    for (QWidget* watched : {static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password),
                             static_cast<QWidget*>(m_caption1), static_cast<QWidget*>(m_caption2)})
        watched->installEventFilter(this);
    resize(800, 600);
}

frmLogIn::~frmLogIn()
{
    // The child boxes still exist in this body, so the password is removed from both before they
    // are destroyed.
    m_password->clear();
    m_passwordField->clear();
    // Covers a form that is deleted without having been closed; after a normal close this call
    // does nothing.
    restoreFocusSwitch();
}

bool frmLogIn::Load()
{
    m_savedFocusSwitch = m_app.gKeepCommandFocus;
    m_app.gKeepCommandFocus = false;
    m_closeGuard = true;
    // A user name of blanks only does not count as given, and the form then waits for input as
    // usual.
    if (m_app.gAutoLogIn() && !m_app.gCmdUser().trimmed().isEmpty()) {
        m_user->setText(m_app.gCmdUser());
        m_password->setText(m_app.gCmdPassword());
        Aceptar();
    }
    // False means that the automatic log-in succeeded and the form is already closing, so the
    // caller has nothing left to show. After a refused attempt it is true and the user can correct
    // the input.
    return !m_accepted;
}

void frmLogIn::Dispose()
{
    m_app.SetKeyboardTarget(nullptr, false);
}

void frmLogIn::Aceptar()
{
    // On refusal the form stays as ValidarAcceso left it, with the guard still up.
    if (!ValidarAcceso())
        return;
    m_accepted = true;
    // The guard has to be down before close(), or closeEvent would ignore it. Hiding first takes
    // the form off the screen while the configuration loads.
    m_closeGuard = false;
    hide();
    m_app.LoadConfig();
    close();
}

bool frmLogIn::ValidarAcceso()
{
    // Trimming serves only this test: a name such as " ana " passes and goes to the log-in with
    // its spaces. An empty password is not checked here and is left to the log-in to judge.
    if (m_user->text().trimmed().isEmpty()) {
        ui::msgBox(this, AppCore::blankUserMessage(), ui::Icon::Information, ui::Buttons::Ok);
        m_user->clear();
        m_userField->clear();
        m_user->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_userField->setText(m_user->text());
    m_passwordField->setText(m_password->text());
    QString password = m_passwordField->text();
    QString refusal;
    const AppCore::LogInOutcome outcome = m_app.LogIn(m_userField->text(), password, &refusal);
    // Done before the outcome is examined, so the local copy and the hidden field are emptied
    // after a refusal as well as after a success.
    wipe(password);
    m_passwordField->clear();
    if (outcome != AppCore::LogInOutcome::LoggedIn) {
        ui::msgBox(this, refusal, ui::Icon::Critical, ui::Buttons::Ok);
        // The user name stays in its box, so after a refusal only the password has to be typed
        // again.
        m_password->clear();
        m_password->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_password->clear();
    return true;
}

void frmLogIn::Cancelar()
{
    // Any answer but Yes, including a dismissed question, returns to the log-in.
    if (ui::msgBox(this, QStringLiteral("¿Seguro desea cancelar la autenticación y salir del programa?"),
                   ui::Icon::Information, ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    // Lowered so that the form does not refuse a close while the main form shuts down.
    m_closeGuard = false;
    hide();
    if (frmMain* main = m_app.MainForm())
        main->CloseForm();
}

void frmLogIn::Unload()
{
    m_closeGuard = false;
    // This path deletes the form without close(), so closeEvent does not run and the clean-up is
    // called directly. deleteLater leaves the object alive until control returns to the event
    // loop.
    restoreFocusSwitch();
    hide();
    deleteLater();
}

void frmLogIn::restoreFocusSwitch()
{
    // closeEvent, Unload and the destructor all come through here, and more than one of them can
    // run for the same form. Only the first call acts, so a later one cannot disturb a form that
    // has taken over the switch and the keyboard target meanwhile.
    if (m_restored)
        return;
    m_restored = true;
    m_app.gKeepCommandFocus = m_savedFocusSwitch;
    Dispose();
}

bool frmLogIn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Only the two boxes change the target. When the focus goes to a button, the on-screen
        // keyboard keeps typing into the box used last.
        if (watched == m_user)
            m_app.SetKeyboardTarget(m_user, false);
        else if (watched == m_password)
            m_app.SetKeyboardTarget(m_password, true);
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_caption1)
            m_user->setFocus(Qt::MouseFocusReason);
        else if (watched == m_caption2)
            m_password->setFocus(Qt::MouseFocusReason);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_user && enter) {
            m_password->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key press, so the box itself does not handle the Enter.
            return true;
        }
        if (watched == m_password && enter) {
            // Enter only moves on: it never logs in by itself.
            m_accept->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        // The arrows act on release and are passed on to the box. Down leads from user to password
        // to the accept button, Up from password back to user.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_user && key == Qt::Key_Down)
            m_password->setFocus(Qt::TabFocusReason);
        else if (watched == m_password && key == Qt::Key_Down)
            m_accept->setFocus(Qt::TabFocusReason);
        else if (watched == m_password && key == Qt::Key_Up)
            m_user->setFocus(Qt::BacktabFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogIn::closeEvent(QCloseEvent* event)
{
    // While the guard is up the close is refused before anything is restored, as the form stays in
    // use.
    if (m_closeGuard) {
        event->ignore();
        return;
    }
    restoreFocusSwitch();
    event->accept();
}

void frmLogIn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_savedFocusSwitch = m_app.gKeepCommandFocus;
        m_app.gKeepCommandFocus = false;
    }
    QWidget::changeEvent(event);
}

void frmLogIn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(0, 0, width(), height());
    // In a window of 800 by 600 a panel of 320 by 338 goes to x = 240, y = 131.
    m_panel->move((width() - m_panel->width()) / 2, (height() - m_panel->height()) / 2);
    // Keeps the button in the top right corner, 30 twips from the edge, which is 2 pixels at 96
    // dpi.
    m_keyboardButton->move(width() - m_keyboardButton->width() - vb::TwipsToPixels(30), 0);
}

} // namespace pos
