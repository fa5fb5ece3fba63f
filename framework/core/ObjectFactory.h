#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

class QObject;

namespace core {

// Creates objects from the names that configuration and menus refer to
// (e.g. "Billmaker.Facturacion"). Names are matched without regard to case,
// since configuration files and menus do not spell them consistently.
//
// Each module registers its classes explicitly during start-up; there is
// deliberately no self-registration at static-initialisation time, because
// the linker drops unreferenced objects from static libraries and such
// registrations would silently vanish.
class ObjectFactory
{
public:
    using Creator = std::function<QObject*()>;

    // The application-wide registry. Separate instances are for tests.
    static ObjectFactory& instance();

    ObjectFactory() = default;
    Q_DISABLE_COPY_MOVE(ObjectFactory)

    // False, leaving the registry unchanged, when the name is empty, the
    // creator is empty or the name is already taken (in any case).
    bool registerFactory(const QString& name, Creator creator);
    // A new object the caller owns, or nullptr for an unknown name.
    QObject* create(const QString& name) const;
    bool contains(const QString& name) const;

private:
    static QString key(const QString& name);

    mutable QMutex m_mutex;
    QHash<QString, Creator> m_creators;
};

} // namespace core
