/*
 * Checks that text comparison folds case and accents alike whichever of the two engines a run
 * uses. The fixture creates a table Texto whose Valor column carries the folding collation, and
 * the tests fill it through put() and question it through "=", a unique index, LIKE, UPPER and
 * LOWER. The expected results hold no branch on the engine; only the DDL in SetUp() differs. Rows
 * go in through bound values, so the accented literals reach the engine as QString text and not as
 * part of the SQL.
 */
#include "framework/testing/TestDatabase.h"

using testing_support::DatabaseTest;

namespace {

// Texts compare alike on both engines: case, accents and trailing blanks are
// ignored by "=", unique indexes and LIKE (which, unlike "=", counts
// trailing blanks).
class CollationDbTest : public DatabaseTest
{
protected:
    // The base SetUp() has to run first, since engine() and cnn() are used right after it. SQLite
    // gets the collation on the column itself, while MariaDB gets it as the table's default, which
    // the plain VARCHAR(50) column then inherits.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a fatal failure inside the
        // base SetUp() still returns here. Without this check the DDL would run on a connection
        // that may not be there.
        if (HasFatalFailure())
            return;
        const QString column = engine() == db::Engine::SQLite ? QStringLiteral("VARCHAR(50) COLLATE GENERAL_CI")
                                                              : QStringLiteral("VARCHAR(50)");
        QString ddl = QStringLiteral("CREATE TABLE Texto (Id INTEGER NOT NULL, Valor %1)").arg(column);
        if (engine() == db::Engine::MariaDB)
            ddl += QStringLiteral(" DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
        ASSERT_TRUE(cnn().Execute(ddl)) << cnn().lastErrorText().toStdString();
    }

    // Answers the result of the insert instead of asserting it, so that a test can also expect a
    // refusal.
    bool put(int id, const QString& value)
    {
        return cnn().Execute(QStringLiteral("INSERT INTO Texto (Id, Valor) VALUES (?, ?)"), {id, value});
    }
};

TEST_F(CollationDbTest, EqualityIgnoresCaseAccentsAndTrailingBlanks)
{
    // Blanks are ignored only at the end: "abc  " equals "ABC", but "a b" differs from "ab". The
    // "ß" weighs as a single "s", hence "straße" equals "STRASE".
    const struct { const char* stored; const char* sought; bool equal; } cases[] = {
        {"ÑANDÚ", "ñandú", true},
        {"José", "jose", true},
        {"Crème Brûlée", "CREME BRULEE", true},
        {"abc", "abc   ", true},
        {"abc  ", "ABC", true},
        {"straße", "STRASE", true},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"a b", "ab", false},
        {"niño", "nino ", true},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Emptying the table leaves one row per case, so the count can only be 1 or 0 and no
        // earlier text can match by accident.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Texto")));
        ASSERT_TRUE(put(++id, QString::fromUtf8(c.stored)));
        EXPECT_EQ(count(QStringLiteral("Texto"), QStringLiteral("Valor = ?"), {QString::fromUtf8(c.sought)}),
                  c.equal ? 1 : 0);
    }
}

TEST_F(CollationDbTest, UniqueIndexRefusesATextThatDiffersOnlyInCaseOrAccents)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("CREATE UNIQUE INDEX ux_Texto_Valor ON Texto (Valor)")));
    ASSERT_TRUE(put(1, QStringLiteral("ÑANDÚ")));
    EXPECT_FALSE(put(2, QStringLiteral("ñandú")));
    EXPECT_FALSE(put(3, QStringLiteral("Nandu")));
    // One more letter is a real difference, so this row enters; with the first one it makes the
    // two rows counted below, the refused ones having left nothing.
    EXPECT_TRUE(put(4, QStringLiteral("Nandus")));
    EXPECT_EQ(count(QStringLiteral("Texto")), 2);
}

TEST_F(CollationDbTest, LikeFoldsAsEqualityDoes)
{
    ASSERT_TRUE(put(1, QStringLiteral("José García")));
    ASSERT_TRUE(put(2, QStringLiteral("50% menos")));
    ASSERT_TRUE(put(3, QStringLiteral("500 menos")));
    ASSERT_TRUE(put(4, QStringLiteral("abc ")));
    // With bang set, the statement gets the escape clause and "!" makes the next character
    // literal. "50!%%" is then "50", a real percent sign and any run, which takes row 2 only;
    // "50%" without it takes "500 menos" too. In "jos_ garc_a" each "_" stands for one character,
    // accented or not.
    const struct { const char* pattern; bool bang; QList<int> ids; } cases[] = {
        {"%garcia%", false, {1}},
        {"JOSE%", false, {1}},
        {"jos_ garc_a", false, {1}},
        {"50!%%", true, {2}},
        {"50%", false, {2, 3}},
        {"abc", false, {}},        // LIKE counts trailing blanks
        {"abc_", false, {4}},
        {"%", false, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QString sql = QStringLiteral("SELECT Id FROM Texto WHERE Valor LIKE ?") +
                            (c.bang ? db::likeEscape() : QString()) + QStringLiteral(" ORDER BY Id");
        auto rs = cnn().OpenRecordset(sql, {QString::fromUtf8(c.pattern)});
        ASSERT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
        QList<int> ids;
        for (; !rs->eof(); rs->MoveNext())
            ids << int(rs->field(0).asLong());
        EXPECT_EQ(ids, c.ids);
    }
    // A user's text searched with its wildcards escaped matches literally.
    EXPECT_EQ(count(QStringLiteral("Texto"), QStringLiteral("Valor LIKE ?") + db::likeEscape(),
                    {db::escapeLike(QStringLiteral("50%")) + QLatin1Char('%')}),
              1);
}

// A statement keeps its pattern only while the pattern stays the same: run
// again with another value, or with a pattern read from each row, every row
// is matched against its own.
TEST_F(CollationDbTest, LikeMatchesEachRunAndEachRowAgainstItsOwnPattern)
{
    ASSERT_TRUE(put(1, QStringLiteral("Crème Brûlée")));
    ASSERT_TRUE(put(2, QStringLiteral("crem_")));
    ASSERT_TRUE(put(3, QStringLiteral("ÑANDÚ%")));
    ASSERT_TRUE(put(4, QStringLiteral("nandu y más")));
    const QString sql = QStringLiteral("SELECT Id FROM Texto WHERE Valor LIKE ? ORDER BY Id");
    // EXPECT is used here because ASSERT needs a function returning void. A failed query therefore
    // goes on to the loop, which tests rs before reading it and answers an empty list.
    const auto ids = [this](const QString& statement, const QVariantList& values) {
        QList<int> found;
        auto rs = cnn().OpenRecordset(statement, values);
        EXPECT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
        for (; rs && !rs->eof(); rs->MoveNext())
            found << int(rs->field(0).asLong());
        return found;
    };
    // All runs share one SQL text and change only the bound value. The C++ literal "crem\\_" is
    // the pattern crem\_, where the backslash makes "_" literal even without an escape clause, so
    // row 1 is left out. "%ü%" finds the "û", "Ú" and "u" of rows 1, 3 and 4.
    const struct { const char* pattern; QList<int> ids; } runs[] = {
        {"%BRULEE", {1}},
        {"crem%", {1, 2}},
        {"crem\\_", {2}},
        {"%ü%", {1, 3, 4}},
        {"%brûlée", {1}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.pattern);
        EXPECT_EQ(ids(sql, {QString::fromUtf8(run.pattern)}), run.ids);
    }
    // Each text taken as the pattern of every other: "crem_" would take
    // "Crème Brûlée" only with a run after it, so only itself; "ÑANDÚ%" takes
    // "nandu y más" as well as itself.
    const QString pairs = QStringLiteral("SELECT a.Id * 10 + b.Id FROM Texto a INNER JOIN Texto b ON b.Valor LIKE a.Valor "
                                         "ORDER BY a.Id, b.Id");
    // The tens digit is the row giving the pattern and the units digit the row matched: 34 means
    // that the pattern of row 3 takes the text of row 4.
    EXPECT_EQ(ids(pairs, {}), (QList<int>{11, 22, 33, 34, 44}));
}

// The accents must survive the change of case: "ú" becomes "Ú" and not "U". EXPECT_EQ compares
// QStrings exactly, without the column's folding.
TEST_F(CollationDbTest, UpperAndLowerCoverAccentedLetters)
{
    ASSERT_TRUE(put(1, QStringLiteral("Ñandú Crème")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPPER(Valor) FROM Texto")).toString(), QStringLiteral("ÑANDÚ CRÈME"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOWER(Valor) FROM Texto")).toString(), QStringLiteral("ñandú crème"));
}

} // namespace
