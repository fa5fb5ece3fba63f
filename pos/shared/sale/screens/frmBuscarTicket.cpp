/*
 * Finds tickets by reference and cancels the chosen one, whole or in part, through m_cancel. The
 * search fills the list with keys in the items' user data; accepting reads the key, asks which
 * kind of cancellation is wanted and closes the form once it has succeeded, or else brings the
 * search panel back. While shown, the form borrows the program's focus switch and keyboard target,
 * and it returns them on closing before it notifies its opener. The opener and the outside hooks
 * must be in place before the form is shown.
 */
#include "pos/shared/sale/screens/frmBuscarTicket.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgCancelar.h"
#include "pos/shared/sale/screens/dlgDevolucion.h"

#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QVBoxLayout>

namespace pos {

frmBuscarTicket::frmBuscarTicket(cAppLogic& logic, QWidget* parent)
    : QWidget(parent ? parent : mainWindow(), kScreenWindow), m_logic(logic), m_cancel(logic)
{
    setObjectName(QStringLiteral("frmBuscarTicket"));
    setWindowTitle(QStringLiteral("Buscar ticket"));
    // Closing also deletes the form, so it must be created with new, as install does without
    // keeping a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Bk"));
    m_panel = new widgets::FramedPanel(QStringLiteral("Referencia del ticket"), this);
    m_panel->setObjectName(QStringLiteral("eR"));
    m_text = new QLineEdit(m_panel->body());
    m_text->setObjectName(QStringLiteral("Text1"));
    m_list = new QListWidget(m_panel->body());
    m_list->setObjectName(QStringLiteral("lst"));
    auto* search = namedButton(m_panel->body(), "btnBuscar", QStringLiteral("&Buscar"));
    auto* accept = namedButton(m_panel->body(), "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* close = namedButton(m_panel->body(), "cmdCancelar", QStringLiteral("&Cerrar"));
    auto* layout = new QVBoxLayout(m_panel->body());
    auto* top = new QHBoxLayout;
    top->addWidget(m_text);
    top->addWidget(search);
    layout->addLayout(top);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_panel, 0, Qt::AlignCenter);
    // The background is in no layout: it is kept behind the panel here and gets its size in
    // resizeEvent.
    m_background->lower();

    connect(search, &QPushButton::clicked, this, &frmBuscarTicket::btnBuscar_Click);
    connect(m_text, &QLineEdit::returnPressed, this, &frmBuscarTicket::btnBuscar_Click);
    connect(accept, &QPushButton::clicked, this, &frmBuscarTicket::cmdAceptar_Click);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_list->installEventFilter(this);
    m_text->installEventFilter(this);
}

// The focus switch and the keyboard target belong to the program, which may
// already be gone when a closed form is finally deleted: both are put back
// when the form closes.
frmBuscarTicket::~frmBuscarTicket() = default;

bool frmBuscarTicket::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the list only moves the focus to the accept button, so the cancellation
            // needs one more press. Returning true keeps the list from handling the key too.
            findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar"))->setFocus();
            return true;
        }
    }
    // The focus event is only observed and then passed on, so the field still receives it.
    if (event->type() == QEvent::FocusIn && keyboardTarget && (watched == m_list || watched == m_text))
        keyboardTarget(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

void frmBuscarTicket::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focusReturn) {
        // The form can be shown more than once. Saving again would store the false written below,
        // and closing would then leave the switch off.
        if (!m_focusSaved)
            m_savedFocusReturn = *focusReturn;
        m_focusSaved = true;
        *focusReturn = false;
    }
    if (keyboardTarget)
        keyboardTarget(m_text);
}

void frmBuscarTicket::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMaximized())
        m_background->setGeometry(rect());
}

void frmBuscarTicket::btnBuscar_Click()
{
    if (m_text->text().trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Escriba la referencia del ticket."), ui::Icon::Information);
        m_text->setFocus();
        return;
    }
    const std::optional<QList<TicketCancellation::Found>> found = m_cancel.search(m_text->text());
    // No value ends the search with the earlier list intact, whereas an empty result clears the
    // list and is reported below.
    if (!found)
        return;
    m_list->clear();
    for (const TicketCancellation::Found& f : *found) {
        auto* item = new QListWidgetItem(f.text, m_list);
        item->setData(Qt::UserRole, f.key);
    }
    if (m_list->count() > 0) {
        // Selecting the first hit and focusing the list lets Enter lead straight to the accept
        // button. After a miss the text stays, ready to be corrected.
        m_list->setCurrentRow(0);
        m_text->clear();
        m_list->setFocus();
        return;
    }
    ui::msgBox(this, QStringLiteral("No se encontró ninguna coincidencia."), ui::Icon::Warning);
    m_text->setFocus();
}

void frmBuscarTicket::cmdAceptar_Click()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un elemento de la lista."));
        m_list->setFocus();
        return;
    }
    const qint64 key = item->data(Qt::UserRole).toLongLong();
    // An item without a usable key reads as 0; it is dropped before m_selected changes.
    if (key < 1)
        return;
    m_selected = key;
    // The panel stays hidden during the dialogs and the cancellation, and returns only if nothing
    // was cancelled.
    m_panel->hide();
    // The inner block destroys the dialog before the cancellation starts, so only its choice is
    // carried over.
    int choice = dlgCancelar::Cerrar;
    {
        dlgCancelar dialog(dialogTimeout, this);
        dialog.Config(true, true);
        dialog.setWindowTitle(QStringLiteral("Cancelar ticket"));
        dialog.check_formapago(m_logic.objects().DataAccess, key);
        ui::runDialog(dialog);
        choice = dialog.Opt;
    }
    // Any choice other than the two below leaves this false, which keeps the form open.
    bool done = false;
    if (choice == dlgCancelar::CancelarTodo)
        done = m_cancel.CancelWholeTicket(key);
    else if (choice == dlgCancelar::ModificarOrden)
        done = CancelTicketPartially ? CancelTicketPartially(key) : returnPart(key);
    if (done) {
        close();
        return;
    }
    m_panel->show();
}

bool frmBuscarTicket::returnPart(qint64 key)
{
    // The quantities are asked first; the credit note is written after.
    const std::optional<QList<TicketCancellation::ReturnLine>> lines = m_cancel.ReturnableLines(key);
    // Failing to read the lines is reported here; false then makes cmdAceptar_Click show the panel
    // again.
    if (!lines) {
        ui::msgBox(this, QStringLiteral("Ocurrio un error al intentar acceder a la venta."), ui::Icon::Critical);
        return false;
    }
    QList<TicketCancellation::ReturnLine> chosen;
    {
        dlgDevolucion dialog(this);
        dialog.help = m_logic.objects().Help;
        dialog.SetObjects(m_logic.objects().DataAccess, key, *lines);
        ui::runDialog(dialog);
        if (!dialog.Confirmed)
            return false;
        // The lines are taken out while the dialog still exists, since it is gone when the credit
        // note is written.
        chosen = dialog.Lines();
    }
    return m_cancel.CancelTicketPartially(key, chosen);
}

void frmBuscarTicket::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A form that was never shown has saved nothing, so the switch is left alone. Clearing the
    // mark stops a second close from restoring an outdated value.
    if (focusReturn && m_focusSaved) {
        *focusReturn = m_savedFocusReturn;
        m_focusSaved = false;
    }
    if (keyboardTarget)
        keyboardTarget(nullptr);
    if (m_calledBack)
        return;
    // Set before the calls below, so that a callback that closes the form again cannot cause a
    // second notification.
    m_calledBack = true;
    // A caller destroyed in the meantime reads as null here, and the delivery screen is refreshed
    // instead. A living caller with a blank CallBack gets no call, and the delivery screen is not
    // refreshed either.
    if (Caller) {
        if (!CallBack.trimmed().isEmpty())
            QMetaObject::invokeMethod(Caller, CallBack.trimmed().toLatin1().constData());
        return;
    }
    QObject* delivery = m_logic.screen(sale::screens::Delivery);
    if (delivery && delivery->property("visible").toBool())
        QMetaObject::invokeMethod(delivery, "Actualizar", Q_ARG(bool, true));
}

void frmBuscarTicket::install(cAppLogic& logic, std::function<void(frmBuscarTicket&)> setUp)
{
    // setUp is captured by value because the handler outlives this call. logic is captured by
    // reference, and the handler is stored in that same object.
    logic.afterSaleSetup.ticketSearch = [&logic, setUp](QObject* caller, const QString& method) {
        auto* form = new frmBuscarTicket(logic);
        form->Caller = caller;
        form->CallBack = method;
        // Runs before the form is shown, because showEvent already reads focusReturn and
        // keyboardTarget.
        if (setUp)
            setUp(*form);
        if (caller)
            QMetaObject::invokeMethod(caller, "hide");
        showInWorkArea(form);
    };
}

} // namespace pos
