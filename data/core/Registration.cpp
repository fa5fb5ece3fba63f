/*
 * Makes the descriptor and the SQL builder creatable by name through the object factory, with a
 * new object for each request.
 */
#include "data/core/Registration.h"

#include "data/core/SqlCommandBuilder.h"
#include "data/core/clsTypeInfo.h"
#include "framework/core/ObjectFactory.h"

namespace datacore {

void registerClasses(core::ObjectFactory& factory)
{
    factory.registerFactory(QStringLiteral("Sqlmeta.clsTypeInfo"), [] { return new clsTypeInfo; });
    factory.registerFactory(QStringLiteral("Sqlmeta.SqlCommandBuilder"), [] { return new SqlCommandBuilder; });
}

} // namespace datacore
