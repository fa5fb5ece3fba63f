#pragma once

#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/eBasic.h"

#include <QString>

#include <memory>

class QWidget;

namespace connreg { class ConnectionRegistry; }

namespace setup {

// The connection file's group of the suite's databases.
inline constexpr char kSuiteGroup[] = "Tolvena";

// The routines that prepare a repository folder and a sample database of
// the suite, with the state they share during one run of a set-up program:
// the runtime utility object, the current database (its file name and full
// path) and the main and script connections on it. Messages go to message
// boxes over `window`.
//
// The sample databases are SQLite files; the connections and the connection
// file's entries name them by path.
class SetupSession
{
public:
    SetupSession();
    ~SetupSession();
    SetupSession(const SetupSession&) = delete;
    SetupSession& operator=(const SetupSession&) = delete;

    void setWindow(QWidget* window) { m_window = window; }
    vqruntime::eBasic& basic();
    settings::NodeVars& nodeVars() { return m_settings; }

    // The current database; the next OpenSampleConnections opens it.
    void setCurrentDatabase(const QString& fileName, const QString& fullPath);
    const QString& currentFileName() const { return m_fileName; }
    const QString& currentPath() const { return m_path; }
    db::Connection* mainConnection() { return m_main.get(); }
    db::Connection* scriptConnection() { return m_script.get(); }
    // Drops both connections (a program does so before its database files
    // are replaced).
    void closeConnections();

    // Unpacks the archive into the folder (see unzipArchive); a failure
    // shows "Unzip: " and its cause, and the caller goes on.
    void Unzip(const QString& archive, const QString& destination);
    // Writes "GQorvix/Tolvena.inf" of the data folder naming `repository`
    // exactly as given; shows "Error al crear archivo <path>." on failure.
    bool WriteScriptServerConfig(const QString& repository);
    // The same file without a message: the folder "GQorvix" made first,
    // true when the file was written; `file` gets its path.
    bool writeScriptServerFile(const QString& repository, QString* file);
    // Opens the main and the script connection on the current database;
    // true when the main one is open. A missing file is not created.
    bool OpenSampleConnections();
    // Trusts the folder, and the script files under it, for the current
    // database.
    bool RegisterTrustedLocation(const QString& folder);
    // GlobalVar QJCA076 = the current year.
    bool StampCurrentYear();
    // The Sys_PK of the row of `table` whose Sys_GUID is `guid`; 0 when
    // there is none, the table is no identifier or there is no connection.
    qint64 LookupSysPK(const QString& table, const QString& guid);
    // The terminal variables of the program folder's
    // "MSACCESS/TerminalVars.inf", then QJCT121 = "C"; always true.
    bool ImportTerminalVars();
    // Writes the current database's entry into the connection file (and,
    // with addSampleEntry, the persons sample's entry "Personas" of group
    // "Examples"); true when the file was saved. An empty name becomes the
    // database's file name.
    bool ConfigConnectionAccess(QString& scnnName, bool addSampleEntry, bool setAsDefault, bool setPrefix);
    // Writes only the persons sample's entry "Personas" of group
    // "Examples" (the default of its group); true when the file was saved.
    bool ConfigConnectionTomexa();

    // Where the connection file and the installation key live.
    QString registryFolder();
    // The persons sample's database in the program folder.
    QString personsSample();
    // The current year as the installation stamps it.
    static int currentYear();

private:
    bool savePersonsEntry(connreg::ConnectionRegistry& registry);

    QWidget* m_window = nullptr;
    std::unique_ptr<vqruntime::eBasic> m_basic;
    settings::NodeVars m_settings;
    QString m_fileName;
    QString m_path;
    std::unique_ptr<db::Connection> m_main;
    std::unique_ptr<db::Connection> m_script;
};

} // namespace setup
