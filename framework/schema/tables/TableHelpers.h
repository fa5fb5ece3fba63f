#pragma once

#include "framework/schema/Schema.h"

#include <initializer_list>

// Small shorthands for the table files: the same few column shapes come back
// in every area of the suite.
namespace schema::tables {

// A column holding the key of a row of `target`, declared as a foreign key
// and indexed (SQLite does not index a referencing column by itself, and
// every screen that joins or filters on it, and every delete of the target,
// looks it up).
inline Table& ref(Table& t, const QString& column, const QString& target, OnDelete onDelete = OnDelete::Restrict)
{
    return t.column(column, Type::Long).references(target, onDelete).index({column});
}

// The same for a column that must always name a row (a detail's owner).
inline Table& owner(Table& t, const QString& column, const QString& target, OnDelete onDelete = OnDelete::Cascade)
{
    return t.column(column, Type::Long).notNull().references(target, onDelete).index({column});
}

// Amounts are never NULL: the screens' and rules' sums (price times
// quantity less discounts plus taxes) would turn NULL as a whole.
inline Table& columns(Table& t, std::initializer_list<const char*> names, Type type)
{
    for (const char* name : names) {
        t.column(QLatin1String(name), type);
        if (type == Type::Money)
            t.notNull().defaultValue(0);
    }
    return t;
}

// A new table with the system columns and its unique GUID: entities find a
// saved row again by it.
inline Table& entityTable(Schema& s, const QString& name)
{
    return s.addTable(name).systemColumns().unique({QStringLiteral("Sys_GUID")});
}

// The four cost columns of an order and its details.
inline Table& costColumns(Table& t)
{
    return columns(t, {"cDirecto", "cIndirecto", "cManoObra", "cMaquinaria"}, Type::Money);
}

} // namespace schema::tables
