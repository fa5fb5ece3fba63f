/*
 * Checks which customers a search text finds and how each match is described. The fixture shapes
 * its customers so that a wrong rule changes the result: names and codes holding wildcard
 * characters, one phone shared with a withdrawn customer, and one customer without an address.
 * Most tests go through findCustomers() on the database; the last calls customerDescription()
 * directly.
 */
#include "controls/fingerkit/mesa/CustomerSearch.h"
#include "controls/fingerkit/mesa/tests/MesaData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fingerkit::mesa;

namespace {

class CustomerSearchDbTest : public mesa_test::CustomersFixture
{
protected:
    void SetUp() override
    {
        CustomersFixture::SetUp();
        if (HasFatalFailure())
            return;
        using R = mesa_test::CustomerRow;
        // Customer 11 gets a literal percent sign and a phone of its own. It has no address, so
        // only Cliente.Telefonos can match 5550001.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET Nombre = 'Tienda 100% Natural', "
                                                 "Telefonos = '5550001' WHERE Sys_PK = 11")));
        mesa_test::addCustomer(cnn(), R{12, "C_12", "María Sánchez", "", "5551000", "Calle 5", "", "", 3});
        mesa_test::addCustomer(cnn(), R{13, "C013", "Cliente dado de baja", "", "5551000", "Calle 6", "", "", 0});
        // Customer 13 shares its phone with 12 and its code begins with C01, so it would turn up
        // in both searches if the withdrawal date were ignored.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Cliente SET Uf_Sys_Baja = ? WHERE Sys_PK = 13"),
                                  {QDateTime(QDate(2026, 1, 5), QTime(10, 0))}));
    }

    // Gives the matching keys in ascending order, so that expectations do not depend on the order
    // of the search. A failed query is reported and yields an empty list.
    QList<qint64> keysFor(const QString& text)
    {
        const std::optional<QList<CustomerMatch>> found = findCustomers(&cnn(), text);
        EXPECT_TRUE(found.has_value()) << text.toStdString();
        QList<qint64> keys;
        if (found)
            for (const CustomerMatch& m : *found)
                keys << m.key;
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(CustomerSearchDbTest, MatchesCodeNameAndBothPhonesLiterally)
{
    struct Case { const char* text; QList<qint64> keys; };
    // As a wildcard, the underscore in "C_1" would also match C010 and C011, and "%" would match
    // everyone. The empty text also brings in customer 1, the default one that the fixture keeps.
    const Case cases[] = {
        {"O'Bri", {10}},                 // a quote is a plain character
        {"o'bri", {10}},                 // case does not matter
        {"maria sanchez", {12}},         // nor accents, on either engine
        {"100%", {11}},                  // "%" is no wildcard
        {"%", {11}},
        {"C_1", {12}},                   // nor "_"
        {"_", {12}},
        {"3312345678", {10}},            // the address's phone
        {"5550001", {11}},               // the customer's own phone
        {"5551000", {12}},               // a withdrawn customer is never found
        {"C01", {10, 11}},               // code
        {"", {1, 10, 11, 12}},           // everything in use
        {"zzz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysFor(QString::fromUtf8(c.text)), c.keys) << c.text;
}

TEST_F(CustomerSearchDbTest, BlanksAroundTheTextAreSearchedToo)
{
    // The blank after Pedro matches the one inside "Pedro O'Brien", while no name has a blank
    // before Pedro. Customer 11 was renamed in SetUp(), so only 10 is left.
    EXPECT_EQ(keysFor(QStringLiteral("Pedro ")), QList<qint64>({10}));
    EXPECT_EQ(keysFor(QStringLiteral(" Pedro")), QList<qint64>());
}

TEST_F(CustomerSearchDbTest, DescriptionCarriesTheAddressPartsThatAreNotBlank)
{
    const auto found = findCustomers(&cnn(), QStringLiteral("C0"));
    ASSERT_TRUE(found.has_value());
    QMap<qint64, CustomerMatch> byKey;
    for (const CustomerMatch& m : *found)
        byKey.insert(m.key, m);
    ASSERT_TRUE(byKey.contains(10) && byKey.contains(11));
    EXPECT_EQ(byKey[10].code, QStringLiteral("C010"));
    // The bar stored in "Av. Juárez|123" is shown as a blank, and the postal code follows a full
    // stop instead of a comma.
    EXPECT_EQ(byKey[10].description,
              QStringLiteral("Pedro O'Brien Dir:Av. Juárez 123, Centro. 44100, Guadalajara, Jalisco, México"));
    EXPECT_EQ(byKey[11].description, QStringLiteral("Tienda 100% Natural Dir:"));
}

TEST_F(CustomerSearchDbTest, AFailedQueryGivesNothing)
{
    // A closed connection makes the query fail. The result is then no list at all, unlike the
    // empty list for a text that matches nobody.
    cnn().Close();
    EXPECT_FALSE(findCustomers(&cnn(), QStringLiteral("a")).has_value());
}

TEST(CustomerDescription, StreetIsTrimmedOtherPartsAreNot)
{
    // The bars around the street turn into blanks and are trimmed away, but " Centro" keeps its
    // own, hence two blanks after the comma. Blank or empty parts drop out together with their
    // separators.
    EXPECT_EQ(customerDescription(QStringLiteral("Ana"), QStringLiteral(" |Calle 1| "), QStringLiteral(" Centro"),
                                  QStringLiteral("  "), QString(), QStringLiteral("Jalisco"), QString()),
              QStringLiteral("Ana Dir:Calle 1,  Centro, Jalisco"));
}

} // namespace
