#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace ui {

// The screens were written around MsgBox/InputBox calls, so the vocabulary
// (and the numeric values of Answer) follow that model: code that compares an
// answer with 6 or 7 keeps meaning "Sí"/"No".
enum class Icon { None, Information, Warning, Critical, Question };

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message
{
    QString text;
    QString title;  // empty: the application name
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 0;  // 1-based position in buttonAnswers(buttons); 0 or out of range: the first
};

// The answers a set of buttons can give, in the order the buttons are named
// (the order defaultButton counts in).
QList<Answer> buttonAnswers(Buttons buttons);

// The answer given when the user closes the box without pressing a button
// (Escape or the window's close button).
Answer dismissAnswer(Buttons buttons);

// The Spanish caption of the button that gives this answer ("" for None).
QString buttonLabel(Answer answer);

// Every message, question and file choice a screen makes goes through the
// current service, so programs show dialogs and tests answer from a script.
class MessageService
{
public:
    MessageService() = default;
    MessageService(const MessageService&) = delete;
    MessageService& operator=(const MessageService&) = delete;
    virtual ~MessageService();

    virtual Answer message(QWidget* parent, const Message& message) = 0;
    // std::nullopt when the user cancels; an accepted empty field is "".
    virtual std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // The chosen path, or "" when the user cancels. filter uses Qt's syntax:
    // "Cartas (*.csv);;Todos los archivos (*)".
    virtual QString openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& dir) = 0;
};

// The current service: the one installed with setMessageService. This
// library holds no dialog of its own: programs install the Qt dialogs at
// start-up (ui::installQtServices, framework_ui_qt) and the test main a
// scripted service. With none installed every call is refused loudly: a
// critical log line naming the call, and the answer of a person who closed
// the box without choosing (dismissAnswer, nullopt, ""), so nothing is ever
// confirmed by a missing service. Only for the GUI thread.
MessageService& messages();

// The installed service, or nullptr.
MessageService* installedMessageService();

// Installs a service the caller keeps alive until it is replaced; nullptr
// uninstalls it. Returns the service installed before.
MessageService* setMessageService(MessageService* service);

Answer msgBox(QWidget* parent, const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
              const QString& title = {}, int defaultButton = 0);

std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title = {},
                                const QString& defaultText = {});

}  // namespace ui
