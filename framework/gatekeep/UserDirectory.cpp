#include "framework/gatekeep/UserDirectory.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/Passwords.h"

#include <QMutex>

#include <sodium.h>

namespace gatekeep::directory {
namespace {

// The work of one full-cost check against a hash of a random password, done
// in place of a missing user's or a malformed hash, so that such a refusal
// costs as long as a wrong password. The hash is made at the first refusal
// that needs it, and making it is that refusal's work (making a hash costs
// what checking one does), so nothing is hashed before someone logs in and
// the first unknown user costs no more than any later one. Made again should
// the normal cost rise above the one it was made at.
void checkAgainstStandIn(const QString& password)
{
    static QMutex mutex;
    static QString hash;
    QString current;
    {
        const QMutexLocker lock(&mutex);
        if (hash.isEmpty() || hashState(hash) != HashState::Current) {
            unsigned char random[16];
            randombytes_buf(random, sizeof random);
            hash = hashPassword(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()));
            sodium_memzero(random, sizeof random);
            return;
        }
        current = hash;
    }
    verifyPassword(current, password);
}

// A right password on a weak hash: the stored hash is made again at the
// normal cost. Only the hash that was checked is replaced, so a password
// changed meanwhile wins; a failure leaves the old hash and the log-in stands.
void strengthenHash(db::Connection& connection, qint64 userKey, const QString& oldHash, const QString& password)
{
    const QString hash = hashPassword(password);
    if (hash.isEmpty()
        || !connection.Execute(QStringLiteral("UPDATE TUser SET ClaveHash = ? WHERE Sys_PK = ? AND ClaveHash = ?"),
                               {hash, userKey, oldHash}))
        qWarning("gatekeep: the password hash of user %lld could not be strengthened", static_cast<long long>(userKey));
}

} // namespace

QString wrongCredentialsText()
{
    return QStringLiteral("Usuario o contraseña incorrectos.");
}

QString databaseErrorText(const db::Connection& connection)
{
    return QStringLiteral("Error en la base de datos de usuarios: ") + connection.lastErrorText();
}

Authentication authenticate(db::Connection* connection, const QString& userName, const QString& password)
{
    if (!connection || !connection->isOpen())
        return {std::nullopt, QStringLiteral("No hay conexión con la base de datos.")};
    const QString name = userName.trimmed();
    std::optional<db::Recordset> rs;
    if (!name.isEmpty()) {
        rs = connection->OpenRecordset(
            QStringLiteral("SELECT Sys_PK, Usuario, Nombre, ClaveHash, Habilitado FROM TUser WHERE Usuario = ?"), {name});
        if (!rs)
            return {std::nullopt, databaseErrorText(*connection)};
    }
    if (!rs || !rs->hasRow()) {
        checkAgainstStandIn(password);
        return {std::nullopt, wrongCredentialsText()};
    }
    const QString stored = rs->field(QStringLiteral("ClaveHash")).asString();
    const HashState state = hashState(stored);
    // A hash that checks faster than a real one gets the stand-in's work on
    // top when refusing, so no account answers a wrong guess faster than
    // another.
    const bool right = state != HashState::Malformed && verifyPassword(stored, password);
    if (!right && state != HashState::Current)
        checkAgainstStandIn(password);
    if (!right)
        return {std::nullopt, wrongCredentialsText()};
    if (state == HashState::Weak)
        strengthenHash(*connection, rs->field(QStringLiteral("Sys_PK")).asLong(), stored, password);
    if (!rs->field(QStringLiteral("Habilitado")).asBool())
        return {std::nullopt, QStringLiteral("El usuario está deshabilitado. Consulte al administrador del sistema.")};

    UserRecord user;
    user.key = rs->field(QStringLiteral("Sys_PK")).asLong();
    user.userName = rs->field(QStringLiteral("Usuario")).asString();
    user.name = rs->field(QStringLiteral("Nombre")).asString().trimmed();
    if (user.name.isEmpty())
        user.name = user.userName;
    return {user, {}};
}

namespace {

// The right's row by its code, joined to what grants it to the enabled user:
// a grant to the user, the user's memberships, each with its group (an
// administrators group holds every registered right) and that group's grant.
// One row per membership (one when there is none), each saying whether it
// grants the right; no row when the code is not registered. Every table is
// reached by a key or an index from the code and the user's key, with no
// dependent subquery, so both engines read a handful of index entries.
// Binds the user's key, then the code.
QString rightCheckSql()
{
    return QStringLiteral(
        "SELECT r.Descripcion,"
        " CASE WHEN ru.Sys_PK IS NOT NULL OR rg.Sys_PK IS NOT NULL OR COALESCE(g.Administradores, 0) <> 0"
        " THEN 1 ELSE 0 END"
        " FROM UserRight r"
        " LEFT JOIN TUser u ON u.Sys_PK = ? AND COALESCE(u.Habilitado, 0) <> 0"
        " LEFT JOIN UserRight_TUser_ ru ON ru.IDerecho = r.Sys_PK AND ru.IUsuario = u.Sys_PK"
        " LEFT JOIN UserGroup_TUser_ m ON m.IUsuario = u.Sys_PK"
        " LEFT JOIN UserGroup g ON g.Sys_PK = m.IGrupo"
        " LEFT JOIN UserRight_UserGroup_ rg ON rg.IGrupo = m.IGrupo AND rg.IDerecho = r.Sys_PK"
        " WHERE r.Codigo = ?");
}

} // namespace

RightLookup lookUpRight(db::Connection& connection, const QString& code, qint64 userKey)
{
    // One round trip: the right's row, and whether the user holds it.
    RightLookup lookup;
    auto rs = connection.OpenRecordset(rightCheckSql(), {userKey, code.trimmed()});
    if (!rs) {
        lookup.failed = true;
        return lookup;
    }
    lookup.registered = rs->hasRow();
    if (lookup.registered)
        lookup.description = rs->field(0).asString();
    for (; rs->hasRow() && !lookup.held; rs->MoveNext())
        lookup.held = rs->field(1).asLong() != 0;
    return lookup;
}

std::optional<bool> holdsRight(db::Connection& connection, qint64 userKey, const QString& code)
{
    const RightLookup lookup = lookUpRight(connection, code, userKey);
    if (lookup.failed)
        return std::nullopt;
    return lookup.held;
}

} // namespace gatekeep::directory
