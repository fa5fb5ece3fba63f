/*
 * Lets a person turn one paid ticket into one invoice per chosen customer. Cargar must run after
 * the connection and the ticket key are set: it reads the ticket, the customers and the series
 * into the widgets, and those widgets then hold the working state. Edits flow through the
 * recalculating methods, which read the boxes and write the amount labels. Pressing the invoicing
 * button checks the boxes again, divides the amounts into m_facturas, lets the person adjust them
 * when there are several, and saves them in one transaction. The keys of the saved invoices end up
 * in FacturasGeneradas for the caller.
 */
#include "libs/billmaker/dlgFac.h"

#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "controls/fingerkit/mesa/ClientesObj.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/billmaker/Invoicing.h"
#include "libs/billmaker/dlgImportes.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>

namespace billmaker {

namespace {

void fontOf(QWidget* w, int points, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

// Inside a QDialog a push button is auto-default unless told otherwise, so Enter would press the
// focused one; turning that off works together with keyPressEvent.
widgets::TouchButton* touchButton(const QString& caption, const char* name, QWidget* parent, int width = 150)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setTextSize(12);
    b->setMinimumSize(width, widgets::kTouchSize);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Only builds the widgets; no data is read until Cargar is called.
dlgFac::dlgFac(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFac"));
    setWindowTitle(QStringLiteral("Facturar"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    buildScreen();
}

// Defaulted here because the customer helper, the code generator and the folio manager are
// complete types in this file, which std::unique_ptr needs in order to delete them.
dlgFac::~dlgFac() = default;

// The two instructions wrap; the window's minimum height is reckoned as if
// they did not, which squeezed the amounts into one another. The window takes
// the height its texts need at its own width.
void dlgFac::showEvent(QShowEvent* event)
{
    // totalHeightForWidth counts the wrapped lines and the layout's margins. The window only grows
    // here, never shrinks, and the minimum height is raised too so that it cannot be squeezed back
    // below its texts.
    if (QLayout* l = layout(); l && l->hasHeightForWidth()) {
        const int needed = l->totalHeightForWidth(width());
        if (needed > height()) {
            setMinimumHeight(needed);
            resize(width(), needed);
        }
    }
    QDialog::showEvent(event);
}

// Creates the widgets, lays them out and connects them last, when the labels and boxes that the
// handlers read and write all exist.
void dlgFac::buildScreen()
{
    // The position in this array is the label's identity: the code below picks labels by index for
    // fonts, wrapping and layout, so a caption inserted in the middle would shift all that follow
    // it.
    static const char* const captions[17] = {
        "Importe y leyenda", "Subtotal:", "Total:", "Propina:", "Gran total:", "% de Impuestos:", "Facturar a:",
        "Clientes:", "1)", "Confirme el importe total a facturar, el monto puede ser menor al total del ticket.", "2)",
        "Clientes a los que se les expedirán las facturas",
        "Seleccione uno o más clientes de la lista de la izquierda y páselos a la derecha. Así podrá expedir más de "
        "una factura a partir de una sola cuenta.",
        "Texto en el detalle de la factura:", "Serie de facturas:", "Folio:", ""};
    QLabel* label[17];
    for (int i = 0; i < 17; ++i) {
        label[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        label[i]->setObjectName(QStringLiteral("Label_%1").arg(i));
        fontOf(label[i], 12);
    }
    for (int i : {0, 8, 10, 11})
        fontOf(label[i], 13, true);
    // These two are the long instructions. Wrapping makes the layout's height depend on its width,
    // which is what showEvent tests for.
    label[9]->setWordWrap(true);
    label[12]->setWordWrap(true);
    m_lblTotalCaption = label[2];

    const auto amountLabel = [this](const char* name) {
        auto* l = new QLabel(QStringLiteral("0.00"), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(140);
        l->setFrameShape(QFrame::StyledPanel);
        fontOf(l, 13);
        return l;
    };
    const auto box = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(widgets::kTouchSize);
        fontOf(e, 13);
        return e;
    };
    m_lblRef = new QLabel(this);
    m_lblRef->setObjectName(QStringLiteral("lblRef"));
    fontOf(m_lblRef, 14, true);
    m_lblSubtotal = amountLabel("lblSubtotal");
    m_lblIVA = amountLabel("lblIVA");
    m_lblTotal = amountLabel("lblTotal");
    m_txtTotal = box("txtTotal", QStringLiteral("0.00"));
    m_txtPropina = box("txtPropina", QStringLiteral("0.00"));
    m_txtIVA = box("txtIVA", QString());
    m_txtTexto = box("txtTexto", QStringLiteral("CONSUMO DE ALIMENTOS"));
    m_txtFolio = box("txtFolio", QStringLiteral("<A>"));
    for (QLineEdit* e : {m_txtTotal, m_txtPropina, m_txtIVA})
        e->setAlignment(Qt::AlignRight);
    m_txtTotal->setMaximumWidth(160);
    m_txtPropina->setMaximumWidth(160);
    m_txtIVA->setMaximumWidth(120);
    m_txtFolio->setMaximumWidth(120);
    auto* impuestos = new QLabel(QStringLiteral("Impuestos:"), this);
    impuestos->setObjectName(QStringLiteral("Label1"));
    fontOf(impuestos, 12);

    m_lstClientes = new QListWidget(this);
    m_lstClientes->setObjectName(QStringLiteral("lstClientes"));
    m_lstClientes2 = new QListWidget(this);
    m_lstClientes2->setObjectName(QStringLiteral("lstClientes2"));
    for (QListWidget* l : {m_lstClientes, m_lstClientes2}) {
        fontOf(l, 12);
        l->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 36px; }"));
        l->setMinimumHeight(150);
    }
    m_cmbSerie = new QComboBox(this);
    m_cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    m_cmbSerie->setMinimumHeight(widgets::kTouchSize);
    m_cmbSerie->setMinimumWidth(120);
    fontOf(m_cmbSerie, 13);

    widgets::TouchButton* ins = touchButton(QStringLiteral(">"), "cmdIns", this, 64);
    widgets::TouchButton* remove = touchButton(QStringLiteral("<"), "Command1", this, 64);
    widgets::TouchButton* clear = touchButton(QStringLiteral("<<"), "Command2", this, 64);
    widgets::TouchButton* nuevo = touchButton(QStringLiteral("&Nuevo Cliente"), "cmdNuevo", this, 170);
    widgets::TouchButton* editar = touchButton(QStringLiteral("&Editar"), "Command3", this, 120);
    widgets::TouchButton* buscar = touchButton(QStringLiteral("&Buscar"), "Command4", this, 120);
    widgets::TouchButton* cancel = touchButton(QStringLiteral("&Cancelar"), "cmdCancel", this, 170);
    widgets::TouchButton* facturar = touchButton(QStringLiteral("&Facturar >>"), "cmdFacturar", this, 190);

    // Step 1 on the grey box: the amounts on the left, the tax percentage
    // and the detail text on the right.
    auto* step1 = new QFrame(this);
    step1->setObjectName(QStringLiteral("fraImporte"));
    label[16]->setParent(step1);
    label[16]->setAutoFillBackground(true);
    label[16]->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    auto* amounts = new QGridLayout;
    amounts->setHorizontalSpacing(12);
    amounts->addWidget(label[1], 0, 0);
    amounts->addWidget(m_lblSubtotal, 0, 1);
    amounts->addWidget(impuestos, 1, 0);
    amounts->addWidget(m_lblIVA, 1, 1);
    amounts->addWidget(label[2], 2, 0);
    amounts->addWidget(m_txtTotal, 2, 1);
    amounts->addWidget(label[3], 3, 0);
    amounts->addWidget(m_txtPropina, 3, 1);
    amounts->addWidget(label[4], 4, 0);
    amounts->addWidget(m_lblTotal, 4, 1);
    auto* right = new QGridLayout;
    right->addWidget(label[5], 0, 0);
    right->addWidget(m_txtIVA, 0, 1, Qt::AlignLeft);
    right->addWidget(label[13], 1, 0, 1, 2);
    right->addWidget(m_txtTexto, 2, 0, 1, 2);
    right->setRowStretch(3, 1);
    auto* step1Body = new QHBoxLayout;
    step1Body->addLayout(amounts);
    step1Body->addSpacing(24);
    step1Body->addLayout(right, 1);
    auto* step1Head = new QHBoxLayout;
    step1Head->addWidget(label[8]);
    step1Head->addWidget(label[0]);
    step1Head->addStretch();
    auto* step1Layout = new QVBoxLayout(step1);
    step1Layout->setContentsMargins(12, 8, 12, 8);
    step1Layout->addLayout(step1Head);
    step1Layout->addWidget(label[9]);
    step1Layout->addLayout(step1Body);
    // The selector names the frame's object because QLabel is itself a QFrame: a plain QFrame rule
    // would also apply to the labels inside this box.
    step1->setStyleSheet(QStringLiteral("QFrame#fraImporte { background-color: #E0E0E0; }"));
    label[16]->hide();

    // Step 2: the two lists with the moving buttons between them.
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(ins);
    moves->addWidget(remove);
    moves->addWidget(clear);
    moves->addStretch();
    auto* leftList = new QVBoxLayout;
    leftList->addWidget(label[7]);
    leftList->addWidget(m_lstClientes, 1);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(nuevo);
    leftButtons->addWidget(editar);
    leftButtons->addWidget(buscar);
    leftButtons->addStretch();
    leftList->addLayout(leftButtons);
    auto* rightList = new QVBoxLayout;
    rightList->addWidget(label[6]);
    rightList->addWidget(m_lstClientes2, 1);
    auto* series = new QHBoxLayout;
    series->addWidget(label[14]);
    series->addWidget(m_cmbSerie);
    series->addSpacing(12);
    series->addWidget(label[15]);
    series->addWidget(m_txtFolio);
    series->addStretch();
    rightList->addLayout(series);
    auto* lists = new QHBoxLayout;
    lists->addLayout(leftList, 1);
    lists->addLayout(moves);
    lists->addLayout(rightList, 1);
    auto* step2Head = new QHBoxLayout;
    step2Head->addWidget(label[10]);
    step2Head->addWidget(label[11]);
    step2Head->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cancel);
    bottom->addStretch();
    bottom->addWidget(facturar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(m_lblRef);
    layout->addWidget(step1);
    layout->addLayout(step2Head);
    layout->addWidget(label[12]);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    setMinimumWidth(980);

    // The order matters: the grand total is summed from the subtotal and tax labels, so these must
    // be rewritten first.
    connect(m_txtTotal, &QLineEdit::textChanged, this, [this] {
        RecalcularImpuestos();
        RecalcularGranTotal();
    });
    // A new percentage changes the taxes, and with them the grand total.
    connect(m_txtIVA, &QLineEdit::textChanged, this, [this] {
        RecalcularImpuestos();
        RecalcularGranTotal();
    });
    connect(m_txtPropina, &QLineEdit::textChanged, this, &dlgFac::RecalcularGranTotal);
    // The limits are checked when a box loses the focus and not at each keystroke, so an amount
    // half typed is not refused.
    m_txtTotal->installEventFilter(this);
    m_txtPropina->installEventFilter(this);
    connect(ins, &QPushButton::clicked, this, &dlgFac::cmdIns);
    // A double click on the left list does the same as the ">" button; the signal's item argument
    // is dropped and cmdIns reads the current item.
    connect(m_lstClientes, &QListWidget::itemDoubleClicked, this, &dlgFac::cmdIns);
    connect(remove, &QPushButton::clicked, this, &dlgFac::Command1);
    connect(clear, &QPushButton::clicked, this, &dlgFac::Command2);
    connect(nuevo, &QPushButton::clicked, this, &dlgFac::cmdNuevo);
    connect(editar, &QPushButton::clicked, this, &dlgFac::Command3);
    connect(buscar, &QPushButton::clicked, this, &dlgFac::Command4);
    connect(cancel, &QPushButton::clicked, this, &dlgFac::cmdCancel);
    connect(facturar, &QPushButton::clicked, this, &dlgFac::cmdFacturar);
}

// Fills the window from the ticket, the customer catalogue and the active series. When the ticket
// cannot be used it shows a message and returns before the lists are filled, leaving m_ticket
// empty.
void dlgFac::Cargar()
{
    m_ticket = cargarTicket(DatosObj, SysPKTicket);
    if (!m_ticket) {
        ui::msgBox(this, QStringLiteral("No se pudo cargar información de la venta"));
        return;
    }
    // The window works with a single tax, impuesto[0], and one percentage. A ticket with other
    // taxes is dropped again, so m_ticket only holds one whose amounts fit the boxes.
    if (m_ticket->otrosImpuestos()) {
        ui::msgBox(this, QStringLiteral("Hay una configuración de impuestos que no puede manejar este módulo."));
        m_ticket.reset();
        return;
    }
    // While this is set both recalculating methods return at once. Otherwise writing the total
    // would replace the ticket's own subtotal and taxes with values derived from a percentage not
    // yet filled in.
    m_cargando = true;
    const Currency neto = m_ticket->neto();
    m_lblRef->setText(m_ticket->referencia);
    m_lblSubtotal->setText(formatoMonto(neto));
    m_lblIVA->setText(formatoMonto(m_ticket->impuesto[0]));
    m_txtTotal->setText(formatoMonto(m_ticket->total()));
    // The caption keeps the ticket's total in sight after the person lowers the amount in the box.
    m_lblTotalCaption->setText(QStringLiteral("Total : (") + m_txtTotal->text() + QLatin1Char(')'));
    // The percentage is worked back from the amounts and rounded to a whole number, which absorbs
    // the cents lost in rounding: a net of 86.21 with 13.79 of tax gives 15.996 and is shown as
    // 16. A net of zero would divide by zero, so the box is then left as it is.
    if (neto != Currency())
        m_txtIVA->setText(QString::number(std::nearbyint(m_ticket->impuesto[0] / neto * 100)));
    m_cargando = false;
    // The flag is lowered first so that writing a tip, through textChanged, sums the grand total
    // from the ticket's own subtotal and taxes.
    m_txtPropina->setText(formatoMonto(m_ticket->propina));
    // With less than a cent of tip received there is nothing to invoice as tip, so the box cannot
    // be edited.
    if (m_ticket->propina < Currency::fromDouble(0.01))
        m_txtPropina->setEnabled(false);

    m_lstClientes->clear();
    if (std::optional<db::Recordset> rs =
            AbrirConsulta(DatosObj, QStringLiteral("SELECT Sys_PK, Nombre, Codigo, RFC FROM Cliente ORDER BY Nombre"))) {
        for (; !rs->eof(); rs->MoveNext()) {
            auto* item = new QListWidgetItem(textoCliente(rs->field(QStringLiteral("Nombre")).asString(),
                                                          rs->field(QStringLiteral("RFC")).asString(),
                                                          rs->field(QStringLiteral("Codigo")).asString()),
                                             m_lstClientes);
            // The customer's key travels in UserRole; the text is what the person sees and
            // searches. Moving, editing, the duplicate test and the invoices all take the key from
            // here.
            item->setData(Qt::UserRole, rs->field(QStringLiteral("Sys_PK")).asLong());
        }
    }
    m_cmbSerie->clear();
    // The combo shows the series' name and carries its key as data; splitAmounts needs both. The
    // document number 4 is the same one it passes to nextFolio.
    if (std::optional<db::Recordset> rs = AbrirConsulta(
            DatosObj,
            QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos WHERE Documento = 4 AND Activo <> 0 ORDER BY Serie"))) {
        for (; !rs->eof(); rs->MoveNext())
            m_cmbSerie->addItem(rs->field(QStringLiteral("Serie")).asString(), rs->field(QStringLiteral("Sys_PK")).asLong());
        m_cmbSerie->setCurrentIndex(0);
    }
}

// Takes the total as including taxes and splits it by the percentage: 116 at 16 gives 116 / 1.16 =
// 100 of subtotal and 16 of taxes.
void dlgFac::RecalcularImpuestos()
{
    if (m_cargando)
        return;
    const double total = leerNumero(m_txtTotal->text());
    const double percent = leerNumero(m_txtIVA->text());
    // A percentage of -100 would make the divisor zero; the labels then keep their previous
    // amounts.
    if (percent / 100 + 1 == 0)
        return;
    m_lblSubtotal->setText(formatoMonto(total / (percent / 100 + 1)));
    // The taxes are the rounded total less the subtotal as it is shown, not a product of their
    // own, so the two labels add up to the total without a cent of difference.
    m_lblIVA->setText(formatoMonto(redondear(total) - leerMonto(m_lblSubtotal->text())));
}

// Adds the amounts as they are displayed, for example 100.00 + 16.00 + 10.00 = 126.00, so what the
// person sees always sums. It depends on RecalcularImpuestos having written the labels.
void dlgFac::RecalcularGranTotal()
{
    if (m_cargando)
        return;
    m_lblTotal->setText(formatoMonto(leerMonto(m_lblSubtotal->text()) + leerMonto(m_lblIVA->text())
                                     + leerMonto(m_txtPropina->text())));
}

// Returns the row of the first item with that key, or -1 when there is none or the list is null.
int dlgFac::BuscarItemData(qint64 key, const QListWidget* list)
{
    for (int i = 0; list && i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toLongLong() == key)
            return i;
    }
    return -1;
}

bool dlgFac::checkPropina()
{
    if (!m_ticket || leerNumero(m_txtPropina->text()) <= m_ticket->propina.toDouble())
        return true;
    ui::msgBox(this, QStringLiteral("No se puede expedir la factura con una propina mayor a la recibida"));
    m_txtPropina->setText(formatoMonto(m_ticket->propina));
    m_txtPropina->setFocus();
    return false;
}

bool dlgFac::checkTotal()
{
    if (!m_ticket)
        return true;
    const double saleTotal = m_ticket->total().round(2).toDouble();
    const double typed = leerNumero(m_txtTotal->text());
    // An excess up to the library's smallest money amount is let through. Were that 0.05, a sale
    // of 116.00 would accept 116.04 but put 116.10 back to 116.00.
    if (typed <= saleTotal || typed - saleTotal <= libraryValues().montoMinimoEnDinero)
        return true;
    ui::msgBox(this, QStringLiteral("No se puede expedir la factura por un monto superior a la venta"));
    // Writing the box fires textChanged, so the subtotal, taxes and grand total follow the
    // restored amount.
    m_txtTotal->setText(formatoMonto(m_ticket->total()));
    m_txtTotal->setFocus();
    return false;
}

bool dlgFac::eventFilter(QObject* watched, QEvent* event)
{
    // The message box and setFocus inside the checks move the focus themselves and would bring
    // further FocusOut events here; m_checking stops that recursion. The visibility test keeps a
    // window that is hidden or closing from showing messages.
    if (event->type() == QEvent::FocusOut && !m_checking && isVisible()) {
        m_checking = true;
        if (watched == m_txtPropina)
            checkPropina();
        else if (watched == m_txtTotal)
            checkTotal();
        m_checking = false;
    }
    // The event is not consumed: the box still needs its own FocusOut handling.
    return QDialog::eventFilter(watched, event);
}

// Other keys, such as Escape, keep the dialog's usual behaviour.
void dlgFac::keyPressEvent(QKeyEvent* event)
{
    // Enter never presses a button by itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void dlgFac::cmdIns()
{
    QListWidgetItem* item = m_lstClientes->currentItem();
    // In Qt an item can be current without being selected, so both are tested before anything is
    // moved.
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un cliente de la lista de la izquierda"));
        m_lstClientes->setFocus();
        return;
    }
    const qint64 key = item->data(Qt::UserRole).toLongLong();
    // The same customer may be on the right more than once, since each row becomes an invoice of
    // its own, but a repeat has to be confirmed.
    if (BuscarItemData(key, m_lstClientes2) >= 0
        && ui::msgBox(this,
                      QStringLiteral("El cliente ya ha sido seleccionado para facturle. ¿Desea agregarlo nuevamente "
                                     "(se expedirá más de una factura al mismo cliente)?"),
                      ui::Icon::Question, ui::Buttons::YesNo, {}, 2)
               != ui::Answer::Yes)
        return;
    // Giving the list to the constructor appends the item and makes the list its owner. The
    // customer stays on the left as well and can be chosen again.
    auto* copy = new QListWidgetItem(item->text(), m_lstClientes2);
    copy->setData(Qt::UserRole, key);
}

void dlgFac::Command1()
{
    QListWidgetItem* item = m_lstClientes2->currentItem();
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un elemento de la lista"));
        m_lstClientes2->setFocus();
        return;
    }
    // takeItem hands the item's ownership to the caller, so it must be deleted here.
    delete m_lstClientes2->takeItem(m_lstClientes2->row(item));
}

void dlgFac::Command2()
{
    m_lstClientes2->clear();
}

// Creates the customer helpers the first time they are needed and reuses them later, passing the
// connection and catalogue again on each call. The code generator comes first because SetUp takes
// a pointer to it. It always returns true.
bool dlgFac::prepareCustomers()
{
    if (!m_autocodigo)
        m_autocodigo = std::make_unique<fingerkit::mesa::AutoCodigo>();
    m_autocodigo->setConnection(DatosObj);
    if (!m_clientes)
        m_clientes = std::make_unique<fingerkit::mesa::ClientesObj>();
    m_clientes->SetUp(DatosObj, CatalogoObj, m_autocodigo.get());
    m_clientes->setParentWidget(this);
    return true;
}

void dlgFac::cmdNuevo()
{
    prepareCustomers();
    std::unique_ptr<entities::Cliente> customer =
        m_clientes->AddCustomer(libraryValues().divisaPred, -10000, -1, QStringLiteral("<A>"), 0, 0);
    // No object, or one without a key, means that no customer was added, and the list stays as it
    // was.
    if (customer && customer->Sys_PK() > 0) {
        auto* item = new QListWidgetItem(textoCliente(customer->text(QStringLiteral("Nombre")),
                                                      customer->text(QStringLiteral("RFC")),
                                                      customer->text(QStringLiteral("Codigo"))),
                                         m_lstClientes);
        item->setData(Qt::UserRole, customer->Sys_PK());
        // The new customer goes to the end of the list, out of name order, so it is made current
        // and scrolled into view; \">\" can then take it directly.
        m_lstClientes->setCurrentItem(item);
        m_lstClientes->scrollToItem(item);
    }
    // Dispose is called on whatever object came back, saved or not, before the pointer releases
    // it.
    if (customer)
        customer->Dispose();
}

void dlgFac::Command3()
{
    QListWidgetItem* item = m_lstClientes->currentItem();
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un cliente"));
        m_lstClientes->setFocus();
        return;
    }
    prepareCustomers();
    std::unique_ptr<entities::Cliente> customer = m_clientes->EditCustomer(item->data(Qt::UserRole).toLongLong());
    // The row's text is rebuilt in place from the edited customer; its key does not change.
    if (customer && customer->Sys_PK() > 0)
        item->setText(textoCliente(customer->text(QStringLiteral("Nombre")), customer->text(QStringLiteral("RFC")),
                                   customer->text(QStringLiteral("Codigo"))));
    if (customer)
        customer->Dispose();
}

void dlgFac::Command4()
{
    const std::optional<QString> answer = ui::inputBox(this, QStringLiteral("Buscar:"));
    if (!answer || answer->trimmed().isEmpty())
        return;
    // The search starts at the top each time and stops at the first row whose text contains the
    // answer, ignoring case, so repeating a word finds the same customer again.
    for (int i = 0; i < m_lstClientes->count(); ++i) {
        if (m_lstClientes->item(i)->text().contains(*answer, Qt::CaseInsensitive)) {
            m_lstClientes->setCurrentRow(i);
            m_lstClientes->scrollToItem(m_lstClientes->item(i));
            m_lstClientes->setFocus();
            return;
        }
    }
    ui::msgBox(this, QStringLiteral("No se encontró ninguna coincidencia"));
}

void dlgFac::cmdCancel()
{
    FacturasGeneradas.clear();
    reject();
}

// Nothing is written until GenerarFacturas: each earlier return leaves the window open with its
// boxes and lists, and the next press starts again from them.
void dlgFac::cmdFacturar()
{
    if (m_lstClientes2->count() == 0) {
        ui::msgBox(this, QStringLiteral("Debe elegir al menos un cliente de la lista de la izquierda y pasarlo a la "
                                        "lista de la derecha"));
        return;
    }
    // What the boxes hold is checked again here: a box left with a wrong
    // amount never reaches an invoice.
    if (!checkTotal() || !checkPropina())
        return;
    const Currency total = leerMonto(m_txtTotal->text());
    // This is the lower bound that checkTotal does not test: it only compares with the ticket's
    // total.
    if (total < Currency::fromDouble(0.01)) {
        ui::msgBox(this, QStringLiteral("No se puede facturar un importe cercano a cero"));
        return;
    }
    const double percent = leerNumero(m_txtIVA->text());
    if (percent < 0) {
        ui::msgBox(this, QStringLiteral("El porcentaje de impuestos no puede ser negativo"));
        return;
    }
    // Written as a negation so that a NaN, for which every comparison is false, would be refused
    // here although it passes the test for negatives.
    if (!(percent <= 100)) {
        ui::msgBox(this, QStringLiteral("El porcentaje de impuestos no puede ser mayor a 100"));
        return;
    }
    // The boxes work in percent, the division in a rate: 16 becomes 0.16.
    const double tasa = percent / 100;
    const Currency propina = leerMonto(m_txtPropina->text());
    if (!splitAmounts(total, propina, tasa))
        return;
    if (!GenerarFacturas(m_facturas))
        return;
    QStringList keys;
    for (const cFact& f : m_facturas)
        keys << QString::number(f.IFactura);
    // The caller gets the keys in the order of the chosen customers, separated by bars: invoices
    // 41 and 42 give "41|42". It is set before accept so that it is ready when the dialog returns.
    FacturasGeneradas = keys.join(QLatin1Char('|'));
    accept();
}

// Builds m_facturas with one entry per row on the right, so it needs at least one row, which
// cmdFacturar has checked. It returns false when the person does not accept the split or an
// invoice would amount to nothing.
bool dlgFac::splitAmounts(Currency total, Currency propina, double tasa)
{
    const int n = m_lstClientes2->count();
    const Division d = dividir(total, propina, tasa, n);
    // A press that was cancelled or failed may have left entries behind; each press rebuilds them.
    m_facturas.clear();
    if (!m_folios)
        m_folios = std::make_unique<FolioManager>();
    const QString serie = m_cmbSerie->currentText();
    const qint64 first = m_folios->nextFolio(DatosObj, 4, serie);
    for (int i = 0; i < n; ++i) {
        cFact f;
        f.Fecha = QDate::currentDate();
        // The folios are proposals counted up from the series' next number: if that is 50, three
        // invoices show 50, 51 and 52. None is taken until the invoices are saved.
        f.Folio = first + i;
        // The last invoice gets its own shares, which carry the rounding remainder: 100.00 among
        // three is 33.33, 33.33 and 33.34. With a single customer the first is also the last.
        const bool last = i == n - 1;
        f.Subtotal = last ? d.ultimoSubtotal : d.subtotal;
        f.IVA = last ? d.ultimoImpuesto : d.impuesto;
        f.Propina = last ? d.ultimaPropina : d.propina;
        f.Cliente = m_lstClientes2->item(i)->text();
        f.ICliente = m_lstClientes2->item(i)->data(Qt::UserRole).toLongLong();
        f.Serie = serie;
        f.ISerie = m_cmbSerie->currentData().toLongLong();
        m_facturas.append(f);
    }
    // One invoice takes the whole amount, already checked by the caller, so there is nothing to
    // distribute.
    if (n <= 1)
        return true;

    dlgImportes split(this);
    ImportesModel& model = split.model();
    for (int k = 0; k < m_facturas.size(); ++k) {
        const cFact& f = m_facturas.at(k);
        model.append({k + 1, f.Fecha, f.Cliente, f.Serie, f.Folio, f.Subtotal, f.IVA, f.Subtotal + f.IVA, f.Propina,
                      f.Subtotal + f.IVA + f.Propina});
    }
    // Subtotal, taxes and grand total are locked because they follow from the total and the tip;
    // customer and series were chosen in this window.
    model.readOnly = {ImportesModel::Cliente, ImportesModel::Serie, ImportesModel::Subtotal, ImportesModel::IVA,
                      ImportesModel::GranTotal};
    // The test is on one invoice's share, not on the whole tip: 0.01 between two invoices rounds
    // to 0.00 for the first, and the column is locked.
    if (d.propina < Currency::fromDouble(0.01))
        model.readOnly.insert(ImportesModel::Propina);
    // The confirmed amounts become the ceilings for the sums of the rows. They are set, like the
    // rows, before prepare is called and the dialog runs.
    split.TotalMaximo = total;
    split.PropinaMaxima = propina;
    split.TasaImpuesto = tasa;
    split.prepare();
    ui::runDialog(split);
    if (!split.Aceptado)
        return false;
    // Rows and invoices are matched by position, so the split must keep their order; a row beyond
    // the invoices stops the press before anything is saved.
    for (int k = 0; k < model.rows.size(); ++k) {
        if (k >= m_facturas.size()) {
            ui::msgBox(this, QStringLiteral("Error al sincronizar datos"));
            return false;
        }
        const ImporteRow& r = model.rows.at(k);
        cFact& f = m_facturas[k];
        f.Fecha = r.fecha;
        // Only a folio the person changed is taken as typed.
        f.FolioEscrito = r.folio != f.Folio;
        // This must come after the comparison above, which needs the proposed number still in
        // place.
        f.Folio = r.folio;
        f.Subtotal = r.subtotal;
        f.IVA = r.iva;
        f.Propina = r.propina;
    }
    // A row lowered to nothing by the limits is no invoice to issue.
    for (const cFact& f : m_facturas) {
        if (f.Subtotal + f.IVA <= Currency()) {
            ui::msgBox(this, QStringLiteral("No se puede facturar un importe cercano a cero"));
            return false;
        }
    }
    return true;
}

// Passes the ticket, the detail text and the invoices to the function that saves them, and shows
// its reason on failure. m_folios must exist already; splitAmounts creates it.
bool dlgFac::GenerarFacturas(QList<cFact>& facturas)
{
    QString message;
    // The namespace is spelled out because inside the class the plain name finds this method and
    // hides the free function.
    if (!billmaker::GenerarFacturas(DatosObj, SysPKTicket, m_txtTexto->text(), facturas, *m_folios, &message)) {
        if (!message.isEmpty())
            ui::msgBox(this, message);
        return false;
    }
    return true;
}

} // namespace billmaker
