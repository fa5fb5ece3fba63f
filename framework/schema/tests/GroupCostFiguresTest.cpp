// The cost figures of product groups (GrupoProductosCostos) as the triggers
// keep them: after every kind of change they equal what one aggregate over
// the group's products gives, on both engines.
#include "framework/db/Recordset.h"
#include "framework/testing/TestDatabase.h"

using testing_support::DatabaseTest;

namespace {

// The figures of one group, however obtained: read from the kept row, computed by the aggregate or
// written out in a test. Having one type for the three lets a test compare them whole with a
// single ==.
struct Figures
{
    qint64 count = 0;
    // Products whose direct cost is zero, less than zero or NULL, as the aggregate counts them.
    qint64 withoutDirectCost = 0;
    // In the order direct, labour, indirect and last cost, which both selects and figures()
    // follow.
    Currency sums[4];

    // Compares the counts and each of the four sums exactly, without tolerance, so an error in the
    // last decimal is a failure.
    bool operator==(const Figures&) const = default;
};

// Lets GoogleTest print readable amounts when two Figures differ. It has to be in the namespace of
// Figures to be found.
std::ostream& operator<<(std::ostream& out, const Figures& f)
{
    out << f.count << " products, " << f.withoutDirectCost << " without direct cost, sums";
    for (const Currency& sum : f.sums)
        out << ' ' << sum.toString().toStdString();
    return out;
}

// Fixture with four products and two groups that have no products yet. Tests change products,
// groups and links with plain SQL, and then compare kept(), the row the triggers maintain, with
// aggregate(), the same figures worked out afresh from the products.
class GroupCostFiguresDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Products 1-4: direct, labour, indirect and last cost.
        const QList<QVariantList> products = {
            {1, QStringLiteral("P1"), money("10.5"), money("1"), money("0.5"), money("9.75")},
            {2, QStringLiteral("P2"), money("0.1"), money("0.2"), money("0.3"), money("0.7")},
            {3, QStringLiteral("P3"), money("2.2501"), money("0"), money("1.1111"), money("3.3333")},
            {4, QStringLiteral("P4"), money("0"), money("4"), money("0"), money("5.0001")},
        };
        // Keys are explicit because the tests link and change products by number. Product 4 has no
        // direct cost, so it adds to the count of products without one from the start.
        for (const QVariantList& p : products)
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, CDirecto, CManoObra, "
                                                     "CIndirecto, CostoUltimo) VALUES (?, ?, ?, ?, ?, ?)"),
                                      p))
                << cnn().lastErrorText().toStdString();
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (1, 'Chica'), (2, 'Grande')")));
    }

    // Dereferences the parsed amount unchecked, so the text must be a valid amount. The value is
    // bound as a Currency and does not pass through a double.
    static QVariant money(const char* text) { return QVariant::fromValue(*Currency::parse(QString::fromLatin1(text))); }

    // A missing row is recorded as a failure and yields empty figures. EXPECT is used because
    // ASSERT cannot leave a function that returns a value.
    Figures kept(qint64 group)
    {
        const auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Cuantos, SinCDirecto, CDirecto, CManoObra, "
                                                           "CIndirecto, CostoUltimo FROM GrupoProductosCostos "
                                                           "WHERE IGrupo = ?"),
                                            {group});
        EXPECT_TRUE(rs && rs->hasRow()) << group;
        return rs && rs->hasRow() ? read(*rs) : Figures{};
    }

    // For a group without products the aggregate still gives one row, with a count of 0 and NULL
    // sums. The second column turns that into 0 itself; the four costs rely on being read as 0.
    Figures aggregate(qint64 group)
    {
        const auto rs = cnn().OpenRecordset(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN COALESCE(p.CDirecto, 0) <= 0 THEN 1 ELSE 0 END), "
                           "0), SUM(COALESCE(p.CDirecto, 0)), SUM(COALESCE(p.CManoObra, 0)), "
                           "SUM(COALESCE(p.CIndirecto, 0)), SUM(COALESCE(p.CostoUltimo, 0)) FROM "
                           "GrupoProductos_Producto_ gp INNER JOIN Producto p ON p.Sys_PK = gp.IProductos WHERE "
                           "gp.IGrupos = ?"),
            {group});
        EXPECT_TRUE(rs && rs->hasRow()) << cnn().lastErrorText().toStdString();
        return rs && rs->hasRow() ? read(*rs) : Figures{};
    }

    // Reads by position, so the selects in kept() and aggregate() must keep the same order: the
    // two counts, then the four costs.
    static Figures read(const db::Recordset& rs)
    {
        Figures f;
        f.count = rs.field(0).asLong();
        f.withoutDirectCost = rs.field(1).asLong();
        for (int i = 0; i < 4; ++i)
            f.sums[i] = rs.field(2 + i).asCurrency();
        return f;
    }
};

// Writes expected figures as decimal text, so that amounts such as 12.8501 are exact. Each text
// must be a valid amount.
Figures figures(qint64 count, qint64 without, const char* direct, const char* labour, const char* indirect,
                const char* last)
{
    return {count, without,
            {*Currency::parse(QString::fromLatin1(direct)), *Currency::parse(QString::fromLatin1(labour)),
             *Currency::parse(QString::fromLatin1(indirect)), *Currency::parse(QString::fromLatin1(last))}};
}

TEST_F(GroupCostFiguresDbTest, TheKeptFiguresEqualTheAggregateAfterEveryKindOfChange)
{
    // The steps build on each other, so each expects the sum of all changes so far. The first
    // updates no row and thus looks at what creating the groups left. Adding products 1 to 3 gives
    // group 1 a direct cost of 10.5 + 0.1 + 2.2501 = 12.8501; raising product 2 from 0.1 to 0.7
    // then gives 13.4501, and group 2, which also has it, goes from 0.1 to 0.7.
    const struct
    {
        const char* change;
        const char* sql;
        Figures small;  // group 1
        Figures large;  // group 2
    } steps[] = {
        {"a new group", "UPDATE Producto SET Notas = 'x' WHERE Sys_PK = 0", figures(0, 0, "0", "0", "0", "0"),
         figures(0, 0, "0", "0", "0", "0")},
        {"products added to groups",
         "INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 1), (1, 2), (1, 3), (2, 2), (2, 4)",
         figures(3, 0, "12.8501", "1.2", "1.9111", "13.7833"), figures(2, 1, "0.1", "4.2", "0.3", "5.7001")},
        {"a cost changed", "UPDATE Producto SET CDirecto = 0.7, CostoUltimo = 1.2345 WHERE Sys_PK = 2",
         figures(3, 0, "13.4501", "1.2", "1.9111", "14.3178"), figures(2, 1, "0.7", "4.2", "0.3", "6.2346")},
        {"a direct cost turned 0", "UPDATE Producto SET CDirecto = 0 WHERE Sys_PK = 1",
         figures(3, 1, "2.9501", "1.2", "1.9111", "14.3178"), figures(2, 1, "0.7", "4.2", "0.3", "6.2346")},
        {"another column changed", "UPDATE Producto SET Existencia = 12, Descripcion = 'Harina' WHERE Sys_PK = 3",
         figures(3, 1, "2.9501", "1.2", "1.9111", "14.3178"), figures(2, 1, "0.7", "4.2", "0.3", "6.2346")},
        {"a product moved to another group", "UPDATE GrupoProductos_Producto_ SET IGrupos = 2 WHERE IProductos = 3",
         figures(2, 1, "0.7", "1.2", "0.8", "10.9845"), figures(3, 1, "2.9501", "4.2", "1.4111", "9.5679")},
        {"a product removed from a group", "DELETE FROM GrupoProductos_Producto_ WHERE IGrupos = 1 AND IProductos = 1",
         figures(1, 0, "0.7", "0.2", "0.3", "1.2345"), figures(3, 1, "2.9501", "4.2", "1.4111", "9.5679")},
        {"a product of both groups deleted", "DELETE FROM Producto WHERE Sys_PK = 2",
         figures(0, 0, "0", "0", "0", "0"), figures(2, 1, "2.2501", "4", "1.1111", "8.3334")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        ASSERT_TRUE(cnn().Execute(QString::fromLatin1(step.sql))) << cnn().lastErrorText().toStdString();
        // First against the figures worked out by hand, then against the aggregate, so that an
        // error shared by triggers and aggregate would not go unseen.
        EXPECT_EQ(kept(1), step.small);
        EXPECT_EQ(kept(2), step.large);
        EXPECT_EQ(kept(1), aggregate(1));
        EXPECT_EQ(kept(2), aggregate(2));
    }
    // A deleted group takes its figures along.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GrupoProductos WHERE Sys_PK = 2")));
    EXPECT_EQ(count(QStringLiteral("GrupoProductosCostos"), QStringLiteral("IGrupo = 2")), 0);
    // Group 1 lost its last product in the final step but keeps its row, with zeros.
    EXPECT_EQ(count(QStringLiteral("GrupoProductosCostos"), QStringLiteral("IGrupo = 1")), 1);
}

// Changes each of three products a hundred times. If the triggers add and subtract differences in
// floating point, the small errors would pile up and the exact comparison at the end would show
// them.
TEST_F(GroupCostFiguresDbTest, ManyFractionalCostChangesLeaveTheSumsExact)
{
    ASSERT_TRUE(cnn().Execute(
        QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 1), (1, 2), (1, 3)")));
    // Amounts whose doubles are inexact, raised and lowered again.
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CDirecto = ?, CIndirecto = ? WHERE Sys_PK = ?"),
                                  {QVariant::fromValue(Currency::fromRaw(1000LL * (i % 7) + 1)),
                                   QVariant::fromValue(Currency::fromRaw(3LL * i)), 1 + i % 3}))
            << cnn().lastErrorText().toStdString();
    // Raw amounts are ten-thousandths. For i = 300, 300 % 7 = 6 gives 6001, or 0.6001; 298 gives
    // 0.4001 and 299 gives 0.5001, together 1.5003. The indirect costs are 900 + 894 + 897 = 2691,
    // or 0.2691. Labour and last cost were not touched and remain those of the seed.
    EXPECT_EQ(kept(1), aggregate(1));
    // The last changes: product 1 took i = 300, product 2 i = 298, product 3 i = 299.
    EXPECT_EQ(kept(1), figures(3, 0, "1.5003", "1.2", "0.2691", "13.7833"));
}

} // namespace
