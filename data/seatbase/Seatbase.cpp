/*
 * Makes the seat data classes creatable by name through the object factory and ties this library's
 * action values to the core's at compile time.
 */
#include "data/seatbase/Seatbase.h"

#include "framework/datacore/DataObject.h"
#include "framework/datacore/Registration.h"
#include "data/seatbase/Entities.h"
#include "data/seatbase/References.h"
#include "framework/core/ObjectFactory.h"

namespace seatbase {

// An action can pass between the two enums as a plain int; a value changed on one side alone stops
// the build.
static_assert(int(AddNew) == int(datacore::AddNew) && int(Edit) == int(datacore::Edit)
              && int(cNothing) == int(datacore::cNothing));

Seatbase::Seatbase(QObject* parent) : DataRoot(parent) {}

void registerClasses(core::ObjectFactory& factory)
{
    datacore::registerClasses(factory);
    // The objects are made without a parent, so whoever creates one owns it.
    factory.registerFactory(QStringLiteral("Seatbase.Seatbase"), [] { return new Seatbase; });
    factory.registerFactory(QStringLiteral("Seatbase.tlvnZona"), [] { return new tlvnZona; });
    factory.registerFactory(QStringLiteral("Seatbase.tlvnMesa"), [] { return new tlvnMesa; });
    factory.registerFactory(QStringLiteral("Seatbase.M_tlvnZona"), [] { return new M_tlvnZona; });
    factory.registerFactory(QStringLiteral("Seatbase.M_tlvnMesa"), [] { return new M_tlvnMesa; });
}

} // namespace seatbase
