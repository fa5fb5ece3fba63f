#pragma once

#include "framework/datacore/DataCollection.h"
#include "framework/datacore/DataObject.h"

#include <QVariant>

namespace clientbase {

// One side of a group membership table: the groups of a person or an
// organisation, or the members of a group. The link table holds one row per
// pair (owner column, element column, time stamp) and no key of its own.
struct LinkTable
{
    QString links;         // "GpPersona_Persona_"
    QString ownerColumn;   // holds the owner's Sys_PK
    QString elementColumn; // holds the element's Sys_PK
    QString elementTable;  // the elements' own table
};

// A collection of the entities linked to its owner (Parent: an entity or a
// light reference) through a link table. Elements are read by `load`, added by `NewElement` or given all at
// once by `setElements`; any of these marks the list as the owner's
// memberships, which its next save (or `UpdateElements`) writes in one
// transaction, linking each element key once and saving first the elements
// that have no key. A list never read nor changed leaves the stored
// memberships alone when the owner is saved.
class LinkCollection : public datacore::DataCollection
{
    Q_OBJECT
public:
    // The elements, in the order they were added (nothing after Dispose).
    const QList<datacore::DataObject*>& elementList() const { return Elements(); }
    // Replaces the elements (the collection owns the new ones).
    void setElements(const QList<datacore::DataObject*>& elements);
    // A new element: 0 or nothing a blank one; an integer the row of that
    // key, a text the row of that GUID, read through the owner's connection
    // (blank when not found); any other value a blank one.
    Q_INVOKABLE datacore::DataObject* NewElement(const QVariant& ID = 0);
    // Appends the owner's linked rows. `sWhere` and `sOrderBy` are SQL the
    // program writes itself, never text a user typed.
    Q_INVOKABLE void load(const QString& sWhere, const QString& sOrderBy);
    bool load() override;
    // Rewrites the owner's link rows from the elements; true when at least
    // one row was written.
    Q_INVOKABLE bool UpdateElements() override;
    // Deletes the owner's link rows; true when there were any.
    Q_INVOKABLE bool DeleteAll() override;
    Q_INVOKABLE QString GetXML() override;
    Q_INVOKABLE void Dispose() override;

    void ResetElements() override;
    bool deleteStoredRows() override;
    bool changesStoredRows() const override { return m_touched || Count() > 0; }
    bool saveWithOwner() override;

    const LinkTable& linkTable() const { return m_table; }

protected:
    LinkCollection(const LinkTable& table, MemberFactory createElement, QObject* parent);

private:
    // Writes the link rows; false at the first element or row that fails.
    bool writeLinks(int* written);
    bool fail(db::Connection& cnn);
    // Deletes the owner's link rows, counting them into `affected` when given.
    bool deleteLinks(qint64* affected);
    db::Connection* connection() const;
    qint64 ownerKey() const;

    const LinkTable& m_table;
    MemberFactory m_createElement;
    bool m_touched = false;
    bool m_disposed = false;
};

// The organisations of an organisation group.
class OrganGpOrganizaMCol : public LinkCollection
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OrganGpOrganizaMCol(QObject* parent = nullptr);
};

// The persons of a person group.
class PersoGpPersona_MCol : public LinkCollection
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PersoGpPersona_MCol(QObject* parent = nullptr);
};

// The groups of an organisation.
class GpOrgGpOrganizaMCol : public LinkCollection
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GpOrgGpOrganizaMCol(QObject* parent = nullptr);
};

// The groups of a person.
class GpPerGpPersona_MCol : public LinkCollection
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GpPerGpPersona_MCol(QObject* parent = nullptr);
};

} // namespace clientbase
