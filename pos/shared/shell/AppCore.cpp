/*
 * Brings the point-of-sale program up in stages and owns the connections and business objects
 * those stages share. CreateGlobalObjects builds the objects without a database,
 * OpenConnectionsCore opens and checks the data and report connections, WireBusinessObjects hands
 * the data connection to the objects, and LogIn admits a user and starts that user's operation
 * log. The order matters, since each stage uses what the one before it left in the members. Once
 * wired, a timer keeps renewing this workstation's session. Failures come back as a result with a
 * text for the caller to show.
 */
#include "pos/shared/shell/AppCore.h"

#include "pos/shared/sale/cAppLogic.h"

#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FlpLogic.h"
#include "framework/connreg/ConnectionRegistry.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/schema/Upgrade.h"
#include "framework/settings/AppVars.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/Folders.h"
#include "framework/vqruntime/eBasic.h"
#include "libs/auditrail/cMain.h"
#include "libs/rulecore/cActions.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <exception>

namespace pos {

void wipe(QString& secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

AppCore::AppCore(QObject* parent)
    : QObject(parent),
      m_basic(std::make_unique<vqruntime::eBasic>()),
      m_data(std::make_unique<db::Connection>())
{
}

AppCore::~AppCore()
{
    wipe(m_entryInfo.password);
    // The operation log and the rules hold the user manager and the
    // connection: they go first.
    m_logger.reset();
    m_refusals.reset();
    // Null when CreateGlobalObjects never ran or stopped before reaching it.
    if (m_floor)
        m_floor->Dispose();
}

// Scripts get an eBasic of their own, confined to the script folder, while the program keeps
// m_basic. Name and help file are copied again on each call, so values that WireBusinessObjects
// changes later reach scripts at the next call.
vqruntime::eBasic* AppCore::scriptBasic()
{
    if (!m_scriptBasic)
        m_scriptBasic = std::make_unique<vqruntime::eBasic>();
    m_scriptBasic->setAppName(m_basic->AppName());
    m_scriptBasic->setHelpFile(m_basic->HelpFile());
    m_scriptBasic->confineTo(vqruntime::Folders::path(vqruntime::Folder::Scripts), m_basic.get());
    return m_scriptBasic.get();
}

// Works out the paths from the standard folders. It needs no database, and m_log has no folder
// from here until it has run.
void AppCore::FixPaths()
{
    using vqruntime::Folder;
    using vqruntime::Folders;
    m_basic->setHelpFile(m_basic->AddSlashPath(Folders::path(Folder::Program)) + QStringLiteral("tolvena.htm"));
    // The program folder may be read-only: the extended forms live under
    // the script folder, where the installer puts them.
    m_xmlFormsPath = m_basic->AddSlashPath(m_basic->AddSlashPath(Folders::path(Folder::Scripts))
                                           + QStringLiteral("XMLForms"));
    m_connectionFile = connreg::connectionFilePath(Folders::path(Folder::Data));
    m_log.setFolder(Folders::path(Folder::Logs));
}

// Only constructs; nothing here touches the connection. If a constructor throws, the objects
// already made stay and the later ones remain unset, which WireBusinessObjects checks before it
// uses them.
bool AppCore::CreateGlobalObjects(QString* error)
{
    try {
        // Called for its effect: it creates m_appLogic, from which the next line takes the rules.
        gAppLogic();
        m_rules = m_appLogic->TlvnBLogic();
        m_users = std::make_unique<gatekeep::UserManager>();
        m_appVars = std::make_unique<settings::AppVars>();
        m_nodeVars = std::make_unique<settings::NodeVars>();
        m_floor = std::make_unique<floorlogic::FlpLogic>();
        m_tables = std::make_unique<seatbase::Seatbase>();
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("Error 0 (%1)").arg(QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

// Created on first use and kept, so later calls return the same object. A factory has to be set
// before the first call to have any effect.
cAppLogic* AppCore::gAppLogic()
{
    if (!m_appLogic)
        m_appLogic = appLogicFactory ? appLogicFactory() : std::make_unique<cAppLogic>();
    return m_appLogic.get();
}

void AppCore::setConnectionEntry(const QString& name, const db::ConnectionInfo& info)
{
    // The old password is overwritten before the new entry takes its place.
    clearConnectionEntry();
    m_connectionName = name;
    m_entryInfo = info;
    m_hasEntry = true;
}

void AppCore::clearConnectionEntry()
{
    wipe(m_entryInfo.password);
    m_entryInfo = {};
    m_hasEntry = false;
}

// The checks run from cheap to costly: data connection, report connection, file damage, then
// schema. Without an entry nothing is opened, and the connections are judged as they stand. On
// success message is normally empty, but it holds the upgrade notes if the schema was changed, so
// text in it does not mean failure.
AppCore::OpenOutcome AppCore::OpenConnectionsCore(QString* message)
{
    const auto refuse = [message](OpenOutcome outcome, const QString& text) {
        if (message)
            *message = text;
        return outcome;
    };
    if (message)
        message->clear();
    if (m_hasEntry) {
        m_data->Open(m_entryInfo);
        m_report = std::make_unique<db::Connection>();
        // m_openReport, when set, replaces the normal way of opening the report connection; the
        // result is judged by isOpen in both cases.
        if (m_openReport)
            m_openReport(*m_report, m_entryInfo);
        else
            m_report->Open(m_entryInfo);
    }
    // Done before any return, so the password is gone whether or not the opening worked. A further
    // attempt needs setConnectionEntry again.
    wipe(m_entryInfo.password);
    if (!m_data->isOpen())
        return refuse(OpenOutcome::DataFailed, QStringLiteral("No se pudo establecer la conexión."));
    if (!m_report || !m_report->isOpen())
        return refuse(OpenOutcome::ReportFailed,
                      QStringLiteral("No se pudo establecer la conexión local para reportes."));
    // A damaged file is never worked on: a sale written into it could be
    // lost or damage it further.
    if (m_data->engine() == db::Engine::SQLite) {
        // The argument 1 makes SQLite stop at the first problem; a sound file gives the single
        // text ok. No answer at all counts as damage too.
        const std::optional<QVariant> check = m_data->scalar(QStringLiteral("PRAGMA quick_check(1)"));
        if (!check || check->toString() != QStringLiteral("ok")) {
            m_data->Close();
            m_report->Close();
            return refuse(OpenOutcome::Damaged,
                          QStringLiteral("El archivo de la base de datos está dañado y no se puede usar (%1). "
                                         "Restáurelo desde una copia de seguridad.")
                              .arg(check ? check->toString() : m_data->lastErrorText()));
        }
    }
    // A database of an earlier version is brought to this one before the
    // log-in; one this program was not built for is never worked on.
    QStringList upgrade;
    schema::UpgradeOptions options;
    // Collects the lines that openSchema reports; the list staying empty is how the code below
    // knows that nothing was upgraded.
    options.note = [&upgrade](const QString& line) { upgrade << line; };
    QString why;
    if (schema::openSchema(*m_data, &why, options) == schema::OpenSchema::Refused)
        return refuse(OpenOutcome::SchemaRefused, why);
    if (!upgrade.isEmpty()) {
        // What the upgrade did (the backup, each step) goes to the operation
        // log too, and to the person who started the program.
        auditrail::cMain log;
        // There is no user to pass: the upgrade runs before anyone has logged in.
        log.SetObjects(m_data.get(), nullptr);
        log.LogSchemaUpgrade(schema::Schema::Version, upgrade.join(QLatin1Char('\n')));
        if (message)
            *message = upgrade.join(QLatin1Char('\n'));
    }
    return OpenOutcome::Opened;
}

// Expects CreateGlobalObjects to have succeeded and the data connection to be open, because it
// already runs queries through the rules.
bool AppCore::WireBusinessObjects(QString* error)
{
    if (!m_users || !m_appLogic || !m_appVars || !m_floor || !m_tables) {
        if (error)
            *error = QStringLiteral("Error al inicializar componentes del sistema. 0 (faltan objetos globales)");
        return false;
    }
    db::Connection* cnn = m_data.get();
    m_basic->setHelpFile(QString());
    m_basic->setAppName(QCoreApplication::applicationName());
    m_users->SetConnection(cnn);
    // Every refused log-in goes to the operation log, with the account
    // tried and how many refusals in a row it has had.
    m_refusals = std::make_unique<auditrail::cMain>();
    m_refusals->SetObjects(cnn, nullptr);
    // The recorder runs later, at each refusal, and uses m_refusals and the connection then. A
    // name with no row in TUser is logged with key 0, and the name is cut to 60 characters.
    m_users->Login()->setFailureRecorder([this, cnn](const QString& userName, int failures) {
        const std::optional<QVariant> key =
            cnn->scalar(QStringLiteral("SELECT Sys_PK FROM TUser WHERE Usuario = ?"), {userName});
        m_refusals->LogRefusedLogIn(key ? key->toLongLong() : 0,
                                    QStringLiteral("Inicio de sesión rechazado para \"%1\" (fallos seguidos: %2)")
                                        .arg(userName.left(60))
                                        .arg(failures));
    });
    m_appVars->SetConnection(cnn);
    // Has to come before the release of held sales and the first session signal, which both work
    // through these rules. A negative count from the release means it failed; that is logged and
    // start-up goes on.
    m_rules->SetObjects(cnn, m_users.get(), m_basic->WorkstationID());
    // A run of this workstation that ended with a sale held (killed with an
    // order open) gives it back now; the other terminals can charge it.
    if (const qint64 freed = m_rules->LiberarBloqueosPropios(); freed > 0)
        m_log.Debug(QStringLiteral("Ventas liberadas de una ejecución anterior de esta terminal: %1").arg(freed));
    else if (freed < 0)
        m_log.Debug(QStringLiteral("No se pudieron liberar las ventas de esta terminal: ") + m_rules->LastErrDescrip);
    // Signals at once, because the timer first fires only after a full interval.
    refreshSession();
    // Created once, so wiring again restarts the same timer and does not connect a second one.
    if (!m_sessionTimer) {
        m_sessionTimer = new QTimer(this);
        connect(m_sessionTimer, &QTimer::timeout, this, &AppCore::refreshSession);
    }
    // The interval is derived from a stored setting, so m_appVars must already have its
    // connection.
    m_sessionTimer->start(cAppLogic::IntervaloDeSenalMs(cAppLogic::SegundosSinRespuesta(m_appVars.get())));
    // The tables get their connection before the floor logic receives them.
    m_tables->setADOCnn(cnn);
    if (!m_floor->SetObjects(m_tables.get())) {
        if (error)
            *error = QStringLiteral("Error al inicializar componentes del sistema. %1 (%2)")
                         .arg(m_floor->LastErrorCode)
                         .arg(m_floor->LastErrorDescript);
        return false;
    }
    m_floor->SetUserManagment(m_users.get());
    return true;
}

// Called directly and by the timer. A failed signal is only logged, and the next tick tries again.
void AppCore::refreshSession()
{
    // Never inside an operation's transaction: its rollback would take the
    // signal with it. The next tick comes soon enough.
    if (!m_rules || !m_data || !m_data->isOpen() || m_data->transactionLevel() > 0)
        return;
    if (!m_rules->RefrescarSesion(QCoreApplication::applicationName(), QSysInfo::machineHostName()))
        m_log.Debug(QStringLiteral("No se pudo refrescar la sesión de esta terminal: ") + m_rules->LastErrDescrip);
}

bool AppCore::Reconnect()
{
    m_log.Debug(QStringLiteral("Intentando reconectar..."));
    // Reconnecting would drop the open transaction and the work in it, so the call is refused and
    // the connection stays as it is.
    if (m_data->transactionLevel() > 0) {
        m_log.Debug(QStringLiteral("Reconexión rechazada: hay una transacción abierta."));
        return false;
    }
    m_data->Reconnect();
    const bool open = m_data->isOpen();
    if (open)
        m_log.Debug(QStringLiteral("Reconexión exitosa..."));
    return open;
}

// Goes with the BlankUser outcome, for which LogIn leaves refusal empty.
QString AppCore::blankUserMessage()
{
    return QStringLiteral("Debe escribir el nombre de usuario.\r\n\r\n"
                          "Si acaba de instalar la aplicación el nombre de inicio de sesión predeterminado es: admin");
}

AppCore::LogInOutcome AppCore::LogIn(const QString& user, const QString& password, QString* refusal)
{
    if (refusal)
        refusal->clear();
    // A name of spaces only counts as blank and never reaches the login service. The trimming
    // serves this test alone; the service gets the name as typed.
    if (user.trimmed().isEmpty())
        return LogInOutcome::BlankUser;
    gatekeep::LoginService* service = m_users ? m_users->Login() : nullptr;
    if (!service || !service->Login(user, password, 0)) {
        if (refusal)
            *refusal = service ? service->LastError() : QStringLiteral("No hay administrador de usuarios.");
        return LogInOutcome::Refused;
    }
    // Made only after a successful log-in, and unlike m_refusals it is given the user manager. A
    // later log-in replaces it.
    m_logger = std::make_unique<auditrail::cMain>();
    m_logger->SetObjects(m_data.get(), m_users.get());
    return LogInOutcome::LoggedIn;
}

} // namespace pos
