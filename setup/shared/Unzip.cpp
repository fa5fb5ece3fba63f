/*
 * Unpacks zip archives with libzip, returning an empty string for success or the cause of failure
 * in Spanish. unzipArchive works in stages: it opens the archive, checks the names of all entries,
 * extracts the files into a temporary folder inside the destination, and only then renames them
 * into place. An archive refused in the first two stages therefore leaves the destination
 * untouched. The stages share the entry list and a Folders object that remembers which folders
 * were made.
 */
#include "setup/shared/Unzip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace setup {

namespace {

// The file moved last: the programs take the repository as whole once it
// is there.
const QString kLastFile = QStringLiteral("Application.qj");

// zip_discard closes the archive without writing anything back, which suits one opened read-only.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// What readEntries learns about an entry. The index is how libzip finds it again for reading; the
// name has been through safeName and carries no final "/", even for a folder.
struct Entry
{
    zip_uint64_t index = 0;
    QString name; // relative, with "/"
    bool folder = false;
    zip_uint64_t size = 0;
};

QString openFailure(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a QString before zip_error_fini, because the C string belongs to the error
    // object.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

Archive openArchive(const QString& path, QString* cause)
{
    // Tested first so that a missing file gets its own message instead of being reported as
    // damaged.
    if (!QFileInfo(path).isFile()) {
        *cause = QStringLiteral("no se encontró el archivo ") + QDir::toNativeSeparators(path);
        return nullptr;
    }
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers and refuse inconsistent ones. On
    // failure there is no archive to ask for the reason, so it comes from `code`.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        *cause = QStringLiteral("el archivo %1 está dañado (%2)").arg(QDir::toNativeSeparators(path), openFailure(code));
    return Archive(archive);
}

// The entry's name as a safe relative path, or "" when it would leave the
// destination.
QString safeName(const QString& raw)
{
    QString name = raw;
    // Done before the checks, so that a name written with backslashes is split into parts and
    // tested like any other.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Refuses absolute names and, by the colon in second place, drive names such as "C:/x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return {};
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    }
    // Empty parts are gone, but a final "/" is kept because readEntries recognises folders by it:
    // "a\b//c/" becomes "a/b/c/".
    return parts.join(QLatin1Char('/')) + (name.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

// Goes through the whole list before anything is written, so a single refused name stops the
// archive as a whole.
bool readEntries(zip_t* archive, std::vector<Entry>* entries, QString* cause)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) {
            *cause = QStringLiteral("no se pudo leer la entrada %1: %2").arg(i).arg(QString::fromUtf8(zip_strerror(archive)));
            return false;
        }
        const QString raw = QString::fromUtf8(stat.name);
        const QString name = safeName(raw);
        if (name.isEmpty()) {
            *cause = QStringLiteral("la entrada \"%1\" queda fuera de la carpeta de destino").arg(raw);
            return false;
        }
        Entry entry;
        entry.index = zip_uint64_t(i);
        entry.folder = name.endsWith(QLatin1Char('/'));
        entry.name = entry.folder ? name.chopped(1) : name;
        entry.size = stat.size;
        entries->push_back(entry);
    }
    return true;
}

// Makes each folder once.
class Folders
{
public:
    // Only successes are remembered, so a folder that could not be made is tried again on the next
    // call. Folders must not be removed while the object is in use, since a remembered one is not
    // checked again.
    bool make(const QString& folder)
    {
        if (m_made.contains(folder))
            return true;
        if (!QDir().mkpath(folder))
            return false;
        m_made.insert(folder);
        return true;
    }
    bool makeParentOf(const QString& file) { return make(file.left(file.lastIndexOf(QLatin1Char('/')))); }

private:
    QSet<QString> m_made;
};

// Writes one file entry to `target`, reading it whole (which checks its CRC)
// and comparing its size.
bool extractEntry(zip_t* archive, const Entry& entry, const QString& target, Folders& folders, QString* cause)
{
    if (!folders.makeParentOf(target)) {
        *cause = QStringLiteral("no se pudo crear la carpeta de ") + entry.name;
        return false;
    }
    zip_file_t* source = zip_fopen_index(archive, entry.index, 0);
    if (!source) {
        *cause = QStringLiteral("no se pudo leer %1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    QFile out(target);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    zip_uint64_t total = 0;
    char buffer[64 * 1024];
    while (ok) {
        // The entry is copied in pieces of up to 65536 bytes, so its size does not matter for
        // memory. Reading goes on until 0 is returned, because libzip compares the CRC when it
        // reaches the end of the data; a mismatch comes back as a negative result.
        const zip_int64_t read = zip_fread(source, buffer, sizeof buffer);
        if (read < 0) {
            *cause = QStringLiteral("%1 está dañado (%2)").arg(entry.name, QString::fromUtf8(zip_file_strerror(source)));
            ok = false;
            break;
        }
        if (read == 0)
            break;
        total += zip_uint64_t(read);
        if (out.write(buffer, read) != read) {
            *cause = QStringLiteral("no se pudo escribir %1: %2").arg(target, out.errorString());
            ok = false;
        }
    }
    zip_fclose(source);
    // Compares the bytes read with the size the archive states for the entry, so a shortened entry
    // is not accepted.
    if (ok && total != entry.size) {
        *cause = QStringLiteral("%1 está dañado (tamaño distinto)").arg(entry.name);
        ok = false;
    }
    if (out.isOpen() && !out.flush())
        ok = false;
    return ok;
}

} // namespace

QString unzipArchive(const QString& archivePath, const QString& destination)
{
    QString cause;
    const Archive archive = openArchive(archivePath, &cause);
    if (!archive)
        return cause;
    std::vector<Entry> entries;
    if (!readEntries(archive.get(), &entries, &cause))
        return cause;
    if (!QDir().mkpath(destination))
        return QStringLiteral("no se pudo crear la carpeta ") + destination;
    // Placed inside the destination so that the renames below stay on one file system, as a rename
    // cannot cross to another. QTemporaryDir deletes the folder and whatever is left in it on each
    // return.
    QTemporaryDir staging(QDir(destination).filePath(QStringLiteral(".desempaque-XXXXXX")));
    if (!staging.isValid())
        return QStringLiteral("no se pudo crear una carpeta temporal en ") + destination;
    Folders folders;
    for (const Entry& entry : entries) {
        // Folder entries are not staged; the loop below makes them directly in the destination, so
        // empty folders exist there too.
        if (!entry.folder && !extractEntry(archive.get(), entry, staging.filePath(entry.name), folders, &cause))
            return cause;
    }
    // Every file is whole: move them into place, the last file last.
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return e.name != kLastFile; });
    const QDir target(destination);
    for (const Entry& entry : entries) {
        const QString placed = target.filePath(entry.name);
        if (entry.folder) {
            if (!folders.make(placed))
                return QStringLiteral("no se pudo crear la carpeta ") + placed;
            continue;
        }
        std::error_code error;
        if (!folders.makeParentOf(placed))
            return QStringLiteral("no se pudo crear la carpeta de ") + placed;
        // An existing file of that name is replaced. The overload with `error` reports failure
        // without throwing.
        std::filesystem::rename(QFile::encodeName(staging.filePath(entry.name)).toStdString(),
                                QFile::encodeName(placed).toStdString(), error);
        // Files placed before a failure stay where they are, but kLastFile has not been moved yet
        // unless it is the one that failed.
        if (error)
            return QStringLiteral("no se pudo colocar %1: %2").arg(placed, QString::fromStdString(error.message()));
    }
    return {};
}

QString unzipUnchecked(const QString& archivePath, const QString& destination)
{
    QString cause;
    const Archive archive = openArchive(archivePath, &cause);
    if (!archive)
        return cause;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    Folders folders;
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry;
        entry.index = zip_uint64_t(i);
        entry.name = QString::fromUtf8(zip_get_name(archive.get(), entry.index, 0));
        if (entry.name.endsWith(QLatin1Char('/')))
            continue;
        zip_stat_t stat;
        zip_stat_index(archive.get(), entry.index, 0, &stat);
        entry.size = stat.size;
        if (!extractEntry(archive.get(), entry, QDir(destination).filePath(entry.name), folders, &cause))
            return cause;
    }
    return {};
}

} // namespace setup
