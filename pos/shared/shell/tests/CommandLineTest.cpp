/*
 * Checks how the program's arguments are joined into one text and how that text is split at
 * slashes into connection, user and password, including what a second parse keeps from the first.
 */
#include "pos/shared/shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, PartsGiveConnectionUserPasswordAndAutomaticLogIn)
{
    // One leading slash is dropped, so "//x" leaves an empty connection and the user x. Connection
    // and user lose their outer blanks, the password keeps them, and parts after the third are
    // ignored. A second part, even an empty one as in "Ejemplo/", switches the automatic log-in
    // on.
    const struct {
        const char* text;
        const char* connection;
        const char* user;
        const char* password;
        bool autoLogIn;
    } cases[] = {
        {"/a/b/c", "a", "b", "c", true},
        {"a/b/c", "a", "b", "c", true},
        {"", "", "", "", false},
        {"/", "", "", "", false},
        {"a", "a", "", "", false},
        {"a/b", "a", "b", "", true},
        {" a / b / c", "a", "b", " c", true},
        {"a/b/c/d/e", "a", "b", "c", true},
        {"Ejemplo/", "Ejemplo", "", "", true},
        {"//x", "", "x", "", true},
        {"a/b/c d", "a", "b", "c d", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pos::CommandLineValues values;
        pos::parseCommandLine(QString::fromUtf8(c.text), values);
        EXPECT_EQ(values.connection, QString::fromUtf8(c.connection));
        EXPECT_EQ(values.user, QString::fromUtf8(c.user));
        EXPECT_EQ(values.password, QString::fromUtf8(c.password));
        EXPECT_EQ(values.autoLogIn, c.autoLogIn);
    }
}

TEST(CommandLineTest, AMissingPartKeepsWhatWasThereAndTheSwitchIsWorkedOutAgain)
{
    pos::CommandLineValues values;
    pos::parseCommandLine(QStringLiteral("a/b/c"), values);
    // One part replaces the connection alone, but the switch goes off because this text has no
    // user part.
    pos::parseCommandLine(QStringLiteral("x"), values);
    EXPECT_EQ(values.connection, QStringLiteral("x"));
    EXPECT_EQ(values.user, QStringLiteral("b"));
    EXPECT_EQ(values.password, QStringLiteral("c"));
    EXPECT_FALSE(values.autoLogIn);
}

TEST(CommandLineTest, ArgumentsAreJoinedByOneBlank)
{
    EXPECT_EQ(pos::joinArguments({QStringLiteral("/caja"), QStringLiteral("ana/mi"), QStringLiteral("clave")}),
              QStringLiteral("/caja ana/mi clave"));
    EXPECT_EQ(pos::joinArguments({}), QString());
}

} // namespace
