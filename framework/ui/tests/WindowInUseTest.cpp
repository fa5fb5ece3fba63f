#include "framework/ui/QtDialogRunner.h"
#include "framework/ui/QtMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Which window a box or dialog asked for over a parent stands over: the
// window in use when the parent's window owns it.

namespace {

TEST(WindowInUse, ABoxAskedForOverTheMainWindowStandsOverTheScreenItOwnsAndNotOverAStrangersWindow)
{
    QWidget main;
    main.show();
    QWidget screen(&main, Qt::Dialog);
    screen.show();
    QWidget stranger;
    stranger.show();
    screen.activateWindow();
    QCoreApplication::processEvents();

    // Asked over the main window, or over the screen itself: the screen.
    EXPECT_EQ(ui::windowInUse(&main), &screen);
    EXPECT_EQ(ui::windowInUse(&screen), &screen);
    // A window that does not own the one in use keeps its own box.
    EXPECT_EQ(ui::windowInUse(&stranger), &stranger);
}

TEST(WindowInUse, WithNoActiveWindowTheOwnedWindowOnTopIsTheOneInUse)
{
    QWidget main;
    QWidget screen(&main, Qt::Dialog);
    main.show();
    screen.show();
    QCoreApplication::processEvents();
    // Whether or not the platform made a window active, the screen is the
    // one a person sees over the main window.
    EXPECT_EQ(ui::windowInUse(&main), &screen);
    EXPECT_EQ(ui::windowInUse(nullptr), &screen);
}

TEST(WindowInUse, ADialogMadeOverTheMainWindowStandsOverTheScreenAndStaysItsCallers)
{
    QWidget main;
    QWidget screen(&main, Qt::Dialog);
    main.show();
    screen.show();
    QCoreApplication::processEvents();
    QDialog dialog(&main);
    ui::standOverWindowInUse(dialog);
    ASSERT_TRUE(dialog.windowHandle());
    EXPECT_EQ(dialog.windowHandle()->transientParent(), screen.windowHandle());
    EXPECT_EQ(dialog.parentWidget(), &main);
}

} // namespace
