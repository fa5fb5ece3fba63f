#pragma once

namespace core { class ObjectFactory; }

namespace fingerkit {

// Registers the table-opening panel and the customer search for hosts that
// create them by name: "Fingerkit.ctrAbrirMesa" and "Fingerkit.ctrTlvnBuscar".
// False when a name was already taken.
bool registerMesaClasses(core::ObjectFactory& factory);

} // namespace fingerkit
