/*
 * Checks the dialog that asks whether to cancel a whole account, edit its order or close. The
 * tests click the buttons or call tick() and then read the outcome from the visibility and from
 * Opt, where 0 is a confirmed cancellation, 1 the edit and 4 closing or running out of time.
 * Config() decides which of the first two buttons work, and check_formapago() runs after it and
 * may take the edit button away again. The last test reaches the dialog through the hook that
 * install() puts into the sale logic.
 */
#include "pos/shared/sale/screens/dlgCancelar.h"

#include "pos/shared/sale/cAppLogic.h"

#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/TouchButton.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void click(pos::dlgCancelar& d, int index)
{
    QTest::mouseClick(d.findChild<widgets::TouchButton*>(QStringLiteral("btn%1").arg(index)), Qt::LeftButton);
}

TEST(dlgCancelarTest, ButtonsAnswerAndConfigEnablesThem)
{
    pos::dlgCancelar d(45);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cambiar ordenes"));
    EXPECT_EQ(d.btn(0)->text(), QStringLiteral(" Cancelar &todo   "));
    EXPECT_EQ(d.btn(1)->text(), QStringLiteral(" &Modificar orden"));
    EXPECT_EQ(d.btn(2)->text(), QStringLiteral("&Cerrar"));
    d.Config(false, false);
    EXPECT_FALSE(d.btn(0)->isEnabled());
    EXPECT_FALSE(d.btn(1)->isEnabled());
    EXPECT_TRUE(d.btn(2)->isEnabled());
    d.show();
    // Both buttons are disabled, so Qt drops these clicks and the dialog stays open; button 2
    // still works.
    click(d, 0);
    click(d, 1);
    EXPECT_TRUE(d.isVisible());
    click(d, 2);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Opt, 4);
}

TEST(dlgCancelarTest, NoToTheConfirmationKeepsItOpenAndALaterChoiceCounts)
{
    ScriptedMessages messages;
    pos::dlgCancelar d(45);
    d.Config(true, true);
    d.show();
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"));
    click(d, 0);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Question);
    EXPECT_EQ(messages.messagesSeen()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages.messagesSeen()[0].defaultButton, 2);
    // A refused "Todo" asks nothing and changes nothing.
    QStringList asked;
    // The hook gets the action's word before the question is put: this click has no scripted
    // message, so a question here would fail the test.
    d.ValidarAutorizacion = [&](const QString& action) {
        asked << action;
        return false;
    };
    click(d, 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Todo")});
    d.ValidarAutorizacion = nullptr;
    click(d, 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Opt, 1);

    pos::dlgCancelar yes(45);
    yes.show();
    messages.expectMessage(ui::Answer::Yes);
    click(yes, 0);
    EXPECT_FALSE(yes.isVisible());
    EXPECT_EQ(yes.Opt, 0);
}

TEST(dlgCancelarTest, TimeOutClosesAtTheTickAfterTheLimitAndZeroNever)
{
    pos::dlgCancelar d(45);
    d.show();
    EXPECT_TRUE(d.Timer()->isActive());
    EXPECT_EQ(d.Timer()->interval(), 1000);
    // With a limit of 45, ticks 1 to 45 leave the dialog open and the 46th closes it. Calling
    // tick() directly spares the test the real seconds.
    for (int i = 1; i <= 45; ++i)
        d.tick();
    EXPECT_TRUE(d.isVisible());
    d.tick();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Opt, 4);

    // Showing it again starts the count again.
    d.Opt = 1;
    // If the count ran on from the first showing, the first of these ticks would already close the
    // dialog.
    d.show();
    for (int i = 1; i <= 45; ++i)
        d.tick();
    EXPECT_TRUE(d.isVisible());

    pos::dlgCancelar never(0);
    never.show();
    for (int i = 0; i < 500; ++i)
        never.tick();
    EXPECT_TRUE(never.isVisible());
}

// GoogleTest refuses TEST and TEST_F under one suite name, so the database test needs a fixture
// class of its own.
class dlgCancelarDbTest : public testing_support::RestaurantDatabaseTest
{
};

TEST_F(dlgCancelarDbTest, CreditSalesCannotHaveTheirOrdersModified)
{
    struct Case
    {
        const char* name;
        int form;
        bool exists;
        bool editEnabled;
    };
    // The last case never inserts its row, so its 2 has no effect: with no sale to read, the edit
    // button stays enabled.
    for (const Case& c : {Case{"credit", 2, true, false}, Case{"cash", 1, true, true}, Case{"no row", 2, false, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Venta")));
        if (c.exists) {
            ASSERT_TRUE(cnn().Execute(
                QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, FormaPago, IDivisa) VALUES (5, 6, ?, 1)"),
                {c.form}));
        }
        pos::dlgCancelar d(45);
        d.Config(true, true);
        d.check_formapago(&cnn(), 5);
        EXPECT_EQ(d.btn(1)->isEnabled(), c.editEnabled);
        EXPECT_EQ(d.btn(1)->text(),
                  c.editEnabled ? QStringLiteral(" &Modificar orden") : QStringLiteral("Modificar(tickets contado)"));
        EXPECT_TRUE(d.btn(0)->isEnabled());
    }
}

TEST(dlgCancelarTest, InstalledAsTheSaleLogicsCancelDialog)
{
    pos::cAppLogic logic;
    pos::dlgCancelar::install(logic, [] { return 45; });
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [](QDialog& d) {
        auto& dialog = static_cast<pos::dlgCancelar&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Cancelar cuenta"));
        EXPECT_TRUE(dialog.btn(0)->isEnabled());
        EXPECT_FALSE(dialog.btn(1)->isEnabled());
        // The click on the disabled button chooses nothing, so the hook reports 4 instead of 1.
        QTest::mouseClick(dialog.btn(1), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(logic.afterSaleSetup.cancelDialog(QStringLiteral("Cancelar cuenta"), true, false), 4);
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Cambiar ordenes"));
        QTest::mouseClick(static_cast<pos::dlgCancelar&>(d).btn(1), Qt::LeftButton);
        return d.result();
    });
    // An empty caption leaves the dialog with its default title.
    EXPECT_EQ(logic.afterSaleSetup.cancelDialog(QString(), true, true), 1);
}

} // namespace
