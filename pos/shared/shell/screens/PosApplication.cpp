#include "pos/shared/shell/screens/PosApplication.h"

#include "pos/shared/dialogs/dlgWhatDo.h"
#include "framework/ui/DialogRunner.h"

#include "pos/shared/devices/CashDrawer.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/screens/dlgCancelar.h"
#include "pos/shared/shell/screens/dlgCnn.h"
#include "pos/shared/sale/screens/dlgEditarOrden.h"
#include "pos/shared/shell/screens/DialogHosts.h"
#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/shell/screens/frmLogIn.h"
#include "pos/shared/shell/screens/frmMain.h"
#include "pos/shared/printing/qt/CupsPrinters.h"
#include "pos/shared/printing/qt/QtPrinterSurface.h"
#include "pos/shared/dialogs/dlgPrinter.h"
#include "pos/shared/printing/qt/ReportViewer.h"
#include "pos/shared/script/ScriptData.h"
#include "pos/shared/shell/ShellData.h"
#include "pos/shared/script/cPOSApp.h"
#include "pos/shared/sale/screens/dlgCalcUnidades.h"
#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/script/ScriptObjects.h"

#include "controls/fingerkit/KeySender.h"
#include "controls/fingerkit/TextEntry.h"
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/connreg/InstallationKey.h"
#include "libs/rulecore/cActions.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/settings/AppVars.h"
#include "framework/vqruntime/eBasic.h"

#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/Folders.h"
#include "libs/backtools/cFunctions.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace pos {

PosApplication::PosApplication(QObject* parent) : AppCore(parent) {}

PosApplication::~PosApplication()
{
    m_ending = true;
    delete m_chooser;
    delete m_logIn;
    if (m_keyboard && !m_keyboard->parent())
        delete m_keyboard;
    delete m_main;
}

QWidget* PosApplication::gKeyboardTarget() const
{
    return m_keyboardTarget;
}

QDockWidget* PosApplication::gKeyboardPane() const
{
    return m_keyboardPane;
}

dlgCnn* PosApplication::connectionDialog() const
{
    return m_chooser;
}

frmLogIn* PosApplication::logInForm() const
{
    return m_logIn;
}

void PosApplication::Main(const QString& commandLine)
{
    ParseCommandLine(commandLine);
    gKeyboardInterval = 2500;
    CreateMainWindow();
    if (!CreateGlobalObjectsWithMessages())
        return;
    FixPaths();
    DockKeyboard();
    gKeepCommandFocus = true;
    showOnWholeScreen(m_main);
    ShowConnectionDialog();
}

bool PosApplication::CreateGlobalObjectsWithMessages()
{
    QString error;
    if (CreateGlobalObjects(&error))
        return true;
    ui::msgBox(m_main, error, ui::Icon::Warning);
    ui::msgBox(m_main,
               QStringLiteral("Imposible continuar. Ha ocurrido un error al acceder a componentes del sistema."),
               ui::Icon::Critical);
    return false;
}

void PosApplication::CreateMainWindow()
{
    if (m_main)
        return;
    m_main = new frmMain(*this);
    program().MainWindowLoad(*m_main);
}

ProgramHooks& PosApplication::program()
{
    static ProgramHooks shared;
    return m_program ? *m_program : shared;
}

void PosApplication::DockKeyboard()
{
    // A value that is no switch counts as off.
    const QString shown = NodeVars()->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                          QStringLiteral("cMostrarTeclado"), QStringLiteral("1"));
    bool on = false;
    const QString text = shown.trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        on = true;
    } else {
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        on = isNumber && number != 0;
    }
    if (!on || m_keyboardPane)
        return;
    // A quarter of the screen's height, and never less than keys a finger
    // can hit.
    int height = 200;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        height = screen->geometry().height() / 4;
    height = std::max(height, keyboardForm()->minimumSizeHint().height());
    m_keyboardPane = m_main->createKeyboardPane(keyboardForm(), height);
    // The docked keyboard cannot reach a dialog open over the main window:
    // while it is shown, such a dialog's text boxes open a keyboard of their
    // own when tapped.
    fingerkit::installTextEntry([pane = m_keyboardPane] { return pane && !pane->isHidden(); }, this);
    // Every other window of the program, a screen or a window left open
    // beside it, is typed into by the docked keyboard itself: its keys go to
    // the box that took the focus last in any of them. A touch on the
    // keyboard may make a window manager activate the main window it is
    // docked in, whose command line then takes the focus: that box stays
    // the target all the same, its caret where it was. The box keeps its
    // text and caret as the focus left them: what is typed goes on from there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_keyboardTarget || !fingerkit::takesTyping(now) || (m_keyboard && m_keyboard->isAncestorOf(now)))
            return;
        const auto* line = qobject_cast<QLineEdit*>(now);
        m_keyboardTarget = now;
        if (!m_ending)
            keyboardForm()->setPasswordMask(line && line->echoMode() != QLineEdit::Normal);
    });
}

frmKB* PosApplication::keyboardForm()
{
    if (!m_keyboard) {
        m_keyboard = new frmKB(*this, m_main);
        m_keyboard->setWindowFlag(Qt::Window);
        m_keyboard->hide();
    }
    return m_keyboard;
}

void PosApplication::ShowConnectionDialog()
{
    delete m_chooser;
    m_chooser = new dlgCnn(*this, m_main);
    showOnWholeScreen(m_chooser);
    m_chooser->MostrarListaConexiones();
}

bool PosApplication::OpenConnections()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    const OpenOutcome outcome = OpenConnectionsCore(&message);
    if (outcome != OpenOutcome::Opened) {
        QApplication::restoreOverrideCursor();
        ui::msgBox(m_main, message, ui::Icon::Critical);
        return false;
    }
    // The database was upgraded: the text says to which version and where
    // the copy taken before is.
    if (!message.isEmpty()) {
        QApplication::restoreOverrideCursor();
        ui::msgBox(m_main, message, ui::Icon::Information);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!InitBusinessObjects()) {
        QApplication::restoreOverrideCursor();
        TerminarAplicacion();
        return false;
    }
    ShowLogIn();
    program().CargarConfiguracion();
    QApplication::restoreOverrideCursor();
    return true;
}

bool PosApplication::InitBusinessObjects()
{
    QString error;
    if (!WireBusinessObjects(&error)) {
        ui::msgBox(m_main, error, ui::Icon::Warning);
        return false;
    }
    if (!m_functions)
        m_functions = std::make_unique<backtools::cFunctions>();
    m_functions->SetDataObjects(DataAccess());
    // The sale operations reconnect through the program and print kitchen
    // orders through the script, after their commit.
    gAppLogic()->sale.reconnect = [this] { return Reconnect(); };
    gAppLogic()->sale.printOrder = [this](qint64 order) { output().PrintOrder(int(order)); };
    gAppLogic()->sale.bringToFront = [](QObject* screen, bool maximised) {
        auto* window = qobject_cast<QWidget*>(screen);
        if (!window)
            return;
        if (maximised)
            showOnWholeScreen(window);
        else
            window->show();
        window->raise();
        window->activateWindow();
    };
    // After a charge: the customer display, the drawer, the processed-sale
    // hook and the documents of the script.
    pos::cAppLogic::PaymentOutput payment;
    payment.displayMensaje = [this](const QString& text) { poleDisplay().DisplayMensaje(text); };
    payment.displayDespedida = [this] { poleDisplay().DisplayDespedida(); };
    payment.displayBienvenida = [this] { poleDisplay().DisplayBienvenida(); };
    payment.abrirCajon = [this] { AbrirCajon(); };
    payment.processEvents = [] { QCoreApplication::processEvents(); };
    payment.alProcesarVenta = [this](qint64 sale) {
        if (program().raisesAfterSaleHook())
            scriptHost().evAlProcesarVenta(int(sale));
    };
    payment.printTicket = [this](qint64 sale, const QString& reference, const std::array<Currency, 7>& amounts) {
        output().PrintTicket(int(sale), reference, amounts, false);
    };
    payment.printInvoice = [this](qint64 invoice) { output().PrintInvoice(int(invoice)); };
    // The electronic invoice is the script's: a document like the others.
    payment.callScript = [this](const QString& function, const QString& argument) {
        return output().PrintDocument(QStringLiteral("Factura"), argument, function, {QJSValue(argument)});
    };
    payment.electronicInvoicing = [this] { return pos::cAppLogic::FacturacionElectronica(DataAccess()); };
    gAppLogic()->setPaymentOutput(payment);
    // Sale notes are typed on the notes dialog with its own keyboard.
    gAppLogic()->notesPrompt = [this](bool required) -> std::optional<QString> {
        dlgNotas dialog(m_main);
        dialog.Forze = required;
        ui::runDialog(dialog);
        if (!dialog.OKButton)
            return std::nullopt;
        return dialog.text();
    };
    // The account cancellation's edit branch opens the order-editing dialog.
    gAppLogic()->orderEditor = [this](qint64 sale, QObject* returnTo, const QString& execMethod) {
        return dlgEditarOrden::editForCancel(orderEditHost(*this), sale, returnTo, execMethod) != nullptr;
    };
    // The account cancellation's choice, under the workstation's time-out
    // and the program's check of each change.
    dlgCancelar::install(
        *gAppLogic(), [this] { return NodeVars() ? GetDialogTimeout(*NodeVars()) : 45; },
        [this](const QString& action) { return program().ValidarAutorizacion(action); });
    // The script host reports its own failures.
    return scriptHostLoader ? scriptHostLoader(*this) : true;
}

void PosApplication::ShowLogIn()
{
    // Every form but the keyboard window, the main window and the options
    // panel (and the pane it opens in) goes; the log-in form starts afresh. A form may be the caller:
    // each goes once control is back in the event loop.
    if (m_logIn)
        m_logIn->Unload();
    if (m_main) {
        static const QStringList kept{QStringLiteral("frmkb"), QStringLiteral("frmmain"), QStringLiteral("frmopt"),
                                           QStringLiteral("goptionspane")};
        const QList<QWidget*> children = m_main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* form : children) {
            if (form->isWindow() && !kept.contains(form->objectName().toLower())) {
                form->hide();
                form->deleteLater();
            }
        }
    }
    m_logIn = new frmLogIn(*this, m_main);
    if (m_logIn->Load())
        showOnWholeScreen(m_logIn);
    QCoreApplication::processEvents();
}

void PosApplication::LoadConfig()
{
    ++m_loadConfigCount;
    if (m_program) {
        m_program->LoadConfig();
        return;
    }
    const gatekeep::User* user = gUM() ? gUM()->CurrentUser() : nullptr;
    if (m_main && user)
        m_main->statusBar()->showMessage(QStringLiteral("Sesión iniciada: ") + user->Name());
}

void PosApplication::TerminarAplicacion()
{
    if (m_ending)
        return;
    m_ending = true;
    program().closeProgramForms();
    if (m_chooser)
        m_chooser->deleteLater();
    if (m_logIn)
        m_logIn->deleteLater();
    if (m_main)
        m_main->hide();
    if (quit)
        quit();
    else if (QCoreApplication* application = QCoreApplication::instance())
        // Queued, so that an end decided during the start-up, before the
        // event loop runs, still ends the program once it does.
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool PosApplication::AbrirCajon()
{
    const drawer::Launcher launch = [this](const drawer::Command& command) {
        return drawerLauncher ? drawerLauncher(command.program, command.arguments) : drawer::startDetached(command);
    };
    const bool started = pos::AbrirCajon(*NodeVars(), vqruntime::Folders::path(vqruntime::Folder::Program), launch);
    QCoreApplication::processEvents();
    return started;
}

std::unique_ptr<PoleDevice> PosApplication::newPoleDevice()
{
    if (poleDevices)
        return poleDevices();
    return std::make_unique<SerialPoleDevice>(*NodeVars());
}

PoleDisplay PosApplication::poleDisplay()
{
    return PoleDisplay(*NodeVars(), [this] { return newPoleDevice(); });
}

void PosApplication::MostrarEnDisplay(const QString& item, Currency amount)
{
    if (!gAppLogic()->Settings.gPoleEnabled)
        return;
    poleDisplay().DisplayLineas(item, amount.toString(), gAppLogic()->Settings.gMoneyDecimals);
}

void PosApplication::SetKeyboardTarget(QWidget* target, bool password)
{
    m_keyboardTarget = target;
    if (m_ending)
        return;
    keyboardForm()->setPasswordMask(password);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        box->selectAll();
        // A box touched takes the focus on the press, which then puts the
        // caret where the finger is: the whole text is selected again once
        // the press is done, so what is typed next replaces it.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    box->selectAll();
            });
        }
    }
}

bool PosApplication::IsFormVisible(const QString& name)
{
    const QString wanted = name.toLower();
    const QList<QWidget*> widgets = QApplication::allWidgets();
    for (const QWidget* widget : widgets) {
        if (widget->objectName().toLower() == wanted && widget->isVisible())
            return true;
    }
    return false;
}

} // namespace pos

namespace pos {

ScriptHost& PosApplication::scriptHost()
{
    if (!m_scriptHost)
        m_scriptHost = std::make_unique<ScriptHost>();
    return *m_scriptHost;
}

scriptsrc::ScriptSource* PosApplication::gScriptSource()
{
    if (!m_scriptSource && DataAccess() && DataAccess()->isOpen()) {
        // The installation's key lives beside the connection file; trust is
        // kept in the database the program works on.
        const QString keyFolder = gConnectionFile().isEmpty()
            ? vqruntime::Folders::path(vqruntime::Folder::Data)
            : QFileInfo(gConnectionFile()).absolutePath();
        // Scripts reach files through eBasic: the key and the connection
        // file are out of their reach.
        eBasic()->setProtectedFiles({connreg::InstallationKey::keyFilePath(keyFolder), gConnectionFile()});
        QString error;
        auto key = connreg::InstallationKey::open(keyFolder, true, &error);
        if (!key) {
            WriteLog(QStringLiteral("No se pudo leer la llave de la instalación: ") + error);
            return nullptr;
        }
        m_scriptSource = std::make_unique<scriptsrc::ScriptSource>(*DataAccess(), *key,
                                                                   vqruntime::Folders::path(vqruntime::Folder::Scripts));
    }
    return m_scriptSource.get();
}

cPrinter& PosApplication::Impresora()
{
    if (!m_printer) {
        std::unique_ptr<PrinterSurface> surface;
        if (printerSurfaces) {
            surface = printerSurfaces();
        } else {
            auto workstation = [this] {
                QtPrinterSurface::Workstation station;
                if (const settings::NodeVars* node = NodeVars()) {
                    station.printer = node->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                QStringLiteral("PRINTER"), QStringLiteral("<Impresora Predeterminada>"));
                    station.paper = paperFromSetting(node->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"),
                                                               QStringLiteral("PAPEL"), QStringLiteral("80")));
                }
                return station;
            };
            surface = std::make_unique<QtPrinterSurface>(
                printSystem ? printSystem() : std::make_unique<CupsPrinters>(), std::move(workstation),
                [this](const QString& notice) { m_printerNotices << notice; });
        }
        m_printer = std::make_unique<cPrinter>(std::move(surface));
        m_printer->amountDecimals = [this] { return gAmountDecimals; };
        m_printer->scriptSource = [this] { return gScriptSource(); };
        m_printer->reportConnection = [this] { return gReportCnn(); };
        m_printer->reportViewer = [this](reportview::ReportDocument& document, QString* error) {
            if (!m_main) {
                *error = QStringLiteral("No hay un visor de reportes disponible.");
                return false;
            }
            return m_main->XPRVw()->Print(document, QString(), nullptr, 0, 0, error);
        };
        m_printer->moneyMask = [this] {
            return AppVars() ? AppVars()->GetText(QStringLiteral("QJCA003"), QStringLiteral("$ #,#.#"))
                             : QStringLiteral("$ #,#.#");
        };
    }
    return *m_printer;
}

QList<QPair<QString, QString>> PosApplication::installedPrinters()
{
    // The queues the documents are printed on, so that a printer chosen
    // here is one the printer object finds.
    const std::unique_ptr<PrintSystem> system = printSystem ? printSystem() : std::make_unique<CupsPrinters>();
    QList<QPair<QString, QString>> printers;
    for (const QString& name : system->printers())
        printers.append({name, QString()});
    return printers;
}

mdlOutPut& PosApplication::output()
{
    if (!m_output) {
        m_output = std::make_unique<mdlOutPut>(scriptHost(), *NodeVars(), [this] { return AbrirCajon(); });
        m_output->documentBegins = [this](const QString& kind, const QString& reference) {
            Impresora().surface().nameDocument(kind, reference);
        };
        // Shown once the script is done, so no box waits inside a script call.
        m_output->documentsDone = [this] {
            const QStringList notices = std::exchange(m_printerNotices, {});
            for (const QString& notice : notices)
                ui::msgBox(nullptr, notice, notice.startsWith(QLatin1String("No se pudo")) ? ui::Icon::Warning
                                                                                            : ui::Icon::Information);
        };
    }
    return *m_output;
}

cDB& PosApplication::scriptDatabase()
{
    if (!m_scriptDb)
        m_scriptDb = std::make_unique<cDB>(DataAccess());
    return *m_scriptDb;
}

cPOSApp& PosApplication::Application()
{
    if (!m_posApp) {
        m_posApp = std::make_unique<cPOSApp>(scriptHost(), DataAccess());
        m_posApp->sourceAdmin = [this] { return gScriptSource(); };
        m_posApp->mainForm = [this]() -> QObject* { return m_main; };
        m_posApp->userManager = [this]() -> QObject* { return gUM(); };
        m_posApp->connection = [this]() -> QObject* { return &scriptDatabase(); };
        // The chooser's window has no owner: the script may keep the
        // chooser longer than any window lives.
        m_posApp->newChooser = []() -> QObject* { return new cWhatDo(nullptr); };
        m_posApp->unitCalculator = [this](qint64 product, double quantity) {
            dlgCalcUnidades calculator(DataAccess(), m_main);
            return calculator.Calcular(product, quantity);
        };
    }
    return *m_posApp;
}

cPOSConfig& PosApplication::Configuracion()
{
    if (!m_posConfig) {
        m_posConfig = std::make_unique<cPOSConfig>();
        m_posConfig->sourceAdmin = [this] { return gScriptSource(); };
        m_posConfig->localVars = [this]() -> QObject* { return NodeVars(); };
        m_posConfig->applicationVars = [this]() -> QObject* { return AppVars(); };
    }
    return *m_posConfig;
}

bool PosApplication::InitScriptHost()
{
    // The script reaches the database through statements with bound
    // parameters and recordsets it can walk.
    ScriptObjects objects{
        {QStringLiteral("AppVars"), AppVars()},
        {QStringLiteral("NodeVars"), NodeVars()},
        {QStringLiteral("ThisCnn"), &scriptDatabase()},
        {QStringLiteral("Impresora"), &Impresora()},
        {QStringLiteral("eBasic"), scriptBasic()},
        {QStringLiteral("MainForm"), m_main},
        {QStringLiteral("Application"), &Application()},
        {QStringLiteral("Configuracion"), &Configuracion()},
        {QStringLiteral("DataAccess"), &scriptDatabase()},
    };
    // Then the framework's objects, each reached live at every call.
    if (!m_frameworkObjects) {
        m_autoCodes = std::make_unique<fingerkit::mesa::AutoCodigo>();
        FrameworkScriptObjects::Sources sources;
        sources.settings = [this]() -> const SaleSettings* { return &gAppLogic()->Settings; };
        sources.cash = [this]() { return cashLogic ? cashLogic() : nullptr; };
        sources.receivables = [this]() { return gAppLogic()->CuentasXCobrar(); };
        sources.sales = [this]() { return gAppLogic()->LBVenta(); };
        sources.stock = [this]() { return gBLogic() ? gBLogic()->LBInventario() : nullptr; };
        sources.functions = [this]() { return gBLogic() ? gBLogic()->lbFunctions() : nullptr; };
        sources.promotions = [this]() { return gAppLogic()->LBPromocion(); };
        sources.codes = [this]() {
            m_autoCodes->setConnection(DataAccess());
            return m_autoCodes.get();
        };
        sources.connection = [this]() { return DataAccess(); };
        m_frameworkObjects = std::make_unique<FrameworkScriptObjects>(std::move(sources));
    }
    objects << m_frameworkObjects->objects();
    scriptsrc::ScriptSource* source = gScriptSource();
    if (!source) {
        scriptHost().reset();
        ui::msgBox(m_main, untrustedFileMessage(QStringLiteral("pos.js")), ui::Icon::Critical);
        return false;
    }
    return pos::InitScriptHost(scriptHost(), *source, objects, gAmountDecimals);
}

} // namespace pos
