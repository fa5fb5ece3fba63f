/*
 * Helpers that the data objects share for choosing connections, finding rows by GUID, loading and
 * writing XML. CopyFromRecordset is the way in: it matches the columns of a row to descriptors and
 * points references at the keys that ResolveKey finds. ResolveCurrentAction then tells whether
 * such an entity is to be edited or added in its own database. BuildXml is the way out: it writes
 * one entity and queues those it refers to in a list that nested calls share, so that an entity
 * met again is not queued twice.
 */
#include "framework/datacore/YBOSupport.h"

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/core/ObjectFactory.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QXmlStreamReader>

namespace datacore::support {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A column's value in the form the field's type keeps, the same whichever
// engine delivered it.
QVariant normalised(const Descriptor* f, const db::Field& column)
{
    // Null is kept for every kind of field, so a missing value stays distinct from 0, False or an
    // empty text.
    if (column.isNull())
        return vb::Null();
    if (f->kind() == FieldKind::String)
        return column.asString();
    if (f->kind() == FieldKind::Long || f->kind() == FieldKind::Integer)
        return column.asLong();
    if (f->kind() == FieldKind::Boolean)
        return column.asBool();
    if (f->kind() == FieldKind::Double)
        return column.asDouble();
    if (f->kind() == FieldKind::Currency)
        return QVariant::fromValue(column.asCurrency());
    if (f->kind() == FieldKind::Date) {
        const QDateTime t = column.asDateTime();
        // A date that cannot be read is kept as the engine delivered it instead of being lost.
        return t.isValid() ? QVariant(t) : column.Value();
    }
    return column.Value();
}

// The characters that the Western code page places at 128 to 159.
int westernCode(char16_t c)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // From 0xA0 to 0xFF the code page and Unicode give the same numbers, so no look-up is needed.
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    for (int i = 0; i < 32; ++i)
        if (high[i] == c)
            return 128 + i;
    // 0 tells the caller that the code page has no such character.
    return 0;
}

} // namespace

db::Connection* ChooseConnection(db::Connection* a, db::Connection* b)
{
    // a wins whenever it is set, so the order of the arguments matters; the result is null only
    // when both are.
    return !a && b ? b : a;
}

bool SameDatabase(const db::Connection* a, const db::Connection* b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // Two separate connections are compared by their settings alone, without a query. For SQLite
    // the file text must be equal, so one file reached by two spellings of its path counts as two
    // databases.
    const db::ConnectionInfo& x = a->info();
    const db::ConnectionInfo& y = b->info();
    if (x.engine != y.engine)
        return false;
    if (x.engine == db::Engine::SQLite)
        return x.file == y.file;
    // Host names do not depend on case; the database name is compared exactly.
    return x.host.compare(y.host, Qt::CaseInsensitive) == 0 && x.port == y.port && x.database == y.database;
}

bool PositionOn(db::Recordset& rs, const QString& column, const QVariant& wanted)
{
    // A text is compared without regard to case, anything else as a whole number. Null is ruled
    // out for numbers, so that an empty column cannot pass for a wanted 0.
    const auto matches = [&] {
        if (!rs.hasRow())
            return false;
        const db::Field field = rs.field(column);
        if (wanted.metaType().id() == QMetaType::QString)
            return field.asString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
        return !field.isNull() && field.asLong() == wanted.toLongLong();
    };
    // The current row is tried first, then the rows after it, then those before it. Each search is
    // followed by a test of the row reached, so Find's own result is not relied on. When nothing
    // matches, the recordset may have been moved from where it stood.
    if (matches())
        return true;
    rs.Find(column, wanted, db::Recordset::Forward, 1);
    if (matches())
        return true;
    rs.Find(column, wanted, db::Recordset::Backward, 1);
    return matches();
}

bool IsLightReference(const QObject* object)
{
    // Only the last part of the class name counts: lib::M_Item is a light reference and lib::Item
    // is not. A null object gives false.
    return object
           && QString::fromLatin1(object->metaObject()->className()).section(QLatin1String("::"), -1)
                  .startsWith(QLatin1String("M_"));
}

QString LightReferenceGuid(const QObject* reference, db::Connection* connection)
{
    const qint64 key = reference->property("Sys_PK").toLongLong();
    const QString table = reference->property("tbName").toString();
    // Without a key there is no row, so a GUID the object may still hold from before is not
    // returned.
    if (key <= 0)
        return {};
    // With no connection, or a table name that cannot go into SQL, the GUID held by the object is
    // the only one to be had.
    if (!connection || !SqlCommandBuilder::isIdentifier(table))
        return reference->property("Sys_GUID").toString().trimmed();
    const auto guid = connection->scalar(QStringLiteral("SELECT Sys_GUID FROM %1 WHERE Sys_PK = ?").arg(table), {key});
    return guid ? db::Field(QString(), db::adVariant, *guid).asString().trimmed() : QString();
}

// Works through the meta-object, since nothing more than a QObject is known here. Clear() is
// looked up before it is called because a class may lack it, while SetPrimaryKey is called
// outright. A reference already at this key keeps what it has read. The reference must not be
// null.
void PointLightReference(QObject* reference, qint64 key)
{
    // What was read of another row is not this row's.
    if (reference->property("Sys_PK").toLongLong() != key && reference->metaObject()->indexOfMethod("Clear()") >= 0)
        QMetaObject::invokeMethod(reference, "Clear");
    QMetaObject::invokeMethod(reference, "SetPrimaryKey", Q_ARG(qint64, key));
}

void LoadLightReference(QObject* reference, qint64 key)
{
    // The key is set before the load, so the reference names the right row even when the load
    // fails. A key of 0 only points it at no row.
    PointLightReference(reference, key);
    bool loaded = false;
    if (key != 0)
        QMetaObject::invokeMethod(reference, "LoadFromADOConnection", Q_RETURN_ARG(bool, loaded), Q_ARG(qint64, key));
}

GuidRow LookupByGuid(db::Connection* connection, const QString& table, const QString& guid)
{
    GuidRow row;
    // A text that is not 32 characters long cannot match, so no query is made for it. Callers read
    // a key of 0 in the result as not found.
    if (!connection || guid.trimmed().size() != 32 || !SqlCommandBuilder::isIdentifier(table))
        return row;
    auto rs = connection->OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Sys_TimeStamp FROM %1 WHERE Sys_GUID = ?").arg(table), {guid});
    if (!rs || !rs->hasRow())
        return row;
    row.key = rs->field(0).asLong();
    row.timeStamp = rs->field(1).asDateTime();
    return row;
}

// Gives the key that a reference column's value stands for, or 0 for none. A text is a GUID to be
// looked up in the table, so the text "15" gives 0, while the number 15 is the key itself and
// needs neither table nor connection.
qint64 ResolveKey(const QVariant& value, const QString& table, db::Connection* connection)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return 0;
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.size() != 32 || !connection || !SqlCommandBuilder::isIdentifier(table))
            return 0;
        const auto key = connection->scalar(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_GUID = ?").arg(table), {text});
        return key ? db::Field(QString(), db::adVariant, *key).asLong() : 0;
    }
    return db::Field(QString(), db::adVariant, value).asLong();
}

// Decides between editing and adding for an entity that was read through rsConnection and will be
// saved through own. The GUID identifies the row across databases, because keys are numbered by
// each database for itself. The entity's key and time stamp may be changed on the way.
int ResolveCurrentAction(DataObject* entity, db::Connection* own, db::Connection* rsConnection)
{
    if (!ChooseConnection(own, rsConnection))
        return datacore::AddNew;
    // The row was read from the very database it will be saved to, so its key already fits.
    if (rsConnection && SameDatabase(own, rsConnection))
        return datacore::Edit;
    Descriptor* pk = entity->descriptor(QStringLiteral("Sys_PK"));
    Descriptor* stamp = entity->descriptor(QStringLiteral("Sys_TimeStamp"));
    Descriptor* guid = entity->descriptor(QStringLiteral("Sys_GUID"));
    const GuidRow local = LookupByGuid(own, entity->tbName, guid ? guid->toString().trimmed() : QString());
    if (local.key != 0) {
        // The key read belongs to the other database, where the same number may name a different
        // row, so the local one replaces it.
        if (pk)
            pk->setValue(local.key);
        if (stamp) {
            const QDateTime mine = db::Field(QString(), db::adVariant, stamp->Value()).asDateTime();
            // The time stamp is only ever moved forward: 10:00 held against 10:05 in the local row
            // becomes 10:05, while 10:10 stays.
            if (local.timeStamp.isValid() && (!mine.isValid() || mine < local.timeStamp))
                stamp->setValue(local.timeStamp);
        }
        return datacore::Edit;
    }
    // The other database's key must not go along with a row that is new here.
    if (pk)
        pk->setValue(qint64(0));
    return datacore::AddNew;
}

QObject* MakeReferenceObject(Descriptor* field, DataObject* owner)
{
    QObject* made = core::ObjectFactory::instance().create(field->ClassID());
    // Null when the factory makes nothing for this ClassID; CopyFromRecordset then leaves the
    // field without an object.
    if (!made)
        return nullptr;
    made->setParent(field->view()); // goes with the descriptor
    // Its way to the database is the owner's.
    if (auto* e = qobject_cast<DataObject*>(made))
        e->SetParent(owner);
    else
        made->setProperty("Parent", QVariant::fromValue<QObject*>(owner));
    return made;
}

bool CopyFromRecordset(DataObject* entity, const db::Recordset& rs)
{
    return CopyFromRecordset(entity, rs, entity->ADOCnn());
}

// Copies the recordset's current row into the entity. The result tells whether the row is usable:
// false when a required field is empty, or when it has neither key nor GUID. The fields have been
// overwritten by then in either case.
bool CopyFromRecordset(DataObject* entity, const db::Recordset& rs, db::Connection* connection)
{
    const int count = rs.FieldCount();
    for (int i = 0; i < count; ++i) {
        const db::Field column = rs.field(i);
        Descriptor* f = entity->descriptor(column.Name());
        if (!f) {
            // A column the entity does not declare gets a descriptor of its own. It is marked as
            // loaded, so SqlCommandBuilder can write it back in an update unless the schema says
            // that the table lacks it.
            auto* extra = new clsTypeInfo;
            extra->descriptor().setTableTypeCode(column.Type());
            extra->setTableField(column.Name());
            extra->setLoaded(true);
            extra->setValue(column.isNull() ? vb::Null() : column.Value());
            entity->appendField(extra);
            continue;
        }
        f->setTableTypeCode(column.Type());
        // The recordset's name for the column is taken over, and it is the one later statements
        // will use.
        if (f->TableField() != column.Name())
            f->setTableField(column.Name());
        f->setLoaded(true);
        if (f->kind() == FieldKind::Object || f->kind() == FieldKind::Collection) {
            // A default object not made yet only remembers the row: a key
            // needs no look-up (a GUID text does, by the referenced table).
            const QVariant& held = column.Value();
            if (f->defaultPending()
                && (vb::IsNull(held) || vb::IsEmpty(held) || held.metaType().id() != QMetaType::QString)) {
                f->setObjectToDefault();
                // The table name may be empty here: only a text needs a table to be resolved, and
                // texts do not enter this branch.
                f->pointDefaultAt(ResolveKey(held, QString(), connection));
                continue;
            }
            QObject* target = f->defaultObject();
            if (!target)
                target = MakeReferenceObject(f, entity);
            // Set even when it is null, so that an object from an earlier row does not stay
            // behind.
            f->setObject(target);
            if (!target)
                continue;
            if (auto* child = qobject_cast<DataObject*>(target)) {
                child->pointAt(ResolveKey(column.Value(), child->tbName, connection));
            } else if (IsLightReference(target)) {
                PointLightReference(
                    target, ResolveKey(column.Value(), target->property("tbName").toString(), connection));
            }
        } else {
            f->setValue(normalised(f, column));
        }
    }

    // Runs after all columns are copied, as a required field may come last in the row. The key and
    // the GUID are let through here because either one is enough, which is checked below.
    for (const Descriptor* f : entity->descriptors()) {
        if (!f->IsRequired() || !f->IsEmpty())
            continue;
        const QString& name = f->ClassField();
        if (name.compare(QLatin1String("sys_pk"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("sys_guid"), Qt::CaseInsensitive) != 0)
            return false;
    }
    const Descriptor* pk = entity->descriptor(QStringLiteral("Sys_PK"));
    const Descriptor* guid = entity->descriptor(QStringLiteral("Sys_GUID"));
    // Keys start at 1. A row with key 0 and a GUID is accepted, and so is one with key 5 and no
    // GUID; only the lack of both fails.
    const bool noKey = !pk || pk->IsEmpty() || db::Field(QString(), db::adVariant, pk->Value()).asLong() < 1;
    const bool noGuid = !guid || guid->IsEmpty() || guid->toString().isEmpty();
    return !(noKey && noGuid);
}

// ----------------------------------------------------------------------- XML

QString QuoteText(const QString& s)
{
    // Adds the quotes and nothing else; a text that may itself hold quotes has to be escaped
    // first, as QuoteXmlText does.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString QuoteXmlText(const QString& s)
{
    return QuoteText(XmlText(s));
}

QString XmlText(const QString& s)
{
    QString text = s;
    // The mark goes in before XmlEscape runs, so its angle brackets are escaped too and the line
    // break travels as text, not as an element. A lone CR or LF is not replaced and becomes a
    // numeric reference.
    text.replace(QLatin1String("\r\n"), QLatin1String("<n/>"));
    return XmlEscape(text);
}

QString XmlEscape(const QString& s)
{
    QString out;
    // Room for one eighth more, 900 for a text of 800, spares most regrowth; it is an estimate and
    // not a limit.
    out.reserve(s.size() + s.size() / 8);
    for (const QChar ch : s) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r': out += QLatin1String("&#xD;"); break;
        case '\n': out += QLatin1String("&#xA;"); break;
        case '\t': out += QLatin1String("&#x9;"); break;
        default: {
            // A character the code page has is written with its number there, not its Unicode
            // number: 0x2026 stands at index 5 of the table and is written as 133, not 8230.
            // Others from 0x80 up are copied unchanged.
            const int code = ch.unicode() >= 0x80 ? westernCode(ch.unicode()) : 0;
            if (code != 0)
                out += QStringLiteral("&#%1;").arg(code);
            else
                out += ch;
        }
        }
    }
    return out;
}

DataObject* FindByGuid(const QList<QPointer<DataObject>>& objects, const QString& guid)
{
    for (const QPointer<DataObject>& o : objects) {
        // A QPointer turns null when its object is destroyed, so the list may hold gaps.
        if (!o)
            continue;
        const Descriptor* f = o->descriptor(QStringLiteral("Sys_GUID"));
        if (f && f->toString().compare(guid, Qt::CaseInsensitive) == 0)
            return o.data();
    }
    return nullptr;
}

// The outermost call passes no list and becomes the root: it makes the list and writes the queued
// entities at the end. A call given a list writes its own block and only adds to the list.
QString BuildXml(DataObject* entity, QList<QPointer<DataObject>>* objCol)
{
    QList<QPointer<DataObject>> own;
    const bool root = objCol == nullptr;
    if (root) {
        // The root goes in first, so a reference back to it, as from a child to its parent, is
        // found by GUID and not queued again.
        own.append(entity);
        objCol = &own;
    }
    const Descriptor* guidField = entity->descriptor(QStringLiteral("Sys_GUID"));
    QString out = QStringLiteral("<YBObject TypeName=") + QuoteXmlText(entity->entityTable().className)
                  + QStringLiteral(" GUID=") + QuoteXmlText(guidField ? guidField->toString() : QString())
                  + QStringLiteral(" >") + kCrLf;
    const QList<Descriptor*> fields = entity->descriptors();
    for (Descriptor* f : fields) {
        out += QStringLiteral("\t<YBOMember ClassField=") + QuoteXmlText(f->ClassField())
               + QStringLiteral(" ClassID=") + QuoteXmlText(f->ClassID())
               + QStringLiteral(" ClassType=") + QuoteXmlText(f->ClassType())
               + QStringLiteral(" IsEmpty=") + QuoteXmlText(f->IsEmpty() ? QStringLiteral("True") : QStringLiteral("False"))
               + QStringLiteral(" IsRequired=") + QuoteXmlText(f->IsRequired() ? QStringLiteral("True") : QStringLiteral("False"))
               + QStringLiteral(" TableField=") + QuoteXmlText(f->TableField())
               + QStringLiteral(" TableType=") + QuoteXmlText(f->TableType())
               + QStringLiteral(" Tag=") + QuoteXmlText(f->Tag()) + QStringLiteral(">") + kCrLf;
        if (f->kind() == FieldKind::Object) {
            QObject* held = f->valueIsObject() ? f->object() : nullptr;
            auto* target = qobject_cast<DataObject*>(held);
            // A target known only by its key reads its GUID from its row. A
            // light reference may have been given its key after it read its
            // key columns, so the GUID is looked up by the key it holds now
            // (the reference itself is left as it is); it has no block of its
            // own to write.
            QString guid;
            if (target) {
                guid = db::Field(QString(), db::adVariant, target->FieldbyName(QStringLiteral("Sys_GUID")))
                           .asString().trimmed();
            } else if (IsLightReference(held)) {
                guid = LightReferenceGuid(held, entity->ADOCnn() ? entity->ADOCnn() : entity->SearchParentCnn());
            }
            // Without a full GUID of 32 characters the member is written with no reference inside.
            if (guid.size() == 32) {
                // The target is queued and not written in place, which also ends cycles: when A
                // refers to B and B to A, each is queued once.
                if (target && !FindByGuid(*objCol, guid))
                    objCol->append(target);
                out += QStringLiteral("<YBORef GUID=") + QuoteXmlText(guid) + QStringLiteral(" />") + kCrLf;
            }
        } else if (f->kind() == FieldKind::Collection) {
            auto* collection = f->valueIsObject() ? qobject_cast<DataCollection*>(f->object()) : nullptr;
            if (collection) {
                for (DataObject* member : collection->Elements()) {
                    const Descriptor* g = member->descriptor(QStringLiteral("Sys_GUID"));
                    const QString guid = g ? g->toString() : QString();
                    // Members are queued for blocks of their own, while the collection's XML goes
                    // in place below.
                    if (guid.size() == 32 && !FindByGuid(*objCol, guid))
                        objCol->append(member);
                }
                out += collection->GetXML();
            }
        } else {
            out += XmlText(f->toString()) + kCrLf;
        }
        out += QStringLiteral("\t</YBOMember>") + kCrLf;
    }
    out += QStringLiteral("</YBObject>") + kCrLf;

    // GetXML may append to the list while the loop runs, so the loop goes by index and reads the
    // size again at each pass; iterators would not survive the growth. It starts at 1 because the
    // root is already in out.
    if (root) {
        // Every entity reached is written once, after the root, in the order met.
        for (qsizetype i = 1; i < objCol->size(); ++i) {
            DataObject* next = objCol->at(i).data();
            if (next)
                out += next->GetXML(objCol) + kCrLf;
        }
    }
    return out;
}

bool LoadXml(const QString& text, DataObject* entity)
{
    Q_UNUSED(entity)
    QXmlStreamReader reader(text);
    int depth = 0;
    int roots = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (depth == 0)
                ++roots;
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    // atEnd() also turns true at the first error, so the loop stops on malformed text and the
    // error is tested only here.
    return !reader.hasError() && roots == 1;
}

} // namespace datacore::support
