/*
 * Checks that the watcher signals pointer movements over the program's windows, whether by mouse
 * or by finger, and stays silent for typed keys. Each case builds its windows, starts a watcher on
 * the main one and counts signals with a spy while a small action runs. A second test covers the
 * watcher's states: never started, started twice and stopped.
 */
#include "framework/widgets/Pointerwatch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using widgets::Pointerwatch;

namespace {

// Two windows of a program, one with controls inside.
struct Windows
{
    Windows()
    {
        main.resize(400, 300);
        auto* layout = new QVBoxLayout(&main);
        button = new QPushButton(QStringLiteral("Aceptar"), &main);
        box = new QLineEdit(&main);
        layout->addWidget(button);
        layout->addWidget(box);
        other.resize(200, 200);
        main.show();
        other.show();
        // Waits until both windows are on screen, so that the movements sent later reach windows
        // that are ready for them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&other));
    }
    QWidget main;
    QWidget other;
    QPushButton* button = nullptr;
    QLineEdit* box = nullptr;
};

struct MoveCase
{
    const char* what;
    std::function<void(Windows&)> act;
    // Zero or more is the exact count of signals; a negative number is a lower bound, so -2 asks
    // for at least two.
    int moves;
};

TEST(PointerwatchTest, EveryMovementOverAnyWindowOfTheProgramCountsOnceAndNothingElseDoes)
{
    // Static, so that the lambdas in the table can use the device without capturing it.
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    const MoveCase cases[] = {
        {"the mouse over the main window", [](Windows& w) { QTest::mouseMove(&w.main, QPoint(10, 10)); }, 1},
        {"the mouse over a button inside it", [](Windows& w) { QTest::mouseMove(w.button, QPoint(5, 5)); }, 1},
        {"the mouse over another window", [](Windows& w) { QTest::mouseMove(&w.other, QPoint(20, 30)); }, 1},
        {"three mouse movements", [](Windows& w) {
             for (int x : {10, 20, 30})
                 QTest::mouseMove(&w.main, QPoint(x, 40));
         }, 3},
        {"a finger pressed and moved", [](Windows& w) {
             QTest::touchEvent(&w.main, touchScreen).press(0, QPoint(50, 50));
             QTest::touchEvent(&w.main, touchScreen).move(0, QPoint(60, 60));
             QTest::touchEvent(&w.main, touchScreen).release(0, QPoint(60, 60));
         }, -2},
        {"typed keys", [](Windows& w) { QTest::keyClicks(w.box, QStringLiteral("1234")); }, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // New windows and a new watcher for each case, so that no movement or pointer position
        // carries over into the next count.
        Windows windows;
        Pointerwatch watch;
        watch.Start(&windows.main);
        QSignalSpy moved(&watch, &Pointerwatch::OnSystemMouseMove);
        c.act(windows);
        // A finger's movements count at least once each (press and move).
        if (c.moves < 0)
            EXPECT_GE(moved.count(), -c.moves);
        else
            EXPECT_EQ(moved.count(), c.moves);
    }
}

TEST(PointerwatchTest, AStoppedOrNeverStartedWatcherReportsNothingAndStartingTwiceCountsOnce)
{
    Windows windows;
    Pointerwatch idle;
    QSignalSpy idleMoves(&idle, &Pointerwatch::OnSystemMouseMove);
    Pointerwatch watch;
    watch.Start(&windows.main);
    // A second Start on the same window must not add a second report: the single movement below
    // has to count 1, not 2.
    watch.Start(&windows.main);
    QSignalSpy moved(&watch, &Pointerwatch::OnSystemMouseMove);
    QTest::mouseMove(&windows.main, QPoint(15, 15));
    EXPECT_EQ(moved.count(), 1);
    watch.Stop();
    EXPECT_FALSE(watch.watching());
    // Goes to a different point than before, so that this is a true movement and the unchanged
    // count is due to Stop.
    QTest::mouseMove(&windows.main, QPoint(25, 25));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(idleMoves.count(), 0);
}

} // namespace
