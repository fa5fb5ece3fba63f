/*
 * Drives the cash-drawer dialog with clicks and key presses, answers its message boxes and file
 * picker from a script, and checks the stored value, the list and the programs started. The
 * fixture puts two openers in the drawer folder, so a fresh list has four entries: the two fixed
 * ones, then abrir.sh at 2 and puerto.sh at 3. The tests count on those positions. A launcher that
 * just records its calls stands in for starting a program.
 */
#include "pos/shared/devices/CashDrawer.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/devices/screens/dlgCajon.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::child;

namespace {

class dlgCajonTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        TemporaryFoldersTest::SetUp();
        ASSERT_TRUE(app.CreateGlobalObjects());
        // Records the program's last path part, a bar and its arguments, so "puerto.sh|" means it
        // was started with none.
        app.drawerLauncher = [this](const QString& program, const QStringList& arguments) {
            started << QDir(program).dirName() + QLatin1Char('|') + arguments.join(QLatin1Char(' '));
            return true;
        };
        drawers = pos::drawer::folder(vqruntime::Folders::path(vqruntime::Folder::Program));
        for (const char* name : {"abrir.sh", "puerto.sh"}) {
            const QString path = QDir(drawers).filePath(QString::fromLatin1(name));
            ASSERT_TRUE(testing_support::writeFile(path, "#!/bin/sh\n"));
            ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
        }
    }

    // ASSERT_TRUE leaves only this helper: on a failure the test is marked as failed, but its body
    // runs on.
    void store(const QString& value) { ASSERT_TRUE(pos::drawer::store(*app.NodeVars(), value)); }
    QString stored() const { return pos::drawer::stored(*app.NodeVars()); }

    // The dialog has to be on screen because isVisible is false for the children of a hidden
    // window, whatever entryChosen has set.
    std::unique_ptr<pos::dlgCajon> shown()
    {
        auto dialog = std::make_unique<pos::dlgCajon>(app);
        dialog->show();
        return dialog;
    }
    void click(pos::dlgCajon& d, const char* name) { QTest::mouseClick(child<widgets::TouchButton>(d, name), Qt::LeftButton); }
    // Chooses an entry as the person does, through the list's keys.
    void choose(pos::dlgCajon& d, int index)
    {
        QComboBox* files = d.dxFiles();
        files->setFocus();
        // Key presses make the list emit activated, which the dialog listens to; setCurrentIndex
        // would change the entry without it. The index must exist in the list: Down on the last
        // entry moves nothing, and this loop would not end.
        while (files->currentIndex() < index)
            QTest::keyClick(files, Qt::Key_Down);
        while (files->currentIndex() > index)
            QTest::keyClick(files, Qt::Key_Up);
    }

    pos::PosApplication app;
    QString drawers;
    QStringList started;
};

// The last two rows are the less obvious ones: a program no longer in the folder, and one that is
// there but stored with arguments. Neither text equals a list entry, so both show up as command
// lines.
TEST_F(dlgCajonTest, TheStoredChoiceIsSelected)
{
    const struct {
        const char* stored;
        int index;
        bool commandShown;
        const char* command;
        bool testEnabled;
    } cases[] = {
        {"", 0, false, "", false},
        {"   ", 0, false, "", false},
        {"puerto.sh", 3, false, "", true},
        {"quitado.sh", 1, true, "quitado.sh", true},
        {"abrir.sh -p 2", 1, true, "abrir.sh -p 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store(QString::fromUtf8(c.stored));
        // The stored value is read while the dialog is constructed, so each row needs a dialog of
        // its own.
        auto d = shown();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cajón de dinero"));
        EXPECT_EQ(d->dxFiles()->count(), 4);
        EXPECT_EQ(d->dxFiles()->itemText(0), QStringLiteral("< Ningún cajón conectado al equipo >"));
        EXPECT_EQ(d->dxFiles()->itemText(1), QStringLiteral("< Configuración por línea de comandos (AVANZADA) >"));
        EXPECT_EQ(d->dxFiles()->itemText(2), QStringLiteral("abrir.sh"));
        EXPECT_EQ(d->dxFiles()->currentIndex(), c.index);
        EXPECT_EQ(d->dxCommand()->isVisible(), c.commandShown);
        if (c.commandShown) {
            EXPECT_EQ(d->dxCommand()->text(), QString::fromUtf8(c.command));
        }
        EXPECT_EQ(child<widgets::TouchButton>(*d, "cmdTest")->isEnabled(), c.testEnabled);
    }
}

// Follows one stored value through four attempts: an empty command line is refused and leaves
// "abrir.sh", a typed one replaces it, Cancelar changes nothing, and accepting NoDrawer empties
// it.
TEST_F(dlgCajonTest, AceptarStoresTheChoiceAndAnEmptyCommandLineKeepsTheDialogOpen)
{
    store(QStringLiteral("abrir.sh"));
    auto d = shown();
    choose(*d, pos::dlgCajon::CommandLine);
    EXPECT_TRUE(d->dxCommand()->isVisible());
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Introduzca la secuencia para la apertura del cajón"));
        click(*d, "cmdAceptar");
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Information);
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(stored(), QStringLiteral("abrir.sh"));
    QTest::keyClicks(d->dxCommand(), QStringLiteral("puerto.sh 3"));
    click(*d, "cmdAceptar");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(stored(), QStringLiteral("puerto.sh 3"));

    auto again = shown();
    choose(*again, pos::dlgCajon::NoDrawer);
    click(*again, "cmdCancelar");
    EXPECT_EQ(stored(), QStringLiteral("puerto.sh 3"));
    auto third = shown();
    choose(*third, pos::dlgCajon::NoDrawer);
    click(*third, "cmdAceptar");
    // A null QString compares equal to an empty one, so this holds for either form of "nothing
    // stored".
    EXPECT_EQ(stored(), QString());
}

// Position 3 is puerto.sh. Aceptar is not clicked here, so whatever is stored comes from the test
// button alone.
TEST_F(dlgCajonTest, AFailedTestStoresNoDrawerButTheListKeepsTheOpener)
{
    auto d = shown();
    choose(*d, 3);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿El cajón de efectivo se abrió correctamente?"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Verifique que el cajón está correctamente conectado"));
        click(*d, "cmdTest");
        EXPECT_EQ(messages.messagesSeen().at(0).icon, ui::Icon::Question);
        EXPECT_TRUE(messages.messagesSeen().at(1).text.contains(
            QStringLiteral("en línea.\r\n\r\nPruebe otros disparadores")));
        EXPECT_EQ(messages.messagesSeen().at(1).icon, ui::Icon::None);
    }
    EXPECT_EQ(started, QStringList{QStringLiteral("puerto.sh|")});
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(d->dxFiles()->currentText(), QStringLiteral("puerto.sh"));

    // The list still holds puerto.sh, so a second click tries the same opener without choosing it
    // again, and the Yes stores it over the empty value.
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿El cajón de efectivo se abrió correctamente?"));
    click(*d, "cmdTest");
    EXPECT_EQ(stored(), QStringLiteral("puerto.sh"));
    EXPECT_EQ(started.size(), 2);
}

TEST_F(dlgCajonTest, ImportCopiesAProgramIntoTheFolder)
{
    const QString source = dir.filePath(QStringLiteral("otros/nuevo.sh"));
    ASSERT_TRUE(testing_support::writeFile(source, "#!/bin/sh\n"));
    store(QStringLiteral("abrir.sh"));
    auto d = shown();
    {
        ScriptedMessages messages;
        // An empty path is what the dialog takes as a cancelled picker; the list must keep its
        // four entries.
        messages.expectFile(QString());
        click(*d, "cmdImport");
    }
    EXPECT_EQ(d->dxFiles()->count(), 4);
    {
        ScriptedMessages messages;
        messages.expectFile(source);
        click(*d, "cmdImport");
    }
    EXPECT_EQ(d->dxFiles()->count(), 5);
    // The new program stands between abrir.sh and puerto.sh, so the entry at 3 also checks that
    // the list is in name order and not in order of import.
    EXPECT_EQ(d->dxFiles()->itemText(3), QStringLiteral("nuevo.sh"));
    // The selection goes back to the stored choice.
    EXPECT_EQ(d->dxFiles()->currentText(), QStringLiteral("abrir.sh"));
    EXPECT_TRUE(pos::drawer::resolve(QStringLiteral("nuevo.sh"), drawers));
}

// A plain file takes the place of the drawer folder, so neither mkpath nor the copy can succeed
// and no file exists at the target path. The folder has to be removed first, since a file cannot
// be written over a directory.
TEST_F(dlgCajonTest, AFailedCopySaysWhere)
{
    const QString source = dir.filePath(QStringLiteral("otros/nuevo.sh"));
    ASSERT_TRUE(testing_support::writeFile(source, "#!/bin/sh\n"));
    ASSERT_TRUE(QDir(drawers).removeRecursively());
    ASSERT_TRUE(testing_support::writeFile(drawers, "a file where the folder should be"));
    auto d = shown();
    ScriptedMessages messages;
    messages.expectFile(source);
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Error al intentar copiar el archivo hacia ") + drawers + QStringLiteral("/nuevo.sh"));
    click(*d, "cmdImport");
    // Proves that the file picker and the error message were both reached, not just that nothing
    // unexpected appeared.
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace
