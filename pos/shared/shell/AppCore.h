#pragma once

#include "pos/shared/shell/CommandLine.h"
#include "pos/shared/shell/ShellData.h"

#include "framework/db/Connection.h"

#include <QObject>
#include <QTimer>
#include <QString>

#include <functional>
#include <memory>

namespace auditrail { class cMain; }
namespace floorlogic { class FlpLogic; }
namespace gatekeep { class UserManager; }
namespace rulecore { class cActions; }
namespace seatbase { class Seatbase; }
namespace settings { class AppVars; class NodeVars; }
namespace vqruntime { class eBasic; }

namespace pos {

class cAppLogic;

// What the POS programs keep for their whole run, without any screen: the
// start-up values of the command line, the database connection and the
// second one for reports, and the long-lived objects, created in the order
// of the start-up and wired to the connection once it is open. The
// programs' application object (PosApplication) adds the screens on top.
//
// Objects of the framework that no part of the suite provides yet (cash,
// sales, stock, receivables and payables logic, promotions, catalogues,
// taxes, the partial cash collection, the script-source administrator) are
// not created here: the start-up creates and wires the ones that exist.
class AppCore : public QObject
{
    Q_OBJECT
public:
    explicit AppCore(QObject* parent = nullptr);
    ~AppCore() override;

    // --- start-up values ---------------------------------------------
    void ParseCommandLine(const QString& text) { parseCommandLine(text, m_commandLine); }
    const CommandLineValues& commandLine() const { return m_commandLine; }
    const QString& gCmdConnection() const { return m_commandLine.connection; }
    const QString& gCmdUser() const { return m_commandLine.user; }
    const QString& gCmdPassword() const { return m_commandLine.password; }
    bool gAutoLogIn() const { return m_commandLine.autoLogIn; }

    int gKeyboardInterval = 2500;
    // While true, the main window gives the focus back to the command line.
    bool gKeepCommandFocus = false;
    // True while the keyboard window's command line has the focus.
    bool gCommandLineFocused = false;
    // On while a screen shows a modal dialog that picks a target (the
    // waiter terminal's idle count pauses meanwhile).
    bool gModalDialogOpen = false;
    // The pole display is in use (loaded at log-in, set by its dialog).
    bool gPoleEnabled = false;

    // The help file, the extended-form folder and the connection file.
    void FixPaths();
    const QString& gXMLFormsPath() const { return m_xmlFormsPath; }
    const QString& gConnectionFile() const { return m_connectionFile; }
    void setConnectionFile(const QString& path) { m_connectionFile = path; }

    // --- global objects -----------------------------------------------
    // Creates the long-lived objects in their order; false, with the
    // reason, when one cannot be created (those made before stay).
    bool CreateGlobalObjects(QString* error = nullptr);

    cAppLogic* gAppLogic();
    // Makes the program's own sale logic in place of the shared one; set
    // before the global objects are created.
    std::function<std::unique_ptr<cAppLogic>()> appLogicFactory;
    rulecore::cActions* gBLogic() const { return m_rules; }
    gatekeep::UserManager* gUM() const { return m_users.get(); }
    settings::AppVars* AppVars() const { return m_appVars.get(); }
    settings::NodeVars* NodeVars() const { return m_nodeVars.get(); }
    floorlogic::FlpLogic* gFlpLogic() const { return m_floor.get(); }
    seatbase::Seatbase* gMesas() const { return m_tables.get(); }
    vqruntime::eBasic* eBasic() const { return m_basic.get(); }
    // What scripts are handed of it: the view confined to the script folder
    // (eBasic's one file rule of every script host).
    vqruntime::eBasic* scriptBasic();
    // The operation log of the last log-in; nullptr before.
    auditrail::cMain* gLogger() const { return m_logger.get(); }

    // --- connections ----------------------------------------------------
    // The entry chosen in the connection chooser: its name and a copy of
    // what opens it (the password is wiped once both connections are open).
    void setConnectionEntry(const QString& name, const db::ConnectionInfo& info);
    bool hasConnectionEntry() const { return m_hasEntry; }
    void clearConnectionEntry();
    const QString& gConnectionName() const { return m_connectionName; }

    db::Connection* DataAccess() const { return m_data.get(); }
    db::Connection* gReportCnn() const { return m_report.get(); }

    enum class OpenOutcome {
        Opened,
        DataFailed,     // "No se pudo establecer la conexión."
        ReportFailed,   // "No se pudo establecer la conexión local para reportes."
        SchemaRefused,  // a newer database, one that could not be upgraded, or an account that may not
                        // upgrade it; the text says which
        Damaged,        // an SQLite file that fails its quick check; the text says so
    };
    // Opens the data connection and the report connection from the chosen
    // entry, and upgrades a database of an earlier schema version. Anything
    // but Opened leaves `message` with the text to show; Opened leaves it
    // empty, or with what the upgrade did (the backup copy, each step).
    OpenOutcome OpenConnectionsCore(QString* message);
    // How the report connection opens (tests put a failing one in place).
    using ConnectionOpener = std::function<bool(db::Connection&, const db::ConnectionInfo&)>;
    void setReportOpener(ConnectionOpener opener) { m_openReport = std::move(opener); }

    // Hands the open connection and the long-lived objects to each other,
    // in the order of the start-up. False, with the reason, on a failure.
    bool WireBusinessObjects(QString* error = nullptr);

    // Closes and opens the data connection again, never inside a
    // transaction (that would lose the transaction's work): true when it is
    // open afterwards.
    bool Reconnect();

    // --- log-in -----------------------------------------------------------
    enum class LogInOutcome { LoggedIn, BlankUser, Refused };
    static QString blankUserMessage();
    // A blank user name is refused without asking the user manager; a
    // refusal leaves the manager's text in `refusal`. A success creates the
    // operation log for the rest of the run.
    LogInOutcome LogIn(const QString& user, const QString& password, QString* refusal);

    // --- the daily debug log ---------------------------------------------
    DebugLog& log() { return m_log; }
    void WriteLog(const QString& message) const { m_log.Write(message); }
    void DebugLogLine(const QString& message) const { m_log.Debug(message); }

private:
    CommandLineValues m_commandLine;
    QString m_xmlFormsPath;
    QString m_connectionFile;

    std::unique_ptr<vqruntime::eBasic> m_basic;
    std::unique_ptr<vqruntime::eBasic> m_scriptBasic;
    std::unique_ptr<cAppLogic> m_appLogic;
    rulecore::cActions* m_rules = nullptr;
    std::unique_ptr<gatekeep::UserManager> m_users;
    std::unique_ptr<settings::AppVars> m_appVars;
    std::unique_ptr<settings::NodeVars> m_nodeVars;
    std::unique_ptr<floorlogic::FlpLogic> m_floor;
    std::unique_ptr<seatbase::Seatbase> m_tables;
    std::unique_ptr<auditrail::cMain> m_logger;
    // Records the refused log-ins.
    std::unique_ptr<auditrail::cMain> m_refusals;
    // Refreshes this terminal's session row while the program runs, so
    // that other terminals know its locks are alive.
    QTimer* m_sessionTimer = nullptr;
    void refreshSession();

    bool m_hasEntry = false;
    QString m_connectionName;
    db::ConnectionInfo m_entryInfo;
    std::unique_ptr<db::Connection> m_data;
    std::unique_ptr<db::Connection> m_report;
    ConnectionOpener m_openReport;

    DebugLog m_log;
};

// Overwrites the characters of a text that held a secret, then empties it.
void wipe(QString& secret);

} // namespace pos
