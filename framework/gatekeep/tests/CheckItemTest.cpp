/*
 * Runs UserManager::CheckItem on the seeded database and pins down who holds a right, which
 * refusal text LastError() keeps, and when a supervisor is asked. Tests log a user in through the
 * fixture, change grants through a separate UserAdmin or script the supervisor's answer, then read
 * back the count of prompts and the recorded authoriser. CheckItem takes the code, then whether to
 * show the refusal, whether a supervisor may be asked, and the text of the prompt. A user has to
 * be logged in first, as a check without one is refused.
 */
#include "GatekeepTest.h"

#include "framework/db/Connection.h"
#include "framework/testing/ScriptedMessages.h"

#include <QMetaObject>

using gatekeep::UserAdmin;

namespace {

// Refusals are compared letter by letter, so a change of wording in the program has to be made
// here as well.
const QString NoPermission = QStringLiteral("No cuenta con los permisos necesarios para realizar esta operación.");
const QString NotRegistered = QStringLiteral("Este permiso no está registrado en el sistema.");
// Held by admin and gerente but not by cajero or mesero, so this one code serves for granted,
// refused and supervisor-authorised checks.
const QString PriceChange = QStringLiteral("QJ1-20-10-003");

// Adds nothing to the fixture but a suite name. gtest builds a new fixture for each test, so the
// manager, the prompt count and the scripted answer start afresh.
class CheckItemDbTest : public GatekeepTest {};

TEST_F(CheckItemDbTest, ARightIsHeldDirectlyThroughAGroupOrAsAdministrator)
{
    // The refusal is the whole text expected in LastError(), empty for a grant. One manager serves
    // all rows, so a grant after a refusal also shows that the old text is gone: the second row
    // ends with NotRegistered and the third expects nothing. An empty code counts as unregistered,
    // not as a missing permission.
    const struct { const char* user; const char* code; bool granted; QString refusal; } cases[] = {
        {"admin", "QJ1-90-25-004", true, {}},         // administrators hold every registered right
        {"admin", "QJ1-99-99-999", false, NotRegistered},  // ... but never an unknown one
        {"cajero", "QJ1-20-10-007", true, {}},        // through Cajeros
        {"cajero", "QJ1-20-10-013", true, {}},        // granted to the user
        {"cajero", "QJ1-20-10-003", false, NoPermission},
        {"cajero", "", false, NotRegistered},
        {"gerente", "QJ1-20-10-003", true, {}},       // through the second of two groups
        {"gerente", "QJ1-20-10-007", true, {}},
        {"gerente", "QJ1-20-10-013", false, NoPermission},  // a grant to another user
        {"mesero", "QJ1-20-10-007", false, NoPermission},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.code);
        // A refused log-in leaves the previous user current, so going on after one would test the
        // wrong person's rights.
        ASSERT_TRUE(logIn(QString::fromUtf8(c.user)));
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(users.CheckItem(code), c.granted);
        EXPECT_EQ(users.LastError(), c.refusal);
        // The current-user object answers the same, and so does a call by name.
        EXPECT_EQ(users.CurrentUser()->CheckItem(code), c.granted);
        // Starts as the opposite of the expected answer, so a call that never writes its result
        // fails the comparison below.
        bool byName = !c.granted;
        // Passing the code alone needs the one-argument form to be known to the meta-object;
        // invokeMethod returns false when no signature matches.
        ASSERT_TRUE(QMetaObject::invokeMethod(&users, "CheckItem", Q_RETURN_ARG(bool, byName), Q_ARG(QString, code)));
        EXPECT_EQ(byName, c.granted);
    }
    // With the other arguments left at their defaults a refusal does not turn to the supervisor
    // prompt, so the count is still 0 after every row.
    EXPECT_EQ(asked, 0);
}

TEST_F(CheckItemDbTest, GrantsRevokesAndNewRightsCountFromTheNextCheck)
{
    UserAdmin admin(cnn());
    const qint64 cajeros = admin.groupKey(QStringLiteral("Cajeros"));
    // The group's key equals the user key of cajero. In the steps below the literal 2 is the user
    // and `cajeros` is the group.
    ASSERT_EQ(cajeros, 2);
    ASSERT_TRUE(logIn(QStringLiteral("cajero")));

    // The order matters: each revoke takes cajero back to no right, so the following grant is
    // tested on its own. The last step is not undone, because the new right further down needs
    // cajero to be an administrator.
    const struct { const char* step; std::function<bool()> change; bool granted; } steps[] = {
        {"grant to the user", [&] { return admin.grantToUser(PriceChange, 2); }, true},
        {"revoke from the user", [&] { return admin.revokeFromUser(PriceChange, 2); }, false},
        {"grant to the group", [&] { return admin.grantToGroup(PriceChange, cajeros); }, true},
        {"revoke from the group", [&] { return admin.revokeFromGroup(PriceChange, cajeros); }, false},
        {"join the administrators", [&] { return admin.addUserToGroup(2, admin.administratorsGroup()); }, true},
    };
    // cajero stays logged in throughout, so rights remembered from the log-in would fail from the
    // first step on.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        ASSERT_TRUE(s.change()) << admin.lastError().toStdString();
        EXPECT_EQ(users.CheckItem(PriceChange), s.granted);
    }

    // A right registered after the administrators were made is theirs at once.
    const QString newRight = QStringLiteral("QJ1-99-00-001");
    // Refused even though cajero is an administrator by now, since the code is not registered yet.
    EXPECT_FALSE(users.CheckItem(newRight));
    ASSERT_GT(admin.registerRight(newRight, QStringLiteral("Nuevo permiso")), 0) << admin.lastError().toStdString();
    EXPECT_TRUE(users.CheckItem(newRight));
    // mesero is no administrator and was granted nothing, which shows that registering a right
    // does not open it to everybody.
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    EXPECT_FALSE(users.CheckItem(newRight));
}

TEST_F(CheckItemDbTest, AUserDisabledDuringTheSessionLosesItsRights)
{
    ASSERT_TRUE(logIn(QStringLiteral("admin")));
    // Without this first grant, the refusal below could have a cause other than the disabling.
    ASSERT_TRUE(users.CheckItem(PriceChange));
    UserAdmin admin(cnn());
    // Key 1 is the admin who is logged in. The session is not ended, so the check itself has to
    // notice the change, and it answers with the ordinary refusal text.
    ASSERT_TRUE(admin.setEnabled(1, false));
    EXPECT_FALSE(users.CheckItem(PriceChange));
    EXPECT_EQ(users.LastError(), NoPermission);
}

TEST_F(CheckItemDbTest, WithNobodyLoggedInOrNoConnectionEveryCheckIsRefusedWithoutAsking)
{
    // These credentials would be accepted, so a prompt reached by mistake would show both as a
    // grant and in the count.
    supervisorAnswers(QStringLiteral("admin"), QStringLiteral("admin"));
    EXPECT_FALSE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(users.LastError(), QStringLiteral("No hay un usuario en sesión."));

    ASSERT_TRUE(logIn(QStringLiteral("admin")));
    // A second connection can be closed here while the fixture's own stays open.
    auto other = database().openAnother();
    users.SetConnection(other.get());
    // The session outlives the change of connection: admin logged in over the first one and is
    // checked over the second.
    ASSERT_TRUE(users.CheckItem(PriceChange));
    other->Close();
    EXPECT_FALSE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(users.LastError(), QStringLiteral("No hay conexión con la base de datos."));
    // Having no connection at all is a case apart from the closed one above, where the object
    // still exists.
    users.SetConnection(nullptr);
    EXPECT_FALSE(users.CheckItem(PriceChange, false, true));

    // A user object that is not the manager's current user answers nothing.
    gatekeep::User stray(1, QStringLiteral("admin"), QStringLiteral("Administrador"));
    // The key and names are those of the seeded admin, so matching data alone does not earn an
    // answer.
    EXPECT_FALSE(stray.CheckItem(PriceChange, false, true));
    EXPECT_EQ(asked, 0);
}

TEST_F(CheckItemDbTest, ASupervisorAuthorisesOneCheckAndIsRecordedUntilCleared)
{
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    // The blanks and the capital are deliberate: a supervisor's name is matched as loosely as a
    // log-in name, and this one still finds key 3.
    supervisorAnswers(QStringLiteral(" Gerente "), QStringLiteral("gerente"));

    // A null text selects the default prompt, built from the description and code of the right; a
    // text given by the caller replaces it whole, as with the discount below.
    ASSERT_TRUE(users.CheckItem(PriceChange, false, true, QString())) << users.LastError().toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedCode, PriceChange);
    EXPECT_EQ(askedText, QStringLiteral("Esta operación requiere la autorización de un supervisor.\n"
                                        "Cambiar el precio de una línea de la orden (QJ1-20-10-003)"));
    // mesero lacks the right, yet a grant through a supervisor leaves no refusal text behind.
    EXPECT_EQ(users.LastError(), QString());
    EXPECT_EQ(currentKey(), 4) << "the person at the workstation stays logged in";
    // Has to be an ASSERT, because the next line dereferences AuthorizedUser(); authorizedKey()
    // gives 0 when there is none.
    ASSERT_EQ(authorizedKey(), 3);
    EXPECT_EQ(users.AuthorizedUser()->Name(), QStringLiteral("Gerente"));
    EXPECT_EQ(users.property("AuthorizedUser").value<QObject*>()->property("Sys_PK").toLongLong(), 3);

    // The grant was for that check only: the next one asks again.
    const QString discount = QStringLiteral("Requiere Autorización para aplicar descuento");
    ASSERT_TRUE(users.CheckItem(QStringLiteral("QJ1-20-10-004"), false, true, discount));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(askedText, discount);

    ASSERT_TRUE(QMetaObject::invokeMethod(&users, "ClearAuthorizedUser"));
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
    EXPECT_EQ(users.property("AuthorizedUser").value<QObject*>(), nullptr);
}

TEST_F(CheckItemDbTest, AFailedAuthorisationIsARefusal)
{
    // The answer is what the prompt returns. A wrong password and an unknown name get the same
    // text, so the prompt does not reveal which names exist. Cancelling falls back to the refusal
    // for the user's own missing right, while the third row names the supervisor, not mesero.
    const struct { const char* name; std::optional<gatekeep::Credentials> answer; QString refusal; } cases[] = {
        {"wrong password", gatekeep::Credentials{QStringLiteral("gerente"), QStringLiteral("otra")},
         QStringLiteral("Usuario o contraseña incorrectos.")},
        {"unknown supervisor", gatekeep::Credentials{QStringLiteral("nadie"), QStringLiteral("nadie")},
         QStringLiteral("Usuario o contraseña incorrectos.")},
        {"supervisor without the right", gatekeep::Credentials{QStringLiteral("cajero"), QStringLiteral("cajero")},
         QStringLiteral("El usuario cajero no cuenta con los permisos necesarios para autorizar esta operación.")},
        {"cancelled", std::nullopt, NoPermission},
    };
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting from 0 in each row shows that a failed answer is not followed by a second
        // prompt within the same check.
        asked = 0;
        // The fixture's prompt reads this member when it is called, so assigning it is enough to
        // script the next answer.
        supervisor = c.answer;
        EXPECT_FALSE(users.CheckItem(PriceChange, false, true));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(users.LastError(), c.refusal);
        EXPECT_EQ(users.AuthorizedUser(), nullptr);
        EXPECT_EQ(currentKey(), 4);
    }
}

TEST_F(CheckItemDbTest, NobodyIsAskedWhenTheCheckForbidsItOrTheUserHoldsTheRight)
{
    supervisorAnswers(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    EXPECT_FALSE(users.CheckItem(PriceChange, false, false));
    // Even administrators do not hold an unregistered code, so asking a supervisor could not help.
    EXPECT_FALSE(users.CheckItem(QStringLiteral("NO-EXISTE"), false, true));
    ASSERT_TRUE(logIn(QStringLiteral("gerente")));
    EXPECT_TRUE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(asked, 0);
    // gerente passed on a right of his own, so there is no authoriser to record.
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
}

TEST_F(CheckItemDbTest, WithoutAPromptAnAuthorisationIsRefusedSayingWhy)
{
    // The installed prompt is shared by the whole program, so one left behind would change the
    // outcome of other tests. The result tells whether one was there before.
    ASSERT_FALSE(gatekeep::installSupervisorPrompt({})) << "no test leaves a prompt installed";
    users.setSupervisorPrompt({});
    ASSERT_TRUE(logIn(QStringLiteral("mesero")));
    EXPECT_FALSE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(users.LastError(),
              QStringLiteral("Este programa no tiene forma de pedir la autorización de un supervisor."));
    EXPECT_EQ(users.AuthorizedUser(), nullptr);
    EXPECT_EQ(asked, 0) << "the scripted prompt was removed";

    // An installed prompt serves every manager without one of its own; a
    // manager's own prompt comes first.
    int installedAsked = 0;
    // The prompt holds a reference to a local, so it must be removed before the test returns. Keep
    // to EXPECT from here on: a failing ASSERT would leave early with the prompt still installed.
    gatekeep::installSupervisorPrompt([&installedAsked](const QString&, const QString&) {
        ++installedAsked;
        return std::optional<gatekeep::Credentials>(gatekeep::Credentials{QStringLiteral("gerente"),
                                                                          QStringLiteral("gerente")});
    });
    EXPECT_TRUE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(authorizedKey(), 3);
    // The manager's own prompt will cancel where the installed one would authorise, so the result
    // as well as the counts tells which was used. It also shows that cancelling does not fall
    // through to the installed prompt.
    supervisor = std::nullopt;
    users.setSupervisorPrompt([this](const QString&, const QString&) {
        ++asked;
        return supervisor;
    });
    EXPECT_FALSE(users.CheckItem(PriceChange, false, true));
    EXPECT_EQ(installedAsked, 1);
    EXPECT_EQ(asked, 1);
    // Removes the installed prompt for the tests that follow, and confirms that it was still in
    // place.
    EXPECT_TRUE(gatekeep::installSupervisorPrompt({}));
}

TEST_F(CheckItemDbTest, EveryLaterCheckForgetsTheSupervisorWhoAuthorisedTheLastOne)
{
    // After a grant by "gerente", the next check must leave nobody recorded,
    // whatever its outcome; otherwise the operation log names gerente as the
    // authoriser of an operation gerente never saw.
    const struct {
        const char* name;
        const char* code;
        std::optional<gatekeep::Credentials> answer;
        bool granted;
    } cases[] = {
        {"the user holds the right", "QJ1-20-10-007", std::nullopt, true},
        {"wrong supervisor password", "QJ1-20-10-003",
         gatekeep::Credentials{QStringLiteral("gerente"), QStringLiteral("otra")}, false},
        {"prompt cancelled", "QJ1-20-10-003", std::nullopt, false},
        {"supervisor without the right", "QJ1-20-10-003",
         gatekeep::Credentials{QStringLiteral("mesero"), QStringLiteral("mesero")}, false},
        {"unknown code", "NO-EXISTE", std::nullopt, false},
    };
    // cajero lacks the price change but holds QJ1-20-10-007, so the same session can supply both
    // the authorised check and the row where no supervisor is needed.
    ASSERT_TRUE(logIn(QStringLiteral("cajero")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        supervisorAnswers(QStringLiteral("gerente"), QStringLiteral("gerente"));
        ASSERT_TRUE(users.CheckItem(PriceChange, false, true));
        // Without a recorded supervisor at this point, the null expected below would prove
        // nothing.
        ASSERT_EQ(authorizedKey(), 3);

        // Set only after the first check, which needed gerente's valid answer. Rows that never
        // reach the prompt leave it at nullopt.
        supervisor = c.answer;
        EXPECT_EQ(users.CheckItem(QString::fromUtf8(c.code), false, true), c.granted);
        EXPECT_EQ(users.AuthorizedUser(), nullptr);
        EXPECT_EQ(users.property("AuthorizedUser").value<QObject*>(), nullptr);
        EXPECT_EQ(currentKey(), 2);
    }
}

TEST_F(CheckItemDbTest, TheManagerShowsTheRefusalOnlyWhenAsked)
{
    // The message is the refusal, a blank line, then the code and description of the right. An
    // unregistered code has no description, so the last row's message ends after the code.
    const QString priceRight = QStringLiteral("\n\nPermiso: QJ1-20-10-003 - Cambiar el precio de una línea de la orden");
    const struct {
        const char* name;
        const char* user;
        const char* code;
        bool showRefusal;
        bool askAuthorization;
        std::optional<gatekeep::Credentials> answer;
        bool granted;
        QString message;  // empty: no message
    } cases[] = {
        {"refused, quietly", "mesero", "QJ1-20-10-003", false, false, std::nullopt, false, {}},
        {"refused, told", "mesero", "QJ1-20-10-003", true, false, std::nullopt, false, NoPermission + priceRight},
        {"authorisation cancelled, told", "mesero", "QJ1-20-10-003", true, true, std::nullopt, false,
         NoPermission + priceRight},
        {"authorisation refused, told", "mesero", "QJ1-20-10-003", true, true,
         gatekeep::Credentials{QStringLiteral("gerente"), QStringLiteral("otra")}, false,
         QStringLiteral("Usuario o contraseña incorrectos.") + priceRight},
        {"authorised", "mesero", "QJ1-20-10-003", true, true,
         gatekeep::Credentials{QStringLiteral("gerente"), QStringLiteral("gerente")}, true, {}},
        {"held", "gerente", "QJ1-20-10-003", true, true, std::nullopt, true, {}},
        {"unknown code, told", "admin", "NO-EXISTE", true, true, std::nullopt, false,
         NotRegistered + QStringLiteral("\n\nPermiso: NO-EXISTE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(logIn(QString::fromUtf8(c.user)));
        supervisor = c.answer;
        // Made anew for each row, so messages from earlier rows are not counted.
        ScriptedMessages messages;
        // The expectation has to be in place before the check, since the message appears while
        // CheckItem runs.
        if (!c.message.isEmpty())
            messages.expectMessage(ui::Answer::Ok, c.message);

        EXPECT_EQ(users.CheckItem(QString::fromUtf8(c.code), c.showRefusal, c.askAuthorization), c.granted);

        // Stops the row if no message came, because first() must not be called on an empty list.
        ASSERT_EQ(messages.messagesSeen().size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.messagesSeen().first().text, c.message);
            EXPECT_EQ(messages.messagesSeen().first().icon, ui::Icon::Warning);
        }
    }
}

} // namespace
