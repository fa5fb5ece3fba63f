/*
 * Exercises the free helper functions of the menuworks library on live Qt widgets and a test
 * database: opening recordsets, reading fields, filling lists and key fields, bringing tabs
 * forward, showing the version and moving addresses between a box and a record. The shared fixture
 * connects the data objects first, and the test bodies then call the helpers directly.
 * OpenRecordset and NewRecordset receive only the SQL text, so the connection they use has to come
 * from state set before the call. Results are checked on the widget, in the returned recordset or
 * by counting rows in the table.
 */
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/mdlGeneral.h"
#include "backoffice/menuworks/tests/TestForms.h"

#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"
#include "framework/db/RecordsetObject.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/AddressBox.h"
#include "framework/widgets/AppInfoPanel.h"
#include "framework/widgets/FKField.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// Members are destroyed in reverse order of declaration, so cat goes first, while the factory,
// catalogue and data kernel whose addresses it was given still exist. Keep cat last when adding
// members.
class FormRoutinesDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // test the lines below would go on to use a connection that may not be there.
        if (HasFatalFailure())
            return;
        root.setADOCnn(&cnn());
        catalogue.Dataobjects = &root;
        cat = std::make_unique<menuworks::cTolvenaCat>(&forms);
        cat->SetObjects(&root, &catalogue);
    }

    testing_support::TemporaryFolders folders;
    entities::Datakernel root;
    menuworks_test::TestCatalogue catalogue;
    core::ObjectFactory forms;
    std::unique_ptr<menuworks::cTolvenaCat> cat;
};

TEST_F(FormRoutinesDbTest, ANullFieldReadsAsEmptyNeverAsNull)
{
    // Notas is left out of the insert, so the row holds NULL there while Direccion has text; the
    // two columns cover both outcomes.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Domicilio (Sys_PK, Direccion) VALUES (900, 'Reforma 1')")));
    auto rs = menuworks::OpenRecordset(QStringLiteral("SELECT Direccion, Notas FROM Domicilio WHERE Sys_PK = 900"));
    ASSERT_NE(rs, nullptr);
    const QVariant notes = menuworks::FieldValueOrEmpty(rs.get(), QStringLiteral("Notas"));
    // Empty and Null are distinct states here: Empty converts quietly to "" and 0, which the next
    // checks rely on.
    EXPECT_TRUE(vb::IsEmpty(notes));
    EXPECT_FALSE(vb::IsNull(notes));
    EXPECT_EQ(notes.toString(), QString());
    EXPECT_EQ(notes.toInt(), 0);
    EXPECT_EQ(menuworks::FieldValueOrEmpty(rs.get(), QStringLiteral("Direccion")).toString(), QStringLiteral("Reforma 1"));
    // A column the query did not select also reads as Empty, so a caller cannot tell a misspelt
    // name from a NULL value.
    EXPECT_TRUE(vb::IsEmpty(menuworks::FieldValueOrEmpty(rs.get(), QStringLiteral("NoExiste"))));
}

TEST_F(FormRoutinesDbTest, AStatementWithoutRowsGivesNothingAndAFailingOneSaysSo)
{
    ScriptedMessages messages;
    // The statement runs, and leaves no recordset.
    EXPECT_EQ(menuworks::OpenRecordset(QStringLiteral("UPDATE Linea SET Descripcion = 'Cambiada' WHERE Sys_PK = 4")),
              nullptr);
    // A null result alone is ambiguous: it comes back both for a statement without rows and for a
    // failed one. Only the message tells them apart, so its absence is checked here and its
    // presence below.
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Linea"), QStringLiteral("Descripcion = 'Cambiada'")), 1);
    // The answer is queued before the failing call that needs it. The expected text starts at a
    // closing bracket, leaving the error details before it unpinned.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral(") in procedure OpenRecordset of Módulo mdlGeneral"));
    EXPECT_EQ(menuworks::OpenRecordset(QStringLiteral("SELECT Nada FROM NoExiste")), nullptr);
    // Fatal on purpose, since the checks below index the first message.
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_TRUE(messages.messagesSeen().at(0).text.startsWith(QStringLiteral("Error ")));
    EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Warning);

    auto lines = menuworks::NewRecordset(QStringLiteral("SELECT Sys_PK, Descripcion FROM Linea ORDER BY Sys_PK"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->RecordCount(), 4);
    QComboBox list;
    menuworks::FillListFromRecordset(&list, lines.get(), QStringLiteral("Descripcion"), QStringLiteral("Sys_PK"));
    ASSERT_EQ(list.count(), 4);
    // Item data carries the key: the rows are ordered by Sys_PK, so index 3, the fourth row, holds
    // key 4.
    EXPECT_EQ(list.itemData(3).toLongLong(), 4);
    // A null recordset still clears the list; the four items from the previous fill must not
    // survive.
    menuworks::FillListFromRecordset(&list, nullptr, QStringLiteral("Descripcion"), QStringLiteral("Sys_PK"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(FormRoutinesDbTest, TheTabOfAControlComesToTheFrontAndAControlOnNoPageStopsAfterOnePass)
{
    QTabWidget tabs;
    QLineEdit* target = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        // Only the third page, index 2, holds the target. The first tab added becomes current, so
        // ending on 2 proves that the helper moved it.
        if (i == 2) {
            target = new QLineEdit(page);
            target->setObjectName(QStringLiteral("txtMeta"));
        }
        tabs.addTab(page, QStringLiteral("Página %1").arg(i + 1));
    }
    auto* corner = new QPushButton(QStringLiteral("Ayuda"));
    corner->setObjectName(QStringLiteral("cmdEsquina"));
    // The corner button becomes a child of the tab widget without lying on a page, unlike
    // txtFuera, which has no tie to the widget at all.
    tabs.setCornerWidget(corner);
    QLineEdit elsewhere;
    elsewhere.setObjectName(QStringLiteral("txtFuera"));

    menuworks::FocusTabOfControl(target, &tabs);
    EXPECT_EQ(tabs.currentIndex(), 2);
    menuworks::FocusTabOfControl(&elsewhere, &tabs);
    EXPECT_EQ(tabs.currentIndex(), 2);
    menuworks::FocusTabOfControl(corner, &tabs);
    EXPECT_EQ(tabs.currentIndex(), 2); // one pass over the four pages, back where it was
}

TEST_F(FormRoutinesDbTest, TheApplicationPanelShowsTheVersionWithARevisionAfterAZero)
{
    widgets::AppInfoPanel panel;
    menuworks::FillAppInfo(&panel, {3, 1, 45});
    EXPECT_EQ(panel.Version(), QStringLiteral("3.1.0.45"));
    EXPECT_EQ(panel.Nombre(), QStringLiteral("Menuworks.dll"));
    EXPECT_FALSE(panel.Ubicacion().isEmpty());
}

// With no version given, the panel shows the library's own: the suite's
// version and the revision the library was built at, never a placeholder.
TEST_F(FormRoutinesDbTest, TheApplicationPanelShowsTheVersionTheLibraryWasBuiltAt)
{
    const menuworks::LibraryVersion built = menuworks::libraryVersion();
    EXPECT_EQ(built.major, 1);
    EXPECT_EQ(built.minor, 0);
    EXPECT_GT(built.revision, 0);
    widgets::AppInfoPanel panel;
    menuworks::FillAppInfo(&panel);
    // The revision changes from build to build, so the expected text is composed from the value
    // just read.
    EXPECT_EQ(panel.Version(), QStringLiteral("1.0.0.%1").arg(built.revision));
    EXPECT_EQ(panel.Nombre(), QStringLiteral("Menuworks.dll"));
    EXPECT_EQ(panel.Ubicacion(), QCoreApplication::applicationDirPath());
}

TEST_F(FormRoutinesDbTest, ListsAndReferenceFieldsFillFromTheDataAccessObject)
{
    QComboBox methods;
    menuworks::FillListFromArray(&methods, entities::Datakernel::ctcMetodosValuacionArray());
    // More than one entry is required so that count() - 1 is a valid index and code 99 is not the
    // sole choice.
    ASSERT_GT(methods.count(), 1);
    EXPECT_EQ(methods.itemData(methods.count() - 1).toInt(), 99);
    EXPECT_EQ(methods.itemText(methods.count() - 1), QStringLiteral("No inventariable"));

    // The view is returned as a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<db::RecordsetObject> currencies(root.V_Divisas());
    ASSERT_NE(currencies, nullptr);
    widgets::eFKField field;
    menuworks::SetupFKField(&field, QStringLiteral("Sys_PK"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                            currencies.get(), QStringLiteral("Divisa"));
    EXPECT_EQ(field.count(), 1);
    EXPECT_EQ(field.ListFieldName(), QStringLiteral("Divisa"));
    field.setValue(1);
    // Selecting by key 1 shows code and description joined by a dash.
    EXPECT_EQ(field.Text(), QStringLiteral("PMX - Peso mexicano"));
    field.Clear();
    // Zero stands for no selection once the field is cleared.
    EXPECT_EQ(field.Value(), 0);
    std::unique_ptr<db::RecordsetObject> taxes(root.V_CfgImpuestos());
    ASSERT_NE(taxes, nullptr);
    EXPECT_EQ(taxes->RecordCount(), 3);
}

TEST_F(FormRoutinesDbTest, AnAddressGoesFromTheBoxIntoTheRecordAndBack)
{
    widgets::eDir box;
    box.setCities({{101, QStringLiteral("Guadalajara")}});
    box.setDireccion(QStringLiteral("Reforma 1"));
    box.setColonia(QStringLiteral("Centro"));
    box.setCiudad(101);
    box.setCodPos(QStringLiteral("06000"));
    box.setTelefonos(QStringLiteral("555 1234"));
    box.setNotas(QStringLiteral("Timbre roto"));
    entities::Domicilio address;
    address.setADOCnn(&cnn());
    address.AddNew();
    menuworks::ReadAddressFields(&box, &address);
    ASSERT_TRUE(address.Update()) << address.lastErrDescrip.toStdString();
    // Checking the stored columns by SQL catches two fields swapped in both directions, which the
    // round trip alone would hide.
    EXPECT_EQ(count(QStringLiteral("Domicilio"),
                    QStringLiteral("Direccion = 'Reforma 1' AND Colonia = 'Centro' AND ICiudad = 101 AND "
                                   "CodPos = '06000' AND Telefonos = '555 1234' AND Notas = 'Timbre roto'")),
              1);
    // A second entity is loaded by key, so the values shown come from the database and not from
    // the memory of the first.
    entities::Domicilio loaded;
    ASSERT_TRUE(loaded.LoadFromADOConnection(address.keyValue(), QString(), &cnn(), 1));
    widgets::eDir shown;
    shown.setCities({{101, QStringLiteral("Guadalajara")}});
    menuworks::WriteAddressFields(&loaded, &shown);
    EXPECT_EQ(shown.Direccion(), QStringLiteral("Reforma 1"));
    EXPECT_EQ(shown.Colonia(), QStringLiteral("Centro"));
    EXPECT_EQ(shown.Ciudad(), 101);
    EXPECT_EQ(shown.CodPos(), QStringLiteral("06000"));
    EXPECT_EQ(shown.Telefonos(), QStringLiteral("555 1234"));
    EXPECT_EQ(shown.Notas(), QStringLiteral("Timbre roto"));
}

} // namespace
