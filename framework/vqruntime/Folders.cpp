/*
 * Works out where each of the suite's folders lies and lets a program or a test move them.
 * Folders::path first looks for a folder moved by setPath, then for the base set by setBase, and
 * last for the platform's usual place. Scripts and Logs have no place of their own: both are
 * derived from the Data folder, so moving Data carries them along. Every change sits in one
 * process-wide object behind a mutex, and it applies to the next call of path, since no result is
 * cached.
 */
#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QStandardPaths>

namespace vqruntime {

namespace {

const QString kSuiteFolder = QStringLiteral("Tolvena");

// The changes made so far. `base` is empty when no base is set, and `paths` holds only folders
// moved one by one; both are read and written under `mutex`.
struct Overrides
{
    QMutex mutex;
    QString base;
    QMap<Folder, QString> paths;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

QString withoutTrailingSeparator(QString path)
{
    // The size test keeps the root: "/a//" becomes "/a", but "/" stays "/" instead of turning into
    // an empty text.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString suiteFolderIn(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QLatin1Char('/') + kSuiteFolder;
}

QString installedProgramFolder()
{
    // applicationDirPath needs an application object; before one exists the current folder stands
    // in for it.
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
    const QString shared = programDir + QStringLiteral("/../share/tolvena");
    if (QFileInfo(shared).isDir())
        return QDir::cleanPath(shared);
    return programDir;
}

QString folderUnderBase(Folder folder, const QString& base)
{
    switch (folder) {
    case Folder::Program: return base + QStringLiteral("/program");
    case Folder::Config: return base + QStringLiteral("/config");
    case Folder::Data: return base + QStringLiteral("/data");
    case Folder::SampleBase: return base + QStringLiteral("/samples");
    case Folder::Cache: return base + QStringLiteral("/cache");
    // path() answers these two before it gets here; the empty text only completes the switch.
    case Folder::Scripts:
    case Folder::Logs: break;
    }
    return {};
}

QString usualFolder(Folder folder)
{
    switch (folder) {
    case Folder::Program: return installedProgramFolder();
    case Folder::Config: return suiteFolderIn(QStandardPaths::GenericConfigLocation);
    case Folder::Data: return suiteFolderIn(QStandardPaths::GenericDataLocation);
    case Folder::SampleBase: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Folder::Cache: return suiteFolderIn(QStandardPaths::GenericCacheLocation);
    case Folder::Scripts:
    case Folder::Logs: break;
    }
    return {};
}

// The repository folder that the script-server access file of the data
// folder names on its "#SysPath" line; "" without the file or the line.
QString scriptServerFolder(const QString& dataFolder)
{
    QFile file(dataFolder + QStringLiteral("/GQorvix/Tolvena.inf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString marker = QStringLiteral("#SysPath");
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // The first line with the marker decides. Trimming drops the spaces after the marker and
        // the "\r" of a Windows line end, so "#SysPath  C:\Repo\" followed by "\r" gives
        // "C:/Repo". A marker with nothing behind it gives "", which path() treats like a missing
        // file.
        if (line.startsWith(marker))
            return withoutTrailingSeparator(normalizePath(line.mid(marker.size()).trimmed()));
    }
    return {};
}

} // namespace

QString normalizePath(const QString& path)
{
    QString normalized = path;
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normalized;
}

QString Folders::path(Folder folder)
{
    Overrides& o = overrides();
    QString base;
    {
        // The lock ends with this block because the code below calls path() again for Data, and a
        // QMutex can't be locked twice by one thread.
        QMutexLocker lock(&o.mutex);
        const auto moved = o.paths.constFind(folder);
        if (moved != o.paths.constEnd())
            return *moved;
        base = o.base;
    }
    // Scripts live in the repository that the script-server access file
    // names, else in the data folder; logs in the data folder, wherever
    // that is.
    if (folder == Folder::Scripts) {
        const QString data = path(Folder::Data);
        const QString repository = scriptServerFolder(data);
        return repository.isEmpty() ? data + QStringLiteral("/Scripts") : repository;
    }
    if (folder == Folder::Logs)
        return path(Folder::Data) + QStringLiteral("/Logs");
    return withoutTrailingSeparator(base.isEmpty() ? usualFolder(folder) : folderUnderBase(folder, base));
}

void Folders::setPath(Folder folder, const QString& path)
{
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    if (path.isEmpty())
        o.paths.remove(folder);
    else
        o.paths.insert(folder, withoutTrailingSeparator(normalizePath(path)));
}

void Folders::setBase(const QString& base)
{
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.base = withoutTrailingSeparator(normalizePath(base));
}

void Folders::reset()
{
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.base.clear();
    o.paths.clear();
}

} // namespace vqruntime
