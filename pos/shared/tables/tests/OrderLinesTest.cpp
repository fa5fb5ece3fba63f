/*
 * Checks how filasDeOrdenes turns order lines into the rows of the orders grid. A small recordset
 * is built by hand with orders() and line(), so no database is needed, and the resulting rows are
 * compared one by one with a table of expected values.
 */
#include "pos/shared/tables/OrderLines.h"

#include <QDateTime>
#include <QMetaType>

#include <gtest/gtest.h>

using namespace pos::tableservice;

namespace {

// Names, types and row values are matched by position: a row must list its thirteen values in the
// order of these names.
db::Recordset orders(const QList<QVariantList>& rows)
{
    const QStringList names = {"PKDOrden", "Sys_TimeStamp", "Cantidad", "Descripcion", "Especificaciones",
                               "Precio",   "D1",            "D2",       "Tiempo",      "I1Venta",
                               "I2Venta",  "I3Venta",       "I4Venta"};
    QList<int> types(names.size(), QMetaType::QString);
    types[0] = QMetaType::LongLong;
    types[1] = QMetaType::QDateTime;
    return db::Recordset::fromRows(names, types, rows);
}

// One row for orders(). The discount goes to D1 and D2 stays "0"; the fixed time is the one the
// expected texts end with.
QVariantList line(qint64 key, const char* product, double quantity, const char* price, const char* discount,
                  const QVariant& course)
{
    return {key,
            QDateTime(QDate(2026, 12, 28), QTime(13, 5, 9)),
            quantity,
            QString::fromLatin1(product),
            QString(),
            QString::fromLatin1(price),
            QString::fromLatin1(discount),
            QStringLiteral("0"),
            course,
            QString(),
            QString(),
            QString(),
            QString()};
}

// The orders grid: a course row between two courses, the band turning at
// each, a line without a course served with the first, each line with its
// extras, its time and its amount.
TEST(OrderLinesTest, CoursesAreSeparatedAndBandedAndEachLineReadsWhole)
{
    // Keyed by order line: 12 is the Pasta, so the other lines get no extras.
    const QHash<qint64, QString> extras = {{12, QStringLiteral("\n +1 Queso")}};
    const QList<FilaDeOrden> grid =
        filasDeOrdenes(orders({line(11, "Sopa", 2, "50", "5", QVariant()), line(12, "Pasta", 1, "80", "0", 1),
                               line(13, "Filete", 1, "200", "0", 2), line(14, "Flan", 3, "30", "0", 3)}),
                       extras, false, 2);
    // Four lines plus a course row before Filete and one before Flan; the first course gets none.
    ASSERT_EQ(grid.size(), 6);
    const struct
    {
        bool course;
        int number;
        qint64 key;
        bool grey;
        // The discount is taken per unit: Sopa is 2 x (50 - 5) = 90.
        const char* amount;
    } expected[] = {
        {false, 0, 11, false, "90"}, {false, 0, 12, false, "80"}, {true, 2, 0, false, "0"},
        {false, 0, 13, true, "200"}, {true, 3, 0, false, "0"},    {false, 0, 14, false, "90"},
    };
    for (int i = 0; i < grid.size(); ++i) {
        const FilaDeOrden& row = grid.at(i);
        EXPECT_EQ(row.esTiempo, expected[i].course) << i;
        EXPECT_EQ(row.tiempo, expected[i].number) << i;
        EXPECT_EQ(row.clave, expected[i].key) << i;
        // Band and amount are compared for order lines only.
        if (!row.esTiempo) {
            EXPECT_EQ(row.gris, expected[i].grey) << i;
            EXPECT_EQ(row.importe, Currency::fromVariant(QString::fromLatin1(expected[i].amount))) << i;
        }
    }
    EXPECT_EQ(grid.at(1).texto, QStringLiteral("Pasta\n +1 Queso\n[13:05:09]"));
    EXPECT_EQ(grid.at(0).texto, QStringLiteral("Sopa\n[13:05:09]"));
    EXPECT_EQ(grid.at(5).cantidad, QStringLiteral("3"));

    EXPECT_TRUE(filasDeOrdenes(orders({}), extras, false, 2).isEmpty());
}

} // namespace
