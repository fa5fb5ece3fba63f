/*
 * Checks the identifier a program uses as holder of sale locks, from the text itself to the
 * instance number inside it. The first tests give workstationIdFrom fixed parts and look at
 * length, case and difference. Then eBasic is asked for the identifier of the running program,
 * with the suite's folders moved to a temporary place. The InstanceSlot tests work with real lock
 * files, where a number is taken by constructing an object and given back by destroying it.
 */
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/WorkstationId.h"
#include "framework/vqruntime/eBasic.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>

using vqruntime::InstanceSlot;
using vqruntime::workstationIdFrom;

namespace {

TEST(WorkstationIdTest, ShortPartsAreKeptReadableInLowerCase)
{
    // 23 characters, below the limit of 32, so the text is kept whole and no hash is added.
    EXPECT_EQ(workstationIdFrom(QStringLiteral("CAJA1"), QStringLiteral("Maria"), QStringLiteral("Tillfront"),
                                QStringLiteral("0")),
              QStringLiteral("caja1-maria-tillfront-0"));
}

TEST(WorkstationIdTest, LongPartsFitIn32AndStayApart)
{
    // The host alone is 45 characters, so every identifier is cut to 32 - 8 - 1 = 23 characters
    // plus "-" and 8 hash digits. Those 23 are the same in all four, "restaurante-centro-hist", so
    // only the hash of the whole text can tell them apart.
    const QString longHost = QStringLiteral("Restaurante-Centro-Historico-Terminal-De-Caja");
    const QString ids[] = {
        workstationIdFrom(longHost + QStringLiteral("-01"), QStringLiteral("caja"), QStringLiteral("tillfront"),
                          QStringLiteral("0")),
        workstationIdFrom(longHost + QStringLiteral("-02"), QStringLiteral("caja"), QStringLiteral("tillfront"),
                          QStringLiteral("0")),
        workstationIdFrom(longHost + QStringLiteral("-01"), QStringLiteral("caja"), QStringLiteral("tillfront"),
                          QStringLiteral("1")),
        workstationIdFrom(longHost + QStringLiteral("-01"), QStringLiteral("caja"), QStringLiteral("floorpad"),
                          QStringLiteral("0")),
    };
    for (const QString& id : ids) {
        EXPECT_EQ(id.size(), vqruntime::kWorkstationIdLength) << id.toStdString();
        EXPECT_EQ(id, id.toLower());
        EXPECT_TRUE(id.startsWith(QStringLiteral("restaurante-centro-hist"))) << id.toStdString();
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(ids[i], ids[j]);
}

TEST(WorkstationIdTest, OneProgramHasOneIdentifier)
{
    // The instance number's lock file goes to the data folder: keep it out
    // of the user's own.
    const testing_support::TemporaryFolders dir;
    ASSERT_TRUE(dir.isValid());
    const vqruntime::eBasic first;
    const vqruntime::eBasic second;
    const QString id = first.WorkstationID();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_LE(id.size(), vqruntime::kWorkstationIdLength);
    EXPECT_EQ(id, id.toLower());
    EXPECT_EQ(id, id.trimmed());
    EXPECT_EQ(first.WorkstationID(), id);
    // A second object must not take a second instance number: the identifier belongs to the
    // process and its program name, not to the object.
    EXPECT_EQ(second.WorkstationID(), id);
}

TEST(InstanceSlotTest, RunningCopiesTakeDifferentNumbers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Held by pointer so that the test can end this copy while the second one keeps running.
    auto first = std::make_unique<InstanceSlot>(dir.path(), QStringLiteral("tillfront"));
    const InstanceSlot second(dir.path(), QStringLiteral("tillfront"));
    const InstanceSlot otherProgram(dir.path(), QStringLiteral("floorpad"));
    EXPECT_EQ(first->number(), 0);
    EXPECT_EQ(second.number(), 1);
    // Lock files carry the program's name, so another program in the same folder counts from 0 on
    // its own.
    EXPECT_EQ(otherProgram.number(), 0);

    // The first copy ends: the next start takes its number again.
    first.reset();
    const InstanceSlot restarted(dir.path(), QStringLiteral("tillfront"));
    EXPECT_EQ(restarted.number(), 0);
}

TEST(InstanceSlotTest, ALockLeftByAProgramThatDiedIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // What a crashed copy leaves behind: its process id (one that cannot
        // be running), its name and this host.
        QFile lock(dir.filePath(QStringLiteral("tillfront-0.lock")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The host has to be this one: QLockFile can tell that a process is gone only on its own
        // machine. Age plays no part, since InstanceSlot switches the stale time off.
        lock.write("2147483647\ntillfront\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    const InstanceSlot restarted(dir.path(), QStringLiteral("tillfront"));
    EXPECT_EQ(restarted.number(), 0);
}

TEST(InstanceSlotTest, AFolderThatCannotBeMadeGivesNoNumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("archivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder would have to lie inside a plain file, so mkpath fails and the constructor
    // returns before trying any lock, which leaves the number at -1.
    const InstanceSlot slot(dir.filePath(QStringLiteral("archivo/instancias")), QStringLiteral("tillfront"));
    EXPECT_EQ(slot.number(), -1);
}

} // namespace
