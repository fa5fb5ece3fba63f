/*
 * Describes one field of a data object: its names, kind, default and current value, with objects
 * kept apart from plain values. A default object that comes from a FieldSpec is made only when it
 * is first needed. Until then, requests to point it at a row or reset its elements are noted, and
 * makeDefault replays them on the new object. A value set to that default waits along with it, so
 * reading either one yields the same object.
 */
#include "data/core/clsTypeInfo.h"

#include "data/core/DataCollection.h"
#include "data/core/DataObject.h"
#include "data/core/YBOSupport.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"

#include <QDate>
#include <QDateTime>

namespace datacore {

clsTypeInfo::clsTypeInfo(QObject* parent) : QObject(parent) {}

bool clsTypeInfo::holdsObject(const QVariant& value)
{
    // Tests the type and not the pointer, so a null QObject pointer still counts as an object
    // value.
    return value.isValid() && value.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

void clsTypeInfo::setClassType(const QString& type)
{
    static const struct
    {
        QLatin1StringView name;
        FieldKind kind;
    } kinds[] = {{QLatin1StringView("String"), FieldKind::String},     {QLatin1StringView("Long"), FieldKind::Long},
                 {QLatin1StringView("Integer"), FieldKind::Integer},   {QLatin1StringView("Double"), FieldKind::Double},
                 {QLatin1StringView("Currency"), FieldKind::Currency}, {QLatin1StringView("Date"), FieldKind::Date},
                 {QLatin1StringView("Boolean"), FieldKind::Boolean},   {QLatin1StringView("Object"), FieldKind::Object},
                 {QLatin1StringView("Collection"), FieldKind::Collection}};
    // The spelling given is kept, while the kind is matched without regard to case: "boolean"
    // stays "boolean" but gets the Boolean kind. A name not in the list gets Other.
    m_classType = type;
    m_kind = FieldKind::Other;
    for (const auto& k : kinds)
        if (type.compare(k.name, Qt::CaseInsensitive) == 0) {
            m_kind = k.kind;
            break;
        }
}

void clsTypeInfo::setClassField(const QString& name)
{
    m_classField = name;
    namesChanged();
}

void clsTypeInfo::setTableField(const QString& name)
{
    m_tableField = name;
    namesChanged();
}

void clsTypeInfo::namesChanged()
{
    // The owner must hear of a renamed field; a descriptor without an owner has nobody to tell.
    if (m_owner)
        m_owner->fieldNamesChanged();
}

QVariant clsTypeInfo::DefaultVal() const
{
    // Although const, this read creates the object if it is still pending.
    if (m_defaultIsObject)
        return QVariant::fromValue<QObject*>(defaultObject());
    return m_default;
}

QObject* clsTypeInfo::defaultObject() const
{
    return m_defaultPending ? makeDefault() : m_defaultObject.data();
}

void clsTypeInfo::setDefaultMaker(const FieldSpec* spec, DataObject* owner)
{
    // A value waiting for the old default gets its object now, because the spec that makes it is
    // about to be replaced.
    if (m_valuePendingDefault)
        makeDefault();
    m_defaultIsObject = true;
    m_defaultObject = nullptr;
    m_default = QVariant();
    m_spec = spec;
    m_specOwner = owner;
    // The spec and owner are only kept as pointers, so both must live until the object is made. A
    // spec without a create function leaves a null default object.
    m_defaultPending = spec && spec->create;
    m_pendingPointed = false;
    m_pendingReset = false;
    m_pendingKey = 0;
}

namespace {

// Points a reference's object at a row: an entity through pointAt, a light
// reference through its key; anything else is left alone.
void pointObjectAt(QObject* target, qint64 key)
{
    if (auto* entity = qobject_cast<DataObject*>(target))
        entity->pointAt(key);
    else if (support::IsLightReference(target))
        support::PointLightReference(target, key);
}

} // namespace

QObject* clsTypeInfo::makeDefault() const
{
    // Cleared first, so that a read of the default while the child is being set up returns that
    // child and does not make a second one.
    m_defaultPending = false;
    QObject* child = m_spec->create();
    m_defaultObject = child;
    if (child) {
        child->setParent(const_cast<clsTypeInfo*>(this)); // goes with the descriptor
        if (auto* entity = qobject_cast<DataObject*>(child))
            entity->SetParent(m_specOwner);
        else if (auto* collection = qobject_cast<DataCollection*>(child)) {
            collection->setForeignKey(m_spec->foreignKey);
            collection->SetParent(m_specOwner);
        } else if (support::IsLightReference(child)) {
            child->setProperty("Parent", QVariant::fromValue<QObject*>(m_specOwner));
        }
        // What the object would have been told had it been made at once.
        if (m_pendingPointed)
            pointObjectAt(child, m_pendingKey);
        if (m_pendingReset)
            if (auto* collection = qobject_cast<DataCollection*>(child))
                collection->ResetElements();
    }
    // Hands the new object to the value that was waiting for it, so value and default share one
    // instance.
    if (m_valuePendingDefault) {
        m_valuePendingDefault = false;
        m_object = child;
    }
    return child;
}

void clsTypeInfo::setObjectToDefault()
{
    // Nothing is created here: the value only records that it will be the default, and already
    // counts as an object and as not empty.
    if (m_defaultPending) {
        m_valueIsObject = true;
        m_valuePendingDefault = true;
        m_object = nullptr;
        m_value = QVariant();
        m_isEmpty = false;
        return;
    }
    setObject(m_defaultIsObject ? m_defaultObject.data() : nullptr);
}

void clsTypeInfo::pointDefaultAt(qint64 key)
{
    // Only the last key is kept: pointing at 5 and then at 7 before the object exists replays just
    // 7.
    if (m_defaultPending) {
        m_pendingPointed = true;
        m_pendingKey = key;
        return;
    }
    pointObjectAt(m_defaultIsObject ? m_defaultObject.data() : nullptr, key);
}

void clsTypeInfo::resetDefaultElements()
{
    if (m_defaultPending) {
        m_pendingReset = true;
        return;
    }
    if (auto* collection = qobject_cast<DataCollection*>(m_defaultIsObject ? m_defaultObject.data() : nullptr))
        collection->ResetElements();
}

// Forgets the default without deleting it. A value still waiting for it becomes a null object,
// while a value that already holds the object keeps it.
void clsTypeInfo::dropDefaultObject()
{
    if (m_valuePendingDefault) {
        m_valuePendingDefault = false;
        m_object = nullptr;
    }
    m_defaultPending = false;
    m_spec = nullptr;
    m_defaultIsObject = false;
    m_defaultObject = nullptr;
    m_default = QVariant();
}

// Switching this on also cuts the value and default already held; switching it off does not bring
// their times back.
void clsTypeInfo::setDayOnly(bool dayOnly)
{
    m_dayOnly = dayOnly;
    if (!dayOnly)
        return;
    if (!m_valueIsObject)
        m_value = startOfDay(m_value);
    if (!m_defaultIsObject)
        m_default = startOfDay(m_default);
}

// Cuts a date to midnight: 2026-12-28 23:59:30 becomes 2026-12-28 00:00:00. Text is first read as
// a date, and text that isn't one comes back unchanged, as do numbers and other types.
QVariant startOfDay(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (type != QMetaType::QDateTime && type != QMetaType::QString)
        return value;
    const QDateTime t = db::Field(QString(), db::adVariant, value).asDateTime();
    return t.isValid() ? QVariant(t.date().startOfDay()) : value;
}

void clsTypeInfo::setDefaultVal(const QVariant& value)
{
    // A value that is the default object keeps that object, as it did when
    // the object was made at once.
    if (m_valuePendingDefault)
        makeDefault();
    // From here on the spec is out of use, so a pending object that no value waited for is never
    // made.
    m_defaultPending = false;
    m_spec = nullptr;
    if (holdsObject(value)) {
        m_defaultIsObject = true;
        m_defaultObject = qvariant_cast<QObject*>(value);
        m_default = QVariant();
    } else {
        m_defaultIsObject = false;
        m_defaultObject = nullptr;
        m_default = m_dayOnly ? startOfDay(value) : value;
    }
}

QVariant clsTypeInfo::Value() const
{
    if (m_valueIsObject)
        return QVariant::fromValue<QObject*>(object());
    return m_value;
}

QObject* clsTypeInfo::object() const
{
    // Going through the default makes the object on first read, and that also ends the waiting.
    if (m_valuePendingDefault)
        return defaultObject();
    return m_object.data();
}

void clsTypeInfo::setValue(const QVariant& value)
{
    if (holdsObject(value)) {
        setObject(qvariant_cast<QObject*>(value));
        return;
    }
    // A plain value must clear the object state as well, or Value would go on returning the former
    // object.
    m_valueIsObject = false;
    m_valuePendingDefault = false;
    m_object = nullptr;
    m_value = m_dayOnly ? startOfDay(value) : value;
    m_isEmpty = false;
}

void clsTypeInfo::setObject(QObject* object)
{
    m_valueIsObject = true;
    m_valuePendingDefault = false;
    m_object = object;
    m_value = QVariant();
    m_isEmpty = false;
}

QString clsTypeInfo::toString() const
{
    if (m_valueIsObject)
        return {};
    return valueText(m_value);
}

// Null and empty both give an empty text, so the result can't tell them apart from an empty
// string.
QString valueText(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        // Currency gets its type id at run time, so it can't be a case label and is tested here.
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toString();
        return value.toString();
    }
}

} // namespace datacore
