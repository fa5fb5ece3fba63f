/*
 * Ends the current waiter's shift by handing his open accounts to another waiter. The constructor
 * builds the dialog, borrows the command focus and the keyboard target, and notes the current
 * waiter; CargarMeseros then offers the others. Aceptar checks the choice, asks for confirmation,
 * lets TransferirCuentas move the accounts and sends the terminal back to the waiter list. The
 * dialog closes only once m_locked is cleared, and release gives back what was borrowed.
 */
#include "pos/floorpad/options/dlgCambiarTurno.h"

#include "pos/floorpad/options/TerminalCommands.h"
#include "pos/floorpad/waiters/WaiterRights.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace floorpad {

namespace {

// Works without a connection too: the message then ends in "0 (Sin conexión)".
QString failure(const QString& what, const db::Connection* connection)
{
    return what + QString::number(connection ? connection->lastErrorNumber() : 0) + QStringLiteral(" (")
        + (connection ? connection->lastErrorText() : QStringLiteral("Sin conexión")) + QLatin1Char(')');
}

} // namespace

dlgCambiarTurno::dlgCambiarTurno(TerminalCommands& terminal, QWidget* parent)
    : QDialog(parent), m_terminal(terminal)
{
    setObjectName(QStringLiteral("dlgCambiarTurno"));
    setWindowTitle(QStringLiteral("Cambiar turno"));
    // Once a close is accepted, Qt deletes the dialog from the event loop, so nobody may keep a
    // plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("bk"));
    m_background->setAutoFillBackground(true);
    // Kept behind the panel; resizeEvent stretches it over the whole dialog.
    m_background->lower();

    m_panel = new widgets::FramedPanel(QString(), this);
    m_panel->setObjectName(QStringLiteral("eR"));
    auto* grid = new QGridLayout(m_panel->body());
    auto* heading = new QLabel(QStringLiteral("Terminar Turno"), m_panel->body());
    heading->setObjectName(QStringLiteral("ShortcutCaption1"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    grid->addWidget(heading, 0, 0, 1, 2);
    auto* label1 = new QLabel(QStringLiteral("Mesero actual:"), m_panel->body());
    label1->setObjectName(QStringLiteral("Label1"));
    m_current = new QLineEdit(m_panel->body());
    m_current->setObjectName(QStringLiteral("Text1"));
    m_current->setReadOnly(true);
    auto* label2 = new QLabel(QStringLiteral("Pasar a:"), m_panel->body());
    label2->setObjectName(QStringLiteral("Label2"));
    m_list = new QComboBox(m_panel->body());
    m_list->setObjectName(QStringLiteral("Combo1"));
    pos::fingerSizedChoices(m_list);
    for (QWidget* field : {static_cast<QWidget*>(m_current), static_cast<QWidget*>(m_list)}) {
        field->setMinimumHeight(widgets::kTouchSize);
        field->setMinimumWidth(6 * widgets::kTouchSize);
    }
    grid->addWidget(label1, 1, 0);
    grid->addWidget(m_current, 1, 1);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(m_list, 2, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = pos::namedButton(m_panel->body(), "btnOK", QStringLiteral("&Aceptar"));
    auto* cancel = pos::namedButton(m_panel->body(), "btnCancel", QStringLiteral("&Cancelar"));
    for (widgets::TouchButton* button : {ok, cancel})
        button->setMinimumWidth(3 * widgets::kTouchSize);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    m_panel->adjustSize();
    // Two touch sizes are added in each direction, and since resizeEvent centres the panel, at
    // least one remains free on each side.
    setMinimumSize(m_panel->sizeHint() + QSize(2 * widgets::kTouchSize, 2 * widgets::kTouchSize));
    connect(ok, &QPushButton::clicked, this, &dlgCambiarTurno::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgCambiarTurno::Cancelar);

    // Load: the main window leaves the focus alone while the dialog is up,
    // and the on-screen keyboard types into the list.
    pos::PosApplication& app = m_terminal.app();
    // The old value is saved before it is overwritten, because release has to restore exactly what
    // was there.
    m_savedFocus = app.gKeepCommandFocus;
    app.gKeepCommandFocus = false;
    app.SetKeyboardTarget(m_list, false);
    // The waiter is fixed at opening. The list, the check in Aceptar and the transfer all use this
    // key, so CargarMeseros must come after it.
    m_waiter = m_terminal.waiters().gWaiter().Key();
    CargarMeseros();
}

dlgCambiarTurno::~dlgCambiarTurno()
{
    release();
}

void dlgCambiarTurno::CargarMeseros()
{
    m_current->setText(m_terminal.waiters().gWaiter().Nombre());
    m_list->clear();
    db::Connection* connection = m_terminal.app().DataAccess();
    // The current waiter is left out, so accounts cannot be passed to their present owner. The
    // name is the visible text and the key travels as the item's data, where TransferirCuentas
    // picks it up.
    const bool read = connection
        && connection->ReadRows(QStringLiteral("SELECT Sys_PK, Nombre FROM Agente WHERE Sys_PK<>? ORDER BY Nombre"),
                                {m_waiter}, [this](const db::Row& row) {
                                    m_list->addItem(row.value(1).toString(), row.value(0).toLongLong());
                                    return true;
                                });
    if (!read)
        ui::msgBox(this, failure(QStringLiteral("Error al obtener lista de meseros. "), connection), ui::Icon::Warning);
    // The first name is preselected. An empty list keeps index -1, which Aceptar refuses.
    if (m_list->count() > 0)
        m_list->setCurrentIndex(0);
}

bool dlgCambiarTurno::TransferirCuentas()
{
    // Relies on Aceptar having checked that an entry is selected; without one the key would be 0.
    const qint64 next = m_list->currentData().toLongLong();
    db::Connection* connection = m_terminal.app().DataAccess();
    // One statement: every qualifying account changes hands, or none does.
    if (!connection
        || !connection->Execute(QStringLiteral("UPDATE Venta SET IAgente=? WHERE (StatusAdministrativo=1 OR "
                                               "StatusAdministrativo=2) AND IAgente=?"),
                                {next, m_waiter})) {
        ui::msgBox(this, failure(QStringLiteral("Error al actualizar venta. "), connection), ui::Icon::Warning);
        return false;
    }
    // The waiter is forgotten only after the update has succeeded. After a failure he stays
    // current and the dialog stays open, so the transfer can be tried again.
    m_terminal.waiters().gWaiter().Reset();
    return true;
}

void dlgCambiarTurno::Aceptar()
{
    // The dialog works on the waiter who opened it, while he is still the
    // terminal's current waiter.
    const qint64 current = m_terminal.waiters().gWaiter().Key();
    // If waiter 3 opened the dialog and the terminal has since moved to waiter 5, or to none,
    // nothing is transferred.
    if (current < 1 || current != m_waiter) {
        ui::msgBox(this, QStringLiteral("Seleccione el mesero que desea terminar el turno."), ui::Icon::Information);
        return;
    }
    if (m_list->currentIndex() < 0) {
        ui::msgBox(this, QStringLiteral("Seleccione un mesero en la lista desplegable."), ui::Icon::Information);
        return;
    }
    // Anything but an explicit yes leaves the accounts and the dialog as they were.
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea terminar el turno?"), ui::Icon::Question,
                   ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    if (!TransferirCuentas())
        return;
    // Unlocked before the return to the waiter list, because that routine unloads the shift-change
    // form and a close request is ignored while the lock is on.
    m_locked = false;
    m_terminal.MostrarListaMeseros(false, false);
    close();
}

void dlgCambiarTurno::Cancelar()
{
    m_locked = false;
    close();
}

void dlgCambiarTurno::closeEvent(QCloseEvent* event)
{
    // Only Aceptar, after a successful transfer, and Cancelar clear the lock; a close request from
    // the window itself is dropped until then.
    if (m_locked) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void dlgCambiarTurno::reject()
{
    // Escape is a close request like any other.
    if (!m_locked)
        QDialog::reject();
}

void dlgCambiarTurno::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The choice is what the waiter makes here.
    m_list->setFocus(Qt::OtherFocusReason);
}

void dlgCambiarTurno::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Focus and keyboard are given back as soon as the dialog is hidden, without waiting for its
    // deletion. The destructor covers a dialog that was never shown.
    release();
}

void dlgCambiarTurno::release()
{
    // Both hideEvent and the destructor come here. A second run would write the old focus setting
    // over whatever another form has set in the meantime.
    if (m_released)
        return;
    m_released = true;
    pos::PosApplication& app = m_terminal.app();
    app.gKeepCommandFocus = m_savedFocus;
    // The keyboard is released only if it still types into this list; a target another form has
    // taken since then is left alone.
    if (app.gKeyboardTarget() == m_list)
        app.SetKeyboardTarget(nullptr, false);
}

void dlgCambiarTurno::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_background->setGeometry(rect());
    // The panel keeps its preferred size, or its minimum where that is larger, and is centred: 500
    // wide in a dialog of 800, it starts at 150.
    const QSize panel = m_panel->sizeHint().expandedTo(m_panel->minimumSizeHint());
    m_panel->setGeometry((width() - panel.width()) / 2, (height() - panel.height()) / 2, panel.width(),
                         panel.height());
}

} // namespace floorpad
