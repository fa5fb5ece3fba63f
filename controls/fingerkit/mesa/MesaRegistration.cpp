/*
 * Gives the object factory a creator for each of the two widgets, which makes a new one on every
 * call.
 */
#include "controls/fingerkit/mesa/MesaRegistration.h"

#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/ObjectFactory.h"

namespace fingerkit {

bool registerMesaClasses(core::ObjectFactory& factory)
{
    // Both calls run before their results are joined, so a refused first name does not skip the
    // second.
    const bool panel = factory.registerFactory(QStringLiteral("Fingerkit.ctrAbrirMesa"), [] { return new ctrAbrirMesa; });
    const bool search =
        factory.registerFactory(QStringLiteral("Fingerkit.ctrTlvnBuscar"), [] { return new ctrTlvnBuscar; });
    return panel && search;
}

} // namespace fingerkit
