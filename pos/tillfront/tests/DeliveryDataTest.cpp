/*
 * Checks the functions of tillfront::delivery that feed the delivery screen: the lists of sales,
 * the delivery persons, the lines of a sale and the two searches. The fixture seeds addresses,
 * customers and persons in a test database, and each test adds Venta rows with sale(), calls a
 * function on the same connection and compares what comes back. Rows are written with plain SQL,
 * so a test can put a sale into whatever status, time or person it needs. The keys sale() returns
 * tie the results to their rows.
 */
#include "pos/tillfront/DeliveryData.h"

#include "framework/db/Connection.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

namespace d = tillfront::delivery;

class DeliveryDataDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts below would still run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        // The rows go from the referenced to the referencing: address 1 names town 3, which names
        // state 1, which names country 1. Keep this order where foreign keys are enforced.
        run(QStringLiteral("INSERT INTO Pais (Sys_PK, Codigo, Nombre) VALUES (1, 'MX', 'México')"));
        run(QStringLiteral("INSERT INTO EdoProv (Sys_PK, Codigo, IPais, Nombre) VALUES (1, 'JAL', 1, 'Jalisco')"));
        run(QStringLiteral("INSERT INTO Ciudad (Sys_PK, Codigo, Estado, Nombre) VALUES (3, 'GDL', 1, 'Guadalajara')"));
        run(QStringLiteral("INSERT INTO Domicilio (Sys_PK, Direccion, Colonia, Telefonos, ICiudad) "
                           "VALUES (1, 'Av. Juárez 10', 'Centro', '3312345678', 3)"));
        // Customer 3 has no address. His sales still have to appear in the lists, so a query that
        // required an address row would lose A0001 below.
        run(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre, Domicilio1) "
                           "VALUES (2, 'C2', 'María O''Hara', 1), (3, 'C3', 'Pedro Páramo', NULL)"));
        // Inserted with Pedro before Juan, so that handing the persons back as inserted would fail
        // the test of loadPersons.
        run(QStringLiteral("INSERT INTO Repartidor (Sys_PK, Codigo, Nombre) VALUES (2, 'R2', 'Pedro'), (1, 'R1', 'Juan')"));
    }
    void run(const QString& sql, const QVariantList& values = {})
    {
        // ASSERT_TRUE returns only from run(): the test is marked failed, but the caller goes on
        // with its next statement.
        ASSERT_TRUE(cnn().Execute(sql, values)) << sql.toStdString() << cnn().lastErrorText().toStdString();
    }
    // A delivery ticket (no table) created at `minute` past 10:00.
    qint64 sale(const QString& reference, qint64 customer, int status, qint64 person, int minute,
                const QString& notes = {}, const QString& table = {})
    {
        // `minute` must be 0 to 59; beyond that QTime is invalid. It decides the creation order,
        // independently of the key.
        const QDateTime at(QDate(2026, 12, 18), QTime(10, minute));
        run(QStringLiteral("INSERT INTO Venta (Documento, Referencia, ICliente, StatusAdministrativo, IRepartidor, "
                           "Sys_DTCreated, Fecha, Subtotal, Impuesto1, TlvnNota, tlvnMesa) "
                           "VALUES (6, ?, ?, ?, ?, ?, ?, 100, 16, ?, ?)"),
            {reference, customer, status, person > 0 ? QVariant(person) : QVariant(), at, at,
             notes.isNull() ? QVariant() : QVariant(notes), table});
        // The highest key is the new row's because nothing else inserts sales in between. A query
        // without a result gives 0.
        return cnn().scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")).value_or(0).toLongLong();
    }
    // A failed load and an empty list both come out as an empty QStringList, so a test expecting
    // no rows has to check the optional itself.
    static QStringList references(const std::optional<QList<d::SaleRow>>& rows)
    {
        QStringList out;
        for (const d::SaleRow& r : rows.value_or(QList<d::SaleRow>{}))
            out << r.reference;
        return out;
    }
};

// The second argument picks the list: 0 gives the sales in status 4, another number the sales in
// status 5 of that person. A1234 has the lowest key but minute 30, and A0001 comes later with
// minute 5, so the expected order can only come from the creation time.
TEST_F(DeliveryDataDbTest, ListsHoldTheDeliverySalesOfEachStateInCreationOrder)
{
    const qint64 late = sale(QStringLiteral("A1234"), 2, 4, 0, 30);
    sale(QStringLiteral("A0001"), 3, 4, 0, 5);
    sale(QStringLiteral("A0002"), 3, 5, 1, 10);
    sale(QStringLiteral("A0003"), 3, 5, 2, 11);
    sale(QStringLiteral("A0004"), 3, 3, 1, 12);                   // delivered
    sale(QStringLiteral("M0001"), 3, 1, 0, 13, {}, QStringLiteral("5")); // a table's account
    sale(QStringLiteral("C0001"), 3, 3, 0, 14);                   // a counter sale

    EXPECT_EQ(references(d::loadSales(cnn(), 0)), (QStringList{"A0001", "A1234"}));
    EXPECT_EQ(references(d::loadSales(cnn(), 1)), (QStringList{"A0002"}));
    EXPECT_EQ(references(d::loadSales(cnn(), 2)), (QStringList{"A0003"}));

    const auto rows = d::loadSales(cnn(), 0);
    ASSERT_TRUE(rows);
    const d::SaleRow& row = rows->at(1);
    EXPECT_EQ(row.key, late);
    EXPECT_EQ(row.customer, QStringLiteral("María O'Hara"));
    EXPECT_EQ(row.phones, QStringLiteral("3312345678"));
    EXPECT_EQ(row.street, QStringLiteral("Av. Juárez 10"));
    EXPECT_EQ(row.colonia, QStringLiteral("Centro"));
    EXPECT_EQ(row.town, QStringLiteral("Guadalajara"));
    EXPECT_EQ(row.state, QStringLiteral("Jalisco"));
    EXPECT_EQ(row.country, QStringLiteral("México"));
    EXPECT_EQ(row.amount, Currency::fromUnits(116));
    EXPECT_EQ(row.created, QDateTime(QDate(2026, 12, 18), QTime(10, 30)));

    const auto persons = d::loadPersons(cnn());
    ASSERT_TRUE(persons);
    ASSERT_EQ(persons->size(), 4); // this test's two before the sample's two
    EXPECT_EQ(persons->at(0).name, QStringLiteral("Juan"));
    EXPECT_EQ(persons->at(1).name, QStringLiteral("Pedro"));
    EXPECT_EQ(persons->at(2).code, QStringLiteral("R01"));
}

TEST_F(DeliveryDataDbTest, DetailAmountsIncludeTaxesRoundedOnEachLine)
{
    const qint64 s = sale(QStringLiteral("A1"), 2, 4, 0, 0);
    run(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, Descuento1, Descuento2, "
                       "Impuesto1) VALUES (?, 11, 3, 10.005, 1, 0, 1.6), (?, 19, 1, 30, 0, 0, 4.8)"),
        {s, s});
    const auto lines = d::saleDetail(cnn(), s, 2);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2);
    EXPECT_EQ(lines->at(0).description, QStringLiteral("Tacos de res"));
    EXPECT_DOUBLE_EQ(lines->at(0).quantity, 3.0);
    // The exact sum is 30.615; cutting off the third decimal instead of rounding would give 30.61.
    EXPECT_EQ(lines->at(0).amount, Currency::parse(u"30.62").value()); // 30.015 − 1 + 1.6
    EXPECT_EQ(lines->at(1).amount, Currency::parse(u"34.80").value());
    // A sale without lines is an empty list, not a failure: value() would throw on an empty
    // optional.
    EXPECT_TRUE(d::saleDetail(cnn(), 999, 2).value().isEmpty());
}

TEST_F(DeliveryDataDbTest, SearchesFindOpenSalesOrSayADeliveredOneWasDelivered)
{
    const qint64 a = sale(QStringLiteral("A1234"), 2, 5, 2, 0);
    sale(QStringLiteral("A9912"), 2, 4, 0, 1);
    sale(QStringLiteral("B'7"), 3, 4, 0, 2);
    sale(QStringLiteral("D100"), 3, 3, 1, 3);
    sale(QStringLiteral("D200"), 3, 3, 1, 4, QStringLiteral("Dejado con el portero"));

    struct Case
    {
        const char* text;
        d::Found::Kind kind;
        const char* reference; // of the sale found, or the message's text
    };
    // Blanks around the text are ignored, and `%`, `_` and the quote count as plain characters. As
    // LIKE wildcards the first two would match every sale instead of finding nothing.
    const Case cases[] = {
        {"12", d::Found::Open, "A1234"},  // the first of two in creation order
        {" 99 ", d::Found::Open, "A9912"},
        {"'", d::Found::Open, "B'7"},
        {"%", d::Found::Nothing, ""},
        {"_", d::Found::Nothing, ""},
        {"D100", d::Found::Delivered,
         "La venta con referencia D100 ya ha sido entregada.\r\nCliente: Pedro Páramo\r\nNotas de entrega:  Ninguna "},
        {"D200", d::Found::Delivered,
         "La venta con referencia D200 ya ha sido entregada.\r\nCliente: Pedro Páramo\r\nNotas de entrega: Dejado con "
         "el portero"},
        {"ZZZ", d::Found::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const d::Found found = d::findByReference(cnn(), QString::fromUtf8(c.text));
        EXPECT_EQ(found.kind, c.kind);
        if (c.kind == d::Found::Open) {
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {found.sale})
                          .value_or(QVariant())
                          .toString(),
                      QString::fromUtf8(c.reference));
        }
        if (c.kind == d::Found::Delivered) {
            EXPECT_EQ(found.message, QString::fromUtf8(c.reference));
        }
    }
    const d::Found open = d::findByReference(cnn(), QStringLiteral("1234"));
    EXPECT_EQ(open.sale, a);
    EXPECT_EQ(open.person, 2);

    // By customer: an open sale; else the latest delivered one.
    EXPECT_EQ(d::findByCustomer(cnn(), 2).kind, d::Found::Open);
    // Takes B'7, the only open sale of customer 3, out of the search. D100 (minute 3) and D200
    // (minute 4) remain, both delivered, and the later one must be named.
    run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE ICliente = 3 AND StatusAdministrativo = 4"));
    const d::Found latest = d::findByCustomer(cnn(), 3);
    EXPECT_EQ(latest.kind, d::Found::Delivered);
    EXPECT_TRUE(latest.message.startsWith(QStringLiteral("La venta con referencia D200 ")));
    EXPECT_EQ(d::findByCustomer(cnn(), 1).kind, d::Found::Nothing);
}

} // namespace
