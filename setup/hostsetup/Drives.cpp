/*
 * Lists the places where a server folder can go, judges whether a folder is on a local hard disk,
 * and shares a folder through the "net" command. The drive list's text is made by Drive::text()
 * and taken apart again by driveRootOf(), so the two must keep the same form. Callers reach
 * sharing through shareService(), which gives the replacement set by setShareService() or else the
 * real service.
 */
#include "setup/hostsetup/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <optional>

namespace hostsetup {

namespace {

// Waiting for "net" at most this long.
constexpr int kNetTimeout = 30000;
// "net" could not be started (as a missing file).
constexpr int kNetMissing = 2;

bool removableDevice(const QString& device)
{
    // /dev/sdb1: the partition's flag is its disk's.
    const QString name = QFileInfo(device).fileName();
    // A partition has no such file of its own. /sys/class/block/sdb1 is a link into its disk's
    // folder, so ".." after it leads to sdb; for a whole disk the first path already answers. A
    // file that can't be opened counts as not removable.
    for (const QString& flag : {QStringLiteral("/sys/class/block/%1/removable").arg(name),
                                QStringLiteral("/sys/class/block/%1/../removable").arg(name)}) {
        QFile file(flag);
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1")
            return true;
    }
    return false;
}

class NetUsershare final : public ShareService
{
public:
    // Asks for the name first and adds the share only if it is free. The server and the password
    // are not used, and an exit code of the adding "net" is passed on unchanged.
    int ShareFolder(const QString&, const QString& path, const QString& shareName, const QString& remark,
                    const QString&) override
    {
        const std::optional<int> known = net({QStringLiteral("usershare"), QStringLiteral("info"), shareName});
        if (!known)
            return kNetMissing;
        if (*known == 0)
            return kShareNameInUse;
        // Everyone reads; nobody writes or changes the repository through the share.
        const std::optional<int> added = net({QStringLiteral("usershare"), QStringLiteral("add"), shareName, path,
                                              remark, QStringLiteral("Everyone:R"), QStringLiteral("guest_ok=n")});
        if (!added)
            return kNetMissing;
        return *added;
    }

private:
    // The exit code of "net" with those arguments; nothing when it did not run.
    static std::optional<int> net(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("net"), arguments);
        // The limit holds for each wait by itself, so one call can take up to twice that long. A
        // crash or a timeout gives nothing, as a failed start does; a process still running is
        // killed when QProcess is destroyed.
        if (!process.waitForStarted(kNetTimeout) || !process.waitForFinished(kNetTimeout)
            || process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return process.exitCode();
    }
};

// Not owned: whoever sets it keeps the object alive while it is in use. Null stands for the real
// service.
ShareService* installed = nullptr;

} // namespace

QString Drive::text() const
{
    return label.isEmpty() ? root : root + QStringLiteral(" [") + label + QStringLiteral("]");
}

QList<Drive> availableDrives(const QString& current)
{
    QList<Drive> drives{{QDir::cleanPath(current), QStringLiteral("carpeta actual")}};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // The current folder is already first in the list, so a volume mounted at that same path
        // is not listed twice.
        if (!volume.isValid() || !volume.isReady() || volume.rootPath() == drives.first().root)
            continue;
        const QString label = volume.name().isEmpty() ? QString::fromUtf8(volume.fileSystemType()) : volume.name();
        drives << Drive{volume.rootPath(), label};
    }
    return drives;
}

QString driveRootOf(const QString& text)
{
    // "/srv [datos]" has its last " [" at 4, so the first four characters, "/srv", are returned.
    // At 0 there would be no root left, and the text stays whole.
    const qsizetype label = text.lastIndexOf(QStringLiteral(" ["));
    return label > 0 && text.endsWith(QLatin1Char(']')) ? text.left(label) : text;
}

bool isLocalHardDisk(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    // The volume of the folder, or of its nearest existing parent.
    QString existing = QDir::cleanPath(folder);
    // With only /srv there, "/srv/a/b" goes up to "/srv/a" and then "/srv"; the root ends the
    // loop.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath())
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo volume(existing);
    if (!volume.isValid() || !volume.isReady())
        return false;
    const QString device = QString::fromUtf8(volume.device());
    const QString type = QString::fromUtf8(volume.fileSystemType()).toLower();
    static const QStringList notLocal{QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                      QStringLiteral("smb"), QStringLiteral("smb3"), QStringLiteral("smbfs"),
                                      QStringLiteral("tmpfs"), QStringLiteral("ramfs"), QStringLiteral("devtmpfs")};
    // The prefix also takes in types such as "fuseblk" and "fuse.sshfs".
    if (notLocal.contains(type) || type.startsWith(QStringLiteral("fuse")))
        return false;
    return device.startsWith(QStringLiteral("/dev/")) && !removableDevice(device);
}

ShareService::~ShareService() = default;

ShareService& shareService()
{
    static NetUsershare real;
    return installed ? *installed : real;
}

// Returns the one set before, so a test can put it back when it is done.
ShareService* setShareService(ShareService* service)
{
    ShareService* before = installed;
    installed = service;
    return before;
}

} // namespace hostsetup
