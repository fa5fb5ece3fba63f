/*
 * Checks what an identified waiter may do, through one WaiterRights object per test. CargarCapitan
 * first sets the captain flag, then VerificarPermisoMesero weighs that flag against a setting
 * named after the group and the action, and warns on refusal if asked to. Other tests cover how
 * the flag and the current waiter change from one load to the next, and that a setting is read
 * again at each question.
 */
#include "pos/floorpad/waiters/tests/WaiterWorld.h"

#include "pos/floorpad/waiters/WaiterRights.h"

#include "framework/testing/ScriptedMessages.h"

namespace {

class WaiterPermissionsDbTest : public WaiterWorldDbTest
{
protected:
    // Built on first use and then kept, so that the flag left by CargarCapitan is still there when
    // a permission is asked for.
    floorpad::WaiterRights& session()
    {
        if (!m_session)
            m_session = std::make_unique<floorpad::WaiterRights>(core);
        return *m_session;
    }

private:
    std::unique_ptr<floorpad::WaiterRights> m_session;
};

TEST_F(WaiterPermissionsDbTest, TheSettingSaysWhoMayDoTheAction)
{
    // Ana (11) is a captain, Beto (12) is not, 99 is no waiter at all.
    const struct Case
    {
        const char* value; // nullptr: never written
        bool captainMay;
        bool waiterMay;
    } cases[] = {
        {nullptr, true, true}, {"1", true, true},    {" 1", true, true},    {"1.0", true, true},
        {"-1", true, false},   {" -1", true, false}, {"0", false, false},   {"2", false, false},
        {"", false, false},    {"abc", false, false}, {"1.5", false, false},
    };
    // The case without a setting must stay first, because a value once written remains for the
    // following passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        if (c.value)
            setting(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("tmCambiarQuitar"),
                    QString::fromUtf8(c.value));
        // Key 99 expects the same answers as Beto, since an unknown waiter counts as one who is no
        // captain.
        for (const auto& [waiter, may] : {std::pair<qint64, bool>{11, c.captainMay}, {12, c.waiterMay},
                                          {99, c.waiterMay}}) {
            SCOPED_TRACE(waiter);
            session().CargarCapitan(waiter);
            ScriptedMessages messages;
            if (!may)
                messages.expectMessage(ui::Answer::Ok, QStringLiteral("Permiso denegado."));
            // The action is passed before the group, but the setting's name puts the group first:
            // "tmCambiar" and "Quitar" make tmCambiarQuitar.
            EXPECT_EQ(session().VerificarPermisoMesero(QStringLiteral("Quitar"), QStringLiteral("tmCambiar"), true), may);
            ASSERT_EQ(messages.messagesSeen().size(), may ? 0 : 1);
            if (!may) {
                EXPECT_EQ(messages.messagesSeen().at(0).text, QStringLiteral("Permiso denegado."));
                EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);
                EXPECT_EQ(messages.messagesSeen().at(0).buttons, ui::Buttons::Ok);
            }
            // Silent when asked to be.
            ScriptedMessages silent;
            EXPECT_EQ(session().VerificarPermisoMesero(QStringLiteral("Quitar"), QStringLiteral("tmCambiar"), false), may);
            EXPECT_TRUE(silent.messagesSeen().isEmpty());
        }
    }
    // Only the key of that group and action counts.
    EXPECT_TRUE(session().VerificarPermisoMesero(QStringLiteral("Mover"), QStringLiteral("tmCambiar"), true));
}

TEST_F(WaiterPermissionsDbTest, TheCaptainFlagDescribesTheLastWaiterLoaded)
{
    EXPECT_FALSE(session().gCapitan()) << "no captain before any waiter";
    // Each captain is followed by somebody who is not one, so a flag left over from the previous
    // load would be noticed, also when the load finds no waiter, as with 99.
    const struct { qint64 waiter; bool captain; } cases[] = {{11, true}, {12, false}, {11, true}, {99, false}};
    for (const auto& c : cases) {
        session().CargarCapitan(c.waiter);
        EXPECT_EQ(session().gCapitan(), c.captain) << c.waiter;
    }
    // A captain made so on another workstation counts at his next load.
    exec("UPDATE Agente SET uf_Capitan = 1 WHERE Sys_PK = 12");
    session().CargarCapitan(12);
    EXPECT_TRUE(session().gCapitan());
}

TEST_F(WaiterPermissionsDbTest, SettingsAreReadAfreshWithoutRegardToCaseAndTheWholeAccountCourtesyIsNeverOffered)
{
    // The second argument is the default, returned here because nothing has been written yet.
    EXPECT_EQ(session().LeerVariablePOS(QStringLiteral("tmCortesiaCortesia"), QStringLiteral("1")).toString(),
              QStringLiteral("1"));
    setting(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("tmcortesiacortesia"),
            QStringLiteral("-1"));
    EXPECT_EQ(session().LeerVariablePOS(QStringLiteral("tmCortesiaCortesia"), QStringLiteral("1")).toString(),
              QStringLiteral("-1"));
    // The setting now holds -1 and Ana is a captain, so the ordinary check passes, while
    // PermiteCortesiaTotal still answers no.
    session().CargarCapitan(11);
    EXPECT_TRUE(session().VerificarPermisoMesero(QStringLiteral("Cortesia"), QStringLiteral("tmCortesia"), true));
    EXPECT_FALSE(session().PermiteCortesiaTotal());
}

TEST_F(WaiterPermissionsDbTest, TheCurrentWaiterLoadsByKeyAndResets)
{
    // This is a reference to the session's own waiter, so the loads below change that one object.
    // A key below 1 means that no waiter is loaded.
    floorpad::cWaiter& waiter = session().gWaiter();
    EXPECT_LT(waiter.Key(), 1);
    EXPECT_EQ(waiter.Nombre(), QString());
    ASSERT_TRUE(waiter.LoadFromADOConnection(12, QString(), core.DataAccess(), 1));
    EXPECT_EQ(waiter.Key(), 12);
    EXPECT_EQ(waiter.Codigo(), QStringLiteral("M12"));
    EXPECT_EQ(waiter.Nombre(), QStringLiteral("Beto"));
    // A failed load does not leave Beto in place: the key drops below 1 and the error text is
    // filled.
    EXPECT_FALSE(waiter.LoadFromADOConnection(99, QString(), core.DataAccess(), 1));
    EXPECT_LT(waiter.Key(), 1);
    EXPECT_FALSE(waiter.lastErrDescrip().isEmpty());
    ASSERT_TRUE(waiter.LoadFromADOConnection(11, QString(), core.DataAccess(), 1));
    waiter.Reset();
    EXPECT_LT(waiter.Key(), 1);
    EXPECT_EQ(waiter.Codigo(), QString());
}

} // namespace
