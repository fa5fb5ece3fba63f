/*
 * Writes the operation log through the caller's connection. The public calls end in one of two
 * paths, one that takes the user from the log-in or the caller and one for events without a
 * log-in, and both check their objects, read the switch and then insert. A failure at any of these
 * steps ends the call and leaves its text in m_lastError, which a successful call does not clear.
 * SetObjects or LogProcessOn has to supply a connection first, and a supervisor's pending
 * authorisation is used up only on the first path.
 */
#include "libs/auditrail/cMain.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"

#include <utility>
#include <algorithm>

namespace auditrail {

namespace {

// The run-time errors a switch value that is no Boolean raises.
constexpr int TypeMismatch = 13;
// Told apart from a type mismatch because a stored NULL is reported with its own number and text.
constexpr int InvalidUseOfNull = 94;

} // namespace

cMain::cMain(QObject* parent)
    : QObject(parent)
{
}

cMain::~cMain() = default;

// Both are kept in QPointers, so an object destroyed later reads as null and the checks report it
// as absent. Neither is owned here.
void cMain::SetObjects(db::Connection* oADOCnn, gatekeep::UserManager* oUM)
{
    m_connection = oADOCnn;
    m_userManager = oUM;
}

void cMain::LogProcess(qint64 Sys_PK, const QString& Codigo, cEntidad Entidad, cTipoEvento Evento,
                       const QString& Notas, qint16 PKUser)
{
    Q_UNUSED(Codigo)
    logProcesses(Sys_PK, Entidad, Evento, {Notas}, PKUser);
}

void cMain::LogProcesses(cEntidad Entidad, cTipoEvento Evento, const QStringList& Notas)
{
    // An empty list returns before any check, so it changes neither LastError nor a pending
    // authorisation.
    if (!Notas.isEmpty())
        logProcesses(0, Entidad, Evento, Notas, 0);
}

void cMain::logProcesses(qint64 key, cEntidad Entidad, cTipoEvento Evento, const QStringList& Notas, qint16 PKUser)
{
    // A caller that names the user itself needs no user manager; otherwise the
    // user has to come from the one logged in.
    if (!(PKUser > 0 ? CheckConnection() : CheckObjects()))
        return;

    // The switch is read before the authorisation is touched, so a log that is off leaves it
    // pending for a later call.
    if (!LoadLogSwitch())
        return;

    // The logged-in user wins over the caller's PKUser; a supervisor's
    // authorisation is only asked for on behalf of a logged-in user, and is
    // forgotten before the insert so that it is never taken into two rows.
    const gatekeep::User* current = m_userManager ? m_userManager->CurrentUser() : nullptr;
    // With user 3 logged in and PKUser 5 the row gets 3; with nobody logged in it gets 5.
    const qint64 user = current ? current->Sys_PK() : qint64(PKUser);
    std::optional<qint64> authorizedBy;
    if (current) {
        if (const gatekeep::User* authorizer = m_userManager->AuthorizedUser()) {
            authorizedBy = authorizer->Sys_PK();
            m_userManager->ClearAuthorizedUser();
        }
    }

    if (!insertRows(user, key, Entidad, Evento, Notas, authorizedBy)) {
        setLogProcessError(m_connection->lastErrorNumber(), m_connection->lastErrorText());
        return;
    }
    // This also covers a row written with the caller's PKUser while nobody is logged in: the block
    // above was skipped then, and a pending authorisation is dropped without being recorded.
    if (m_userManager)
        m_userManager->ClearAuthorizedUser();
}

void cMain::LogProcessOn(db::Connection& cnn, qint64 Sys_PK, cEntidad Entidad, cTipoEvento Evento,
                         const QString& Notas)
{
    // The swap lasts for one call. The old connection is held in a QPointer, so if it were
    // destroyed meanwhile, null would be put back and not a dangling pointer.
    const QPointer<db::Connection> given = std::exchange(m_connection, &cnn);
    LogProcess(Sys_PK, QString(), Entidad, Evento, Notas);
    m_connection = given;
}

void cMain::LogRefusedLogIn(qint64 userKey, const QString& Notas)
{
    logWithoutLogIn(userKey, userKey, TUser, InicioRechazado, Notas);
}

void cMain::LogRefusedWaiter(qint64 waiterKey, const QString& Notas)
{
    logWithoutLogIn(0, waiterKey, Agente, InicioRechazado, Notas);
}

void cMain::LogSchemaUpgrade(int version, const QString& Notas)
{
    logWithoutLogIn(0, version, EsquemaBaseDatos, Modificado, Notas);
}

// Needs no user manager and passes no authorisation, so one that is pending stays pending and its
// column is left out of the insert.
void cMain::logWithoutLogIn(qint64 user, qint64 key, cEntidad entity, cTipoEvento event, const QString& notes)
{
    if (!CheckConnection() || !LoadLogSwitch())
        return;
    if (!insertRows(user, key, entity, event, {notes}, std::nullopt))
        setLogProcessError(m_connection->lastErrorNumber(), m_connection->lastErrorText());
}

bool cMain::CheckConnection()
{
    if (!m_connection) {
        m_lastError = QStringLiteral("La conexión es nula.");
        return false;
    }
    return true;
}

bool cMain::CheckObjects()
{
    // The connection is checked first, so its message is the one reported when several objects are
    // missing.
    if (!CheckConnection())
        return false;
    if (!m_userManager) {
        m_lastError = QStringLiteral("El objeto UserManagement es núlo.");
        return false;
    }
    if (!m_userManager->CurrentUser()) {
        m_lastError = QStringLiteral("El objeto CurrentUser es nulo.");
        return false;
    }
    return true;
}

bool cMain::LoadLogSwitch()
{
    // A missing row, or a query that failed (its text is already in
    // LastError), leaves the log off.
    const auto rs = OpenRecordset(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = 'gvar_regauditrail';"));
    if (!rs)
        return false;
    const QVariant value = rs->value(QStringLiteral("VarValue"));
    // An empty result means the value is no Boolean at all, which is different from a readable
    // false: "0" turns the log off silently, "abc" also sets an error.
    const std::optional<bool> on = vb::ToBoolean(value);
    if (!on) {
        if (vb::IsNull(value))
            setLogProcessError(InvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
        else
            setLogProcessError(TypeMismatch, QStringLiteral("No coinciden los tipos"));
        return false;
    }
    return *on;
}

std::optional<db::Recordset> cMain::OpenRecordset(const QString& sql)
{
    std::optional<db::Recordset> rs = m_connection->OpenRecordset(sql);
    if (!rs) {
        // The description is substituted last, so a percent sign followed by a digit in the
        // engine's text is not taken for a placeholder.
        m_lastError = QStringLiteral("Error %1 - %2 en la función 'OpenRecordset' del Módulo 'mdlMain' en la "
                                     "librería 'Auditrail.dll'.")
                          .arg(m_connection->lastErrorNumber())
                          .arg(m_connection->lastErrorText());
        return std::nullopt;
    }
    // Both ends at once mean no rows. That is no error, so LastError stays as it was.
    if (rs->eof() && rs->bof())
        return std::nullopt;
    return rs;
}

bool cMain::insertRows(qint64 user, qint64 key, int entity, int event, const QStringList& notes,
                       std::optional<qint64> authorizedBy)
{
    QString columns = QStringLiteral("Sys_DTCreated, IUsuario, Tipo, Clave, Entidad, Notas");
    // The time is an SQL expression of the engine, not a bound value. The five marks after it
    // stand for user, event, key, entity and note, and the values below must keep that order.
    QString row = m_connection->dialect().now() + QStringLiteral(", ?, ?, ?, ?, ?");
    if (authorizedBy) {
        columns += QStringLiteral(", PKUserAuthorized");
        row += QStringLiteral(", ?");
    }
    row = QLatin1Char('(') + row + QLatin1Char(')');
    // Up to 100 rows a statement, well inside either engine's limits.
    constexpr qsizetype RowsPerStatement = 100;
    // 205 notes make three statements of 100, 100 and 5 rows. A full one binds 500 values, or 600
    // with the authorisation column.
    for (qsizetype first = 0; first < notes.size(); first += RowsPerStatement) {
        QStringList rows;
        QVariantList values;
        for (qsizetype n = first; n < std::min(notes.size(), first + RowsPerStatement); ++n) {
            rows << row;
            // Empty notes are stored as an empty text, not as NULL.
            values << user << event << key << entity << (notes[n].isNull() ? QStringLiteral("") : notes[n]);
            // The column is in every statement once there is an authorisation, so each row needs a
            // value for it. n counts over the whole list, so later statements bind NULL
            // throughout.
            if (authorizedBy)
                values << (n == 0 ? QVariant(*authorizedBy) : QVariant());
        }
        // The first failing statement ends the loop. No transaction is opened here, so the fate of
        // rows already inserted rests with the caller's.
        if (!m_connection->Execute(QStringLiteral("INSERT INTO ut_registro_transaccion (%1) VALUES %2")
                                       .arg(columns, rows.join(QStringLiteral(", "))),
                                   values))
            return false;
    }
    return true;
}

void cMain::setLogProcessError(int number, const QString& description)
{
    m_lastError = QStringLiteral("Error %1 - %2, en la función 'LogProcess' en el módulo 'mdlMain' de la librería "
                                 "'Auditrail.dll'.")
                      .arg(number)
                      .arg(description);
}

} // namespace auditrail
