/*
 * Checks that registerClasses lets an object factory build cFunctions by name, and refuses a
 * second registration.
 */
#include "libs/backtools/Registration.h"

#include "framework/core/ObjectFactory.h"
#include "libs/backtools/cFunctions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BacktoolsRegistration, CreatesTheFunctionsObjectByName)
{
    core::ObjectFactory factory;
    ASSERT_TRUE(backtools::registerClasses(factory));
    EXPECT_FALSE(backtools::registerClasses(factory));  // the name is taken once
    // The second spelling differs in case alone, so the lookup must ignore case.
    for (const char* name : {"Backtools.cFunctions", "backtools.CFUNCTIONS"}) {
        std::unique_ptr<QObject> made(factory.create(QString::fromUtf8(name)));
        auto* functions = qobject_cast<backtools::cFunctions*>(made.get());
        ASSERT_NE(functions, nullptr) << name;
        // A new object has its text entry ready but no connection yet.
        EXPECT_EQ(functions->ADOCnn(), nullptr);
        EXPECT_NE(functions->textEntry(), nullptr);
    }
}

} // namespace
