// A salesman keeps his sales projects in the back office: a new contact
// with him as executive, a project for her and a company of the sample
// picked from their lists, saved with its courtesy call; opened again from
// the projects' list, its next call is scheduled, which closes the calls
// before it.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/testing/ScriptedDialogs.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FKSelector.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

// Carries one sale from a new contact to a scheduled call. The contact is saved first, because the
// project's pick list must find her, and her key then leads to the project and the project's key
// to its calls. The project editor opens twice from the same list dialog: once to save, once to
// schedule. The scripts are nested the way the dialogs are, each queued before the tap that opens
// it. The closing queries check the stored project, the closed courtesy call and the open call for
// the next day.
class ProjectsDayTest : public BackofficeSystemTest
{
protected:
    // A selector's pick list opened by touch, searched and its first row
    // touched.
    void pick(QDialog& d, const char* selector, const QString& search, const QString& expectedRow)
    {
        auto* field = find<widgets::eFKSelector>(selector, &d);
        ASSERT_TRUE(field);
        // The texts are captured by value, so the callback does not depend on the references
        // passed to pick().
        dialogs.expectDialog(QStringLiteral("dlgSeleccion"), [this, search, expectedRow](QDialog& list) {
            type("txtBuscar", search, &list);
            auto* rows = find<QTableView>("lstFilas", &list);
            EXPECT_GE(rows->model()->rowCount(), 1);
            // The first row is compared before it is touched, so a search that lists someone else
            // first is reported here and not only by the saved project.
            EXPECT_EQ(rows->model()->index(0, 0).data().toString(), expectedRow);
            tapRow(rows, 0);
            return list.result();
        });
        // The selector's name button opens the list, so the script above must be queued by now.
        tap(field->nameButton());
    }
};

TEST_F(ProjectsDayTest, ANewProjectIsSavedWithItsCourtesyCallAndItsNextCallIsScheduled)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);

    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        typeField(d, "ctrlApellido1", QStringLiteral("Ortiz"));
        typeField(d, "ctrlNombre", QStringLiteral("Carla"));
        typeField(d, "ctrlTel_Trabajo", QStringLiteral("33 2222 1111"));
        chooseOption(d, "ctrlICategoria", QStringLiteral("Clientes"));
        auto* city = find<widgets::eCtrCiudad>("ctrlICiudad", &d);
        EXPECT_TRUE(city);
        // The callback returns a value, which rules out ASSERT, so the pointer is tested again
        // before use.
        if (city)
            choose(city->list(), QStringLiteral("Guadalajara, Jalisco, México"));
        // The project editor below is given no executive, yet the project and its next call are
        // both expected with IEjecutivo = 1.
        chooseOption(d, "ctrlIEjecutivo", QStringLiteral("Juan Pérez"));
        tap("cmdOk", &d);
        return d.result();
    });
    tap("mnuNuevaPersona", window);
    // MAX takes the newest person if the surname occurs more than once.
    const qint64 carla = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Persona WHERE Apellido1 = 'Ortiz'"));
    ASSERT_GT(carla, 0);

    // Worked out once, so the typed date, the label and the final query agree even if midnight
    // passes during the test.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& browser) {
        // A new project: the contact and the company picked from their lists.
        dialogs.expectDialog(QStringLiteral("dlgEdit"), [&](QDialog& d) {
            EXPECT_EQ(find<QLabel>("lblStatus", &d)->text(), "Creado");
            // A project that has not been saved yet cannot have a call scheduled.
            EXPECT_FALSE(find<QWidget>("cmdAgendar", &d)->isEnabled());
            // Lower case finds the capitalised name. The expected text ends in a space, as the
            // list shows it, and the reopened editor is compared with the same text.
            pick(d, "selectorContacto", QStringLiteral("ortiz"), QStringLiteral("Carla Ortiz "));
            pick(d, "selectorEmpresa", QStringLiteral("Centro"), QStringLiteral("Comercial del Centro"));
            choose(find<QComboBox>("cbObjetivo", &d), QStringLiteral("Solución implantada con nuestra asesoría"));
            type("txDescripcion", QStringLiteral("Punto de venta para dos cajas"), &d);
            snap(QStringLiteral("proyecto-nuevo"));
            tap("saveProyect", &d);
            // Saving closes the editor by itself, so no other button is tapped.
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        tap("cmdAgregar", &browser);

        // Opened again from the list: the next call scheduled.
        dialogs.expectDialog(QStringLiteral("dlgEdit"), [&](QDialog& d) {
            EXPECT_EQ(find<QLabel>("lblStatus", &d)->text(), "Creado");
            EXPECT_EQ(find<widgets::eFKSelector>("selectorContacto", &d)->Text(), "Carla Ortiz ");
            // Shows no activity until one is scheduled, which makes the text checked below the
            // work of this visit.
            EXPECT_EQ(find<QLabel>("lblActividad", &d)->text(), "");
            dialogs.expectDialog(QStringLiteral("dlgAct"), [&](QDialog& act) {
                messages.expectMessage(ui::Answer::Ok, QStringLiteral("Elija la hora"));
                typeDate(find<widgets::eDateField>("ctrFechaProx", &act)->editor(), tomorrow);
                // No hour has been chosen at this tap, so the message appears and the dialog stays
                // open for the next steps.
                tap("cmdOk", &act);
                chooseOption(act, "ctrHora", QStringLiteral("10:00"));
                chooseOption(act, "ctrAsunto", QStringLiteral("Hacer presentación"));
                snap(QStringLiteral("proyecto-llamada"));
                // With date, hour and subject given, the same button now closes the dialog.
                tap("cmdOk", &act);
                EXPECT_FALSE(act.isVisible());
                return act.result();
            });
            tap("cmdAgendar", &d);
            // Subject on the first line, day and hour on the second: a call for 5 March 2030 would
            // end in "05/03/2030 10:00".
            EXPECT_EQ(find<QLabel>("lblActividad", &d)->text(),
                      "Hacer presentación\n" + tomorrow.toString("dd/MM/yyyy") + " 10:00");
            // The editor is closed without saveProyect, so the scheduled call must be stored
            // without saving the project again.
            tap("cmdClose", &d);
            return d.result();
        });
        tap("cmdEditar", &browser);
        // Both visits to the editor happen while the list dialog is open, so it is closed last.
        tap("cmdCerrar", &browser);
        return browser.result();
    });
    tap("mnuProyectos", window);

    // Found through the contact's key, which also proves that the pick reached the saved project.
    const qint64 project = count(QStringLiteral("SELECT MAX(Sys_PK) FROM Proyecto WHERE IContacto = ?"), {carla});
    ASSERT_GT(project, 0);
    // Adjacent literals are joined into one query, so the space that ends "Punto de venta "
    // belongs to the description compared.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Proyecto WHERE Sys_PK = ? AND UF_Status1 = 7 AND IMeta = 26 "
                                    "AND IOrganizacion = 101 AND IEjecutivo = 1 AND Descripcion = 'Punto de venta "
                                    "para dos cajas'"),
                     {project})
                  .toInt(),
              1);
    // The courtesy call is closed by the call scheduled after it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Actividad WHERE IProyecto = ? AND ITpActividad = 4 AND "
                                   "Asunto = 'Llamada de cortesía.' AND Hecho = 1"),
                    {project}),
              1);
    // The hour is stored with the day in FInicio, so both are bound as one value, tomorrow at
    // 10:00. Hecho = 0 keeps this call open while the one before it is done.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Actividad WHERE IProyecto = ? AND ITpActividad = 1 AND "
                                   "Asunto = 'Hacer presentación' AND Hecho = 0 AND IEjecutivo = 1 AND FInicio = ?"),
                    {project, QDateTime(tomorrow, QTime(10, 0))}),
              1);
    EXPECT_TRUE(dialogs.allConsumed());
    // Fails if the request for an hour never appeared, and then prints the messages that did.
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
