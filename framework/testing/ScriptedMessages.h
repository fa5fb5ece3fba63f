#pragma once

#include "framework/ui/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Answers the screens' messages, questions and file choices from a script
// while a test runs, so no dialog ever blocks a test program.
//
// Construction installs it as ui::messages(); destruction puts back the
// service that was current before (instances nest, innermost destroyed first).
// Each call takes the next scripted step. A call nothing was scripted for, a
// step of another kind, a text without the expected fragment or an answer the
// message's buttons cannot give is a test failure; the call then consumes the
// step and answers as if the user cancelled (Cancel, nullopt, ""). Steps left
// over at destruction are a test failure too.
class ScriptedMessages final : public ui::MessageService
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // The next message gets `answer`; its text must contain textContains.
    void expectMessage(ui::Answer answer, const QString& textContains = {});
    // The next input gets `answer` (nullopt: the user cancels); its prompt must
    // contain promptContains.
    void expectInput(std::optional<QString> answer, const QString& promptContains = {});
    // The next openFile or saveFile gets `path` ("" : the user cancels).
    void expectFile(QString path);
    // The next chooseFolder gets `path` ("" : the user cancels).
    void expectFolder(QString path);

    // Every message text and input prompt seen, in order, expected or not.
    QStringList texts() const;
    const QList<ui::Message>& messagesSeen() const;
    bool allConsumed() const;

    ui::Answer message(QWidget* parent, const ui::Message& message) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& dir) override;

private:
    enum class Kind { Message, Input, File, Folder };

    struct Step
    {
        Kind kind;
        ui::Answer answer = ui::Answer::None;
        std::optional<QString> text;  // the input answer or the path
        QString fragment;
    };

    // Takes the next step if it is of `kind` and `text` contains its
    // fragment; otherwise reports the failure (describing the call as
    // `call`), drops the mismatched step and returns nullopt.
    std::optional<Step> take(Kind kind, const QString& call, const QString& text);

    ui::MessageService* previous_;
    QList<Step> steps_;
    QStringList texts_;
    QList<ui::Message> messagesSeen_;
};
