/*
 * Drives a floor-plan designer as a user would, by toolbar clicks, raw mouse events and answers
 * scripted for its dialogs and message boxes. It then compares the plan, the buttons on the paper
 * and the messages shown with what is expected. The database fixture holds the user manager, the
 * plan and the designer, and starts with one empty zone and the user "admin" logged in. Scripts
 * are queued before the click that uses them, because the click returns when the command is over.
 * The last three tests need no database: they work on the dialogs and the number helpers directly.
 */
#include "floor/flpdesigner/FlpDesigner.h"

#include "data/seatbase/Seatbase.h"
#include "floor/floorlogic/FloorGeometry.h"
#include "framework/core/Vb.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/TouchButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using floorlogic::cMesa;
using floorlogic::cZona;
using floorlogic::cZonas;
using floorplan::FlpDesigner;
using widgets::TouchButton;

namespace {

// Turns a plan into lines of text, each zone followed by its tables, so that two plans compare
// with one EXPECT_EQ and a difference prints readably. Order counts, and a field that is not
// written here is not compared.
QStringList describe(const cZonas& plan)
{
    QStringList out;
    for (const cZona* z : plan.items()) {
        // Waiter and notes go in through one arg call, so a "%5" inside the waiter's text is not
        // taken for the place of the notes.
        out << QStringLiteral("zona %1 color=%2 fumar=%3 mesero=%4 notas=%5")
                   .arg(z->ID())
                   .arg(z->Color)
                   .arg(z->Fumar)
                   .arg(z->Mesero, z->Notas);
        for (const cMesa* m : z->Mesas()->items())
            out << QStringLiteral("  mesa %1 x=%2 y=%3 w=%4 h=%5 personas=%6 bandera=%7 mesero=%8 notas=%9")
                       .arg(m->ID())
                       .arg(m->X)
                       .arg(m->Y)
                       .arg(m->W)
                       .arg(m->H)
                       .arg(m->Personas)
                       .arg(m->Bandera)
                       .arg(m->Mesero, m->Notas);
    }
    return out;
}

// The IDs come in the order of the plan, so comparing the list checks the order as well as the
// contents.
QStringList tableIds(const cZona& zona)
{
    QStringList ids;
    for (const cMesa* m : zona.Mesas()->items())
        ids << m->ID();
    return ids;
}

// A missing button fails the test but does not stop it, so the script can still return a result
// and the dialog can end.
void click(QDialog& d, const char* button)
{
    QPushButton* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
    EXPECT_NE(b, nullptr) << button;
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
}

// A failed ASSERT leaves this helper but not its caller: the script goes on with the box unfilled.
void setText(QDialog& d, const char* box, const QString& text)
{
    QLineEdit* e = d.findChild<QLineEdit*>(QString::fromLatin1(box));
    ASSERT_NE(e, nullptr) << box;
    e->setText(text);
}

// Builds the event by hand so that a test chooses which buttons are held during a move. The global
// point is worked out from where the widget is now: once a drag has moved the button, the same
// local point lies elsewhere on the screen.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Fixture for the tests that need users and their rights from the test database. It shows a
// designer with two waiters and a plan of one empty zone.
class FlpDesignerDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // Cheap password hashing keeps the logins quick. The setting lives outside the fixture, so
        // TearDown puts the interactive cost back for the tests that run later.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        DatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone; without this
        // check the lines below would go on with a connection that may not be usable.
        if (HasFatalFailure())
            return;
        users.SetConnection(&cnn());
        // The prompt names nobody, so a command the logged-in user has no right to ends in a
        // refusal, which the rights test counts on.
        users.setSupervisorPrompt([](const QString&, const QString&) { return std::nullopt; });
        logIn("admin");
        designer.SetObjects(&users);
        // The order matters: the tests choose a waiter by position in the combo box, 0 for Ana
        // (W01) and 1 for Luis (W02).
        designer.ListaMeseros().append({QStringLiteral("Ana"), QStringLiteral("W01")});
        designer.ListaMeseros().append({QStringLiteral("Luis"), QStringLiteral("W02")});
        designer.resize(900, 560);
        // A widget counts as visible only when its parents are shown, so the drag test's check of
        // the selector needs the designer on screen.
        designer.show();
        resetPlan({});
    }

    void TearDown() override
    {
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
        DatabaseTest::TearDown();
    }

    // The name is also passed as the password, so this works for users set up that way. A later
    // call changes who is logged in, as the rights tests do with "mesero". A failed login ends
    // this helper, not the test that called it.
    void logIn(const char* user)
    {
        const QString name = QString::fromUtf8(user);
        ASSERT_TRUE(users.Login()->Login(name, name)) << users.Login()->LastError().toStdString();
    }

    // One zone "SAL" holding the given tables, shown.
    void resetPlan(const QStringList& ids)
    {
        // This deletes the old plan while the designer still refers to it. Its QPointer turns
        // null, and setZonas below hands over the new plan, so nothing in between may rely on the
        // designer's plan.
        plan = std::make_unique<cZonas>();
        cZona* z = plan->Add();
        z->setID(QStringLiteral("SAL"));
        z->Color = 0x00FFFFFF;
        for (const QString& id : ids) {
            cMesa* m = z->Mesas()->Add();
            m->setID(id);
            m->W = 1;
            m->H = 1;
        }
        // Comes last because setting the plan draws the current zone: the tables must already be
        // in it.
        designer.setZonas(plan.get());
    }

    // Items count from 1. The plan must hold a zone, so tests that empty it look at plan->Count()
    // instead.
    cZona& zone() { return *plan->Item(1); }
    // Dialogs and messages run inside this click. Whatever the command is going to show must be
    // scripted before the call, and its results can be checked right after it.
    void press(const char* command) { QTest::mouseClick(designer.command(QString::fromLatin1(command)), Qt::LeftButton); }

    // The order of these members is also a lifetime rule: they are destroyed from the last to the
    // first, so the designer goes before the plan and the user manager it points to.
    gatekeep::UserManager users;
    std::unique_ptr<cZonas> plan;
    FlpDesigner designer;
};

// Types an ID into the table dialog and follows it to one of three ends, with the tables "5" and
// "M1" already in the zone.
TEST_F(FlpDesignerDbTest, TheTableDialogCleansTheIdOrRefusesIt)
{
    // KeptOpen means the dialog itself refuses the ID and does not close. AskedAgain means the
    // dialog accepts it, the command then finds it in use, shows the message and opens the dialog
    // a second time.
    enum Outcome { Added, KeptOpen, AskedAgain };
    const struct
    {
        const char* typed;
        Outcome outcome;
        const char* message;  // the message shown, if any
        // The IDs in the zone afterwards. Plus and at signs become underscores, and outer blanks
        // are dropped before the length is checked: "  Terraza 10  " is 14 characters as typed but
        // 10 once trimmed, so it fits, while "Terraza 101" has 11 and is refused.
        QStringList stored;
    } cases[] = {
        {"A+B@C", Added, nullptr, {"5", "M1", "A_B_C"}},
        {"  7  ", Added, nullptr, {"5", "M1", "7"}},
        {"   ", KeptOpen, "Debe indicar el ID de mesa", {"5", "M1"}},
        {"", KeptOpen, "Debe indicar el ID de mesa", {"5", "M1"}},
        {" 5", AskedAgain, "ya existe en el diseño", {"5", "M1"}},
        {"5 ", AskedAgain, "ya existe en el diseño", {"5", "M1"}},
        {"m1", AskedAgain, "ya existe en el diseño", {"5", "M1"}},
        // The ID's column holds ten characters.
        {"  Terraza 10  ", Added, nullptr, {"5", "M1", "Terraza 10"}},
        {"Terraza 101", KeptOpen, "El ID de mesa no puede tener más de 10 caracteres.", {"5", "M1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        resetPlan({QStringLiteral("5"), QStringLiteral("M1")});
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        if (c.message)
            messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
        bool keptOpen = false;
        dialogs.expectDialog(QStringLiteral("dlgPropMesa"), [&](QDialog& d) {
            setText(d, "Text1", QString::fromUtf8(c.typed));
            click(d, "cmdAceptar");
            // After a refusal the dialog is still open with no accepted result. Cancel closes it,
            // so the script ends as a user who gives up would.
            if (d.result() != QDialog::Accepted) {
                keptOpen = true;
                click(d, "cmdCancelar");
            }
            return d.result();
        });
        if (c.outcome == AskedAgain)
            dialogs.expectDialog(QStringLiteral("dlgPropMesa"), [&](QDialog& d) {
                // The outer blanks come back too: " 5" is shown again as " 5", although it was
                // matched against the table "5".
                EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString::fromUtf8(c.typed))
                    << "the dialog comes back with what was typed";
                click(d, "cmdCancelar");
                return d.result();
            });
        press("KewlButtons1");
        EXPECT_EQ(keptOpen, c.outcome == KeptOpen);
        EXPECT_EQ(tableIds(zone()), c.stored);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(messages.allConsumed());
        if (c.outcome == Added) {
            // The new table is centred and selected.
            TouchButton* b = designer.VM(3);
            ASSERT_NE(b, nullptr);
            // Two tables were there before, so the new one takes button 3.
            EXPECT_EQ(designer.IdxMesaSel(), 3);
            EXPECT_EQ(b->Caption(), c.stored.last());
            EXPECT_EQ(b->x(), (designer.paper()->width() - b->width()) / 2);
            // The plan keeps whole percent and not pixels, so the expected value is worked out
            // from where the button really is.
            EXPECT_EQ(zone().Mesas()->Item(3)->X, floorlogic::percentOfPaper(b->x(), designer.paper()->width()));
            EXPECT_EQ(zone().Mesas()->Item(3)->Personas, 4);
        }
    }
}

// With one zone in the plan, 0 and -1 lie below the valid positions and 2 lies just past them.
// InsertarMesa must return false for each, leave the zone empty and draw no button.
TEST_F(FlpDesignerDbTest, InsertingWithoutACurrentZoneAddsNothing)
{
    for (qint16 idx : {qint16(0), qint16(2), qint16(-1)}) {
        resetPlan({});
        designer.setIdxZona(idx);
        EXPECT_FALSE(designer.InsertarMesa(QStringLiteral("X1"), 4, 0, {}, {}, true)) << idx;
        EXPECT_EQ(zone().Mesas()->Count(), 0);
        EXPECT_EQ(designer.VM(1), nullptr);
    }
}

// Drags a table by press, move and release, and checks both the button's pixels and the percent
// stored in the plan.
TEST_F(FlpDesignerDbTest, DraggingATableStopsAtThePaperEdges)
{
    const struct
    {
        const char* name;
        int dx, dy;
        bool leftHeld;
        // Left and Right stand for the top-left and bottom-right corners. The enum has no name, so
        // its values are reached through decltype of this member.
        enum { Moved, Left, Right, Unmoved } where;
    } cases[] = {
        {"a little", 20, 10, true, decltype(cases[0].where)::Moved},
        {"beyond the top-left corner", -5000, -5000, true, decltype(cases[0].where)::Left},
        {"beyond the bottom-right corner", 5000, 5000, true, decltype(cases[0].where)::Right},
        {"without the left button", 40, 40, false, decltype(cases[0].where)::Unmoved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlan({});
        designer.setIdxZona(1);
        // Starts 100 pixels in from the top and the left, which leaves room for the small move
        // before an edge stops it.
        ASSERT_TRUE(designer.InsertarMesa(QStringLiteral("T1"), 4, 0, {}, {}, true, 100, 100));
        TouchButton* b = designer.VM(1);
        ASSERT_NE(b, nullptr);
        const QPoint start = b->pos();
        // The button is held 5 pixels inside its corner. A move to (25, 15) must therefore shift
        // it by (20, 10) and not bring its corner under the pointer.
        const QPoint grip(5, 5);
        sendMouse(b, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        sendMouse(b, QEvent::MouseMove, grip + QPoint(c.dx, c.dy), Qt::NoButton,
                  c.leftHeld ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton));
        // The release repeats the local point of the move although the button may have moved
        // since. It must store the place reached and not shift the button again.
        sendMouse(b, QEvent::MouseButtonRelease, grip + QPoint(c.dx, c.dy), Qt::LeftButton, Qt::NoButton);
        const int paperW = designer.paper()->width();
        const int paperH = designer.paper()->height();
        QPoint expected;
        switch (c.where) {
        case decltype(c.where)::Moved: expected = start + QPoint(c.dx, c.dy); break;
        case decltype(c.where)::Left: expected = QPoint(0, 0); break;
        // The far limit is the paper less the button's own size, so the whole button stays on the
        // paper.
        case decltype(c.where)::Right: expected = QPoint(paperW - b->width(), paperH - b->height()); break;
        case decltype(c.where)::Unmoved: expected = start; break;
        }
        EXPECT_EQ(b->pos(), expected);
        const cMesa* m = zone().Mesas()->Item(1);
        EXPECT_EQ(m->X, floorlogic::percentOfPaper(expected.x(), paperW));
        EXPECT_EQ(m->Y, floorlogic::percentOfPaper(expected.y(), paperH));
        // The table is selected in each case, also in the one where the move had no effect.
        EXPECT_EQ(designer.IdxMesaSel(), 1);
        EXPECT_TRUE(designer.selector()->isVisible());
    }
}

// Fills in the dialog that makes a numbered run of tables and checks the IDs, the messages, and
// the capacity and colour of the new tables.
TEST_F(FlpDesignerDbTest, GeneratingARunOfTables)
{
    const struct
    {
        const char* name;
        // An ID is prefix, formatted number and suffix, cleaned like a typed one: "A+", 4 and "@B"
        // give "A_4_B".
        const char *prefix, *format, *suffix, *start, *end;
        QStringList existing;
        // An empty format brings up a question first. The answer Yes goes on with plain numbers,
        // so 1 gives "M1".
        bool formatQuestion;
        QStringList messages;  // in the order shown
        // A run that meets an ID in use stops there and keeps what it has made: with "M02"
        // present, M01 is added and M03 is not. Length is checked before the first table is made:
        // "Terraza N" with 8 and 9 gives 10 characters, but with 10 it gives 11, so the whole run
        // is refused.
        QStringList stored;
    } cases[] = {
        {"format 00", "M", "00", "", "1", "3", {}, false, {"Mesas creadas correctamente."}, {"M01", "M02", "M03"}},
        {"no format", "M", "", "", "1", "3", {}, true, {"Mesas creadas correctamente."}, {"M1", "M2", "M3"}},
        {"stops at one in use", "M", "00", "", "1", "3", {"M02"}, false, {"Error al crear mesa."}, {"M02", "M01"}},
        {"account marks", "A+", "0", "@B", "4", "4", {}, false, {"Mesas creadas correctamente."}, {"A_4_B"}},
        {"start after end", "M", "00", "", "5", "3", {}, false,
         {"El valor de inicio debe ser menor o igual que el valor final."}, {}},
        {"start not a number", "M", "00", "", "x", "3", {}, false,
         {"Debe indicar un valor de inicio mayor o igual a cero."}, {}},
        {"negative start", "M", "00", "", "-2", "3", {}, false,
         {"Debe indicar un valor de inicio mayor o igual a cero."}, {}},
        {"ids of ten characters", "Terraza", "00", "", "8", "10", {}, false, {"Mesas creadas correctamente."},
         {"Terraza08", "Terraza09", "Terraza10"}},
        {"the last id longer than its column", "Terraza N", "0", "", "8", "10", {}, false,
         {"El ID de mesa no puede tener más de 10 caracteres."}, {}},
        {"a padded id longer than its column", "Terraza", "0000", "", "1", "2", {}, false,
         {"El ID de mesa no puede tener más de 10 caracteres."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetPlan(c.existing);
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        // The format question is queued ahead of the others because it is shown before the run
        // begins.
        if (c.formatQuestion)
            messages.expectMessage(ui::Answer::Yes, QStringLiteral("formato"));
        for (const QString& text : c.messages)
            messages.expectMessage(ui::Answer::Ok, text);
        dialogs.expectDialog(QStringLiteral("dlgGenMesas"), [&](QDialog& d) {
            setText(d, "txtPrefijo", QString::fromUtf8(c.prefix));
            setText(d, "txtFormato", QString::fromUtf8(c.format));
            setText(d, "txtPosfijo", QString::fromUtf8(c.suffix));
            setText(d, "txtInicio", QString::fromUtf8(c.start));
            setText(d, "txtFin", QString::fromUtf8(c.end));
            setText(d, "Text2", QStringLiteral("6"));
            // Clicking this swatch is what gives the new tables the Bandera of 2 checked below.
            QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor2")), Qt::LeftButton);
            click(d, "cmdAceptar");
            if (d.result() != QDialog::Accepted)
                click(d, "cmdCancelar");  // refused: the dialog stayed open
            return d.result();
        });
        press("KewlButtons7");
        EXPECT_EQ(tableIds(zone()), c.stored);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(messages.allConsumed());
        for (const cMesa* m : zone().Mesas()->items()) {
            // Tables that were there before the run did not get the dialog's capacity and colour,
            // so they are left out of this check.
            if (c.existing.contains(m->ID()))
                continue;
            EXPECT_EQ(m->Personas, 6) << m->ID().toStdString();
            EXPECT_EQ(m->Bandera, 2) << m->ID().toStdString();
        }
    }
}

// Makes 30 tables with just the range typed in, then reads the layout back from the buttons.
TEST_F(FlpDesignerDbTest, GeneratedTablesFillRowsFromTheTopLeftCorner)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Mesas creadas correctamente."));
    dialogs.expectDialog(QStringLiteral("dlgGenMesas"), [&](QDialog& d) {
        setText(d, "txtInicio", QStringLiteral("1"));
        setText(d, "txtFin", QStringLiteral("30"));
        click(d, "cmdAceptar");
        return d.result();
    });
    press("KewlButtons7");
    ASSERT_EQ(zone().Mesas()->Count(), 30);
    // The margin at the left and top, also the space between tables: 150 twips are 10 pixels at 96
    // dots per inch.
    const int gap = vb::TwipsToPixels(150);
    const int paperW = designer.paper()->width();
    QList<int> rowTops;
    for (int k = 1; k <= 30; ++k) {
        const TouchButton* b = designer.VM(k);
        ASSERT_NE(b, nullptr);
        EXPECT_LE(b->x() + b->width(), paperW) << "table " << k << " stays within the paper's width";
        // A button at the left margin begins a row, and those after it must share its top. Table 1
        // sits at the margin, so the list has an entry before last() is asked for.
        if (b->x() == gap)
            rowTops << b->y();
        else
            EXPECT_EQ(b->y(), rowTops.last()) << k;
    }
    EXPECT_EQ(designer.VM(1)->pos(), QPoint(gap, gap));
    // A table takes 8 % of the paper's width plus the gap, so at most 12 fit side by side and 30
    // cannot fit in one row.
    EXPECT_GE(rowTops.size(), 2);
    // Width and gap are rounded together, not one by one. On a paper 706 pixels wide with a gap of
    // 10, 56.48 + 10 rounds to 66, and the second table starts at 76.
    EXPECT_EQ(designer.VM(2)->x(), gap + int(std::lround(0.08 * paperW + gap)));
}

// Presses the seven commands as a user who lacks their rights. Each must name its right in a
// message, open no dialog and leave the plan as it was.
TEST_F(FlpDesignerDbTest, CommandsAskTheirRights)
{
    const struct
    {
        const char* command;
        const char* right;
        // Editing and removing a table look for a selection before the right. Without one, a
        // different message would appear and the right would not be reached.
        bool withSelection;
    } cases[] = {
        {"KewlButtons1", "QJ1-90-25-001", false},
        {"KewlButtons2", "QJ1-90-25-002", true},
        {"KewlButtons3", "QJ1-90-25-003", true},
        {"KewlButtons7", "QJ1-90-25-004", false},
        {"KewlButtons4", "QJ1-90-24-001", false},
        {"KewlButtons5", "QJ1-90-24-002", false},
        {"KewlButtons6", "QJ1-90-24-003", false},
    };
    logIn("mesero");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        resetPlan({QStringLiteral("T1")});
        if (c.withSelection)
            designer.setIdxMesaSel(1);
        // Taken as text before the press, since the command works on this same plan and there is
        // no second copy to compare with.
        const QStringList before = describe(*plan);
        ScriptedDialogs dialogs;  // no dialog may open
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QString::fromLatin1(c.right));
        press(c.command);
        EXPECT_EQ(describe(*plan), before);
        EXPECT_EQ(plan->Count(), 1);
        EXPECT_TRUE(messages.allConsumed());
    }
}

// The user has no right to either command and nothing is selected, so the message shows which
// check comes first: the one for the selection.
TEST_F(FlpDesignerDbTest, TableCommandsNeedASelectionBeforeAnyRight)
{
    logIn("mesero");
    for (const char* command : {"KewlButtons2", "KewlButtons3"}) {
        SCOPED_TRACE(command);
        resetPlan({QStringLiteral("T1")});
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar una mesa para editarla"));
        press(command);
        EXPECT_EQ(tableIds(zone()), QStringList{QStringLiteral("T1")});
        EXPECT_TRUE(messages.allConsumed());
    }
}

TEST_F(FlpDesignerDbTest, RemovingTheSelectedTableKeepsTheOthersInOrder)
{
    resetPlan({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TouchButton* b = designer.VM(2);
    ASSERT_NE(b, nullptr);
    // Press and release at the same point select the table without moving it.
    sendMouse(b, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    sendMouse(b, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(designer.IdxMesaSel(), 2);
    press("KewlButtons3");
    EXPECT_EQ(tableIds(zone()), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(designer.IdxMesaSel(), 0);
    EXPECT_EQ(designer.IdxMesa(QStringLiteral("B")), 0);
    // Button numbers do not close up after a removal: C is now second in the zone but is still
    // button 3. The lower-case "c" also shows that the search ignores case.
    EXPECT_EQ(designer.IdxMesa(QStringLiteral("c")), 3);
}

// Takes a plan the whole way: tables are generated, one is dragged, the plan is saved, loaded into
// a new object, compared as text and drawn again.
TEST_F(FlpDesignerDbTest, ADesignedPlanSavesAndReloadsEqual)
{
    seatbase::Seatbase root;
    ASSERT_TRUE(designer.MLogic()->SetObjects(&root));
    {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Mesas creadas correctamente."));
        dialogs.expectDialog(QStringLiteral("dlgGenMesas"), [&](QDialog& d) {
            setText(d, "txtPrefijo", QStringLiteral("T"));
            setText(d, "txtFin", QStringLiteral("3"));
            setText(d, "Text2", QStringLiteral("2"));
            // Position 1 is Luis, which is why the tables are expected to carry "W02" below.
            d.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(1);
            click(d, "cmdAceptar");
            return d.result();
        });
        press("KewlButtons7");
    }
    TouchButton* b = designer.VM(2);
    ASSERT_NE(b, nullptr);
    sendMouse(b, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    // The grip is at (3, 3), so this asks for a shift of 197 pixels right and 147 down, as far as
    // the edges allow.
    sendMouse(b, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, Qt::LeftButton);
    sendMouse(b, QEvent::MouseButtonRelease, QPoint(200, 150), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(zone().Mesas()->Item(1)->Mesero, QStringLiteral("W02"));

    ASSERT_TRUE(designer.MLogic()->SaveToDB(plan.get(), &cnn())) << designer.MLogic()->LastErrorDescript.toStdString();
    auto loaded = designer.MLogic()->LoadFromDB(&cnn());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(describe(*loaded), describe(*plan));

    // Shown again, every table sits where it was left.
    const QPoint dragged = b->pos();
    // The dragged place is read before this call because drawing the new plan replaces the
    // buttons; b must not be used from here on.
    designer.setZonas(loaded.get());
    const cMesa* m = loaded->Item(1)->Mesas()->Item(2);
    EXPECT_EQ(designer.VM(2)->Caption(), m->ID());
    // The place went through whole percent, so the pixels may differ a little. The tolerance is
    // one percent of the paper and one pixel: 8 pixels on a paper 700 wide.
    EXPECT_NEAR(designer.VM(2)->x(), dragged.x(), 0.01 * designer.paper()->width() + 1);
    EXPECT_NEAR(designer.VM(2)->y(), dragged.y(), 0.01 * designer.paper()->height() + 1);
}

// One press of the add-table button can lead through a question, the zone dialog and the table
// dialog. Each answer decides whether the next step appears.
TEST_F(FlpDesignerDbTest, AddingATableWithNoZoneAsksForOneFirst)
{
    enum Answer { No, YesThenCancel, YesWithZone };
    const struct
    {
        const char* name;
        Answer answer;
        int zones;
        QStringList tables;
    } cases[] = {
        {"no", No, 0, {}},
        {"yes, zone dialog cancelled", YesThenCancel, 0, {}},
        {"yes, zone created", YesWithZone, 1, {"T9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // resetPlan would create a zone, so the empty plan is set up here by hand.
        plan = std::make_unique<cZonas>();
        designer.setZonas(plan.get());
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        messages.expectMessage(c.answer == No ? ui::Answer::No : ui::Answer::Yes,
                               QStringLiteral("Debe crear una zona antes que una mesa.\r\n\r\n¿Desea crear una zona ahora?"));
        if (c.answer != No)
            dialogs.expectDialog(QStringLiteral("dlgPropZona"), [&](QDialog& d) {
                setText(d, "Text1", QStringLiteral("TERR"));
                click(d, c.answer == YesWithZone ? "cmdAceptar" : "cmdCancelar");
                return d.result();
            });
        // The table dialog is expected just when a zone was really created. The command then goes
        // on by itself, without a second press.
        if (c.answer == YesWithZone)
            dialogs.expectDialog(QStringLiteral("dlgPropMesa"), [&](QDialog& d) {
                setText(d, "Text1", QStringLiteral("T9"));
                click(d, "cmdAceptar");
                return d.result();
            });
        press("KewlButtons1");
        // Stops the test on a wrong count, because the lines below take the first zone.
        ASSERT_EQ(plan->Count(), c.zones);
        if (c.zones > 0) {
            EXPECT_EQ(plan->Item(1)->ID(), QStringLiteral("TERR"));
            EXPECT_EQ(tableIds(*plan->Item(1)), c.tables);
            EXPECT_EQ(designer.IdxZona(), 1);
        }
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(messages.allConsumed());
    }
}

// Edits the zone through its dialog, then removes it and checks what the designer does with no
// zone left.
TEST_F(FlpDesignerDbTest, ZoneCommandsEditAndRemoveTheCurrentZone)
{
    // Editing shows the zone's own values and keeps its ID.
    zone().Notas = QStringLiteral("antes");
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(QStringLiteral("dlgPropZona"), [&](QDialog& d) {
            auto* id = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
            EXPECT_EQ(id->text(), QStringLiteral("SAL"));
            // The box is disabled because editing a zone never changes its ID.
            EXPECT_FALSE(id->isEnabled());
            EXPECT_EQ(d.findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->toPlainText(), QStringLiteral("antes"));
            d.findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->setPlainText(QStringLiteral("después"));
            d.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(0);
            d.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
            click(d, "cmdAceptar");
            return d.result();
        });
        press("KewlButtons5");
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_EQ(zone().ID(), QStringLiteral("SAL"));
    EXPECT_EQ(zone().Notas, QStringLiteral("después"));
    EXPECT_EQ(zone().Mesero, QStringLiteral("W01"));
    EXPECT_TRUE(zone().Fumar);

    // Removing the last zone leaves the list with its group only and an empty paper.
    resetPlan({QStringLiteral("T1")});
    press("KewlButtons6");
    EXPECT_EQ(plan->Count(), 0);
    // The list has one row for the group besides one for each zone, so an empty plan still shows
    // one.
    EXPECT_EQ(designer.zoneList()->count(), 1);
    EXPECT_EQ(designer.VM(1), nullptr);
    // The position stays at 1 although no zone is there. The zone commands must therefore look for
    // the zone itself, and they answer with the message below.
    EXPECT_EQ(designer.IdxZona(), 1);
    for (const char* command : {"KewlButtons5", "KewlButtons6"}) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Debe seleccionar una zona"));
        press(command);
        EXPECT_TRUE(messages.allConsumed()) << command;
    }
}

// A zone's ID holds five characters: a longer one is refused in the
// dialog, which stays with what was typed, before anything reaches the plan.
TEST_F(FlpDesignerDbTest, AZoneIdLongerThanItsColumnIsRefusedWhereItIsTyped)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El ID de zona no puede tener más de 5 caracteres."));
    // One scripted dialog covers both tries, since a refused ID leaves the same dialog open.
    dialogs.expectDialog(QStringLiteral("dlgPropZona"), [&](QDialog& d) {
        setText(d, "Text1", QStringLiteral("TERRAZA"));
        click(d, "cmdAceptar");
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("TERRAZA"));
        EXPECT_EQ(plan->Count(), 1);
        // Seven characters as typed, five once the outer blanks are dropped: the limit applies to
        // the trimmed ID.
        setText(d, "Text1", QStringLiteral(" TERRA "));
        click(d, "cmdAceptar");
        return d.result();
    });
    press("KewlButtons4");
    ASSERT_EQ(plan->Count(), 2);
    EXPECT_EQ(plan->Item(2)->ID(), QStringLiteral("TERRA"));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());
}

// Unlike an ID that is too long, one in use is found after the dialog has closed, so a second
// dialog is scripted. " sal " matches "SAL" because case and outer blanks do not count.
TEST_F(FlpDesignerDbTest, ADuplicateZoneIdIsAskedAgain)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.expectDialog(QStringLiteral("dlgPropZona"), [&](QDialog& d) {
        setText(d, "Text1", QStringLiteral(" sal "));
        click(d, "cmdAceptar");
        return d.result();
    });
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("ya existe en el diseño"));
    dialogs.expectDialog(QStringLiteral("dlgPropZona"), [&](QDialog& d) {
        setText(d, "Text1", QStringLiteral("BARRA"));
        click(d, "cmdAceptar");
        return d.result();
    });
    press("KewlButtons4");
    ASSERT_EQ(plan->Count(), 2);
    EXPECT_EQ(plan->Item(2)->ID(), QStringLiteral("BARRA"));
    // A new zone becomes the current one.
    EXPECT_EQ(designer.IdxZona(), 2);
    EXPECT_EQ(designer.zoneList()->count(), 3);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed());
}

// Clicks swatches in turn and checks that the last one wins and is the only one with a border.
TEST(DesignerDialogsTest, SwatchesChooseOneColourAtATime)
{
    floorplan::dlgPropMesa d;
    const struct
    {
        QList<int> clicks;
        int chosen;
        // Tells "nothing chosen" from "swatch 0 chosen": both give colour 0, but the first shows
        // no border and the second shows one.
        int bordered;  // how many swatches show the border
    } cases[] = {
        {{}, 0, 0},
        {{0}, 0, 1},
        {{3, 1}, 1, 1},
        {{4}, 4, 1},
    };
    for (const auto& c : cases) {
        // The cases share one dialog, so the choice left by the case before is cleared first.
        d.picColor->NoSelColor();
        for (int i : c.clicks)
            QTest::mouseClick(d.picColor->swatch(i), Qt::LeftButton);
        EXPECT_EQ(d.picColor->ColorDistintivo(), c.chosen);
        int bordered = 0;
        for (int i = 0; i <= 4; ++i)
            bordered += d.picColor->swatch(i)->isChecked() ? 1 : 0;
        EXPECT_EQ(bordered, c.bordered);
    }
}

// Covers reading a number from a text box and writing a number with a format pattern.
TEST(DesignerDialogsTest, NumbersAndFormats)
{
    const struct
    {
        const char* text;
        // Empty means the text is refused. Halves go to the even neighbour, so 2.5 gives 2 and 3.5
        // gives 4, and 32768 is one past the largest 16-bit value.
        std::optional<qint16> value;
    } numbers[] = {{"3", 3}, {" 2.5 ", 2}, {"3.5", 4}, {"-1", -1}, {"32767", 32767}, {"32768", std::nullopt},
                   {"abc", std::nullopt}, {"", std::nullopt}};
    for (const auto& n : numbers)
        EXPECT_EQ(floorplan::parseInt16(QString::fromUtf8(n.text)), n.value) << n.text;
    const struct
    {
        int n;
        const char* pattern;
        // Zeros in the pattern set a least number of digits and do not cut: 7 with "00" gives
        // "07", but 123 stays "123". Other letters are kept, so 5 with "A00" gives "A05".
        const char* text;
    } formats[] = {{7, "00", "07"}, {7, "", "7"}, {123, "00", "123"}, {7, "#", "7"}, {7, "000", "007"}, {5, "A00", "A05"}};
    for (const auto& f : formats)
        EXPECT_EQ(floorplan::formatNumber(f.n, QString::fromUtf8(f.pattern)), QString::fromUtf8(f.text)) << f.pattern;
}

// Checks the byte order between the zone's colour and the chooser in both directions, and that a
// cancelled choice is dropped.
TEST(DesignerColourTest, TheZoneColourChooserSetsTheColourAndCancelKeepsIt)
{
    ScriptedDialogs dialogs;
    floorplan::dlgPropZona dialog;
    const struct { const char* name; QColor pick; int answer; quint32 expected; } cases[] = {
        {"cancelled", QColor(10, 20, 30), QDialog::Rejected, 0x00336699},
        {"chosen", QColor(0x12, 0x34, 0x56), QDialog::Accepted, 0x00563412},  // kept as 0x00BBGGRR
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the start colour back, as the case before may have changed it.
        dialog.setColor(0x00336699);
        QColor startedOn;
        dialogs.expectDialog(QStringLiteral("dlgColor"), [&](QDialog& d) {
            auto& chooser = static_cast<QColorDialog&>(d);
            // Read before the pick replaces it. Were the chooser not to open, startedOn would stay
            // invalid and the check below would fail.
            startedOn = chooser.currentColor();
            // The pick is made in the cancelled case too, so that case shows that the answer
            // decides and not the colour left in the chooser.
            chooser.setCurrentColor(c.pick);
            return c.answer;
        });
        QTest::mouseClick(dialog.cmdColor, Qt::LeftButton);
        // 0x00336699 holds blue 0x33, green 0x66 and red 0x99, while QColor takes red first.
        EXPECT_EQ(startedOn, QColor(0x99, 0x66, 0x33)) << "the chooser starts on the zone's colour";
        EXPECT_EQ(dialog.color(), c.expected);
    }
}

}  // namespace
