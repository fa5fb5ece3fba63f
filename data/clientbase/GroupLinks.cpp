/*
 * Keeps the many-to-many links between groups and their persons or organisations. A LinkCollection
 * hangs from an owner, loads the elements joined to it through a link table, and saves by deleting
 * the owner's link rows and inserting one for each distinct element. The four classes at the end
 * differ in their LinkTable and element type. Loading and saving need the connection found through
 * the owner, and writing also needs the owner's key, so the owner must be saved first.
 */
#include "data/clientbase/GroupLinks.h"

#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Groups.h"
#include "data/clientbase/Parties.h"
#include "framework/datacore/YBOSupport.h"
#include "framework/db/Transaction.h"

#include <QDateTime>
#include <QSet>

#include <memory>

namespace clientbase {

using datacore::DataObject;

LinkCollection::LinkCollection(const LinkTable& table, MemberFactory createElement, QObject* parent)
    : DataCollection(createElement, parent), m_table(table), m_createElement(std::move(createElement))
{
    DataCollection::ResetElements();
}

void LinkCollection::ResetElements()
{
    DataCollection::ResetElements();
    m_touched = false;
    m_disposed = false;
}

// The owner is an entity or a light reference: both give their key and
// connection by name.
qint64 LinkCollection::ownerKey() const
{
    if (const DataObject* o = owner())
        return o->keyValue();
    const QObject* p = Parent();
    // 0 stands for no parent or no stored key; writeLinks refuses to write with it.
    return p ? p->property("Sys_PK").toLongLong() : 0;
}

db::Connection* LinkCollection::connection() const
{
    QObject* p = Parent();
    if (!p)
        return nullptr;
    // The owner's own connection comes first; a null or an object of another class falls through
    // to the search below.
    if (auto* cnn = qobject_cast<db::Connection*>(qvariant_cast<QObject*>(p->property("ADOCnn"))))
        return cnn;
    if (DataObject* o = owner())
        return o->SearchParentCnn();
    // A reference searches no further than its own connection.
    return nullptr;
}

bool LinkCollection::fail(db::Connection& cnn)
{
    lastErr = cnn.lastErrorNumber();
    lastErrDescrip = cnn.lastErrorText();
    return false;
}

void LinkCollection::setElements(const QList<DataObject*>& elements)
{
    const QList<DataObject*> old = TakeElements();
    for (DataObject* e : elements)
        Add(e);
    // Old elements are deleted only if not given again: going from A, B to B, C deletes A and
    // keeps B.
    for (DataObject* e : old)
        if (!elements.contains(e))
            delete e;
    m_touched = true;
    m_disposed = false;
}

DataObject* LinkCollection::NewElement(const QVariant& ID)
{
    DataObject* element = m_createElement();
    QObject* p = Parent();
    auto* cnn = p ? qobject_cast<db::Connection*>(qvariant_cast<QObject*>(p->property("ADOCnn"))) : nullptr;
    // An ID that loads nothing, such as 0, still gives an element: a new record.
    if (!LoadElementByID(*element, ID, cnn))
        element->AddNew();
    Add(element);
    m_touched = true;
    m_disposed = false;
    return element;
}

bool LinkCollection::load()
{
    load(QString(), QString());
    return connection() != nullptr;
}

void LinkCollection::load(const QString& sWhere, const QString& sOrderBy)
{
    db::Connection* cnn = connection();
    if (!cnn)
        return;
    const LinkTable& t = m_table;
    // For personMembers this gives SELECT Persona.* FROM GpPersona_Persona_, Persona WHERE
    // GpPersona_Persona_.IGrupos = ? AND GpPersona_Persona_.IPersonas = Persona.Sys_PK.
    QString sql = QStringLiteral("SELECT %1.* FROM %2, %1 WHERE %2.%3 = ? AND %2.%4 = %1.Sys_PK")
                      .arg(t.elementTable, t.links, t.ownerColumn, t.elementColumn);
    // The text joins the owner condition by AND, so a condition with OR must come in parentheses,
    // or it would also match rows of other owners.
    if (!sWhere.isEmpty())
        sql += QStringLiteral(" AND ") + sWhere;
    sql += QStringLiteral(" ORDER BY ") + (sOrderBy.isEmpty() ? t.elementTable + QStringLiteral(".Sys_PK") : sOrderBy);
    auto rs = cnn->OpenRecordset(sql, {ownerKey()});
    m_touched = true;
    m_disposed = false;
    if (!rs) {
        fail(*cnn);
        return;
    }
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        // The copy of the row begins with AddNew.
        DataObject* element = m_createElement();
        Add(element);
        element->LoadFromADORecorset(0, *rs, QString(), cnn);
    }
}

// Runs several statements and can stop between them, so a transaction has to cover it:
// UpdateElements opens one, while saveWithOwner leaves that to its caller. It adds to *written,
// which must start at 0.
bool LinkCollection::writeLinks(int* written)
{
    db::Connection* cnn = connection();
    if (!cnn)
        return false;
    const qint64 ownerKey = this->ownerKey();
    // Checked before the delete, so a refused save leaves the stored links as they were.
    if (ownerKey <= 0) {
        lastErr = 0;
        lastErrDescrip = QStringLiteral("El registro dueño de los vínculos de '%1' no está guardado.").arg(m_table.links);
        return false;
    }
    const LinkTable& t = m_table;
    if (!deleteLinks(nullptr))
        return false;
    const QDateTime stamp = QDateTime::currentDateTime();
    const QString insert = QStringLiteral("INSERT INTO %1 (Sys_TimeStamp, %2, %3) VALUES (?, ?, ?)")
                               .arg(t.links, t.elementColumn, t.ownerColumn);
    QSet<qint64> linked;
    for (DataObject* element : Elements()) {
        element->SetParent(Parent());
        // Elements that have a key are linked but not updated here. A new one is saved first,
        // because its key is known only afterwards.
        if (element->keyValue() == 0 && !element->Update()) {
            lastErr = element->lastErr;
            lastErrDescrip = element->lastErrDescrip;
            return false;
        }
        const qint64 key = element->keyValue();
        // Elements with keys 7, 7 and 9 give two links.
        if (linked.contains(key))
            continue;
        linked.insert(key);
        qint64 affected = 0;
        if (!cnn->Execute(insert, {stamp, key, ownerKey}, &affected))
            return fail(*cnn);
        *written += static_cast<int>(affected);
    }
    return true;
}

bool LinkCollection::saveWithOwner()
{
    if (!changesStoredRows())
        return true;
    int written = 0;
    return writeLinks(&written);
}

bool LinkCollection::UpdateElements()
{
    db::Connection* cnn = connection();
    if (!cnn)
        return false;
    db::Transaction tx(*cnn);
    if (!tx.ok())
        return fail(*cnn);
    int written = 0;
    if (!writeLinks(&written))
        return false;
    if (!tx.commit())
        return fail(*cnn);
    // False also when an empty collection was committed: its old links are gone, but none was
    // written.
    return written > 0;
}

// Removes link rows only; the linked persons, organisations and groups keep their own rows.
bool LinkCollection::deleteLinks(qint64* affected)
{
    db::Connection* cnn = connection();
    if (!cnn)
        return false;
    if (!cnn->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table.links, m_table.ownerColumn),
                      {ownerKey()}, affected))
        return fail(*cnn);
    return true;
}

bool LinkCollection::deleteStoredRows()
{
    return deleteLinks(nullptr);
}

bool LinkCollection::DeleteAll()
{
    qint64 affected = 0;
    // Here deleting no row gives false, while deleteStoredRows counts it as success.
    return deleteLinks(&affected) && affected > 0;
}

QString LinkCollection::GetXML()
{
    // After Dispose the text stays empty until ResetElements, setElements, NewElement or a load
    // that has a connection clears the mark.
    return m_disposed ? QString() : DataCollection::GetXML();
}

void LinkCollection::Dispose()
{
    for (DataObject* element : Elements())
        element->Dispose();
    releaseElements();
    m_disposed = true;
}

namespace {

// Each pair of classes sees the same link table from its two sides.
const LinkTable& organizationMembers()
{
    // With group 5 and organisation 12 linked, the row has IGrupos 5 and IOrganizaciones 12. Here
    // the group is the owner; in organizationGroups the organisation is.
    static const LinkTable t{QStringLiteral("GpOrganizacion_Organizacion_"), QStringLiteral("IGrupos"),
                             QStringLiteral("IOrganizaciones"), QStringLiteral("Organizacion")};
    return t;
}

const LinkTable& personMembers()
{
    static const LinkTable t{QStringLiteral("GpPersona_Persona_"), QStringLiteral("IGrupos"),
                             QStringLiteral("IPersonas"), QStringLiteral("Persona")};
    return t;
}

const LinkTable& organizationGroups()
{
    static const LinkTable t{QStringLiteral("GpOrganizacion_Organizacion_"), QStringLiteral("IOrganizaciones"),
                             QStringLiteral("IGrupos"), QStringLiteral("GpOrganizacion")};
    return t;
}

const LinkTable& personGroups()
{
    static const LinkTable t{QStringLiteral("GpPersona_Persona_"), QStringLiteral("IPersonas"),
                             QStringLiteral("IGrupos"), QStringLiteral("GpPersona")};
    return t;
}

template <typename Element> DataObject* make() { return new Element; }

} // namespace

// The element class must fit the table named last in the LinkTable, since rows of that table are
// loaded into it.
OrganGpOrganizaMCol::OrganGpOrganizaMCol(QObject* parent)
    : LinkCollection(organizationMembers(), make<Organizacion>, parent) {}
PersoGpPersona_MCol::PersoGpPersona_MCol(QObject* parent) : LinkCollection(personMembers(), make<Persona>, parent) {}
GpOrgGpOrganizaMCol::GpOrgGpOrganizaMCol(QObject* parent)
    : LinkCollection(organizationGroups(), make<GpOrganizacion>, parent) {}
GpPerGpPersona_MCol::GpPerGpPersona_MCol(QObject* parent)
    : LinkCollection(personGroups(), make<GpPersona>, parent) {}

} // namespace clientbase
