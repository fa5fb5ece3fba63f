/*
 * Checks how passwords are hashed and verified, how stored hashes are sorted into current, weak or
 * malformed, and which work the counter records, all without a database. Hashes come from
 * hashPassword at either cost, or straight from libsodium where a test needs another strength or
 * algorithm.
 */
#include "framework/gatekeep/Passwords.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <functional>

using gatekeep::HashCost;
using gatekeep::hashPassword;
using gatekeep::verifyPassword;

TEST(Passwords, HashesAreSaltedArgon2idAndVerifyOnlyTheirPassword)
{
    const QString password = QStringLiteral("Contraseña 1");
    // The m= field of the encoded hash is the memory in KiB: 65536 is 64 MiB, 8 is only 8 KiB.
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
        // Near misses: another case, a trailing blank and a null password. Unlike log-in names,
        // passwords are neither trimmed nor folded.
        for (const QString& wrong : {QStringLiteral("contraseña 1"), QStringLiteral("Contraseña 1 "), QString()})
            EXPECT_FALSE(verifyPassword(first, wrong)) << wrong.toStdString();
    }
}

TEST(Passwords, NothingVerifiesAgainstAMissingOrBrokenHash)
{
    // Cuts into the encoded hash at the end and leaves the algorithm and parameters readable. The
    // password tried is the right one, so only the damage can cause the refusal.
    const QString cut = hashPassword(QStringLiteral("x"), HashCost::Minimum).chopped(4);
    for (const QString& hash : {QString(), QStringLiteral("x"), cut})
        EXPECT_FALSE(verifyPassword(hash, QStringLiteral("x"))) << hash.toStdString();
}

TEST(Passwords, AStoredHashIsCurrentWeakOrMalformed)
{
    using gatekeep::HashState;
    const QString interactive = hashPassword(QStringLiteral("x"));
    const QString minimum = hashPassword(QStringLiteral("x"), HashCost::Minimum);
    char stronger[crypto_pwhash_STRBYTES];
    // One pass more than interactive: a stronger hash has to count as current, so the costs are a
    // lower limit and not an exact match.
    ASSERT_EQ(crypto_pwhash_str_alg(stronger, "x", 1, crypto_pwhash_OPSLIMIT_INTERACTIVE + 1,
                                    crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13),
              0);
    char argon2i[crypto_pwhash_STRBYTES];
    // Argon2i demands more passes at the least than Argon2id, hence its own minimum constant.
    ASSERT_EQ(crypto_pwhash_str_alg(argon2i, "x", 1, crypto_pwhash_argon2i_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN,
                                    crypto_pwhash_ALG_ARGON2I13),
              0);
    // Only the parameter text is edited: the hash now claims interactive memory but keeps the
    // minimum number of passes. One parameter below the limit is enough to make it weak.
    QString fewerPasses = minimum;
    fewerPasses.replace(QStringLiteral("m=8,"), QStringLiteral("m=65536,"));
    const struct { const char* name; QString hash; HashState state; } cases[] = {
        {"interactive", interactive, HashState::Current},
        {"stronger than interactive", QString::fromLatin1(stronger), HashState::Current},
        {"minimum cost", minimum, HashState::Weak},
        {"interactive memory, too few passes", fewerPasses, HashState::Weak},
        {"another algorithm", QString::fromLatin1(argon2i), HashState::Weak},
        {"empty", QString(), HashState::Malformed},
        {"not a hash", QStringLiteral("clave"), HashState::Malformed},
        {"cut", interactive.left(30), HashState::Malformed},
        {"parameters not numbers", QStringLiteral("$argon2id$v=19$m=x,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g"),
         HashState::Malformed},
        {"not Latin-1", interactive + QStringLiteral("ñ€"), HashState::Malformed},
        {"too long", interactive + QString(200, QLatin1Char('A')), HashState::Malformed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gatekeep::hashState(c.hash), c.state) << c.name << ": " << c.hash.toStdString();
}

TEST(Passwords, OnlyFullCostWorkIsCounted)
{
    // Both hashes are made before any counting starts, so their cost does not enter the rows that
    // check against them.
    const QString interactive = hashPassword(QStringLiteral("x"));
    const QString minimum = hashPassword(QStringLiteral("x"), HashCost::Minimum);
    // Checking a malformed hash adds nothing here, although a log-in against one counts as one
    // full check; that evening out happens outside verifyPassword.
    const struct { const char* name; std::function<void()> run; quint64 work; } cases[] = {
        {"check against an interactive hash", [&] { verifyPassword(interactive, QStringLiteral("y")); }, 1},
        {"check against a minimum-cost hash", [&] { verifyPassword(minimum, QStringLiteral("x")); }, 0},
        {"check against a malformed hash", [] { verifyPassword(QStringLiteral("x"), QStringLiteral("x")); }, 0},
        {"interactive hash made", [] { hashPassword(QStringLiteral("x")); }, 1},
        {"minimum-cost hash made", [] { hashPassword(QStringLiteral("x"), HashCost::Minimum); }, 0},
    };
    for (const auto& c : cases) {
        // Only the difference counts, since earlier tests in the same process have already raised
        // the total.
        const quint64 before = gatekeep::passwordWorkDone();
        c.run();
        EXPECT_EQ(gatekeep::passwordWorkDone() - before, c.work) << c.name;
    }
}
