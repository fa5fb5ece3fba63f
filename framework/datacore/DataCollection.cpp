/*
 * Keeps the child records of an owning DataObject and moves them between memory and their table.
 * The owner supplies the key stored in each child's foreign key column, and m_create builds the
 * members, so the owner, a valid foreign key name and a reachable connection must be in place
 * before loading or saving. load() replaces the list with the stored rows; UpdateElements() writes
 * the changed members and sends new ones in batches through insertNewRows(). m_hasElements tells a
 * list that is empty from one that is not held at all.
 */
#include "framework/datacore/DataCollection.h"

#include "framework/datacore/DataObject.h"
#include "framework/datacore/SqlCommandBuilder.h"
#include "framework/datacore/YBOSupport.h"

#include <QHash>

#include <memory>

namespace datacore {

DataCollection::DataCollection(MemberFactory createMember, QObject* parent)
    : QObject(parent), m_create(std::move(createMember))
{
}

DataCollection::~DataCollection() = default;

void DataCollection::clearElements()
{
    // The list is emptied before the members are destroyed, so code that runs during their
    // destruction finds no dangling pointers in it.
    const QList<DataObject*> old = m_elements;
    m_elements.clear();
    qDeleteAll(old);
}

void DataCollection::releaseElements()
{
    clearElements();
    // Unlike ResetElements(), this leaves the collection as not held, so GetXML() returns nothing
    // instead of a count of zero.
    m_hasElements = false;
}

void DataCollection::ResetElements()
{
    clearElements();
    m_hasElements = true;
}

// Ownership passes to the caller: without a Qt parent, the members are no longer deleted with the
// collection. The collection then counts as held but empty.
QList<DataObject*> DataCollection::TakeElements()
{
    QList<DataObject*> taken;
    taken.swap(m_elements);
    for (DataObject* member : std::as_const(taken))
        member->setParent(nullptr);
    m_hasElements = true;
    return taken;
}

// Positions start at 1: Item(1) is the first element, and Item(0) or anything past the end gives
// nullptr.
DataObject* DataCollection::Item(int index) const
{
    return index >= 1 && index <= m_elements.size() ? m_elements.at(index - 1) : nullptr;
}

void DataCollection::Add(DataObject* member)
{
    // A member already held is a child of the collection: only then is the
    // list searched.
    if (!member || (member->parent() == this && m_elements.contains(member)))
        return;
    // Two different calls that differ only in case: setParent() is Qt's, and makes the collection
    // delete the member; SetParent() is the DataObject's own link.
    member->setParent(this);
    member->SetParent(this);
    m_elements.append(member);
    m_hasElements = true;
}

DataObject* DataCollection::owner() const
{
    return qobject_cast<DataObject*>(m_parent.data());
}

// The collection's own connection wins, then the owner's, then whatever the owner finds by
// searching further up. Null means that none was found.
db::Connection* DataCollection::SearchParentCnn() const
{
    if (m_cnn)
        return m_cnn.data();
    DataObject* o = owner();
    if (!o)
        return nullptr;
    return o->ADOCnn() ? o->ADOCnn() : o->SearchParentCnn();
}

// The table name is known only to a member, so a temporary one is built to ask it. Both names are
// checked as identifiers because they are pasted into SQL text, where a ? parameter cannot stand
// for a table or column.
bool DataCollection::memberTable(QString* table) const
{
    if (!m_create || !SqlCommandBuilder::isIdentifier(m_foreignKey))
        return false;
    const std::unique_ptr<DataObject> probe(m_create());
    if (!probe || !SqlCommandBuilder::isIdentifier(probe->tbName))
        return false;
    *table = probe->tbName;
    return true;
}

bool DataCollection::load()
{
    DataObject* o = owner();
    db::Connection* cnn = SearchParentCnn();
    QString table;
    if (!o || !cnn || !memberTable(&table))
        return false;
    auto rs = cnn->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY Sys_PK").arg(table, m_foreignKey),
                                 {o->keyValue()});
    if (!rs)
        return false;
    // Done only once the query has succeeded, so a failed load leaves the current members in
    // place.
    ResetElements();
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        DataObject* member = m_create();
        member->SetParent(this);
        member->setParent(this);
        if (member->LoadFromADORecorset(0, *rs, QString(), cnn))
            m_elements.append(member);
        else
            delete member;
    }
    return true;
}

bool DataCollection::UpdateElements()
{
    DataObject* o = owner();
    if (!o)
        return false;
    // The owner needs its own key by now, since it is copied into every member that does not carry
    // it yet.
    const qint64 key = o->keyValue();
    // Rows whose members have left the list are deleted first; if that fails, no member is
    // written.
    if (m_replaceStored && !deleteDroppedRows())
        return false;
    // New members go in together, in their order, in one multi-row insert
    // (more only beyond the engine's limits); a member that must be written
    // alone first sends those gathered before it, so keys follow the list.
    NewRows batch;
    for (DataObject* member : m_elements) {
        member->recordSaveState();
        member->SetParent(o);
        // A member read with the owner already points at it and, unchanged,
        // is not written again.
        if (member->FieldbyName(m_foreignKey) != QVariant(key))
            member->setFieldbyName(m_foreignKey, key);
        if (!member->isDirty)
            continue;
        if (std::optional<SqlCommandBuilder::InsertRow> row = member->rowToInsertWithSiblings()) {
            // One insert has a single column list, so a row with other columns sends the gathered
            // ones first. For new A, new B, changed C and new D with equal columns, A and B go in
            // together, then C alone, and D with the final call.
            if (!batch.members.isEmpty() && row->columns != batch.columns && !insertNewRows(batch))
                return false;
            batch.columns = row->columns;
            batch.rows << row->values;
            batch.stamps << row->timeStamp;
            batch.members << member;
            continue;
        }
        if (!insertNewRows(batch))
            return false;
        if (!member->Update()) {
            lastErr = member->lastErr;
            lastErrDescrip = member->lastErrDescrip;
            return false;
        }
    }
    return insertNewRows(batch);
}

// Inserts the gathered rows, then gives each member the key its row received. An empty batch is a
// success, so callers need not check; after a success the batch is emptied and can be filled
// again.
bool DataCollection::insertNewRows(NewRows& batch)
{
    if (batch.members.isEmpty())
        return true;
    DataObject* o = owner();
    db::Connection* cnn = SearchParentCnn();
    QString table;
    const auto failed = [&] {
        lastErr = cnn ? cnn->lastErrorNumber() : 0;
        lastErrDescrip = cnn ? cnn->lastErrorText() : QString();
        return false;
    };
    if (!o || !cnn || !memberTable(&table))
        return failed();
    // The GUID is the link between a row sent and the row read back, so a batch without that
    // column cannot be matched and is refused before inserting.
    qsizetype guidAt = -1;
    for (qsizetype i = 0; i < batch.columns.size() && guidAt < 0; ++i)
        if (batch.columns[i].compare(QLatin1String("Sys_GUID"), Qt::CaseInsensitive) == 0)
            guidAt = i;
    if (guidAt < 0 || !cnn->InsertRows(table, batch.columns, batch.rows))
        return failed();
    // The keys the engine gave, found among the owner's rows by the GUIDs
    // just written (whatever another workstation added meanwhile).
    auto rs = cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK, Sys_GUID FROM %1 WHERE %2 = ?").arg(table, m_foreignKey),
                                 {o->keyValue()});
    if (!rs)
        return failed();
    // The lookup compares GUIDs as exact text, including case, so the stored spelling must equal
    // the one written.
    QHash<QString, qint64> keys;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
        keys.insert(rs->field(1).asString(), rs->field(0).asLong());
    // rows, stamps and members run in parallel: index i is the same record in all three. A GUID
    // that was not found gives 0 from value(), which the check below rejects.
    for (qsizetype i = 0; i < batch.members.size(); ++i) {
        const qint64 given = keys.value(batch.rows[i][guidAt].toString());
        if (given <= 0) {
            lastErr = 0;
            lastErrDescrip = QStringLiteral("No se encontró el registro guardado en la tabla '%1'.").arg(table);
            return false;
        }
        batch.members[i]->insertedWithSiblings(given, batch.stamps[i]);
    }
    batch = NewRows();
    return true;
}

bool DataCollection::DeleteAll()
{
    return deleteStoredRows();
}

bool DataCollection::deleteDroppedRows()
{
    QList<qint64> kept;
    // A member without a positive key has no stored row to protect. If none has one, the list
    // stays empty and all the owner's rows are deleted.
    for (DataObject* member : std::as_const(m_elements))
        if (member->keyValue() > 0)
            kept << member->keyValue();
    return deleteRowsExcept(kept);
}

bool DataCollection::deleteStoredRows()
{
    return deleteRowsExcept({});
}

// The foreign key condition limits the delete to the owner's rows. For kept keys 4 and 9 the text
// ends in "NOT IN (?,?)" and the values are the owner's key, 4 and 9. With nothing to keep, the
// clause is left out, since an empty IN list is not standard SQL.
bool DataCollection::deleteRowsExcept(const QList<qint64>& kept)
{
    DataObject* o = owner();
    db::Connection* cnn = SearchParentCnn();
    QString table;
    if (!o || !cnn || !memberTable(&table))
        return false;
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, m_foreignKey);
    QVariantList values{o->keyValue()};
    if (!kept.isEmpty()) {
        QStringList marks;
        for (qint64 key : kept) {
            marks << QStringLiteral("?");
            values << key;
        }
        sql += QStringLiteral(" AND Sys_PK NOT IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    if (cnn->Execute(sql, values))
        return true;
    lastErr = cnn->lastErrorNumber();
    lastErrDescrip = cnn->lastErrorText();
    return false;
}

QString DataCollection::GetXML()
{
    if (!m_hasElements)
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("<YBOCollection Count=") + support::QuoteXmlText(QString::number(m_elements.size()))
                  + QStringLiteral(" >") + crlf;
    for (DataObject* member : m_elements) {
        // A member without this field is still written, with an empty GUID, so the number of
        // entries matches Count.
        const Descriptor* guid = member->descriptor(QStringLiteral("Sys_GUID"));
        out += QStringLiteral("\t<YBORef GUID=") + support::QuoteXmlText(guid ? guid->toString() : QString())
               + QStringLiteral(" />") + crlf;
    }
    out += QStringLiteral("</YBOCollection>") + crlf;
    return out;
}

// Cuts the links but keeps the members in the list. With no owner afterwards, load(),
// UpdateElements() and the deletes return false until a parent is set again.
void DataCollection::Dispose()
{
    for (DataObject* member : m_elements)
        member->Dispose();
    m_cnn = nullptr;
    m_parent = nullptr;
}

} // namespace datacore
