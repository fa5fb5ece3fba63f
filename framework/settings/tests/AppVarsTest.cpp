/*
 * Runs settings::AppVars against a test database, where values are kept as text in the GlobalVar
 * table and read back as a number, a text or a switch. The caller's default stands in when there
 * is no usable value. The fixture connects one AppVars to the test connection; tests plant rows by
 * plain SQL or through Set, then compare what AppVars returns with what the table holds. Later
 * cases cover refused writes, lost connections, reads from scripts and the free function
 * readGlobalVar.
 */
#include "framework/settings/AppVars.h"
#include "framework/settings/GlobalVar.h"
#include "framework/testing/Script.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>


using settings::AppVars;

namespace {

class AppVarsDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base fixture sets up first, so its connection is asked for only afterwards.
        DatabaseTest::SetUp();
        vars.SetConnection(&cnn());
    }

    // Inserts by plain SQL instead of through Set, so reads can be tested on stored forms such as
    // a padded number or a Null. A failed ASSERT_TRUE leaves only this helper; the calling test
    // goes on, with the failure recorded.
    void putRow(const QString& name, const QVariant& value)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                                  {name, value}))
            << cnn().lastErrorText().toStdString();
    }

    AppVars vars;
};

TEST_F(AppVarsDbTest, NumbersComeFromTheirRowsOrTheDefault)
{
    putRow(QStringLiteral("QJCA000"), QStringLiteral("0.01"));
    putRow(QStringLiteral("QJCA013"), QStringLiteral(" 3 "));
    putRow(QStringLiteral("QJCA114"), QStringLiteral("True"));
    putRow(QStringLiteral("QJCA027"), QStringLiteral("False"));
    putRow(QStringLiteral("QJCA021"), QStringLiteral("uno"));
    putRow(QStringLiteral("QJCA015"), QVariant(QMetaType::fromType<QString>()));  // Null
    // Where a row should win, the default differs from the expected value, so a wrong fallback
    // shows up. " 3 " loses its spaces and gives 3, while "True" gives -1 and not 1.
    const struct { const char* key; double defaultValue; double expected; } cases[] = {
        {"QJCA001", 5, 2},         // seeded
        {"qjca001", 5, 2},         // any case
        {"QJCA000", 1, 0.01},
        {"QJCA013", 0, 3},
        {"QJCA114", 0, -1},        // a switch read as a number
        {"QJCA027", 7, 0},
        {"QJCA021", 1, 1},         // no number: the default
        {"QJCA015", 4, 4},         // Null: the default
        {"QJCA026", 0, 0},         // no row
        {"QJCA091", 9, 9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vars.GetNumber(QString::fromUtf8(c.key), c.defaultValue), c.expected) << c.key;
}

TEST_F(AppVarsDbTest, TextsComeFromTheirRowsOrTheDefault)
{
    // A null QString still counts as a stored value: the read below gives "" and not the default
    // "x", unlike the Null row in the numbers test.
    ASSERT_TRUE(vars.Set(QStringLiteral("QJCA017"), QString()));
    const struct { const char* key; const char* defaultValue; const char* expected; } cases[] = {
        {"QJCA003", "x", "$ #,#.#"},
        {"Qjca003", "x", "$ #,#.#"},
        {"QJCA017", "x", ""},           // an empty text is a value
        {"QJCA004", "dd/mm/yyyy", "dd/mm/yyyy"},
        {"QJCA032", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vars.GetText(QString::fromUtf8(c.key), QString::fromUtf8(c.defaultValue)),
                  QString::fromUtf8(c.expected))
            << c.key;
}

TEST_F(AppVarsDbTest, SwitchesAreStoredAsTrueAndFalse)
{
    ASSERT_TRUE(vars.Set(QStringLiteral("QJCA008"), false));
    // The raw text is checked because GetSwitch alone would also pass with "0" stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = 'QJCA008'")).toString(),
              QStringLiteral("False"));
    EXPECT_FALSE(vars.GetSwitch(QStringLiteral("QJCA008"), true));
    EXPECT_EQ(vars.GetText(QStringLiteral("QJCA008"), QStringLiteral("True")), QStringLiteral("False"));

    // The lower-case key must reach the row made above, so the count further down stays at 1.
    ASSERT_TRUE(vars.Set(QStringLiteral("qjca008"), true));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = 'QJCA008'")).toString(),
              QStringLiteral("True"));
    EXPECT_TRUE(vars.GetSwitch(QStringLiteral("QJCA008"), false));
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = 'QJCA008'")), 1);

    // The two default columns tell a recognised text from an unknown one: "-1", "0" and "true"
    // answer the same under both defaults, while "sí" just returns the default.
    const struct { const char* stored; bool whenDefaultOff; bool whenDefaultOn; } cases[] = {
        {"-1", true, true}, {"0", false, false}, {"true", true, true}, {"sí", false, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(vars.Set(QStringLiteral("QJCA009"), QString::fromUtf8(c.stored)));
        EXPECT_EQ(vars.GetSwitch(QStringLiteral("QJCA009"), false), c.whenDefaultOff) << c.stored;
        EXPECT_EQ(vars.GetSwitch(QStringLiteral("QJCA009"), true), c.whenDefaultOn) << c.stored;
    }
    EXPECT_TRUE(vars.GetSwitch(QStringLiteral("QJCA016"), true));
}

TEST_F(AppVarsDbTest, WritesUpdateTheOneRowOfAKeyWhateverItsCase)
{
    // The seeded row holds 2. Writing 4 under the lower-case name changes that row, so one row
    // remains and the read gives 4.
    ASSERT_TRUE(vars.Set(QStringLiteral("qjca001"), 4));
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = ?"), {QStringLiteral("QJCA001")}), 1);
    EXPECT_EQ(vars.GetNumber(QStringLiteral("QJCA001"), 2), 4);

    ASSERT_TRUE(vars.Set(QStringLiteral("QJCA000"), 0.05));
    EXPECT_EQ(vars.GetText(QStringLiteral("QJCA000"), QString()), QStringLiteral("0.05"));
    // Set was given no identifier, yet the new row must have one.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Sys_GUID FROM GlobalVar WHERE VarName = 'QJCA000'")).toString().isEmpty());

    // Another workstation sees the value at once.
    const auto other = database().openAnother();
    ASSERT_TRUE(other);
    AppVars elsewhere;
    elsewhere.SetConnection(other.get());
    EXPECT_EQ(elsewhere.GetNumber(QStringLiteral("QJCA000"), 0.01), 0.05);
}

TEST_F(AppVarsDbTest, RefusedWritesSayWhyAndChangeNothing)
{
    // The lengths sit just past the limits: a 256-character value is refused here, and one of 255
    // is accepted at the end of the test.
    const struct { QString key; QString value; const char* reason; } cases[] = {
        {QString(), QStringLiteral("1"), "Falta el nombre"},
        {QString(51, QLatin1Char('K')), QStringLiteral("1"), "demasiado largo"},
        {QStringLiteral("CFDImp002"), QString(256, QLatin1Char('v')), "demasiado largo"},
    };
    const qint64 rows = count(QStringLiteral("GlobalVar"));
    for (const auto& c : cases) {
        EXPECT_FALSE(vars.Set(c.key, c.value));
        EXPECT_TRUE(vars.lastErrorText().contains(QLatin1String(c.reason))) << vars.lastErrorText().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("GlobalVar")), rows);

    ASSERT_TRUE(vars.Set(QStringLiteral("CFDImp002"), QString(255, QLatin1Char('v'))));
    // The accepted write also clears the text left by the refusals before it.
    EXPECT_TRUE(vars.lastErrorText().isEmpty());
}

TEST_F(AppVarsDbTest, WithoutAWorkingDatabaseReadsGiveDefaultsAndWritesFail)
{
    AppVars unconnected;
    EXPECT_EQ(unconnected.GetNumber(QStringLiteral("QJCA001"), 6), 6);
    EXPECT_EQ(unconnected.GetText(QStringLiteral("QJCA003"), QStringLiteral("#")), QStringLiteral("#"));
    EXPECT_FALSE(unconnected.Set(QStringLiteral("QJCA001"), 3));
    EXPECT_FALSE(unconnected.lastErrorText().isEmpty());

    // A query that fails (the table is gone) is a missing value too.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DROP TABLE GlobalVar")));
    // The default 6 differs from the seeded 2, so the result shows that the value did not come
    // from an earlier read.
    EXPECT_EQ(vars.GetNumber(QStringLiteral("QJCA001"), 6), 6);
    EXPECT_EQ(vars.GetText(QStringLiteral("QJCA003"), QStringLiteral("#")), QStringLiteral("#"));
    EXPECT_FALSE(vars.Set(QStringLiteral("QJCA001"), 3));
    EXPECT_FALSE(vars.lastErrorText().isEmpty());

    cnn().Close();
    EXPECT_EQ(vars.GetNumber(QStringLiteral("QJCA001"), 6), 6);
}

TEST_F(AppVarsDbTest, AConnectionThatGoesAwayIsForgotten)
{
    auto other = database().openAnother();
    ASSERT_TRUE(other);
    vars.SetConnection(other.get());
    EXPECT_EQ(vars.GetNumber(QStringLiteral("QJCA001"), 6), 2);
    // vars does not keep the connection alive. Once it is destroyed, connection() must be null and
    // the read falls back to 6, where it gave 2 before.
    other.reset();
    EXPECT_EQ(vars.connection(), nullptr);
    EXPECT_EQ(vars.GetNumber(QStringLiteral("QJCA001"), 6), 6);
}

TEST_F(AppVarsDbTest, ScriptsReadWithTheDefaultsType)
{
    testing_support::ScriptHost script;
    script.expose(QStringLiteral("AppVars"), &vars);
    // The default 0 makes nDec a number, so 2 + 1 gives 3; had it arrived as text, the script
    // would have joined the two into "21".
    EXPECT_EQ(script.text(QStringLiteral(
                  "var nDec = AppVars.Get('QJCA001', 0);"
                  "[typeof nDec, nDec + 1, AppVars.Get('QJCA003', ''), AppVars.Get('QJCA008', false)].join('|')")),
              QStringLiteral("number|3|$ #,#.#|false"));
}

TEST_F(AppVarsDbTest, GlobalVarRowsReadByName)
{
    putRow(QStringLiteral("gvar_regauditrail"), QStringLiteral("True"));
    putRow(QStringLiteral("GP_OMITIBLES"), QVariant(QMetaType::fromType<QString>()));
    // readGlobalVar takes no default: a Null, a missing row and an empty name all come back as
    // nullopt, and only the name's case is ignored.
    EXPECT_EQ(settings::readGlobalVar(cnn(), QStringLiteral("GVAR_REGAUDITRAIL")), QStringLiteral("True"));
    EXPECT_EQ(settings::readGlobalVar(cnn(), QStringLiteral("GP_OMITIBLES")), std::nullopt);
    EXPECT_EQ(settings::readGlobalVar(cnn(), QStringLiteral("gvar_HabilitarCashdrop")), std::nullopt);
    EXPECT_EQ(settings::readGlobalVar(cnn(), QString()), std::nullopt);
}

} // namespace
