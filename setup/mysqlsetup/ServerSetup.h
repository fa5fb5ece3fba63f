#pragma once

#include <QString>

#include <optional>

namespace settings { class NodeVars; }

namespace mysqlsetup {

// What the server set-up wizard hands over in its one argument:
// "<product>|<repository>;<network repository>".
struct Handover
{
    QString product;
    QString repository;
    QString networkRepository;
    // Nothing when the text is not of that form.
    static std::optional<Handover> parse(const QString& argument);
};

// The MariaDB account the set-up works with, and the database.
struct ServerAccount
{
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
};

// What is wrong with the account's texts, in Spanish; "" when nothing.
// The database's name is put into statements, so it must be a plain name
// (letters, digits, "_", at most 64).
QString accountProblem(const ServerAccount& account);

// The set-up of the suite's database on a MariaDB server, for this
// workstation:
// - the database is created when the server lacks it (utf8mb4, general
//   collation), and the schema with the rows a new database holds (the
//   rights, the electronic-invoice rows, the credit-note series) when it is
//   empty; with `sample` the sample restaurant goes in too;
// - the suite's administrator "admin" is made, with `adminPassword` hashed,
//   when the database has none; the waiters' identification key likewise;
// - the repository folder (when given) is trusted for the database, with
//   its scripts signed;
// - the connection file gets the entry "Tolvena" of group "Tolvena" for the
//   account, the default one, and the workstation its settings for the
//   database (ticket series, identification and production modes, start
//   page).
// A database that already holds the schema is only brought to this
// version; nothing in it changes otherwise, so a second run, or a run on
// a second workstation with the tills' account, changes nothing on the
// server.
class ServerSetup
{
public:
    struct Outcome
    {
        bool ok = false;
        bool created = false; // the schema was made by this run
        QString message;      // what a person is told
    };

    Outcome run(const ServerAccount& account, const QString& adminPassword, bool sample, const QString& repository,
                settings::NodeVars& settings);

    // The connection file's entry it writes.
    static const QString EntryName;
};

} // namespace mysqlsetup
