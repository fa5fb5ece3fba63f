#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace datacore {

class DataObject;

// One field of a data object: its names (property and column), types, size,
// flags and current value. A value is either a plain QVariant or an object (a
// referenced entity or a collection), kept by a guarded pointer so a deleted
// object reads as nothing instead of dangling.
//
// Storing a value makes IsEmpty read False; IsEmpty itself is only stored.
// Size, DefaultVal and Loaded are also reachable by name as FieldLength,
// DefaultValue and LoadedFromTable.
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

    QString ClassField() const { return m_classField; }
    void setClassField(const QString& name);
    QString TableField() const { return m_tableField; }
    void setTableField(const QString& name);
    QString TableType() const { return m_tableType; }
    void setTableType(const QString& type) { m_tableType = type; }
    QString ClassType() const { return m_classType; }
    void setClassType(const QString& type) { m_classType = type; }
    int Size() const { return m_size; }
    void setSize(int size) { m_size = size; }

    // The default: a plain value, or an object (see defaultObject()).
    QVariant DefaultVal() const;
    void setDefaultVal(const QVariant& value);
    QObject* defaultObject() const { return m_defaultObject.data(); }
    bool defaultIsObject() const { return m_defaultIsObject; }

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
    // A variant holding a QObject pointer stores an object; anything else a
    // plain value. Either way IsEmpty reads False afterwards.
    void setValue(const QVariant& value);
    void setObject(QObject* object);
    QObject* object() const { return m_object.data(); }
    bool valueIsObject() const { return m_valueIsObject; }

    QString ClassID() const { return m_classId; }
    void setClassID(const QString& id) { m_classId = id; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // The descriptor's value as text (the default member's text form).
    QString toString() const;

    // The entity whose name index must hear of a changed ClassField or
    // TableField (set when the descriptor joins an entity's list).
    void setOwner(DataObject* owner) { m_owner = owner; }

    static bool holdsObject(const QVariant& value);

private:
    void namesChanged();

    QString m_classField;
    QString m_tableField;
    QString m_tableType;
    QString m_classType;
    int m_size = 0;
    QVariant m_default;
    QPointer<QObject> m_defaultObject;
    bool m_defaultIsObject = false;
    bool m_loaded = false;
    bool m_required = false;
    bool m_isEmpty = false;
    bool m_modified = false;
    QVariant m_value;
    QPointer<QObject> m_object;
    bool m_valueIsObject = false;
    QString m_classId;
    QString m_tag;
    DataObject* m_owner = nullptr;
};

// The text form of a plain field value: booleans "True"/"False", dates as
// "yyyy-MM-dd hh:mm:ss", Null and Empty as "".
QString valueText(const QVariant& value);

} // namespace datacore
