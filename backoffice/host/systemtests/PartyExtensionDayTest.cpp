// An installation extends the organisation editor: it puts a definition
// into the program's extended-form folder and its set-up signs the folder,
// as it signs its scripts. The manager then finds the definition's tab in
// "Nueva organización", ticks and types its fields by touch, and the
// organisation keeps them. Before it is signed the definition loads
// nothing.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CityPicker.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/NumberField.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "setup/shared/SetupServices.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using system_tests::BackofficeSystemTest;

// Runs the back office twice over one definition file, so that what changes between the runs is
// the trust given to its folder. A first start of the program only tells where forms and keys are
// kept. With the file written there, the organisation editor must show its two own tabs and
// nothing more. The set-up class then adds the folder while no program runs, and the next login
// finds the extra tab, fills it and saves. Each dialog is played by a callback queued before the
// tap that opens it, and the saved row is read back from the database.
const QByteArray kDefinition =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<form name=\"dlgOrganizacion\" caption=\"Organización\" width=\"9000\" height=\"7200\">"
    "<tab caption=\"Mercadotecnia\"/>"
    "<ectr name=\"chkMoral\" classId=\"QCheckBox\" extended=\"true\" valueProperty=\"Value\">"
    "<field name=\"uf_moral\" type=\"0\" default=\"0\"/><property name=\"Caption\" value=\"Persona moral\"/></ectr>"
    "<ectr name=\"txtEmpleados\" classId=\"gqorvixCtrls.enumberfield\" extended=\"true\" valueProperty=\"Value\">"
    "<field name=\"uf_empleados\" type=\"3\" default=\"1\"/><property name=\"Caption\" value=\"Empleados\"/></ectr>"
    "</form>\n";

class PartyExtensionDayTest : public BackofficeSystemTest
{
protected:
    // The program's extended-form folder and the installation's key folder,
    // as the program names them.
    void findFolders()
    {
        // Only a started program can tell its folders, so one is started, asked and killed before
        // the test proper logs in.
        startProgram(QStringLiteral("Ejemplo/"));
        forms = program().gXMLFormsPath();
        // The keys lie beside the connection file, so its directory is kept and the file name
        // dropped.
        keys = QFileInfo(program().gConnectionFile()).absolutePath();
        killProgram();
        // An empty path would make QDir mean the current directory, and the definition would be
        // written there.
        ASSERT_FALSE(forms.isEmpty());
        // mkpath also succeeds when the folder exists already, so a fresh and a used installation
        // both pass.
        ASSERT_TRUE(QDir().mkpath(forms));
    }
    // Taps the editor's tab of that caption.
    void tapEditorTab(QDialog& d, const QString& caption)
    {
        auto* tabs = find<QTabWidget>("sTb", &d);
        ASSERT_TRUE(tabs);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) {
                // The tab bar takes the clicks, not the tab widget, and tabRect() is in the bar's
                // own coordinates.
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                // A click that missed the tab would leave the old page current, and later taps
                // would look for fields on the wrong page.
                ASSERT_EQ(tabs->currentIndex(), i);
                return;
            }
        // Reached only when no caption matched, as the loop returns at the first match.
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }
    // Gives the captions in tab order. Without the tab widget the list is empty, so the caller's
    // comparison fails instead of crashing.
    QStringList tabsOf(QDialog& d)
    {
        QStringList captions;
        auto* tabs = find<QTabWidget>("sTb", &d);
        for (int i = 0; tabs && i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        return captions;
    }

    // Both paths are empty until findFolders() has run.
    QString forms;
    QString keys;
};

TEST_F(PartyExtensionDayTest, ASignedDefinitionAddsItsTabAndFieldsToTheOrganisationEditorAndAnUnsignedOneNothing)
{
    findFolders();
    // An ASSERT inside findFolders() leaves only that function, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    const QString file = QDir(forms).filePath(QStringLiteral("dlgOrganizacion.xml"));
    ASSERT_TRUE(testing_support::writeFile(file, kDefinition));

    // Unsigned, the definition loads nothing.
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgOrganizacion"), [&](QDialog& d) {
        EXPECT_EQ(tabsOf(d), (QStringList{QStringLiteral("General"), QStringLiteral("sp1")}));
        // The field is looked for as well as its tab, so a control placed on another page would
        // also be noticed.
        EXPECT_FALSE(shown("chkMoral", &d));
        tap("cmdCancel", &d);
        return d.result();
    });
    tap("mnuNuevaOrganizacion", window);
    EXPECT_TRUE(dialogs.allConsumed());
    // The first program must be gone before the folder is trusted, so that the next login starts
    // with the trust in place.
    killProgram();

    // The set-up trusts the folder and signs what is in it.
    setup::TrustedLocationAdmin trust(keys);
    // The connection is attached before the folder is added through it.
    trust.AttachConnection(db());
    ASSERT_TRUE(trust.AddTrustedLocation(forms)) << trust.lastError().toStdString();

    window = logIn();
    ASSERT_TRUE(window);
    dialogs.expectDialog(QStringLiteral("dlgOrganizacion"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Organización"));
        // The new tab comes after the editor's own two, whose order stays as it was.
        EXPECT_EQ(tabsOf(d), (QStringList{QStringLiteral("General"), QStringLiteral("sp1"),
                                          QStringLiteral("Mercadotecnia")}));
        typeField(d, "ctrlNombre", QStringLiteral("Hotel Sol"));
        chooseOption(d, "ctrlICategoria", QStringLiteral("Clientes"));
        if (auto* city = find<widgets::eCtrCiudad>("ctrlICiudad", &d))
            choose(city->list(), QString::fromUtf8("Guadalajara, Jalisco, México"));
        tapEditorTab(d, QStringLiteral("Mercadotecnia"));
        // The definition's default is 0, so one tap turns the box on.
        tap("chkMoral", &d);
        if (auto* employees = find<widgets::NumberField>("txtEmpleados", &d)) {
            EXPECT_EQ(employees->Value(), 1.0) << "the definition's default";
            // The row read at the end holds 12, so the typed digits must replace the default 1 and
            // not join it.
            tapType(employees->editor(), QStringLiteral("12"));
        }
        snap(QStringLiteral("organizacion-ampliada"));
        tap("cmdOk", &d);
        return d.result();
    });
    tap("mnuNuevaOrganizacion", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    const std::optional<QVariant> key =
        db().scalar(QStringLiteral("SELECT Sys_PK FROM Organizacion WHERE Nombre = 'Hotel Sol'"));
    // The optional is tested before it is dereferenced in the next query.
    ASSERT_TRUE(key && key->toLongLong() > 0);
    // The columns of a row are joined by a bar, so a ticked box and 12 employees read "true|12".
    // The list of one also proves there is one row.
    EXPECT_EQ(testing_support::queryRows(db(), QStringLiteral("SELECT uf_moral, uf_empleados FROM Organizacion WHERE "
                                                               "Sys_PK = ?"),
                                         {*key}),
              QStringList{QStringLiteral("true|12")});
}

} // namespace
