/*
 * Exercises UserAdmin and createAdministrator on the seeded database, looking at return values,
 * lastError texts and the stored rows. Each test builds its UserAdmin on the fixture's connection,
 * makes changes and reads the tables back; some then log in through users to see that the change
 * really counts. Literal keys and row counts follow the seed, which has four users, so changing
 * the seed means changing these numbers too. Calls that create something return its key, or 0 when
 * refused, with the reason in lastError.
 */
#include "GatekeepTest.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/KnownRights.h"
#include "framework/gatekeep/Passwords.h"

#include <QSet>

#include <functional>

using gatekeep::UserAdmin;

namespace {

class UserAdminDbTest : public GatekeepTest {};

TEST_F(UserAdminDbTest, ANewUserIsStoredWithAHashedPasswordAndLogsIn)
{
    UserAdmin admin(cnn());
    // The user name and full name are given with blanks around them, and the checks below expect
    // them stored without: "  Ana  " becomes "Ana".
    const qint64 key = admin.createUser(QStringLiteral("  Ana  "), QStringLiteral(" Ana López "), QStringLiteral("s3creta"));
    // A new row beside the seed's four users, whatever step the server's
    // keys take.
    ASSERT_GT(key, 4) << admin.lastError().toStdString();
    EXPECT_EQ(count(QStringLiteral("TUser")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM TUser")).toLongLong(), key);
    EXPECT_EQ(admin.lastError(), QString());
    // The name is found whatever its case: stored as "Ana", asked for as "ANA".
    EXPECT_EQ(admin.userKey(QStringLiteral("ANA")), key);

    auto row = cnn().OpenRecordset(
        QStringLiteral("SELECT Usuario, Nombre, ClaveHash, Habilitado, Sys_GUID FROM TUser WHERE Sys_PK = ?"), {key});
    ASSERT_TRUE(row && row->hasRow());
    EXPECT_EQ(row->field(QStringLiteral("Usuario")).asString(), QStringLiteral("Ana"));
    EXPECT_EQ(row->field(QStringLiteral("Nombre")).asString(), QStringLiteral("Ana López"));
    EXPECT_TRUE(row->field(QStringLiteral("Habilitado")).asBool());
    // A GUID has 32 hexadecimal digits, so this length leaves no place for hyphens or braces.
    EXPECT_EQ(row->field(QStringLiteral("Sys_GUID")).asString().size(), 32);
    const QString hash = row->field(QStringLiteral("ClaveHash")).asString();
    // The encoded Argon2 text carries its own parameters and salt, which is why verifyPassword
    // needs nothing but this text and the password.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("s3creta")));
    EXPECT_TRUE(gatekeep::verifyPassword(hash, QStringLiteral("s3creta")));

    // Login ignores the case of the user name as well, so "ana" enters as "Ana".
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("ana"), QStringLiteral("s3creta")));
    EXPECT_EQ(currentKey(), key);
    EXPECT_EQ(users.CurrentUser()->Name(), QStringLiteral("Ana López"));
    EXPECT_FALSE(users.CheckItem(QStringLiteral("QJ1-20-10-007"))) << "a new user holds no right";
}

TEST_F(UserAdminDbTest, ABadNewUserIsRefusedWithItsReason)
{
    // Each case has a single thing wrong, so the message expected is the only one that applies.
    // "ADMIN" clashes with the seeded admin although the case differs, and the lengths 31 and 101
    // are one over their limits.
    const struct { QString userName; QString name; QString password; QString error; } cases[] = {
        {QString(), QStringLiteral("x"), QStringLiteral("p"), QStringLiteral("Debe indicar el nombre de usuario.")},
        {QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("p"), QStringLiteral("Debe indicar el nombre de usuario.")},
        {QStringLiteral("ADMIN"), QStringLiteral("Otro"), QStringLiteral("p"),
         QStringLiteral("Ya existe un usuario con el nombre «ADMIN».")},
        {QStringLiteral("nuevo"), QStringLiteral("Nuevo"), QString(), QStringLiteral("La contraseña no puede estar vacía.")},
        {QString(31, QLatin1Char('u')), QStringLiteral("x"), QStringLiteral("p"),
         QStringLiteral("El nombre de usuario no puede pasar de 30 caracteres.")},
        {QStringLiteral("nuevo"), QString(101, QLatin1Char('n')), QStringLiteral("p"),
         QStringLiteral("El nombre no puede pasar de 100 caracteres.")},
    };
    UserAdmin admin(cnn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(admin.createUser(c.userName, c.name, c.password), 0);
        EXPECT_EQ(admin.lastError(), c.error);
        // Still the seed's four: a refusal must not leave a row behind.
        EXPECT_EQ(count(QStringLiteral("TUser")), 4);
    }
    // Thirty characters still fit.
    EXPECT_GT(admin.createUserWithHash(QString(30, QLatin1Char('u')), QString(100, QLatin1Char('n')),
                                       gatekeep::hashPassword(QStringLiteral("p"), gatekeep::HashCost::Minimum)),
              0)
        << admin.lastError().toStdString();
}

TEST_F(UserAdminDbTest, ANewPasswordReplacesTheOldOne)
{
    UserAdmin admin(cnn());
    // Key 2 is the seeded cajero, the user who logs in below.
    ASSERT_TRUE(admin.setPassword(2, QStringLiteral("nueva"))) << admin.lastError().toStdString();
    // The fixture's logIn takes no password from the test, and the one it supplies for cajero has
    // just been replaced.
    EXPECT_FALSE(logIn(QStringLiteral("cajero")));
    EXPECT_TRUE(users.Login()->Login(QStringLiteral("cajero"), QStringLiteral("nueva")));

    EXPECT_FALSE(admin.setPassword(2, QString()));
    EXPECT_EQ(admin.lastError(), QStringLiteral("La contraseña no puede estar vacía."));
    // The refused empty password must not have touched the stored hash, so the last accepted one
    // still works.
    EXPECT_TRUE(users.Login()->Login(QStringLiteral("cajero"), QStringLiteral("nueva")));
}

// Runs calls that name a missing user, group or right, or that give a repeated, blank or overlong
// name, and checks both the message and that no table grew.
TEST_F(UserAdminDbTest, CallsAboutWhatDoesNotExistAreRefused)
{
    UserAdmin admin(cnn());
    const QString right = QStringLiteral("QJ1-20-10-003");
    // Key 99 belongs to no user or group. The other argument of each call is valid, which ties the
    // message to the one that is wrong. The calls are stored as functions so that they run inside
    // the loop, and those returning a key become true or false through "> 0".
    const struct { const char* call; std::function<bool()> run; QString error; } cases[] = {
        {"setPassword", [&] { return admin.setPassword(99, QStringLiteral("x")); }, QStringLiteral("El usuario no existe.")},
        {"setEnabled", [&] { return admin.setEnabled(99, false); }, QStringLiteral("El usuario no existe.")},
        {"addUserToGroup user", [&] { return admin.addUserToGroup(99, 2); }, QStringLiteral("El usuario no existe.")},
        {"addUserToGroup group", [&] { return admin.addUserToGroup(2, 99); }, QStringLiteral("El grupo no existe.")},
        {"grantToUser user", [&] { return admin.grantToUser(right, 99); }, QStringLiteral("El usuario no existe.")},
        {"grantToGroup group", [&] { return admin.grantToGroup(right, 99); }, QStringLiteral("El grupo no existe.")},
        {"grantToUser right", [&] { return admin.grantToUser(QStringLiteral("NO-EXISTE"), 2); },
         QStringLiteral("El permiso «NO-EXISTE» no está registrado.")},
        {"revokeFromGroup right", [&] { return admin.revokeFromGroup(QStringLiteral("NO-EXISTE"), 2); },
         QStringLiteral("El permiso «NO-EXISTE» no está registrado.")},
        {"createGroup twice", [&] { return admin.createGroup(QStringLiteral("cajeros")) > 0; },
         QStringLiteral("Ya existe un grupo con el nombre «cajeros».")},
        {"createGroup blank", [&] { return admin.createGroup(QStringLiteral(" ")) > 0; },
         QStringLiteral("Debe indicar el nombre del grupo.")},
        {"registerRight blank", [&] { return admin.registerRight(QString(), QStringLiteral("x")) > 0; },
         QStringLiteral("Debe indicar el código del permiso.")},
        {"registerRight long", [&] { return admin.registerRight(QString(31, QLatin1Char('X')), QString()) > 0; },
         QStringLiteral("El código del permiso no puede pasar de 30 caracteres.")},
    };
    // The rows of five tables are added up before the calls, so a row added to one of them by a
    // refused call shows in the total afterwards.
    const qint64 rows = count(QStringLiteral("UserGroup")) + count(QStringLiteral("UserRight")) +
                        count(QStringLiteral("UserGroup_TUser_")) + count(QStringLiteral("UserRight_TUser_")) +
                        count(QStringLiteral("UserRight_UserGroup_"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_FALSE(c.run());
        // The same UserAdmin serves all cases, so each refusal has to replace the message of the
        // one before.
        EXPECT_EQ(admin.lastError(), c.error);
    }
    EXPECT_EQ(count(QStringLiteral("UserGroup")) + count(QStringLiteral("UserRight")) +
                  count(QStringLiteral("UserGroup_TUser_")) + count(QStringLiteral("UserRight_TUser_")) +
                  count(QStringLiteral("UserRight_UserGroup_")),
              rows);
}

TEST_F(UserAdminDbTest, RepeatingAGrantOrAMembershipAddsNoRow)
{
    UserAdmin admin(cnn());
    const QString right = QStringLiteral("QJ1-20-10-003");
    // The second turn repeats what the first did and must succeed too: a grant or membership
    // already in place is not an error.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(admin.grantToUser(right, 4)) << admin.lastError().toStdString();
        ASSERT_TRUE(admin.grantToGroup(right, 2)) << admin.lastError().toStdString();
        ASSERT_TRUE(admin.addUserToGroup(4, 2)) << admin.lastError().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("UserRight_TUser_"), QStringLiteral("IUsuario = ?"), {4}), 1);
    // Counts all the grants of group 2, the seed's included, so the number changes if the seed
    // gives that group more or fewer rights.
    EXPECT_EQ(count(QStringLiteral("UserRight_UserGroup_"), QStringLiteral("IGrupo = ?"), {2}), 6);
    EXPECT_EQ(count(QStringLiteral("UserGroup_TUser_"), QStringLiteral("IUsuario = ?"), {4}), 1);
    // The second revocation finds nothing to remove and still reports success.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(admin.revokeFromUser(right, 4)) << admin.lastError().toStdString();
    EXPECT_EQ(count(QStringLiteral("UserRight_TUser_"), QStringLiteral("IUsuario = ?"), {4}), 0);
}

TEST_F(UserAdminDbTest, EveryKnownRightIsRegisteredOnceWithItsDescription)
{
    const QList<gatekeep::RightInfo>& rights = gatekeep::knownRights();
    QSet<QString> codes;
    for (const gatekeep::RightInfo& r : rights) {
        // A repeated code would register only one row, and the count of UserRight compared with
        // the list's size below would no longer agree.
        EXPECT_FALSE(codes.contains(r.code)) << "twice: " << r.code.toStdString();
        codes.insert(r.code);
        // registerRight refuses codes over 30 characters, so a longer one in the list could not be
        // registered.
        EXPECT_LE(r.code.size(), 30) << r.code.toStdString();
        EXPECT_FALSE(r.description.trimmed().isEmpty()) << r.code.toStdString();
    }
    for (const char* code : {"CD-10-00-000", "CD-20-00-000", "QJ1-10-10-005", "QJ1-20-10-003", "QJ1-20-10-004",
                             "QJ1-20-30-602A", "QJ1-90-25-004"})
        EXPECT_TRUE(codes.contains(QString::fromUtf8(code))) << code;

    // The seed registered them in the list's order; registering again adds none.
    EXPECT_EQ(count(QStringLiteral("UserRight")), rights.size());
    // The first entry of the list has key 1, so the order of knownRights decides the keys in a new
    // database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM UserRight WHERE Sys_PK = 1")).toString(), rights.first().code);
    UserAdmin admin(cnn());
    ASSERT_TRUE(admin.registerKnownRights()) << admin.lastError().toStdString();
    EXPECT_EQ(count(QStringLiteral("UserRight")), rights.size());

    // Registering a known code again only updates its description.
    EXPECT_EQ(admin.registerRight(QStringLiteral("qj1-20-10-003"), QStringLiteral("Otro texto")),
              scalar(QStringLiteral("SELECT Sys_PK FROM UserRight WHERE Codigo = 'QJ1-20-10-003'")).toLongLong());
    // The code was given in lower case, yet it found the existing row, returned that row's key and
    // changed its text instead of adding a second right.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM UserRight WHERE Codigo = 'QJ1-20-10-003'")).toString(),
              QStringLiteral("Otro texto"));
    EXPECT_EQ(count(QStringLiteral("UserRight")), rights.size());
}

// Starts from a database without users or groups and follows createAdministrator through a
// refusal, a success and a second refusal because the user already exists.
TEST_F(UserAdminDbTest, TheFirstAdministratorGetsEveryRightAndTheGivenPassword)
{
    // Membership rows refer to both users and groups, so they are removed before either.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM UserGroup_TUser_")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM TUser")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM UserGroup")));

    // Filled beforehand so that the checks show the text being replaced on failure and, further
    // down, emptied on success.
    QString error = QStringLiteral("anterior");
    EXPECT_EQ(gatekeep::createAdministrator(cnn(), QString(), &error), 0);
    EXPECT_EQ(error, QStringLiteral("La contraseña no puede estar vacía."));
    // The administrator needs a group as well as a user, so a refused password must not leave the
    // group without its user.
    EXPECT_EQ(count(QStringLiteral("UserGroup")), 0) << "a failure leaves nothing half-made";

    const qint64 key = gatekeep::createAdministrator(cnn(), QStringLiteral("Clave-9"), &error);
    ASSERT_GT(key, 0) << error.toStdString();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM UserGroup WHERE Nombre = ? AND Administradores = 1"),
                     {gatekeep::administratorsGroupName()})
                  .toInt(),
              1);
    // The password is the one passed in, not a fixed one equal to the user name.
    EXPECT_FALSE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("admin"), QStringLiteral("Clave-9")));
    EXPECT_EQ(currentKey(), key);
    // A group marked Administradores holds every registered right without grants of its own, so
    // each known code must pass.
    for (const gatekeep::RightInfo& r : gatekeep::knownRights())
        EXPECT_TRUE(users.CheckItem(r.code)) << r.code.toStdString();

    // The existing administrator stays as it was: the call returns 0 and the single user remains.
    EXPECT_EQ(gatekeep::createAdministrator(cnn(), QStringLiteral("otra"), &error), 0);
    EXPECT_EQ(error, QStringLiteral("Ya existe un usuario con el nombre «admin»."));
    EXPECT_EQ(count(QStringLiteral("TUser")), 1);
}

} // namespace
