/*
 * Checks how a set of open accounts is held in memory and searched by account key. Two helpers
 * build a recordset in the column order of the production code, so that the tests need no
 * database. The main test takes one holder from empty, through two loads, to cleared, so its steps
 * depend on their order. A separate table covers turning a variant into a key.
 */
#include "pos/shared/tables/OpenAccounts.h"
#include "pos/shared/tables/TableServiceState.h"

#include <gtest/gtest.h>

using namespace pos::tableservice;

namespace {

// Every row needs kColumnas values in the order of the column codes, because the names are
// generated from those codes.
db::Recordset accounts(const QList<QVariantList>& rows)
{
    QStringList names;
    for (int code = 0; code < kColumnas; ++code)
        names << NombreColumnaCuenta(code);
    return db::Recordset::fromRows(names, QList<int>(kColumnas, QMetaType::QString), rows);
}

// Only three columns are filled; the rest stay invalid variants.
QVariantList row(qint64 key, const char* table, const char* total)
{
    QVariantList r(kColumnas);
    r[ColSysPK] = key;
    r[ColMesa] = QString::fromLatin1(table);
    r[ColTotal] = QString::fromLatin1(total);
    return r;
}

// The plan looks each table's account up by its key; a load takes the
// place of the last, and an unloaded screen has none.
TEST(OpenAccountsTest, EachAccountIsFoundByItsKeyUntilTheNextLoad)
{
    CuentasAbiertas open;
    EXPECT_FALSE(open.cargadas());
    EXPECT_FALSE(open.campo(7, QStringLiteral("tlvnMesa")).isValid());
    EXPECT_TRUE(open.filas().eof());
    EXPECT_TRUE(open.nombres().isEmpty());

    open.guardar(accounts({row(7, "5", "100.50"), row(9, "6+7", "20"), row(11, "8@A", "0")}));
    ASSERT_TRUE(open.cargadas());
    const struct
    {
        qint64 key;
        const char* column;
        QVariant expected;
    } cases[] = {
        {7, "tlvnMesa", QStringLiteral("5")},    {9, "tlvnMesa", QStringLiteral("6+7")},
        {7, "Total", QStringLiteral("100.50")}, {11, "Total", QStringLiteral("0")},
        {8, "tlvnMesa", QVariant()},             // no such account
        {7, "NoColumna", QVariant()},        // no such column
        {7, "", QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open.campo(c.key, QString::fromLatin1(c.column)), c.expected) << c.key << " " << c.column;
    EXPECT_EQ(open.nombres(), (QStringList{"5", "6+7", "8@A"})) << "in the order read";

    // The rows start at the first, however far an earlier pass went.
    db::Recordset rows = open.filas();
    // Two moves take this copy from "5" to "8@A", yet a fresh filas() must still begin at "5".
    rows.MoveNext();
    rows.MoveNext();
    EXPECT_EQ(open.filas().value(ColMesa).toString(), QStringLiteral("5"));

    // Key 7 is left out here, so finding it afterwards would mean that loads merge.
    open.guardar(accounts({row(12, "9", "5")}));
    EXPECT_FALSE(open.campo(7, QStringLiteral("tlvnMesa")).isValid()) << "an account of the last load is gone";
    EXPECT_EQ(open.campo(12, QStringLiteral("tlvnMesa")), QVariant(QStringLiteral("9")));

    open.limpiar();
    EXPECT_FALSE(open.cargadas());
    EXPECT_FALSE(open.campo(12, QStringLiteral("tlvnMesa")).isValid());
}

TEST(OpenAccountsTest, AKeyIsZeroForNullOrEmpty)
{
    // The first value is an invalid variant, the second a valid one holding a null string; both
    // give 0, while the text "42" gives the number 42.
    const struct
    {
        QVariant value;
        qint64 expected;
    } cases[] = {{QVariant(), 0}, {QVariant(QString()), 0}, {QVariant(15), 15}, {QVariant(QStringLiteral("42")), 42}};
    for (const auto& c : cases)
        EXPECT_EQ(claveDe(c.value), c.expected) << c.value.toString().toStdString();
}

} // namespace
