/*
 * Checks that the two controls can be created from a factory by their registered text names and
 * then configured through property names alone, with no call to their own methods.
 */
#include "controls/fingerkit/mesa/MesaRegistration.h"

#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MesaRegistration, HostsCreateBothControlsAndSetThemByName)
{
    core::ObjectFactory factory;
    ASSERT_TRUE(fingerkit::registerMesaClasses(factory));
    EXPECT_FALSE(fingerkit::registerMesaClasses(factory));  // the names are taken

    std::unique_ptr<QObject> panel(factory.create(QStringLiteral("Fingerkit.ctrAbrirMesa")));
    ASSERT_NE(qobject_cast<fingerkit::ctrAbrirMesa*>(panel.get()), nullptr);
    // QObject::setProperty returns true only for a property the class declares; an unknown name
    // would merely add a dynamic property and return false, so these checks also prove that the
    // names are declared.
    EXPECT_TRUE(panel->setProperty("DivisaPredeterminada", 3));
    EXPECT_TRUE(panel->setProperty("SoloIndicarNumPersonas", true));
    EXPECT_TRUE(panel->setProperty("Sys_PKVenta", 41));
    EXPECT_EQ(panel->property("Sys_PKVenta").toLongLong(), 41);
    // No data has been loaded, so there is no waiter whose name could be given.
    EXPECT_TRUE(panel->property("NombreMesero").toString().isEmpty());

    std::unique_ptr<QObject> search(factory.create(QStringLiteral("Fingerkit.ctrTlvnBuscar")));
    ASSERT_NE(qobject_cast<fingerkit::ctrTlvnBuscar*>(search.get()), nullptr);
    for (const char* name : {"EditAfterFind", "NoPG", "AlwaysShowResult"}) {
        EXPECT_TRUE(search->setProperty(name, true)) << name;
        EXPECT_TRUE(search->property(name).toBool()) << name;
    }
    EXPECT_TRUE(search->setProperty("DivisaPredeterminada", 2));
    EXPECT_EQ(search->property("DivisaPredeterminada").toLongLong(), 2);
    EXPECT_EQ(search->property("Mode").toInt(), fingerkit::ctrTlvnBuscar::cBuscar);
}

} // namespace
