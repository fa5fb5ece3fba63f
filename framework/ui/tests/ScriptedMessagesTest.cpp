/*
 * Checks the scripted message service that answers boxes, inputs and file choices in place of a
 * person. Constructing a ScriptedMessages makes it the service behind messages(), msgBox and
 * inputBox; the expect calls queue steps, and each request takes the next one. A step of the wrong
 * kind, a missing text fragment, an answer the buttons cannot give or an empty queue fails the
 * test and answers as cancelled. Destruction reports unused steps and brings back the previous
 * service, so nested scripts must end in reverse order.
 */
#include "framework/testing/ScriptedMessages.h"
#include "framework/ui/QtMessageService.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui;

TEST(ScriptedMessages, AnswersInScriptOrderAndRecordsEveryText)
{
    ScriptedMessages script;
    // The second argument is a fragment that the shown text must contain; a step without one
    // accepts whatever text comes.
    script.expectMessage(Answer::Yes, "mesa 4");
    script.expectInput(QString("6"), "comensales");
    // nullopt plays the person cancelling the input, which differs from entering an empty text.
    script.expectInput(std::nullopt);
    script.expectMessage(Answer::Ok);

    // The default is button 2, No, yet the result is Yes: the answer comes from the step and not
    // from the default.
    EXPECT_EQ(msgBox(nullptr, "¿Abrir la mesa 4?", Icon::Question, Buttons::YesNo, "Mesas", 2), Answer::Yes);
    EXPECT_FALSE(script.allConsumed());
    EXPECT_EQ(inputBox(nullptr, "Número de comensales", "Mesa 4", "2"), std::optional<QString>("6"));
    EXPECT_EQ(inputBox(nullptr, "Observaciones"), std::nullopt);
    EXPECT_EQ(msgBox(nullptr, "Mesa abierta", Icon::Information), Answer::Ok);

    EXPECT_TRUE(script.allConsumed());
    // texts() mixes boxes and inputs in call order, four here, while messagesSeen() holds only the
    // two boxes.
    EXPECT_EQ(script.texts(),
              QStringList({"¿Abrir la mesa 4?", "Número de comensales", "Observaciones", "Mesa abierta"}));
    // Fatal because the list is indexed below.
    ASSERT_EQ(script.messagesSeen().size(), 2);
    const Message& question = script.messagesSeen()[0];
    EXPECT_EQ(question.text, "¿Abrir la mesa 4?");
    EXPECT_EQ(question.title, "Mesas");
    EXPECT_EQ(question.icon, Icon::Question);
    EXPECT_EQ(question.buttons, Buttons::YesNo);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(script.messagesSeen()[1].icon, Icon::Information);
    // The call gave no buttons, so this also fixes Ok as the default set.
    EXPECT_EQ(script.messagesSeen()[1].buttons, Buttons::Ok);
}

TEST(ScriptedMessages, AnswersFileAndFolderChoices)
{
    ScriptedMessages script;
    script.expectFile("/datos/carta.csv");
    // An empty path plays a cancelled choice. Opening and saving both take an expectFile step;
    // folders have their own kind.
    script.expectFile("");
    script.expectFolder("/copias");

    EXPECT_EQ(messages().openFile(nullptr, "Importar carta", "/datos", "Cartas (*.csv)"), "/datos/carta.csv");
    EXPECT_EQ(messages().saveFile(nullptr, "Exportar carta", "/datos", "Cartas (*.csv)"), "");
    EXPECT_EQ(messages().chooseFolder(nullptr, "Carpeta de copias", "/"), "/copias");
    EXPECT_TRUE(script.allConsumed());
}

// The result of a call as text, so one table holds every kind of call.
QString shown(Answer answer)
{
    return buttonLabel(answer);
}
QString shown(const std::optional<QString>& text)
{
    // The quotes keep an empty text, shown as "", apart from a cancelled input.
    return text ? "\"" + *text + "\"" : "(cancelada)";
}

struct UnexpectedCase
{
    const char* name;
    std::function<void(ScriptedMessages&)> script;
    // Deferred in a function because the table is built before the script exists; the call has to
    // reach the service installed later.
    std::function<QString()> call;
    const char* failureMentions;
    QString result;  // what the user cancelling would have given
};

TEST(ScriptedMessages, UnexpectedCallsFailTheTestAndAnswerAsCancelled)
{
    // The rows cover an empty queue, a step of another kind, a missing fragment and an answer that
    // the box has no button for. Message rows expect "Cancelar" even for Yes/No or a lone Ok, so
    // the label does not depend on the buttons shown.
    const UnexpectedCase cases[] = {
        {"mensaje sin guion", [](ScriptedMessages&) {},
         [] { return shown(msgBox(nullptr, "¿Cerrar la caja?", Icon::Question, Buttons::YesNoCancel)); },
         "¿Cerrar la caja?", "Cancelar"},
        {"mensaje cuando se esperaba una entrada", [](ScriptedMessages& s) { s.expectInput(QString("2")); },
         [] { return shown(msgBox(nullptr, "¿Cerrar la caja?", Icon::Question, Buttons::YesNo)); },
         "¿Cerrar la caja?", "Cancelar"},
        {"mensaje sin el fragmento", [](ScriptedMessages& s) { s.expectMessage(Answer::Yes, "mesa 4"); },
         [] { return shown(msgBox(nullptr, "¿Anular la mesa 5?", Icon::Question, Buttons::YesNo)); },
         "¿Anular la mesa 5?", "Cancelar"},
        {"respuesta que los botones no dan", [](ScriptedMessages& s) { s.expectMessage(Answer::Yes); },
         [] { return shown(msgBox(nullptr, "Ticket impreso")); }, "Ticket impreso", "Cancelar"},
        {"entrada sin guion", [](ScriptedMessages&) {},
         [] { return shown(inputBox(nullptr, "Importe entregado")); }, "Importe entregado", "(cancelada)"},
        {"entrada cuando se esperaba un mensaje", [](ScriptedMessages& s) { s.expectMessage(Answer::Ok); },
         [] { return shown(inputBox(nullptr, "Importe entregado")); }, "Importe entregado", "(cancelada)"},
        {"entrada sin el fragmento", [](ScriptedMessages& s) { s.expectInput(QString("4"), "comensales"); },
         [] { return shown(inputBox(nullptr, "Importe entregado")); }, "Importe entregado", "(cancelada)"},
        {"archivo cuando se esperaba una carpeta", [](ScriptedMessages& s) { s.expectFolder("/copias"); },
         [] { return messages().openFile(nullptr, "Importar carta", "/", {}); }, "Importar carta", ""},
        {"guardar sin guion", [](ScriptedMessages&) {},
         [] { return messages().saveFile(nullptr, "Exportar ventas", "/", {}); }, "Exportar ventas", ""},
        {"carpeta cuando se esperaba un archivo", [](ScriptedMessages& s) { s.expectFile("/carta.csv"); },
         [] { return messages().chooseFolder(nullptr, "Carpeta de copias", "/"); }, "Carpeta de copias", ""},
    };
    for (const UnexpectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages script;
        c.script(script);
        // Differs from every expected result, so a call that never returned a value cannot pass.
        QString result = "(sin llamar)";

        // The macro wants exactly one non-fatal failure containing the given text; a second one
        // raised by the same call would fail here.
        EXPECT_NONFATAL_FAILURE(result = c.call(), c.failureMentions);

        EXPECT_EQ(result, c.result);
        // The failed step is used up, so it is not reported a second time.
        EXPECT_TRUE(script.allConsumed());
    }
}

// The first call misses "mesa 4" and uses its step up. If that step stayed queued, "Mesa anulada"
// would be compared with it and fail too, although its own step matches.
TEST(ScriptedMessages, AFailedStepDoesNotShiftTheRestOfTheScript)
{
    ScriptedMessages script;
    script.expectMessage(Answer::Yes, "mesa 4");
    script.expectMessage(Answer::Ok, "anulada");

    EXPECT_NONFATAL_FAILURE(msgBox(nullptr, "¿Anular la mesa 5?", Icon::Question, Buttons::YesNo), "mesa 5");

    EXPECT_EQ(msgBox(nullptr, "Mesa anulada"), Answer::Ok);
    // The failed call is recorded as well.
    EXPECT_EQ(script.texts(), QStringList({"¿Anular la mesa 5?", "Mesa anulada"}));
}

TEST(ScriptedMessages, StepsLeftOverFailAtDestruction)
{
    // Keeps the script's whole life inside the lambda, so that the macro catches what its
    // destructor reports.
    const auto run = [] {
        ScriptedMessages script;
        script.expectMessage(Answer::Yes);
        script.expectInput(QString("4"), "comensales");
        // Takes the first step and leaves the input step unused.
        msgBox(nullptr, "¿Abrir la mesa?", Icon::Question, Buttons::YesNo);
    };

    // Only the unused step is listed; the answered message is not.
    EXPECT_NONFATAL_FAILURE(run(), "sin usar: entrada → \"4\" (texto con \"comensales\")");
}

TEST(ScriptedMessages, RestoresThePreviousServiceWhenDestroyed)
{
    // Addresses are compared to tell which object is installed.
    MessageService* const outer = &messages();
    {
        ScriptedMessages first;
        EXPECT_EQ(&messages(), &first);
        {
            ScriptedMessages second;
            EXPECT_EQ(&messages(), &second);
        }
        EXPECT_EQ(&messages(), &first);
    }
    EXPECT_EQ(&messages(), outer);
}

TEST(ScriptedMessages, DestroyedAfterBeingReplacedFailsAndKeepsTheReplacement)
{
    MessageService* const outer = &messages();
    auto script = std::make_unique<ScriptedMessages>();
    QtMessageService replacement;
    // Swaps the service behind the script's back. On destruction the script must notice that it is
    // no longer current and leave the newer service in place.
    setMessageService(&replacement);

    EXPECT_NONFATAL_FAILURE(script.reset(), "ya no era el servicio de mensajes actual");

    EXPECT_EQ(&messages(), &replacement);
    // Has to happen before the local replacement goes out of scope, or messages() would refer to a
    // destroyed object.
    setMessageService(outer);
}

}  // namespace
