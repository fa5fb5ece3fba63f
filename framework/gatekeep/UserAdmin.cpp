/*
 * Writes users, groups, rights and the link rows between them over one borrowed connection. The
 * public calls clear the last error, check their input, and then go through a few private helpers
 * that look up, insert or link rows; a helper that fails records the reason, and the caller just
 * passes the failure on. Table and column names are placed into the SQL text while values are
 * bound, so names must come from constants in the code, never from input. createAdministrator and
 * registerKnownRights wrap several such calls in a transaction.
 */
#include "framework/gatekeep/UserAdmin.h"

#include "framework/schema/Schema.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/KnownRights.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserDirectory.h"

namespace gatekeep {

QString administratorsGroupName()
{
    return QStringLiteral("Administradores");
}

UserAdmin::UserAdmin(db::Connection& connection) : m_connection(connection) {}

// Answers false so that a bool method can end with "return fail(...)". Methods that answer a key
// call it and then return 0 themselves.
bool UserAdmin::fail(const QString& text)
{
    m_lastError = text;
    return false;
}

// Reads the connection's last error, so it has to be called before another statement runs on that
// connection.
bool UserAdmin::failFromDatabase()
{
    return fail(directory::databaseErrorText(m_connection));
}

// `what` follows "El" in the message, so it must be a masculine Spanish phrase: callers pass
// "texto de la descripción" rather than "descripción".
bool UserAdmin::fits(const QString& value, const QString& table, const QString& column, const QString& what)
{
    if (schema::textFits(table, column, value))
        return true;
    return fail(QStringLiteral("El %1 no puede pasar de %2 caracteres.").arg(what).arg(schema::textSize(table, column)));
}

bool UserAdmin::exists(const QString& table, qint64 key, const QString& missingText)
{
    const auto found = m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sys_PK = ?").arg(table), {key});
    if (!found)
        return failFromDatabase();
    // fail() answers false, so the right-hand side both records the text and gives the result.
    return found->toLongLong() > 0 || fail(missingText);
}

// Finding no row sets no error, because for some callers that is the good outcome; only a failed
// query records one. Callers must therefore tell -1 from 0 before they insert anything.
qint64 UserAdmin::keyOf(const QString& table, const QString& column, const QString& value)
{
    const auto rs = m_connection.OpenRecordset(
        QStringLiteral("SELECT Sys_PK FROM %1 WHERE %2 = ? ORDER BY Sys_PK").arg(table, column), {value});
    if (!rs) {
        failFromDatabase();
        return -1;
    }
    return rs->hasRow() ? rs->field(0).asLong() : 0;
}

// Both outcomes that are not a key leave a reason: 0 gets the text set here, -1 already has the
// database's from keyOf. The code is trimmed as registerRight trims it, so the two match.
qint64 UserAdmin::rightKey(const QString& code)
{
    const qint64 key = keyOf(QStringLiteral("UserRight"), QStringLiteral("Codigo"), code.trimmed());
    if (key == 0)
        fail(QStringLiteral("El permiso «%1» no está registrado.").arg(code.trimmed()));
    return key;
}

// `columns` and `values` must have the same length and order; the GUID is put in front of both.
qint64 UserAdmin::insertRow(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // One mark more than there are columns, for the GUID: two columns give "?, ?, ?".
    const QString marks = QStringLiteral("?, ").repeated(columns.size()) + QStringLiteral("?");
    if (!m_connection.Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, %2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")), marks),
                              QVariantList{vb::NewGuidText()} + values)) {
        failFromDatabase();
        return 0;
    }
    // Must be read before any other insert on this connection, or it would answer that row's key.
    return m_connection.lastInsertId();
}

// Answers true both for a link found and for one just made, which is what makes repeated grants
// and memberships harmless. It does not check that the two keys exist; callers do that first.
bool UserAdmin::link(const QString& table, const QString& firstColumn, qint64 first, const QString& secondColumn,
                     qint64 second)
{
    const auto linked = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, firstColumn, secondColumn),
        {first, second});
    if (!linked)
        return failFromDatabase();
    if (linked->toLongLong() > 0)
        return true;
    return insertRow(table, {firstColumn, secondColumn}, {first, second}) > 0;
}

// An empty display name passes: authenticate shows the log-in name in its place.
bool UserAdmin::checkNewUser(const QString& userName, const QString& name)
{
    if (userName.isEmpty())
        return fail(QStringLiteral("Debe indicar el nombre de usuario."));
    if (!fits(userName, QStringLiteral("TUser"), QStringLiteral("Usuario"), QStringLiteral("nombre de usuario")) ||
        !fits(name, QStringLiteral("TUser"), QStringLiteral("Nombre"), QStringLiteral("nombre")))
        return false;
    // The engine's own text comparison decides whether two names are the same, just as it does in
    // the log-in query.
    const qint64 existing = keyOf(QStringLiteral("TUser"), QStringLiteral("Usuario"), userName);
    if (existing < 0)
        return false;
    return existing == 0 || fail(QStringLiteral("Ya existe un usuario con el nombre «%1».").arg(userName));
}

// hashPassword answers "" when it fails, so the empty check here keeps a user without a hash out
// of the table. New users start enabled.
qint64 UserAdmin::insertUser(const QString& userName, const QString& name, const QString& passwordHash)
{
    if (passwordHash.isEmpty()) {
        fail(QStringLiteral("No se pudo cifrar la contraseña."));
        return 0;
    }
    return insertRow(QStringLiteral("TUser"),
                     {QStringLiteral("Usuario"), QStringLiteral("Nombre"), QStringLiteral("ClaveHash"),
                      QStringLiteral("Habilitado")},
                     {userName, name, passwordHash, 1});
}

// The password is taken as typed, blanks included, since log-in does not trim it either. Hashing
// is costly and comes last, after the name and the password have passed.
qint64 UserAdmin::createUser(const QString& userName, const QString& name, const QString& password)
{
    m_lastError.clear();
    if (!checkNewUser(userName.trimmed(), name.trimmed()))
        return 0;
    if (password.isEmpty()) {
        fail(QStringLiteral("La contraseña no puede estar vacía."));
        return 0;
    }
    return insertUser(userName.trimmed(), name.trimmed(), hashPassword(password));
}

// The hash should be one hashPassword made: only an empty one is refused here, and authenticate
// turns away any password for a malformed one.
qint64 UserAdmin::createUserWithHash(const QString& userName, const QString& name, const QString& passwordHash)
{
    m_lastError.clear();
    if (!checkNewUser(userName.trimmed(), name.trimmed()))
        return 0;
    return insertUser(userName.trimmed(), name.trimmed(), passwordHash);
}

bool UserAdmin::setPassword(qint64 user, const QString& password)
{
    m_lastError.clear();
    if (password.isEmpty())
        return fail(QStringLiteral("La contraseña no puede estar vacía."));
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return fail(QStringLiteral("No se pudo cifrar la contraseña."));
    qint64 affected = 0;
    // The dialect's expression for the current time is SQL, not a value, so it goes into the text
    // while the hash and key are bound.
    if (!m_connection.Execute(QStringLiteral("UPDATE TUser SET ClaveHash = ?, Sys_TimeStamp = %1 WHERE Sys_PK = ?")
                                  .arg(m_connection.dialect().now()),
                              {hash, user}, &affected))
        return failFromDatabase();
    // An UPDATE that matches no row still succeeds; the affected count is what reveals a missing
    // user.
    return affected > 0 || fail(QStringLiteral("El usuario no existe."));
}

// Disabling keeps the password, groups and grants, so enabling again restores them. While
// disabled, the user is refused at log-in and lookUpRight finds no right held.
bool UserAdmin::setEnabled(qint64 user, bool enabled)
{
    m_lastError.clear();
    qint64 affected = 0;
    if (!m_connection.Execute(QStringLiteral("UPDATE TUser SET Habilitado = ?, Sys_TimeStamp = %1 WHERE Sys_PK = ?")
                                  .arg(m_connection.dialect().now()),
                              {enabled ? 1 : 0, user}, &affected))
        return failFromDatabase();
    return affected > 0 || fail(QStringLiteral("El usuario no existe."));
}

// Turns keyOf's -1 into 0, so a caller that must tell "no such user" from a failed query looks at
// lastError(), which stays empty in the first case.
qint64 UserAdmin::userKey(const QString& userName)
{
    m_lastError.clear();
    return qMax<qint64>(0, keyOf(QStringLiteral("TUser"), QStringLiteral("Usuario"), userName.trimmed()));
}

qint64 UserAdmin::createGroup(const QString& name, const QString& description, bool administrators)
{
    m_lastError.clear();
    const QString groupName = name.trimmed();
    if (groupName.isEmpty()) {
        fail(QStringLiteral("Debe indicar el nombre del grupo."));
        return 0;
    }
    // The description may be empty and is stored untrimmed; only its length is checked.
    if (!fits(groupName, QStringLiteral("UserGroup"), QStringLiteral("Nombre"), QStringLiteral("nombre del grupo")) ||
        !fits(description, QStringLiteral("UserGroup"), QStringLiteral("Descripcion"), QStringLiteral("texto de la descripción")))
        return 0;
    const qint64 existing = keyOf(QStringLiteral("UserGroup"), QStringLiteral("Nombre"), groupName);
    if (existing < 0)
        return 0;
    if (existing > 0) {
        fail(QStringLiteral("Ya existe un grupo con el nombre «%1».").arg(groupName));
        return 0;
    }
    return insertRow(QStringLiteral("UserGroup"),
                     {QStringLiteral("Nombre"), QStringLiteral("Descripcion"), QStringLiteral("Administradores")},
                     {groupName, description, administrators ? 1 : 0});
}

qint64 UserAdmin::groupKey(const QString& name)
{
    m_lastError.clear();
    return qMax<qint64>(0, keyOf(QStringLiteral("UserGroup"), QStringLiteral("Nombre"), name.trimmed()));
}

qint64 UserAdmin::administratorsGroup()
{
    m_lastError.clear();
    const qint64 existing = keyOf(QStringLiteral("UserGroup"), QStringLiteral("Nombre"), administratorsGroupName());
    // Catches -1 as well as a found key: a failed lookup answers 0 and must not go on to create a
    // group that may already exist.
    if (existing != 0)
        return qMax<qint64>(0, existing);
    return createGroup(administratorsGroupName(), QStringLiteral("Acceso a todas las funciones del sistema"), true);
}

// The checks stop at the first failure, so lastError() names the user before the group when both
// are missing.
bool UserAdmin::addUserToGroup(qint64 user, qint64 group)
{
    m_lastError.clear();
    return exists(QStringLiteral("TUser"), user, QStringLiteral("El usuario no existe.")) &&
           exists(QStringLiteral("UserGroup"), group, QStringLiteral("El grupo no existe.")) &&
           link(QStringLiteral("UserGroup_TUser_"), QStringLiteral("IGrupo"), group, QStringLiteral("IUsuario"), user);
}

// Safe to run again: a known code keeps its row and key, so grants that point to it stay valid,
// and only its description and time stamp change.
qint64 UserAdmin::registerRight(const QString& code, const QString& description)
{
    m_lastError.clear();
    const QString rightCode = code.trimmed();
    if (rightCode.isEmpty()) {
        fail(QStringLiteral("Debe indicar el código del permiso."));
        return 0;
    }
    if (!fits(rightCode, QStringLiteral("UserRight"), QStringLiteral("Codigo"), QStringLiteral("código del permiso")) ||
        !fits(description, QStringLiteral("UserRight"), QStringLiteral("Descripcion"), QStringLiteral("texto de la descripción")))
        return 0;
    const qint64 existing = keyOf(QStringLiteral("UserRight"), QStringLiteral("Codigo"), rightCode);
    if (existing < 0)
        return 0;
    if (existing == 0)
        return insertRow(QStringLiteral("UserRight"), {QStringLiteral("Codigo"), QStringLiteral("Descripcion")},
                         {rightCode, description});
    if (!m_connection.Execute(QStringLiteral("UPDATE UserRight SET Descripcion = ?, Sys_TimeStamp = %1 WHERE Sys_PK = ?")
                                  .arg(m_connection.dialect().now()),
                              {description, existing})) {
        failFromDatabase();
        return 0;
    }
    return existing;
}

bool UserAdmin::registerKnownRights()
{
    m_lastError.clear();
    db::Transaction tx(m_connection);
    if (!tx.ok())
        return failFromDatabase();
    for (const RightInfo& right : knownRights()) {
        // Each call clears the last error, so returning at once keeps the reason of the code that
        // failed. The commit is reached only when every code went in.
        if (registerRight(right.code, right.description) == 0)
            return false;
    }
    if (!tx.commit())
        return failFromDatabase();
    return true;
}

// Shared by user and group grants, which differ only in the link table, the holder's table and
// column, and the message. The right is looked up first, so an unregistered code is reported
// before a missing holder.
bool UserAdmin::grant(const QString& table, const QString& holderTable, const QString& holderColumn, qint64 holder,
                      const QString& missingHolderText, const QString& code)
{
    m_lastError.clear();
    const qint64 right = rightKey(code);
    if (right <= 0)
        return false;
    return exists(holderTable, holder, missingHolderText) &&
           link(table, QStringLiteral("IDerecho"), right, holderColumn, holder);
}

// An unregistered code is an error, but the holder is not checked: a DELETE that matches nothing
// counts as success.
bool UserAdmin::revoke(const QString& table, const QString& holderColumn, qint64 holder, const QString& code)
{
    m_lastError.clear();
    const qint64 right = rightKey(code);
    if (right <= 0)
        return false;
    if (!m_connection.Execute(QStringLiteral("DELETE FROM %1 WHERE IDerecho = ? AND %2 = ?").arg(table, holderColumn),
                              {right, holder}))
        return failFromDatabase();
    return true;
}

bool UserAdmin::grantToUser(const QString& code, qint64 user)
{
    return grant(QStringLiteral("UserRight_TUser_"), QStringLiteral("TUser"), QStringLiteral("IUsuario"), user,
                 QStringLiteral("El usuario no existe."), code);
}

bool UserAdmin::grantToGroup(const QString& code, qint64 group)
{
    return grant(QStringLiteral("UserRight_UserGroup_"), QStringLiteral("UserGroup"), QStringLiteral("IGrupo"), group,
                 QStringLiteral("El grupo no existe."), code);
}

bool UserAdmin::revokeFromUser(const QString& code, qint64 user)
{
    return revoke(QStringLiteral("UserRight_TUser_"), QStringLiteral("IUsuario"), user, code);
}

bool UserAdmin::revokeFromGroup(const QString& code, qint64 group)
{
    return revoke(QStringLiteral("UserRight_UserGroup_"), QStringLiteral("IGrupo"), group, code);
}

// Group, user and membership go into one transaction, because an administrator outside the group
// would lack its rights. If "admin" already exists, createUser refuses it and the answer is 0, so
// this cannot reset that user's password.
qint64 createAdministrator(db::Connection& connection, const QString& password, QString* error)
{
    UserAdmin admin(connection);
    const auto failed = [&](const QString& text) {
        if (error)
            *error = text;
        return qint64(0);
    };
    db::Transaction tx(connection);
    if (!tx.ok())
        return failed(directory::databaseErrorText(connection));
    const qint64 group = admin.administratorsGroup();
    // Without a group no user is attempted, and nothing clears the error in between, so
    // lastError() below still holds the reason the group failed.
    const qint64 user = group > 0 ? admin.createUser(QStringLiteral("admin"), QStringLiteral("Administrador"), password)
                                  : 0;
    if (user == 0 || !admin.addUserToGroup(user, group))
        return failed(admin.lastError());
    // The key is answered only after the commit; if that fails, the caller gets 0 although the
    // inserts themselves worked.
    if (!tx.commit())
        return failed(directory::databaseErrorText(connection));
    if (error)
        error->clear();
    return user;
}

} // namespace gatekeep
