/*
 * Checks how a form definition and its script, read from a folder of the installation, extend the
 * waiter editor. The files must be written before SetObjects, since that call builds the extra
 * controls, binds them to the waiter's fields and runs the first hooks; "cmdAceptar" then
 * validates and carries the values to the table. The fixture adds the extra columns, inserts
 * waiter 317 and registers the script source, which TearDown takes back. Tests with several cases
 * build a new editor for each, because a definition is read when an editor is set up.
 */
#include "backoffice/menuworks/FormExtensions.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/dlgAgente.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "backoffice/menuworks/tests/TestForms.h"

#include "framework/datacore/DataObject.h"
#include "framework/datacore/clsTypeInfo.h"
#include "framework/connreg/InstallationKey.h"
#include "framework/entities/Entities.h"
#include "framework/formhost/FormControls.h"
#include "framework/formhost/FormDefinition.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchStyle.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QJSEngine>
#include <QTest>

namespace {

// A waiter editor with extra fields: allergies (text of 10), a suggested
// tip (a number, whose "FieldSize" must never cut it), vegetarian (a check
// box), the date of entry and the phone the waiter already has.
const QString kExtended = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<form name="dlgPrueba" caption="Mesero con datos extra" width="9000" height="7200" reservedWidth="0"
      reservedHeight="0">
  <tab caption="Preferencias"/>
  <ectr name="txtAlergias" classId="gqorvixCtrls.etextfield" extended="true" valueProperty="Value">
    <field name="Alergias" type="1" default="Ninguna"/>
    <property name="Caption" value="Alergias"/>
    <property name="FieldSize" value="10"/>
    <property name="TitleStyle" value="1"/>
  </ectr>
  <ectr name="numPropina" classId="gqorvixCtrls.enumberfield" extended="true" valueProperty="Value">
    <field name="Propina" type="2" default="0"/>
    <property name="Caption" value="Propina sugerida"/>
    <property name="FieldSize" value="3"/>
  </ectr>
  <ectr name="chkVegetariano" classId="QCheckBox" extended="true" valueProperty="Value">
    <field name="Vegetariano" type="0" default="0"/>
    <property name="Caption" value="Vegetariano"/>
    <property name="ForeColor" value="#204080"/>
  </ectr>
  <tab caption="Fechas"/>
  <ectr name="datIngreso" classId="gqorvixCtrls.edatefield" extended="true" valueProperty="Value">
    <field name="Ingreso" type="4" default=""/>
    <property name="Caption" value="Fecha de ingreso"/>
  </ectr>
  <ectr name="txtTel" classId="gqorvixCtrls.etextfield" extended="true" valueProperty="Value">
    <field name="Telefono" type="1" default=""/>
    <property name="Caption" value="Teléfono"/>
    <property name="FieldSize" value="20"/>
  </ectr>
</form>)");

// Every hook the engine and the editor evaluate, recorded in order.
const QString kHookLog = QStringLiteral(
    "var log = [];"
    "function initInterface() { log.push('initInterface'); }"
    "function OnPutData() { log.push('OnPutData'); }"
    "function OnGetData() { log.push('OnGetData'); }"
    "function OnClear() { log.push('OnClear'); }"
    "function OnLock() { log.push('OnLock'); }"
    "function OnUnlock() { log.push('OnUnlock'); }"
    "function validate() { log.push('validate'); return true; }"
    "function Saved(a, k) { log.push('Saved(' + a + ',' + k + ')'); }"
    "function OnDiscard() { log.push('OnDiscard'); }"
    "function OnDispose() { log.push(ThisForm.Disposed ? 'OnDispose tras Dispose' : 'OnDispose antes'); }");

// An editor whose tab strip already has three tabs of its own.
class ThreeTabEditor : public menuworks_test::TestEditor
{
public:
    // The strip starts with one tab, so two inserts make three. Tab 0 keeps its own caption; "Dos"
    // and "Tres" are there to be renamed by a definition.
    ThreeTabEditor() : TestEditor({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0)
    {
        sTb()->InsertTab();
        sTb()->InsertTab();
        sTb()->setTabCaption(1, QStringLiteral("Dos"));
        sTb()->setTabCaption(2, QStringLiteral("Tres"));
    }
};

// Gives each test a database with the extra columns, an empty definition folder and a script
// source that can sign. A test writes its files first and sets an editor up afterwards.
class FormExtensionsDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // The statements below need the connection that the base class opens, so a failure there
        // ends the set-up here.
        if (HasFatalFailure())
            return;
        // The installation's own columns of the waiters' table.
        for (const char* column : {"Alergias VARCHAR(40)", "Propina DOUBLE", "Vegetariano INTEGER", "Ingreso DATE"})
            ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE Agente ADD COLUMN ") + QLatin1String(column)))
                << cnn().lastErrorText().toStdString();
        // Propina and Ingreso are left out and stay null, so a test can see what a control shows
        // for a column that holds nothing.
        ASSERT_TRUE(cnn().Execute(QStringLiteral(
            "INSERT INTO Agente (Sys_PK, Codigo, Nombre, Telefono, Alergias, Vegetariano) "
            "VALUES (317, 'M-31', 'Rita', '555-0101', 'Gluten', 1)")));
        ASSERT_TRUE(dirs.isValid());
        folder = dirs.filePath(QStringLiteral("formas"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QString error;
        // The key lies beside "formas", not in it, so that a form script confined to its folder
        // can be tested against it.
        auto key = connreg::InstallationKey::open(dirs.filePath(QStringLiteral("clave")), true, &error);
        ASSERT_TRUE(key) << error.toStdString();
        source = std::make_unique<scriptsrc::ScriptSource>(cnn(), *key, folder);
        ASSERT_TRUE(source->AddTrustedLocation(folder));
        // The source is passed as a bare pointer and stays owned by the fixture.
        menuworks::SetExtensionScriptSource(source.get());
        // Definitions are looked up under this path and scripts are written to the same folder, so
        // dlgPrueba.xml and dlgPrueba.js lie side by side.
        catalogue.SetXMLPath(folder);
    }

    void TearDown() override
    {
        // The setting is made through a free function and outlives the fixture. Without this reset
        // it would point to a destroyed source once the test is over.
        menuworks::SetExtensionScriptSource(nullptr);
        catalogue.SetXMLPath(QString());
        RestaurantDatabaseTest::TearDown();
    }

    // The file name has to match the object name of the form, which is dlgPrueba for the test
    // editors unless a test renames them. Writing the same name again replaces the definition for
    // the next editor.
    void writeDefinition(const QString& text, const QString& name = QStringLiteral("dlgPrueba"))
    {
        ASSERT_TRUE(testing_support::writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".xml"), text.toUtf8()));
    }

    // A script of the installation, signed by its administrator unless told.
    void writeScript(const QString& text, bool sign = true)
    {
        const QString path = folder + QStringLiteral("/dlgPrueba.js");
        ASSERT_TRUE(testing_support::writeFile(path, text.toUtf8()));
        // Signs after writing, because a signature covers the text and not just the path: the
        // "unsigned" case below rewrites a file that was signed a moment earlier with other text,
        // and it is not loaded.
        if (sign) {
            ASSERT_TRUE(source->SignFile(path));
        }
    }

    // For action 1 the shared waiter goes in unloaded and its save inserts a row; otherwise row
    // 317 is read afresh. Showing the form matters too, since checks of visibility and mouse
    // clicks need a visible window.
    void open(menuworks_test::TestEditor& form, int action)
    {
        if (action != 1) {
            ASSERT_TRUE(waiter.LoadFromADOConnection(317, QString(), &cnn(), 1));
        }
        form.SetObjects(&cnn(), &waiter, action);
        form.show();
    }

    template <class Widget = QWidget>
    Widget* control(const QString& name)
    {
        // Gives null when no control has that name and type; the tests use this to show that a
        // control was not built.
        return editor.findChild<Widget*>(name);
    }

    // Needs a text field of that name to exist, as the pointer is not checked; a test that is
    // unsure asks control() first.
    QString text(const QString& name) { return control<formhost::TextField>(name)->Value(); }
    void type(const QString& box, const QString& value)
    {
        // The editor's own boxes are line edits found by their name. An extra text field is a
        // widget around a line edit, so the search by that type finds nothing and the inner editor
        // is taken instead.
        QLineEdit* edit = control<QLineEdit>(box);
        if (!edit)
            edit = control<formhost::TextField>(box)->editor();
        edit->setText(value);
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(QLatin1String(button)), Qt::LeftButton); }
    QString log() { return editor.JSE()->Eval(QStringLiteral("log.join(',')")).toString(); }
    QVariant stored(const char* column, const QString& code = QStringLiteral("M-31"))
    {
        // A column name cannot be a bound parameter and is put into the statement's text; the code
        // is bound.
        return scalar(QStringLiteral("SELECT %1 FROM Agente WHERE Codigo = ?").arg(QLatin1String(column)), {code});
    }

    // Declared first and so destroyed last: the temporary folder is deleted only after the members
    // that use it are gone.
    QTemporaryDir dirs;
    QString folder;
    std::unique_ptr<scriptsrc::ScriptSource> source;
    menuworks::cTolvenaCat catalogue;
    // Must outlive the editor below, which works on it through a pointer; the order of the two
    // members sees to that.
    entities::Agente waiter;
    menuworks_test::TestEditor editor{{QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0};
};

TEST(FieldTypeTest, EachTypeCodeHasItsTypeNameAndColumnType)
{
    struct Case
    {
        int code;
        const char* vbType;
        const char* adoType;
    };
    // Codes 4 and 5 are both dates but differ in column type, 7 against 135. Codes 7 and -1 lie
    // outside the range 0 to 6 and are treated as text, like code 1.
    const Case cases[] = {{0, "Boolean", "11"}, {1, "String", "200"}, {2, "Double", "5"}, {3, "Long", "3"},
                          {4, "Date", "7"},     {5, "Date", "135"},   {6, "Object", "12"}, {7, "String", "200"},
                          {-1, "String", "200"}};
    for (const Case& c : cases) {
        EXPECT_EQ(menuworks::FieldTypeToVBType(c.code), QLatin1String(c.vbType)) << c.code;
        EXPECT_EQ(menuworks::FieldTypeToADOType(c.code), QLatin1String(c.adoType)) << c.code;
    }
}

// A definition without tabs turns the strip into a plain white panel with its tab bar hidden; one
// with tabs shows the bar and names the tabs after the first.
TEST_F(FormExtensionsDbTest, TabDefinitionsNameTheStripsTabsAndWithoutThemTheStripIsOnePlainWhitePanel)
{
    const QString noTabs = QStringLiteral(
        "<form name=\"dlgPrueba\" caption=\"Sin pestañas\" width=\"9000\" height=\"6000\">"
        "<ectr name=\"lblAviso\" classId=\"QLabel\" extended=\"true\" valueProperty=\"Caption\">"
        "<property name=\"Caption\" value=\"Datos del mesero\"/></ectr></form>");
    struct Case
    {
        const char* what;
        QString definition;
        bool threeTabsAlready;
        QStringList captions;
        int appearance;
        int color;
        bool plain;
    };
    // Both cases with tabs expect the same three captions. On a one-tab strip the two definitions
    // add tabs 1 and 2; on a three-tab strip they rename "Dos" and "Tres" instead of making five.
    const Case cases[] = {
        {"no tab definitions", noTabs, false, {QStringLiteral("General")}, 6, 3, true},
        {"two tabs on a one-tab strip", kExtended, false,
         {QStringLiteral("General"), QStringLiteral("Preferencias"), QStringLiteral("Fechas")}, 1, 1, false},
        {"two tabs on a three-tab strip", kExtended, true,
         {QStringLiteral("General"), QStringLiteral("Preferencias"), QStringLiteral("Fechas")}, 1, 1, false},
    };
    for (const Case& c : cases) {
        writeDefinition(c.definition);
        ThreeTabEditor three;
        menuworks_test::TestEditor one({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
        // Both editors are built on each pass, but only the chosen one is set up and shown.
        menuworks_test::TestEditor& form = c.threeTabsAlready ? static_cast<menuworks_test::TestEditor&>(three) : one;
        open(form, 2);
        formhost::TabStrip* strip = form.sTb();
        QStringList captions;
        for (int i = 0; i < strip->Tabs(); ++i)
            captions << strip->TabCaption(i);
        EXPECT_EQ(captions, c.captions) << c.what;
        EXPECT_EQ(strip->Appearance(), c.appearance) << c.what;
        EXPECT_EQ(strip->Color(), c.color) << c.what;
        EXPECT_EQ(strip->NoteOneColors(), c.plain) << c.what;
        EXPECT_TRUE(strip->PlainTab()) << c.what;
        EXPECT_EQ(strip->showsPlainPanel(), c.plain) << c.what;
        // isVisible is true only for a widget whose window is shown, so this check relies on
        // open() having shown the form.
        EXPECT_EQ(strip->tabBar()->isVisible(), !c.plain) << c.what;
        if (c.plain) {
            EXPECT_EQ(strip->BackColor(), QColor(255, 255, 255)) << c.what;
            EXPECT_EQ(strip->widget(0)->palette().color(QPalette::Window), QColor(255, 255, 255)) << c.what;
            EXPECT_EQ(form.findChild<formhost::ExtLabel*>(QStringLiteral("lblAviso"))->text(),
                      QStringLiteral("Datos del mesero"));
        }
        // Width and height of the strip: the form's less the reserved sizes
        // and the fixed margins, in twips.
        EXPECT_EQ(strip->Width(), 9000 - 100) << c.what;
        EXPECT_EQ(form.windowTitle(), c.plain ? QStringLiteral("Sin pestañas") : QStringLiteral("Mesero con datos extra"));
    }
}

TEST_F(FormExtensionsDbTest, ANewWaitersExtraFieldsAreStoredInTheirColumnsCutToTheirSizeAndReadBack)
{
    // Written before open(), or the editor would be set up without its extra controls.
    writeDefinition(kExtended);
    open(editor, 1);
    ASSERT_NE(control(QStringLiteral("datIngreso")), nullptr);
    // Until data arrives, a made date field shows today; the rest show
    // their defaults.
    EXPECT_EQ(control<widgets::DateField>(QStringLiteral("datIngreso"))->Value(), QDate::currentDate());
    EXPECT_EQ(text(QStringLiteral("txtAlergias")), QStringLiteral("Ninguna"));
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("chkVegetariano"))->isChecked());
    EXPECT_EQ(control<formhost::ExtCheckBox>(QStringLiteral("chkVegetariano"))->text(), QStringLiteral("Vegetariano"));
    type(QStringLiteral("txtCodigo"), QStringLiteral("M-40"));
    type(QStringLiteral("txtNombre"), QStringLiteral("Olga"));
    // The text has 17 characters and the definition gives the field a size of 10, so the row
    // should hold "Mariscos y".
    type(QStringLiteral("txtAlergias"), QStringLiteral("Mariscos y nueces"));
    // Seven characters long against a "FieldSize" of 3: the number must reach its column whole,
    // since the size cuts texts only.
    control<widgets::NumberField>(QStringLiteral("numPropina"))->setValue(12345.5);
    // A real click rather than setChecked, so the box changes the way it does for a person.
    QTest::mouseClick(control<QCheckBox>(QStringLiteral("chkVegetariano")), Qt::LeftButton);
    control<widgets::DateField>(QStringLiteral("datIngreso"))->setValue(QDate(2026, 3, 14));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    EXPECT_EQ(stored("Alergias", QStringLiteral("M-40")).toString(), QStringLiteral("Mariscos y"));
    EXPECT_DOUBLE_EQ(stored("Propina", QStringLiteral("M-40")).toDouble(), 12345.5);
    EXPECT_EQ(stored("Vegetariano", QStringLiteral("M-40")).toInt(), 1);
    // Only the first ten characters are compared, which leaves out a time if the stored value
    // comes with one.
    EXPECT_EQ(stored("Ingreso", QStringLiteral("M-40")).toString().left(10), QStringLiteral("2026-03-14"));
    EXPECT_EQ(stored("Nombre", QStringLiteral("M-40")).toString(), QStringLiteral("Olga"));

    // Read back by another editor of the same waiter.
    const qint64 key = stored("Sys_PK", QStringLiteral("M-40")).toLongLong();
    // A new object, so the values below can only come from the row and not from what the first
    // editor left in memory.
    entities::Agente again;
    ASSERT_TRUE(again.LoadFromADOConnection(key, QString(), &cnn(), 1));
    menuworks_test::TestEditor second({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    // This editor is never shown: SetObjects alone fills the controls.
    second.SetObjects(&cnn(), &again, 2);
    EXPECT_EQ(second.findChild<formhost::TextField*>(QStringLiteral("txtAlergias"))->Value(), QStringLiteral("Mariscos y"));
    EXPECT_DOUBLE_EQ(second.findChild<widgets::NumberField*>(QStringLiteral("numPropina"))->Value(), 12345.5);
    EXPECT_TRUE(second.findChild<QCheckBox*>(QStringLiteral("chkVegetariano"))->isChecked());
    EXPECT_EQ(second.findChild<widgets::DateField*>(QStringLiteral("datIngreso"))->Value(), QDate(2026, 3, 14));
}

TEST_F(FormExtensionsDbTest, AStoredFlagShowsInTheCheckBoxAndAKnownFieldKeepsItsValueAndLength)
{
    writeDefinition(kExtended);
    struct Case
    {
        int stored;
        bool ticked;
    };
    // Not just 1 but also -1 ticks the box; 0 leaves it empty.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{-1, true}}) {
        // Set anew on each pass, because the pass before ends by saving the flag as 0.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Agente SET Vegetariano = ? WHERE Sys_PK = 317"), {c.stored}));
        entities::Agente row;
        ASSERT_TRUE(row.LoadFromADOConnection(317, QString(), &cnn(), 1));
        menuworks_test::TestEditor form({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
        form.SetObjects(&cnn(), &row, 2);
        EXPECT_EQ(form.findChild<QCheckBox*>(QStringLiteral("chkVegetariano"))->isChecked(), c.ticked) << c.stored;
        EXPECT_EQ(form.findChild<formhost::TextField*>(QStringLiteral("txtAlergias"))->Value(), QStringLiteral("Gluten"));
        // A column that holds nothing shows the field's default.
        EXPECT_EQ(form.findChild<widgets::NumberField*>(QStringLiteral("numPropina"))->editor()->text(), QStringLiteral("0"));
        // The phone is one of the waiter's own fields: it keeps its value and
        // its length of 50, whatever size the definition gives it.
        EXPECT_EQ(form.findChild<formhost::TextField*>(QStringLiteral("txtTel"))->Value(), QStringLiteral("555-0101"));
        datacore::clsTypeInfo* phone = row.FindField(QStringLiteral("Telefono"));
        ASSERT_NE(phone, nullptr);
        // The definition asks for 20, but a field the waiter already has keeps its own descriptor,
        // so the size stays 50.
        EXPECT_EQ(phone->Size(), 50);
        EXPECT_EQ(phone->Value().toString(), QStringLiteral("555-0101"));
        EXPECT_EQ(phone->TableType(), QStringLiteral("200"));
        datacore::clsTypeInfo* tip = row.FindField(QStringLiteral("Propina"));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->ClassType(), QStringLiteral("Double"));
        EXPECT_EQ(tip->TableType(), QStringLiteral("5"));
        // The descriptor does carry the size from the definition, although a number is not cut to
        // it.
        EXPECT_EQ(tip->Size(), 3);
        // Ticking it off is stored as 0.
        form.show();
        QCheckBox* box = form.findChild<QCheckBox*>(QStringLiteral("chkVegetariano"));
        // In the case of 0 the box is already empty and this changes nothing; the save must
        // succeed all the same.
        box->setChecked(false);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        ASSERT_TRUE(form.btnOK()) << c.stored;
        EXPECT_EQ(stored("Vegetariano").toInt(), 0) << c.stored;
    }
}

TEST_F(FormExtensionsDbTest, ANewDescriptorTakesItsDefaultTypeAndSizeAndClearingShowsEveryDefault)
{
    writeDefinition(kExtended);
    entities::Agente fresh;
    // A waiter starts without a descriptor for the extra column; SetObjects adds it from the
    // definition, and the checks below look at what it was given.
    EXPECT_EQ(fresh.FindField(QStringLiteral("Alergias")), nullptr);
    editor.SetObjects(&cnn(), &fresh, 1);
    datacore::clsTypeInfo* allergies = fresh.FindField(QStringLiteral("Alergias"));
    ASSERT_NE(allergies, nullptr);
    EXPECT_EQ(allergies->ClassType(), QStringLiteral("String"));
    EXPECT_EQ(allergies->ClassField(), QStringLiteral("Alergias"));
    EXPECT_EQ(allergies->TableField(), QStringLiteral("Alergias"));
    EXPECT_EQ(allergies->TableType(), QStringLiteral("200"));
    EXPECT_EQ(allergies->DefaultVal().toString(), QStringLiteral("Ninguna"));
    EXPECT_EQ(allergies->Value().toString(), QStringLiteral("Ninguna"));
    EXPECT_EQ(allergies->Size(), 10);
    // Taking the default is neither a change nor a load, so a new descriptor must not look edited
    // or read from the database.
    EXPECT_FALSE(allergies->IsModified());
    EXPECT_FALSE(allergies->IsRequired());
    EXPECT_FALSE(allergies->Loaded());
    // Type 4 in the definition becomes column type 7 and type 0 becomes Boolean, as in the table
    // of FieldTypeTest.
    EXPECT_EQ(fresh.FindField(QStringLiteral("Ingreso"))->TableType(), QStringLiteral("7"));
    EXPECT_EQ(fresh.FindField(QStringLiteral("Vegetariano"))->ClassType(), QStringLiteral("Boolean"));

    // Set up again without an object: every extra control shows its default
    // text; a date field, whose default is no date, keeps its date.
    type(QStringLiteral("txtAlergias"), QStringLiteral("Lactosa"));
    // Each control gets a value other than its default, so that the reset below can be told from a
    // control that was never touched.
    control<widgets::NumberField>(QStringLiteral("numPropina"))->setValue(40);
    control<QCheckBox>(QStringLiteral("chkVegetariano"))->setChecked(true);
    control<widgets::DateField>(QStringLiteral("datIngreso"))->setValue(QDate(2025, 1, 2));
    // With no object to read from, the controls fall back to the defaults of the definition.
    editor.SetObjects(&cnn(), nullptr, 1);
    EXPECT_EQ(text(QStringLiteral("txtAlergias")), QStringLiteral("Ninguna"));
    EXPECT_DOUBLE_EQ(control<widgets::NumberField>(QStringLiteral("numPropina"))->Value(), 0.0);
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("chkVegetariano"))->isChecked());
    EXPECT_EQ(control<widgets::DateField>(QStringLiteral("datIngreso"))->Value(), QDate(2025, 1, 2));
    EXPECT_EQ(text(QStringLiteral("txtTel")), QString());
}

TEST_F(FormExtensionsDbTest, UnknownClassesUnsafeFieldNamesEntitiesAndPathsOutsideTheFolderBuildNothing)
{
    // Five controls, each with its own fate: the classes QProcess and QPushButton are not built;
    // txtMalo and txtLlave are built but stay unbound because of their field names; txtAlergias is
    // built and bound as usual.
    writeDefinition(QStringLiteral(
        "<form name=\"dlgPrueba\" caption=\"Mesero\" width=\"9000\" height=\"6000\">"
        "<ectr name=\"prcShell\" classId=\"QProcess\" extended=\"true\" valueProperty=\"program\">"
        "<field name=\"Nombre\" type=\"1\" default=\"/bin/sh\"/></ectr>"
        "<ectr name=\"btnFuera\" classId=\"QPushButton\" extended=\"true\" valueProperty=\"text\"/>"
        "<ectr name=\"txtMalo\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
        "<field name=\"x;DROP\" type=\"1\" default=\"Hola\"/></ectr>"
        "<ectr name=\"txtLlave\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
        "<field name=\"Sys_PK\" type=\"3\" default=\"1\"/></ectr>"
        "<ectr name=\"txtAlergias\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
        "<field name=\"Alergias\" type=\"1\" default=\"\"/></ectr></form>"));
    open(editor, 2);
    EXPECT_EQ(control(QStringLiteral("prcShell")), nullptr);
    EXPECT_EQ(control(QStringLiteral("btnFuera")), nullptr);
    ASSERT_NE(control(QStringLiteral("txtMalo")), nullptr);
    EXPECT_EQ(waiter.FindField(QStringLiteral("x;DROP")), nullptr);
    // The default "Hola" is not shown either, as the control has no field to take it from.
    EXPECT_EQ(text(QStringLiteral("txtMalo")), QString());
    EXPECT_EQ(text(QStringLiteral("txtLlave")), QString());
    auto* def = qobject_cast<formhost::FormDefinition*>(editor.ThisEForm());
    ASSERT_NE(def, nullptr);
    // The list keeps a place for every control of the definition, null where none was built.
    // Positions therefore match the definition, and txtAlergias stays at index 4 after two gaps.
    const QList<QWidget*> registered = def->dlgForm()->registered();
    ASSERT_EQ(registered.size(), 5);
    EXPECT_EQ(registered[0], nullptr);
    EXPECT_EQ(registered[1], nullptr);
    EXPECT_EQ(registered[4], control(QStringLiteral("txtAlergias")));
    // The rest of the form works.
    EXPECT_EQ(text(QStringLiteral("txtAlergias")), QStringLiteral("Gluten"));
    // The two unbound controls get text as well, so the save shows that nothing typed there
    // reaches the row: its key stays 317 and no row 5 appears.
    type(QStringLiteral("txtMalo"), QStringLiteral("Adiós"));
    type(QStringLiteral("txtLlave"), QStringLiteral("5"));
    type(QStringLiteral("txtAlergias"), QStringLiteral("Maní"));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    EXPECT_EQ(stored("Alergias").toString(), QStringLiteral("Maní"));
    EXPECT_EQ(stored("Sys_PK").toLongLong(), 317);
    EXPECT_EQ(count(QStringLiteral("Agente"), QStringLiteral("Sys_PK = 5")), 0);

    // Definitions that are refused, or lie outside the folder, build nothing.
    ASSERT_TRUE(testing_support::writeFile(dirs.filePath(QStringLiteral("fuera.xml")), kExtended.toUtf8()));
    // The link lies in the definition folder while its target does not, so it checks where the
    // file really is and not only how its path is spelt.
    ASSERT_TRUE(QFile::link(dirs.filePath(QStringLiteral("fuera.xml")), folder + QStringLiteral("/dlgEnlace.xml")));
    struct Case
    {
        const char* what;
        QString formName;
        QString definition; // written as <formName>.xml when not empty
    };
    // For "../fuera" and "dlgEnlace" a complete definition exists and could be read, so only its
    // place can be the reason that nothing is built. "dlgOtro" has no file at all.
    const Case cases[] = {
        {"external entity", QStringLiteral("dlgPrueba"),
         QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE form [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                        "<form name=\"dlgPrueba\" caption=\"&x;\" width=\"9000\" height=\"6000\">"
                        "<tab caption=\"Extra\"/></form>")},
        {"path with ..", QStringLiteral("../fuera"), QString()},
        {"link outside", QStringLiteral("dlgEnlace"), QString()},
        {"no definition", QStringLiteral("dlgOtro"), QString()},
    };
    for (const Case& c : cases) {
        if (!c.definition.isEmpty())
            writeDefinition(c.definition, c.formName);
        menuworks_test::TestEditor form({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
        // The object name chooses the definition file, so it has to be set before SetObjects.
        form.setObjectName(c.formName);
        entities::Agente row;
        ASSERT_TRUE(row.LoadFromADOConnection(317, QString(), &cnn(), 1));
        form.SetObjects(&cnn(), &row, 2);
        EXPECT_EQ(form.ThisEForm(), nullptr) << c.what;
        EXPECT_EQ(form.sTb()->Tabs(), 1) << c.what;
        EXPECT_EQ(form.findChild<formhost::TextField*>(QStringLiteral("txtAlergias")), nullptr) << c.what;
        // A refused definition leaves the plain editor at work: one tab, its own boxes filled from
        // the row, and a Validate that lets the save through.
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->text(), QStringLiteral("Rita")) << c.what;
        EXPECT_TRUE(form.Validate()) << c.what;
    }
}

TEST_F(FormExtensionsDbTest, TheHooksRunAtTheirFixedPointsAndUnloadDisposesBeforeOnDispose)
{
    writeDefinition(kExtended);
    writeScript(kHookLog);
    open(editor, 2);
    // Edit adds the "OnUnlock" of the log below, between the hooks of the set-up and those of the
    // save.
    editor.Edit();
    EXPECT_TRUE(control(QStringLiteral("txtAlergias"))->isEnabled());
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    // Two hooks come from the set-up, one from Edit and three from the click. validate runs before
    // OnGetData, and Saved comes last with the action and the key.
    EXPECT_EQ(log(), QStringLiteral("initInterface,OnPutData,OnUnlock,validate,OnGetData,Saved(2,317)"));
    editor.Unload();
    // Unload adds a single entry. The hook reads ThisForm.Disposed when it runs, so the text it
    // logs shows that the controls were disposed of first.
    EXPECT_EQ(log(), QStringLiteral("initInterface,OnPutData,OnUnlock,validate,OnGetData,Saved(2,317),"
                                    "OnDispose tras Dispose"));
    // The form object is still there after Unload, marked as disposed and with no controls
    // registered.
    auto* dlg = editor.findChild<formhost::DlgForm*>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->Disposed());
    EXPECT_TRUE(dlg->registered().isEmpty());

    // A new waiter: action 1 and the new key; cancelling another tells the
    // script first.
    menuworks_test::TestEditor added({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    entities::Agente fresh;
    added.SetObjects(&cnn(), &fresh, 1);
    added.show();
    added.findChild<QLineEdit*>(QStringLiteral("txtCodigo"))->setText(QStringLiteral("M-25"));
    QTest::mouseClick(added.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    ASSERT_TRUE(added.btnOK());
    const qint64 key = stored("Sys_PK", QStringLiteral("M-25")).toLongLong();
    // Each editor has a script engine of its own, so this log holds nothing of the first editor;
    // only its last entry is of interest.
    EXPECT_EQ(added.JSE()->Eval(QStringLiteral("log[log.length - 1]")).toString(), QStringLiteral("Saved(1,%1)").arg(key));
    menuworks_test::TestEditor cancelled({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    // The waiter was saved by the editor above and can be opened for editing. Nothing is changed,
    // so "Cancelar" asks no question and goes straight to OnDiscard.
    cancelled.SetObjects(&cnn(), &fresh, 2);
    cancelled.show();
    QTest::mouseClick(cancelled.findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    EXPECT_EQ(cancelled.JSE()->Eval(QStringLiteral("log.join(',')")).toString(),
              QStringLiteral("initInterface,OnPutData,OnDiscard"));
}

TEST_F(FormExtensionsDbTest, ValidateDecidesTheSaveAndEveryBrokenOrUntrustedScriptLetsItGoOn)
{
    writeDefinition(kExtended);
    struct Case
    {
        const char* what;
        const char* script;
        bool sign;
        bool saved;
        bool loaded; // its "cargado" marker is there
    };
    // When validate runs to its end, only true or the text "True" lets the save go on; false, no
    // value or another text stops it. When it is missing, throws or was never loaded, the save
    // goes on as if there were no script.
    const Case cases[] = {
        {"true", "var cargado = 1; function validate() { return true; }", true, true, true},
        {"false", "var cargado = 1; function validate() { return false; }", true, false, true},
        {"nothing", "var cargado = 1; function validate() { }", true, false, true},
        {"a text", "var cargado = 1; function validate() { return 'quizá'; }", true, false, true},
        {"the text True", "var cargado = 1; function validate() { return 'True'; }", true, true, true},
        {"no validate", "var cargado = 1; function OnClear() { }", true, true, true},
        {"validate throws", "var cargado = 1; function validate() { throw new Error('x'); }", true, true, true},
        {"syntax error", "var cargado = 1; function validate() { return false; ", true, true, false},
        {"unsigned", "var cargado = 1; function validate() { return false; }", false, true, false},
        {"blank", "   \n\t  ", true, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The same file is rewritten for each case, and the new editor below reads it afresh.
        writeScript(QString::fromUtf8(c.script), c.sign);
        // Each case saves under its own code, V-0, V-1 and so on, so the count below sees its row
        // and no other.
        const QString code = QStringLiteral("V-%1").arg(n++);
        menuworks_test::TestEditor form({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
        entities::Agente fresh;
        form.SetObjects(&cnn(), &fresh, 1);
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("txtCodigo"))->setText(code);
        ScriptedMessages messages; // the engine itself shows nothing
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        EXPECT_EQ(form.btnOK(), c.saved) << c.what;
        EXPECT_EQ(count(QStringLiteral("Agente"), QStringLiteral("Codigo = ?"), {code}), c.saved ? 1 : 0) << c.what;
        // typeof of a name that does not exist gives "undefined" without an error. In the "syntax
        // error" case the marker is missing although it comes first, because text that does not
        // parse is not run at all.
        EXPECT_EQ(form.JSE()->Eval(QStringLiteral("typeof cargado")).toString(),
                  c.loaded ? QStringLiteral("number") : QStringLiteral("undefined"))
            << c.what;
        EXPECT_TRUE(messages.messagesSeen().isEmpty()) << c.what;
        // The form works on: its controls are there.
        EXPECT_NE(form.findChild<formhost::TextField*>(QStringLiteral("txtAlergias")), nullptr) << c.what;
    }
}

TEST_F(FormExtensionsDbTest, AScriptThatRefusesTellsThePersonWhyAndAScriptWithoutDefinitionNeverLoads)
{
    writeDefinition(kExtended);
    // The script reads the control and not the row, so it judges what is on the screen at the
    // moment of saving.
    writeScript(QStringLiteral(
        "function validate() {"
        "  if (ThisForm.Value('txtAlergias') == 'Ninguna') { ThisForm.MsgBox('Indique las alergias.'); return false; }"
        "  return true; }"));
    open(editor, 2);
    type(QStringLiteral("txtAlergias"), QStringLiteral("Ninguna"));
    {
        ScriptedMessages messages;
        // Expected before the click, since the message box opens while the click is being handled.
        // The block ends the script of messages before the second save, which should show none.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique las alergias."));
        click("cmdAceptar");
        EXPECT_TRUE(messages.allConsumed());
    }
    EXPECT_FALSE(editor.btnOK());
    EXPECT_TRUE(editor.isVisible());
    // A refused save leaves the row untouched and the form open, so the person can correct the
    // text and confirm again.
    EXPECT_EQ(stored("Alergias").toString(), QStringLiteral("Gluten"));
    type(QStringLiteral("txtAlergias"), QStringLiteral("Soya"));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    EXPECT_EQ(stored("Alergias").toString(), QStringLiteral("Soya"));

    // A script beside a form that has no definition never loads.
    QFile::remove(folder + QStringLiteral("/dlgPrueba.xml"));
    // This validate would refuse if it were loaded, so the Validate that returns true below shows,
    // together with the missing marker, that it was not.
    writeScript(QStringLiteral("var cargado = 1; function validate() { return false; }"));
    menuworks_test::TestEditor bare({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    entities::Agente row;
    ASSERT_TRUE(row.LoadFromADOConnection(317, QString(), &cnn(), 1));
    bare.SetObjects(&cnn(), &row, 2);
    EXPECT_EQ(bare.ThisEForm(), nullptr);
    EXPECT_EQ(bare.JSE()->Eval(QStringLiteral("typeof cargado")).toString(), QStringLiteral("undefined"));
    EXPECT_TRUE(bare.Validate());
}

// A hook that never ends must not hold up the form. The script loops in OnPutData, which runs
// during the set-up, and its Saved hook shows later that the engine still works.
TEST_F(FormExtensionsDbTest, ARunAwayHookIsInterruptedAndTheFormShowsAndWorksOn)
{
    writeDefinition(kExtended);
    // Its message boxes, asked for while it ran away, are never shown.
    writeScript(QStringLiteral("var vueltas = 0; function OnPutData() { while (true) { vueltas++; ThisForm.MsgBox('x'); } }"
                               "function Saved(a, k) { guardado = a + ',' + k; }"));
    // In place before open(), because the looping hook asks for its message boxes inside that
    // call.
    ScriptedMessages none;
    open(editor, 2);
    EXPECT_TRUE(none.messagesSeen().isEmpty()) << none.messagesSeen().size();
    EXPECT_TRUE(editor.isVisible());
    // The controls hold the row's values although the hook that goes with filling them was cut
    // short.
    EXPECT_EQ(text(QStringLiteral("txtAlergias")), QStringLiteral("Gluten"));
    // Above 0, so the hook did start and was stopped on its way; the variable can still be read
    // after the interruption.
    EXPECT_GT(editor.JSE()->Eval(QStringLiteral("vueltas")).toLongLong(), 0);
    type(QStringLiteral("txtAlergias"), QStringLiteral("Apio"));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    EXPECT_EQ(stored("Alergias").toString(), QStringLiteral("Apio"));
    // Saved comes from the same script as the loop. It runs after the save with action 2 and key
    // 317, so the interruption ended one call and not the script.
    EXPECT_EQ(editor.JSE()->Eval(QStringLiteral("guardado")).toString(), QStringLiteral("2,317"));
}

TEST_F(FormExtensionsDbTest, TheCacheNeverHoldsADefinitionSoEveryBuildReadsItsFile)
{
    // The cache counts as enabled, yet a lookup finds nothing before or after a form is built,
    // even with other capitals and blanks around the name.
    EXPECT_TRUE(menuworks::IsFormCacheEnabled());
    catalogue.ClearCache();
    EXPECT_EQ(menuworks::FindCachedFormDef(QStringLiteral("dlgPrueba")), nullptr);
    writeDefinition(kExtended);
    open(editor, 2);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Mesero con datos extra"));
    EXPECT_EQ(menuworks::FindCachedFormDef(QStringLiteral(" DLGPRUEBA ")), nullptr);
    QString changed = kExtended;
    // Only the caption changes, which is enough to tell from the window title which version of the
    // file an editor has read.
    changed.replace(QStringLiteral("Mesero con datos extra"), QStringLiteral("Mesero, otra versión"));
    writeDefinition(changed);
    menuworks_test::TestEditor second({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    // The first editor is still open with the old definition; the second must show the new one
    // without the cache being cleared in between.
    second.SetObjects(&cnn(), &waiter, 2);
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Mesero, otra versión"));
}

TEST_F(FormExtensionsDbTest, AnExtendedEditorFitsATouchScreenOnEveryTab)
{
    // The look every program of the suite starts with.
    widgets::installTouchStyle();
    writeDefinition(kExtended);
    open(editor, 2);
    // One tab of the editor's own and two from the definition. The loop below counts on there
    // being exactly three.
    ASSERT_EQ(editor.sTb()->Tabs(), 3);
    for (int tab = 0; tab < 3; ++tab) {
        editor.sTb()->setCurrentIndex(tab);
        // Lets pending layout and paint events run, so the newly chosen tab is measured at its
        // final size.
        QCoreApplication::processEvents();
        // The faults are joined into one text, so a failure prints them all beside the number of
        // the tab.
        EXPECT_EQ(testing_support::screenFaults(&editor).join(QLatin1Char('\n')).toStdString(), "") << tab;
        testing_support::writeScreenPicture(&editor, QStringLiteral(SUITE_SCREENS_DIR), QStringLiteral("menuworks"),
                                            QStringLiteral("editor-extendido-%1").arg(tab));
    }
    EXPECT_LE(editor.width(), 1024);
    EXPECT_LE(editor.height(), 768);
    // A control a finger has to hit must be at least 48 pixels high; the extra ones are held to
    // that as well.
    EXPECT_GE(control(QStringLiteral("chkVegetariano"))->height(), 48);
    EXPECT_GE(control<formhost::TextField>(QStringLiteral("txtAlergias"))->editor()->height(), 48);
}

// Runs file and connection calls from inside a hook. Files of the form's folder can be read and
// written, except the script itself; paths outside it give an empty text or false; and the script
// can neither open a transaction nor close the connection.
TEST_F(FormExtensionsDbTest, AFormScriptReachesOnlyItsOwnFolderAndHoldsNoTransaction)
{
    // The installation's secrets and a trusted script of the till, beside
    // the form folder; data of the form inside it.
    const QString key = connreg::InstallationKey::keyFilePath(dirs.filePath(QStringLiteral("clave")));
    const QString connections = dirs.filePath(QStringLiteral("Conexiones.xml"));
    ASSERT_TRUE(testing_support::writeFile(connections, "<conexiones/>"));
    ASSERT_TRUE(testing_support::writeFile(dirs.filePath(QStringLiteral("pos.js")), "var original = 1;"));
    ASSERT_TRUE(testing_support::writeFile(folder + QStringLiteral("/datos.txt"), "de la forma"));
    writeDefinition(kExtended);
    // Each result goes into r under its own name. The "rodeo" path starts in the form's folder but
    // leads out of it through "..", and "propio" tries to overwrite the running script. The last
    // two calls sit in try blocks, so an error from them becomes a result.
    writeScript(QStringLiteral(
        "var r = {};"
        "function OnPutData() {"
        "  r.llave = eBasic.LoadFileToStr(llave);"
        "  r.llaveExiste = eBasic.FileExists(llave);"
        "  r.conexiones = eBasic.LoadFileToStr(conexiones);"
        "  r.rodeo = eBasic.LoadFileToStr(carpeta + '/../Conexiones.xml');"
        "  r.posjs = eBasic.SaveStrToFile(posjs, 'var cambiado = 1;');"
        "  r.propio = eBasic.SaveStrToFile(carpeta + '/dlgPrueba.js', 'var cambiado = 1;');"
        "  r.datos = eBasic.LoadFileToStr(carpeta + '/datos.txt');"
        "  r.escribe = eBasic.SaveStrToFile(carpeta + '/notas.txt', 'nota');"
        "  r.estado = ADOCnn.State;"
        "  try { ADOCnn.BeginTrans(); r.transaccion = 'abierta'; } catch (e) { r.transaccion = 'ninguna'; }"
        "  try { ADOCnn.Close(); r.cerrada = 'sí'; } catch (e) { r.cerrada = 'no'; }"
        "}"));
    // The hook already runs once here, when llave and the other names do not exist yet, so it
    // breaks off at its first line. An error in a hook does not keep the form from opening.
    open(editor, 2);
    ASSERT_TRUE(editor.JSE());
    auto* engine = &editor.JSE()->engine();
    // The paths are known only at run time, so they are given to the script as global variables
    // before the hook is called again.
    engine->globalObject().setProperty(QStringLiteral("llave"), key);
    engine->globalObject().setProperty(QStringLiteral("conexiones"), connections);
    engine->globalObject().setProperty(QStringLiteral("posjs"), dirs.filePath(QStringLiteral("pos.js")));
    engine->globalObject().setProperty(QStringLiteral("carpeta"), folder);
    editor.JSE()->Eval(QStringLiteral("OnPutData()"));
    // String() turns booleans and numbers into text. A step that never ran reads "undefined" and
    // so cannot be taken for an empty result.
    const auto said = [&](const char* name) {
        return editor.JSE()->Eval(QStringLiteral("String(r.%1)").arg(QLatin1String(name))).toString().toStdString();
    };
    EXPECT_EQ(said("llave"), "");
    EXPECT_EQ(said("llaveExiste"), "false");
    EXPECT_EQ(said("conexiones"), "");
    EXPECT_EQ(said("rodeo"), "");
    EXPECT_EQ(said("posjs"), "false");
    // Refused although the file lies in the form's own folder, where writing notas.txt is allowed.
    EXPECT_EQ(said("propio"), "false");
    EXPECT_EQ(said("datos"), "de la forma");
    EXPECT_EQ(said("escribe"), "true");
    EXPECT_EQ(said("estado"), "1");
    EXPECT_EQ(said("transaccion"), "ninguna");
    EXPECT_EQ(said("cerrada"), "no");
    // Checked on the connection itself too, not only through what the script reported.
    EXPECT_EQ(cnn().transactionLevel(), 0);
    EXPECT_TRUE(cnn().isOpen());
    // The file is read back, because a result of false alone would not show that its contents
    // stayed as they were.
    QFile till(dirs.filePath(QStringLiteral("pos.js")));
    ASSERT_TRUE(till.open(QIODevice::ReadOnly));
    EXPECT_EQ(till.readAll(), QByteArray("var original = 1;"));
    // The save goes on and other connections write freely.
    type(QStringLiteral("txtAlergias"), QStringLiteral("Apio"));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    EXPECT_EQ(stored("Alergias").toString(), QStringLiteral("Apio"));
}

} // namespace

namespace {

// A control from a definition must not share a field with one of the editor's own boxes, or a save
// would have two values for one column. Such a control is shown but left unbound, and the person
// is told.
TEST_F(FormExtensionsDbTest, AnExtendedControlMayNotBindAFieldTheEditorEditsAndTheRestOfTheDefinitionLoads)
{
    // The editor's own text boxes edit Codigo and Nombre. The definition
    // binds an empty-by-default control to the name (spelt in another case
    // as well) and a plain extra field.
    writeDefinition(QStringLiteral(
        "<form name=\"dlgPrueba\" caption=\"Mesero\" width=\"9000\" height=\"6000\">"
        "<ectr name=\"txtOtroNombre\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
        "<field name=\"Nombre\" type=\"1\" default=\"\"/></ectr>"
        "<ectr name=\"txtClave\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
        "<field name=\"codigo\" type=\"1\" default=\"X\"/></ectr>"
        "<ectr name=\"txtAlergias\" classId=\"gqorvixCtrls.etextfield\" extended=\"true\" valueProperty=\"Value\">"
        "<field name=\"Alergias\" type=\"1\" default=\"Ninguna\"/></ectr></form>"));
    {
        ScriptedMessages messages;
        // One message names both refused controls. "codigo" is refused like "Nombre", so capitals
        // make no difference to the comparison with the editor's own fields.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("«Nombre» (control txtOtroNombre), «codigo» (control txtClave)"));
        // The message appears during the set-up, so it has to be expected before this call.
        open(editor, 1);
        EXPECT_TRUE(messages.allConsumed());
        ASSERT_EQ(messages.texts().size(), 1);
    }
    // The refused controls still show; the rest of the definition works.
    ASSERT_NE(control(QStringLiteral("txtOtroNombre")), nullptr);
    EXPECT_EQ(text(QStringLiteral("txtAlergias")), QStringLiteral("Ninguna"));
    type(QStringLiteral("txtCodigo"), QStringLiteral("M-41"));
    type(QStringLiteral("txtNombre"), QStringLiteral("Olga"));
    type(QStringLiteral("txtAlergias"), QStringLiteral("Soya"));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    EXPECT_EQ(stored("Nombre", QStringLiteral("M-41")).toString(), QStringLiteral("Olga"));
    EXPECT_EQ(stored("Alergias", QStringLiteral("M-41")).toString(), QStringLiteral("Soya"));
    // "X" is the default that the refused control has for the code; no row may have received it.
    EXPECT_EQ(count(QStringLiteral("Agente"), QStringLiteral("Codigo = 'X'")), 0);

    // Editing: the stored name is shown and kept, not the refused control's.
    menuworks_test::TestEditor again({QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0);
    entities::Agente row;
    ASSERT_TRUE(row.LoadFromADOConnection(317, QString(), &cnn(), 1));
    {
        // Each editor set up with this definition raises the message again, so the second one
        // needs an expectation of its own.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("«Nombre»"));
        again.SetObjects(&cnn(), &row, 2);
        EXPECT_TRUE(messages.allConsumed());
    }
    // The control stays empty instead of showing "Rita", since it is not bound to the name.
    EXPECT_EQ(again.findChild<formhost::TextField*>(QStringLiteral("txtOtroNombre"))->Value(), QString());
    // Text typed into the refused control must not reach the row either; after the save the name
    // is still "Rita".
    again.findChild<formhost::TextField*>(QStringLiteral("txtOtroNombre"))->editor()->setText(QStringLiteral("Otra"));
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(stored("Nombre").toString(), QStringLiteral("Rita"));
}

// The refusal of shared fields rests on ownFields, so a field missing from the list could be bound
// twice. The test pins the names for three editors.
TEST(EditorOwnFieldsTest, TheWaiterAndProductEditorsNameTheFieldsTheirControlsEdit)
{
    // What the attack of an unsigned definition overwrote: the waiter's name.
    const QStringList waiter = menuworks::dlgAgente().ownFields();
    for (const char* field : {"Codigo", "Nombre", "Telefono", "eMail", "Notas", "CodNomina", "PComision"})
        EXPECT_TRUE(waiter.contains(QLatin1String(field))) << field;
    const QStringList material = menuworks::dlgMatPrima().ownFields();
    const QStringList recipe = menuworks::dlgReceta().ownFields();
    for (const char* field : {"Codigo", "IClase", "Descripcion", "ILinea"}) {
        EXPECT_TRUE(material.contains(QLatin1String(field))) << field;
        EXPECT_TRUE(recipe.contains(QLatin1String(field))) << field;
    }
    // These fields are edited for a recipe but not for a raw material. They must stay out of the
    // latter's list, because a listed field is refused to the controls of a definition.
    for (const char* field : {"Precio1", "PrecioAdicional5", "CDirecto", "Color"}) {
        EXPECT_FALSE(material.contains(QLatin1String(field))) << field;
        EXPECT_TRUE(recipe.contains(QLatin1String(field))) << field;
    }
}

} // namespace
