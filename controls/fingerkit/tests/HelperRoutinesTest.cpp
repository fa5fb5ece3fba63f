/*
 * Runs the library's helper functions over tables of inputs and expected results, from the dialog
 * timeout and text padding to percentages, recordset fields and the fiscal address. The settings,
 * the percentage method and the shared objects are reached through context(), so the tests that
 * change the method or hand over objects call reset() at both ends. The address tests insert
 * country, state and city rows in SetUp, add their own addresses and customers, and compare the
 * finished text. Failures come back as plain values such as 0, an empty text or an Empty variant,
 * and the tables pin which one.
 */
#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/core/Vb.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqlbn/vqLBN.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

namespace fingerkit {
namespace {

const QString kApp = QStringLiteral("Tolvena");
const QString kSection = QStringLiteral("POSVAR");
const QString kKey = QStringLiteral("dialogtimeout");

TEST(DialogTimeout, ReadsTheSettingOnEveryCall)
{
    // The default of 45 shows only while nothing is stored under the key, so this check has to
    // come before the loop that stores values.
    EXPECT_EQ(DialogTimeout(), 45);  // never set
    struct Case { const char* stored; qint16 expected; };
    // A stored empty text is not the same as a missing setting: it gives 0, not the default 45.
    const std::vector<Case> cases = {{"30", 30}, {"-3", 0}, {"x", 0}, {"0", 0}, {"", 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(context().settings().Set(kApp, kSection, kKey, QString::fromLatin1(c.stored)));
        EXPECT_EQ(DialogTimeout(), c.expected) << c.stored;
    }
}

TEST(DialogTimeout, TurnsTheTextIntoWholeSeconds)
{
    struct Case { const char* text; qint16 expected; };
    // Halves go to the even neighbour, so 30.5 gives 30 and 31.5 gives 32. Surrounding blanks are
    // accepted, but a trailing unit as in "15 s" makes the whole text invalid. Negative numbers
    // and those past the qint16 limit of 32767 give 0; they are not clamped to the nearest limit.
    const std::vector<Case> cases = {
        {"45", 45},   {" 12 ", 12},  {"30.5", 30},   {"31.5", 32},  {"2.4", 2},       {"1e2", 100},
        {"-3", 0},    {"-0.4", 0},   {"x", 0},       {"15 s", 0},   {"", 0},          {"32767", 32767},
        {"32768", 0}, {"1e10", 0},   {"nan", 0},     {"inf", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dialogTimeoutFromText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(AlinearTexto, FillsCutsAndAligns)
{
    struct Case { const char* text; int width; int alignment; const char* fill; const char* expected; };
    // Alignment 0 fills on the right, 1 on the left and 2 on both sides, using the first character
    // of the fill text. The two sides are rounded separately, so the centred result can miss the
    // width: "abcd" in 7 becomes 8 characters long. A text longer than the width is cut to its
    // first characters before the alignment matters, which is why alignment 7 still gives a result
    // there but an empty text when filling is needed. "ñandú" gets two blanks in a width of 7
    // because characters are counted; in UTF-8 it already takes 7 bytes.
    const std::vector<Case> cases = {
        {"abcd", 6, 1, "-", "--abcd"},
        {"abcd", 6, 0, "-", "abcd--"},
        {"abcd", 8, 2, "*x", "**abcd**"},
        {"abcd", 7, 2, ".", "..abcd.."},     // 3 to share: 1.5 rounds to 2 each side
        {"abcd", 5, 2, ".", "abcd"},         // 1 to share: 0.5 rounds to 0
        {"abcd", 9, 2, ".", "..abcd.."},     // 5 to share: 2.5 rounds to 2
        {"abcdefghijkl", 10, 0, "-", "abcdefghij"},
        {"abcdefghijkl", 10, 1, "-", "abcdefghij"},
        {"abcdefghijkl", 10, 7, "-", "abcdefghij"},
        {"abcdefghij", 10, 1, "-", "abcdefghij"},
        {"abcd", 6, 1, "", "abcd"},
        {"abcd", 6, 2, "", "abcd"},
        {"abcd", 6, 3, "-", ""},
        {"abcd", 6, -1, "-", ""},
        {"abcd", -2, 0, "-", ""},
        {"", 3, 0, "0", "000"},
        {"ñandú", 7, 1, " ", "  ñandú"}};
    for (const Case& c : cases)
        EXPECT_EQ(AlinearTexto(QString::fromUtf8(c.text), static_cast<qint16>(c.width),
                               static_cast<qint16>(c.alignment), QString::fromUtf8(c.fill)),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.width << " " << c.alignment;
}

TEST(AgregarTexto, PutsThePrefixInAFixedOrder)
{
    struct Case { const char* text; bool space, comma, stop, lineBreak, skipBlank; const char* expected; };
    // The prefix is built as comma, stop, line break, space, whichever flags are set. With
    // skipBlank, a text of blanks yields nothing at all, not even the prefix. Without it the
    // blanks are kept: two blanks with comma and space give a comma and three blanks.
    const std::vector<Case> cases = {
        {"x", true, true, true, true, true, ",.\r\n x"},
        {"x", true, true, false, false, true, ", x"},
        {"x", true, false, true, false, true, ". x"},
        {"x", false, false, false, true, true, "\r\nx"},
        {"x", false, false, false, false, false, "x"},
        {"   ", true, true, false, false, true, ""},
        {"", false, false, false, true, true, ""},
        {"  ", true, true, false, false, false, ",   "},
        {"", false, false, true, false, false, "."}};
    for (const Case& c : cases)
        EXPECT_EQ(AgregarTexto(QString::fromLatin1(c.text), c.space, c.comma, c.stop, c.lineBreak, c.skipBlank),
                  QString::fromLatin1(c.expected))
            << c.text;
}

TEST(AmountConversions, UseTheLibrarysPercentageMethod)
{
    context().reset();
    struct Case { qint16 method; double amount; double percentage; double discount; };
    // The discounts work out as 200 × 10 / 100 = 20 for method 0, 50 × 20 / 100 = 10 for method 1,
    // and 110 − 110 / 1.10 = 10 for method 2, where the amount already includes the percentage.
    const std::vector<Case> cases = {{0, 200, 10, 20}, {1, 50, 20, 10}, {2, 110, 10, 10}};
    for (const Case& c : cases) {
        context().setPercentageMethod(c.method);
        EXPECT_DOUBLE_EQ(AmountConversionA(c.amount, c.percentage), c.discount) << c.method;
        // AmountConversionB goes the other way but returns what remains of 100: for 200 and a
        // discount of 20 it gives 90, hence the subtraction.
        EXPECT_DOUBLE_EQ(100 - AmountConversionB(c.amount, c.discount), c.percentage) << c.method;
    }
    EXPECT_EQ(AmountConversionA(0, 10), 0);
    context().reset();
}

TEST(LibraryContext, HoldsWhatItIsHandedOnlyWhileItLives)
{
    context().reset();
    // The reference is taken after the reset and kept through the test, so the last comparison can
    // show that the context returns to this same object.
    vqlbn::vqLBN& own = context().sharedFunctions();
    EXPECT_EQ(&context().sharedFunctions(), &own);  // made once, kept
    {
        // Both objects die at the end of this block while the context still refers to them. It has
        // to drop each one by then, or the checks after the block would meet dangling pointers.
        vqlbn::vqLBN handed;
        gatekeep::UserManager manager;
        context().setSharedFunctions(&handed);
        context().setUserManager(&manager);
        EXPECT_EQ(&context().sharedFunctions(), &handed);
        EXPECT_EQ(context().userManager(), &manager);
    }
    EXPECT_EQ(context().userManager(), nullptr);
    EXPECT_EQ(&context().sharedFunctions(), &own);
    EXPECT_EQ(&context().settings(), &context().settings());
    context().reset();
}

TEST(ValorCampo, GivesTheValueOfTheCurrentRowOrEmpty)
{
    const QStringList names = {QStringLiteral("Nombre"), QStringLiteral("Clave")};
    const QList<int> types = {db::adVarWChar, db::adInteger};
    // The recordset starts on its first row, so the first reads need no move.
    db::Recordset rows = db::Recordset::fromRows(names, types, {{QStringLiteral("Ana"), 4}, {vb::Null(), 5}});
    EXPECT_EQ(ValorCampo(rows, QStringLiteral("Nombre")), QVariant(QStringLiteral("Ana")));
    // The field is declared as "Clave"; names match without regard to case.
    EXPECT_EQ(ValorCampo(rows, QStringLiteral("clave")).toInt(), 4);
    EXPECT_TRUE(vb::IsEmpty(ValorCampo(rows, QStringLiteral("NoExiste"))));
    rows.MoveNext();
    EXPECT_TRUE(vb::IsEmpty(ValorCampo(rows, QStringLiteral("Nombre"))));  // Null
    rows.MoveNext();
    EXPECT_TRUE(vb::IsEmpty(ValorCampo(rows, QStringLiteral("Clave"))));   // past the end
    // A recordset without rows has no current row, and reading a known field from it gives Empty
    // as well.
    db::Recordset none = db::Recordset::fromRows(names, types, {});
    EXPECT_TRUE(vb::IsEmpty(ValorCampo(none, QStringLiteral("Clave"))));
}

// The customer and address tables hold more columns in the full schema;
// these are the ones the fiscal address reads.
class FiscalAddressDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this check is
        // needed to avoid inserting into a database that is not ready.
        if (HasFatalFailure())
            return;
        // Each row follows the one it refers to: city 9201 names state 9101, which names country
        // 9001. State 9102 and city 9202 have empty names, so an address can have a city and still
        // lack those parts of its text.
        exec(QStringLiteral("INSERT INTO Pais (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"), {9001, "MX", "México"});
        exec(QStringLiteral("INSERT INTO EdoProv (Sys_PK, Codigo, IPais, Nombre) VALUES (?, ?, ?, ?)"),
             {9101, "JAL", 9001, "Jalisco"});
        exec(QStringLiteral("INSERT INTO EdoProv (Sys_PK, Codigo, IPais, Nombre) VALUES (?, ?, ?, ?)"),
             {9102, "X", 9001, ""});
        exec(QStringLiteral("INSERT INTO Ciudad (Sys_PK, Codigo, Estado, Nombre) VALUES (?, ?, ?, ?)"),
             {9201, "GDL", 9101, "Guadalajara"});
        exec(QStringLiteral("INSERT INTO Ciudad (Sys_PK, Codigo, Estado, Nombre) VALUES (?, ?, ?, ?)"),
             {9202, "X", 9102, ""});
    }

    // A failed statement marks the test as failed, but ASSERT_TRUE leaves just this function; the
    // caller goes on with its next line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        ASSERT_TRUE(cnn().Execute(sql, values)) << sql.toStdString() << ": " << cnn().lastErrorText().toStdString();
    }

    void customer(int key, const QVariant& address)
    {
        exec(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre, Domicilio1) VALUES (?, ?, ?, ?)"),
             {key, QStringLiteral("C%1").arg(key), QStringLiteral("Cliente %1").arg(key), address});
    }

    // The list must hold exactly five values in the order its name gives. They are appended one by
    // one between key and city to match the seven placeholders.
    void address(int key, const QVariantList& street_colonia_cp_phones_notes, const QVariant& city)
    {
        QVariantList values = {key};
        values << street_colonia_cp_phones_notes << city;
        exec(QStringLiteral("INSERT INTO Domicilio (Sys_PK, Direccion, Colonia, CodPos, Telefonos, Notas, ICiudad) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             values);
    }
};

TEST_F(FiscalAddressDbTest, BuildsTheAddressFromItsNonBlankParts)
{
    const QVariant null = vb::Null();
    // Addresses go in before the customers that refer to them, as the foreign key demands.
    address(1, {"Av. Juárez|120 ", "Centro", "44100", "33 1234 5678", "Portón verde"}, 9201);
    address(2, {"  Calle 5  ", null, "", null, "   "}, 9202);
    address(3, {"   ", "Americana", null, null, null}, 9201);
    address(4, {"O'Higgins 7", " Moderna ", null, "", "Timbre 2"}, 9201);
    customer(11, 1);
    customer(12, 2);
    customer(13, 3);
    customer(14, 4);

    struct Case { int customer; const char* expected; };
    // Customer 11 shows the full form: the bar in the street becomes a blank and the street is
    // trimmed. Customer 12 loses each blank part together with its separator. For customer 13 the
    // street is blank, yet the colonia keeps its leading comma. Customer 14 shows that the colonia
    // is tested for blanks but not trimmed, so two blanks follow the comma.
    const std::vector<Case> cases = {
        {11, "Av. Juárez 120, Centro. 44100, Guadalajara, Jalisco, México\r\n33 1234 5678\r\nPortón verde"},
        {12, "Calle 5, México"},
        {13, ", Americana, Guadalajara, Jalisco, México"},
        {14, "O'Higgins 7,  Moderna , Guadalajara, Jalisco, México\r\nTimbre 2"}};
    for (const Case& c : cases)
        EXPECT_EQ(DomicilioFiscalTexto(c.customer, &cnn()), QString::fromUtf8(c.expected)) << c.customer;
}

TEST_F(FiscalAddressDbTest, WithoutAWholeAddressThereIsNone)
{
    // Foreign keys keep an address from naming a city, or a customer an
    // address, that does not exist; what is left is an address without a
    // city, a customer without an address and an unknown customer.
    address(1, {"Calle 1", "", "", "", ""}, QVariant());
    customer(21, QVariant());
    customer(22, 1);
    for (int key : {21, 22, 999})
        EXPECT_EQ(DomicilioFiscalTexto(key, &cnn()), QStringLiteral("Sin domicilio fiscal.")) << key;
}

TEST_F(FiscalAddressDbTest, AQueryThatCannotRunGivesNothing)
{
    // An empty text means the query could not run, while "Sin domicilio fiscal." means it ran and
    // found no complete address. Callers can tell the two apart.
    EXPECT_EQ(DomicilioFiscalTexto(1, nullptr), QString());
    EXPECT_FALSE(AbrirRecordset(&cnn(), QStringLiteral("SELECT * FROM NoSuchTable")).has_value());
    EXPECT_FALSE(AbrirRecordset(nullptr, QStringLiteral("SELECT 1")).has_value());
    const auto rs = AbrirRecordset(&cnn(), QStringLiteral("SELECT Nombre FROM Pais WHERE Sys_PK = ?"), {9001});
    ASSERT_TRUE(rs.has_value());
    EXPECT_EQ(ValorCampo(*rs, QStringLiteral("Nombre")).toString(), QStringLiteral("México"));
    // Renamed rather than dropped: other tables refer to it.
    exec(QStringLiteral("ALTER TABLE Cliente RENAME TO ClienteAparte"));
    EXPECT_EQ(DomicilioFiscalTexto(1, &cnn()), QString());
    // Closing comes last because the checks above need an open connection.
    cnn().Close();
    EXPECT_FALSE(AbrirRecordset(&cnn(), QStringLiteral("SELECT 1")).has_value());
}

} // namespace
} // namespace fingerkit
