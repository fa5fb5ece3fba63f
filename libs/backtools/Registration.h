#pragma once

namespace core {
class ObjectFactory;
}

namespace backtools {

// Registers the classes callers create by name: "Backtools.cFunctions".
// False when a name was already taken.
bool registerClasses(core::ObjectFactory& factory);

} // namespace backtools
