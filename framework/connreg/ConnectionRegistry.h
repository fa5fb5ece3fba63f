#pragma once

#include "framework/db/Connection.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace connreg {

// The framework's folder under the data folder, and the connection file in it.
QString registryFolder(const QString& dataFolder);     // <data folder>/GQorvix
QString connectionFilePath(const QString& dataFolder); // <data folder>/GQorvix/vqOLEDBInfo.xml

// One named way to reach a database: an SQLite file or a MariaDB server, with
// the user and password to open it. An entry belongs to a group, which is the
// application it serves ("Tolvena", "Examples"). The password is held in
// clear in memory only; the connection file keeps it encrypted.
class ConnectionEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Group READ Group WRITE setGroup)
    Q_PROPERTY(bool Default READ Default WRITE setDefault)
    Q_PROPERTY(QString EngineName READ EngineName)
    Q_PROPERTY(QString File READ File WRITE setFile)
    Q_PROPERTY(QString Host READ Host WRITE setHost)
    Q_PROPERTY(int Port READ Port WRITE setPort)
    Q_PROPERTY(QString Database READ Database WRITE setDatabase)
    Q_PROPERTY(QString User READ User WRITE setUser)
public:
    using QObject::QObject;
    // The password's characters are overwritten when the entry goes.
    ~ConnectionEntry() override;

    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& Group() const { return m_group; }
    void setGroup(const QString& group) { m_group = group; }
    bool Default() const { return m_default; }
    void setDefault(bool isDefault) { m_default = isDefault; }

    db::Engine engine() const { return m_info.engine; }
    void setEngine(db::Engine engine) { m_info.engine = engine; }
    QString EngineName() const;
    const QString& File() const { return m_info.file; }
    void setFile(const QString& file) { m_info.file = file; }
    const QString& Host() const { return m_info.host; }
    void setHost(const QString& host) { m_info.host = host; }
    int Port() const { return m_info.port; }
    void setPort(int port) { m_info.port = port; }
    const QString& Database() const { return m_info.database; }
    void setDatabase(const QString& database) { m_info.database = database; }
    const QString& User() const { return m_info.user; }
    void setUser(const QString& user) { m_info.user = user; }
    // Deliberately not a property, so it is never listed or dumped by name.
    const QString& Password() const { return m_info.password; }
    // The password replaced is overwritten.
    void setPassword(const QString& password);

    // Everything db::Connection::Open needs.
    const db::ConnectionInfo& connectionInfo() const { return m_info; }
    void setConnectionInfo(const db::ConnectionInfo& info);

private:
    QString m_name;
    QString m_group;
    bool m_default = false;
    db::ConnectionInfo m_info;
};

// The entries of one group, in the order of the file.
struct ConnectionGroup
{
    QString Name;
    QList<ConnectionEntry*> Entries;
};

// The connection file "vqOLEDBInfo.xml": named entries grouped by
// application, read and written as a whole.
//
// The file is trusted only as this installation wrote it. Its entries are
// signed with the installation key (kept beside the file, see
// InstallationKey); a file changed by hand, or signed elsewhere, is refused
// with "No se encontró ninguna contraseña en el archivo" and lists nothing.
// A file may be protected by an administrator password (kept as an argon2id
// hash): it opens only after SetOpeningPassword gave the right one, and is
// otherwise refused with "La contraseña de apertura no corresponde con el
// archivo". Any failed load leaves the registry without entries.
//
// Entries belong to the registry and live as long as it does; a caller that
// outlives it keeps a copy of connectionInfo(). Names of groups and entries
// are compared without regard to case.
class ConnectionRegistry : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionRegistry(QObject* parent = nullptr);
    ~ConnectionRegistry() override;

    // Reads the file, replacing the entries held. A missing file is a
    // failure too, but the path is kept, so that SaveFile("") creates it.
    Q_INVOKABLE bool LoadFile(const QString& path);
    // Writes every entry to `path`, or to the file last loaded when `path`
    // is empty, creating its folder and, when missing, the installation key.
    // The file is replaced atomically. A file that exists but could not be
    // loaded (changed by hand, damaged, or not opened for want of its
    // password) is never overwritten.
    Q_INVOKABLE bool SaveFile(const QString& path = {});
    // The text of the last failure; "" after a success.
    Q_INVOKABLE QString LastError() const { return m_lastError; }
    // The file last loaded (or attempted).
    QString FileName() const { return m_filePath; }

    // The password that opens a protected file on the next LoadFile, and
    // only that one: the load overwrites it.
    Q_INVOKABLE void SetOpeningPassword(const QString& password);
    // Protects the file with an administrator password from the next
    // SaveFile on; an empty password removes the protection.
    Q_INVOKABLE bool SetAdministratorPassword(const QString& password);
    bool HasAdministratorPassword() const { return !m_administratorHash.isEmpty(); }

    // The entries of an application (= group); empty when it has none.
    QList<ConnectionEntry*> GetConnections(const QString& application) const;
    // The entry of `list` with that name, or nullptr.
    static ConnectionEntry* GetEntryByName(const QList<ConnectionEntry*>& list, const QString& name);
    std::optional<ConnectionGroup> GetGroup(const QString& name) const;
    static ConnectionEntry* FindEntry(const ConnectionGroup& group, const QString& name);

    // A new, empty entry that belongs to this registry; it is listed and
    // saved only after AddEntry.
    Q_INVOKABLE ConnectionEntry* NewEntry();
    // Lists an entry made by NewEntry. Refused for an entry without a name or
    // group, one whose texts the file cannot hold (control characters, code
    // points that are no characters), one already listed, one of another
    // registry, or a name already used in its group.
    Q_INVOKABLE bool AddEntry(ConnectionEntry* entry);
    // Every listed entry, in the order of the file.
    const QList<ConnectionEntry*>& entries() const { return m_entries; }

private:
    bool loadEntries(const QString& path);
    // Name, group and texts usable, and the name not used by another listed
    // entry of the same group.
    bool checkEntry(const ConnectionEntry* entry);
    bool writeFile(const QString& path);
    bool fail(const QString& text);

    QList<ConnectionEntry*> m_entries;
    QString m_filePath;
    bool m_fileRefused = false; // the loaded file exists but could not be read
    QString m_openingPassword;
    QString m_administratorHash;
    QString m_lastError;
};

} // namespace connreg
