/*
 * Compares what the database says about who holds a right with a small model of the rule kept in
 * memory. The fixture's helpers make each change through UserAdmin and then record it in two maps
 * of groups and members, and ruleHolds works out the expected answer from those maps alone. The
 * tests put that answer beside directory::lookUpRight, directory::holdsRight and the manager's
 * CheckItem. Groups and users must be created before they are joined, granted or disabled, because
 * the helpers find their keys by name in the maps. A change made outside the helpers has to be
 * copied into the maps by hand.
 */
#include "GatekeepTest.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/UserDirectory.h"

#include <QHash>
#include <QSet>

#include <map>
#include <vector>

using gatekeep::UserAdmin;
namespace directory = gatekeep::directory;

namespace {

// Every way a right can be held or not, checked against the rule written
// out here: a registered right is held by an enabled user to whom it is
// granted, or who belongs to a group it is granted to, or to a group of
// administrators. The grants are made through UserAdmin and mirrored in
// this model, so the expected answers come from the rule, not from the query.
class RightRuleDbTest : public GatekeepTest
{
protected:
    struct Group
    {
        qint64 key = 0;
        bool administrators = false;
        QSet<QString> rights;
    };
    // Groups are kept by name, not by key, so each name here must also be an entry of the groups
    // map, where ruleHolds looks it up.
    struct Member
    {
        qint64 key = 0;
        bool enabled = true;
        QSet<QString> rights;
        QList<QString> groups;
    };

    void SetUp() override
    {
        // A failed ASSERT in the base SetUp returns only from that function, so the check after it
        // is what stops this one from going on without a usable connection.
        GatekeepTest::SetUp();
        if (HasFatalFailure())
            return;
        adminStore.emplace(cnn());
        // The description is always "Permiso " followed by the code, which lets
        // expectEveryAnswerFollowsTheRule rebuild the expected text without storing it.
        for (const QString& code : {Sell, Refund, Close})
            ASSERT_GT(admin().registerRight(code, QStringLiteral("Permiso ") + code), 0) << err();
    }

    std::string err() const { return adminStore->lastError().toStdString(); }

    // The ASSERT leaves only this helper, so the model gets its entry only when the database has
    // the row, and tests call HasFatalFailure afterwards to stop themselves. The other helpers
    // work the same way.
    void group(const QString& name, bool administrators = false)
    {
        const qint64 key = admin().createGroup(name, {}, administrators);
        ASSERT_GT(key, 0) << err();
        groups[name] = Group{key, administrators, {}};
    }
    void user(const QString& name)
    {
        // User name, full name and password are the same text, so a test can log the user in or
        // answer as a supervisor knowing just the name.
        const qint64 key = admin().createUser(name, name, name);
        ASSERT_GT(key, 0) << err();
        members[name] = Member{key, true, {}, {}};
    }
    void join(const QString& name, const QString& groupName)
    {
        // The subscript would insert an empty entry with key 0 for a name that was never created,
        // so both names must already be in the maps.
        ASSERT_TRUE(admin().addUserToGroup(members[name].key, groups[groupName].key)) << err();
        members[name].groups << groupName;
    }
    void grantUser(const QString& code, const QString& name)
    {
        ASSERT_TRUE(admin().grantToUser(code, members[name].key)) << err();
        members[name].rights << code;
    }
    void revokeUser(const QString& code, const QString& name)
    {
        ASSERT_TRUE(admin().revokeFromUser(code, members[name].key)) << err();
        members[name].rights.remove(code);
    }
    void grantGroup(const QString& code, const QString& groupName)
    {
        ASSERT_TRUE(admin().grantToGroup(code, groups[groupName].key)) << err();
        groups[groupName].rights << code;
    }
    void revokeGroup(const QString& code, const QString& groupName)
    {
        ASSERT_TRUE(admin().revokeFromGroup(code, groups[groupName].key)) << err();
        groups[groupName].rights.remove(code);
    }
    // Rights and groups stay in the model; only the flag changes, so enabling the user again
    // brings back whatever was held before.
    void disable(const QString& name)
    {
        ASSERT_TRUE(admin().setEnabled(members[name].key, false)) << err();
        members[name].enabled = false;
    }

    // The registered code a typed code names (blanks around it ignored,
    // case ignored as the database compares it), or "" for none.
    QString registeredCode(const QString& typed) const
    {
        // "  PR-DEVOLVER " is trimmed and matches Refund, and "pr-cerrar" matches Close. A null or
        // blank text matches none of the three and gives an empty result.
        for (const QString& code : {Sell, Refund, Close})
            if (typed.trimmed().compare(code, Qt::CaseInsensitive) == 0)
                return code;
        return {};
    }

    bool ruleHolds(const Member& m, const QString& typed) const
    {
        const QString code = registeredCode(typed);
        // This comes before any grant is looked at, so a disabled administrator holds nothing and
        // an unregistered code is held by nobody, administrators included.
        if (code.isEmpty() || !m.enabled)
            return false;
        if (m.rights.contains(code))
            return true;
        for (const QString& g : m.groups) {
            // The method is const, so it uses at(), which throws for an unknown group name instead
            // of quietly adding an empty group.
            const Group& group = groups.at(g);
            if (group.administrators || group.rights.contains(code))
                return true;
        }
        return false;
    }

    // Every user against every code, through the look-up the manager makes
    // for the current user and the one it makes for a supervisor.
    void expectEveryAnswerFollowsTheRule()
    {
        // Besides the three exact codes there is one with blanks around it, one in lower case, one
        // that is not registered and a null one: seven checks for each user.
        const QStringList typedCodes = {Sell, Refund, Close, QStringLiteral("  ") + Refund + QStringLiteral(" "),
                                        Close.toLower(), QStringLiteral("QJ9-NO-EXISTE"), QString()};
        for (const auto& [name, m] : members) {
            for (const QString& typed : typedCodes) {
                SCOPED_TRACE((name + QStringLiteral(" «") + typed + QStringLiteral("»")).toStdString());
                const bool expected = ruleHolds(m, typed);
                const QString code = registeredCode(typed);
                // The two look-ups take their arguments in opposite order: lookUpRight wants the
                // code and then the user key, holdsRight the key and then the code.
                const directory::RightLookup lookup = directory::lookUpRight(cnn(), typed, m.key);
                // Checked apart from held, because a failed query that reported "not held" would
                // otherwise pass for a correct refusal.
                EXPECT_FALSE(lookup.failed);
                EXPECT_EQ(lookup.registered, !code.isEmpty());
                EXPECT_EQ(lookup.held, expected);
                // The description follows the registered code, not the typed one: "pr-cerrar" must
                // still give "Permiso PR-CERRAR".
                EXPECT_EQ(lookup.description, code.isEmpty() ? QString() : QStringLiteral("Permiso ") + code);
                // Comparing with a filled optional means an empty one fails the test even where
                // the expected answer is false.
                EXPECT_EQ(directory::holdsRight(cnn(), m.key, typed), std::optional<bool>(expected));
            }
        }
    }

    const QString Sell = QStringLiteral("PR-VENDER");
    const QString Refund = QStringLiteral("PR-DEVOLVER");
    const QString Close = QStringLiteral("PR-CERRAR");

    // Made once the database is open (SetUp).
    std::optional<UserAdmin> adminStore;
    // Dereferences the optional, so it may be called only after SetUp has filled it.
    UserAdmin& admin() { return *adminStore; }
    std::map<QString, Group> groups;
    std::map<QString, Member> members;
};

// Ten users, one for each kind of holding, are checked against seven typed codes, 70 combinations
// a pass. The second pass repeats them after changes to groups and users.
TEST_F(RightRuleDbTest, EveryKindOfGrantAnswersAsTheRuleSays)
{
    group(QStringLiteral("Caja"));
    group(QStringLiteral("Barra"));
    group(QStringLiteral("Cocina"));
    group(QStringLiteral("Jefes"), true);  // administrators under another name
    // Nobody joins this group, so its flag must not give a right to anyone.
    group(QStringLiteral("Jefes vacío"), true);
    grantGroup(Sell, QStringLiteral("Caja"));
    grantGroup(Refund, QStringLiteral("Barra"));
    grantGroup(Close, QStringLiteral("Cocina"));

    // Each function receives the name of a user who already exists and builds that user's
    // situation through the helpers, so database and model change together.
    const struct { const char* name; std::function<void(const QString&)> make; } kinds[] = {
        {"sin nada", [](const QString&) {}},
        {"del usuario", [&](const QString& n) { grantUser(Sell, n); }},
        {"del grupo", [&](const QString& n) { join(n, QStringLiteral("Caja")); }},
        {"ambos", [&](const QString& n) { grantUser(Sell, n); join(n, QStringLiteral("Caja")); }},
        {"varios grupos", [&](const QString& n) { join(n, QStringLiteral("Barra")); join(n, QStringLiteral("Cocina")); }},
        {"revocado", [&](const QString& n) { grantUser(Refund, n); revokeUser(Refund, n); }},
        {"administrador", [&](const QString& n) { join(n, QStringLiteral("Jefes")); }},
        {"deshabilitado con derecho", [&](const QString& n) { grantUser(Sell, n); join(n, QStringLiteral("Barra")); disable(n); }},
        {"administrador deshabilitado", [&](const QString& n) { join(n, QStringLiteral("Jefes")); disable(n); }},
        {"otros derechos", [&](const QString& n) { join(n, QStringLiteral("Barra")); grantUser(Close, n); }},
    };
    for (const auto& k : kinds) {
        // "deshabilitado con derecho" becomes "deshabilitado_con_derecho", the key used further
        // down. The longest result has 27 characters, within the 30 that createUser accepts.
        const QString name = QString::fromUtf8(k.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        user(name);
        ASSERT_FALSE(HasFatalFailure());
        k.make(name);
        ASSERT_FALSE(HasFatalFailure());
    }
    expectEveryAnswerFollowsTheRule();

    // A group's grant taken back, a group made administrators' and another
    // no longer, a user enabled again: each counts from the next check.
    revokeGroup(Refund, QStringLiteral("Barra"));
    // The flag is written straight to the table, so the model has to be changed by hand on the
    // next line. The user varios_grupos, a member of Cocina, goes from two rights to all three.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE UserGroup SET Administradores = 1 WHERE Sys_PK = ?"),
                              {groups[QStringLiteral("Cocina")].key}));
    groups[QStringLiteral("Cocina")].administrators = true;
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE UserGroup SET Administradores = 0 WHERE Sys_PK = ?"),
                              {groups[QStringLiteral("Jefes")].key}));
    // The user administrador belongs only to Jefes and has no grant of their own, so they now hold
    // nothing.
    groups[QStringLiteral("Jefes")].administrators = false;
    // This user comes back with just PR-VENDER, their own grant, since Barra no longer gives
    // PR-DEVOLVER.
    ASSERT_TRUE(admin().setEnabled(members[QStringLiteral("deshabilitado_con_derecho")].key, true)) << err();
    members[QStringLiteral("deshabilitado_con_derecho")].enabled = true;
    expectEveryAnswerFollowsTheRule();

    // A key nobody has, and no key at all, hold nothing.
    for (const qint64 key : {qint64(0), qint64(987654)}) {
        SCOPED_TRACE(key);
        const directory::RightLookup lookup = directory::lookUpRight(cnn(), Sell, key);
        // Whether a code is registered does not depend on the user, so it stays true for a key
        // that matches nobody.
        EXPECT_TRUE(lookup.registered);
        EXPECT_FALSE(lookup.held);
        EXPECT_EQ(directory::holdsRight(cnn(), key, Sell), std::optional<bool>(false));
    }
}

// Three users cover an own grant, a group's grant and an administrators' group. Each is checked
// through CheckItem, first as the current user and then as the supervisor asked on behalf of
// someone else.
TEST_F(RightRuleDbTest, TheManagerAnswersTheRuleForTheUserAndForASupervisor)
{
    group(QStringLiteral("Caja"));
    group(QStringLiteral("Jefes"), true);
    grantGroup(Refund, QStringLiteral("Caja"));
    user(QStringLiteral("ana"));
    user(QStringLiteral("beto"));
    user(QStringLiteral("carla"));
    grantUser(Sell, QStringLiteral("ana"));
    join(QStringLiteral("beto"), QStringLiteral("Caja"));
    join(QStringLiteral("carla"), QStringLiteral("Jefes"));
    ASSERT_FALSE(HasFatalFailure());

    // Each user at the workstation, each as the supervisor who authorises
    // the seeded waiter (who holds none of these rights).
    for (const auto& [name, m] : members) {
        for (const QString& code : {Sell, Refund, Close}) {
            SCOPED_TRACE((name + QLatin1Char(' ') + code).toStdString());
            const bool expected = ruleHolds(m, code);
            ASSERT_TRUE(logIn(name));
            EXPECT_EQ(users.CheckItem(code), expected);
            EXPECT_EQ(users.LastError(),
                      expected ? QString()
                               : QStringLiteral("No cuenta con los permisos necesarios para realizar esta operación."));

            // The current user has to lack the right, or CheckItem would have no reason to ask for
            // a supervisor.
            ASSERT_TRUE(logIn(QStringLiteral("mesero")));
            supervisorAnswers(name, name);
            // Reset on every turn so that the count of 1 below belongs to this call alone.
            asked = 0;
            EXPECT_EQ(users.CheckItem(code, false, true), expected);
            EXPECT_EQ(asked, 1);
            // A refusal must leave 0, not the key from an earlier success: ana authorises
            // PR-VENDER, and the next code, PR-DEVOLVER, has to read 0.
            EXPECT_EQ(authorizedKey(), expected ? m.key : 0);
            EXPECT_EQ(users.LastError(),
                      expected ? QString()
                               : QStringLiteral("El usuario %1 no cuenta con los permisos necesarios para autorizar "
                                                "esta operación.").arg(name));
        }
    }
}

// The user stays logged in on the first connection while a second one changes grants and flags, so
// an answer remembered from login or from an earlier check would fail here.
TEST_F(RightRuleDbTest, WhatAnotherTerminalChangesCountsAtTheNextCheck)
{
    group(QStringLiteral("Caja"));
    grantGroup(Sell, QStringLiteral("Caja"));
    user(QStringLiteral("ana"));
    join(QStringLiteral("ana"), QStringLiteral("Caja"));
    grantUser(Refund, QStringLiteral("ana"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(logIn(QStringLiteral("ana")));
    ASSERT_TRUE(users.CheckItem(Sell));
    ASSERT_TRUE(users.CheckItem(Refund));

    auto other = database().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    UserAdmin there(*other);
    const qint64 ana = members[QStringLiteral("ana")].key;
    // PR-VENDER reaches ana only through Caja, while PR-DEVOLVER is her own grant, so just the
    // first is lost.
    ASSERT_TRUE(there.revokeFromGroup(Sell, groups[QStringLiteral("Caja")].key)) << there.lastError().toStdString();
    EXPECT_FALSE(users.CheckItem(Sell));
    EXPECT_TRUE(users.CheckItem(Refund));
    // Disabling takes effect on a session that is already open, with no new login between the
    // change and the check.
    ASSERT_TRUE(there.setEnabled(ana, false)) << there.lastError().toStdString();
    EXPECT_FALSE(users.CheckItem(Refund));
    ASSERT_TRUE(there.setEnabled(ana, true)) << there.lastError().toStdString();
    EXPECT_TRUE(users.CheckItem(Refund));
    // Caja's grant is still revoked at this point, so PR-VENDER can come only from the
    // administrators' group.
    ASSERT_TRUE(there.addUserToGroup(ana, there.administratorsGroup())) << there.lastError().toStdString();
    EXPECT_TRUE(users.CheckItem(Sell)) << "an administrator holds every registered right";
}

} // namespace
