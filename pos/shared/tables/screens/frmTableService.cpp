/*
 * Builds and runs the table-service screen: a floor plan or a list of accounts on one side, the
 * selected account with its lines and totals on the other. Clicks and timers end either in the
 * screen's own methods or in the program object of the host, which carries out account operations
 * and decides whether this terminal charges. The selected table's name, mMesaSel, is what the
 * plan, strip and list share, so a refresh can find the same account again in whichever view is
 * up. The host must be in place before build() runs, and closing undoes the focus guard taken at
 * loading.
 */
#include "pos/shared/tables/screens/frmTableService.h"
#include "pos/shared/tables/screens/TableScreenParts.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/TableAccountStrip.h"
#include "pos/shared/tables/screens/TableDialogPanel.h"
#include "pos/shared/tables/DiscountTip.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"
#include "libs/rulecore/cActions.h"
#include "libs/backtools/cFunctions.h"
#include "data/seatbase/Seatbase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include <utility>

namespace pos {

namespace ts = tableservice;
using AN = fingerkit::AccountNames;
using namespace tablescreen;

namespace {

// Design sizes, in twips.
constexpr int kAltoBoton = 780;
// A touch target a finger hits (widgets::kTouchSize and a little), in twips.
constexpr int kAltoBotonDedo = 780;

// Holds the single screen through a QPointer, which turns null by itself when the widget is
// deleted. Instance can therefore test the slot and build a new screen after a close without any
// code clearing it.
QPointer<frmTableService>& instanceSlot()
{
    static QPointer<frmTableService> screen;
    return screen;
}

} // namespace

// Gathers the application's services into the one structure the screen works with. The lambdas
// keep a reference to app, and keepCommandFocus points into it, so app must outlive every screen
// built from this host.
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
        // The former flag is put back rather than cleared, so a keypad opened while another modal
        // dialog is up leaves that dialog's mark standing. Without a functions object the answer
        // is -1.0.
        const bool paused = std::exchange(app.gModalDialogOpen, true);
        const double amount = app.gCFunctions() ? app.gCFunctions()->SetAmount(start, title) : -1.0;
        app.gModalDialogOpen = paused;
        return amount;
    };
    host.program = program;
    return host;
}

// The host is moved into the member first because build() already reads it for the orders mode,
// the dialog callbacks and the charging check. With no parent given, the main window becomes the
// parent.
frmTableService::frmTableService(TableServiceHost host, QWidget* parent)
    : QWidget(parent ? parent : mainWindow(), kScreenWindow), m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmTableService"));
    setWindowTitle(QStringLiteral("Servicio a mesas"));
    // An accepted close deletes the widget, which empties the instance slot; pointers to the
    // screen kept elsewhere must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();

    // Loading: the command-line focus switch is kept aside while the screen
    // is up.
    guardarFoco();
    mAcomodando = false;
    mActualizando = false;
    mMesaSel.clear();
    ConfigurarGridCuenta();
    // build() has already deleted the payment control and set the pointer to null on a terminal
    // that does not charge, hence the test.
    if (m_cobro)
        m_cobro->SetDataObjects(m_host.dataRoot);
    m_abrirMesa->setlUM(m_host.users);
    LimpiarInformacionCuenta();
    if (m_host.logic)
        m_host.logic->registerScreen(this);
    // Installed on the application, so eventFilter sees the events of all its objects and not just
    // this screen's. It comes last, when the panels the filter consults exist.
    qApp->installEventFilter(this);
}

frmTableService::~frmTableService()
{
    qApp->removeEventFilter(this);
}

// The host arrives as a function so that it is put together just when a screen has to be created.
// If one exists it is returned with the host it already has, and the function is not called.
frmTableService* frmTableService::Instance(const std::function<TableServiceHost()>& host)
{
    QPointer<frmTableService>& slot = instanceSlot();
    if (!slot)
        slot = new frmTableService(host());
    return slot;
}

// Returns the screen if there is one and null otherwise; unlike Instance it does not create it, so
// callers must test the result.
frmTableService* frmTableService::existing()
{
    return instanceSlot();
}

// --- building -------------------------------------------------------------------

widgets::TouchButton* frmTableService::commandButton(const char* name, const QString& caption)
{
    // Command buttons start at the same place, 60 twips down at the left edge, and differ in
    // nothing but their order in m_commands. The order of the calls in build() is therefore the
    // order of that list.
    widgets::TouchButton* b = namedButton(m_picUp, name, caption);
    b->setGeometry(0, vb::TwipsToPixels(60), vb::TwipsToPixels(1000), vb::TwipsToPixels(kAltoBoton));
    m_commands << b;
    return b;
}

// Adds the button to m_accountButtons in call order and sets no position; build() places the
// buttons afterwards. The parent varies because the discount and tip buttons live inside the
// totals box.
widgets::TouchButton* frmTableService::accountButton(const char* name, const QString& caption, QWidget* parent)
{
    widgets::TouchButton* b = namedButton(parent, name, caption);
    m_accountButtons << b;
    return b;
}

// Creates the widgets panel by panel, then wires them, then removes what a terminal that does not
// charge must lack, and lays out last. The dialog, opening and payment panels are created after
// the others, so Qt stacks them above the rest of the screen.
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
    // These three stay pressed after a touch. The plan and list buttons do not release each other:
    // MostrarPlano and MostrarLista set both values, and ActualizarTodo reads the list button to
    // know which view to redraw.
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
    // Each entry makes a swatch and its caption. The black given for "Disponible" is not used,
    // because swatchWhite replaces it with white.
    for (const Legend& l : {Legend{"Abierta", ts::kColorLeyendaAbierta, false}, Legend{"Cerrada", ts::kColorCerrada, false},
                            Legend{"Disponible", 0x000000, true}}) {
        auto* swatch = new QFrame(m_picCodigoColor);
        const QColor c = l.swatchWhite ? QColor(Qt::white) : widgets::colorFromBgr(l.color);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
        // Rows are 300 twips apart: the three swatches start at 60, 360 and 660.
        placeTwips(swatch, 60, 60 + row * 300, 240, 240);
        auto* text = new QLabel(QString::fromUtf8(l.text), m_picCodigoColor);
        text->setObjectName(QStringLiteral("lblColor%1").arg(row));
        // A caption takes its swatch's colour, except for the white one, which would be hard to
        // read on a light panel; it keeps the default text colour and its swatch gets a tooltip.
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
    // The strip works on the grid it is given, so the grid must exist first. The EachItem handler
    // wired below paints the grid's buttons through this object.
    m_franja = std::make_unique<TableAccountStrip>(m_gbExt);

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
    // Null means the plain three-column grid. The mode must be read before the totals box is
    // built, since the money lambda below chooses its layout by it.
    m_modoOrdenes = m_host.program ? m_host.program->modoOrdenes() : nullptr;
    if (m_modoOrdenes) {
        m_grid->setColumnCount(5);
        m_grid->setWordWrap(true);
        const char* const names[3] = {"cmdOrdenes0", "cmdOrdenes1", "cmdOrdenes2"};
        const char* const captions[3] = {"Detalle", "Resumen", "Repetir"};
        for (int i = 0; i < 3; ++i) {
            m_cmdOrdenes[i] = accountButton(names[i], QString::fromLatin1(captions[i]), m_picOpciones);
            // "Detalle" and "Resumen" hold their pressed state; "Repetir" is an ordinary button
            // that acts once per touch.
            if (i < 2)
                m_cmdOrdenes[i]->setCheckBoxBehaviour(true);
            connect(m_cmdOrdenes[i], &QAbstractButton::clicked, this, [this, i] { cmdOrdenesClick(i); });
        }
        // A touch on a row is remembered for this table's account.
        connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
            // The tag joins the table's name and the row counted from one: a touch on row index 2
            // of table "5" leaves "5::3". The name lets a reader tell whether the remembered row
            // belongs to the table now selected.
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
            // Turns the single-column position into a place in two columns of three rows.
            // "Propina" with top 930 gives index 3, so column 1 and row top 30; "Total" with 1230
            // gives index 4, so column 1 and row top 330.
            const int index = (top - 30) / 300;
            const int column = index / 3;
            const int rowTop = 30 + (index % 3) * 300;
            // The first column has the longer captions, the second the total:
            // amounts of hundreds read whole in both.
            const int left = column == 0 ? 30 : 2340;
            // The first column takes 1140 for the caption and 1140 for the amount from 30, ending
            // at 2310, just short of the second at 2340. Widening either part means moving the
            // second column too.
            const int captionWidth = column == 0 ? 1140 : 780;
            placeTwips(cap, left, rowTop, captionWidth, 280);
            placeTwips(value, left + captionWidth, rowTop, 1140, 280);
        } else {
            // In the plain layout the amount ends at 2560, which leaves room for the discount and
            // tip buttons that start at 2620.
            placeTwips(cap, 60, top, 1200, 280);
            placeTwips(value, 1260, top, 1300, 280);
        }
        return value;
    };
    // The tops must run from 30 in steps of 300, because the two-column layout computes its index
    // from them. A line inserted here shifts the ones after it to other cells.
    m_lblMSub = money("lblMSub", "Subtotal:", 30);
    m_lblMDesc = money("lblMDesc", "Descuentos:", 330);
    m_lblMImpuestos = money("lblMImpuestos", "Impuestos:", 630);
    m_lblMPropina = money("lblMPropina", "Propina:", 930);
    m_lblMTotal = money("lblMTotal", "Total:", 1230);
    placeTwips(descuentos, 2620, 30, 1150, kAltoBotonDedo);
    // The first button ends at 810 (30 plus 780) and this one starts at 840, a gap of 30 twips.
    placeTwips(propina, 2620, 60 + kAltoBotonDedo, 1150, kAltoBotonDedo);
    // Pairs of account buttons: left column and right column.
    for (widgets::TouchButton* b : {m_btnDatosMesa, cobrar, m_btnCerrarMesa, comandar})
        placeTwips(b, 0, 0, 1850, kMedidasCuenta.buttonHeight);
    // The right column starts at 1900, 50 twips after the 1850-wide left one.
    for (widgets::TouchButton* b : {cortesia, facturar, cancelar, reimprimir})
        placeTwips(b, 1900, 0, 1850, kMedidasCuenta.buttonHeight);

    // Full-screen panels.
    TableDialogScreen dialog;
    // The panel reaches the screen through these callbacks alone. They look up the selection, the
    // account's fields and the program when called, so the panel works with the account selected
    // at that moment and not the one at building time.
    dialog.logic = m_host.logic;
    dialog.users = m_host.users;
    dialog.keyboardTarget = m_host.keyboardTarget;
    dialog.cuentaSeleccionada = [this] { return ObtenerCuentaSeleccionada(true); };
    dialog.campoCuenta = [this](qint64 code) { return CampoCuentaSel(code); };
    dialog.actualizarTodo = [this] { ActualizarTodo(); };
    dialog.mostrarPanel = [this] { MostrarPanelDialogo(); };
    dialog.cerrarPanel = [this] { CerrarPanelDialogo(); };
    // Without a program no invoice is taken to block changes, so the answer is false.
    dialog.facturaImpideCambios = [this](qint64 key) {
        return m_host.program && m_host.program->FacturaImpideCambios(key);
    };
    dialog.agregarPropina = [this](Currency amount) {
        if (m_host.program)
            m_host.program->AgregarPropinaCuenta(*this, amount);
    };
    // The structure is moved into the panel, so its callbacks must all be set before this line.
    m_picDialog = new TableDialogPanel(std::move(dialog), this);
    m_abrirMesa = new fingerkit::ctrAbrirMesa(this);
    m_abrirMesa->setObjectName(QStringLiteral("ctrAbrirMesa"));
    m_abrirMesa->hide();
    m_cobro = new fingerkit::ctrCobro(this);
    m_cobro->setObjectName(QStringLiteral("ctrCobro"));
    m_cobro->hide();

    // The refresh timer gets no interval here; Activar starts it with the configured one. The idle
    // timer beside it ticks once a second and is started and stopped by showing and hiding the
    // screen.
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
        // The program receives the button's object name and tells the operations apart by it.
        // Captions can change freely, but renaming a button in build() changes the command that is
        // sent.
        connect(b, &QAbstractButton::clicked, this, [this, b] {
            if (m_host.program)
                m_host.program->OperacionCuenta(*this, b->objectName());
        });
    }
    connect(descuentos, &QAbstractButton::clicked, this, [this] { AbrirPanelDescuento(); });
    connect(propina, &QAbstractButton::clicked, this, [this] { AbrirPanelPropina(); });
    connect(m_flp, &floorplan::FlpViewer::OnTableClick, this, [this](const QString& id) { onTableClick(id); });
    connect(m_flp, &floorplan::FlpViewer::OnShowZone, this, [this](const QString&) { onShowZone(); });
    // Column 0 of the zone grid is the caption and column 1 the tag. MostrarPlano looks a zone up
    // by that tag, so it must hold the zone's number as text.
    connect(m_gbZonas, &fingerkit::eBtnsGrid::EachItem, this, [this](fingerkit::GridButton* b, int r) {
        b->setCaption(m_gbZonas->getItem(r, 0).toString());
        b->setTag(m_gbZonas->getItem(r, 1).toString());
    });
    connect(m_gbZonas, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* b) { onZoneClick(b); });
    connect(m_gbMesas, &fingerkit::eBtnsGrid::EachItem, this,
            [this](fingerkit::GridButton* b, int r) { onListItem(b, r); });
    connect(m_gbMesas, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* b) { onListClick(b); });
    connect(m_gbExt, &fingerkit::eBtnsGrid::EachItem, this,
            [this](fingerkit::GridButton* b, int r) { m_franja->pintarBoton(b, r); });
    connect(m_gbExt, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* b) { onStripClick(b); });
    connect(m_gbExt, &fingerkit::eBtnsGrid::PageChanged, this, [this] { MarcarSeleccionExt(); });
    connect(m_abrirMesa, &fingerkit::ctrAbrirMesa::OnClickOK, this, &frmTableService::onOpenOK);
    connect(m_abrirMesa, &fingerkit::ctrAbrirMesa::OnClickCancel, this, [this] { onOpenCancel(); });
    // A control that is not a widget becomes a null target through the cast.
    connect(m_abrirMesa, &fingerkit::ctrAbrirMesa::OnCtrlGotFocus, this, [this](QObject* control) {
        if (m_host.keyboardTarget)
            m_host.keyboardTarget(qobject_cast<QWidget*>(control));
    });
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Must follow the wiring, whose loops use the buttons deleted here, and precede the layout, so
    // that places are given to the remaining buttons.
    if (!cobra())
        quitarCobro();
    resize(vb::TwipsToPixels(12000), vb::TwipsToPixels(9000));
    // Called directly because resizeEvent lays out just when the window fills the screen. At 15
    // twips a pixel the starting size is 800 by 600.
    AcomodarVentana(12000, 9000);
}

// Tells whether this terminal charges. With no program the answer is yes, so a true result does
// not prove that m_host.program can be used; callers test it as well.
bool frmTableService::cobra() const
{
    return !m_host.program || m_host.program->cobra();
}

void frmTableService::quitarCobro()
{
    // The commands of charging, invoicing, discounts, tips, cash count and
    // cut go, with the payment control; the account's amounts stay.
    for (const char* name : {"BtnCobrar", "btnFacturar", "btnDescuentos", "btnPropina", "btnArqueo", "btnCorte"}) {
        // The search goes down through nested children, which matters for the discount and tip
        // buttons inside the totals box.
        auto* b = findChild<widgets::TouchButton*>(QString::fromLatin1(name));
        if (!b)
            continue;
        // Both lists hold plain pointers, so the button leaves them before it is deleted. Removing
        // it from the list that lacks it does nothing. Deleting it also drops its click
        // connections.
        m_commands.removeAll(b);
        m_accountButtons.removeAll(b);
        delete b;
    }
    delete m_cobro;
    // Later code tests this pointer before using the control, so it must be null once the control
    // is gone.
    m_cobro = nullptr;
}

// --- discounts and tips ------------------------------------------------------------------

void frmTableService::MostrarPanelDialogo()
{
    m_picDialog->show();
    m_picDialog->raise();
    // From here closeEvent refuses to close the screen until the flag is cleared, so the window
    // cannot go away under an open panel.
    mCierreBloqueado = true;
}

void frmTableService::AbrirPanelDescuento()
{
    // The panel gets the amounts as the text shown in the totals box, so those labels must be up
    // to date before it opens.
    m_picDialog->AbrirDescuento(m_lblMSub->text(), m_lblMImpuestos->text());
}

void frmTableService::AbrirPanelPropina()
{
    m_picDialog->AbrirPropina(m_lblMPropina->text());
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

// Reached from the constructor, Init, Activar and ActualizarTodo, so it has to bear repeated
// calls. The first one that finds the switch on records it and turns it off; the next ones find it
// off and return.
void frmTableService::guardarFoco()
{
    // Only a switch that is on is kept: activations and refreshes come while
    // the screen holds it off, and must not overwrite the value it keeps.
    if (!m_host.keepCommandFocus || !*m_host.keepCommandFocus)
        return;
    mFocoGuardado = true;
    *m_host.keepCommandFocus = false;
}

// The other half of guardarFoco, run when the screen closes. It writes the recorded value into the
// application's own switch through the host's pointer.
void frmTableService::devolverFoco()
{
    if (m_host.keepCommandFocus)
        *m_host.keepCommandFocus = mFocoGuardado;
}

QString frmTableService::dinero(const QVariant& amount) const
{
    return ts::dinero(m_host.logic, amount);
}

// Asks the rules object for the sale's status instead of relying on what a view has loaded. An
// invalid QVariant stands for no answer: no logic, no rules object or a status of zero or less.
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
    return ts::concedido(m_host.users, right);
}

// --- public members --------------------------------------------------------------------

void frmTableService::UbicarZona()
{
    // Page 0 means that none is remembered, and the zone grid stays where it is.
    if (mPaginaZona != 0)
        m_gbZonas->GoToPage(mPaginaZona);
}

int frmTableService::ZonasCount() const
{
    return mZonas ? mZonas->Count() : 0;
}

bool frmTableService::MostrarPlano()
{
    // Both toggles are set by hand so that one of the pair is pressed, also when the call comes
    // from a refresh and not from a touch.
    m_btnPlano->setValue(true);
    m_btnLista->setValue(false);
    m_picPlano->show();
    m_picLista->hide();
    // The zones are read once and kept until the screen closes. If loading fails the method
    // returns false with mZonas still null, so the next call tries again.
    if (!mZonas) {
        std::unique_ptr<floorlogic::cZonas> loaded = m_host.floor ? m_host.floor->LoadFromDB(cnn()) : nullptr;
        if (!loaded) {
            ui::msgBox(this, QStringLiteral("Error al cargar zonas."), ui::Icon::Warning);
            return false;
        }
        mZonas = std::move(loaded);
        LlenarZonas();
    }
    // With no zone chosen yet the one tagged "1" is used: mZonaActual 0 gives "1", and 3 gives
    // "3".
    m_gbZonas->ClickByTag(mZonaActual < 1 ? QStringLiteral("1") : QString::number(mZonaActual));
    if (!mMesaSel.isEmpty()) {
        const qint64 key = m_flp->GetHelpContextID(mMesaSel);
        // A key below 1 means the plan has no sale for the selected name. The account is then
        // looked for on the strip, and if no button there matches, the method selects nothing.
        if (key < 1) {
            if (fingerkit::GridButton* b = BotonExtPorMesa(mMesaSel))
                m_gbExt->ClickByTag(b->tagText());
        } else {
            // The table is selected again just when the plan shows another one, but the account's
            // information is reloaded in both cases, so a refresh brings new amounts.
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
    // The accounts are loaded on every call, unlike the zones. The selection comes afterwards
    // because it has to find its button among the freshly loaded ones.
    CargarListaCuentas();
    if (!mMesaSel.isEmpty())
        seleccionarEnLista(mMesaSel);
}

void frmTableService::ActualizarTodo()
{
    guardarFoco();
    // The earlier value is restored at the end instead of false, so a refresh started inside
    // another leaves the outer one still marked as running.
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

// --- lifecycle ----------------------------------------------------------------------------------------

void frmTableService::Activar()
{
    // A terminal that does not charge leaves here, before the focus switch and the refresh timer
    // are touched; its program is told of the activation instead.
    if (!cobra()) {
        if (m_host.program)
            m_host.program->Activado(*this);
        return;
    }
    guardarFoco();
    const qint64 seconds = m_host.logic ? m_host.logic->Settings.gRefreshSeconds : 0;
    // The setting is in seconds and the timer in milliseconds: 30 becomes 30000. Starting a
    // running timer begins its count again, so each activation gives a full interval. Zero, or no
    // logic, turns automatic refresh off.
    if (seconds > 0) {
        m_timer->start(static_cast<int>(seconds * 1000));
    } else {
        m_timer->stop();
    }
}

void frmTableService::Desactivar()
{
    // A screen behind another window does not refresh itself; Activar starts the timer again when
    // it comes back to the front.
    m_timer->stop();
}

void frmTableService::Timer1_Timer()
{
    // The waiter terminal's tables are redrawn when asked only.
    if (!cobra())
        return;
    // A refresh could change the selected account under an open panel, so this tick is skipped and
    // the timer runs on to the next. The payment control may be null here.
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
    // Closes without asking the program's CerrarServicio and without going back to the start,
    // which cerrarClick does.
    close();
}

// Returns an existing screen to its starting state with no table selected. The widgets and the
// loaded zones are kept.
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

// The program is asked first, and if it answers true it has dealt with the request and nothing
// more happens here. The return to the start depends on close() succeeding, since closeEvent may
// refuse.
void frmTableService::cerrarClick()
{
    if (m_host.program && m_host.program->CerrarServicio(*this))
        return;
    if (!close())
        return;
    // The members can still be used after a successful close, because Qt deletes a delete-on-close
    // widget later, from the event loop.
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
    mCuentas.limpiar();
    m_flp->setZona(nullptr);
    // Clears the keyboard's target, which may be a control of this screen that is about to be
    // deleted.
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
    devolverFoco();
    // The program is told before the event is accepted, while the screen object and its widgets
    // still exist.
    if (m_host.program)
        m_host.program->Descargado(*this);
    event->accept();
}

void frmTableService::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The program is asked at each showing, so a change in whether it counts inactivity takes
    // effect the next time the screen appears.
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
    // Qt sends this event both when the window gains activation and when it loses it;
    // isActiveWindow tells which.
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
    // The layout works in twips, so the pixel size is converted first. Sizes that do not fill the
    // screen, such as the one set while building, do not trigger it.
    if (onWholeScreen(this))
        AcomodarVentana(vb::PixelsToTwips(width()), vb::PixelsToTwips(height()));
}

bool frmTableService::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog panel has first call on the event, and what it handles does not reach the
    // screen's keys. Returning true stops the event from going on to its target.
    if (m_picDialog && m_picDialog->FiltrarCaja(watched, event))
        return true;
    // The waiter terminal's screen has F5 only.
    if (screenKeyReleased(this, watched, event, [this] { ActualizarTodo(); },
                          [this](const QString& command) {
                              // The program is tested as well as cobra(), which is also true when
                              // there is none. F5 has its own callback above and works on both
                              // kinds of terminal.
                              if (m_host.program && cobra())
                                  m_host.program->EjecutarComandoTeclado(command);
                          }))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace pos
