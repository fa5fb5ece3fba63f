#include "framework/vqruntime/WorkstationId.h"

#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QSysInfo>

#include <map>

namespace vqruntime {

InstanceSlot::InstanceSlot(const QString& folder, const QString& program, int maxSlots)
{
    if (!QDir().mkpath(folder))
        return;
    for (int n = 0; n < maxSlots; ++n) {
        auto lock = std::make_unique<QLockFile>(QStringLiteral("%1/%2-%3.lock").arg(folder, program).arg(n));
        // Held for the whole run: only a holder that is no longer running
        // makes the lock stale, never its age.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_number = n;
            return;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return;
    }
}

InstanceSlot::~InstanceSlot() = default;

QString workstationIdFrom(const QString& host, const QString& user, const QString& program,
                          const QString& instance)
{
    const QString whole = QStringList{host, user, program, instance}.join(QLatin1Char('-')).toLower();
    if (whole.size() <= kWorkstationIdLength)
        return whole;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return whole.left(kWorkstationIdLength - hash.size() - 1) + QLatin1Char('-') + hash;
}

QString currentWorkstationId()
{
    // One identifier per program name for the life of the process: a
    // program runs under one name; a process that runs the waiter terminal
    // and then the till (a test of both) gets one for each.
    static QMutex guard;
    static std::map<QString, std::pair<std::unique_ptr<InstanceSlot>, QString>> ids;
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty())
        program = QStringLiteral("programa");
    const QMutexLocker lock(&guard);
    auto found = ids.find(program);
    if (found != ids.end())
        return found->second.second;
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // Kept for the life of the program: its number stays taken until it ends.
    auto slot = std::make_unique<InstanceSlot>(Folders::path(Folder::Data) + QStringLiteral("/instances"),
                                               program.toLower());
    const QString instance = slot->number() >= 0 ? QString::number(slot->number())
                                                 : QStringLiteral("p%1").arg(QCoreApplication::applicationPid());
    const QString id = workstationIdFrom(QSysInfo::machineHostName(), user, program, instance);
    ids.emplace(program, std::make_pair(std::move(slot), id));
    return id;
}

} // namespace vqruntime
