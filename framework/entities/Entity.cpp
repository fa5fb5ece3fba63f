/*
 * Turns schema tables into the field tables that data objects run on, and lets entities and their
 * collections load, store and change by column name. describe() builds one field per usable
 * column, then one per collection, whose factory makes a Coleccion. A row loaded at level 3 or
 * above passes through rowLoaded() into loadCollectionsDeep(), which loads each empty collection
 * and repeats the walk in its members. Emptying a collection only marks its stored rows for
 * replacement; UpdateElements() later does that work inside a transaction.
 */
#include "framework/entities/Entity.h"

#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"
#include "framework/entities/Entities.h"

#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Schema.h"

#include <QMetaMethod>

namespace entities {

using datacore::DataObject;
using datacore::EntityTable;
using datacore::FieldSpec;
using schema::Type;

namespace {

QString classType(Type type)
{
    switch (type) {
    case Type::Key:
    case Type::Long:
        return QStringLiteral("Long");
    case Type::Int:
        return QStringLiteral("Integer");
    case Type::Double:
        return QStringLiteral("Double");
    case Type::Money:
        return QStringLiteral("Currency");
    case Type::Text:
    case Type::LongText:
        return QStringLiteral("String");
    case Type::DateTime:
        return QStringLiteral("Date");
    case Type::Boolean:
        return QStringLiteral("Boolean");
    case Type::Bytes:
        break;
    }
    return QStringLiteral("Variant");
}

// The start value is converted to the type the field works with: a Boolean default of true becomes
// the integer 1, a Money default becomes a Currency. An invalid QVariant means that the column
// offers no start value.
QVariant entityDefault(const schema::Column& c)
{
    if (c.defaultValue.isValid()) {
        switch (c.type) {
        case Type::Money:
            return QVariant::fromValue(Currency::fromVariant(c.defaultValue));
        case Type::Double:
            return c.defaultValue.toDouble();
        case Type::Boolean:
            return c.defaultValue.toBool() ? 1 : 0;
        default:
            return c.defaultValue;
        }
    }
    // A date no one gave stays empty, instead of taking the clock's time.
    if (c.type == Type::DateTime && c.nullable)
        return QVariant(QMetaType::fromType<QDateTime>());
    // Holds for nullable money columns too: without a default they start as a Currency, not as
    // NULL.
    if (c.type == Type::Money)
        return QVariant::fromValue(Currency());
    return {};
}

} // namespace

EntityTable describe(const QString& table, const QList<RefSpec>& refs, const QList<ChildSpec>& children,
                     const QStringList& finders)
{
    EntityTable t;
    t.className = table;
    t.tableName = table;
    t.finders = finders;
    t.recordsNoCommandError = true;
    const schema::Table* described = schema::Schema::suite().findTable(table);
    // The assertion stops debug builds only. In a release build an unknown table gives a
    // description with its names set but no fields.
    Q_ASSERT_X(described, "entities::describe", "table missing from the schema");
    if (!described)
        return t;
    for (const schema::Column& c : described->columns()) {
        if (c.name.startsWith(QLatin1String("Sys_"), Qt::CaseInsensitive) || c.type == Type::Bytes)
            continue;
        FieldSpec f;
        f.name = c.name;
        // Column names match without regard to case, and the first matching spec wins. A spec that
        // matches no column adds no field.
        const auto ref = std::find_if(refs.begin(), refs.end(),
                                      [&c](const RefSpec& r) { return r.column.compare(c.name, Qt::CaseInsensitive) == 0; });
        if (ref != refs.end()) {
            f.classType = QStringLiteral("Object");
            f.classId = ref->classId;
            f.create = ref->create;
            // A reference is required whenever its column is NOT NULL, even if the column has a
            // default; the plain fields below are not required once a default exists.
            f.required = !c.nullable;
        } else {
            f.classType = classType(c.type);
            f.size = c.type == Type::Text ? c.size : 0;
            f.defaultValue = entityDefault(c);
            f.required = !c.nullable && !c.defaultValue.isValid();
            // A key column that is not seen as an entity starts as "no
            // reference" (NULL), never as a key 0 that names no row.
            if (c.references && c.nullable && !c.defaultValue.isValid())
                f.defaultValue = vb::Null();
        }
        t.fields << f;
    }
    for (const ChildSpec& child : children) {
        // A collection named as a column would never be found by its name.
        Q_ASSERT_X(!described->findColumn(child.name), "entities::describe", "collection named as a column");
        FieldSpec f;
        f.name = child.name;
        f.classType = QStringLiteral("Collection");
        f.foreignKey = child.foreignKey;
        // The factory is copied because the lambda outlives this call, while child belongs to the
        // caller's list. Capturing child by reference would leave it dangling.
        const auto make = child.create;
        f.create = [make] { return new Coleccion(make); };
        t.fields << f;
    }
    return t;
}

// ---------------------------------------------------------------------------

Coleccion::Coleccion(MemberFactory createMember, QObject* parent)
    : DataCollection(createMember, parent), m_make(std::move(createMember))
{
}

// Zero and negative keys both mean a new row. Returns null, and adds nothing, when there is no
// factory or the factory gives no object.
DataObject* Coleccion::NewElement(qint64 key)
{
    if (!m_make)
        return nullptr;
    DataObject* member = m_make();
    if (!member)
        return nullptr;
    Add(member);
    member->setADOCnn(SearchParentCnn());
    if (key > 0)
        member->setKeyValue(key);
    else
        member->AddNew();
    return member;
}

// Takes members from the front of the list. With stored keys 0, 7 and 9, the first call deletes
// the keyless member and returns 7, the second returns 9, and the third makes a new element.
datacore::DataObject* Coleccion::NextElement(QList<datacore::DataObject*>& stored)
{
    while (!stored.isEmpty()) {
        DataObject* member = stored.takeFirst();
        if (member && member->keyValue() > 0) {
            Add(member);
            return member;
        }
        delete member;
    }
    return NewElement(0);
}

bool Coleccion::DeleteAll()
{
    ResetElements();
    ReplaceStoredOnUpdate();
    return true;
}

bool Coleccion::load()
{
    return load(QString(), QString());
}

// The owner's key is bound as a parameter, while the table, foreign key, filter and order are
// pasted into the text. For table DVenta with foreign key FK_Venta_Detalle and no arguments, the
// query is SELECT * FROM DVenta WHERE FK_Venta_Detalle = ? ORDER BY Sys_PK.
bool Coleccion::load(const QString& where, const QString& order)
{
    auto* o = qobject_cast<DataObject*>(Parent());
    db::Connection* cnn = SearchParentCnn();
    QString table;
    if (!o || !cnn || !memberTable(&table))
        return false;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, ForeignKey());
    // The parentheses keep an OR inside the filter from reaching past the owner's key and bringing
    // in other owners' rows.
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(where);
    sql += QStringLiteral(" ORDER BY ") + (order.trimmed().isEmpty() ? QStringLiteral("Sys_PK") : order);
    auto rs = cnn->OpenRecordset(sql, {o->keyValue()});
    if (!rs)
        return false;
    // The old elements are dropped only once the query has succeeded, so a false result leaves the
    // collection as it was.
    ResetElements();
    storedReplaced();
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        // Two parents are set before the row is read: SetParent is the data core's own link,
        // setParent is QObject's and ties the member's lifetime to the collection.
        DataObject* member = m_make();
        member->SetParent(this);
        member->setParent(this);
        if (member->LoadFromADORecorset(0, *rs, QString(), cnn))
            Add(member);
        else
            delete member;
    }
    return true;
}

bool Coleccion::UpdateElements()
{
    if (!replacesStored())
        return DataCollection::UpdateElements();
    // The removal of the dropped rows and the writes of the members stand or
    // fall together; the owner's save clears the replacement once it holds.
    db::Connection* cnn = SearchParentCnn();
    if (!cnn)
        return false;
    db::Transaction tx(*cnn);
    if (!tx.ok()) {
        lastErr = cnn->lastErrorNumber();
        lastErrDescrip = cnn->lastErrorText();
        return false;
    }
    // Returning here leaves tx uncommitted. The error fields are not touched, because the
    // connection's error is copied only when beginning or committing fails.
    if (!DataCollection::UpdateElements())
        return false;
    if (!tx.commit()) {
        lastErr = cnn->lastErrorNumber();
        lastErrDescrip = cnn->lastErrorText();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

Entity::Entity(const EntityTable& table, QObject* parent) : DataObject(table, parent)
{
    // References without a default object are made by name when read.
    static const bool registered = [] {
        // The static initialiser runs once, when the first entity is constructed. registerClasses
        // must not construct an Entity itself, since re-entering this initialisation is undefined
        // behaviour.
        registerClasses(core::ObjectFactory::instance());
        return true;
    }();
    Q_UNUSED(registered)
}

void Entity::rowLoaded()
{
    // The result is dropped because this hook returns nothing; a caller that must know whether
    // every query worked calls loadCollectionsDeep() itself.
    if (Loadstate() >= 3)
        loadCollectionsDeep();
}

Currency Entity::money(const QString& name)
{
    return db::Field(QString(), db::adVariant, FieldbyName(name)).asCurrency();
}

// NULL is compared first and equals only NULL: giving 0 to a NULL field is a change, giving NULL
// to it is not. After that the given value's type picks the comparison, so a held text "5" and a
// given integer 5 count as equal. Types without a case here, such as QDateTime, go straight to
// set().
void Entity::setIfChanged(const QString& name, const QVariant& v)
{
    const QVariant held = FieldbyName(name);
    const bool heldNull = !held.isValid() || vb::IsNull(held);
    const bool givenNull = !v.isValid() || v.isNull();
    if (heldNull || givenNull) {
        if (heldNull != givenNull)
            set(name, v);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        bool isNumber = false;
        // The flag matters because text such as "abc" converts to 0; without it, a given 0 would
        // look unchanged and be lost.
        const double number = held.toDouble(&isNumber);
        if (isNumber && number == v.toDouble())
            return;
        break;
    }
    case QMetaType::QString:
        if (held.toString() == v.toString())
            return;
        break;
    default:
        break;
    }
    set(name, v);
}

void Entity::setReferenceKeyIfChanged(const QString& name, qint64 key)
{
    if (referenceKey(name) != key)
        setReferenceKey(name, key);
}

void Entity::setMoneyIfChanged(const QString& name, Currency amount)
{
    if (!(money(name) == amount))
        setMoney(name, amount);
}

void Entity::setReferenceKey(const QString& name, qint64 key)
{
    // A reference whose object is not made yet takes the key as it is, as
    // long as nobody listens for the change (the event carries the object).
    datacore::Descriptor* f = descriptor(name);
    if (f && f->valueIsPendingDefault() && !f->IsEmpty()
        && !isSignalConnected(QMetaMethod::fromSignal(&DataObject::OnFieldChange))) {
        // The key is kept in the pending default, where referenceKey() finds it again. No setter
        // runs on this path, so the field and the entity are marked as changed by hand.
        f->pointDefaultAt(key);
        f->setIsModified(true);
        isDirty = true;
        return;
    }
    // From here the object itself is needed. An entity or a light reference takes the key; with
    // neither, the field stores the bare number.
    QObject* target = objectField(name);
    if (auto* entity = qobject_cast<DataObject*>(target))
        entity->setKeyValue(key);
    else if (auto* light = qobject_cast<M_Referencia*>(target))
        light->SetPrimaryKey(key);
    else {
        set(name, key);
        return;
    }
    // The field counts as changed, so that an update writes it.
    setObjectField(name, target);
}

// Reads the key from whichever form the field is in: a default not made yet, a made object, or a
// plain number. An unknown field or an object of another kind gives 0.
qint64 Entity::referenceKey(const QString& name)
{
    const datacore::Descriptor* f = descriptor(name);
    if (!f)
        return 0;
    if (f->valueIsObject()) {
        // A default object not made yet holds the key it was given.
        if (f->valueIsPendingDefault())
            return f->pendingDefaultKey();
        if (auto* entity = qobject_cast<DataObject*>(f->object()))
            return entity->keyValue();
        if (auto* light = qobject_cast<M_Referencia*>(f->object()))
            return light->Sys_PK();
        return 0;
    }
    return db::Field(QString(), db::adVariant, f->Value()).asLong();
}

// Follows collections only, not references, so the walk ends at members that have no collections
// or are not an Entity. A failure is remembered but does not stop the remaining collections from
// loading.
bool Entity::loadCollectionsDeep()
{
    bool ok = true;
    for (const FieldSpec& spec : entityTable().fields) {
        if (spec.classType != QLatin1String("Collection"))
            continue;
        auto* c = qobject_cast<datacore::DataCollection*>(objectField(spec.name));
        if (!c)
            continue;
        // A collection read on first use is already loaded; load it when
        // the row's own load left it empty.
        if (c->Count() == 0 && !c->load())
            ok = false;
        // The recursive call stands before "&& ok" on purpose: the other way round, one earlier
        // failure would skip the loading of all later members.
        for (DataObject* member : c->Elements())
            if (auto* e = qobject_cast<Entity*>(member))
                ok = e->loadCollectionsDeep() && ok;
    }
    return ok;
}

} // namespace entities
