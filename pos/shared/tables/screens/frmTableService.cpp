#include "pos/shared/tables/screens/frmTableService.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/dlgCortesia.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "controls/fingerkit/modif/IndicationsText.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/widgets/CellText.h"
#include "framework/widgets/ColumnFit.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/core/Currency.h"
#include "framework/core/TypedNumber.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/DialogRunner.h"
#include "framework/vqlbn/vqLBN.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TextFields.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"
#include "libs/rulecore/cActions.h"
#include "libs/backtools/cFunctions.h"
#include "framework/entities/Entities.h"
#include "data/seatbase/Seatbase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <utility>

namespace pos {

namespace ts = tableservice;
using AN = fingerkit::AccountNames;

namespace {

// Design sizes, in twips.
constexpr int kAnchoOpciones = 3800;
// The waiter's panel is wider than designed: its totals stand in two
// columns under the orders grid, and amounts up to the widest one below
// read whole in them and in the grid's amount column.
constexpr int kAnchoOpcionesMesero = 4275;
const char* const kImporteMasAncho = "$ 99,999.99";
constexpr int kAltoBarra = 900;
constexpr int kAltoBoton = 780;
constexpr int kAltoZonaCaption = 330;
constexpr int kAltoLeyenda = 1000;
constexpr ts::MedidasCuenta kMedidasCuenta{495, 300, 1700, 700, 1700};
// The waiter's totals: three rows of two.
constexpr int kAltoTotalesMesero = 960;
// The room the waiter's grid has from its top down to its totals.
int espacioGridMesero(int innerHeightTwips, double gridTop)
{
    return innerHeightTwips - int(gridTop) - kAltoTotalesMesero - 90;
}
// A touch target a finger hits (widgets::kTouchSize and a little), in twips.
constexpr int kAltoBotonDedo = 780;
constexpr double kAnchoDedo = widgets::kTouchSize * 15.0;

// The command bar's buttons as the layout rule gives them, each widened to
// a finger's width where the bar is narrow; what that takes comes from the
// wider buttons, in proportion, so the bar keeps its width and order.
QList<ts::Rect> botonesAlDedo(QList<ts::Rect> buttons)
{
    double missing = 0;
    double wide = 0;
    for (const ts::Rect& r : std::as_const(buttons)) {
        if (r.width < kAnchoDedo)
            missing += kAnchoDedo - r.width;
        else
            wide += r.width - kAnchoDedo;
    }
    if (missing <= 0 || wide <= missing)
        return buttons;
    const double share = missing / wide;
    QList<ts::Rect> fitted = buttons;
    double left = buttons.first().left;
    for (int i = 0; i < buttons.size(); ++i) {
        const ts::Rect& r = buttons.at(i);
        if (i > 0)
            left += r.left - (buttons.at(i - 1).left + buttons.at(i - 1).width);
        fitted[i].left = left;
        fitted[i].width = r.width < kAnchoDedo ? kAnchoDedo : r.width - (r.width - kAnchoDedo) * share;
        left += fitted.at(i).width;
    }
    return fitted;
}

const QString kSeleccioneMesa = QStringLiteral("Seleccione una mesa.");
const QString kMesaNoAbierta = QString::fromUtf8("La mesa seleccionada no está abierta.");
const QString kMesaOcupada = QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal.");

QPointer<frmTableService>& instanceSlot()
{
    static QPointer<frmTableService> screen;
    return screen;
}

qint64 keyOf(const QVariant& v)
{
    return vb::IsNull(v) || vb::IsEmpty(v) ? 0 : v.toLongLong();
}

} // namespace

TableServiceHost tableServiceHost(PosApplication& app, TableServiceProgram* program)
{
    TableServiceHost host;
    host.connection = app.DataAccess();
    host.logic = app.gAppLogic();
    host.floor = app.gFlpLogic();
    host.users = app.gUM();
    host.dataRoot = app.gMesas();
    host.keepCommandFocus = &app.gKeepCommandFocus;
    host.keyboardTarget = [&app](QWidget* target) { app.SetKeyboardTarget(target, false); };
    host.printTicket = [&app](qint64 key, const QString& reference) {
        app.output().PrintTicket(static_cast<int>(key), reference, {}, false);
    };
    // The idle count waits while the keypad is up.
    host.askAmount = [&app](double start, const QString& title) {
        const bool paused = std::exchange(app.gModalDialogOpen, true);
        const double amount = app.gCFunctions() ? app.gCFunctions()->SetAmount(start, title) : -1.0;
        app.gModalDialogOpen = paused;
        return amount;
    };
    host.program = program;
    return host;
}

frmTableService::frmTableService(TableServiceHost host, QWidget* parent)
    : QWidget(parent ? parent : mainWindow(), kScreenWindow), m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmTableService"));
    setWindowTitle(QStringLiteral("Servicio a mesas"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();

    // Loading: the command-line focus switch is kept aside while the screen
    // is up.
    guardarFoco();
    mAcomodando = false;
    mActualizando = false;
    mMesaSel.clear();
    ConfigurarGridCuenta();
    if (m_cobro)
        m_cobro->SetDataObjects(m_host.dataRoot);
    m_abrirMesa->setlUM(m_host.users);
    LimpiarInformacionCuenta();
    if (m_host.logic)
        m_host.logic->registerScreen(this);
    qApp->installEventFilter(this);
}

frmTableService::~frmTableService()
{
    qApp->removeEventFilter(this);
}

frmTableService* frmTableService::Instance(const std::function<TableServiceHost()>& host)
{
    QPointer<frmTableService>& slot = instanceSlot();
    if (!slot)
        slot = new frmTableService(host());
    return slot;
}

frmTableService* frmTableService::existing()
{
    return instanceSlot();
}

// --- building -------------------------------------------------------------------

widgets::TouchButton* frmTableService::commandButton(const char* name, const QString& caption)
{
    widgets::TouchButton* b = namedButton(m_picUp, name, caption);
    b->setGeometry(0, vb::TwipsToPixels(60), vb::TwipsToPixels(1000), vb::TwipsToPixels(kAltoBoton));
    m_commands << b;
    return b;
}

widgets::TouchButton* frmTableService::accountButton(const char* name, const QString& caption, QWidget* parent)
{
    widgets::TouchButton* b = namedButton(parent, name, caption);
    m_accountButtons << b;
    return b;
}

void frmTableService::build()
{
    m_picUp = new QWidget(this);
    m_picUp->setObjectName(QStringLiteral("PicUp"));
    m_btnPlano = commandButton("btnPlano", QStringLiteral("Plano de mesas"));
    m_btnLista = commandButton("BtnLista", QStringLiteral("Lista de mesas"));
    widgets::TouchButton* abrir = commandButton("BtnAbrirMesa", QStringLiteral("Abrir mesa"));
    m_btnUnir = commandButton("btnUnir", QStringLiteral("Unir mesas"));
    widgets::TouchButton* dividir = commandButton("btnDividir", QStringLiteral("Dividir mesa"));
    widgets::TouchButton* arqueo = commandButton("btnArqueo", QStringLiteral("Arqueo"));
    widgets::TouchButton* corte = commandButton("btnCorte", QStringLiteral("Corte caja"));
    widgets::TouchButton* actualizar = commandButton("btnActualizar", QStringLiteral("Actualizar"));
    widgets::TouchButton* notas = commandButton("btnNotasLibres", QStringLiteral("Notas"));
    widgets::TouchButton* mas = commandButton("btnMas", QString::fromUtf8("Más..."));
    widgets::TouchButton* cerrar = commandButton("btnCloseTService", QStringLiteral("Cerrar"));
    for (widgets::TouchButton* toggle : {m_btnPlano, m_btnLista, m_btnUnir})
        toggle->setCheckBoxBehaviour(true);

    // Plan panel.
    m_picPlano = new QWidget(this);
    m_picPlano->setObjectName(QStringLiteral("picPlano"));
    m_flp = new floorplan::FlpViewer(m_picPlano);
    m_flp->setObjectName(QStringLiteral("Flp"));
    m_lblZona = new QLabel(QStringLiteral("Zonas"), m_picPlano);
    m_lblZona->setObjectName(QStringLiteral("lblZona"));
    m_lblZona->setAlignment(Qt::AlignCenter);
    m_gbZonas = new fingerkit::eBtnsGrid(m_picPlano);
    m_gbZonas->setObjectName(QStringLiteral("gbZonas"));
    m_gbZonas->setScrollStyle(fingerkit::eBtnsGrid::cVertical);
    m_gbZonas->setBehaviourStyle(fingerkit::eBtnsGrid::cOptions);
    m_gbZonas->setHeightButtons(kAltoBotonDedo);
    m_picCodigoColor = new QFrame(m_picPlano);
    m_picCodigoColor->setObjectName(QStringLiteral("picCodigoColor"));
    struct Legend
    {
        const char* text;
        quint32 color;
        bool swatchWhite;
    };
    int row = 0;
    for (const Legend& l : {Legend{"Abierta", ts::kColorLeyendaAbierta, false}, Legend{"Cerrada", ts::kColorCerrada, false},
                            Legend{"Disponible", 0x000000, true}}) {
        auto* swatch = new QFrame(m_picCodigoColor);
        const QColor c = l.swatchWhite ? QColor(Qt::white) : widgets::colorFromBgr(l.color);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
        placeTwips(swatch, 60, 60 + row * 300, 240, 240);
        auto* text = new QLabel(QString::fromUtf8(l.text), m_picCodigoColor);
        text->setObjectName(QStringLiteral("lblColor%1").arg(row));
        if (!l.swatchWhite)
            text->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
        else
            swatch->setToolTip(QStringLiteral("Color predeterminado"));
        placeTwips(text, 380, 40 + row * 300, 1400, 280);
        ++row;
    }
    m_gbExt = new fingerkit::eBtnsGrid(m_picPlano);
    m_gbExt->setObjectName(QStringLiteral("gbExt"));
    m_gbExt->setScrollStyle(fingerkit::eBtnsGrid::cHorizontal);
    m_gbExt->setBehaviourStyle(fingerkit::eBtnsGrid::cOptions);
    m_gbExt->setVisible(false);
    m_gbExt->RedimArray(1, 2);

    // List panel.
    m_picLista = new QWidget(this);
    m_picLista->setObjectName(QStringLiteral("picLista"));
    m_gbMesas = new fingerkit::eBtnsGrid(m_picLista);
    m_gbMesas->setObjectName(QStringLiteral("gbMesas"));
    m_gbMesas->setScrollStyle(fingerkit::eBtnsGrid::cVertical);
    m_gbMesas->setBehaviourStyle(fingerkit::eBtnsGrid::cOptions);
    // Each account shows its name and its total on two lines.
    m_gbMesas->setWidthButtons(1500);
    m_gbMesas->setHeightButtons(1000);
    m_picLista->hide();

    // Account panel.
    m_picOpciones = new QWidget(this);
    m_picOpciones->setObjectName(QStringLiteral("picOpciones"));
    m_lblTotal = new QLabel(m_picOpciones);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_lblCaja = new QLabel(m_picOpciones);
    m_lblCaja->setObjectName(QStringLiteral("lblCaja"));
    m_lblNTicket = new QLabel(m_picOpciones);
    m_lblNTicket->setObjectName(QStringLiteral("lblNTicket"));
    // The command bar's join and split buttons come first in the order of
    // the account buttons.
    m_accountButtons << m_btnUnir << dividir;
    m_btnDatosMesa = accountButton("btnDatosMesa", QStringLiteral("Datos de mesa"), m_picOpciones);
    widgets::TouchButton* cobrar = accountButton("BtnCobrar", QStringLiteral("Cobrar"), m_picOpciones);
    widgets::TouchButton* facturar = accountButton("btnFacturar", QStringLiteral("Facturar"), m_picOpciones);
    m_btnCerrarMesa = accountButton("BtnCerrarMesa", QStringLiteral("Impr/Cerrar"), m_picOpciones);
    widgets::TouchButton* cancelar = accountButton("BtnCancelarMesa", QStringLiteral("Cancelar"), m_picOpciones);
    widgets::TouchButton* comandar = accountButton("BtnComandar", QStringLiteral("Comandar"), m_picOpciones);
    widgets::TouchButton* reimprimir = accountButton("btnReimprimir", QStringLiteral("Reimprimir"), m_picOpciones);
    m_grid = new QTableWidget(0, 3, m_picOpciones);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrow buttons beside the grid move through its rows, so a finger
    // reaches each where the panel's room shows few: a scroll bar of its
    // own would only take the room its columns need.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const char* const arrows[2] = {"btnMoveGrid0", "btnMoveGrid1"};
    const QString arrowCaptions[2] = {QString::fromUtf8("\u25B2"), QString::fromUtf8("\u25BC")};
    for (int i = 0; i < 2; ++i) {
        m_btnMoveGrid[i] = namedButton(m_picOpciones, arrows[i], arrowCaptions[i]);
        connect(m_btnMoveGrid[i], &QAbstractButton::clicked, this, [this, i] { btnMoveGridClick(i); });
    }
    widgets::pageWith(m_grid, m_btnMoveGrid[0], m_btnMoveGrid[1]);
    // A description column made narrower or wider wraps its texts anew.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 1)
            for (int row = 0; row < m_grid->rowCount(); ++row)
                filaGrid(row);
    });
    m_modoOrdenes = m_host.program ? m_host.program->modoOrdenes() : nullptr;
    if (m_modoOrdenes) {
        m_grid->setColumnCount(5);
        m_grid->setWordWrap(true);
        const char* const names[3] = {"cmdOrdenes0", "cmdOrdenes1", "cmdOrdenes2"};
        const char* const captions[3] = {"Detalle", "Resumen", "Repetir"};
        for (int i = 0; i < 3; ++i) {
            m_cmdOrdenes[i] = accountButton(names[i], QString::fromLatin1(captions[i]), m_picOpciones);
            if (i < 2)
                m_cmdOrdenes[i]->setCheckBoxBehaviour(true);
            connect(m_cmdOrdenes[i], &QAbstractButton::clicked, this, [this, i] { cmdOrdenesClick(i); });
        }
        // A touch on a row is remembered for this table's account.
        connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
            m_grid->setProperty("Tag", mMesaSel + QStringLiteral("::") + QString::number(row + 1));
        });
    }
    m_picDTotal = new QFrame(m_picOpciones);
    m_picDTotal->setObjectName(QStringLiteral("picDTotal"));
    widgets::TouchButton* descuentos = accountButton("btnDescuentos", QStringLiteral("Descuentos"), m_picDTotal);
    widgets::TouchButton* propina = accountButton("btnPropina", QStringLiteral("Propina"), m_picDTotal);
    widgets::TouchButton* cortesia = accountButton("btnCortesia", QString::fromUtf8("Cortesía"), m_picOpciones);
    // The waiter's box (no discount or tip buttons) stands in two columns,
    // under the orders grid.
    const auto money = [this](const char* name, const char* caption, int top) {
        auto* cap = new QLabel(QString::fromUtf8(caption), m_picDTotal);
        auto* value = new QLabel(m_picDTotal);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (m_modoOrdenes) {
            const int index = (top - 30) / 300;
            const int column = index / 3;
            const int rowTop = 30 + (index % 3) * 300;
            // The first column has the longer captions, the second the total:
            // amounts of hundreds read whole in both.
            const int left = column == 0 ? 30 : 2340;
            const int captionWidth = column == 0 ? 1140 : 780;
            placeTwips(cap, left, rowTop, captionWidth, 280);
            placeTwips(value, left + captionWidth, rowTop, 1140, 280);
        } else {
            placeTwips(cap, 60, top, 1200, 280);
            placeTwips(value, 1260, top, 1300, 280);
        }
        return value;
    };
    m_lblMSub = money("lblMSub", "Subtotal:", 30);
    m_lblMDesc = money("lblMDesc", "Descuentos:", 330);
    m_lblMImpuestos = money("lblMImpuestos", "Impuestos:", 630);
    m_lblMPropina = money("lblMPropina", "Propina:", 930);
    m_lblMTotal = money("lblMTotal", "Total:", 1230);
    placeTwips(descuentos, 2620, 30, 1150, kAltoBotonDedo);
    placeTwips(propina, 2620, 60 + kAltoBotonDedo, 1150, kAltoBotonDedo);
    // Pairs of account buttons: left column and right column.
    for (widgets::TouchButton* b : {m_btnDatosMesa, cobrar, m_btnCerrarMesa, comandar})
        placeTwips(b, 0, 0, 1850, kMedidasCuenta.buttonHeight);
    for (widgets::TouchButton* b : {cortesia, facturar, cancelar, reimprimir})
        placeTwips(b, 1900, 0, 1850, kMedidasCuenta.buttonHeight);

    // Full-screen panels.
    m_picDialog = new QFrame(this);
    m_picDialog->setObjectName(QStringLiteral("picDialog"));
    m_bk = new widgets::CaptionBand(QString(), m_picDialog);
    m_bk->setObjectName(QStringLiteral("Bk"));
    m_picDialog->hide();
    buildTipControls();
    buildDiscountControls();
    m_abrirMesa = new fingerkit::ctrAbrirMesa(this);
    m_abrirMesa->setObjectName(QStringLiteral("ctrAbrirMesa"));
    m_abrirMesa->hide();
    m_cobro = new fingerkit::ctrCobro(this);
    m_cobro->setObjectName(QStringLiteral("ctrCobro"));
    m_cobro->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("Timer"));
    m_idleTimer->setInterval(1000);
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && m_host.program)
            m_host.program->TickInactividad();
    });

    // Wiring.
    connect(m_btnPlano, &QAbstractButton::clicked, this, [this] { btnPlanoClick(); });
    connect(m_btnLista, &QAbstractButton::clicked, this, [this] { MostrarLista(); });
    connect(abrir, &QAbstractButton::clicked, this, [this] { abrirMesaClick(); });
    connect(actualizar, &QAbstractButton::clicked, this, [this] { ActualizarTodo(); });
    connect(cerrar, &QAbstractButton::clicked, this, [this] { cerrarClick(); });
    connect(m_btnDatosMesa, &QAbstractButton::clicked, this, [this] { datosMesaClick(); });
    connect(comandar, &QAbstractButton::clicked, this, [this] {
        if (m_host.program)
            m_host.program->AbrirComandaMesa(*this, 0);
    });
    // The account operations belong to the program.
    for (widgets::TouchButton* b : {m_btnUnir, dividir, arqueo, corte, notas, mas, cobrar, facturar, m_btnCerrarMesa,
                                    cancelar, reimprimir, cortesia}) {
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            if (m_host.program)
                m_host.program->OperacionCuenta(*this, b->objectName());
        });
    }
    connect(descuentos, &QAbstractButton::clicked, this, [this] { AbrirPanelDescuento(); });
    connect(propina, &QAbstractButton::clicked, this, [this] { AbrirPanelPropina(); });
    connect(m_flp, &floorplan::FlpViewer::OnTableClick, this, [this](const QString& id) { onTableClick(id); });
    connect(m_flp, &floorplan::FlpViewer::OnShowZone, this, [this](const QString&) { onShowZone(); });
    connect(m_gbZonas, &fingerkit::eBtnsGrid::EachItem, this, [this](fingerkit::GridButton* b, int r) {
        b->setCaption(m_gbZonas->getItem(r, 0).toString());
        b->setTag(m_gbZonas->getItem(r, 1).toString());
    });
    connect(m_gbZonas, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* b) { onZoneClick(b); });
    connect(m_gbMesas, &fingerkit::eBtnsGrid::EachItem, this,
            [this](fingerkit::GridButton* b, int r) { onListItem(b, r); });
    connect(m_gbMesas, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* b) { onListClick(b); });
    connect(m_gbExt, &fingerkit::eBtnsGrid::EachItem, this,
            [this](fingerkit::GridButton* b, int r) { onStripItem(b, r); });
    connect(m_gbExt, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* b) { onStripClick(b); });
    connect(m_gbExt, &fingerkit::eBtnsGrid::PageChanged, this, [this] { MarcarSeleccionExt(); });
    connect(m_abrirMesa, &fingerkit::ctrAbrirMesa::OnClickOK, this, &frmTableService::onOpenOK);
    connect(m_abrirMesa, &fingerkit::ctrAbrirMesa::OnClickCancel, this, [this] { onOpenCancel(); });
    connect(m_abrirMesa, &fingerkit::ctrAbrirMesa::OnCtrlGotFocus, this, [this](QObject* control) {
        if (m_host.keyboardTarget)
            m_host.keyboardTarget(qobject_cast<QWidget*>(control));
    });
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    if (!cobra())
        quitarCobro();
    resize(vb::TwipsToPixels(12000), vb::TwipsToPixels(9000));
    AcomodarVentana(12000, 9000);
}

bool frmTableService::cobra() const
{
    return !m_host.program || m_host.program->cobra();
}

void frmTableService::quitarCobro()
{
    // The commands of charging, invoicing, discounts, tips, cash count and
    // cut go, with the payment control; the account's amounts stay.
    for (const char* name : {"BtnCobrar", "btnFacturar", "btnDescuentos", "btnPropina", "btnArqueo", "btnCorte"}) {
        auto* b = findChild<widgets::TouchButton*>(QString::fromLatin1(name));
        if (!b)
            continue;
        m_commands.removeAll(b);
        m_accountButtons.removeAll(b);
        delete b;
    }
    delete m_cobro;
    m_cobro = nullptr;
}

namespace {

// A frame of the dialog panel, hidden until an operation shows it.
QFrame* panelFrame(QWidget* panel, const char* name, double width, double height)
{
    auto* frame = new QFrame(panel);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Box);
    placeTwips(frame, 0, 0, width, height);
    frame->hide();
    return frame;
}

// A right-aligned amount label of a frame.
QLabel* amountLabel(QWidget* frame, const char* name, double left, double top, double width)
{
    auto* label = new QLabel(frame);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(label, left, top, width, 300);
    return label;
}

} // namespace

// The tip frame of the dialog panel: the amounts before and after taxes,
// a percentage that works out the tip on each, the amount typed by the
// user, each handed to the tip operation by its button, and two buttons
// that empty a box.
void frmTableService::buildTipControls()
{
    // Rows 900 twips apart hold a box and its button of 750 twips, so no
    // touch target covers another and every caption reads whole.
    m_eRP = panelFrame(m_picDialog, "eRP", 8000, 5600);
    const auto caption = [this](const QString& text, double top) {
        auto* label = new QLabel(text, m_eRP);
        placeTwips(label, 300, top, 2400, 300);
    };
    caption(QStringLiteral("Antes de impuestos:"), 150);
    m_lblTAntesI = amountLabel(m_eRP, "lblTAntesI", 2700, 150, 1500);
    caption(QString::fromUtf8("Después de impuestos:"), 500);
    m_lblTDespuesI = amountLabel(m_eRP, "lblTDespuesI", 2700, 500, 1500);
    const double rows[] = {1000, 1900, 2800, 3700};
    const auto box = [this](const char* name, double top) {
        auto* edit = new QLineEdit(m_eRP);
        edit->setObjectName(QString::fromLatin1(name));
        placeTwips(edit, 300, top, 1500, 750);
        return edit;
    };
    m_txtPProp = box("txtPProp", rows[0]);
    m_txtProp1 = box("txtProp1", rows[1]);
    m_txtProp2 = box("txtProp2", rows[2]);
    m_txtIPropina = box("txtIPropina", rows[3]);
    const auto button = [this](const char* name, const QString& caption, double left, double top, double width) {
        widgets::TouchButton* b = namedButton(m_eRP, name, caption);
        placeTwips(b, left, top, width, 750);
        return b;
    };
    connect(button("btnPAI", QStringLiteral("% Antes de impuestos"), 1950, rows[1], 4000), &QAbstractButton::clicked,
            this, [this] { propina(m_txtProp1); });
    connect(button("btnPDI", QString::fromUtf8("% Después de impuestos"), 1950, rows[2], 4000),
            &QAbstractButton::clicked, this, [this] { propina(m_txtProp2); });
    connect(button("KewlButtons1", QStringLiteral("Establecer este importe de propina"), 1950, rows[3], 4000),
            &QAbstractButton::clicked, this, [this] { propina(m_txtIPropina); });
    connect(button("KewlButtons2", QStringLiteral("<- 0%"), 1950, rows[0], 1500), &QAbstractButton::clicked, this, [this] {
        m_txtPProp->clear();
        m_txtPProp->setFocus();
    });
    connect(button("KewlButtons3", QStringLiteral("= $ 0"), 6100, rows[3], 1600), &QAbstractButton::clicked, this, [this] {
        m_txtIPropina->clear();
        m_txtIPropina->setFocus();
    });
    connect(button("btnPropCancel", QStringLiteral("Cancelar"), 5700, 4700, 2000), &QAbstractButton::clicked, this,
            [this] { cancelarPanel(); });
    connect(m_txtPProp, &QLineEdit::textChanged, this, [this] { txtPPropChange(); });
}

// The global-discount frame: the account's amounts, the discount as a
// percentage or as an amount (each works the other out) and the total left.
void frmTableService::buildDiscountControls()
{
    // The two boxes are a finger high; each caption is centred on its box.
    m_eRDesc = panelFrame(m_picDialog, "eRDesc", 5000, 4500);
    const auto row = [this](const QString& caption, double top) {
        auto* label = new QLabel(caption, m_eRDesc);
        placeTwips(label, 300, top, 2000, 300);
    };
    const auto value = [this](const char* name, double top) { return amountLabel(m_eRDesc, name, 2400, top, 2200); };
    const auto box = [this](const char* name, double top) {
        auto* edit = new QLineEdit(m_eRDesc);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight);
        placeTwips(edit, 2400, top - 225, 2200, 750);
        return edit;
    };
    const struct
    {
        const char* caption;
        double top;
    } rows[] = {{"Subtotal:", 150}, {"Impuestos:", 500}, {"Total:", 850}, {"% Descuento:", 1475},
                {"Descuento:", 2325}, {"Total con descuento:", 3000}};
    for (const auto& r : rows)
        row(QString::fromUtf8(r.caption), r.top);
    m_lblDescSub1 = value("lblDescSub1", 150);
    m_lblDescI = value("lblDescI", 500);
    m_lblDescT1 = value("lblDescT1", 850);
    m_txtP1 = box("txtP1", 1475);
    m_txtD1 = box("txtD1", 2325);
    m_lblDescT2 = value("lblDescT2", 3000);
    widgets::TouchButton* ok = namedButton(m_eRDesc, "btnDescOK", QStringLiteral("Aceptar"));
    placeTwips(ok, 300, 3550, 2000, 750);
    widgets::TouchButton* cancel = namedButton(m_eRDesc, "btnDescCancel", QStringLiteral("Cancelar"));
    placeTwips(cancel, 2600, 3550, 2000, 750);
    connect(ok, &QAbstractButton::clicked, this, [this] { btnDescOKClick(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { cancelarPanel(); });
    connect(m_txtP1, &QLineEdit::textChanged, this, [this] { txtP1Change(); });
    connect(m_txtD1, &QLineEdit::textChanged, this, [this] { txtD1Change(); });
}

void frmTableService::propina(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    QString error;
    const std::optional<Currency> amount =
        text.isEmpty() ? std::optional<Currency>(Currency()) : core::typedAmount(text, &error);
    if (!amount) {
        ui::msgBox(this, error, ui::Icon::Information);
        box->setFocus();
        return;
    }
    if (m_host.program)
        m_host.program->AgregarPropinaCuenta(*this, *amount);
}

// --- discounts and tips ------------------------------------------------------------------

namespace {

const QString kHintCortesia =
    QString::fromUtf8("Valor incorrecto. Realice el cobro por cortesía si desea un importe total de cero.");

} // namespace

void frmTableService::MostrarPanelDialogo()
{
    m_picDialog->show();
    m_picDialog->raise();
    mCierreBloqueado = true;
}

void frmTableService::centrarEnDialogo(QWidget* frame)
{
    frame->move((m_picDialog->width() - frame->width()) / 2, (m_picDialog->height() - frame->height()) / 2);
}

Currency frmTableService::montoDePorcentaje(Currency base, double percentage) const
{
    rulecore::cActions* rules = m_host.logic ? m_host.logic->TlvnBLogic() : nullptr;
    if (!rules)
        return {};
    const int method = m_host.logic->Settings.gPercentMethod;
    return Currency::fromDouble(rules->lbFunctions()->AmountConversionA(method, base.toDouble(), percentage))
        .round(m_host.logic->Settings.gMoneyDecimals);
}

void frmTableService::AbrirPanelDescuento()
{
    mLlenandoPanel = true;
    const qint64 key = ObtenerCuentaSeleccionada(true);
    if (key < 1 || !m_host.logic || !granted("QJ1-20-11-011") || !m_host.logic->BloquearVenta(key)) {
        mLlenandoPanel = false;
        return;
    }
    rulecore::cActions* rules = m_host.logic->TlvnBLogic();
    const double before = rules->ObtenerPorcDescuentoGlobal(key);
    const auto stop = [this, key] {
        m_host.logic->DesbloquearVenta(key);
        mLlenandoPanel = false;
    };
    if (before < 0) {
        if (ui::msgBox(this,
                       QStringLiteral("Error(") + rules->LastErrDescrip
                           + QStringLiteral("). No se pudo confirmar descuentos anteriores.\r\n")
                           + QString::fromUtf8("¿Desea continuar y aplicar un nuevo descuento?"),
                       ui::Icon::Warning, ui::Buttons::YesNo)
            == ui::Answer::No)
            return stop();
    } else if (before > 0) {
        if (ui::msgBox(this,
                       QString::fromUtf8("Ya existen un descuento aplicado.¿Desea continuar y cancelar el descuento "
                                         "actual?"),
                       ui::Icon::Question, ui::Buttons::YesNo)
            == ui::Answer::No)
            return stop();
        if (!rules->QuitarUltimoDescuentoGlobal(key, true)) {
            ui::msgBox(this, QString::fromUtf8("Error al quitar último descuento global."), ui::Icon::Warning);
            return stop();
        }
        ActualizarTodo();
    }
    mVentaPanel = key;
    centrarEnDialogo(m_eRDesc);
    m_lblDescSub1->setText(m_lblMSub->text());
    m_lblDescI->setText(m_lblMImpuestos->text());
    mTotalDescuento = Currency::fromVariant(CampoCuentaSel(ts::ColTotal)).round(m_host.logic->Settings.gMoneyDecimals);
    m_lblDescT1->setText(dinero(QVariant::fromValue(mTotalDescuento)));
    m_lblDescT2->setText(m_lblDescT1->text());
    m_txtP1->setText(QStringLiteral("0"));
    m_txtD1->setText(dinero(0));
    mLlenandoPanel = false;
    m_eRP->hide();
    MostrarPanelDialogo();
    m_eRDesc->show();
}

void frmTableService::txtP1Change()
{
    if (mLlenandoPanel)
        return;
    // While it is being typed a text may not read yet ("," alone): nothing
    // follows from it until it does; accepting names what does not read.
    const core::TypedNumber typed = core::readTypedNumber(m_txtP1->text());
    if (!typed.ok() && !typed.empty)
        return;
    const double p = typed.ok() ? typed.toDouble() : 0.0;
    if (p < 0 || p > 100) {
        ui::msgBox(this, QStringLiteral("Valor incorrecto."), ui::Icon::Information);
        m_txtP1->setText(QStringLiteral("0"));
        return;
    }
    if (p == 100) {
        ui::msgBox(this, kHintCortesia, ui::Icon::Information);
        m_txtP1->setText(QStringLiteral("0"));
        return;
    }
    mLlenandoPanel = true;
    const Currency discount = montoDePorcentaje(mTotalDescuento, p);
    m_txtD1->setText(dinero(QVariant::fromValue(discount)));
    m_lblDescT2->setText(dinero(QVariant::fromValue(mTotalDescuento - discount)));
    mLlenandoPanel = false;
}

void frmTableService::txtD1Change()
{
    if (mLlenandoPanel)
        return;
    const core::TypedNumber typed = core::readTypedNumber(m_txtD1->text());
    if (!typed.ok() && !typed.empty)
        return;
    const Currency d = typed.ok() ? typed.toCurrency().value_or(Currency()) : Currency();
    if (d > mTotalDescuento) {
        ui::msgBox(this, QStringLiteral("El descuento no pude ser mayor al total."), ui::Icon::Information);
        m_txtD1->setText(QStringLiteral("0"));
        return;
    }
    if (d == mTotalDescuento) {
        ui::msgBox(this, kHintCortesia, ui::Icon::Information);
        m_txtD1->setText(QStringLiteral("0"));
        return;
    }
    mLlenandoPanel = true;
    rulecore::cActions* rules = m_host.logic ? m_host.logic->TlvnBLogic() : nullptr;
    const double rest = rules ? rules->lbFunctions()->AmountConversionB(m_host.logic->Settings.gPercentMethod,
                                                                        mTotalDescuento.toDouble(), d.toDouble())
                              : 100.0;
    // The percentage to four decimals, as plain text.
    m_txtP1->setText(vb::Format(std::round((100.0 - rest) * 10000.0) / 10000.0, QString()));
    m_lblDescT2->setText(dinero(QVariant::fromValue(mTotalDescuento - d)));
    mLlenandoPanel = false;
}

void frmTableService::btnDescOKClick()
{
    QString error;
    const std::optional<double> typed = core::typedDouble(m_txtP1->text(), &error);
    if (!typed && !m_txtP1->text().trimmed().isEmpty()) {
        ui::msgBox(this, error, ui::Icon::Information);
        m_txtP1->setFocus();
        return;
    }
    const double p = typed.value_or(0.0);
    if (p <= 0) {
        ui::msgBox(this, QStringLiteral("Indique un porcentaje de descuento."), ui::Icon::Information);
        m_txtP1->setFocus();
        return;
    }
    // The account the frame was opened for and locked.
    const qint64 key = mVentaPanel;
    if (key < 1 || !m_host.logic)
        return;
    rulecore::cActions* rules = m_host.logic->TlvnBLogic();
    if (rules->DistribuirDescuentosEnVenta(key, p, true)) {
        ActualizarTodo();
        CerrarPanelDialogo();
    } else {
        ui::msgBox(this, QStringLiteral("Error al aplicar descuento. ") + rules->LastErrDescrip, ui::Icon::Warning);
    }
    m_host.logic->DesbloquearVenta(key);
}

void frmTableService::cancelarPanel()
{
    const qint64 key = std::exchange(mVentaPanel, 0);
    if (key >= 1 && m_host.logic)
        m_host.logic->DesbloquearVenta(key);
    CerrarPanelDialogo();
}

void frmTableService::AbrirPanelPropina()
{
    const qint64 key = ObtenerCuentaSeleccionada(true);
    if (key < 1 || !m_host.logic || !granted("QJ1-20-11-012"))
        return;
    if (m_host.program && m_host.program->FacturaImpideCambios(key))
        return;
    if (!m_host.logic->BloquearVenta(key))
        return;
    mVentaPanel = key;
    centrarEnDialogo(m_eRP);
    const int decimals = m_host.logic->Settings.gMoneyDecimals;
    mAntesImpuestos = (Currency::fromVariant(CampoCuentaSel(ts::ColSubtotal))
                       - Currency::fromVariant(CampoCuentaSel(ts::ColDescuento1))
                       - Currency::fromVariant(CampoCuentaSel(ts::ColDescuento2)))
                          .round(decimals);
    mDespuesImpuestos = Currency::fromVariant(CampoCuentaSel(ts::ColTotal)).round(decimals);
    m_lblTAntesI->setText(dinero(QVariant::fromValue(mAntesImpuestos)));
    m_lblTDespuesI->setText(dinero(QVariant::fromValue(mDespuesImpuestos)));
    m_txtPProp->setText(QString());
    m_txtProp1->setText(dinero(0));
    m_txtProp2->setText(dinero(0));
    m_txtIPropina->setText(m_lblMPropina->text().remove(QLatin1Char('$')).remove(QLatin1Char(',')).trimmed());
    m_eRDesc->hide();
    MostrarPanelDialogo();
    m_eRP->show();
}

void frmTableService::txtPPropChange()
{
    const core::TypedNumber typed = core::readTypedNumber(m_txtPProp->text());
    if (!typed.ok() && !typed.empty)
        return;
    const double p = typed.ok() ? typed.toDouble() : 0.0;
    if (p < 0 || p > 100) {
        ui::msgBox(this, QStringLiteral("Valor incorrecto."), ui::Icon::Information);
        m_txtPProp->setText(QStringLiteral("0"));
        return;
    }
    const int decimals = m_host.logic ? m_host.logic->Settings.gMoneyDecimals : 2;
    m_txtProp1->setText(montoDePorcentaje(mAntesImpuestos, p).toString(decimals));
    m_txtProp2->setText(montoDePorcentaje(mDespuesImpuestos, p).toString(decimals));
}

bool frmTableService::esCajaImporte(QObject* watched) const
{
    return watched && (watched == m_txtP1 || watched == m_txtD1 || watched == m_txtPProp || watched == m_txtIPropina);
}

// --- helpers ---------------------------------------------------------------------------

qint64 frmTableService::centre() const
{
    return m_host.logic ? m_host.logic->sale.centre : 0;
}

bool frmTableService::listaPulsada() const
{
    return m_btnLista->Value();
}

bool frmTableService::planoPulsado() const
{
    return m_btnPlano->Value();
}

void frmTableService::guardarFoco()
{
    // Only a switch that is on is kept: activations and refreshes come while
    // the screen holds it off, and must not overwrite the value it keeps.
    if (!m_host.keepCommandFocus || !*m_host.keepCommandFocus)
        return;
    mFocoGuardado = true;
    *m_host.keepCommandFocus = false;
}

void frmTableService::devolverFoco()
{
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = mFocoGuardado;
}

QString frmTableService::dinero(const QVariant& amount) const
{
    const int decimals = m_host.logic ? m_host.logic->Settings.gMoneyDecimals : 2;
    const QString mask = m_host.logic ? m_host.logic->Settings.gMoneyFormat : QString();
    const Currency value = Currency::fromVariant(amount).round(decimals);
    return vb::Format(QVariant::fromValue(value), mask);
}

QVariant frmTableService::statusEnVivo(qint64 saleKey) const
{
    rulecore::cActions* rules = m_host.logic ? m_host.logic->TlvnBLogic() : nullptr;
    if (!rules)
        return {};
    const qint64 status = rules->StatusAdministrativo(saleKey);
    return status > 0 ? QVariant(status) : QVariant();
}

bool frmTableService::granted(const char* right) const
{
    auto* users = qobject_cast<gatekeep::UserManager*>(m_host.users);
    return users && users->CheckItem(QString::fromLatin1(right), true, true);
}

// --- public members --------------------------------------------------------------------

void frmTableService::UbicarZona()
{
    if (mPaginaZona != 0)
        m_gbZonas->GoToPage(mPaginaZona);
}

int frmTableService::ZonasCount() const
{
    return mZonas ? mZonas->Count() : 0;
}

bool frmTableService::MostrarPlano()
{
    m_btnPlano->setValue(true);
    m_btnLista->setValue(false);
    m_picPlano->show();
    m_picLista->hide();
    if (!mZonas) {
        std::unique_ptr<floorlogic::cZonas> loaded = m_host.floor ? m_host.floor->LoadFromDB(cnn()) : nullptr;
        if (!loaded) {
            ui::msgBox(this, QStringLiteral("Error al cargar zonas."), ui::Icon::Warning);
            return false;
        }
        mZonas = std::move(loaded);
        LlenarZonas();
    }
    m_gbZonas->ClickByTag(mZonaActual < 1 ? QStringLiteral("1") : QString::number(mZonaActual));
    if (!mMesaSel.isEmpty()) {
        const qint64 key = m_flp->GetHelpContextID(mMesaSel);
        if (key < 1) {
            if (fingerkit::GridButton* b = BotonExtPorMesa(mMesaSel))
                m_gbExt->ClickByTag(b->tagText());
        } else {
            if (!AN::sameName(m_flp->GetSelIDMesa(), mMesaSel))
                seleccionarEnPlano(mMesaSel);
            MostrarInformacionCuenta(key);
        }
    }
    return true;
}

void frmTableService::MostrarLista()
{
    m_btnLista->setValue(true);
    m_btnPlano->setValue(false);
    m_picLista->show();
    m_picPlano->hide();
    CargarListaCuentas();
    if (!mMesaSel.isEmpty())
        seleccionarEnLista(mMesaSel);
}

void frmTableService::ActualizarTodo()
{
    guardarFoco();
    const bool before = mActualizando;
    mActualizando = true;
    UbicarZona();
    if (listaPulsada())
        MostrarLista();
    else
        MostrarPlano();
    mActualizando = before;
    // The panel follows what the refresh found: the selected account as it
    // is now (on the plan, the strip or the list), or nothing when the
    // selection holds no open account any more (a table just split, an
    // account closed at another terminal).
    ActualizarDVenta();
}

// --- selected account -----------------------------------------------------------------

QVariant frmTableService::CampoCuentaSel(qint64 code)
{
    if (listaPulsada()) {
        fingerkit::GridButton* b = m_gbMesas->GetChecked();
        if (!b)
            return {};
        if (code == ts::ColStatus)
            return statusEnVivo(keyOf(b->Tag()));
        const QVariant v = m_gbMesas->getItem(b->HelpContextID(), static_cast<int>(code));
        return vb::IsNull(v) ? QVariant() : v;
    }
    // A field of no account is empty: the caller that needs an account
    // asked for the selection first and told the user once.
    const qint64 key = ObtenerCuentaSeleccionada(false);
    if (key < 1)
        return {};
    if (code == ts::ColStatus)
        return statusEnVivo(key);
    const QVariant v = CampoCuenta(key, ts::NombreColumnaCuenta(code));
    return vb::IsNull(v) ? QVariant() : v;
}

void frmTableService::guardarCuentas(db::Recordset rows)
{
    // Each account's row by its key, once per load: a plan of many tables
    // looks every one up.
    mFilaCuenta.clear();
    const QList<QVariantList> all = rows.GetRows();
    for (const QVariantList& row : all)
        if (!row.isEmpty())
            mFilaCuenta.insert(keyOf(row.first()), row);
    mCuentas = std::move(rows);
}

QVariant frmTableService::CampoCuenta(qint64 saleKey, const QString& column) const
{
    if (!mCuentas || column.isEmpty())
        return {};
    const int index = mCuentas->FieldIndex(column);
    if (index < 0)
        return {};
    const auto row = mFilaCuenta.constFind(saleKey);
    return row == mFilaCuenta.cend() ? QVariant() : row->value(index);
}

void frmTableService::ReimprimirTicketCuenta(qint64 saleKey)
{
    QString reference;
    if (listaPulsada()) {
        if (fingerkit::GridButton* b = m_gbMesas->GetChecked())
            reference = m_gbMesas->getItem(b->HelpContextID(), ts::ColReferencia).toString();
    } else {
        reference = CampoCuenta(saleKey, QStringLiteral("Referencia")).toString();
    }
    if (m_host.printTicket)
        m_host.printTicket(saleKey, reference);
}

void frmTableService::CerrarPanelDialogo()
{
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
    m_picDialog->hide();
    if (m_cobro)
        m_cobro->hide();
    mCierreBloqueado = false;
    mVentaPanel = 0;
}

void frmTableService::MostrarCobro()
{
    if (!m_cobro)
        return;
    guardarFoco();
    m_cobro->show();
    m_cobro->raise();
    mCierreBloqueado = true;
}

void frmTableService::DespuesDeCobrar()
{
    mMesaSel.clear();
    if (planoPulsado())
        m_flp->AnythingSelected();
    LimpiarInformacionCuenta();
    CerrarPanelDialogo();
    ActualizarTodo();
}

qint64 frmTableService::ObtenerCuentaSeleccionada(bool showMessages)
{
    qint64 key = 0;
    if (listaPulsada()) {
        fingerkit::GridButton* b = m_gbMesas->GetChecked();
        if (!b) {
            if (showMessages)
                ui::msgBox(this, kSeleccioneMesa, ui::Icon::Information);
            return 0;
        }
        key = keyOf(b->Tag());
    } else {
        key = mMesaSel.isEmpty() ? 0 : m_flp->GetHelpContextID(mMesaSel);
        if (key < 1) {
            fingerkit::GridButton* b = mMesaSel.isEmpty() ? nullptr : BotonExtPorMesa(mMesaSel);
            if (b) {
                key = keyOf(b->Tag());
            } else if (mMesaSel.isEmpty() || !m_flp->GetMesa(mMesaSel)) {
                if (showMessages)
                    ui::msgBox(this, kSeleccioneMesa, ui::Icon::Information);
                return 0;
            }
            // A table of the plan is selected but holds no open account:
            // that is what the user is told.
        }
    }
    if (key < 1) {
        if (showMessages)
            ui::msgBox(this, kMesaNoAbierta, ui::Icon::Warning);
        return 0;
    }
    return key;
}

qint64 frmTableService::CuentaParaComandar(qint64 saleKey, qint64& waiter)
{
    waiter = 0;
    if (saleKey <= 0) {
        saleKey = ObtenerCuentaSeleccionada(true);
        if (saleKey < 1)
            return 0;
    }
    const QVariant status = CampoCuentaSel(ts::ColStatus);
    const qint64 accountWaiter = keyOf(CampoCuentaSel(ts::ColMesero));
    if (status.toLongLong() == 2) {
        ui::msgBox(this,
                   QStringLiteral("No se puede continuar porque la mesa se encuentra cerrada. Abra la mesa e intentelo "
                                  "de nuevo."),
                   ui::Icon::Warning);
        return 0;
    }
    if (!status.isValid() || status.toLongLong() != 1) {
        ui::msgBox(this,
                   QString::fromUtf8("No se pude continuar porque la mesa actual no se encuentra disponible, está "
                                     "cerrada o ha ocurrido un error de acceso."),
                   ui::Icon::Warning);
        return 0;
    }
    if (accountWaiter < 1) {
        ui::msgBox(this, QStringLiteral("No se pudo obtener el mesero asignado a la mesa seleccionada."),
                   ui::Icon::Warning);
        return 0;
    }
    waiter = accountWaiter;
    return saleKey;
}

QDateTime frmTableService::cortesiaFecha() const
{
    // The waiter terminal's courtesy closes on today's date, without a time.
    return cobra() ? QDateTime::currentDateTime() : QDateTime(QDate::currentDate(), QTime());
}

void frmTableService::Cortesia(bool wholeCourtesy, const std::function<bool()>& permission)
{
    const qint64 key = ObtenerCuentaSeleccionada(true);
    cAppLogic* logic = m_host.logic;
    if (key < 1 || !logic || !cnn() || !granted("QJ1-20-11-011"))
        return;
    if (logic->CheckExistingInvoice(key, true, true, true, true))
        return;
    if (permission && !permission())
        return;
    if (!logic->BloquearVenta(key))
        return;
    dlgCortesia dialog(*logic, wholeCourtesy, this);
    dialog.LoadData(key);
    ui::runDialog(dialog);
    if (!dialog.OKButton || !dialog.WithChanges) {
        logic->DesbloquearVenta(key);
        return;
    }
    // Everything the user chose is known: the writing runs in one
    // transaction and nothing is shown until it has ended. A courtesy charge
    // that needs a supervisor's authorisation ends the first try; the
    // supervisor is asked with nothing open and the work is done again.
    QString failure;
    QString cause;
    bool charged = false;
    bool authorised = false;
    for (;;) {
        bool needsAuthorisation = false;
        {
            db::Transaction work(*cnn());
            if (!work.ok()) {
                failure = QStringLiteral("Error el proceso no pudo concluirse.");
            } else if (!dialog.Update()) {
                cause = dialog.UpdateError;
                failure = QStringLiteral("Error el proceso no pudo concluirse.");
            } else {
                const Currency total = logic->GetSaleTotal(key);
                if (total < Currency()) {
                    // The total could not be read: nothing is charged on a guess.
                    failure = QStringLiteral("Error el proceso no pudo concluirse.");
                } else if (total < Currency::fromDouble(0.1)) {
                    // The courtesies leave nothing to pay: the account is
                    // charged as a courtesy inside this transaction; its
                    // documents wait for the commit.
                    if (!authorised && !logic->CourtesyRight(false)) {
                        needsAuthorisation = true;
                    } else {
                        const QString reference = logic->objects().LBEfectivo->Funciones()->NewReference();
                        if (logic->PayCourtesyInTransaction(key, total, QString::fromUtf8("Descuentos por cortesía"),
                                                            reference, cortesiaFecha(), authorised)) {
                            charged = true;
                        } else {
                            cause = logic->LastErrDescrip;
                            failure = QStringLiteral("Error al procesar documento.");
                        }
                    }
                }
                if (failure.isEmpty() && !needsAuthorisation && !work.commit()) {
                    charged = false;
                    failure = QStringLiteral("Error el proceso no pudo concluirse.");
                }
            }
            // Leaving the block without a commit rolls everything back.
        }
        if (!needsAuthorisation)
            break;
        if (!logic->CourtesyRight(true)) {
            // Refused (and said so): the courtesies went back with the try.
            logic->DesbloquearVenta(key);
            return;
        }
        authorised = true;
    }
    if (charged)
        logic->TlvnBLogic()->UnLockSale(key);
    else
        logic->DesbloquearVenta(key);
    if (!failure.isEmpty()) {
        if (!cause.isEmpty())
            ui::msgBox(this, cause, ui::Icon::Warning);
        ui::msgBox(this, failure, ui::Icon::Warning);
        return;
    }
    if (charged)
        DespuesDeCobrar();
    else
        ActualizarTodo();
}

bool frmTableService::CargarListaCuentas()
{
    // A screen that never charges lists the accounts by table; its list
    // view may show one waiter's accounts only.
    const qint64 waiter = listaPulsada() && m_host.program ? m_host.program->meseroDeLista() : 0;
    std::optional<db::Recordset> rows = ts::cargarCuentas(cnn(), centre(), waiter, !cobra());
    if (!rows) {
        ui::msgBox(this, QStringLiteral("Error al cargar lista de mesas."), ui::Icon::Warning);
        return false;
    }
    if (listaPulsada()) {
        rows->MoveFirst();
        m_gbMesas->SetDataSource(*rows);
        if (m_gbMesas->Rows() == 0)
            m_gbMesas->ClearAll();
    } else {
        guardarCuentas(std::move(*rows));
    }
    return true;
}

// --- account panel -----------------------------------------------------------------------

void frmTableService::ConfigurarGridCuenta()
{
    if (m_modoOrdenes) {
        ConfigurarGridOrdenes();
        return;
    }
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Cant"), QString::fromUtf8("Descripción"), QStringLiteral("Importe")});
    m_grid->setColumnWidth(0, vb::TwipsToPixels(600));
    m_grid->setColumnWidth(1, vb::TwipsToPixels(1850));
    m_grid->setColumnWidth(2, vb::TwipsToPixels(1200));
    widgets::keepColumnsInView(m_grid, 1);
}

void frmTableService::HabilitarBotonesCuenta(bool enabled)
{
    for (widgets::TouchButton* b : std::as_const(m_accountButtons))
        b->setEnabled(enabled);
}

void frmTableService::LimpiarInformacionCuenta()
{
    HabilitarBotonesCuenta(false);
    m_grid->clearContents();
    m_grid->setRowCount(1);
    m_grid->setRowHeight(0, widgets::kTouchSize + m_grid->showGrid());
    m_btnDatosMesa->setCaption(QStringLiteral("Datos de mesa"));
    m_btnCerrarMesa->setCaption(QStringLiteral("Impr/Cerrar"));
    const QString zero = dinero(0);
    m_lblTotal->setText(QStringLiteral("Total: ") + zero + QStringLiteral(" "));
    m_lblCaja->setText(QStringLiteral("Caja: --- "));
    m_lblNTicket->setText(QStringLiteral("Ticket: --- "));
    for (QLabel* l : {m_lblMSub, m_lblMDesc, m_lblMImpuestos, m_lblMPropina, m_lblMTotal})
        l->setText(zero);
}

void frmTableService::CargarDMesa(qint64& saleKey)
{
    HabilitarBotonesCuenta(true);
    const Currency total =
        Currency::fromVariant(CampoCuentaSel(ts::ColTotal)) + Currency::fromVariant(CampoCuentaSel(ts::ColPropina));
    m_lblTotal->setText(QStringLiteral(" Total: ") + dinero(QVariant::fromValue(total)) + QStringLiteral(" "));
    const qint64 cut = m_host.logic && m_host.logic->objects().LBEfectivo
                           ? m_host.logic->objects().LBEfectivo->currentCutKey()
                           : 0;
    const QString line = m_host.program ? m_host.program->textoCuenta() : QString();
    m_lblCaja->setText(line.isEmpty() ? QStringLiteral(" Caja:") + ts::textoCajaDeCorte(cnn(), cut) : line);
    m_lblNTicket->setText(QStringLiteral("Ticket:") + CampoCuentaSel(ts::ColReferencia).toString() +
                          QStringLiteral("  "));
    if (m_modoOrdenes) {
        // Nothing of the account shown before stays behind.
        m_grid->setUpdatesEnabled(false);
        m_grid->clearContents();
        m_grid->setRowCount(1);
        filaGrid(0);
        if (*m_modoOrdenes)
            CargarDOrden(saleKey);
        else
            cargarLineasVenta(saleKey);
        marcarVista();
        m_grid->setUpdatesEnabled(true);
        m_grid->viewport()->update();
        RestaurarFilaGrid();
    } else {
        m_grid->clearContents();
        m_grid->setRowCount(1);
        m_grid->setRowHeight(0, widgets::kTouchSize + m_grid->showGrid());
        cargarLineasVenta(saleKey);
    }
    const Currency discounts = Currency::fromVariant(CampoCuentaSel(ts::ColDescuento1)) +
                               Currency::fromVariant(CampoCuentaSel(ts::ColDescuento2));
    m_lblMSub->setText(dinero(CampoCuentaSel(ts::ColSubtotal)));
    m_lblMDesc->setText(dinero(QVariant::fromValue(discounts)));
    m_lblMImpuestos->setText(dinero(CampoCuentaSel(ts::ColImpuestos)));
    m_lblMPropina->setText(dinero(CampoCuentaSel(ts::ColPropina)));
    m_lblMTotal->setText(dinero(QVariant::fromValue(total)));
    m_btnDatosMesa->setCaption(ts::textoDatosMesa(CampoCuentaSel(ts::ColMesa).toString()));
}

// --- the account grid ------------------------------------------------------------------

void frmTableService::filaGrid(int row)
{
    // The description's every line, its own and those its column's width
    // wraps it into, a line high; the row a finger high at least, beside
    // the line between rows: a row of a finger per text line would leave a
    // short panel's grid no row it shows whole.
    const QTableWidgetItem* cell = m_grid->item(row, 1);
    const QString text = cell ? cell->text() : QString();
    const QFontMetrics metrics = m_grid->fontMetrics();
    const int room = std::max(1, m_grid->columnWidth(1) - widgets::cellTextMargin(m_grid));
    const int high = text.isEmpty()
                         ? metrics.lineSpacing()
                         : metrics.boundingRect(QRect(0, 0, room, 1000000), Qt::TextWordWrap, text).height();
    m_grid->setRowHeight(row, std::max(widgets::kTouchSize, high + 6) + m_grid->showGrid());
}

void frmTableService::cargarLineasVenta(qint64 saleKey)
{
    std::optional<db::Recordset> lines = ts::lineasDeCuenta(cnn(), saleKey);
    if (!lines) {
        ui::msgBox(this, QStringLiteral("Error al obtener productos de la venta %1").arg(saleKey), ui::Icon::Warning);
        return;
    }
    int row = 0;
    for (lines->MoveFirst(); !lines->eof(); lines->MoveNext()) {
        m_grid->setRowCount(row + 1);
        const auto cell = [this, row](int col, const QString& text, bool right) {
            auto* item = new QTableWidgetItem(text);
            if (right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, col, item);
        };
        cell(0, vb::Format(lines->value(QStringLiteral("Cantidad")), QString()), true);
        cell(1, lines->value(QStringLiteral("Descripcion")).toString(), false);
        cell(2, dinero(lines->value(QStringLiteral("Importe"))), true);
        if (m_modoOrdenes) {
            cell(3, lines->value(QStringLiteral("PKDVenta")).toString(), false);
            cell(4, QStringLiteral("DVENTA"), false);
        }
        filaGrid(row);
        ++row;
    }
}

void frmTableService::ConfigurarGridOrdenes()
{
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Cant"), QString::fromUtf8("Descripción"),
                                       QStringLiteral("Importe"), QStringLiteral("cve"), QStringLiteral("tip")});
    // Wide enough for its header.
    m_grid->setColumnWidth(0, vb::TwipsToPixels(600));
    m_grid->setColumnWidth(1, vb::TwipsToPixels(2230));
    m_grid->setColumnWidth(
        2, std::max(vb::TwipsToPixels(1000),
                    m_grid->fontMetrics().horizontalAdvance(QString::fromLatin1(kImporteMasAncho)) + 12));
    // The line's key and kind are the program's, never shown.
    m_grid->setColumnHidden(3, true);
    m_grid->setColumnHidden(4, true);
    widgets::keepColumnsInView(m_grid, 1);
}

void frmTableService::CargarDOrden(qint64 saleKey)
{
    std::optional<db::Recordset> rows = ts::ordenesDeCuenta(cnn(), saleKey);
    if (!rows) {
        ui::msgBox(this, QStringLiteral("Error al obtener detalles de orden en venta con clave %1").arg(saleKey),
                   ui::Icon::Warning);
        return;
    }
    // The extras of the whole account, read once.
    int failed = 0;
    const QHash<qint64, QString> extras = ts::adicionalesDeCuenta(cnn(), saleKey, &failed);
    if (failed == 2)
        ui::msgBox(this, QStringLiteral("Error al obtener adicionales en Adicionales2 de la venta %1").arg(saleKey),
                   ui::Icon::Warning);
    else if (failed == 1)
        ui::msgBox(this, QStringLiteral("Error al obtener adicionales en DOrden de la venta %1").arg(saleKey),
                   ui::Icon::Warning);
    const int decimals = m_host.logic ? m_host.logic->Settings.gMoneyDecimals : 2;
    rulecore::cActions* rules = m_host.logic ? m_host.logic->TlvnBLogic() : nullptr;
    const bool border = rules && rules->ImpuestoFrontera;
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor grey(0xE0, 0xE0, 0xE0);
    QColor colour = white;
    int row = 0;
    int previous = -1;
    const auto put = [this](int r, int c, const QString& text, Qt::Alignment align, const QColor* background) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(align);
        if (background)
            item->setBackground(*background);
        m_grid->setItem(r, c, item);
    };
    for (rows->MoveFirst(); !rows->eof(); rows->MoveNext()) {
        // A line without a course is served with the first.
        const int course = std::max(1, rows->value(QStringLiteral("Tiempo")).toInt());
        if (previous >= 0 && course != previous) {
            m_grid->setRowCount(row + 1);
            put(row, 0, QStringLiteral("==="), Qt::AlignCenter, nullptr);
            put(row, 1, QStringLiteral("======%1 Tiempo=======").arg(course), Qt::AlignLeft | Qt::AlignVCenter,
                nullptr);
            put(row, 2, QStringLiteral("==="), Qt::AlignLeft | Qt::AlignVCenter, nullptr);
            filaGrid(row);
            ++row;
            colour = colour == white ? grey : white;
        }
        previous = course;
        const qint64 key = rows->value(QStringLiteral("PKDOrden")).toLongLong();
        QString text = rows->value(QStringLiteral("Descripcion")).toString() + extras.value(key);
        const QString specs =
            fingerkit::modif::NotasMostradas(rows->value(QStringLiteral("Especificaciones")).toString());
        if (!specs.isEmpty())
            text += QLatin1Char('\n') + specs;
        const QDateTime stamp = rows->value(QStringLiteral("Sys_TimeStamp")).toDateTime();
        text += QStringLiteral("\n[") + stamp.time().toString(QStringLiteral("HH:mm:ss")) +
                QLatin1Char(']');
        const double quantity = rows->value(QStringLiteral("Cantidad")).toDouble();
        const QStringList rates = {rows->value(QStringLiteral("I1Venta")).toString(),
                                   rows->value(QStringLiteral("I2Venta")).toString(),
                                   rows->value(QStringLiteral("I3Venta")).toString(),
                                   rows->value(QStringLiteral("I4Venta")).toString()};
        const Currency amount = ts::importeOrden(quantity, Currency::fromVariant(rows->value(QStringLiteral("Precio"))),
                                                 Currency::fromVariant(rows->value(QStringLiteral("D1"))),
                                                 Currency::fromVariant(rows->value(QStringLiteral("D2"))), rates,
                                                 border, decimals);
        m_grid->setRowCount(row + 1);
        put(row, 0, vb::Format(rows->value(QStringLiteral("Cantidad")), QString()), Qt::AlignHCenter | Qt::AlignTop,
            &colour);
        put(row, 1, text, Qt::AlignLeft | Qt::AlignTop, &colour);
        filaGrid(row);
        put(row, 2, dinero(QVariant::fromValue(amount)), Qt::AlignRight | Qt::AlignTop, &colour);
        put(row, 3, QString::number(key), Qt::AlignLeft, nullptr);
        put(row, 4, QStringLiteral("DORDEN"), Qt::AlignLeft, nullptr);
        ++row;
    }
}

void frmTableService::marcarVista()
{
    if (!m_modoOrdenes)
        return;
    m_cmdOrdenes[0]->setValue(*m_modoOrdenes);
    m_cmdOrdenes[1]->setValue(!*m_modoOrdenes);
    // Only an order line is repeated.
    m_cmdOrdenes[2]->setEnabled(m_cmdOrdenes[0]->isEnabled() && *m_modoOrdenes);
}

void frmTableService::RestaurarFilaGrid()
{
    if (m_grid->rowCount() < 1)
        return;
    m_grid->setCurrentCell(0, 0);
    const QString tag = m_grid->property("Tag").toString();
    const int mark = tag.indexOf(QStringLiteral("::"));
    if (mark < 0 || tag.left(mark) != mMesaSel)
        return;
    const int row = tag.mid(mark + 2).toInt();
    if (row >= 1 && row <= m_grid->rowCount()) {
        m_grid->setCurrentCell(row - 1, 0);
        m_grid->selectRow(row - 1);
    }
}

void frmTableService::cmdOrdenesClick(int index)
{
    const qint64 key = ObtenerCuentaSeleccionada(true);
    if (key < 1 || !m_modoOrdenes) {
        marcarVista();
        return;
    }
    if (index == 2) {
        RepetirOrden();
        return;
    }
    *m_modoOrdenes = index == 0;
    qint64 shown = key;
    CargarDMesa(shown);
}

void frmTableService::btnMoveGridClick(int index)
{
    // The command line does not take the keys meant for the grid.
    const bool previous = m_host.keepCommandFocus ? *m_host.keepCommandFocus : false;
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = false;
    m_grid->setFocus();
    QApplication::processEvents();
    const int key = index == 0 ? Qt::Key_Up : Qt::Key_Down;
    // A row taller than the grid is read through before the next comes.
    widgets::stepRows(m_grid, index != 0, [this, key] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &release);
    });
    QApplication::processEvents();
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = previous;
}

bool frmTableService::RepetirOrden()
{
    const qint64 saleKey = ObtenerCuentaSeleccionada(true);
    if (saleKey < 1 || !m_host.logic)
        return false;
    if (m_host.program && m_host.program->FacturaImpideCambios(saleKey))
        return false;
    const qint64 status = keyOf(CampoCuentaSel(ts::ColStatus));
    const qint64 waiter = keyOf(CampoCuentaSel(ts::ColMesero));
    if (status == 2) {
        ui::msgBox(this,
                   QStringLiteral("No se puede continuar porque la mesa se encuentra cerrada. Abra la mesa e intentelo "
                                  "de nuevo."),
                   ui::Icon::Warning);
        return false;
    }
    if (status != 1) {
        ui::msgBox(this,
                   QString::fromUtf8("No se pude continuar porque la mesa actual no se encuentra disponible, está "
                                     "cerrada o ha ocurrido un error de acceso."),
                   ui::Icon::Warning);
        return false;
    }
    if (waiter < 1) {
        ui::msgBox(this, QStringLiteral("No se pudo obtener el mesero asignado a la mesa seleccionada."),
                   ui::Icon::Warning);
        return false;
    }
    if (m_host.program && !m_host.program->PermiteRepetirDe(*this, waiter))
        return false;
    const int row = m_grid->currentRow();
    const auto text = [this, row](int column) {
        const QTableWidgetItem* item = row >= 0 ? m_grid->item(row, column) : nullptr;
        return item ? item->text() : QString();
    };
    const qint64 lineKey = static_cast<qint64>(vb::Val(text(3)));
    if (row < 0 || lineKey < 1) {
        ui::msgBox(this, QStringLiteral("Seleccione una orden."), ui::Icon::Information);
        return false;
    }
    if (m_host.program && m_host.program->preguntarRepetir() &&
        ui::msgBox(this, QStringLiteral("Desea ordenar nuevamente ") + text(1), ui::Icon::Question,
                   ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    double quantity = vb::Val(text(0));
    if (quantity != 1)
        quantity = m_host.askAmount ? m_host.askAmount(quantity, ts::PrimeraLinea(text(1))) : -1;
    if (!(quantity > 0)) {
        ui::msgBox(this, QStringLiteral("Cantidad incorrecta."), ui::Icon::Information);
        return false;
    }
    rulecore::cActions* rules = m_host.logic->TlvnBLogic();
    if (!rules)
        return false;
    // Another terminal working on the account keeps it; the lock says so.
    if (!m_host.logic->BloquearVenta(saleKey))
        return false;
    bool done = false;
    if (text(4).toUpper() == QLatin1String("DVENTA")) {
        done = rules->RepetirDetalleVentaNoReceta(lineKey, quantity, true);
    } else if (std::unique_ptr<entities::Orden> order = rules->RepetirDetalleOrden(lineKey, quantity, true)) {
        done = true;
        if (m_host.logic->sale.printOrder)
            m_host.logic->sale.printOrder(order->Sys_PK());
    }
    const QString error = rules->LastErrDescrip;
    m_host.logic->DesbloquearVenta(saleKey);
    if (!done) {
        ui::msgBox(this, QStringLiteral("Error ") + error, ui::Icon::Warning);
        return false;
    }
    MostrarInformacionCuenta(saleKey);
    return true;
}

void frmTableService::MostrarInformacionCuenta(qint64 saleKey)
{
    // An account that is not the one selected (no longer open, or the
    // selection gone with a refresh) is not shown with the fields of
    // another, nor asked for once per field.
    if (saleKey < 1 || ObtenerCuentaSeleccionada(false) != saleKey) {
        LimpiarInformacionCuenta();
        return;
    }
    // The plan's account is read as it is now on both programs (an order
    // just taken at another terminal, a line just moved here): the panel
    // never shows another total than the one the charge will propose.
    if (!listaPulsada()) {
        if (std::optional<db::Recordset> rows = ts::cargarCuentas(cnn(), centre(), 0, !cobra()))
            guardarCuentas(std::move(*rows));
    }
    CargarDMesa(saleKey);
    const qint64 status = keyOf(CampoCuentaSel(ts::ColStatus));
    m_btnCerrarMesa->setCaption(status == 2 ? QStringLiteral("   Reabrir") : QStringLiteral("Impr/Cerrar"));
    if (!mMesaAnterior.isEmpty() && !mMesaSel.isEmpty() && m_btnUnir->Value() && m_host.program)
        m_host.program->UnirMesasSeleccionadas(*this, mMesaAnterior, mMesaSel);
}

void frmTableService::ActualizarDVenta()
{
    if (planoPulsado() && mOrigenSel == 0)
        seleccionarEnPlano(mMesaSel);
    const qint64 key = ObtenerCuentaSeleccionada(false);
    if (key >= 1)
        MostrarInformacionCuenta(key);
    else
        LimpiarInformacionCuenta();
}

// --- plan ------------------------------------------------------------------------------------

void frmTableService::LlenarZonas()
{
    m_gbZonas->RedimArray(1, 1);
    const int count = ZonasCount();
    if (count > 0) {
        m_gbZonas->RedimArray(count, 2);
        for (int i = 0; i < count; ++i) {
            m_gbZonas->LetItem(i, 0, mZonas->Item(i + 1)->ID());
            m_gbZonas->LetItem(i, 1, QString::number(i + 1));
        }
    }
    m_gbZonas->GoToPage(1);
}

void frmTableService::onZoneClick(fingerkit::GridButton* button)
{
    const bool before = std::exchange(mCambiandoZona, true);
    MostrarZona(button->tagText().toInt());
    mPaginaZona = m_gbZonas->CurrentPage();
    mCambiandoZona = before;
}

bool frmTableService::MostrarZona(int index)
{
    if (index < 1 || index > ZonasCount())
        return false;
    mZonaActual = index;
    mZonaMostrada = false;
    if (!CargarListaCuentas())
        return false;
    m_flp->setZona(mZonas->Item(index));
    m_flp->ShowZona();
    mZonaMostrada = true;
    return true;
}

void frmTableService::seleccionarEnPlano(const QString& table)
{
    if (table.isEmpty())
        return;
    m_seleccionando = true;
    m_flp->SelectByID(table);
    m_seleccionando = false;
}

void frmTableService::onShowZone()
{
    PintarMesas();
    if (mMesaSel.isEmpty())
        return;
    if (m_flp->GetMesa(mMesaSel))
        seleccionarEnPlano(mMesaSel);
    else if (fingerkit::GridButton* b = BotonExtPorMesa(mMesaSel))
        m_gbExt->ClickByTag(b->tagText());
}

void frmTableService::PintarMesas()
{
    if (mAcomodando || !mCuentas)
        return;
    AjustarFranjaExt();
    const bool llenarFranja = !mZonaMostrada;
    if (llenarFranja) {
        m_gbExt->RedimArray(1, 2);
        m_gbExt->LetItem(0, 0, QString());
        m_gbExt->LetItem(0, 1, QString());
        m_filasExt = 0;
        m_statusExt.clear();
    }
    db::Recordset rows = *mCuentas;
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    for (; !rows.eof(); rows.MoveNext()) {
        const QString name = rows.value(ts::ColMesa).toString();
        const qint64 key = keyOf(rows.value(ts::ColSysPK));
        const qint64 status = keyOf(rows.value(ts::ColStatus));
        if (MesaEnZona(name)) {
            if (const std::optional<quint32> color = ts::colorDeStatus(status))
                m_flp->Color(name, false, *color);
            m_flp->SetHelpContextID(name, static_cast<qint32>(key));
            continue;
        }
        if (name.trimmed().isEmpty())
            continue;
        if (AN::isSubAccount(name) || AN::isJoined(name)) {
            // The tables the account is made of are marked at every pass:
            // a drawing of the viewer loses their colour.
            MarcarMesasUnidas(name);
            if (llenarFranja)
                agregarFilaExt(name, key);
        } else if (llenarFranja && !ZonaDeMesa(name)) {
            agregarFilaExt(name, key);
        }
        if (llenarFranja)
            m_statusExt.insert(key, status);
    }
    DeshabilitarMesasAjenas();
    if (m_filasExt > 0)
        m_gbExt->GoToPage(1);
}

void frmTableService::DeshabilitarMesasAjenas()
{
    const std::optional<QStringList> tables = ts::mesasAjenas(cnn(), centre());
    if (!tables)
        return;
    for (const QString& t : *tables)
        m_flp->EnabledBtn(t, false);
}

bool frmTableService::MesaEnZona(const QString& table) const
{
    floorlogic::cZona* zona = m_flp->Zona();
    if (!zona || table.isEmpty())
        return false;
    for (floorlogic::cMesa* m : zona->Mesas()->items())
        if (AN::sameName(m->ID(), table))
            return true;
    return false;
}

floorlogic::cZona* frmTableService::ZonaDeMesa(const QString& table) const
{
    floorlogic::cZona* found = nullptr;
    if (!mZonas)
        return nullptr;
    for (floorlogic::cZona* z : mZonas->items())
        for (floorlogic::cMesa* m : z->Mesas()->items())
            if (AN::sameName(m->ID(), table))
                found = z;
    return found;
}

floorlogic::cMesa* frmTableService::MesaDeZonaActual(const QString& table) const
{
    if (mZonaActual < 1 || mZonaActual > ZonasCount())
        return nullptr;
    for (floorlogic::cMesa* m : mZonas->Item(mZonaActual)->Mesas()->items())
        if (AN::sameName(m->ID(), table))
            return m;
    return nullptr;
}

void frmTableService::onTableClick(const QString& id)
{
    if (mActualizando || m_seleccionando)
        return;
    mOrigenSel = 0;
    mMesaAnterior = mMesaSel;
    mMesaSel = id;
    if (fingerkit::GridButton* checked = m_gbExt->GetChecked())
        checked->setValue(false);
    const qint64 key = m_flp->GetHelpContextID(id);
    if (key >= 1) {
        MostrarInformacionCuenta(key);
        return;
    }
    LimpiarInformacionCuenta();
    floorlogic::cMesa* mesa = m_flp->GetMesa(id);
    if (mesa && mesa->Notas == ts::kMarcaUnidaDividida) {
        m_seleccionando = true;
        m_flp->setIdxMesaSel(0);
        m_seleccionando = false;
        const bool handled = RutinaUnidaDividida(id);
        // The cashier stops here; the waiter terminal opens a table whose
        // joined or split account is gone.
        if (handled || cobra())
            return;
        mesa->Notas.clear();
        seleccionarEnPlano(id);
    }
    const qint64 assigned = MeseroDeMesaSel();
    qint64 waiter = assigned;
    if (!cobra()) {
        if (assigned >= 1 && m_host.program && !m_host.program->PermiteAbrirMesaDe(*this, assigned))
            return;
        // A touch that comes while a zone button is handled opens nothing.
        if (mCambiandoZona)
            return;
        waiter = m_host.program ? m_host.program->meseroActual() : 0;
    }
    const qint64 customer = m_host.logic ? m_host.logic->sale.defaultCustomer : 0;
    const QString table = cobra() ? id : m_flp->GetSelIDMesa();
    MostrarAbrirMesa(table.isEmpty() ? id : table, waiter, customer, mesa ? mesa->Personas : 0,
                     mesa ? mesa->Notas : QString(), false, 0);
}

void frmTableService::btnPlanoClick()
{
    if (ZonasCount() >= 1) {
        mActualizando = true;
        MostrarPlano();
        mActualizando = false;
        return;
    }
    ui::msgBox(this,
               QStringLiteral("Para ver el plano de mesas primero debe configurar por lo menos una zona en el "
                              "BackOffice."),
               ui::Icon::Information);
    m_btnPlano->setValue(false);
    m_btnLista->setValue(true);
}

// --- list ----------------------------------------------------------------------------------------

void frmTableService::onListItem(fingerkit::GridButton* button, int row)
{
    const QVariant name = m_gbMesas->getItem(row, ts::ColMesa);
    const QVariant total = m_gbMesas->getItem(row, ts::ColTotal);
    button->setCaption((vb::IsNull(name) ? QString() : name.toString()) + QStringLiteral("\n") +
                       (vb::IsNull(total) ? QString() : dinero(total)));
    button->setTag(m_gbMesas->getItem(row, ts::ColSysPK).toString());
    button->setHelpContextID(row);
    const qint64 status = keyOf(m_gbMesas->getItem(row, ts::ColStatus));
    button->setBackColorIfNew(widgets::colorFromBgr(status == 2 ? ts::kColorCerrada : ts::kColorAbierta));
}

void frmTableService::onListClick(fingerkit::GridButton* button)
{
    if (button->Value()) {
        mMesaAnterior = mMesaSel;
        mMesaSel = CampoCuentaSel(ts::ColMesa).toString();
        MostrarInformacionCuenta(keyOf(button->Tag()));
    } else {
        mMesaSel.clear();
        LimpiarInformacionCuenta();
    }
}

bool frmTableService::seleccionarEnLista(const QString& table)
{
    // The account is found by its data, on whatever page its button lies.
    for (int row = 0; row < m_gbMesas->Rows(); ++row) {
        if (!AN::sameName(m_gbMesas->getItem(row, ts::ColMesa).toString(), table))
            continue;
        const int page = m_gbMesas->PageOfRow(row);
        if (page >= 1 && page != m_gbMesas->CurrentPage())
            m_gbMesas->GoToPage(page);
        return m_gbMesas->ClickByTag(m_gbMesas->getItem(row, ts::ColSysPK).toString());
    }
    return false;
}

// --- strip -----------------------------------------------------------------------------------------

void frmTableService::AjustarFranjaExt()
{
    bool visible = false;
    if (mCuentas) {
        db::Recordset rows = *mCuentas;
        if (rows.RecordCount() > 0)
            rows.MoveFirst();
        for (; !rows.eof() && !visible; rows.MoveNext()) {
            const QString name = rows.value(ts::ColMesa).toString();
            visible = !name.trimmed().isEmpty() && !ZonaDeMesa(name);
        }
    }
    if (visible == !m_gbExt->isHidden())
        return;
    mAcomodando = true;
    m_gbExt->setVisible(visible);
    AcomodarPlano(true);
    mAcomodando = false;
}

void frmTableService::agregarFilaExt(const QString& name, qint64 saleKey)
{
    if (m_filasExt > 0)
        m_gbExt->AddRow();
    const int row = m_gbExt->Rows() - 1;
    m_gbExt->LetItem(row, 0, name);
    m_gbExt->LetItem(row, 1, QString::number(saleKey));
    ++m_filasExt;
}

void frmTableService::MarcarMesasUnidas(const QString& name)
{
    for (const QString& table : AN::plainTables(name)) {
        floorlogic::cMesa* mesa = m_flp->GetMesa(table);
        if (!mesa)
            continue;
        mesa->Notas = ts::kMarcaUnidaDividida;
        m_flp->Color(table, false, ts::kColorUnida);
    }
}

void frmTableService::onStripItem(fingerkit::GridButton* button, int row)
{
    button->setCaption(m_gbExt->getItem(row, 0).toString());
    button->setTag(m_gbExt->getItem(row, 1).toString());
    const auto status = m_statusExt.constFind(keyOf(m_gbExt->getItem(row, 1)));
    if (status != m_statusExt.cend())
        if (const std::optional<quint32> color = ts::colorDeStatus(*status))
            button->setBackColorIfNew(widgets::colorFromBgr(*color));
}

void frmTableService::onStripClick(fingerkit::GridButton* button)
{
    mMesaAnterior = mMesaSel;
    mMesaSel = button->Caption();
    mOrigenSel = 1;
    m_flp->AnythingSelected();
    MostrarInformacionCuenta(keyOf(button->Tag()));
    MarcarSeleccionExt();
}

void frmTableService::MarcarSeleccionExt()
{
    for (int k = 1; k < m_gbExt->buttonCount(); ++k) {
        fingerkit::GridButton* b = m_gbExt->button(k);
        const bool chosen = mOrigenSel == 1 && !mMesaSel.isEmpty() && !b->isHidden() && !b->tagText().isEmpty() &&
                            !b->tagText().startsWith(QLatin1Char('@')) && AN::sameName(b->Caption(), mMesaSel);
        if (b->Value() != chosen)
            b->setValue(chosen);
    }
}

void frmTableService::ColorCuentaExt(quint32 color, const QString& table, bool showError)
{
    fingerkit::GridButton* b = table.trimmed().isEmpty() ? m_gbExt->GetChecked() : BotonExtPorMesa(table);
    if (b) {
        b->setBackColorIfNew(widgets::colorFromBgr(color));
        return;
    }
    if (showError)
        ui::msgBox(this, QStringLiteral("Error al asignar color a mesa."), ui::Icon::Information);
}

fingerkit::GridButton* frmTableService::BotonExtPorMesa(const QString& table) const
{
    for (int k = 1; k < m_gbExt->buttonCount(); ++k) {
        fingerkit::GridButton* b = m_gbExt->button(k);
        if (!b->isHidden() && !b->tagText().isEmpty() && !b->tagText().startsWith(QLatin1Char('@')) &&
            AN::sameName(b->Caption(), table))
            return b;
    }
    return nullptr;
}

fingerkit::GridButton* frmTableService::BotonExtPorClave(const QString& tag) const
{
    for (int k = 1; k < m_gbExt->buttonCount(); ++k) {
        fingerkit::GridButton* b = m_gbExt->button(k);
        if (!b->isHidden() && !b->tagText().isEmpty() && b->tagText() == tag)
            return b;
    }
    return nullptr;
}

int frmTableService::FilaCuentaUnida(const QString& table) const
{
    for (int row = 1; row <= m_filasExt; ++row)
        if (AN::hasJoinPart(m_gbExt->getItem(row - 1, 0).toString(), table))
            return row;
    return 0;
}

int frmTableService::FilaCuentaDividida(const QString& table) const
{
    for (int row = 1; row <= m_filasExt; ++row)
        if (AN::isSubAccountOf(m_gbExt->getItem(row - 1, 0).toString(), table))
            return row;
    return 0;
}

bool frmTableService::RutinaUnidaDividida(const QString& table)
{
    if (const int row = FilaCuentaUnida(table)) {
        m_gbExt->GoToPage(m_gbExt->PageOfRow(row - 1));
        m_gbExt->ClickByTag(m_gbExt->getItem(row - 1, 1).toString());
        return true;
    }
    if (FilaCuentaDividida(table)) {
        QStringList accounts;
        for (int row = 0; row < m_filasExt; ++row) {
            const QString name = m_gbExt->getItem(row, 0).toString();
            if (AN::isSubAccountOf(name, table))
                accounts << name;
        }
        if (!accounts.isEmpty() && m_host.program)
            m_host.program->ElegirSubcuenta(*this, accounts);
        return true;
    }
    if (!cobra() && mCuentas) {
        // The open accounts of the plan's last load tell a table of a joined
        // account (whose button the strip has not: the waiter looks for it
        // in the list) from a split table whose sub-accounts are gone: both
        // are handled here.
        for (auto it = mFilaCuenta.cbegin(); it != mFilaCuenta.cend(); ++it) {
            const QString name = it->value(mCuentas->FieldIndex(ts::NombreColumnaCuenta(ts::ColMesa))).toString();
            if (AN::hasJoinPart(name, table)) {
                ui::msgBox(this, QStringLiteral("No se pudo encontrar la cuenta, busque en la lista de mesas"));
                return true;
            }
            if (AN::isSubAccountOf(name, table))
                return true;
        }
    }
    // A marked table whose account is gone (paid, cancelled): the cashier
    // keeps its mark until the screen is loaded again; the waiter terminal
    // goes on to open it.
    if (cobra())
        ui::msgBox(this, QStringLiteral("No se pudo encontrar la cuenta, busque en la lista de mesas"));
    return false;
}

void frmTableService::SeleccionarNuevaMesaUnida(const QString& table)
{
    if (planoPulsado()) {
        if (fingerkit::GridButton* b = BotonExtPorMesa(table))
            m_gbExt->ClickByTag(b->tagText());
        return;
    }
    seleccionarEnLista(table);
}

void frmTableService::SeleccionarExt(const QString& table)
{
    const int row = m_gbExt->FindInRows(0, table, false);
    if (row < 0 || row >= m_filasExt)
        return;
    m_gbExt->GoToPage(m_gbExt->PageOfRow(row));
    m_gbExt->ClickByTag(m_gbExt->getItem(row, 1).toString());
}

// --- opening a table -----------------------------------------------------------------------------

void frmTableService::abrirMesaClick()
{
    const qint64 customer = m_host.logic ? m_host.logic->sale.defaultCustomer : 0;
    const qint64 waiter = m_host.program ? m_host.program->meseroActual() : 0;
    MostrarAbrirMesa(QString(), waiter, customer, 2, QString(), false, 0);
}

void frmTableService::datosMesaClick()
{
    const qint64 key = ObtenerCuentaSeleccionada(true);
    if (key < 1)
        return;
    MostrarAbrirMesa(CampoCuentaSel(ts::ColMesa).toString(), keyOf(CampoCuentaSel(ts::ColMesero)),
                     keyOf(CampoCuentaSel(ts::ColCliente)), static_cast<int>(keyOf(CampoCuentaSel(ts::ColPersonas))),
                     CampoCuentaSel(ts::ColNota).toString(), true, key);
}

void frmTableService::MostrarAbrirMesa(const QString& table, qint64 waiter, qint64 customer, int guests,
                                       const QString& note, bool edit, qint64 saleKey)
{
    if (edit) {
        if (!granted("QJ1-20-11-003"))
            return;
        if (!m_host.logic || !m_host.logic->BloquearVenta(saleKey))
            return;
    } else if (!granted("QJ1-20-11-002")) {
        return;
    }
    guardarFoco();
    m_abrirMesa->setSoloIndicarNumPersonas(m_host.program && m_host.program->soloPersonas());
    m_abrirMesa->DivisaPredeterminada = m_host.logic ? m_host.logic->Settings.gDefaultCurrency : 0;
    m_abrirMesa->LoadData(cnn());
    m_abrirMesa->SetDefault(table, waiter, customer, guests, note, edit);
    m_abrirMesa->Sys_PKVenta = saleKey;
    // The waiter terminal's waiter is the one identified.
    m_abrirMesa->DiseableWaiter(!cobra());
    m_abrirMesa->show();
    m_abrirMesa->raise();
    if (edit && m_host.program && m_host.program->FacturaImpideCambios(saleKey))
        m_abrirMesa->Pantalla(false);
}

qint64 frmTableService::MeseroDeMesaSel() const
{
    floorlogic::cMesa* mesa = m_flp->GetMesaSel();
    if (!mesa || mesa->Mesero.isEmpty())
        return 0;
    return ts::meseroPorCodigo(cnn(), mesa->Mesero);
}

void frmTableService::UbicarZonaDeMesa(const QString& table)
{
    if (!mZonas)
        return;
    int index = 0;
    for (floorlogic::cZona* z : mZonas->items()) {
        ++index;
        for (floorlogic::cMesa* m : z->Mesas()->items()) {
            if (AN::sameName(m->ID(), table)) {
                mZonaActual = index;
                return;
            }
        }
    }
}

void frmTableService::onOpenOK(const QString& table, qint64 waiter, qint64 customer, int guests, const QString& note,
                               bool edit)
{
    cAppLogic* logic = m_host.logic;
    if (!logic)
        return;
    rulecore::cActions* rules = logic->TlvnBLogic();
    if (!edit) {
        if (!rules->MesaDisponible(table)) {
            ui::msgBox(this, kMesaOcupada, ui::Icon::Warning);
            return;
        }
        qint64 buyer = customer;
        const qint64 key = logic->AbrirMesa(table, waiter, buyer, guests, note);
        if (key <= 0) {
            // Another terminal may have taken the table since the check: the
            // creating statement checked it again.
            const QString why = logic->LastErrDescrip;
            ui::msgBox(this, rules->MesaDisponible(table) ? why : kMesaOcupada, ui::Icon::Warning);
            return;
        }
        mMesaSel = table;
        UbicarZonaDeMesa(table);
        ActualizarTodo();
        finApertura();
        if (logic->Settings.gOrderAfterOpen && m_host.program)
            m_host.program->AbrirComandaMesa(*this, key);
        return;
    }

    const qint64 key = m_abrirMesa->Sys_PKVenta;
    const QString previous = CampoCuentaSel(ts::ColMesa).toString();
    if (!logic->ActualizarTicket(key, table, waiter, customer, guests, note)) {
        const bool taken = !AN::sameName(previous, table) && !rules->MesaDisponible(table);
        ui::msgBox(this,
                   taken ? kMesaOcupada
                         : QStringLiteral("Error al actualizar ticket (") + logic->LastErrorDescription() +
                               QStringLiteral(")"),
                   ui::Icon::Warning);
    } else {
        actualizarMesaDelPlano(previous, table, waiter, guests);
    }
    if (key >= 1)
        logic->DesbloquearVenta(key);
    finApertura();
}

void frmTableService::actualizarMesaDelPlano(const QString& previous, const QString& table, qint64 waiter, int guests)
{
    const bool renamed = !AN::sameName(previous, table);
    floorlogic::cZona* newZone = nullptr;
    if (renamed) {
        mMesaSel = table;
        newZone = ZonaDeMesa(table);
    }
    // The plan's table record keeps the waiter's code.
    const QString code = ts::codigoDeMesero(cnn(), waiter);
    const QVariant waiterCode = code.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(code);
    if (cnn()) {
        if (!renamed || newZone) {
            cnn()->Execute(QStringLiteral("UPDATE tlvnMesa SET Mesero = ?, Personas = ? WHERE ID = ?"),
                           {waiterCode, guests, table});
        } else {
            cnn()->Execute(QStringLiteral("UPDATE tlvnMesa SET Mesero = ?, Personas = ?, ID = ? WHERE ID = ?"),
                           {waiterCode, guests, table, previous});
        }
    }
    // The loaded plan follows the record.
    if (mZonas) {
        const QString held = (!renamed || newZone) ? table : previous;
        for (floorlogic::cZona* z : mZonas->items())
            for (floorlogic::cMesa* m : z->Mesas()->items())
                if (AN::sameName(m->ID(), held)) {
                    m->Mesero = code;
                    m->Personas = static_cast<qint16>(guests);
                }
    }

    if (ZonaDeMesa(table) || !renamed) {
        MostrarPlano();
        return;
    }
    if (planoPulsado() && mOrigenSel == 0) {
        floorlogic::cMesa* mesa = MesaDeZonaActual(previous);
        if (!mesa) {
            ui::msgBox(this,
                       QStringLiteral("El Ticket se ha modificado correctamente pero ha ocurrido un error al "
                                      "actualizar mesa.\nPor favor cierre la ventana actual y abra nuevamente."),
                       ui::Icon::Warning);
        } else {
            mesa->setID(table);
            mesa->Mesero = code;
            m_flp->Update(mesa);
        }
    } else if (m_flp->GetMesa(previous)) {
        m_flp->ChangeID(previous, table);
    } else if (fingerkit::GridButton* b = BotonExtPorClave(QString::number(m_abrirMesa->Sys_PKVenta))) {
        b->setCaption(table);
    }
    ActualizarTodo();
}

void frmTableService::finApertura()
{
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
    devolverFoco();
    m_abrirMesa->hide();
}

void frmTableService::onOpenCancel()
{
    if (m_abrirMesa->Sys_PKVenta >= 1 && m_host.logic)
        m_host.logic->DesbloquearVenta(m_abrirMesa->Sys_PKVenta);
    m_abrirMesa->hide();
    devolverFoco();
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
}

// --- layout ------------------------------------------------------------------------------------------

void frmTableService::AcomodarVentana(int innerWidthTwips, int innerHeightTwips)
{
    m_picUp->hide();
    m_picPlano->hide();
    m_picOpciones->hide();
    const ts::Ventana v = ts::acomodarVentana(innerWidthTwips, innerHeightTwips, kAltoBarra,
                                              m_modoOrdenes ? kAnchoOpcionesMesero : kAnchoOpciones);
    placeTwips(m_picUp, v.barra.left, v.barra.top, v.barra.width, v.barra.height);
    // The waiter's bar has its own nine buttons.
    const QList<ts::Rect> buttons =
        // The rule's gaps (300 in all) are taken off its width: the last button
        // ends inside the bar.
        botonesAlDedo(!cobra() && m_commands.size() == 9 ? ts::botonesBarraMesero(v.barra.width - 300)
                                                         : ts::botonesBarra(v.barra.width, int(m_commands.size())));
    for (int i = 0; i < m_commands.size() && i < buttons.size(); ++i) {
        widgets::TouchButton* b = m_commands.at(i);
        const int top = b->y();
        const int height = b->height();
        placeTwips(b, buttons.at(i).left, 0, buttons.at(i).width, 0);
        b->setGeometry(b->x(), top, b->width(), height);
    }
    placeTwips(m_picLista, v.lista.left, v.lista.top, v.lista.width, v.lista.height);
    m_picPlano->setGeometry(m_picLista->geometry());
    // The grids lay their buttons out now, shown or not.
    m_gbMesas->setGeometryTwips(0, 0, vb::PixelsToTwips(m_picLista->width()), vb::PixelsToTwips(m_picLista->height()));
    AcomodarPlano(false);
    for (QWidget* panel : {static_cast<QWidget*>(m_abrirMesa), static_cast<QWidget*>(m_cobro), static_cast<QWidget*>(m_picDialog)})
        if (panel)
            placeTwips(panel, v.paneles.left, v.paneles.top, v.paneles.width, v.paneles.height);
    m_bk->setGeometry(0, 0, m_picDialog->width(), m_picDialog->height());
    // The waiter's panel reaches down into the band under it, for its grid.
    placeTwips(m_picOpciones, v.opciones.left, v.opciones.top, v.opciones.width,
               m_modoOrdenes ? innerHeightTwips - 30 : v.opciones.height);
    const ts::PanelCuenta p = cuentaConDosFilas(v.opciones, innerHeightTwips);
    placeTwips(m_lblTotal, p.lblTotal.left, p.lblTotal.top, p.lblTotal.width, p.lblTotal.height);
    placeTwips(m_lblCaja, p.lblCaja.left, p.lblCaja.top, p.lblCaja.width, p.lblCaja.height);
    placeTwips(m_lblNTicket, p.lblNTicket.left, p.lblNTicket.top, p.lblNTicket.width, p.lblNTicket.height);
    const QList<QList<const char*>> pairs = {{"btnDatosMesa", "btnCortesia"},
                                             {"BtnCobrar", "btnFacturar"},
                                             {"BtnCerrarMesa", "BtnCancelarMesa"},
                                             {"BtnComandar", "btnReimprimir"}};
    // A pair whose buttons this screen has not leaves no empty row.
    int shown = 0;
    for (int r = 0; r < pairs.size(); ++r) {
        bool any = false;
        for (int c = 0; c < 2; ++c) {
            auto* b = m_picOpciones->findChild<widgets::TouchButton*>(QString::fromLatin1(pairs.at(r).at(c)));
            if (!b)
                continue;
            any = true;
            const int top = static_cast<int>(p.filas[shown]);
            if (p.cuatroColumnas) {
                const int column = 2 * (shown % 2) + c;
                placeTwips(b, column * (p.anchoBoton + 50), top, p.anchoBoton, kMedidasCuenta.buttonHeight);
            } else {
                placeTwips(b, c == 0 ? 0 : 1900, top, 1850, kMedidasCuenta.buttonHeight);
            }
        }
        if (any)
            ++shown;
    }
    ts::Rect gridRect = p.grid;
    ts::Rect totals = p.picDTotal;
    int gridPixels = 0;
    if (!m_modoOrdenes) {
        const ts::GridConFlechas g = ts::acomodarFlechas(p.grid, kMedidasCuenta.buttonHeight, kAnchoDedo + 60);
        for (int i = 0; i < 2; ++i)
            placeTwips(m_btnMoveGrid[i], g.flechas[i].left, g.flechas[i].top, g.flechas[i].width, g.flechas[i].height);
        gridRect = g.grid;
    } else {
        // The view buttons stand in one row above the grid, the arrows
        // beside it.
        ts::FilaOrdenes f = ts::acomodarFilaOrdenes(p.grid, kMedidasCuenta.buttonHeight, kAnchoDedo + 60);
        for (int i = 0; i < 3; ++i)
            placeTwips(m_cmdOrdenes[i], f.botones[i].left, f.botones[i].top, f.botones[i].width, f.botones[i].height);
        for (int i = 0; i < 2; ++i)
            placeTwips(m_btnMoveGrid[i], f.flechas[i].left, f.flechas[i].top, f.flechas[i].width, f.flechas[i].height);
        // The grid takes the panel down to its totals, in their two columns,
        // and the band under them: as many whole rows a finger high as that
        // room holds, none shown in part.
        gridRect = f.grid;
        gridPixels = filasEnteras(espacioGridMesero(innerHeightTwips, gridRect.top));
        gridRect.height = vb::PixelsToTwips(gridPixels);
        f = ts::acomodarFilaOrdenes(ts::Rect{p.grid.left, p.grid.top, p.grid.width,
                                             gridRect.bottom() - p.grid.top},
                                    kMedidasCuenta.buttonHeight, kAnchoDedo + 60);
        for (int i = 0; i < 2; ++i)
            placeTwips(m_btnMoveGrid[i], f.flechas[i].left, f.flechas[i].top, f.flechas[i].width, f.flechas[i].height);
        totals = ts::Rect{0, gridRect.bottom() + 30, v.opciones.width, kAltoTotalesMesero};
    }
    placeTwips(m_grid, gridRect.left, gridRect.top, gridRect.width, gridRect.height);
    if (gridPixels > 0)
        m_grid->resize(m_grid->width(), gridPixels);
    placeTwips(m_picDTotal, totals.left, totals.top, totals.width, totals.height);
    m_picUp->show();
    m_picOpciones->show();
    if (planoPulsado())
        MostrarPlano();
    else if (!listaPulsada())
        m_picPlano->show();
}

int frmTableService::filasQueCaben(int roomTwips) const
{
    const int row = widgets::kTouchSize + m_grid->showGrid();
    const int edges = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    return std::max(0, (vb::TwipsToPixels(roomTwips) - edges) / row);
}

int frmTableService::filasEnteras(int roomTwips) const
{
    const int row = widgets::kTouchSize + m_grid->showGrid();
    const int edges = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    return edges + std::max(1, filasQueCaben(roomTwips)) * row;
}

ts::PanelCuenta frmTableService::cuentaConDosFilas(const ts::Rect& opciones, int innerHeightTwips)
{
    ts::MedidasCuenta medidas = kMedidasCuenta;
    const int linea = vb::PixelsToTwips(m_lblTotal->fontMetrics().height() + 4);
    ts::PanelCuenta p = ts::acomodarCuenta(opciones.width, opciones.height, medidas);
    for (const int alto : {linea, 0}) {
        // The waiter's grid stands below the view buttons' row and reaches
        // down to his totals; the cashier's takes the room the panel gives.
        const int room = m_modoOrdenes
                             ? espacioGridMesero(innerHeightTwips, p.grid.top + kMedidasCuenta.buttonHeight + 30)
                             : int(p.grid.height);
        if (filasQueCaben(room) >= 2 || alto >= medidas.totalHeight)
            break;
        medidas.totalHeight = alto;
        p = ts::acomodarCuenta(opciones.width, opciones.height, medidas);
    }
    m_lblTotal->setVisible(medidas.totalHeight > 0);
    return p;
}

void frmTableService::AcomodarPlano(bool reserveStrip)
{
    const double width = vb::PixelsToTwips(m_picPlano->width());
    const double height = vb::PixelsToTwips(m_picPlano->height());
    const bool reserve = reserveStrip || !m_gbExt->isHidden() || m_filasExt > 0;
    const ts::Plano p = ts::acomodarPlano(width, height, reserve, kAltoZonaCaption, kAltoLeyenda);
    const auto grid = [](fingerkit::eBtnsGrid* g, const ts::Rect& r) {
        g->setGeometryTwips(int(std::lround(r.left)), int(std::lround(r.top)), int(std::lround(r.width)),
                            int(std::lround(r.height)));
    };
    grid(m_gbExt, p.gbExt);
    m_gbExt->setHeightButtons(static_cast<float>(p.stripButtonHeight));
    placeTwips(m_flp, p.flp.left, p.flp.top, p.flp.width, p.flp.height);
    placeTwips(m_lblZona, p.lblZona.left, p.lblZona.top, p.lblZona.width, p.lblZona.height);
    grid(m_gbZonas, p.gbZonas);
    m_gbZonas->setWidthButtons(static_cast<float>(p.zoneButtonWidth));
    placeTwips(m_picCodigoColor, p.picCodigoColor.left, p.picCodigoColor.top, p.picCodigoColor.width,
               p.picCodigoColor.height);
    LlenarZonas();
}

// --- lifecycle ----------------------------------------------------------------------------------------

void frmTableService::Activar()
{
    if (!cobra()) {
        if (m_host.program)
            m_host.program->Activado(*this);
        return;
    }
    guardarFoco();
    const qint64 seconds = m_host.logic ? m_host.logic->Settings.gRefreshSeconds : 0;
    if (seconds > 0) {
        m_timer->start(static_cast<int>(seconds * 1000));
    } else {
        m_timer->stop();
    }
}

void frmTableService::Desactivar()
{
    m_timer->stop();
}

void frmTableService::Timer1_Timer()
{
    // The waiter terminal's tables are redrawn when asked only.
    if (!cobra())
        return;
    if (!m_picDialog->isHidden() || (m_cobro && !m_cobro->isHidden()) || !m_abrirMesa->isHidden())
        return;
    ActualizarTodo();
}

void frmTableService::btnCloseTService_Click()
{
    cerrarClick();
}

void frmTableService::CloseForm()
{
    close();
}

void frmTableService::Init()
{
    guardarFoco();
    mMesaSel.clear();
    mMesaAnterior.clear();
    mActualizando = false;
    ConfigurarGridCuenta();
    m_abrirMesa->setlUM(m_host.users);
    LimpiarInformacionCuenta();
}

void frmTableService::cerrarClick()
{
    if (m_host.program && m_host.program->CerrarServicio(*this))
        return;
    if (!close())
        return;
    if (m_host.program)
        m_host.program->RegresarInicio();
}

void frmTableService::closeEvent(QCloseEvent* event)
{
    if (mCierreBloqueado) {
        event->ignore();
        return;
    }
    // Unloading: the plan is read again on the next load.
    m_timer->stop();
    mZonas.reset();
    mCuentas.reset();
    mFilaCuenta.clear();
    m_flp->setZona(nullptr);
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
    devolverFoco();
    if (m_host.program)
        m_host.program->Descargado(*this);
    event->accept();
}

void frmTableService::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_host.program && m_host.program->cuentaInactividad())
        m_idleTimer->start();
}

void frmTableService::hideEvent(QHideEvent* event)
{
    m_idleTimer->stop();
    QWidget::hideEvent(event);
}

void frmTableService::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Activar();
        else
            Desactivar();
    }
    QWidget::changeEvent(event);
}

void frmTableService::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (onWholeScreen(this))
        AcomodarVentana(vb::PixelsToTwips(width()), vb::PixelsToTwips(height()));
}

bool frmTableService::eventFilter(QObject* watched, QEvent* event)
{
    if (esCajaImporte(watched)) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress && widgets::amountKeyRefused(*box, *static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusIn) {
            if (m_host.keyboardTarget)
                m_host.keyboardTarget(box);
            if ((box == m_txtPProp || box == m_txtIPropina) && core::readTypedNumber(box->text()).toDouble() == 0)
                box->clear();
            // The whole text is selected, also once the touch that gave the
            // focus has placed its caret: what the cashier types replaces
            // the "0" shown instead of landing beside it.
            box->selectAll();
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    // The waiter terminal's screen has F5 only.
    if (screenKeyReleased(this, watched, event, [this] { ActualizarTodo(); },
                          [this](const QString& command) {
                              if (m_host.program && cobra())
                                  m_host.program->EjecutarComandoTeclado(command);
                          }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace pos
