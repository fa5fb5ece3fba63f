/*
 * Checks the two halves of running a typed command: CommandRegistry finds the script function that
 * belongs to a command text, and CommandWatch decides from periodic ticks when a text being typed
 * has settled and may run.
 */
#include "pos/shared/shell/CommandRegistry.h"
#include "pos/shared/shell/CommandWatch.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandRegistryTest, TheFirstRegistrationWinsWhateverTheCaseAndBlanks)
{
    pos::CommandRegistry registry;
    EXPECT_EQ(registry.FindProgramByCommand(QStringLiteral("CMD")), QString());
    registry.AddSysCommand(QStringLiteral("SALIR"), QStringLiteral("Salir"), QStringLiteral("Termina"), true, 255);
    registry.AddUserCommand(QStringLiteral("cmd"), QStringLiteral("Uno"), QStringLiteral("Primero"),
                            QStringLiteral("primera"), false, 0);
    // The same command in other letters is still stored and counted, hence 3 below, but a lookup
    // stops at the earlier one.
    registry.AddUserCommand(QStringLiteral("CMD"), QStringLiteral("Dos"), QStringLiteral("Segundo"),
                            QStringLiteral("segunda"), false, 0);
    EXPECT_EQ(registry.Count(), 3);
    // Blanks around the text are ignored, while a blank inside it makes it a different command.
    EXPECT_EQ(registry.FindProgramByCommand(QStringLiteral(" CMD ")), QStringLiteral("primera"));
    EXPECT_EQ(registry.FindProgramByCommand(QStringLiteral("Cmd")), QStringLiteral("primera"));
    EXPECT_EQ(registry.FindProgramByCommand(QStringLiteral("C MD")), QString());
    // A system command has no script function.
    EXPECT_EQ(registry.FindProgramByCommand(QStringLiteral("salir")), QString());

    const pos::cPOSCommand* system = registry.commands().at(0);
    EXPECT_TRUE(system->Sistema);
    EXPECT_TRUE(system->Negrita);
    EXPECT_EQ(system->Color, 255);
    EXPECT_EQ(system->Accion, QStringLiteral("Salir"));
    EXPECT_EQ(system->Descripcion, QStringLiteral("Termina"));
    EXPECT_FALSE(registry.commands().at(1)->Sistema);
}

TEST(CommandRegistryTest, AColourThatIsNoWholeNumberIsRoundedOrDropped)
{
    // 12.6 rounds to 13. 1e12 does not fit a 32-bit colour and NaN is no number, so both become 0;
    // converting such a double directly to an integer is undefined in C++.
    pos::CommandRegistry registry;
    registry.AddSysCommand(QStringLiteral("a"), {}, {}, false, 12.6);
    registry.AddSysCommand(QStringLiteral("b"), {}, {}, false, 1e12);
    registry.AddSysCommand(QStringLiteral("c"), {}, {}, false, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(registry.commands().at(0)->Color, 13);
    EXPECT_EQ(registry.commands().at(1)->Color, 0);
    EXPECT_EQ(registry.commands().at(2)->Color, 0);
}

TEST(CommandWatchTest, ATextRunsOnceItStayedTheSameOverTwoTicks)
{
    pos::CommandWatch watch;
    EXPECT_FALSE(watch.tick(QStringLiteral("12")));
    // A changed text starts the wait again, so a command is not run while it is still being typed.
    EXPECT_FALSE(watch.tick(QStringLiteral("123")));
    EXPECT_TRUE(watch.tick(QStringLiteral("123")));
    // The caller emptied the line: nothing more runs.
    EXPECT_FALSE(watch.tick(QString()));
    // The empty tick made the watch forget the text, so the same command needs two equal ticks
    // once more.
    EXPECT_FALSE(watch.tick(QStringLiteral("123")));
    EXPECT_TRUE(watch.tick(QStringLiteral("123")));
}

TEST(CommandWatchTest, BlanksNeverRunAndLetterCaseCounts)
{
    pos::CommandWatch watch;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(watch.tick(QStringLiteral("   ")));
    EXPECT_FALSE(watch.tick(QStringLiteral("abc")));
    // "abc" and "ABC" count as different texts here, although the registry treats them as one
    // command.
    EXPECT_FALSE(watch.tick(QStringLiteral("ABC")));
    EXPECT_TRUE(watch.tick(QStringLiteral("ABC")));
}

} // namespace
