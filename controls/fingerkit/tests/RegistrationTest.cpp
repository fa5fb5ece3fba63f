/*
 * Checks that registerClasses puts the keyboard and the button grid into an object factory under
 * their "Fingerkit." names, and that the objects made there can be set through Qt properties by
 * name as well as read through typed getters.
 */
#include "controls/fingerkit/Registration.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/core/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FingerkitRegistration, CreatesTheKeyboardByName)
{
    core::ObjectFactory factory;
    ASSERT_TRUE(fingerkit::registerClasses(factory));
    // create returns a plain QObject pointer that made takes over; kb below only points into it
    // and must not outlive it.
    std::unique_ptr<QObject> made(factory.create(QStringLiteral("Fingerkit.HStdKeyboard")));
    auto* kb = qobject_cast<fingerkit::HStdKeyboard*>(made.get());
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(kb->Orientation(), fingerkit::HStdKeyboard::Horizontal);
    EXPECT_EQ(kb->currentPage(), 1);
    EXPECT_EQ(kb->property("Orientation").toInt(), 0);
    // The plain number 1 is taken as Vertical, just as Horizontal reads back as 0 in the line
    // above.
    EXPECT_TRUE(kb->setProperty("Orientation", 1));  // hosts set it by name
    EXPECT_EQ(kb->Orientation(), fingerkit::HStdKeyboard::Vertical);
}

TEST(FingerkitRegistration, CreatesTheButtonGridByName)
{
    core::ObjectFactory factory;
    ASSERT_TRUE(fingerkit::registerClasses(factory));
    EXPECT_FALSE(fingerkit::registerClasses(factory));  // the names are taken
    std::unique_ptr<QObject> made(factory.create(QStringLiteral("Fingerkit.eBtnsGrid")));
    auto* grid = qobject_cast<fingerkit::eBtnsGrid*>(made.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->setProperty("ScrollStyle", 2));  // hosts set it by name
    EXPECT_EQ(grid->ScrollStyle(), fingerkit::eBtnsGrid::cVertical);
    EXPECT_EQ(grid->property("HeightButtons").toFloat(), 1380);
}

} // namespace
