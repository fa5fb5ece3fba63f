/*
 * Drives the lock screen and the amounts dialog with real clicks and keys, from the collection's
 * own entry points down to the database and the workstation store. EvaluarSaldos and Configure
 * return only when their dialog has closed, so each test first registers a handler with
 * expectDialog, which works the dialog while it is open. What the handler did is then checked
 * through the returned document, the drawer or the stored texts. Unless a test sets others, the
 * fixture's amounts apply: cash-out 100, alarm 500, minimum 200.
 */
#include "libs/cashdrop/tests/CashdropFixture.h"

#include "framework/testing/Children.h"
#include "framework/testing/ScriptedDialogs.h"
#include "libs/cashdrop/Screens.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using cashdrop::cMainRecoleccion;
using testing_support::child;

namespace {

// The real lock screen and amounts dialog, driven as a person would.
class ScreensDbTest : public CashdropFixture
{
protected:
    // The fixture has to write the global variables and amounts first, because drop.SetObjects
    // reads them. A failed ASSERT in the base only leaves the base's SetUp, hence the check before
    // going on.
    void SetUp() override
    {
        CashdropFixture::SetUp();
        if (HasFatalFailure())
            return;
        cashdrop::installScreens();
        drop.SetObjects(&cash, App);
    }

    static void click(QDialog& d, const char* button)
    {
        QPushButton* b = child<QPushButton>(d, button);
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Sends key events, so the text passes the dialog's filter as it would from a keyboard;
    // setText would go around it.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    ScriptedDialogs dialogs;
};

TEST_F(ScreensDbTest, TheLockScreenStaysUntilTheCashOutIsMade)
{
    // 1234.50 reaches the alarm of 500, so the evaluation locks. The cash-out is then 1234.50 −
    // 200 = 1034.50, which leaves 200 in the drawer.
    cashIn("1234.50");
    // Registered before the evaluation, because the refusal appears while the handler below clicks
    // Cancelar.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Permiso: CD-20-00-000"));
    dialogs.expectDialog(QStringLiteral("frmLockScreen"), [this](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(),
                  QStringLiteral("Realice el egreso por recolección parcial para continuar"));
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "Escape does not leave the lock screen";
        d.close();
        EXPECT_TRUE(d.isVisible()) << "nor does closing the window";
        click(d, "btnCancelar"); // "cajero" may not skip it
        EXPECT_TRUE(d.isVisible());
        // The refused skip has recorded nothing; the cash-out comes from the next click.
        EXPECT_EQ(cashOuts(), 0);
        click(d, "btnAceptar");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    QSignalSpy committed(&drop, &cMainRecoleccion::EgresoGenerado);
    const auto doc = drop.EvaluarSaldos();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->money(QStringLiteral("Efectivo")), money("1034.50"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM MovCaja WHERE Sys_PK = ?"), {doc->keyValue()}).toString(),
              QStringLiteral("Egreso por recolección parcial"));
    EXPECT_EQ(drawer(), money("200"));
    EXPECT_EQ(committed.count(), 1);
}

// 700 is over the alarm, so the screen does lock. Skipping it answers no document and leaves the
// 700 in the drawer.
TEST_F(ScreensDbTest, ASupervisorsUserMaySkipTheCashOut)
{
    logIn(QStringLiteral("admin"));
    cashIn("700");
    dialogs.expectDialog(QStringLiteral("frmLockScreen"), [](QDialog& d) {
        click(d, "btnCancelar");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    EXPECT_FALSE(drop.EvaluarSaldos());
    EXPECT_EQ(cashOuts(), 0);
    EXPECT_EQ(drawer(), money("700"));
}

TEST_F(ScreensDbTest, TheAmountsDialogShowsTakesAndStoresTheThreeAmounts)
{
    logIn(QStringLiteral("admin"));
    setAmounts("100", "500", "200.5");
    // SetUp already loaded the fixture's 200 into the collection; starting it again takes in the
    // 200.5.
    drop.SetObjects(&cash, App);
    dialogs.expectDialog(QStringLiteral("frmConfig"), [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Configuración de la recolección parcial"));
        auto* retiro = child<QLineEdit>(d, "cfgMinimoSalida");
        auto* alarma = child<QLineEdit>(d, "cfgMontoAlarma");
        auto* minimo = child<QLineEdit>(d, "cfgMinimoEnCaja");
        EXPECT_EQ(child<QLabel>(d, "Label1_0")->text(), QStringLiteral("Monto de retiro"));
        EXPECT_EQ(child<QLabel>(d, "Label1_1")->text(), QStringLiteral("Monto de alarma"));
        EXPECT_EQ(child<QLabel>(d, "Label1_2")->text(), QStringLiteral("Monto mínimo en caja"));
        EXPECT_EQ(retiro->text(), QStringLiteral("100"));
        EXPECT_EQ(alarma->text(), QStringLiteral("500"));
        EXPECT_EQ(minimo->text(), QStringLiteral("200.5"));
        // The filter drops a, -, the comma and x one by one, which leaves 1500.75.
        type(alarma, QStringLiteral("1a5-0,0.7x5"));
        EXPECT_EQ(alarma->text(), QStringLiteral("1500.75")) << "only digits and the point pass";
        click(d, "btnAceptar_0");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    drop.Configure();
    EXPECT_EQ(stored("lvar_MontoDeAlarma"), QStringLiteral("1500.75"));
    EXPECT_EQ(stored("lvar_MontoMinimo"), QStringLiteral("200.5"));
    // Configure alone must bring the new alarm into the collection, with no further SetObjects.
    EXPECT_EQ(drop.amounts().lvar_MontoDeAlarma, money("1500.75")) << "in use from the next evaluation";
}

TEST_F(ScreensDbTest, AnUnreadableAmountIsRefusedAndTheDialogStaysOpen)
{
    logIn(QStringLiteral("admin"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("«Monto mínimo en caja» no es un monto válido"));
    dialogs.expectDialog(QStringLiteral("frmConfig"), [this](QDialog& d) {
        auto* minimo = child<QLineEdit>(d, "cfgMinimoEnCaja");
        minimo->setText(QStringLiteral("1.2.3")); // a second point gets in by pasting
        click(d, "btnAceptar_0");
        EXPECT_TRUE(d.isVisible());
        // The selection covers the whole refused text, so typing replaces it.
        EXPECT_EQ(minimo->selectedText(), QStringLiteral("1.2.3"));
        // The other two boxes hold valid amounts, yet nothing has been written.
        EXPECT_EQ(stored("lvar_MontoMinimo"), QStringLiteral("200"));
        click(d, "btnAceptar_1");
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    drop.Configure();
    EXPECT_EQ(stored("lvar_MontoMinimo"), QStringLiteral("200"));
}

TEST_F(ScreensDbTest, CancelarAndUnchangedAmountsWriteNothing)
{
    logIn(QStringLiteral("admin"));
    // 500.0 equals 500 as an amount but not as text, so any write would show up as a changed text.
    setAmounts("100", "500.0", "200");
    // Cancelar comes first, with 999 typed and thrown away. The second round opens a new dialog,
    // which reads the store again, and accepts the amounts as they are.
    for (const char* button : {"btnAceptar_1", "btnAceptar_0"}) {
        SCOPED_TRACE(button);
        dialogs.expectDialog(QStringLiteral("frmConfig"), [this, button](QDialog& d) {
            if (QByteArrayView(button) == "btnAceptar_1")
                type(child<QLineEdit>(d, "cfgMontoAlarma"), QStringLiteral("999"));
            click(d, button);
            return d.result();
        });
        drop.Configure();
        EXPECT_EQ(stored("lvar_MontoDeAlarma"), QStringLiteral("500.0")) << "the stored text is left as it was";
    }
}

TEST_F(ScreensDbTest, ADoubleClickOpensTheTouchKeypadOnABox)
{
    logIn(QStringLiteral("admin"));
    dialogs.expectDialog(QStringLiteral("frmConfig"), [this](QDialog& d) {
        auto* retiro = child<QLineEdit>(d, "cfgMinimoSalida");
        // Registered inside the outer handler because the keypad opens on top of the amounts
        // dialog, while that handler is still running.
        dialogs.expectDialog(QStringLiteral("dlgNumber"), [](QDialog& keypad) {
            for (const char* key : {"cmdKey1", "cmdKey4", "cmdKey10", "cmdKey4"}) // 2 5 . 5
                click(keypad, key);
            click(keypad, "cmdAceptar");
            return keypad.result();
        });
        // Returns only once the keypad has closed, so the box can be checked straight away.
        QTest::mouseDClick(retiro, Qt::LeftButton);
        // The keypad started from the 100 in the box, and the first key replaced it instead of
        // adding to it.
        EXPECT_EQ(retiro->text(), QStringLiteral("25.5"));
        click(d, "btnAceptar_0");
        return d.result();
    });
    drop.Configure();
    EXPECT_EQ(stored("lvar_MontoDelEgreso"), QStringLiteral("25.5"));
}

} // namespace
