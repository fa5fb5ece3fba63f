// The relation types, the relations of a party and the executives' sync,
// driven through the facade and the real dialogs' widgets on a small CRM:
// person 12 "Ana López Ruiz", person 13 "Luis Pérez Gil", organisations 30
// "Acme" and 31 "Beta"; type 1 "Empleado de" (persons with organisations:
// "Empleado" for persons, "Empleador" for organisations), type 2 "Colega de"
// (persons with persons: "Jefe", "Par"), type 3 "Hermano de" (persons with
// persons: "Hermano" only) and type 4 "Conocido" (any with any: "Contacto"
// for both).
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/tests/DialogSteps.h"
#include "crm/clientdesk/PartyEditor.h"
#include "crm/clientdesk/RelationDialogs.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/FieldControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using clientdesk::Clientdesk;
using clientdesk_tests::pick;
using clientdesk_tests::tap;
using clientdesk::dlgPRelacion;
using clientdesk::dlgPTR;
using clientdesk::dlgRel;
using clientdesk::dlgTR;

// The tests queue what should happen before they cause it: a handler for a named dialog runs when
// that dialog opens, and messages are answered in the order they were expected. A handler may
// queue another for a dialog opened from within it, so nested dialogs become nested lambdas.
// `allConsumed()` at the end shows that nothing expected failed to appear.
class RelationDialogsDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        rows("Persona", {"Sys_PK", "Sys_GUID", "Nombre", "Apellido1", "Apellido2", "AutoID"},
             {{12, "PE12", "Ana", QStringLiteral("López"), "Ruiz", "lope0rui0ana"},
              {13, "PE13", "Luis", QStringLiteral("Pérez"), "Gil", "pere0jillui0"}});
        rows("Organizacion", {"Sys_PK", "Sys_GUID", "Nombre"}, {{30, "OR30", "Acme"}, {31, "OR31", "Beta"}});
        // `MTipo` is the kind of pair a type joins: 0 persons with persons, 1 persons with
        // organisations, 3 any with any. Kind 2, organisations with organisations, has no type
        // here.
        rows("TpRelacion", {"Sys_PK", "Sys_GUID", "Descripcion", "MTipo"},
             {{1, "T1", "Empleado de", 1}, {2, "T2", "Colega de", 0}, {3, "T3", "Hermano de", 0},
              {4, "T4", "Conocido", 3}});
        // The two flags say to which side a role may be given; role 6 carries both. Type 3 has a
        // single role and type 2 has two, a difference the check for equal roles depends on
        // further down.
        rows("MDRol", {"Sys_PK", "Sys_GUID", "Nombre", "bPersonas", "bOrganizaciones", "ITpRelacion"},
             {{1, "R1", "Empleado", 1, 0, 1}, {2, "R2", "Empleador", 0, 1, 1}, {3, "R3", "Jefe", 1, 0, 2},
              {4, "R4", "Par", 1, 0, 2}, {5, "R5", "Hermano", 1, 0, 3}, {6, "R6", "Contacto", 1, 1, 4}});
        root.setADOCnn(&cnn());
        facade.setDataObjects(&root);
        facade.Init();
        clientdesk::registerDialogs();
    }

    // A failed ASSERT leaves this helper and not its caller, so the table name goes into the
    // message to tell which insert went wrong.
    void rows(const char* table, const QStringList& columns, const QList<QVariantList>& values)
    {
        ASSERT_TRUE(cnn().InsertRows(QLatin1String(table), columns, values))
            << table << ": " << cnn().lastErrorText().toStdString();
    }
    // Sends real key events, so the box reacts as it does to a person typing, which setting its
    // text would not do in full.
    static void typeIn(QLineEdit* box, const QString& text)
    {
        ASSERT_NE(box, nullptr);
        box->clear();
        QTest::keyClicks(box, text);
    }
    static QStringList options(const widgets::eOptionLstField* field)
    {
        QStringList out;
        for (int row = 0; row < field->List()->count(); ++row)
            out << field->List()->itemText(row);
        return out;
    }
    static QStringList lines(const QListWidget* list)
    {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out << list->item(row)->text();
        return out;
    }
    // Matches by the beginning, because relation lines go on with notes and roles. The first match
    // wins; without one the test fails but runs on with the selection unchanged.
    static void select(QListWidget* list, const QString& startsWith)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(startsWith)) {
                list->setCurrentRow(row);
                return;
            }
        ADD_FAILURE() << "no line " << startsWith.toStdString();
    }
    // Gives one string per row with the columns joined by "|" and Null shown as "<NULL>".
    QStringList table(const QString& sql) { return testing_support::queryRows(cnn(), sql); }
    int count(const char* table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
    // A relation stored as the dialog stores it.
    void relate(const char* table, const QStringList& columns, const QVariantList& values)
    {
        // The fixed columns and their values are put in front in the same order, so the caller's
        // lists need only match each other. 0 and 1 are the `Caduca` and `Vigente` the dialog
        // writes for a new relation.
        rows(table, QStringList{"Sys_GUID", "Caduca", "Vigente"} + columns,
             {QVariantList{QUuid::createUuid().toString(QUuid::Id128), 0, 1} + values});
    }

    // Declared before the facade, which holds its address, and therefore destroyed after it.
    clientbase::Clientbase root;
    Clientdesk facade;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

// --- relation types ---------------------------------------------------------------

TEST_F(RelationDialogsDbTest, ANewTypeNeedsItsDescriptionAndARoleOnEachSideAndIsStoredWithItsRoles)
{
    // This handler plays the whole session in the list of types; the one for the properties dialog
    // is queued inside it, just before the button that opens that dialog.
    dialogs.expectDialog(QStringLiteral("dlgTR"), [&](QDialog& d) {
        auto& list = static_cast<dlgTR&>(d);
        EXPECT_EQ(d.windowTitle(), "Tipos de relaciones");
        EXPECT_EQ(list.Combo1()->currentText(), "Personas con organizaciones");
        // The list shows the types of exactly the chosen kind: "Conocido", which joins any with
        // any, is not listed here but under index 3 alone.
        EXPECT_EQ(lines(list.List1()), QStringList{"Empleado de"});
        list.Combo1()->setCurrentIndex(3);
        EXPECT_EQ(lines(list.List1()), QStringList{"Conocido"});
        // The new type takes its kind from this choice, so going back to index 1 is what makes
        // both role pages appear and `MTipo` come out as 1.
        list.Combo1()->setCurrentIndex(1);
        dialogs.expectDialog(QStringLiteral("dlgPTR"), [&](QDialog& t) {
            auto& type = static_cast<dlgPTR&>(t);
            EXPECT_EQ(t.windowTitle(), QStringLiteral("Propiedades de tipo de relación"));
            EXPECT_TRUE(type.sTab()->isTabVisible(0));
            EXPECT_TRUE(type.sTab()->isTabVisible(1));
            // The description first, before any list is looked at.
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique una descripción"));
            tap(t, "cmdAceptar");
            typeIn(type.txtDescripcion(), QStringLiteral("Supervisor de"));
            typeIn(type.txtRol(), QStringLiteral("Empleado"));
            // Return in the role box adds the role as `cmdAdd` does and empties the box; it does
            // not accept the dialog.
            QTest::keyClick(type.txtRol(), Qt::Key_Return);
            EXPECT_EQ(lines(type.List1()), QStringList{"Empleado"});
            EXPECT_EQ(type.txtRol()->text(), "");
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe definir al menos un rol para las "
                                                                  "organizaciones involucradas en las relaciones de "
                                                                  "este tipo."));
            tap(t, "cmdAceptar");
            // The refusal also turns to the page that still needs a role.
            EXPECT_EQ(type.sTab()->currentIndex(), 1);
            EXPECT_TRUE(t.isVisible());
            // Both pages share one role box, and a new role goes to the page on show; the
            // duplicate below must be tried against the persons' list.
            type.sTab()->setCurrentIndex(0);
            // The same name in other letters and blanks, and a blank one.
            typeIn(type.txtRol(), QStringLiteral(" empleado "));
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("El elemento ya está en la lista"));
            tap(t, "cmdAdd");
            // " empleado " equals "Empleado" once case and outer blanks are ignored. The refused
            // text stays in the box to be corrected, whereas a blank one is cleared.
            EXPECT_EQ(type.txtRol()->text(), " empleado ");
            typeIn(type.txtRol(), QStringLiteral("   "));
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba el nombre del ROL"));
            tap(t, "cmdAdd");
            EXPECT_EQ(type.txtRol()->text(), "");
            EXPECT_EQ(lines(type.List1()), QStringList{"Empleado"});
            // A role added and removed again is never written.
            typeIn(type.txtRol(), QStringLiteral("Temporal"));
            tap(t, "cmdAdd");
            select(type.List1(), QStringLiteral("Temporal"));
            messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea eliminar este rol?"));
            tap(t, "cmdDel");
            // From here the role box feeds the organisations' list, so "Empleador" is stored with
            // the other flag set.
            type.sTab()->setCurrentIndex(1);
            typeIn(type.txtRol(), QStringLiteral("Empleador"));
            tap(t, "cmdAdd");
            // The description as typed.
            typeIn(type.txtDescripcion(), QStringLiteral("Supervisor d'O "));
            // The apostrophe and the trailing blank must reach the row unchanged, which shows that
            // the text is neither trimmed nor able to break the statement.
            tap(t, "cmdAceptar");
            EXPECT_FALSE(t.isVisible());
            return t.result();
        });
        tap(d, "KewlButtons1");
        // The list is read again when the properties dialog closes, so the new type shows without
        // reopening.
        EXPECT_EQ(lines(list.List1()), (QStringList{"Empleado de", "Supervisor d'O "}));
        tap(d, "KewlButtons4");
        return d.result();
    });
    facade.EditTRelaciones();
    EXPECT_TRUE(dialogs.allConsumed());
    // Passes the description as a parameter, because its apostrophe would end a quoted literal.
    const QString key = scalar(QStringLiteral("SELECT Sys_PK FROM TpRelacion WHERE Descripcion = ?"),
                               {QStringLiteral("Supervisor d'O ")})
                            .toString();
    EXPECT_EQ(table(QStringLiteral("SELECT Descripcion, MTipo FROM TpRelacion WHERE Sys_PK = ") + key),
              QStringList{"Supervisor d'O |1"});
    // Adding 0 turns the flag columns into plain numbers, so they read as 1 and 0 in the row text.
    EXPECT_EQ(table(QStringLiteral("SELECT Nombre, bPersonas + 0, bOrganizaciones + 0 FROM MDRol WHERE ITpRelacion = ")
                    + key + QStringLiteral(" ORDER BY Nombre")),
              (QStringList{"Empleado|1|0", "Empleador|0|1"}));
    // The 6 roles from the set-up and the 2 just accepted; "Temporal" left no row.
    EXPECT_EQ(count("MDRol"), 8);

    // Kind 0 offers the persons' roles alone; kind 2 the organisations'.
    for (const auto& [kind, shown] : {std::pair{0, 0}, std::pair{2, 1}}) {
        // `kind = kind` copies the values into the lambda, since a structured binding cannot be
        // captured by name before C++20.
        dialogs.expectDialog(QStringLiteral("dlgPTR"), [&, kind = kind, shown = shown](QDialog& t) {
            auto& type = static_cast<dlgPTR&>(t);
            EXPECT_EQ(type.sTab()->isTabVisible(0), shown == 0) << kind;
            EXPECT_EQ(type.sTab()->isTabVisible(1), shown == 1) << kind;
            EXPECT_EQ(type.sTab()->currentIndex(), shown) << kind;
            EXPECT_EQ(type.sTab()->tabText(shown), shown == 0 ? QStringLiteral("Roles para personas")
                                                              : QStringLiteral("Roles para organizaciones"));
            typeIn(type.txtDescripcion(), QStringLiteral("Sin rol"));
            // The expected text is just a part of the message, enough to tell the two sides apart.
            messages.expectMessage(ui::Answer::Ok, shown == 0 ? QStringLiteral("para las personas")
                                                              : QStringLiteral("para las organizaciones"));
            tap(t, "cmdAceptar");
            // Cancelling after a role was added writes nothing.
            typeIn(type.txtRol(), QStringLiteral("Algo"));
            tap(t, "cmdAdd");
            tap(t, "cmdCancelar");
            return t.result();
        });
        // A cancelled dialog gives 0 in place of the new type's key.
        EXPECT_EQ(facade.AddTRelacion(kind), 0);
    }
    // The 4 types from the set-up and the one accepted in the first half; neither cancelled dialog
    // added any.
    EXPECT_EQ(count("TpRelacion"), 5);
    EXPECT_EQ(count("MDRol"), 8);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// A type and its roles are stored together or not at all, and a failed attempt must leave the
// dialog usable for another try.
TEST_F(RelationDialogsDbTest, ARoleThatCannotBeStoredKeepsNothingAndTheDialogOpen)
{
    dialogs.expectDialog(QStringLiteral("dlgPTR"), [&](QDialog& t) {
        auto& type = static_cast<dlgPTR&>(t);
        typeIn(type.txtDescripcion(), QStringLiteral("Socio de"));
        typeIn(type.txtRol(), QStringLiteral("Socio"));
        tap(t, "cmdAdd");
        // The dialog's list accepts a name of 51 characters, but the database does not, so the
        // failure comes during saving, when the type and the role "Socio" are already part of the
        // same attempt.
        typeIn(type.txtRol(), QString(51, QLatin1Char('x')));
        tap(t, "cmdAdd");
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Erro \r\n"));
        tap(t, "cmdAceptar");
        EXPECT_TRUE(t.isVisible());
        // Both counts are those of the set-up: the type and the good role were undone along with
        // the bad one.
        EXPECT_EQ(count("TpRelacion"), 4);
        EXPECT_EQ(count("MDRol"), 6);
        // Mended, the same dialog stores the type once with its one role.
        select(type.List1(), QStringLiteral("xxx"));
        messages.expectMessage(ui::Answer::Yes);
        tap(t, "cmdDel");
        tap(t, "cmdAceptar");
        EXPECT_FALSE(t.isVisible());
        return t.result();
    });
    // On success the call returns the key of the new row, which is above the 4 the set-up
    // inserted.
    const qint32 key = facade.AddTRelacion(0);
    EXPECT_GT(key, 4);
    // Joined with its roles, one row in all: the failed attempt left no second type and no second
    // "Socio".
    EXPECT_EQ(table(QStringLiteral("SELECT t.Descripcion, t.MTipo, r.Nombre FROM TpRelacion t INNER JOIN MDRol r ON "
                                   "r.ITpRelacion = t.Sys_PK WHERE t.Sys_PK > 4")),
              QStringList{"Socio de|0|Socio"});
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(RelationDialogsDbTest, ATypeOrRoleInUseStaysAndAnUnusedTypeGoesWithItsRoles)
{
    // Puts type 1 and its roles 1 and 2 in use, which is what makes the deletions below fail.
    relate("R_P2O", {"IPersona", "IOrganizacion", "ITipo", "RolPersona", "RolOrganizacion"}, {12, 30, 1, 1, 2});

    dialogs.expectDialog(QStringLiteral("dlgTR"), [&](QDialog& d) {
        auto& list = static_cast<dlgTR&>(d);
        // With nothing selected, editing and deleting both end in the same message and open no
        // dialog.
        list.List1()->clearSelection();
        for (const char* button : {"KewlButtons2", "KewlButtons3"}) {
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista"));
            tap(d, button);
        }
        select(list.List1(), QStringLiteral("Empleado de"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Seguro desea eliminar este tipo de relación?"));
        tap(d, "KewlButtons3");
        // After Yes the deletion is tried and refused, so two messages follow from this one tap;
        // they must be queued in that order.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea eliminar este tipo de relación?"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo eliminar el tipo de relación porque "
                                                              "probablemente existen relaciones de su clase."));
        tap(d, "KewlButtons3");
        EXPECT_EQ(lines(list.List1()), QStringList{"Empleado de"});

        // Its roles in use stay; a new one comes, the renamed type keeps its key.
        dialogs.expectDialog(QStringLiteral("dlgPTR"), [&](QDialog& t) {
            auto& type = static_cast<dlgPTR&>(t);
            EXPECT_EQ(type.txtDescripcion()->text(), "Empleado de");
            EXPECT_EQ(lines(type.List1()), QStringList{"Empleado"});
            EXPECT_EQ(lines(type.List2()), QStringList{"Empleador"});
            // Removing "Empleado" from the list and adding it again makes one role to delete and
            // one to insert. The name is free in the list by then, so the check for duplicates
            // does not object.
            select(type.List1(), QStringLiteral("Empleado"));
            messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea eliminar este rol?"));
            tap(t, "cmdDel");
            typeIn(type.txtRol(), QStringLiteral("Empleado"));
            tap(t, "cmdAdd");
            typeIn(type.txtDescripcion(), QStringLiteral("Trabaja en"));
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("Algunos roles no se pudieron eliminar porque se "
                                                                  "encuentran en uso en relaciones existentes"));
            tap(t, "cmdAceptar");
            // A role that cannot be deleted is reported but does not undo the rest: the new name
            // and the added role are saved and the dialog closes, unlike after a failed insert.
            EXPECT_FALSE(t.isVisible());
            return t.result();
        });
        tap(d, "KewlButtons2");
        EXPECT_EQ(lines(list.List1()), QStringList{"Trabaja en"});
        tap(d, "KewlButtons4");
        return d.result();
    });
    facade.EditTRelaciones();
    EXPECT_EQ(table(QStringLiteral("SELECT Descripcion FROM TpRelacion WHERE Sys_PK = 1")), QStringList{"Trabaja en"});
    // In key order: the old "Empleado" that is in use, "Empleador", and the "Empleado" added in
    // its place.
    EXPECT_EQ(table(QStringLiteral("SELECT Nombre FROM MDRol WHERE ITpRelacion = 1 ORDER BY Sys_PK")),
              (QStringList{"Empleado", "Empleador", "Empleado"}));

    // The type and its roles go in one step, or not at all.
    EXPECT_FALSE(facade.DelTRelacion(1));
    // One of the three roles is not used by any relation and could have been deleted by itself;
    // that it is still there shows the roles come back when the type cannot go.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MDRol WHERE ITpRelacion = 1")).toInt(), 3);
    // Without the relation nothing refers to the type any more, and the same call succeeds.
    cnn().Execute(QStringLiteral("DELETE FROM R_P2O"));
    EXPECT_TRUE(facade.DelTRelacion(1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MDRol WHERE ITpRelacion = 1")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TpRelacion WHERE Sys_PK = 1")).toInt(), 0);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// --- relations -------------------------------------------------------------------------

TEST_F(RelationDialogsDbTest, APersonIsRelatedToAnOrganisationFromHerRelationsAndTheLineShowsIt)
{
    // Follows one relation from the person's list into the properties dialog and back, then
    // compares the line on show with the row behind it.
    dialogs.expectDialog(QStringLiteral("dlgRel"), [&](QDialog& d) {
        auto& rel = static_cast<dlgRel&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Relaciones de Ana López Ruiz"));
        // The dialog opens on the tab that shows both kinds together.
        EXPECT_EQ(rel.sTab()->currentIndex(), 2);
        EXPECT_EQ(rel.sTab()->tabText(2), "Todas");
        EXPECT_EQ(rel.List1()->count(), 0);
        dialogs.expectDialog(QStringLiteral("dlgPRelacion"), [&](QDialog& p) {
            auto& props = static_cast<dlgPRelacion&>(p);
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Propiedades de relación"));
            EXPECT_EQ(props.lblLeft()->text(), QStringLiteral("Relacionar a Ana López Ruiz con:"));
            EXPECT_EQ(props.cRol1()->Caption(), QStringLiteral("Rol de Ana López Ruiz:"));
            EXPECT_EQ(props.Combo1()->currentText(), QStringLiteral("Organización"));
            EXPECT_EQ(options(props.cOtro()), (QStringList{"Acme", "Beta"}));
            // The types on offer fit the chosen pair: kind 1 and the any-with-any kind, but not
            // the two types that join persons with persons.
            EXPECT_EQ(options(props.cTipo()), (QStringList{"Empleado de", "Conocido"}));
            // `pick` also emits `activated`, the signal a person's choice gives, and the caption
            // of the second role then follows the chosen party.
            pick(props.cOtro(), QStringLiteral("Acme"));
            EXPECT_EQ(props.cRol2()->Caption(), QStringLiteral("Rol de Acme:"));
            pick(props.cTipo(), QStringLiteral("Empleado de"));
            // Type 1 has one role for each side, so both are filled in without being asked for.
            EXPECT_EQ(props.cRol1()->List()->currentText(), "Empleado");
            EXPECT_EQ(props.cRol2()->List()->currentText(), "Empleador");
            typeIn(props.txtNotas(), QStringLiteral("Gerente"));
            tap(p, "KewlButtons1");
            EXPECT_FALSE(p.isVisible());
            return p.result();
        });
        tap(d, "cmdAgregar");
        // The line reads: other party, notes, type, the role of the party whose list this is, and
        // in brackets the role of the other.
        EXPECT_EQ(lines(rel.List1()), QStringList{QStringLiteral("Acme. | Gerente | Empleado de: Empleado <->  [Empleador]")});
        // Cancelling a second one changes nothing.
        dialogs.expectDialog(QStringLiteral("dlgPRelacion"), [&](QDialog& p) {
            tap(p, "KewlButtons2");
            return p.result();
        });
        tap(d, "cmdAgregar");
        EXPECT_EQ(rel.List1()->count(), 1);
        tap(d, "cmdCerrar");
        return d.result();
    });
    // The third argument becomes the window title as it is given.
    facade.EditRelaciones(clientdesk::cPersona, 12, QStringLiteral("Relaciones de Ana López Ruiz"));
    EXPECT_EQ(table(QStringLiteral("SELECT IPersona, IOrganizacion, ITipo, RolPersona, RolOrganizacion, Caduca + 0, "
                                   "Vigente + 0, Notas FROM R_P2O")),
              QStringList{"12|30|1|1|2|0|1|Gerente"});
    // The person's key comes first and the organisation's second.
    EXPECT_TRUE(facade.HayRelacion(12, 30));
    EXPECT_FALSE(facade.HayRelacion(12, 31));
    EXPECT_FALSE(facade.HayRelacion(13, 30));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// Calls the facade with the whole relation given, so that its checks run without anyone at the
// dialog, and then once more through the dialog to see the same checks made on accepting.
TEST_F(RelationDialogsDbTest, TheRelationDialogChecksAndAsksBeforeItSaves)
{
    struct Case
    {
        const char* what;
        // Party types are 0 for a person and 1 for an organisation; a key of 0 means that nothing
        // was chosen.
        int leftType;
        qint32 left;
        int rightType;
        qint32 right;
        qint32 type, role1, role2;
        QStringList asked; // the messages in order
        ui::Answer answer; // to the last one
        bool saved;
    };
    const QString circular = QStringLiteral("Está por construir una relación circular\r\n¿Confirma que desea continuar?");
    const QString sameRole = QStringLiteral("El rol asignado a ambas personas es el mismo.\r\n¿Confirma que desea "
                                            "continuar?");
    // Equal roles are questioned for persons when the type offers a choice: type 2 has "Jefe" and
    // "Par", so 3 with 3 is asked about. Type 3 has "Hermano" alone, so 5 with 5 is saved without
    // a question, as are two organisations that share role 6. Relating someone to himself is asked
    // about even with two different roles.
    const Case cases[] = {
        {"himself, No", 0, 12, 0, 12, 2, 3, 4, {circular}, ui::Answer::No, false},
        {"himself, Yes", 0, 12, 0, 12, 2, 3, 4, {circular}, ui::Answer::Yes, true},
        {"same role of two", 0, 12, 0, 13, 2, 3, 3, {sameRole}, ui::Answer::No, false},
        {"same role, the only one", 0, 12, 0, 13, 3, 5, 5, {}, ui::Answer::None, true},
        {"same organisation role", 1, 30, 1, 31, 4, 6, 6, {}, ui::Answer::None, true},
        {"no other party", 0, 12, 1, 0, 0, 0, 0,
         {QStringLiteral("Debe seleccionar la organizacion con la que se establece la relación")}, ui::Answer::Ok, false},
        {"no type", 0, 12, 0, 13, 0, 0, 0, {QStringLiteral("Seleccione el tipo de relación")}, ui::Answer::Ok, false},
        {"no first role", 0, 12, 0, 13, 2, 0, 4, {QStringLiteral("Indique el rol")}, ui::Answer::Ok, false},
    };
    for (const Case& c : cases) {
        // The kinds of the two parties decide which table gets the row, so the three are added up.
        const int before = count("R_P2P") + count("R_P2O") + count("R_O2O");
        // The case's answer goes to its last message, and any before it would get Ok.
        for (qsizetype i = 0; i < c.asked.size(); ++i)
            messages.expectMessage(i + 1 < c.asked.size() ? ui::Answer::Ok : c.answer, c.asked.at(i));
        // No dialog is queued for these calls: with the final argument true they must finish by
        // messages and result alone.
        EXPECT_EQ(facade.Relacionar(c.leftType, c.left, c.rightType, c.right, c.type, c.role1, c.role2,
                                    QStringLiteral("Notas\tcon 'tab'"), true),
                  c.saved)
            << c.what;
        EXPECT_EQ(count("R_P2P") + count("R_P2O") + count("R_O2O"), before + (c.saved ? 1 : 0)) << c.what;
        EXPECT_TRUE(messages.allConsumed()) << c.what << ": " << messages.texts().join(u'/').toStdString();
    }
    // The tab and the quotes in the notes come back as they were given.
    EXPECT_EQ(table(QStringLiteral("SELECT IOrganizacion1, IOrganizacion2, RolOrganizacion1, RolOrganizacion2, Notas "
                                   "FROM R_O2O")),
              QStringList{"30|31|6|6|Notas\tcon 'tab'"});

    // An unknown left party: False and nothing shown.
    const qsizetype seen = messages.texts().size();
    // A left party that does not exist is turned down without a word, unlike a right party that
    // was not chosen.
    EXPECT_FALSE(facade.Relacionar(0, 999, 1, 30, 1, 1, 2, {}, true));
    EXPECT_EQ(messages.texts().size(), seen);

    // An organisation with a person: the organisation's side first, the
    // roles picked by themselves, the person preset on the dialog.
    dialogs.expectDialog(QStringLiteral("dlgPRelacion"), [&](QDialog& p) {
        auto& props = static_cast<dlgPRelacion&>(p);
        EXPECT_EQ(props.Combo1()->currentText(), "Persona");
        // The list puts the surnames first, whereas titles and captions put the name first.
        EXPECT_EQ(options(props.cOtro()), (QStringList{QStringLiteral("López Ruiz Ana"), QStringLiteral("Pérez Gil Luis")}));
        EXPECT_EQ(props.cOtro()->SelectedKey(), 0);
        pick(props.cOtro(), QStringLiteral("Pérez Gil Luis"));
        pick(props.cTipo(), QStringLiteral("Empleado de"));
        // The first role belongs to the left party, here the organisation, so the two are the
        // other way round from the relation started at a person.
        EXPECT_EQ(props.cRol1()->List()->currentText(), "Empleador");
        EXPECT_EQ(props.cRol2()->List()->currentText(), "Empleado");
        // Luis is deleted before the relation is accepted.
        cnn().Execute(QStringLiteral("DELETE FROM R_P2P WHERE IPersona1 = 13 OR IPersona2 = 13"));
        // The relation between 12 and 13 saved by the cases above refers to this row and had to go
        // first. The open dialog still lists Luis.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Persona WHERE Sys_PK = 13")));
        messages.expectMessage(ui::Answer::Ok,
                               QStringLiteral("Debe seleccionar la persona con la que se establece la relación"));
        // The chosen party is looked up again on accepting, so a key that was valid when the list
        // was filled is refused, and the dialog stays open for another choice.
        tap(p, "KewlButtons1");
        EXPECT_TRUE(p.isVisible());
        tap(p, "KewlButtons2");
        return p.result();
    });
    const int p2o = count("R_P2O");
    // Cancelling gives false, just like a refused relation.
    EXPECT_FALSE(facade.Relacionar(1, 30));
    EXPECT_EQ(count("R_P2O"), p2o);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

TEST_F(RelationDialogsDbTest, TheTabsListEachKindAndARemovedLineTakesExactlyItsRow)
{
    // Ana: with Acme (notes with a tab), with Beta (no notes, no second
    // role), and Luis with her as his first person (no first role).
    relate("R_P2O", {"Sys_PK", "IPersona", "IOrganizacion", "ITipo", "RolPersona", "RolOrganizacion", "Notas"},
           {5, 12, 30, 1, 1, 2, QStringLiteral("Turno\tnoche")});
    // No role for the organisation and no notes, so both columns are Null.
    relate("R_P2O", {"Sys_PK", "IPersona", "IOrganizacion", "ITipo", "RolPersona"}, {6, 12, 31, 4, 6});
    // Ana is the second person here, so her role is in `RolPersona2`; the notes are two blanks.
    relate("R_P2P", {"Sys_PK", "IPersona1", "IPersona2", "ITipo", "RolPersona2", "Notas"}, {5, 13, 12, 2, 4, "  "});
    // Every part is there. The other two lines drop what is empty: Null and blank notes disappear
    // together with their separator, and without a role for the other party nothing follows the
    // arrow. Luis's line starts with "Par", Ana's own role, although she is stored as the second
    // person.
    const QString acme = QStringLiteral("Acme. | Turno\tnoche | Empleado de: Empleado <->  [Empleador]");
    const QString beta = QStringLiteral("Beta. | Conocido: Contacto <-> ");
    const QString luis = QStringLiteral("Luis Pérez Gil. | Colega de: Par <-> ");

    dialogs.expectDialog(QStringLiteral("dlgRel"), [&](QDialog& d) {
        auto& rel = static_cast<dlgRel&>(d);
        // The tab for all lists the relations with organisations before those with persons.
        EXPECT_EQ(lines(rel.List1()), (QStringList{acme, beta, luis}));
        rel.sTab()->setCurrentIndex(0);
        EXPECT_EQ(lines(rel.List1()), (QStringList{acme, beta}));
        rel.sTab()->setCurrentIndex(1);
        EXPECT_EQ(lines(rel.List1()), QStringList{luis});
        rel.sTab()->setCurrentIndex(2);

        rel.List1()->clearSelection();
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista"));
        tap(d, "cmdQuitar");
        select(rel.List1(), QStringLiteral("Luis"));
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Seguro desea quitar esta relación?"));
        tap(d, "cmdQuitar");
        // Answering No leaves all three lines in place.
        EXPECT_EQ(rel.List1()->count(), 3);
        // R_P2O 5 and R_P2P 5 share a key: the line knows its table.
        select(rel.List1(), QStringLiteral("Acme"));
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea quitar esta relación?"));
        tap(d, "cmdQuitar");
        // The list is refreshed after the removal, and the line for Luis, whose row also has key
        // 5, is still there.
        EXPECT_EQ(lines(rel.List1()), (QStringList{beta, luis}));
        tap(d, "cmdCerrar");
        return d.result();
    });
    facade.EditRelaciones(clientdesk::cPersona, 12);
    // Row 5 is gone from this table while row 5 of the other one remains, so the deletion went by
    // table and key together.
    EXPECT_EQ(table(QStringLiteral("SELECT Sys_PK FROM R_P2O")), QStringList{"6"});
    EXPECT_EQ(table(QStringLiteral("SELECT Sys_PK FROM R_P2P")), QStringList{"5"});
    // Index 0 is the request to select something; index 1 is the first question about removing,
    // whose second button is the default, so a stray Return removes nothing.
    const QString asked = messages.messagesSeen().at(1).text;
    EXPECT_EQ(messages.messagesSeen().at(1).defaultButton, 2) << "No is the default of " << asked.toStdString();

    // An organisation's tabs.
    dialogs.expectDialog(QStringLiteral("dlgRel"), [&](QDialog& d) {
        auto& rel = static_cast<dlgRel&>(d);
        EXPECT_EQ(rel.sTab()->tabText(0), "Con personas");
        EXPECT_EQ(rel.sTab()->tabText(1), "Con otras organizaciones");
        // The relation of Ana with Beta seen from the other end: the organisation has no role of
        // its own, so the arrow is left out and Ana's role stands in the brackets.
        EXPECT_EQ(lines(rel.List1()), QStringList{QStringLiteral("Ana López Ruiz. | Conocido:  [Contacto]")});
        tap(d, "cmdCerrar");
        return d.result();
    });
    facade.EditRelaciones(clientdesk::cOrganizacion, 31);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

// --- executives -------------------------------------------------------------------------

TEST_F(RelationDialogsDbTest, EachAgentIsItsOwnExecutiveAndASecondSyncWritesNothing)
{
    // With no agents there is nothing to do, and the call must not invent a row.
    facade.Sinc_Agentes_Ejecutivos();
    EXPECT_EQ(count("Agente"), 0);

    // Pablo's row stands for an agent no row has any more: it is left as it
    // is, and no row is added for him.
    rows("Agente", {"Sys_PK", "Sys_GUID", "Codigo", "Nombre", "UF_IUser", "Sys_Info"},
         {{1, "GUID-JUAN", "V01", "Juan", 3, QVariant()}, {2, "GUID-EVA", "V02", "Eva", 4, ""},
          {3, "GUID-PABLO", "V03", "Pablo", QVariant(), "GUID-IDO"}});
    // Juan has Null and Eva an empty text in `Sys_Info`; both count as not linked yet and receive
    // their own `Sys_GUID`. Pablo's holds another agent's GUID and so counts as filled.
    facade.Sinc_Agentes_Ejecutivos();
    EXPECT_EQ(table(QStringLiteral("SELECT Sys_PK, Codigo, Nombre, UF_IUser, Sys_Info FROM Agente ORDER BY Sys_PK")),
              (QStringList{"1|V01|Juan|3|GUID-JUAN", "2|V02|Eva|4|GUID-EVA", "3|V03|Pablo|<NULL>|GUID-IDO"}));
    // A row written again would carry a new time stamp.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Agente SET Sys_TimeStamp = ?"),
                              {QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))}));
    // Includes the time stamp, which the first comparison leaves out, so that a rewrite with equal
    // values would show as well.
    const QString sql = QStringLiteral("SELECT Sys_PK, Codigo, Nombre, UF_IUser, Sys_Info, Sys_TimeStamp FROM Agente "
                                       "ORDER BY Sys_PK");
    const QStringList once = table(sql);
    // The executives found through the agents' GUIDs are Juan and Eva, with the keys of their own
    // agent rows.
    EXPECT_EQ(table(QStringLiteral("SELECT e.Sys_PK, a.Sys_GUID FROM Ejecutivo e INNER JOIN Agente a ON "
                                   "a.Sys_GUID = e.Sys_GUID_Agente ORDER BY e.Sys_PK")),
              (QStringList{"1|GUID-JUAN", "2|GUID-EVA"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ejecutivo WHERE Sys_GUID_Agente = 'GUID-PABLO'")).toInt(), 0);
    // Both agents now point to themselves, so the second run has nothing to change and the rows,
    // time stamps included, stay equal.
    facade.Sinc_Agentes_Ejecutivos();
    EXPECT_EQ(table(sql), once);

    // The editors list the executives by name.
    clientdesk::dlgPersona editor;
    editor.InitInterface();
    // Sorted by name and not by key, which would put Juan first. Pablo is offered too, although no
    // executive carries his own GUID.
    EXPECT_EQ(options(editor.findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlIEjecutivo"))),
              (QStringList{"Eva", "Juan", "Pablo"}));
}

} // namespace
