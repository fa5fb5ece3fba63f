#pragma once

#include "framework/ui/MessageService.h"

#include <QMessageBox>

#include <memory>

class QFileDialog;
class QInputDialog;

namespace ui {

// The service programs use (installed by installQtServices, QtDialogRunner.h):
// modal Qt dialogs with Spanish captions, owned by the active window when the
// caller names no parent. It blocks in exec(), so tests never call it; they
// check the builders below instead.
class QtMessageService final : public MessageService
{
public:
    Answer message(QWidget* parent, const Message& message) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& dir) override;
};

// The window a box or dialog asked for over `parent` belongs to: the window
// the person is working in when `parent`'s window owns it (a screen over the
// main window, a dialog over a screen), else `parent` itself; with no parent,
// the active window. So a box asked for over the main window opens over the
// screen in use and gives it back the focus when it closes.
QWidget* windowInUse(QWidget* parent);

// The box message() shows: icon, Spanish buttons, default and escape buttons,
// plain text (an amount such as "<0,00 €" must not be taken for markup) and
// the application name as title when the message has none.
std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const Message& message);

// The answer a standard button gives; Answer::None for buttons no message uses.
Answer answerForButton(QMessageBox::StandardButton button);

// The answer of a box that has closed: the clicked button's, or
// dismissAnswer(buttons) when it closed without a click.
Answer answerOf(const QMessageBox& box, Buttons buttons);

std::unique_ptr<QInputDialog> buildInputDialog(QWidget* parent, const QString& prompt, const QString& title,
                                               const QString& defaultText);

enum class FileDialogKind { Open, Save, Folder };

// filter is ignored for Folder.
std::unique_ptr<QFileDialog> buildFileDialog(QWidget* parent, FileDialogKind kind, const QString& title,
                                             const QString& dir, const QString& filter = {});

}  // namespace ui
