// A waiter terminal killed with an order open, and the till that charges
// its table afterwards: the lock stays while the terminal's signal is
// recent, and is taken over, after the question naming the terminal, once
// the terminal has been silent for longer than the installation's limit.

#include "pos/floorpad/systemtests/TillAndFloor.h"
#include "pos/shared/tests/OtherProcess.h"

#include "framework/db/Recordset.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QThread>
#include <QTreeWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class TakeOverSystemTest : public system_tests::TillAndFloorSystemTest
{
protected:
    // The waiter terminal of the second process: Ana's dish ordered on S2, a
    // second order opened there (its lock held), then the process killed.
    // Any other end is exit 3.
    void orderThenDie()
    {
        const auto die = [](const char* why) {
            std::fprintf(stderr, "sin matar: %s\n", why);
            std::_Exit(3);
        };
        QWidget* tables = startAsWaiter(QStringLiteral("1002"));
        if (!tables)
            die("sin mesas");
        touchTable(tables, QStringLiteral("S2"));
        QWidget* panel = shown("ctrAbrirMesa", tables);
        if (!panel)
            die("sin panel");
        tap("btnOK", panel);
        settle();
        QWidget* order = shown("dlgComanda");
        if (!order)
            die("sin comanda");
        tapCaption(QStringLiteral("Tacos de res"), find("gbProductos", order));
        tap("cmdAceptar", order);
        settle();
        touchTable(tables, QStringLiteral("S2"));
        tap("BtnComandar", tables);
        settle();
        if (!shown("dlgComanda"))
            die("sin segunda comanda");
        std::raise(SIGKILL);
        die("vivo");
    }

    // Seconds since the terminal's last signal, on the engine's clock.
    qint64 silence(const QString& terminal)
    {
        std::optional<db::Recordset> rs = db().OpenRecordset(
            QStringLiteral("SELECT UltimaSenal, NOW() FROM SesionTerminal WHERE Terminal = ?"), {terminal});
        if (!rs || !rs->hasRow())
            return -1;
        return rs->field(0).asDateTime().secsTo(rs->field(1).asDateTime());
    }
};

TEST_F(TakeOverSystemTest, AKilledWaiterTerminalsTableIsChargedAtTheTillOnceTheTerminalIsSilentPastTheLimit)
{
    // The sample made by a first start; the installation's limit at its
    // shortest, ten seconds.
    startProgram(QStringLiteral("Ejemplo/"));
    killProgram();
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, '10')"),
                             {QStringLiteral("gvar_SegundosTerminalSinRespuesta")}));

    // Ana orders a dish on S2, opens a second order there and her terminal
    // is killed with it open: a process of its own, ended by SIGKILL. No
    // connection of the test's goes through the fork.
    db().Close();
    {
        system_tests::OtherProcess terminal;
        ASSERT_TRUE(terminal.start([this](system_tests::ProcessChannel&) { orderThenDie(); }));
        EXPECT_TRUE(terminal.wait().killedBy(SIGKILL));
    }
    ASSERT_TRUE(db().Reconnect() && db().isOpen()) << db().lastErrorText().toStdString();
    const qint64 sale =
        count(QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = 'S2' AND StatusAdministrativo = 1"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DVenta WHERE FK_Venta_Detalle = ?"), {sale}), 1);
    const QString waiterTerminal = scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    ASSERT_TRUE(waiterTerminal.contains(QStringLiteral("floorpad"))) << waiterTerminal.toStdString();
    ASSERT_GE(silence(waiterTerminal), 0);

    // At the till at once: the terminal signalled a moment ago, so its lock
    // stands.
    ASSERT_TRUE(startTill());
    tap("btnTableService");
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    ASSERT_LT(silence(waiterTerminal), 10);
    touchTable(tables, QStringLiteral("S2"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta actual se encuentra bloqueada por otro usuario."));
    tap("BtnCobrar", tables);
    settle();
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_FALSE(shown("ctrCobro", tables));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {sale}).toString(), waiterTerminal);

    // Silent past the limit: the question names the terminal, the
    // administrator takes the lock and the table is charged.
    const QDeadlineTimer limit(30000);
    while (silence(waiterTerminal) <= 10 && !limit.hasExpired()) {
        settle();
        QThread::msleep(200);
    }
    ASSERT_GT(silence(waiterTerminal), 10);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("bloqueada por la terminal «%1» (Floorpad en el equipo")
                                                .arg(waiterTerminal));
    tap("BtnCobrar", tables);
    settle();
    EXPECT_TRUE(messages.allConsumed());
    QWidget* charge = find("ctrCobro", tables);
    ASSERT_TRUE(charge);
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QStringLiteral("200"));
    tap("btnOK", charge);
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?"), {sale}), 2);
    // The lock was the till's when the sale closed.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Sys_Info FROM Venta WHERE Sys_PK = ?"), {sale})
                    .toString()
                    .contains(QStringLiteral("tillfront")));
    // Both programs kept a session; the till's is the one still signalling.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SesionTerminal")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SesionTerminal WHERE Programa = 'Tillfront'")), 1);
}

} // namespace
