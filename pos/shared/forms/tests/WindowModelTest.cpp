#include "pos/shared/forms/WindowModel.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

// The main window yields the focus while a window it owns is shown, so the
// keyboard docked in it never takes the focus from that window.

namespace {

TEST(WindowModel, TheMainWindowTakesNoFocusWhileAScreenOrADialogItOwnsIsShownAndTakesItAgainAfter)
{
    QWidget main;
    pos::installWindowModel(&main);
    main.show();
    EXPECT_FALSE(main.windowFlags() & Qt::WindowDoesNotAcceptFocus);

    QWidget screen(&main, pos::kScreenWindow);
    screen.show();
    EXPECT_TRUE(main.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(pos::ownedByMainWindow(&screen));
    QWidget box(&screen, Qt::Dialog);
    box.show();
    screen.hide();
    // The dialog still stands over it.
    EXPECT_TRUE(main.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    box.hide();
    EXPECT_FALSE(main.windowFlags() & Qt::WindowDoesNotAcceptFocus);

    // A popup (a list's choices, the options panel) closes on the next
    // touch outside it: it leaves the main window as it is.
    QWidget popup(&main, Qt::Popup);
    popup.show();
    EXPECT_FALSE(main.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    popup.hide();
    pos::installWindowModel(nullptr);
}

} // namespace
