// A sales manager opens the sales force's desk in the back office: as the
// administrator (who holds "Administrar la fuerza de ventas") and no agent
// of his own, the desk starts on the unassigned prospects with the agent
// tabs hidden; choosing an agent shows the prospects due today for her,
// the one received without an appointment first as urgent, and a touch on
// a contact tab lists every person of the customers' file.
#include "backoffice/host/systemtests/Backoffice.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeView>

namespace {

using system_tests::BackofficeSystemTest;

class SalesForceDayTest : public BackofficeSystemTest
{
};

TEST_F(SalesForceDayTest, AManagerPicksAnAgentAndSeesWhatSheHasToAttendToToday)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Two prospects of the web site for Ana López (agent 2): one without
    // an appointment, one due later today; and one of another agent.
    const QDateTime later = QDate::currentDate().startOfDay().addSecs(23 * 3600);
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Empresa, uf_Telefono, "
                                            "uf_IEjecutivo, uf_proxcontac) VALUES ('W1', 'Rosa Gil', 'Hotel Sol', "
                                            "'33 1234 5678', 2, NULL), ('W2', 'Luis Paz', 'Bar Uno', '33 0000 1111', 2, ?), "
                                            "('W3', 'Otro', 'X', '1', 3, NULL)"),
                             {later}))
        << db().lastErrorText().toStdString();

    tap("mnuFuerzaVentas", window);
    QWidget* desk = find<QWidget>("frmFuerzaVentas");
    ASSERT_TRUE(desk);
    EXPECT_TRUE(desk->isVisible());
    EXPECT_EQ(desk->windowTitle(), QStringLiteral("Fuerza de ventas"));

    auto* agents = find<QComboBox>("cbAgente", desk);
    ASSERT_TRUE(agents);
    EXPECT_TRUE(agents->isEnabled()) << "the administrator may choose any agent";
    EXPECT_EQ(agents->currentText(), QStringLiteral("< Sin asignar >"));
    EXPECT_FALSE(shown<QLabel>("lblItem_1", desk));
    EXPECT_FALSE(shown<QLabel>("lblItem_2", desk));
    EXPECT_TRUE(shown("picAdmin", desk));
    snap(QStringLiteral("fuerza-de-ventas-sin-asignar"));

    choose(agents, QString::fromUtf8("Ana López"));
    EXPECT_TRUE(shown<QLabel>("lblItem_1", desk));
    tap("lblItem_2", desk);
    auto* today = find<QTreeView>("lvwHoy", desk);
    ASSERT_TRUE(today);
    ASSERT_EQ(today->model()->rowCount(), 2);
    EXPECT_EQ(today->model()->index(0, 1).data().toString(), QStringLiteral("URGENTE"));
    EXPECT_EQ(today->model()->index(0, 2).data().toString(), QStringLiteral("Rosa Gil"));
    EXPECT_EQ(today->model()->index(1, 2).data().toString(), QStringLiteral("Luis Paz"));
    EXPECT_EQ(find<QLabel>("lblcuenta2", desk)->text(), QStringLiteral("Hoy: 2 actividades | Proyectos: 0 Contactos: 0"));
    snap(QStringLiteral("fuerza-de-ventas-hoy"));

    // The contacts of "< Sin asignar >" are every person.
    choose(agents, QStringLiteral("< Sin asignar >"));
    tap("lblItem_4", desk);
    auto* contacts = find<QTreeView>("lvwContactos", desk);
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->model()->rowCount(), 1);
    EXPECT_EQ(contacts->model()->index(0, 2).data().toString(), QString::fromUtf8("Vázquez"));
    EXPECT_EQ(find<QLabel>("lblInfoContacto", desk)->text(), QStringLiteral("Contactos: 1."));
    snap(QStringLiteral("fuerza-de-ventas-contactos"));

    tap("cmdCerrar", desk);
    settle();
    EXPECT_FALSE(shown("frmFuerzaVentas"));
    EXPECT_TRUE(db().isOpen());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
