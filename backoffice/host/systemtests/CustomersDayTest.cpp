// A manager keeps the restaurant's customers in the back office: a new
// person is refused until the surname is given, then stored with the key
// that finds her by how the name sounds; she is found by a misspelling and
// edited; a new organisation is stored as typed and found by its name.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/testing/ScriptedDialogs.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTableView>

namespace {

using system_tests::BackofficeSystemTest;

// Adds steps on top of the back office fixture. Dialogs are scripted: the handler that answers a
// dialog is registered before the tap that opens it, and the checks after that tap rely on the
// dialog having been answered by then.
class CustomersDayTest : public BackofficeSystemTest
{
protected:
    // Returns void because ASSERT_TRUE leaves a function with a bare return. It ends only this
    // helper: the calling handler goes on without a city, and the count of stored rows then fails.
    void chooseCity(QDialog& d, const QString& text)
    {
        auto* f = find<widgets::eCtrCiudad>("ctrlICiudad", &d);
        ASSERT_TRUE(f);
        choose(f->list(), text);
    }
    // Joins the first two columns of each row with a bar, such as "Persona|Vázquez  Ana", so that
    // a whole result is compared at once, order and number of rows included. A null list gives no
    // rows.
    QStringList found(QTableView* list)
    {
        QStringList rows;
        for (int row = 0; list && row < list->model()->rowCount(); ++row)
            rows << list->model()->index(row, 0).data().toString() + QLatin1Char('|')
                        + list->model()->index(row, 1).data().toString();
        return rows;
    }
    // The search from the menu: the text typed and searched, the first row
    // taken, which opens in its editor (`editor` answers it).
    void searchAndOpen(QWidget* window, const QString& text, const QStringList& expected, const QString& editor,
                       ScriptedDialogs::Handler answer)
    {
        // Both handlers are in place before the tap at the end, because that single tap leads
        // through the search and on into the editor. A wrong result is reported with EXPECT_EQ,
        // which lets the handler go on and close the dialog; an ASSERT could not be used in a
        // lambda that returns a value.
        dialogs.expectDialog(QStringLiteral("dlgBuscar"), [this, text, expected](QDialog& d) {
            type("Text1", text, &d);
            tap("Command1", &d);
            auto* list = find<QTableView>("Lvw", &d);
            EXPECT_EQ(found(list), expected);
            tapRow(list, 0);
            tap("Command2", &d);
            return d.result();
        });
        dialogs.expectDialog(editor, std::move(answer));
        tap("mnuBuscarCliente", window);
    }
};

// The steps build on each other: the organisation searched for at the end is the one stored a step
// earlier, whereas Ana comes with the sample data.
TEST_F(CustomersDayTest, APersonAndAnOrganisationAreStoredFoundByHowTheySoundAndEdited)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);

    // The handler presses cmdOk three times: without a surname, without a category, and complete.
    // Each refusal is announced to the message script just before the tap that causes it.
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el primer apellido"));
        tap("cmdOk", &d);
        // The blanks around the surname are part of the test: the query after the dialog looks for
        // 'López' without them.
        typeField(d, "ctrlApellido1", QStringLiteral("  López "));
        typeField(d, "ctrlApellido2", QStringLiteral("Ruiz"));
        typeField(d, "ctrlNombre", QStringLiteral("Luis"));
        typeField(d, "ctrlTel_Trabajo", QStringLiteral("33 1234 5678"));
        // The city is missing at this point too, but only the category is asked for.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar una categoría."));
        tap("cmdOk", &d);
        chooseOption(d, "ctrlICategoria", QStringLiteral("Clientes"));
        chooseCity(d, QStringLiteral("Guadalajara, Jalisco, México"));
        snap(QStringLiteral("persona-nueva"));
        tap("cmdOk", &d);
        // The third tap has to close the dialog by itself; a further refusal would leave it open.
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    tap("mnuNuevaPersona", window);
    // One count checks the whole row, so 1 means a single person with all these values. The sound
    // key runs through both surnames and the name: López gives lope0, Ruiz rui0, Luis lui0. The
    // captions chosen in the lists are stored as keys, here 101 for both category and city.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Persona WHERE Apellido1 = 'López' AND AutoID = "
                                    "'lope0rui0lui0' AND ICategoria = 101 AND ICiudad = 101 AND Tel_Trabajo = "
                                    "'33 1234 5678'"))
                  .toInt(),
              1);

    // Ana Vázquez of the sample, found by a misspelling, gets a home phone.
    searchAndOpen(window, QStringLiteral("Vasques"), {QStringLiteral("Persona|Vázquez  Ana")},
                  QStringLiteral("dlgPersona"), [&](QDialog& d) {
                      // Makes sure that the editor holds the person found before anything is
                      // changed in it.
                      EXPECT_EQ(find<widgets::eTextField>("ctrlApellido1", &d)->Value(), QStringLiteral("Vázquez"));
                      typeField(d, "ctrlTel_Casa", QStringLiteral("33 3333 4444"));
                      tap("cmdOk", &d);
                      return d.result();
                  });
    // Read back by Ana's own key, so a phone stored with another person would not pass.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tel_Casa FROM Persona WHERE Sys_PK = 101")).toString(), "33 3333 4444");

    dialogs.expectDialog(QStringLiteral("dlgOrganizacion"), [&](QDialog& d) {
        // Unlike the person's surname, this name is expected to keep its blanks, in the table and
        // when the editor opens again.
        typeField(d, "ctrlNombre", QStringLiteral(" Acme "));
        typeField(d, "ctrlTel1", QStringLiteral("33 5555 0000"));
        chooseOption(d, "ctrlICategoria", QStringLiteral("Proveedores"));
        chooseCity(d, QStringLiteral("Guadalajara, Jalisco, México"));
        tap("cmdOk", &d);
        return d.result();
    });
    tap("mnuNuevaOrganizacion", window);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Organizacion WHERE Nombre = ' Acme ' AND ICategoria = 102"))
                  .toInt(),
              1);

    // Found by its name and closed unchanged.
    searchAndOpen(window, QStringLiteral("acme"), {QStringLiteral("Organización| Acme  / ")},
                  QStringLiteral("dlgOrganizacion"), [&](QDialog& d) {
                      EXPECT_EQ(find<widgets::eTextField>("ctrlNombre", &d)->Value(), QStringLiteral(" Acme "));
                      tap("cmdCancel", &d);
                      return d.result();
                  });
    // A dialog or message still waiting here means that a step never came up, even if every check
    // before it passed.
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// The manager defines how a person works for a company, relates Ana
// Vázquez of the sample to Comercial del Centro that way, sees the
// relation listed and takes it back.
TEST_F(CustomersDayTest, APersonIsRelatedToAnOrganisationUnderANewTypeAndTheRelationIsTakenBack)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);

    // This handler runs first, but its first tap opens dlgPTR, which the next handler answers.
    // Both must therefore be registered before the menu entry is tapped.
    dialogs.expectDialog(QStringLiteral("dlgTR"), [&](QDialog& d) {
        // Comes back once dlgPTR has been answered, so the list can be checked for the new type
        // straight away. Rows count from 0: row 1 is the second.
        tap("KewlButtons1", &d);
        // After the sample's "Colaborador de una organización".
        EXPECT_EQ(rowOf(find<QListWidget>("List1", &d), QStringLiteral("Empleado de")), 1);
        snap(QStringLiteral("tipos-relaciones"));
        tap("KewlButtons4", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgPTR"), [&](QDialog& d) {
        type("txtDescripcion", QStringLiteral("Empleado de"), &d);
        type("txtRol", QStringLiteral("Empleado"), &d);
        tap("cmdAdd", &d);
        // One role is not enough: with only "Empleado" added, the type is refused until the
        // organisations have a role as well.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe definir al menos un rol para las organizaciones"));
        tap("cmdAceptar", &d);
        // The test picks no side between the two roles, yet the query below expects "Empleado"
        // with the persons and this one with the organisations.
        type("txtRol", QStringLiteral("Empleador"), &d);
        tap("cmdAdd", &d);
        snap(QStringLiteral("tipo-relacion"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tap("mnuTiposRelaciones", window);
    // The role table is joined twice, once for each side, so the count is 1 only if both roles
    // hang on the same type. A role stored twice would raise it to 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TpRelacion t INNER JOIN MDRol p ON p.ITpRelacion = t.Sys_PK "
                                    "AND p.Nombre = 'Empleado' AND p.bPersonas <> 0 INNER JOIN MDRol o ON "
                                    "o.ITpRelacion = t.Sys_PK AND o.Nombre = 'Empleador' AND o.bOrganizaciones <> 0 "
                                    "WHERE t.Descripcion = 'Empleado de' AND t.MTipo = 1"))
                  .toInt(),
              1);

    // No row is tapped in this search: Command2 right after it goes on with Ana, as the title of
    // the next dialog confirms.
    dialogs.expectDialog(QStringLiteral("dlgBuscar"), [&](QDialog& d) {
        type("Text1", QStringLiteral("Vasques"), &d);
        tap("Command1", &d);
        tap("Command2", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgRel"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Relaciones de Ana Vázquez "));
        auto* list = find<QListWidget>("List1", &d);
        EXPECT_EQ(list->count(), 0);
        // Opens dlgPRelacion, answered by the handler registered after this one. The stored row is
        // checked here, inside the dialog, because it is gone by the end of the test.
        tap("cmdAgregar", &d);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R_P2O WHERE IPersona = 101 AND IOrganizacion = 101 AND "
                                        "Notas = 'Compras' AND Vigente <> 0"))
                      .toInt(),
                  1);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(rowOf(list, QStringLiteral("Comercial del Centro. | Compras | Empleado de: Empleado <->  [Empleador]")),
                  0);
        snap(QStringLiteral("relaciones-ana"));
        // The row has to be selected before cmdQuitar, and the answer to its question has to be
        // waiting before that tap.
        tapRow(list, 0);
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea quitar esta relación?"));
        tap("cmdQuitar", &d);
        EXPECT_EQ(list->count(), 0);
        tap("cmdCerrar", &d);
        return d.result();
    });
    dialogs.expectDialog(QStringLiteral("dlgPRelacion"), [&](QDialog& d) {
        // The name ends in a blank, as in the title of dlgRel, so two blanks stand before "con:".
        EXPECT_EQ(find<QLabel>("lblLeft", &d)->text(), QStringLiteral("Relacionar a Ana Vázquez  con:"));
        chooseOption(d, "cOtro", QStringLiteral("Comercial del Centro"));
        chooseOption(d, "cTipo", QStringLiteral("Empleado de"));
        // Nobody chose this role: it has to follow from the type picked just before.
        EXPECT_EQ(find<widgets::eOptionLstField>("cRol2", &d)->List()->currentText(), QStringLiteral("Empleador"));
        type("txtNotas", QStringLiteral("Compras"), &d);
        snap(QStringLiteral("relacion-nueva"));
        tap("KewlButtons1", &d);
        return d.result();
    });
    tap("mnuRelaciones", window);
    // Counts the whole table without a condition on Vigente, so taking a relation back must delete
    // its row, not just mark it as ended.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM R_P2O")).toInt(), 0);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
