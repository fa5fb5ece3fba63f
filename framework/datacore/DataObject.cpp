#include "framework/datacore/DataObject.h"

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/YBOSupport.h"
#include "framework/core/Vb.h"
#include "framework/db/Transaction.h"
#include "framework/schema/Schema.h"

#include <QMutex>

#include <memory>
#include <unordered_map>

namespace datacore {

namespace {

const QString kSysPK = QStringLiteral("Sys_PK");
const QString kSysGUID = QStringLiteral("Sys_GUID");
const QString kSysTimeStamp = QStringLiteral("Sys_TimeStamp");

// The local date and time. Reading the local clock consults the time-zone
// database, which is slow enough to matter when thousands of entities are
// made; the value is kept for the rest of the second.
QDateTime localNow()
{
    thread_local qint64 second = -1;
    thread_local QDateTime value;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (now != second) {
        value = QDateTime::currentDateTime();
        second = now;
    }
    return value;
}

bool isType(const Descriptor* f, const char* type)
{
    return f->ClassType().compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

QVariant typeDefault(const FieldSpec& spec)
{
    if (spec.defaultValue.isValid())
        return spec.defaultValue;
    const QString& t = spec.classType;
    if (t.compare(QLatin1String("String"), Qt::CaseInsensitive) == 0)
        return QString();
    if (t.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return localNow();
    if (t.compare(QLatin1String("Boolean"), Qt::CaseInsensitive) == 0)
        return 0;
    if (t.compare(QLatin1String("Double"), Qt::CaseInsensitive) == 0)
        return 0.0;
    return 0;
}

// The nine system fields every entity ends with.
const QList<FieldSpec>& systemFields()
{
    static const QList<FieldSpec> fields = [] {
        FieldSpec exported = plainField(QStringLiteral("Sys_Exported"), QStringLiteral("Boolean"));
        exported.defaultValue = 0;
        return QList<FieldSpec>{
            plainField(QStringLiteral("Sys_PK"), QStringLiteral("Long"), 0, true),
            plainField(QStringLiteral("Sys_TimeStamp"), QStringLiteral("Date"), 0, true),
            plainField(QStringLiteral("Sys_GUID"), QStringLiteral("String"), 32, true),
            plainField(QStringLiteral("Sys_DTCreated"), QStringLiteral("Date")),
            plainField(QStringLiteral("Sys_User"), QStringLiteral("String"), 5),
            plainField(QStringLiteral("Sys_LastUser"), QStringLiteral("String"), 5),
            exported,
            plainField(QStringLiteral("Sys_DTExported"), QStringLiteral("Date")),
            plainField(QStringLiteral("Sys_Info"), QStringLiteral("String"), 32),
        };
    }();
    return fields;
}

db::Field asField(const QVariant& v)
{
    return db::Field(QString(), db::adVariant, v);
}

// True when saving an entity with these fields writes rows beyond its own:
// a collection holding members (each is saved with the owner), or one
// without an owner, which fails the save after the owner's row is written.
bool hasMembersToSave(const QList<Descriptor*>& fields)
{
    for (const Descriptor* f : fields) {
        if (!isType(f, "Collection") || !f->valueIsObject())
            continue;
        const auto* collection = qobject_cast<const DataCollection*>(f->object());
        if (collection && (collection->Count() > 0 || collection->replacesStored() || collection->changesStoredRows()
                           || !qobject_cast<DataObject*>(collection->Parent())))
            return true;
    }
    return false;
}

// True when the engine numbers the table's new rows in Sys_PK, so that the
// connection's last insert id is the key of a row just inserted.
bool engineNumbersKey(const QString& table)
{
    const schema::Table* t = schema::Schema::suite().findTable(table);
    const schema::Column* key = t ? t->findColumn(kSysPK) : nullptr;
    return key && key->type == schema::Type::Key;
}

// What a save or delete whose statement found no row tells.
QString missingRowText(qint64 key, const QString& table)
{
    return QStringLiteral("No existe el registro %1 de la tabla '%2'.").arg(key).arg(table);
}

} // namespace

FieldSpec plainField(const QString& name, const QString& classType, int size, bool required)
{
    FieldSpec f;
    f.name = name;
    f.classType = classType;
    f.size = size;
    f.required = required;
    return f;
}

FieldSpec referenceField(const QString& name, const QString& classId, std::function<QObject*()> create, bool required)
{
    FieldSpec f = plainField(name, QStringLiteral("Object"), 0, required);
    f.classId = classId;
    f.create = std::move(create);
    return f;
}

FieldSpec dayField(const QString& name)
{
    FieldSpec f = plainField(name, QStringLiteral("Date"));
    f.dayOnly = true;
    return f;
}

FieldSpec onColumn(FieldSpec spec, const QString& column)
{
    spec.column = column;
    return spec;
}

FieldSpec collectionField(const QString& name, const QString& foreignKey, std::function<QObject*()> create)
{
    FieldSpec f = plainField(name, QStringLiteral("Collection"));
    f.foreignKey = foreignKey;
    f.create = std::move(create);
    return f;
}

// ---------------------------------------------------------------------------
// Save journal: what a save changed, so that a failed save (its own or one of
// the members saved inside it) can put every object back as it was.

struct DataObject::FieldState
{
    Descriptor* field;
    QVariant value;
    QPointer<QObject> object;
    bool isObject;
    bool pendingDefault;
    bool empty;
    bool modified;
    bool loaded;
    QString tableField;
    QString tableType;
};

class SaveJournal
{
public:
    struct Entry
    {
        QPointer<DataObject> entity;
        QList<Descriptor*> fields;
        QList<DataObject::FieldState> states;
        bool isDirty;
        int action;
        int loadstate;
    };

    static QList<Entry>*& current()
    {
        thread_local QList<Entry>* journal = nullptr;
        return journal;
    }

    static void record(DataObject* e)
    {
        QList<Entry>* j = current();
        if (!j)
            return;
        e->makeDescriptors();
        Entry entry{e, e->m_fields, {}, e->isDirty, e->m_currentAction, e->m_loadstate};
        entry.states.reserve(e->m_fields.size());
        for (Descriptor* f : e->m_fields)
            entry.states.append({f, f->valueIsObject() ? QVariant() : f->Value(),
                                 f->valueIsPendingDefault() ? nullptr : f->object(), f->valueIsObject(),
                                 f->valueIsPendingDefault(), f->IsEmpty(), f->IsModified(), f->Loaded(),
                                 f->TableField(), f->TableType()});
        j->append(entry);
    }

    static void restoreFrom(qsizetype start)
    {
        QList<Entry>* j = current();
        if (!j)
            return;
        for (qsizetype i = j->size() - 1; i >= start; --i) {
            const Entry& entry = j->at(i);
            DataObject* e = entry.entity.data();
            if (!e)
                continue;
            e->m_fields = entry.fields;
            e->fieldNamesChanged();
            for (const DataObject::FieldState& s : entry.states) {
                if (s.pendingDefault)
                    s.field->setObjectToDefault();
                else if (s.isObject)
                    s.field->setObject(s.object.data());
                else
                    s.field->setValue(s.value);
                s.field->setIsEmpty(s.empty);
                s.field->setIsModified(s.modified);
                s.field->setLoaded(s.loaded);
                s.field->setTableField(s.tableField);
                s.field->setTableType(s.tableType);
            }
            e->isDirty = entry.isDirty;
            e->m_currentAction = entry.action;
            e->m_loadstate = entry.loadstate;
        }
        j->resize(start);
    }
};

void DataObject::recordSaveState()
{
    SaveJournal::record(this);
}

// ---------------------------------------------------------------------------

DataObject::~DataObject()
{
    emit OnDispose();
    // The views (and the objects they own) go before the descriptors they
    // stand for; an appended descriptor goes with its view.
    m_fields.clear();
    const QList<clsTypeInfo*> views = findChildren<clsTypeInfo*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(views);
}

// What the set-up of a class's descriptors needs of each field, worked out
// once per class: whether it holds an object, its default, and the names
// index of the descriptors as the set-up makes them (shared by every object
// of the class while their names stay as made).
struct DataObject::ClassSetUp
{
    struct Field
    {
        const FieldSpec* spec;
        FieldKind kind;
        bool holder;       // a reference or a collection
        bool clockDefault; // the default is the time of the set-up
        bool clockValue;   // the first value is the time of the set-up
        QVariant def;      // the default otherwise
    };
    QList<Field> fields;
    bool readsClock = false; // some default or first value is the time of the set-up
    // A column named Sys_PK or Sys_GUID reaches the system field of that
    // name (no declared field took the name first).
    bool systemKeyNames = false;
    qsizetype keyAt = 0;
    qsizetype guidAt = 0;
    // Each name case-folded, and also as written when that differs, so
    // that a name given as declared is found without folding it.
    QHash<QString, int> index;
};

const DataObject::ClassSetUp& DataObject::classSetUp(const EntityTable& table)
{
    static QMutex mutex;
    // Kept for the life of the program, as the class's table; each set-up
    // stays where it was made however many classes follow.
    static std::unordered_map<const EntityTable*, std::unique_ptr<const ClassSetUp>> setUps;
    const QMutexLocker lock(&mutex);
    if (const auto known = setUps.find(&table); known != setUps.end())
        return *known->second;
    auto made = std::make_unique<ClassSetUp>();
    ClassSetUp* const setUp = made.get();
    const auto add = [setUp](const FieldSpec& spec) {
        ClassSetUp::Field f{&spec, kindOf(spec.classType), false, false, false, {}};
        f.holder = spec.classType.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0
                   || spec.classType.compare(QLatin1String("Collection"), Qt::CaseInsensitive) == 0;
        if (!f.holder) {
            f.clockDefault = !spec.defaultValue.isValid()
                             && spec.classType.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0;
            f.def = f.clockDefault ? QVariant() : typeDefault(spec);
            // Dates read the clock again for the first value.
            f.clockValue = f.clockDefault || f.def.metaType().id() == QMetaType::QDateTime;
            setUp->readsClock = setUp->readsClock || f.clockValue;
        }
        const int at = static_cast<int>(setUp->fields.size());
        setUp->fields.append(f);
        // The first descriptor of a name keeps it, its column's name as its own.
        for (const QString& name : {columnOf(spec), spec.name}) {
            const QString folded = name.toCaseFolded();
            if (!name.isEmpty() && !setUp->index.contains(folded)) {
                setUp->index.insert(folded, at);
                if (folded != name)
                    setUp->index.insert(name, at);
            }
        }
    };
    for (const FieldSpec& spec : table.fields)
        if (!spec.afterSystemFields)
            add(spec);
    setUp->keyAt = setUp->fields.size();
    setUp->guidAt = setUp->keyAt + 2;
    for (const FieldSpec& spec : systemFields())
        add(spec);
    for (const FieldSpec& spec : table.fields)
        if (spec.afterSystemFields)
            add(spec);
    setUp->systemKeyNames = setUp->index.value(QStringLiteral("sys_pk"), -1) == setUp->keyAt
                            && setUp->index.value(QStringLiteral("sys_guid"), -1) == setUp->guidAt;
    setUps.emplace(&table, std::move(made));
    return *setUp;
}

DataObject::DataObject(const EntityTable& table, QObject* parent)
    : QObject(parent), m_table(table), m_setUp(&classSetUp(table))
{
    tbName = m_table.tableName;
    m_deferred.active = true;
    if (m_setUp->readsClock)
        m_deferred.madeAt = localNow();
    emit OnInitialize();
}

namespace {

// Descriptors an entity has put out of use, with the views made of them and
// what those own; the views go first, as they stand for the descriptors.
class RetiredDescriptors : public QObject
{
public:
    explicit RetiredDescriptors(std::unique_ptr<Descriptor[]> block) : m_block(std::move(block)) {}
    ~RetiredDescriptors() override
    {
        const QObjectList views = children();
        qDeleteAll(views);
    }

private:
    std::unique_ptr<Descriptor[]> m_block;
};

} // namespace

void DataObject::releaseDescriptors(QObject* until)
{
    if (!m_block && m_fields.isEmpty())
        return;
    auto* retired = new RetiredDescriptors(std::move(m_block));
    for (Descriptor* f : std::as_const(m_fields)) {
        f->setOwner(nullptr);
        if (clsTypeInfo* view = f->madeView())
            view->setParent(retired);
    }
    m_fields.clear();
    m_views.clear();
    if (until)
        retired->deleteLater();
    else
        delete retired;
}

void DataObject::initTypeInfo()
{
    tbName = m_table.tableName;
    m_deferred = Deferred();
    buildDescriptors(m_setUp->readsClock ? localNow() : QDateTime());
}

void DataObject::buildDescriptors(const QDateTime& now)
{
    const ClassSetUp& setUp = *m_setUp;
    // The replaced descriptors (and the default objects they own) go once
    // control returns to the event loop, so a pointer a caller still holds to
    // one of them stays valid for the rest of the current operation.
    releaseDescriptors(this);
    const qsizetype count = setUp.fields.size();
    m_block.reset(new Descriptor[count]);
    m_fields.reserve(count);
    m_indexValid = false;
    for (qsizetype i = 0; i < count; ++i) {
        const ClassSetUp::Field& made = setUp.fields.at(i);
        const FieldSpec& spec = *made.spec;
        Descriptor* f = &m_block[i];
        f->setClassType(spec.classType, made.kind);
        f->setDayOnly(spec.dayOnly);
        f->setClassField(spec.name);
        if (made.holder) {
            // The default object is made on first use (an entity whose
            // references are never touched makes none of them).
            f->setDefaultMaker(&spec, this);
            f->setObject(nullptr);
            if (!spec.classId.isEmpty())
                f->setClassID(spec.classId);
        } else {
            f->setDefaultVal(made.clockDefault ? QVariant(now) : made.def);
            f->setValue(made.clockValue ? QVariant(now) : made.def);
        }
        f->setIsModified(false);
        f->setIsEmpty(true);
        f->setIsRequired(spec.required);
        f->setLoaded(false);
        f->setSize(spec.size);
        f->setTableField(columnOf(spec));
        f->setViewParent(this);
        f->setOwner(this);
        m_fields.append(f);
    }
    m_sharedIndex = &setUp.index;
    m_useShared = true;
}

void DataObject::makeDeferred()
{
    Deferred done = std::move(m_deferred);
    m_deferred = Deferred();
    buildDescriptors(done.madeAt);
    if (done.addNew) {
        // The action is the entity's own, set when AddNew ran.
        const int action = m_currentAction;
        AddNew();
        m_currentAction = action;
    }
    if (done.row)
        support::CopyFromRecordset(this, *done.row, done.rowCnn.data());
    if (done.key)
        setKeyValue(*done.key);
    if (done.disposed) {
        // As Dispose leaves them; what it clears outside the descriptors
        // it cleared when it ran.
        const QPointer<db::Connection> cnn = m_cnn;
        const QPointer<QObject> parent = m_parent;
        Dispose();
        m_cnn = cnn;
        m_parent = parent;
    }
}

bool DataObject::copyRow(const db::Recordset& rs)
{
    Deferred& d = m_deferred;
    if (!d.active || !d.addNew || d.row || d.key || d.disposed || !m_setUp->systemKeyNames)
        return support::CopyFromRecordset(this, rs);
    // After AddNew no field is empty, so the copy fails only for a row with
    // neither a key nor a GUID: the last column of each name is the one
    // the copy leaves in its field.
    int keyColumn = -1;
    int guidColumn = -1;
    const int count = rs.FieldCount();
    for (int i = 0; i < count; ++i) {
        const QString name = rs.FieldName(i);
        if (name.size() == 6 && name.compare(kSysPK, Qt::CaseInsensitive) == 0)
            keyColumn = i;
        else if (name.size() == 8 && name.compare(kSysGUID, Qt::CaseInsensitive) == 0)
            guidColumn = i;
    }
    d.rowKey = keyColumn >= 0 ? rs.field(keyColumn).asLong() : 0;
    const bool noGuid = guidColumn < 0 || rs.field(guidColumn).isNull() || rs.field(guidColumn).asString().isEmpty();
    d.row = rs;
    d.rowCnn = m_cnn;
    return d.rowKey >= 1 || !noGuid;
}

void DataObject::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(m_fields.size() * 2);
    for (Descriptor* f : m_fields) {
        // The first descriptor of a name keeps it.
        for (const QString& name : {f->TableField(), f->ClassField()})
            if (!name.isEmpty()) {
                const QString key = name.toCaseFolded();
                if (!m_index.contains(key))
                    m_index.insert(key, f);
            }
    }
    m_indexValid = true;
}

Descriptor* DataObject::descriptor(const QString& NameField) const
{
    makeDescriptors();
    if (m_useShared) {
        auto it = m_sharedIndex->constFind(NameField);
        if (it == m_sharedIndex->constEnd())
            it = m_sharedIndex->constFind(NameField.toCaseFolded());
        return it != m_sharedIndex->constEnd() ? m_fields.at(*it) : nullptr;
    }
    if (!m_indexValid)
        rebuildIndex();
    return m_index.value(NameField.toCaseFolded(), nullptr);
}

clsTypeInfo* DataObject::FindField(const QString& NameField) const
{
    Descriptor* f = descriptor(NameField);
    return f ? f->view() : nullptr;
}

const QList<clsTypeInfo*>& DataObject::cTypeInfo() const
{
    makeDescriptors();
    // Rebuilt only when the descriptors changed, so that a caller going
    // through the list may ask for it again meanwhile.
    bool same = m_views.size() == m_fields.size();
    for (qsizetype i = 0; same && i < m_fields.size(); ++i)
        same = &m_views.at(i)->descriptor() == m_fields.at(i);
    if (!same) {
        m_views.clear();
        m_views.reserve(m_fields.size());
        for (Descriptor* f : m_fields)
            m_views.append(f->view());
    }
    return m_views;
}

void DataObject::appendField(clsTypeInfo* field)
{
    makeDescriptors();
    field->setParent(this);
    field->setOwner(this);
    Descriptor* added = &field->descriptor();
    m_fields.append(added);
    if (m_useShared || !m_indexValid) {
        fieldNamesChanged();
        return;
    }
    // An index of its own that is up to date takes the new names as a
    // rebuild would (the first descriptor of a name keeps it): a row that
    // brings many undeclared columns is not indexed anew for each.
    for (const QString& name : {added->TableField(), added->ClassField()})
        if (!name.isEmpty()) {
            const QString key = name.toCaseFolded();
            if (!m_index.contains(key))
                m_index.insert(key, added);
        }
}

qint64 DataObject::keyValue() const
{
    if (m_deferred.active)
        return m_deferred.key ? *m_deferred.key : m_deferred.row ? m_deferred.rowKey : 0;
    const Descriptor* f = descriptor(kSysPK);
    return f ? asField(f->Value()).asLong() : 0;
}

void DataObject::setKeyValue(qint64 key)
{
    if (m_deferred.active && !m_deferred.disposed) {
        m_deferred.key = key;
        return;
    }
    if (Descriptor* f = descriptor(kSysPK))
        f->setValue(key);
}

void DataObject::pointAt(qint64 key)
{
    if (m_deferred.active) {
        // An entity nothing was done to stands for any row by its key alone.
        const Deferred& d = m_deferred;
        const bool asMade = !d.addNew && !d.row && !d.disposed && m_loadstate == 0 && m_currentAction == 0 && !isDirty;
        if ((asMade && keyValue() == 0) || (key == keyValue() && !d.disposed)) {
            setKeyValue(key);
            return;
        }
        makeDescriptors();
    }
    const bool holdsState = keyValue() != 0 || m_loadstate != 0 || m_currentAction != 0 || isDirty
                            || m_fields.size() > m_setUp->fields.size();
    if (key != keyValue() && holdsState) {
        // Back to the state of a new object, keeping the descriptors and the
        // objects they hold (a caller may hold them too).
        const int declared = static_cast<int>(m_setUp->fields.size());
        while (m_fields.size() > declared)
            m_fields.takeLast()->view()->deleteLater();
        const ClassSetUp& setUp = *m_setUp;
        for (int i = 0; i < m_fields.size(); ++i) {
            Descriptor* f = m_fields.at(i);
            if (f->defaultIsObject())
                f->setObject(nullptr);
            else
                f->setValue(f->DefaultVal());
            f->setIsModified(false);
            f->setIsEmpty(true);
            f->setLoaded(false);
            const QString& column = columnOf(*setUp.fields.at(i).spec);
            if (f->TableField() != column)
                f->setTableField(column);
            f->setTableType(QString());
        }
        m_loadstate = 0;
        m_currentAction = 0;
        isDirty = false;
    }
    setKeyValue(key);
}

QVariant DataObject::FieldbyName(const QString& NameField)
{
    Descriptor* f = descriptor(NameField);
    if (!f)
        return {};
    if (f->IsEmpty() && keyValue() > 0) {
        if (f->kind() == FieldKind::Collection) {
            if (m_loadstate < 3)
                lazyLoadCollection(f);
        } else if (f->kind() == FieldKind::Object) {
            if (m_loadstate < 2)
                lazyLoadReference(f);
        } else if (m_loadstate == 0) {
            lazyLoadRow();
        }
        // The row load may have rebuilt nothing, but find it again anyway.
        f = descriptor(NameField);
        if (!f)
            return {};
    }
    return f->Value();
}

void DataObject::setFieldbyName(const QString& NameField, const QVariant& value)
{
    Descriptor* f = descriptor(NameField);
    if (!f)
        return;
    const QVariant old = f->Value();
    f->setValue(value);
    const QVariant now = f->Value();
    emit OnFieldChange(NameField, old, now);
    f->setIsModified(true);
    isDirty = true;
}

void DataObject::setObjectField(const QString& name, QObject* object)
{
    setFieldbyName(name, QVariant::fromValue<QObject*>(object));
}

QString DataObject::textField(const QString& name)
{
    return asField(FieldbyName(name)).asString();
}

qint64 DataObject::longField(const QString& name)
{
    return asField(FieldbyName(name)).asLong();
}

double DataObject::doubleField(const QString& name)
{
    return asField(FieldbyName(name)).asDouble();
}

bool DataObject::boolField(const QString& name)
{
    return asField(FieldbyName(name)).asBool();
}

QDateTime DataObject::dateField(const QString& name)
{
    return asField(FieldbyName(name)).asDateTime();
}

QObject* DataObject::objectField(const QString& name)
{
    const QVariant v = FieldbyName(name);
    return clsTypeInfo::holdsObject(v) ? qvariant_cast<QObject*>(v) : nullptr;
}

// --------------------------------------------------------------- connections

db::Connection* DataObject::SearchParentCnn() const
{
    // A chain that loops back on itself ends the search instead of recursing.
    QObject* p = m_parent.data();
    for (int depth = 0; p && depth < 64; ++depth) {
        db::Connection* found = nullptr;
        QObject* next = nullptr;
        if (auto* e = qobject_cast<DataObject*>(p)) {
            found = e->ADOCnn();
            next = e->Parent();
        } else if (auto* c = qobject_cast<DataCollection*>(p)) {
            found = c->ADOCnn();
            next = c->Parent();
        } else {
            found = qobject_cast<db::Connection*>(qvariant_cast<QObject*>(p->property("ADOCnn")));
            next = qvariant_cast<QObject*>(p->property("Parent"));
        }
        if (found)
            return found;
        if (next == p)
            break;
        p = next;
    }
    return nullptr;
}

db::Connection* DataObject::chooseLoadConnection(db::Connection* given)
{
    if (given)
        m_cnn = given;
    else if (!m_cnn)
        m_cnn = SearchParentCnn();
    return m_cnn.data();
}

db::Connection* DataObject::workConnection()
{
    if (!m_cnn)
        m_cnn = SearchParentCnn();
    return m_cnn.data();
}

bool DataObject::tableNameOk() const
{
    return SqlCommandBuilder::isIdentifier(tbName);
}

// ------------------------------------------------------------------- loading

bool DataObject::loadRow(const QString& column, const QVariant& value, db::Connection* cnn)
{
    if (!cnn || !tableNameOk() || !SqlCommandBuilder::isIdentifier(column))
        return false;
    if (cnn->State() == 0 && !cnn->Open())
        return false;
    auto rs = cnn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tbName, column), {value});
    if (!rs || !rs->hasRow())
        return false;
    return copyRow(*rs);
}

void DataObject::loadChildren(int level, bool referencesAtAnyDeeperLevel)
{
    const bool references = referencesAtAnyDeeperLevel ? level >= 2 : level == 2;
    if (!references && level != 3)
        return;
    const QList<Descriptor*> fields = descriptors();
    for (Descriptor* f : fields) {
        if (references && f->kind() == FieldKind::Object && f->valueIsObject()) {
            if (auto* child = qobject_cast<DataObject*>(f->object()))
                child->loadOrKeepKey(child->keyValue());
            else if (support::IsLightReference(f->object()))
                support::LoadLightReference(f->object(), f->object()->property("Sys_PK").toLongLong());
        } else if (level == 3 && f->kind() == FieldKind::Collection && f->valueIsObject()) {
            if (auto* collection = qobject_cast<DataCollection*>(f->object()))
                collection->load();
        }
    }
}

bool DataObject::LoadFromADOConnection(qint64 PK, const QString& GUID, db::Connection* Cnn, int NivelCarga)
{
    emit BeforeLoad();
    AddNew();
    db::Connection* cnn = chooseLoadConnection(Cnn);
    if (!cnn)
        return false;
    bool ok = false;
    if (PK != 0)
        ok = loadRow(kSysPK, PK, cnn);
    else if (!GUID.isEmpty())
        ok = loadRow(kSysGUID, GUID, cnn);
    if (!ok)
        return false;
    loadChildren(NivelCarga, true);
    m_loadstate = NivelCarga;
    m_currentAction = Edit;
    rowLoaded();
    emit AfterLoad();
    return true;
}

bool DataObject::loadByKeyColumn(const QString& column, const QString& value, db::Connection* Cnn, int NivelCarga)
{
    AddNew();
    db::Connection* cnn = chooseLoadConnection(Cnn);
    if (!cnn || !m_table.finders.contains(column, Qt::CaseInsensitive))
        return false;
    if (!loadRow(column, value, cnn))
        return false;
    loadChildren(NivelCarga, false);
    m_loadstate = NivelCarga;
    m_currentAction = Edit;
    return true;
}

bool DataObject::LoadFromADORecorset(qint64 PK, db::Recordset& obj, const QString& GUID, db::Connection* source)
{
    if (obj.RecordCount() == 0)
        return false;
    AddNew();
    m_cnn = support::ChooseConnection(m_cnn.data(), source);

    if (PK != 0) {
        if (!support::PositionOn(obj, kSysPK, PK))
            return false;
    } else if (!GUID.isEmpty()) {
        if (!support::PositionOn(obj, kSysGUID, GUID))
            return false;
    } else if (!obj.hasRow()) {
        return false;
    }
    if (!copyRow(obj))
        return false;
    m_loadstate = 1;
    m_currentAction = support::ResolveCurrentAction(this, m_cnn.data(), source);
    return true;
}

void DataObject::lazyLoadRow()
{
    // Edits made before the row was read survive the read.
    QList<QPair<QString, QVariant>> edits;
    for (Descriptor* f : descriptors())
        if (f->IsModified() && !f->TableField().isEmpty())
            edits.append({f->TableField(), f->Value()});
    loadOrKeepKey(keyValue());
    for (const auto& [name, value] : edits)
        if (Descriptor* f = descriptor(name)) {
            f->setValue(value);
            f->setIsModified(true);
        }
}

void DataObject::lazyLoadReference(Descriptor* field)
{
    // Only this reference is read: the entity's other values stay as they are.
    db::Connection* cnn = workConnection();
    const QString column = field->TableField();
    if (!cnn || !tableNameOk() || !SqlCommandBuilder::isIdentifier(column))
        return;
    auto rs = cnn->OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Sys_PK = ?").arg(column, tbName),
                                 {keyValue()});
    if (!rs || !rs->hasRow())
        return;
    QObject* target = field->defaultObject();
    if (!target)
        target = support::MakeReferenceObject(field, this);
    auto* child = qobject_cast<DataObject*>(target);
    const db::Field column0 = rs->field(0);
    field->setTableType(QString::number(column0.Type()));
    field->setLoaded(true);
    field->setObject(target);
    if (support::IsLightReference(target))
        support::LoadLightReference(
            target, support::ResolveKey(column0.Value(), target->property("tbName").toString(), cnn));
    if (!child)
        return;
    const qint64 key = support::ResolveKey(column0.Value(), child->tbName, cnn);
    child->pointAt(key);
    if (key != 0)
        child->loadOrKeepKey(key);
}

bool DataObject::loadOrKeepKey(qint64 key)
{
    if (LoadFromADOConnection(key))
        return true;
    // The load began with AddNew: what stays is the key, as before it.
    pointAt(key);
    return false;
}

void DataObject::lazyLoadCollection(Descriptor* field)
{
    QObject* target = field->valueIsObject() && field->object() ? field->object() : field->defaultObject();
    field->setObject(target);
    if (auto* collection = qobject_cast<DataCollection*>(target))
        collection->load();
}

// -------------------------------------------------------------------- saving

bool DataObject::AddNew()
{
    m_currentAction = datacore::AddNew;
    if (m_deferred.active) {
        // On an entity that was only made, or only given a key, AddNew
        // leaves what making its descriptors then AddNew would.
        if (!m_deferred.row && !m_deferred.disposed) {
            m_deferred.addNew = true;
            m_deferred.key.reset();
            return false;
        }
        makeDescriptors();
    }
    for (Descriptor* f : m_fields) {
        // A default object is not made for this: it is told what happened
        // when it is made.
        f->setValueToDefault();
        if (f->defaultIsObject() && f->kind() == FieldKind::Collection)
            f->resetDefaultElements();
    }
    return false;
}

void DataObject::recordError(int number, const QString& text)
{
    lastErr = number;
    lastErrDescrip = text;
}

bool DataObject::failSave(int startOfJournal, bool outermost)
{
    SaveJournal::restoreFrom(startOfJournal);
    if (outermost) {
        delete SaveJournal::current();
        SaveJournal::current() = nullptr;
    }
    return false;
}

bool DataObject::Update()
{
    emit BeforeUpdate();
    db::Connection* cnn = workConnection();
    if (!cnn)
        return false;
    const int action = m_currentAction;
    if (action != datacore::AddNew && action != Edit) {
        if (m_table.recordsNoCommandError)
            recordError(0, QString());
        return false;
    }
    if (!tableNameOk()) {
        recordError(SqlCommandBuilder::ErrInvalidName, QStringLiteral("El nombre de tabla '%1' no es válido.").arg(tbName));
        return false;
    }
    if (cnn->State() == 0 && !cnn->Open()) {
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return false;
    }

    const bool outermost = SaveJournal::current() == nullptr;
    if (outermost)
        SaveJournal::current() = new QList<SaveJournal::Entry>;
    const int start = static_cast<int>(SaveJournal::current()->size());
    SaveJournal::record(this);

    Descriptor* guid = descriptor(kSysGUID);
    const bool givenGuid = action == datacore::AddNew && guid && !guid->Value().toString().trimmed().isEmpty();

    // One statement that fails changes nothing on either engine, and the
    // journal puts this object back, so the save opens a level of its own
    // only when a failure must undo something it already did (its members'
    // rows, or the read-back of its row, after its own statement), or when
    // the check of a GUID it was given and the insert must see the database
    // as one (outside a caller's transaction).
    std::optional<db::Transaction> tx;
    const auto openLevel = [&] {
        tx.emplace(*cnn);
        if (tx->ok())
            return true;
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return false;
    };
    if (givenGuid && cnn->transactionLevel() == 0 && !openLevel())
        return failSave(start, outermost);

    if (givenGuid) {
        // A new row never takes a GUID that another row of the table holds
        // (an entity turned into a new one keeps its values, not its identity).
        const auto used = cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sys_GUID = ?").arg(tbName),
                                      {guid->Value().toString().trimmed()});
        if (!used) {
            recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
            return failSave(start, outermost);
        }
        if (used->toLongLong() > 0)
            guid->setValue(QString());
    }

    SqlCommandBuilder builder;
    const QList<Descriptor*> before = m_fields;
    const QString provider = cnn->engine() == db::Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MariaDB");
    std::optional<SqlCommand> command = action == datacore::AddNew
                                            ? builder.genInserCmd(m_fields, tbName, provider)
                                            : builder.genUpdateCmd(m_fields, tbName, provider);
    if (m_fields != before)
        fieldNamesChanged();
    if (builder.MngSQL()->Status()) {
        recordError(builder.MngSQL()->lastError(), builder.MngSQL()->Description());
        return failSave(start, outermost);
    }
    if (!command) {
        if (m_table.recordsNoCommandError)
            recordError(0, QString());
        return failSave(start, outermost);
    }
    // The row's key and time stamp: the stamp the statement writes, the key
    // an update names or the engine gives a new row. They are read back only
    // when the statement writes no stamp or the engine does not number the
    // table's key.
    const bool readsBack = !command->writtenTimeStamp().isValid()
                           || (action == datacore::AddNew && !engineNumbersKey(tbName));
    if (!tx && (readsBack || hasMembersToSave(m_fields)) && !openLevel())
        return failSave(start, outermost);
    command->setActiveConnection(cnn);
    qint64 affected = 0;
    if (!command->Execute(&affected) || affected == 0) {
        if (cnn->lastErrorNumber() != 0 || !cnn->lastErrorText().isEmpty())
            recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        else
            recordError(0, missingRowText(keyValue(), tbName));
        return failSave(start, outermost);
    }

    qint64 savedKey = 0;
    QDateTime savedStamp = command->writtenTimeStamp();
    if (!readsBack)
        savedKey = action == Edit ? command->rowKey() : cnn->lastInsertId();
    if (savedKey <= 0) {
        const QString guidText = guid ? guid->Value().toString() : QString();
        auto row = cnn->OpenRecordset(
            QStringLiteral("SELECT Sys_PK, Sys_TimeStamp FROM %1 WHERE Sys_GUID = ?").arg(tbName), {guidText});
        if (!row || !row->hasRow()) {
            recordError(cnn->lastErrorNumber(),
                        row ? QStringLiteral("No se encontró el registro guardado en la tabla '%1'.").arg(tbName)
                            : cnn->lastErrorText());
            return failSave(start, outermost);
        }
        savedKey = row->field(0).asLong();
        savedStamp = row->field(1).asDateTime();
    }
    m_currentAction = Edit;
    setFieldbyName(kSysPK, savedKey);
    setFieldbyName(kSysTimeStamp, savedStamp);

    for (Descriptor* f : m_fields) {
        if (!isType(f, "Collection") || !f->valueIsObject())
            continue;
        auto* collection = qobject_cast<DataCollection*>(f->object());
        if (collection && !collection->saveWithOwner()) {
            recordError(collection->lastErr, collection->lastErrDescrip);
            return failSave(start, outermost);
        }
    }
    if (tx && !tx->commit()) {
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return failSave(start, outermost);
    }
    if (outermost) {
        delete SaveJournal::current();
        SaveJournal::current() = nullptr;
    }
    for (Descriptor* f : m_fields)
        if (isType(f, "Collection") && f->valueIsObject())
            if (auto* collection = qobject_cast<DataCollection*>(f->object()))
                collection->storedReplaced();
    emit AfterUpdate();
    return true;
}

std::optional<SqlCommandBuilder::InsertRow> DataObject::rowToInsertWithSiblings()
{
    if (m_currentAction != datacore::AddNew || !tableNameOk() || !engineNumbersKey(tbName) || hasMembersToSave(m_fields))
        return std::nullopt;
    if (const Descriptor* guid = descriptor(kSysGUID); guid && !guid->Value().toString().trimmed().isEmpty())
        return std::nullopt;
    emit BeforeUpdate();
    SqlCommandBuilder builder;
    const QList<Descriptor*> before = m_fields;
    std::optional<SqlCommandBuilder::InsertRow> row = builder.insertRow(m_fields, tbName);
    if (m_fields != before)
        fieldNamesChanged();
    if (!row || !row->timeStamp.isValid())
        return std::nullopt;
    return row;
}

void DataObject::insertedWithSiblings(qint64 key, const QDateTime& stamp)
{
    m_currentAction = Edit;
    setFieldbyName(kSysPK, key);
    setFieldbyName(kSysTimeStamp, stamp);
    emit AfterUpdate();
}

bool DataObject::Delete()
{
    emit BeforeDelete();
    db::Connection* cnn = workConnection();
    if (!cnn)
        return false;
    const qint64 key = asField(FieldbyName(QStringLiteral("Sys_Pk"))).asLong();
    const QVariant stamp = FieldbyName(kSysTimeStamp);
    SqlCommandBuilder builder;
    std::optional<SqlCommand> command = builder.genDeleteCmd(key, stamp, tbName);
    if (!command) {
        recordError(builder.MngSQL()->lastError(), builder.MngSQL()->Description());
        return false;
    }
    if (cnn->State() == 0 && !cnn->Open()) {
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return false;
    }
    db::Transaction tx(*cnn);
    if (!tx.ok()) {
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return false;
    }
    // Members and link rows go before the row itself.
    for (const FieldSpec& spec : m_table.fields) {
        if (spec.classType.compare(QLatin1String("Collection"), Qt::CaseInsensitive) != 0)
            continue;
        auto* collection = qobject_cast<DataCollection*>(objectField(spec.name));
        if (collection && !collection->deleteStoredRows()) {
            recordError(collection->lastErr, collection->lastErrDescrip);
            return false;
        }
    }
    command->setActiveConnection(cnn);
    qint64 affected = 0;
    if (!command->Execute(&affected)) {
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return false;
    }
    if (affected == 0) {
        recordError(0, missingRowText(key, tbName));
        return false;
    }
    if (!tx.commit()) {
        recordError(cnn->lastErrorNumber(), cnn->lastErrorText());
        return false;
    }
    initTypeInfo();
    emit AfterDelete();
    return true;
}

void DataObject::resetAction()
{
    setFieldbyName(kSysPK, 0);
    m_currentAction = datacore::AddNew;
}

// ----------------------------------------------------------------------- XML

QString DataObject::GetXML(QList<QPointer<DataObject>>* objCol)
{
    return support::BuildXml(this, objCol);
}

bool DataObject::LoadFromXML(const QString& strCad)
{
    return support::LoadXml(strCad, this);
}

// ------------------------------------------------------------------- dispose

void DataObject::Dispose()
{
    // A chain of held objects may lead back here (a category that is its
    // own ancestor): the object already being disposed is not entered again.
    if (m_disposing)
        return;
    if (m_deferred.active) {
        // Its descriptors, once made, are disposed then.
        m_deferred.disposed = true;
        m_cnn = nullptr;
        m_parent = nullptr;
        return;
    }
    m_disposing = true;
    for (Descriptor* f : m_fields) {
        const auto disposeObject = [this](QObject* o) {
            if (!o || o == this)
                return;
            if (auto* e = qobject_cast<DataObject*>(o))
                e->Dispose();
            else if (auto* c = qobject_cast<DataCollection*>(o))
                c->Dispose();
            else if (support::IsLightReference(o))
                QMetaObject::invokeMethod(o, "Dispose");
        };
        if (f->defaultIsObject()) {
            // One never made has nothing to release.
            disposeObject(f->madeDefaultObject());
            f->dropDefaultObject();
        }
        if (f->valueIsObject()) {
            disposeObject(f->object());
            f->setObject(nullptr);
        }
    }
    m_cnn = nullptr;
    m_parent = nullptr;
    m_disposing = false;
}

} // namespace datacore
