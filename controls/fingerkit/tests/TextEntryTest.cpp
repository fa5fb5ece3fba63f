/*
 * Drives the pop-up text entry that opens when a box in a modal dialog is tapped. The fixture ties
 * the tap handling to a watch object and gives it a callback that says whether the on-screen
 * keyboard is in use. A click on a box then opens a dlgTexto, and a script queued beforehand in
 * ScriptedDialogs plays the user by tapping keys by their captions. The script has finished when
 * the click returns, so the expectations after it see the final text. Some tests skip the click
 * and call takesTextEntry or captionOf directly, or build a dlgTexto themselves.
 */
#include "controls/fingerkit/TextEntry.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/testing/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using fingerkit::dlgTexto;

namespace {

// A dialog as the programs lay theirs out and run it (modal): a caption
// beside each box in a grid, one read-only box and one disabled box.
class Settings : public QDialog
{
public:
    // The dialog is modal and visible as soon as it is constructed. The labels get no buddy, so a
    // caption for a box can come only from the label's place beside it in the grid.
    Settings()
    {
        setWindowTitle(QStringLiteral("Configuración"));
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("&Mensaje en ventana:"), this), 0, 0);
        message = new QLineEdit(QStringLiteral("Bienvenidos"), this);
        grid->addWidget(message, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Conexión:"), this), 1, 0);
        connection = new QLineEdit(QStringLiteral("Ejemplo"), this);
        connection->setReadOnly(true);
        grid->addWidget(connection, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Serie:"), this), 2, 0);
        series = new QLineEdit(this);
        series->setEnabled(false);
        grid->addWidget(series, 2, 1);
        resize(600, 300);
        setModal(true);
        show();
    }
    QLineEdit* message;
    QLineEdit* connection;
    QLineEdit* series;
};

// Finds a key by its exact text, ampersand included, which is why the tests ask for "&Aceptar".
// Hidden buttons are passed over, so the entry has to be shown first. An unknown caption records a
// failure and gives null, but the test goes on.
QAbstractButton* key(QDialog& entry, const QString& caption)
{
    for (QAbstractButton* b : entry.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == caption)
            return b;
    ADD_FAILURE() << "no key " << caption.toStdString();
    return nullptr;
}

void tapKey(QDialog& entry, const QString& caption)
{
    // With no such key the click is skipped, so a wrong caption ends in a reported failure instead
    // of a null dereference.
    if (QAbstractButton* b = key(entry, caption))
        QTest::mouseClick(b, Qt::LeftButton);
}

class TextEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        watch = std::make_unique<QObject>();
        // The callback is asked at the time of a tap, so a test may change keyboardShown after
        // this call. Destroying watch ends the tap handling.
        fingerkit::installTextEntry([this] { return keyboardShown; }, watch.get());
    }
    // Declared before watch and therefore destroyed after it, because the callback reads this flag
    // through the fixture.
    bool keyboardShown = true;
    std::unique_ptr<QObject> watch;
};

TEST_F(TextEntryTest, ATapOpensTheKeyboardWhoseKeysReplaceTheTextAndAcceptPutsItBack)
{
    Settings settings;
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgTexto"), [](QDialog& entry) {
        // The label reads "&Mensaje en ventana:"; the title drops the mnemonic mark and the
        // closing colon.
        EXPECT_EQ(entry.windowTitle(), QStringLiteral("Mensaje en ventana"));
        auto* field = entry.findChild<QLineEdit*>(QStringLiteral("txtTexto"));
        EXPECT_EQ(field->text(), QStringLiteral("Bienvenidos"));
        // The text opens fully selected, and that is what lets the first key replace it.
        EXPECT_EQ(field->selectedText(), QStringLiteral("Bienvenidos"));
        // The first key replaces the whole text; "Borrar" takes one back.
        for (const char* caption : {"T", "E", "R", "R", "A", "Z", "A", "7", "Borrar", "Espacio", "2"})
            tapKey(entry, QString::fromLatin1(caption));
        // "T" drops "Bienvenidos", the keys build "TERRAZA7", "Borrar" takes the 7 away, and
        // "Espacio" and "2" complete the text.
        EXPECT_EQ(field->text(), QStringLiteral("TERRAZA 2"));
        tapKey(entry, QStringLiteral("&Aceptar"));
        return entry.result();
    });
    QTest::mouseClick(settings.message, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(settings.message->text(), QStringLiteral("TERRAZA 2"));
}

// A "9" is typed before each ending, so the box shows whether that ending passes the text on:
// Enter does, while "&Cancelar" and "Esc" leave "Bienvenidos". Each case gets a new dialog, so no
// text carries over.
TEST_F(TextEntryTest, CancelEscAndTheKeyboardsEnterEndTheEntryAsTheySay)
{
    struct Case
    {
        const char* ending;
        const char* expected;
    };
    for (const Case& c : {Case{"&Cancelar", "Bienvenidos"}, Case{"Esc", "Bienvenidos"}, Case{"Enter", "9"}}) {
        SCOPED_TRACE(c.ending);
        Settings settings;
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgTexto"), [&c](QDialog& entry) {
            tapKey(entry, QStringLiteral("9"));
            tapKey(entry, QString::fromLatin1(c.ending));
            // The entry closes on its own: the result is the one it gave.
            EXPECT_FALSE(entry.isVisible());
            return entry.result();
        });
        QTest::mouseClick(settings.message, Qt::LeftButton);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(settings.message->text(), QString::fromLatin1(c.expected));
    }
}

// The script rejects the dialog underneath while the entry is still open with a typed "5". The
// entry has to close along with it, and the "5" must not reach the box.
TEST_F(TextEntryTest, TheEntryClosesWithTheDialogItTypesForAndTypesNothingThen)
{
    Settings settings;
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgTexto"), [&settings](QDialog& entry) {
        tapKey(entry, QStringLiteral("5"));
        // The dialog's time-out closes it.
        settings.reject();
        EXPECT_FALSE(entry.isVisible());
        return entry.result();
    });
    QTest::mouseClick(settings.message, Qt::LeftButton);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(settings.message->text(), QStringLiteral("Bienvenidos"));
}

// No dialog is queued here, so the list of dialogs seen has to stay empty through four taps: a
// read-only box, a disabled box, a tap with the keyboard flag off, and one after watch is gone.
TEST_F(TextEntryTest, NoEntryOpensForABoxThatCannotBeTypedIntoOrWithoutTheOnScreenKeyboard)
{
    Settings settings;
    ScriptedDialogs dialogs;
    QTest::mouseClick(settings.connection, Qt::LeftButton);
    QTest::mouseClick(settings.series, Qt::LeftButton);
    keyboardShown = false;
    QTest::mouseClick(settings.message, Qt::LeftButton);
    // The flag goes back on before watch is destroyed, so that the last tap is stopped by the
    // missing watch alone.
    keyboardShown = true;
    watch.reset();
    QTest::mouseClick(settings.message, Qt::LeftButton);
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty()) << dialogs.dialogsSeen().join(u',').toStdString();
    EXPECT_EQ(settings.message->text(), QStringLiteral("Bienvenidos"));
}

TEST_F(TextEntryTest, OnlyADialogWithoutKeysOfItsOwnOpensTheEntry)
{
    Settings plain;
    // The plain dialog is the control case: the boxes refused below differ from this one in a
    // single respect each.
    EXPECT_TRUE(fingerkit::takesTextEntry(plain.message));

    // A window that is not modal works beside the docked keyboard.
    Settings whole;
    // Qt ignores a change of modality while a window is visible, so the dialog is hidden, changed
    // and shown again.
    whole.hide();
    whole.setModal(false);
    whole.show();
    // A keypad, or a keyboard, of its own.
    Settings keypad;
    keypad.setProperty("ownKeypad", true);
    Settings keyboard;
    // The dialog owns the keyboard as its child; being inside the dialog is enough, as nothing
    // else is set on it.
    new fingerkit::HStdKeyboard(&keyboard);
    // The main window's boxes take the docked keyboard.
    QWidget window;
    auto* mainBox = new QLineEdit(&window);
    window.show();
    // A spin box's text goes with its arrows.
    QDialog spinning;
    auto* spin = new QSpinBox(&spinning);
    spinning.setModal(true);
    spinning.show();
    for (const QLineEdit* box : {whole.message, keypad.message, keyboard.message, mainBox,
                                 spin->findChild<QLineEdit*>()}) {
        // The spin box's inner line edit comes from findChild, which can give null, so the pointer
        // is checked before it is used.
        ASSERT_TRUE(box);
        EXPECT_FALSE(fingerkit::takesTextEntry(box)) << box->window()->metaObject()->className();
    }
    ScriptedDialogs dialogs;
    // Two of the refused boxes are also tapped for real, to show that the tap handling follows the
    // same answer.
    QTest::mouseClick(keypad.message, Qt::LeftButton);
    QTest::mouseClick(mainBox, Qt::LeftButton);
    EXPECT_TRUE(dialogs.dialogsSeen().isEmpty()) << dialogs.dialogsSeen().join(u',').toStdString();
}

// QLineEdit emits textEdited for user edits but not for setText, and setText also clears the
// modified flag. The entry must therefore put its text in the way typing does, or code listening
// for edits would miss it.
TEST_F(TextEntryTest, TheTextGoesInAsTypedSoTheBoxReportsAnEdit)
{
    Settings settings;
    QStringList edits;
    QObject::connect(settings.message, &QLineEdit::textEdited, [&edits](const QString& t) { edits << t; });
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgTexto"), [](QDialog& entry) {
        tapKey(entry, QStringLiteral("5"));
        tapKey(entry, QStringLiteral("&Aceptar"));
        return entry.result();
    });
    QTest::mouseClick(settings.message, Qt::LeftButton);
    // Exactly one signal carries the whole new text; the old text is not first cleared in an edit
    // of its own.
    EXPECT_EQ(edits, QStringList{QStringLiteral("5")});
    EXPECT_TRUE(settings.message->isModified());
}

// The entry's field takes over the box's echo mode, length limit and validator, so it refuses what
// the box itself would refuse.
TEST_F(TextEntryTest, TheFieldTypesAsTheBoxDoes)
{
    QLineEdit pin;
    pin.setEchoMode(QLineEdit::Password);
    pin.setMaxLength(4);
    QIntValidator digits(0, 9999);
    pin.setValidator(&digits);
    // The entry is declared last and so destroyed first, before the validator and the box it was
    // built from.
    dlgTexto entry(pin, QStringLiteral("Clave"), nullptr);
    entry.show();
    EXPECT_EQ(entry.field()->echoMode(), QLineEdit::Password);
    // The validator refuses "A". After "1234" the limit of 4 characters is reached, so the "5" is
    // refused too.
    for (const char* caption : {"1", "A", "2", "3", "4", "5"})
        tapKey(entry, QString::fromLatin1(caption));
    EXPECT_EQ(entry.field()->text(), QStringLiteral("1234"));
}

// Four ways to a caption are tried: a form row's label, a label to the left in a row, a buddy
// label, and the window title when no label fits.
TEST_F(TextEntryTest, TheCaptionIsTheLabelThatNamesTheBox)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Caja"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* amount = new QLineEdit(&dialog);
    form->addRow(QStringLiteral("Importe:"), amount);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* notes = new QLineEdit(&dialog);
    row->addWidget(new QLabel(QStringLiteral("Notas"), &dialog));
    row->addWidget(notes);
    layout->addLayout(row);
    // A label that names another box names no other one.
    auto* named = new QLineEdit(&dialog);
    // The doubled colon shows that more than one trailing colon is removed. This label stands
    // right above bare but is the buddy of named, so bare falls back to the title "Caja".
    auto* buddy = new QLabel(QStringLiteral("&Referencia::"), &dialog);
    buddy->setBuddy(named);
    auto* bare = new QLineEdit(&dialog);
    layout->addWidget(buddy);
    layout->addWidget(bare);
    layout->addWidget(named);

    EXPECT_EQ(fingerkit::captionOf(amount), QStringLiteral("Importe"));
    EXPECT_EQ(fingerkit::captionOf(notes), QStringLiteral("Notas"));
    EXPECT_EQ(fingerkit::captionOf(named), QStringLiteral("Referencia"));
    EXPECT_EQ(fingerkit::captionOf(bare), QStringLiteral("Caja"));
}

// A notes box of several lines in a modal dialog, as the lead intake and
// the project dialog have them.
TEST_F(TextEntryTest, ANotesBoxOpensAnEntryOfSeveralLinesWhereEnterStartsALineAndAceptarTypesThemIn)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Nuevo proyecto"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Requerimientos clave:"), &dialog));
    auto* notes = new QPlainTextEdit(QStringLiteral("uno"), &dialog);
    layout->addWidget(notes);
    auto* locked = new QPlainTextEdit(QStringLiteral("fijo"), &dialog);
    locked->setReadOnly(true);
    layout->addWidget(locked);
    dialog.resize(600, 300);
    dialog.setModal(true);
    dialog.show();
    int changes = 0;
    QObject::connect(notes, &QPlainTextEdit::textChanged, [&changes] { ++changes; });

    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgTexto"), [](QDialog& entry) {
        EXPECT_EQ(entry.windowTitle(), QStringLiteral("Requerimientos clave"));
        auto* lines = entry.findChild<QPlainTextEdit*>(QStringLiteral("txtTexto"));
        // The script returns a value, so the ASSERT macros, which need a void function, cannot be
        // used; a null check inside the expectation stands in for them.
        EXPECT_TRUE(lines && lines->textCursor().selectedText() == QStringLiteral("uno"));
        // The first key replaces the text; Enter starts a line and leaves
        // the entry open.
        for (const char* caption : {"F", "A", "C", "T", "U", "R", "A", "R", "Enter", "4", "0"})
            tapKey(entry, QString::fromLatin1(caption));
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(lines ? lines->toPlainText() : QString(), QStringLiteral("FACTURAR\n40"));
        tapKey(entry, QStringLiteral("&Aceptar"));
        return entry.result();
    });
    // In a QPlainTextEdit the viewport is the widget that receives the mouse, so the click goes
    // there.
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("FACTURAR\n40"));
    // Shows that the box reported the change; how many signals one insertion causes is left open.
    EXPECT_GT(changes, 0);

    // Cancelled, the box keeps its lines; a box that cannot be typed into
    // opens nothing.
    dialogs.expectDialog(QStringLiteral("dlgTexto"), [](QDialog& entry) {
        tapKey(entry, QStringLiteral("X"));
        tapKey(entry, QStringLiteral("&Cancelar"));
        return entry.result();
    });
    QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    QTest::mouseClick(locked->viewport(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.allConsumed());
    // The two dialogs are the accepted and the cancelled entry. The tap on the locked box would
    // have added a third.
    EXPECT_EQ(dialogs.dialogsSeen().size(), 2) << dialogs.dialogsSeen().join(u',').toStdString();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("FACTURAR\n40"));
    EXPECT_EQ(locked->toPlainText(), QStringLiteral("fijo"));
}

} // namespace
