#include "controls/fingerkit/Registration.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/core/ObjectFactory.h"

namespace fingerkit {

bool registerClasses(core::ObjectFactory& factory)
{
    return factory.registerFactory(QStringLiteral("Fingerkit.HStdKeyboard"), [] { return new HStdKeyboard; });
}

} // namespace fingerkit
