/*
 * Checks the message boxes, input dialogs and file dialogs that the Qt message service builds, by
 * reading the properties of freshly built widgets. One table of box cases feeds three tests
 * through boxFor: the first compares buttons, labels, icon, default and escape, the second clicks
 * a button and reads the answer back, the third reads the answer with no click made. The other
 * tests cover literal text, the title used when none is given, the mapping from buttons to
 * answers, and the settings of the input and file dialogs.
 */
#include "framework/ui/QtMessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <gtest/gtest.h>

// None of these tests shows a dialog: they check what the service would show
// and how a click would be read, never exec().

namespace {

using namespace ui;

struct ExpectedButton
{
    QMessageBox::StandardButton button;
    // UTF-8 text, compared with toStdString(), which also gives UTF-8; this matters for labels
    // such as "Sí".
    const char* label;
    Answer answer;
};

struct BoxCase
{
    const char* name;
    Buttons buttons;
    Icon icon;
    // Counts from 1, so 2 means the second button. 0, a negative number or one past the last
    // button selects the first: 3 on Retry/Cancel expects Retry.
    int defaultButton;
    QMessageBox::Icon expectedIcon;
    QList<ExpectedButton> expectedButtons;  // in the order defaultButton counts
    QMessageBox::StandardButton expectedDefault;
    // The button that Escape or closing the window stands for: Cancel where there is one, No for
    // Yes/No, Abort for Abort/Retry/Ignore, and Ok when it is alone.
    QMessageBox::StandardButton expectedEscape;
    // Must be the answer that expectedEscape has in expectedButtons, so that a closed box and an
    // escaped one read the same.
    Answer dismissed;
};

// Built on the first call and kept for the whole run, so the loops below may hold references into
// it.
const QList<BoxCase>& boxCases()
{
    static const QList<BoxCase> cases = {
        {"Aceptar con información", Buttons::Ok, Icon::Information, 0, QMessageBox::Information,
         {{QMessageBox::Ok, "Aceptar", Answer::Ok}}, QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
        {"Aceptar/Cancelar, segundo por defecto", Buttons::OkCancel, Icon::Question, 2, QMessageBox::Question,
         {{QMessageBox::Ok, "Aceptar", Answer::Ok}, {QMessageBox::Cancel, "Cancelar", Answer::Cancel}},
         QMessageBox::Cancel, QMessageBox::Cancel, Answer::Cancel},
        {"Anular/Reintentar/Omitir, segundo por defecto", Buttons::AbortRetryIgnore, Icon::Critical, 2,
         QMessageBox::Critical,
         {{QMessageBox::Abort, "Anular", Answer::Abort},
          {QMessageBox::Retry, "Reintentar", Answer::Retry},
          {QMessageBox::Ignore, "Omitir", Answer::Ignore}},
         QMessageBox::Retry, QMessageBox::Abort, Answer::Abort},
        {"Sí/No/Cancelar, tercero por defecto", Buttons::YesNoCancel, Icon::Warning, 3, QMessageBox::Warning,
         {{QMessageBox::Yes, "Sí", Answer::Yes},
          {QMessageBox::No, "No", Answer::No},
          {QMessageBox::Cancel, "Cancelar", Answer::Cancel}},
         QMessageBox::Cancel, QMessageBox::Cancel, Answer::Cancel},
        {"Sí/No sin defecto", Buttons::YesNo, Icon::Question, 0, QMessageBox::Question,
         {{QMessageBox::Yes, "Sí", Answer::Yes}, {QMessageBox::No, "No", Answer::No}}, QMessageBox::Yes,
         QMessageBox::No, Answer::No},
        {"Sí/No, segundo por defecto", Buttons::YesNo, Icon::None, 2, QMessageBox::NoIcon,
         {{QMessageBox::Yes, "Sí", Answer::Yes}, {QMessageBox::No, "No", Answer::No}}, QMessageBox::No,
         QMessageBox::No, Answer::No},
        {"Reintentar/Cancelar, defecto fuera de rango", Buttons::RetryCancel, Icon::None, 3, QMessageBox::NoIcon,
         {{QMessageBox::Retry, "Reintentar", Answer::Retry}, {QMessageBox::Cancel, "Cancelar", Answer::Cancel}},
         QMessageBox::Retry, QMessageBox::Cancel, Answer::Cancel},
        {"Sí/No/Cancelar, defecto negativo", Buttons::YesNoCancel, Icon::None, -1, QMessageBox::NoIcon,
         {{QMessageBox::Yes, "Sí", Answer::Yes},
          {QMessageBox::No, "No", Answer::No},
          {QMessageBox::Cancel, "Cancelar", Answer::Cancel}},
         QMessageBox::Yes, QMessageBox::Cancel, Answer::Cancel},
    };
    return cases;
}

// Text and title are fixed, so rows differ only in icon, buttons and default. A new box comes from
// every call, which keeps a click made in one check out of the next.
std::unique_ptr<QMessageBox> boxFor(const BoxCase& c)
{
    return buildMessageBox(nullptr, Message{.text = "¿Continuar?",
                                            .title = "Caja",
                                            .icon = c.icon,
                                            .buttons = c.buttons,
                                            .defaultButton = c.defaultButton});
}

TEST(BuildMessageBox, ShowsSpanishButtonsIconDefaultAndEscape)
{
    for (const BoxCase& c : boxCases()) {
        SCOPED_TRACE(c.name);
        const auto box = boxFor(c);

        QMessageBox::StandardButtons expected;
        // The flags carry no order, so this comparison proves which buttons exist and not how they
        // are laid out.
        for (const ExpectedButton& b : c.expectedButtons)
            expected |= b.button;
        EXPECT_EQ(box->standardButtons(), expected);
        // standardButtons() does not report custom buttons; the count catches one added beside the
        // expected ones.
        EXPECT_EQ(box->buttons().size(), c.expectedButtons.size());
        for (const ExpectedButton& b : c.expectedButtons) {
            // Fatal because the next line dereferences the pointer; a missing button ends the test
            // here, and later rows are not run.
            ASSERT_NE(box->button(b.button), nullptr) << b.label;
            EXPECT_EQ(box->button(b.button)->text().toStdString(), b.label);
        }
        EXPECT_EQ(box->icon(), c.expectedIcon);
        // Compares pointers. Each row's default and escape are among its expected buttons, checked
        // for null above, so two null pointers cannot pass as a match.
        EXPECT_EQ(box->defaultButton(), box->button(c.expectedDefault));
        EXPECT_EQ(box->escapeButton(), box->button(c.expectedEscape));
    }
}

TEST(BuildMessageBox, ClickingAButtonGivesItsAnswer)
{
    for (const BoxCase& c : boxCases()) {
        for (const ExpectedButton& b : c.expectedButtons) {
            SCOPED_TRACE(std::string(c.name) + " / " + b.label);
            // Built again for every button, because QMessageBox remembers the last one clicked and
            // a click also finishes the box.
            const auto box = boxFor(c);
            // click() works on a box that was never shown, so the answer can be read without an
            // event loop.
            box->button(b.button)->click();
            EXPECT_EQ(answerOf(*box, c.buttons), b.answer);
        }
    }
}

// With several buttons the answer must be the one that declines, for example No for Yes/No. A box
// with only Ok has nothing to decline, so closing it reads as Ok.
TEST(BuildMessageBox, ClosingWithoutAClickNeverConfirms)
{
    for (const BoxCase& c : boxCases()) {
        SCOPED_TRACE(c.name);
        const auto box = boxFor(c);
        EXPECT_EQ(answerOf(*box, c.buttons), c.dismissed);
        // The same answer worked out from the button set alone; both routes must agree.
        EXPECT_EQ(dismissAnswer(c.buttons), c.dismissed);
    }
}

TEST(BuildMessageBox, ShowsTheTextVerbatimEvenWhenItLooksLikeMarkup)
{
    // Holds a tag and an ampersand, the characters that rich text would interpret.
    const QString text = "Saldo <b>negativo</b>: -3,50 € & sin cobrar";
    const auto box = buildMessageBox(nullptr, Message{.text = text, .title = "Cobro"});

    EXPECT_EQ(box->text(), text);
    // text() returns the string whatever the format, so this check is the one that shows the tag
    // will appear literally. Under Qt's automatic format the tag would make the text count as
    // rich.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowTitle(), "Cobro");
}

// Sets the application name for one test and puts the old one back.
class ApplicationNamed
{
public:
    // previous_ is initialised before the body runs, so it holds the old name and not the new one.
    explicit ApplicationNamed(const QString& name)
        : previous_(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(name);
    }
    // Runs on every way out of the test, so a failed check does not leak the name into later
    // tests.
    ~ApplicationNamed() { QCoreApplication::setApplicationName(previous_); }

private:
    QString previous_;
};

TEST(QtDialogs, UntitledDialogsAreTitledWithTheApplicationName)
{
    // Set before the dialogs are built, and held until the end of the test.
    ApplicationNamed named("Tolvena TPV");

    EXPECT_EQ(buildMessageBox(nullptr, Message{.text = "Hola", .title = {}})->windowTitle(), "Tolvena TPV");
    EXPECT_EQ(buildInputDialog(nullptr, "Código", {}, {})->windowTitle(), "Tolvena TPV");
    EXPECT_EQ(buildFileDialog(nullptr, FileDialogKind::Open, {}, QDir::tempPath())->windowTitle(), "Tolvena TPV");
}

// Buttons that have no Answer of their own, here Save and Close, give None just as NoButton does.
TEST(AnswerForButton, MapsEachStandardButtonToItsAnswer)
{
    const struct
    {
        QMessageBox::StandardButton button;
        Answer answer;
    } cases[] = {
        {QMessageBox::Ok, Answer::Ok},         {QMessageBox::Cancel, Answer::Cancel},
        {QMessageBox::Abort, Answer::Abort},   {QMessageBox::Retry, Answer::Retry},
        {QMessageBox::Ignore, Answer::Ignore}, {QMessageBox::Yes, Answer::Yes},
        {QMessageBox::No, Answer::No},         {QMessageBox::NoButton, Answer::None},
        {QMessageBox::Save, Answer::None},     {QMessageBox::Close, Answer::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(answerForButton(c.button), c.answer);
    }
}

TEST(BuildInputDialog, AsksForTextWithPromptDefaultAndSpanishButtons)
{
    // The arguments after the parent are prompt, title and initial text, in that order.
    const auto dialog = buildInputDialog(nullptr, "Número de comensales", "Mesa 4", "2");

    EXPECT_EQ(dialog->inputMode(), QInputDialog::TextInput);
    EXPECT_EQ(dialog->labelText(), "Número de comensales");
    EXPECT_EQ(dialog->textValue(), "2");
    EXPECT_EQ(dialog->windowTitle(), "Mesa 4");
    EXPECT_EQ(dialog->okButtonText(), "Aceptar");
    EXPECT_EQ(dialog->cancelButtonText(), "Cancelar");
}

TEST(BuildFileDialog, ConfiguresEachKindOfChoice)
{
    // Two filters in one string, separated by ";;" as Qt expects; the dialog must list them as two
    // entries.
    const QString filter = "Cartas (*.csv);;Todos los archivos (*)";
    const struct
    {
        const char* name;
        FileDialogKind kind;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
        const char* acceptLabel;
        bool dirsOnly;
        // False for the folder row: it is handed the same filter as the others and must leave it
        // out.
        bool filtered;
    } cases[] = {
        {"abrir", FileDialogKind::Open, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "Abrir", false, true},
        {"guardar", FileDialogKind::Save, QFileDialog::AcceptSave, QFileDialog::AnyFile, "Guardar", false, true},
        {"carpeta", FileDialogKind::Folder, QFileDialog::AcceptOpen, QFileDialog::Directory, "Elegir", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = buildFileDialog(nullptr, c.kind, "Exportar carta", QDir::tempPath(), filter);

        EXPECT_EQ(dialog->windowTitle(), "Exportar carta");
        // Both sides go through QDir, so a difference in how the temporary path is written does
        // not fail the check.
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
        EXPECT_EQ(dialog->acceptMode(), c.acceptMode);
        EXPECT_EQ(dialog->fileMode(), c.fileMode);
        EXPECT_EQ(dialog->testOption(QFileDialog::ShowDirsOnly), c.dirsOnly);
        if (c.filtered)
            EXPECT_EQ(dialog->nameFilters(), QStringList({"Cartas (*.csv)", "Todos los archivos (*)"}));
        else
            EXPECT_FALSE(dialog->nameFilters().contains("Cartas (*.csv)"));
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), c.acceptLabel);
        EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "Cancelar");
    }
}

}  // namespace
