/*
 * File, folder and identity services behind one object, with a single gate in front of the disk.
 * LoadFileToStr, SaveStrToFile, MakePath and FileExists ask reachable() before they touch a path,
 * and CanLoadPicture passes the same gate through FileExists. The gate compares real paths, first
 * with the protected files and then, in a confined view, with the view's folder. setProtectedFiles
 * and confineTo fill the state it reads, so they belong before the object is handed out. Folder
 * and workstation questions are passed on to Folders and currentWorkstationId.
 */
#include "framework/vqruntime/eBasic.h"

#include "framework/vqruntime/Folders.h"
#include "framework/vqruntime/WorkstationId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStringDecoder>
#include <QSysInfo>

namespace vqruntime {

namespace {

QString lastComponent(const QString& normalizedPath)
{
    // Without a separator lastIndexOf gives -1, so mid(0) returns the whole text.
    return normalizedPath.mid(normalizedPath.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

eBasic::eBasic(QObject* parent) : QObject(parent) {}

QString eBasic::AddSlashPath(const QString& folder) const
{
    const QString path = normalizePath(folder);
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

bool eBasic::MakePath(const QString& path) const
{
    const QString folder = normalizePath(path);
    if (folder.isEmpty() || !reachable(folder, true))
        return false;
    // The result of mkpath isn't used; the test below decides, so a folder that was already there
    // counts as success and a plain file of that name doesn't.
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir();
}

namespace {

// The path with links resolved as far as it exists, so that two ways to
// one file give one text.
QString realPath(const QString& path)
{
    const QFileInfo info(normalizePath(path));
    if (info.exists())
        return info.canonicalFilePath();
    // A file still to be created has no canonical path, so its folder is resolved and the name put
    // back: with "link" pointing to "/data", "link/new.txt" gives "/data/new.txt".
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

} // namespace

void eBasic::setProtectedFiles(const QStringList& files)
{
    m_protected.clear();
    for (const QString& file : files)
        if (!file.isEmpty())
            m_protected << realPath(file);
}

bool eBasic::isProtected(const QString& path) const
{
    // The base is asked at each call, so files it protects later count here too. The test against
    // `this` stops an object that is its own base from calling itself forever.
    if (m_base && m_base != this && m_base->isProtected(path))
        return true;
    if (m_protected.isEmpty() || normalizePath(path).isEmpty())
        return false;
    return m_protected.contains(realPath(path));
}

void eBasic::confineTo(const QString& folder, const eBasic* base)
{
    m_confined = true;
    // Only the pointer is kept: the base must outlive this view.
    m_base = base;
    m_folder = normalizePath(folder).isEmpty() ? QString() : realPath(folder);
}

bool eBasic::reachable(const QString& path, bool writing) const
{
    if (normalizePath(path).isEmpty() || isProtected(path))
        return false;
    if (!m_confined)
        return true;
    if (m_folder.isEmpty())
        return false;
    const QString real = realPath(path);
    // The closing separator keeps neighbours out: "/s/one" must not admit "/s/one2/a.txt", which
    // begins with the same letters.
    const QString root = m_folder.endsWith(QLatin1Char('/')) ? m_folder : m_folder + QLatin1Char('/');
    if (real != m_folder && !real.startsWith(root))
        return false;
    // The ending is tested on the resolved path, so a link "notes.txt" that leads to "main.js" is
    // refused for writing as well.
    return !(writing && real.endsWith(QLatin1String(".js"), Qt::CaseInsensitive));
}

QString eBasic::LoadFileToStr(const QString& file) const
{
    if (!reachable(file, false))
        return {};
    QFile in(normalizePath(file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder converts when its result is assigned to the QString, so hasError() means
    // something only after this line.
    const QString text = utf8(bytes);
    // Files written on the old workstations are in a single-byte code page.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

bool eBasic::SaveStrToFile(const QString& file, const QString& text) const
{
    const QString path = normalizePath(file);
    if (path.isEmpty() || !reachable(path, true))
        return false;
    // QSaveFile writes to a temporary file and puts it in place of the old one in commit();
    // cancelled or failed writing leaves the old file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool eBasic::FileExists(const QString& path) const
{
    if (path.isEmpty() || !reachable(path, false))
        return false;
    const QFileInfo info(normalizePath(path));
    return info.exists() && !info.isDir();
}

QString eBasic::GetFileName(const QString& path) const
{
    return lastComponent(normalizePath(path));
}

QString eBasic::GetFolderName(const QString& folder) const
{
    // "a/b/" gives "b"; the root "/" has no name and gives "".
    QString path = normalizePath(folder);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return lastComponent(path);
}

bool eBasic::CanLoadPicture(const QString& path) const
{
    if (!FileExists(path))
        return false;
    // canRead looks at whether a format handler accepts the file; it doesn't decode the whole
    // picture.
    QImageReader reader(normalizePath(path));
    return reader.canRead();
}

QString eBasic::GetProgramFolder() const { return Folders::path(Folder::Program); }
QString eBasic::GetCommonDataFolder() const { return Folders::path(Folder::Data); }
QString eBasic::GetScriptFolder() const { return Folders::path(Folder::Scripts); }
QString eBasic::GetLogFolder() const { return Folders::path(Folder::Logs); }
QString eBasic::GetSampleBaseFolder() const { return Folders::path(Folder::SampleBase); }
QString eBasic::GetCacheFolder() const { return Folders::path(Folder::Cache); }

QString eBasic::GetMachineName() const
{
    return QSysInfo::machineHostName();
}

QString eBasic::WorkstationID() const
{
    return currentWorkstationId();
}

bool eBasic::Help(QObject* window, int topic) const
{
    if (!m_helpViewer || m_helpFile.isEmpty() || !QFileInfo(m_helpFile).isFile())
        return false;
    return m_helpViewer(window, m_helpFile, topic);
}

} // namespace vqruntime
