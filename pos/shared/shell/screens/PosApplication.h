#pragma once

#include "pos/shared/shell/AppCore.h"
#include "pos/shared/devices/PoleDisplay.h"
#include "pos/shared/shell/screens/ProgramHooks.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QDockWidget;
class QWidget;

namespace backtools { class cFunctions; }
namespace cashrules { class LBEfectivo; }
namespace fingerkit::mesa { class AutoCodigo; }
namespace scriptsrc { class ScriptSource; }

namespace pos {

class dlgCnn;
class frmKB;
class frmLogIn;
class cDB;
class cPOSApp;
class cPOSConfig;
class cPrinter;
class FrameworkScriptObjects;
class frmMain;
class mdlOutPut;
class PrinterSurface;
class PrintSystem;
class ScriptHost;

// The one application object of a POS program: the long-lived objects of
// AppCore plus the screens of the start-up and the log-in. Screens reach
// the program's objects through it, never through free globals.
//
// Start-up (Main): the command line is read, the main window and the
// global objects are created, the paths fixed, the keyboard docked when the
// workstation wants it, the main window shown and the connection chooser
// opened. The chooser's connect calls OpenConnections, which opens the
// connections, wires the objects, loads the script (through the script
// seam) and shows the log-in form. A successful log-in calls LoadConfig.
class PosApplication : public AppCore
{
    Q_OBJECT
public:
    explicit PosApplication(QObject* parent = nullptr);
    ~PosApplication() override;

    // The program's entry routine, given the command line's text.
    void Main(const QString& commandLine);

    // The start-up steps, callable one by one (tests run them so).
    bool CreateGlobalObjectsWithMessages();
    void CreateMainWindow();
    void DockKeyboard();
    void ShowConnectionDialog();
    // Called by the connection chooser once an entry is chosen: true when
    // the log-in form was reached.
    bool OpenConnections();
    // Steps of the wiring that need the screens' libraries, after the
    // framework objects: the touch-input dialogs, then the script host.
    bool InitBusinessObjects();
    void ShowLogIn();
    // After a successful log-in: hands over to what the program does next.
    void LoadConfig();
    // Ends the program: closes the program's own forms (its hooks), then
    // every form, and leaves the event loop. Runs once.
    void TerminarAplicacion();
    bool ending() const { return m_ending; }

    // The control the on-screen keyboard types into (nullptr for none);
    // with `password` the command line masks what it collects.
    void SetKeyboardTarget(QWidget* target, bool password);
    QWidget* gKeyboardTarget() const;
    // A loaded form of that name (any letter case) that is visible.
    static bool IsFormVisible(const QString& name);

    frmMain* MainForm() const { return m_main; }
    frmKB* keyboardForm();
    QDockWidget* gKeyboardPane() const;
    dlgCnn* connectionDialog() const;
    frmLogIn* logInForm() const;
    backtools::cFunctions* gCFunctions() const { return m_functions.get(); }
    int loadConfigCount() const { return m_loadConfigCount; }

    // --- seams that later parts of the program fill ------------------------
    // Loads the script host and "pos.js" (the last wiring step); without
    // one there is no script to load and the step succeeds.
    std::function<bool(PosApplication&)> scriptHostLoader;
    // What the program does its own way (after the log-in, with the
    // connections open, with typed text, at its end); not owned. Without
    // one the shared behaviour holds and a log-in only says who logged in.
    void setProgram(ProgramHooks* hooks) { m_program = hooks; }
    ProgramHooks& program();
    // Opens the cash drawer with the opener the workstation names; true
    // when one was started.
    bool AbrirCajon();
    // How the drawer's opener is started (tests record it instead).
    std::function<bool(const QString& program, const QStringList& arguments)> drawerLauncher;
    // The pole display's output routines, on the device the program uses.
    PoleDisplay poleDisplay();
    // An added item and its amount on the customer's pole display, when the
    // display is on.
    void MostrarEnDisplay(const QString& item, Currency amount);
    // Makes the pole display's device (tests put a recording one in place);
    // without one, the serial device of the workstation.
    PoleDeviceFactory poleDevices;
    std::unique_ptr<PoleDevice> newPoleDevice();
    // How the program leaves its event loop (tests observe it).
    std::function<void()> quit;

    // The cash logic's current cut, for the main window (the cashier program
    // sets it; without one there is no cut).
    std::function<QObject*()> cashCut;
    // The cash logic itself, for the script's "LBEfectivo" (the cashier
    // program sets it; without one the script's cash calls answer null).
    std::function<cashrules::LBEfectivo*()> cashLogic;

    // --- the script host ----------------------------------------------------
    // The engine that runs "pos.js", kept for the whole run.
    ScriptHost& scriptHost();
    // The script-source administrator of the open database (nullptr before
    // the data connection is open, or when the installation's key cannot be
    // read or made).
    scriptsrc::ScriptSource* gScriptSource();
    // The script's "Impresora", made on first use on the surface the
    // factory gives (tests record what is printed); without one, the
    // program's own surface, which sends each document to the workstation's
    // ticket printer ("PRINTER") on its paper ("PAPEL") through the print
    // system (the operating system's printers unless one is given), and
    // keeps what it cannot print as PDF files.
    cPrinter& Impresora();
    std::function<std::unique_ptr<PrinterSurface>()> printerSurfaces;
    std::function<std::unique_ptr<PrintSystem>()> printSystem;
    // The printers the workstation can choose among (name, port).
    QList<QPair<QString, QString>> installedPrinters();
    // The document routines over the script host and the drawer.
    mdlOutPut& output();
    // The script's "Application" and "Configuracion", kept for the run.
    cPOSApp& Application();
    cPOSConfig& Configuracion();
    // The database as the script reaches it ("ThisCnn", "DataAccess").
    cDB& scriptDatabase();
    // Fills the script host: the program's objects under their script
    // names, "NDec" and the verified "pos.js". False, after the trust
    // message, when the file is refused. The programs use it as their
    // scriptHostLoader; the configuration dialog calls it again to reload.
    bool InitScriptHost();
    // The decimals of amounts given to the script as "NDec" (0 until a
    // log-in loads the setting).
    int gAmountDecimals = 0;

private:
    frmMain* m_main = nullptr;
    QPointer<frmKB> m_keyboard;
    QPointer<QDockWidget> m_keyboardPane;
    QPointer<dlgCnn> m_chooser;
    QPointer<frmLogIn> m_logIn;
    QPointer<QWidget> m_keyboardTarget;
    std::unique_ptr<backtools::cFunctions> m_functions;
    int m_loadConfigCount = 0;
    std::unique_ptr<ScriptHost> m_scriptHost;
    std::unique_ptr<scriptsrc::ScriptSource> m_scriptSource;
    std::unique_ptr<mdlOutPut> m_output;
    std::unique_ptr<cPrinter> m_printer;
    QStringList m_printerNotices; // shown after the document that raised them
    std::unique_ptr<cDB> m_scriptDb;
    std::unique_ptr<cPOSApp> m_posApp;
    std::unique_ptr<cPOSConfig> m_posConfig;
    std::unique_ptr<fingerkit::mesa::AutoCodigo> m_autoCodes;
    std::unique_ptr<FrameworkScriptObjects> m_frameworkObjects;
    ProgramHooks* m_program = nullptr;
    bool m_ending = false;
};

} // namespace pos
