/*
 * Drives an editor through opening, saving, cancelling and closing, and checks its btnOK, the
 * stored row and the script hooks that ran. The fixture inserts waiter 317; open() loads it, sets
 * the editor up and adds kHooks, whose traces saved() and discarded() read back from the same
 * script engine. A message has to be expected before the click that raises it. Action 1 adds a
 * record, action 2 edits one and action 3 never stores.
 */
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/tests/TestForms.h"

#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Saved notes its two arguments, so one save of waiter 317 under action 2 reads "2,317"; a second
// run would add another entry after a semicolon.
const QString kHooks = QStringLiteral(
    "var saved = []; var discarded = 0;"
    "function Saved(a, k) { saved.push(a + ',' + k); }"
    "function OnDiscard() { discarded++; }");

// The protocol driven through a waiter editor of the tests: its code box
// must not be blank.
class EditorProtocolDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Agente (Sys_PK, Codigo, Nombre) VALUES (317, 'M-31', 'Rita')")));
    }

    void open(int action)
    {
        // Action 1 leaves the waiter unloaded, so saving it inserts a new row.
        if (action != 1) {
            ASSERT_TRUE(waiter.LoadFromADOConnection(317, QString(), &cnn(), 1));
        }
        editor.SetObjects(&cnn(), &waiter, action);
        // Added after SetObjects, so hooks that run during the set-up leave no trace here.
        ASSERT_TRUE(editor.JSE()->AddCode(kHooks));
        editor.show();
    }

    void type(const QString& box, const QString& text)
    {
        auto* edit = editor.findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    }

    void click(const char* button)
    {
        QTest::mouseClick(editor.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    QString saved() { return editor.JSE()->Eval(QStringLiteral("saved.join(';')")).toString(); }
    int discarded() { return editor.JSE()->Eval(QStringLiteral("discarded")).toInt(); }
    QString storedName() { return scalar(QStringLiteral("SELECT Nombre FROM Agente WHERE Sys_PK = 317")).toString(); }

    // Declared before the editor and so destroyed after it, because the editor keeps a pointer to
    // it.
    entities::Agente waiter;
    menuworks_test::TestEditor editor{{QStringLiteral("Codigo"), QStringLiteral("Nombre")}, 0};
};

TEST_F(EditorProtocolDbTest, TheEditorShowsTheObjectItWasSetUpWith)
{
    open(2);
    EXPECT_EQ(editor.CurrentAction(), 2);
    EXPECT_EQ(editor.ThisObj(), &waiter);
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("txtNombre"))->text(), QStringLiteral("Rita"));
    EXPECT_FALSE(editor.btnOK());
    EXPECT_EQ(editor.loads, 1);
}

// Three clicks: OK is stopped by the blank code, Cancel answered No keeps the editor open, and
// Cancel answered Yes closes it and runs OnDiscard once.
TEST_F(EditorProtocolDbTest, CancelAfterAFailedOkLeavesBtnOkFalse)
{
    open(2);
    type(QStringLiteral("txtCodigo"), QString());
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el código."));
    click("cmdAceptar");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.btnOK());
    EXPECT_EQ(messages.messagesSeen().value(0).title, QStringLiteral("Tolvena Velmor"));
    // The emptied code is a change: "Cancelar" asks before dropping it.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea cerrar sin guardar los cambios?"));
    click("cmdCancelar");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(discarded(), 0);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea cerrar sin guardar los cambios?"));
    click("cmdCancelar");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.btnOK());
    EXPECT_EQ(discarded(), 1);
    EXPECT_EQ(saved(), QString());
}

TEST_F(EditorProtocolDbTest, ASecondOkStoresAndTheSavedHookRunsOnce)
{
    open(2);
    type(QStringLiteral("txtCodigo"), QString());
    type(QStringLiteral("txtNombre"), QStringLiteral("Rita Luna"));
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Indique el código."));
    click("cmdAceptar");
    // The name was already changed in its box, but the blank code stops the whole save, so the row
    // keeps the old one.
    EXPECT_EQ(storedName(), QStringLiteral("Rita"));
    type(QStringLiteral("txtCodigo"), QStringLiteral("M-31"));
    click("cmdAceptar");
    EXPECT_TRUE(editor.btnOK());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedName(), QStringLiteral("Rita Luna"));
    EXPECT_EQ(saved(), QStringLiteral("2,317"));
    EXPECT_EQ(discarded(), 0);
}

TEST_F(EditorProtocolDbTest, ANewRecordSavedTellsTheScriptItsAction1AndNewKey)
{
    open(1);
    type(QStringLiteral("txtCodigo"), QStringLiteral("M-32"));
    type(QStringLiteral("txtNombre"), QStringLiteral("Olga"));
    click("cmdAceptar");
    ASSERT_TRUE(editor.btnOK());
    // The database gives the new key, so it is looked up by code before it is compared with what
    // the hook was told.
    const qint64 key = scalar(QStringLiteral("SELECT Sys_PK FROM Agente WHERE Codigo = 'M-32'")).toLongLong();
    EXPECT_EQ(saved(), QStringLiteral("1,%1").arg(key));
}

TEST_F(EditorProtocolDbTest, ActionThreeNeverStores)
{
    open(3);
    type(QStringLiteral("txtNombre"), QStringLiteral("Otra"));
    ScriptedMessages messages; // no error text to show
    // Calls Save directly as well as through the button, to show that the refusal lies in the save
    // itself.
    EXPECT_FALSE(editor.Save());
    click("cmdAceptar");
    EXPECT_FALSE(editor.btnOK());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(storedName(), QStringLiteral("Rita"));
    EXPECT_EQ(saved(), QString());
}

TEST_F(EditorProtocolDbTest, TheCloseBoxClosesWithoutAnyHook)
{
    open(2);
    type(QStringLiteral("txtNombre"), QStringLiteral("Otra"));
    // A change is not dropped without a question; Yes closes it.
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea cerrar sin guardar los cambios?"));
    editor.close();
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.btnOK());
    // The close box asks the same question as "Cancelar", but a Yes here runs no OnDiscard.
    EXPECT_EQ(discarded(), 0);
    EXPECT_EQ(saved(), QString());
    EXPECT_EQ(storedName(), QStringLiteral("Rita"));
}

TEST_F(EditorProtocolDbTest, AHookTheScriptLacksOrABrokenScriptChangesNothing)
{
    menuworks::FormScript script;
    // Text that does not parse makes AddCode return false, and calling a function that does not
    // exist gives no value.
    EXPECT_FALSE(script.AddCode(QStringLiteral("function (")));
    EXPECT_FALSE(script.evaluate(QStringLiteral("OnDiscard()")).has_value());
    open(2);
    // Takes away the hook that open() added. No field was changed, so "Cancelar" closes without a
    // question.
    ASSERT_TRUE(editor.JSE()->AddCode(QStringLiteral("OnDiscard = undefined;")));
    click("cmdCancelar");
    EXPECT_FALSE(editor.btnOK());
    EXPECT_FALSE(editor.isVisible());
}

} // namespace
