/*
 * Runs tables of cases against the reading of the terminal's settings and against the idle count
 * and typed-text rules of WaiterSession. The settings cases write texts through NodeVars, read
 * them back as TerminalSettings and apply them to a session, so parsing and time-out are checked
 * in one pass. The tests call tick() themselves, so no real time has to pass. Each session watches
 * a bool owned by its test as the idle pause, which is why that bool is declared before the
 * session and can change under it.
 */
#include "pos/floorpad/WaiterSession.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <optional>

using floorpad::TerminalSettings;
using floorpad::WaiterSession;

namespace {

struct NumberCase
{
    const char* text;
    int value;
};

TEST(WaiterSessionTest, ASettingIsReadAsTheNumberAtItsStartRoundedHalfToEven)
{
    // A half goes to the even neighbour: 16.5 gives 16, 17.5 gives 18 and .5 gives 0, while 2.51
    // is past the half and gives 3. Reading stops where the number can't go on, so "3.5.1" is
    // taken as 3.5 and gives 4. A text with no number at its start gives 0.
    const NumberCase cases[] = {
        {"15", 15},  {" 16.5", 16}, {"17.5", 18}, {"0", 0},      {"-3", -3},   {"abc", 0},
        {"", 0},     {"  8 s", 8},  {"1 2", 1},   {"12abc", 12}, {"+4", 4},    {".5", 0},
        {"2.51", 3}, {"-2.5", -2},  {"\t30", 30}, {"-", 0},      {"3.5.1", 4},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(floorpad::leadingWholeNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

struct SettingsCase
{
    const char* what;
    // An empty optional leaves the key unwritten, which is not the same as writing an unreadable
    // text: an unwritten limit gives 15, while "abc" gives 0.
    std::optional<QString> title;
    std::optional<QString> mode;
    std::optional<QString> limit;
    QString expectedTitle;
    int expectedMode;
    int expectedLimit;
};

TEST(WaiterSessionTest, TheTerminalSettingsHaveTheirDefaultsAndAnUnreadableLimitSwitchesTheTimeOutOff)
{
    const SettingsCase cases[] = {
        {"nothing written", {}, {}, {}, QStringLiteral("Tolvena Prime"), 0, 15},
        {"a title and the password mode", QStringLiteral("Terraza"), QStringLiteral("1"), QStringLiteral("30"),
         QStringLiteral("Terraza"), 1, 30},
        {"a limit of 0", {}, QStringLiteral(" 3"), QStringLiteral("0"), QStringLiteral("Tolvena Prime"), 3, 0},
        {"a negative limit", {}, {}, QStringLiteral("-3"), QStringLiteral("Tolvena Prime"), 0, -3},
        {"a limit that is no number", {}, QStringLiteral("x"), QStringLiteral("abc"), QStringLiteral("Tolvena Prime"), 0, 0},
        {"a limit with a half", {}, QStringLiteral("2.5"), QStringLiteral(" 16.5"), QStringLiteral("Tolvena Prime"), 2, 16},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs settings of its own: the third expects the default title although the
        // second wrote "Terraza".
        testing_support::TemporaryFolders folders;
        settings::NodeVars node;
        const QString app = QStringLiteral("Tolvena");
        const QString section = QStringLiteral("NodeVars");
        if (c.title)
            node.Set(app, section, QStringLiteral("QJCT208"), *c.title);
        if (c.mode)
            node.Set(app, section, QStringLiteral("QJCT205"), *c.mode);
        if (c.limit)
            node.Set(app, section, QStringLiteral("QJCT211"), *c.limit);
        const TerminalSettings read = TerminalSettings::read(node);
        EXPECT_EQ(read.title, c.expectedTitle);
        EXPECT_EQ(read.identificationMode, c.expectedMode);
        EXPECT_EQ(read.idleLimit, c.expectedLimit);
        bool pause = false;
        WaiterSession session(pause);
        session.apply(read);
        // Far above the largest limit in the table, so one tick is enough to show whether the
        // time-out is on.
        session.idleCounter = 1000;
        // A limit of 0 or less never brings the waiter list back.
        EXPECT_EQ(session.tick(), c.expectedLimit > 0) << "after a long time without activity";
    }
}

TEST(WaiterSessionTest, TheNumberPadSwitchIsABooleanOffByDefault)
{
    const struct
    {
        std::optional<QString> text;
        bool on;
    } cases[] = {{{}, false}, {QStringLiteral("0"), false}, {QStringLiteral("1"), true},
                 {QStringLiteral("-1"), true}, {QStringLiteral("True"), true}, {QStringLiteral("abc"), false}};
    for (const auto& c : cases) {
        testing_support::TemporaryFolders folders;
        settings::NodeVars node;
        if (c.text)
            node.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QStringLiteral("cSoloCadenaLibre"), *c.text);
        EXPECT_EQ(TerminalSettings::soloCadenaLibre(node), c.on) << c.text.value_or(QStringLiteral("(none)")).toStdString();
    }
}

// The tick on which the terminal returns to the waiter list, counting from
// 1 after the last activity; 0 when it never does within `ticks`.
int returnTick(WaiterSession& session, int ticks, int activityAt = 0, bool* pause = nullptr, int pauseFrom = 0)
{
    for (int tick = 1; tick <= ticks; ++tick) {
        // The pause and the activity are set before tick() is called, so the tick they are meant
        // for already feels them.
        if (pause && tick == pauseFrom)
            *pause = true;
        if (tick == activityAt)
            session.activity();
        if (session.tick())
            return tick;
    }
    return 0;
}

TEST(WaiterSessionTest, WithALimitOf15TheListReturnsOnThe16thTickAndActivityOrThePauseHoldIt)
{
    // The list returns when the count passes the limit, not when it reaches it: a limit of 1
    // returns on tick 2. Activity at tick 10 makes that tick the first of a new count, whose 16th
    // is tick 25. A returnsAt of 0 means no return within the 200 ticks tried.
    struct
    {
        const char* what;
        int limit;
        int activityAt;
        int pauseFrom;
        int returnsAt;
    } cases[] = {
        {"no activity", 15, 0, 0, 16},
        {"a pointer movement at tick 10", 15, 10, 0, 25},
        {"a limit of 1", 1, 0, 0, 2},
        {"no time-out", 0, 0, 0, 0},
        {"the idle pause on from the start", 15, 0, 1, 0},
        {"the idle pause on from tick 15", 15, 0, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool pause = false;
        WaiterSession session(pause);
        session.idleLimit = c.limit;
        EXPECT_EQ(returnTick(session, 200, c.activityAt, &pause, c.pauseFrom), c.returnsAt);
        // Paused, each tick starts again from 0.
        if (c.pauseFrom) {
            EXPECT_LE(session.idleCounter, 1);
        }
    }
    // After a return the count starts again from 0.
    bool pause = false;
    WaiterSession session(pause);
    ASSERT_EQ(returnTick(session, 16), 16);
    EXPECT_EQ(session.idleCounter, 0);
    EXPECT_EQ(returnTick(session, 16), 16);
}

TEST(WaiterSessionTest, TypedTextRestartsTheCountAndIdentifiesOnlyWhileTheListIsShownAndAccepting)
{
    struct
    {
        const char* typed;
        bool accepting;
        bool listShown;
        // Nullopt means that nobody is identified. An empty string is still an identification, as
        // "+01" gives once its mark is taken off.
        std::optional<QString> identification;
        // typedText() works on the caller's own string: an accepted text loses its marks there
        // too, while a refused one stays as typed.
        const char* callerAfter;
        bool resets;
    } cases[] = {
        {"+011234+01", true, true, QStringLiteral("1234"), "1234", true},
        {"a+01b", true, true, QStringLiteral("a+01b"), "a+01b", true},
        {"1234", true, true, QStringLiteral("1234"), "1234", true},
        {"+01", true, true, QString(), "", true},
        {"   ", true, true, std::nullopt, "   ", false},
        {"", true, true, std::nullopt, "", false},
        {"+011234", false, true, std::nullopt, "+011234", true},
        {"+011234", true, false, std::nullopt, "+011234", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool pause = false;
        WaiterSession session(pause);
        session.acceptsTypedText = c.accepting;
        // Any start other than 0 would do: it tells blank text, which leaves the count alone, from
        // refused text, which still restarts it.
        session.idleCounter = 9;
        QString text = QString::fromUtf8(c.typed);
        EXPECT_EQ(session.typedText(text, c.listShown), c.identification);
        EXPECT_EQ(text, QString::fromUtf8(c.callerAfter));
        EXPECT_EQ(session.idleCounter, c.resets ? 0 : 9);
    }
}

} // namespace
