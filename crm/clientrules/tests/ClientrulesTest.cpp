/*
 * Checks that Clientrules holds the customer root without owning it, and that a factory builds it
 * by its registered name.
 */
#include "crm/clientrules/Clientrules.h"

#include "framework/core/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using clientrules::Clientrules;

TEST(ClientrulesTest, HoldsTheRootItIsGivenAndInitChangesNothing)
{
    Clientrules rules;
    EXPECT_EQ(rules.DataObjects(), nullptr);
    // The call by name returns false if Init is not invokable, so this covers more than a direct
    // call.
    ASSERT_TRUE(QMetaObject::invokeMethod(&rules, "Init"));
    EXPECT_EQ(rules.DataObjects(), nullptr);

    auto root = std::make_unique<clientbase::Clientbase>();
    ASSERT_TRUE(rules.setProperty("DataObjects", QVariant::fromValue(root.get())));
    rules.Init();
    EXPECT_EQ(rules.property("DataObjects").value<clientbase::Clientbase*>(), root.get());
    // The test owns the root; destroying it empties the QPointer inside rules.
    root.reset();
    EXPECT_EQ(rules.DataObjects(), nullptr) << "a root that went is held no more";
}

TEST(ClientrulesTest, IsMadeByName)
{
    core::ObjectFactory factory;
    clientrules::registerClasses(factory);
    // The second registration must leave creation by name working.
    clientrules::registerClasses(factory);
    const std::unique_ptr<QObject> made(factory.create(QStringLiteral("Clientrules.Clientrules")));
    ASSERT_NE(qobject_cast<Clientrules*>(made.get()), nullptr);
    EXPECT_EQ(qobject_cast<Clientrules*>(made.get())->DataObjects(), nullptr);
}

} // namespace
