/*
 * Asks for a waiter's new password or identification text and stores it through the functions of
 * the waiter namespace. WaiterLoginDialog holds the shared frame and flow: CargarDatos takes the
 * connection and key and loads the credentials, showStored lets a dialog react to them, and accept
 * calls the virtual store and acts on its outcome. The two derived dialogs put their own boxes
 * into the shared panel. CargarDatos has to run first, since accept stores nothing without a
 * connection and a key of at least 1.
 */
#include "backoffice/menuworks/dlgPWDAgente.h"
#include "backoffice/MessageTitle.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

namespace menuworks {
namespace {

// A null connection is allowed and gives number 0, as in "Error 0 (No hay conexión.)".
QString errorText(db::Connection* cnn, const QString& text)
{
    return QStringLiteral("Error %1 (%2)").arg(cnn ? cnn->lastErrorNumber() : 0).arg(text);
}

// The object name matters beyond styling: accept finds the box to focus by the name that a refused
// outcome carries.
QLineEdit* box(QWidget* parent, const char* name, bool masked)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumHeight(widgets::kTouchSize);
    if (masked) {
        edit->setEchoMode(QLineEdit::Password);
        // The echo mode only hides the text in the box; the hints ask an on-screen keyboard not to
        // predict or keep it.
        edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    }
    return edit;
}

} // namespace

// m_fields stays empty here, and each derived constructor installs its own layout on it.
// showStored is not called, because a virtual call from this constructor would not reach the
// derived class.
WaiterLoginDialog::WaiterLoginDialog(QWidget* parent)
    : QDialog(parent), m_name(new QLabel(this)), m_fields(new QWidget(this))
{
    setModal(true);
    m_name->setObjectName(QStringLiteral("lblNombre"));
    auto* ok = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    for (widgets::TouchButton* b : {ok, cancel})
        b->setMinimumSize(140, widgets::kTouchSize);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &WaiterLoginDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &WaiterLoginDialog::reject);

    auto* who = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Mesero:"), this);
    who->addWidget(caption);
    who->addWidget(m_name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(who);
    column->addWidget(m_fields);
    column->addStretch(1);
    column->addLayout(buttons);
    setMinimumWidth(520);
}

void WaiterLoginDialog::CargarDatos(db::Connection* ADOCnn, qint64 Sys_PK, const QString& Nombre)
{
    m_cnn = ADOCnn;
    m_waiter = Sys_PK;
    // Emptied before anything can fail, so that the credentials of an earlier waiter never stay
    // beside the new key.
    m_current = {};
    m_name->setText(waiter::shownName(Nombre));
    if (!ADOCnn) {
        ui::msgBox(this, errorText(nullptr, QStringLiteral("No hay conexión.")), ui::Icon::Warning,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    QString why;
    const std::optional<waiter::Credentials> found = waiter::loadCredentials(*ADOCnn, Sys_PK, &why);
    if (!found) {
        ui::msgBox(this, errorText(ADOCnn, why), ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    m_current = *found;
    showStored(m_current);
}

void WaiterLoginDialog::accept()
{
    // m_cnn is a QPointer and turns null if the connection is destroyed while the dialog is open,
    // so it is tested again here.
    if (!m_cnn || m_waiter < 1) {
        ui::msgBox(this, errorText(m_cnn, QStringLiteral("No hay conexión.")), ui::Icon::Warning,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    const waiter::CredentialOutcome outcome = store(*m_cnn, m_waiter, m_current);
    switch (outcome.kind) {
    case waiter::CredentialOutcome::Stored:
        // Set before QDialog::accept, which emits accepted and finished, so that their slots
        // already read OkButton as true.
        m_ok = true;
        QDialog::accept();
        return;
    case waiter::CredentialOutcome::Refused:
        ui::msgBox(this, outcome.text, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        // A refusal is about what was typed, so the dialog stays open and the cursor goes to the
        // box concerned, if the outcome names one.
        if (QWidget* focus = findChild<QWidget*>(outcome.focus))
            focus->setFocus();
        return;
    case waiter::CredentialOutcome::Failed:
        ui::msgBox(this, errorText(m_cnn, outcome.text), ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
}

void WaiterLoginDialog::reject()
{
    // Escape ends here too, as QDialog routes it through reject.
    m_ok = false;
    QDialog::reject();
}

// --------------------------------------------------------------- password

dlgPWDAgente::dlgPWDAgente(QWidget* parent)
    : WaiterLoginDialog(parent), m_old(box(fields(), "txtAnterior", true)), m_new(box(fields(), "txtNueva", true)),
      m_confirm(box(fields(), "txtConfirmar", true))
{
    setObjectName(QStringLiteral("dlgPWDAgente"));
    setWindowTitle(QString::fromUtf8("Cambiar contraseña"));
    auto* form = new QFormLayout(fields());
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Anterior"), m_old);
    form->addRow(QStringLiteral("Nueva"), m_new);
    form->addRow(QStringLiteral("Confirmar:"), m_confirm);
    // Starts in the state for no stored password, until CargarDatos has loaded the real one.
    showStored({});
}

// The focus follows the state: a disabled m_old could not take it, so typing then starts in m_new.
void dlgPWDAgente::showStored(const waiter::Credentials& current)
{
    const bool stored = !current.password.isEmpty();
    m_old->setEnabled(stored);
    QPalette colours = m_old->palette();
    colours.setColor(QPalette::Base, stored ? QColor(Qt::white) : palette().color(QPalette::Button));
    m_old->setPalette(colours);
    (stored ? m_old : m_new)->setFocus();
}

waiter::CredentialOutcome dlgPWDAgente::store(db::Connection& cnn, qint64 waiter, waiter::Credentials& current)
{
    // The three texts go on as typed; whether they are acceptable is decided by storePassword and
    // comes back as the outcome.
    return waiter::storePassword(cnn, waiter, current, m_old->text(), m_new->text(), m_confirm->text());
}

// ----------------------------------------------------- identification text

dlgCadenaAgente::dlgCadenaAgente(QWidget* parent)
    : WaiterLoginDialog(parent), m_text(box(fields(), "txtCadena", false))
{
    setObjectName(QStringLiteral("dlgCadenaAgente"));
    setWindowTitle(QStringLiteral("Configurar cadena predefinida"));
    auto* column = new QVBoxLayout(fields());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Ingrese un texto para identificar al mesero:"), fields()));
    column->addWidget(m_text);
}

waiter::CredentialOutcome dlgCadenaAgente::store(db::Connection& cnn, qint64 waiter, waiter::Credentials& current)
{
    return waiter::storeIdentificationText(cnn, waiter, current, m_text->text());
}

} // namespace menuworks
