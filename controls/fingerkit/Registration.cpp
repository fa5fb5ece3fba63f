/*
 * Enters the touch controls, and those of the mesa group, in the object factory by name.
 */
#include "controls/fingerkit/Registration.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/MesaRegistration.h"
#include "framework/core/ObjectFactory.h"

namespace fingerkit {

bool registerClasses(core::ObjectFactory& factory)
{
    // Each result is kept and joined at the end, so one failure does not skip the later
    // registrations.
    const bool keyboard =
        factory.registerFactory(QStringLiteral("Fingerkit.HStdKeyboard"), [] { return new HStdKeyboard; });
    const bool grid = factory.registerFactory(QStringLiteral("Fingerkit.eBtnsGrid"), [] { return new eBtnsGrid; });
    const bool mesa = registerMesaClasses(factory);
    return keyboard && grid && mesa;
}

} // namespace fingerkit
