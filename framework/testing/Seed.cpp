// The seed every database test starts from. Tests name these rows, so keep
// the keys below stable (each table starts from Sys_PK 1):
//
//   TUser        1 "admin"   "Administrador"  group Administradores
//                2 "cajero"  "Cajero"         group Cajeros, and QJ1-20-10-013 directly
//                3 "gerente" "Gerente"        groups Cajeros and Supervisores
//                4 "mesero"  "Mesero"         no group, no right
//                Each password is the user's log-in name (test data only).
//   UserGroup    1 Administradores (holds every registered right)
//                2 Cajeros: QJ1-20-10-007, QJ1-20-10-010, QJ1-20-10-011,
//                           QJ1-20-12-001, QJ1-20-30-601
//                3 Supervisores: QJ1-20-10-003, QJ1-20-10-004, QJ1-20-10-012,
//                           QJ1-20-10-015, QJ1-20-11-009, QJ1-20-11-010,
//                           QJ1-20-11-011, QJ1-20-30-606
//   UserRight    every code of gatekeep::knownRights(), in its order
//   GlobalVar    QJCA001 "2", QJCA003 "$ #,#.#"

#include "framework/testing/TestDatabase.h"

#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserAdmin.h"

namespace testing_support {
namespace {

struct SeedUser
{
    const char* userName;
    const char* name;
    QStringList groups;
    QStringList rights;  // granted to the user directly
};

struct SeedGroup
{
    const char* name;
    QStringList rights;
};

bool seedUsers(db::Connection& c)
{
    gatekeep::UserAdmin admin(c);
    if (!admin.registerKnownRights() || admin.administratorsGroup() != 1)
        return false;

    const SeedGroup groups[] = {
        {"Cajeros", {"QJ1-20-10-007", "QJ1-20-10-010", "QJ1-20-10-011", "QJ1-20-12-001", "QJ1-20-30-601"}},
        {"Supervisores", {"QJ1-20-10-003", "QJ1-20-10-004", "QJ1-20-10-012", "QJ1-20-10-015", "QJ1-20-11-009",
                          "QJ1-20-11-010", "QJ1-20-11-011", "QJ1-20-30-606"}},
    };
    for (const SeedGroup& g : groups) {
        const qint64 key = admin.createGroup(QString::fromUtf8(g.name));
        if (key == 0)
            return false;
        for (const QString& right : g.rights)
            if (!admin.grantToGroup(right, key))
                return false;
    }

    const SeedUser users[] = {
        {"admin", "Administrador", {gatekeep::administratorsGroupName()}, {}},
        {"cajero", "Cajero", {"Cajeros"}, {"QJ1-20-10-013"}},
        {"gerente", "Gerente", {"Cajeros", "Supervisores"}, {}},
        {"mesero", "Mesero", {}, {}},
    };
    for (const SeedUser& u : users) {
        const QString userName = QString::fromUtf8(u.userName);
        // The cheapest hash keeps every test's seed and log-ins fast.
        const qint64 key = admin.createUserWithHash(
            userName, QString::fromUtf8(u.name), gatekeep::hashPassword(userName, gatekeep::HashCost::Minimum));
        if (key == 0)
            return false;
        for (const QString& group : u.groups)
            if (!admin.addUserToGroup(key, admin.groupKey(group)))
                return false;
        for (const QString& right : u.rights)
            if (!admin.grantToUser(right, key))
                return false;
    }
    return true;
}

} // namespace

// Kept small and readable: tests name these rows in their assertions.
bool seedTestData(db::Connection& c)
{
    const QList<QVariantList> globals = {
        {QStringLiteral("QJCA001"), QStringLiteral("2")},
        {QStringLiteral("QJCA003"), QStringLiteral("$ #,#.#")},
    };
    for (const QVariantList& row : globals)
        if (!c.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"), row))
            return false;
    return seedUsers(c);
}

} // namespace testing_support
