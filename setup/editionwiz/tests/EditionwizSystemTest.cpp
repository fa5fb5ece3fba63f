// The set-up launcher started through its own entry routine on a
// workstation of the test's own, its program starts recorded.

#include "setup/editionwiz/dlgWiz.h"
#include "setup/shared/tests/RecordingLauncher.h"
#include "setup/shared/tests/Touch.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <QPointer>
#include <QRadioButton>

#include "setup/shared/SetupScreens.h"

#include <gtest/gtest.h>

namespace {

using vqruntime::Folder;
using vqruntime::Folders;

// Runs each test in temporary folders, with program starts going to the recording launcher, and
// reads back what the launcher stored in the settings and the connection file.
class EditionwizSystemTest : public testing_support::TemporaryFoldersTest
{
protected:
    // The base class goes first, so the program's own preparation already finds the test's
    // folders.
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        // As the program sets itself up before its first window.
        setup::prepareSetupProgram(QStringLiteral("Editionwiz"));
    }
    // The default "<nada>" tells a key that was never written from one written with a value such
    // as "0".
    QString setting(const char* section, const char* key) const
    {
        return settings::NodeVars().Get(QStringLiteral("Tolvena"), QString::fromLatin1(section),
                                        QString::fromLatin1(key), QStringLiteral("<nada>"));
    }
    // Loads the connection file anew at each call, so it shows what was saved and not what a
    // window holds. An entry reads "Group/Name", with "*" after the default one:
    // "Examples/Personas*".
    QStringList entries() const
    {
        connreg::ConnectionRegistry registry;
        registry.LoadFile(connreg::connectionFilePath(Folders::path(Folder::Data)));
        QStringList names;
        for (const connreg::ConnectionEntry* e : registry.entries())
            names << e->Group() + QLatin1Char('/') + e->Name() + (e->Default() ? QStringLiteral("*") : QString());
        return names;
    }
    QString program(const char* name) const { return Folders::path(Folder::Program) + QLatin1Char('/') + QString::fromLatin1(name); }
    // Finds a widget by its object name, so the names set in the dialog's constructor must stay as
    // they are. A miss is reported here by name and the null pointer is still returned.
    template <typename T = QWidget>
    T* child(QWidget* window, const char* name)
    {
        T* w = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(w) << name;
        return w;
    }

    // Lives as long as one test, so loops within a test clear its starts before each case to count
    // from zero.
    RecordingLauncher launcher;
};

// Covers the switch in both letter cases, with blanks around it, and with the name as a second
// argument or joined to it. Each form must end in one start in normal style, without arguments,
// and a null window.
TEST_F(EditionwizSystemTest, TheSwitchStartsTheInstallerOrTheNamedProgramOfItsOwnFolderAndShowsNothing)
{
    const struct
    {
        QStringList arguments;
        const char* started;
    } cases[] = {
        {{QStringLiteral("-t")}, "Demoseed"},
        {{QStringLiteral("-T")}, "Demoseed"},
        {{QStringLiteral(" -t ")}, "Demoseed"},
        {{QStringLiteral("-t"), QStringLiteral("Hostsetup")}, "Hostsetup"},
        {{QStringLiteral("-tHostsetup")}, "Hostsetup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        launcher.starts.clear();
        // Put back to "0" so that the "1" read below can come only from this case's start and not
        // from the one before.
        settings::NodeVars().SetSetting(QStringLiteral("Tolvena"), QStringLiteral("Initial"), QStringLiteral("X-INIT"),
                                        QStringLiteral("0"));
        EXPECT_EQ(editionwiz::start(c.arguments), nullptr) << "no dialog is shown";
        ASSERT_EQ(launcher.starts.size(), 1);
        EXPECT_EQ(launcher.starts.at(0).program, program(c.started));
        EXPECT_EQ(launcher.starts.at(0).arguments, QStringList());
        EXPECT_EQ(launcher.starts.at(0).style, setup::ShowStyle::Normal);
        EXPECT_EQ(setting("Initial", "X-INIT"), QStringLiteral("1"));
        // The handled switch returns from load() before the dialog's writes, so neither the status
        // nor the sample's entry may exist.
        EXPECT_EQ(setting("Config", "SecStatus"), QStringLiteral("<nada>"));
        EXPECT_EQ(entries(), QStringList());
    }
}

// Each name breaks the rule for program names, so nothing may be started. The dialog opens
// instead, with the workstation marked but the status and the sample's entry left out.
TEST_F(EditionwizSystemTest, ANamedProgramOutsideItsFolderIsRefusedAndTheDialogOpensWithoutTheUsualSettings)
{
    for (const QString& name : {QStringLiteral("../x"), QStringLiteral("/bin/sh"), QStringLiteral("sub/Demoseed"),
                                QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        ScriptedMessages messages;
        // Has to be scripted before start(), because the message box comes up while the window is
        // still loading.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error El nombre de programa no es válido: ") + name);
        QPointer<editionwiz::dlgWiz> dialog = editionwiz::start({QStringLiteral("-t ") + name});
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Critical);
        EXPECT_TRUE(launcher.starts.isEmpty());
        EXPECT_EQ(setting("Initial", "X-INIT"), QStringLiteral("1"));
        EXPECT_EQ(setting("Config", "SecStatus"), QStringLiteral("<nada>"));
        EXPECT_EQ(entries(), QStringList());
        dialog->close();
        // Closing only schedules the deletion, and no event loop runs here to carry it out;
        // sending the deferred deletes by hand destroys the window, which the QPointer then shows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

// The second pass works on the settings and the connection file left by the first, so it shows
// what a repeated start adds.
TEST_F(EditionwizSystemTest, AcceptingStartsTheServerWizardMinimisedAndClosesAndTwoStartsKeepOnePersonsEntry)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        launcher.starts.clear();
        QPointer<editionwiz::dlgWiz> dialog = editionwiz::start({});
        ASSERT_TRUE(dialog && dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Asistente de configuración Tolvena [1.0.0]"));
        EXPECT_TRUE(child<QRadioButton>(dialog, "Option1")->isChecked());
        EXPECT_EQ(setting("Config", "SecStatus"), QStringLiteral("0"));
        EXPECT_EQ(setting("Initial", "X-INIT"), QStringLiteral("1"));
        // The same single entry is expected in both passes: a second start must not append
        // another.
        EXPECT_EQ(entries(), QStringList{QStringLiteral("Examples/Personas*")});
        setup_tests::tap(child(dialog, "Command2"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "the launcher closed";
        ASSERT_EQ(launcher.starts.size(), 1);
        EXPECT_EQ(launcher.starts.at(0).program, program("Hostsetup"));
        EXPECT_EQ(launcher.starts.at(0).style, setup::ShowStyle::Minimized);
    }
}

// Shows that a failed start is reported for each of the three choices and that the dialog closes
// all the same.
TEST_F(EditionwizSystemTest, EachChoiceStartsItsProgramAndAMissingOneIsNamedByNumberAndTheLauncherCloses)
{
    // From here on the launcher refuses each start as a missing file and keeps no record of it,
    // hence the empty list at the end.
    launcher.startsAnything = false;
    const struct
    {
        const char* option;
        const char* program;
    } cases[] = {{"Option1", "Hostsetup"}, {"Option2", "Joinwiz"}, {"Option3", "Upgradewiz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        QPointer<editionwiz::dlgWiz> dialog = editionwiz::start({});
        ASSERT_TRUE(dialog);
        setup_tests::tap(child(dialog, c.option));
        EXPECT_TRUE(child<QRadioButton>(dialog, c.option)->isChecked());
        ScriptedMessages messages;
        // The text is the failure's number with the description in brackets, and the description
        // carries the full path of the program.
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("53(No se encontró el archivo: ") + program(c.program)
                                                   + QStringLiteral(")"));
        setup_tests::tap(child(dialog, "Command2"));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Critical);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "the launcher closed";
    }
    EXPECT_TRUE(launcher.starts.isEmpty());
}

// Takes the third option first, since the first is checked from the beginning and would not show
// whether the choice survived the question.
TEST_F(EditionwizSystemTest, CancellingAsksAndNoKeepsTheDialogWithItsChoice)
{
    QPointer<editionwiz::dlgWiz> dialog = editionwiz::start({});
    ASSERT_TRUE(dialog);
    setup_tests::tap(child(dialog, "Option3"));
    {
        // Kept in a block of its own so that this script is gone before the next one is set up for
        // the second question.
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QStringLiteral("Está seguro que desea cerrar del asistente de configuración"));
        setup_tests::tap(child(dialog, "Command3"));
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Warning);
        EXPECT_EQ(messages.messagesSeen().value(0).buttons, ui::Buttons::YesNo);
    }
    // Carries out a deletion that a wrong close would have scheduled; without it the dialog could
    // look alive below although it was on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option3")->isChecked());
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("Está seguro que desea cerrar del asistente"));
    setup_tests::tap(child(dialog, "Command3"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(launcher.starts.isEmpty());
}

} // namespace
