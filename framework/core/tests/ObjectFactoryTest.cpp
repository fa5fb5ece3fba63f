/*
 * Exercises a registry that maps names to functions making QObjects. The creators built by named()
 * mark each object with an objectName, so a test can tell which registration answered a create()
 * call. Four tests use a local factory and cannot affect one another; the last registers in the
 * shared instance(), and nothing here removes that entry. Objects created without a parent belong
 * to the caller, which is why they go straight into a unique_ptr.
 */
#include "framework/core/ObjectFactory.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using core::ObjectFactory;

ObjectFactory::Creator named(const QString& objectName)
{
    // Captured by value: the lambda runs later, inside create(), when the caller's temporary
    // string is gone.
    return [objectName] {
        auto* object = new QObject;
        object->setObjectName(objectName);
        return object;
    };
}

TEST(ObjectFactory, CreatesANewObjectPerCallWhateverTheCase)
{
    ObjectFactory factory;
    ASSERT_TRUE(factory.registerFactory(QStringLiteral("Billmaker.Facturacion"), named(QStringLiteral("billing"))));

    for (const char* name : {"Billmaker.Facturacion", "billmaker.facturacion", "BILLMAKER.FACTURACION"}) {
        EXPECT_TRUE(factory.contains(QString::fromLatin1(name))) << name;
        const std::unique_ptr<QObject> object(factory.create(QString::fromLatin1(name)));
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->objectName().toStdString(), "billing");
    }
    // Both objects must be alive at once for the comparison to mean anything: if the first were
    // freed, the second could be given the same address.
    const std::unique_ptr<QObject> first(factory.create(QStringLiteral("Billmaker.Facturacion")));
    const std::unique_ptr<QObject> second(factory.create(QStringLiteral("Billmaker.Facturacion")));
    EXPECT_NE(first.get(), second.get());
}

TEST(ObjectFactory, RefusesTakenEmptyAndInvalidRegistrations)
{
    ObjectFactory factory;
    ASSERT_TRUE(factory.registerFactory(QStringLiteral("Caja.Turno"), named(QStringLiteral("original"))));

    // Differs from the stored name only in case, so it counts as taken; the object created below
    // shows that the first creator was kept.
    EXPECT_FALSE(factory.registerFactory(QStringLiteral("CAJA.TURNO"), named(QStringLiteral("impostor"))));
    EXPECT_FALSE(factory.registerFactory(QString(), named(QStringLiteral("nameless"))));
    EXPECT_FALSE(factory.registerFactory(QStringLiteral("Caja.Vacia"), ObjectFactory::Creator()));
    EXPECT_FALSE(factory.contains(QStringLiteral("Caja.Vacia")));

    const std::unique_ptr<QObject> object(factory.create(QStringLiteral("caja.turno")));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->objectName().toStdString(), "original");
}

TEST(ObjectFactory, UnknownNamesGiveNothing)
{
    ObjectFactory factory;
    factory.registerFactory(QStringLiteral("Mesas.Plano"), named(QStringLiteral("plan")));
    // One letter longer than the registered name, so matching by prefix would fail here.
    EXPECT_FALSE(factory.contains(QStringLiteral("Mesas.Planos")));
    EXPECT_EQ(factory.create(QStringLiteral("Mesas.Planos")), nullptr);
    EXPECT_EQ(factory.create(QString()), nullptr);
}

TEST(ObjectFactory, ACreatorMayCreateItsPartsByName)
{
    ObjectFactory factory;
    factory.registerFactory(QStringLiteral("Part"), named(QStringLiteral("part")));
    // This creator calls back into the factory that is running it, so create() has to allow nested
    // calls. The factory is captured by reference and must outlive the registration's use. The
    // part is given to the whole, which deletes it.
    factory.registerFactory(QStringLiteral("Whole"), [&factory] {
        auto* whole = new QObject;
        factory.create(QStringLiteral("Part"))->setParent(whole);
        return whole;
    });

    const std::unique_ptr<QObject> whole(factory.create(QStringLiteral("whole")));
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->children().size(), 1);
    EXPECT_EQ(whole->children().first()->objectName().toStdString(), "part");
}

TEST(ObjectFactory, InstanceIsOneSharedRegistry)
{
    ObjectFactory& registry = ObjectFactory::instance();
    EXPECT_EQ(&registry, &ObjectFactory::instance());
    // The entry stays in the shared registry, so the name must be one that nothing else in the
    // process registers; a taken name would return false.
    ASSERT_TRUE(registry.registerFactory(QStringLiteral("CoreTests.Shared"), named(QStringLiteral("shared"))));
    EXPECT_TRUE(ObjectFactory::instance().contains(QStringLiteral("coretests.shared")));
    const std::unique_ptr<QObject> object(ObjectFactory::instance().create(QStringLiteral("CoreTests.Shared")));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->objectName().toStdString(), "shared");
}

} // namespace
