/*
 * Checks the in-memory recordset and its fields: moving the cursor, searching, reading by name,
 * converting types, and how long a field stays valid. Most tests build their rows with fromRows()
 * and need no database; the last one runs real queries to show that the result is a snapshot,
 * independent of later changes to the table. The cursor is state shared by the reads of one
 * recordset, so each step in a test depends on the moves before it.
 */
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/testing/TestDatabase.h"

using db::Recordset;
using testing_support::DatabaseTest;

namespace {

// The rows are chosen for the searches: "A1" appears twice, in rows 1 and 3, "b2" is in lower
// case, and the last code is Null.
Recordset sample()
{
    return Recordset::fromRows({QStringLiteral("Codigo"), QStringLiteral("Precio")},
                               {db::adVarWChar, db::adDouble},
                               {{QStringLiteral("A1"), 10.5}, {QStringLiteral("b2"), 20}, {QStringLiteral("A1"), 30},
                                {vb::Null(), 40}});
}

// The cursor can stand one place past either end. There eof() or bof() is true and reads give
// Empty, and moving on past the end changes nothing. A recordset without rows is at both ends at
// once.
TEST(Recordset, NavigatesLikeACursor)
{
    Recordset rs = sample();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.eof());
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.value(QStringLiteral("codigo")).toString(), QStringLiteral("A1")) << "names ignore case";
    EXPECT_EQ(rs.field(1).Name(), QStringLiteral("Precio"));
    EXPECT_EQ(rs.field(1).Type(), db::adDouble);
    rs.MoveLast();
    EXPECT_EQ(rs.field(QStringLiteral("Precio")).asDouble(), 40);
    EXPECT_TRUE(rs.field(QStringLiteral("Codigo")).isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(vb::IsEmpty(rs.value(0))) << "no current row reads as Empty";
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    // MoveFirst() brings the cursor back from past the end, so a finished loop can be run again on
    // the same rows.
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.bof());

    Recordset empty = Recordset::fromRows({QStringLiteral("x")}, {db::adInteger}, {});
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST(Recordset, FindsForwardAndBackward)
{
    // Positions count from 1, and texts are compared without regard to case, so "B2" finds "b2".
    Recordset rs = sample();
    ASSERT_TRUE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("B2")));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // The last argument skips that many rows before looking. From row 2 the search starts at row
    // 3; backward from row 3 it starts at row 2 and reaches row 1, where without the skip it could
    // stop at the match it stands on.
    ASSERT_TRUE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("a1"), Recordset::Forward, 1));
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    ASSERT_TRUE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("A1"), Recordset::Backward, 1));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    ASSERT_TRUE(rs.Find(QStringLiteral("Precio"), 20));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // A failed search does not stay where it was: it ends past the last row when going forward and
    // before the first when going backward. Move the cursor before reading again.
    EXPECT_FALSE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("zz")));
    EXPECT_TRUE(rs.eof());
    rs.MoveLast();
    EXPECT_FALSE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("zz"), Recordset::Backward));
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.Find(QStringLiteral("NoHay"), 1));
}

TEST(Recordset, GetRowsKeepsThePosition)
{
    Recordset rs = sample();
    rs.MoveNext();
    // Takes the rows from the first one, although the cursor is on row 2, and leaves the cursor
    // there. The result is indexed by row and then by column, both from 0.
    const auto rows = rs.GetRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("b2"));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
}

TEST(Recordset, FieldsOutliveTheirRecordsetAndItsPosition)
{
    db::Field kept;
    db::Field copied;
    {
        Recordset rs = sample();
        rs.MoveNext();
        // The field is taken on row 2 and keeps that row's value, "b2". Afterwards the recordset
        // moves to row 3 and is destroyed at the end of the block, and neither may change the
        // field.
        kept = rs.field(QStringLiteral("Codigo"));
        copied = kept;
        rs.MoveNext();
        EXPECT_EQ(rs.field(QStringLiteral("Codigo")).asString(), QStringLiteral("A1"));
        Recordset other = rs; // a copy moves on its own
        other.MoveLast();
        EXPECT_TRUE(other.field(0).isNull());
        EXPECT_EQ(rs.AbsolutePosition(), 3);
    }
    // Moving from one copy must leave the other intact, so kept still has its name, type and
    // value. Nothing reads copied after this.
    db::Field moved = std::move(copied);
    EXPECT_EQ(kept.Name(), QStringLiteral("Codigo"));
    EXPECT_EQ(kept.Type(), db::adVarWChar);
    EXPECT_EQ(kept.asString(), QStringLiteral("b2"));
    EXPECT_EQ(moved.Value().toString(), QStringLiteral("b2"));
    // Assigning a new field replaces the name and value together, leaving no trace of the
    // recordset it came from.
    kept = db::Field(QStringLiteral("x"), db::adInteger, 5);
    EXPECT_EQ(kept.Name(), QStringLiteral("x"));
    EXPECT_EQ(kept.asLong(), 5);
}

TEST(Recordset, NamesReadInAnyOrderAndCase)
{
    // Two columns differ only in case. An exact spelling is preferred, so "bb" is column 4; "BB"
    // fits neither exactly and falls to the first that matches without case, column 2.
    Recordset rs = Recordset::fromRows({QStringLiteral("A"), QStringLiteral("Bb"), QStringLiteral("Cc"), QStringLiteral("bb")},
                                       {db::adInteger, db::adInteger, db::adInteger, db::adInteger}, {{1, 2, 3, 4}});
    // A loop that reads the same names in the same order, then others.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(rs.value(QStringLiteral("A")).toInt(), 1);
        EXPECT_EQ(rs.value(QStringLiteral("Bb")).toInt(), 2);
        EXPECT_EQ(rs.value(QStringLiteral("Cc")).toInt(), 3);
        EXPECT_EQ(rs.value(QStringLiteral("bb")).toInt(), 4) << "the exact spelling wins";
    }
    // The order is deliberately unlike that of the columns, so that a lookup helped by the
    // previous read would show a wrong guess. A value of -1 marks a name that no column has; "C"
    // and "Ccx" show that part of a name is not enough.
    const struct { const char* name; int value; } cases[] = {
        {"cc", 3}, {"cC", 3}, {"a", 1}, {"BB", 2}, {"bb", 4}, {"A", 1}, {"Cc", 3}, {"", -1}, {"Ccx", -1}, {"C", -1},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QVariant v = rs.value(name);
        if (c.value < 0)
            EXPECT_TRUE(vb::IsEmpty(v)) << c.name;
        else
            EXPECT_EQ(v.toInt(), c.value) << c.name;
        // A field found by name carries the column's own spelling, so asking for "cC" answers
        // "Cc". A missing one keeps the name that was asked for.
        EXPECT_EQ(rs.field(name).Name(), c.value < 0 ? name : rs.FieldName(rs.FieldIndex(name))) << c.name;
    }

    // The same name twice (a join): the first column always answers.
    Recordset joined = Recordset::fromRows({QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Id")},
                                           {db::adInteger, db::adVarWChar, db::adInteger}, {{1, QStringLiteral("x"), 3}});
    // The second round asks again for names already read, and Id must still answer 1 from the
    // first column and not 3, even right after the column between them was read.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(joined.field(QStringLiteral("Nombre")).asString(), QStringLiteral("x"));
        EXPECT_EQ(joined.field(QStringLiteral("Id")).asLong(), 1);
        EXPECT_EQ(joined.FieldIndex(QStringLiteral("id")), 0);
    }
}

// The same value may arrive as a text, a double or an integer depending on the engine, and the
// typed reads must agree: "12.3400" and 12.34 are both 123400 ten-thousandths. A default passed to
// a read serves for Null, not for a real 0: Null with default 7 reads 7, while 0 with default true
// still reads false. Any nonzero number, -1 included, is true, and 2.5 reads as the long 2.
TEST(Field, TypedReadsAcceptWhatEitherEngineGives)
{
    EXPECT_EQ(db::Field(QStringLiteral("m"), db::adVariant, QStringLiteral("12.3400")).asCurrency(), Currency::fromRaw(123400));
    EXPECT_EQ(db::Field(QStringLiteral("m"), db::adDouble, 12.34).asCurrency(), Currency::fromRaw(123400));
    EXPECT_EQ(db::Field(QStringLiteral("d"), db::adVarWChar, QStringLiteral("2026-03-05 10:20:30")).asDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
    EXPECT_EQ(db::Field(QStringLiteral("d"), db::adVarWChar, QStringLiteral("2026-03-05")).asDateTime().date(), QDate(2026, 3, 5));
    EXPECT_TRUE(db::Field(QStringLiteral("b"), db::adInteger, -1).asBool());
    EXPECT_FALSE(db::Field(QStringLiteral("b"), db::adInteger, 0).asBool(true));
    EXPECT_EQ(db::Field(QStringLiteral("n"), db::adVariant, vb::Null()).asLong(7), 7);
    EXPECT_EQ(db::Field(QStringLiteral("n"), db::adDouble, 2.5).asLong(), 2);
}

// Adds nothing to the base fixture; it gives the tests that need a database a suite name of their
// own.
class RecordsetQueryDbTest : public DatabaseTest {};

TEST_F(RecordsetQueryDbTest, SnapshotOfAQuery)
{
    // Stores the keys 10, 20 and 30 with Tipo 1, 2 and 3. The condition Tipo >= 2 keeps two of
    // them, and the descending order puts 30 first.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_registro_transaccion (Clave, Tipo, Notas) VALUES (?, ?, ?)"),
                                  {i * 10, i, QStringLiteral("n%1").arg(i)}));
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Clave, Notas FROM ut_registro_transaccion WHERE Tipo >= ? ORDER BY Clave DESC"), {2});
    ASSERT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldName(1), QStringLiteral("Notas"));
    EXPECT_EQ(rs->field(QStringLiteral("CLAVE")).asLong(), 30);
    rs->MoveNext();
    EXPECT_EQ(rs->field(QStringLiteral("Notas")).asString(), QStringLiteral("n2"));
    // The snapshot does not follow later changes.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_registro_transaccion")));
    EXPECT_EQ(rs->field(QStringLiteral("Notas")).asString(), QStringLiteral("n2"));

    // A query that finds no rows still gives a recordset, empty and at both ends. Only a failure
    // or a statement that returns no result set gives no value, so callers must test both
    // has_value() and eof().
    auto none = cnn().OpenRecordset(QStringLiteral("SELECT Clave FROM ut_registro_transaccion"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->eof() && none->bof());
    EXPECT_FALSE(cnn().OpenRecordset(QStringLiteral("DELETE FROM ut_registro_transaccion")).has_value())
        << "a statement without rows is not a recordset";
}

} // namespace
