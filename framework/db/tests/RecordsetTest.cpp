#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/testing/TestDatabase.h"

using db::Recordset;
using testing_support::DatabaseTest;

namespace {

Recordset sample()
{
    return Recordset::fromRows({QStringLiteral("Codigo"), QStringLiteral("Precio")},
                               {db::adVarWChar, db::adDouble},
                               {{QStringLiteral("A1"), 10.5}, {QStringLiteral("b2"), 20}, {QStringLiteral("A1"), 30},
                                {vb::Null(), 40}});
}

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
    Recordset rs = sample();
    ASSERT_TRUE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("B2")));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    ASSERT_TRUE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("a1"), Recordset::Forward, 1));
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    ASSERT_TRUE(rs.Find(QStringLiteral("Codigo"), QStringLiteral("A1"), Recordset::Backward, 1));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    ASSERT_TRUE(rs.Find(QStringLiteral("Precio"), 20));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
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
    const auto rows = rs.GetRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("b2"));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
}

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

class RecordsetQueryDbTest : public DatabaseTest {};

TEST_F(RecordsetQueryDbTest, SnapshotOfAQuery)
{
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

    auto none = cnn().OpenRecordset(QStringLiteral("SELECT Clave FROM ut_registro_transaccion"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->eof() && none->bof());
    EXPECT_FALSE(cnn().OpenRecordset(QStringLiteral("DELETE FROM ut_registro_transaccion")).has_value())
        << "a statement without rows is not a recordset";
}

} // namespace
