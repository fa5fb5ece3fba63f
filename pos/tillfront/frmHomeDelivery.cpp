#include "pos/tillfront/frmHomeDelivery.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/ChargeControl.h"
#include "pos/tillfront/DeliveryBatch.h"
#include "pos/tillfront/frmHome.h"

#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/sale/ParseDecimal.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "framework/widgets/ColumnFit.h"
#include "framework/settings/NodeVars.h"
#include "libs/rulecore/cActions.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/datacore/DataRoot.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/TypedNumber.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TextFields.h"
#include "framework/widgets/TwipsPlace.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tillfront {

namespace {

// Fixed sizes of the layout, in twips.
constexpr double PanelWidth = 2790;
constexpr double CaptionHeight = 465;
constexpr double PreparationHeight = 615;
constexpr double TopBarHeight = 1695; // the search row a finger high
// A finger-high button with a few pixels above and below it.
constexpr double BottomBarHeight = 840;
constexpr double SearchComboHeight = 720;
constexpr double BottomButtonHeight = 615;
// The cancellation mode that lets the user choose through the cancel dialog.
constexpr int CancelThroughDialog = 3;
// The band at the foot of the screen that panels never cover.
constexpr double FootBand = 600;

// The batch panel's columns.
enum BatchColumn { BatchKey, BatchCreated, BatchReference, BatchAmount, BatchColumnCount };

// The list's columns, in the order of its query.
enum GridColumn { ColKey, ColCreated, ColReference, ColCustomer, ColPhones, ColStreet, ColColonia, ColTown, ColState,
                  ColCountry, ColAmount, ColPerson, ColFinancial, ColumnCount };

int px(double twips)
{
    return vb::TwipsToPixels(int(twips < 0 ? twips - 0.5 : twips + 0.5));
}

double tw(int pixels)
{
    return vb::PixelsToTwips(pixels);
}

void place(QWidget* w, double left, double top, double width, double height)
{
    widgets::placeTwips(w, left, top, width, height);
}

// The pictures of the two charge buttons: to charge, or to mark delivered.
QPixmap chargePicture(bool pay)
{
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
    place(cmbBuscarpor, 75, 50 + 825 + 50, 2115, SearchComboHeight);
    place(txtBuscarVenta, 2280, 50 + 825 + 50, 4290, SearchComboHeight);
    place(btnBuscarOK, 6600, 50 + 825 + 50, 765, SearchComboHeight);
    place(btnDVenta, 7425, 50 + 825 + 50, 1590, SearchComboHeight);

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

    ctrCobro = new fingerkit::ctrCobro(this);
    ctrCobro->setObjectName(QStringLiteral("ctrCobro"));
    ctrCobro->hide();

    connect(BtnCobrar, &QPushButton::clicked, this, &frmHomeDelivery::chargeClicked);
    connect(btnCobrarSel, &QPushButton::clicked, this, &frmHomeDelivery::chargeSelectedClicked);
    connect(btnFacturar, &QPushButton::clicked, this, &frmHomeDelivery::invoiceClicked);
    connect(btnOKFP, &QPushButton::clicked, this, &frmHomeDelivery::acceptPaymentForm);
    connect(btnCancelFP, &QPushButton::clicked, this, [this] {
        DesbloquearSeleccion();
        CerrarPanel();
    });
    connect(btnCobrarAhora, &QPushButton::clicked, this, [this] {
        CerrarPanel();
        CobrarVenta(false);
    });
    connect(btnFacturarAhora, &QPushButton::clicked, this, [this] {
        CerrarPanel();
        CobrarVenta(true);
    });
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
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickOK, this,
            [this](qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards, qint32,
                   const QString& reference, const QString& notes, const QDateTime& date) {
                paid(sale, total, false, notes, reference, date, cash, change, &cards);
            });
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickCortesia, this,
            [this](qint32 sale, Currency total, qint32, const QString& reference, const QString& notes,
                   const QDateTime& date) { paid(sale, total, true, notes, reference, date, {}, {}, nullptr); });
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickOtraForma, this, [this](qint32 sale, Currency, int form) {
        const int credit = form == fingerkit::ctrCobro::cCredito ? 1 : 0;
        if (m_shell.app().gAppLogic()->PayByOtherForm(sale, credit, false, ctrCobro->Facturar(),
                                                      ctrCobro->FolioFacturacion(), otraFormaElegida(*ctrCobro)))
            TerminarCobro();
    });
    connect(ctrCobro, &fingerkit::ctrCobro::OnClickCancel, this, [this] {
        CerrarPanel();
        if (ctrCobro->Sys_PKVenta() >= 1)
            m_shell.app().gAppLogic()->DesbloquearVenta(ctrCobro->Sys_PKVenta());
    });

    connect(BtnEnPrep, &QPushButton::clicked, this, [this] {
        if (!BtnEnPrep->Value())
            BtnEnPrep->setValue(true);
        MostrarEnPreparacion();
    });
    connect(gbRepartidor, &fingerkit::eBtnsGrid::EachItem, this, [this](fingerkit::GridButton* button, int row) {
        button->setTag(gbRepartidor->getItem(row, 0));
        button->setCaption(gbRepartidor->getItem(row, 2).toString());
        button->setHelpContextID(row);
    });
    connect(gbRepartidor, &fingerkit::eBtnsGrid::OnClick, this, &frmHomeDelivery::personClicked);
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { AjustarBotonesCobro(); });
    connect(btnArqueo, &QPushButton::clicked, this, [this] { m_shell.ImprimirArqueo(); });
    connect(btnCorte, &QPushButton::clicked, this, [this] { m_shell.RealizarCorte(); });
    connect(btnMas, &QPushButton::clicked, this, [this] { m_shell.MostrarOcultarOpciones(); });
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
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnClickOK, this,
            [this](qint64 customer, const QString&, const QString&, const QString& notes) {
                customerAccepted(customer, notes);
            });
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnClickCancel, this, &frmHomeDelivery::customerCancelled);
    connect(btnNueva, &QPushButton::clicked, this, &frmHomeDelivery::NuevaVentaDomicilio);
    connect(btnAgregar, &QPushButton::clicked, this, &frmHomeDelivery::AgregarOrdenVenta);
    connect(BtnEnviar, &QPushButton::clicked, this, [this] { MostrarPanelRepartidor(true); });
    connect(btnCambiarRep, &QPushButton::clicked, this, [this] { MostrarPanelRepartidor(false); });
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
    for (QWidget* w : {static_cast<QWidget*>(cmbBuscarpor), static_cast<QWidget*>(txtBuscarVenta),
                       static_cast<QWidget*>(GridDVenta), static_cast<QWidget*>(txtEfectivo),
                       static_cast<QWidget*>(txtExt), static_cast<QWidget*>(txtEntregaNotas),
                       static_cast<QWidget*>(txtEfectivoTodo)})
        w->installEventFilter(this);
    // The screen sees the keys before its controls.
    qApp->installEventFilter(this);
    resize(px(15360), px(10800));
}

frmHomeDelivery::~frmHomeDelivery() = default;

void frmHomeDelivery::takeCommandFocus()
{
    FOKB = m_shell.takeCommandFocus();
}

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
    m_dataRoot->setADOCnn(m_shell.app().DataAccess());
    ctrCobro->SetDataObjects(m_dataRoot.get());
    m_panel = SinPanel;
    m_shell.app().gAppLogic()->registerScreen(this);
    QCoreApplication::processEvents();
}

void frmHomeDelivery::keyboardTarget(QWidget* control)
{
    m_shell.app().SetKeyboardTarget(control, false);
}

QString frmHomeDelivery::moneyText(Currency amount) const
{
    return pos::cPrinter::formatMask(amount.toDouble(), m_shell.app().gAppLogic()->Settings.gMoneyFormat);
}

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
    for (const Setup& c : columns)
        captions << QString::fromUtf8(c.caption);
    Grid->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < ColumnCount; ++c) {
        Grid->setColumnHidden(c, columns[c].width == 0);
        if (columns[c].width > 0)
            Grid->setColumnWidth(c, columns[c].width);
    }
    widgets::keepColumnsInView(Grid, 3);
}

bool frmHomeDelivery::CargarVentas(qint64 person)
{
    db::Connection* cnn = m_shell.app().DataAccess();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<QList<delivery::SaleRow>> rows = cnn ? delivery::loadSales(*cnn, person) : std::nullopt;
    QApplication::restoreOverrideCursor();
    if (!rows)
        return false;
    m_rows = *rows;
    const QSignalBlocker quiet(Grid);
    Grid->clearContents();
    Grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const delivery::SaleRow& s = m_rows.at(r);
        const QStringList cells = {QString::number(s.key),
                                   s.created.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                                   s.reference, s.customer, s.phones, s.street, s.colonia, s.town, s.state, s.country,
                                   moneyText(s.amount), QString::number(s.person),
                                   QString::number(s.financialStatus)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c == ColAmount)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, c, item);
        }
    }
    ConfigurarColumnas();
    return true;
}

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
    gbRepartidor->RedimArray(int(m_persons.size()), 3);
    for (int r = 0; r < m_persons.size(); ++r) {
        gbRepartidor->LetItem(r, 0, m_persons.at(r).key);
        gbRepartidor->LetItem(r, 1, m_persons.at(r).code);
        gbRepartidor->LetItem(r, 2, m_persons.at(r).name);
    }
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

void frmHomeDelivery::MostrarEnPreparacion()
{
    BtnEnPrep->setValue(true);
    AjustarBarraSuperior();
    CargarVentas(0);
    AjustarListaVentas();
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, ColReference);
    HabilitarAcciones();
    AjustarBotonesCobro();
}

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

void frmHomeDelivery::personClicked(fingerkit::GridButton* button)
{
    const qint64 person = button ? vb::CLng(button->Tag().toDouble()) : 0;
    if (person < 1)
        ui::msgBox(this, QStringLiteral("No se pudo obtener la clave del repartidor."), ui::Icon::Warning);
    else
        MostrarEnReparto(person);
    AjustarListaVentas();
}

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
    qint64 person = 0;
    if (fingerkit::GridButton* pressed = gbRepartidor->GetChecked())
        person = vb::CLng(pressed->Tag().toDouble());
    else if (!m_persons.isEmpty())
        person = m_persons.first().key;
    if (person > 0)
        MostrarEnReparto(person);
}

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

void frmHomeDelivery::HabilitarAcciones()
{
    const bool selected = VentaSeleccionada(false) >= 1;
    for (widgets::TouchButton* b : {btnAgregar, BtnEnviar, BtnCobrar, btnCancelar, btnCobrarSel, btnCobrarTodo,
                                    btnCambiarRep})
        b->setEnabled(selected);
}

void frmHomeDelivery::AjustarBotonesCobro()
{
    const bool charge = EstadoFinancieroSeleccion() == 0;
    const QString key = charge ? QStringLiteral("PAY") : QStringLiteral("DELIVERED");
    BtnCobrar->setCaption(charge ? QStringLiteral("Cobrar") : QStringLiteral("Entregado"));
    btnCobrarSel->setCaption(charge ? QStringLiteral("Cobrar seleccionado") : QStringLiteral("Entregado"));
    for (widgets::TouchButton* b : {BtnCobrar, btnCobrarSel}) {
        b->setTag(charge ? QStringLiteral("0") : QStringLiteral("-1"));
        b->setPictureNormal(chargePicture(charge));
        b->setProperty("pictureKey", key);
    }
    for (widgets::TouchButton* b : {btnFacturar, btnCancelar, btnAgregar})
        b->setEnabled(charge);
}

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
        if (key > 0 && customer.LoadFromADOConnection(key, {}, m_shell.app().DataAccess(), 1))
            name = customer.text(QStringLiteral("Nombre"));
        ctrB->ShowDefaultCustomer(key, name);
        ctrB->show();
    } else {
        ctrB->show();
        ctrB->ShowFind(sText);
    }
    ctrB->raise();
}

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
    panel->resize(wanted.boundedTo(picDialog->size()));
    const double top = (tw(height()) - FootBand - tw(panel->height())) / 2;
    const double left = (tw(width()) - tw(panel->width())) / 2;
    panel->move(px(std::max(0.0, left)), px(std::max(0.0, top)));
}

void frmHomeDelivery::openPanel(Panel kind, QWidget* panel)
{
    m_panel = kind;
    AjustarAreaDialogo();
    for (QWidget* child : picDialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setVisible(child == panel);
    CentrarPanel(panel);
    picDialog->show();
    picDialog->raise();
    m_panelActive = true;
}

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
    const delivery::SaleRow& row = m_rows.at(Grid->currentRow());
    lblTituloDVenta->setText(QStringLiteral("Detalle de venta ") + row.reference);
    QString customer = QStringLiteral("Cliente: ") + row.customer;
    if (customer.size() > 52)
        customer = customer.left(50);
    lblDVentaCliente->setText(customer);
    if (enPreparacion()) {
        lblDVentaRep->setText(QStringLiteral("Repartidor: La venta aún no ha sido enviada."));
    } else {
        fingerkit::GridButton* pressed = gbRepartidor->GetChecked();
        QString person = QStringLiteral("Repartidor: ") + (pressed ? pressed->Caption() : QString());
        if (person.size() > 42)
            person = person.left(42);
        lblDVentaRep->setText(person);
    }
    lblDTotal->setText(QStringLiteral("Total: ") + moneyText(total));
    openPanel(PanelDetalle, eRDVenta);
}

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
        m_searchingCustomer = true;
        BuscarCliente(true, text, false);
        return;
    }
    db::Connection* cnn = m_shell.app().DataAccess();
    const delivery::Found found = cnn ? delivery::findByReference(*cnn, text) : delivery::Found{};
    showFound(found);
}

void frmHomeDelivery::BuscarVentaPorCliente(qint64 customer)
{
    db::Connection* cnn = m_shell.app().DataAccess();
    const delivery::Found found = cnn ? delivery::findByCustomer(*cnn, customer) : delivery::Found{};
    showFound(found);
}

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

void frmHomeDelivery::UbicarVenta(qint64 sale, qint64 person)
{
    if (person > 0)
        SeleccionarRepartidor(person);
    else
        MostrarEnPreparacion();
    const int row = int(listedSales().indexOf(sale));
    if (row >= 0) {
        Grid->setCurrentCell(row, ColReference);
        txtBuscarVenta->clear();
        return;
    }
    ui::msgBox(this, QStringLiteral("No pudo encontrar la venta en la cuadrícula."), ui::Icon::Warning);
    txtBuscarVenta->setFocus();
}

// --- the sale flow ------------------------------------------------------------

bool frmHomeDelivery::customerFirst() const
{
    const settings::NodeVars* node = m_shell.app().NodeVars();
    const QString value = node ? node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                           QStringLiteral("QJCT202"), QStringLiteral("-1"))
                               : QStringLiteral("-1");
    return vb::Val(value.trimmed()) != 0;
}

bool frmHomeDelivery::openOrderDialog(qint64 sale, const char* confirm, bool refuseClosed, qint64 customer)
{
    pos::PosApplication& app = m_shell.app();
    if (!m_orderDialog)
        m_orderDialog = new pos::dlgComanda(pos::orderDialogHost(app), app.MainForm());
    pos::OrderDialogRequest request;
    request.saleKey = sale;
    request.waiter = 0;
    request.confirm = QString::fromLatin1(confirm);
    request.cancel = QString::fromLatin1(pos::sale::ops::EDComandaCancelada);
    request.refuseClosed = refuseClosed;
    request.customer = customer;
    request.keepLock = false;
    return pos::OpenOrderDialog(*app.gAppLogic(), *m_orderDialog, request);
}

void frmHomeDelivery::NuevaVentaDomicilio()
{
    SysPK_Cliente = 0;
    NotasVenta.clear();
    if (customerFirst()) {
        BuscarCliente(true, QString(), false);
        return;
    }
    openOrderDialog(0, pos::sale::ops::EDCrearVentaDespuesComandar, true, 0);
    hide();
}

void frmHomeDelivery::customerAccepted(qint64 customer, const QString& notes)
{
    keyboardTarget(txtBuscarVenta);
    SysPK_Cliente = customer;
    ctrB->hide();
    if (m_searchingCustomer) {
        m_searchingCustomer = false;
        BuscarVentaPorCliente(customer);
        CerrarPanel();
        return;
    }
    if (customerFirst()) {
        NotasVenta = notes;
        openOrderDialog(0, pos::sale::ops::EDCrearVentaDespuesComandar, true, SysPK_Cliente);
        hide();
        return;
    }
    // Order first: the sale is written together with the order already taken.
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!ComandaCol)
        ComandaCol = std::make_shared<fingerkit::Collection<fingerkit::cItemAB>>();
    const std::optional<qint64> sale = logic->CrearVentaConComanda(*ComandaCol, customer, notes, NotasGenerales,
                                                                   pos::sale::DomicilioEnPreparacion);
    ComandaCol.reset();
    NotasGenerales.clear();
    if (!sale) {
        ui::msgBox(this, logic->LastErrDescrip, ui::Icon::Critical);
        Actualizar(false);
        return;
    }
    Actualizar(true);
}

void frmHomeDelivery::customerCancelled()
{
    ComandaCol.reset();
    NotasGenerales.clear();
    m_searchingCustomer = false;
    CerrarPanel();
}

void frmHomeDelivery::AgregarOrdenVenta()
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    const qint64 status = m_shell.app().gAppLogic()->TlvnBLogic()->StatusAdministrativo(sale);
    if (status != pos::sale::DomicilioEnPreparacion) {
        ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible para agregar una orden."),
                   ui::Icon::Information);
        Actualizar(false);
        return;
    }
    if (EstadoFinancieroSeleccion() != 0) {
        ui::msgBox(this, QStringLiteral("La venta seleccionada ya ha sido cobrada."), ui::Icon::Information);
        return;
    }
    openOrderDialog(sale, pos::sale::ops::EDActualizarVenta, false, 0);
}

void frmHomeDelivery::MostrarPanelRepartidor(bool send)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->BloquearVenta(sale))
        return;
    const qint64 status = logic->TlvnBLogic()->StatusAdministrativo(sale);
    const delivery::SaleRow& row = m_rows.at(Grid->currentRow());
    if (send) {
        if (status != pos::sale::DomicilioEnPreparacion) {
            ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible para enviar."), ui::Icon::Information);
            Actualizar(false);
            logic->DesbloquearVenta(sale);
            return;
        }
        if (row.amount <= Currency()) {
            ui::msgBox(this, QStringLiteral("No se puede enviar la venta porque aun no se han agregado ordenes."),
                       ui::Icon::Information);
            logic->DesbloquearVenta(sale);
            return;
        }
        eRRep->setProperty("Tag", QStringLiteral("0"));
        lblRep->setText(QStringLiteral("Enviar"));
    } else {
        if (status != pos::sale::DomicilioEnviado) {
            ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible."), ui::Icon::Information);
            Actualizar(false);
            logic->DesbloquearVenta(sale);
            return;
        }
        eRRep->setProperty("Tag", QStringLiteral("-1"));
        lblRep->setText(QStringLiteral("Cambiar repartidor"));
        const int current = cmbRep->findData(row.person);
        if (current >= 0)
            cmbRep->setCurrentIndex(current);
    }
    lblEnvioTicket->setText(QStringLiteral("Ticket: ") + row.reference);
    openPanel(PanelRepartidor, eRRep);
}

void frmHomeDelivery::acceptPerson()
{
    if (cmbRep->currentIndex() < 0) {
        ui::msgBox(this, QStringLiteral("Seleccione un repartidor."), ui::Icon::Information);
        return;
    }
    const qint64 person = cmbRep->currentData().toLongLong();
    const qint64 sale = VentaSeleccionada(false);
    const bool change = vb::Val(eRRep->property("Tag").toString()) < 0;
    if (!(change ? CambiarRepartidorVenta(sale, person) : EnviarVenta(sale, person)))
        return;
    Actualizar(false);
    CerrarPanel();
    m_shell.app().gAppLogic()->DesbloquearVenta(sale);
}

bool frmHomeDelivery::EnviarVenta(qint64 sale, qint64 person)
{
    if (person < 1)
        return false;
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (!rules->EnviarOrden(sale, person)) {
        ui::msgBox(this, QStringLiteral("Error al cambiar el estado de la venta (") + rules->LastErrDescrip
                             + QLatin1Char(')'),
                   ui::Icon::Warning);
        return false;
    }
    const QString reference = ValorCampoVenta(sale, QStringLiteral("Referencia")).toString();
    m_shell.app().output().PrintTicket(int(sale), reference, pos::mdlOutPut::Amounts{}, true);
    return true;
}

bool frmHomeDelivery::CambiarRepartidorVenta(qint64 sale, qint64 person)
{
    if (person < 1)
        return false;
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (rules->CambiarRepartidor(sale, person))
        return true;
    ui::msgBox(this, QStringLiteral("Error al actualizar venta (") + rules->LastErrDescrip + QLatin1Char(')'),
               ui::Icon::Warning);
    return false;
}

QVariant frmHomeDelivery::ValorCampoVenta(qint64 sale, const QString& column)
{
    // Only the sale's own columns are read: the name is never taken from
    // outside the program.
    static const QStringList known = {QStringLiteral("Referencia"), QStringLiteral("StatusAdministrativo"),
                                      QStringLiteral("StatusFinanciero"), QStringLiteral("IRepartidor"),
                                      QStringLiteral("Notas"), QStringLiteral("TlvnNota")};
    db::Connection* cnn = m_shell.app().DataAccess();
    if (!cnn || !known.contains(column))
        return QString();
    const std::optional<QVariant> value =
        cnn->scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(column), {sale});
    return value ? *value : QVariant(QString());
}

void frmHomeDelivery::CancelarVentaDomicilio()
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    const bool preparation = enPreparacion();
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    const QString wholeRight = preparation ? QStringLiteral("QJ1-20-13-003") : QStringLiteral("QJ1-20-13-004");
    if (!logic->CancelarTicket(sale, this, QStringLiteral("Actualizar"), CancelThroughDialog, QString(), true, true,
                               preparation, wholeRight, QStringLiteral("QJ1-20-13-005"))
        && !logic->LastErrDescrip.isEmpty())
        ui::msgBox(this, QStringLiteral("Error al cancelar venta ") + logic->LastErrDescrip, ui::Icon::Warning);
}

void frmHomeDelivery::DesbloquearSeleccion()
{
    const qint64 sale = VentaSeleccionada(false);
    if (sale < 1) {
        ui::msgBox(this, QStringLiteral("Error al obtener venta. No se pudo desbloquear."), ui::Icon::Warning);
        return;
    }
    m_shell.app().gAppLogic()->DesbloquearVenta(sale);
}

// --- charging -------------------------------------------------------------------

Currency frmHomeDelivery::cashAmount(const QString& text)
{
    // A formatted amount ("$ 1,234.50") or a typed one ("1,5"), read as
    // every box reads a number; what does not read counts 0 and is short.
    return core::readTypedNumber(text).toCurrency().value_or(Currency());
}

void frmHomeDelivery::cashChanged(QLineEdit* field, QLabel* change)
{
    Currency difference = m_totalPanel - cashAmount(field->text());
    if (difference < Currency())
        difference = Currency() - difference;
    change->setText(moneyText(difference.round(m_shell.app().gAppLogic()->Settings.gMoneyDecimals)));
}

bool frmHomeDelivery::cashKey(QLineEdit* field, QKeyEvent* key)
{
    return widgets::amountKeyRefused(*field, *key);
}

QLineEdit* frmHomeDelivery::cashField(QObject* watched) const
{
    if (watched == txtEfectivo)
        return txtEfectivo;
    if (watched == txtEfectivoTodo)
        return txtEfectivoTodo;
    return nullptr;
}

bool frmHomeDelivery::notesRequired() const
{
    const settings::NodeVars* node = m_shell.app().NodeVars();
    const QString value = node ? node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"),
                                           QStringLiteral("QJCT203"), QStringLiteral("0"))
                               : QStringLiteral("0");
    return vb::Val(value.trimmed()) != 0;
}

void frmHomeDelivery::CobrarVenta(bool invoice)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    if (EstadoFinancieroSeleccion() != 0) {
        ui::msgBox(this, QStringLiteral("La venta actual ya ha sido cobrada."), ui::Icon::Warning);
        Actualizar(false);
        return;
    }
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (enPreparacion() && !logic->granted(QStringLiteral("QJ1-20-13-002")))
        return;
    if (!logic->BloquearVenta(sale))
        return;
    const Currency total = logic->GetSaleTotal(sale);
    if (total <= Currency()) {
        logic->DesbloquearVenta(sale);
        if (total == Currency())
            ui::msgBox(this, QStringLiteral("No existe un monto a cobrar."), ui::Icon::Warning);
        return;
    }
    configurarCobro(*ctrCobro, m_shell, sale, total);
    if (invoice)
        ctrCobro->FacturarVenta();
    place(ctrCobro, 0, 0, tw(width()), tw(height()) - FootBand);
    ctrCobro->show();
    ctrCobro->raise();
    m_panelActive = true;
}

void frmHomeDelivery::paid(qint64 sale, Currency total, bool courtesy, const QString& notes, const QString& reference,
                           const QDateTime& date, Currency cash, Currency change, const QList<QObject*>* cards)
{
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    const bool invoice = !courtesy && ctrCobro->Facturar();
    QObject* folio = courtesy ? nullptr : ctrCobro->FolioFacturacion();
    if (!logic->PaySale(sale, total, courtesy, notes, reference, date, cash, change, cards, false, invoice, folio,
                        true))
        return;
    // No change and no partial-collection check follow a courtesy.
    if (!courtesy) {
        mostrarCambio(*ctrCobro, m_shell, change);
        evaluarRecoleccion(m_shell, this);
    }
    TerminarCobro();
}

void frmHomeDelivery::TerminarCobro()
{
    Actualizar(false);
    CerrarPanel();
    if (ctrCobro->Sys_PKVenta() >= 1)
        m_shell.app().gAppLogic()->DesbloquearVenta(ctrCobro->Sys_PKVenta());
}

void frmHomeDelivery::askDelivered()
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea marcar la venta como entregada?"),
                   ui::Icon::Question, ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->BloquearVenta(sale))
        return;
    if (notesRequired()) {
        MostrarNotasEntrega();
        return;
    }
    // Marking the sale delivered releases its lock; a refusal releases it here.
    if (MarcarEntregada(QString()))
        Actualizar(false);
    else
        logic->DesbloquearVenta(sale);
}

void frmHomeDelivery::chargeClicked()
{
    if (EstadoFinancieroSeleccion() == 0)
        CobrarVenta(false);
    else
        askDelivered();
}

void frmHomeDelivery::chargeSelectedClicked()
{
    if (m_rows.isEmpty()) {
        ui::msgBox(this, QStringLiteral("No existen ventas por cobrar."), ui::Icon::Information);
        return;
    }
    if (VentaSeleccionada(true) < 1)
        return;
    if (EstadoFinancieroSeleccion() != 0) {
        askDelivered();
        return;
    }
    MostrarFormaPago(m_rows.at(Grid->currentRow()).amount);
}

void frmHomeDelivery::invoiceClicked()
{
    if (EstadoFinancieroSeleccion() == 0) {
        CobrarVenta(true);
        return;
    }
    if (MarcarEntregada(QString()))
        Actualizar(false);
}

void frmHomeDelivery::MostrarFormaPago(Currency total)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1 || !m_shell.app().gAppLogic()->BloquearVenta(sale))
        return;
    m_totalPanel = total;
    lblTotal->setText(moneyText(total));
    txtEfectivo->setText(moneyText(total));
    openPanel(PanelFormaPago, eRFP);
}

void frmHomeDelivery::acceptPaymentForm()
{
    QString payment;
    if (chkExt->isChecked()) {
        payment = txtExt->text().trimmed();
        if (payment.isEmpty()) {
            ui::msgBox(this, QStringLiteral("Proporcione la forma de pago para la venta actual."),
                       ui::Icon::Information);
            txtExt->setFocus();
            return;
        }
    } else {
        if (txtEfectivo->text().isEmpty())
            txtEfectivo->setText(QStringLiteral("0"));
        QString unreadable;
        if (!core::typedAmount(txtEfectivo->text(), &unreadable)) {
            ui::msgBox(this, unreadable, ui::Icon::Information);
            txtEfectivo->setFocus();
            return;
        }
        if (cashAmount(txtEfectivo->text()) < m_totalPanel) {
            ui::msgBox(this, QStringLiteral("El importe proporcionado es insuficiente."), ui::Icon::Information);
            txtEfectivo->setFocus();
            return;
        }
        payment = QStringLiteral("EFECTIVO= ") + txtEfectivo->text() + QStringLiteral("; CAMBIO= ") + lblCambio->text();
    }
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return;
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (!logic->TlvnBLogic()->AsignarNotasDePago(sale, QStringLiteral("FORMA DE PAGO: ") + payment))
        return;
    logic->DesbloquearVenta(sale);
    CerrarPanel();
}

void frmHomeDelivery::MostrarNotasEntrega()
{
    const int row = Grid->currentRow();
    lblEntregaTicket->setText(QStringLiteral("Ticket: ") + (row >= 0 && row < m_rows.size() ? m_rows.at(row).reference
                                                                                             : QString()));
    txtEntregaNotas->clear();
    openPanel(PanelNotas, eRNotas);
    keyboardTarget(txtEntregaNotas);
}

void frmHomeDelivery::acceptDeliveryNotes()
{
    const QString notes = txtEntregaNotas->text().trimmed();
    if (notes.isEmpty()) {
        ui::msgBox(this, QStringLiteral("Proporcione una justificación de la entrega."), ui::Icon::Information);
        txtEntregaNotas->setFocus();
        return;
    }
    // Marking the sale delivered releases its lock.
    if (!MarcarEntregada(notes))
        return;
    Actualizar(false);
    CerrarPanel();
}

bool frmHomeDelivery::MarcarEntregada(const QString& notes)
{
    const qint64 sale = VentaSeleccionada(true);
    if (sale < 1)
        return false;
    if (EstadoFinancieroSeleccion() == 0) {
        // Only charged sales are marked delivered (the text is the system's own).
        ui::msgBox(this, QStringLiteral("La venta ya ha sido entregada."), ui::Icon::Warning);
        return false;
    }
    rulecore::cActions* rules = m_shell.app().gAppLogic()->TlvnBLogic();
    if (rules->StatusAdministrativo(sale) == pos::sale::Procesada) {
        ui::msgBox(this, QStringLiteral("La venta no se encuentra disponible. Ya ha sido entregada."),
                   ui::Icon::Information);
        return true;
    }
    if (rules->MarcarVentaComoEntregada(sale, notes.trimmed()))
        return true;
    ui::msgBox(this, rules->LastErrDescrip, ui::Icon::Warning);
    return false;
}

void frmHomeDelivery::chargeAllClicked()
{
    if (m_rows.isEmpty()) {
        ui::msgBox(this, QStringLiteral("No existen ventas por cobrar."), ui::Icon::Information);
        return;
    }
    MostrarCobroConjunto();
}

void frmHomeDelivery::MostrarCobroConjunto()
{
    m_panel = PanelCobroTodo;
    CentrarPanel(eRPTodo);
    m_totalPanel = CargarVentasPorCobrar();
    if (m_totalPanel <= Currency()) {
        ui::msgBox(this, QStringLiteral("No existen ventas por cobrar."), ui::Icon::Information);
        m_panel = SinPanel;
        return;
    }
    lblTotalTodo->setText(moneyText(m_totalPanel));
    txtEfectivoTodo->setText(moneyText(m_totalPanel));
    openPanel(PanelCobroTodo, eRPTodo);
}

Currency frmHomeDelivery::CargarVentasPorCobrar()
{
    Currency total;
    GridPTodo->setRowCount(0);
    for (int r = 0; r < m_rows.size(); ++r) {
        // Each row's financial status is read from the database as it
        // becomes the current row.
        Grid->setCurrentCell(r, ColReference);
        const delivery::SaleRow& sale = m_rows.at(r);
        if (sale.key < 1 || EstadoFinancieroSeleccion() != 0)
            continue;
        const int row = GridPTodo->rowCount();
        GridPTodo->insertRow(row);
        GridPTodo->setItem(row, BatchKey, new QTableWidgetItem(QString::number(sale.key)));
        GridPTodo->setItem(row, BatchCreated,
                           new QTableWidgetItem(sale.created.toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
        GridPTodo->setItem(row, BatchReference, new QTableWidgetItem(sale.reference));
        auto* amount = new QTableWidgetItem(moneyText(sale.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridPTodo->setItem(row, BatchAmount, amount);
        total += sale.amount;
    }
    if (GridPTodo->rowCount() > 0)
        GridPTodo->setCurrentCell(0, BatchReference);
    return total;
}

void frmHomeDelivery::acceptBatch()
{
    if (txtEfectivoTodo->text().isEmpty())
        txtEfectivoTodo->setText(QStringLiteral("0"));
    // The cash only serves this check and the change shown.
    if (cashAmount(txtEfectivoTodo->text()) < m_totalPanel) {
        ui::msgBox(this, QStringLiteral("El importe proporcionado es insuficiente."), ui::Icon::Information);
        txtEfectivoTodo->setFocus();
        return;
    }
    QList<delivery::BatchSale> sales;
    for (int r = 0; r < GridPTodo->rowCount(); ++r)
        sales.append({GridPTodo->item(r, BatchKey)->text().toLongLong(), GridPTodo->item(r, BatchReference)->text()});
    const bool delivered = chkEntregados->isChecked();
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    // The batch is written with nothing asked meanwhile: a sale charged at
    // another terminal undoes it, the question comes after, and Yes writes
    // it again without that sale.
    for (;;) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const delivery::BatchResult result = delivery::chargeBatch(*logic, sales, delivered);
        QApplication::restoreOverrideCursor();
        if (result.kind == delivery::BatchResult::Charged)
            break;
        if (result.kind != delivery::BatchResult::ChargedElsewhere) {
            ui::msgBox(this, result.message, ui::Icon::Warning);
            return;
        }
        if (ui::msgBox(this,
                       QStringLiteral("No se puede cobrar la venta con referencia ") + result.reference
                           + QStringLiteral(" porque ya ha sido cobrada en otra terminal."),
                       ui::Icon::Question, ui::Buttons::YesNo)
            != ui::Answer::Yes)
            return;
        sales.removeIf([&](const delivery::BatchSale& s) { return s.key == result.sale; });
    }
    Actualizar(false);
    CerrarPanel();
}

// --- layout ---------------------------------------------------------------

void frmHomeDelivery::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (pos::onWholeScreen(this))
        layoutScreen();
}

void frmHomeDelivery::layoutScreen()
{
    const double screenWidth = tw(width());
    const double screenHeight = tw(height());
    const double panelHeight = screenHeight - FootBand;
    place(PicPanel, 0, 0, PanelWidth, panelHeight);
    place(lbl1, 0, 0, PanelWidth, CaptionHeight);
    const double prepTop = CaptionHeight + 100;
    const double prepWidth = PanelWidth - 200;
    place(BtnEnPrep, (PanelWidth - prepWidth) / 2, prepTop, prepWidth, PreparationHeight);
    // The button may be taller than designed (a finger's height).
    const double lbl2Top = prepTop + std::max(PreparationHeight, double(vb::PixelsToTwips(BtnEnPrep->minimumSizeHint().height()))) + 100;
    place(lbl2, 0, lbl2Top, PanelWidth, CaptionHeight);
    const double gridTop = lbl2Top + CaptionHeight + 100;
    const double gridWidth = PanelWidth - 200;
    gbRepartidor->setWidthButtons(float(gridWidth - 50));
    place(gbRepartidor, (PanelWidth - gridWidth) / 2, gridTop, gridWidth, panelHeight - gridTop - 200);
    const double barWidth = screenWidth - PanelWidth - 100;
    place(PicUp, PanelWidth, 0, barWidth, TopBarHeight);
    AjustarBarraSuperior();
    place(Grid, PanelWidth + 50, TopBarHeight + 50, barWidth, tw(Grid->height()));
    place(picBottom, tw(picBottom->x()), tw(picBottom->y()), barWidth, BottomBarHeight);
    AjustarListaVentas();
    AjustarBarraInferior();
    AjustarAreaDialogo();
    place(ctrB, 0, 0, screenWidth, panelHeight);
}

void frmHomeDelivery::AjustarBarraSuperior()
{
    const double barWidth = tw(PicUp->width());
    const double h = TopBarHeight - SearchComboHeight - 300;
    const double w = (barWidth - 550) / 10;
    place(btnNueva, 50, 50, w, h);
    for (QWidget* search : {static_cast<QWidget*>(cmbBuscarpor), static_cast<QWidget*>(txtBuscarVenta),
                            static_cast<QWidget*>(btnBuscarOK), static_cast<QWidget*>(btnDVenta)})
        search->move(search->x(), px(50 + h + 50));
    QList<widgets::TouchButton*> row;
    const bool preparation = enPreparacion();
    for (widgets::TouchButton* b : {btnAgregar, BtnEnviar, BtnCobrar, btnFacturar})
        b->setVisible(preparation);
    if (preparation)
        row = {btnAgregar, BtnEnviar, BtnCobrar, btnFacturar};
    row << btnCancelar << btnArqueo << btnCorte << btnMas << btnCloseHDelivery;
    double left = 50;
    for (widgets::TouchButton* b : row) {
        left += w + 50;
        place(b, left, 50, w, h);
    }
}

void frmHomeDelivery::AjustarListaVentas()
{
    const bool sent = !enPreparacion();
    picBottom->setVisible(sent);
    const double panelHeight = tw(PicPanel->height());
    const double listTop = tw(Grid->y());
    if (sent) {
        const double listHeight = panelHeight - TopBarHeight - BottomBarHeight - 30;
        place(Grid, tw(Grid->x()), listTop, tw(Grid->width()), listHeight);
        place(picBottom, PanelWidth, listTop + listHeight + 30, tw(picBottom->width()), BottomBarHeight);
    } else {
        place(Grid, tw(Grid->x()), listTop, tw(Grid->width()), panelHeight - TopBarHeight);
    }
}

void frmHomeDelivery::AjustarBarraInferior()
{
    const double b = tw(picBottom->width()) / 3 - 100;
    // The buttons are at least a finger high, whatever their twips say.
    const double high = std::max(BottomButtonHeight, double(widgets::kTouchSize) * 15);
    const double top = (BottomBarHeight - high) / 2;
    place(btnCambiarRep, 50, top, b, BottomButtonHeight);
    place(btnCobrarSel, 50 + b + 50, top, b, BottomButtonHeight);
    place(btnCobrarTodo, 50 + 2 * (b + 50), top, b, BottomButtonHeight);
}

void frmHomeDelivery::AjustarAreaDialogo()
{
    place(picDialog, 0, 0, tw(width()), tw(height()) - FootBand);
    if (m_panel == PanelDetalle)
        CentrarPanel(eRDVenta);
    else if (m_panel == PanelRepartidor)
        CentrarPanel(eRRep);
    else if (m_panel == PanelFormaPago)
        CentrarPanel(eRFP);
    else if (m_panel == PanelNotas)
        CentrarPanel(eRNotas);
    else if (m_panel == PanelCobroTodo)
        CentrarPanel(eRPTodo);
}

// --- keys, activation, closing ------------------------------------------------

bool frmHomeDelivery::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == cmbBuscarpor || watched == txtBuscarVenta || watched == GridDVenta || watched == cmbRep
            || watched == txtEntregaNotas || (watched == txtExt && txtExt->isEnabled()))
            keyboardTarget(static_cast<QWidget*>(watched));
        if (QLineEdit* cash = cashField(watched)) {
            // Typed as plain decimal text.
            if (cash->text().isEmpty())
                cash->setText(QStringLiteral("0"));
            cash->setText(cashAmount(cash->text()).toString(m_shell.app().gAppLogic()->Settings.gMoneyDecimals));
            // Coming back from another window (the on-screen keypad) the
            // field is still being edited. Otherwise the whole amount is
            // selected, so that what the cashier types replaces it; the
            // touch that brought the focus does not put the caret inside.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                cash->selectAll();
                m_cashTouch = reason == Qt::MouseFocusReason ? cash : nullptr;
            }
            keyboardTarget(cash);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (QLineEdit* cash = event->type() == QEvent::MouseButtonPress ? cashField(watched) : nullptr) {
        if (m_cashTouch == cash) {
            m_cashTouch = nullptr;
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (QLineEdit* cash = event->type() == QEvent::FocusOut ? cashField(watched) : nullptr) {
        if (m_cashTouch == cash)
            m_cashTouch = nullptr;
        cash->setText(moneyText(cashAmount(cash->text())));
        return QWidget::eventFilter(watched, event);
    }
    if (QLineEdit* cash = event->type() == QEvent::KeyPress ? cashField(watched) : nullptr)
        return cashKey(cash, static_cast<QKeyEvent*>(event));
    if (pos::screenKeyReleased(this, watched, event, [this] { Actualizar(false); },
                               [this](const QString& command) { m_shell.EjecutarComandoTeclado(command); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmHomeDelivery::closeEvent(QCloseEvent* event)
{
    if (m_panelActive) {
        event->ignore();
        return;
    }
    m_shell.giveBackCommandFocus(FOKB);
    event->accept();
}

void frmHomeDelivery::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        takeCommandFocus();
    QWidget::changeEvent(event);
}

} // namespace tillfront
