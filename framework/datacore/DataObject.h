#pragma once

#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/clsTypeInfo.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace datacore {

class DataCollection;

Q_NAMESPACE

// The pending action of an entity: AddNew (Update inserts), Edit (Update
// updates); cNothing is never set by the pattern.
enum DataActions { AddNew = 1, Edit = 2, cNothing = 3 };
Q_ENUM_NS(DataActions)

// One field of an entity class, as its entity table gives it.
struct FieldSpec
{
    QString name;          // ClassField, and TableField unless `column` is given
    QString column;        // the table column when it differs from the field's name
    QString classType;     // "String", "Long", "Integer", "Double", "Currency", "Date", "Boolean", "Object", "Collection"
    int size = 0;          // texts only
    bool required = false;
    QVariant defaultValue; // invalid: the type's own default
    QString classId;       // "Object": the referenced class ("Clientbase.Pais")
    // "Object" and "Collection": makes the default object of the field.
    std::function<QObject*()> create;
    QString foreignKey;    // "Collection": the member column that holds the owner's key
    bool dayOnly = false;  // "Date": a day; every value it takes is cut to the start of its day
    bool afterSystemFields = false; // kept after the system fields, in its order among such fields
};

// Entity-table rows: a plain field, a reference to another entity class, a
// collection of member entities.
FieldSpec plainField(const QString& name, const QString& classType, int size = 0, bool required = false);
FieldSpec referenceField(const QString& name, const QString& classId, std::function<QObject*()> create,
                         bool required = false);
// A date kept as a day (a birth date): its default is today.
FieldSpec dayField(const QString& name);
FieldSpec collectionField(const QString& name, const QString& foreignKey, std::function<QObject*()> create);
// The field kept in a column named otherwise ("FKUsuario" on "UF_IUser").
FieldSpec onColumn(FieldSpec spec, const QString& column);
// The column a field is kept in.
inline const QString& columnOf(const FieldSpec& spec) { return spec.column.isEmpty() ? spec.name : spec.column; }

// An entity class described as data: everything that differs between classes.
struct EntityTable
{
    QString className;                // "Ciudad": the TypeName of its XML
    QString tableName;                // tbName
    QStringList finders;              // key columns with a LoadFromADOCBy… finder
    bool recordsNoCommandError = false; // Update records the error when no command is built
    QList<FieldSpec> fields;          // own fields, in set-up order; the system fields follow
};

// The base of every table-mapped entity. An entity class hands it its entity
// table and adds typed accessors and finders; loading (by key, GUID, key
// column or from a recordset, with lazy loading by level), saving and
// deletion through the SQL command generator, the XML form and the events all
// live here.
//
// Ownership: the objects an entity creates as defaults of its reference and
// collection fields belong to it (they go with its descriptors). Objects a
// caller stores into a field stay the caller's. `Parent` is the logical owner
// through which a connection is searched, not the QObject parent.
class DataObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(db::Connection* tmpADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(QString tbName MEMBER tbName)
    Q_PROPERTY(bool isDirty MEMBER isDirty)
    Q_PROPERTY(QObject* Parent READ Parent WRITE SetParent)
    Q_PROPERTY(int lastErr MEMBER lastErr)
    Q_PROPERTY(QString lastErrDescrip MEMBER lastErrDescrip)
    Q_PROPERTY(int CurrentAction READ CurrentAction)
    Q_PROPERTY(int Loadstate READ Loadstate)
    Q_PROPERTY(db::Connection* ADOCnn READ ADOCnn WRITE setADOCnn)
    Q_PROPERTY(qint64 Sys_PK READ Sys_PK)
    Q_PROPERTY(QDateTime Sys_TimeStamp READ Sys_TimeStamp)
    Q_PROPERTY(QString Sys_GUID READ Sys_GUID)
    Q_PROPERTY(QDateTime Sys_DTCreated READ Sys_DTCreated WRITE setSys_DTCreated)
    Q_PROPERTY(QString Sys_User READ Sys_User WRITE setSys_User)
    Q_PROPERTY(QString Sys_LastUser READ Sys_LastUser WRITE setSys_LastUser)
    Q_PROPERTY(bool Sys_Exported READ Sys_Exported WRITE setSys_Exported)
    Q_PROPERTY(QDateTime Sys_DTExported READ Sys_DTExported WRITE setSys_DTExported)
    Q_PROPERTY(QString Sys_Info READ Sys_Info WRITE setSys_Info)
public:
    ~DataObject() override;

    // Public variables of the pattern.
    QString tbName;
    bool isDirty = false;
    int lastErr = 0;
    QString lastErrDescrip;

    QObject* Parent() const { return m_parent.data(); }
    void SetParent(QObject* parent) { m_parent = parent; }
    db::Connection* ADOCnn() const { return m_cnn.data(); }
    void setADOCnn(db::Connection* connection) { m_cnn = connection; }

    int CurrentAction() const { return m_currentAction; }
    int Loadstate() const { return m_loadstate; }
    // The field descriptors as objects (each made on first use).
    const QList<clsTypeInfo*>& cTypeInfo() const;
    // The field descriptors themselves, in order.
    const QList<Descriptor*>& descriptors() const
    {
        makeDescriptors();
        return m_fields;
    }
    // False while the entity has not made its descriptors: nothing has read
    // or changed a field since it was made, added or given its row.
    bool descriptorsMade() const { return !m_deferred.active; }
    const EntityTable& entityTable() const { return m_table; }

    // A field by ClassField or TableField, ignoring case: Empty for an
    // unknown name. An empty field of a row known only by its key loads
    // first: a plain field the row, a reference or collection only itself.
    Q_INVOKABLE QVariant FieldbyName(const QString& NameField);
    // Stores a value (an object as a QObject* variant); an unknown name is
    // ignored. Raises OnFieldChange and marks the field and the entity.
    Q_INVOKABLE void setFieldbyName(const QString& NameField, const QVariant& value);
    // The first descriptor whose TableField or ClassField equals the name,
    // ignoring case; nullptr when none does.
    Q_INVOKABLE clsTypeInfo* FindField(const QString& NameField) const;
    // The same descriptor itself, without making its object.
    Descriptor* descriptor(const QString& NameField) const;

    Q_INVOKABLE bool Update();
    Q_INVOKABLE bool AddNew();
    Q_INVOKABLE bool Delete();
    // Copies a row of a recordset the caller holds: the row whose Sys_PK is
    // PK (searched forward, then backward), else the row whose Sys_GUID is
    // GUID, else the current row. `source` is the connection the recordset
    // came from (nullptr: a detached recordset, looked up by GUID).
    bool LoadFromADORecorset(qint64 PK, db::Recordset& obj, const QString& GUID = {},
                             db::Connection* source = nullptr);
    Q_INVOKABLE bool LoadFromADOConnection(qint64 PK, const QString& GUID = {}, db::Connection* Cnn = nullptr,
                                           int NivelCarga = 1);
    // The XML of this entity and, without objCol, of every entity it reaches.
    QString GetXML(QList<QPointer<DataObject>>* objCol);
    Q_INVOKABLE QString GetXML() { return GetXML(nullptr); }
    Q_INVOKABLE bool LoadFromXML(const QString& strCad);
    Q_INVOKABLE db::Connection* SearchParentCnn() const;
    Q_INVOKABLE void Dispose();

    // System fields.
    qint64 Sys_PK() { return longField(QStringLiteral("Sys_PK")); }
    QDateTime Sys_TimeStamp() { return dateField(QStringLiteral("Sys_TimeStamp")); }
    QString Sys_GUID() { return textField(QStringLiteral("Sys_GUID")); }
    QDateTime Sys_DTCreated() { return dateField(QStringLiteral("Sys_DTCreated")); }
    void setSys_DTCreated(const QDateTime& v) { setFieldbyName(QStringLiteral("Sys_DTCreated"), v); }
    QString Sys_User() { return textField(QStringLiteral("Sys_User")); }
    void setSys_User(const QString& v) { setFieldbyName(QStringLiteral("Sys_User"), v); }
    QString Sys_LastUser() { return textField(QStringLiteral("Sys_LastUser")); }
    void setSys_LastUser(const QString& v) { setFieldbyName(QStringLiteral("Sys_LastUser"), v); }
    bool Sys_Exported() { return boolField(QStringLiteral("Sys_Exported")); }
    void setSys_Exported(bool v) { setFieldbyName(QStringLiteral("Sys_Exported"), v); }
    QDateTime Sys_DTExported() { return dateField(QStringLiteral("Sys_DTExported")); }
    void setSys_DTExported(const QDateTime& v) { setFieldbyName(QStringLiteral("Sys_DTExported"), v); }
    QString Sys_Info() { return textField(QStringLiteral("Sys_Info")); }
    void setSys_Info(const QString& v) { setFieldbyName(QStringLiteral("Sys_Info"), v); }

    // The Sys_PK descriptor's value, read without loading anything.
    qint64 keyValue() const;
    // Sets the key directly (no event, no flags): a child known by its key.
    void setKeyValue(qint64 key);
    // Makes this object stand for the row `key`: a held reference whose row
    // changes forgets what it had read of the previous row, so it reads the
    // new one on first use.
    void pointAt(qint64 key);
    // Appends a descriptor (the row copy keeps columns the class does not declare).
    void appendField(clsTypeInfo* field);
    // Called by a descriptor whose names changed.
    void fieldNamesChanged()
    {
        m_indexValid = false;
        m_useShared = false;
    }

    // Keeps this entity's state so that a failing save can put it back.
    void recordSaveState();
    // A new member its collection writes with its siblings in one multi-row
    // insert: the row its own Update would insert, when that Update would
    // write nothing else (it holds no members, was given no GUID to check
    // and its table's key is numbered by the engine); nothing otherwise,
    // and then Update writes it alone. BeforeUpdate is emitted first, as
    // Update does (again by Update when the row cannot be built: its
    // Update then tells why).
    std::optional<SqlCommandBuilder::InsertRow> rowToInsertWithSiblings();
    // The row was inserted with that key and stamp: the entity is stored
    // from now on, as after its own Update (AfterUpdate is emitted).
    void insertedWithSiblings(qint64 key, const QDateTime& stamp);

signals:
    void OnFieldChange(const QString& strName, const QVariant& xData, const QVariant& vData);
    void BeforeUpdate();
    void AfterUpdate();
    void AfterLoad();
    void BeforeLoad();
    void BeforeDelete();
    void AfterDelete();
    void OnInitialize();
    void OnDispose();

protected:
    explicit DataObject(const EntityTable& table, QObject* parent = nullptr);

    // The finders: the first row whose key column equals the text.
    bool loadByKeyColumn(const QString& column, const QString& value, db::Connection* Cnn, int NivelCarga);
    // Sys_PK := 0 through FieldbyName, CurrentAction := AddNew; all else stays.
    void resetAction();
    // Called once a load by key or GUID has succeeded, just before
    // AfterLoad is raised.
    virtual void rowLoaded() {}

    // Typed reads: a failure or a Null gives the type's empty value.
    QString textField(const QString& name);
    qint64 longField(const QString& name);
    double doubleField(const QString& name);
    bool boolField(const QString& name);
    QDateTime dateField(const QString& name);
    QObject* objectField(const QString& name);
    template <typename T> T* entityField(const QString& name) { return qobject_cast<T*>(objectField(name)); }
    void setObjectField(const QString& name, QObject* object);

private:
    friend class SaveJournal;
    struct FieldState;

    void initTypeInfo();
    // The descriptors of the class as its set-up makes them, with the
    // clock value their dates start from.
    void buildDescriptors(const QDateTime& now);
    // Makes the descriptors of an entity that has put them off, then does
    // to them what was done to the entity meanwhile.
    void makeDescriptors() const
    {
        if (m_deferred.active)
            const_cast<DataObject*>(this)->makeDeferred();
    }
    void makeDeferred();
    // Copies a row after AddNew: an entity that has not made its
    // descriptors only keeps the row (and answers as the copy would).
    bool copyRow(const db::Recordset& rs);
    void releaseDescriptors(QObject* until);
    void rebuildIndex() const;
    struct ClassSetUp;
    static const ClassSetUp& classSetUp(const EntityTable& table);
    db::Connection* chooseLoadConnection(db::Connection* given);
    db::Connection* workConnection();
    bool tableNameOk() const;
    bool loadRow(const QString& column, const QVariant& value, db::Connection* cnn);
    void loadChildren(int level, bool referencesAtAnyDeeperLevel);
    // Loads the row `key` at level 1; when that fails (no row, no
    // connection) the object is left standing for that key, unread.
    bool loadOrKeepKey(qint64 key);
    void lazyLoadRow();
    void lazyLoadReference(Descriptor* field);
    void lazyLoadCollection(Descriptor* field);
    void recordError(int number, const QString& text);
    bool failSave(int startOfJournal, bool outermost);

    const EntityTable& m_table;
    const ClassSetUp* m_setUp = nullptr;
    // Until a field is read or changed an entity makes no descriptor: it
    // keeps what was done to it, in this order, and does it to the
    // descriptors when it makes them. An entity read with thousands of
    // others (a collection's members) that is never looked at costs no
    // more than its row, which the recordset it came from keeps.
    struct Deferred
    {
        bool active = false;
        QDateTime madeAt;                // the clock value of the set-up
        bool addNew = false;             // AddNew ran
        std::optional<db::Recordset> row; // then this row was copied,
        QPointer<db::Connection> rowCnn; // resolving GUIDs on this connection
        qint64 rowKey = 0;               // the key the copy gives
        std::optional<qint64> key;       // then the key was set
        bool disposed = false;           // then it was disposed
    };
    Deferred m_deferred;
    // The declared fields' descriptors, side by side, then any appended.
    std::unique_ptr<Descriptor[]> m_block;
    QList<Descriptor*> m_fields;
    mutable QList<clsTypeInfo*> m_views;
    // Names of the class's own descriptors, shared by every object of the
    // class, while the descriptors are as the set-up made them.
    const QHash<QString, int>* m_sharedIndex = nullptr;
    bool m_useShared = false;
    mutable QHash<QString, Descriptor*> m_index;
    mutable bool m_indexValid = false;
    QPointer<QObject> m_parent;
    QPointer<db::Connection> m_cnn;
    int m_currentAction = 0;
    int m_loadstate = 0;
    // Set while Dispose runs, so that a chain of held objects that leads
    // back to this one ends there.
    bool m_disposing = false;
};

} // namespace datacore
