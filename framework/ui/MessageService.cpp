#include "framework/ui/MessageService.h"

#include <QtDebug>

#include <utility>

namespace ui {

namespace {

MessageService* installed = nullptr;

// Stands in while no service is installed: says so in the log and answers
// as a person who closed the box without choosing.
class RefusingService final : public MessageService
{
public:
    Answer message(QWidget*, const Message& message) override
    {
        refuse("message", message.text);
        return dismissAnswer(message.buttons);
    }
    std::optional<QString> input(QWidget*, const QString& prompt, const QString&, const QString&) override
    {
        refuse("input", prompt);
        return std::nullopt;
    }
    QString openFile(QWidget*, const QString& title, const QString&, const QString&) override
    {
        refuse("openFile", title);
        return {};
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&) override
    {
        refuse("saveFile", title);
        return {};
    }
    QString chooseFolder(QWidget*, const QString& title, const QString&) override
    {
        refuse("chooseFolder", title);
        return {};
    }

private:
    static void refuse(const char* call, const QString& text)
    {
        qCritical("ui: no message service installed; %s \"%s\" refused", call, qUtf8Printable(text));
    }
};

}  // namespace

QList<Answer> buttonAnswers(Buttons buttons)
{
    // There is no default case, so compilers that check enum switches can report a new Buttons
    // value; the return after the switch is reached only by a number outside the enum.
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

Answer dismissAnswer(Buttons buttons)
{
    // Closing a box that offers Cancel cancels; an informative box is simply
    // acknowledged; the two boxes without Cancel take their "negative" choice
    // so that closing them never confirms anything.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Cancel;
}

QString buttonLabel(Answer answer)
{
    switch (answer) {
    case Answer::None:
        return {};
    case Answer::Ok:
        return QStringLiteral("Aceptar");
    case Answer::Cancel:
        return QStringLiteral("Cancelar");
    case Answer::Abort:
        return QStringLiteral("Anular");
    case Answer::Retry:
        return QStringLiteral("Reintentar");
    case Answer::Ignore:
        return QStringLiteral("Omitir");
    case Answer::Yes:
        return QStringLiteral("Sí");
    case Answer::No:
        return QStringLiteral("No");
    }
    return {};
}

MessageService::~MessageService() = default;

MessageService& messages()
{
    // Built on the first call and kept until the program ends, so the reference is valid even with
    // nothing installed. Don't hold the result across setMessageService: it would still name the
    // old service.
    static RefusingService refusing;
    return installed ? *installed : refusing;
}

MessageService* installedMessageService()
{
    return installed;
}

MessageService* setMessageService(MessageService* service)
{
    // Swaps the pointer and hands back the old one in one step, so a caller can restore it later;
    // nothing is deleted.
    return std::exchange(installed, service);
}

Answer msgBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& title,
              int defaultButton)
{
    // The Message is a temporary that lives until this call returns, so a service that needs it
    // later has to copy it. defaultButton travels as a plain number, which the service resolves.
    return messages().message(parent, Message{.text = text,
                                              .title = title,
                                              .icon = icon,
                                              .buttons = buttons,
                                              .defaultButton = defaultButton});
}

std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& defaultText)
{
    return messages().input(parent, prompt, title, defaultText);
}

}  // namespace ui
