/*
 * Checks the shell's helpers for reading data, its dialog timeout setting and its debug log. The
 * query helpers run on a real test database and must turn nulls, missing fields, bad statements
 * and closed connections into an empty result instead of a failure. The timeout and log tests work
 * in temporary folders, and the log takes its time from a clock the test sets.
 */
#include "pos/shared/shell/ShellData.h"

#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/testing/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ShellDataDbTest : public testing_support::DatabaseTest
{
};

TEST_F(ShellDataDbTest, OpenRecordsetGivesAnOpenSnapshotOrNothingWithTheEngineError)
{
    QString error;
    auto rs = pos::OpenRecordset(&cnn(), QStringLiteral("SELECT Usuario FROM TUser WHERE Usuario = ?"),
                                 {QStringLiteral("admin")}, &error);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(error.isEmpty());
    // The field is found whatever its letter case: the query says Usuario.
    EXPECT_EQ(pos::GetFieldValue(&*rs, QStringLiteral("usuario")).toString(), QStringLiteral("admin"));

    // No rows: open and empty, not nothing.
    rs = pos::OpenRecordset(&cnn(), QStringLiteral("SELECT Usuario FROM TUser WHERE Sys_PK = ?"), {-1}, &error);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->eof() && rs->bof());
    EXPECT_TRUE(vb::IsEmpty(pos::GetFieldValue(&*rs, QStringLiteral("Usuario"))));

    // A statement the engine rejects gives no recordset at all, so a caller can tell it from a
    // query without rows. The engine's error comes back in the text.
    rs = pos::OpenRecordset(&cnn(), QStringLiteral("SELECT NoSuchColumn FROM TUser"), {}, &error);
    EXPECT_FALSE(rs);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error "))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral(")")));

    cnn().Close();
    EXPECT_FALSE(pos::OpenRecordset(&cnn(), QStringLiteral("SELECT 1"), {}, &error));
    // A null connection is accepted and gives nothing, and the error text may be left out.
    EXPECT_FALSE(pos::OpenRecordset(nullptr, QStringLiteral("SELECT 1")));
}

TEST_F(ShellDataDbTest, FieldsAndScalarsGiveEmptyForNullsMissingFieldsAndFailures)
{
    auto rs = pos::OpenRecordset(&cnn(), QStringLiteral("SELECT NULL AS n, 7 AS v"));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(vb::IsEmpty(pos::GetFieldValue(&*rs, QStringLiteral("n"))));
    EXPECT_EQ(pos::GetFieldValue(&*rs, QStringLiteral("v")).toInt(), 7);
    EXPECT_TRUE(vb::IsEmpty(pos::GetFieldValue(&*rs, QStringLiteral("other"))));
    EXPECT_TRUE(vb::IsEmpty(pos::GetFieldValue(nullptr, QStringLiteral("v"))));
    // Moves past the single row. Reading a field there gives Empty, as it does for a null
    // recordset.
    rs->MoveNext();
    EXPECT_TRUE(vb::IsEmpty(pos::GetFieldValue(&*rs, QStringLiteral("v"))));

    // A caller cannot tell these causes apart: no row, a null, an unknown field and a bad
    // statement all give Empty.
    const struct {
        const char* name;
        const char* sql;
        const char* field;
        QVariant expected;
    } cases[] = {
        {"a value", "SELECT Usuario FROM TUser WHERE Sys_PK = 1", "Usuario", QStringLiteral("admin")},
        {"no row", "SELECT Usuario FROM TUser WHERE Sys_PK = -1", "Usuario", QVariant()},
        {"a null", "SELECT NULL AS n", "n", QVariant()},
        {"no such field", "SELECT 1 AS a", "b", QVariant()},
        {"a bad query", "SELECT FROM", "a", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant value = pos::ScalarQuery(&cnn(), QString::fromUtf8(c.sql), QString::fromUtf8(c.field));
        EXPECT_EQ(vb::IsEmpty(value), vb::IsEmpty(c.expected));
        // The text is compared only where a value is expected; for the other cases being Empty is
        // the whole result.
        if (!vb::IsEmpty(c.expected)) {
            EXPECT_EQ(value.toString(), c.expected.toString());
        }
    }
    // Values are bound: a quote in the value is no part of the statement.
    EXPECT_TRUE(vb::IsEmpty(pos::ScalarQuery(&cnn(), QStringLiteral("SELECT Usuario FROM TUser WHERE Usuario = ?"),
                                             QStringLiteral("Usuario"), {QStringLiteral("x' OR '1'='1")})));
    cnn().Close();
    EXPECT_TRUE(vb::IsEmpty(pos::ScalarQuery(&cnn(), QStringLiteral("SELECT 1 AS a"), QStringLiteral("a"))));
}

using ShellSettingsTest = testing_support::TemporaryFoldersTest;

TEST_F(ShellSettingsTest, DialogTimeoutReadsWholeSecondsAndNeverANegative)
{
    settings::NodeVars store;
    // Nothing is stored yet, so the default of 45 applies. A stored text that cannot be used gives
    // 0 instead, even an empty one.
    EXPECT_EQ(pos::GetDialogTimeout(store), 45);
    // Blanks around the number are ignored and 12.5 gives 12. A negative value and one as large as
    // 40000 give 0; they are not cut to the nearest allowed value.
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"-5", 0}, {"abc", 0}, {"0", 0}, {"30", 30}, {" 12 ", 12}, {"12.5", 12}, {"40000", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(store.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout"),
                              QString::fromUtf8(c.stored)));
        EXPECT_EQ(pos::GetDialogTimeout(store), c.expected);
    }
    pos::SetDialogTimeout(store, 15);
    EXPECT_EQ(store.Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout")),
              QStringLiteral("15"));
    // Another store object reads the new value, so it was saved and not just kept in the first
    // object.
    EXPECT_EQ(pos::GetDialogTimeout(settings::NodeVars()), 15);
}

// Runs the log on a clock that returns the member now, so a test moves time by changing that
// member.
class DebugLogTest : public testing_support::TemporaryFoldersTest
{
protected:
    void SetUp() override
    {
        // Comes first because the log folder is placed inside the temporary folder of the base
        // fixture.
        TemporaryFoldersTest::SetUp();
        log.setFolder(dir.filePath(QStringLiteral("logs")));
        log.setClock([this] { return now; });
    }
    QString read(const QDateTime& when) const
    {
        QFile file(log.fileFor(when));
        // The marker tells a file that does not exist from one that is empty.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }

    pos::DebugLog log;
    // Day and month are different single digits, so the file name 03022016.log shows both their
    // order and their leading zeros.
    QDateTime now{QDate(2016, 2, 3), QTime(9, 5, 7)};
};

TEST_F(DebugLogTest, ADaysLinesAreAppendedAfterCrLfAndANewDayStartsANewFile)
{
    EXPECT_TRUE(log.fileFor(now).endsWith(QStringLiteral("/logs/logPOS_Tolvena_/03022016.log")));
    log.Write(QStringLiteral("uno"));
    const QString first = read(now);
    EXPECT_TRUE(first.endsWith(QStringLiteral("> uno")));
    // The line break goes in front of a line when the file already has one, never after it. Two
    // lines therefore split into exactly two parts, with no empty one at the end.
    EXPECT_FALSE(first.startsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(first.contains(QLatin1Char('\n')));

    now = now.addSecs(60);
    log.Write(QStringLiteral("dos"));
    const QStringList lines = read(now).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("> dos")));
    EXPECT_FALSE(read(now).endsWith(QStringLiteral("\r\n")));

    // Kept so that the old day's file can be read again and shown to have gained nothing.
    const QDateTime yesterday = now;
    now = now.addDays(1);
    log.Write(QStringLiteral("tres"));
    EXPECT_TRUE(read(now).endsWith(QStringLiteral("> tres")));
    EXPECT_FALSE(read(now).contains(QStringLiteral("dos")));
    EXPECT_EQ(read(yesterday).split(QStringLiteral("\r\n")).size(), 2);
}

TEST_F(DebugLogTest, DebugWritesOnlyInModeTwo)
{
    // Mode 3 is tried as well, because the mode must equal 2; a higher one does not include it.
    for (int mode : {0, 1, 3}) {
        log.setMode(mode);
        log.Debug(QStringLiteral("nada"));
    }
    EXPECT_EQ(read(now), QStringLiteral("<none>"));
    log.setMode(2);
    log.Debug(QStringLiteral("algo"));
    EXPECT_TRUE(read(now).endsWith(QStringLiteral("> algo")));
}

TEST_F(DebugLogTest, AFolderThatCannotBeMadeLosesTheLineSilently)
{
    // A plain file takes the place where the folder is needed, so the folder cannot be created.
    ASSERT_TRUE(testing_support::writeFile(dir.filePath(QStringLiteral("blocked")), "a file, not a folder"));
    log.setFolder(dir.filePath(QStringLiteral("blocked")));
    log.Write(QStringLiteral("perdida"));
    // Write reports nothing to its caller, so the missing file is the only sign that the line was
    // lost.
    EXPECT_FALSE(QFile::exists(log.fileFor(now)));
}

} // namespace
