#pragma once

#include "framework/testing/ScreenCheck.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace setup_tests {

// A shown window of a set-up program as a person at a touch screen meets
// it: no text cut, every target a finger wide, everything on the screen;
// its picture goes to build/screens/<program>/<screen>-<size>.png.
inline void expectFitsTheScreen(QWidget* window, const QString& program, const QString& screen)
{
    ASSERT_TRUE(window && window->isVisible()) << screen.toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(testing_support::screenFaults(window).join(QLatin1Char('\n')).toStdString(), "") << screen.toStdString();
    EXPECT_EQ(testing_support::reachFaults(window).join(QLatin1Char('\n')).toStdString(), "") << screen.toStdString();
    EXPECT_FALSE(testing_support::writeScreenPicture(window, QStringLiteral(SUITE_SCREENS_DIR), program, screen).isEmpty());
}

} // namespace setup_tests
