/*
 * Checks the Clientdesk facade from outside: its settings, what facades share, what releasing one
 * does, and how facades and dialogs are made by name. Settings and the facade's own root belong to
 * one object, while the folder, the current facade, the current root and the dialog makers are
 * shared. Shared values can outlast a test, so each test sets the ones it compares. Host objects
 * such as roots and rules live on the stack, which shows that the facade does not own them.
 */
#include "crm/clientdesk/Clientdesk.h"

#include "crm/clientrules/Clientrules.h"
#include "framework/core/ObjectFactory.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

using clientdesk::Clientdesk;
using clientrules::Clientrules;

// One property: its name, its value on a new facade, and a value to store. The last two must
// differ, or a store that had no effect would go unnoticed.
struct SettingCase
{
    const char* name;
    QVariant initial;
    QVariant stored;
};

TEST(ClientdeskTest, EverySettingStartsEmptyAndKeepsWhatACallerStores)
{
    const SettingCase settings[] = {
        {"DefaultPrefixProject", QString(), QStringLiteral("PRY-")},
        {"InvalidCity", 0, 12},
        {"MessageInvalidCity", QString(), QStringLiteral("Elija la ciudad.")},
        {"PersonaReqEMail", false, true},
        {"PersonaReqEjecutivo", false, true},
        {"PersonaReqTelefono", false, true},
        {"OrgReqEMail", false, true},
        {"OrgReqEjecutivo", false, true},
        {"OrgReqTelefono", false, true},
        {"PK_DefaultEjecutivo", 0, 7},
        {"PK_OrgCatDefault", 0, 3},
        {"PK_PersonaCatDefault", 0, 4},
        {"LastErrorCode", 0, -2147217900},
        {"LastErrorDescrip", QString(), QStringLiteral("lo que guardó quien llama")},
    };
    Clientdesk facade;
    for (const SettingCase& s : settings) {
        EXPECT_EQ(facade.property(s.name), s.initial) << s.name;
        // setProperty returns true only for a declared property that took the value, so a misspelt
        // name stops the test here.
        ASSERT_TRUE(facade.setProperty(s.name, s.stored)) << s.name;
    }
    // The facade's own members leave every stored value as it is.
    clientbase::Clientbase root;
    facade.setDataObjects(&root);
    facade.Init();
    facade.SetXMLPath(QStringLiteral("/tmp/extensiones"));
    // A second pass, after all the stores, also finds a setting that was changed by storing
    // another one.
    for (const SettingCase& s : settings)
        EXPECT_EQ(facade.property(s.name), s.stored) << s.name;

    // Each name is read from a new temporary facade, which starts without a root although `facade`
    // has just set the shared one.
    for (const char* object : {"UILands", "DataObjects", "BLogic", "Browser"})
        EXPECT_TRUE(Clientdesk().property(object).value<QObject*>() == nullptr) << object;
    QObject lands;
    // Called by name through the meta-object, so the method must be invokable and take exactly a
    // QObject pointer.
    ASSERT_TRUE(QMetaObject::invokeMethod(&facade, "SetUILands", Q_ARG(QObject*, &lands)));
    EXPECT_EQ(facade.UILands(), &lands);
}

TEST(ClientdeskTest, FacadesShareTheFolderTheCurrentFacadeAndTheCurrentRoot)
{
    // Held by pointer so that each facade can be released at a chosen point of the test.
    auto first = std::make_unique<Clientdesk>();
    auto second = std::make_unique<Clientdesk>();
    first->SetXMLPath(QStringLiteral("/datos/formas"));
    EXPECT_EQ(second->GetXMLPath(), "/datos/formas");

    clientbase::Clientbase rootOne, rootTwo;
    first->setDataObjects(&rootOne);
    EXPECT_EQ(clientdesk::currentRoot(), &rootOne);
    // Setting the root through the property must have the same effect on the shared root as the
    // setter above. The first facade still keeps its own root.
    second->setProperty("DataObjects", QVariant::fromValue(&rootTwo));
    EXPECT_EQ(clientdesk::currentRoot(), &rootTwo);
    EXPECT_EQ(first->DataObjects(), &rootOne);

    first->setProperty("PK_DefaultEjecutivo", 5);
    second->setProperty("PK_DefaultEjecutivo", 9);
    first->Init();
    EXPECT_EQ(clientdesk::currentFacade(), first.get());
    second->Init();
    // Stops on failure, because the next check reads through this pointer.
    ASSERT_EQ(clientdesk::currentFacade(), second.get());
    EXPECT_EQ(clientdesk::currentFacade()->property("PK_DefaultEjecutivo").toInt(), 9)
        << "the editors read the settings of the facade that called Init last";

    second.reset();
    // The first facade is still alive and had called Init, yet it does not become current again.
    EXPECT_EQ(clientdesk::currentFacade(), nullptr) << "a released facade is current no more";
    first.reset();
    EXPECT_EQ(clientdesk::currentRoot(), &rootTwo) << "releasing a facade leaves the shared root";
}

// The rules and the root outlive the facade here, so what its release did to them can still be
// read.
TEST(ClientdeskTest, ReleaseClearsTheRootOfTheRulesTheHostStillHolds)
{
    clientbase::Clientbase root;
    Clientrules rules;
    rules.setDataObjects(&root);

    auto facade = std::make_unique<Clientdesk>();
    facade->setDataObjects(&root);
    facade->setBLogic(&rules);
    QObject browser;
    facade->setBrowser(&browser);
    facade.reset();
    EXPECT_EQ(rules.DataObjects(), nullptr);
    EXPECT_EQ(root.parent(), nullptr) << "the root itself is the host's";

    // A facade whose rules object went first releases without fault.
    auto another = std::make_unique<Clientdesk>();
    {
        Clientrules gone;
        // The rules object is destroyed at the end of this block while the facade still refers to
        // it; BLogic must then read as null.
        another->setBLogic(&gone);
    }
    EXPECT_EQ(another->BLogic(), nullptr);
    another.reset();
}

TEST(ClientdeskTest, IsMadeByName)
{
    core::ObjectFactory factory;
    // The factory knows the name only after this call.
    clientdesk::registerClasses(factory);
    // The caller owns what create returns, so it goes straight into a unique_ptr.
    const std::unique_ptr<QObject> facade(factory.create(QStringLiteral("clientdesk.clientdesk")));
    EXPECT_NE(qobject_cast<Clientdesk*>(facade.get()), nullptr);
}

TEST(ClientdeskTest, DialogsAreMadeByTheMakerOfTheirName)
{
    QWidget opener;
    // A name without a maker gives null; the same check is repeated after the maker is removed.
    EXPECT_EQ(clientdesk::makeDialog(QStringLiteral("dlgPrueba"), &opener), nullptr);
    int made = 0;
    // The maker holds a reference to the local `made`, so it has to be taken out again before the
    // test returns.
    clientdesk::setDialogMaker(QStringLiteral("dlgPrueba"), [&made](QWidget* parent) {
        ++made;
        auto* dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("dlgPrueba"));
        return dialog;
    });
    // Declared after `opener`, so the dialog is destroyed first and leaves its parent's children;
    // the parent then does not delete it a second time.
    const std::unique_ptr<QDialog> dialog(clientdesk::makeDialog(QStringLiteral("dlgPrueba"), &opener));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &opener);
    EXPECT_EQ(made, 1);
    // An empty function removes the maker. The count staying at 1 shows that it did not run again.
    clientdesk::setDialogMaker(QStringLiteral("dlgPrueba"), {});
    EXPECT_EQ(clientdesk::makeDialog(QStringLiteral("dlgPrueba"), &opener), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(clientdesk::displayName().isEmpty());
}

} // namespace
