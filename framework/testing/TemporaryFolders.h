#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

namespace testing_support {

// A temporary folder that stands in for the suite's folders (settings, data,
// scripts, cache: vqruntime::Folders) for as long as it lives, so that a test
// never touches the user's own files nor another test's. Gone, it puts the
// folders back the way they were found unset.
class TemporaryFolders
{
public:
    TemporaryFolders();
    ~TemporaryFolders();

    TemporaryFolders(const TemporaryFolders&) = delete;
    TemporaryFolders& operator=(const TemporaryFolders&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
};

// Writes `bytes` to a file, making its folder first; fails the test (and
// returns false) when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes);

// Base of tests that read and write the suite's folders: `dir` is their
// temporary stand-in.
class TemporaryFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()) << "no temporary folder"; }

    TemporaryFolders dir;
};

} // namespace testing_support
