/*
 * Tests the rules for opening or editing a table's account, both the queries that feed them and
 * the decision itself. The database tests fill a plan and some accounts, then read free tables,
 * open accounts, waiters and a customer's name. The plain tests run without a database:
 * validateOpening gets the entries plus two callbacks, one for the open accounts' tables and one
 * for the permission, and returns a refusal or nothing. The queries return optionals, so an empty
 * list and a failed read stay distinct.
 */
#include "controls/fingerkit/mesa/TableOpening.h"
#include "controls/fingerkit/mesa/tests/MesaData.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fingerkit::mesa;

namespace {

class TableOpeningDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function, so the check is needed to
        // keep the rows below from being written without a working database.
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        mesa_test::addPlan(cnn(), {"1", "2", "3", "4", "5", "6", "7", "8", "a9"});
        mesa_test::addAccount(cnn(), "5+6");
        mesa_test::addAccount(cnn(), "7@A");
        mesa_test::addAccount(cnn(), "2", 2);   // bill printed: still taken
        mesa_test::addAccount(cnn(), "3", 3);   // closed: free again
        mesa_test::addAccount(cnn(), "4", 99);  // cancelled: free again
        mesa_test::addAccount(cnn(), "A9");     // another case of "a9"
    }
};

// Of nine planned tables five drop out: 5 and 6 through the joined account 5+6, 7 through the
// split account 7@A, 2 by its own account and a9 by A9, compared without case. The second query
// counts accounts, not tables, so 5+6 is one entry and the total is 4.
TEST_F(TableOpeningDbTest, FreeTablesLeaveOutEveryOpenAccountsTable)
{
    const std::optional<QStringList> free = freePlanTables(&cnn());
    ASSERT_TRUE(free.has_value());
    EXPECT_EQ(*free, QStringList({"1", "3", "4", "8"}));
    const std::optional<QStringList> open = openAccountTables(&cnn());
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->size(), 4);
}

TEST_F(TableOpeningDbTest, WaitersComeByName)
{
    const std::optional<QList<Waiter>> list = waiters(&cnn());
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(0).name, QStringLiteral("Ana López"));
    EXPECT_EQ(list->at(0).key, 2);
    EXPECT_EQ(list->at(2).name, QStringLiteral("Luis García"));
}

TEST_F(TableOpeningDbTest, PresetCustomerNameOnlyForAnExistingCustomer)
{
    EXPECT_EQ(customerName(&cnn(), 1), QStringLiteral("Público en general"));
    EXPECT_FALSE(customerName(&cnn(), 999).has_value());
}

TEST_F(TableOpeningDbTest, AClosedConnectionListsNothingAndRefusesEveryNumber)
{
    cnn().Close();
    EXPECT_FALSE(freePlanTables(&cnn()).has_value());
    EXPECT_FALSE(openAccountTables(&cnn()).has_value());
    OpeningEntries e;
    e.tableText = QStringLiteral("8");
    e.waiterSelected = true;
    e.personsText = QStringLiteral("2");
    e.freeTables = {QStringLiteral("8")};
    // The entries are otherwise acceptable and the permission is granted, so the failed read is
    // the sole cause of the refusal.
    const auto refusal = validateOpening(e, [&] { return openAccountTables(&cnn()); }, [] { return true; });
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, kOpenAccountsUnknown);
}

// An open account takes its whole text and the table numbers in it: 5+6 takes 5, 6 and 5+6, and
// 7@A takes 7. The part after @ is not a table, so A stays free, and matching goes by whole
// numbers, so 56 is free too.
TEST(TableTaken, JoinedSplitAndCaseOfOpenAccounts)
{
    const QStringList open = {"5+6", "7@A", "Terraza"};
    struct Case { const char* number; bool taken; };
    const Case cases[] = {
        {"5", true}, {"6", true}, {"5+6", true}, {"7", true}, {"7@A", true}, {"A", false},
        {"terraza", true}, {"TERRAZA", true}, {"8", false}, {"56", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTaken(QString::fromUtf8(c.number), open), c.taken) << c.number;
}

// Digits are read up to the first other character, and a value too large for 32 bits stops at the
// qint32 maximum rather than wrapping to a small number that would pass. 32001 comes back
// unchanged because the upper limit is enforced by validateOpening.
TEST(PersonsValue, LeadingDigitsNeverWrap)
{
    struct Case { const char* text; qint64 value; };
    const Case cases[] = {
        {"", 0}, {"0", 0}, {"12", 12}, {" 7", 7}, {"12abc", 12}, {"abc", 0}, {"32000", 32000}, {"32001", 32001},
        {"99999999999999999999", std::numeric_limits<qint32>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(personsValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ValidateOpening, RefusalsInThePanelsOrder)
{
    const QStringList open = {"5+6", "7@A"};
    struct Case
    {
        const char* name;
        const char* table;
        const char* persons;
        bool waiter;
        bool edit;
        bool boxEnabled;
        const char* preset;
        bool right;
        const char* message;  // "" : accepted
        // True where the permission callback must have run: the number is outside the free tables,
        // is not the edited account's own and has passed the earlier checks.
        bool rightAsked;
    };
    const char* taken = "Ya existe una mesa aún sin procesar con el número de mesa indicado.";
    const char* outside = "Está intentando agregar una mesa no incluida en el plano original.";
    // These arrays own the bytes that longName and fullName point to, so they must live as long as
    // cases is used. 101 letters is one over the limit and 100 is exactly on it.
    const QByteArray longText(101, 'M');
    const QByteArray fullText(100, 'M');
    const char* longName = longText.constData();
    const char* fullName = fullText.constData();
    const Case cases[] = {
        {"empty number", "  ", "2", true, false, true, "", false, "Seleccione o indique un número de mesa.", false},
        {"at sign", "8@B", "2", true, false, true, "", false, "Caracter inválido '@'.", false},
        {"plus sign", "8+9", "2", true, false, true, "", false, "Caracter inválido '+'.", false},
        // The account's column holds a hundred characters.
        {"longer than the account's column", longName, "2", true, false, true, "", true,
         "El número de mesa no puede tener más de 100 caracteres.", false},
        {"as long as the account's column", fullName, "2", true, false, true, "", true, "", true},
        {"editing to a number longer than the column", longName, "2", true, true, true, "8", true,
         "El número de mesa no puede tener más de 100 caracteres.", false},
        {"joined table", "5", "2", true, false, true, "", true, taken, false},
        {"other joined table", "6", "2", true, false, true, "", true, taken, false},
        {"split table", "7", "2", true, false, true, "", true, taken, false},
        {"no waiter", "8", "2", false, false, true, "", false, "Seleccione un mesero.", false},
        {"no persons", "8", "", true, false, true, "", false, "Indique un número de personas.", false},
        {"zero persons", "8", "0", true, false, true, "", false, "Indique un número de personas.", false},
        {"32001 persons", "8", "32001", true, false, true, "", false, "El número de personas es muy grande", false},
        {"32000 persons", "8", "32000", true, false, true, "", false, "", false},
        {"free table in another case", "T1", "2", true, false, true, "", false, "", false},
        {"outside the plan without the right", "99", "2", true, false, true, "", false, outside, true},
        {"outside the plan with the right", "99", "2", true, false, true, "", true, "", true},
        {"editing keeps its own open number", "5+6", "2", true, true, false, "5+6", false, "", false},
        {"editing a split account, box disabled", "7@A", "3", true, true, false, "7@a", false, "", false},
        {"editing to a taken number", "6", "2", true, true, true, "8", true, taken, false},
        {"editing to a free plan table", "t1", "2", true, true, true, "8", false, "", false},
        {"editing to a number outside the plan", "99", "2", true, true, true, "8", false, outside, true},
    };
    for (const Case& c : cases) {
        OpeningEntries e;
        e.tableText = QString::fromUtf8(c.table);
        e.personsText = QString::fromUtf8(c.persons);
        e.waiterSelected = c.waiter;
        e.edit = c.edit;
        e.tableBoxEnabled = c.boxEnabled;
        e.presetTable = QString::fromUtf8(c.preset);
        e.freeTables = {QStringLiteral("8"), QStringLiteral("t1")};
        bool asked = false;
        // The permission callback leaves a mark in asked, so a needless request fails the test
        // even when the verdict is right.
        const auto refusal = validateOpening(e, [&] { return std::optional<QStringList>(open); },
                                             [&] { asked = true; return c.right; });
        const QString expected = QString::fromUtf8(c.message);
        // A text in cases may be just the start of the message. What is streamed after
        // EXPECT_FALSE is evaluated only when the assertion fails, so refusal->text is not read
        // from an empty optional.
        if (expected.isEmpty())
            EXPECT_FALSE(refusal.has_value()) << c.name << ": " << refusal->text.toStdString();
        else if (!refusal)
            ADD_FAILURE() << c.name << ": accepted";
        else
            EXPECT_TRUE(refusal->text.startsWith(expected)) << c.name << ": " << refusal->text.toStdString();
        EXPECT_EQ(asked, c.rightAsked) << c.name;
    }
}

TEST(ValidateOpening, UnknownOpenAccountsRefuseANewNumberButNotTheAccountsOwn)
{
    OpeningEntries e;
    e.tableText = QStringLiteral("8");
    e.waiterSelected = true;
    e.personsText = QStringLiteral("2");
    e.freeTables = {QStringLiteral("8")};
    const auto unknown = [] { return std::optional<QStringList>(); };
    const auto refusal = validateOpening(e, unknown, [] { return true; });
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, kOpenAccountsUnknown);
    // An edited account may keep its number even when the open accounts cannot be read, since 8
    // equals the preset and needs no comparison with them.
    e.edit = true;
    e.presetTable = QStringLiteral("8");
    EXPECT_FALSE(validateOpening(e, unknown, [] { return true; }).has_value());
}

} // namespace
