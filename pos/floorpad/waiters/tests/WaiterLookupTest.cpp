/*
 * Checks the lookup functions behind the waiter terminal directly, without forms: the default
 * warehouse, the centres and waiter rows read from the database, the ways of identifying a waiter,
 * and the centre named on the command line. The fixture supplies the installation's key and the
 * waiter rows. The tests store passwords and texts through identify, then compare them by way of
 * that same key, so a typed text is matched by its transform. Tables of cases hold the edge
 * values.
 */
#include "pos/floorpad/waiters/tests/WaiterWorld.h"

#include "pos/floorpad/waiters/WaiterLookup.h"
#include "pos/floorpad/waiters/WaiterTerminalHooks.h"

namespace {

using floorpad::NumberPadOutcome;

class WaiterLookupDbTest : public WaiterWorldDbTest
{
protected:
    // An unreadable key is reported as a failure, and a newly made key is returned so that the
    // test can run on without dereferencing an empty optional.
    gatekeep::WaiterKey key()
    {
        std::optional<gatekeep::WaiterKey> k = gatekeep::WaiterKey::read(cnn());
        EXPECT_TRUE(k.has_value());
        return k ? *k : *gatekeep::WaiterKey::fromText(gatekeep::WaiterKey::newKeyText());
    }

    // A query that fails is reported and gives an empty list.
    QList<QVariantList> listRows()
    {
        std::optional<db::Recordset> rs = floorpad::openWaiterRows(cnn());
        EXPECT_TRUE(rs.has_value());
        return rs ? rs->GetRows() : QList<QVariantList>{};
    }
};

TEST_F(WaiterLookupDbTest, TheDefaultWarehouseIsReadUnderBothApplicationsAndAnythingButANumberListsNothing)
{
    // This has to come before the loop, which writes both settings; until then the answer is 0,
    // not an empty optional.
    EXPECT_EQ(floorpad::defaultCentreWarehouse(*core.NodeVars()), std::optional<qint64>(0)) << "never written";
    // A number other than 0 in own wins, 0 passes the question on to other, and anything that is
    // no number gives nothing at once: "abc" beside "5" is empty, not 5. Halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4. Negative numbers are returned as they are.
    const struct Case
    {
        const char* own;
        const char* other;
        std::optional<qint64> warehouse;
    } cases[] = {
        {"3", "5", 3},          {"0", "5", 5},          {" 2 ", "0", 2},       {"2.5", "0", 2},
        {"3.5", "0", 4},        {"0", "0", 0},          {"abc", "5", std::nullopt}, {"", "5", std::nullopt},
        {"0", "x", std::nullopt}, {"0", "", std::nullopt}, {"-2", "5", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " / " + c.other);
        // Both settings are written on every pass, so no value of the previous case carries over.
        setting(QStringLiteral("Tolvena"), QStringLiteral("Config"), QStringLiteral("AlmacenPredeterminado"),
                QString::fromUtf8(c.own));
        setting(QStringLiteral("Brandmart"), QStringLiteral("Config"), QStringLiteral("AlmacenPredeterminado"),
                QString::fromUtf8(c.other));
        EXPECT_EQ(floorpad::defaultCentreWarehouse(*core.NodeVars()), c.warehouse);
    }
}

TEST_F(WaiterLookupDbTest, TheCentresListedAreTheEnabledOnesOfTheWarehouse)
{
    exec("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (2, 'A2', 'Dos'), (3, 'A3', 'Tres')");
    exec("INSERT INTO CConsumo (Sys_PK, Descripcion, IAlmacen, Precio, uf_inhabilitado) VALUES "
         "(21, 'Terraza', 3, 2, 0), (22, 'Bar', 2, 1, 0), (23, 'Salón', 3, 1, 0), "
         "(24, 'Antiguo', 3, 1, 1), (25, 'Azotea', 2, 3, 0)");
    // A warehouse of 0 or below means no filter, and the names then come in alphabetical order.
    // With a warehouse the expected order is that of the keys: Terraza (21) before Salón (23), and
    // Bar (22) before Azotea (25). Antiguo is disabled and appears nowhere, and warehouse 7 still
    // opens, with no rows.
    const struct Case
    {
        qint64 warehouse;
        QStringList names;
    } cases[] = {
        {0, {"Azotea", "Bar", "Salón", "Terraza"}},
        {-1, {"Azotea", "Bar", "Salón", "Terraza"}},
        {3, {"Terraza", "Salón"}},
        {2, {"Bar", "Azotea"}},
        {7, {}},
    };
    for (const Case& c : cases) {
        std::optional<db::Recordset> rs = floorpad::openCentres(cnn(), c.warehouse);
        ASSERT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
        QStringList names;
        for (; !rs->eof(); rs->MoveNext())
            names << rs->field(1).asString();
        EXPECT_EQ(names, c.names) << c.warehouse;
    }
}

TEST_F(WaiterLookupDbTest, TheWaiterRowsKeepTheirSixColumnsByName)
{
    // Waiter 11 gets no identification row but must still be listed, with Null in the three
    // identification columns. Waiter 13 has a row without a password, which tells a missing row
    // from a missing password.
    identify(12, QStringLiteral("b-pass"), QStringLiteral("2222"));
    identify(13, QString(), QStringLiteral("3333"));
    const QList<QVariantList> rows = listRows();
    ASSERT_EQ(rows.size(), 3);
    const struct { qint64 key; const char* code; const char* name; bool credential; bool password; bool text; } expected[] = {
        {11, "M11", "Ana", false, false, false},
        {12, "M12", "Beto", true, true, true},
        {13, "M13", "Carla", true, false, true},
    };
    for (int i = 0; i < 3; ++i) {
        const QVariantList& r = rows.at(i);
        ASSERT_EQ(r.size(), 6);
        // The columns are read through the Col constants, the same ones the lookups' callers use,
        // so a changed column order in the query shows up here.
        EXPECT_EQ(r.at(floorpad::ColKey).toLongLong(), expected[i].key);
        EXPECT_EQ(r.at(floorpad::ColCode).toString(), QString::fromUtf8(expected[i].code));
        EXPECT_EQ(r.at(floorpad::ColName).toString(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(!r.at(floorpad::ColCredential).isNull(), expected[i].credential) << i;
        EXPECT_EQ(!r.at(floorpad::ColPassword).isNull(), expected[i].password) << i;
        EXPECT_EQ(!r.at(floorpad::ColText).isNull(), expected[i].text) << i;
    }
    // Nothing typed is ever stored as it was typed.
    EXPECT_NE(rows.at(1).at(floorpad::ColPassword).toString(), QStringLiteral("b-pass"));
    EXPECT_NE(rows.at(1).at(floorpad::ColText).toString(), QStringLiteral("2222"));
}

TEST_F(WaiterLookupDbTest, EachWayOfIdentifyingFindsItsWaiterAndAnEmptyTextNobody)
{
    identify(11, QStringLiteral("ana"), QStringLiteral("1111"));
    identify(12, QStringLiteral("beto"), QStringLiteral("2222"));
    // Carla's row holds neither password nor text, so she is the waiter who is accepted with any
    // password and whom no identification text finds.
    identify(13, QString(), QString());
    const gatekeep::WaiterKey k = key();
    const QList<QVariantList> rows = listRows();
    const QVariant anaPwd = rows.at(0).at(floorpad::ColPassword);

    // Passwords: the typed text whose transform is stored; none stored: any.
    EXPECT_TRUE(floorpad::passwordMatches(k, anaPwd, QStringLiteral("ana")));
    // The last wrong entry is the stored transform itself: typing what the database holds does not
    // open the account. Case counts too, so "Ana" fails where "ana" passes.
    for (const QString& wrong : {QStringLiteral("Ana"), QStringLiteral("beto"), QString(), anaPwd.toString()})
        EXPECT_FALSE(floorpad::passwordMatches(k, anaPwd, wrong)) << wrong.toStdString();
    EXPECT_TRUE(floorpad::passwordMatches(k, rows.at(2).at(floorpad::ColPassword), QString()));

    // The reader's text: the transform of the code followed by the stored password.
    const QString betoPrint = k.transform(QStringLiteral("M12") + rows.at(1).at(floorpad::ColPassword).toString());
    // Carla has no stored password, so nothing follows her code and the transform of "M13" alone
    // is her reader's text.
    const QString carlaPrint = k.transform(QStringLiteral("M13"));
    // The result is an index into rows, not a waiter's key: 1 is Beto, whose key is 12, and -1
    // means no match.
    EXPECT_EQ(floorpad::findByFingerprint(k, rows, betoPrint), 1);
    EXPECT_EQ(floorpad::findByFingerprint(k, rows, carlaPrint), 2);
    for (const QString& miss : {QStringLiteral("M12"), QString(), k.transform(QStringLiteral("M99"))})
        EXPECT_EQ(floorpad::findByFingerprint(k, rows, miss), -1) << miss.toStdString();

    // The identification text.
    const struct { const char* text; int row; } texts[] = {{"2222", 1}, {"1111", 0}, {"3333", -1}, {"", -1}, {"22222", -1}};
    for (const auto& t : texts)
        EXPECT_EQ(floorpad::findByIdentificationText(k, rows, QString::fromUtf8(t.text)), t.row) << t.text;
}

TEST_F(WaiterLookupDbTest, TheNumberPadLooksTheTextUpAmongEveryWaiter)
{
    identify(11, QString(), QStringLiteral("1111"));
    identify(12, QStringLiteral("beto"), QStringLiteral("2222"));
    const gatekeep::WaiterKey k = key();
    // Unlike the row lookups, this one reads the database itself and gives the waiter's key, or 0
    // when there is none. "beto" is a stored password and not an identification text, so it finds
    // nobody.
    const struct { const char* text; NumberPadOutcome::Kind kind; qint64 waiter; } cases[] = {
        {"2222", NumberPadOutcome::Found, 12}, {"1111", NumberPadOutcome::Found, 11},
        {"3333", NumberPadOutcome::NotFound, 0}, {"", NumberPadOutcome::NotFound, 0},
        {"beto", NumberPadOutcome::NotFound, 0},
    };
    for (const auto& c : cases) {
        const NumberPadOutcome found = floorpad::findByNumberPad(cnn(), k, QString::fromUtf8(c.text));
        EXPECT_EQ(found.kind, c.kind) << c.text;
        EXPECT_EQ(found.waiter, c.waiter) << c.text;
    }
    // The identification rows go before the waiters they refer to. With no waiter left the outcome
    // is NoWaiters, which is kept apart from a text that matched nobody.
    exec("DELETE FROM tlvnPWDAgente");
    exec("DELETE FROM Agente");
    EXPECT_EQ(floorpad::findByNumberPad(cnn(), k, QStringLiteral("2222")).kind, NumberPadOutcome::NoWaiters);
}

TEST(WaiterCommandLine, TheFourthPartNamesTheCentreOfALineOfTwoPartsOrMore)
{
    // The leading slash is optional: both "/MAIN/juan/pw/3" and "MAIN/juan/pw/3" have 3 as their
    // fourth part. Fewer parts, a part that is no number and a negative number all give 0, and
    // parts after the fourth are ignored, so "7/9" gives 7.
    const struct { const char* line; qint64 centre; } cases[] = {
        {"/MAIN/juan/pw/3", 3}, {"MAIN/juan/pw/3", 3}, {"/MAIN/juan/pw/ 3", 3}, {"/MAIN/juan/pw/2.5", 2},
        {"/MAIN/juan/pw", 0},   {"/MAIN/juan", 0},     {"/MAIN", 0},           {"", 0},
        {"/MAIN/juan/pw/0", 0}, {"/MAIN/juan/pw/-4", 0}, {"/MAIN/juan/pw/x", 0}, {"/MAIN/juan/pw/7/9", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floorpad::commandLineCentre(QString::fromUtf8(c.line)), c.centre) << c.line;
}

} // namespace
