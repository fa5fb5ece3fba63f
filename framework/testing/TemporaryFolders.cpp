/*
 * Points the program-wide base of vqruntime::Folders at a temporary directory while an object
 * lives, and writes test files with failures reported through GoogleTest.
 */
#include "framework/testing/TemporaryFolders.h"

#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TemporaryFolders::TemporaryFolders()
{
    if (m_dir.isValid())
        vqruntime::Folders::setBase(m_dir.path());
}

TemporaryFolders::~TemporaryFolders()
{
    vqruntime::Folders::reset();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        ADD_FAILURE() << "cannot make the folder " << folder.toStdString();
        return false;
    }
    QFile f(path);
    // A count short of the array's size, or the -1 of an error, fails just as a file that would
    // not open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << f.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace testing_support
