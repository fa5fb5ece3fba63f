/*
 * Keeps one field's value and default, and puts off creating a reference or collection default
 * until somebody reads it. Until then the descriptor records the key it was pointed at and any
 * reset of its elements; makeDefault builds the object, wires its parent and replays those
 * records. Plain values pass through storePlain and objects through setObject, so the flags
 * telling the two apart change together. A value standing for the unmade default is marked by
 * m_valuePendingDefault, which is set only while m_defaultPending is, so code that replaces the
 * default must settle that mark first. The QObject view forwards to the descriptor and owns the
 * objects made for it.
 */
#include "framework/datacore/clsTypeInfo.h"

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"
#include "framework/datacore/YBOSupport.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"

#include <QDate>
#include <QDateTime>

namespace datacore {

clsTypeInfo::clsTypeInfo(QObject* parent) : QObject(parent), m_own(std::make_unique<Descriptor>()), d(m_own.get())
{
    // Registers itself as the view, so view() returns this object instead of making a second one.
    d->m_view = this;
}

// m_own stays empty here, so deleting this view leaves the entity's descriptor alone.
clsTypeInfo::clsTypeInfo(Descriptor* kept, QObject* parent) : QObject(parent), d(kept) {}

// A view never touches the descriptor it stood for once it goes: an entity
// may have released its descriptors first.
clsTypeInfo::~clsTypeInfo() = default;

clsTypeInfo* Descriptor::view() const
{
    // The parent is read only at this moment: a later setViewParent does not move a view that
    // exists.
    if (!m_view)
        m_view = new clsTypeInfo(const_cast<Descriptor*>(this), m_viewParent);
    return m_view;
}

namespace {

// The type codes' texts, made once.
const QString& typeCodeText(int code)
{
    // Codes 0 to 255 share their text, so setting a type on many descriptors allocates no new
    // strings. Any other code goes through one string per thread, which the next such call
    // overwrites; a caller must copy the result at once, as setTableTypeCode does.
    static const QList<QString> texts = [] {
        QList<QString> t;
        for (int i = 0; i < 256; ++i)
            t << QString::number(i);
        return t;
    }();
    static thread_local QString other;
    if (code >= 0 && code < texts.size())
        return texts.at(code);
    other = QString::number(code);
    return other;
}

} // namespace

void Descriptor::setTableTypeCode(int code)
{
    m_tableType = typeCodeText(code);
}

bool clsTypeInfo::holdsObject(const QVariant& value)
{
    // Goes by the variant's type and not its pointer, so a null QObject pointer still counts as an
    // object and is stored as "nothing" rather than as a plain value.
    return value.isValid() && value.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

FieldKind kindOf(const QString& classType)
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
    for (const auto& k : kinds)
        if (classType.compare(k.name, Qt::CaseInsensitive) == 0)
            return k.kind;
    return FieldKind::Other;
}

void Descriptor::setClassType(const QString& type)
{
    setClassType(type, kindOf(type));
}

void Descriptor::setClassField(const QString& name)
{
    m_classField = name;
    namesChanged();
}

void Descriptor::setTableField(const QString& name)
{
    m_tableField = name;
    namesChanged();
}

void Descriptor::namesChanged()
{
    if (m_owner)
        m_owner->fieldNamesChanged();
}

QVariant Descriptor::DefaultVal() const
{
    if (m_defaultIsObject)
        return QVariant::fromValue<QObject*>(defaultObject());
    return m_default;
}

QObject* Descriptor::defaultObject() const
{
    return m_defaultPending ? makeDefault() : m_defaultObject.data();
}

void Descriptor::setDefaultMaker(const FieldSpec* spec, DataObject* owner)
{
    // A value that stands for the old default must get its object now, while the old spec is still
    // in place; otherwise it would silently turn into the new default.
    if (m_valuePendingDefault)
        makeDefault();
    m_defaultIsObject = true;
    m_defaultObject = nullptr;
    m_default = QVariant();
    m_spec = spec;
    m_specOwner = owner;
    // Without a spec or a create function nothing is pending, and the default is an object slot
    // that reads as nothing.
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

// Call only while m_defaultPending is set, since that guarantees m_spec and its create function.
// If create returns null, the default stays nothing and is not tried again.
QObject* Descriptor::makeDefault() const
{
    // Cleared before the set-up below, so a call back into defaultObject() from SetParent or
    // pointAt gets this object instead of making another.
    m_defaultPending = false;
    QObject* child = m_spec->create();
    m_defaultObject = child;
    if (child) {
        child->setParent(view()); // goes with the descriptor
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
    // The value was waiting for the same object, so it takes it over here and both guarded
    // pointers name one child.
    if (m_valuePendingDefault) {
        m_valuePendingDefault = false;
        m_object = child;
    }
    return child;
}

void Descriptor::setObjectToDefault()
{
    // Marks the value without making the object, so resetting a field costs nothing until the
    // value is read.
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

void Descriptor::setValueToDefault()
{
    if (m_defaultIsObject) {
        setObjectToDefault();
        return;
    }
    // The default was cut to its day when it was stored.
    QVariant value = m_default;
    storePlain(std::move(value));
}

void Descriptor::pointDefaultAt(qint64 key)
{
    // Only the last key is kept: pointing at 5 and then at 7 before the object exists leads to a
    // single pointing at 7.
    if (m_defaultPending) {
        m_pendingPointed = true;
        m_pendingKey = key;
        return;
    }
    pointObjectAt(m_defaultIsObject ? m_defaultObject.data() : nullptr, key);
}

void Descriptor::resetDefaultElements()
{
    if (m_defaultPending) {
        m_pendingReset = true;
        return;
    }
    if (auto* collection = qobject_cast<DataCollection*>(m_defaultIsObject ? m_defaultObject.data() : nullptr))
        collection->ResetElements();
}

void Descriptor::dropDefaultObject()
{
    // The waiting value becomes nothing but remains an object slot, so Value() gives a null
    // QObject pointer. A value already holding a made object keeps it.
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

// Switching this on also cuts the value and default already stored; switching it off does not
// bring their times back.
void Descriptor::setDayOnly(bool dayOnly)
{
    m_dayOnly = dayOnly;
    if (!dayOnly)
        return;
    if (!m_valueIsObject)
        m_value = startOfDay(m_value);
    if (!m_defaultIsObject)
        m_default = startOfDay(m_default);
}

QVariant startOfDay(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (type != QMetaType::QDateTime && type != QMetaType::QString)
        return value;
    // Date-times and texts are both read through the field conversion; 2024-03-05 14:30 becomes
    // the start of 2024-03-05. A text that gives no valid date is returned unchanged.
    const QDateTime t = db::Field(QString(), db::adVariant, value).asDateTime();
    return t.isValid() ? QVariant(t.date().startOfDay()) : value;
}

void Descriptor::setDefaultVal(const QVariant& value)
{
    // A value that is the default object keeps that object, as it did when
    // the object was made at once.
    if (m_valuePendingDefault)
        makeDefault();
    m_defaultPending = false;
    m_spec = nullptr;
    if (clsTypeInfo::holdsObject(value)) {
        m_defaultIsObject = true;
        // Ownership stays with whoever supplied the object: it is not reparented, and if it is
        // deleted the default reads as nothing.
        m_defaultObject = qvariant_cast<QObject*>(value);
        m_default = QVariant();
    } else {
        m_defaultIsObject = false;
        m_defaultObject = nullptr;
        m_default = m_dayOnly ? startOfDay(value) : value;
    }
}

QVariant Descriptor::Value() const
{
    if (m_valueIsObject)
        return QVariant::fromValue<QObject*>(object());
    return m_value;
}

// Reading a pending value makes the default object; check valueIsPendingDefault() first where that
// is unwanted.
QObject* Descriptor::object() const
{
    if (m_valuePendingDefault)
        return defaultObject();
    return m_object.data();
}

void Descriptor::setValue(const QVariant& value)
{
    if (clsTypeInfo::holdsObject(value)) {
        setObject(qvariant_cast<QObject*>(value));
        return;
    }
    storePlain(m_dayOnly ? startOfDay(value) : QVariant(value));
}

void Descriptor::setValue(QVariant&& value)
{
    if (clsTypeInfo::holdsObject(value)) {
        setObject(qvariant_cast<QObject*>(value));
        return;
    }
    storePlain(m_dayOnly ? startOfDay(value) : std::move(value));
}

// Expects a value that is no object and is already cut to its day where needed. Even Null or an
// invalid variant makes IsEmpty read False, and IsModified is left to the caller.
void Descriptor::storePlain(QVariant&& value)
{
    m_valueIsObject = false;
    m_valuePendingDefault = false;
    if (!m_object.isNull())
        m_object = nullptr;
    m_value = std::move(value);
    m_isEmpty = false;
}

void Descriptor::setObject(QObject* object)
{
    m_valueIsObject = true;
    m_valuePendingDefault = false;
    m_object = object;
    m_value = QVariant();
    m_isEmpty = false;
}

QString Descriptor::toString() const
{
    // Returns before touching object(), so asking for the text never creates a pending default.
    if (m_valueIsObject)
        return {};
    return valueText(m_value);
}

QString valueText(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // QVariant's own text would be lower case.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3"; from 1e15
        // upwards the text turns to exponent form, "1e+15".
        return QString::number(value.toDouble(), 'g', 15);
    default:
        // Currency is a custom type whose id is assigned at run time, so it cannot be a case label
        // above.
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toString();
        return value.toString();
    }
}

} // namespace datacore
