#pragma once

#include "framework/connreg/InstallationKey.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace db { class Connection; }

namespace scriptsrc {

// The script-source administrator: which script and report files the
// programs may run. Trust is kept per database, as rows: the trusted
// folders (ut_UbicacionConfiable) and the signature of each file's contents
// (ut_FirmaArchivo), made with the installation's key, so a file changed
// after it was signed is refused.
//
// A file is trusted when its real location (links resolved) lies in a
// trusted folder and its current contents carry the signature registered
// for it. Verify reads the file once and answers exactly the bytes it
// checked: callers evaluate that text, never the file read again.
class ScriptSource : public QObject
{
    Q_OBJECT
public:
    // `scriptFolder` is where relative names are looked for ("pos.js").
    ScriptSource(db::Connection& connection, connreg::InstallationKey key, QString scriptFolder,
                 QObject* parent = nullptr);
    ~ScriptSource() override;

    // --- trusted-location administrator --------------------------------
    // Trusts an existing folder (and what lies under it); true when it is
    // trusted afterwards.
    Q_INVOKABLE bool AddTrustedLocation(const QString& folder);
    bool isTrustedLocation(const QString& path) const;
    // Registers the signature of the file's current contents, replacing an
    // earlier one. Only a file of a trusted folder can be signed.
    Q_INVOKABLE bool SignFile(const QString& file);

    // --- what the programs ask -------------------------------------------
    // The verified text of the file; "" when it is refused (missing, in no
    // trusted folder, unsigned, or changed since it was signed).
    Q_INVOKABLE QString Verify(const QString& file) const;
    // The script folder (the argument is kept for the callers' form; only
    // 0 exists), without a trailing separator.
    Q_INVOKABLE QString ScriptFolder(int which = 0) const;
    // A relative path is taken from the script folder; "\" counts as "/".
    Q_INVOKABLE QString ResolvePath(const QString& path) const;
    // The name a script module of that file is known by: its base name.
    Q_INVOKABLE QString ModuleAlias(const QString& file) const;

    QString lastError() const { return m_lastError; }

private:
    QString realPath(const QString& path) const;

    db::Connection& m_connection;
    connreg::InstallationKey m_key;
    QString m_scriptFolder;
    mutable QString m_lastError;
};

// What a script is handed of the administrator: reading only. A script
// can verify a file and find its way around the script folder, never trust
// a folder or sign a file (which would let a script widen its own trust).
// Follows the administrator it is given and answers nothing once it is gone.
class ScriptSourceReader : public QObject
{
    Q_OBJECT
public:
    explicit ScriptSourceReader(QObject* parent = nullptr) : QObject(parent) {}

    void setSource(const ScriptSource* source) { m_source = source; }

    Q_INVOKABLE QString Verify(const QString& file) const { return m_source ? m_source->Verify(file) : QString(); }
    Q_INVOKABLE QString ScriptFolder(int which = 0) const
    {
        return m_source ? m_source->ScriptFolder(which) : QString();
    }
    Q_INVOKABLE QString ResolvePath(const QString& path) const
    {
        return m_source ? m_source->ResolvePath(path) : QString();
    }
    Q_INVOKABLE QString ModuleAlias(const QString& file) const
    {
        return m_source ? m_source->ModuleAlias(file) : QString();
    }

private:
    QPointer<const ScriptSource> m_source;
};

} // namespace scriptsrc
