/*
 * Tests the form host from the definition text to the arranged form: reading a definition, making
 * controls by class id, reading colours and fonts, the tab strip, the layout and the path look-up.
 * One shared definition feeds both the reading tests and the layout test, so a change to its
 * elements, their order or their names shows in several places. Cases that differ only in their
 * data stand in tables, and each failure message carries the case's text where the table has one.
 */
#include "framework/formhost/FormControls.h"
#include "framework/formhost/FormDefinition.h"
#include "framework/formhost/FormLayout.h"
#include "framework/widgets/AddressBox.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/NumberField.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Mixes the spellings the reader has to take: a decimal comma and a decimal point, "true" and "1",
// and two different element names for a tab. Its five elements put one control before the first
// tab, one after it and one after the second tab. The last control has no field, so its binding
// must stay empty.
const QString kDefinition = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<form name="dlgAgente" caption="Mesero" width="9000" height="7500" reservedWidth="150,5" reservedHeight="1200.25"
      alternativeLayout="true" objectType="Agente">
  <ectr name="lblNota" classId="QLabel" extended="true" valueProperty="Caption">
    <property name="Caption" value="Datos del mesero"/>
  </ectr>
  <tab caption="Preferencias"/>
  <ectr name="chkVegetariano" classId="QCheckBox" extended="1" valueProperty="Value">
    <field name="EsVegetariano" type="0" default="0"/>
    <property name="Caption" value="Vegetariano"/>
    <property name="cFont" value="Sans;12,5;True;False;False;True"/>
  </ectr>
  <Pestana caption="Otros"/>
  <ectr name="txtCodigo" classId="gqorvixCtrls.etextfield" extended="false" valueProperty="Value"/>
</form>)");

// A failed ASSERT_TRUE leaves only this helper, not the calling test. The file is closed when f
// goes out of scope, so the text is written out before the caller resolves the path.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(FormDefinitionTest, ReadsEveryItemOfTheFormAndItsElementsInOrder)
{
    formhost::FormDefinition def;
    ASSERT_TRUE(def.Load(kDefinition)) << def.lastError().toStdString();
    EXPECT_EQ(def.FormName(), QStringLiteral("dlgAgente"));
    EXPECT_EQ(def.Caption(), QStringLiteral("Mesero"));
    EXPECT_EQ(def.Width(), 9000);
    EXPECT_EQ(def.Height(), 7500);
    EXPECT_FLOAT_EQ(def.ReservedWidth(), 150.5f);
    EXPECT_FLOAT_EQ(def.ReservedHeight(), 1200.25f);
    EXPECT_TRUE(def.LayoutFlag());
    EXPECT_EQ(def.ObjectTypeName(), QStringLiteral("Agente"));
    const QList<formhost::Element>& e = def.eControls();
    // Stops the test here on a wrong count, since the checks below index up to e[4].
    ASSERT_EQ(e.size(), 5);
    EXPECT_TRUE(e[0].isControl());
    EXPECT_FALSE(e[1].isControl());
    EXPECT_EQ(e[1].caption, QStringLiteral("Preferencias"));
    EXPECT_EQ(e[3].className, QStringLiteral("Pestana"));
    EXPECT_EQ(e[3].caption, QStringLiteral("Otros"));
    const formhost::Element& chk = e[2];
    EXPECT_EQ(chk.name, QStringLiteral("chkVegetariano"));
    EXPECT_EQ(chk.classId, QStringLiteral("QCheckBox"));
    EXPECT_TRUE(chk.extended);
    EXPECT_EQ(chk.valueProperty, QStringLiteral("Value"));
    EXPECT_EQ(chk.fieldName, QStringLiteral("EsVegetariano"));
    // Differs from the member's initial value 1, so it shows that the type was really read.
    EXPECT_EQ(chk.typeCode, 0);
    EXPECT_EQ(chk.defaultText, QStringLiteral("0"));
    ASSERT_EQ(chk.properties.size(), 2);
    EXPECT_EQ(chk.properties[1].name, QStringLiteral("cFont"));
    // Written "Caption" in the definition; the lower-case spelling checks that case does not
    // matter.
    ASSERT_NE(chk.GetProperty(QStringLiteral("caption")), nullptr);
    EXPECT_EQ(chk.GetProperty(QStringLiteral("caption"))->value, QStringLiteral("Vegetariano"));
    EXPECT_EQ(chk.GetProperty(QStringLiteral("FieldSize")), nullptr);
    EXPECT_FALSE(e[4].extended);
    EXPECT_TRUE(e[4].fieldName.isEmpty());
    // Compares addresses: the look-up has to answer the element inside the definition's own list,
    // not a copy.
    EXPECT_EQ(def.controlElement(QStringLiteral("TXTCODIGO")), &e[4]);
}

TEST(FormDefinitionTest, ATextThatIsNoDefinitionOrCarriesADeclarationIsRefusedAndLeavesNothing)
{
    struct Case
    {
        const char* what;
        const char* text;
    };
    // Each text fails for one reason: a document type declaration with or without entities, an
    // entity nobody declared, a wrong root element, badly nested XML, or no text at all.
    const Case cases[] = {
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE form [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<form name=\"a\" caption=\"&x;\"/>"},
        {"internal entity", "<!DOCTYPE form [<!ENTITY x \"hola\">]><form name=\"a\" caption=\"&x;\"/>"},
        {"bare declaration", "<!DOCTYPE form><form name=\"a\"/>"},
        {"undeclared entity", "<form name=\"a\" caption=\"&x;\"/>"},
        {"other root", "<forma name=\"a\"/>"},
        {"broken", "<form name=\"a\"><ectr name=\"b\"></form>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        formhost::FormDefinition def;
        // A good definition is loaded first, so that the empty name and list below prove that the
        // refused text cleared it.
        ASSERT_TRUE(def.Load(kDefinition));
        EXPECT_FALSE(def.Load(QString::fromLatin1(c.text))) << c.what;
        EXPECT_TRUE(def.FormName().isEmpty()) << c.what;
        EXPECT_TRUE(def.eControls().isEmpty()) << c.what;
        EXPECT_FALSE(def.lastError().isEmpty()) << c.what;
    }
}

TEST(FormControlsTest, OnlyTheKnownClassesAreMadeAndANameIsNeverMadeTwice)
{
    QWidget form;
    struct Case
    {
        const char* classId;
        const char* made; // class name, nullptr: nothing
    };
    // The expected results differ in their treatment of case: "qcheckbox" and "addressbox.edir"
    // make nothing, while the gqorvixCtrls names are found in any case. Real Qt classes such as
    // QPushButton and QProcess make nothing either, as only a fixed set is known.
    const Case cases[] = {
        {"QCheckBox", "formhost::ExtCheckBox"},
        {"QLabel", "formhost::ExtLabel"},
        {"Addressbox.eDir", "widgets::eDir"},
        {"gqorvixCtrls.etextfield", "formhost::TextField"},
        {"GQORVIXCTRLS.ENumberField", "widgets::NumberField"},
        {"gqorvixCtrls.edatefield", "widgets::DateField"},
        {"qcheckbox", nullptr},
        {"addressbox.edir", nullptr},
        {"QProcess", nullptr},
        {"QPushButton", nullptr},
        {"Shell.Application", nullptr},
        {"", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The number goes up for refused cases too, so a control's name follows its place in the
        // table: ctl0 is the check box and ctl5 the date field, both looked up again below. Adding
        // a row before them shifts these names.
        const QString name = QStringLiteral("ctl%1").arg(n++);
        QWidget* w = formhost::createControl(QString::fromLatin1(c.classId), name, &form, &form);
        if (!c.made) {
            EXPECT_EQ(w, nullptr) << c.classId;
            continue;
        }
        ASSERT_NE(w, nullptr) << c.classId;
        EXPECT_STREQ(w->metaObject()->className(), c.made);
        EXPECT_EQ(w->objectName(), name);
        EXPECT_EQ(w->parentWidget(), &form);
    }
    // "ctl0" is already on the form, and names are compared without regard to case, so nothing is
    // made. The blank name in the next check is refused as well.
    EXPECT_EQ(formhost::createControl(QStringLiteral("QLabel"), QStringLiteral("CTL0"), &form, &form), nullptr);
    EXPECT_EQ(formhost::createControl(QStringLiteral("QLabel"), QStringLiteral("  "), &form, &form), nullptr);
    // The field controls keep their styling on their inner object.
    QWidget* date = form.findChild<QWidget*>(QStringLiteral("ctl5"));
    QObject* inner = formhost::innerObject(date);
    ASSERT_NE(inner, date);
    // QObject::setProperty answers true only for a property the class declares; for an unknown
    // name it would add a dynamic one and answer false.
    EXPECT_TRUE(inner->setProperty("TitleAligment", 2));
    EXPECT_EQ(inner->property("TitleAligment").toInt(), 2);
    QWidget* box = form.findChild<QWidget*>(QStringLiteral("ctl0"));
    // A plain control has no separate inner object and is answered itself.
    EXPECT_EQ(formhost::innerObject(box), box);
}

TEST(FormControlsTest, ColoursAndFontsAreReadAsDefinitionsWriteThem)
{
    struct ColorCase
    {
        const char* text;
        int r, g, b; // -1: none
    };
    // The "#" form puts red first, while the decimal and "&H" forms keep red in the lowest byte:
    // 255 is pure red, and 16711680, which is 0xFF0000, is pure blue. 16777216 is 0x1000000, one
    // more than three bytes can hold, and so is no colour.
    const ColorCase colors[] = {
        {"#ff8000", 255, 128, 0}, {"255", 255, 0, 0},   {"16711680", 0, 0, 255}, {"&H00FF00&", 0, 255, 0},
        {"&HFFFFFF", 255, 255, 255}, {"rojo", -1, 0, 0}, {"", -1, 0, 0},          {"16777216", -1, 0, 0},
    };
    for (const ColorCase& c : colors) {
        const std::optional<QColor> color = formhost::colorText(QString::fromLatin1(c.text));
        if (c.r < 0) {
            EXPECT_FALSE(color.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_EQ(color->red(), c.r) << c.text;
        EXPECT_EQ(color->green(), c.g) << c.text;
        EXPECT_EQ(color->blue(), c.b) << c.text;
    }
    // Takes a decimal comma in the size, and "True", "true" and "-1" alike as yes. The single
    // "False" is the fourth field, which makes that field the strike-out.
    const std::optional<QFont> font = formhost::fontText(QStringLiteral("Sans;12,5;True;False;true;-1"));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family(), QStringLiteral("Sans"));
    EXPECT_DOUBLE_EQ(font->pointSizeF(), 12.5);
    EXPECT_TRUE(font->bold());
    EXPECT_FALSE(font->strikeOut());
    EXPECT_TRUE(font->underline());
    EXPECT_TRUE(font->italic());
    EXPECT_DOUBLE_EQ(formhost::fontText(QStringLiteral("Sans;9.5;0;0;0;0"))->pointSizeF(), 9.5);
    // In order: too few fields, a size that is no number, an empty family name and a size of zero.
    for (const char* bad : {"Sans;12;True", "Sans;doce;1;0;0;0", ";12;1;0;0;0", "Sans;0;1;0;0;0"})
        EXPECT_FALSE(formhost::fontText(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(FormControlsTest, ATabStripAddsPagesAndShowsAPlainPanelOrItsTabs)
{
    // The strip puts the content on its first page, whose child it becomes, so it is deleted
    // together with the strip.
    auto* content = new QWidget;
    formhost::TabStrip strip(content);
    EXPECT_EQ(strip.Tabs(), 1);
    EXPECT_EQ(strip.TabCaption(0), QStringLiteral("General"));
    EXPECT_EQ(content->parentWidget(), strip.widget(0));
    strip.InsertTab();
    strip.setTabCaption(1, QStringLiteral("Extra"));
    // Page 7 does not exist; the call must neither add a page nor disturb the others.
    strip.setTabCaption(7, QStringLiteral("nada"));
    EXPECT_EQ(strip.Tabs(), 2);
    EXPECT_EQ(strip.TabCaption(1), QStringLiteral("Extra"));
    ASSERT_NE(strip.area(1), nullptr);
    EXPECT_EQ(strip.area(2), nullptr);
    // isVisible is true only for a widget whose parents are shown too, so the strip has to be
    // shown before its tab bar is checked.
    strip.show();
    EXPECT_TRUE(strip.tabBar()->isVisible());
    strip.setPlainTab(true);
    strip.setAppearance(6);
    strip.setNoteOneColors(true);
    strip.setBackColor(Qt::white);
    EXPECT_TRUE(strip.showsPlainPanel());
    EXPECT_FALSE(strip.tabBar()->isVisible());
    EXPECT_EQ(strip.widget(0)->palette().color(QPalette::Window), QColor(Qt::white));
    // Changing the appearance alone brings the tabs back, although the plain tab setting is still
    // on.
    strip.setAppearance(1);
    EXPECT_TRUE(strip.tabBar()->isVisible());
}

TEST(FormLayoutTest, ControlsGoToThePageOfTheTabBeforeThemInOneOrTwoColumns)
{
    formhost::FormDefinition def;
    ASSERT_TRUE(def.Load(kDefinition));
    // Both arrangements must put the controls on the same pages with the same distances; the
    // columns themselves are not checked here.
    for (bool alternative : {false, true}) {
        QWidget form;
        auto* strip = new formhost::TabStrip(new QWidget, &form);
        // Two more pages beside the first give the three that the definition's two tabs call for.
        strip->InsertTab();
        strip->InsertTab();
        // Labels stand in for all classes, because the layout looks at names only. They start as
        // children of the form, so a page as their parent afterwards shows that they were moved.
        for (const char* name : {"lblNota", "chkVegetariano"})
            formhost::createControl(QStringLiteral("QLabel"), QString::fromLatin1(name), &form, &form);
        // Spelled unlike the definition's "txtCodigo" to check that the layout ignores case.
        auto* code = formhost::createControl(QStringLiteral("QLabel"), QStringLiteral("TXTcodigo"), &form, &form);
        const formhost::FormLayout layout;
        if (alternative)
            layout.arrangeAlternative(&form, strip, def.eControls(), 1.0, 0, 300.0, 300.0, 90.0, 0);
        else
            layout.arrange(&form, strip, def.eControls(), 1.0, 0, 300.0, 300.0, 90.0, 0);
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("lblNota"))->parentWidget(), strip->area(0));
        EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("chkVegetariano"))->parentWidget(), strip->area(1));
        EXPECT_EQ(code->parentWidget(), strip->area(2));
        EXPECT_GE(code->minimumHeight(), 48);
        auto* grid = qobject_cast<QGridLayout*>(strip->area(0)->layout());
        ASSERT_NE(grid, nullptr);
        // 300 twips at 15 to a pixel make 20 pixels, and the gap of 90 twips makes 6.
        EXPECT_EQ(grid->contentsMargins().left(), 20);
        EXPECT_EQ(grid->verticalSpacing(), 6);
    }
}

TEST(PathResolverTest, OnlyAFileInsideTheFolderResolves)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString folder = top.filePath(QStringLiteral("forms"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    writeFile(folder + QStringLiteral("/dlgA.xml"), "<form/>");
    writeFile(folder + QStringLiteral("/sub/dlgB.xml"), "<form/>");
    writeFile(top.filePath(QStringLiteral("outside.xml")), "<form/>");
    // The link itself lies in the folder but its target does not, so only following it tells that
    // it must be refused.
    ASSERT_TRUE(QFile::link(top.filePath(QStringLiteral("outside.xml")), folder + QStringLiteral("/link.xml")));
    formhost::PathResolver resolver;
    // The closing slash checks that a folder written with one works like a folder without.
    resolver.setFolder(folder + QStringLiteral("/"));
    struct Case
    {
        QString path;
        bool inside;
    };
    // A path with ".." is fine as long as it ends inside the folder; a missing file and a
    // directory are refused even there.
    const Case cases[] = {
        {folder + QStringLiteral("/dlgA.xml"), true},
        {folder + QStringLiteral("/sub/../dlgA.xml"), true},
        {folder + QStringLiteral("/sub/dlgB.xml"), true},
        {folder + QStringLiteral("/../outside.xml"), false},
        {folder + QStringLiteral("/link.xml"), false},
        {folder + QStringLiteral("/missing.xml"), false},
        {folder + QStringLiteral("/sub"), false},
        {top.filePath(QStringLiteral("outside.xml")), false},
    };
    for (const Case& c : cases) {
        const QString resolved = resolver.resolve(c.path);
        EXPECT_EQ(!resolved.isEmpty(), c.inside) << c.path.toStdString();
        if (c.inside) {
            EXPECT_EQ(resolved, QFileInfo(c.path).canonicalFilePath());
        }
    }
    // Without a folder nothing resolves, not even a file that resolved before.
    resolver.setFolder(QString());
    EXPECT_TRUE(resolver.resolve(folder + QStringLiteral("/dlgA.xml")).isEmpty());
}

} // namespace
