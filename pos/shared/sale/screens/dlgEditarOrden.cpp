/*
 * Edits the order lines of one sale: changes or removes quantities, moves lines to another sale,
 * then saves or closes. CargarOrdenes loads the lines into m_editing, the handlers change them
 * there, and refreshList redraws the tree, whose rows match m_editing.lines by index. Aceptar
 * saves and Cerrar leaves without saving; both end in closeAndReturn, which gives control back to
 * the ReturnTo object by calling its methods by name. mBloqueoCierre refuses any other way of
 * closing, and release() gives back the sale lock and the focus settings once.
 */
#include "pos/shared/sale/screens/dlgEditarOrden.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/ParseDecimal.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgMoverOrden.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "libs/backtools/cFunctions.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaObject>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pos {

namespace {

// Column numbers of the tree, in the order of the header labels set in the constructor. ColMax and
// ColClase are filled but hidden.
enum Column { ColCantidad = 0, ColDescripcion, ColImporte, ColMax, ColOrden, ColClase };

const QString SelectLine = QStringLiteral("Seleccione un elemento de la lista.");

// Auto-default is turned off because a push button in a QDialog has it on, and Enter in the notes
// field would then press one of the buttons.
widgets::TouchButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Looks through the meta-object, inherited methods included, for one without parameters. Only
// methods known to Qt's meta-object system, such as slots and Q_INVOKABLE ones, can be found.
bool hasMethod(QObject* object, const QByteArray& name)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name && meta->method(i).parameterCount() == 0)
            return true;
    return false;
}

// A null object, a blank name or an unknown method is passed over silently. The direct connection
// makes the call finish before this returns, which the show, method, raise sequence in
// closeAndReturn depends on.
void callByName(QObject* object, const QString& name)
{
    const QByteArray method = name.trimmed().toLatin1();
    if (object && !method.isEmpty() && hasMethod(object, method))
        QMetaObject::invokeMethod(object, method.constData(), Qt::DirectConnection);
}

} // namespace

std::function<bool(qint64)> cancelWholeAccount(cAppLogic& logic)
{
    // The returned function may outlive the logic object; the QPointer then turns null and the
    // function answers false instead of calling into it.
    QPointer<cAppLogic> target(&logic);
    return [target](qint64 sale) {
        return target
               && target->CancelarTicket(sale, nullptr, QString(), 0, QString(), true, true, true,
                                         QStringLiteral("QJ1-20-11-009"), QStringLiteral("QJ1-20-11-010"));
    };
}

// m_editing is built from m_host.logic and not from host, which has been moved from by then. This
// needs m_host to be declared before m_editing in the class.
dlgEditarOrden::dlgEditarOrden(OrderEditHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_editing(m_host.logic), m_lvw(new QTreeWidget(this)),
      m_notes(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dlgEditarOrden"));
    setWindowTitle(QStringLiteral("Cancelar detalle de orden de producción"));
    setModal(false);

    m_lvw->setObjectName(QStringLiteral("lvw"));
    m_lvw->setRootIsDecorated(false);
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvw->setHeaderLabels({QStringLiteral("Cantidad"), QStringLiteral("Descripción"), QStringLiteral("Importe"),
                            QStringLiteral("Max"), QStringLiteral("Orden"), QStringLiteral("Clase")});
    m_lvw->setColumnHidden(ColMax, true);
    m_lvw->setColumnHidden(ColClase, true);
    m_lvw->header()->setSectionResizeMode(ColDescripcion, QHeaderView::Stretch);
    m_lvw->header()->setStretchLastSection(false);
    m_notes->setObjectName(QStringLiteral("txtNotas"));

    auto* mas = button(this, "btnMas", QStringLiteral("+"));
    auto* menos = button(this, "btnMenos", QStringLiteral("-"));
    auto* cambiar = button(this, "btnCambiar", QStringLiteral("Cambiar"));
    auto* quitar = button(this, "btnQuitar", QStringLiteral("Quitar"));
    m_move = button(this, "btnMover", QStringLiteral("Mover"));
    m_moveAll = button(this, "btnMoverTodo", QStringLiteral("Mover todos"));
    m_ok = button(this, "btnOK", QStringLiteral("&Aceptar"));
    auto* cancel = button(this, "btnCancel", QStringLiteral("&Cerrar"));

    // The commands in two columns, so the dialog fits above the keyboard.
    auto* commands = new QGridLayout;
    int k = 0;
    for (QPushButton* b : {static_cast<QPushButton*>(mas), static_cast<QPushButton*>(menos),
                           static_cast<QPushButton*>(cambiar), static_cast<QPushButton*>(quitar), m_move, m_moveAll}) {
        // Fills two columns row by row: k = 3 (Quitar) lands in row 1, column 1, and the six
        // buttons take three rows.
        commands->addWidget(b, k / 2, k % 2);
        ++k;
    }
    auto* side = new QVBoxLayout;
    side->addLayout(commands);
    side->addStretch();
    auto* notes = new QVBoxLayout;
    notes->addWidget(label(this, "Label", QStringLiteral("- El importe no incluye impuestos.")));
    notes->addWidget(label(this, "Label1", QStringLiteral("- Las ordenes marcadas con AAA son artículos o servicios.")));
    notes->addWidget(label(this, "Label2", QStringLiteral("- Las funciones para mover son irreversibles")));
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(notes, 1);
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "lbl1", QStringLiteral("Detalle de las ordenes de producción")), 0, 0);
    grid->addWidget(m_lvw, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addWidget(label(this, "lbl2", QStringLiteral("Notas")), 2, 0);
    grid->addWidget(m_notes, 3, 0);
    grid->addLayout(bottom, 4, 0, 1, 2);
    grid->setRowStretch(1, 1);
    resize(900, 600);

    connect(mas, &QPushButton::clicked, this, &dlgEditarOrden::Mas);
    connect(menos, &QPushButton::clicked, this, &dlgEditarOrden::Menos);
    connect(cambiar, &QPushButton::clicked, this, &dlgEditarOrden::Cambiar);
    connect(quitar, &QPushButton::clicked, this, &dlgEditarOrden::QuitarSeleccionado);
    connect(m_move, &QPushButton::clicked, this, [this] { MoverLineas(false); });
    connect(m_moveAll, &QPushButton::clicked, this, [this] { MoverLineas(true); });
    connect(m_ok, &QPushButton::clicked, this, &dlgEditarOrden::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgEditarOrden::Cerrar);
    // The filter sees the list and the notes gain focus and points the keyboard at them.
    m_lvw->installEventFilter(this);
    m_notes->installEventFilter(this);

    // While the dialog is open the main window leaves the focus alone.
    if (m_host.keepCommandFocus) {
        // The old value is kept so that release() can restore it.
        mFocoComando = *m_host.keepCommandFocus;
        *m_host.keepCommandFocus = false;
    }
}

// Covers a dialog destroyed without having been closed; after a normal close release() has nothing
// left to do. The host's callbacks and pointers must therefore stay valid as long as the dialog
// lives.
dlgEditarOrden::~dlgEditarOrden()
{
    release();
}

// Builds, loads and shows the dialog without waiting for it. It deletes itself on closing, so the
// caller must not keep the returned pointer past that point; the result arrives through execMethod
// on returnTo.
dlgEditarOrden* dlgEditarOrden::editForCancel(OrderEditHost host, qint64 saleKey, QObject* returnTo,
                                              const QString& execMethod)
{
    auto* dialog = new dlgEditarOrden(std::move(host));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->WithTrans = true;
    dialog->ReturnTo = returnTo;
    dialog->ExecMethod = execMethod;
    dialog->CargarOrdenes(saleKey);
    showOnWholeScreen(dialog);
    return dialog;
}

void dlgEditarOrden::CargarOrdenes(const QVariant& saleKey)
{
    mCuentaCancelada = false;
    if (m_host.setKeyboardTarget)
        m_host.setKeyboardTarget(m_notes, false);
    // Kept as a member because Cerrar needs it as well: an empty list after a failed read must not
    // be taken for an account without orders.
    m_loadFailed = !m_editing.CargarOrdenes(saleKey.toLongLong());
    refreshList(-1);
    // Only what was read can be written back or moved.
    m_ok->setEnabled(!m_loadFailed);
    m_move->setEnabled(!m_loadFailed);
    m_moveAll->setEnabled(!m_loadFailed);
    if (m_loadFailed)
        ui::msgBox(this, m_editing.loadError, ui::Icon::Warning);
}

// Rebuilds the tree from m_editing.lines in the same order, so a tree row can be used as an index
// into the lines. Clearing drops the selection; pass the row to select again, or -1 for none.
void dlgEditarOrden::refreshList(int selectRow)
{
    m_lvw->clear();
    for (const OrderEditLine& line : m_editing.lines) {
        auto* item = new QTreeWidgetItem(m_lvw);
        item->setText(ColCantidad, line.cantidad);
        item->setText(ColDescripcion, line.descripcion);
        item->setText(ColImporte, line.importe);
        item->setTextAlignment(ColImporte, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColMax, line.max);
        item->setText(ColOrden, line.orden);
        item->setText(ColClase, line.clase);
        item->setData(0, Qt::UserRole, line.tag);
    }
    if (selectRow >= 0 && selectRow < m_lvw->topLevelItemCount()) {
        m_lvw->setCurrentItem(m_lvw->topLevelItem(selectRow));
        m_lvw->topLevelItem(selectRow)->setSelected(true);
    }
}

int dlgEditarOrden::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_lvw->selectedItems();
    return selected.isEmpty() ? -1 : m_lvw->indexOfTopLevelItem(selected.first());
}

// Common entry check of the editing buttons: first the authorization for the given word, when the
// host supplies that check, then a valid selection. *row can be used as an index only when this
// returns true.
bool dlgEditarOrden::editGuard(const QString& word, int* row)
{
    if (m_host.validarAutorizacion && !m_host.validarAutorizacion(word))
        return false;
    *row = selectedRow();
    if (*row < 0 || *row >= m_editing.lines.size()) {
        ui::msgBox(this, SelectLine, ui::Icon::Information);
        return false;
    }
    return true;
}

void dlgEditarOrden::QuitarSeleccionado()
{
    int row = -1;
    if (!editGuard(QStringLiteral("Quitar"), &row))
        return;
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea eliminar el elemento seleccionado?"), ui::Icon::Question,
                   ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    m_editing.QuitarLinea(row);
    refreshList(-1);
}

// Adds 1 to the quantity shown, so 2.5 becomes 3.5, and keeps the row selected for repeated
// presses.
void dlgEditarOrden::Mas()
{
    int row = -1;
    if (!editGuard(QStringLiteral("Mas"), &row))
        return;
    m_editing.CambiarCantidad(row, ParseDecimal(m_editing.lines[row].cantidad) + 1);
    refreshList(row);
}

void dlgEditarOrden::Menos()
{
    int row = -1;
    if (!editGuard(QStringLiteral("Menos"), &row))
        return;
    const double shown = ParseDecimal(m_editing.lines[row].cantidad);
    // One unit or less cannot be reduced further, so the line is removed instead: 2.5 goes to 1.5,
    // but 1 or 0.5 leads to removal. QuitarSeleccionado runs its own guard, so the "Quitar"
    // authorization and the confirmation are asked too.
    if (shown <= 1) {
        QuitarSeleccionado();
        return;
    }
    m_editing.CambiarCantidad(row, shown - 1);
    refreshList(row);
}

void dlgEditarOrden::Cambiar()
{
    int row = -1;
    if (!editGuard(QStringLiteral("Cambiar"), &row))
        return;
    const double answer = m_host.setAmount ? m_host.setAmount(0, QStringLiteral("Indicar cantidad")) : -1;
    // The keypad answers -1 when cancelled.
    if (!(answer > 0))
        return;
    m_editing.CambiarCantidad(row, answer);
    refreshList(row);
}

// Moves the selected line, or all of them, to the sale picked in dlgMoverOrden. The checks on a
// single line come first, then the destination, then the host's say on that destination; nothing
// is moved until all have passed. With all set, row stays -1 and quantity 0.
void dlgEditarOrden::MoverLineas(bool all)
{
    if (m_host.validarAutorizacion && !m_host.validarAutorizacion(QStringLiteral("Mover")))
        return;
    int row = -1;
    double quantity = 0;
    QString title = QStringLiteral("Mover a otra mesa");
    if (!all) {
        row = selectedRow();
        if (row < 0 || row >= m_editing.lines.size()) {
            ui::msgBox(this, SelectLine, ui::Icon::Information);
            return;
        }
        const OrderEditLine& line = m_editing.lines[row];
        if (line.changed()) {
            ui::msgBox(this,
                       QStringLiteral("La orden no se puede mover porque ha sido modificada. Guarde los cambios "
                                      "efectuados e inténtelo de nuevo"),
                       ui::Icon::Information);
            return;
        }
        const double loaded = ParseDecimal(line.max);
        quantity = m_host.setAmount ? m_host.setAmount(loaded, QStringLiteral("Indicar cantidad")) : -1;
        // With a max of 3, the answers 0.5 and 3 are accepted, while 0, 4 and -1 are refused.
        if (!(quantity > 0 && quantity <= loaded)) {
            ui::msgBox(this, QStringLiteral("Cantidad incorrecta."), ui::Icon::Warning);
            return;
        }
        title = QuantityText(quantity) + QLatin1Char(' ') + line.descripcion;
    }

    dlgMoverOrden target(m_host.logic.connection, this);
    target.MiPKVenta = m_editing.mPKVenta;
    target.CargarMesas();
    target.SetTitle(title);
    // Raised just around the modal run, so the host can tell that a dialog of this one is open.
    if (m_host.modalDialogOpen)
        *m_host.modalDialogOpen = true;
    ui::runDialog(target);
    if (m_host.modalDialogOpen)
        *m_host.modalDialogOpen = false;
    if (!target.OKButton)
        return;
    if (m_host.permiteMoverA && !m_host.permiteMoverA(target.mPkVenta))
        return;

    setCursor(Qt::WaitCursor);
    const OrderEditing::Outcome outcome = m_editing.MoverLineas(all, row, quantity, target.mPkVenta);
    unsetCursor();
    // A failed move of one line selects that line again; after a success, or a move of all lines,
    // nothing is selected.
    refreshList(outcome.ok || row < 0 ? -1 : row);
    // Once a move has emptied the account, Aceptar is switched off; Cerrar remains and offers to
    // cancel the account.
    if (m_editing.lines.isEmpty())
        m_ok->setEnabled(false);
    report(outcome);
}

// Shows a failed outcome's message; a success, or a failure without text, shows nothing.
void dlgEditarOrden::report(const OrderEditing::Outcome& outcome)
{
    if (!outcome.ok && !outcome.message.isEmpty())
        ui::msgBox(this, outcome.message, outcome.information ? ui::Icon::Information : ui::Icon::Warning);
}

// Saves the edits and closes. If notes are required and blank, or the save fails, the dialog stays
// open with the sale still locked, so the user can correct and try again.
void dlgEditarOrden::Aceptar()
{
    const QString notas = m_notes->text();
    if (m_host.notesRequired && notas.trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Proporcione notas sobre la modificación."), ui::Icon::Information);
        return;
    }
    const OrderEditing::Outcome outcome = m_editing.GuardarCambios(notas, m_host.notesRequired);
    if (!outcome.ok) {
        report(outcome);
        return;
    }
    closeAndReturn(true);
}

void dlgEditarOrden::Cerrar()
{
    // Read once, before the account may be cancelled: it decides both the question and whether the
    // caller's method runs at the end.
    const bool empty = m_editing.lines.isEmpty();
    if (empty && !m_loadFailed
        && ui::msgBox(this,
                      QStringLiteral("La cuenta actual ya no contiene ninguna orden.¿Desea cancelarla y liberar la mesa?"),
                      ui::Icon::Question, ui::Buttons::YesNo)
               == ui::Answer::Yes) {
        // mCuentaCancelada keeps release() from unlocking a sale that has just been cancelled. If
        // the cancel fails the reason is shown, the dialog closes anyway and the sale is unlocked
        // as usual.
        if (m_host.cancelAccount && m_host.cancelAccount(m_editing.mPKVenta)) {
            mCuentaCancelada = true;
        } else {
            const QString why = m_host.lastError ? m_host.lastError() : QString();
            if (!why.trimmed().isEmpty())
                ui::msgBox(this, QStringLiteral("Error al cancelar venta ") + why, ui::Icon::Warning);
        }
    }
    // An emptied account runs the caller's method even when the user declined to cancel it; with
    // lines left, the caller is only shown and raised.
    closeAndReturn(empty);
}

// The one path that closes the dialog. It lifts the block, closes, releases the sale and only then
// wakes the caller's screen, so the method run there finds the lock already given back.
void dlgEditarOrden::closeAndReturn(bool callBack)
{
    mBloqueoCierre = false;
    // Copied to locals because a dialog set to delete itself on closing may be gone by the time
    // the calls below have run. The QPointer also turns null if the screen is destroyed in
    // between, which callByName accepts.
    const QPointer<QObject> screen = ReturnTo;
    const QString method = ExecMethod;
    close();
    // Does nothing when closeEvent has already released.
    release();
    if (!screen)
        return;
    callByName(screen, QStringLiteral("show"));
    if (callBack)
        callByName(screen, method);
    callByName(screen, QStringLiteral("raise"));
}

// Runs its steps once, however many of closeEvent, closeAndReturn and the destructor reach it. The
// lock is given back only for a loaded sale (key above 0) that was not cancelled here.
void dlgEditarOrden::release()
{
    if (m_released)
        return;
    m_released = true;
    if (!mCuentaCancelada && m_editing.mPKVenta > 0 && m_host.unlockSale)
        m_host.unlockSale(m_editing.mPKVenta);
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = mFocoComando;
    if (m_host.setKeyboardTarget)
        m_host.setKeyboardTarget(nullptr, false);
}

void dlgEditarOrden::showEvent(QShowEvent* event)
{
    // Armed at each showing, so the window's close button and Escape do nothing until
    // closeAndReturn lifts the block.
    mBloqueoCierre = true;
    QDialog::showEvent(event);
}

void dlgEditarOrden::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        mBloqueoCierre = true;
    QDialog::changeEvent(event);
}

void dlgEditarOrden::reject()
{
    // Escape closes nothing: the two buttons do.
    if (!mBloqueoCierre)
        QDialog::reject();
}

void dlgEditarOrden::closeEvent(QCloseEvent* event)
{
    if (mBloqueoCierre) {
        event->ignore();
        return;
    }
    // Reached only with the block lifted. QDialog::closeEvent calls reject() on a visible dialog,
    // which is why reject() has to look at the same flag.
    release();
    QDialog::closeEvent(event);
}

// Makes the on-screen keyboard's target follow the focus between the notes and the list. The event
// is passed on, so both widgets still handle it as usual.
bool dlgEditarOrden::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_host.setKeyboardTarget
        && (watched == m_notes || watched == m_lvw))
        m_host.setKeyboardTarget(static_cast<QWidget*>(watched), false);
    return QDialog::eventFilter(watched, event);
}

} // namespace pos
