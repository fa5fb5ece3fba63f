#pragma once

#include <QString>
#include <QtGlobal>

class QTextStream;

namespace db { class Connection; struct ConnectionInfo; }
namespace settings { class NodeVars; }

namespace pos {

// The sample restaurant a fresh workstation starts on: when the connection
// file does not exist yet, an SQLite database with the suite's schema, the
// rights, the administrator "admin" and the sample restaurant is made in
// the data folder, with an entry "Ejemplo" of the connection file for it,
// the workstation settings that point at its ticket series, its non-fiscal
// credit-note series (added when the data has none), its sale defaults,
// production of every dish to order at the charge (complete mode) and the
// category of the stock movements production makes, and an HTML start page. A database file left from before (its entry
// deleted) is kept and only registered again.
//
// The administrator's password is the workstation setting [Initial]
// "SamplePassword" of the application "Tolvena", "admin" when it is not
// set; it is never written anywhere but as the user's password hash. The
// sample waiters identify themselves at the waiter terminal with the same
// password, or with their identification text (waiterText), both kept only
// as the waiter-password transform gives them under the installation's own
// random key.
struct SampleDatabase
{
    static const QString EntryName;
    static const QString AdminUser;

    // False, with `error`, when the sample could not be made; `created`
    // tells whether anything was made (false when the file existed).
    static bool installIfMissing(const QString& connectionFile, const QString& dataFolder,
                                 settings::NodeVars& settings, bool* created, QString* error);

    // The sample on the database `info` names (any engine; its schema is
    // made when `load` is true, on an empty database), the workstation
    // settings for it and the entry "Ejemplo" added to the connection file.
    // What the first run does on SQLite, and what a set-up program does on
    // a server.
    static bool install(const db::ConnectionInfo& info, bool load, const QString& connectionFile,
                        const QString& dataFolder, settings::NodeVars& settings, QString* error);

    // What a POS program does before its start-up on this workstation: the
    // sample made when the workstation has no connection file yet, and how
    // to log in printed to `out` when it was made (a failure is printed
    // too). False when the sample could not be made.
    // How the sample restaurant works at a workstation: dishes made to
    // order, waiters identified by their texts, the unsent-order limit,
    // free-text search and the start page (written in the data folder).
    static bool writeServiceSettings(const QString& dataFolder, settings::NodeVars& settings, QString* error);
    // The workstation settings for the database `info` names (its ticket
    // series, credit-note series, sale defaults and production category)
    // and writeServiceSettings: what a workstation needs to work on a
    // database made elsewhere (a server's).
    static bool writeWorkstationSettings(const db::ConnectionInfo& info, const QString& dataFolder,
                                         settings::NodeVars& settings, QString* error);
    static bool prepareWorkstation(QTextStream& out);

    // The sample restaurant's rows (the restaurant, its
    // constants, a non-fiscal credit-note series) on a database that has
    // the schema: what a shipped sample database holds.
    static bool loadContent(db::Connection& cnn, QString* error);
    // What no shipped database may hold: the administrator "admin" (made
    // when missing) with `password`, hashed; the sample cashiers' password;
    // the waiters' identification under the installation's own key.
    static bool setSecrets(db::Connection& cnn, const QString& password, QString* error);
    // The administrator's initial password: the setting, "admin" unset.
    static QString adminPassword(const settings::NodeVars& settings);

    // Where the sample database goes.
    static QString databaseFile(const QString& dataFolder);
    // How to log in, for the person who just got the sample.
    static QString logInHint(const settings::NodeVars& settings);
    // The identification text of a sample waiter: "100" and his key.
    static QString waiterText(qint64 waiter);
};

} // namespace pos
