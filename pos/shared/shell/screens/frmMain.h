#pragma once

#include "pos/shared/shell/CommandRegistry.h"

#include <QMainWindow>
#include <QPointer>

class QDockWidget;
class QJSEngine;
class QWidget;

namespace core { class ObjectFactory; }
class QTextBrowser;
class QTimer;

namespace pos {

// The program's help page: "tolvena.htm" in the program folder.
QString programHelpPage();

class PosApplication;
class ReportViewer;
class cEHB;

// The main window of a POS program: open from start to end, it docks the
// on-screen keyboard, keeps the registry of program commands, keeps the
// focus on the keyboard's command line while no screen needs typed input,
// opens the help page, and ends the program when it closes.
class frmMain : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QObject* Commands READ commandsObject)
public:
    explicit frmMain(PosApplication& app);
    ~frmMain() override;

    CommandRegistry& Commands() { return m_commands; }

    // Unloads the main window, which ends the program.
    Q_INVOKABLE void CloseForm();
    // The current cash cut; nullptr while no cash logic holds one.
    Q_INVOKABLE QObject* CorteActual() const;
    // Shows the program's help page ("tolvena.htm" in the program folder);
    // nothing happens when there is none.
    Q_INVOKABLE void cmdAyuda();
    // The program's help at a topic (0: its beginning) for a window.
    bool Ayuda(QObject* window, int topic);
    // The help page at a topic (0: its beginning), in the help window.
    bool showHelp(const QString& file, int topic);
    Q_INVOKABLE QString FindProgramByCommand(const QString& sComando) const
    {
        return m_commands.FindProgramByCommand(sComando);
    }
    // The script registers commands; a program that keeps no command
    // registry accepts the calls and does nothing.
    Q_INVOKABLE void AddSysCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip, bool Bold,
                                   double Color);
    Q_INVOKABLE void AddUserCommand(const QString& sComando, const QString& sAccion, const QString& sDescrip,
                                    const QString& sJSFunction, bool Bold, double Color);
    // Text a device types: the program's own use of it (the waiter
    // terminal runs it as if typed on the keyboard's command line).
    Q_INVOKABLE void Execute(const QString& text);

    // The command chosen in the list of the program's functions; "" when
    // the list was cancelled or closed.
    Q_INVOKABLE QString ShowFunctionList();

    // --- controls the script creates -------------------------------------------
    // Creates a control of the class clsID named sName in picAXContainer,
    // its events going to the script's "evAXInput"; true when created (the
    // host is then kept). An unknown class or a name in use (any case) gives
    // false and keeps nothing.
    Q_INVOKABLE bool CreateAX(const QString& clsID, const QString& sName, const QString& vPrefijo,
                              const QString& vPosfijo);
    // The host of that name (letter case ignored, blanks not trimmed).
    Q_INVOKABLE QObject* getAX(const QString& sName) const;
    const QList<cEHB*>& AXCol() const { return m_axCol; }
    // Where the script's control classes come from (the program's factory
    // unless a test gives its own).
    const core::ObjectFactory* controlFactory = nullptr;
    QWidget* picAXContainer() const { return m_axContainer; }
    // The hidden report viewer of "Impresora.PrintReport".
    ReportViewer* XPRVw() const { return m_reportViewer; }

    // --- the script host's members --------------------------------------------
    // The script engine; the application object evaluates and adds modules with it.
    QJSEngine* Engine() const;
    Q_INVOKABLE void evLogin(const QString& Usuario, int PKCaja, int PKCajero);
    Q_INVOKABLE void evAlProcesarVenta(int PKVenta);
    // True when the cut may go on.
    Q_INVOKABLE bool evAlRealizarCorte(int PKCorte);
    // True when a script function ran for the command.
    Q_INVOKABLE bool UScrCommand(const QString& sCmd);

    // The docking pane of the keyboard window, at the bottom, never closed.
    QDockWidget* createKeyboardPane(QWidget* keyboard, int height);
    // Shows the pane when hidden, hides it otherwise.
    void toggleKeyboardPane();

    // One tick of the focus timer (every second).
    void Timer1_Timer();
    QTimer* focusTimer() const { return m_timer; }
    QTextBrowser* helpWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keeps picAXContainer as large as what the script placed in it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* commandsObject() { return &m_commands; }

    PosApplication& m_app;
    CommandRegistry m_commands;
    QTimer* m_timer;
    QPointer<QDockWidget> m_keyboardPane;
    QPointer<QTextBrowser> m_help;
    QWidget* m_axContainer;
    ReportViewer* m_reportViewer;
    QList<cEHB*> m_axCol;
};

} // namespace pos
