// A sales manager at the sales force's desk takes a prospect's details by
// telephone, the first attempt refused for a short telephone, marks the
// listed prospect with a colour and discards it with a motive, and hands a
// group of warm projects to another agent with "Herramientas", touching
// only the program's widgets and answering its messages.
#include "backoffice/host/systemtests/Backoffice.h"
#include "framework/testing/TestDatabase.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace {

using system_tests::BackofficeSystemTest;

// Plays two independent stretches at one desk window: a prospect created, marked and discarded
// through the widgets, then a bulk transfer over three projects inserted by SQL. The agent chosen
// at the start carries through both, since the new prospect is stored under that agent and the
// projects belong to the same one. After each action the tables are queried, and for the prospect
// the list's model is checked too. Expected dialogs, messages and inputs are queued ahead of the
// action that raises them.
class SalesForceChangesDayTest : public BackofficeSystemTest
{
};

TEST_F(SalesForceChangesDayTest, AManagerTakesANewProspectAndHandsTheWarmProjectsToAnotherAgent)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // Three projects: two warm ones of Ana López (one green), one cold.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Proyecto (Sys_GUID, Codigo, Descripcion, UF_Status1, UF_Color, "
                                            "IEjecutivo) VALUES ('PA', 'PA', 'Caja', 3, NULL, 2), ('PB', 'PB', 'Caja', 3, 2, "
                                            "2), ('PC', 'PC', 'Caja', 2, 0, 2)")))
        << db().lastErrorText().toStdString();
    tap("mnuFuerzaVentas", window);
    QWidget* desk = find<QWidget>("frmFuerzaVentas");
    ASSERT_TRUE(desk);
    // Chosen before the prospect is taken: the new row is expected with uf_iejecutivo 2, although
    // the dialog handler never picks an agent.
    choose(find<QComboBox>("cbAgente", desk), QString::fromUtf8("Ana López"));
    tap("lblItem_0", desk);

    dialogs.expectDialog(QStringLiteral("dlgNuevoPros"), [this](QDialog& d) {
        snap(QStringLiteral("nuevo-prospecto"));
        type("txtNombre", QStringLiteral("Ana Ruiz"), &d);
        // Nine digits, one short, to provoke the refusal. The later "7" is typed without selecting
        // the text first, so it is appended and gives the ten digits 9611234567.
        type("txtTelefono", QStringLiteral("961123456"), &d);
        type("txtCorreo", QStringLiteral("ana@x.mx"), &d);
        choose(find<QComboBox>("cPais", &d), QString::fromUtf8("España"));
        type("cCiudad", QStringLiteral("Madrid"), &d);
        // These combo boxes are typed into through their line edits, so the text need not be among
        // their entries.
        type(find<QComboBox>("cInteres", &d)->lineEdit(), QStringLiteral("Demo"));
        type(find<QComboBox>("cObtencion", &d)->lineEdit(), QString::fromUtf8("Teléfono"));
        type(find<QComboBox>("cReferencia", &d)->lineEdit(), QStringLiteral("Radio"));
        type("cNotas", QStringLiteral("uno"), &d);
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Indique el teléfono con clave LADA"));
        tap("cmdOk", &d);
        EXPECT_TRUE(d.isVisible());
        type("txtTelefono", QStringLiteral("7"), &d);
        tap("cmdOk", &d);
        return d.result();
    });
    tap("cmdNuevo", desk);
    // The state was never filled in, yet "<No aplica>" is expected along with España. The comments
    // column joins three fields, origin, reference and notes, with CRLF between them; the space
    // after "uno" is part of the exact match.
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_Nombre, uf_Telefono, uf_Pais, uf_Estado, "
                                                              "uf_iejecutivo, uf_tipo, uf_status, uf_redirect, "
                                                              "uf_Comentarios FROM ut_icontact")),
              QStringList{QString::fromUtf8("Ana Ruiz|9611234567|España|<No aplica>|2|1|0|URL_Directo|Obtenido: "
                                            "Teléfono\r\nReferencia: Radio\r\nuno ")});
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_Interes FROM ut_InteresContacto")),
              QStringList{QStringLiteral("Demo")});

    // The new prospect is listed: a dark green mark, then "Descartado" with
    // its motive, after which it leaves the list of received prospects.
    auto* prospects = find<QTreeView>("lvw", desk);
    ASSERT_TRUE(prospects);
    ASSERT_EQ(prospects->model()->rowCount(), 1);
    EXPECT_EQ(prospects->model()->index(0, 0).data().toString(), QStringLiteral("Contacto"));
    tapRow(prospects, 0);
    tap("bColor_2", desk);
    const qint64 ana = count(QStringLiteral("SELECT Sys_PK FROM ut_icontact WHERE uf_Nombre = 'Ana Ruiz'"));
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_color FROM ut_icontact WHERE Sys_PK = ?"), {ana}),
              QStringList{"2"});
    // The button stores the number 2, while the list shows it as a text colour, read through the
    // foreground role.
    EXPECT_EQ(prospects->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x40, 0));
    auto* change = find<QComboBox>("Combo1", desk);
    ASSERT_TRUE(change);
    ASSERT_TRUE(change->isEnabled());
    // The Down key below moves one entry on from index 0, so "Descartado" has to sit at index 1
    // for the test to discard the prospect.
    ASSERT_EQ(change->itemText(1), QStringLiteral("Descartado"));
    // The key press itself raises the question for the motive, so the answer must be queued before
    // it.
    messages.expectInput(QStringLiteral("No contesta"), QStringLiteral("Motivo del cambio de estado:"));
    change->setFocus();
    QTest::keyClick(change, Qt::Key_Down);
    settle();
    // Status 1 and the typed motive are new; the final 2 is the colour set earlier, which the
    // change of state must leave alone.
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_Status, uf_NotaStatus, uf_color FROM "
                                                              "ut_icontact WHERE Sys_PK = ?"),
                                         {ana}),
              QStringList{"1|No contesta|2"});
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_Mensaje, uf_Usuario FROM xt_biticontact "
                                                              "WHERE uf_Iicontact = ?"),
                                         {ana}),
              QStringList{">> Descartado: No contesta|admin"});
    EXPECT_EQ(prospects->model()->rowCount(), 0) << "a discarded prospect leaves the received ones";
    EXPECT_EQ(change->currentIndex(), 0);

    // The projects' tools: warm ones not green, to Luis García.
    tap("lblItem_1", desk);
    // No project row has been tapped yet, so the edit button is expected to answer with a message
    // and no dialog.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar un elemento de la lista"));
    tap("cmdEditarProyecto", desk);
    dialogs.expectDialog(QStringLiteral("dlgTools"), [this](QDialog& d) {
        choose(find<QComboBox>("cmdColor", &d), QStringLiteral("Verde"));
        tap("Check1", &d);
        choose(find<QComboBox>("cmdEstado", &d), QStringLiteral("Tibios"));
        // The first attempt has its filters set but no receiving agent, and must end in this
        // message; the destination is chosen only afterwards.
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("Debe seleccionar el ejecutivo que recibirá los proyectos"));
        tap("cmdCambiar", &d);
        choose(find<QComboBox>("cmdDestino", &d), QString::fromUtf8("Luis García"));
        snap(QStringLiteral("herramientas"));
        // One tap on cmdCambiar uses both answers, the confirmation and then the notice of
        // completion. The dialog stays open after that, which is why cmdCerrar is tapped
        // separately.
        messages.expectMessage(ui::Answer::Yes, QString::fromUtf8("¿Seguro desea ejecutar este proceso (es irreversible)?"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proceso completado."));
        tap("cmdCambiar", &d);
        tap("cmdCerrar", &d);
        return d.result();
    });
    tap("cmdHerramientas", desk);
    // PA is warm with a NULL colour and moves to agent 3. PB is warm but has colour 2, and PC has
    // status 2, so both stay with agent 2. PA also guards the NULL case: a bare SQL "UF_Color <>
    // 2" is not true for NULL and would skip it.
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT Codigo, IEjecutivo FROM Proyecto WHERE Codigo IN "
                                                              "('PA', 'PB', 'PC') ORDER BY Codigo")),
              (QStringList{"PA|3", "PB|2", "PC|2"}));

    tap("cmdCerrar", desk);
    settle();
    // A dialog that never opened would leave the checks in its handler unrun without failing; this
    // catches that.
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
