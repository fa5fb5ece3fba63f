/*
 * Runs the sample installer and checks that its three waiters can be found by their number pad
 * texts, while the database holds those texts and the passwords only as transforms.
 * SampleInstallation installs and opens the database in its constructor, and the test compares the
 * stored columns with what the installation's own key gives. A second installation then shows that
 * equal inputs are stored differently under another key.
 */
#include "pos/floorpad/waiters/WaiterLookup.h"

#include "setup/demoseed/tests/RunInstaller.h"
#include "setup/shared/SampleDatabase.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/WaiterPassword.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

namespace {

// The restaurant sample as the sample installer leaves it on a workstation
// of its own.
struct SampleInstallation
{
    testing_support::TemporaryFolders folders;
    SampleInstallation()
    {
        // The minimum cost keeps the installer's hashing short. The setting lives outside this
        // object, so the constructor puts Interactive back before it ends.
        gatekeep::setNormalHashCost(gatekeep::HashCost::Minimum);
        demoseed_test::installSample();
        // A fatal assertion inside installSample returns from that function alone, so the result
        // is kept for the test to assert.
        made = !::testing::Test::HasFatalFailure();
        db::ConnectionInfo info;
        info.engine = db::Engine::SQLite;
        info.file = demoseed_test::restaurantDatabase();
        EXPECT_TRUE(made && cnn.Open(info));
        gatekeep::setNormalHashCost(gatekeep::HashCost::Interactive);
    }

    QString value(const char* column, qint64 waiter)
    {
        // A column name cannot be bound as a parameter, so it is put into the text. Null comes
        // back as an empty string.
        return cnn.scalar(QStringLiteral("SELECT %1 FROM tlvnPWDAgente WHERE FKAgente = ?").arg(QLatin1String(column)),
                          {waiter})
            .value_or(QVariant())
            .toString();
    }

    bool made = false;
    db::Connection cnn;
};

TEST(SampleWaiters, EachSampleWaiterIdentifiesWithThePasswordOrHisTextKeptOnlyTransformed)
{
    SampleInstallation sample;
    ASSERT_TRUE(sample.made);
    const std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(sample.cnn);
    ASSERT_TRUE(key.has_value()) << "the sample has its installation's key";
    const std::optional<QVariant> waiters = sample.cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM Agente"));
    ASSERT_TRUE(waiters && waiters->toInt() == 3);
    for (qint64 waiter : {1, 2, 3}) {
        SCOPED_TRACE(waiter);
        const QString text = setup::SampleDatabase::waiterText(waiter);
        // Waiter 2, for example, identifies himself with "1002".
        EXPECT_EQ(text, QStringLiteral("100%1").arg(waiter));
        EXPECT_EQ(sample.value("PWD", waiter), key->transform(QStringLiteral("admin")));
        EXPECT_EQ(sample.value("Cadena", waiter), key->transform(text));
        EXPECT_NE(sample.value("Cadena", waiter), text);
        const floorpad::NumberPadOutcome found = floorpad::findByNumberPad(sample.cnn, *key, text);
        EXPECT_EQ(found.kind, floorpad::NumberPadOutcome::Found);
        EXPECT_EQ(found.waiter, waiter);
    }

    // Another installation of the sample keeps the same password otherwise.
    SampleInstallation other;
    ASSERT_TRUE(other.made);
    EXPECT_NE(other.value("PWD", 1), sample.value("PWD", 1));
    EXPECT_NE(other.value("Cadena", 1), sample.value("Cadena", 1));
}

} // namespace
