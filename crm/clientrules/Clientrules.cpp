/*
 * Lets an object factory build Clientrules by name, each one without a parent.
 */
#include "crm/clientrules/Clientrules.h"

#include "framework/core/ObjectFactory.h"

namespace clientrules {

void registerClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Clientrules.Clientrules"), [] { return new Clientrules; });
}

} // namespace clientrules
