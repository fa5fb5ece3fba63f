/*
 * Drives the cashier program: it loads the configuration, asks for the cashier, opens the home
 * page and moves between the service screens until the cut or the exit. The shell holds the cash
 * logic, the register's centre and the price level; the session form fills them, and they are then
 * copied into the sale logic before screens are shown. Other parts reach it through callbacks set
 * at installation, by numbered keyboard commands, and through dialogs and components registered by
 * name. The options pane follows whichever screen was shown last.
 */
#include "pos/tillfront/CashierShell.h"

#include "framework/core/ObjectFactory.h"

#include "pos/tillfront/CashierTableAccounts.h"
#include "pos/tillfront/CounterSale.h"

#include "pos/tillfront/frmHome.h"
#include "pos/tillfront/frmSesionCaja.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/ShellData.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/screens/frmBuscarTicket.h"
#include "pos/shared/sale/screens/dlgDocumentoCaja.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/tables/screens/frmTableService.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/Folders.h"
#include "libs/backtools/cFunctions.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QVBoxLayout>
#include <QDir>
#include <QHash>

#include <limits>

namespace tillfront {

namespace {

// Built on first use, so a registration made while other static objects are being constructed
// still finds the table. Keys are stored in lower case.
QHash<QString, CashierShell::DialogFactory>& dialogs()
{
    static QHash<QString, CashierShell::DialogFactory> known;
    return known;
}

QHash<QString, CashierShell::ComponentFactory>& components()
{
    static QHash<QString, CashierShell::ComponentFactory> known;
    return known;
}

// Without a user manager the right counts as refused.
bool granted(pos::PosApplication& app, const char* right)
{
    return app.gUM() && app.gUM()->CheckItem(QString::fromLatin1(right), true, true);
}

// What the table-service screen asks of the cashier program.
class CashierTables : public pos::TableServiceProgram
{
public:
    // Keeps only a reference, so the shell must outlive it. Account operations look up their
    // helper anew from the shell and the screen on each call, and no state is held here.
    explicit CashierTables(CashierShell& shell) : m_shell(shell) {}
    void RegresarInicio() override { m_shell.RegresarInicio(); }
    void EjecutarComandoTeclado(const QString& command) override { m_shell.EjecutarComandoTeclado(command); }
    bool FacturaImpideCambios(qint64 saleKey) override
    {
        return m_shell.app().gAppLogic()->CheckExistingInvoice(saleKey, true, true, true, true);
    }
    void OperacionCuenta(pos::frmTableService& screen, const QString& button) override
    {
        CashierTableAccounts::of(m_shell, screen).Operacion(button);
    }
    void UnirMesasSeleccionadas(pos::frmTableService& screen, const QString& previous, const QString& current) override
    {
        CashierTableAccounts::of(m_shell, screen).UnirMesasSeleccionadas(previous, current);
    }
    void AgregarPropinaCuenta(pos::frmTableService& screen, Currency amount) override
    {
        CashierTableAccounts::of(m_shell, screen).AgregarPropinaCuenta(amount);
    }
    void ElegirSubcuenta(pos::frmTableService& screen, const QStringList& accounts) override
    {
        CashierTableAccounts::of(m_shell, screen).ElegirSubcuenta(accounts);
    }
    void AbrirComandaMesa(pos::frmTableService& screen, qint64 saleKey) override
    {
        CashierTableAccounts::of(m_shell, screen).AbrirComandaMesa(saleKey);
    }

private:
    CashierShell& m_shell;
};

} // namespace

// The application is the QObject parent and so deletes the shell. The payment callbacks ask for
// the sale logic at the time of the call, so they keep no pointer to it.
CashierShell::CashierShell(pos::PosApplication& app) : QObject(&app), m_app(app)
{
    setObjectName(QStringLiteral("CashierShell"));
    // The counter charges and cancels through the sale logic.
    counterPayments.PaySale = [this](qint64 sale, Currency total, bool courtesy, const QString& notes,
                                     const QString& reference, const QDateTime& date, Currency cash, Currency change,
                                     const QList<QObject*>* cards, bool processed, bool invoice, QObject* folio,
                                     bool withTransaction) {
        return m_app.gAppLogic()->PaySale(sale, total, courtesy, notes, reference, date, cash, change, cards,
                                          processed, invoice, folio, withTransaction);
    };
    counterPayments.PayByOtherForm = [this](qint64 sale, int credit, bool processed, bool invoice, QObject* folio,
                                            const pos::OtherPayment& other) {
        return m_app.gAppLogic()->PayByOtherForm(sale, credit, processed, invoice, folio, other);
    };
    counterPayments.CancelarTicket = [this](qint64 sale, QObject* caller, const QString& method, int mode,
                                            const QString& caption, bool withTransaction, bool whole, bool edit,
                                            const QString& wholeRight, const QString& editRight) {
        return m_app.gAppLogic()->CancelarTicket(sale, caller, method, mode, caption, withTransaction, whole, edit,
                                                 wholeRight, editRight);
    };
}

// Reads the flag and clears it in one go. The caller keeps the answer and hands it to
// giveBackCommandFocus afterwards: with the flag set, this returns true, and giving back true sets
// it again.
bool CashierShell::takeCommandFocus()
{
    const bool kept = m_app.gKeepCommandFocus;
    m_app.gKeepCommandFocus = false;
    return kept;
}

// Puts the flag back and also clears the keyboard target, so that typed input no longer goes to a
// widget of the step that just ended.
void CashierShell::giveBackCommandFocus(bool kept)
{
    m_app.gKeepCommandFocus = kept;
    m_app.SetKeyboardTarget(nullptr, false);
}

CashierShell::~CashierShell() = default;

// Shows the table screen, built on the first call and reused after that. The program object is
// made first because the host built for the screen takes a plain pointer to it.
void CashierShell::MostrarServicioMesas()
{
    if (!m_tableProgram)
        m_tableProgram = std::make_unique<CashierTables>(*this);
    pos::frmTableService* screen =
        pos::frmTableService::Instance([this] { return pos::tableServiceHost(m_app, m_tableProgram.get()); });
    // A window of the main window, like every service screen: the cut's
    // return to the log-in closes it with the others.
    if (!screen->parentWidget() && m_app.MainForm())
        screen->setParent(m_app.MainForm(), screen->windowFlags() | Qt::Window);
    screen->MostrarPlano();
    // Without zones there is no plan to choose tables from, so the list takes its place.
    if (screen->ZonasCount() < 1)
        screen->MostrarLista();
    pos::showOnWholeScreen(screen);
    screen->raise();
    screen->activateWindow();
    // Comes after the screen is shown: ColocarOpciones uses the main window's area for a screen
    // that is not visible.
    ColocarOpciones(screen);
}

// Creates the shell and hooks it into the application. The callbacks hold a plain pointer to the
// shell and ask for the current cut when called, so they follow a change of session.
CashierShell* CashierShell::install(pos::PosApplication& app)
{
    auto* shell = new CashierShell(app);
    app.setProgram(shell);
    app.cashCut = [shell]() -> QObject* { return shell->cash().CorteActual(); };
    app.cashLogic = [shell]() { return &shell->cash(); };
    shell->showTableService = [shell] { shell->MostrarServicioMesas(); };
    shell->showCounter = [shell] { shell->MostrarMostrador(); };
    shell->showHomeDelivery = [shell] { shell->MostrarDomicilio(); };
    return shell;
}

// The values are matched to the fields of SessionObjects by position, so a change of order there
// must be repeated here. The last one, an empty clock, makes AbrirSesion use the system time. The
// centre and price level it fills are members of this shell.
SessionObjects CashierShell::sessionObjects()
{
    return {m_app.DataAccess(), &m_cash, &m_collection, &m_centre, &m_priceLevel, {}};
}

// Connects the cash and sale logic, reads the configuration and goes on to the log-in. The
// callbacks are in place before LoadVars, so that they can be used while the settings are read.
void CashierShell::LoadConfig()
{
    m_cash.SetObjects(m_app.DataAccess(), m_app.gUM());
    pos::cAppLogic* logic = m_app.gAppLogic();
    logic->SetObjects({m_app.DataAccess(), m_app.AppVars(), m_app.NodeVars(), &m_cash,
                       [this] { ValidarSerieTickets(); }, m_app.gUM(),
                       [this](QObject* window, int topic) {
                           return m_app.MainForm() && m_app.MainForm()->Ayuda(window, topic);
                       }});
    wireAfterSale(*logic);
    if (!logic->LoadVars()) {
        ui::msgBox(m_app.MainForm(), QStringLiteral("Error al cargar configuración del sistema.") + logic->LastErrDescrip,
                   ui::Icon::Critical);
        TerminarAplicacion();
        return;
    }
    // ValidarSerieTickets, handed to the sale logic above, can end the program and set this flag.
    // Without the check the session form would open on a program that is closing.
    if (m_ending)
        return;
    m_app.gPoleEnabled = logic->Settings.gPoleEnabled;
    // The workstation's debug mode: 1 reports connection faults without
    // retrying, 2 also writes the daily debug log.
    if (const settings::NodeVars* node = m_app.NodeVars()) {
        // Text that is not a whole number gives mode 0: " 2 " is trimmed and gives 2, "dos" gives
        // 0, and a missing entry uses the default "0".
        bool ok = false;
        const int mode = node->Get(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("debugmode"),
                                   QStringLiteral("0"))
                             .trimmed()
                             .toInt(&ok);
        m_app.log().setMode(ok ? mode : 0);
    }
    m_app.gAmountDecimals = logic->Settings.gMoneyDecimals;
    MostrarIdentificacionCajero();
}

void CashierShell::CargarConfiguracionPOS()
{
    // The pages, the home message, the counter switches and the debug mode
    // are read where they are used.
    m_app.output().CallScript(QStringLiteral("evAlIniciar"), {});
    if (m_app.gPoleEnabled)
        m_app.poleDisplay().DisplayBienvenida();
}

// Hands the sale logic pointers to the shell's own inventory and document objects, each connected
// to the database first. Printing callbacks look up the output object when they run.
void CashierShell::wireAfterSale(pos::cAppLogic& logic)
{
    m_inventory.SetObjects(m_app.DataAccess());
    logic.afterSaleSetup.log = m_app.gLogger();
    logic.afterSaleSetup.inventory = &m_inventory;
    logic.afterSaleSetup.printCancelledOrder = [this](qint64 order) { m_app.output().PrintCancelledOrder(int(order)); };
    logic.afterSaleSetup.printCashOut = [this](qint64 movement) { m_app.output().PrintCashOut(int(movement)); };
    // The node settings are read on each call, so a changed timeout applies to the next form;
    // without node settings it is 45.
    auto timeout = [this] { return m_app.NodeVars() ? pos::GetDialogTimeout(*m_app.NodeVars()) : 45; };
    m_documents.SetObjects(m_app.DataAccess(), &m_cash);
    pos::dlgDocumentoCaja::install(m_documents, m_app.DataAccess());
    logic.afterSaleSetup.documents = &m_documents;
    logic.afterSaleSetup.printCustomerReceipt = [this](qint64 m) { m_app.output().PrintCustomerReceipt(int(m)); };
    logic.afterSaleSetup.printSupplierPayment = [this](qint64 m) { m_app.output().PrintSupplierPayment(int(m)); };
    logic.afterSaleSetup.printCashIn = [this](qint64 m) { m_app.output().PrintCashIn(int(m)); };
    // The timeout function is captured by copy because the local one is gone by the time a form is
    // set up.
    pos::frmBuscarTicket::install(logic, [this, timeout](pos::frmBuscarTicket& form) {
        form.dialogTimeout = timeout();
        form.keyboardTarget = [this](QWidget* target) { m_app.SetKeyboardTarget(target, false); };
        form.focusReturn = &m_app.gKeepCommandFocus;
    });
}

// Each log-in starts with a new form. An earlier one is unloaded first, so nothing chosen on it is
// carried over.
void CashierShell::MostrarIdentificacionCajero()
{
    if (m_sessionForm)
        m_sessionForm->Unload();
    m_sessionForm = new frmSesionCaja(*this, m_app.MainForm());
    m_sessionForm->Load();
    pos::showOnWholeScreen(m_sessionForm);
}

// Takes over once a session is open. Sale data is loaded before the main window hears of the
// log-in, so whatever runs on evLogin already finds the centre, price level and customer. The home
// page and a new options pane follow.
void CashierShell::IniciarSesionCaja()
{
    const gatekeep::User* user = m_app.gUM() ? m_app.gUM()->CurrentUser() : nullptr;
    const QString name = user ? user->UserName() : QString();
    entities::Corte* cut = m_cash.CorteActual();
    // Without a current cut both keys are passed on as 0.
    const int registerKey = cut ? static_cast<int>(cashrules::LBEfectivo::registerOf(*cut)) : 0;
    const int cashierKey = cut ? static_cast<int>(cut->referenceKey(QStringLiteral("ICajero"))) : 0;
    // The sales of this session: the register's centre and warehouse, and
    // the customer of the workstation's sale defaults.
    CargarDatosVenta();
    if (pos::frmMain* main = m_app.MainForm())
        main->evLogin(name, registerKey, cashierKey);
    MostrarInicio();
    CrearPanelOpciones();
}

// Replaces the pane, so each session has one built for it. It is left hidden and without a
// position; MostrarOcultarOpciones places it when it is opened.
void CashierShell::CrearPanelOpciones()
{
    pos::frmMain* main = m_app.MainForm();
    if (!main)
        return;
    if (m_optionsPane) {
        m_optionsPane->hide();
        // Deletion waits for the event loop, so code still running inside the old pane's widgets
        // can return first.
        m_optionsPane->deleteLater();
        m_optionsPane = nullptr;
    }
    // The service screens are windows of their own over the main window, so
    // the pane is a panel that opens over the right edge of the screen in
    // use (the main window when none is): a touch outside it, a command
    // chosen on it or "Más" again closes it.
    auto* pane = new QFrame(main, Qt::Popup);
    pane->setFrameShape(QFrame::Box);
    m_optionsPane = pane;
    m_optionsPane->setObjectName(QStringLiteral("gOptionsPane"));
    m_optionsPane->setProperty("paneId", 200);
    // A child of the pane, so it is deleted along with it and needs no clean-up of its own.
    m_options = new frmOpt(*this, m_optionsPane);
    m_optionsPane->setWindowTitle(m_options->windowTitle());
    auto* layout = new QVBoxLayout(m_optionsPane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_options);
    m_optionsPane->hide();
}

void CashierShell::MostrarOcultarOpciones()
{
    if (!m_optionsPane)
        return;
    // A second call closes the open pane. When opening, the place is worked out before show(), so
    // the pane does not appear first at an old position.
    if (!m_optionsPane->isHidden()) {
        m_optionsPane->hide();
        return;
    }
    ColocarOpciones();
    m_optionsPane->show();
    m_optionsPane->raise();
}

void CashierShell::OcultarOpciones()
{
    if (m_optionsPane)
        m_optionsPane->hide();
}

// Remembers the given screen and fits the pane to its right edge. Called without a screen, it uses
// the last one remembered, or the main window when that one is gone or not visible.
void CashierShell::ColocarOpciones(QWidget* screen)
{
    if (screen)
        m_screen = screen;
    if (!m_optionsPane)
        return;
    QWidget* over = m_screen && m_screen->isVisible() ? m_screen.data() : m_app.MainForm();
    if (!over)
        return;
    const QRect area = over->geometry();
    // Takes the larger of the content's own width and the width suited to the height, but no more
    // than the screen has. Hints of 300 and 280 give 300 on an area 1024 wide, and 250 on one only
    // 250 wide.
    const int width = qMin(area.width(), qMax(m_options->sizeHint().width(), frmOpt::widthFor(area.height())));
    // QRect::right() is the last column inside the area, hence the + 1. An area from 0 with width
    // 1024 has right() 1023, so a pane 300 wide starts at 724 and ends flush with the edge.
    m_optionsPane->setGeometry(area.right() + 1 - width, area.top(), width, area.height());
    if (m_optionsPane->isVisible())
        m_optionsPane->raise();
}

// Closes the home page in use and builds a new one, unlike RegresarInicio, which brings back the
// existing page. The screen is only remembered here; the pane is placed when it is opened.
void CashierShell::MostrarInicio()
{
    if (m_home)
        m_home->CloseForm();
    m_home = new frmHome(*this, m_app.MainForm());
    m_home->Load();
    pos::showOnWholeScreen(m_home);
    m_screen = m_home;
}

// Copies what AbrirSesion left in the centre and price level into the sale logic. It must run
// after a session opens and before a sale starts, or sales would be booked with the previous
// session's centre and warehouse.
void CashierShell::CargarDatosVenta()
{
    pos::cAppLogic* logic = m_app.gAppLogic();
    logic->sale.centre = m_centre.keyValue();
    logic->sale.warehouse = m_centre.referenceKey(QStringLiteral("IAlmacen"));
    logic->gCentrePriceLevel = m_priceLevel;
    logic->LoadDefaultCustomer();
}

// Builds the counter once and brings it back on later calls.
void CashierShell::MostrarMostrador()
{
    if (!m_counter) {
        m_counter = new frmFastFood(*this, m_app.MainForm());
        // Copied into the counter when it is built, so a callback changed afterwards does not
        // reach a counter that already exists.
        m_counter->payments = counterPayments;
        m_counter->Load();
    }
    // The title is set on each showing, but only while the home page reports the counter as
    // active; otherwise it keeps the one it has.
    if (m_home && m_home->MostradorActivo())
        m_counter->setWindowTitle(QStringLiteral("Mostrador"));
    pos::showOnWholeScreen(m_counter);
    m_counter->raise();
    m_counter->activateWindow();
    ColocarOpciones(m_counter);
}

// Follows the same pattern as the counter: built and loaded once, then raised again with its
// contents kept.
void CashierShell::MostrarDomicilio()
{
    if (!m_delivery) {
        m_delivery = new frmHomeDelivery(*this, m_app.MainForm());
        m_delivery->Load();
    }
    pos::showOnWholeScreen(m_delivery);
    m_delivery->raise();
    m_delivery->activateWindow();
    ColocarOpciones(m_delivery);
}

// Brings back the existing home page with its state, or builds one when there is none.
void CashierShell::RegresarInicio()
{
    if (!m_home) {
        MostrarInicio();
        return;
    }
    pos::showOnWholeScreen(m_home);
    m_home->raise();
    ColocarOpciones(m_home);
}

// Supplies the steps of the cut from the application and turns the outcome into what the user
// sees. Only a refused cut shows a message here.
void CashierShell::RealizarCorte()
{
    CutSteps steps;
    steps.users = m_app.gUM();
    steps.cash = &m_cash;
    steps.allowCut = [this](qint64 key) {
        pos::frmMain* main = m_app.MainForm();
        // Without a main window there is no script to ask, so the cut is allowed.
        return !main || main->evAlRealizarCorte(static_cast<int>(key));
    };
    steps.printCashCount = [this](qint64 key) { m_app.output().PrintCashCount(static_cast<int>(key)); };
    steps.parent = m_app.MainForm();
    QString message;
    // The namespace must be written out: inside this class the plain name finds the member
    // function, which takes no arguments.
    switch (tillfront::RealizarCorte(steps, &message)) {
    case CutOutcome::Refused:
        ui::msgBox(m_app.MainForm(), message, ui::Icon::Warning);
        return;
    case CutOutcome::Done:
        // The user has already been logged out by the cut, so the log-in is what comes next.
        m_app.ShowLogIn();
        return;
    case CutOutcome::NoRight:
    case CutOutcome::NotConfirmed:
    case CutOutcome::Vetoed:
        return;
    }
}

// Names are compared without regard to case. A second factory under the same name replaces the
// first, and an empty one removes the entry.
void CashierShell::registerDialog(const QString& name, DialogFactory factory)
{
    if (factory)
        dialogs().insert(name.toLower(), std::move(factory));
    else
        dialogs().remove(name.toLower());
}

// True means that the dialog was run, whatever the user answered in it. False means that no
// factory is registered under the name or that it produced nothing, and the caller decides what to
// report.
bool CashierShell::openDialog(const QString& name, const QVariantMap& properties)
{
    const auto it = dialogs().constFind(name.toLower());
    if (it == dialogs().constEnd())
        return false;
    std::unique_ptr<QDialog> dialog = (*it)(m_app.MainForm());
    if (!dialog)
        return false;
    // Set before the dialog runs, so it can read them when it starts. A name the dialog does not
    // declare becomes a dynamic property and is not an error.
    for (auto p = properties.cbegin(); p != properties.cend(); ++p)
        dialog->setProperty(p.key().toUtf8().constData(), p.value());
    ui::runDialog(*dialog);
    return true;
}

void CashierShell::MostrarConfiguracion()
{
    if (!granted(m_app, "QJ1-20-10-006"))
        return;
    if (!openDialog(QStringLiteral("dlgConfig")))
        ui::msgBox(m_app.MainForm(), QStringLiteral("Falta un componente o no se ha instalado."), ui::Icon::Critical);
    // The start page is one of the stored settings, so a visible home page goes to the address as
    // it now stands.
    if (m_home && m_home->isVisible())
        m_home->Navigate(startPage());
}

// Called by the sale logic about the ticket series. A user without the configuration right, or a
// missing dialog, ends the program, since no series can then be chosen.
void CashierShell::ValidarSerieTickets()
{
    ui::msgBox(m_app.MainForm(), QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."),
               ui::Icon::Warning);
    if (!granted(m_app, "QJ1-20-10-006")) {
        TerminarAplicacion();
        return;
    }
    if (!openDialog(QStringLiteral("dlgConfig"), {{QStringLiteral("Allert"), true}})) {
        // Without the configuration there is no way to choose a series.
        ui::msgBox(m_app.MainForm(), QStringLiteral("Falta un componente o no se ha instalado."), ui::Icon::Critical);
        TerminarAplicacion();
    }
}

// Looks up the address under the given setting name. A missing or blank value falls back to
// HTML/Index.htm in the program folder, and surrounding spaces are removed from a stored one.
QString CashierShell::startPage(const QString& setting) const
{
    const QString address =
        m_app.NodeVars() ? m_app.NodeVars()->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), setting, QString())
                         : QString();
    if (!address.trimmed().isEmpty())
        return address.trimmed();
    return QDir(vqruntime::Folders::path(vqruntime::Folder::Program)).filePath(QStringLiteral("HTML/Index.htm"));
}

// Runs a command given as a number in text. Commands guarded by a right check it here or in the
// method they call.
void CashierShell::EjecutarComandoTeclado(const QString& command)
{
    bool ok = false;
    const int number = command.toInt(&ok);
    // The number is turned back into text and compared, so only its plain form is accepted: "7"
    // runs command 7, while "07" reads as 7 but does not match and is ignored.
    if (!ok || number < 1 || number > 14 || QString::number(number) != command)
        return;
    switch (number) {
    case 1:
        pos::AbrirCalculadora(m_app.MainForm(), startProgram);
        return;
    case 2: {
        // With the delivery screen on view the search returns to it.
        QObject* delivery = m_app.gAppLogic()->screen(pos::sale::screens::Delivery);
        const bool onView = delivery && pos::PosApplication::IsFormVisible(QStringLiteral("frmhomedelivery"));
        // With no delivery screen on view, a null caller and an empty method name are passed, so
        // there is nothing to call back.
        m_app.gAppLogic()->CancelarTicketProcesado(onView ? delivery : nullptr,
                                                   onView ? QStringLiteral("Actualizar") : QString());
        return;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        pos::cAppLogic* logic = m_app.gAppLogic();
        qint64 customer = 0;
        // One command each: 3 receives customer payments, 4 makes payments, 5 takes cash in and 6
        // takes cash out. The customer key that command 3 needs as an argument is not used
        // afterwards.
        const bool done = number == 3   ? logic->cmdRecepcionCobros(customer)
                          : number == 4 ? logic->cmdPagos()
                          : number == 5 ? logic->cmdIngresos()
                                        : logic->cmdRetiros();
        // A command that did not finish and left no error text ends without a message.
        if (!done && !logic->LastErrDescrip.isEmpty())
            ui::msgBox(m_app.MainForm(), logic->LastErrDescrip, ui::Icon::Warning);
        return;
    }
    case 7:
        if (granted(m_app, "QJ1-20-10-013"))
            m_app.AbrirCajon();
        return;
    case 8:
        MostrarConfiguracion();
        return;
    case 9:
        if (pos::frmMain* main = m_app.MainForm())
            main->cmdAyuda();
        return;
    case 10:
        if (ConfirmarSalida(m_app.MainForm()))
            TerminarAplicacion();
        return;
    case 11:
        FacturacionDividida();
        return;
    case 12:
        if (backtools::cFunctions* functions = m_app.gCFunctions())
            functions->BuscarTicket();
        return;
    case 13:
        m_collection.Configure(m_app.MainForm());
        return;
    case 14:
        if (pos::frmMain* main = m_app.MainForm()) {
            // An empty answer means that no function was chosen, so nothing is run.
            const QString chosen = main->ShowFunctionList();
            if (!chosen.isEmpty())
                main->UScrCommand(chosen);
        }
        return;
    default:
        if (moreCommands)
            moreCommands(command.trimmed());
        return;
    }
}

// Closes the screens that exist without creating any. The shell itself stays, and
// TerminarAplicacion calls this before the application ends.
void CashierShell::DescargarFormas()
{
    if (m_home && m_home->isVisible())
        m_home->CloseForm();
    if (pos::frmTableService* tables = pos::frmTableService::existing()) {
        // The program ends: no panel keeps the screen.
        tables->setCierreBloqueado(false);
        tables->close();
    }
    if (m_counter)
        m_counter->close();
    if (m_delivery)
        m_delivery->close();
    if (m_sessionForm)
        m_sessionForm->Unload();
}

// Prints the count of the cut that is still open; the cut is not closed, unlike in RealizarCorte,
// which prints after closing.
void CashierShell::ImprimirArqueo()
{
    if (!granted(m_app, "QJ1-20-10-011"))
        return;
    m_app.output().PrintCashCount(static_cast<int>(m_cash.currentCutKey()));
}

void CashierShell::registerComponent(const QString& name, ComponentFactory factory)
{
    if (factory)
        components().insert(name.toLower(), std::move(factory));
    else
        components().remove(name.toLower());
}

// A factory registered here takes precedence, and its answer is final even when it is null.
// Otherwise the object factory is asked with the name as it was written, not in lower case. The
// caller owns the result.
std::unique_ptr<QObject> CashierShell::createComponent(const QString& name)
{
    const auto it = components().constFind(name.toLower());
    if (it != components().constEnd())
        return (*it)();
    // The classes the program's libraries registered by name.
    return std::unique_ptr<QObject>(core::ObjectFactory::instance().create(name));
}

// Runs the invoicing component by name and then offers to print each invoice it made. The
// component is destroyed when this method returns.
void CashierShell::FacturacionDividida()
{
    std::unique_ptr<QObject> invoicing = createComponent(QStringLiteral("Billmaker.Facturacion"));
    if (!invoicing) {
        ui::msgBox(m_app.MainForm(), QStringLiteral("Falta un componente o no se ha instalado."));
        return;
    }
    entities::Corte* cut = m_cash.CorteActual();
    const qint64 registerKey = cut ? cashrules::LBEfectivo::registerOf(*cut) : 0;
    // Matched by name and argument types at run time, so the component's SetObjects must be
    // invokable with two QObject pointers and five qint64 values, in this order. The compiler does
    // not check it.
    QMetaObject::invokeMethod(invoicing.get(), "SetObjects", Qt::DirectConnection,
                              Q_ARG(QObject*, m_app.DataAccess()), Q_ARG(QObject*, nullptr),
                              Q_ARG(qint64, m_app.gAppLogic()->Settings.gDefaultCurrency), Q_ARG(qint64, registerKey),
                              Q_ARG(qint64, m_cash.currentCutKey()), Q_ARG(qint64, m_centre.keyValue()),
                              Q_ARG(qint64, qint64(0)));
    QString keys;
    if (!QMetaObject::invokeMethod(invoicing.get(), "Facturar", Qt::DirectConnection, Q_RETURN_ARG(QString, keys))
        || keys.isEmpty())
        return;
    // The answer lists keys separated by bars. "120|x|121" has three parts: the user is asked
    // about invoice 1 of 3 and 3 of 3, and the unreadable one is passed over.
    const QStringList parts = keys.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 key = parts.at(i).trimmed().toLongLong(&ok);
        // PrintInvoice takes an int, so a key above its largest value is skipped and not cut down
        // to a different invoice.
        if (!ok || key <= 0 || key > std::numeric_limits<int>::max())
            continue;
        const QString question =
            QStringLiteral("¿Imprimir factura %1 de %2?").arg(i + 1).arg(parts.size());
        if (ui::msgBox(m_app.MainForm(), question, ui::Icon::None, ui::Buttons::YesNo) == ui::Answer::Yes)
            m_app.output().PrintInvoice(static_cast<int>(key));
    }
}

// An order counts as being taken only when the counter has been built, has its order dialog and
// that dialog says so. The shared counter question then decides.
bool CashierShell::ConfirmarSalida(QWidget* parent)
{
    const bool taking = m_counter && m_counter->orderDialog() && m_counter->orderDialog()->takingOrder();
    return confirmarSalidaMostrador(m_app.gAppLogic(), parent, taking);
}

void CashierShell::TerminarAplicacion()
{
    // Set before anything is closed, so LoadConfig, which may still be running further up the call
    // chain, sees it when control returns there.
    m_ending = true;
    DescargarFormas();
    m_app.TerminarAplicacion();
}

} // namespace tillfront
