/*
 * Drives the table-opening panel as a user would, with typed keys and mouse clicks on its named
 * child widgets, against a test database. A test logs a user in, which hands that user to the
 * panel, then calls open for data, presets and display. OK either raises a message, answered by
 * ScriptedMessages, or emits OnClickOK with table, waiter, customer, persons, notes and the edit
 * flag, in that order. The panel stores no account itself; the host gets the values from the
 * signal.
 */
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "controls/fingerkit/mesa/tests/MesaData.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using fingerkit::ctrAbrirMesa;
using fingerkit::ctrTlvnBuscar;
using testing_support::child;
using widgets::TouchButton;

namespace {

class ctrAbrirMesaDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        mesa_test::addPlan(cnn(), {"1", "2", "3", "4", "5", "6", "7", "8"});
        mesa_test::addAccount(cnn(), "5+6");
        mesa_test::addAccount(cnn(), "7@A");
        users.SetConnection(&cnn());
        panel = std::make_unique<ctrAbrirMesa>();
        panel->resize(900, 650);
    }

    // The name also serves as the password. A failed assertion leaves only this helper, not the
    // test that called it. The panel learns of the user through setlUM, so a change of login has
    // to be passed on again.
    void logIn(const char* name)
    {
        ASSERT_TRUE(users.Login()->Login(QString::fromUtf8(name), QString::fromUtf8(name)))
            << users.Login()->LastError().toStdString();
        panel->setlUM(users.CurrentUser());
    }

    // The host's set-up order, then the panel on screen.
    void open(const QString& table = {}, qint64 waiter = 0, int persons = -1, bool edit = false)
    {
        // LoadData clears the entries, so presets given before it would be lost. A persons value
        // of -1 means no preset.
        panel->LoadData(&cnn());
        panel->SetDefault(table, waiter, 0, persons, QString(), edit);
        panel->show();
    }

    void typeTable(const QString& text)
    {
        QComboBox* box = child<QComboBox>(*panel, "cmbMesa");
        // Typed characters are added at the end, so without the clear a second call would turn 5
        // into 56.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
    }

    void typePersons(const QString& text)
    {
        auto* box = child<QLineEdit>(*panel, "txtPersonas");
        box->clear();
        QTest::keyClicks(box, text);
    }

    void clickOk() { QTest::mouseClick(child<TouchButton>(*panel, "btnOK"), Qt::LeftButton); }

    gatekeep::UserManager users;
    std::unique_ptr<ctrAbrirMesa> panel;
};

// Accounts 5+6 and 7@A take 5, 6 and 7 out of the eight planned tables. The box is editable, so a
// taken number can still be typed and has to be refused on OK.
TEST_F(ctrAbrirMesaDbTest, OpenTablesAreMissingFromTheListAndRefusedWhenTyped)
{
    logIn("admin");
    open();
    EXPECT_EQ(panel->tableList(), QStringList({"1", "2", "3", "4", "8"}));
    EXPECT_EQ(child<QComboBox>(*panel, "cmbMesero")->currentText(), QStringLiteral("Ana López"));
    QSignalSpy ok(panel.get(), &ctrAbrirMesa::OnClickOK);
    for (const char* table : {"5", "6", "7"}) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Ya existe una mesa aún sin procesar"));
        typeTable(QString::fromLatin1(table));
        typePersons(QStringLiteral("2"));
        clickOk();
    }
    EXPECT_EQ(ok.count(), 0);
}

TEST_F(ctrAbrirMesaDbTest, PersonsAreRefusedAtZeroAndAbove32000)
{
    logIn("admin");
    open();
    QSignalSpy ok(panel.get(), &ctrAbrirMesa::OnClickOK);
    struct Case { const char* typed; const char* message; };
    const Case cases[] = {{"0", "Indique un número de personas."},
                          {"", "Indique un número de personas."},
                          {"32001", "El número de personas es muy grande"},
                          {"x", "Indique un número de personas."}};  // letters never reach the box
    for (const Case& c : cases) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        typeTable(QStringLiteral("8"));
        typePersons(QString::fromLatin1(c.typed));
        clickOk();
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Information) << c.typed;
    }
    EXPECT_EQ(ok.count(), 0);

    // The table number is trimmed before it is reported, while the notes keep their blanks. 32000
    // is the highest count accepted.
    typeTable(QStringLiteral(" 8 "));
    typePersons(QStringLiteral("32000"));
    QTest::keyClicks(child<QLineEdit>(*panel, "txtNotas"), QStringLiteral(" sin sal "));
    clickOk();
    ASSERT_EQ(ok.count(), 1);
    const QList<QVariant> args = ok.takeFirst();
    EXPECT_EQ(args.at(0).toString(), QStringLiteral("8"));
    EXPECT_EQ(args.at(1).toLongLong(), 2) << "the first waiter by name";
    EXPECT_EQ(args.at(2).toLongLong(), 0) << "no customer";
    EXPECT_EQ(args.at(3).toInt(), 32000);
    EXPECT_EQ(args.at(4).toString(), QStringLiteral(" sin sal "));
    EXPECT_FALSE(args.at(5).toBool());
    // The two rows are the accounts added in SetUp.
    EXPECT_EQ(count(QStringLiteral("Venta")), 2) << "the panel writes nothing";
}

// Barra 1 is not in the plan, so it depends on the user's right: mesero is refused with a warning
// icon, admin is let through. The refusal leaves the entries alone, so the second click needs no
// retyping.
TEST_F(ctrAbrirMesaDbTest, ATableOutsideThePlanNeedsTheRight)
{
    logIn("mesero");
    open();
    QSignalSpy ok(panel.get(), &ctrAbrirMesa::OnClickOK);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Está intentando agregar una mesa no incluida en el plano "
                                                              "original. Se requiere permiso para realizar esta acción."));
        typeTable(QStringLiteral("Barra 1"));
        typePersons(QStringLiteral("3"));
        clickOk();
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Warning);
    }
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(child<QComboBox>(*panel, "cmbMesa")->currentText(), QStringLiteral("Barra 1")) << "entries stay";

    users.LogOut();
    logIn("admin");
    clickOk();
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.takeFirst().at(0).toString(), QStringLiteral("Barra 1"));
}

// Both characters are account notation, + for joined tables and @ for split ones, so a new number
// may not hold them. Editing 5+6 passes because the preset fills the disabled box and the number
// stays the account's own.
TEST_F(ctrAbrirMesaDbTest, AtAndPlusAreRefusedUnlessAJoinedAccountIsEdited)
{
    logIn("admin");
    open();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Caracter inválido '+'."));
        typeTable(QStringLiteral("1+2"));
        typePersons(QStringLiteral("2"));
        clickOk();
    }
    // Created after the refused click, so the one signal counted below belongs to the edit.
    QSignalSpy ok(panel.get(), &ctrAbrirMesa::OnClickOK);
    panel->hide();
    open(QStringLiteral("5+6"), 3, 4, true);
    EXPECT_FALSE(child<QComboBox>(*panel, "cmbMesa")->isEnabled());
    EXPECT_EQ(child<widgets::CaptionBand>(*panel, "ShortcutCaption1")->text(), QStringLiteral("Datos de mesa"));
    EXPECT_EQ(panel->NombreMesero(), QStringLiteral("Luis García"));
    clickOk();
    ASSERT_EQ(ok.count(), 1);
    const QList<QVariant> args = ok.takeFirst();
    EXPECT_EQ(args.at(0).toString(), QStringLiteral("5+6"));
    EXPECT_EQ(args.at(1).toLongLong(), 3);
    EXPECT_EQ(args.at(3).toInt(), 4);
    EXPECT_TRUE(args.at(5).toBool());
}

// btnBuscar lays the embedded search over the whole panel; the search's OK hides it again, puts
// the customer's text in txtCliente and leaves the key, here 10, to be reported by the panel's own
// OnClickOK.
TEST_F(ctrAbrirMesaDbTest, TheCustomerComesFromTheEmbeddedSearch)
{
    logIn("admin");
    mesa_test::addCustomer(cnn(), mesa_test::CustomerRow{10, "C010", "Pedro O'Brien", "", "3312345678", "Juárez 1",
                                                         "Centro", "", 0});
    open();
    auto* search = child<ctrTlvnBuscar>(*panel, "ctrB");
    EXPECT_FALSE(search->isVisible());
    QList<QObject*> focused;
    QObject::connect(panel.get(), &ctrAbrirMesa::OnCtrlGotFocus, [&](QObject* ctr) { focused << ctr; });
    QTest::mouseClick(child<TouchButton>(*panel, "btnBuscar"), Qt::LeftButton);
    ASSERT_TRUE(search->isVisible());
    EXPECT_EQ(search->geometry(), panel->rect());
    auto* text = child<QLineEdit>(*search, "txtBuscar");
    // The event is sent directly so that the result does not depend on the window system giving
    // the test window focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(text, &focusIn);
    QTest::keyClicks(text, QStringLiteral("O'Bri"));
    QTest::keyClick(text, Qt::Key_Return);
    auto* list = child<QTreeWidget>(*search, "lvw");
    ASSERT_EQ(list->topLevelItemCount(), 1) << "one match is still shown";
    // The test selects no row itself, so OK relies on the search having left one chosen.
    QTest::mouseClick(child<TouchButton>(*search, "btnOK"), Qt::LeftButton);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(child<QLineEdit>(*panel, "txtCliente")->text(), QStringLiteral("Pedro O'Brien Dir:Juárez 1, Centro"));
    EXPECT_TRUE(focused.contains(text)) << "the search box's focus reaches the host";

    QSignalSpy ok(panel.get(), &ctrAbrirMesa::OnClickOK);
    typeTable(QStringLiteral("1"));
    typePersons(QStringLiteral("2"));
    clickOk();
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.takeFirst().at(2).toLongLong(), 10);
}

// In this mode pichide is shown with its own counter, txtNumPersonas2, while txtPersonas is hidden
// but kept equal to it. The count does not fall below 1: a preset of 0 becomes 1, minus at 1 is
// ignored, two plus clicks give 3, and clearing the box brings back 1.
TEST_F(ctrAbrirMesaDbTest, PersonsOnlyModeCountsFromOne)
{
    logIn("admin");
    panel->setSoloIndicarNumPersonas(true);
    open(QStringLiteral("1"), 2, 0);
    auto* hide = child<QWidget>(*panel, "pichide");
    auto* count2 = child<QLineEdit>(*panel, "txtNumPersonas2");
    auto* persons = child<QLineEdit>(*panel, "txtPersonas");
    EXPECT_TRUE(hide->isVisible());
    EXPECT_FALSE(persons->isVisible());
    EXPECT_EQ(count2->text(), QStringLiteral("1")) << "a preset of 0 persons becomes 1";
    EXPECT_EQ(persons->text(), QStringLiteral("1"));
    QTest::mouseClick(child<TouchButton>(*panel, "btnMasPersonas(0)"), Qt::LeftButton);
    EXPECT_EQ(count2->text(), QStringLiteral("1")) << "minus does nothing at 1";
    QTest::mouseClick(child<TouchButton>(*panel, "btnMasPersonas(1)"), Qt::LeftButton);
    QTest::mouseClick(child<TouchButton>(*panel, "btnMasPersonas(1)"), Qt::LeftButton);
    EXPECT_EQ(persons->text(), QStringLiteral("3"));
    count2->clear();
    EXPECT_EQ(count2->text(), QStringLiteral("1"));
    EXPECT_EQ(persons->text(), QStringLiteral("1"));

    panel->setSoloIndicarNumPersonas(false);
    panel->SetDefault(QStringLiteral("1"), 2, 0, 0);
    EXPECT_FALSE(hide->isVisible());
    EXPECT_TRUE(persons->isVisible());
    EXPECT_EQ(persons->text(), QStringLiteral("1")) << "in every mode";
}

// Presets that name nothing leave the panel as it is: waiter 99 is not in the list, so the first
// by name stays, and the omitted persons count keeps 5. LoadData then resets Sys_PKVenta, the
// customer and the persons.
TEST_F(ctrAbrirMesaDbTest, LoadDataClearsThePanelAndPresetsWork)
{
    logIn("admin");
    open(QStringLiteral("3"), 99, 5);
    panel->Sys_PKVenta = 77;
    EXPECT_EQ(panel->NombreMesero(), QStringLiteral("Ana López")) << "an unknown waiter keeps the selection";
    panel->SetDefault(QString(), 0, 1);
    EXPECT_EQ(child<QLineEdit>(*panel, "txtCliente")->text(), QStringLiteral("Público en general"));
    EXPECT_EQ(child<QLineEdit>(*panel, "txtPersonas")->text(), QStringLiteral("5")) << "-1 keeps the persons";
    panel->LoadData(&cnn());
    EXPECT_EQ(panel->Sys_PKVenta, 0);
    EXPECT_EQ(panel->property("Sys_PKVenta").toLongLong(), 0);
    EXPECT_TRUE(child<QLineEdit>(*panel, "txtCliente")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*panel, "txtPersonas")->text().isEmpty());

    // Pantalla(false) locks the entries and OK but leaves Cancel working, so the user can still
    // get out.
    panel->Pantalla(false);
    EXPECT_FALSE(child<TouchButton>(*panel, "btnOK")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(*panel, "cmbMesero")->isEnabled());
    EXPECT_TRUE(child<TouchButton>(*panel, "btnCancel")->isEnabled());
    QSignalSpy cancel(panel.get(), &ctrAbrirMesa::OnClickCancel);
    QTest::mouseClick(child<TouchButton>(*panel, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);
}

// With the cursor moved to the front, a 3 typed after 12 gives 123, not 312.
TEST_F(ctrAbrirMesaDbTest, TypedCharactersGoToTheEndOfTheTableNumber)
{
    logIn("admin");
    open();
    QComboBox* box = child<QComboBox>(*panel, "cmbMesa");
    QTest::keyClicks(box->lineEdit(), QStringLiteral("12"));
    box->lineEdit()->setCursorPosition(0);
    QTest::keyClicks(box->lineEdit(), QStringLiteral("3"));
    EXPECT_EQ(box->currentText(), QStringLiteral("123"));
}

} // namespace
