#pragma once

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"
#include "framework/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace entities {

// A column that holds the key of another table's row, seen as the entity of
// that row.
struct RefSpec
{
    QString column;
    QString classId;                       // "Datakernel.Producto"
    std::function<QObject*()> create;
};

// A collection of the rows whose foreignKey column holds this row's key.
struct ChildSpec
{
    QString name;                          // "Detalle"
    QString foreignKey;                    // "FK_Venta_Detalle"
    std::function<datacore::DataObject*()> create;
};

// The entity table of a table of the suite's schema: one field per column
// (the system columns come from the data-object core), typed as the column
// and with its size and default, references where `refs` says, then the
// collections. A column that is NOT NULL without default is required. The
// entity and its table cannot drift apart: both come from one description.
datacore::EntityTable describe(const QString& table, const QList<RefSpec>& refs = {},
                               const QList<ChildSpec>& children = {}, const QStringList& finders = {});

// A collection that makes its own new elements.
class Coleccion : public datacore::DataCollection
{
    Q_OBJECT
public:
    explicit Coleccion(MemberFactory createMember, QObject* parent = nullptr);

    // A new element, prepared as a new row (key 0) or known by its key,
    // added to the collection and working on the owner's connection.
    Q_INVOKABLE datacore::DataObject* NewElement(qint64 key = 0);
    Q_INVOKABLE datacore::DataObject* add(qint64 key = 0) { return NewElement(key); }
    // For a list rebuilt from a screen after TakeElements: the next stored
    // member of `stored`, given back to the collection (members without a
    // key are dropped), or a new element once they are used up. The caller
    // deletes what is left in `stored`.
    datacore::DataObject* NextElement(QList<datacore::DataObject*>& stored);

    // Counted from 1, as Item: at<DVenta>(1) is the first element.
    template <typename T> T* at(int index) const { return qobject_cast<T*>(Item(index)); }

    // Empties the collection. The rows it held stay in the database until
    // the collection, or the entity that owns it, is stored: then they are
    // replaced by the elements it holds at that time, in the owner's
    // transaction, so that a store that fails keeps the old rows.
    Q_INVOKABLE bool DeleteAll() override;
    // Reads the owner's members that also meet `where`, sorted by `order`
    // (both SQL of the caller's own, never a person's input; empty: all
    // members, by key). False when there is no owner key, no connection or
    // the query fails.
    Q_INVOKABLE bool load(const QString& where, const QString& order);
    bool load() override;
    // Stores the elements; after a DeleteAll (or ReplaceStoredOnUpdate),
    // first removes the stored rows that are no longer among them. One
    // transaction level for all of it.
    Q_INVOKABLE bool UpdateElements() override;

private:
    MemberFactory m_make;
};

// A light reference: the key of a row and nothing else. Used where a table
// refers to its own kind (a credit note to its ticket), so that making an
// entity never makes another of its kind, and so on without end; the caller
// loads the row by this key when it needs it.
class M_Referencia : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 Sys_PK READ Sys_PK)
    Q_PROPERTY(QString tbName READ tbName)
public:
    explicit M_Referencia(QString table, QObject* parent = nullptr) : QObject(parent), m_table(std::move(table)) {}
    qint64 Sys_PK() const { return m_key; }
    QString tbName() const { return m_table; }
    Q_INVOKABLE void SetPrimaryKey(qint64 key) { m_key = key; }

private:
    QString m_table;
    qint64 m_key = 0;
};

// The base of the framework's entities: typed reads and writes by column
// name, references set by key, collections. Loading at level 3 brings the
// whole tree of collections (an order with its lines, their extras and the
// extras' extras), not only the first level.
class Entity : public datacore::DataObject
{
    Q_OBJECT
public:
    // Makes this reference point at a row by its key without loading it.
    Q_INVOKABLE void SetPrimaryKey(qint64 key) { setKeyValue(key); }

    QVariant value(const QString& name) { return FieldbyName(name); }
    void set(const QString& name, const QVariant& v) { setFieldbyName(name, v); }
    // As set, setReferenceKey and setMoney, but only when the value differs
    // from the one held (numbers by value, whatever type the engine read
    // them as): an element rebuilt from a screen with what it holds already
    // stays unchanged, and its store writes nothing.
    void setIfChanged(const QString& name, const QVariant& v);
    void setReferenceKeyIfChanged(const QString& name, qint64 key);
    void setMoneyIfChanged(const QString& name, Currency amount);
    QString text(const QString& name) { return textField(name); }
    qint64 number(const QString& name) { return longField(name); }
    double real(const QString& name) { return doubleField(name); }
    bool flag(const QString& name) { return boolField(name); }
    QDateTime date(const QString& name) { return dateField(name); }
    Currency money(const QString& name);
    void setMoney(const QString& name, Currency amount) { setFieldbyName(name, QVariant::fromValue(amount)); }

    datacore::DataObject* reference(const QString& name) { return qobject_cast<datacore::DataObject*>(objectField(name)); }
    template <typename T> T* ref(const QString& name) { return qobject_cast<T*>(objectField(name)); }
    // Points a reference at a row by key (0: none), without loading it.
    void setReferenceKey(const QString& name, qint64 key);
    // The key a reference holds (0: none), without loading anything.
    qint64 referenceKey(const QString& name);
    Coleccion* collection(const QString& name) { return qobject_cast<Coleccion*>(objectField(name)); }

    // Loads the collections of this row and of every member, all the way
    // down. False when a query fails.
    bool loadCollectionsDeep();

protected:
    Entity(const datacore::EntityTable& table, QObject* parent);
    void rowLoaded() override;
};

} // namespace entities
