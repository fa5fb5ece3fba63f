/*
 * Tests the encoding of passwords against a real key file in a temporary folder. Texts are encoded
 * by one encoder and read by it, by a second one on the same folder or by one with another key,
 * which shows that the key file alone decides who can read them. The other tests cover how the key
 * file comes into being and which texts and separators are refused.
 */
#include "framework/connreg/PasswordEncoder.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/connreg/InstallationKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using connreg::PasswordEncoder;

class PasswordEncoderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dataFolder.isValid()); }

    QString folder() const { return connreg::registryFolder(dataFolder.path()); }
    QString keyPath() const { return connreg::InstallationKey::keyFilePath(folder()); }

    QTemporaryDir dataFolder;
};

TEST_F(PasswordEncoderTest, EncodedPasswordsDecodeWithTheInstallationKeyOnly)
{
    PasswordEncoder encoder(folder());
    QSet<QString> encodings;
    // The empty password must give a proper encoded text too, since "" is the sign of failure.
    // "a-b-c" holds the separator itself, which must not confuse decoding.
    for (const QString& password : {QStringLiteral("Qm7Rt2Lx9Wv4="), QString(), QStringLiteral("contraseña ñ €"),
                                    QStringLiteral("a-b-c")}) {
        SCOPED_TRACE(password.toStdString());
        const QString encoded = encoder.EncodePassword(password, QStringLiteral("-"), 1);
        ASSERT_TRUE(encoded.startsWith(QStringLiteral("1-"))) << encoded.toStdString();
        EXPECT_TRUE(encoder.LastError().isEmpty()) << encoder.LastError().toStdString();
        EXPECT_TRUE(password.isEmpty() || !encoded.contains(password));
        encodings.insert(encoded);
        // Another program of the installation reads it back.
        EXPECT_EQ(PasswordEncoder(folder()).DecodePassword(encoded), password);
    }
    EXPECT_EQ(encodings.size(), 4);

    // The same password twice gives two texts, both readable.
    const QString first = encoder.EncodePassword(QStringLiteral("igual"));
    const QString second = encoder.EncodePassword(QStringLiteral("igual"));
    EXPECT_NE(first, second);
    EXPECT_EQ(encoder.DecodePassword(second), QStringLiteral("igual"));

    // Another installation cannot read it.
    QTemporaryDir otherData;
    PasswordEncoder other(connreg::registryFolder(otherData.path()));
    // Encoding something first gives the other folder a key of its own. Without it the decoding
    // below would fail for lack of a key and prove nothing about a wrong one.
    ASSERT_FALSE(other.EncodePassword(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(other.DecodePassword(first), std::nullopt);
    EXPECT_FALSE(other.LastError().isEmpty());
}

TEST_F(PasswordEncoderTest, TheKeyIsCreatedWithItsFolderForItsOwnerOnly)
{
    EXPECT_FALSE(QFileInfo::exists(folder()));
    PasswordEncoder encoder(folder());
    // The text is tried before any key exists: decoding must fail and leave the folder as it was.
    EXPECT_EQ(encoder.DecodePassword(QStringLiteral("1-AAAA")), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(keyPath())); // reading never makes a key

    ASSERT_FALSE(encoder.EncodePassword(QStringLiteral("x")).isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // Lists hidden files as well, so a temporary file left over from writing the key would be
    // noticed.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vqOLEDBInfo.key")});
}

TEST_F(PasswordEncoderTest, TextsThatAreNotEncodedPasswordsAreRefused)
{
    PasswordEncoder encoder(folder());
    const QString encoded = encoder.EncodePassword(QStringLiteral("Qm7Rt2Lx9Wv4="));
    QString flipped = encoded;
    // Index 10 is past "1-", so it falls on the ninth base64 character, inside the 24-byte nonce
    // that comes first. Choosing between A and B makes sure the character really changes while the
    // text stays valid base64; only the authentication can refuse it.
    flipped[10] = flipped[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

    struct Case { const char* name; QString text; QString separator; };
    const std::vector<Case> cases = {
        {"one character changed", flipped, QStringLiteral("-")},
        {"cut short", encoded.left(encoded.size() - 4), QStringLiteral("-")},
        {"clear text", QStringLiteral("Qm7Rt2Lx9Wv4="), QStringLiteral("-")},
        {"no version", encoded.mid(1), QStringLiteral("-")},
        {"another version", QStringLiteral("2") + encoded.mid(1), QStringLiteral("-")},
        {"another separator", encoded, QStringLiteral("|")},
        {"empty", QString(), QStringLiteral("-")},
        {"not base64", QStringLiteral("1-***"), QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DecodePassword clears the last error on entry, so the text checked next comes from this
        // very call.
        EXPECT_EQ(encoder.DecodePassword(c.text, c.separator), std::nullopt);
        EXPECT_FALSE(encoder.LastError().isEmpty());
    }

    // The separator is the caller's choice, but must be told from the version.
    const QString piped = encoder.EncodePassword(QStringLiteral("x"), QStringLiteral("|"), 1);
    EXPECT_TRUE(piped.startsWith(QStringLiteral("1|")));
    EXPECT_EQ(encoder.DecodePassword(piped, QStringLiteral("|")), QStringLiteral("x"));
    // With "7" the text would begin "17", and where the version ends could not be told; an empty
    // separator has the same trouble. The last pair has a good separator but an unknown version.
    for (const auto& [separator, version] : {std::pair{QString(), 1}, std::pair{QStringLiteral("7"), 1},
                                             std::pair{QStringLiteral("-"), 2}}) {
        EXPECT_EQ(encoder.EncodePassword(QStringLiteral("x"), separator, version), QString());
        EXPECT_FALSE(encoder.LastError().isEmpty());
    }
}

} // namespace
