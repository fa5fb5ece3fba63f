#pragma once

namespace core { class ObjectFactory; }

namespace datacore {

// Registers the classes created by name: "Sqlmeta.clsTypeInfo" and
// "Sqlmeta.SqlCommandBuilder". Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace datacore
