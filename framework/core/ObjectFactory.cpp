/*
 * Keeps a mutex-guarded table from case-folded names to creator functions; registration, lookup
 * and creation all go through key(), so they agree on spelling.
 */
#include "framework/core/ObjectFactory.h"

#include <QMutexLocker>
#include <QObject>

namespace core {

ObjectFactory& ObjectFactory::instance()
{
    static ObjectFactory factory;
    return factory;
}

bool ObjectFactory::registerFactory(const QString& name, Creator creator)
{
    if (name.isEmpty() || !creator)
        return false;
    const QMutexLocker locker(&m_mutex);
    const QString k = key(name);
    // insert() would replace the creator already there, so the first registration of a name wins.
    if (m_creators.contains(k))
        return false;
    m_creators.insert(k, std::move(creator));
    return true;
}

QObject* ObjectFactory::create(const QString& name) const
{
    Creator creator;
    {
        const QMutexLocker locker(&m_mutex);
        // An unknown name gives an empty creator, which create turns into nullptr.
        creator = m_creators.value(key(name));
    }
    // Called without the lock: a creator may build its parts by name too.
    return creator ? creator() : nullptr;
}

bool ObjectFactory::contains(const QString& name) const
{
    const QMutexLocker locker(&m_mutex);
    return m_creators.contains(key(name));
}

QString ObjectFactory::key(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace core
