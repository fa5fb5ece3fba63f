/*
 * Drives the waiter terminal's screens by touch for the system tests, finding widgets by object
 * name and acting on them with the inherited helpers. The steps build on one another: log-in,
 * first centre, waiter list, identification, table screen, and each expects the screen the
 * previous one leaves in front. Steps that return a widget give nullptr when their screen isn't
 * there, so a test can assert on it before going on.
 */
#include "pos/floorpad/systemtests/Floor.h"

#include "pos/floorpad/FloorpadStart.h"

#include "framework/settings/NodeVars.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

namespace system_tests {

void FloorSystemTest::prepareProgram()
{
    floorpad::prepareProgram();
}

void FloorSystemTest::runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out)
{
    floorpad::start(app, QStringList{commandLine}, out);
}

// A button counts only if it is visible, so a table of a zone not on display leads to a zone
// change first. S1 goes to "Salón"; any name without a leading S goes to "Patio".
void FloorSystemTest::touchTable(QWidget* tables, const QString& table)
{
    QWidget* plan = find("Flp", tables);
    if (!plan)
        return;
    bool onPlan = false;
    for (QAbstractButton* b : plan->findChildren<QAbstractButton*>())
        onPlan = onPlan || (b->isVisible() && b->text() == table);
    if (!onPlan)
        tapCaption(table.startsWith(QLatin1Char('S')) ? QString::fromUtf8("Salón") : QStringLiteral("Patio"),
                   find("gbZonas", tables));
    tapCaption(table, plan);
}

void FloorSystemTest::logIn(const QString& user, const QString& password)
{
    QWidget* form = find("frmLogIn");
    if (!form)
        return;
    tap("Text1", form);
    type("Text1", user, form);
    tap("Text2", form);
    type("Text2", password, form);
    tap("cmdAceptar", form);
}

void FloorSystemTest::setting(const char* section, const char* key, const char* value)
{
    settings::NodeVars node;
    ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QString::fromLatin1(section), QString::fromLatin1(key),
                         QString::fromLatin1(value)));
}

// A failed ASSERT_TRUE leaves only this helper; the calling test runs on unless it checks for
// itself.
void FloorSystemTest::openTyped(QWidget* tables, const QString& table)
{
    tap("BtnAbrirMesa", tables);
    QWidget* panel = shown("ctrAbrirMesa", tables);
    ASSERT_TRUE(panel);
    type("cmbMesa", table, panel);
    tap("btnOK", panel);
    settle();
}

void FloorSystemTest::startAndLogIn()
{
    startProgram(QStringLiteral("Ejemplo/"));
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
}

QWidget* FloorSystemTest::chooseFirstCentre()
{
    QWidget* centres = find("frmCConsumo");
    if (!centres)
        return nullptr;
    // An empty list ends here, which keeps item(0) below from being null.
    auto* list = find<QListWidget>("lst", centres);
    if (!list || list->count() < 1)
        return nullptr;
    tapRow(list, 0);
    // Read before btnOK is tapped, while the centre form is still in use.
    chosenCentre = list->item(0)->text();
    tap("btnOK", centres);
    settle();
    return shown("frmLstMesero");
}

void FloorSystemTest::typeOnPad(QWidget* list, const QString& digits)
{
    for (const QChar digit : digits) {
        const int value = digit.digitValue();
        // Buttons are numbered from zero in the order 1 to 9, then 0: "1002" taps btnNum_0, 9, 9,
        // 1. Characters other than digits have no button, as digitValue() gives -1.
        const QByteArray name = "btnNum_" + QByteArray::number(value == 0 ? 9 : value - 1);
        tap(name.constData(), list);
    }
}

QWidget* FloorSystemTest::identify(const QString& text)
{
    QWidget* list = shown("frmLstMesero");
    if (!list)
        return nullptr;
    typeOnPad(list, text);
    // btnNum_10 follows the ten digit keys and enters the number.
    tap("btnNum_10", list);
    settle();
    return shown("frmTableService");
}

QWidget* FloorSystemTest::startAsWaiter(const QString& text)
{
    startAndLogIn();
    if (!chooseFirstCentre())
        return nullptr;
    return identify(text);
}

void FloorSystemTest::command(const QString& text)
{
    auto* line = find<QLineEdit>("txtCmd", find("frmKB"));
    ASSERT_TRUE(line);
    type(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    settle();
}

} // namespace system_tests
