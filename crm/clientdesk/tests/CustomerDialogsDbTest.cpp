// The facade's deletes and editor members, the person and organisation
// editors and the search, driven through their widgets on a small CRM:
// México / Jalisco / Guadalajara (city 3), executives 5 "Beatriz" and 7
// "Carlos", person categories 2 "Clientes" and 4 "Prensa", organisation
// category 3 "Proveedores", person 8 "Vázquez" "Ana" (no second surname)
// and organisations 15 "Acme" (no trade name) and 16 "Hotel Sol" / "Sol";
// the deletes add group links and project 20 with its team of two.
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/tests/DialogSteps.h"
#include "crm/clientdesk/PartyEditor.h"
#include "crm/clientdesk/dlgBuscar.h"
#include "data/clientbase/Parties.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QItemSelectionModel>
#include <QJSEngine>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using clientdesk::Clientdesk;
using clientdesk_tests::pick;
using clientdesk_tests::tap;
using clientdesk::PartyEditor;

// A facade whose relations member only records what it was asked.
class RecordingFacade : public Clientdesk
{
    Q_OBJECT
public:
    // Called in place of the real relations window, so a test can see which party the editor asked
    // about. Tipo is 0 when the person editor asks and 1 when the organisation editor does.
    Q_INVOKABLE void EditRelaciones(int Tipo, qint32 PK, const QString& sCaption)
    {
        // The caption goes in last, so a percent sign inside a typed name is not taken for a place
        // marker by a later arg(). For a person saved under key 9 the entry reads "0|9|Relaciones
        // de Ana López Ruiz".
        asked << QStringLiteral("%1|%2|%3").arg(Tipo).arg(PK).arg(sCaption);
    }
    QStringList asked;
};

// Fixture shared by the dialog tests and, through a derived class, by the parameterised deletes.
// SetUp fills the tables and wires the facade. A test then queues its dialog script and its
// message answers before making the call that opens them, because the facade call returns only
// once the dialog is done.
class CustomerDialogsDbTest : public testing_support::DatabaseTest
{
protected:
    // The base SetUp has to come first, since the inserts go through cnn(). Rows are put in
    // parents first (country, state, city, then executives and categories, then the parties), so
    // the key columns of each row name rows that already exist.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The ASSERT inside this lambda leaves the lambda, not SetUp, so after a failed insert the
        // remaining steps still run. The failure is fatal all the same, and googletest then skips
        // the test body.
        auto rows = [this](const char* table, const QStringList& columns, const QList<QVariantList>& values) {
            ASSERT_TRUE(cnn().InsertRows(QLatin1String(table), columns, values))
                << table << ": " << cnn().lastErrorText().toStdString();
        };
        rows("Pais", {"Sys_PK", "Sys_GUID", "Codigo", "Nombre"}, {{1, "P1", "MX", QStringLiteral("México")}});
        rows("EdoProv", {"Sys_PK", "Sys_GUID", "Codigo", "Nombre", "IPais"}, {{1, "E1", "JAL", "Jalisco", 1}});
        // Zapopan has no state, and so no country either. The picker therefore shows it by its
        // bare name, while city 3 reads "Guadalajara, Jalisco, México"; pickCity needs these exact
        // labels.
        rows("Ciudad", {"Sys_PK", "Sys_GUID", "Codigo", "Nombre", "Estado"},
             {{3, "C3", "GDL", "Guadalajara", 1}, {4, "C4", "ZAP", "Zapopan", QVariant()}});
        rows("Agente", {"Sys_PK", "Sys_GUID", "Codigo", "Nombre"}, {{5, "A5", "B", "Beatriz"}, {7, "A7", "C", "Carlos"}});
        rows("CtPersona", {"Sys_PK", "Sys_GUID", "Descripcion"}, {{2, "T2", "Clientes"}, {4, "T4", "Prensa"}});
        rows("CtOrganizacion", {"Sys_PK", "Sys_GUID", "Descripcion"}, {{3, "O3", "Proveedores"}});
        // This row does not pass through the editor, which works out AutoID on saving, so its
        // search key is written here by hand. A changed name needs a changed key as well.
        rows("Persona",
             {"Sys_PK", "Sys_GUID", "Apellido1", "Apellido2", "Nombre", "AutoID", "EMail", "ICategoria"},
             {{8, "PE8", QStringLiteral("Vázquez"), QVariant(), "Ana", "2a01ue0ana", "ana@ejemplo.mx", 2}});
        // Organisation 15 has executive 7 and 16 has none. The executive test relies on 15 showing
        // its own executive rather than the default, and the project case of the deletes refers to
        // 15.
        rows("Organizacion", {"Sys_PK", "Sys_GUID", "Nombre", "NomComercial", "Tel1", "WebSite", "ICategoria",
                              "IEjecutivo"},
             {{15, "OR15", "Acme", QVariant(), "3312", "acme.mx", 3, 7},
              {16, "OR16", "Hotel Sol", "Sol", QVariant(), QVariant(), 3, QVariant()}});
        // The connection goes to the data objects and the locations first, then both go to the
        // facade, and Init comes last. Init also makes this facade the one whose settings the
        // editors read, which matters to tests that create a second one.
        root.setADOCnn(&cnn());
        lands.setConnection(&cnn());
        facade.setDataObjects(&root);
        facade.SetUILands(&lands);
        facade.Init();
        clientdesk::registerDialogs();
    }
    // One delete test creates this table, hence IF EXISTS. It must go before the base TearDown:
    // cnn() is still usable here, and a row left in it would go on refusing the removal of the row
    // it names.
    void TearDown() override
    {
        cnn().Execute(QStringLiteral("DROP TABLE IF EXISTS xt_referencia"));
        DatabaseTest::TearDown();
    }

    // Answers null when the dialog has no such field. type() checks for that; a test that uses the
    // result directly relies on the name being right.
    static widgets::eTextField* text(QWidget& d, const char* name)
    {
        return d.findChild<widgets::eTextField*>(QLatin1String(name));
    }
    // Replaces the whole content, so typing twice into a field leaves the second value, and an
    // empty value just clears it. insert() checks the result against the line edit's validator,
    // which setText() does not. A missing field fails the test, but the ASSERT returns from this
    // helper alone and the caller goes on.
    static void type(QWidget& d, const char* name, const QString& value)
    {
        widgets::eTextField* field = text(d, name);
        ASSERT_NE(field, nullptr) << name;
        field->editor()->clear();
        field->editor()->insert(value);
    }
    static widgets::eOptionLstField* list(QWidget& d, const char* name)
    {
        return d.findChild<widgets::eOptionLstField*>(QLatin1String(name));
    }
    // findText compares the whole label by default, so "Guadalajara" alone answers -1 and fails
    // here. Give the label with state and country, as the picker builds it.
    static void pickCity(QWidget& d, const QString& city)
    {
        auto* picker = d.findChild<widgets::eCtrCiudad*>(QStringLiteral("ctrlICiudad"));
        ASSERT_NE(picker, nullptr);
        const int row = picker->list()->findText(city);
        ASSERT_GE(row, 0) << city.toStdString();
        picker->list()->setCurrentIndex(row);
    }
    // What a new person needs to be stored: the names typed, the category
    // picked and city Zapopan.
    static void fillPerson(QDialog& d, const QString& surname, const QString& second, const QString& name,
                           const QString& category)
    {
        type(d, "ctrlApellido1", surname);
        type(d, "ctrlApellido2", second);
        type(d, "ctrlNombre", name);
        pick(list(d, "ctrlICategoria"), category);
        pickCity(d, QStringLiteral("Zapopan"));
    }
    // A hook recorder in the editor's script, as an extension script has.
    static void recordHooks(QDialog& d)
    {
        // The cast is unchecked, so pass one of the two party editors and not the search dialog.
        // The functions must be defined before the button that triggers them is pressed, since
        // earlier calls leave no trace.
        static_cast<PartyEditor&>(d).JSE()->evaluate(QStringLiteral(
            "var hooks = []; function Saved(a, k) { hooks.push('Saved(' + a + ',' + k + ')'); } "
            "function OnDiscard() { hooks.push('OnDiscard()'); }"));
    }
    // Gives the calls in order, for example "Saved(1,9);OnDiscard()", or an empty string when none
    // ran. Read it inside the dialog script, while the editor and its script engine still exist.
    static QString hooks(QDialog& d)
    {
        return static_cast<PartyEditor&>(d).JSE()->evaluate(QStringLiteral("hooks.join(';')")).toString();
    }
    // A person editor set up for a new person, shown.
    std::unique_ptr<clientdesk::dlgPersona> newPersonEditor(clientbase::Persona& person, int action = 1)
    {
        // The editor is shown without exec(), so the test goes on at once and presses the buttons
        // itself. It works on the caller's person: declare that object before the editor, so that
        // it is destroyed after it. Action 1 stores a new record, and the tests also pass 3, with
        // which nothing is stored.
        auto d = std::make_unique<clientdesk::dlgPersona>();
        d->SetObjects(&cnn(), &person, action);
        d->show();
        return d;
    }

    // Members are destroyed in reverse order, so the facade goes before the locations and the data
    // objects it was given. Keep root and lands declared above it.
    clientbase::Clientbase root;
    widgets::Lands lands;
    RecordingFacade facade;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

// --- the search --------------------------------------------------------------

TEST_F(CustomerDialogsDbTest, TheSearchListsPersonsThenOrganisationsAndAnswersThePickedKey)
{
    // One search: the text typed, the row to accept, the lines expected in the list and the key
    // the facade must answer. A key is a letter for the kind of party followed by its Sys_PK, so
    // person 8 is "P8" and organisation 15 is "O15".
    struct Case
    {
        const char* text;
        // A negative row means the search is cancelled with Command3, and the expected key is then
        // empty.
        int pickRow;
        QStringList rows;
        const char* key;
    };
    // "Vasques" must find "Vázquez", which a plain comparison of the letters would miss. In the
    // last case both parties hold an "a" and row 1 is taken, so the answer has to be the
    // organisation and not the first row found. Missing parts keep their separators: without a
    // second surname, two blanks stand between "Vázquez" and "Ana".
    const Case cases[] = {
        {"Vasques", 0, {QStringLiteral("Persona|Vázquez  Ana| /  / |ana@ejemplo.mx")}, "P8"},
        {"Acme", 0, {QStringLiteral("Organización|Acme / |3312 /  / |acme.mx")}, "O15"},
        // Persons first, whatever their names; "h" is no sound, so only the
        // names holding it.
        {"h", -1, {QStringLiteral("Organización|Hotel Sol / Sol| /  / |")}, ""},
        {"a", 1,
         {QStringLiteral("Persona|Vázquez  Ana| /  / |ana@ejemplo.mx"),
          QStringLiteral("Organización|Acme / |3312 /  / |acme.mx")},
         "O15"},
    };
    for (const Case& c : cases) {
        QStringList shown;
        // The script is queued before BuscarPersonaOrg is called and runs while that call waits on
        // the dialog. It captures the loop's locals by reference, which holds because the call
        // ends within the same turn.
        dialogs.expectDialog(QStringLiteral("dlgBuscar"), [&](QDialog& d) {
            auto& search = static_cast<clientdesk::dlgBuscar&>(d);
            EXPECT_EQ(search.windowTitle(), "Buscar persona y organizaciones");
            EXPECT_EQ(search.results()->rowCount(), 0) << "showing the dialog does not search";
            search.Text1()->insert(QString::fromUtf8(c.text));
            tap(d, "Command1");
            if (search.results()->rowCount() > 0) {
                EXPECT_EQ(search.Lvw()->selectionModel()->selectedRows().value(0).row(), 0)
                    << "the first row found is taken by Enter";
            }
            // The four columns are joined with "|", so a value in the wrong column or a row out of
            // order shows up in one comparison of lists after the dialog has closed.
            for (int row = 0; row < search.results()->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < 4; ++column)
                    cells << search.results()->index(row, column).data().toString();
                shown << cells.join(u'|');
            }
            if (c.pickRow < 0) {
                tap(d, "Command3");
                return d.result();
            }
            // Replaces the selection the search made on row 0. Without it the case that picks row
            // 1 would answer the person's key.
            search.Lvw()->selectRow(c.pickRow);
            tap(d, "Command2");
            return d.result();
        });
        EXPECT_EQ(facade.BuscarPersonaOrg(), QString::fromLatin1(c.key)) << c.text;
        EXPECT_EQ(shown, c.rows) << c.text;
    }
}

// Three dialogs follow one another: the messages of a failed search, a search with both kinds of
// party switched off, and one driven by the keyboard. Each script is queued just before the call
// that opens its dialog.
TEST_F(CustomerDialogsDbTest, TheSearchTellsWhatIsMissingAndSearchesWildcardsAsTyped)
{
    dialogs.expectDialog(QStringLiteral("dlgBuscar"), [&](QDialog& d) {
        auto& search = static_cast<clientdesk::dlgBuscar&>(d);
        search.Text1()->insert(QStringLiteral("Acme"));
        tap(d, "Command1");
        EXPECT_EQ(search.results()->rowCount(), 1);
        // Blanks are refused and the list stays.
        search.Text1()->setText(QStringLiteral("   "));
        // The answer has to be queued before the tap, because the message comes up while the tap
        // is being handled.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba el texto a buscar"));
        tap(d, "Command1");
        EXPECT_EQ(search.results()->rowCount(), 1);
        // Accepting with nothing selected keeps the dialog open.
        search.Lvw()->clearSelection();
        // The earlier search had selected its first row, so the selection is cleared first;
        // otherwise Command2 would accept Acme and close the dialog.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista"));
        tap(d, "Command2");
        EXPECT_TRUE(d.isVisible());
        // As LIKE wildcards, "%" and "_" would match the rows present, and the quote in "O'B"
        // would end an SQL string that was not escaped. Finding nothing shows that all three are
        // searched as plain text. Unlike the refused blanks, these searches do run, so they empty
        // the list.
        for (const char* typed : {"%", "_", "O'B"}) {
            search.Text1()->setText(QString::fromLatin1(typed));
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia"));
            tap(d, "Command1");
            EXPECT_EQ(search.results()->rowCount(), 0) << typed;
        }
        tap(d, "Command3");
        return d.result();
    });
    EXPECT_EQ(facade.BuscarPersonaOrg(), "");

    // Both switches off: nothing is ever found.
    dialogs.expectDialog(QStringLiteral("dlgBuscar"), [&](QDialog& d) {
        // "Acme" is already in the box from the caller and would match organisation 15. With
        // persons and organisations both switched off, the same text finds nothing.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia"));
        tap(d, "Command1");
        tap(d, "Command3");
        return d.result();
    });
    EXPECT_EQ(facade.BuscarPersonaOrg(QStringLiteral("Acme"), false, false), "");

    // By keys: Enter in the box searches, Escape in the list goes back to
    // the box, Enter in the list takes the first row found.
    dialogs.expectDialog(QStringLiteral("dlgBuscar"), [&](QDialog& d) {
        auto& search = static_cast<clientdesk::dlgBuscar&>(d);
        QTest::keyClick(search.Text1(), Qt::Key_Return);
        EXPECT_EQ(search.results()->rowCount(), 1);
        // Escape in the list must not close the dialog, which is what QDialog does with that key
        // by default.
        QTest::keyClick(search.Lvw(), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), search.Text1());
        // keyClick sends the key to the widget it is given, whichever has the focus. The list
        // therefore gets this Return although Escape has just moved the focus to the box.
        QTest::keyClick(search.Lvw(), Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(facade.BuscarPersonaOrg(QStringLiteral("Hotel")), "O16") << "the text the caller gave waits in the box";
}

TEST_F(CustomerDialogsDbTest, TheSearchReadsItsRowsAPageAtATime)
{
    QList<QVariantList> many;
    // The 250 persons differ in their keys, 1000 to 1249, and share their names and search key.
    // The name cannot order them, so the last row being "P1249" (1000 + 249) also shows that equal
    // names come in key order.
    for (int i = 0; i < 250; ++i)
        many.append({1000 + i, QStringLiteral("G%1").arg(i), QStringLiteral("Gómez"), QStringLiteral("Luis"),
                     QStringLiteral("1ome0lui0"), 2});
    ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Persona"),
                                 {"Sys_PK", "Sys_GUID", "Apellido1", "Nombre", "AutoID", "ICategoria"}, many));
    clientdesk::SearchResultModel model;
    model.search(&cnn(), QStringLiteral("Gómez"), true, true);
    EXPECT_EQ(model.rowCount(), clientdesk::SearchResultModel::PageSize);
    // Holds as long as PageSize is below 250. If the page size is raised to that or more, this
    // test needs more rows, or nothing is left to fetch.
    ASSERT_TRUE(model.canFetchMore({}));
    // Plays the part of a view scrolling to the end. It stops when the model reports no more rows,
    // so a fetchMore that added nothing while canFetchMore stayed true would loop forever.
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_EQ(model.keyAt(249), "P1249");
}

// --- the person editor ---------------------------------------------------------

TEST_F(CustomerDialogsDbTest, ANewPersonIsStoredTrimmedWithItsSearchKeyAndItsDefaults)
{
    // Set after Init and still effective, as the preselected category below shows. The default
    // category saves this test from picking one. InvalidCity is the city key the editor refuses,
    // and -1 is a key that no city here has.
    facade.setProperty("PK_PersonaCatDefault", 2);
    facade.setProperty("InvalidCity", -1);
    QString ran;
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        recordHooks(d);
        widgets::eOptionLstField* executive = list(d, "ctrlIEjecutivo");
        EXPECT_EQ(executive->SelectedKey(), 7);
        EXPECT_FALSE(executive->isEnabled()) << "the executive the caller named is locked";
        EXPECT_EQ(list(d, "ctrlICategoria")->SelectedKey(), 2);
        type(d, "ctrlApellido1", QStringLiteral("  López "));
        type(d, "ctrlApellido2", QStringLiteral("Ruiz"));
        type(d, "ctrlNombre", QStringLiteral("Ana"));
        // The blanks around and inside the phone must survive, while those around the surname must
        // go. The stored row below shows "López" next to " 33 12 ".
        type(d, "ctrlTel_Trabajo", QStringLiteral(" 33 12 "));
        pickCity(d, QStringLiteral("Guadalajara, Jalisco, México"));
        pick(list(d, "ctrlSexo"), QStringLiteral("Femenino"));
        pick(list(d, "ctrlEdoCivil"), QStringLiteral("Unión libre"));
        tap(d, "cmdOk");
        // Taken before the script returns, since the hooks live in the editor's own engine.
        ran = hooks(d);
        return d.result();
    });
    // The type of the answer carries meaning: a stored new record gives its key as an Int, a
    // cancelled new one a Short 0, and an existing one a Bool. A caller that looks at the type
    // depends on this.
    const QVariant key = facade.dlgPersona_BySysPK(0, 7);
    ASSERT_EQ(key.typeId(), QMetaType::Int);
    // The first argument is the action just carried out, 1 for a new record; a later save of the
    // same record passes 2. The second is the key it was stored under.
    EXPECT_EQ(ran, QStringLiteral("Saved(1,%1)").arg(key.toInt()));
    // The two lists are stored as numbers, here 1 for "Femenino" and 4 for "Unión libre", and a
    // birth date left alone stays NULL. AutoID joins lope0, rui0 and ana: the accent is dropped
    // and the final z becomes 0.
    EXPECT_EQ(testing_support::queryRows(cnn(),
                                         "SELECT Apellido1, Apellido2, Nombre, AutoID, Tel_Trabajo, IEjecutivo, "
                                         "ICategoria, ICiudad, Sexo, EdoCivil, FNacimiento FROM Persona WHERE Sys_PK = ?",
                                         {key})
                  .join(u'\n')
                  .toStdString(),
              "López|Ruiz|Ana|lope0rui0ana| 33 12 |7|2|3|1|4|<NULL>");
}

TEST_F(CustomerDialogsDbTest, ThePersonRulesStopTheSaveInOrderWithTheFocusOnTheirField)
{
    // One broken rule: the setting that switches it on, the field to spoil and what to type there,
    // then the whole message and the field that must get the focus. A null setting means the rule
    // applies without one, and a null field means nothing is typed over.
    struct Case
    {
        const char* setting;
        const char* field;
        QString typed;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {nullptr, "ctrlApellido1", QStringLiteral("   "), "Indique el primer apellido", "ctrlApellido1"},
        {nullptr, "ctrlNombre", QStringLiteral(" "), "Indique el nombre", "ctrlNombre"},
        {"PersonaReqTelefono", "ctrlTel_Trabajo", QStringLiteral("   "), "Indique el teléfono de trabajo",
         "ctrlTel_Trabajo"},
        {"PersonaReqEMail", "ctrlEMail", QString(), "Indique el correo electrónico principal", "ctrlEMail"},
        {nullptr, nullptr, QString(), "Debe seleccionar una categoría.", "ctrlICategoria"},
        {"PersonaReqEjecutivo", nullptr, QString(), "Debe seleccionar un ejecutivo", "ctrlIEjecutivo"},
        {"MessageInvalidCity", nullptr, QString(), "Ciudad incorrecta.\r\n\r\nElija una ciudad", "ctrlICiudad"},
    };
    const qint64 before = count(QStringLiteral("Persona"));
    for (const Case& c : cases) {
        // A fresh facade in each turn keeps the setting of one case out of the next. Its Init
        // makes the editors read this one instead of the fixture's.
        Clientdesk settings;
        settings.setDataObjects(&root);
        settings.SetUILands(&lands);
        settings.setProperty("InvalidCity", -1);
        settings.Init();
        // Declared before the editor that works on it, so the editor is destroyed first.
        clientbase::Persona person;
        auto d = newPersonEditor(person);
        // Every rule before this one passes.
        type(*d, "ctrlApellido1", QStringLiteral("López"));
        type(*d, "ctrlNombre", QStringLiteral("Ana"));
        type(*d, "ctrlTel_Trabajo", QStringLiteral("3312"));
        type(*d, "ctrlEMail", QStringLiteral("ana@ejemplo.mx"));
        // Picked except in the case about the missing category. The string_view makes this compare
        // the characters; two plain const char pointers would be compared by address.
        if (c.focus != std::string_view("ctrlICategoria"))
            pick(list(*d, "ctrlICategoria"), QStringLiteral("Clientes"));
        pickCity(*d, QStringLiteral("Zapopan"));
        if (c.setting) {
            if (c.setting == std::string_view("MessageInvalidCity")) {
                // The refused key becomes 0 and the picker is set to 0, meaning no city, so the
                // two meet. In the other cases Zapopan is 4 against a refused key of -1. The
                // configured text follows "Ciudad incorrecta." after an empty line.
                settings.setProperty("InvalidCity", 0);
                settings.setProperty("MessageInvalidCity", QStringLiteral("Elija una ciudad"));
                d->findChild<widgets::eCtrCiudad*>(QStringLiteral("ctrlICiudad"))->setCiudad(0);
            } else {
                settings.setProperty(c.setting, true);
            }
        }
        // Comes after the good values so that it overwrites one of them. The e-mail case types an
        // empty string, which simply clears the field.
        if (c.field)
            type(*d, c.field, c.typed);
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        tap(*d, "cmdOk");
        // The script accepts a message by a part of its text, as other tests here do, so the
        // complete wording is compared separately.
        EXPECT_EQ(messages.texts().last(), QString::fromUtf8(c.message));
        EXPECT_TRUE(d->isVisible()) << c.message;
        QWidget* focus = d->findChild<QWidget*>(QLatin1String(c.focus));
        ASSERT_NE(focus, nullptr) << c.focus;
        // A field such as the city picker is made of several widgets and the focus may be on an
        // inner one, so a focus inside the field counts too.
        EXPECT_TRUE(d->focusWidget() == focus || focus->isAncestorOf(d->focusWidget())) << c.focus;
        EXPECT_FALSE(d->BtnOk());
    }
    EXPECT_EQ(count(QStringLiteral("Persona")), before) << "nothing stored";
    // The facades of the loop are gone by now, so the fixture's is made the current one again for
    // the editors.
    facade.Init();
}

TEST_F(CustomerDialogsDbTest, TheExtensionAndTheNothingActionStopTheSaveSilently)
{
    // The fields are filled so that the ordinary rules pass, which leaves the script or the action
    // as the only thing stopping the save. With action 1 the script's validate answers false; with
    // action 3 no script is needed.
    for (int action : {1, 3}) {
        clientbase::Persona person;
        auto d = newPersonEditor(person, action);
        type(*d, "ctrlApellido1", QStringLiteral("López"));
        type(*d, "ctrlNombre", QStringLiteral("Ana"));
        pick(list(*d, "ctrlICategoria"), QStringLiteral("Clientes"));
        pickCity(*d, QStringLiteral("Zapopan"));
        if (action == 1)
            d->JSE()->evaluate(QStringLiteral("function validate() { return false; }"));
        tap(*d, "cmdOk");
        EXPECT_TRUE(d->isVisible()) << action;
        EXPECT_FALSE(d->BtnOk()) << action;
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    // The one person left is number 8 from SetUp.
    EXPECT_EQ(count(QStringLiteral("Persona")), 1);
}

TEST_F(CustomerDialogsDbTest, TheRelationsOfANewPersonAskToSaveItFirst)
{
    QString ran;
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        recordHooks(d);
        fillPerson(d, QStringLiteral("López"), QStringLiteral("Ruiz"), QStringLiteral("Ana"), QStringLiteral("Clientes"));
        // Answered No, the editor neither saves nor asks for the relations. The second tap is
        // answered Yes, which saves the person first, because the relations need a key to refer
        // to.
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Guardar ahora el registro?"));
        tap(d, "cmdRelaciones");
        EXPECT_TRUE(facade.asked.isEmpty());
        messages.expectMessage(
            ui::Answer::Yes,
            QStringLiteral("Debe guardarse el nuevo registro para poder indicar relaciones. \r\n\r\n¿Guardar ahora el registro?"));
        tap(d, "cmdRelaciones");
        // Cancelling now cannot undo the save made for the relations. The row stays, yet the
        // caller is told 0 as for any cancelled new person, and OnDiscard runs after Saved.
        tap(d, "cmdCancel");
        ran = hooks(d);
        return d.result();
    });
    const QVariant answer = facade.dlgPersona_BySysPK(0, 0);
    EXPECT_EQ(answer.typeId(), QMetaType::Short);
    EXPECT_EQ(answer.toInt(), 0);
    // The surname is needed in the condition because person 8 is called Ana too.
    const QString key = testing_support::queryRows(cnn(), "SELECT Sys_PK FROM Persona WHERE Nombre = 'Ana' AND "
                                                          "Apellido1 = 'López'")
                            .value(0);
    ASSERT_FALSE(key.isEmpty()) << "the row saved for the relations stays";
    EXPECT_EQ(facade.asked, QStringList({QStringLiteral("0|%1|Relaciones de Ana López Ruiz").arg(key)}));
    EXPECT_EQ(ran, QStringLiteral("Saved(1,%1);OnDiscard()").arg(key));
}

TEST_F(CustomerDialogsDbTest, SavedThroughTheRelationsThenAcceptedTheRecordIsEditedTheSecondTime)
{
    QString ran;
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        recordHooks(d);
        fillPerson(d, QStringLiteral("Peña"), QString(), QStringLiteral("Luis"), QStringLiteral("Prensa"));
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Guardar ahora el registro?"));
        tap(d, "cmdRelaciones");
        // The first save stored no second surname. Adding one before accepting gives the second
        // save something to change, in the row and in its search key.
        type(d, "ctrlApellido2", QStringLiteral("Gil"));
        tap(d, "cmdOk");
        ran = hooks(d);
        return d.result();
    });
    const QVariant key = facade.dlgPersona_BySysPK(0, 0);
    ASSERT_EQ(key.typeId(), QMetaType::Int);
    // The first save turns the editor from adding (1) to editing (2) under the same key. If it
    // stayed at 1, OK would insert a second Peña, which the count below would show.
    EXPECT_EQ(ran, QStringLiteral("Saved(1,%1);Saved(2,%1)").arg(key.toInt()));
    EXPECT_EQ(count(QStringLiteral("Persona"), QStringLiteral("Apellido1 = 'Peña'")), 1);
    // The key is made of peña, jil for "Gil" and lui0 for "Luis". The jil can only come from the
    // second save.
    EXPECT_EQ(scalar("SELECT AutoID FROM Persona WHERE Sys_PK = ?", {key}).toString(), "peñajillui0")
        << "the key follows every save";
}

TEST_F(CustomerDialogsDbTest, TheCloseBoxRunsNoHookAndAnExistingPersonAnswersABoolean)
{
    QString ran;
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        recordHooks(d);
        EXPECT_EQ(text(d, "ctrlApellido1")->Value(), QStringLiteral("Vázquez"));
        EXPECT_TRUE(list(d, "ctrlIEjecutivo")->isEnabled()) << "an existing person ignores the executive";
        // Closing the window is not the same as cmdCancel, which runs OnDiscard. Both leave the
        // record as it was.
        d.close();
        ran = hooks(d);
        return d.result();
    });
    const QVariant answer = facade.dlgPersona_BySysPK(8, 7);
    EXPECT_EQ(answer.typeId(), QMetaType::Bool);
    EXPECT_FALSE(answer.toBool());
    EXPECT_EQ(ran, "");
}

// --- the organisation editor ----------------------------------------------------

TEST_F(CustomerDialogsDbTest, AnOrganisationIsStoredAsTypedAndItsRulesStopTheSave)
{
    // The required phone and e-mail are switched on together, and the script fills one gap at a
    // time. Each tap on OK must then stop at the next rule in order: name, main phone, e-mail.
    facade.setProperty("InvalidCity", -1);
    facade.setProperty("OrgReqTelefono", true);
    facade.setProperty("OrgReqEMail", true);
    dialogs.expectDialog(QStringLiteral("dlgOrganizacion"), [&](QDialog& d) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el nombre de la organización"));
        // Blanks alone do not count as a name, but the blanks around " Acme " are stored. This
        // differs from the person editor, which trims the surname.
        type(d, "ctrlNombre", QStringLiteral("   "));
        tap(d, "cmdOk");
        type(d, "ctrlNombre", QStringLiteral(" Acme "));
        // The second phone is filled on purpose: it does not satisfy the rule, which asks for the
        // main one. It also serves to find the row afterwards, since neither organisation from
        // SetUp has a Tel2.
        type(d, "ctrlTel2", QStringLiteral("3313"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique al menos el teléfono principal"));
        tap(d, "cmdOk");
        type(d, "ctrlTel1", QStringLiteral("3312"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el correo electrónico principal"));
        tap(d, "cmdOk");
        type(d, "ctrlEMail", QStringLiteral("hola@acme.mx"));
        pick(list(d, "ctrlICategoria"), QStringLiteral("Proveedores"));
        pickCity(d, QStringLiteral("Zapopan"));
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Guardar ahora el registro?"));
        tap(d, "cmdRelaciones");
        // No button has closed the dialog at this point, so the script names the result itself.
        // The row was already saved by the relations button.
        return QDialog::Rejected;
    });
    // The pointer goes in empty, which asks for a new organisation. It must come back empty after
    // a cancel, even though the row saved for the relations remains in the table.
    std::unique_ptr<clientbase::Organizacion> org;
    EXPECT_FALSE(facade.dlgOrganizacion(org));
    EXPECT_EQ(org, nullptr) << "a cancelled new organisation leaves the caller with none";
    EXPECT_EQ(testing_support::queryRows(cnn(), "SELECT Nombre, Tel1, Tel2 FROM Organizacion WHERE Tel2 = '3313'"),
              QStringList({QStringLiteral(" Acme |3312|3313")}));
    ASSERT_EQ(facade.asked.size(), 1);
    // The key between the two bars is whatever the database gave, so just the start and the end
    // are compared. The blanks of the stored name show up in the caption.
    EXPECT_TRUE(facade.asked.first().startsWith(QStringLiteral("1|")));
    EXPECT_TRUE(facade.asked.first().endsWith(QStringLiteral("|Relaciones de  Acme ")));
}

TEST_F(CustomerDialogsDbTest, TheDefaultExecutiveLocksTheOrganisationsExecutiveField)
{
    facade.setProperty("PK_DefaultEjecutivo", 5);
    facade.setProperty("PK_OrgCatDefault", 3);
    // Key 0 opens a new organisation, which takes executive 5 from the default; key 15 opens Acme,
    // which keeps its own 7. The field is locked in both. Category 3 is the default in the first
    // case and Acme's own in the second.
    for (int key : {0, 15}) {
        dialogs.expectDialog(QStringLiteral("dlgOrganizacion"), [&](QDialog& d) {
            widgets::eOptionLstField* executive = list(d, "ctrlIEjecutivo");
            EXPECT_FALSE(executive->isEnabled()) << key;
            EXPECT_EQ(executive->SelectedKey(), key == 0 ? 5 : 7) << "an existing one shows its own";
            EXPECT_EQ(list(d, "ctrlICategoria")->SelectedKey(), 3);
            tap(d, "cmdCancel");
            return d.result();
        });
        const QVariant answer = facade.dlgOrganizacion_BySysPK(key, 5);
        EXPECT_EQ(answer.typeId(), key == 0 ? QMetaType::Short : QMetaType::Bool) << key;
        EXPECT_EQ(answer.toInt(), 0);
    }
}

// --- the facade ---------------------------------------------------------------

// The rows of one table, put in by a case.
struct Rows
{
    // The tables are filled in the order listed, so a table that others refer to has to come
    // before them.
    const char* table;
    QStringList columns;
    QList<QVariantList> values;
};

// One entity the facade deletes: its table and a key of it, the tag of its
// error box, the rows that go with it (a party's group links, a project's
// team) and the rows they need, and its members.
struct DeleteCase
{
    // Used in three ways: as the suffix of the test's name, as the label in failure output and
    // inside the member name "Del" + name + "_BySysPK". It must therefore be a plain identifier
    // that matches the facade's members.
    const char* name;
    const char* table;
    qint32 key;
    // Begins with a blank, because it is joined directly to the end of the error text.
    const char* tag;
    QList<Rows> rows;
    // The table and column used to count the dependent rows. The count is taken before the delete
    // and must be 0 after it.
    const char* linkTable;
    const char* linkColumn;
    // Pointers to members let one test body serve three entities. The other delete member takes a
    // different object type in each, so it cannot share one pointer type and is wrapped in a
    // lambda without captures below.
    bool (Clientdesk::*byKey)(qint32, bool);
    // The member on an object that refers to nothing, not asking.
    bool (*onNothing)(Clientdesk&);
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeleteCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

// The person and the organisation have one group link each, and project 20 has two team rows. The
// project refers to contact 8, executive 5 and organisation 15 from SetUp, and to goal 1, which is
// inserted just before it.
const DeleteCase kDeleteCases[] = {
    {"Persona", "Persona", 8, " [ThisApp.DelPersona]",
     {{"GpPersona", {"Sys_PK", "Sys_GUID", "Descripcion"}, {{1, "G1", "VIP"}}},
      {"GpPersona_Persona_", {"IGrupos", "IPersonas"}, {{1, 8}}}},
     "GpPersona_Persona_", "IPersonas", &Clientdesk::DelPersona_BySysPK,
     [](Clientdesk& f) { return f.DelPersona(nullptr, false); }},
    {"Organizacion", "Organizacion", 16, " [ThisApp.DelOrganizacion]",
     {{"GpOrganizacion", {"Sys_PK", "Sys_GUID", "Descripcion"}, {{1, "G1", "Hoteles"}}},
      {"GpOrganizacion_Organizacion_", {"IGrupos", "IOrganizaciones"}, {{1, 16}}}},
     "GpOrganizacion_Organizacion_", "IOrganizaciones", &Clientdesk::DelOrganizacion_BySysPK,
     [](Clientdesk& f) { return f.DelOrganizacion(nullptr, false); }},
    {"Proyecto", "Proyecto", 20, " [ThisApp.DelProyecto]",
     {{"Meta", {"Sys_PK", "Sys_GUID", "Descripcion"}, {{1, "M1", "Abrir la terraza"}}},
      {"MDRolProyecto", {"Sys_PK", "Sys_GUID", "Nombre"}, {{1, "R1", "Gerente"}, {2, "R2", "Cocinero"}}},
      {"Proyecto", {"Sys_PK", "Sys_GUID", "Descripcion", "IContacto", "IEjecutivo", "IMeta", "IOrganizacion"},
       {{20, "PR20", "Terraza de verano", 8, 5, 1, 15}}},
      {"RolEnProyecto", {"Sys_PK", "Sys_GUID", "IRol", "IEjecutivo", "IPersona", "FK_Proyecto_EquipoTrabajo"},
       {{1, "RP1", 1, 5, QVariant(), 20}, {2, "RP2", 2, QVariant(), 8, 20}}}},
     "RolEnProyecto", "FK_Proyecto_EquipoTrabajo", &Clientdesk::DelProyecto_BySysPK,
     [](Clientdesk& f) { return f.DelProyecto(nullptr, false); }},
};

// The deletes of a person, an organisation and a project, each on the
// small CRM with the rows that go with it.
class CustomerDeletesDbTest : public CustomerDialogsDbTest, public testing::WithParamInterface<DeleteCase>
{
protected:
    // The base rows come first because the links refer to them. The number of links is noted and
    // must be above zero; otherwise finding none after a delete would prove nothing.
    void SetUp() override
    {
        CustomerDialogsDbTest::SetUp();
        for (const Rows& r : GetParam().rows)
            ASSERT_TRUE(cnn().InsertRows(QLatin1String(r.table), r.columns, r.values))
                << r.table << ": " << cnn().lastErrorText().toStdString();
        links = linkCount();
        ASSERT_GT(links, 0);
    }
    qint64 rowCount()
    {
        return count(QLatin1String(GetParam().table), QStringLiteral("Sys_PK = ?"), {GetParam().key});
    }
    // A column name cannot be a bound parameter, so it is put into the text of the condition; the
    // key is bound.
    qint64 linkCount()
    {
        const DeleteCase& c = GetParam();
        return count(QLatin1String(c.linkTable), QStringLiteral("%1 = ?").arg(QLatin1String(c.linkColumn)), {c.key});
    }
    // The outer parentheses are required, since a call binds tighter than the member pointer
    // operator.
    bool deleteByKey(qint32 key, bool ask) { return (facade.*GetParam().byKey)(key, ask); }

    qint64 links = 0;
};

TEST_P(CustomerDeletesDbTest, AKeyThatLoadsNothingAnswersFalseAndShowsNothing)
{
    // Ask is true here, yet no question may appear: the record is loaded before the user is asked,
    // so a key without a row ends the call first.
    EXPECT_FALSE(deleteByKey(999, true));
    EXPECT_FALSE(deleteByKey(0, true));
    // Reached by name, as a late-bound caller does.
    const QByteArray member = QByteArray("Del") + GetParam().name + "_BySysPK";
    // Starts as true so that the false checked below can only come from the call. invokeMethod
    // finds the member by name and argument types, so renaming it or changing a parameter type
    // makes the ASSERT fail at run time, not at compile time.
    bool answer = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&facade, member.constData(), Q_RETURN_ARG(bool, answer),
                                          Q_ARG(qint32, 999), Q_ARG(bool, true)))
        << member.constData();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(messages.texts().isEmpty()) << "not even the question";
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(linkCount(), links);
}

TEST_P(CustomerDeletesDbTest, NoObjectIsToldWithTheMembersTag)
{
    // The tag alone is enough for the script to accept the message; the full text is compared
    // afterwards. For a person it reads "(91) No hay ningún elemento que eliminar.
    // [ThisApp.DelPersona]".
    messages.expectMessage(ui::Answer::Ok, QLatin1String(GetParam().tag));
    EXPECT_FALSE(GetParam().onNothing(facade));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    const ui::Message told = messages.messagesSeen().first();
    EXPECT_EQ(told.text,
              QStringLiteral("(91) No hay ningún elemento que eliminar.") + QLatin1String(GetParam().tag));
    EXPECT_EQ(told.icon, ui::Icon::Critical);
    EXPECT_EQ(told.buttons, ui::Buttons::Ok);
    EXPECT_EQ(told.title, clientdesk::displayName());
}

TEST_P(CustomerDeletesDbTest, NoKeepsTheRowAndYesDeletesItWithWhatGoesWithIt)
{
    // The same call is made twice, first answered No and then Yes. After No the row and its links
    // must be untouched, so the second half starts from the same data.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Seguro desea eliminar este elemento?"));
    EXPECT_FALSE(deleteByKey(GetParam().key, true));
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    const ui::Message asked = messages.messagesSeen().first();
    EXPECT_EQ(asked.text, "¿Seguro desea eliminar este elemento?");
    EXPECT_EQ(asked.icon, ui::Icon::Warning);
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(asked.defaultButton, 2) << "No is the default";
    EXPECT_EQ(asked.title, clientdesk::displayName());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(linkCount(), links);

    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea eliminar este elemento?"));
    EXPECT_TRUE(deleteByKey(GetParam().key, true));
    // The list of messages covers the whole test: one question for each call, and nothing to
    // report a successful delete.
    EXPECT_EQ(messages.messagesSeen().size(), 2) << "nothing told after the question";
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(linkCount(), 0);
}

TEST_P(CustomerDeletesDbTest, WhatTheDatabaseRefusesKeepsTheRowAndWhatGoesWithIt)
{
    // A row in this extra table refers to the record with ON DELETE RESTRICT, so the database
    // itself refuses the delete. The table name goes in through arg() because names cannot be
    // bound.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("CREATE TABLE xt_referencia (Sys_PK INTEGER PRIMARY KEY, "
                                             "IRef INTEGER NOT NULL, FOREIGN KEY (IRef) REFERENCES %1 "
                                             "(Sys_PK) ON DELETE RESTRICT)")
                                  .arg(QLatin1String(GetParam().table))));
    ASSERT_TRUE(
        cnn().Execute(QStringLiteral("INSERT INTO xt_referencia (Sys_PK, IRef) VALUES (1, ?)"), {GetParam().key}));

    messages.expectMessage(ui::Answer::Ok, QLatin1String(GetParam().tag));
    EXPECT_FALSE(deleteByKey(GetParam().key, false));
    ASSERT_EQ(messages.messagesSeen().size(), 1) << "no question without Ask";
    const ui::Message told = messages.messagesSeen().first();
    // The tag holds brackets and a dot, which mean something else in a pattern, so it is escaped
    // before being put in.
    const QString tag = QRegularExpression::escape(QLatin1String(GetParam().tag));
    // The error must read as a number in parentheses, a description and the tag. Number and
    // description come from the database, so only the shape is checked; the dot also matches line
    // breaks, because the description may span several lines.
    const QRegularExpressionMatch shape =
        QRegularExpression(QStringLiteral("^\\((-?\\d+)\\) (.+)%1$").arg(tag),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(told.text);
    ASSERT_TRUE(shape.hasMatch()) << told.text.toStdString();
    EXPECT_NE(shape.captured(1).toInt(), 0) << "the database's number";
    EXPECT_EQ(told.icon, ui::Icon::Critical);
    EXPECT_EQ(told.title, clientdesk::displayName());
    EXPECT_EQ(rowCount(), 1);
    // The links have to be back as well: if they were deleted in a transaction of their own, the
    // refused record would remain without them.
    EXPECT_EQ(linkCount(), links) << "one transaction";

    // Once nothing names it, the same call deletes it.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM xt_referencia")));
    EXPECT_TRUE(deleteByKey(GetParam().key, false));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(linkCount(), 0);
}

// Makes the test names end in Persona, Organizacion or Proyecto instead of an index. googletest
// requires these suffixes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Entities, CustomerDeletesDbTest, testing::ValuesIn(kDeleteCases),
                         [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(CustomerDialogsDbTest, AnEditorReadsTheSettingsOfTheLastFacadeToInitAndKeepsTheCallersError)
{
    // Values of the caller's own, set beforehand to show that opening an editor and failing one of
    // its rules leaves them as they were.
    facade.setProperty("LastErrorCode", 77);
    facade.setProperty("LastErrorDescrip", QStringLiteral("del que llama"));
    Clientdesk second;
    second.setDataObjects(&root);
    second.SetUILands(&lands);
    second.setProperty("PK_DefaultEjecutivo", 5);
    second.setProperty("PersonaReqEMail", true);
    // This Init comes after the one in SetUp, so the editors read the settings of this facade even
    // when they are opened through the other.
    second.Init();
    dialogs.expectDialog(QStringLiteral("dlgPersona"), [&](QDialog& d) {
        // The caller below passes 9, but the default executive of the second facade wins.
        EXPECT_EQ(list(d, "ctrlIEjecutivo")->SelectedKey(), 5);
        type(d, "ctrlApellido1", QStringLiteral("López"));
        type(d, "ctrlNombre", QStringLiteral("Ana"));
        // The category is still missing too, but the e-mail rule comes earlier, so this is the
        // message shown.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el correo electrónico principal"));
        tap(d, "cmdOk");
        tap(d, "cmdCancel");
        return d.result();
    });
    EXPECT_EQ(facade.dlgPersona_BySysPK(0, 9).toInt(), 0);
    EXPECT_EQ(facade.property("LastErrorCode").toInt(), 77);
    EXPECT_EQ(facade.property("LastErrorDescrip").toString(), "del que llama");
    // The second facade is about to go out of scope, so the editors are pointed back to the
    // fixture's, which outlives it.
    facade.Init();
}

TEST_F(CustomerDialogsDbTest, TheLocationsOfferEachCityWithItsStateAndCountry)
{
    EXPECT_EQ(lands.cities().size(), 2);
    widgets::eCtrCiudad picker;
    // A key given before the picker has its list of cities selects nothing, so callers must hand
    // over the locations first.
    picker.setCiudad(3);
    EXPECT_EQ(picker.Ciudad(), 0) << "no city before the locations are given";
    picker.SetLands(&lands);
    QStringList offered;
    for (int row = 0; row < picker.list()->count(); ++row)
        offered << picker.list()->itemText(row);
    // The label joins city, state and country with commas and leaves out what is missing, so
    // Zapopan stands alone without trailing commas.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Guadalajara, Jalisco, México"), QStringLiteral("Zapopan")}));
    picker.setCiudad(4);
    EXPECT_EQ(picker.Ciudad(), 4);
    picker.SetLands(&lands);
    EXPECT_EQ(picker.Ciudad(), 4) << "offered again, the chosen city stays";
    // Zero and a key that no city has both end with no city chosen, rather than leaving Zapopan
    // selected.
    for (qint32 gone : {0, 999}) {
        picker.setCiudad(gone);
        EXPECT_EQ(picker.Ciudad(), 0) << gone;
    }
    // Without a connection the locations give an empty list instead of failing.
    widgets::Lands none;
    EXPECT_TRUE(none.cities().isEmpty());
}

} // namespace

#include "CustomerDialogsDbTest.moc"
