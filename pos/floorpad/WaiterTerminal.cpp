/*
 * Runs the waiter terminal's part of the program: it provides the forms, reads the settings, and
 * moves between the consumption centre, the waiter list and the table screen. The shared start-up
 * enters through the overridden hooks, CargarConfiguracion for the terminal settings and
 * LoadConfig for the sale settings, which ends by showing the centre form. From there the waiter
 * list and AbrirServicioMesas alternate, and MostrarListaMeseros is the common way back, also for
 * the idle time-out. Forms are reached by FloorForm value and method name, while the session and
 * the current waiter are the state these routines share.
 */
#include "pos/floorpad/WaiterTerminal.h"

#include <utility>

#include "pos/floorpad/FloorSaleLogic.h"
#include "pos/floorpad/FloorTableService.h"
#include "pos/floorpad/options/dlgCambiarTurno.h"
#include "pos/floorpad/options/dlgConfig.h"
#include "pos/floorpad/options/frmOpt.h"
#include "pos/floorpad/waiters/frmCConsumo.h"
#include "pos/floorpad/waiters/frmLstMesero.h"

#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/ShellData.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/shell/screens/dlgCnn.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "framework/entities/Entities.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/Pointerwatch.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

namespace floorpad {

namespace {

const QString kIdentificationMark = QStringLiteral(">01:");
const QString kProgramTitle = QStringLiteral("Terminal de meseros");

} // namespace

// The session receives a reference to gModalDialogOpen, not a copy, so setting that switch on the
// application pauses the idle count directly. The application is also the QObject parent and
// deletes the terminal. The lambdas given to m_forms only describe how a form is made; they
// capture this, so they must not run after the terminal is gone.
WaiterTerminal::WaiterTerminal(pos::PosApplication& app)
    : QObject(&app), m_app(app), m_session(app.gModalDialogOpen), m_waiters(app)
{
    setObjectName(QStringLiteral("WaiterTerminal"));
    // The waiter list loads as it is made; the centre form when it is shown.
    m_forms.provide(FloorForm::CentreForm, [this](QWidget* parent) { return new frmCConsumo(*this, parent); });
    m_forms.provide(FloorForm::WaiterList, [this](QWidget* parent) {
        auto* form = new frmLstMesero(*this, parent);
        form->Load();
        return form;
    });
    m_forms.provide(FloorForm::Options, [this](QWidget* parent) { return new frmOpt(*this, parent); });
    m_forms.provide(FloorForm::ShiftChange, [this](QWidget* parent) { return new dlgCambiarTurno(*this, parent); });
    m_forms.provide(FloorForm::Configuration, [this](QWidget* parent) { return new dlgConfig(*this, parent); });
    // The tables, and the shared order dialog on an account.
    m_tables = new FloorTableService(*this);
    m_forms.provide(FloorForm::TableService, [this](QWidget* parent) -> QWidget* { return m_tables->make(parent); });
    m_forms.provide(FloorForm::OrderDialog, [this](QWidget* parent) -> QWidget* {
        return new pos::dlgComanda(pos::orderDialogHost(m_app), parent);
    });
}

WaiterTerminal::~WaiterTerminal() = default;

WaiterTerminal* WaiterTerminal::install(pos::PosApplication& app)
{
    auto* terminal = new WaiterTerminal(app);
    app.setProgram(terminal);
    // The terminal's own sale logic, printing through the program's script
    // and report printer.
    app.appLogicFactory = [&app] {
        // The devices are passed as lambdas, so the output, the printer and the variables are
        // looked up when they are called and not fixed when the sale logic is made.
        return std::make_unique<FloorSaleLogic>(FloorPrinting::Devices{[&app] { return &app.output(); },
                                                                       [&app] { return &app.Impresora(); },
                                                                       [&app] { return app.AppVars(); }});
    };
    return terminal;
}

QString WaiterTerminal::programTitle() const
{
    return kProgramTitle;
}

bool WaiterTerminal::LoadCentrePriceLevel()
{
    // Needs the sale logic to exist and m_cashRegister to hold the chosen centre already. The
    // centre and its warehouse are written into the sale first, so the price level is loaded with
    // them in place.
    pos::cAppLogic* logic = m_app.gAppLogic();
    // The terminal's orders and courtesies take the centre's own
    // warehouse, as the cashier's do.
    logic->sale.centre = m_cashRegister.keyValue();
    logic->sale.warehouse = m_cashRegister.referenceKey(QStringLiteral("IAlmacen"));
    // New tables take the workstation's default customer.
    logic->LoadDefaultCustomer();
    return logic->LoadCentrePriceLevel();
}

void WaiterTerminal::UnloadLogInForms()
{
    for (QWidget* form : {static_cast<QWidget*>(m_app.connectionDialog()), static_cast<QWidget*>(m_app.logInForm())}) {
        if (form) {
            // The form disappears at once but is deleted later from the event loop, so a form
            // whose own code led here is not destroyed while that code still runs.
            form->hide();
            form->deleteLater();
        }
    }
}

void WaiterTerminal::EjecutarComandoTeclado(const QString& command)
{
    if (m_forms.instance(FloorForm::Options))
        m_forms.call(FloorForm::Options, "EjecutarComandoTeclado", command);
}

void WaiterTerminal::MainWindowLoad(pos::frmMain& window)
{
    window.setWindowTitle(kProgramTitle);
    // Set before the start-up shows a form, so the terminal's forms get the main window as their
    // parent.
    m_forms.setParent(&window);
    // The window owns the watcher; m_watcher is a QPointer and becomes null when the window
    // deletes it.
    m_watcher = new widgets::Pointerwatch(&window);
    m_watcher->setObjectName(QStringLiteral("MouseWatcher"));
    connect(m_watcher, &widgets::Pointerwatch::OnSystemMouseMove, this, [this] { m_session.activity(); });
    m_watcher->Start(&window);
}

void WaiterTerminal::CargarConfiguracion()
{
    // The flag is set before the work begins, so a second call returns at once, even one made
    // while the settings or the start script are still running. MostrarListaMeseros relies on this
    // and calls here each time.
    if (std::exchange(m_configured, true))
        return;
    m_session.soloCadenaLibre = false;
    if (const settings::NodeVars* node = m_app.NodeVars())
        m_session.soloCadenaLibre = TerminalSettings::soloCadenaLibre(*node);
    CargarConfiguracionTerminal();
}

void WaiterTerminal::CargarConfiguracionTerminal()
{
    // Typed text stays refused while the settings are read and the script runs, so a waiter cannot
    // be identified under half-loaded settings. Without NodeVars the limit of 15 seconds stands
    // and the title and mode keep their present values. Unlike CargarConfiguracion this has no
    // once-only guard: each call reads again and runs the script again.
    m_session.acceptsTypedText = false;
    m_session.idleLimit = 15;
    if (const settings::NodeVars* node = m_app.NodeVars())
        m_session.apply(TerminalSettings::read(*node));
    // A script error is reported with its line; the start goes on.
    m_app.output().CallScript(QStringLiteral("evAlIniciar"), {});
    m_session.acceptsTypedText = true;
    // Clears the modal switch so that the idle count starts unpaused.
    m_app.gModalDialogOpen = false;
}

void WaiterTerminal::LoadConfig()
{
    pos::cAppLogic* logic = m_app.gAppLogic();
    // The sale logic must have its objects and callbacks before LoadVars runs. ValidarSerieTickets
    // is handed over as a callback, so it can open dialogs, or end the program, from inside that
    // call.
    logic->SetObjects({m_app.DataAccess(), m_app.AppVars(), m_app.NodeVars(), nullptr,
                       [this] { ValidarSerieTickets(); }, m_app.gUM(),
                       [this](QObject* window, int topic) {
                           return m_app.MainForm() && m_app.MainForm()->Ayuda(window, topic);
                       }});
    // Cancelling an account (its dialog comes with the shared start-up): the
    // cancelled orders' print and the log.
    logic->afterSaleSetup.log = m_app.gLogger();
    logic->afterSaleSetup.printCancelledOrder = [this](qint64 order) {
        m_app.output().PrintCancelledOrder(int(order));
    };
    if (!logic->LoadVars()) {
        ui::msgBox(m_app.MainForm(),
                   QStringLiteral("Error al cargar configuración del sistema.") + logic->LastErrDescrip,
                   ui::Icon::Warning);
        TerminarAplicacion();
        return;
    }
    // The series check may have ended the program.
    if (m_app.ending())
        return;
    // Copied only after LoadVars has succeeded, because the number of decimals is one of the
    // settings it loads.
    m_app.gAmountDecimals = logic->Settings.gMoneyDecimals;
    MostrarCentrosConsumo();
}

void WaiterTerminal::ValidarSerieTickets()
{
    ui::msgBox(m_app.MainForm(),
               QStringLiteral("Por favor seleccione la serie predeterminada para la creación de tickets."),
               ui::Icon::Warning);
    // Either a missing user manager or a refused right ends the program here, because the choice
    // of a series cannot be skipped.
    if (!m_app.gUM() || !m_app.gUM()->CheckItem(QStringLiteral("QJ1-20-10-006"), true, true, QString())) {
        TerminarAplicacion();
        return;
    }
    // This instance belongs to the routine and is destroyed when it returns. If the form could not
    // be made, the cast gives null and the branch below ends the program.
    std::unique_ptr<QWidget> configuration = m_forms.create(FloorForm::Configuration);
    auto* dialog = qobject_cast<QDialog*>(configuration.get());
    if (!dialog) {
        // Without the configuration no series can be chosen: no sale could
        // be numbered.
        ui::msgBox(m_app.MainForm(), QStringLiteral("Falta un componente o no se ha instalado."), ui::Icon::Critical);
        TerminarAplicacion();
        return;
    }
    // Set before the dialog runs, so the dialog can tell this forced choice of a series from an
    // ordinary visit to the configuration.
    dialog->setProperty("SerieObligatoria", true);
    ui::runDialog(*dialog);
}

void WaiterTerminal::ProcesarTextoTeclado(QString& text)
{
    // Text typed before the waiter list is on screen (the log-in, the
    // consumption centre, the tables) never identifies a waiter.
    const std::optional<QString> identification = m_session.typedText(text, m_forms.visible(FloorForm::WaiterList));
    // There is a value only when typed text is accepted and the list is visible. The caller's text
    // may have lost its "+01" marks by then, whatever the list does with the identification.
    if (identification)
        m_forms.call(FloorForm::WaiterList, "Comando", *identification);
}

void WaiterTerminal::Execute(const QString& text)
{
    m_app.keyboardForm()->ProcesarComando(text);
}

bool WaiterTerminal::ManejadorCustomEvent(const QString& data, const QString& prefix, const QString& suffix)
{
    if (!data.startsWith(kIdentificationMark))
        return false;
    // With prefix "A" and suffix "B", the data ">01:45" is passed on as "A45B".
    const QString typed = prefix + data.mid(kIdentificationMark.size()) + suffix;
    if (pos::frmMain* main = m_app.MainForm())
        main->Execute(typed);
    // Marked data counts as handled even when there is no main window to receive it.
    return true;
}

void WaiterTerminal::IrAListaMeseros()
{
    // Keeping the order dialog keeps the table screen too, since the tables are closed only inside
    // the branch that closes the order; the first argument has no effect here.
    MostrarListaMeseros(false, true);
}

void WaiterTerminal::MostrarListaMeseros(bool keepTableScreen, bool keepOrderDialog)
{
    // The list shows the terminal's title and identification mode.
    CargarConfiguracion();
    LiberarVentanaHook();
    m_session.acceptsTypedText = true;
    // The waiter is cleared before the list is shown, so the list never comes up with the previous
    // waiter still current.
    m_waiters.gWaiter().Reset();
    m_forms.unload(FloorForm::ShiftChange);
    m_forms.show(FloorForm::WaiterList);
    // The list is on screen before the order and the tables close.
    if (!keepOrderDialog) {
        // The sale is unlocked while its dialog is still there to do it; only then does the dialog
        // close, and the table screen after it.
        m_forms.call(FloorForm::OrderDialog, "UnlockVenta");
        m_forms.call(FloorForm::OrderDialog, "CloseForm");
        if (!keepTableScreen)
            m_forms.call(FloorForm::TableService, "CloseForm");
    }
}

void WaiterTerminal::SalirServicioMesas(bool keepTableScreen)
{
    // The order dialog closes in both cases; the argument decides only about the table screen.
    MostrarListaMeseros(keepTableScreen, false);
}

void WaiterTerminal::MostrarCentrosConsumo()
{
    if (!m_forms.show(FloorForm::CentreForm))
        return;
    // A centre the command line names is chosen as the form loads.
    m_forms.call(FloorForm::CentreForm, "Load");
}

void WaiterTerminal::unloadWaiterList()
{
    // Both steps inside are for a list that is already loaded; asking with loaded() avoids making
    // one just to close it.
    if (QWidget* list = m_forms.loaded(FloorForm::WaiterList)) {
        m_forms.call(FloorForm::WaiterList, "NoBusy");
        // Its settings (typed text, keyboard target) are given back now,
        // before another form takes them.
        list->close();
    }
    m_forms.unload(FloorForm::WaiterList);
}

void WaiterTerminal::AbrirServicioMesas()
{
    // If the table screen cannot be shown, the waiter list is still loaded and the terminal stays
    // usable. That is why the list is unloaded last, once the tables are ready.
    if (!m_forms.show(FloorForm::TableService))
        return;
    m_forms.call(FloorForm::TableService, "Init");
    // The plan's zones, drawn; the list view when there are none.
    m_forms.call(FloorForm::TableService, "MostrarPlano");
    if (m_forms.instance(FloorForm::Options))
        m_forms.call(FloorForm::Options, "Configurar");
    // The 0 is the answer assumed when the form gives none, so that case falls to the list view as
    // well.
    if (m_forms.answer(FloorForm::TableService, "ZonasCount", 0) < 1)
        m_forms.call(FloorForm::TableService, "MostrarLista");
    unloadWaiterList();
}

void WaiterTerminal::TickInactividad()
{
    // Both arguments are false: an abandoned order is unlocked and closed together with the table
    // screen.
    if (m_session.tick())
        MostrarListaMeseros(false, false);
}

void WaiterTerminal::TerminarTurno()
{
    // Key 0 means no current waiter, which is the state MostrarListaMeseros leaves behind.
    if (gWaiter().keyValue() >= 1) {
        m_forms.show(FloorForm::ShiftChange);
        return;
    }
    ui::msgBox(m_app.MainForm(), QStringLiteral("Seleccione el mesero que desea terminar el turno."),
               ui::Icon::Information);
}

void WaiterTerminal::runPaused(QWidget* form)
{
    auto* dialog = qobject_cast<QDialog*>(form);
    if (!dialog)
        return;
    // The session sees this switch through its reference, so ticks that arrive while the dialog
    // runs restart the count and cannot bring up the waiter list behind it. The caller keeps
    // ownership of the form; null or a form that is not a dialog is ignored.
    m_app.gModalDialogOpen = true;
    ui::runDialog(*dialog);
    m_app.gModalDialogOpen = false;
}

void WaiterTerminal::MostrarConfiguracion()
{
    if (!m_app.gUM() || !m_app.gUM()->CheckItem(QStringLiteral("QJ1-20-10-006"), true, true, QString()))
        return;
    {
        // The inner block destroys the dialog before the title on the list is refreshed.
        std::unique_ptr<QWidget> configuration = m_forms.create(FloorForm::Configuration);
        runPaused(configuration.get());
    }
    // The dialog may have changed the title.
    if (m_forms.visible(FloorForm::WaiterList)) {
        // setTerminalTitle changes only the session, so a list already on screen needs its label
        // written here.
        if (auto* title = m_forms.loaded(FloorForm::WaiterList)->findChild<QLabel*>(QStringLiteral("lblMensaje")))
            title->setText(m_session.title);
    }
}

void WaiterTerminal::MostrarOpciones()
{
    // A new panel for this one visit, separate from the shared instance that
    // EjecutarComandoTeclado uses; it is destroyed on return.
    std::unique_ptr<QWidget> options = m_forms.create(FloorForm::Options);
    if (!options)
        return;
    // Called by name because only a QWidget is known here; the panel is configured before it is
    // shown.
    QMetaObject::invokeMethod(options.get(), "Configurar");
    runPaused(options.get());
}

void WaiterTerminal::TerminarAplicacion()
{
    m_app.TerminarAplicacion();
}

void WaiterTerminal::closeProgramForms()
{
    // The waiter list goes first so that it gives back the typed text and keyboard target; the
    // order dialog, the tables and the options follow.
    unloadWaiterList();
    DescargarFormas();
    // And whatever else of the terminal is still loaded.
    m_forms.unloadAll();
}

void WaiterTerminal::DescargarFormas()
{
    if (m_registered)
        LiberarVentanaHook();
    // The order dialog is unloaded before the table screen, the same order in which
    // MostrarListaMeseros closes them.
    m_forms.unload(FloorForm::OrderDialog);
    m_forms.unload(FloorForm::TableService);
    // Lets events still queued by the closing forms run before the keyboard is hidden and the
    // options form is unloaded.
    QCoreApplication::processEvents();
    if (pos::frmKB* keyboard = m_app.keyboardForm())
        keyboard->hide();
    m_forms.unload(FloorForm::Options);
}

void WaiterTerminal::GuardarVentanaHook(QWidget* form)
{
    // Nothing is owned: the QPointer turns null by itself if the form is deleted first.
    m_registered = form;
}

void WaiterTerminal::LiberarVentanaHook()
{
    m_registered = nullptr;
}

} // namespace floorpad
