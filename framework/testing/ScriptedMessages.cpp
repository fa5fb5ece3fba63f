/*
 * Serves messages, inputs, files and folders from one shared queue, so a script lists them in the
 * order the screen asks for them. The expect methods append steps; each call hands its kind and
 * text to take, which pops the front step and returns it only if both match. Message texts and
 * prompts are recorded before matching, file and folder titles are not. Failures are reported
 * without stopping the test, so each call still returns the cancel answer.
 */
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const QString& text)
{
    return text.toStdString();
}

QString answerName(ui::Answer answer)
{
    return answer == ui::Answer::None ? QStringLiteral("(ninguna)") : ui::buttonLabel(answer);
}

QString buttonNames(ui::Buttons buttons)
{
    QStringList names;
    for (ui::Answer answer : ui::buttonAnswers(buttons))
        names << ui::buttonLabel(answer);
    return names.join(QLatin1Char('/'));
}

}  // namespace

ScriptedMessages::ScriptedMessages()
    : previous_(ui::setMessageService(this))
{
}

ScriptedMessages::~ScriptedMessages()
{
    if (!steps_.isEmpty()) {
        QStringList pending;
        for (const Step& step : steps_) {
            switch (step.kind) {
            case Kind::Message:
                pending << QStringLiteral("mensaje → %1").arg(answerName(step.answer));
                break;
            case Kind::Input:
                // A cancelled input (nullopt) prints as (cancelar), while an empty typed answer
                // prints as "", since the two are different answers.
                pending << QStringLiteral("entrada → %1")
                               .arg(step.text ? QStringLiteral("\"%1\"").arg(*step.text)
                                              : QStringLiteral("(cancelar)"));
                break;
            case Kind::File:
                pending << QStringLiteral("archivo → \"%1\"").arg(*step.text);
                break;
            case Kind::Folder:
                pending << QStringLiteral("carpeta → \"%1\"").arg(*step.text);
                break;
            }
            // Each case above appends exactly one entry, so last() belongs to this step. A new
            // Kind needs its own case, or its fragment would land on the previous entry or on an
            // empty list.
            if (!step.fragment.isEmpty())
                pending.last() += QStringLiteral(" (texto con \"%1\")").arg(step.fragment);
        }
        ADD_FAILURE() << "Respuestas del guion sin usar: " << str(pending.join(QStringLiteral("; ")));
    }
    // Only undo our own installation: if another service replaced this one,
    // putting the previous back would silently drop that one.
    if (ui::installedMessageService() == this)
        ui::setMessageService(previous_);
    else
        ADD_FAILURE() << "ScriptedMessages destruido cuando ya no era el servicio de mensajes actual";
}

void ScriptedMessages::expectMessage(ui::Answer answer, const QString& textContains)
{
    steps_.append(Step{.kind = Kind::Message, .answer = answer, .text = std::nullopt, .fragment = textContains});
}

void ScriptedMessages::expectInput(std::optional<QString> answer, const QString& promptContains)
{
    steps_.append(Step{.kind = Kind::Input, .answer = ui::Answer::None, .text = std::move(answer),
                       .fragment = promptContains});
}

void ScriptedMessages::expectFile(QString path)
{
    // With an empty fragment take accepts any title, so a file step is matched by kind alone.
    steps_.append(Step{.kind = Kind::File, .answer = ui::Answer::None, .text = std::move(path), .fragment = {}});
}

void ScriptedMessages::expectFolder(QString path)
{
    steps_.append(Step{.kind = Kind::Folder, .answer = ui::Answer::None, .text = std::move(path), .fragment = {}});
}

QStringList ScriptedMessages::texts() const
{
    return texts_;
}

const QList<ui::Message>& ScriptedMessages::messagesSeen() const
{
    return messagesSeen_;
}

bool ScriptedMessages::allConsumed() const
{
    return steps_.isEmpty();
}

std::optional<ScriptedMessages::Step> ScriptedMessages::take(Kind kind, const QString& call, const QString& text)
{
    // Indexed by the numeric value of Kind, so the order here must follow the enum's: Message 0,
    // Input 1, File 2, Folder 3.
    static const char* const kindNames[] = {"un mensaje", "una entrada", "un archivo", "una carpeta"};
    if (steps_.isEmpty()) {
        ADD_FAILURE() << "Inesperado: " << str(call) << " \"" << str(text) << "\" sin respuesta en el guion";
        return std::nullopt;
    }
    // Popped before it is checked, so one mismatch costs one step: with an input then a message
    // scripted, a message arriving first fails against the input, and the next call meets the
    // message step.
    const Step step = steps_.takeFirst();
    if (step.kind != kind) {
        ADD_FAILURE() << "Inesperado: " << str(call) << " \"" << str(text) << "\" cuando el guion esperaba "
                      << kindNames[static_cast<int>(step.kind)];
        return std::nullopt;
    }
    // The comparison is case-sensitive, and an empty fragment is contained in every text, which is
    // how a step leaves the text unchecked.
    if (!text.contains(step.fragment)) {
        ADD_FAILURE() << "Inesperado: " << str(call) << " \"" << str(text) << "\" no contiene \""
                      << str(step.fragment) << "\"";
        return std::nullopt;
    }
    return step;
}

ui::Answer ScriptedMessages::message(QWidget*, const ui::Message& message)
{
    texts_ << message.text;
    messagesSeen_ << message;
    const std::optional<Step> step = take(Kind::Message, QStringLiteral("mensaje"), message.text);
    if (!step)
        return ui::Answer::Cancel;
    // Checked here because expectMessage cannot know which buttons the message will have. A
    // scripted answer that is not among them fails the test, and Cancel is returned even if the
    // message has no such button.
    if (!ui::buttonAnswers(message.buttons).contains(step->answer)) {
        ADD_FAILURE() << "Inesperado: mensaje \"" << str(message.text) << "\" con botones "
                      << str(buttonNames(message.buttons)) << " no puede responder "
                      << str(answerName(step->answer));
        return ui::Answer::Cancel;
    }
    return step->answer;
}

std::optional<QString> ScriptedMessages::input(QWidget*, const QString& prompt, const QString&, const QString&)
{
    texts_ << prompt;
    const std::optional<Step> step = take(Kind::Input, QStringLiteral("entrada"), prompt);
    // A scripted cancel and a failed match both give nullopt; only the failure is reported to the
    // test.
    return step ? step->text : std::nullopt;
}

QString ScriptedMessages::openFile(QWidget*, const QString& title, const QString&, const QString&)
{
    const std::optional<Step> step = take(Kind::File, QStringLiteral("abrir archivo"), title);
    // Dereferenced without a check because expectFile, the one source of File steps, always stores
    // a path. saveFile takes the same kind, so a script does not tell opening from saving.
    return step ? *step->text : QString();
}

QString ScriptedMessages::saveFile(QWidget*, const QString& title, const QString&, const QString&)
{
    const std::optional<Step> step = take(Kind::File, QStringLiteral("guardar archivo"), title);
    return step ? *step->text : QString();
}

QString ScriptedMessages::chooseFolder(QWidget*, const QString& title, const QString&)
{
    const std::optional<Step> step = take(Kind::Folder, QStringLiteral("elegir carpeta"), title);
    return step ? *step->text : QString();
}
