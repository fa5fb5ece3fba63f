/*
 * Describes the zone and table-button entities as static lists of fields, which their constructors
 * pass to the shared base class. It also holds the write accessor that trims text meant for ID.
 */
#include "data/seatbase/Entities.h"

namespace seatbase {

using datacore::EntityTable;
using datacore::FieldSpec;
using datacore::plainField;

namespace {

FieldSpec text(const char* name, int size, bool required = false)
{
    return plainField(QLatin1String(name), QStringLiteral("String"), size, required);
}

FieldSpec number(const char* name)
{
    return plainField(QLatin1String(name), QStringLiteral("Long"));
}

// One name serves as both class name and table name, so changing it also changes the table that is
// addressed.
EntityTable seatTable(const char* name, QList<FieldSpec> fields)
{
    EntityTable t;
    t.className = QLatin1String(name);
    t.tableName = QLatin1String(name);
    t.finders = {QStringLiteral("ID")};
    t.fields = std::move(fields);
    return t;
}

} // namespace

// Going through the descriptor recognises ID however the caller spells its case. Values that are
// not strings pass unchanged. The store uses the inherited setFieldbyName with a small b; calling
// this method's own name there would recurse without end.
void SeatEntity::setFieldByName(const QString& NameField, const QVariant& value)
{
    const datacore::Descriptor* f = descriptor(NameField);
    const bool id = f && f->ClassField().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                    && value.metaType().id() == QMetaType::QString;
    setFieldbyName(NameField, id ? QVariant(value.toString().trimmed()) : value);
}

const EntityTable& tlvnZona::table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const EntityTable t = seatTable(
        "tlvnZona", {text("Archivo", 255), number("Color"), plainField(QStringLiteral("Fumar"), QStringLiteral("Boolean")),
                     text("ID", 5, true), text("Mesero", 32), text("Notas", 4096)});
    return t;
}

const EntityTable& tlvnMesa::table()
{
    static const EntityTable t = seatTable(
        "tlvnMesa", {number("Bandera"), number("H"), text("ID", 10, true),
                     datacore::referenceField(QStringLiteral("IZona"), QStringLiteral("Seatbase.M_tlvnZona"),
                                              [] { return new M_tlvnZona; }, true),
                     text("Mesero", 32), text("Notas", 4096), number("Personas"), number("W"), number("X"),
                     number("Y")});
    return t;
}

tlvnZona::tlvnZona(QObject* parent) : SeatEntity(table(), parent) {}
tlvnMesa::tlvnMesa(QObject* parent) : SeatEntity(table(), parent) {}

} // namespace seatbase
