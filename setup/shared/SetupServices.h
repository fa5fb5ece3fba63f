#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db { class Connection; }

namespace setup {

// The script runner of the set-up programs: runs a shipped script file on
// an open database, each file in one transaction (a file that fails leaves
// the database as it was). Files are UTF-8 text.
//
// Data files ("sitems.dat"): lines starting with "#" and empty lines are
// ignored; a line "@<table>: <column>, <column>, ..." starts a block whose
// following lines each hold one row, its values separated by tabs, the
// first column being the row's key: a row whose key the table already holds
// is left as it is, any other is inserted. Table and column names must be
// identifiers (letters, digits, "_"); every value is bound.
//
// SQL files ("pos_access.sql"): statements, each ending with ";" at the end
// of a line; lines starting with "--" are comments.
class ScriptRunner
{
public:
    bool RunDataFile(db::Connection& connection, const QString& path);
    bool RunSqlFile(db::Connection& connection, const QString& path);
    // Why the last run failed; "" after a success.
    const QString& lastError() const { return m_lastError; }

private:
    // Reads the file and runs `run` on its lines in one transaction.
    bool runFile(db::Connection& connection, const QString& path,
                 const std::function<bool(const QStringList& lines)>& run);
    bool insertRows(db::Connection& connection, const QString& path, const QStringList& lines);
    bool runStatements(db::Connection& connection, const QString& path, const QStringList& lines);
    bool fail(const QString& text);
    QString m_lastError;
};

// The trusted-location administrator of the set-up programs: trusts a folder
// for the attached database and signs the script files (".js") and the form
// definitions (".xml") under it with the installation's key, so the
// programs run and load them from there.
class TrustedLocationAdmin
{
public:
    // `keyFolder` holds the installation's key (the connection file's
    // folder); the key is made when missing.
    explicit TrustedLocationAdmin(QString keyFolder) : m_keyFolder(std::move(keyFolder)) {}
    void AttachConnection(db::Connection& connection) { m_connection = &connection; }
    // True when the folder and every script file under it are trusted.
    bool AddTrustedLocation(const QString& folder);
    const QString& lastError() const { return m_lastError; }

private:
    QString m_keyFolder;
    db::Connection* m_connection = nullptr;
    QString m_lastError;
};

// A table or column name the set-up programs may put into a statement:
// letters, digits and "_" only, not empty.
bool isIdentifier(const QString& name);

} // namespace setup
