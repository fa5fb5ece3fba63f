/*
 * Describes the tables of countries, states and cities, each built once on first use from the
 * small helpers below and passed to DataObject by the constructors. The references form a chain: a
 * city names its state in Estado, and a state its country in IPais.
 */
#include "data/clientbase/Geography.h"

namespace clientbase {

using datacore::EntityTable;
using datacore::FieldSpec;

namespace {

FieldSpec text(const char* name, int size, bool required)
{
    FieldSpec f;
    f.name = QLatin1String(name);
    f.classType = QStringLiteral("String");
    f.size = size;
    // Among the text fields of these tables, only CodigoTel is passed as not required.
    f.required = required;
    return f;
}

FieldSpec reference(const char* name, const char* classId, std::function<QObject*()> create)
{
    FieldSpec f;
    f.name = QLatin1String(name);
    f.classType = QStringLiteral("Object");
    f.required = true;
    f.classId = QLatin1String(classId);
    // Stored, not called: building a table makes no Pais or EdoProv.
    f.create = std::move(create);
    return f;
}

// Class and table share one name. The finders expect a Codigo and a Nombre field, so each caller
// must include both in its list.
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

Pais::Pais(QObject* parent) : DataObject(table(), parent) {}
EdoProv::EdoProv(QObject* parent) : DataObject(table(), parent) {}
Ciudad::Ciudad(QObject* parent) : DataObject(table(), parent) {}

} // namespace clientbase
