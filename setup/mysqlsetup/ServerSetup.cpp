/*
 * Takes a database account from validation to a workstation that can open the database.
 * ServerSetup::run works in stages: check the account, look for the database on the server, open
 * it, fill it if it has no tables, provide an administrator, then write this workstation's
 * connection entry and settings. Each stage relies on the one before, and the first failure ends
 * the run with a message; steps already done are not rolled back here. What a later run does is
 * decided by counting databases, tables and administrators, not by a stored progress mark.
 */
#include "setup/mysqlsetup/ServerSetup.h"

#include "setup/shared/InstallerRows.h"
#include "setup/shared/SetupServices.h"

#include "setup/shared/SampleDatabase.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/schema/Schema.h"
#include "framework/schema/Upgrade.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/Folders.h"

#include <QRegularExpression>

namespace mysqlsetup {

const QString ServerSetup::EntryName = QStringLiteral("Tolvena");

namespace {

const QString kGroup = QStringLiteral("Tolvena");
const QString kNoAdministrator = QStringLiteral("La base de datos no tiene administrador: escriba la contraseña del "
                                                "administrador de Tolvena y su confirmación.");

ServerSetup::Outcome failed(const QString& message)
{
    return {false, false, message};
}

// The password is the one text taken untrimmed, since blanks may belong to it. Without the
// database the result can connect to a server where that database does not exist yet.
db::ConnectionInfo infoOf(const ServerAccount& account, bool withDatabase)
{
    db::ConnectionInfo info;
    info.engine = db::Engine::MariaDB;
    info.host = account.host.trimmed();
    info.port = account.port;
    info.user = account.user.trimmed();
    info.password = account.password;
    if (withDatabase)
        info.database = account.database.trimmed();
    return info;
}

// Keeps "no value" apart from a count of 0, because the callers treat them differently: for
// databases and tables no value ends the run, while for administrators it is handled like 0.
std::optional<qint64> number(db::Connection& cnn, const QString& sql, const QVariantList& values = {})
{
    const std::optional<QVariant> value = cnn.scalar(sql, values);
    if (!value)
        return std::nullopt;
    return value->toLongLong();
}

// Updates the entry of that group and name if there is one, so a repeated run does not add a
// second. On failure the registry's own text goes into error.
bool saveEntry(const db::ConnectionInfo& info, QString* error)
{
    const QString file = connreg::connectionFilePath(vqruntime::Folders::path(vqruntime::Folder::Data));
    connreg::ConnectionRegistry registry;
    registry.LoadFile(file);
    connreg::ConnectionEntry* entry = nullptr;
    if (const std::optional<connreg::ConnectionGroup> group = registry.GetGroup(kGroup))
        entry = connreg::ConnectionRegistry::FindEntry(*group, ServerSetup::EntryName);
    const bool created = entry == nullptr;
    if (created)
        entry = registry.NewEntry();
    entry->setGroup(kGroup);
    entry->setName(ServerSetup::EntryName);
    entry->setConnectionInfo(info);
    entry->setDefault(true);
    // The one default of the group.
    for (connreg::ConnectionEntry* other : registry.GetConnections(kGroup))
        if (other != entry)
            other->setDefault(false);
    // Only a new entry is added; one found in the registry is edited in place. If adding fails,
    // the file is not saved.
    if ((created && !registry.AddEntry(entry)) || !registry.SaveFile(file)) {
        *error = registry.LastError();
        return false;
    }
    return true;
}

} // namespace

// Splits at the first "|" and at the first ";" after it, once all double quotes are removed. A
// further ";" stays in the network part, which may be empty; the product and the repository may
// not.
std::optional<Handover> Handover::parse(const QString& argument)
{
    QString text = argument;
    text.remove(QLatin1Char('"'));
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), bar + 1);
    // A bar at -1 means there is none, and at 0 that the product is empty; both are refused.
    if (bar <= 0 || semicolon < 0)
        return std::nullopt;
    // For "T|C:\R;N" the bar is at 1 and the semicolon at 6, so the repository is the 6 - 1 - 1 =
    // 4 characters from position 2, "C:\R", and the network part starts at 7, "N".
    Handover handover{text.left(bar), text.mid(bar + 1, semicolon - bar - 1), text.mid(semicolon + 1)};
    if (handover.repository.isEmpty())
        return std::nullopt;
    return handover;
}

QString accountProblem(const ServerAccount& account)
{
    // The anchors make the whole name match; without them a longer text would pass as soon as one
    // part of it was plain.
    static const QRegularExpression plainName(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]{1,64}")));
    if (account.host.trimmed().isEmpty())
        return QStringLiteral("Falta el nombre o la dirección del servidor.");
    if (account.port < 1 || account.port > 65535)
        return QStringLiteral("El puerto debe ser un número entre 1 y 65535.");
    if (!plainName.match(account.database.trimmed()).hasMatch())
        return QStringLiteral("El nombre de la base de datos solo puede tener letras, números y \"_\" (hasta 64).");
    if (account.user.trimmed().isEmpty())
        return QStringLiteral("Falta el usuario del servidor.");
    return {};
}

// Returns at the first problem, before contacting the server if the account itself is wrong.
// Existing tables are never created again: the schema, its first rows and the sample content go
// only into a database with none.
ServerSetup::Outcome ServerSetup::run(const ServerAccount& account, const QString& adminPassword, bool sample,
                                      const QString& repository, settings::NodeVars& settings)
{
    if (const QString problem = accountProblem(account); !problem.isEmpty())
        return failed(problem);
    const QString name = account.database.trimmed();
    {
        // This connection names no database and lives only in this block; the work on the tables
        // uses a second one opened on the database itself.
        db::Connection server;
        if (!server.Open(infoOf(account, false)))
            return failed(QStringLiteral("No se pudo conectar con el servidor: ") + server.lastErrorText());
        const std::optional<qint64> known = number(
            server, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"), {name});
        if (!known)
            return failed(server.lastErrorText());
        // A database the server lacks cannot have an administrator, so a missing password stops
        // the run here and leaves no empty database behind.
        if (*known == 0 && adminPassword.isEmpty())
            return failed(kNoAdministrator);
        // The name is a plain name (accountProblem): it cannot change the statement.
        if (*known == 0
            && !server.Execute(QStringLiteral("CREATE DATABASE ") + name
                               + QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")))
            return failed(QStringLiteral("No se pudo crear la base de datos %1: %2").arg(name, server.lastErrorText()));
    }
    const db::ConnectionInfo info = infoOf(account, true);
    db::Connection cnn;
    if (!cnn.Open(info))
        return failed(QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(name, cnn.lastErrorText()));
    const std::optional<qint64> tables =
        number(cnn, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
    if (!tables)
        return failed(cnn.lastErrorText());
    // With no tables there is no TUser to query, so the count is set to 0. A failed query leaves
    // it without a value, which the checks below treat as no administrator.
    const std::optional<qint64> admins =
        *tables == 0 ? std::optional<qint64>(0)
                     : number(cnn, QStringLiteral("SELECT COUNT(*) FROM TUser WHERE Usuario = ?"),
                              {setup::SampleDatabase::AdminUser});
    // The administrator's password is asked for before anything is made.
    if ((!admins || *admins == 0) && adminPassword.isEmpty())
        return failed(kNoAdministrator);
    // "Created" follows the table count, not the CREATE DATABASE above: a database that existed
    // but was empty also counts as created.
    Outcome outcome{true, *tables == 0, {}};
    QString why;
    if (*tables == 0) {
        if (!schema::Schema::suite().create(cnn))
            return failed(QStringLiteral("No se pudo crear el esquema: ") + cnn.lastErrorText());
        // The sample is loaded after the installer rows, and only if they succeeded.
        if (!setup::addInstallerRows(cnn, &why) || (sample && !setup::SampleDatabase::loadContent(cnn, &why)))
            return failed(why);
    } else if (schema::openSchema(cnn, &why) == schema::OpenSchema::Refused) {
        return failed(why);
    }
    gatekeep::UserAdmin users(cnn);
    if (*tables == 0 && !users.registerKnownRights())
        return failed(users.lastError());
    // Uses the count taken before the schema was created or opened, so a new database always comes
    // through here.
    if (!admins || *admins == 0) {
        // Without the sample, the waiter key is installed only after the administrator was created
        // with an id above 0; either failure leaves its reason in why.
        const bool made = sample ? setup::SampleDatabase::setSecrets(cnn, adminPassword, &why)
                                 : gatekeep::createAdministrator(cnn, adminPassword, &why) > 0
                                       && gatekeep::installWaiterKey(cnn, &why);
        if (!made)
            return failed(QStringLiteral("No se pudo crear el administrador: ") + why);
    }
    const QString dataFolder = vqruntime::Folders::path(vqruntime::Folder::Data);
    if (!repository.trimmed().isEmpty()) {
        setup::TrustedLocationAdmin trust(connreg::registryFolder(dataFolder));
        trust.AttachConnection(cnn);
        if (!trust.AddTrustedLocation(repository))
            return failed(QStringLiteral("No se pudo registrar el repositorio como ubicación de confianza: ")
                          + trust.lastError());
    }
    // The workstation's files come after the server work, so a run that fails earlier does not
    // redirect this workstation to an unfinished database.
    if (!saveEntry(info, &why))
        return failed(QStringLiteral("No se pudo escribir el archivo de conexiones: ") + why);
    if (!setup::SampleDatabase::writeWorkstationSettings(info, dataFolder, settings, &why))
        return failed(why);
    outcome.message = (outcome.created ? QStringLiteral("La base de datos %1 quedó creada en %2.")
                                       : QStringLiteral("La base de datos %1 de %2 ya estaba lista; no se cambió."))
                          .arg(name, account.host.trimmed())
                      + QStringLiteral(" Este equipo la abre con la conexión «%1».").arg(EntryName);
    return outcome;
}

} // namespace mysqlsetup
