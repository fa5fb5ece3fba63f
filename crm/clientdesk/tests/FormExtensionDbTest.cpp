// The person editor's form extension: "dlgPersona.xml" and "dlgPersona.js"
// of the facade's extension folder load only as the installation's script
// source verifies them (a trusted folder, signed by this installation,
// unchanged since it was signed). Each file is missing, unsigned, signed,
// signed by another installation or changed after it was signed.
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/PartyEditor.h"
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Parties.h"
#include "framework/connreg/InstallationKey.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/NumberField.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The states a case can put an extension file in. `ChangedAfterSigning` is a file signed properly
// first and then rewritten with extra text, so a signature exists but the content is no longer
// what was signed.
enum class File { Missing, Unsigned, Signed, SignedElsewhere, ChangedAfterSigning };

// The caption is not the title the editor gives itself, so the window title alone shows whether
// this definition was applied.
const QByteArray kDefinition = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<form name=\"dlgPersona\" caption=\"Persona (ampliada)\" width=\"7500\" "
                               "height=\"8670\"><tab caption=\"Preferencias\"/></form>\n";
// Leaves two traces in the editor's engine: the global `cargado`, read back by `loadedScript`, and
// a `validate` function whose type the test asks for.
const QByteArray kScript = "var cargado = 'dlgPersona.js'; function validate() { return false; }\n";

// Runs a real facade over a temporary extension folder. Two script sources share the database and
// the folder but have a key file each: `source` is the one the facade verifies with, while `other`
// stands for another installation and does nothing but sign.
class FormExtensionDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked for here before `cnn()` is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folders.isValid());
        extensions = folders.filePath(QStringLiteral("formas"));
        ASSERT_TRUE(QDir().mkpath(extensions));
        source = sourceOf(QStringLiteral("clave"));
        other = sourceOf(QStringLiteral("otra-clave"));
        // `sourceOf` reports a failed key without stopping and returns null; this check keeps the
        // lines below from dereferencing it.
        ASSERT_TRUE(source && other);
        ASSERT_TRUE(source->AddTrustedLocation(extensions));
        root.setADOCnn(&cnn());
        facade.setDataObjects(&root);
        facade.SetXMLPath(extensions);
        facade.SetExtensionSource(source.get());
        facade.Init();
    }
    void TearDown() override
    {
        // `editor()` builds dialogs without handing them the facade, yet they follow the source
        // set on it. Source and path are therefore taken back here, before the fixture destroys
        // the source and the folder they refer to.
        facade.SetExtensionSource(nullptr);
        facade.SetXMLPath(QString());
        DatabaseTest::TearDown();
    }

    std::unique_ptr<scriptsrc::ScriptSource> sourceOf(const QString& keyFile)
    {
        // An ASSERT cannot be used in a function that returns a value, so a key that does not open
        // is recorded with its error text and null goes back to `SetUp`.
        QString error;
        auto key = connreg::InstallationKey::open(folders.filePath(keyFile), true, &error);
        EXPECT_TRUE(key) << error.toStdString();
        return key ? std::make_unique<scriptsrc::ScriptSource>(cnn(), *key, extensions) : nullptr;
    }
    // Puts the file into the extension folder as `how` says.
    void place(const QString& name, const QByteArray& text, File how)
    {
        // The earlier file goes first in each state, so that `Missing` really leaves nothing
        // behind from the case before. Removing a file that is not there just returns false, which
        // is of no interest here.
        const QString path = QDir(extensions).filePath(name);
        QFile::remove(path);
        if (how == File::Missing)
            return;
        ASSERT_TRUE(testing_support::writeFile(path, text));
        // `ChangedAfterSigning` is signed here with its original text; the change has to come
        // after this step, or the signature would cover the changed text.
        if (how == File::Signed || how == File::ChangedAfterSigning) {
            ASSERT_TRUE(source->SignFile(path)) << source->lastError().toStdString();
        }
        if (how == File::SignedElsewhere) {
            ASSERT_TRUE(other->SignFile(path)) << other->lastError().toStdString();
        }
        // The added line is valid script, so if a changed script ran all the same, `cargado` would
        // read 'cambiado' and the comparison would show it. In a definition the same line lands
        // after the closing form tag.
        if (how == File::ChangedAfterSigning) {
            ASSERT_TRUE(testing_support::writeFile(path, text + "cargado = 'cambiado';\n"));
        }
    }
    // A person editor set up for a new person, as the facade sets it up.
    std::unique_ptr<clientdesk::dlgPersona> editor()
    {
        auto d = std::make_unique<clientdesk::dlgPersona>();
        // The tests pass 1 for a new object and 2 for a stored one. The dialog gets the address of
        // the fixture's `person`, so it must not outlive the fixture.
        d->SetObjects(&cnn(), &person, 1);
        return d;
    }
    static QString loadedScript(clientdesk::PartyEditor& d)
    {
        // `typeof` may be applied to a name that was never declared. Reading `cargado` directly
        // would give a ReferenceError, whose text would come back instead of the empty string that
        // means "did not run".
        const QJSValue v = d.JSE()->evaluate(QStringLiteral("typeof cargado === 'undefined' ? '' : cargado"));
        return v.toString();
    }

    // Members are destroyed in reverse order: the facade goes before the root and the sources it
    // was given pointers to, and the folder goes last.
    QTemporaryDir folders;
    QString extensions;
    std::unique_ptr<scriptsrc::ScriptSource> source, other;
    clientbase::Clientbase root;
    clientdesk::Clientdesk facade;
    clientbase::Persona person;
};

// Goes through the combinations of file states with one path for all: place both files, open an
// editor, look at its form, title and script. The definition gates the script: a correctly signed
// script does not run when its definition is absent, altered or signed elsewhere, whereas a
// refused script does not hold back a good definition.
TEST_F(FormExtensionDbTest, OnlyFilesSignedByThisInstallationAndUnchangedLoad)
{
    struct Case
    {
        // `definitionLoads` is checked through the form object and the window title, `scriptRuns`
        // through the variable and the function the script leaves.
        const char* what;
        File definition;
        File script;
        bool definitionLoads;
        bool scriptRuns;
    };
    const Case cases[] = {
        {"no extension", File::Missing, File::Missing, false, false},
        {"both unsigned", File::Unsigned, File::Unsigned, false, false},
        {"both signed", File::Signed, File::Signed, true, true},
        {"the script unsigned", File::Signed, File::Unsigned, true, false},
        {"the script signed by another installation", File::Signed, File::SignedElsewhere, true, false},
        {"the script changed after signing", File::Signed, File::ChangedAfterSigning, true, false},
        {"the definition changed after signing", File::ChangedAfterSigning, File::Signed, false, false},
        {"the definition signed by another installation", File::SignedElsewhere, File::Signed, false, false},
        {"a signed script without its definition", File::Missing, File::Signed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the signatures of the case before. "the script unsigned" writes the same bytes
        // to the same path as "both signed" just before it, so a signature left over would still
        // match and the script would run.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_FirmaArchivo")));
        place(QStringLiteral("dlgPersona.xml"), kDefinition, c.definition);
        place(QStringLiteral("dlgPersona.js"), kScript, c.script);
        // The editor looks for its extension while it is being set up, so both files must be in
        // their final state by now.
        auto d = editor();
        EXPECT_EQ(d->ThisEForm() != nullptr, c.definitionLoads);
        EXPECT_EQ(d->windowTitle() == QStringLiteral("Persona (ampliada)"), c.definitionLoads);
        EXPECT_EQ(loadedScript(*d), c.scriptRuns ? QStringLiteral("dlgPersona.js") : QString());
        // Asks for the function as well as the variable: "undefined" shows that no part of a
        // refused script reached the engine.
        EXPECT_EQ(d->JSE()->evaluate(QStringLiteral("typeof validate")).toString(),
                  c.scriptRuns ? QStringLiteral("function") : QStringLiteral("undefined"));
    }
}

// Covers two limits on what a correct signature allows: without a source to verify with nothing
// loads, and a script that loads may still not hold up the editor for ever.
TEST_F(FormExtensionDbTest, WithoutAScriptSourceNothingLoadsAndARunawayScriptIsStopped)
{
    // Both files are properly signed, so the source taken away below is the one thing that can
    // keep them from loading.
    place(QStringLiteral("dlgPersona.xml"), kDefinition, File::Signed);
    place(QStringLiteral("dlgPersona.js"), kScript, File::Signed);
    facade.SetExtensionSource(nullptr);
    {
        auto d = editor();
        EXPECT_EQ(d->ThisEForm(), nullptr);
        EXPECT_EQ(loadedScript(*d), QString());
    }

    // A signed script that never ends is stopped, and the editor goes on.
    facade.SetExtensionSource(source.get());
    // Replaces and signs the script alone; the definition signed above is still in the folder and
    // lets it load. The editor calls `initInterface` during its set-up, so the endless loop runs
    // inside `editor()`.
    place(QStringLiteral("dlgPersona.js"), "function initInterface() { while (true) {} }\n", File::Signed);
    QElapsedTimer timer;
    timer.start();
    auto d = editor();
    // `elapsed()` counts milliseconds. Three times the limit leaves room for building the dialog
    // on a slow machine and still fails if the loop is not cut off.
    EXPECT_LT(timer.elapsed(), 3 * clientdesk::PartyEditor::kScriptTimeLimit.count());
    EXPECT_NE(d->ThisEForm(), nullptr);
    // The function is still defined: the call was interrupted, but the script itself had loaded.
    EXPECT_EQ(d->JSE()->evaluate(QStringLiteral("typeof initInterface")).toString(), QStringLiteral("function"));
    // An interrupted QJSEngine refuses further evaluation until its interrupt flag is cleared, so
    // a result of 2 shows that the flag was reset after the stop.
    EXPECT_EQ(d->JSE()->evaluate(QStringLiteral("1 + 1")).toInt(), 2) << "the engine runs again";
}

// The organisation editor's extension: a label before any tab stays on the
// first page, the tab "Mercadotecnia" becomes a page of its own holding a
// check box and a number field bound to the organisation's user fields; a
// control that would bind a field the editor edits itself shows unbound
// (one message names it), and an unknown class makes nothing.
const QByteArray kOrganisationDefinition =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<form name=\"dlgOrganizacion\" caption=\"Organización (ampliada)\" width=\"9000\" height=\"7200\">"
    "<ectr name=\"lblAviso\" classId=\"QLabel\" extended=\"true\" valueProperty=\"Caption\">"
    "<property name=\"Caption\" value=\"Datos de mercadotecnia\"/></ectr>"
    "<tab caption=\"Mercadotecnia\"/>"
    "<ectr name=\"chkMoral\" classId=\"QCheckBox\" extended=\"true\" valueProperty=\"Value\">"
    "<field name=\"uf_moral\" type=\"0\" default=\"0\"/><property name=\"Caption\" value=\"Persona moral\"/></ectr>"
    "<ectr name=\"txtEmpleados\" classId=\"gqorvixCtrls.enumberfield\" extended=\"true\" valueProperty=\"Value\">"
    "<field name=\"uf_empleados\" type=\"3\" default=\"5\"/><property name=\"Caption\" value=\"Empleados\"/></ectr>"
    "<ectr name=\"txtOtroNombre\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
    "<field name=\"Nombre\" type=\"1\"/></ectr>"
    "<ectr name=\"objShell\" classId=\"Shell.Application\" extended=\"true\"/>"
    "</form>\n";

TEST_F(FormExtensionDbTest, TheDefinitionsTabsAndFieldsAreBuiltIntoTheEditorsPagesAndKeepTheObjectsFields)
{
    // Gives the category list an entry with key 9, which is chosen below before saving.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO CtOrganizacion (Sys_PK, Sys_GUID, Descripcion) VALUES (9, "
                                             "'C9', 'Clientes')")));
    facade.setProperty("InvalidCity", -1);
    place(QStringLiteral("dlgOrganizacion.xml"), kOrganisationDefinition, File::Signed);
    ScriptedMessages messages;
    // The message about the clashing field appears while `SetObjects` builds the form, so its
    // answer has to be queued before that call.
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("«Nombre» (txtOtroNombre)"));
    clientbase::Organizacion organisation;
    clientdesk::dlgOrganizacion d;
    d.SetObjects(&cnn(), &organisation, 1);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    ASSERT_NE(d.ThisEForm(), nullptr);
    QTabWidget* tabs = d.sTb();
    // Pages 0 and 1 are the editor's own; the definition's one tab adds page 2.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Mercadotecnia"));
    auto* label = d.findChild<QLabel*>(QStringLiteral("lblAviso"));
    auto* moral = d.findChild<QCheckBox*>(QStringLiteral("chkMoral"));
    auto* employees = d.findChild<widgets::NumberField*>(QStringLiteral("txtEmpleados"));
    auto* name = d.findChild<widgets::eTextField*>(QStringLiteral("txtOtroNombre"));
    ASSERT_TRUE(label && moral && employees && name);
    EXPECT_TRUE(tabs->widget(0)->isAncestorOf(label));
    EXPECT_EQ(label->text(), QStringLiteral("Datos de mercadotecnia"));
    // All three controls follow the tab in the definition and so belong on its page, even the one
    // that stays unbound.
    for (QWidget* w : std::initializer_list<QWidget*>{moral, employees, name})
        EXPECT_TRUE(tabs->widget(2)->isAncestorOf(w)) << w->objectName().toStdString();
    EXPECT_EQ(moral->text(), QStringLiteral("Persona moral"));
    EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("objShell")), nullptr) << "an unknown class makes nothing";
    EXPECT_FALSE(moral->isChecked()) << "the default of a new organisation";
    // The definition's default "5" arrives as a number, just as "0" leaves the check box clear.
    EXPECT_EQ(employees->Value(), 5.0);

    d.findChild<widgets::eTextField*>(QStringLiteral("ctrlNombre"))->setValue(QStringLiteral("Acme"));
    d.findChild<widgets::eOptionLstField*>(QStringLiteral("ctrlICategoria"))->setSelectedKey(9);
    // Puts a different name in the unbound control; if it were written after all, the stored name
    // would be "Otra" and not "Acme".
    name->setValue(QStringLiteral("Otra"));
    moral->setChecked(true);
    employees->setValue(12);
    d.OkButton();
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    ASSERT_TRUE(d.BtnOk());
    EXPECT_EQ(testing_support::queryRows(cnn(), QStringLiteral("SELECT Nombre, uf_moral, uf_empleados FROM "
                                                                "Organizacion")),
              QStringList{QStringLiteral("Acme|true|12")})
        << "the unbound control leaves the name as the editor's own field holds it";

    // Opened again, the organisation shows what its fields hold.
    clientbase::Organizacion stored;
    // Saving has given `organisation` its key, which is used here to read the row into a fresh
    // object.
    ASSERT_TRUE(stored.LoadFromADOConnection(organisation.Sys_PK(), QString(), &cnn(), 1));
    // The same definition is built again for this second editor, so the clash is reported again.
    messages.expectMessage(ui::Answer::Ok, QString::fromUtf8("«Nombre»"));
    clientdesk::dlgOrganizacion again;
    again.SetObjects(&cnn(), &stored, 2);
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("chkMoral"))->isChecked());
    // 12 and not 5: a default applies to a new organisation and does not cover a stored value.
    EXPECT_EQ(again.findChild<widgets::NumberField*>(QStringLiteral("txtEmpleados"))->Value(), 12.0);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
}

} // namespace
