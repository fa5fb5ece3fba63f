#include "GatekeepTest.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/Passwords.h"

#include <QMetaObject>
#include <QTimeZone>

#include <cstdio>

using gatekeep::User;
using gatekeep::UserAdmin;

namespace {

const QString WrongCredentials = QStringLiteral("Usuario o contraseña incorrectos.");

class LoginDbTest : public GatekeepTest {};

TEST_F(LoginDbTest, SeededUsersLogInAndBecomeTheCurrentUser)
{
    const struct { const char* typed; const char* password; qint64 key; const char* userName; const char* name; } cases[] = {
        {"admin", "admin", 1, "admin", "Administrador"},
        {"cajero", "cajero", 2, "cajero", "Cajero"},
        {"gerente", "gerente", 3, "gerente", "Gerente"},
        {"mesero", "mesero", 4, "mesero", "Mesero"},
        {"  ADMIN ", "admin", 1, "admin", "Administrador"},  // case and blanks around the name ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gatekeep::LoginService* service = users.Login();
        qint64 reserved = 0;
        ASSERT_TRUE(service->Login(QString::fromUtf8(c.typed), QString::fromUtf8(c.password), reserved))
            << service->LastError().toStdString();
        EXPECT_EQ(service->LastError(), QString());
        ASSERT_NE(users.CurrentUser(), nullptr);
        EXPECT_EQ(users.CurrentUser()->Sys_PK(), c.key);
        EXPECT_EQ(users.CurrentUser()->UserName(), QString::fromUtf8(c.userName));
        EXPECT_EQ(users.CurrentUser()->Name(), QString::fromUtf8(c.name));
        // Late-bound callers and scripts read the same by name.
        QObject* byName = users.property("CurrentUser").value<QObject*>();
        ASSERT_EQ(byName, users.CurrentUser());
        EXPECT_EQ(byName->property("Sys_PK").toLongLong(), c.key);
        EXPECT_EQ(byName->property("Name").toString(), QString::fromUtf8(c.name));
    }
}

TEST_F(LoginDbTest, ARefusalSaysTheSameForAnyCauseAndChangesNothing)
{
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    supervisorAnswers(QStringLiteral("gerente"), QStringLiteral("gerente"));
    ASSERT_TRUE(users.CheckItem(QStringLiteral("QJ1-20-10-003"), false, true));
    User* const current = users.CurrentUser();
    User* const authorized = users.AuthorizedUser();

    const struct { const char* userName; const char* password; } cases[] = {
        {"admin", "wrong"},
        {"admin", "ADMIN"},  // passwords tell case apart
        {"admin", ""},
        {"nadie", "nadie"},  // no such user: same text, so names cannot be probed
        {"", ""},
        {"   ", "admin"},
    };
    gatekeep::LoginService* service = users.Login();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.userName) + "/" + c.password);
        EXPECT_FALSE(service->Login(QString::fromUtf8(c.userName), QString::fromUtf8(c.password)));
        EXPECT_EQ(service->LastError(), WrongCredentials);
        EXPECT_EQ(service->property("LastError").toString(), WrongCredentials);
        EXPECT_EQ(users.CurrentUser(), current);
        EXPECT_EQ(currentKey(), 4);
        EXPECT_EQ(users.AuthorizedUser(), authorized);
        EXPECT_EQ(authorizedKey(), 3);
    }
    ASSERT_TRUE(service->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_EQ(service->LastError(), QString());
}

// Guesses for one user are slowed down: after a few refusals each further
// attempt waits longer, even with the right password, and each refusal is
// told to be recorded; another user is not held up, and a success clears
// the count.
TEST_F(LoginDbTest, RepeatedRefusalsForOneUserMakeEachFurtherAttemptWaitLonger)
{
    gatekeep::LoginService* service = users.Login();
    QDateTime now(QDate(2026, 12, 18), QTime(9, 0), QTimeZone::utc());
    service->setClock([&now] { return now; });
    QStringList recorded;
    service->setFailureRecorder(
        [&recorded](const QString& name, int failures) { recorded << QStringLiteral("%1 %2").arg(name).arg(failures); });
    const auto waitText = [](int seconds) {
        return QStringLiteral("Demasiados intentos fallidos con este usuario. Espere %1 segundos antes de volver a "
                              "intentarlo.")
            .arg(seconds);
    };

    for (int i = 1; i <= gatekeep::LoginService::FreeFailures; ++i) {
        EXPECT_FALSE(service->Login(QStringLiteral("gerente"), QStringLiteral("adivina")));
        EXPECT_EQ(service->LastError(), WrongCredentials);
    }
    // Each wait is twice the last: 2 s, 4 s, 8 s.
    for (const int wait : {2, 4, 8}) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(service->secondsToWait(QStringLiteral(" GERENTE ")), wait);
        EXPECT_FALSE(service->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
        EXPECT_EQ(service->LastError(), waitText(wait));
        EXPECT_EQ(users.CurrentUser(), nullptr);
        now = now.addSecs(wait - 1);
        EXPECT_FALSE(service->Login(QStringLiteral("Gerente"), QStringLiteral("gerente")));
        EXPECT_EQ(service->LastError(), waitText(1));
        now = now.addSecs(1);
        EXPECT_FALSE(service->Login(QStringLiteral("gerente"), QStringLiteral("otra vez no")));
        EXPECT_EQ(service->LastError(), WrongCredentials);
    }
    // Another user logs in meanwhile.
    ASSERT_TRUE(service->Login(QStringLiteral("cajero"), QStringLiteral("cajero"))) << service->LastError().toStdString();
    // Once the wait has passed the right password is heard, and the count
    // starts again.
    now = now.addSecs(16);
    ASSERT_TRUE(service->Login(QStringLiteral("gerente"), QStringLiteral("gerente"))) << service->LastError().toStdString();
    EXPECT_EQ(currentKey(), 3);
    EXPECT_EQ(service->secondsToWait(QStringLiteral("gerente")), 0);
    EXPECT_FALSE(service->Login(QStringLiteral("gerente"), QStringLiteral("mal")));
    EXPECT_EQ(service->LastError(), WrongCredentials);
    EXPECT_EQ(service->secondsToWait(QStringLiteral("gerente")), 0);

    // The refusals heard were recorded, those held back by a wait were not.
    EXPECT_EQ(recorded, (QStringList{QStringLiteral("gerente 1"), QStringLiteral("gerente 2"),
                                     QStringLiteral("gerente 3"), QStringLiteral("gerente 4"),
                                     QStringLiteral("gerente 5"), QStringLiteral("gerente 6"),
                                     QStringLiteral("gerente 7"), QStringLiteral("gerente 8"),
                                     QStringLiteral("gerente 1")}));
}

TEST_F(LoginDbTest, ADisabledUserIsRefusedAndToldSoOnlyWithTheRightPassword)
{
    UserAdmin admin(cnn());
    ASSERT_TRUE(admin.setEnabled(4, false)) << admin.lastError().toStdString();
    gatekeep::LoginService* service = users.Login();

    EXPECT_FALSE(service->Login(QStringLiteral("mesero"), QStringLiteral("otra")));
    EXPECT_EQ(service->LastError(), WrongCredentials);
    EXPECT_FALSE(service->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    EXPECT_EQ(service->LastError(),
              QStringLiteral("El usuario está deshabilitado. Consulte al administrador del sistema."));
    EXPECT_EQ(users.CurrentUser(), nullptr);

    ASSERT_TRUE(admin.setEnabled(4, true));
    EXPECT_TRUE(logIn(QStringLiteral("mesero")));
}

TEST_F(LoginDbTest, WithoutAnOpenConnectionNobodyLogsIn)
{
    gatekeep::UserManager unconnected;
    EXPECT_FALSE(unconnected.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_EQ(unconnected.Login()->LastError(), QStringLiteral("No hay conexión con la base de datos."));

    auto other = database().openAnother();
    unconnected.SetConnection(other.get());
    ASSERT_TRUE(unconnected.Login()->Login(QStringLiteral("admin"), QStringLiteral("admin")));
    other->Close();
    EXPECT_FALSE(unconnected.Login()->Login(QStringLiteral("cajero"), QStringLiteral("cajero")));
    EXPECT_EQ(unconnected.CurrentUser()->Sys_PK(), 1);
    other.reset();  // a destroyed connection counts as none
    EXPECT_FALSE(unconnected.Login()->Login(QStringLiteral("cajero"), QStringLiteral("cajero")));
    EXPECT_EQ(unconnected.Login()->LastError(), QStringLiteral("No hay conexión con la base de datos."));
}

TEST_F(LoginDbTest, LogOutAndANewLogInForgetTheAuthorisation)
{
    supervisorAnswers(QStringLiteral("gerente"), QStringLiteral("gerente"));
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    ASSERT_TRUE(users.CheckItem(QStringLiteral("QJ1-20-10-003"), false, true));
    ASSERT_EQ(authorizedKey(), 3);

    ASSERT_TRUE(logIn(QStringLiteral("cajero")));
    EXPECT_EQ(currentKey(), 2);
    EXPECT_EQ(users.AuthorizedUser(), nullptr);

    ASSERT_TRUE(users.CheckItem(QStringLiteral("QJ1-20-10-003"), false, true));
    ASSERT_EQ(authorizedKey(), 3);
    ASSERT_TRUE(QMetaObject::invokeMethod(&users, "LogOut"));
    EXPECT_EQ(users.CurrentUser(), nullptr);
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
    EXPECT_EQ(users.property("CurrentUser").value<QObject*>(), nullptr);
}

QString storedHash(db::Connection& cnn, const QString& userName)
{
    const auto rs = cnn.OpenRecordset(QStringLiteral("SELECT ClaveHash FROM TUser WHERE Usuario = ?"), {userName});
    return rs && rs->hasRow() ? rs->field(0).asString() : QStringLiteral("(sin fila)");
}

TEST_F(LoginDbTest, EveryAttemptDoesTheWorkOfOneFullCheckWhateverTheStoredHash)
{
    // cajero gets a hash at the programs' normal cost; the other seeded
    // users keep the test data's minimum-cost hashes, weak at that cost;
    // gerente's is damaged.
    gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
    UserAdmin admin(cnn());
    ASSERT_TRUE(admin.setPassword(2, QStringLiteral("cajero")));
    const QString cut = storedHash(cnn(), QStringLiteral("gerente")).left(30);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE TUser SET ClaveHash = ? WHERE Usuario = ?"),
                              {cut, QStringLiteral("gerente")}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE TUser SET ClaveHash = ? WHERE Usuario = ?"),
                              {QStringLiteral("x"), QStringLiteral("admin")}));

    const struct { const char* user; const char* password; bool accepted; } cases[] = {
        {"cajero", "cajero", true},    // normal hash, right password
        {"cajero", "otra", false},     // normal hash, wrong password
        {"nadie", "nadie", false},     // unknown user
        {"gerente", "gerente", false}, // malformed hash: never a match...
        {"admin", "x", false},         // ...not even of its own text
        {"mesero", "otra", false},     // weak hash, wrong password
        {"mesero", "mesero", true},    // weak hash, right password: made again
    };
    gatekeep::LoginService* service = users.Login();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        const quint64 before = gatekeep::passwordWorkDone();
        EXPECT_EQ(service->Login(QString::fromUtf8(c.user), QString::fromUtf8(c.password)), c.accepted);
        EXPECT_EQ(gatekeep::passwordWorkDone() - before, 1u);
        if (!c.accepted) {
            EXPECT_EQ(service->LastError(), WrongCredentials);
        }
    }
    EXPECT_EQ(storedHash(cnn(), QStringLiteral("gerente")), cut) << "a malformed hash is left as it is";
}

TEST_F(LoginDbTest, AWeakHashIsMadeAgainAtTheNormalCostOnARightPasswordOnly)
{
    gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
    const QString seeded = storedHash(cnn(), QStringLiteral("mesero"));
    ASSERT_EQ(gatekeep::hashState(seeded), gatekeep::HashState::Weak);

    EXPECT_FALSE(users.Login()->Login(QStringLiteral("mesero"), QStringLiteral("otra")));
    EXPECT_EQ(storedHash(cnn(), QStringLiteral("mesero")), seeded);

    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    const QString strengthened = storedHash(cnn(), QStringLiteral("mesero"));
    EXPECT_NE(strengthened, seeded);
    EXPECT_EQ(gatekeep::hashState(strengthened), gatekeep::HashState::Current) << strengthened.toStdString();
    EXPECT_TRUE(gatekeep::verifyPassword(strengthened, QStringLiteral("mesero")));

    // The next log-ins check the new hash and leave it alone.
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    EXPECT_FALSE(users.Login()->Login(QStringLiteral("mesero"), QStringLiteral("otra")));
    EXPECT_EQ(storedHash(cnn(), QStringLiteral("mesero")), strengthened);
    // A disabled user's right password strengthens the hash too, and is
    // still refused.
    ASSERT_TRUE(UserAdmin(cnn()).setEnabled(2, false));
    EXPECT_FALSE(logIn(QStringLiteral("cajero")));
    EXPECT_EQ(gatekeep::hashState(storedHash(cnn(), QStringLiteral("cajero"))), gatekeep::HashState::Current);
}

// In a fresh process: the password work done so far, after making a user
// manager, and by each of three refused log-ins (an unknown user, another
// one, a wrong password), printed for the death test to match.
void reportPasswordWorkOfFirstRefusals(gatekeep::UserManager& users)
{
    const quint64 atStart = gatekeep::passwordWorkDone();
    gatekeep::UserManager another;
    const quint64 afterManager = gatekeep::passwordWorkDone();
    const char* const attempts[3][2] = {{"nadie", "nadie"}, {"otro", "otro"}, {"admin", "mal"}};
    quint64 steps[3];
    for (int i = 0; i < 3; ++i) {
        const quint64 before = gatekeep::passwordWorkDone();
        const bool accepted = users.Login()->Login(QString::fromUtf8(attempts[i][0]), QString::fromUtf8(attempts[i][1]));
        steps[i] = accepted ? 99 : gatekeep::passwordWorkDone() - before;
    }
    std::fprintf(stderr, "work %llu %llu %llu %llu %llu\n", static_cast<unsigned long long>(atStart),
                 static_cast<unsigned long long>(afterManager), static_cast<unsigned long long>(steps[0]),
                 static_cast<unsigned long long>(steps[1]), static_cast<unsigned long long>(steps[2]));
    std::exit(0);
}

TEST_F(LoginDbTest, NothingIsHashedUntilSomeoneLogsInAndTheFirstUnknownUserCostsOneCheck)
{
    // A fresh process (the death test runs this test again from the start),
    // where no stand-in hash exists yet: the fixture's database and the
    // managers have done no password work; the first unknown user does the
    // work of one check (the stand-in is made), and so does each later one
    // and a wrong password.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(reportPasswordWorkOfFirstRefusals(users), ::testing::ExitedWithCode(0), "work 0 0 1 1 1");
}

} // namespace
