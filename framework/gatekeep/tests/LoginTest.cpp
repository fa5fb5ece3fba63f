#include "GatekeepTest.h"

#include "framework/db/Connection.h"

#include <QMetaObject>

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

} // namespace
