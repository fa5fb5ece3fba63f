/*
 * Shows a modal dialog for a supervisor's user name and password and hands the answer to the user
 * manager's check. The static ask sets the message, runs the dialog and returns the credentials,
 * or nothing when it was not accepted. installAuthorizationDialog registers ask as the
 * program-wide supervisor prompt. The dialog only insists on a user name; whether the credentials
 * are right is decided by the manager.
 */
#include "framework/gatekeep/dialogs/dlgAutorizacion.h"

#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"

#include <QApplication>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gatekeep {

dlgAutorizacion::dlgAutorizacion(QWidget* parent)
    : QDialog(parent), m_message(new QLabel(this)), m_user(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dlgAutorizacion"));
    setWindowTitle(QStringLiteral("Autorización"));
    setModal(true);

    // The object names are how the tests find these widgets, so renaming one breaks them.
    m_message->setObjectName(QStringLiteral("lblMensaje"));
    m_message->setWordWrap(true);
    m_user->setObjectName(QStringLiteral("txtUsuario"));
    m_password->setObjectName(QStringLiteral("txtContrasena"));
    m_password->setEchoMode(QLineEdit::Password);

    // Room for the reason on few lines and a user name typed whole.
    setMinimumWidth(fontMetrics().averageCharWidth() * 55);
    auto* fields = new QFormLayout;
    auto* userLabel = new QLabel(QStringLiteral("&Usuario:"), this);
    userLabel->setObjectName(QStringLiteral("lblUsuario"));
    // The buddy makes the underlined letter of the caption, Alt+U here, move the focus to its box.
    userLabel->setBuddy(m_user);
    auto* passwordLabel = new QLabel(QStringLiteral("&Contraseña:"), this);
    passwordLabel->setObjectName(QStringLiteral("lblContrasena"));
    passwordLabel->setBuddy(m_password);
    // Each caption as high as its box, centred beside it.
    for (QLabel* label : {userLabel, passwordLabel}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMinimumHeight(m_user->sizeHint().height());
    }
    fields->addRow(userLabel, m_user);
    fields->addRow(passwordLabel, m_password);

    auto* accept = new QPushButton(QStringLiteral("Aceptar"), this);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    // As the default button it is also pressed by Enter in either text box.
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    // The connection goes to this class's accept, which checks the user name before it lets the
    // dialog close.
    connect(accept, &QPushButton::clicked, this, &dlgAutorizacion::accept);
    connect(cancel, &QPushButton::clicked, this, &dlgAutorizacion::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    m_user->setFocus();
}

void dlgAutorizacion::setMessage(const QString& text)
{
    m_message->setText(text);
}

QString dlgAutorizacion::message() const
{
    return m_message->text();
}

Credentials dlgAutorizacion::credentials() const
{
    // Only the user name is trimmed. Blanks in a password count, so it is passed on exactly as
    // typed.
    return {m_user->text().trimmed(), m_password->text()};
}

void dlgAutorizacion::accept()
{
    // A name made only of blanks counts as empty. Returning without QDialog::accept keeps the
    // dialog open, and the password box keeps its text.
    if (m_user->text().trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Debe escribir el nombre de usuario del supervisor."), ui::Icon::Information);
        m_user->clear();
        m_user->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<Credentials> dlgAutorizacion::ask(QWidget* parent, const QString& text)
{
    dlgAutorizacion dialog(parent);
    dialog.setMessage(text);
    if (ui::runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The credentials are copied out while the dialog still exists; it is destroyed on return,
    // together with its text boxes.
    return dialog.credentials();
}

void installAuthorizationDialog()
{
    // The right's code is ignored because the text is enough for the dialog, and the manager's
    // default text already names the code. The active window is looked up at each request, so the
    // dialog belongs to whichever window is in use then.
    installSupervisorPrompt([](const QString&, const QString& text) {
        return dlgAutorizacion::ask(QApplication::activeWindow(), text);
    });
}

} // namespace gatekeep
