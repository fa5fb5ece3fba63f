/*
 * Answers messages, text questions and file choices with modal Qt dialogs. A call first picks the
 * owning window through windowInUse, then a builder sets up the dialog without showing it,
 * runModal runs it, and the outcome becomes an Answer, a text or a path. The dialog is held by a
 * unique_ptr but may also have a Qt parent that deletes it during exec(), so it is read again only
 * after runModal has reported that it survived. A destroyed dialog gives the same result as one
 * the user dismissed.
 */
#include "framework/ui/QtMessageService.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {

QString windowTitle(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QWidget* owner(QWidget* parent)
{
    return windowInUse(parent);
}

// True when `owner` owns `window`, directly or through windows it owns.
bool owns(const QWidget* owner, const QWidget* window)
{
    // Each step goes from a window to the window its parent widget sits in, so a screen whose
    // parent is a panel deep inside the main window still counts. The walk starts at the window
    // itself, so owns(w, w) is true; both callers rule that case out first.
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == owner)
            return true;
    return false;
}

// Has to stay the inverse of answerForButton: buildMessageBox creates the buttons with this one
// and answerOf reads the click back with the other, so a mismatch would give a wrong answer or
// pass for a dismissal.
QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::None:
        return QMessageBox::NoButton;
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon messageBoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Runs a modal dialog that may be destroyed meanwhile (its parent screen can
// close while it is open); in that case the parent has already deleted it, so
// ownership is given up instead of deleting it twice and nullopt is returned.
template <typename Dialog>
std::optional<int> runModal(std::unique_ptr<Dialog>& dialog)
{
    // The guard has to exist before exec() starts, because it turns null if the dialog is
    // destroyed inside the nested event loop. The result code can't tell the cases apart: a
    // destroyed dialog and a rejected one can both give 0.
    QPointer<Dialog> alive = dialog.get();
    const int result = dialog->exec();
    if (!alive) {
        (void)dialog.release();
        return std::nullopt;
    }
    return result;
}

template <typename Dialog>
bool accepted(std::unique_ptr<Dialog>& dialog)
{
    // nullopt compares unequal to Accepted, so true also means that the dialog still exists and
    // its value can be read.
    return runModal(dialog) == QDialog::Accepted;
}

// With no window active (between one closing and the next taking the focus):
// a shown window that owns no other shown window, the one a person sees on top.
QWidget* uppermostWindow()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // Menus, tooltips and splash screens are top-level widgets too, but they are short-lived,
        // and a dialog owned by one would be destroyed along with it.
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
            shown << w;
    }
    // With a main window, a screen it owns and a dialog over that screen, the main window owns
    // both others and the screen owns the dialog, so the dialog is chosen. If several windows
    // qualify, the first in Qt's list wins; with none shown the result is nullptr.
    for (QWidget* candidate : std::as_const(shown)) {
        const bool ownsAnother = std::any_of(shown.cbegin(), shown.cend(), [candidate](const QWidget* other) {
            return other != candidate && owns(candidate, other);
        });
        if (!ownsAnother)
            return candidate;
    }
    return nullptr;
}

}  // namespace

QWidget* windowInUse(QWidget* parent)
{
    // The lookups go from the surest to the loosest: the modal dialog that blocks other windows,
    // then the window with the focus, then a choice among those shown, since activeWindow() is
    // null while the application has no focus.
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (!active)
        active = uppermostWindow();
    // This can still be nullptr when no window is shown; the dialog then opens without an owner.
    if (!parent)
        return active;
    QWidget* window = parent->window();
    // If parent is in the main window and a screen owned by it is active, the screen is returned.
    // If the active window is parent's own or an unrelated one, parent stays, so a given parent is
    // only ever exchanged for a window that its own window owns.
    if (active && active != window && owns(window, active))
        return active;
    return parent;
}

std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const Message& message)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(windowTitle(message.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(message.text);
    box->setIcon(messageBoxIcon(message.icon));

    const QList<Answer> answers = buttonAnswers(message.buttons);
    QMessageBox::StandardButtons standard;
    // The set is a bit mask, so the order of the answers is lost here and Qt lays the buttons out
    // in the platform's order. defaultButton therefore counts in the order of buttonAnswers, not
    // in the order seen on screen.
    for (Answer answer : answers)
        standard |= standardButton(answer);
    box->setStandardButtons(standard);
    // button() finds only buttons the box already has, so the captions come after
    // setStandardButtons; before it the pointer would be null.
    for (Answer answer : answers)
        box->button(standardButton(answer))->setText(buttonLabel(answer));

    // Turns the 1-based position into an index: with YesNoCancel, 2 gives index 1, which is No,
    // while 0 or 4 gives index 0, which is Yes. buttonAnswers never returns an empty list, so
    // index 0 exists.
    const int position = message.defaultButton >= 1 && message.defaultButton <= answers.size()
                             ? message.defaultButton - 1
                             : 0;
    box->setDefaultButton(standardButton(answers[position]));
    // Escape and the window's close button act as this button, which keeps a box closed by hand in
    // step with dismissAnswer: No for YesNo, Abort for AbortRetryIgnore.
    box->setEscapeButton(box->button(standardButton(dismissAnswer(message.buttons))));
    return box;
}

Answer answerForButton(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::None;
    }
}

Answer answerOf(const QMessageBox& box, Buttons buttons)
{
    QAbstractButton* clicked = box.clickedButton();
    const Answer answer = clicked ? answerForButton(box.standardButton(clicked)) : Answer::None;
    // None is in no button set, so a missing click ends in dismissAnswer. The same test drops an
    // answer the set doesn't offer: Yes with OkCancel gives Cancel.
    return buttonAnswers(buttons).contains(answer) ? answer : dismissAnswer(buttons);
}

std::unique_ptr<QInputDialog> buildInputDialog(QWidget* parent, const QString& prompt, const QString& title,
                                               const QString& defaultText)
{
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(windowTitle(title));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(prompt);
    // Also the result when the person accepts without typing, since input() returns textValue().
    dialog->setTextValue(defaultText);
    dialog->setOkButtonText(buttonLabel(Answer::Ok));
    dialog->setCancelButtonText(buttonLabel(Answer::Cancel));
    return dialog;
}

std::unique_ptr<QFileDialog> buildFileDialog(QWidget* parent, FileDialogKind kind, const QString& title,
                                             const QString& dir, const QString& filter)
{
    auto dialog = std::make_unique<QFileDialog>(parent, windowTitle(title), dir);
    switch (kind) {
    case FileDialogKind::Open:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
        break;
    case FileDialogKind::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the person type the name of a file that doesn't exist yet, which
        // ExistingFile would refuse.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Guardar"));
        break;
    case FileDialogKind::Folder:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::Directory);
        // Takes effect only in Directory mode, so it belongs with the line above.
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Elegir"));
        break;
    }
    // An empty filter is skipped, so the dialog keeps its own default.
    if (kind != FileDialogKind::Folder && !filter.isEmpty())
        dialog->setNameFilter(filter);
    // Native dialogs ignore these; Qt's own dialog would otherwise show English.
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog->setLabelText(QFileDialog::FileName, kind == FileDialogKind::Folder ? QStringLiteral("Carpeta:")
                                                                                : QStringLiteral("Nombre:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog->setLabelText(QFileDialog::Reject, buttonLabel(Answer::Cancel));
    return dialog;
}

Answer QtMessageService::message(QWidget* parent, const Message& message)
{
    auto box = buildMessageBox(owner(parent), message);
    // nullopt means the box was destroyed while open and the pointer has been given up, so the
    // answer has to come from the button set alone. Otherwise the code from exec() is ignored and
    // answerOf looks at the clicked button.
    if (!runModal(box))
        return dismissAnswer(message.buttons);
    return answerOf(*box, message.buttons);
}

std::optional<QString> QtMessageService::input(QWidget* parent, const QString& prompt, const QString& title,
                                               const QString& defaultText)
{
    auto dialog = buildInputDialog(owner(parent), prompt, title, defaultText);
    if (!accepted(dialog))
        return std::nullopt;
    return dialog->textValue();
}

namespace {

// Shared by the three file calls, which differ only in the kind and filter they pass to
// buildFileDialog.
QString chosenPath(QWidget* parent, FileDialogKind kind, const QString& title, const QString& dir,
                   const QString& filter)
{
    auto dialog = buildFileDialog(owner(parent), kind, title, dir, filter);
    if (!accepted(dialog))
        return {};
    // value(0) gives an empty string for an empty list, where indexing would be out of range; the
    // caller then sees a cancelled choice.
    return dialog->selectedFiles().value(0);
}

}  // namespace

QString QtMessageService::openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter)
{
    return chosenPath(parent, FileDialogKind::Open, title, dir, filter);
}

QString QtMessageService::saveFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter)
{
    return chosenPath(parent, FileDialogKind::Save, title, dir, filter);
}

QString QtMessageService::chooseFolder(QWidget* parent, const QString& title, const QString& dir)
{
    return chosenPath(parent, FileDialogKind::Folder, title, dir, {});
}

}  // namespace ui
