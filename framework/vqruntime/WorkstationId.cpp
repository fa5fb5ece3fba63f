#include "framework/vqruntime/WorkstationId.h"

#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QSysInfo>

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
    static const QString id = [] {
        QString program = QCoreApplication::applicationName();
        if (program.isEmpty())
            program = QStringLiteral("programa");
        QString user = qEnvironmentVariable("USER");
        if (user.isEmpty())
            user = qEnvironmentVariable("USERNAME");
        // Kept for the life of the program: its number stays taken until it ends.
        static InstanceSlot slot(Folders::path(Folder::Data) + QStringLiteral("/instances"), program.toLower());
        const QString instance = slot.number() >= 0
            ? QString::number(slot.number())
            : QStringLiteral("p%1").arg(QCoreApplication::applicationPid());
        return workstationIdFrom(QSysInfo::machineHostName(), user, program, instance);
    }();
    return id;
}

} // namespace vqruntime
