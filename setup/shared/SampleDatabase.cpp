#include "setup/shared/SampleDatabase.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/connreg/InstallationKey.h"
#include "framework/db/Connection.h"
#include "framework/entities/SampleRestaurant.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserAdmin.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/schema/Upgrade.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace setup {

const QString SampleDatabase::EntryName = QStringLiteral("Ejemplo");
const QString SampleDatabase::AdminUser = QStringLiteral("admin");

namespace {

const QString Application = QStringLiteral("Tolvena");
const QString PasswordSection = QStringLiteral("Initial");
const QString PasswordKey = QStringLiteral("SamplePassword");
const QString DefaultPassword = QStringLiteral("admin");
// Categoria.Tipo of the categories of stock movements.
constexpr int StockCategoryType = 3;

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The key of the first row the query finds, 0 when none.
qint64 firstKey(db::Connection& cnn, const QString& sql, const QVariantList& values = {})
{
    const auto value = cnn.scalar(sql, values);
    return value ? value->toLongLong() : 0;
}

// The installation's key of the waiters' identification, and the sample
// waiters' identification rows: each logs in at the waiter terminal with the
// administrator's initial password, or on its number pad with "100" followed
// by his key ("1001", "1002", …); both are kept only as the transform gives
// them.
bool identifyWaiters(db::Connection& cnn, const QString& password, QString* error)
{
    QString why;
    if (!gatekeep::installWaiterKey(cnn, &why))
        return fail(error, why);
    const std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(cnn, &why);
    if (!key)
        return fail(error, why);
    std::optional<db::Recordset> waiters = cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK FROM Agente WHERE Sys_PK NOT IN (SELECT FKAgente FROM tlvnPWDAgente "
                       "WHERE FKAgente IS NOT NULL) ORDER BY Sys_PK"));
    if (!waiters)
        return fail(error, QStringLiteral("No se pudieron leer los meseros de ejemplo: ") + cnn.lastErrorText());
    const QString storedPassword = key->transform(password);
    for (; !waiters->eof(); waiters->MoveNext()) {
        const qint64 waiter = waiters->field(0).asLong();
        if (!cnn.Execute(QStringLiteral("INSERT INTO tlvnPWDAgente (FKAgente, PWD, Cadena) VALUES (?, ?, ?)"),
                         {waiter, storedPassword, key->transform(SampleDatabase::waiterText(waiter))}))
            return fail(error, QStringLiteral("No se pudo identificar a los meseros de ejemplo: ") + cnn.lastErrorText());
    }
    return true;
}

bool createDatabase(const db::ConnectionInfo& info, const QString& password, QString* error)
{
    db::Connection cnn;
    if (!cnn.Open(info))
        return fail(error, QStringLiteral("No se pudo crear la base de ejemplo: ") + cnn.lastErrorText());
    if (!schema::Schema::suite().create(cnn))
        return fail(error, QStringLiteral("No se pudo crear el esquema: ") + cnn.lastErrorText());
    gatekeep::UserAdmin users(cnn);
    if (!users.registerKnownRights())
        return fail(error, users.lastError());
    return SampleDatabase::loadContent(cnn, error) && SampleDatabase::setSecrets(cnn, password, error);
}

bool writeSettings(const db::ConnectionInfo& info, const QString& dataFolder, settings::NodeVars& settings,
                   QString* error)
{
    db::Connection cnn;
    QString why;
    if (!cnn.Open(info) || schema::openSchema(cnn, &why) == schema::OpenSchema::Refused)
        return fail(error, why.isEmpty() ? cnn.lastErrorText() : why);
    const qint64 tickets = firstKey(
        cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM BlockDocumentos WHERE Documento = 6 AND Activo <> 0"));
    const qint64 returns = firstKey(
        cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM BlockDocumentos WHERE Documento = 5 AND fiscal = 0"));
    const qint64 defaults = firstKey(cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM VentaPredeterminada"));
    // The stock movements of what the kitchen makes at a charge carry the
    // first stock-movement category.
    const qint64 production = firstKey(cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM Categoria WHERE Tipo = ?"),
                                       {StockCategoryType});

    const bool stored =
        settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT113"), QString::number(tickets))
        && settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("seriedev"), QString::number(returns))
        && settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT112"), QString::number(defaults))
        && (production == 0
            || settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT206"),
                            QString::number(production)));
    if (!stored)
        return fail(error, QStringLiteral("No se pudieron guardar los ajustes de la estación."));
    return SampleDatabase::writeServiceSettings(dataFolder, settings, error);
}

} // namespace

bool SampleDatabase::writeServiceSettings(const QString& dataFolder, settings::NodeVars& settings, QString* error)
{
    const QString page = QDir(dataFolder).filePath(QStringLiteral("HTML/Index.htm"));
    if (!QDir().mkpath(QFileInfo(page).absolutePath()))
        return fail(error, QStringLiteral("No se pudo crear la carpeta de la página de inicio."));
    QSaveFile html(page);
    if (!html.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("No se pudo escribir la página de inicio."));
    html.write(QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
                              "<title>Tolvena</title></head>\n<body><h1>Tolvena</h1>"
                              "<p>Restaurante de ejemplo: elija un modo de servicio para comenzar.</p>"
                              "</body></html>\n")
                   .toUtf8());
    if (!html.commit())
        return fail(error, QStringLiteral("No se pudo escribir la página de inicio."));

    const bool stored =
        // The sample's kitchen makes every dish to order: a charge makes
        // each of its dishes whole, from its ingredients.
        settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT200"), QStringLiteral("1"))
        // The sample's waiters identify on the waiter terminal's number pad
        // with their identification texts ("1001", …), never by a mere
        // press on a name; the back office's waiter editor sets those texts.
        && settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT205"), QStringLiteral("3"))
        // A waiter reads an order back to the guests before sending it: the
        // waiter terminal drops an order typed but not sent after a minute
        // without a touch, not after the quarter of a minute it waits by
        // default. A limit the workstation already has stays.
        && (!settings.Get(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT211"), QString()).isEmpty()
            || settings.Set(Application, QStringLiteral("NodeVars"), QStringLiteral("QJCT211"), QStringLiteral("60")))
        && settings.Set(Application, QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"), QStringLiteral("1"))
        && settings.Set(Application, QStringLiteral("POSVAR"), QStringLiteral("URLHome"), page)
        && settings.Set(Application, QStringLiteral("POSVAR"), QStringLiteral("URLFastFood"), page);
    return stored || fail(error, QStringLiteral("No se pudieron guardar los ajustes de la estación."));
}

bool SampleDatabase::writeWorkstationSettings(const db::ConnectionInfo& info, const QString& dataFolder,
                                              settings::NodeVars& settings, QString* error)
{
    return writeSettings(info, dataFolder, settings, error);
}

QString SampleDatabase::databaseFile(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Ejemplo/tolvena-ejemplo.db"));
}

QString SampleDatabase::logInHint(const settings::NodeVars& settings)
{
    // An empty setting counts as not set.
    const bool standard = settings.Get(Application, PasswordSection, PasswordKey).isEmpty();
    return QStringLiteral("Inicie sesión con el usuario \"%1\" y ").arg(AdminUser)
           + (standard ? QStringLiteral("la contraseña \"%1\" (ajuste [%2] %3 de la estación).")
                             .arg(DefaultPassword, PasswordSection, PasswordKey)
                       : QStringLiteral("la contraseña del ajuste [%1] %2 de la estación.")
                             .arg(PasswordSection, PasswordKey))
           + QStringLiteral(" Los cajeros de ejemplo abren su caja con la misma contraseña; los meseros de ejemplo "
                            "se identifican con ella o, en el teclado numérico, con 100 seguido de su número "
                            "(%1, %2, …).")
                 .arg(waiterText(1), waiterText(2));
}

QString SampleDatabase::waiterText(qint64 waiter)
{
    return QStringLiteral("100") + QString::number(waiter);
}

bool SampleDatabase::install(const db::ConnectionInfo& info, bool load, const QString& connectionFile,
                             const QString& dataFolder, settings::NodeVars& settings, QString* error)
{
    if (load) {
        QString password = adminPassword(settings);
        const bool made = createDatabase(info, password, error);
        connreg::wipeText(password);
        if (!made)
            return false;
    }
    if (!writeSettings(info, dataFolder, settings, error))
        return false;

    connreg::ConnectionRegistry registry;
    registry.LoadFile(connectionFile); // missing: the path is kept for SaveFile
    connreg::ConnectionEntry* entry = registry.NewEntry();
    entry->setName(EntryName);
    entry->setGroup(Application);
    entry->setDefault(true);
    entry->setConnectionInfo(info);
    if (!registry.AddEntry(entry) || !registry.SaveFile(connectionFile))
        return fail(error, QStringLiteral("No se pudo escribir el archivo de conexiones: ") + registry.LastError());
    return true;
}

bool SampleDatabase::loadContent(db::Connection& cnn, QString* error)
{
    if (!entities::loadSampleRestaurant(cnn))
        return fail(error, QStringLiteral("No se pudo cargar el restaurante de ejemplo: ") + cnn.lastErrorText());
    settings::AppVars constants;
    constants.SetConnection(&cnn);
    const qint64 category = firstKey(cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM Categoria"));
    const qint64 currency = firstKey(cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM Divisa"));
    if ((category > 0 && !constants.Set(QStringLiteral("gvar_CategoriaCashdrop"), category))
        || (currency > 0 && !constants.Set(QStringLiteral("gvar_DivisaCashdrop"), currency))
        || !constants.Set(QStringLiteral("gvar_HabilitarCashdrop"), 0)
        // What a manager changes in the catalogue is kept in the operation log.
        || !constants.Set(QStringLiteral("gvar_regauditrail"), QStringLiteral("True"))
        // Amounts on screen and paper with their two decimals.
        || !constants.Set(QStringLiteral("QJCA003"), QStringLiteral("$ #,##0.00"))
        // The restaurant as its tickets name it.
        || !constants.Set(QStringLiteral("NombreNegocio"), QStringLiteral("Tolvena Velmor"))
        || !constants.Set(QStringLiteral("DomicilioNegocio"), QStringLiteral("Av. Juárez 120, Centro, Guadalajara, Jal."))
        || !constants.Set(QStringLiteral("RFCNegocio"), QStringLiteral("XAXX010101000")))
        return fail(error, constants.lastErrorText());
    // Returns need a series of credit notes that is not fiscal.
    if (firstKey(cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM BlockDocumentos WHERE Documento = 5 AND fiscal = 0"))
            == 0
        && !cnn.Execute(QStringLiteral("INSERT INTO BlockDocumentos (Serie, Descripcion, Documento, Activo, fiscal) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {QStringLiteral("NC"), QStringLiteral("Notas de crédito"), 5, 1, 0}))
        return fail(error, QStringLiteral("No se pudo crear la serie de notas de crédito: ") + cnn.lastErrorText());
    return true;
}

bool SampleDatabase::setSecrets(db::Connection& cnn, const QString& password, QString* error)
{
    // The administrator: made when the database has none yet, else given
    // the password.
    gatekeep::UserAdmin users(cnn);
    const qint64 admin = firstKey(cnn, QStringLiteral("SELECT MIN(Sys_PK) FROM TUser WHERE Usuario = ?"), {AdminUser});
    QString why;
    if (admin == 0 ? !gatekeep::createAdministrator(cnn, password, &why) : !users.setPassword(admin, password))
        return fail(error, admin == 0 ? why : users.lastError());
    // The sample cashiers open their cash sessions with the administrator's
    // initial password (kept hashed), and the partial cash collection has
    // its category and currency but stays off until the back office sets
    // its amounts and switches it on (a missing switch is an error after
    // every charge).
    if (!cnn.Execute(QStringLiteral("UPDATE Cajero SET ClaveHash = ? WHERE ClaveHash IS NULL OR ClaveHash = ''"),
                     {gatekeep::hashPassword(password)}))
        return fail(error, QStringLiteral("No se pudo asignar la contraseña de los cajeros: ") + cnn.lastErrorText());
    return identifyWaiters(cnn, password, error);
}

QString SampleDatabase::adminPassword(const settings::NodeVars& settings)
{
    const QString password = settings.Get(Application, PasswordSection, PasswordKey);
    return password.isEmpty() ? DefaultPassword : password;
}

} // namespace setup
