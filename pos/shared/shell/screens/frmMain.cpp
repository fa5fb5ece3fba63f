/*
 * Builds the main window of the program and passes calls between the scripts, the program's own
 * hooks and the application object. The constructor creates the central area, two hidden holder
 * widgets and the focus timer, while the keyboard pane and the help window are made on first
 * request. Help requests go out through the runtime object and come back to the window as a viewer
 * callback. Controls placed by a script sit in a container whose size follows their events through
 * the event filter. Script events and commands are handed on to the script host, some of them only
 * if the program's hooks agree. Closing the window ends the application.
 */
#include "pos/shared/shell/screens/frmMain.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/screens/dlgFunciones.h"
#include "pos/shared/shell/screens/frmKB.h"
#include "pos/shared/printing/qt/ReportViewer.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/script/ScriptHost.h"
#include "pos/shared/shell/screens/cEHB.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "controls/fingerkit/Registration.h"
#include "framework/core/ObjectFactory.h"
#include "framework/vqruntime/Folders.h"

#include "framework/ui/DialogRunner.h"
#include "framework/vqruntime/eBasic.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QDir>
#include <QMdiArea>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace pos {

frmMain::frmMain(PosApplication& app) : m_app(app), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tolvena"));
    // Ayuda hands its request to this runtime object, which shows the page through the viewer set
    // here, so showHelp is the one place that opens the window.
    if (vqruntime::eBasic* basic = m_app.eBasic())
        basic->setHelpViewer([this](QObject*, const QString& file, int topic) { return showHelp(file, topic); });
    auto* area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area);
    // QMainWindow creates its status bar on the first call, so the call is made for that effect
    // alone.
    statusBar();
    // The script's controls live in a container of their own; the report
    // viewer is never shown.
    m_axContainer = new QWidget(this);
    m_axContainer->setObjectName(QStringLiteral("picAXContainer"));
    m_axContainer->hide();
    auto* reports = new QWidget(this);
    reports->setObjectName(QStringLiteral("PictureXPR"));
    reports->hide();
    m_reportViewer = new ReportViewer(reports);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    m_timer->start();
    resize(1024, 768);
    installWindowModel(this);
}

frmMain::~frmMain() = default;

QTextBrowser* frmMain::helpWindow() const
{
    return m_help;
}

// close() sends the close event, so a script that calls this ends the program by the same path as
// the user closing the window.
void frmMain::CloseForm()
{
    close();
}

// cashCut is a callable that may be unset, so it is tested before it is called. The cut is asked
// for anew each time and not kept here.
QObject* frmMain::CorteActual() const
{
    return m_app.cashCut ? m_app.cashCut() : nullptr;
}

void frmMain::cmdAyuda()
{
    Ayuda(this, 0);
}

QString programHelpPage()
{
    return QDir(vqruntime::Folders::path(vqruntime::Folder::Program)).filePath(QStringLiteral("tolvena.htm"));
}

bool frmMain::Ayuda(QObject* window, int topic)
{
    // The help file is the program's own, whatever was set before.
    vqruntime::eBasic* basic = m_app.eBasic();
    basic->setHelpFile(programHelpPage());
    return basic->Help(window, topic);
}

// A topic is the anchor "tema<number>" of the help page.
bool frmMain::showHelp(const QString& file, int topic)
{
    // The window deletes itself when closed and the QPointer then turns null, so the next request
    // builds a new one. While it is open, the same window is used again for another topic.
    if (!m_help) {
        m_help = new QTextBrowser(this);
        m_help->setObjectName(QStringLiteral("frmAyuda"));
        m_help->setWindowFlags(kScreenWindow);
        m_help->setWindowTitle(QStringLiteral("Ayuda"));
        m_help->setAttribute(Qt::WA_DeleteOnClose);
        m_help->resize(700, 500);
    }
    QUrl page = QUrl::fromLocalFile(file);
    // Topic 12 gives the fragment "tema12"; topic 0 adds none and leaves the page at its
    // beginning.
    if (topic > 0)
        page.setFragment(QStringLiteral("tema%1").arg(topic));
    m_help->setSource(page);
    if (topic > 0)
        m_help->scrollToAnchor(QStringLiteral("tema%1").arg(topic));
    m_help->show();
    // The window may already be open behind others, where show() alone would not bring it forward.
    m_help->raise();
    m_help->activateWindow();
    return true;
}

QString frmMain::ShowFunctionList()
{
    QString chosen;
    {
        // The dialog lives in this inner block so that it is destroyed before the main window is
        // raised. Its result fields are reset first: a list closed without a choice leaves
        // OKButton false and the returned text empty.
        dlgFunciones list(m_commands, this);
        list.OKButton = false;
        list.Comando.clear();
        list.JSFunction.clear();
        ui::runDialog(list);
        if (list.OKButton)
            chosen = list.Comando;
    }
    raise();
    // Pending events are handled here so that the window is raised and repainted before the caller
    // acts on the chosen command.
    QCoreApplication::processEvents();
    return chosen;
}

// Only the first call builds the pane. While it exists, later calls return it and ignore both
// arguments.
QDockWidget* frmMain::createKeyboardPane(QWidget* keyboard, int height)
{
    if (m_keyboardPane)
        return m_keyboardPane;
    m_keyboardPane = new QDockWidget(keyboard->windowTitle(), this);
    m_keyboardPane->setObjectName(QStringLiteral("gKeyboardPane"));
    m_keyboardPane->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_keyboardPane->setAllowedAreas(Qt::BottomDockWidgetArea);
    // The dock widget becomes the parent of the keyboard and deletes it along with itself.
    m_keyboardPane->setWidget(keyboard);
    // The height is a minimum with a floor of 80: a request for 40 gives 80, one for 200 gives
    // 200.
    keyboard->setMinimumHeight(qMax(80, height));
    addDockWidget(Qt::BottomDockWidgetArea, m_keyboardPane);
    followKeyboardPane(m_keyboardPane);
    return m_keyboardPane;
}

void frmMain::toggleKeyboardPane()
{
    if (!m_keyboardPane)
        return;
    // isHidden() reads the pane's own state. isVisible() would also be false while the main window
    // is not on screen, and the toggle would then show a pane that was never hidden.
    m_keyboardPane->setVisible(m_keyboardPane->isHidden());
}

// Two switches can hold the timer back: the command line already has the focus, or a screen such
// as the log-in form has cleared gKeepCommandFocus to take typed input itself.
void frmMain::Timer1_Timer()
{
    if (m_app.gCommandLineFocused || !m_app.gKeepCommandFocus)
        return;
    QLineEdit* line = m_app.keyboardForm()->txtCmd();
    // isVisible() is also false when a parent of the line is hidden, so the focus is not sent to a
    // box the user cannot see.
    if (line->isVisible() && line->isEnabled())
        line->setFocus(Qt::OtherFocusReason);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing is never cancelled: the program ends.
    event->accept();
    m_app.TerminarAplicacion();
}

} // namespace pos

namespace pos {

bool frmMain::CreateAX(const QString& clsID, const QString& sName, const QString& vPrefijo, const QString& vPosfijo)
{
    // The program's own controls a script may place: the touch keyboard and
    // the button grid, which report their events.
    static const bool registered = fingerkit::registerClasses(core::ObjectFactory::instance());
    // The static runs the registration once, on the first call and before the factory is used; its
    // value is not needed.
    Q_UNUSED(registered)
    const core::ObjectFactory& factory = controlFactory ? *controlFactory : core::ObjectFactory::instance();
    auto* host = new cEHB(
        m_axContainer, factory,
        [this](const QString& function, const QJSValueList& arguments) {
            m_app.output().CallScript(function, arguments);
        },
        this);
    // The program may use an event's data itself before the script hears of it.
    host->programInput = [this](const QString& data, const QString& prefix, const QString& suffix) {
        return m_app.program().ManejadorCustomEvent(data, prefix, suffix);
    };
    // The host must exist before it can try to create the control. When that fails it is deleted
    // at once and does not enter the list, so getAX cannot find it.
    if (!host->CreateAX(clsID, sName, vPrefijo, vPosfijo)) {
        delete host;
        return false;
    }
    // The filter is installed before the container is shown, so that the control's Show event can
    // already give the container its size.
    host->AXControl()->installEventFilter(this);
    m_axContainer->show();
    m_axContainer->raise();
    m_axCol << host;
    return true;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The container sits at the window's corner and grows to hold the
    // controls the script moved, resized or showed, so it never covers the
    // rest of the window.
    const QEvent::Type type = event->type();
    if (watched->parent() == m_axContainer
        && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize)) {
        // Only the size is taken from the united rectangle, as the container stays at its corner.
        // A single control at (10, 20) of 100 by 50 has right 109 and bottom 69, which makes the
        // container 110 by 70.
        QRect used;
        for (const QWidget* control : m_axContainer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() is asked because isVisible() would be false for every control while the
            // container itself is hidden.
            if (!control->isHidden())
                used |= control->geometry();
        }
        m_axContainer->resize(used.isEmpty() ? QSize(0, 0) : QSize(used.right() + 1, used.bottom() + 1));
    }
    // The filter only watches; the event still goes on to the control.
    return QMainWindow::eventFilter(watched, event);
}

// Returns the host and not the control inside it, or nullptr when no name matches.
QObject* frmMain::getAX(const QString& sName) const
{
    for (cEHB* host : m_axCol) {
        if (host->Name.toLower() == sName.toLower())
            return host;
    }
    return nullptr;
}

QJSEngine* frmMain::Engine() const
{
    return m_app.scriptHost().Engine();
}

void frmMain::evLogin(const QString& Usuario, int PKCaja, int PKCajero)
{
    m_app.scriptHost().evLogin(Usuario, PKCaja, PKCajero);
}

// The program's hooks decide whether the script hears of a sale; otherwise the call has no effect.
void frmMain::evAlProcesarVenta(int PKVenta)
{
    if (m_app.program().raisesAfterSaleHook())
        m_app.scriptHost().evAlProcesarVenta(PKVenta);
}

// ShowFunctionList offers this same registry, so a command dropped here does not appear in that
// list either.
void frmMain::AddSysCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip, bool Bold,
                            double Color)
{
    if (m_app.program().keepsCommands())
        m_commands.AddSysCommand(sComando, sAccion, sDescrip, Bold, Color);
}

void frmMain::AddUserCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip,
                             const QString& sJSFunction, bool Bold, double Color)
{
    if (m_app.program().keepsCommands())
        m_commands.AddUserCommand(sComando, sAccion, sDescrip, sJSFunction, Bold, Color);
}

void frmMain::Execute(const QString& text)
{
    m_app.program().Execute(text);
}

bool frmMain::evAlRealizarCorte(int PKCorte)
{
    return m_app.scriptHost().evAlRealizarCorte(PKCorte);
}

// The registry goes along because AddUserCommand stored there which script function belongs to a
// command.
bool frmMain::UScrCommand(const QString& sCmd)
{
    return m_app.scriptHost().UScrCommand(m_commands, sCmd);
}

} // namespace pos
