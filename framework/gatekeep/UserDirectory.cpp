#include "framework/gatekeep/UserDirectory.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/Passwords.h"

#include <QMutex>

#include <sodium.h>

namespace gatekeep::directory {
namespace {

// A hash of a random password, checked in place of a missing user's or a
// malformed hash, so that such a refusal costs as long as a wrong password.
// Made again should the normal cost rise above the one it was made at.
QString standInHash()
{
    static QMutex mutex;
    static QString hash;
    const QMutexLocker lock(&mutex);
    if (hash.isEmpty() || hashState(hash) != HashState::Current) {
        unsigned char random[16];
        randombytes_buf(random, sizeof random);
        hash = hashPassword(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()));
        sodium_memzero(random, sizeof random);
    }
    return hash;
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

void prepareStandIn()
{
    (void)standInHash();
}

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
        verifyPassword(standInHash(), password);
        return {std::nullopt, wrongCredentialsText()};
    }
    const QString stored = rs->field(QStringLiteral("ClaveHash")).asString();
    const HashState state = hashState(stored);
    // A hash that checks faster than a real one gets the stand-in's work on
    // top when refusing, so no account answers a wrong guess faster than
    // another.
    const bool right = state != HashState::Malformed && verifyPassword(stored, password);
    if (!right && state != HashState::Current)
        verifyPassword(standInHash(), password);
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

// How many of the rows named by the code an enabled user holds: granted to
// the user, to one of the user's groups, or through an administrators group.
// Binds the user's key, then the code.
QString heldCountSql()
{
    return QStringLiteral(
        "SELECT COUNT(*) FROM TUser u, UserRight r "
        "WHERE u.Sys_PK = ? AND COALESCE(u.Habilitado, 0) <> 0 AND r.Codigo = ? AND ("
        " EXISTS (SELECT 1 FROM UserRight_TUser_ ru WHERE ru.IDerecho = r.Sys_PK AND ru.IUsuario = u.Sys_PK)"
        " OR EXISTS (SELECT 1 FROM UserGroup_TUser_ m JOIN UserRight_UserGroup_ rg ON rg.IGrupo = m.IGrupo"
        "            WHERE m.IUsuario = u.Sys_PK AND rg.IDerecho = r.Sys_PK)"
        " OR EXISTS (SELECT 1 FROM UserGroup_TUser_ m JOIN UserGroup g ON g.Sys_PK = m.IGrupo"
        "            WHERE m.IUsuario = u.Sys_PK AND COALESCE(g.Administradores, 0) <> 0))");
}

} // namespace

RightLookup lookUpRight(db::Connection& connection, const QString& code, qint64 userKey)
{
    // One round trip: the right's row, and whether the user holds it.
    RightLookup lookup;
    const QString trimmed = code.trimmed();
    const auto rs = connection.OpenRecordset(
        QStringLiteral("SELECT Descripcion, (") + heldCountSql() + QStringLiteral(") FROM UserRight WHERE Codigo = ?"),
        {userKey, trimmed, trimmed});
    if (!rs) {
        lookup.failed = true;
        return lookup;
    }
    lookup.registered = rs->hasRow();
    if (lookup.registered) {
        lookup.description = rs->field(0).asString();
        lookup.held = rs->field(1).asLong() > 0;
    }
    return lookup;
}

std::optional<bool> holdsRight(db::Connection& connection, qint64 userKey, const QString& code)
{
    const auto held = connection.scalar(heldCountSql(), {userKey, code.trimmed()});
    if (!held)
        return std::nullopt;
    return held->toLongLong() > 0;
}

} // namespace gatekeep::directory
