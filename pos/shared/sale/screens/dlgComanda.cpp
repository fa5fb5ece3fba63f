/*
 * Takes a table or counter order in a non-modal window around the ctrComanda control.
 * OpenOrderDialog checks and locks the sale, loads the customer's prices into the dialog, shows it
 * and calls Iniciar, which passes them to the control. OK runs ExecMethod on ExecObject and cancel
 * runs CancelMethod, both by name; each then gives the lock back, clears the control, runs
 * closingStep and hides the window. m_taking marks an order in progress and blocks closing, while
 * UnLockSaleOnUnload tells whether this dialog owes the sale an unlock.
 */
#include "pos/shared/sale/screens/dlgComanda.h"

#include "pos/shared/sale/ProductSearch.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/cAppLogic.h"

#include "controls/fingerkit/comanda/ctrComanda.h"
#include "libs/backtools/ComandaTouchInput.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/salesrules/LBVenta.h"
#include "framework/ui/MessageService.h"
#include "libs/rulecore/cActions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QResizeEvent>
#include <QTimer>

namespace pos {

dlgComanda::dlgComanda(OrderDialogHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_control(new fingerkit::ctrComanda(this))
{
    setObjectName(QStringLiteral("dlgComanda"));
    // Callers do not wait for this window: OpenOrderDialog returns while the order is still being
    // taken, and the outcome reaches ExecObject through its methods.
    setModal(false);
    m_control->setObjectName(QStringLiteral("ctrComanda"));
    m_control->setTouchInput(backtools::touchInputFactory());
    resize(m_control->size());
    connect(m_control, &fingerkit::ctrComanda::OnOkButton, this, &dlgComanda::OnOkButton);
    connect(m_control, &fingerkit::ctrComanda::OnCancelButton, this, &dlgComanda::OnCancelButton);
    connect(m_control, &fingerkit::ctrComanda::OnTryNewFocusedObject, this, [this](QObject* focused) {
        if (m_host.setKeyboardTarget)
            m_host.setKeyboardTarget(qobject_cast<QWidget*>(focused), false);
    });
    connect(m_control, &fingerkit::ctrComanda::OnFreeFocusedOcject, this, &dlgComanda::Dispose);
    // With an idle tick in the host, an added product only counts as activity; the pole gets the
    // description and price when there is none.
    connect(m_control, &fingerkit::ctrComanda::OnAddElement, this, [this](const QString& description, Currency price) {
        if (m_host.idleTick)
            MouseMove();
        else if (m_host.showOnPole)
            m_host.showOnPole(description, price);
    });
    connect(m_control, &fingerkit::ctrComanda::OnFrmModalOnScreen, this,
            [this](bool onScreen) { m_modalOnScreen = onScreen; });
    if (m_host.idleTick) {
        m_timer = new QTimer(this);
        m_timer->setObjectName(QStringLiteral("Timer"));
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &dlgComanda::idleTick);
        m_timer->start();
    }
}

dlgComanda::~dlgComanda()
{
    // A dialog that goes away with the order still open gives the sale back.
    const qint64 sale = m_control->Venta_SysPK();
    // closingStep clears UnLockSaleOnUnload, so a dialog that ended the normal way does not unlock
    // a second time here.
    if (UnLockSaleOnUnload && sale >= 1 && m_host.rules)
        m_host.rules->UnLockSale(sale);
    // m_taking still set means no closing step has run since Iniciar, so the host's flag has to be
    // put back here.
    if (m_taking && m_host.keepCommandFocus)
        *m_host.keepCommandFocus = m_savedKeepFocus;
}

int dlgComanda::debugMode() const
{
    return m_host.debugMode ? m_host.debugMode() : 0;
}

void dlgComanda::debug(const QString& line) const
{
    if (m_host.checkSavedTotal && m_host.debugLog)
        m_host.debugLog(line);
}

void dlgComanda::Iniciar()
{
    // The host's value is saved before it is cleared; closingStep, the destructor and a
    // deactivation write it back.
    if (m_host.keepCommandFocus) {
        m_savedKeepFocus = *m_host.keepCommandFocus;
        *m_host.keepCommandFocus = false;
    }
    m_control->setLVentasObject(m_host.salesRules);
    m_control->setLUMObject(m_host.users);
    m_control->setScrollMode(fingerkit::ctrComanda::cByRow);
    m_control->setUsarLimites(true);
    m_control->setPrecioCConsumo(qint16(comandaPrecioCConsumo));
    m_control->setPrecioCliente(qint16(comandaPrecioCliente));
    m_control->setPK_CConsumo(qint32(comandaPKCConsumo));
    m_control->setPKCliente(qint32(comandaPKCliente));
    m_control->setPKTipoCliente(qint32(comandaPKTipoCliente));
    m_control->setDescuentoCliente(comandaDescuentoCliente);
    m_control->setMetodoPorcentajes(qint16(m_host.percentMethod));
    m_control->setDecimalesDinero(qint16(m_host.moneyDecimals));
    MouseMove();
    // The interface is built only while the control has no open connection. A later order in the
    // same dialog just goes back to the default section.
    if (!m_control->adocnn() || !m_control->adocnn()->isOpen())
        m_control->InitInterface(m_host.connection, m_host.users, qint32(comandaPKCConsumo));
    else
        m_control->ChangeToDefaultSection();
    // Set before processEvents, which may deliver a close request: closeEvent then already refuses
    // it.
    m_taking = true;
    QCoreApplication::processEvents();
}

bool dlgComanda::runConfirm()
{
    bool result = false;
    // The method is found by name at run time and must be invokable without arguments and return
    // bool. A missing object or a failed call counts as a refusal, the same as a false result.
    if (!ExecObject
        || !QMetaObject::invokeMethod(ExecObject, ExecMethod.toLatin1().constData(), Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, result)))
        result = false;
    if (result)
        return true;
    // The reason for a refusal is read from the property of ExecObject that ErrorProperty names;
    // an empty text shows no message.
    if (ExecObject && !ErrorProperty.trimmed().isEmpty()) {
        const QString text = ExecObject->property(ErrorProperty.trimmed().toLatin1().constData()).toString();
        if (!text.isEmpty())
            ui::msgBox(this, text, ui::Icon::Warning);
    }
    return false;
}

void dlgComanda::runCancel()
{
    if (ExecObject && !CancelMethod.trimmed().isEmpty())
        QMetaObject::invokeMethod(ExecObject, CancelMethod.trimmed().toLatin1().constData(), Qt::DirectConnection);
}

void dlgComanda::unlockSale()
{
    const qint64 sale = m_control->Venta_SysPK();
    // Nothing is owed for a new order, whose key is below 1, or when the caller keeps the lock.
    // The flag stays as it is here; closingStep clears it.
    if (sale < 1 || !UnLockSaleOnUnload)
        return;
    // A sale no longer open (charged meanwhile) has no lock to give back.
    if (!m_host.rules
        || (!m_host.rules->UnLockSale(sale) && m_host.rules->SaleLockedBy(sale) != rulecore::cActions::NoSale))
        ui::msgBox(this, QStringLiteral("Error al desbloquear venta"), ui::Icon::Warning);
}

void dlgComanda::OnOkButton()
{
    // Set ahead of runConfirm so that the confirm method can already find this dialog in the
    // property.
    if (ExecObject)
        ExecObject->setProperty("CurrentForm", QVariant::fromValue<QObject*>(this));
    const qint64 sale = m_control->Venta_SysPK();
    debug(QStringLiteral("(Método 2) Método:") + ExecMethod);
    debug(QStringLiteral("(Método 2) PK de la venta: %1").arg(sale));
    if (!runConfirm()) {
        // A sale charged or closed meanwhile takes no order: what was
        // typed cannot go anywhere, so the dialog closes and the screen
        // behind it comes back. Any other failure keeps the order, and the
        // lock, for another try.
        const cAppLogic* refusing = qobject_cast<cAppLogic*>(ExecObject.data());
        // Only this error code ends the order. OnCancelButton does the whole closing, including
        // the unlock, so nothing may follow it but the return.
        if (refusing && refusing->LastErrCode == rulecore::cActions::SaleNotModifiable)
            OnCancelButton();
        return;
    }
    // The key comes from the control, so the unlock goes before Clear, here as in the cancel.
    unlockSale();

    // The order is committed: it is never written a second time. A total
    // that cannot be read (not one that is 0) asks for one reconnect; still
    // unreadable, the connection is not to be trusted and the program ends.
    cAppLogic* logic = qobject_cast<cAppLogic*>(ExecObject.data());
    // Debug mode 1 skips this check, as do an order without a sale key and an ExecObject that is
    // not a cAppLogic.
    if (m_host.checkSavedTotal && debugMode() != 1 && sale > 0 && logic) {
        debug(QStringLiteral("(Método 2) PK de la venta = %1 se intentará obtener subtotal.").arg(sale));
        if (!logic->SaleTotalRaw(sale)) {
            debug(QStringLiteral("(Método 2) Error al obtener total de la venta con sys_pk.%1 se intentará "
                                 "reconectar y obtener nuevamente.")
                      .arg(sale));
            // A host without a reconnect function counts as not reconnected. The total is read
            // again in either case, and that second reading decides.
            const bool reconnected = m_host.reconnect ? m_host.reconnect() : false;
            if (!reconnected && debugMode() == 2 && m_host.writeLog)
                m_host.writeLog(QStringLiteral("Error al reconectar."));
            if (!logic->SaleTotalRaw(sale)) {
                const QString fatal = QStringLiteral("Error al actualizar detalle de la venta del intento 1, la "
                                                     "conexión no es confiable. La aplicación se cerrará.");
                ui::msgBox(this, fatal);
                if (debugMode() == 2 && m_host.writeLog)
                    m_host.writeLog(fatal);
                // Cleared before the program ends, because closeEvent would otherwise refuse to
                // let this window close.
                m_taking = false;
                if (m_host.endProgram)
                    m_host.endProgram();
                return;
            }
        }
    }
    m_taking = false;
    m_control->Clear();
    closingStep();
    hide();
}

void dlgComanda::OnCancelButton()
{
    // What the cancel does with the account (a new counter sale is
    // cancelled whole) must not be refused for this very dialog: the
    // account stops being edited here before the cancel runs.
    if (auto* logic = qobject_cast<cAppLogic*>(ExecObject.data()))
        logic->EdicionTerminada(this);
    // The cancel method runs while the sale is still locked; the unlock comes after it.
    runCancel();
    m_taking = false;
    unlockSale();
    m_control->Clear();
    closingStep();
    hide();
}

// Shared end of OK, cancel, CloseForm and an accepted close event. It ends the editing mark set by
// EditandoVenta, returns the focus setting and the keyboard, and drops the unlock duty, so any
// unlock has to come before it. After a cancel, EdicionTerminada is called here for the second
// time.
void dlgComanda::closingStep()
{
    if (auto* logic = qobject_cast<cAppLogic*>(ExecObject.data()))
        logic->EdicionTerminada(this);
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = m_savedKeepFocus;
    Dispose();
    UnLockSaleOnUnload = false;
    if (m_host.releaseWindow)
        m_host.releaseWindow();
}

void dlgComanda::UnlockVenta()
{
    unlockSale();
}

// Ends the order without running the confirm or cancel method and without unlocking. Since
// closingStep drops the unlock duty, a caller that wants the lock returned has to call UnlockVenta
// first.
void dlgComanda::CloseForm()
{
    m_taking = false;
    m_control->Clear();
    closingStep();
    hide();
}

void dlgComanda::MouseMove()
{
    if (m_host.activity)
        m_host.activity();
}

void dlgComanda::idleTick()
{
    // A hidden dialog (between orders) leaves the count alone.
    if (!isVisible() || !m_host.idleTick)
        return;
    // While one of the control's own windows is up, each second counts as activity, reported ahead
    // of the host's tick.
    if (m_modalOnScreen)
        MouseMove();
    m_host.idleTick();
}

// Leaves the keyboard without a target, so that it no longer points at a field of this dialog. It
// also runs when the control frees its focused object and when the window loses activation.
void dlgComanda::Dispose()
{
    if (m_host.setKeyboardTarget)
        m_host.setKeyboardTarget(nullptr, false);
}

void dlgComanda::closeEvent(QCloseEvent* event)
{
    // An order in progress can be left only through OK, cancel or CloseForm, which clear m_taking
    // first.
    if (m_taking) {
        event->ignore();
        return;
    }
    unlockSale();
    closingStep();
    QDialog::closeEvent(event);
}

void dlgComanda::changeEvent(QEvent* event)
{
    // Back on top, no window of the control is in front of it any more. A
    // deactivation keeps the flag: the control's own window taking the
    // front is what deactivates the dialog.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_modalOnScreen = false;
    // Another window has come to the front during an order: it gets the host's own focus setting
    // and a keyboard no longer tied to this dialog.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_taking) {
        if (m_host.keepCommandFocus)
            *m_host.keepCommandFocus = m_savedKeepFocus;
        Dispose();
    }
    QDialog::changeEvent(event);
}

void dlgComanda::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The control is stretched only on the whole screen; at other sizes it keeps its geometry.
    if (onWholeScreen(this))
        m_control->setGeometry(0, 0, width(), height());
}

void dlgComanda::EjecutarComando(const QString& text)
{
    if (!m_host.connection)
        return;
    const std::optional<TypedProduct> found = findTypedProduct(*m_host.connection, text);
    if (!found)
        return;
    // The description moves the search in every case, but only a match by code also selects the
    // product.
    m_control->FindFirst(found->description);
    if (found->byCode)
        m_control->SelectBySys_PK(qint32(found->key));
}

// True means the dialog is open, not that the order was confirmed. Each false return comes before
// anything is shown, and a lock taken on the way is given back.
bool OpenOrderDialog(cAppLogic& logic, dlgComanda& dialog, const OrderDialogRequest& request)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so the one set above needs exactly one restore; the destructor
    // provides it on every return path.
    struct RestoreCursor
    {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;

    bool locked = false;
    if (request.saleKey >= 1 && dialog.isVisible()) {
        // The dialog holds another account's order still being taken.
        ui::msgBox(&dialog, cAppLogic::kVentaEnEdicion, ui::Icon::Warning);
        return false;
    }
    if (request.saleKey < 1) {
        dialog.UnLockSaleOnUnload = false;
    } else {
        // Tested before locking, so a closed sale is refused without ever taking a lock.
        if (request.refuseClosed && logic.TlvnBLogic()->StatusAdministrativo(request.saleKey) == sale::CuentaCerrada) {
            ui::msgBox(&dialog, QStringLiteral("No se puede continuar porque la venta se encuentra cerrada."),
                       ui::Icon::Warning);
            return false;
        }
        if (!logic.BloquearVenta(request.saleKey))
            return false;
        locked = true;
        dialog.UnLockSaleOnUnload = true;
    }
    const std::optional<cAppLogic::OrderCustomer> customer = logic.LoadOrderCustomer(request.saleKey, request.customer);
    if (!customer) {
        // The lock taken for a dialog that does not open goes back at once.
        if (locked)
            logic.TlvnBLogic()->UnLockSale(request.saleKey);
        // The control does not hold the new key yet, so the dialog could not unlock this sale
        // itself; the flag must not outlive the lock.
        dialog.UnLockSaleOnUnload = false;
        return false;
    }
    // These fields have to be filled before Iniciar, which copies them into the control.
    dialog.comandaPKCliente = customer->customer;
    dialog.comandaPKTipoCliente = customer->customerType;
    dialog.comandaDescuentoCliente = customer->discount;
    dialog.comandaPrecioCliente = customer->customerPriceLevel;
    dialog.comandaPKCConsumo = customer->centre;
    dialog.comandaPrecioCConsumo = customer->centrePriceLevel;
    // The lock stays with the caller: neither OK, cancel nor the destructor gives it back.
    if (request.keepLock)
        dialog.UnLockSaleOnUnload = false;

    dialog.ExecObject = &logic;
    // The control takes 32-bit keys, so the sale and waiter keys must not exceed 2147483647.
    dialog.control()->setVenta_SysPK(qint32(request.saleKey));
    dialog.control()->setMesero_SysPK(qint32(request.waiter));
    dialog.ExecMethod = request.confirm;
    dialog.CancelMethod = request.cancel;
    dialog.ErrorProperty = QString::fromLatin1(sale::ops::ErrorProperty);
    // The two-argument arg() fills %1 and %2 in one pass, so a percent mark in the caption cannot
    // catch the table. Table 5 with 4 guests ends in "| Mesa: 5 | Personas: 4".
    if (!request.table.isEmpty())
        dialog.setWindowTitle(QStringLiteral("%1| Mesa: %2 | Personas: %3")
                                  .arg(request.tableCaption, request.table)
                                  .arg(request.guests));
    // The order is taken over the whole screen, its control filling it.
    showOnWholeScreen(&dialog);
    // The sale is marked as being edited before Iniciar, whose processEvents may already deliver a
    // click that ends the order and calls EdicionTerminada.
    logic.EditandoVenta(request.saleKey, &dialog);
    dialog.Iniciar();
    return true;
}

} // namespace pos
