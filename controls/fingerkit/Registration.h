#pragma once

namespace core {
class ObjectFactory;
}

namespace fingerkit {

// Registers the controls hosts create by name: "Fingerkit.HStdKeyboard" and
// "Fingerkit.eBtnsGrid".
// False when a name was already taken.
bool registerClasses(core::ObjectFactory& factory);

} // namespace fingerkit
