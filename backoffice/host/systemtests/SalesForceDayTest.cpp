// A sales manager opens the sales force's desk in the back office: as the
// administrator (who holds "Administrar la fuerza de ventas") and no agent
// of his own, the desk starts on the unassigned prospects with the agent
// tabs hidden; choosing an agent shows the prospects due today for her,
// the one received without an appointment first as urgent, and a touch on
// a contact tab lists every person of the customers' file.
#include "backoffice/host/systemtests/Backoffice.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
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
    // Choosing her on the prospects tab listed her two prospects there.
    EXPECT_EQ(find<QLabel>("lblcuenta2", desk)->text(), QStringLiteral("Hoy: 2 actividades | Proyectos: 0 Contactos: 2"));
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

TEST_F(SalesForceDayTest, AnAgentNotesACallOnAProspectAndOnAProjectAndAddsNoContactWhenSheCancels)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Ana López (agent 2): a prospect who downloaded a product from the
    // site, one discarded, and a project with a call tomorrow.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_Interes, uf_IEjecutivo, "
                                            "uf_Status) VALUES ('W1', 'Rosa Gil', 'http://www.tolvena.com/download/curavi', "
                                            "2, 0), ('W2', 'Luis Paz', 'Menú', 2, 1)")))
        << db().lastErrorText().toStdString();
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Persona (Sys_PK, Sys_GUID, Nombre, Apellido1, AutoID) VALUES "
                                            "(901, 'P901', 'Eva', 'Sol', 'SOL EVA')")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Organizacion (Sys_PK, Sys_GUID, Nombre, Tel1) VALUES "
                                            "(901, 'O901', 'Hotel Sol', '33 1111')")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IMeta, IOrganizacion, "
                                            "IContacto, IEjecutivo, UF_Status1, UF_monto) VALUES (901, 'Y901', "
                                            "'Terminal del bar', 17, 901, 901, 2, 3, 1500)")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Actividad (Sys_GUID, Asunto, IProyecto, ITpActividad, Hecho, "
                                            "FInicio) VALUES ('V901', 'Presentar precios', 901, 1, 0, ?)"),
                             {QDate::currentDate().addDays(1).startOfDay().addSecs(10 * 3600)}))
        << db().lastErrorText().toStdString();
    const qint64 rosa = count(QStringLiteral("SELECT Sys_PK FROM ut_icontact WHERE Sys_GUID = 'W1'"));

    QWidget* desk = openSalesDesk(window, QString::fromUtf8("Ana López"));
    ASSERT_TRUE(desk);
    auto* prospects = find<QTreeView>("lvw", desk);
    ASSERT_TRUE(prospects);
    ASSERT_EQ(prospects->model()->rowCount(), 1) << "received ones only";
    EXPECT_EQ(prospects->model()->index(0, 0).data().toString(), QStringLiteral("Descarga"));
    EXPECT_EQ(prospects->model()->index(0, 1).data().toString(), QStringLiteral("Curavi"));
    EXPECT_EQ(prospects->model()->index(0, 2).data().toString(), QStringLiteral("Agendar"));

    // A note on Rosa, written in the box and sent with Enter.
    tapRow(prospects, 0);
    // The touch lands on the row's check box (the administrator's) and
    // chooses the row as well.
    EXPECT_EQ(prospects->selectionModel()->selectedRows().size(), 1);
    auto* box = find<QLineEdit>("txtText", desk);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isEnabled());
    type(box, QStringLiteral("Pidió la demo"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(find<QPlainTextEdit>("txtBit", desk)->toPlainText().contains(QStringLiteral("Pidió la demo")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact WHERE uf_Iicontact = ? AND uf_Mensaje = "
                                   "'Pidió la demo' AND uf_Usuario = 'admin'"),
                    {rosa}),
              1);
    snap(QStringLiteral("fuerza-de-ventas-nota-prospecto"));

    // The discarded one under "Descartado".
    choose(find<QComboBox>("cbStatus", desk), QStringLiteral("Descartado"));
    ASSERT_EQ(prospects->model()->rowCount(), 1);
    EXPECT_EQ(prospects->model()->index(0, 3).data().toString(), QStringLiteral("Luis Paz"));

    // The project with its call; a note through "Nota".
    tap("lblItem_1", desk);
    auto* projects = find<QTreeView>("lvwProy", desk);
    ASSERT_TRUE(projects);
    ASSERT_EQ(projects->model()->rowCount(), 1);
    EXPECT_EQ(projects->model()->index(0, 2).data().toString(), QStringLiteral("Presentar precios"));
    EXPECT_EQ(projects->model()->index(0, 6).data().toString(), QStringLiteral("1,500.00"));
    tapRow(projects, 0);
    messages.expectInput(QStringLiteral("Enviar la cotización"), QStringLiteral("Nota:"));
    tap("cmdNote", desk);
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_biticontact WHERE uf_IProy = 901 AND uf_Iicontact = 0 AND "
                                   "uf_Mensaje = 'Enviar la cotización'")),
              1);
    snap(QStringLiteral("fuerza-de-ventas-proyectos"));

    // A new contact, cancelled: the list is read again, nobody added.
    tap("lblItem_4", desk);
    const qint64 persons = count(QStringLiteral("SELECT COUNT(*) FROM Persona"));
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    tap("addContact", desk);
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Persona")), persons);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    tap("cmdCerrar", desk);
    settle();
}

} // namespace
