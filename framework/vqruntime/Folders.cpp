#include "framework/vqruntime/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QStandardPaths>

namespace vqruntime {

namespace {

const QString kSuiteFolder = QStringLiteral("Tolvena");

struct Overrides
{
    QMutex mutex;
    QString base;
    QMap<Folder, QString> paths;
};

Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

QString withoutTrailingSeparator(QString path)
{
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
        QMutexLocker lock(&o.mutex);
        const auto moved = o.paths.constFind(folder);
        if (moved != o.paths.constEnd())
            return *moved;
        base = o.base;
    }
    // Scripts and logs live in the data folder, wherever that is.
    if (folder == Folder::Scripts)
        return path(Folder::Data) + QStringLiteral("/Scripts");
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
