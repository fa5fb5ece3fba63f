/*
 * Registers a creator under the name "Backtools.cFunctions" that allocates a new cFunctions on
 * each call.
 */
#include "libs/backtools/Registration.h"

#include "framework/core/ObjectFactory.h"
#include "libs/backtools/cFunctions.h"

namespace backtools {

bool registerClasses(core::ObjectFactory& factory)
{
    return factory.registerFactory(QStringLiteral("Backtools.cFunctions"), [] { return new cFunctions; });
}

} // namespace backtools
