#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

namespace datacore {

class DataObject;
struct FieldSpec;

// The class types the data-object core tells apart, whatever their letter case.
enum class FieldKind : quint8 { Other, String, Long, Integer, Double, Currency, Date, Boolean, Object, Collection };

// The kind of a class type text ("string" is String).
FieldKind kindOf(const QString& classType);

class clsTypeInfo;

// One field of a data object: its names (property and column), types, size,
// flags and current value. A value is either a plain QVariant or an object (a
// referenced entity or a collection), kept by a guarded pointer so a deleted
// object reads as nothing instead of dangling.
//
// Storing a value makes IsEmpty read False; IsEmpty itself is only stored.
//
// An entity keeps the descriptors of its declared fields side by side in
// one block and works on them directly; the QObject a caller reaches them by
// (clsTypeInfo, its view) is made only when somebody asks for it. A
// descriptor made on its own (by name, or as a column a row brought along)
// lives inside its view.
class Descriptor
{
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const QString& ClassField() const { return m_classField; }
    void setClassField(const QString& name);
    const QString& TableField() const { return m_tableField; }
    void setTableField(const QString& name);
    const QString& TableType() const { return m_tableType; }
    void setTableType(const QString& type) { m_tableType = type; }
    // The type code of a column as TableType gives it ("202").
    void setTableTypeCode(int code);
    const QString& ClassType() const { return m_classType; }
    void setClassType(const QString& type);
    // The kind the set-up worked out for this class type.
    void setClassType(const QString& type, FieldKind kind)
    {
        m_classType = type;
        m_kind = kind;
    }
    // ClassType as one of the kinds above (Other for any other text).
    FieldKind kind() const { return m_kind; }
    int Size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    // A "Date" kept as a day: every value and default it is given is cut to
    // the start of its day (texts and values that are no date stay as given).
    bool dayOnly() const { return m_dayOnly; }
    void setDayOnly(bool dayOnly);

    // The default: a plain value, or an object (see defaultObject()).
    QVariant DefaultVal() const;
    void setDefaultVal(const QVariant& value);
    // The default object of a reference or collection field. An entity's
    // descriptor makes it on first use (see setDefaultMaker): asking for it
    // here, through DefaultVal, Value or object makes it.
    QObject* defaultObject() const;
    bool defaultIsObject() const { return m_defaultIsObject; }

    // The default object is made by the field's `create` when first asked
    // for; it belongs to this descriptor and has `owner` as its Parent (a
    // collection also gets the field's foreign key). Until then the
    // descriptor remembers what was done to it: the row it was pointed at
    // and whether its element list was reset, and hands that over when it
    // is made.
    void setDefaultMaker(const FieldSpec* spec, DataObject* owner);
    // True while the default object has not been made.
    bool defaultPending() const { return m_defaultPending; }
    // The default object if it was made; nothing is made here.
    QObject* madeDefaultObject() const { return m_defaultPending ? nullptr : m_defaultObject.data(); }
    // True while the value is the default object and that is not made yet.
    bool valueIsPendingDefault() const { return m_valueIsObject && m_valuePendingDefault; }
    // The key the default object stands for while it is not made (0: none).
    qint64 pendingDefaultKey() const { return m_pendingKey; }
    // The value becomes the default object (made or not); IsEmpty reads False.
    void setObjectToDefault();
    // The value becomes the default, plain or object; IsEmpty reads False.
    void setValueToDefault();
    // Points the default object at a row: a made entity through pointAt, a
    // light reference through its key; one not made yet remembers the key.
    void pointDefaultAt(qint64 key);
    // Gives a collection default a new, empty element list (remembered while
    // it is not made).
    void resetDefaultElements();
    // Forgets the default object without making it (a made one stays where it is).
    void dropDefaultObject();

    bool Loaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    bool IsRequired() const { return m_required; }
    void setIsRequired(bool required) { m_required = required; }
    bool IsEmpty() const { return m_isEmpty; }
    void setIsEmpty(bool empty) { m_isEmpty = empty; }
    bool IsModified() const { return m_modified; }
    void setIsModified(bool modified) { m_modified = modified; }

    // The value; an object comes back as a QObject* variant (nullptr for
    // "nothing" when the value is an object slot).
    QVariant Value() const;
    // The plain value as stored (Empty while the value is an object).
    const QVariant& plainValue() const { return m_value; }
    // A variant holding a QObject pointer stores an object; anything else a
    // plain value. Either way IsEmpty reads False afterwards.
    void setValue(const QVariant& value);
    void setValue(QVariant&& value);
    void setObject(QObject* object);
    QObject* object() const;
    bool valueIsObject() const { return m_valueIsObject; }

    const QString& ClassID() const { return m_classId; }
    void setClassID(const QString& id) { m_classId = id; }
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The descriptor's value as text (the default member's text form).
    QString toString() const;

    // The entity whose name index must hear of a changed ClassField or
    // TableField (set when the descriptor joins an entity's list).
    void setOwner(DataObject* owner) { m_owner = owner; }

    // The QObject that stands for this descriptor, made on first use; the
    // objects the descriptor makes belong to it.
    clsTypeInfo* view() const;
    // The view if it was made.
    clsTypeInfo* madeView() const { return m_view; }
    // The parent of the view made on first use (the entity that keeps the descriptor).
    void setViewParent(QObject* parent) { m_viewParent = parent; }

private:
    friend class clsTypeInfo;
    void namesChanged();
    QObject* makeDefault() const;
    void storePlain(QVariant&& value);

    QString m_classField;
    QString m_tableField;
    QString m_tableType;
    QString m_classType;
    FieldKind m_kind = FieldKind::Other;
    bool m_dayOnly = false;
    bool m_defaultIsObject = false;
    // The default object not made yet: its maker, the entity it is made for
    // and what it has been told meanwhile.
    mutable bool m_defaultPending = false;
    mutable bool m_valuePendingDefault = false;
    bool m_pendingPointed = false;
    bool m_pendingReset = false;
    bool m_loaded = false;
    bool m_required = false;
    bool m_isEmpty = false;
    bool m_modified = false;
    bool m_valueIsObject = false;
    int m_size = 0;
    QVariant m_default;
    mutable QPointer<QObject> m_defaultObject;
    qint64 m_pendingKey = 0;
    const FieldSpec* m_spec = nullptr;
    DataObject* m_specOwner = nullptr;
    QVariant m_value;
    mutable QPointer<QObject> m_object;
    QString m_classId;
    QString m_tag;
    DataObject* m_owner = nullptr;
    // The view, and what it is a child of when it is made.
    mutable clsTypeInfo* m_view = nullptr;
    QObject* m_viewParent = nullptr;
};

// A field descriptor as an object, reachable by name (created by ProgID
// "Sqlmeta.clsTypeInfo"): one made on its own holds its own descriptor; an
// entity's is the view of a descriptor the entity keeps. Size, DefaultVal
// and Loaded are also reachable by name as FieldLength, DefaultValue and
// LoadedFromTable.
class clsTypeInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ClassField READ ClassField WRITE setClassField)
    Q_PROPERTY(QString TableField READ TableField WRITE setTableField)
    Q_PROPERTY(QString TableType READ TableType WRITE setTableType)
    Q_PROPERTY(QString ClassType READ ClassType WRITE setClassType)
    Q_PROPERTY(int Size READ Size WRITE setSize)
    Q_PROPERTY(int FieldLength READ Size WRITE setSize)
    Q_PROPERTY(QVariant DefaultVal READ DefaultVal WRITE setDefaultVal)
    Q_PROPERTY(QVariant DefaultValue READ DefaultVal WRITE setDefaultVal)
    Q_PROPERTY(bool Loaded READ Loaded WRITE setLoaded)
    Q_PROPERTY(bool LoadedFromTable READ Loaded WRITE setLoaded)
    Q_PROPERTY(bool IsRequired READ IsRequired WRITE setIsRequired)
    Q_PROPERTY(bool IsEmpty READ IsEmpty WRITE setIsEmpty)
    Q_PROPERTY(bool IsModified READ IsModified WRITE setIsModified)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
    Q_PROPERTY(QString ClassID READ ClassID WRITE setClassID)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    explicit clsTypeInfo(QObject* parent = nullptr);
    ~clsTypeInfo() override;

    // The descriptor this object stands for.
    Descriptor& descriptor() const { return *d; }

    QString ClassField() const { return d->ClassField(); }
    void setClassField(const QString& name) { d->setClassField(name); }
    QString TableField() const { return d->TableField(); }
    void setTableField(const QString& name) { d->setTableField(name); }
    QString TableType() const { return d->TableType(); }
    void setTableType(const QString& type) { d->setTableType(type); }
    QString ClassType() const { return d->ClassType(); }
    void setClassType(const QString& type) { d->setClassType(type); }
    FieldKind kind() const { return d->kind(); }
    int Size() const { return d->Size(); }
    void setSize(int size) { d->setSize(size); }
    bool dayOnly() const { return d->dayOnly(); }
    void setDayOnly(bool dayOnly) { d->setDayOnly(dayOnly); }
    QVariant DefaultVal() const { return d->DefaultVal(); }
    void setDefaultVal(const QVariant& value) { d->setDefaultVal(value); }
    QObject* defaultObject() const { return d->defaultObject(); }
    bool defaultIsObject() const { return d->defaultIsObject(); }
    void setDefaultMaker(const FieldSpec* spec, DataObject* owner) { d->setDefaultMaker(spec, owner); }
    bool defaultPending() const { return d->defaultPending(); }
    QObject* madeDefaultObject() const { return d->madeDefaultObject(); }
    bool valueIsPendingDefault() const { return d->valueIsPendingDefault(); }
    qint64 pendingDefaultKey() const { return d->pendingDefaultKey(); }
    void setObjectToDefault() { d->setObjectToDefault(); }
    void pointDefaultAt(qint64 key) { d->pointDefaultAt(key); }
    void resetDefaultElements() { d->resetDefaultElements(); }
    void dropDefaultObject() { d->dropDefaultObject(); }
    bool Loaded() const { return d->Loaded(); }
    void setLoaded(bool loaded) { d->setLoaded(loaded); }
    bool IsRequired() const { return d->IsRequired(); }
    void setIsRequired(bool required) { d->setIsRequired(required); }
    bool IsEmpty() const { return d->IsEmpty(); }
    void setIsEmpty(bool empty) { d->setIsEmpty(empty); }
    bool IsModified() const { return d->IsModified(); }
    void setIsModified(bool modified) { d->setIsModified(modified); }
    QVariant Value() const { return d->Value(); }
    void setValue(const QVariant& value) { d->setValue(value); }
    void setObject(QObject* object) { d->setObject(object); }
    QObject* object() const { return d->object(); }
    bool valueIsObject() const { return d->valueIsObject(); }
    QString ClassID() const { return d->ClassID(); }
    void setClassID(const QString& id) { d->setClassID(id); }
    QString Tag() const { return d->Tag(); }
    void setTag(const QString& tag) { d->setTag(tag); }
    QString toString() const { return d->toString(); }
    void setOwner(DataObject* owner) { d->setOwner(owner); }

    static bool holdsObject(const QVariant& value);

private:
    friend class Descriptor;
    // The view of a descriptor an entity keeps.
    clsTypeInfo(Descriptor* kept, QObject* parent);

    std::unique_ptr<Descriptor> m_own;
    Descriptor* d;
};

// The start of the day of a date, a date and time or a text that reads as
// one; any other value as it is.
QVariant startOfDay(const QVariant& value);

// The text form of a plain field value: booleans "True"/"False", dates as
// "yyyy-MM-dd hh:mm:ss", Null and Empty as "".
QString valueText(const QVariant& value);

} // namespace datacore
