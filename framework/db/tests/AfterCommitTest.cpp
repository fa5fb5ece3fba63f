/*
 * Checks when work queued on a connection runs, and when it is dropped, as transactions nest, roll
 * back, or lose their connection. Each piece of work reads the table through a second connection
 * and notes its name with the number of rows seen. An entry "a:1" in `ran` therefore proves both
 * that the work ran and that its row was already committed.
 */
#include "framework/db/Transaction.h"
#include "framework/db/tests/TypedTable.h"
#include "framework/testing/TestDatabase.h"

#include <QStringList>

using testing_support::DatabaseTest;

namespace {

// Work queued after commit runs once the outermost transaction has
// committed, and never when the data it follows was rolled back.
class AfterCommitDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // asked about here before the connection is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(db_tests::typedTableDdl(engine()))) << cnn().lastErrorText().toStdString();
    }

    // Queues work that notes its name and whether the row it follows is
    // visible to another connection when it runs.
    void queue(const QString& name)
    {
        cnn().afterCommit([this, name] {
            const auto other = database().openAnother();
            // `name` is also the text of the row looked for. A count of 0 would mean the work ran
            // before the commit, and -1 that the query gave no value.
            const qint64 seen = other->scalar(QStringLiteral("SELECT COUNT(*) FROM Valores WHERE Texto = ?"), {name})
                                    .value_or(QVariant(-1))
                                    .toLongLong();
            ran << QStringLiteral("%1:%2").arg(name).arg(seen);
        });
    }
    bool put(const QString& text)
    {
        return cnn().Execute(QStringLiteral("INSERT INTO Valores (Texto) VALUES (?)"), {text});
    }

    QStringList ran;
};

TEST_F(AfterCommitDbTest, WorkRunsAfterTheOutermostCommitInOrderAndSeesTheCommittedRows)
{
    {
        db::Transaction outer(cnn());
        ASSERT_TRUE(outer.ok());
        ASSERT_TRUE(put(QStringLiteral("a")));
        queue(QStringLiteral("a"));
        {
            db::Transaction inner(cnn());
            ASSERT_TRUE(put(QStringLiteral("b")));
            queue(QStringLiteral("b"));
            ASSERT_TRUE(inner.commit());
        }
        EXPECT_TRUE(ran.isEmpty()) << "a released savepoint commits nothing yet";
        // Releasing the savepoint hands its work to the outer level, so both pieces still wait.
        EXPECT_EQ(cnn().pendingAfterCommit(), 2);
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(ran, (QStringList{QStringLiteral("a:1"), QStringLiteral("b:1")}));
    EXPECT_EQ(cnn().pendingAfterCommit(), 0);
}

TEST_F(AfterCommitDbTest, ARollbackDropsTheWorkOfItsLevelAndKeepsTheRest)
{
    {
        db::Transaction outer(cnn());
        ASSERT_TRUE(put(QStringLiteral("a")));
        queue(QStringLiteral("a"));
        {
            db::Transaction inner(cnn());
            ASSERT_TRUE(put(QStringLiteral("b")));
            queue(QStringLiteral("b"));
            // no commit: the savepoint rolls back with its work
        }
        // The inner guard's destructor dropped "b" only; "a" belongs to the outer level and stays.
        EXPECT_EQ(cnn().pendingAfterCommit(), 1);
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(ran, QStringList{QStringLiteral("a:1")});

    ran.clear();
    {
        db::Transaction outer(cnn());
        ASSERT_TRUE(put(QStringLiteral("c")));
        queue(QStringLiteral("c"));
        {
            db::Transaction inner(cnn());
            // No row is needed for "d", since its work is expected not to run.
            queue(QStringLiteral("d"));
            ASSERT_TRUE(inner.commit());
        }
        // the outer level rolls back: the work of the committed savepoint goes too
    }
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(cnn().pendingAfterCommit(), 0);
    EXPECT_EQ(count(QStringLiteral("Valores"), QStringLiteral("Texto = ?"), {QStringLiteral("c")}), 0);
}

TEST_F(AfterCommitDbTest, OutsideATransactionWorkRunsAtOnceAndClosingDropsWhatWaits)
{
    ASSERT_TRUE(put(QStringLiteral("a")));
    queue(QStringLiteral("a"));
    // With no transaction open the insert is committed by itself, so the work already finds its
    // row.
    EXPECT_EQ(ran, QStringList{QStringLiteral("a:1")});

    ran.clear();
    // Begun directly rather than with a guard, so that Close() is what ends the open level and not
    // a destructor.
    ASSERT_EQ(cnn().BeginTrans(), 1);
    ASSERT_TRUE(put(QStringLiteral("b")));
    queue(QStringLiteral("b"));
    cnn().Close();
    EXPECT_EQ(cnn().pendingAfterCommit(), 0);
    ASSERT_TRUE(cnn().Open());
    EXPECT_TRUE(ran.isEmpty());
    // Read after reopening: closing in mid-transaction has lost the row as well as the work that
    // followed it.
    EXPECT_EQ(count(QStringLiteral("Valores"), QStringLiteral("Texto = ?"), {QStringLiteral("b")}), 0);
}

TEST_F(AfterCommitDbTest, WorkMayOpenATransactionOfItsOwn)
{
    {
        db::Transaction tx(cnn());
        tx.afterCommit([this] {
            db::Transaction again(cnn());
            // Level 1 shows that the first transaction is over by the time its work runs;
            // otherwise this guard would sit on a savepoint at level 2.
            EXPECT_EQ(again.level(), 1);
            EXPECT_TRUE(put(QStringLiteral("after")));
            // Queued from within running work, this waits for the commit of `again`, and must have
            // run by the time the outer commit() returns.
            queue(QStringLiteral("after"));
            EXPECT_TRUE(again.commit());
        });
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(ran, QStringList{QStringLiteral("after:1")});
}

} // namespace
