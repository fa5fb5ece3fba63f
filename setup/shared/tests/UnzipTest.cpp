/*
 * Builds small zip archives with libzip and unpacks them with unzipArchive over a folder that
 * already holds files. Each test writes an archive, calls the function and compares the returned
 * cause and the whole folder listing with what is expected. The target starts with pos.js, which
 * the archives replace, and propio.txt, which they do not hold and which must survive. After any
 * refusal the listing has to equal the starting one, not merely lack the bad entry.
 */
#include "setup/shared/Unzip.h"

#include "framework/testing/TemporaryFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

using Files = QList<std::pair<QString, QByteArray>>;

// An archive holding exactly these entries, names as given.
void makeArchive(const QString& path, const Files& files)
{
    int code = 0;
    // ZIP_TRUNCATE drops an archive already at this path. The loop over hostile names reuses one
    // path, and adding a name the archive already holds would fail.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : files) {
        // The archive frees a copy it is handed; an empty entry is handed
        // none, since an empty buffer is never freed.
        char* copy = nullptr;
        if (!bytes.isEmpty()) {
            // libzip reads the buffer only in zip_close, so the copy has to last until then; the
            // final argument 1 below hands its release to libzip.
            copy = static_cast<char*>(malloc(size_t(bytes.size())));
            memcpy(copy, bytes.constData(), size_t(bytes.size()));
        }
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), copy ? 1 : 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0)
            << name.toStdString();
        // Stored without compression, the contents appear in the archive byte for byte, which lets
        // a test find a text there and damage it. The entry just added has the last index, the
        // count less one.
        zip_set_file_compression(archive, zip_uint64_t(zip_get_num_entries(archive, 0) - 1), ZIP_CM_STORE, 0);
    }
    // The archive is written to disk here, so errors in writing it show up at this call and not
    // before.
    ASSERT_EQ(zip_close(archive), 0);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<sin archivo>");
}

// Every file under the folder, relative, with its contents.
QStringList tree(const QString& folder)
{
    QStringList files;
    // Hidden files are listed as well, so leftovers with a dot name would show. Folders are not,
    // and an empty one has to be checked apart.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files << QDir(folder).relativeFilePath(file) + QLatin1Char('=') + QString::fromUtf8(read(file));
    }
    // The iterator promises no order, and the expected lists are written in sorted order, capitals
    // first.
    files.sort();
    return files;
}

class UnzipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        archive = dir.filePath(QStringLiteral("Tolvena.zip"));
        target = dir.filePath(QStringLiteral("repo"));
        ASSERT_TRUE(testing_support::writeFile(target + QStringLiteral("/pos.js"), "viejo"));
        ASSERT_TRUE(testing_support::writeFile(target + QStringLiteral("/propio.txt"), "mío"));
    }
    QTemporaryDir dir;
    QString archive;
    QString target;
};

TEST_F(UnzipTest, ArchiveReplacesTheFilesItHoldsAndRebuildsItsFolders)
{
    makeArchive(archive, {{QStringLiteral("Application.qj"), "app"},
                          {QStringLiteral("pos.js"), "nuevo"},
                          {QStringLiteral("Data/Trial/Tolvena.db"), "base"},
                          {QStringLiteral("XMLForms/"), ""}});
    EXPECT_EQ(setup::unzipArchive(archive, target), QString());
    EXPECT_EQ(tree(target), (QStringList{QStringLiteral("Application.qj=app"), QStringLiteral("Data/Trial/Tolvena.db=base"),
                                         QStringLiteral("pos.js=nuevo"), QStringLiteral("propio.txt=mío")}));
    EXPECT_TRUE(QDir(target + QStringLiteral("/XMLForms")).exists());
    // Again over itself: the same files, no staging left behind.
    EXPECT_EQ(setup::unzipArchive(archive, target), QString());
    EXPECT_EQ(tree(target).size(), 4);
}

TEST_F(UnzipTest, AnEntryThatWouldLeaveTheFolderIsRefusedAndNothingIsWritten)
{
    // Covers parent steps at the start and further in, an absolute name, a backslash and a drive
    // letter.
    for (const char* hostile : {"../x", "/etc/x", "a/../../x", "..\\x", "C:/x", "./../x"}) {
        // The hostile entry comes last, after two good ones, so unpacking entry by entry would
        // already have replaced pos.js when it was met.
        makeArchive(archive, {{QStringLiteral("Application.qj"), "app"},
                              {QStringLiteral("pos.js"), "nuevo"},
                              {QString::fromLatin1(hostile), "fuera"}});
        const QString cause = setup::unzipArchive(archive, target);
        EXPECT_TRUE(cause.contains(QStringLiteral("queda fuera de la carpeta"))) << hostile << " " << cause.toStdString();
        EXPECT_EQ(tree(target), (QStringList{QStringLiteral("pos.js=viejo"), QStringLiteral("propio.txt=mío")})) << hostile;
        // From the target, "../x", "a/../../x" and "./../x" all lead to this path beside it, where
        // tree() does not look.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x")))) << hostile;
    }
}

TEST_F(UnzipTest, AFlippedByteOrAMissingArchiveChangesNothing)
{
    makeArchive(archive, {{QStringLiteral("Application.qj"), "app"},
                          {QStringLiteral("pos.js"), "contenido nuevo del guion"},
                          {QStringLiteral("z.txt"), "último"}});
    QByteArray bytes = read(archive);
    const qsizetype at = bytes.indexOf("contenido nuevo");
    ASSERT_GT(at, 0);
    // Turns the "t" of "contenido" into "T". The length stays the same, so only the CRC can give
    // the damage away.
    bytes[at + 3] = char(bytes[at + 3] ^ 0x20);
    ASSERT_TRUE(testing_support::writeFile(archive, bytes));
    const QString cause = setup::unzipArchive(archive, target);
    EXPECT_TRUE(cause.contains(QStringLiteral("dañado"))) << cause.toStdString();
    EXPECT_EQ(tree(target), (QStringList{QStringLiteral("pos.js=viejo"), QStringLiteral("propio.txt=mío")}));

    const QString missing = setup::unzipArchive(dir.filePath(QStringLiteral("falta.zip")), target);
    EXPECT_TRUE(missing.contains(QStringLiteral("no se encontró el archivo"))) << missing.toStdString();
    ASSERT_TRUE(testing_support::writeFile(archive, "no es un zip"));
    EXPECT_TRUE(setup::unzipArchive(archive, target).contains(QStringLiteral("dañado")));
    // Still just pos.js and propio.txt, after both a missing archive and a file that is no zip at
    // all.
    EXPECT_EQ(tree(target).size(), 2);
}

} // namespace
