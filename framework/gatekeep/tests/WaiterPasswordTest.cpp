/*
 * Checks the key that each installation keeps in GlobalVar and the values that waiters' texts
 * become under it. WaiterKey reads or makes the key, cWaiterPwd applies it to a text in mode 3,
 * and sameWaiterValue compares two results. The database tests look at where the key comes from
 * and when installWaiterKey may write one; the last two tests need no database. Stored values
 * depend on the key, so replacing it would leave them without a match.
 */
#include "framework/gatekeep/WaiterPassword.h"

#include "framework/db/Connection.h"
#include "framework/settings/GlobalVar.h"
#include "framework/testing/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using gatekeep::WaiterKey;

namespace {

class WaiterPasswordDbTest : public testing_support::DatabaseTest
{
protected:
    QString storedKey() { return scalar(QStringLiteral("SELECT VarValue FROM GlobalVar WHERE VarName = ?"),
                                        {WaiterKey::varName()}).toString(); }

    // Reads the key afresh from the connection it is given, so two connections agree only if the
    // key comes from the database.
    QString transformed(db::Connection& connection, const QString& text)
    {
        const std::optional<WaiterKey> key = WaiterKey::read(connection);
        EXPECT_TRUE(key.has_value());
        // ASSERT cannot be used in a function that returns a value, so this test stops an empty
        // optional from being dereferenced below.
        if (!key)
            return {};
        gatekeep::cWaiterPwd pwd(*key);
        // Without mode 3 the result would be empty, as OnlyModeThreeTransforms shows.
        pwd.setMode(3);
        pwd.setText(text);
        return pwd.Result();
    }
};

TEST_F(WaiterPasswordDbTest, TheStoredValueHidesTheTextAndDependsOnTheInstallation)
{
    const QString here = transformed(cnn(), QStringLiteral("1234"));
    EXPECT_NE(here, QStringLiteral("1234"));
    EXPECT_FALSE(here.contains(QStringLiteral("1234")));
    // The value is "w1$" and 64 lower-case hexadecimal digits, 67 characters whatever the length
    // of the text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^w1\\$[0-9a-f]{64}$")).match(here).hasMatch()) << here.toStdString();

    // Another connection of the same installation computes the same value.
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other);
    EXPECT_EQ(transformed(*other, QStringLiteral("1234")), here);

    // Another installation gets its own random key, and so its own values.
    const std::optional<WaiterKey> second = WaiterKey::fromText(WaiterKey::newKeyText());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->transform(QStringLiteral("1234")), here);
    EXPECT_NE(WaiterKey::newKeyText(), WaiterKey::newKeyText());

    // Texts that differ by a letter's case or a blank are other texts.
    for (const QString& text : {QStringLiteral("1234 "), QStringLiteral("12345"), QStringLiteral("abc")}) {
        // "1234 " must differ from "1234": the text is not trimmed, unlike user names and right
        // codes.
        EXPECT_NE(transformed(cnn(), text), here) << text.toStdString();
    }
    EXPECT_NE(transformed(cnn(), QStringLiteral("abc")), transformed(cnn(), QStringLiteral("ABC")));
}

TEST_F(WaiterPasswordDbTest, InstallingKeepsAnExistingKeyAndMakesOneWhenNone)
{
    const QString before = storedKey();
    ASSERT_TRUE(WaiterKey::fromText(before).has_value()) << "the fixture gives every database a key";
    QString error;
    EXPECT_TRUE(gatekeep::installWaiterKey(cnn(), &error)) << error.toStdString();
    EXPECT_EQ(storedKey(), before) << "an installed key is never replaced: the stored values depend on it";

    // Removes the whole row, the state in which reading reports a missing key and installing has
    // to make one.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM GlobalVar WHERE VarName = ?"), {WaiterKey::varName()}));
    EXPECT_FALSE(WaiterKey::read(cnn(), &error).has_value());
    EXPECT_EQ(error, QStringLiteral("No existe la clave de identificación de meseros de la instalación."));
    EXPECT_TRUE(gatekeep::installWaiterKey(cnn(), &error)) << error.toStdString();
    const QString made = storedKey();
    EXPECT_TRUE(WaiterKey::fromText(made).has_value());
    EXPECT_NE(made, before);
    // The new key fills a single row; a second one under the same name would make it unclear which
    // key counts.
    EXPECT_EQ(count(QStringLiteral("GlobalVar"), QStringLiteral("VarName = ?"), {WaiterKey::varName()}), 1);
}

TEST_F(WaiterPasswordDbTest, AMalformedKeyIsRefusedAndNeverReplaced)
{
    const struct { const char* text; } cases[] = {{""}, {"abc"}, {"1:00"}, {"2:"}, {"1:zz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Also overwrites the valid key that the first, empty case causes to be installed, so each
        // case starts from its own text.
        ASSERT_TRUE(settings::writeGlobalVar(cnn(), WaiterKey::varName(), QString::fromUtf8(c.text)));
        EXPECT_FALSE(WaiterKey::read(cnn()).has_value());
        QString error;
        const bool installed = gatekeep::installWaiterKey(cnn(), &error);
        // An empty value counts as no key at all; any other is kept for a
        // person to look at.
        if (QByteArray(c.text).isEmpty())
            EXPECT_TRUE(installed) << error.toStdString();
        else {
            EXPECT_FALSE(installed);
            EXPECT_EQ(error, QStringLiteral("La clave de identificación de meseros de la instalación no es válida."));
            EXPECT_EQ(storedKey(), QString::fromUtf8(c.text));
        }
    }
}

TEST(WaiterPassword, ValuesCompareWholeAndAnEmptyOneNeverMatches)
{
    // The comparison is exact: a different case or one more character at the end is enough to
    // fail. Two empty texts do not match either, so a waiter without a stored value cannot be
    // identified by typing nothing.
    const struct { const char* a; const char* b; bool same; } cases[] = {
        {"w1$ab", "w1$ab", true}, {"w1$ab", "w1$aB", false}, {"w1$ab", "w1$abc", false},
        {"", "", false},          {"w1$ab", "", false},      {"", "w1$ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gatekeep::sameWaiterValue(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " / " << c.b;
}

TEST(WaiterPassword, OnlyModeThreeTransforms)
{
    const std::optional<WaiterKey> key = WaiterKey::fromText(WaiterKey::newKeyText());
    ASSERT_TRUE(key.has_value());
    // The modes on both sides of 3 are tried, each on a new object so that no result carries over.
    for (int mode : {0, 1, 2, 4}) {
        gatekeep::cWaiterPwd pwd(*key);
        pwd.setMode(mode);
        pwd.setText(QStringLiteral("1234"));
        EXPECT_EQ(pwd.Result(), QString()) << mode;
    }
    gatekeep::cWaiterPwd pwd(*key);
    pwd.setMode(3);
    pwd.setText(QStringLiteral("1234"));
    // The class adds nothing of its own in mode 3: its result is exactly what the key's transform
    // gives.
    EXPECT_EQ(pwd.Result(), key->transform(QStringLiteral("1234")));
}

} // namespace
