#pragma once

#include "pos/tillfront/systemtests/Till.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace system_tests {

// The program's screens and dialogs, each with the test of ScreensTest that
// reaches it by touch and looks at it ("-" for a screen no flow of the
// program on the sample restaurant opens, measured by its own library's
// tests).
struct Screen
{
    const char* name;
    const char* tour;
};
extern const Screen kScreens[];
extern const int kScreenCount;

// The program as the screen tests use it: each screen reached by touch on
// the sample restaurant, measured as shown (texts read whole, targets a
// finger can hit, nothing outside its window or under another control) and
// pictured in build/screens/tillfront for a person to look at. The tests
// run once at 1024x768 and once at 1280x800.
class ScreensTest : public TillSystemTest
{
protected:
    // Measures the window as shown and keeps its picture; every fault fails
    // the test, named. `elided`: objects whose text is elided on purpose.
    // "frmFastFood:cobro" names a state of a screen: its own picture, the
    // registry's "frmFastFood".
    void look(QWidget* window, const QString& screen, const QStringList& elided = {});
    // Every screen the registry gives to the running test was looked at.
    void expectTourDone();

    QSet<QString> m_looked;
    // Screens on the list of those that do not fit yet that showed a fault.
    QSet<QString> m_pendingFaulty;
};

} // namespace system_tests
