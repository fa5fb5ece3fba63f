/*
 * Carries out the steps of a set-up run on one sample database: unpacking archives, opening the
 * SQLite file twice, changing rows, collecting terminal settings and registering the database in
 * the connection file. SetupSession keeps the path, connections and settings that these steps
 * share, so order matters: setCurrentDatabase comes first, then OpenSampleConnections, then the
 * calls that work through the main connection. Writing the database's connection-file entry needs
 * its path but no open connection.
 */
#include "setup/shared/SetupRoutines.h"

#include "setup/shared/SetupServices.h"
#include "setup/shared/Unzip.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/ui/MessageService.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace setup {

namespace {

const QString kNodeVars = QStringLiteral("NodeVars");

db::ConnectionInfo sqliteFile(const QString& path)
{
    db::ConnectionInfo info;
    info.engine = db::Engine::SQLite;
    info.file = path;
    return info;
}

// The entry of that name in the group, or a new one (`created` set).
connreg::ConnectionEntry* entryFor(connreg::ConnectionRegistry& registry, const QString& group, const QString& name,
                                   bool* created)
{
    connreg::ConnectionEntry* entry = nullptr;
    if (const std::optional<connreg::ConnectionGroup> found = registry.GetGroup(group))
        entry = connreg::ConnectionRegistry::FindEntry(*found, name);
    *created = entry == nullptr;
    return entry ? entry : registry.NewEntry();
}

// Finds or makes the entry, fills it and saves the registry at once. An entry that already exists
// under this group and name is changed in place, so running set-up again updates it instead of
// adding a second one.
bool saveEntry(connreg::ConnectionRegistry& registry, const QString& group, const QString& name,
               const QString& path, bool isDefault)
{
    bool created = false;
    connreg::ConnectionEntry* entry = entryFor(registry, group, name, &created);
    entry->setGroup(group);
    entry->setConnectionInfo(sqliteFile(path));
    entry->setDefault(isDefault);
    entry->setName(name);
    // An entry that was found is already in the registry; only a new one has to be added.
    if (created)
        registry.AddEntry(entry);
    return registry.SaveFile();
}

} // namespace

SetupSession::SetupSession() = default;
SetupSession::~SetupSession() = default;

// Built on first use and kept for the life of the session; the reference stays valid until the
// session is destroyed.
vqruntime::eBasic& SetupSession::basic()
{
    if (!m_basic)
        m_basic = std::make_unique<vqruntime::eBasic>();
    return *m_basic;
}

int SetupSession::currentYear()
{
    return QDate::currentDate().year();
}

QString SetupSession::registryFolder()
{
    return basic().AddSlashPath(basic().GetCommonDataFolder()) + QStringLiteral("GQorvix");
}

QString SetupSession::personsSample()
{
    return basic().AddSlashPath(basic().GetProgramFolder()) + QStringLiteral("Ejemplos/Personas/Personas.db");
}

// Only records the names. Connections that are already open stay on the earlier database until
// OpenSampleConnections or closeConnections runs.
void SetupSession::setCurrentDatabase(const QString& fileName, const QString& fullPath)
{
    m_fileName = fileName;
    m_path = fullPath;
}

void SetupSession::closeConnections()
{
    m_main.reset();
    m_script.reset();
}

void SetupSession::Unzip(const QString& archive, const QString& destination)
{
    const QString cause = unzipArchive(archive, destination);
    if (!cause.isEmpty())
        ui::msgBox(m_window, QStringLiteral("Unzip: ") + cause, ui::Icon::Warning);
}

bool SetupSession::WriteScriptServerConfig(const QString& repository)
{
    // Filled by writeScriptServerFile before it writes, so the message can name the path even when
    // writing fails.
    QString file;
    if (writeScriptServerFile(repository, &file))
        return true;
    ui::msgBox(m_window, QStringLiteral("Error al crear archivo ") + file + QStringLiteral("."), ui::Icon::Warning);
    return false;
}

bool SetupSession::writeScriptServerFile(const QString& repository, QString* file)
{
    const QString text =
        QStringLiteral("//Archivo de configuración de acceso al servidor de programas\r\n")
        + QStringLiteral("//Creado automáticamente. ")
        + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + QStringLiteral("\r\n")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("#SysPath    ") + repository + QStringLiteral("\r\n")
        + QStringLiteral("#Script     Main");
    basic().MakePath(registryFolder());
    *file = basic().AddSlashPath(basic().GetCommonDataFolder()) + QStringLiteral("GQorvix/Tolvena.inf");
    return basic().SaveStrToFile(*file, text);
}

bool SetupSession::OpenSampleConnections()
{
    // Both earlier connections are dropped before the new ones are made, so a failed call never
    // leaves the session working on the previous database.
    closeConnections();
    m_main = std::make_unique<db::Connection>();
    m_script = std::make_unique<db::Connection>();
    // A missing database is a failure: opening would make an empty file.
    if (!QFileInfo(m_path).isFile() || !m_main->Open(sqliteFile(m_path))) {
        m_main.reset();
        return false;
    }
    m_script->Open(sqliteFile(m_path));
    return true;
}

bool SetupSession::RegisterTrustedLocation(const QString& folder)
{
    // Needs OpenSampleConnections first, because the trust is recorded through the main
    // connection. A blank folder name is refused.
    if (!m_main || folder.trimmed().isEmpty())
        return false;
    TrustedLocationAdmin admin(registryFolder());
    admin.AttachConnection(*m_main);
    return admin.AddTrustedLocation(folder);
}

bool SetupSession::StampCurrentYear()
{
    if (!m_main)
        return false;
    // An UPDATE only: when GlobalVar has no QJCA076 row, none is added.
    return m_main->Execute(QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ?"),
                           {QString::number(currentYear()), QStringLiteral("QJCA076")});
}

qint64 SetupSession::LookupSysPK(const QString& table, const QString& guid)
{
    // The table name is pasted into the statement, since SQL cannot bind one; that is why it must
    // pass isIdentifier, while the guid is bound.
    if (!m_main || !m_main->isOpen() || !isIdentifier(table))
        return 0;
    const std::optional<QVariant> key =
        m_main->scalar(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_GUID = ?").arg(table), {guid});
    // No value, an invalid one and NULL all become 0, which ImportTerminalVars takes as "no such
    // row".
    return key && key->isValid() && !key->isNull() ? key->toLongLong() : 0;
}

bool SetupSession::ImportTerminalVars()
{
    const QString file =
        basic().AddSlashPath(basic().GetProgramFolder()) + QStringLiteral("MSACCESS/TerminalVars.inf");
    const QString text = basic().LoadFileToStr(file);
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // Each useful line reads variable, table and guid, separated by colons. "VAR1:Item:G1"
        // looks up the Item row whose Sys_GUID is G1; if its Sys_PK is 42, VAR1 is set to "42".
        // Lines with fewer than three fields are skipped, and fields after the third are ignored.
        if (!line.contains(QLatin1Char(':')))
            continue;
        const QStringList fields = line.split(QLatin1Char(':'));
        if (fields.size() < 3)
            continue;
        const qint64 key = LookupSysPK(fields.at(1), fields.at(2));
        // A row that is not found leaves the variable as it was. Without an open main connection
        // every lookup gives 0, so only QJCT121 below is set.
        if (key > 0)
            m_settings.SetSetting(QString::fromLatin1(kSuiteGroup), kNodeVars, fields.at(0), QString::number(key));
    }
    m_settings.SetSetting(QString::fromLatin1(kSuiteGroup), kNodeVars, QStringLiteral("QJCT121"), QStringLiteral("C"));
    return true;
}

bool SetupSession::ConfigConnectionAccess(QString& scnnName, bool addSampleEntry, bool setAsDefault, bool setPrefix)
{
    connreg::ConnectionRegistry registry;
    registry.LoadFile(connreg::connectionFilePath(basic().GetCommonDataFolder()));
    // The caller's string is changed here, but the prefix below is not handed back. With an empty
    // name, file name "Demo.db" and setPrefix, the entry is "MSAccess_Demo.db" and the caller gets
    // "Demo.db".
    if (scnnName.isEmpty())
        scnnName = m_fileName;
    const QString name = setPrefix ? QStringLiteral("MSAccess_") + scnnName : scnnName;
    bool saved = saveEntry(registry, QString::fromLatin1(kSuiteGroup), name, m_path, setAsDefault);
    if (addSampleEntry)
        saved = savePersonsEntry(registry);
    return saved;
}

bool SetupSession::ConfigConnectionTomexa()
{
    connreg::ConnectionRegistry registry;
    registry.LoadFile(connreg::connectionFilePath(basic().GetCommonDataFolder()));
    return savePersonsEntry(registry);
}

bool SetupSession::savePersonsEntry(connreg::ConnectionRegistry& registry)
{
    return saveEntry(registry, QStringLiteral("Examples"), QStringLiteral("Personas"), personsSample(), true);
}

} // namespace setup
