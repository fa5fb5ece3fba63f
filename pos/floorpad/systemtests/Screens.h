#pragma once

#include "pos/floorpad/systemtests/Floor.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace system_tests {

// The waiter terminal's screens and dialogs, each with the test of
// ScreensTest that reaches it by touch and looks at it. The screens it
// shares with the cashier program are measured again here as the terminal
// shows them; "-" for a shared screen the terminal opens as the till does,
// measured by the till's tours, or one it never opens.
struct FloorScreen
{
    const char* name;
    const char* tour;
};
extern const FloorScreen kFloorScreens[];
extern const int kFloorScreenCount;

// The terminal as the screen tests use it: each screen reached by touch on
// the sample restaurant, measured as shown and pictured in
// build/screens/floorpad. The tests run at 1024x768 and at 1280x800.
class FloorScreensTest : public FloorSystemTest
{
protected:
    // Measures the window as shown and keeps its picture; every fault fails
    // the test, named.
    void look(QWidget* window, const QString& screen, const QStringList& elided = {});
    // Every screen the registry gives to the running test was looked at.
    void expectTourDone();
    // A free table of the hall touched on the plan and opened: the order
    // dialog of its first order (nullptr when it is not shown).
    QWidget* openHallTable(QWidget* tables, const QString& table);
    // That product ordered in the order dialog shown, the order accepted:
    // the table screen again (nullptr when it is not shown).
    QWidget* orderOne(const QString& product);
    // As the identified waiter 1002, that free table of the hall opened and
    // the product touched in its order dialog: the line's indications
    // panel, shown (nullptr when it is not).
    QWidget* indicationsOfADish(const QString& table, const QString& product);

    QSet<QString> m_looked;
};

} // namespace system_tests
