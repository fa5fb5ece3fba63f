#pragma once

#include "framework/datacore/DataRoot.h"

#include <QObject>
#include <QString>

namespace core { class ObjectFactory; }

namespace seatbase {

Q_NAMESPACE

// The pending action of an entity (the values of datacore::DataActions).
enum DataActions { AddNew = 1, Edit = 2, cNothing = 3 };
Q_ENUM_NS(DataActions)

// No member of this library uses it.
using ItemConst = datacore::ItemConst;

// The root of the table and zone data objects, created once by each sale
// program, which points ADOCnn at its open connection. The floor plan reads
// the layout through its recordset helper and saves it inside its
// transactions with tlvnZona and tlvnMesa objects on its connection.
class Seatbase : public datacore::DataRoot
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Seatbase(QObject* parent = nullptr);
};

// Registers the classes created by name ("Seatbase.Seatbase",
// "Seatbase.tlvnZona", "Seatbase.tlvnMesa", "Seatbase.M_tlvnZona",
// "Seatbase.M_tlvnMesa") and the core's. Registering again changes nothing.
void registerClasses(core::ObjectFactory& factory);

} // namespace seatbase
