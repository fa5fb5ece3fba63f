/*
 * Registers creators with an object factory under text names; each creator makes a new object
 * every time it is called.
 */
#include "framework/datacore/Registration.h"

#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/clsTypeInfo.h"
#include "framework/core/ObjectFactory.h"

namespace datacore {

void registerClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Sqlmeta.clsTypeInfo"), [] { return new clsTypeInfo; });
    factory.registerFactory(QStringLiteral("Sqlmeta.SqlCommandBuilder"), [] { return new SqlCommandBuilder; });
}

} // namespace datacore
