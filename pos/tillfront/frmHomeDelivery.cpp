/*
 * Runs the delivery screen: it lists the sales still in preparation or those out with one delivery
 * person, and opens panels over the list to send, charge, deliver or look into the selected one.
 * The constructor builds the controls and wires them; Load must follow, because it fills the lists
 * and gives the customer and payment controls their connection. CargarVentas fills m_rows and the
 * grid together, so a grid row number is also an index into m_rows, and the selection, the search
 * and the detail all rest on that. After each reload the buttons are set from the selected sale.
 * One panel at a time is shown inside picDialog, while the customer and payment controls lie
 * directly on the screen, and CerrarPanel puts all three layers away.
 */
#include "pos/tillfront/frmHomeDelivery.h"
#include "pos/tillfront/DeliveryScreenParts.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/ChargeControl.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/printing/cPrinter.h"

#include "framework/widgets/ColumnFit.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/datacore/DataRoot.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

namespace tillfront {

using namespace deliveryscreen;

namespace {

// The pictures of the two charge buttons: to charge, or to mark delivered.
QPixmap chargePicture(bool pay)
{
    // Drawn by code rather than loaded from an image: a green disc with a dollar sign to charge, a
    // blue one with a tick to mark delivered. The transparent fill comes first because a new
    // pixmap holds undefined pixels.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(pay ? QColor(0x2e, 0x7d, 0x32) : QColor(0x15, 0x65, 0xc0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 20, 20);
    painter.setPen(QPen(Qt::white, 2));
    if (pay)
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("$"));
    else
        painter.drawPolyline(QPolygon({QPoint(7, 12), QPoint(11, 16), QPoint(17, 8)}));
    return picture;
}

} // namespace

frmHomeDelivery::frmHomeDelivery(CashierShell& shell, QWidget* parent)
    : QWidget(parent, pos::kScreenWindow), m_shell(shell), m_dataRoot(std::make_unique<datacore::DataRoot>())
{
    setObjectName(QLatin1String(pos::sale::screens::Delivery));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Servicio a domicilio"));

    PicPanel = new QWidget(this);
    PicPanel->setObjectName(QStringLiteral("PicPanel"));
    lbl1 = new widgets::CaptionBand(QStringLiteral("Por enviar"), PicPanel);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    BtnEnPrep = pos::namedButton(PicPanel, "BtnEnPrep", QStringLiteral("En preparación"));
    // The button stays down while the list shows sales in preparation. Its value is the only
    // record of which of the two lists is on show; enPreparacion reads it.
    BtnEnPrep->setCheckBoxBehaviour(true);
    lbl2 = new widgets::CaptionBand(QStringLiteral("En reparto"), PicPanel);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    gbRepartidor = new fingerkit::eBtnsGrid(PicPanel);
    gbRepartidor->setObjectName(QStringLiteral("gbRepartidor"));
    gbRepartidor->setBehaviourStyle(fingerkit::eBtnsGrid::cOptions);
    gbRepartidor->setScrollStyle(fingerkit::eBtnsGrid::cVertical);
    gbRepartidor->setWidthButtons(2600);
    gbRepartidor->setHeightButtons(720);

    PicUp = new QWidget(this);
    PicUp->setObjectName(QStringLiteral("PicUp"));
    btnNueva = pos::namedButton(PicUp, "btnNueva", QStringLiteral("Nueva venta"));
    btnAgregar = pos::namedButton(PicUp, "btnAgregar", QStringLiteral("Agregar"));
    BtnEnviar = pos::namedButton(PicUp, "BtnEnviar", QStringLiteral("Enviar"));
    BtnCobrar = pos::namedButton(PicUp, "BtnCobrar", QStringLiteral("Cobrar"));
    btnFacturar = pos::namedButton(PicUp, "btnFacturar", QStringLiteral("Facturar"));
    btnCancelar = pos::namedButton(PicUp, "btnCancelar", QStringLiteral("Cancelar"));
    btnArqueo = pos::namedButton(PicUp, "btnArqueo", QStringLiteral("Arqueo"));
    btnCorte = pos::namedButton(PicUp, "btnCorte", QStringLiteral("Corte caja"));
    btnMas = pos::namedButton(PicUp, "btnMas", QStringLiteral("Más..."));
    btnCloseHDelivery = pos::namedButton(PicUp, "btnCloseHDelivery", QStringLiteral("Cerrar"));
    cmbBuscarpor = new QComboBox(PicUp);
    cmbBuscarpor->setObjectName(QStringLiteral("cmbBuscarpor"));
    txtBuscarVenta = new QLineEdit(PicUp);
    txtBuscarVenta->setObjectName(QStringLiteral("txtBuscarVenta"));
    btnBuscarOK = pos::namedButton(PicUp, "btnBuscarOK", QStringLiteral("OK"));
    btnDVenta = pos::namedButton(PicUp, "btnDVenta", QStringLiteral("Detalle de venta"));
    // The four search controls share one top, 50 + 825 + 50 = 925 twips, and follow each other by
    // fixed lefts: the combo ends at 75 + 2115 = 2190 and the text box starts at 2280. Widening
    // one means shifting those to its right.
    place(cmbBuscarpor, 75, 50 + 825 + 50, 2115, SearchComboHeight);
    place(txtBuscarVenta, 2280, 50 + 825 + 50, 4290, SearchComboHeight);
    place(btnBuscarOK, 6600, 50 + 825 + 50, 765, SearchComboHeight);
    place(btnDVenta, 7425, 50 + 825 + 50, 1590, SearchComboHeight);

    // Rows are picked whole and one at a time. Sorting must stay off: a sorted grid would no
    // longer match the order of m_rows, and the wrong sale would be charged or cancelled.
    Grid = new QTableWidget(0, ColumnCount, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    ConfigurarColumnas();

    picBottom = new QWidget(this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    btnCambiarRep = pos::namedButton(picBottom, "btnCambiarRep", QStringLiteral("Cambiar repartidor"));
    btnCobrarSel = pos::namedButton(picBottom, "btnCobrarSel", QStringLiteral("Cobrar seleccionado"));
    btnCobrarTodo = pos::namedButton(picBottom, "btnCobrarTodo", QStringLiteral("Cobrar todo"));
    picBottom->hide();

    ctrB = new fingerkit::ctrTlvnBuscar(this);
    ctrB->setObjectName(QStringLiteral("ctrB"));
    ctrB->hide();

    // This is the common parent of the five dialog panels below. Each must be its direct child,
    // because openPanel shows one and hides the other direct children.
    picDialog = new QWidget(this);
    picDialog->setObjectName(QStringLiteral("picDialog"));
    picDialog->hide();
    eRDVenta = new widgets::FramedPanel(QString(), picDialog);
    eRDVenta->setObjectName(QStringLiteral("eRDVenta"));
    auto* detail = new QVBoxLayout(eRDVenta->body());
    lblTituloDVenta = new QLabel(QStringLiteral("Detalle de venta"), eRDVenta->body());
    lblTituloDVenta->setObjectName(QStringLiteral("lblTituloDVenta"));
    lblDVentaCliente = new QLabel(QStringLiteral("Cliente:"), eRDVenta->body());
    lblDVentaCliente->setObjectName(QStringLiteral("lblDVentaCliente"));
    lblDVentaRep = new QLabel(QStringLiteral("Repartidor:"), eRDVenta->body());
    lblDVentaRep->setObjectName(QStringLiteral("lblDVentaRep"));
    GridDVenta = new QTableWidget(0, 4, eRDVenta->body());
    GridDVenta->setObjectName(QStringLiteral("GridDVenta"));
    GridDVenta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDVenta->setHorizontalHeaderLabels({QStringLiteral("PKDVenta"), QStringLiteral("Cantidad"),
                                           QStringLiteral("Descripción"), QStringLiteral("Importe")});
    // Column 0 holds the key of the line; it is filled like the others but kept out of sight.
    GridDVenta->setColumnHidden(0, true);
    GridDVenta->verticalHeader()->hide();
    lblDTotal = new QLabel(eRDVenta->body());
    lblDTotal->setObjectName(QStringLiteral("lblDTotal"));
    btnOKDVenta = pos::namedButton(eRDVenta->body(), "btnOKDVenta", QStringLiteral("&Aceptar"));
    for (QWidget* w : {static_cast<QWidget*>(lblTituloDVenta), static_cast<QWidget*>(lblDVentaCliente),
                       static_cast<QWidget*>(lblDVentaRep), static_cast<QWidget*>(GridDVenta),
                       static_cast<QWidget*>(lblDTotal), static_cast<QWidget*>(btnOKDVenta)})
        detail->addWidget(w);
    eRDVenta->resize(px(7000), px(5000));
    eRDVenta->hide();

    eRRep = new widgets::FramedPanel(QString(), picDialog);
    eRRep->setObjectName(QStringLiteral("eRRep"));
    auto* persons = new QVBoxLayout(eRRep->body());
    lblRep = new widgets::CaptionBand(QStringLiteral("Enviar"), eRRep->body());
    lblRep->setObjectName(QStringLiteral("lblRep"));
    cmbRep = new QComboBox(eRRep->body());
    cmbRep->setObjectName(QStringLiteral("cmbRep"));
    // The screen filters this combo's events itself, as it does for the controls listed at the end
    // of the constructor.
    cmbRep->installEventFilter(this);
    lblEnvioTicket = new QLabel(eRRep->body());
    lblEnvioTicket->setObjectName(QStringLiteral("lblEnvioTicket"));
    btnOKRep = pos::namedButton(eRRep->body(), "btnOKRep", QStringLiteral("&Aceptar"));
    btnCancelRep = pos::namedButton(eRRep->body(), "btnCancelRep", QStringLiteral("&Cancelar"));
    persons->addWidget(lblRep);
    persons->addWidget(new QLabel(QStringLiteral("Seleccione el repartidor:"), eRRep->body()));
    persons->addWidget(cmbRep);
    persons->addWidget(lblEnvioTicket);
    persons->addWidget(btnOKRep);
    persons->addWidget(btnCancelRep);
    // As designed, or as much as its finger-sized controls need.
    eRRep->resize(QSize(px(4500), px(3300)).expandedTo(eRRep->sizeHint()));
    eRRep->hide();

    eRFP = new widgets::FramedPanel(QString(), picDialog);
    eRFP->setObjectName(QStringLiteral("eRFP"));
    auto* form = new QVBoxLayout(eRFP->body());
    auto* lblFormaPago = new widgets::CaptionBand(QStringLiteral("Forma de pago"), eRFP->body());
    lblFormaPago->setObjectName(QStringLiteral("lblFormaPago"));
    lblTotal = new QLabel(eRFP->body());
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    txtEfectivo = new QLineEdit(eRFP->body());
    txtEfectivo->setObjectName(QStringLiteral("txtEfectivo"));
    lblCambio = new QLabel(eRFP->body());
    lblCambio->setObjectName(QStringLiteral("lblCambio"));
    chkExt = new QCheckBox(QStringLiteral("Otra forma de pago"), eRFP->body());
    chkExt->setObjectName(QStringLiteral("chkExt"));
    txtExt = new QLineEdit(eRFP->body());
    txtExt->setObjectName(QStringLiteral("txtExt"));
    // Matches the unticked check box. The toggled signal comes only on a change, so the starting
    // state has to be set by hand.
    txtExt->setEnabled(false);
    btnOKFP = pos::namedButton(eRFP->body(), "btnOKFP", QStringLiteral("&Aceptar"));
    btnCobrarAhora = pos::namedButton(eRFP->body(), "btnCobrarAhora", QStringLiteral("Cobrar"));
    btnFacturarAhora = pos::namedButton(eRFP->body(), "btnFacturarAhora", QStringLiteral("Facturar"));
    btnCancelFP = pos::namedButton(eRFP->body(), "btnCancelFP", QStringLiteral("&Cerrar"));
    // Two columns, so that the whole panel lies above the docked keyboard
    // on the smallest screen: what is paid on delivery, what is done now.
    chkExt->setMinimumHeight(widgets::kTouchSize);
    form->addWidget(lblFormaPago);
    auto* columns = new QHBoxLayout;
    auto* onDelivery = new QVBoxLayout;
    onDelivery->addWidget(new QLabel(QStringLiteral("A la entrega:"), eRFP->body()));
    auto* amounts = new QFormLayout;
    amounts->addRow(QStringLiteral("Total:"), lblTotal);
    amounts->addRow(QStringLiteral("Efectivo:"), txtEfectivo);
    amounts->addRow(QStringLiteral("Cambio:"), lblCambio);
    onDelivery->addLayout(amounts);
    auto* other = new QHBoxLayout;
    other->addWidget(chkExt);
    other->addWidget(txtExt, 1);
    onDelivery->addLayout(other);
    onDelivery->addWidget(btnOKFP);
    onDelivery->addStretch();
    auto* now = new QVBoxLayout;
    now->addWidget(new QLabel(QStringLiteral("Ahora mismo:"), eRFP->body()));
    now->addWidget(btnCobrarAhora);
    now->addWidget(btnFacturarAhora);
    now->addStretch();
    now->addWidget(btnCancelFP);
    // The widths are shared 3 to 2: with 500 pixels to divide, the amounts on delivery get 300 and
    // the buttons for charging now get 200.
    columns->addLayout(onDelivery, 3);
    columns->addSpacing(12);
    columns->addLayout(now, 2);
    form->addLayout(columns, 1);
    eRFP->resize(px(9000), px(4500));
    eRFP->hide();

    eRNotas = new widgets::FramedPanel(QString(), picDialog);
    eRNotas->setObjectName(QStringLiteral("eRNotas"));
    auto* notes = new QVBoxLayout(eRNotas->body());
    notes->addWidget(new widgets::CaptionBand(QStringLiteral("Notas al entregar"), eRNotas->body()));
    lblEntregaTicket = new QLabel(QStringLiteral("Ticket:"), eRNotas->body());
    lblEntregaTicket->setObjectName(QStringLiteral("lblEntregaTicket"));
    txtEntregaNotas = new QLineEdit(eRNotas->body());
    txtEntregaNotas->setObjectName(QStringLiteral("txtEntregaNotas"));
    btnEntregaNotas = pos::namedButton(eRNotas->body(), "btnEntregaNotas", QStringLiteral("&Aceptar"));
    btnEntregaCancelar = pos::namedButton(eRNotas->body(), "btnEntregaCancelar", QStringLiteral("&Cancelar"));
    notes->addWidget(lblEntregaTicket);
    notes->addWidget(new QLabel(QStringLiteral("Notas:"), eRNotas->body()));
    notes->addWidget(txtEntregaNotas);
    notes->addWidget(btnEntregaNotas);
    notes->addWidget(btnEntregaCancelar);
    eRNotas->resize(px(5000), px(3300));
    eRNotas->hide();

    // The batch panel has its own total, cash and change fields, apart from those of the single
    // payment, so that neither panel shows figures left by the other.
    eRPTodo = new widgets::FramedPanel(QString(), picDialog);
    eRPTodo->setObjectName(QStringLiteral("eRPTodo"));
    auto* batch = new QVBoxLayout(eRPTodo->body());
    auto* lblPTodo = new widgets::CaptionBand(QStringLiteral("Cobrar ventas"), eRPTodo->body());
    lblPTodo->setObjectName(QStringLiteral("lblPTodo"));
    GridPTodo = new QTableWidget(0, BatchColumnCount, eRPTodo->body());
    GridPTodo->setObjectName(QStringLiteral("GridPTodo"));
    GridPTodo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPTodo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPTodo->setSelectionMode(QAbstractItemView::SingleSelection);
    GridPTodo->setHorizontalHeaderLabels({QStringLiteral("Sys_PK"), QStringLiteral("Fecha/Hora"),
                                          QStringLiteral("Referencia"), QStringLiteral("Importe")});
    GridPTodo->setColumnHidden(BatchKey, true);
    GridPTodo->verticalHeader()->hide();
    lblTotalTodo = new QLabel(eRPTodo->body());
    lblTotalTodo->setObjectName(QStringLiteral("lblTotalTodo"));
    txtEfectivoTodo = new QLineEdit(eRPTodo->body());
    txtEfectivoTodo->setObjectName(QStringLiteral("txtEfectivoTodo"));
    lblCambioTodo = new QLabel(eRPTodo->body());
    lblCambioTodo->setObjectName(QStringLiteral("lblCambioTodo"));
    chkEntregados = new QCheckBox(QStringLiteral("Marcar ventas como entregado"), eRPTodo->body());
    chkEntregados->setObjectName(QStringLiteral("chkEntregados"));
    btnOKPTodo = pos::namedButton(eRPTodo->body(), "btnOKPTodo", QStringLiteral("&Aceptar"));
    btnCancelPTodo = pos::namedButton(eRPTodo->body(), "btnCancelPTodo", QStringLiteral("&Cancelar"));
    // The sales on the left, the payment on the right: the whole panel lies
    // above the docked keyboard on the smallest screen.
    chkEntregados->setMinimumHeight(widgets::kTouchSize);
    batch->addWidget(lblPTodo);
    auto* batchColumns = new QHBoxLayout;
    batchColumns->addWidget(GridPTodo, 3);
    auto* payment = new QVBoxLayout;
    auto* batchAmounts = new QFormLayout;
    batchAmounts->addRow(QStringLiteral("Total:"), lblTotalTodo);
    batchAmounts->addRow(QStringLiteral("Efectivo:"), txtEfectivoTodo);
    batchAmounts->addRow(QStringLiteral("Cambio:"), lblCambioTodo);
    payment->addLayout(batchAmounts);
    payment->addWidget(chkEntregados);
    payment->addStretch();
    auto* answer = new QHBoxLayout;
    answer->addWidget(btnOKPTodo);
    answer->addWidget(btnCancelPTodo);
    payment->addLayout(answer);
    batchColumns->addSpacing(12);
    batchColumns->addLayout(payment, 2);
    batch->addLayout(batchColumns, 1);
    eRPTodo->resize(px(12000), px(5000));
    eRPTodo->hide();

    // The payment control is a child of the screen and not of picDialog. openPanel therefore does
    // not touch it, and CerrarPanel has to hide it separately.
    ctrCobro = new fingerkit::ctrCobro(this);
    ctrCobro->setObjectName(QStringLiteral("ctrCobro"));
    ctrCobro->hide();

    connect(BtnCobrar, &QPushButton::clicked, this, &frmHomeDelivery::chargeClicked);
    connect(btnCobrarSel, &QPushButton::clicked, this, &frmHomeDelivery::chargeSelectedClicked);
    connect(btnFacturar, &QPushButton::clicked, this, &frmHomeDelivery::invoiceClicked);
    connect(btnOKFP, &QPushButton::clicked, this, &frmHomeDelivery::acceptPaymentForm);
    // Closing a panel unlocks nothing by itself, so backing out has to release the selected sale
    // as well. The cancel buttons of the notes and delivery person panels do the same.
    connect(btnCancelFP, &QPushButton::clicked, this, [this] {
        DesbloquearSeleccion();
        CerrarPanel();
    });
    // The panel is closed before charging starts. In the reverse order CerrarPanel would hide the
    // payment control again if charging had just shown it.
    connect(btnCobrarAhora, &QPushButton::clicked, this, [this] {
        CerrarPanel();
        CobrarVenta(false);
    });
    connect(btnFacturarAhora, &QPushButton::clicked, this, [this] {
        CerrarPanel();
        CobrarVenta(true);
    });
    // Cash and another form of payment exclude each other: ticking the box opens the other field
    // and shuts the cash field, and unticking it reverses both.
    connect(chkExt, &QCheckBox::toggled, this, [this](bool other) {
        txtExt->setEnabled(other);
        txtEfectivo->setEnabled(!other);
    });
    connect(txtEfectivo, &QLineEdit::textChanged, this, [this] { cashChanged(txtEfectivo, lblCambio); });
    connect(btnEntregaNotas, &QPushButton::clicked, this, &frmHomeDelivery::acceptDeliveryNotes);
    connect(btnCobrarTodo, &QPushButton::clicked, this, &frmHomeDelivery::chargeAllClicked);
    connect(btnOKPTodo, &QPushButton::clicked, this, &frmHomeDelivery::acceptBatch);
    connect(btnCancelPTodo, &QPushButton::clicked, this, &frmHomeDelivery::CerrarPanel);
    connect(txtEfectivoTodo, &QLineEdit::textChanged, this, [this] { cashChanged(txtEfectivoTodo, lblCambioTodo); });
    connect(btnEntregaCancelar, &QPushButton::clicked, this, [this] {
        DesbloquearSeleccion();
        CerrarPanel();
    });
    connect(ctrCobro, &fingerkit::ctrCobro::OnCtrlGotFocus, this,
            [this](QObject* control) { keyboardTarget(qobject_cast<QWidget*>(control)); });
    // The signal brings the reference before the notes, while paid takes the notes first. Both are
    // strings, so the compiler would not notice a swap. The card list is passed by address and
    // must not be kept beyond the call.
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickOK, this,
            [this](qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards, qint32,
                   const QString& reference, const QString& notes, const QDateTime& date) {
                paid(sale, total, false, notes, reference, date, cash, change, &cards);
            });
    // A courtesy goes down the same path as a payment, with the courtesy flag set, no cash, no
    // change and no card lines.
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickCortesia, this,
            [this](qint32 sale, Currency total, qint32, const QString& reference, const QString& notes,
                   const QDateTime& date) { paid(sale, total, true, notes, reference, date, {}, {}, nullptr); });
    // Credit is passed as 1 and every other form as 0; the form itself travels in the last
    // argument. The charge is finished only when the call succeeds, so after a failure the payment
    // control stays open for another try.
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickOtraForma, this, [this](qint32 sale, Currency, int form) {
        const int credit = form == fingerkit::ctrCobro::cCredito ? 1 : 0;
        if (m_shell.app().gAppLogic()->PayByOtherForm(sale, credit, false, ctrCobro->Facturar(),
                                                      ctrCobro->FolioFacturacion(), otraFormaElegida(*ctrCobro)))
            TerminarCobro();
    });
    // The payment control still holds its sale after being hidden, so the key can be read for
    // unlocking. A key below 1 means that no sale was loaded and there is nothing to unlock.
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickCancel, this, [this] {
        CerrarPanel();
        if (ctrCobro->Sys_PKVenta() >= 1)
            m_shell.app().gAppLogic()->DesbloquearVenta(ctrCobro->Sys_PKVenta());
    });

    // The button works as a check box, so a click while it is down raises it. It is pushed down
    // again: pressing it twice reloads the list and does not leave the screen without one.
    connect(BtnEnPrep, &QPushButton::clicked, this, [this] {
        if (!BtnEnPrep->Value())
            BtnEnPrep->setValue(true);
        MostrarEnPreparacion();
    });
    // The grid asks for each button as it lays it out. Column 0, the person's key, becomes the tag
    // that personClicked reads back, and column 2, the name, becomes the caption;
    // CargarRepartidores fills both.
    connect(gbRepartidor, &fingerkit::eBtnsGrid::EachItem, this, [this](fingerkit::GridButton* button, int row) {
        button->setTag(gbRepartidor->getItem(row, 0));
        button->setCaption(gbRepartidor->getItem(row, 2).toString());
        button->setHelpContextID(row);
    });
    connect(gbRepartidor, &fingerkit::eBtnsGrid::OnClick, this, &frmHomeDelivery::personClicked);
    // Moving to another sale reads its status afresh, since the charge buttons change with it.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { AjustarBotonesCobro(); });
    connect(btnArqueo, &QPushButton::clicked, this, [this] { m_shell.ImprimirArqueo(); });
    connect(btnCorte, &QPushButton::clicked, this, [this] { m_shell.RealizarCorte(); });
    connect(btnMas, &QPushButton::clicked, this, [this] { m_shell.MostrarOcultarOpciones(); });
    // The way home is taken only if the screen agreed to close. Deletion on close is deferred to
    // the event loop, so m_shell can still be used here.
    connect(btnCloseHDelivery, &QPushButton::clicked, this, [this] {
        if (close())
            m_shell.RegresarInicio();
    });
    connect(btnBuscarOK, &QPushButton::clicked, this, [this] { BuscarVenta(txtBuscarVenta->text()); });
    connect(txtBuscarVenta, &QLineEdit::returnPressed, this, [this] { BuscarVenta(txtBuscarVenta->text()); });
    connect(btnDVenta, &QPushButton::clicked, this, &frmHomeDelivery::MostrarDetalleVenta);
    connect(btnOKDVenta, &QPushButton::clicked, this, &frmHomeDelivery::CerrarPanel);
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnCtrlGotFocus, this,
            [this](QObject* control) { keyboardTarget(qobject_cast<QWidget*>(control)); });
    // The code and name are dropped: the customer's key and the notes are all that the next step
    // takes.
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnClickOK, this,
            [this](qint64 customer, const QString&, const QString&, const QString& notes) {
                customerAccepted(customer, notes);
            });
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnClickCancel, this, &frmHomeDelivery::customerCancelled);
    connect(btnNueva, &QPushButton::clicked, this, &frmHomeDelivery::NuevaVentaDomicilio);
    connect(btnAgregar, &QPushButton::clicked, this, &frmHomeDelivery::AgregarOrdenVenta);
    // One panel serves both tasks: true sends a sale out, false changes the person of one already
    // sent.
    connect(BtnEnviar, &QPushButton::clicked, this, [this] { MostrarPanelRepartidor(true); });
    connect(btnCambiarRep, &QPushButton::clicked, this, [this] { MostrarPanelRepartidor(false); });
    // Only a sale with status 0 is cancelled from here. The answer -1, given when no row is
    // selected or the status could not be read, also ends in the message.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (EstadoFinancieroSeleccion() != 0) {
            ui::msgBox(this, QStringLiteral("Intente cancelar desde la opción 'cancelación' del panel opciones."),
                       ui::Icon::Information);
            return;
        }
        CancelarVentaDomicilio();
    });
    connect(btnOKRep, &QPushButton::clicked, this, &frmHomeDelivery::acceptPerson);
    connect(btnCancelRep, &QPushButton::clicked, this, [this] {
        DesbloquearSeleccion();
        CerrarPanel();
    });
    // Events of these controls reach eventFilter twice, first through the application's filter and
    // then through their own, unless the first call consumes them. Code there has to bear the
    // repetition.
    for (QWidget* w : {static_cast<QWidget*>(cmbBuscarpor), static_cast<QWidget*>(txtBuscarVenta),
                       static_cast<QWidget*>(GridDVenta), static_cast<QWidget*>(txtEfectivo),
                       static_cast<QWidget*>(txtExt), static_cast<QWidget*>(txtEntregaNotas),
                       static_cast<QWidget*>(txtEfectivoTodo)})
        w->installEventFilter(this);
    // The screen sees the keys before its controls.
    qApp->installEventFilter(this);
    // At 15 twips to the pixel this is 1024 by 720.
    resize(px(15360), px(10800));
}

frmHomeDelivery::~frmHomeDelivery() = default;

// Load and Actualizar both call this, so FOKB holds what the shell answered the last time.
void frmHomeDelivery::takeCommandFocus()
{
    FOKB = m_shell.takeCommandFocus();
}

// Readies a built screen for use. The sales list needs no delivery persons, so it can be filled
// before them. The screen is registered with the sale logic only at the end, when its lists and
// controls are ready to be called.
void frmHomeDelivery::Load()
{
    takeCommandFocus();
    m_panelActive = false;
    m_searchingCustomer = false;
    cmbBuscarpor->clear();
    cmbBuscarpor->addItems({QStringLiteral("Referencia"), QStringLiteral("Cliente")});
    cmbBuscarpor->setCurrentIndex(0);
    MostrarEnPreparacion();
    CargarRepartidores();
    ctrB->SetConnection(m_shell.app().DataAccess());
    // The data root needs its connection before it is handed to the payment control. That control
    // receives a plain pointer; the screen keeps the ownership.
    m_dataRoot->setADOCnn(m_shell.app().DataAccess());
    ctrCobro->SetDataObjects(m_dataRoot.get());
    m_panel = SinPanel;
    m_shell.app().gAppLogic()->registerScreen(this);
    QCoreApplication::processEvents();
}

// Callers with a QObject cast it first, so something that is not a widget arrives as null.
void frmHomeDelivery::keyboardTarget(QWidget* control)
{
    m_shell.app().SetKeyboardTarget(control, false);
}

// The text is for display only. Sums are made on the Currency values, because the mask may round
// or add symbols.
QString frmHomeDelivery::moneyText(Currency amount) const
{
    return pos::cPrinter::formatMask(amount.toDouble(), m_shell.app().gAppLogic()->Settings.gMoneyFormat);
}

// Sets captions, widths and visibility from one table. Its order has to match the cells built in
// CargarVentas and the column constants; a width of 0 hides a column whose value is still stored,
// such as the sale's key.
void frmHomeDelivery::ConfigurarColumnas()
{
    struct Setup
    {
        const char* caption;
        int width; // 0: hidden
    };
    static const Setup columns[ColumnCount] = {
        {"Sys_PK", 0},      {"Fecha/Hora", 140}, {"Referencia", 80}, {"Cliente", 200},  {"Teléfono", 80},
        {"Domicilio", 150}, {"Colonia", 100},    {"Población", 100}, {"Estado", 100},   {"Pais", 100},
        {"Importe", 100},   {"IRepartidor", 0},  {"StatusFinanciero", 0}};
    QStringList captions;
    // The captions hold accented letters, so they are read as UTF-8; a Latin-1 conversion would
    // garble "Teléfono".
    for (const Setup& c : columns)
        captions << QString::fromUtf8(c.caption);
    Grid->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < ColumnCount; ++c) {
        Grid->setColumnHidden(c, columns[c].width == 0);
        if (columns[c].width > 0)
            Grid->setColumnWidth(c, columns[c].width);
    }
    // Counting from 0 with the hidden key, column 3 is Cliente, the widest at 200.
    widgets::keepColumnsInView(Grid, 3);
}

// Loads the sales out with one person, or those in preparation when person is 0. If there is no
// connection or the query fails it returns false before touching anything, so m_rows and the grid
// keep their former, still matching contents.
bool frmHomeDelivery::CargarVentas(qint64 person)
{
    db::Connection* cnn = m_shell.app().DataAccess();
    // The cursor is restored before the result is tested, so that a failed load does not leave the
    // wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<QList<delivery::SaleRow>> rows = cnn ? delivery::loadSales(*cnn, person) : std::nullopt;
    QApplication::restoreOverrideCursor();
    if (!rows)
        return false;
    m_rows = *rows;
    // Without this, refilling could report a change of the current cell and start a status query
    // halfway through, while m_rows and the grid differ. The callers adjust the buttons themselves
    // afterwards.
    const QSignalBlocker quiet(Grid);
    Grid->clearContents();
    Grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const delivery::SaleRow& s = m_rows.at(r);
        // One text for each column, in the order of ConfigurarColumnas. A new column needs an
        // entry in both places, since the loop below reads ColumnCount of them.
        const QStringList cells = {QString::number(s.key),
                                   s.created.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                                   s.reference, s.customer, s.phones, s.street, s.colonia, s.town, s.state, s.country,
                                   moneyText(s.amount), QString::number(s.person),
                                   QString::number(s.financialStatus)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c == ColAmount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            Grid->setItem(r, c, item);
        }
    }
    ConfigurarColumnas();
    return true;
}

// Fills the combo of the sending panel and the button grid from the same list. When the load
// fails, both keep what they had and the result is false.
bool frmHomeDelivery::CargarRepartidores()
{
    db::Connection* cnn = m_shell.app().DataAccess();
    std::optional<QList<delivery::Person>> persons = cnn ? delivery::loadPersons(*cnn) : std::nullopt;
    if (!persons)
        return false;
    m_persons = *persons;
    cmbRep->clear();
    for (const delivery::Person& p : m_persons)
        cmbRep->addItem(p.name, p.key);
    if (cmbRep->count() > 0)
        cmbRep->setCurrentIndex(0);
    // The grid's store has one row for each person and three columns: key, code and name. It has
    // to be sized before the items are put in.
    gbRepartidor->RedimArray(int(m_persons.size()), 3);
    for (int r = 0; r < m_persons.size(); ++r) {
        gbRepartidor->LetItem(r, 0, m_persons.at(r).key);
        gbRepartidor->LetItem(r, 1, m_persons.at(r).code);
        gbRepartidor->LetItem(r, 2, m_persons.at(r).name);
    }
    // Pages count from 1. The page is shown after the items are in place, because the buttons take
    // their tags and captions from them.
    gbRepartidor->GoToPage(1);
    return true;
}

bool frmHomeDelivery::enPreparacion() const
{
    return BtnEnPrep->Value();
}

QList<qint64> frmHomeDelivery::listedSales() const
{
    QList<qint64> keys;
    for (const delivery::SaleRow& r : m_rows)
        keys << r.key;
    return keys;
}

// Switches to the sales not yet sent. The button is set first because enPreparacion, which the
// other methods consult, reads it. If the list has rows the first is selected, so an earlier
// selection does not survive a reload.
void frmHomeDelivery::MostrarEnPreparacion()
{
    BtnEnPrep->setValue(true);
    AjustarBarraSuperior();
    CargarVentas(0);
    AjustarListaVentas();
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, ColReference);
    // The order matters: this enables the actions for a selected sale, and the next call then
    // switches off adding and cancelling when its status is not 0. Reversed, both would be enabled
    // for a charged sale.
    HabilitarAcciones();
    AjustarBotonesCobro();
}

// Does the same for one person's sales. Raising the button is what marks the list as the one out
// for delivery.
void frmHomeDelivery::MostrarEnReparto(qint64 person)
{
    BtnEnPrep->setValue(false);
    AjustarBarraSuperior();
    CargarVentas(person);
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, ColReference);
    HabilitarAcciones();
    AjustarBotonesCobro();
}

// The tag holds the person's key, put there when the button was laid out. No button, or a tag that
// is not a number, gives 0 and so the warning; the list shown before is left alone.
void frmHomeDelivery::personClicked(fingerkit::GridButton* button)
{
    const qint64 person = button ? vb::CLng(button->Tag().toDouble()) : 0;
    if (person < 1)
        ui::msgBox(this, QStringLiteral("No se pudo obtener la clave del repartidor."), ui::Icon::Warning);
    else
        MostrarEnReparto(person);
    AjustarListaVentas();
}

// Acts as if the cashier had pressed the person's button. The page with that button is turned to
// first, so that there is a button to click. UbicarVenta looks through the list straight after
// this, so the click has to load it before returning. An unknown person changes nothing.
void frmHomeDelivery::SeleccionarRepartidor(qint64 person)
{
    const int row = gbRepartidor->FindInRows(0, QString::number(person));
    if (row < 0)
        return;
    gbRepartidor->GoToPage(gbRepartidor->PageOfRow(row));
    gbRepartidor->ClickByTag(QString::number(person));
}

void frmHomeDelivery::Actualizar()
{
    Actualizar(false);
}

// Reloads the list that is on show and, if asked, first brings the screen to the front. It also
// drops a customer search in progress.
void frmHomeDelivery::Actualizar(bool MostrarVentana)
{
    m_searchingCustomer = false;
    takeCommandFocus();
    if (MostrarVentana) {
        pos::showOnWholeScreen(this);
        raise();
        activateWindow();
        QCoreApplication::processEvents();
    }
    if (enPreparacion()) {
        MostrarEnPreparacion();
        return;
    }
    // The pressed person comes first, then the first one of the list. With no persons at all the
    // key stays 0 and nothing is reloaded.
    qint64 person = 0;
    if (fingerkit::GridButton* pressed = gbRepartidor->GetChecked())
        person = vb::CLng(pressed->Tag().toDouble());
    else if (!m_persons.isEmpty())
        person = m_persons.first().key;
    if (person > 0)
        MostrarEnReparto(person);
}

// Returns the key of the current row, or 0 when there is none; callers test for at least 1. The
// message is optional because HabilitarAcciones also asks, after every reload, where an empty list
// is normal.
qint64 frmHomeDelivery::VentaSeleccionada(bool showMessage)
{
    const int row = Grid->currentRow();
    const qint64 key = row >= 0 && row < m_rows.size() ? m_rows.at(row).key : 0;
    if (key >= 1)
        return key;
    if (showMessage)
        ui::msgBox(this, QStringLiteral("Seleccione un elemento de la lista."), ui::Icon::Information);
    return 0;
}

// Asks the database and not the status loaded with the row, so a sale charged since the list was
// filled is seen as it stands now. It gives -1 for no selection, no connection, a failed query or
// a null, which keeps those cases apart from a true 0.
int frmHomeDelivery::EstadoFinancieroSeleccion() const
{
    const int row = Grid->currentRow();
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).key < 1)
        return -1;
    db::Connection* cnn = m_shell.app().DataAccess();
    const std::optional<QVariant> status =
        cnn ? cnn->scalar(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {m_rows.at(row).key})
            : std::nullopt;
    return status && status->isValid() && !status->isNull() ? status->toInt() : -1;
}

// Switches off the actions that need a sale when none is selected. The invoice button is not among
// them: AjustarBotonesCobro alone decides on it.
void frmHomeDelivery::HabilitarAcciones()
{
    const bool selected = VentaSeleccionada(false) >= 1;
    for (widgets::TouchButton* b : {btnAgregar, BtnEnviar, BtnCobrar, btnCancelar, btnCobrarSel, btnCobrarTodo,
                                    btnCambiarRep})
        b->setEnabled(selected);
}

// Gives the two charge buttons their meaning for the selected sale. Status 0 makes them charge;
// any other answer, -1 included, turns them into the delivered mark and disables invoicing,
// cancelling and adding.
void frmHomeDelivery::AjustarBotonesCobro()
{
    const bool charge = EstadoFinancieroSeleccion() == 0;
    const QString key = charge ? QStringLiteral("PAY") : QStringLiteral("DELIVERED");
    BtnCobrar->setCaption(charge ? QStringLiteral("Cobrar") : QStringLiteral("Entregado"));
    btnCobrarSel->setCaption(charge ? QStringLiteral("Cobrar seleccionado") : QStringLiteral("Entregado"));
    for (widgets::TouchButton* b : {BtnCobrar, btnCobrarSel}) {
        // The tag and the property record the current meaning on the button itself, so it can be
        // told without comparing captions or pictures.
        b->setTag(charge ? QStringLiteral("0") : QStringLiteral("-1"));
        b->setPictureNormal(chargePicture(charge));
        b->setProperty("pictureKey", key);
    }
    for (widgets::TouchButton* b : {btnFacturar, btnCancelar, btnAgregar})
        b->setEnabled(charge);
}

// Opens the customer step over the full width of the screen, down to the foot band. It starts
// either on the default customer or on a search for the given text.
void frmHomeDelivery::BuscarCliente(bool Editar, const QString& sText, bool ClienteDefault)
{
    place(ctrB, 0, 0, tw(width()), tw(height()) - FootBand);
    ctrB->EditAfterFind = Editar;
    ctrB->AlwaysShowResult = false;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    ctrB->DivisaPredeterminada = logic->Settings.gDefaultCurrency;
    if (ClienteDefault) {
        entities::Cliente customer;
        const qint64 key = logic->sale.defaultCustomer;
        QString name;
        // Only the name is wanted from the record. If it cannot be loaded, the key still goes on,
        // with an empty name.
        if (key > 0 && customer.LoadFromADOConnection(key, {}, m_shell.app().DataAccess(), 1))
            name = customer.text(QStringLiteral("Nombre"));
        ctrB->ShowDefaultCustomer(key, name);
        ctrB->show();
    } else {
        ctrB->show();
        ctrB->ShowFind(sText);
    }
    // Other children of the screen may lie higher in the stack, so the control is lifted above
    // them.
    ctrB->raise();
}

// Returns to the bare list from whichever panel was open. The keyboard is aimed at the search box
// first, so that it does not go on typing into a field about to be hidden. Any lock on the sale is
// left to the caller.
void frmHomeDelivery::CerrarPanel()
{
    keyboardTarget(txtBuscarVenta);
    picDialog->hide();
    ctrCobro->hide();
    ctrB->hide();
    m_panelActive = false;
    m_panel = SinPanel;
}

void frmHomeDelivery::CentrarPanel(QWidget* panel)
{
    // As designed where the room allows, never less than its controls need
    // nor more than the room above the keyboard.
    if (!panel->property("designedSize").isValid())
        panel->setProperty("designedSize", panel->size());
    const QSize wanted = panel->property("designedSize").toSize().expandedTo(panel->minimumSizeHint());
    // The room available is applied last and so wins over the size the controls ask for.
    panel->resize(wanted.boundedTo(picDialog->size()));
    const double top = (tw(height()) - FootBand - tw(panel->height())) / 2;
    // For example, a panel of 12000 twips on a screen of 15360 starts at (15360 - 12000) / 2 =
    // 1680, or 112 pixels. A negative result is raised to 0, which keeps the top left corner in
    // view.
    const double left = (tw(width()) - tw(panel->width())) / 2;
    panel->move(px(std::max(0.0, left)), px(std::max(0.0, top)));
}

// The one way to show a dialog panel. The dialog area is sized before the panel is centred,
// because CentrarPanel limits the panel to it, and all is in place before the area is shown.
void frmHomeDelivery::openPanel(Panel kind, QWidget* panel)
{
    m_panel = kind;
    AjustarAreaDialogo();
    // Direct children only: a deeper search would also hide the labels and buttons inside the
    // chosen panel.
    for (QWidget* child : picDialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setVisible(child == panel);
    CentrarPanel(panel);
    picDialog->show();
    picDialog->raise();
    m_panelActive = true;
}

// Fills the detail table and returns the sum of its lines. The table is emptied first, so a failed
// query leaves no lines of the sale seen before, and the total is then zero.
Currency frmHomeDelivery::CargarDetalleVenta(qint64 sale)
{
    GridDVenta->setRowCount(0);
    db::Connection* cnn = m_shell.app().DataAccess();
    const int decimals = m_shell.app().gAppLogic()->Settings.gMoneyDecimals;
    std::optional<QList<delivery::DetailLine>> lines = cnn ? delivery::saleDetail(*cnn, sale, decimals) : std::nullopt;
    Currency total;
    if (!lines)
        return total;
    GridDVenta->setRowCount(int(lines->size()));
    for (int r = 0; r < lines->size(); ++r) {
        const delivery::DetailLine& line = lines->at(r);
        GridDVenta->setItem(r, 0, new QTableWidgetItem(QString::number(line.key)));
        GridDVenta->setItem(r, 1, new QTableWidgetItem(vb::Format(line.quantity, QString())));
        GridDVenta->setItem(r, 2, new QTableWidgetItem(line.description));
        auto* amount = new QTableWidgetItem(moneyText(line.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridDVenta->setItem(r, 3, amount);
        // Added up from the amounts and not from the formatted texts, so the total does not depend
        // on the money mask.
        total += line.amount;
    }
    return total;
}

void frmHomeDelivery::MostrarDetalleVenta()
{
    m_panel = PanelDetalle;
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    const Currency total = CargarDetalleVenta(sale);
    // The index is valid here: VentaSeleccionada has just found a key for the current row, and
    // loading the detail does not change the list.
    const delivery::SaleRow& row = m_rows.at(Grid->currentRow());
    lblTituloDVenta->setText(QStringLiteral("Detalle de venta ") + row.reference);
    QString customer = QStringLiteral("Cliente: ") + row.customer;
    // The label counts its 9 characters of prefix. A name of 43 gives 52 and stays whole; one of
    // 44 gives 53 and is cut to 50, which leaves the first 41 of the name.
    if (customer.size() > 52)
        customer = customer.left(50);
    lblDVentaCliente->setText(customer);
    if (enPreparacion()) {
        lblDVentaRep->setText(QStringLiteral("Repartidor: La venta aún no ha sido enviada."));
    } else {
        fingerkit::GridButton* pressed = gbRepartidor->GetChecked();
        QString person = QStringLiteral("Repartidor: ") + (pressed ? pressed->Caption() : QString());
        // With 12 characters of prefix, the first 30 of the person's name remain.
        if (person.size() > 42)
            person = person.left(42);
        lblDVentaRep->setText(person);
    }
    lblDTotal->setText(QStringLiteral("Total: ") + moneyText(total));
    openPanel(PanelDetalle, eRDVenta);
}

// Searches by reference at once, or by customer in two steps. Any combo position other than 1
// counts as the reference, even when nothing is chosen.
void frmHomeDelivery::BuscarVenta(const QString& text)
{
    const bool byReference = cmbBuscarpor->currentIndex() != 1;
    if (text.trimmed().isEmpty()) {
        ui::msgBox(this,
                   byReference ? QStringLiteral("Escriba la referencia de venta.")
                               : QStringLiteral("Escriba el Teléfono, RFC, Nombre o Código de cliente."),
                   ui::Icon::Information);
        txtBuscarVenta->setFocus();
        return;
    }
    if (!byReference) {
        // The flag is set before the customer step opens, to mark that the customer is wanted for
        // finding a sale and not for a new one. The search goes on when the step is accepted;
        // nothing is found yet on return.
        m_searchingCustomer = true;
        BuscarCliente(true, text, false);
        return;
    }
    db::Connection* cnn = m_shell.app().DataAccess();
    const delivery::Found found = cnn ? delivery::findByReference(*cnn, text) : delivery::Found{};
    showFound(found);
}

// The second half of a search by customer; from here on it shares its outcome with the search by
// reference.
void frmHomeDelivery::BuscarVentaPorCliente(qint64 customer)
{
    db::Connection* cnn = m_shell.app().DataAccess();
    const delivery::Found found = cnn ? delivery::findByCustomer(*cnn, customer) : delivery::Found{};
    showFound(found);
}

// Turns the result of either search into its effect. Only an open sale moves the list; the others
// end in a message, and when nothing matched the cursor goes back to the search box for another
// try.
void frmHomeDelivery::showFound(const delivery::Found& found)
{
    switch (found.kind) {
    case delivery::Found::Failed:
        ui::msgBox(this, QStringLiteral("Error al buscar venta."), ui::Icon::Warning);
        return;
    case delivery::Found::Open:
        UbicarVenta(found.sale, found.person);
        return;
    case delivery::Found::Delivered:
        ui::msgBox(this, found.message, ui::Icon::Information);
        return;
    case delivery::Found::Nothing:
        ui::msgBox(this, QStringLiteral("No se encontró ninguna coincidencia."), ui::Icon::Warning);
        txtBuscarVenta->setFocus();
        return;
    }
}

// Brings up the list the sale belongs to, the person's or that in preparation when person is 0,
// and then selects its row. The list has to be loaded first, because the row is looked up in it.
void frmHomeDelivery::UbicarVenta(qint64 sale, qint64 person)
{
    if (person > 0)
        SeleccionarRepartidor(person);
    else
        MostrarEnPreparacion();
    // listedSales follows the order of m_rows, so the position found is the grid row: the third
    // key gives row 2. A sale that is not listed gives -1 and leads to the message.
    const int row = int(listedSales().indexOf(sale));
    if (row >= 0) {
        Grid->setCurrentCell(row, ColReference);
        // Cleared only on success; after a miss the text stays, so it can be corrected.
        txtBuscarVenta->clear();
        return;
    }
    ui::msgBox(this, QStringLiteral("No pudo encontrar la venta en la cuadrícula."), ui::Icon::Warning);
    txtBuscarVenta->setFocus();
}

} // namespace tillfront
