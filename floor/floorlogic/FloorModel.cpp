/*
 * Keeps the ownership of the in-memory plan straight: a collection is the parent of its items, and
 * a zone is the parent of its collection of tables. Adding and removing both go through forget,
 * which undoes the list entry, the parent and the destroyed connection together.
 */
#include "floor/floorlogic/FloorModel.h"

namespace floorlogic {

ModelCollection::~ModelCollection()
{
    Clear();
}

void ModelCollection::Remove(int Index)
{
    QObject* item = itemAt(Index);
    if (!item)
        return;
    forget(item);
    delete item;
}

void ModelCollection::Clear()
{
    // Works on a copy because forget takes items out of m_items during the loop.
    const QList<QObject*> items = m_items;
    for (QObject* item : items)
        forget(item);
    qDeleteAll(items);
}

QObject* ModelCollection::itemAt(int index) const
{
    return index >= 1 && index <= Count() ? m_items.at(index - 1) : nullptr;
}

void ModelCollection::append(QObject* item)
{
    // The previous holder may be this same collection: the item then moves to the end and is not
    // listed twice.
    if (auto* previous = qobject_cast<ModelCollection*>(item->parent()))
        previous->forget(item);
    item->setParent(this);
    m_items.append(item);
    connect(item, &QObject::destroyed, this, [this](QObject* gone) { m_items.removeAll(gone); });
}

void ModelCollection::forget(QObject* item)
{
    // Without this, an item moved to another collection would still report its destruction here.
    disconnect(item, &QObject::destroyed, this, nullptr);
    m_items.removeAll(item);
    if (item->parent() == this)
        item->setParent(nullptr);
}

cMesa* cMesas::Item(int Index) const
{
    return static_cast<cMesa*>(itemAt(Index));
}

cMesa* cMesas::Add(cMesa* item)
{
    return add(item);
}

QList<cMesa*> cMesas::items() const
{
    return itemsAs<cMesa>();
}

cZona* cZonas::Item(int Index) const
{
    return static_cast<cZona*>(itemAt(Index));
}

cZona* cZonas::Add(cZona* item)
{
    return add(item);
}

QList<cZona*> cZonas::items() const
{
    return itemsAs<cZona>();
}

cZona::cZona(QObject* parent) : QObject(parent), m_mesas(new cMesas(this)) {}

cMesas* cZona::Mesas() const
{
    // The QPointer is null once the collection has been destroyed from outside.
    if (!m_mesas)
        m_mesas = new cMesas(const_cast<cZona*>(this));
    return m_mesas;
}

void cZona::setMesas(cMesas* mesas)
{
    if (mesas && mesas == m_mesas)
        return;
    // A collection taken from another zone leaves that zone with an empty
    // one, so no zone ever points at tables it does not own.
    if (auto* owner = mesas ? qobject_cast<cZona*>(mesas->parent()) : nullptr)
        owner->m_mesas = new cMesas(owner);
    cMesas* old = m_mesas;
    m_mesas = mesas ? mesas : new cMesas;
    m_mesas->setParent(this);
    // Destroyed last, when the zone already points at its new collection.
    delete old;
}

} // namespace floorlogic
