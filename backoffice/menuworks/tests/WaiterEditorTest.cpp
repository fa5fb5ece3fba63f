// The waiter editor and his log-in dialogs, opened through the catalogue
// entry class as the back office opens them and driven by their widgets.
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/EditorForm.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/dlgAgente.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/widgets/AddressBox.h"
#include "pos/floorpad/waiters/WaiterLookup.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace menuworks_test;
using ui::Answer;

// Tests here queue what they expect first, then call the entry object: the call opens the editor,
// the queued handler works its widgets and returns the dialog's result, and the database is read
// afterwards. The fixture puts the real waiter editors into the forms of ProductEditorDbTest and
// adds helpers for adding a waiter, editing one and setting up his log-in.
class WaiterEditorDbTest : public ProductEditorDbTest
{
protected:
    void SetUp() override
    {
        ProductEditorDbTest::SetUp();
        // A fatal assertion only leaves the function it stands in, so a base set-up that failed
        // still comes back here; going on would use a database that may not be there.
        if (HasFatalFailure())
            return;
        // The entry class makes its editors through this factory, so they have to be registered
        // before a test opens one.
        ASSERT_TRUE(menuworks::registerWaiterEditors(forms));
    }

    // The text as the waiter key transforms it, to compare with a stored column. Without a
    // readable key it gives empty text instead of failing, so a test that compares two results
    // should also make sure they are not both empty.
    QString transform(const QString& text)
    {
        const std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(cnn());
        return key ? key->transform(text) : QString();
    }

    // A new waiter added by touch; his key (0 when he was not stored).
    qint64 addWaiter(const QString& code, const QString& name)
    {
        // The handler holds code and name by reference. That works because it runs inside the
        // dlgAgente_BySysPK call below, before this method returns.
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
            type(d, QStringLiteral("ctrlCodigo"), code);
            type(d, QStringLiteral("ctrlNombre"), name);
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        // Key 0 asks for a new waiter. The expectation has to be queued before this call, which
        // returns only once the handler has finished with the dialog.
        const QVariant key = cat->dlgAgente_BySysPK(0);
        EXPECT_TRUE(dialogs.allConsumed());
        return key.toLongLong();
    }

    // The editor of a stored waiter, with `inside` run on it, then closed.
    // `nested` expects the dialogs the editor opens.
    void editWaiter(qint64 key, const std::function<void(QDialog&)>& inside, ScriptedDialogs& dialogs,
                    const std::function<void()>& nested = {})
    {
        dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
            inside(d);
            // A save that is accepted has already closed the form. One that was refused, or only
            // looked at, is still open and is cancelled here, so `inside` need not close it.
            if (d.isVisible())
                cancel(d);
            return d.result();
        });
        // Queued after the editor's own expectation, because the editor opens first and the inner
        // dialogs open while `inside` is running on it.
        if (nested)
            nested();
        cat->dlgAgente_BySysPK(key);
        EXPECT_TRUE(dialogs.allConsumed());
    }

    // A count, or another whole number, read by a query. The statement is taken as Latin-1, and
    // the values fill its question marks in order.
    qint64 rows(const char* sql, const QVariantList& values = {})
    {
        return scalar(QLatin1String(sql), values).toLongLong();
    }

    // The waiter's log-in set up in the dialog of the mode, `fill` typing
    // into it before its OK.
    void setUp(qint64 waiter, int mode, const std::function<void(QDialog&)>& fill)
    {
        // The mode stays set after this method returns, so a test that goes on with another dialog
        // sets its own mode again.
        cat->ModoIngresoMesero = mode;
        ScriptedDialogs dialogs;
        const auto nested = [&] {
            // Mode 1 expects the password dialog and any other value the identification text. Only
            // 1 and 3 fit here: in mode 2 the button calls a script function and no dialog would
            // use up the expectation.
            dialogs.expectDialog(QLatin1String(mode == 1 ? "dlgPWDAgente" : "dlgCadenaAgente"), [&](QDialog& d) {
                fill(d);
                tap(d, QStringLiteral("cmdAceptar"));
                // The dialog must close at its first OK, so `fill` has to type values that are
                // accepted. Refusals are tested with handlers of their own.
                EXPECT_FALSE(d.isVisible());
                return d.result();
            });
        };
        editWaiter(waiter, [](QDialog& d) { tap(d, QStringLiteral("btnCfgTM")); }, dialogs, nested);
    }

    // One column of the waiter's log-in row. The column name is put into the statement as text
    // because a placeholder can only stand for a value; the waiter's key is bound. A null result
    // is how the tests see that a column was left unset.
    QVariant stored(const char* column, qint64 waiter)
    {
        return scalar(QStringLiteral("SELECT %1 FROM tlvnPWDAgente WHERE FKAgente = ?").arg(QLatin1String(column)),
                      {waiter});
    }
};

// The cases share one database and run in order. The automatic number goes up from one to the
// next: "<A>" alone gives C00001, then "MX<A>" keeps its prefix and takes the following number,
// MXC00002. The third has no mark, so its code is stored as typed, less the blanks around it.
TEST_F(WaiterEditorDbTest, ANewWaiterIsStoredWithHisAddressAndTheAutomaticCodeWhereHisCodeAsksForIt)
{
    const struct
    {
        const char* typed;
        const char* storedCode;
    } cases[] = {
        {"<A>", "C00001"},
        {"MX<A>", "MXC00002"},
        {"  m09 ", "m09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
            // Checked before anything is typed: a new waiter's code box already holds the mark for
            // an automatic code.
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), QStringLiteral("<A>"));
            type(d, QStringLiteral("ctrlCodigo"), QString::fromLatin1(c.typed));
            type(d, QStringLiteral("ctrlNombre"), QStringLiteral("Lucía Gómez"));
            type(d, QStringLiteral("ctrlPComision"), QStringLiteral("2.5"));
            type(d, QStringLiteral("ctrlTelefono"), QStringLiteral("3312345678"));
            type(d, QStringLiteral("txtDireccion"), QStringLiteral("Av. Juárez 12"));
            tap(d, QStringLiteral("cmdAceptar"));
            return d.result();
        });
        const qint64 key = cat->dlgAgente_BySysPK(0).toLongLong();
        EXPECT_TRUE(dialogs.allConsumed());
        // The queries below look the waiter up by this key, so nothing after it would mean
        // anything if he was not stored.
        ASSERT_GT(key, 0);
        EXPECT_EQ(scalar("SELECT Codigo FROM Agente WHERE Sys_PK = ?", {key}).toString(), QLatin1String(c.storedCode));
        EXPECT_EQ(scalar("SELECT Nombre FROM Agente WHERE Sys_PK = ?", {key}).toString(),
                  QString::fromUtf8("Lucía Gómez"));
        EXPECT_DOUBLE_EQ(scalar("SELECT PComision FROM Agente WHERE Sys_PK = ?", {key}).toDouble(), 2.5);
        // The join goes through IDomicilio, so it finds the street only if the address row was
        // stored and also linked to this waiter.
        EXPECT_EQ(scalar("SELECT Domicilio.Direccion FROM Agente JOIN Domicilio ON Domicilio.Sys_PK = Agente.IDomicilio "
                         "WHERE Agente.Sys_PK = ?",
                         {key})
                      .toString(),
                  QString::fromUtf8("Av. Juárez 12"));
    }
}

// Each case types an address too, so a refusal that came after the address was written would show
// in the count of Domicilio. The second case leaves both code and name empty and expects the
// message about the code, which fixes the order of the two checks.
TEST_F(WaiterEditorDbTest, AWaiterThatCannotBeStoredIsRefusedWithOneMessageAndLeavesNoRowBehind)
{
    // Counted once before the loop. Every case must leave the same numbers, so a row left by one
    // case also fails those after it.
    const qint64 waiters = rows("SELECT COUNT(*) FROM Agente");
    const qint64 addresses = rows("SELECT COUNT(*) FROM Domicilio");
    const struct
    {
        // The length that counts is that of the finished code, not of the typed one: "ABCDEFG<A>"
        // is 10 characters as typed, but with the mark replaced by a code such as C00001 it is 7 +
        // 6 = 13 and is refused.
        const char* code;
        const char* name;
        const char* message;
    } cases[] = {
        {"   ", "Ana", "Proporcione código de agente"},
        {"", "", "Proporcione código de agente"},
        {"X1", "  ", "Proporcione nombre de agente"},
        {"m01", "Ana", "Ya existe un Agente con el código indicado"},
        {"ABCDEFGHIJK", "Ana", "admite 10 caracteres y el valor tiene 11"},
        {"ABCDEFG<A>", "Ana", "admite 10 caracteres y el valor tiene 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        messages.expectMessage(Answer::Ok, QString::fromUtf8(c.message));
        dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
            type(d, QStringLiteral("ctrlCodigo"), QString::fromLatin1(c.code));
            type(d, QStringLiteral("ctrlNombre"), QString::fromLatin1(c.name));
            type(d, QStringLiteral("txtDireccion"), QStringLiteral("Calle 5"));
            tap(d, QStringLiteral("cmdAceptar"));
            // The refusal leaves the editor open with what was typed, so it has to be cancelled
            // before the call can return.
            EXPECT_TRUE(d.isVisible());
            cancel(d);
            return d.result();
        });
        EXPECT_EQ(cat->dlgAgente_BySysPK(0).toLongLong(), 0);
        EXPECT_TRUE(dialogs.allConsumed());
        // One is the refusal; the other is the question about dropping the changes, which comes
        // when a changed editor is cancelled.
        EXPECT_EQ(messages.messagesSeen().size(), 2);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Agente"), waiters);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Domicilio"), addresses);
    }
}

// The cases build on each other, so their order matters: waiter 2 is saved with M02, then refused
// m01 and still has M02, then moves on to the unused M22. The first case shows that the check for
// duplicates does not count his own row.
TEST_F(WaiterEditorDbTest, AnEditedWaiterKeepsHisCodeWithoutCheckAndIsRefusedAnotherWaitersCode)
{
    const struct
    {
        const char* code;
        bool saved;
        const char* storedCode;
    } cases[] = {{"M02", true, "M02"}, {"m01", false, "M02"}, {"M22", true, "M22"}};
    // Taken before the first save. From then on the count must stay one higher through all three
    // cases, as later saves use the address he already has.
    const qint64 addresses = rows("SELECT COUNT(*) FROM Domicilio");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        if (!c.saved)
            messages.expectMessage(Answer::Ok, QStringLiteral("Ya existe un Agente con el código indicado"));
        editWaiter(
            2,
            [&](QDialog& d) {
                type(d, QStringLiteral("ctrlCodigo"), QString::fromLatin1(c.code));
                type(d, QStringLiteral("ctrlNombre"), QStringLiteral("Mesero dos"));
                tap(d, QStringLiteral("cmdAceptar"));
                // An accepted save closes the form and a refused one leaves it open; editWaiter
                // then cancels the open one.
                EXPECT_EQ(d.isVisible(), !c.saved);
            },
            dialogs);
        EXPECT_EQ(scalar("SELECT Codigo FROM Agente WHERE Sys_PK = 2").toString(), QLatin1String(c.storedCode));
        // His first store gave him an address; a refused one adds none.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Agente JOIN Domicilio ON Domicilio.Sys_PK = Agente.IDomicilio "
                       "WHERE Agente.Sys_PK = 2"),
                  1);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Domicilio"), addresses + 1);
    }
}

// A setting of 0 stands for no default city. With 101 set, a new waiter starts with city 101,
// while stored waiter 2 still shows 0: the default is not filled into an existing record.
TEST_F(WaiterEditorDbTest, OnlyANewWaiterGetsTheCataloguesDefaultCityAndOnlyWhenOneIsSet)
{
    const struct
    {
        qint64 setting;
        qint64 waiter; // 0: a new one
        qint64 city;
    } cases[] = {{0, 0, 0}, {101, 0, 101}, {101, 2, 0}};
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: 0, 1010 and 1012.
        SCOPED_TRACE(c.setting * 10 + c.waiter);
        // Set before the editor opens, since the city is read from the form as it first appears.
        setSetting(QStringLiteral("CAT_PKCiudad"), c.setting);
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgAgente"), [&](QDialog& d) {
            EXPECT_EQ(qobject_cast<widgets::eDir*>(widget(d, QStringLiteral("ctrlDomicilio")))->Ciudad(), c.city);
            cancel(d);
            return d.result();
        });
        cat->dlgAgente_BySysPK(c.waiter);
        EXPECT_TRUE(dialogs.allConsumed());
    }
}

// In mode 0 the button is disabled. In mode 1 it can be tapped on a new waiter, but a message
// comes in place of the password dialog: the log-in row refers to the waiter by his key, and he
// has none until he is stored.
TEST_F(WaiterEditorDbTest, TheLogInSetUpFollowsTheWorkstationsModeAndNeedsASavedWaiter)
{
    // Mode 0: no set-up at all.
    {
        ScriptedDialogs dialogs;
        editWaiter(
            2, [](QDialog& d) { EXPECT_FALSE(widget(d, QStringLiteral("btnCfgTM"))->isEnabled()); }, dialogs);
    }
    // A waiter being added is not saved yet.
    cat->ModoIngresoMesero = 1;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    messages.expectMessage(Answer::Ok, QStringLiteral("El mesero debe estar guardado previamente."));
    dialogs.expectDialog(QStringLiteral("dlgAgente"), [](QDialog& d) {
        EXPECT_EQ(qobject_cast<QPushButton*>(widget(d, QStringLiteral("btnCfgTM")))->text(),
                  QStringLiteral("Configurar accesso a terminal de meseros"));
        tap(d, QStringLiteral("btnCfgTM"));
        cancel(d);
        return d.result();
    });
    cat->dlgAgente_BySysPK(0);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());
}

// Goes through the whole life of a password: a confirmation that differs, the first store, the
// terminal's own check, a wrong old password and then a change. The database is read between the
// steps, so each refusal is seen to have written nothing and the change to have kept a single row.
TEST_F(WaiterEditorDbTest, APasswordIsStoredTransformedAndTheWaiterTerminalThenAcceptsIt)
{
    const qint64 waiter = addWaiter(QStringLiteral("M10"), QStringLiteral("Rosa Pérez"));
    ASSERT_GT(waiter, 0);
    cat->ModoIngresoMesero = 1;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    messages.expectMessage(Answer::Ok, QString::fromUtf8("La contraseña de confirmación no coincide."));
    const auto inner = [&] {
        dialogs.expectDialog(QStringLiteral("dlgPWDAgente"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Cambiar contraseña"));
        EXPECT_EQ(qobject_cast<QLabel*>(widget(d, QStringLiteral("lblNombre")))->text(), QString::fromUtf8("Rosa Pérez"));
        // With no password stored there is no old one to ask for, so its box is disabled; the
        // second round below expects it enabled.
        EXPECT_FALSE(widget(d, QStringLiteral("txtAnterior"))->isEnabled());
        type(d, QStringLiteral("txtNueva"), QStringLiteral("1234"));
        type(d, QStringLiteral("txtConfirmar"), QStringLiteral("1243"));
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        // Read while the dialog is still open, just after the mismatch of 1234 and 1243: the
        // refusal must come before anything is written.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM tlvnPWDAgente WHERE FKAgente = ?", {waiter}), 0);
        type(d, QStringLiteral("txtNueva"), QStringLiteral("1234"));
        type(d, QStringLiteral("txtConfirmar"), QStringLiteral("1234"));
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    };
    editWaiter(waiter, [](QDialog& d) { tap(d, QStringLiteral("btnCfgTM")); }, dialogs, inner);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(stored("PWD", waiter).toString(), transform(QStringLiteral("1234")));
    // The password dialog fills only PWD, so the identification text of the new row stays null.
    EXPECT_TRUE(stored("Cadena", waiter).isNull());

    // The waiter terminal's check of a typed password.
    const std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(cnn());
    // The key is dereferenced in the next lines, so the test has to stop here if it cannot be
    // read.
    ASSERT_TRUE(key);
    EXPECT_TRUE(floorpad::passwordMatches(*key, stored("PWD", waiter), QStringLiteral("1234")));
    EXPECT_FALSE(floorpad::passwordMatches(*key, stored("PWD", waiter), QStringLiteral("1243")));

    // With a password stored, a wrong old one is refused before the
    // confirmation is looked at; the right one changes it.
    ScriptedDialogs again;
    ScriptedMessages refusals;
    refusals.expectMessage(Answer::Ok, QStringLiteral("La contraseña anterior es incorrecta."));
    const auto innerAgain = [&] {
        again.expectDialog(QStringLiteral("dlgPWDAgente"), [&](QDialog& d) {
        EXPECT_TRUE(widget(d, QStringLiteral("txtAnterior"))->isEnabled());
        // The box for the old password starts empty: the stored one is not shown.
        EXPECT_EQ(shown(d, QStringLiteral("txtAnterior")), QString());
        type(d, QStringLiteral("txtAnterior"), QStringLiteral("9999"));
        type(d, QStringLiteral("txtNueva"), QStringLiteral("5678"));
        // Both the old password and the confirmation are wrong here, yet only one message is
        // expected, the one about the old password. That is what shows the order of the checks.
        type(d, QStringLiteral("txtConfirmar"), QStringLiteral("0000"));
        tap(d, QStringLiteral("cmdAceptar"));
        // Only the old password and the confirmation are typed again; the new one, 5678, must
        // still be in its box from the refused attempt.
        type(d, QStringLiteral("txtAnterior"), QStringLiteral("1234"));
        type(d, QStringLiteral("txtConfirmar"), QStringLiteral("5678"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    };
    editWaiter(waiter, [](QDialog& d) { tap(d, QStringLiteral("btnCfgTM")); }, again, innerAgain);
    EXPECT_TRUE(refusals.allConsumed());
    EXPECT_EQ(stored("PWD", waiter).toString(), transform(QStringLiteral("5678")));
    // Changing a password updates the waiter's row and does not add a second one.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tlvnPWDAgente WHERE FKAgente = ?", {waiter}), 1);
}

TEST_F(WaiterEditorDbTest, AnEmptyPasswordTypedTwiceIsStoredAsTheTransformOfTheEmptyText)
{
    // A waiter who logs in by his number alone.
    const qint64 waiter = addWaiter(QStringLiteral("M11"), QStringLiteral("Nora Díaz"));
    ASSERT_GT(waiter, 0);
    setUp(waiter, 1, [](QDialog& d) {
        type(d, QStringLiteral("txtNueva"), QString());
        type(d, QStringLiteral("txtConfirmar"), QString());
    });
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tlvnPWDAgente WHERE FKAgente = ?", {waiter}), 1);
    EXPECT_EQ(stored("PWD", waiter).toString(), transform(QString()));
    // Needed beside the line above, since transform() gives empty text when no key can be read:
    // two empty texts would be equal there and prove nothing.
    EXPECT_NE(stored("PWD", waiter).toString(), QString());
}

// PWD and Cadena are two columns of the same row, written by two dialogs. The test fills one, then
// the other, then the first again, and after each step checks that the column not being edited has
// kept its value.
TEST_F(WaiterEditorDbTest, AnIdentificationTextIsStoredTrimmedAndTransformedAndEachDialogChangesOnlyItsColumn)
{
    // Waiter 2 has a password; waiter 1 the text "1001".
    setUp(2, 1, [](QDialog& d) {
        type(d, QStringLiteral("txtNueva"), QStringLiteral("admin"));
        type(d, QStringLiteral("txtConfirmar"), QStringLiteral("admin"));
    });
    // Gives waiter 1 the text that waiter 2 is refused further down.
    setUp(1, 3, [](QDialog& d) { type(d, QStringLiteral("txtCadena"), QStringLiteral("1001")); });
    const QString password = stored("PWD", 2).toString();
    ASSERT_EQ(password, transform(QStringLiteral("admin")));
    EXPECT_TRUE(stored("Cadena", 2).isNull());
    cat->ModoIngresoMesero = 3;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // The messages are queued in the order of the attempts: three blanks count as nothing typed,
    // "1001" belongs to waiter 1, and " 0042 " is accepted without a message and stored as the
    // transform of "0042".
    messages.expectMessage(Answer::Ok, QString::fromUtf8("Aún no ha capturado el texto de identificación del mesero."));
    messages.expectMessage(Answer::Ok, QString::fromUtf8("Ya existe un mesero con el texto de identificación indicado."));
    const auto inner = [&] {
        dialogs.expectDialog(QStringLiteral("dlgCadenaAgente"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Configurar cadena predefinida"));
        EXPECT_EQ(shown(d, QStringLiteral("txtCadena")), QString());
        type(d, QStringLiteral("txtCadena"), QStringLiteral("   "));
        tap(d, QStringLiteral("cmdAceptar"));
        type(d, QStringLiteral("txtCadena"), QStringLiteral("1001"));
        tap(d, QStringLiteral("cmdAceptar"));
        EXPECT_TRUE(d.isVisible());
        type(d, QStringLiteral("txtCadena"), QStringLiteral(" 0042 "));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    };
    editWaiter(2, [](QDialog& d) { tap(d, QStringLiteral("btnCfgTM")); }, dialogs, inner);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(stored("Cadena", 2).toString(), transform(QStringLiteral("0042")));
    EXPECT_EQ(stored("PWD", 2).toString(), password);

    // The password dialog keeps the text.
    cat->ModoIngresoMesero = 1;
    ScriptedDialogs again;
    const auto innerAgain = [&] {
        again.expectDialog(QStringLiteral("dlgPWDAgente"), [](QDialog& d) {
        type(d, QStringLiteral("txtAnterior"), QStringLiteral("admin"));
        type(d, QStringLiteral("txtNueva"), QStringLiteral("77"));
        type(d, QStringLiteral("txtConfirmar"), QStringLiteral("77"));
        tap(d, QStringLiteral("cmdAceptar"));
        return d.result();
    });
    };
    editWaiter(2, [](QDialog& d) { tap(d, QStringLiteral("btnCfgTM")); }, again, innerAgain);
    EXPECT_EQ(stored("PWD", 2).toString(), transform(QStringLiteral("77")));
    EXPECT_EQ(stored("Cadena", 2).toString(), transform(QStringLiteral("0042")));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tlvnPWDAgente WHERE FKAgente = 2"), 1);
}

// A name of exactly 30 characters is expected whole. One of 35 is expected as its first 29,
// "Maximiliano Alejandro Ruiz Co", so the limit and the length after the cut are not the same
// number.
TEST_F(WaiterEditorDbTest, TheLogInDialogsShowAtMostThirtyCharactersOfTheWaitersName)
{
    const QString thirty = QStringLiteral("Maximiliano Alejandro Ruiz Co");
    const QString longer = QStringLiteral("Maximiliano Alejandro Ruiz Cortés G");
    // These two checks guard the test's own data: the constant has 29 characters and becomes 30
    // only with the added x, and a changed name would move the cases off the limit unnoticed.
    ASSERT_EQ(QString(thirty + QLatin1Char('x')).size(), 30);
    ASSERT_EQ(longer.size(), 35);
    const struct
    {
        QString name;
        QString shown;
    } cases[] = {{thirty + QLatin1Char('x'), thirty + QLatin1Char('x')}, {longer, longer.left(29)}};
    cat->ModoIngresoMesero = 3;
    for (const auto& c : cases) {
        // The automatic code gives the two waiters different codes, so the second is not refused
        // as a duplicate.
        const qint64 waiter = addWaiter(QStringLiteral("<A>"), c.name);
        ASSERT_GT(waiter, 0);
        ScriptedDialogs dialogs;
        const auto inner = [&] {
            dialogs.expectDialog(QStringLiteral("dlgCadenaAgente"), [&](QDialog& d) {
            EXPECT_EQ(qobject_cast<QLabel*>(widget(d, QStringLiteral("lblNombre")))->text(), c.shown);
            cancel(d);
            return d.result();
        });
        };
        editWaiter(waiter, [](QDialog& d) { tap(d, QStringLiteral("btnCfgTM")); }, dialogs, inner);
        // Opening and cancelling the dialog must not create a log-in row.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM tlvnPWDAgente WHERE FKAgente = ?", {waiter}), 0);
    }
}

// In mode 2 the button opens no dialog; it calls the function named by FingerPrintMethod in the
// form's script. " enrol " is trimmed and gets the key of waiter 2. An empty name, text that is
// not a plain name and the name of an undefined function each bring one message and call nothing.
TEST_F(WaiterEditorDbTest, TheFingerprintEnrolmentCallsTheNamedFunctionOfTheFormsScriptWithTheWaitersKey)
{
    cat->ModoIngresoMesero = 2;
    const struct
    {
        const char* method;
        const char* message; // nullptr: none
        int received;
    } cases[] = {
        {"", "No se ha indicado un método para registro de huellas digitales.\nFingerPrintMethod está vacío.", 0},
        {" enrol ", nullptr, 2},
        {"x);evil(", "no es un nombre válido", 0},
        {"missing", "no define el método", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        cat->FingerPrintMethod = QString::fromLatin1(c.method);
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        if (c.message)
            messages.expectMessage(Answer::Ok, QString::fromUtf8(c.message));
        // Starts at a value no case expects, so a handler that stops before reading the script
        // fails the comparison below.
        int received = -1;
        editWaiter(
            2,
            [&](QDialog& d) {
                menuworks::FormScript* script = qobject_cast<menuworks::EditorForm*>(&d)->JSE();
                // x and evil are both defined, so "x);evil(" cannot be refused merely because a
                // function is missing, and evil would leave -1 in got if it ever ran.
                ASSERT_TRUE(script->AddCode(QStringLiteral("var got = 0; function enrol(k) { got = k; } "
                                                           "function x() {} function evil() { got = -1; }")));
                tap(d, QStringLiteral("btnCfgTM"));
                // Read while the editor is still open, because the script belongs to the form.
                received = script->Eval(QStringLiteral("got")).toInt();
            },
            dialogs);
        EXPECT_EQ(received, c.received);
        EXPECT_TRUE(messages.allConsumed());
        EXPECT_EQ(messages.messagesSeen().size(), c.message ? 1 : 0);
    }
}

} // namespace
