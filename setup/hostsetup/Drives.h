#pragma once

#include <QList>
#include <QString>

namespace hostsetup {

// A place the server folder can go: the folder the wizard was started in
// first, then every mounted volume's mount point, each with the label the
// drive list shows beside it.
struct Drive
{
    QString root;
    QString label;
    // As the drive list shows it: "/srv [datos]".
    QString text() const;
};

// The places of this machine, the folder `current` first.
QList<Drive> availableDrives(const QString& current);

// The drive part of a drive list's text: the text before " [" (the mount
// point or folder), the text unchanged without a label.
QString driveRootOf(const QString& text);

// True exactly when the folder lies on a local hard disk: a volume on a
// block device that is not a network file system (nfs, cifs, smb), a
// memory file system (tmpfs, ramfs) or a removable device. False on any
// failure.
bool isLocalHardDisk(const QString& folder);

// The share seam: shares a folder of this machine on the network. The real
// one runs "net usershare add" through QProcess, the share name one
// argument, read-only for everyone; tests record the calls.
class ShareService
{
public:
    virtual ~ShareService();
    // 0 when shared; 2118 when the share name is already in use on this
    // machine; another code when sharing failed.
    virtual int ShareFolder(const QString& server, const QString& path, const QString& shareName,
                            const QString& remark, const QString& password) = 0;
};

// The one in use: the real one unless a test installed another.
ShareService& shareService();
ShareService* setShareService(ShareService* service);

// The code the real share gives when the name is in use.
inline constexpr int kShareNameInUse = 2118;

} // namespace hostsetup
