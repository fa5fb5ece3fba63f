#include "framework/gatekeep/Passwords.h"

#include <gtest/gtest.h>

using gatekeep::HashCost;
using gatekeep::hashPassword;
using gatekeep::verifyPassword;

TEST(Passwords, HashesAreSaltedArgon2idAndVerifyOnlyTheirPassword)
{
    const QString password = QStringLiteral("Contraseña 1");
    const struct { HashCost cost; const char* memory; } cases[] = {
        {HashCost::Interactive, "m=65536,"},
        {HashCost::Minimum, "m=8,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memory);
        const QString first = hashPassword(password, c.cost);
        const QString second = hashPassword(password, c.cost);
        EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$"))) << first.toStdString();
        EXPECT_TRUE(first.contains(QLatin1String(c.memory))) << first.toStdString();
        EXPECT_FALSE(first.contains(password));
        EXPECT_NE(first, second) << "each hash has its own salt";
        EXPECT_TRUE(verifyPassword(first, password));
        EXPECT_TRUE(verifyPassword(second, password));
        for (const QString& wrong : {QStringLiteral("contraseña 1"), QStringLiteral("Contraseña 1 "), QString()})
            EXPECT_FALSE(verifyPassword(first, wrong)) << wrong.toStdString();
    }
}

TEST(Passwords, NothingVerifiesAgainstAMissingOrBrokenHash)
{
    const QString cut = hashPassword(QStringLiteral("x"), HashCost::Minimum).chopped(4);
    for (const QString& hash : {QString(), QStringLiteral("x"), cut})
        EXPECT_FALSE(verifyPassword(hash, QStringLiteral("x"))) << hash.toStdString();
}
