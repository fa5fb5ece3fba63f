/*
 * Describes the tables behind three linked entities, a city pointing to its state and a state to
 * its country. Each class's table() builds its description once through the shared helpers, and
 * the constructors hand that same object to the base class, so all instances of a class share one
 * description.
 */
#include "framework/entities/Geography.h"

namespace clientbase {

using datacore::EntityTable;
using datacore::FieldSpec;

namespace {

FieldSpec text(const char* name, int size, bool required)
{
    return datacore::plainField(QLatin1String(name), QStringLiteral("String"), size, required);
}

// Takes a factory rather than an object, so describing a reference creates no entity by itself.
FieldSpec reference(const char* name, const char* classId, std::function<QObject*()> create)
{
    return datacore::referenceField(QLatin1String(name), QLatin1String(classId), std::move(create), true);
}

// One literal serves as both class and table name, so the two cannot differ for these entities.
EntityTable geography(const char* name, QList<FieldSpec> fields)
{
    EntityTable t;
    t.className = QLatin1String(name);
    t.tableName = QLatin1String(name);
    t.finders = {QStringLiteral("Codigo"), QStringLiteral("Nombre")};
    t.recordsNoCommandError = true;
    t.fields = std::move(fields);
    return t;
}

} // namespace

const EntityTable& Pais::table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const EntityTable t = geography("Pais", {text("Codigo", 8, true), text("CodigoTel", 5, false),
                                                    text("Nombre", 50, true)});
    return t;
}

const EntityTable& EdoProv::table()
{
    static const EntityTable t = geography(
        "EdoProv", {text("Codigo", 8, true), reference("IPais", "Clientbase.Pais", [] { return new Pais; }),
                    text("Nombre", 50, true)});
    return t;
}

const EntityTable& Ciudad::table()
{
    static const EntityTable t = geography(
        "Ciudad", {text("Codigo", 8, true), text("CodigoTel", 5, false),
                   reference("Estado", "Clientbase.EdoProv", [] { return new EdoProv; }), text("Nombre", 50, true)});
    return t;
}

// table() is static, so it can be called here before the base is constructed.
Pais::Pais(QObject* parent) : GeographyEntity(table(), parent) {}
EdoProv::EdoProv(QObject* parent) : GeographyEntity(table(), parent) {}
Ciudad::Ciudad(QObject* parent) : GeographyEntity(table(), parent) {}

} // namespace clientbase
