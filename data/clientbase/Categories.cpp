/*
 * Describes the tables of the two category classes and builds their objects. Each class keeps one
 * table, made by categoryTable on first use, which its constructor hands to CategoryEntity. The
 * first category built also registers the library's classes, so that the parent in IPadre can be
 * made by name.
 */
#include "data/clientbase/Categories.h"

#include "data/clientbase/Clientbase.h"
#include "framework/core/ObjectFactory.h"

namespace clientbase {

CategoryEntity::CategoryEntity(const datacore::EntityTable& table, QObject* parent) : DescribedEntity(table, parent)
{
    // A load makes the parent category from its ClassID.
    static const bool registered = [] {
        // Nothing run from here may build a category: that would enter this static's
        // initialisation again while it is still going on.
        registerClasses(core::ObjectFactory::instance());
        return true;
    }();
    Q_UNUSED(registered);
}

datacore::EntityTable CategoryEntity::categoryTable(const char* name)
{
    const QString className = QLatin1String(name);
    datacore::EntityTable t;
    t.className = className;
    t.tableName = className;
    t.finders = {QStringLiteral("Descripcion")};
    t.recordsNoCommandError = true;
    // No default parent: the class's own ClassID makes one when a row names it.
    t.fields = {datacore::plainField(QStringLiteral("Descripcion"), QStringLiteral("String"), 50, true),
                datacore::referenceField(QStringLiteral("IPadre"), QStringLiteral("Clientbase.") + className, nullptr)};
    return t;
}

const datacore::EntityTable& CtPersona::table()
{
    static const datacore::EntityTable t = categoryTable("CtPersona");
    return t;
}

const datacore::EntityTable& CtOrganizacion::table()
{
    static const datacore::EntityTable t = categoryTable("CtOrganizacion");
    return t;
}

CtPersona::CtPersona(QObject* parent) : CategoryEntity(table(), parent) {}
CtOrganizacion::CtOrganizacion(QObject* parent) : CategoryEntity(table(), parent) {}

} // namespace clientbase
