/*
 * Runs the counter sale screen, taking a sale from its order and customer through charging to the
 * next sale. `m_sale` holds the key of the sale in hand, and the customer search, payment choice,
 * charge control and open-sales list are panels laid over a web page and swapped through
 * `OcultarPaneles`. The setting `gTicketAtOrder` turns the flow round: with it the customer is
 * chosen and the sale created before the order, without it the order comes first. `m_busy` marks a
 * step that must be finished or cancelled, and the window refuses to close meanwhile. `Load` has
 * to run after construction, because it hands the database connection to the controls; payment and
 * ticket cancellation go through the functions in `payments`.
 */
#include "pos/tillfront/frmFastFood.h"

#include "pos/tillfront/CashierShell.h"
#include "pos/tillfront/ChargeControl.h"
#include "pos/tillfront/frmHome.h"

#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/datacore/DataRoot.h"
#include "framework/core/Vb.h"
#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tillfront {

namespace {

// Design sizes, in twips.
constexpr int BarHeight = 915;
constexpr int BarButtonWidth = 1815;
constexpr int BarButtonHeight = 645;
constexpr int BarButtonTop = 75;
constexpr int BarGap = 50;
// Height left uncovered at the bottom of the screen by the panels.
constexpr int FreeBand = 600;
constexpr int FrameWidth = 4740;
constexpr int FrameHeight = 2940;
constexpr int FrameTitleHeight = 390;
constexpr int ChoiceLeft = 900;
constexpr int ChoiceWidth = 3090;
constexpr int ChoiceHeight = 615;

int px(int twips)
{
    return vb::TwipsToPixels(twips);
}

} // namespace

frmFastFood::frmFastFood(CashierShell& shell, QWidget* parent)
    : QWidget(parent, pos::kScreenWindow),
      m_shell(shell),
      m_counter([&shell] {
          // The lambda is called on the spot to fill the host while the members are initialised.
          // The logic, connection and users are read once, here; the callbacks go back to the app
          // each time they run, so the app has to outlive this screen.
          pos::PosApplication& app = shell.app();
          CounterSale::Host host;
          host.logic = app.gAppLogic();
          host.connection = app.DataAccess();
          host.debugMode = [&app] { return app.log().mode(); };
          host.debugLog = [&app](const QString& line) { app.DebugLogLine(line); };
          host.reconnect = [&app] { return app.Reconnect(); };
          host.processEvents = [] { QCoreApplication::processEvents(); };
          host.endProgram = [&app] { app.TerminarAplicacion(); };
          host.logger = [&app] { return app.gLogger(); };
          host.users = app.gUM();
          return host;
      }()),
      m_dataRoot(std::make_unique<datacore::DataRoot>())
{
    setObjectName(QString::fromLatin1(pos::sale::screens::Counter));
    setWindowTitle(QStringLiteral("Comida rápida"));
    setAttribute(Qt::WA_DeleteOnClose);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // The bar grows only when the touch height needs it. In design units a button and its two
    // margins take 645 + 2 * 75 = 795, which fits in 915.
    Picture1->setFixedHeight(std::max(px(BarHeight), pos::touchPx(BarButtonHeight) + 2 * px(BarButtonTop)));
    btnNueva = pos::namedButton(Picture1, "btnNueva", QStringLiteral("Nueva venta"));
    btnArqueo = pos::namedButton(Picture1, "btnArqueo", QStringLiteral("Arqueo"));
    btnCorte = pos::namedButton(Picture1, "btnCorte", QStringLiteral("Corte caja"));
    btnMas = pos::namedButton(Picture1, "btnMas", QStringLiteral("Más ..."));
    btnCloseFastFood = pos::namedButton(Picture1, "btnCloseFastFood", QStringLiteral("Cerrar"));
    btnAbiertas = pos::namedButton(Picture1, "btnAbiertas", QStringLiteral("Ventas abiertas"));
    for (widgets::TouchButton* b : {btnNueva, btnArqueo, btnCorte, btnMas, btnCloseFastFood, btnAbiertas}) {
        b->setFixedSize(px(BarButtonWidth), pos::touchPx(BarButtonHeight));
        // Only the vertical position counts here; `layoutTopBar` sets the horizontal one.
        b->move(0, px(BarButtonTop));
    }

    W = new QTextBrowser(this);
    W->setObjectName(QStringLiteral("W"));
    W->setOpenLinks(true);

    ctrB = new fingerkit::ctrTlvnBuscar(this);
    ctrB->setObjectName(QStringLiteral("ctrB"));

    picFormaCobro = new QWidget(this);
    picFormaCobro->setObjectName(QStringLiteral("picFormaCobro"));
    Bk = new widgets::CaptionBand(QString(), picFormaCobro);
    Bk->setObjectName(QStringLiteral("Bk"));
    eR = new widgets::FramedPanel(QString(), picFormaCobro);
    eR->setObjectName(QStringLiteral("eR"));
    eR->setFixedSize(px(FrameWidth), px(FrameHeight));
    ShortcutCaption1 = new widgets::CaptionBand(QStringLiteral("Forma de cobro"), eR);
    ShortcutCaption1->setObjectName(QStringLiteral("ShortcutCaption1"));
    ShortcutCaption1->setGeometry(0, 0, px(FrameWidth), px(FrameTitleHeight));
    btnNota = pos::namedButton(eR, "btnNota", QStringLiteral("Cobrar"));
    btnFacturar = pos::namedButton(eR, "btnFacturar", QStringLiteral("Facturar"));
    btnCancel = pos::namedButton(eR, "btnCancel", QStringLiteral("Cancelar venta"));
    // One top per button, in the order of the loop below. At design height the first ends at 600 +
    // 615 = 1215, above the second at 1350.
    const int choiceTops[] = {600, 1350, 2175};
    int row = 0;
    for (widgets::TouchButton* b : {btnNota, btnFacturar, btnCancel}) {
        b->setFixedSize(px(ChoiceWidth), pos::touchPx(ChoiceHeight));
        b->move(px(ChoiceLeft), px(choiceTops[row++]));
    }

    m_cobro = new fingerkit::ctrCobro(this);
    m_cobro->setObjectName(QStringLiteral("ctrCobro"));

    // The open sales of the cash cut: a list and what can be done with one.
    picAbiertas = new QWidget(this);
    picAbiertas->setObjectName(QStringLiteral("picAbiertas"));
    picAbiertas->setAutoFillBackground(true);
    auto* openLayout = new QVBoxLayout(picAbiertas);
    auto* openTitle = new widgets::CaptionBand(QStringLiteral("Ventas abiertas"), picAbiertas);
    openTitle->setObjectName(QStringLiteral("lblAbiertas"));
    openTitle->setFixedHeight(std::max(px(FrameTitleHeight), openTitle->sizeHint().height()));
    openLayout->addWidget(openTitle);
    lstAbiertas = new QTreeWidget(picAbiertas);
    lstAbiertas->setObjectName(QStringLiteral("lstAbiertas"));
    lstAbiertas->setRootIsDecorated(false);
    lstAbiertas->setHeaderLabels({QStringLiteral("Referencia"), QStringLiteral("Cliente"), QStringLiteral("Total")});
    openLayout->addWidget(lstAbiertas);
    auto* openButtons = new QHBoxLayout;
    widgets::TouchButton* btnOrdenarAbierta = pos::namedButton(picAbiertas, "btnOrdenarAbierta", QStringLiteral("Ordenar más"));
    widgets::TouchButton* btnCobrarAbierta = pos::namedButton(picAbiertas, "btnCobrarAbierta", QStringLiteral("Cobrar"));
    widgets::TouchButton* btnCancelarAbierta =
        pos::namedButton(picAbiertas, "btnCancelarAbierta", QStringLiteral("Cancelar venta"));
    widgets::TouchButton* btnRegresarAbiertas =
        pos::namedButton(picAbiertas, "btnRegresarAbiertas", QStringLiteral("Regresar"));
    for (widgets::TouchButton* b : {btnOrdenarAbierta, btnCobrarAbierta, btnCancelarAbierta, btnRegresarAbiertas}) {
        b->setFixedSize(px(BarButtonWidth), pos::touchPx(BarButtonHeight));
        openButtons->addWidget(b);
    }
    openButtons->addStretch();
    openLayout->addLayout(openButtons);
    picAbiertas->hide();
    connect(btnAbiertas, &QAbstractButton::clicked, this, [this] { MostrarVentasAbiertas(); });
    connect(btnOrdenarAbierta, &QAbstractButton::clicked, this, [this] { ordenarVentaAbierta(); });
    connect(btnCobrarAbierta, &QAbstractButton::clicked, this, [this] { cobrarVentaAbierta(); });
    connect(btnCancelarAbierta, &QAbstractButton::clicked, this, [this] { cancelarVentaAbierta(); });
    // Hiding the list is enough: `MostrarVentasAbiertas` had already hidden the other panels and
    // cleared `m_busy`.
    connect(btnRegresarAbiertas, &QAbstractButton::clicked, picAbiertas, &QWidget::hide);

    connect(btnNueva, &QAbstractButton::clicked, this, [this] { NuevaVenta(); });
    connect(btnArqueo, &QAbstractButton::clicked, this, [this] { m_shell.ImprimirArqueo(); });
    connect(btnCorte, &QAbstractButton::clicked, this, [this] { m_shell.RealizarCorte(); });
    connect(btnMas, &QAbstractButton::clicked, this, [this] { m_shell.MostrarOcultarOpciones(); });
    connect(btnCloseFastFood, &QAbstractButton::clicked, this, [this] {
        // While a step is pending the question is skipped, because `closeEvent` refuses to close
        // anyway and `close()` returns false.
        if (!m_busy && !confirmarSalida())
            return;
        // Taken before `close()`, so that the return to the start screen does not go through a
        // member of a window that `WA_DeleteOnClose` deletes once closed.
        CashierShell& shell = m_shell;
        if (close())
            shell.RegresarInicio();
    });
    connect(btnNota, &QAbstractButton::clicked, this, [this] { Cobrar(false); });
    connect(btnFacturar, &QAbstractButton::clicked, this, [this] { Cobrar(true); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { askCancel(); });

    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnCtrlGotFocus, this, [this](QObject* c) { keyboardTarget(c); });
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnClickOK, this,
            [this](qint64 pk, const QString& id, const QString& desc, const QString& notas) {
                ClienteSeleccionado(pk, id, desc, notas);
            });
    connect(ctrB, &fingerkit::ctrTlvnBuscar::OnClickCancel, this, [this] {
        keyboardTarget(nullptr);
        // The order taken before the customer step is dropped with it.
        ComandaCol.reset();
        NotasGenerales.clear();
        OcultarPaneles();
        // With `gTicketAtOrder` the customer is asked for before a sale is created, and a key
        // below 1 means that none was saved; either way there is nothing to cancel.
        if (m_shell.app().gAppLogic()->Settings.gTicketAtOrder || m_sale < 1)
            return;
        // That order is already saved with its sale: dropping it cancels the
        // sale, once the cashier says so; otherwise the customer step again.
        if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea cancelar la venta?"), ui::Icon::Question,
                       ui::Buttons::YesNo)
            == ui::Answer::No) {
            BuscarCliente();
            return;
        }
        // A sale that could not be cancelled stays in front, to be charged.
        if (!CancelarVenta())
            RealizarCobro(m_sale);
    });

    connect(m_cobro, &fingerkit::ctrCobro::OnCtrlGotFocus, this, [this](QObject* c) { keyboardTarget(c); });
    connect(m_cobro, &fingerkit::ctrCobro::OnClickOK, this,
            [this](qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards,
                   qint32, const QString& reference, const QString& notes, const QDateTime& date) {
                paid(sale, total, cash, change, cards, reference, notes, date);
            });
    connect(m_cobro, &fingerkit::ctrCobro::OnClickCortesia, this,
            [this](qint32 sale, Currency total, qint32, const QString& reference, const QString& notes,
                   const QDateTime& date) { courtesy(sale, total, reference, notes, date); });
    connect(m_cobro, &fingerkit::ctrCobro::OnClickOtraForma, this,
            [this](qint32 sale, Currency, int form) { otherForm(sale, form); });
    // Leaving the charge control does not leave the sale: the payment choice comes back for the
    // same key.
    connect(m_cobro, &fingerkit::ctrCobro::OnClickCancel, this, [this] {
        OcultarPaneles();
        RealizarCobro(m_sale);
    });

    resize(px(12000), px(9000));
    // Qt holds back the resize event of a hidden widget until it is shown, so the buttons are
    // spread out here for the first time.
    layoutTopBar();
    // The screen sees the keys before its controls.
    qApp->installEventFilter(this);
}

frmFastFood::~frmFastFood()
{
    // The order dialog is a child of the main form, not of this screen, and would outlive it if it
    // were not released here. `deleteLater` lets an event the dialog is still handling finish
    // first.
    qApp->removeEventFilter(this);
    if (m_orderDialog)
        m_orderDialog->deleteLater();
}

void frmFastFood::Load()
{
    pos::PosApplication& app = m_shell.app();
    // Kept until `closeEvent`, which gives it back to the shell.
    FOKB = m_shell.takeCommandFocus();
    keyboardTarget(nullptr);
    m_busy = false;
    OcultarPaneles();
    // The data root gets its connection before the charge control is given the data root.
    m_dataRoot->setADOCnn(app.DataAccess());
    m_cobro->SetDataObjects(m_dataRoot.get());
    m_cobro->hide();
    ctrB->SetConnection(app.DataAccess());
    picFormaCobro->hide();
    W->setSource(QUrl::fromUserInput(m_shell.startPage(QStringLiteral("URLFastFood"))));
    app.gAppLogic()->registerScreen(this);
    // Sales an interrupted program left open are shown first.
    const auto open = app.gAppLogic()->VentasAbiertasMostrador();
    // This comes after the panels have been reset, so the list stays in front. An unreadable list
    // is passed over without a message here, and an empty one leaves the start page showing.
    if (open && !open->isEmpty())
        MostrarVentasAbiertas();
    QCoreApplication::processEvents();
}

// --- settings and small helpers ------------------------------------------------

bool frmFastFood::nodeSwitch(const char* key, const char* fallback) const
{
    // Without node variables the switch is off and `fallback` is not consulted. Text that cannot
    // be read as a boolean also counts as off.
    const settings::NodeVars* node = m_shell.app().NodeVars();
    if (!node)
        return false;
    const QString text = node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QString::fromLatin1(key),
                                   QString::fromLatin1(fallback));
    return pos::settingtext::toBoolean(text).value_or(false);
}

int frmFastFood::debugMode() const
{
    return m_shell.app().log().mode();
}

void frmFastFood::debug(const QString& line) const
{
    m_shell.app().DebugLogLine(line);
}

void frmFastFood::keyboardTarget(QObject* control)
{
    // A null pointer and an object that is not a widget both become null here, which is how
    // callers clear the target.
    m_shell.app().SetKeyboardTarget(qobject_cast<QWidget*>(control), false);
}

void frmFastFood::missingComponent()
{
    ui::msgBox(this, QStringLiteral("Falta un componente o no se ha instalado."), ui::Icon::Critical);
}

frmFastFood::Customer frmFastFood::defaultCustomer() const
{
    Customer c;
    c.key = m_shell.app().gAppLogic()->sale.defaultCustomer;
    // A key below 1 means there is no default customer. If the record cannot be loaded the key is
    // still returned, with code and name empty, so callers test the key and not the name.
    if (c.key < 1)
        return c;
    entities::Cliente customer;
    if (customer.LoadFromADOConnection(c.key, {}, m_shell.app().DataAccess(), 1)) {
        c.code = customer.text(QStringLiteral("Codigo"));
        c.name = customer.text(QStringLiteral("Nombre"));
    }
    return c;
}

// --- the sale ----------------------------------------------------------------------

void frmFastFood::NuevaVenta()
{
    // The previous key is dropped first; otherwise `ClienteSeleccionado` would take the old sale
    // for one just saved and attach the new customer to it.
    m_sale = 0;
    if (m_shell.app().gAppLogic()->Settings.gTicketAtOrder) {
        BuscarCliente();
        return;
    }
    // Key 0 asks for an order that has no sale yet. The screen hides only if the dialog opened, so
    // a refusal leaves it usable.
    if (openOrderDialog(0, pos::sale::ops::CRCrearVentaDespuesComandar))
        hide();
}

bool frmFastFood::openOrderDialog(qint64 sale, const char* confirm)
{
    pos::PosApplication& app = m_shell.app();
    // Created on first use and then reused for later orders. Its parent is the main form, so it
    // can show while this screen is hidden.
    if (!m_orderDialog)
        m_orderDialog = new pos::dlgComanda(pos::orderDialogHost(app), app.MainForm());
    pos::OrderDialogRequest request;
    request.saleKey = sale;
    request.waiter = 0;
    // `confirm` names the operation for a confirmed order: one for creating the sale after the
    // order, another for updating a sale that exists. The cancel operation is the same for both.
    request.confirm = QString::fromLatin1(confirm);
    request.cancel = QString::fromLatin1(pos::sale::ops::CRComandaCancelada);
    request.refuseClosed = true;
    request.customer = 0;
    request.keepLock = true;
    request.guests = 0;
    return pos::OpenOrderDialog(*app.gAppLogic(), *m_orderDialog, request);
}

void frmFastFood::BuscarCliente()
{
    const Customer fallback = defaultCustomer();
    // The search is skipped only when a default customer exists and the switch is on. With key 5
    // and the switch off, the panel opens offering customer 5; with key 0 it opens whatever the
    // switch says.
    if (fallback.key < 1 || !nodeSwitch("QJCT210", "0")) {
        ctrB->setGeometry(0, 0, width(), qMax(0, height() - px(FreeBand)));
        ctrB->EditAfterFind = false;
        ctrB->DivisaPredeterminada = m_shell.app().gAppLogic()->Settings.gDefaultCurrency;
        ctrB->AlwaysShowResult = true;
        ctrB->ShowDefaultCustomer(fallback.key, fallback.name);
        ctrB->show();
        ctrB->raise();
        // Set after the panel is up, so the window cannot be closed until a customer is chosen or
        // the search is cancelled.
        m_busy = true;
        return;
    }
    ClienteSeleccionado(fallback.key, fallback.code, fallback.name, QString());
}

void frmFastFood::VentaComandada(qint64 PKVenta)
{
    // Records the key of the sale saved with its order. `ClienteSeleccionado` later sees it above
    // 0 and assigns the customer to that sale instead of creating another.
    m_sale = PKVenta;
}

// Continues in one of three ways: with `gTicketAtOrder` it creates the sale and opens its order;
// with a sale already saved it assigns the customer and charges; otherwise it writes the sale
// together with the order held in memory, then charges.
void frmFastFood::ClienteSeleccionado(qint64 customer, const QString&, const QString&, const QString& notes)
{
    keyboardTarget(nullptr);
    OcultarPaneles();
    pos::cAppLogic* logic = m_shell.app().gAppLogic();
    if (logic->Settings.gTicketAtOrder) {
        CrearVenta(customer, notes, true);
        return;
    }
    if (m_sale > 0) {
        // The order was saved with its sale when it was confirmed: the
        // chosen customer becomes the sale's.
        ComandaCol.reset();
        // These lines are already stored with the sale. Left in memory, they could be handed over
        // again when the next sale is written.
        NotasGenerales.clear();
        if (!logic->AsignarClienteVenta(m_sale, customer, notes)) {
            // The sale stays open, among the open sales.
            ui::msgBox(this, QStringLiteral("Error al guardar venta. ") + logic->LastErrDescrip, ui::Icon::Critical);
            return;
        }
        RealizarCobro(m_sale);
        return;
    }
    // 0 means that nothing was created, and the screen stays with its panels hidden.
    const qint64 sale = CrearVenta(customer, notes, false);
    if (sale > 0) {
        OcultarPaneles();
        RealizarCobro(sale);
    }
}

// Creates the sale by one of two routes and returns its key, or 0 on failure. `openDialog` true
// writes an empty sale and then opens the order dialog on it; false writes the sale with the lines
// in `ComandaCol`.
qint64 frmFastFood::CrearVenta(qint64 customer, const QString& notes, bool openDialog)
{
    qint64 sale = 0;
    if (openDialog) {
        sale = m_counter.CrearVenta(customer, notes);
    } else {
        // Order first: the sale is written only together with its order.
        if (!ComandaCol)
            ComandaCol = std::make_shared<OrderLines>();
        // Separates a refusal, which is explained to the cashier with the text of the logic, from
        // other failures, which just return 0 here.
        bool refused = false;
        sale = m_counter.CrearVenta(customer, notes, ComandaCol.get(), NotasGenerales, &refused);
        if (refused)
            ui::msgBox(this, m_shell.app().gAppLogic()->LastErrDescrip, ui::Icon::Critical);
    }
    if (sale < 1)
        return 0;
    // Stored before the dialog opens, so the sale is already the current one if the order is then
    // cancelled. On failure the earlier key is left as it was.
    m_sale = sale;
    if (openDialog && openOrderDialog(sale, pos::sale::ops::CRActualizarVenta))
        hide();
    return sale;
}

// --- charging ------------------------------------------------------------------------

void frmFastFood::RealizarCobro(qint64 PKVenta)
{
    // Hiding first matters: `OcultarPaneles` clears `m_busy`, and `MostrarFormaCobro` sets it
    // again for the panel it shows.
    OcultarPaneles();
    m_sale = PKVenta;
    MostrarFormaCobro();
}

void frmFastFood::MostrarFormaCobro()
{
    // Sizes are brought up to date while the panel is still hidden, so it appears in its place.
    layoutScreen();
    picFormaCobro->show();
    picFormaCobro->raise();
    m_busy = true;
}

// Common reset before another panel is shown. It also clears `m_busy`, so a caller whose panel
// must block closing sets the flag afterwards, not before.
void frmFastFood::OcultarPaneles()
{
    picAbiertas->hide();
    picFormaCobro->hide();
    m_cobro->hide();
    ctrB->hide();
    m_busy = false;
}

// Opens the charge control for the current sale and returns true only when it is shown. `invoice`
// makes it start as an invoice instead of a plain ticket.
bool frmFastFood::Cobrar(bool invoice)
{
    debug(QStringLiteral("(Método 3) Intentar cobrar..."));
    const std::optional<Currency> total = m_counter.LeerTotal(m_sale);
    if (!total) {
        // A sale with nothing to charge goes back to its order, open and
        // unchanged.
        if (m_shell.app().gAppLogic()->SaleTotalRaw(m_sale) == 0) {
            OcultarPaneles();
            if (openOrderDialog(m_sale, pos::sale::ops::CRActualizarVenta))
                hide();
            else
                RealizarCobro(m_sale);
        }
        return false;
    }
    OcultarPaneles();
    // The control is filled with the sale and its total before the invoice mode is switched on and
    // before it is shown.
    configurarCobro(*m_cobro, m_shell, m_sale, *total);
    if (invoice)
        m_cobro->FacturarVenta();
    m_cobro->setGeometry(0, 0, width(), qMax(0, height() - px(FreeBand)));
    m_cobro->show();
    m_cobro->raise();
    m_busy = true;
    return true;
}

void frmFastFood::paid(qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards,
                       const QString& reference, const QString& notes, const QDateTime& date)
{
    // Without the payment function nothing is charged, and the control stays open after the
    // message.
    if (!payments.PaySale) {
        missingComponent();
        return;
    }
    // Both are read from the control while it still holds this sale; `TerminarVenta` hides it and
    // may begin another one.
    const bool invoice = m_cobro->Facturar();
    QObject* folio = m_cobro->FolioFacturacion();
    // If payment fails the method stops here with the charge control still showing, so the cashier
    // can try again or go back.
    if (!payments.PaySale(sale, total, false, notes, reference, date, cash, change, &cards, true, invoice, folio,
                          true))
        return;
    // The change is shown before `TerminarVenta`, which may open the next order straight away.
    mostrarCambio(*m_cobro, m_shell, change);
    // The drawer may now hold enough for a partial cash drop.
    evaluarRecoleccion(m_shell, this);
    TerminarVenta();
}

void frmFastFood::courtesy(qint32 sale, Currency total, const QString& reference, const QString& notes,
                           const QDateTime& date)
{
    if (!payments.PaySale) {
        missingComponent();
        return;
    }
    // A courtesy uses the same function as a payment, with the courtesy argument true, cash and
    // change at zero, no cards and no invoice. If it fails, the control stays open.
    if (payments.PaySale(sale, total, true, notes, reference, date, Currency(), Currency(), nullptr, true, false,
                         nullptr, true))
        TerminarVenta();
}

void frmFastFood::otherForm(qint32 sale, int form)
{
    if (!payments.PayByOtherForm) {
        missingComponent();
        return;
    }
    const bool invoice = m_cobro->Facturar();
    QObject* folio = m_cobro->FolioFacturacion();
    // Credit is passed as 1 and every other form as 0; the last argument of the call carries what
    // was chosen in the control.
    const int credit = form == fingerkit::ctrCobro::cCredito ? 1 : 0;
    if (payments.PayByOtherForm(sale, credit, true, invoice, folio, otraFormaElegida(*m_cobro)))
        TerminarVenta();
}

// --- ending and cancelling ------------------------------------------------------------

void frmFastFood::TerminarVenta()
{
    OcultarPaneles();
    IniciarSiguienteVenta();
}

void frmFastFood::IniciarSiguienteVenta()
{
    // With the switch on, a finished or cancelled sale leads straight into the next one. With it
    // off the screen waits for "Nueva venta", and `m_sale` keeps the last key until another step
    // replaces it.
    if (nodeSwitch("QJCT209", "0"))
        NuevaVenta();
}

void frmFastFood::askCancel()
{
    if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea cancelar la venta?"), ui::Icon::Question,
                   ui::Buttons::YesNo)
        == ui::Answer::No)
        return;
    // The panels go only once the cancellation has succeeded; after a failure the payment choice
    // is still there for the same sale.
    if (CancelarVenta()) {
        OcultarPaneles();
        IniciarSiguienteVenta();
    }
}

bool frmFastFood::CancelarVenta()
{
    // Acts on `m_sale`, so callers set it first. The panels are not touched here, because each
    // caller goes on differently: next sale, refreshed list or back to charging.
    return m_counter.CancelarVenta(m_sale, payments.CancelarTicket, this);
}

void frmFastFood::CancelCommandInFastFood()
{
    // A sale taken up again from the open sales keeps the orders and lines
    // it already has (a drink is a line with no order): only what was not
    // confirmed is dropped, and its payment choice comes back. A sale with
    // nothing ordered is cancelled.
    if (m_sale > 0) {
        if (const auto open = m_shell.app().gAppLogic()->VentasAbiertasMostrador()) {
            for (const pos::cAppLogic::OpenCounterSale& row : *open) {
                // A sale with 0 orders and 1 line, a single drink, is kept and goes back to
                // charging. One with 0 and 0 falls through to the cancellation below.
                if (row.key == m_sale && (row.orders > 0 || row.lines > 0)) {
                    RealizarCobro(m_sale);
                    return;
                }
            }
        }
    }
    if (CancelarVenta()) {
        OcultarPaneles();
        IniciarSiguienteVenta();
    }
}

// --- open sales ---------------------------------------------------------------------------

void frmFastFood::MostrarVentasAbiertas()
{
    // Emptied before the read, so a failed read cannot leave old sales on offer.
    lstAbiertas->clear();
    const auto open = m_shell.app().gAppLogic()->VentasAbiertasMostrador();
    // A failed read is not the same as an empty result: it warns and leaves the current panel
    // alone, while an empty result shows the list with no rows.
    if (!open) {
        ui::msgBox(this, QStringLiteral("No se pudieron leer las ventas abiertas."), ui::Icon::Warning);
        return;
    }
    for (const pos::cAppLogic::OpenCounterSale& row : *open) {
        auto* item = new QTreeWidgetItem(
            lstAbiertas, {row.reference, row.customer, QStringLiteral("$ ") + row.total.toString(2)});
        // The key travels hidden in the first column, where `ventaAbiertaElegida` reads it back.
        item->setData(0, Qt::UserRole, row.key);
    }
    // The first sale is preselected, so the buttons work without a touch on the list.
    if (lstAbiertas->topLevelItemCount() > 0)
        lstAbiertas->setCurrentItem(lstAbiertas->topLevelItem(0));
    // Must come before `show()`, since it hides this panel too. It leaves `m_busy` false, so the
    // list does not hold the window open.
    OcultarPaneles();
    picAbiertas->setGeometry(0, 0, width(), qMax(0, height() - px(FreeBand)));
    picAbiertas->show();
    picAbiertas->raise();
}

qint64 frmFastFood::ventaAbiertaElegida()
{
    const QTreeWidgetItem* item = lstAbiertas->currentItem();
    // No selection gives 0, which is reported here; callers only have to stop on a key below 1.
    const qint64 sale = item ? item->data(0, Qt::UserRole).toLongLong() : 0;
    if (sale < 1)
        ui::msgBox(this, QStringLiteral("Seleccione una venta."), ui::Icon::Information);
    return sale;
}

void frmFastFood::ordenarVentaAbierta()
{
    const qint64 sale = ventaAbiertaElegida();
    if (sale < 1)
        return;
    m_sale = sale;
    // The list is hidden only if the order dialog opened; otherwise it stays for another choice.
    if (openOrderDialog(sale, pos::sale::ops::CRActualizarVenta)) {
        picAbiertas->hide();
        hide();
    }
}

void frmFastFood::cobrarVentaAbierta()
{
    const qint64 sale = ventaAbiertaElegida();
    // Charged only while no other workstation works on it.
    if (sale < 1 || !m_shell.app().gAppLogic()->BloquearVenta(sale))
        return;
    RealizarCobro(sale);
}

void frmFastFood::cancelarVentaAbierta()
{
    const qint64 sale = ventaAbiertaElegida();
    // The question is asked only when a sale is selected, and `m_sale` changes only after a yes.
    if (sale < 1
        || ui::msgBox(this, QStringLiteral("¿Está seguro que desea cancelar la venta?"), ui::Icon::Question,
                      ui::Buttons::YesNo)
               == ui::Answer::No)
        return;
    m_sale = sale;
    // The list is read again so that the cancelled sale disappears from it; after a failure it
    // stays as it was.
    if (CancelarVenta())
        MostrarVentasAbiertas();
}

bool frmFastFood::confirmarSalida()
{
    // Tells the check whether the order dialog is in the middle of an order; a dialog not yet
    // created counts as no.
    return confirmarSalidaMostrador(m_shell.app().gAppLogic(), this, m_orderDialog && m_orderDialog->takingOrder());
}

// --- window events and layout -----------------------------------------------------------

bool frmFastFood::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees the events of other windows too. The visibility
    // test keeps a hidden screen, for instance behind the order dialog, from acting on their keys.
    // A key handled here goes no further.
    if (isVisible()
        && pos::screenKeyReleased(this, watched, event, [this] { W->reload(); },
                                  [this](const QString& command) {
                                      // Ending the program asks first while a counter order is open.
                                      if (command == QStringLiteral("10") && !confirmarSalida())
                                          return;
                                      m_shell.EjecutarComandoTeclado(command);
                                  }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmFastFood::closeEvent(QCloseEvent* event)
{
    // An ignored event makes `close()` return false, which the "Cerrar" button relies on to stay
    // here. The command focus is given back only when the window really closes.
    if (m_busy) {
        event->ignore();
        return;
    }
    m_shell.giveBackCommandFocus(FOKB);
    event->accept();
}

void frmFastFood::changeEvent(QEvent* event)
{
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // takes the command focus again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FOKB = m_shell.takeCommandFocus();
    QWidget::changeEvent(event);
}

void frmFastFood::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is docked at the top whatever the window state.
    Picture1->setGeometry(0, 0, width(), Picture1->height());
    layoutTopBar();
    layoutScreen();
}

void frmFastFood::layoutTopBar()
{
    // Each button starts one gap after the previous one ends: 50, then 50 + 1815 + 50 = 1915, then
    // 3780 in design units.
    int left = px(BarGap);
    for (widgets::TouchButton* b : {btnNueva, btnArqueo, btnCorte, btnMas, btnCloseFastFood, btnAbiertas}) {
        b->move(left, b->y());
        left = b->x() + b->width() + px(BarGap);
    }
}

void frmFastFood::layoutScreen()
{
    // Outside the whole-screen state the browser and the panels keep the geometry they had.
    if (!pos::onWholeScreen(this))
        return;
    Bk->setGeometry(0, 0, picFormaCobro->width(), picFormaCobro->height());
    const int bar = Picture1->height();
    W->setGeometry(0, bar, width(), qMax(0, height() - bar));
    const int panelHeight = qMax(0, height() - px(FreeBand));
    // Panels start at the top edge, not below the bar, so a raised panel covers the bar's buttons
    // while it is in use.
    for (QWidget* panel : {picFormaCobro, static_cast<QWidget*>(m_cobro), static_cast<QWidget*>(ctrB), picAbiertas})
        panel->setGeometry(0, 0, width(), panelHeight);
    // Centred after the loop, because it needs the new size of the panel. On a panel smaller than
    // the frame the position stops at 0, which keeps the title and left edge in view.
    eR->move(qMax(0, (picFormaCobro->width() - eR->width()) / 2),
             qMax(0, (picFormaCobro->height() - eR->height()) / 2));
}

} // namespace tillfront
