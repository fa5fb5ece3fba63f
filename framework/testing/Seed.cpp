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
//   GlobalVar    QJCA001 "2", QJCA003 "$ #,#.#", and the installation's
//                waiter-identification key "gvar_ClaveMeseros" (random for
//                each template: it is an installation's secret, never a
//                constant, so it is not part of the rows above)
//
// The rows are plain inserts, so that no fault of the user manager can fail
// every database test. The password hashes are Argon2id at the smallest cost
// (checks in microseconds), made once from the passwords above; a test that
// logs in proves they still match.

#include "framework/testing/TestDatabase.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/KnownRights.h"
#include "framework/schema/Upgrade.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace testing_support {
namespace {

struct SeedUser
{
    const char* userName;
    const char* name;
    const char* passwordHash;
    QList<int> groups;     // keys of UserGroup
    QStringList rights;    // granted to the user directly
};

struct SeedGroup
{
    const char* name;
    const char* description;
    bool administrators;
    QStringList rights;
};

const SeedGroup kGroups[] = {
    {"Administradores", "Acceso a todas las funciones del sistema", true, {}},
    {"Cajeros", "", false, {"QJ1-20-10-007", "QJ1-20-10-010", "QJ1-20-10-011", "QJ1-20-12-001", "QJ1-20-30-601"}},
    {"Supervisores", "", false,
     {"QJ1-20-10-003", "QJ1-20-10-004", "QJ1-20-10-012", "QJ1-20-10-015", "QJ1-20-11-009", "QJ1-20-11-010",
      "QJ1-20-11-011", "QJ1-20-30-606"}},
};

const SeedUser kUsers[] = {
    {"admin", "Administrador",
     "$argon2id$v=19$m=8,t=1,p=1$bdv6q34ZCGwl6z/H2j0CAQ$raRqCGwMLANfMe9l7FYYk3n957MihtrRLHKqFYfBxbk", {1}, {}},
    {"cajero", "Cajero",
     "$argon2id$v=19$m=8,t=1,p=1$3/eCT1G0M+W/V1axwERnYQ$bRr4ulByClR9kFehszvKij7C3nFM5HdkEnfDm0wAOOw", {2},
     {"QJ1-20-10-013"}},
    {"gerente", "Gerente",
     "$argon2id$v=19$m=8,t=1,p=1$B4oCPmVsPEaddl5flHaYUQ$TWWe4IEm6A0oTtgSWglk2fxE5DIqrdXE+HSo86ra46Q", {2, 3}, {}},
    {"mesero", "Mesero",
     "$argon2id$v=19$m=8,t=1,p=1$3D09q0HmM6MLB6YG7DG6EA$a6sRc2UGD5nqtisc496lAo/B4E549MNDHObV/UW7gCI", {}, {}},
};

// Seeded rows carry a GUID that is the same in every run (and so in the
// template the fixture copies), made from the table and the key.
QString guid(const QString& table, int key)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((table + QLatin1Char(':') + QString::number(key)).toUtf8(), QCryptographicHash::Md5)
            .toHex());
}

qint64 rightKey(const QString& code)
{
    const QList<gatekeep::RightInfo>& rights = gatekeep::knownRights();
    for (qsizetype i = 0; i < rights.size(); ++i)
        if (rights[i].code == code)
            return i + 1;
    return 0;
}

class Rows
{
public:
    Rows(QString table, QStringList columns) : m_table{std::move(table), std::move(columns), {}} {}

    // A row with its key first and a GUID made from it.
    void add(int key, const QVariantList& values)
    {
        m_table.rows << (QVariantList{key, guid(m_table.table, key)} + values);
    }

    SeedTable take()
    {
        m_table.columns.prepend(QStringLiteral("Sys_GUID"));
        m_table.columns.prepend(QStringLiteral("Sys_PK"));
        return std::move(m_table);
    }

private:
    SeedTable m_table;
};

QList<SeedTable> buildSeed()
{
    QList<SeedTable> tables;
    tables << SeedTable{QStringLiteral("GlobalVar"),
                        {QStringLiteral("Sys_PK"), QStringLiteral("VarName"), QStringLiteral("VarValue")},
                        {{1, QStringLiteral("QJCA001"), QStringLiteral("2")},
                         {2, QStringLiteral("QJCA003"), QStringLiteral("$ #,#.#")}}};

    Rows rights(QStringLiteral("UserRight"), {QStringLiteral("Codigo"), QStringLiteral("Descripcion")});
    int key = 0;
    for (const gatekeep::RightInfo& right : gatekeep::knownRights())
        rights.add(++key, {right.code, right.description});
    tables << rights.take();

    Rows groups(QStringLiteral("UserGroup"),
                {QStringLiteral("Nombre"), QStringLiteral("Descripcion"), QStringLiteral("Administradores")});
    Rows groupRights(QStringLiteral("UserRight_UserGroup_"), {QStringLiteral("IDerecho"), QStringLiteral("IGrupo")});
    int groupKey = 0;
    int groupRightKey = 0;
    for (const SeedGroup& g : kGroups) {
        groups.add(++groupKey, {QString::fromUtf8(g.name), QString::fromUtf8(g.description), g.administrators ? 1 : 0});
        for (const QString& code : g.rights)
            groupRights.add(++groupRightKey, {rightKey(code), groupKey});
    }

    Rows users(QStringLiteral("TUser"), {QStringLiteral("Usuario"), QStringLiteral("Nombre"),
                                         QStringLiteral("ClaveHash"), QStringLiteral("Habilitado")});
    Rows members(QStringLiteral("UserGroup_TUser_"), {QStringLiteral("IGrupo"), QStringLiteral("IUsuario")});
    Rows userRights(QStringLiteral("UserRight_TUser_"), {QStringLiteral("IDerecho"), QStringLiteral("IUsuario")});
    int userKey = 0;
    int memberKey = 0;
    int userRightKey = 0;
    for (const SeedUser& u : kUsers) {
        users.add(++userKey, {QString::fromUtf8(u.userName), QString::fromUtf8(u.name),
                              QString::fromUtf8(u.passwordHash), 1});
        for (int group : u.groups)
            members.add(++memberKey, {group, userKey});
        for (const QString& code : u.rights)
            userRights.add(++userRightKey, {rightKey(code), userKey});
    }
    tables << groups.take() << groupRights.take() << users.take() << members.take() << userRights.take();
    return tables;
}

} // namespace

const QList<SeedTable>& seedTables()
{
    static const QList<SeedTable> tables = buildSeed();
    return tables;
}

bool seedTestData(db::Connection& c)
{
    // The upgrade steps register the rights they bring; the seed lists every
    // right itself, under its own keys.
    if (!c.Execute(QStringLiteral("DELETE FROM UserRight")))
        return false;
    // The catalogue rows a step adds for marketing's leads go too: a test
    // starts from empty catalogues, and the sample restaurant brings them.
    const std::vector<schema::KeyedRow>& catalogue = schema::marketingCatalogueRows();
    for (auto row = catalogue.rbegin(); row != catalogue.rend(); ++row)
        if (!c.Execute(QStringLiteral("DELETE FROM %1 WHERE Sys_PK = ?").arg(row->table), {row->key}))
            return false;
    for (const SeedTable& t : seedTables()) {
        if (t.rows.isEmpty())
            continue;
        // One statement a table: the rows go in together.
        const QString marks =
            QLatin1Char('(') + QStringLiteral("?, ").repeated(t.columns.size() - 1) + QStringLiteral("?)");
        QStringList tuples;
        QVariantList values;
        for (const QVariantList& row : t.rows) {
            tuples << marks;
            values << row;
        }
        if (!c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                           .arg(t.table, t.columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
                       values))
            return false;
    }
    // The key the waiter-password transform reads: "1:" and 32 random
    // bytes in hexadecimal, as the set-up programs write it.
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return c.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                     {QStringLiteral("gvar_ClaveMeseros"), QStringLiteral("1:") + QString::fromLatin1(secret.toHex())});
}

} // namespace testing_support
