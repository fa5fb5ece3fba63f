#pragma once

#include <QString>
#include <QtGlobal>

namespace db { class Connection; struct ConnectionInfo; }
namespace settings { class NodeVars; }

namespace setup {

// The sample restaurant as the set-up programs install it on a database of
// the suite: the restaurant's rows, the administrator "admin" and the
// secrets no shipped database holds, and the workstation settings that
// make the sample work at a till (its ticket series, its non-fiscal
// credit-note series, its sale defaults, production of every dish to order
// at the charge under the category of stock movements, and an HTML start
// page). The programs never make any of it: they open what is installed.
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

    // The sample on the database `info` names (any engine; with `load` its
    // schema, rights and sample rows are made on an empty database, without
    // it an existing database is brought to this version), the workstation
    // settings for it and its entry "Ejemplo" of group "Tolvena", the
    // default one, added to the connection file.
    static bool install(const db::ConnectionInfo& info, bool load, const QString& connectionFile,
                        const QString& dataFolder, settings::NodeVars& settings, QString* error);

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

    // The data folder's file of an SQLite sample database.
    static QString databaseFile(const QString& dataFolder);
    // How to log in, for the person who just got the sample.
    static QString logInHint(const settings::NodeVars& settings);
    // The identification text of a sample waiter: "100" and his key.
    static QString waiterText(qint64 waiter);
};

} // namespace setup
