/*
 * Describes tables to the DataObject base class so that tests can load and save real rows through
 * it. Each entity builds one static EntityTable on the first call of its table(), and its
 * constructor hands that same description to the base. Accessors and loaders then ask the base for
 * a field by name, so the names they use must match the field list. Reference and collection
 * fields also carry factories that create the objects behind them. The key, GUID and time stamp
 * are not listed because they come with the base.
 */
#pragma once

// Small entities over the geography tables, written with the core alone, for
// the core's own tests: a country, a city row whose state is a plain key, and
// a state that holds its cities as a collection.

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"

namespace coretest {

using datacore::EntityTable;
using datacore::FieldSpec;

// The names pass through QLatin1String, so keep them to ASCII. A size of 0 means that the
// description gives none.
inline FieldSpec field(const char* name, const char* type, int size = 0, bool required = false)
{
    return datacore::plainField(QLatin1String(name), QLatin1String(type), size, required);
}

// A new entity on `cnn` with a code and a name.
inline void fillNew(datacore::DataObject& e, db::Connection* cnn, const QString& codigo, const QString& nombre)
{
    // Nothing reaches the database here: the entity is put in its new state and filled, and the
    // caller still has to save it.
    e.setADOCnn(cnn);
    e.AddNew();
    e.setFieldbyName(QStringLiteral("Codigo"), codigo);
    e.setFieldbyName(QStringLiteral("Nombre"), nombre);
}

// The plainest entity, with no references or collections. Codigo and Nombre are required,
// CodigoTel may stay empty.
class Country : public datacore::DataObject
{
    Q_OBJECT
public:
    // A function-local static is built once, even with several threads, and lives until the
    // program ends, so a reference to it outlasts the entities that use it.
    static const EntityTable& table()
    {
        static const EntityTable t{QStringLiteral("Country"), QStringLiteral("Pais"),
                                   {QStringLiteral("Codigo"), QStringLiteral("Nombre")}, false,
                                   {field("Codigo", "String", 8, true), field("CodigoTel", "String", 5),
                                    field("Nombre", "String", 50, true)}};
        return t;
    }
    // table() can be called here, before the base is constructed, only because it is static.
    explicit Country(QObject* parent = nullptr) : DataObject(table(), parent) {}
    QString Nombre() { return textField(QStringLiteral("Nombre")); }
    // Finds the row by its code instead of its key. The connection and the level go to the base as
    // they are, a null connection included.
    bool LoadFromADOCByCodigo(const QString& v, db::Connection* cnn = nullptr, int level = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), v, cnn, level);
    }
    void ResetAction() { resetAction(); }
};

// Estado is a required number and not a reference field, so a city does not bring its state object
// with it. The collections below use this column to link cities to their state.
class CityRow : public datacore::DataObject
{
    Q_OBJECT
public:
    static const EntityTable& table()
    {
        static const EntityTable t{QStringLiteral("CityRow"), QStringLiteral("Ciudad"), {}, false,
                                   {field("Codigo", "String", 8, true), field("Estado", "Long", 0, true),
                                    field("Nombre", "String", 50, true)}};
        return t;
    }
    explicit CityRow(QObject* parent = nullptr) : DataObject(table(), parent) {}
};

class StateWithCities : public datacore::DataObject
{
    Q_OBJECT
public:
    static const EntityTable& table()
    {
        // The lambda runs once, on the first call, and lets the longer field descriptions have
        // names before they go into the list.
        static const EntityTable t = [] {
            const FieldSpec country = datacore::referenceField(QStringLiteral("IPais"), QStringLiteral("CoreTest.Country"),
                                                               [] { return new Country; });
            // Two factories are nested here: the outer one makes the collection, and the inner one
            // makes a CityRow for it. Estado is the column of the city row that holds the key of
            // the owning state.
            const FieldSpec cities = datacore::collectionField(
                QStringLiteral("Ciudades"), QStringLiteral("Estado"),
                [] { return new datacore::DataCollection([] { return new CityRow; }); });
            return EntityTable{QStringLiteral("StateWithCities"), QStringLiteral("EdoProv"),
                               {QStringLiteral("Codigo")}, false,
                               {cities, field("Codigo", "String", 8, true), country,
                                field("Nombre", "String", 50, true)}};
        }();
        return t;
    }
    explicit StateWithCities(QObject* parent = nullptr) : DataObject(table(), parent) {}
    // The type asked for must be the one the field's factory makes, here and in IPais().
    datacore::DataCollection* Ciudades() { return entityField<datacore::DataCollection>(QStringLiteral("Ciudades")); }
    Country* IPais() { return entityField<Country>(QStringLiteral("IPais")); }
    bool LoadFromADOCByCodigo(const QString& v, db::Connection* cnn = nullptr, int level = 1)
    {
        return loadByKeyColumn(QStringLiteral("Codigo"), v, cnn, level);
    }
};

// A light reference: only the key of the row it stands for.
class M_Country : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tbName MEMBER tbName)
public:
    // Invokable, so that code which knows only a QObject can call it by name. Keys are appended,
    // not replaced, so a test can see how often a key was set and in what order.
    Q_INVOKABLE void SetPrimaryKey(qint64 key) { keys.append(key); }
    QString tbName = QStringLiteral("Pais");
    QList<qint64> keys;
};

// A row that refers to another of its kind, and to a country through a light
// reference.
class Linked : public datacore::DataObject
{
    Q_OBJECT
public:
    static const EntityTable& table()
    {
        // Otro points to this same class and gets an empty factory, so the description itself
        // offers no way to make that object. IPais does have a factory, which makes the light
        // M_Country.
        static const EntityTable t{QStringLiteral("Linked"), QStringLiteral("EdoProv"), {}, false,
                                   {field("Codigo", "String", 8), datacore::referenceField(QStringLiteral("IPais"),
                                        QStringLiteral("CoreTest.M_Country"), [] { return new M_Country; }),
                                    datacore::referenceField(QStringLiteral("Otro"), QStringLiteral("CoreTest.Linked"), {})}};
        return t;
    }
    explicit Linked(QObject* parent = nullptr) : DataObject(table(), parent) {}
};

// Classes that leave Codigo optional over tables whose Codigo is NOT NULL: a
// row without one passes the command generator and the database refuses it.
class LooseCountry : public datacore::DataObject
{
    Q_OBJECT
public:
    static const EntityTable& table()
    {
        // The same table as Country, but only Nombre is required. CodigoTel is not declared here,
        // though the table has it.
        static const EntityTable t{QStringLiteral("LooseCountry"), QStringLiteral("Pais"), {}, false,
                                   {field("Codigo", "String", 8), field("Nombre", "String", 50, true)}};
        return t;
    }
    explicit LooseCountry(QObject* parent = nullptr) : DataObject(table(), parent) {}
};

// Both Codigo and Estado are optional here, unlike in CityRow, so a city without a code gets as
// far as the database.
class LooseCity : public datacore::DataObject
{
    Q_OBJECT
public:
    static const EntityTable& table()
    {
        static const EntityTable t{QStringLiteral("LooseCity"), QStringLiteral("Ciudad"), {}, false,
                                   {field("Codigo", "String", 8), field("Estado", "Long"),
                                    field("Nombre", "String", 50, true)}};
        return t;
    }
    explicit LooseCity(QObject* parent = nullptr) : DataObject(table(), parent) {}
};

// The state keeps its own required fields. When one of its cities has no code, the refusal
// therefore comes from the database and concerns the city's row, not the state's.
class StateWithLooseCities : public datacore::DataObject
{
    Q_OBJECT
public:
    static const EntityTable& table()
    {
        static const EntityTable t{QStringLiteral("StateWithLooseCities"), QStringLiteral("EdoProv"), {}, false,
                                   {field("Codigo", "String", 8, true), field("Nombre", "String", 50, true),
                                    datacore::collectionField(QStringLiteral("Ciudades"), QStringLiteral("Estado"), [] {
                                        // Differs from StateWithCities in the row class: the same
                                        // table and link column, but rows with the looser rules.
                                        return new datacore::DataCollection([] { return new LooseCity; });
                                    })}};
        return t;
    }
    explicit StateWithLooseCities(QObject* parent = nullptr) : DataObject(table(), parent) {}
    datacore::DataCollection* Ciudades() { return entityField<datacore::DataCollection>(QStringLiteral("Ciudades")); }
};

} // namespace coretest
