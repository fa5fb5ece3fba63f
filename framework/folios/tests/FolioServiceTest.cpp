/*
 * Tests the numbering of documents against a real test database, where each case starts from the
 * same four series with their counters at 0. The cases take or choose numbers inside transactions,
 * then read the counter in BlockDocumentos and the rows of FoliosDocumentos directly, since the
 * two have to agree after a commit, a rollback or a refusal. Transactions are scope guards:
 * leaving the block without commit undoes the work. The last case repeats the take from many
 * terminals at once and checks that the committed numbers form an unbroken run.
 */
#include "framework/folios/FolioService.h"

#include "framework/core/Currency.h"
#include "framework/db/ConflictRetry.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <mutex>

using folios::Folio;
using folios::FolioService;

namespace {

// Series of the tests, by key:
//   1 "T"  tickets      active
//   2 "F"  invoices     active, fiscal
//   3 "X"  tickets      inactive
//   4 ""   credit notes active
class FolioDbTest : public testing_support::DatabaseTest
{
protected:
    // The base class has to run first, because the inserts need its open connection. FolioActual
    // is not given, so each counter begins at the column's default.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The keys are given: a node of a cluster would hand its own out in
        // steps of the cluster's size.
        const QList<QVariantList> rows = {
            {1, QStringLiteral("T"), 6, 1, 0},
            {2, QStringLiteral("F"), 4, 1, 1},
            {3, QStringLiteral("X"), 6, 0, 0},
            {4, QString(), 5, 1, 0},
        };
        for (const QVariantList& row : rows)
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO BlockDocumentos (Sys_PK, Serie, Documento, Activo, "
                                                     "fiscal) VALUES (?, ?, ?, ?, ?)"),
                                      row))
                << cnn().lastErrorText().toStdString();
    }

    // Takes one folio in a transaction of its own that commits or not.
    std::optional<Folio> takeIn(FolioService& service, int documento, const QString& serie, bool commit)
    {
        // Without commit the transaction is rolled back when the function returns. The folio
        // handed back then still carries its number, although its row is gone. EXPECT is used
        // because ASSERT cannot leave a function that returns a value.
        db::Transaction tx(cnn());
        EXPECT_TRUE(tx.ok());
        std::optional<Folio> f = service.take(documento, serie);
        if (f && commit) {
            EXPECT_TRUE(tx.commit());
        }
        return f;
    }

    // Reads the stored counter by SQL and not through the service, so the check is independent of
    // the code under test.
    qint64 counter(qint64 series)
    {
        return scalar(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = ?"), {series}).toLongLong();
    }
};

// The cases run in order on one database, so the numbers build on each other: T gives 1, 2 and 3
// across the list, while F and the series without code each start at 1.
TEST_F(FolioDbTest, EachTakeGivesTheNextNumberOfItsSeriesAndRecordsIt)
{
    FolioService service(cnn());
    const struct
    {
        int documento;
        const char* serie;
        qint64 series;
        qint64 number;
        const char* text;
    } cases[] = {
        {6, "T", 1, 1, "T-1"},
        {6, "t", 1, 2, "T-2"},   // the code is found without regard to case
        {4, " F ", 2, 1, "F-1"}, // nor to blanks around it
        {6, "T", 1, 3, "T-3"},
        {5, "", 4, 1, "1"},      // a series without code: the number alone
    };
    for (const auto& c : cases) {
        const std::optional<Folio> f = takeIn(service, c.documento, QString::fromUtf8(c.serie), true);
        ASSERT_TRUE(f) << c.serie << ": " << service.lastErrDescrip.toStdString();
        EXPECT_EQ(f->series, c.series) << c.serie;
        EXPECT_EQ(f->number, c.number) << c.serie;
        EXPECT_EQ(FolioService::text(*f), QLatin1String(c.text));
        // Looking the row up by the returned key shows that the key belongs to this folio and not
        // merely that some row was written.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Folio FROM FoliosDocumentos WHERE Sys_PK = ?"), {f->key}).toLongLong(),
                  c.number);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Block FROM FoliosDocumentos WHERE Sys_PK = ?"), {f->key}).toLongLong(),
                  c.series);
    }
    // Three of the five folios came from series 1, so its counter stands at 3 while the table
    // holds five rows.
    EXPECT_EQ(counter(1), 3);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 5);
}

TEST_F(FolioDbTest, AFolioTakenInARolledBackTransactionIsNotUsed)
{
    FolioService service(cnn());
    ASSERT_TRUE(takeIn(service, 6, QStringLiteral("T"), true));
    {
        db::Transaction tx(cnn());
        // The second take sees 2 inside its transaction. Once the block ends, both the counter's
        // step and the row are undone, and the next take gives 2 again.
        const std::optional<Folio> lost = service.take(6, QStringLiteral("T"));
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->number, 2);
        // The document fails: the guard rolls everything back.
    }
    EXPECT_EQ(counter(1), 1);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 1);
    const std::optional<Folio> next = takeIn(service, 6, QStringLiteral("T"), true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->number, 2);

    // A folio of a nested level that rolls back goes too, while the outer
    // document goes on.
    db::Transaction outer(cnn());
    {
        // The inner level ends without commit, so its number 3 returns to the series and the next
        // take of the outer level gets 3. The rows left at the end are 1, 2 and 3.
        db::Transaction inner(cnn());
        ASSERT_TRUE(service.take(6, QStringLiteral("T")));
    }
    const std::optional<Folio> kept = service.take(6, QStringLiteral("T"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->number, 3);
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 3);
}

// Each refusal has to leave the counters as well as the folio rows unchanged, and has to say why
// through lastErr and its text.
TEST_F(FolioDbTest, RefusalsWriteNothing)
{
    FolioService service(cnn());
    const struct
    {
        const char* why;
        int documento;
        const char* serie;
        bool inTransaction;
        int error;
    } cases[] = {
        {"unknown code", 6, "Z", true, folios::ErrNoSeries},
        {"inactive series", 6, "X", true, folios::ErrNoSeries},
        {"series of another kind", 4, "T", true, folios::ErrNoSeries},
        {"outside a transaction", 6, "T", false, folios::ErrNoTransaction},
    };
    for (const auto& c : cases) {
        // The transaction is optional so that one case can run without any; the others need one,
        // or they might be refused for the wrong reason.
        std::optional<db::Transaction> tx;
        if (c.inTransaction)
            tx.emplace(cnn());
        EXPECT_FALSE(service.take(c.documento, QString::fromUtf8(c.serie))) << c.why;
        EXPECT_EQ(service.lastErr, c.error) << c.why;
        EXPECT_FALSE(service.lastErrDescrip.isEmpty()) << c.why;
        // Committing after the refusal matters: a rollback would hide anything the refused take
        // had written.
        if (tx) {
            EXPECT_TRUE(tx->commit());
        }
    }
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 0);
    // The sum over all series is 0 only if no counter moved, since counters only count upwards
    // here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(FolioActual) FROM BlockDocumentos")).toLongLong(), 0);

    // A series switched off after its folio was prepared refuses the save.
    std::optional<Folio> prepared = service.prepare(6, QStringLiteral("T"));
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Sys_PK = 1")));
    // Opened so that the save gets past its transaction check and reaches the series row.
    db::Transaction tx(cnn());
    EXPECT_FALSE(service.save(*prepared));
    EXPECT_EQ(service.lastErr, folios::ErrNoSeries);
    EXPECT_FALSE(prepared->saved());
}

TEST_F(FolioDbTest, ASeriesReadTogetherWithOtherRowsIsCheckedAsIfReadAlone)
{
    // A caller reads the series in its own statement, beside a row of
    // another table (here the currency), by key or by code.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Divisa (Sys_PK, Codigo, TCambio) VALUES (7, 'USD', 18.5)")));
    FolioService service(cnn());
    const struct
    {
        const char* why;
        // Built for the alias s, which the query below gives to BlockDocumentos.
        FolioService::SeriesLookup lookup;
        int documento;
        qint64 series; // 0: refused
    } cases[] = {
        {"ticket by key", FolioService::lookup(QStringLiteral("s"), qint64(1)), 6, 1},
        {"ticket by code", FolioService::lookup(QStringLiteral("s"), 6, QStringLiteral(" t ")), 6, 1},
        {"credit notes without code", FolioService::lookup(QStringLiteral("s"), 5, QString()), 5, 4},
        {"any kind", FolioService::lookup(QStringLiteral("s"), qint64(2)), 0, 2},
        {"inactive", FolioService::lookup(QStringLiteral("s"), qint64(3)), 6, 0},
        {"another kind", FolioService::lookup(QStringLiteral("s"), qint64(2)), 6, 0},
    };
    // Passes build on each other: series 1 is used twice, so its second pass reads a counter of 1
    // and expects number 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The currency's key is bound first because its placeholder comes first in the text; the
        // lookup's values follow its condition at the end.
        std::optional<db::Recordset> row = cnn().OpenRecordset(
            QStringLiteral("SELECT d.TCambio, ") + c.lookup.columns
                + QStringLiteral(" FROM Divisa d, BlockDocumentos s WHERE d.Sys_PK = ? AND ") + c.lookup.condition,
            QVariantList{7} + c.lookup.values);
        ASSERT_TRUE(row && row->hasRow()) << cnn().lastErrorText().toStdString();
        EXPECT_EQ(row->field(0).asCurrency(), Currency::fromDouble(18.5));
        // Column 0 holds the exchange rate, so the series' columns start at 1.
        const folios::Series read = FolioService::seriesOf(*row, 1);
        // The same series read alone is the yardstick: every field of the two readings has to
        // match.
        const std::optional<folios::Series> alone = service.series(read.key);
        ASSERT_TRUE(alone);
        EXPECT_EQ(read.serie, alone->serie);
        EXPECT_EQ(read.documento, alone->documento);
        EXPECT_EQ(read.activo, alone->activo);
        EXPECT_EQ(read.fiscal, alone->fiscal);
        EXPECT_EQ(read.folioActual, alone->folioActual);
        std::optional<Folio> f = service.prepare(read, c.documento);
        if (c.series == 0) {
            EXPECT_FALSE(f);
            // The row itself was found in these cases; it is prepare that refuses it, for being
            // inactive or of another kind.
            EXPECT_EQ(service.lastErr, folios::ErrNoSeries);
            continue;
        }
        ASSERT_TRUE(f) << service.lastErrDescrip.toStdString();
        EXPECT_EQ(f->series, c.series);
        EXPECT_EQ(service.lastErr, 0);
        db::Transaction tx(cnn());
        ASSERT_TRUE(service.save(*f)) << service.lastErrDescrip.toStdString();
        // The counter as read just before is still current, because nothing else takes numbers in
        // this test.
        EXPECT_EQ(f->number, read.folioActual + 1);
        ASSERT_TRUE(tx.commit());
    }
    // Four of the six cases are accepted, and each records one folio.
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 4);
}

TEST_F(FolioDbTest, ALostLinkGivesAnErrorAndNoFolio)
{
    FolioService service(cnn());
    // Prepared while the link is up, so the failure below can only come from the save.
    std::optional<Folio> prepared = service.prepare(6, QStringLiteral("T"));
    ASSERT_TRUE(prepared);
    {
        db::Transaction tx(cnn());
        // The link is closed with the transaction still open. The save has to report an error and
        // leave the folio unsaved, whatever the connection's own error number is.
        cnn().Close();
        EXPECT_FALSE(service.save(*prepared));
        EXPECT_NE(service.lastErr, 0);
        EXPECT_FALSE(service.lastErrDescrip.isEmpty());
        EXPECT_FALSE(prepared->saved());
    }
    // The checks need a new link; they show that neither the row nor the counter's step survived.
    ASSERT_TRUE(cnn().Open());
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 0);
    EXPECT_EQ(counter(1), 0);
}

// Covers the three places a chosen number can fall: the counter's next one, a gap below it, and
// anything used or too high.
TEST_F(FolioDbTest, AChosenNumberIsRecordedOnceAndOnlyWhereTheSeriesAllowsIt)
{
    FolioService service(cnn());
    db::Transaction tx(cnn());
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(service.take(qint64(2))); // 1 … 9
    // Makes a gap below the counter, which stands at 9, so that number 5 is free to be chosen.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM FoliosDocumentos WHERE Block = 2 AND Folio = 5")));
    const std::optional<Folio> typed = service.create(2, 10); // the counter's next one
    ASSERT_TRUE(typed) << service.lastErrDescrip.toStdString();
    EXPECT_EQ(typed->number, 10);
    EXPECT_EQ(counter(2), 10);
    // The number fills the gap, and the counter must not fall back from 10 to 5, or later takes
    // would meet numbers already given.
    const std::optional<Folio> below = service.create(2, 5); // free, below the counter
    ASSERT_TRUE(below);
    EXPECT_EQ(counter(2), 10);
    // With the counter at 10, numbers 10 and 1 are used, 12 is one past the next number 11, and 0,
    // -3 and 2147483648 lie outside the valid range. 2147483647 is within the range, so it is
    // refused as beyond the counter.
    const struct
    {
        qint64 number;
        int error;
    } refused[] = {{10, folios::ErrUsed},       {1, folios::ErrUsed},      {0, folios::ErrBadNumber},
                   {-3, folios::ErrBadNumber},  {12, folios::ErrBeyond},   {2147483647, folios::ErrBeyond},
                   {2147483648, folios::ErrBadNumber}};
    for (const auto& r : refused) {
        EXPECT_FALSE(service.create(2, r.number)) << r.number;
        EXPECT_EQ(service.lastErr, r.error) << r.number;
    }
    // lastErrDescrip holds only the latest refusal, here the last entry of the list. The one for
    // 2147483647 has to be provoked again to read its text.
    EXPECT_EQ(service.lastErrDescrip.toStdString(), "El folio 2147483648 no es válido.");
    EXPECT_FALSE(service.create(2, 2147483647));
    EXPECT_EQ(service.lastErrDescrip.toStdString(),
              "El folio 2147483647 de la serie 'F' no está permitido: el siguiente folio de la serie es el 11.");
    // A refused number moves nothing: the series goes on with its next one.
    EXPECT_EQ(counter(2), 10);
    const std::optional<Folio> next = service.take(qint64(2));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->number, 11);
    EXPECT_EQ(service.peekNext(2), 12);
    ASSERT_TRUE(tx.commit());
    // Nine taken, one deleted, then 10, 5 and 11 added: eleven rows.
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos"), QStringLiteral("Block = 2")), 11);
}

TEST_F(FolioDbTest, ChosenNumbersOfASeriesReadOnceAreTakenAsOnItsKey)
{
    FolioService service(cnn());
    // Read once, before the transaction. Its folioActual stays 0 in memory while the loop moves
    // the stored counter to 3, so the second and third numbers pass only because the row is asked.
    const std::optional<folios::Series> invoices = service.series(2);
    ASSERT_TRUE(invoices);
    db::Transaction tx(cnn());
    for (const qint64 number : {1, 2, 3}) {
        const std::optional<Folio> f = service.create(*invoices, number);
        ASSERT_TRUE(f) << number << service.lastErrDescrip.toStdString();
        EXPECT_EQ(f->number, number);
        EXPECT_EQ(f->series, 2);
        EXPECT_EQ(FolioService::text(*f), QStringLiteral("F-%1").arg(number));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Folio FROM FoliosDocumentos WHERE Sys_PK = ?"), {f->key}).toLongLong(),
                  number);
    }
    EXPECT_EQ(counter(2), 3);
    // The series as read earlier does not decide: the counter's row does.
    const std::optional<folios::Series> tickets = service.series(1);
    ASSERT_TRUE(tickets);
    // The copy in tickets still says active, so prepare accepts it and the refusal has to come
    // from the series row.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Sys_PK = 1")));
    const struct
    {
        folios::Series series;
        qint64 number;
        int error;
    } refused[] = {{*invoices, 2, folios::ErrUsed},
                   {*invoices, 8, folios::ErrBeyond},
                   {*invoices, 0, folios::ErrBadNumber},
                   {*tickets, 4, folios::ErrNoSeries},
                   {*service.series(3), 4, folios::ErrNoSeries}};
    for (const auto& r : refused) {
        EXPECT_FALSE(service.create(r.series, r.number)) << r.series.serie.toStdString() << r.number;
        EXPECT_EQ(service.lastErr, r.error) << r.series.serie.toStdString() << r.number;
    }
    // Committed so that the counts below show what the refusals left behind: the three invoices
    // and an untouched counter for series 1.
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), 3);
    EXPECT_EQ(counter(1), 0);
}

TEST_F(FolioDbTest, ANumberAlreadyRecordedIsSkipped)
{
    // Numbers given before the counter was kept (an import) are never given again.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Block, Folio) VALUES (1, 1), (1, 2)")));
    FolioService service(cnn());
    const std::optional<Folio> f = takeIn(service, 6, QStringLiteral("T"), true);
    ASSERT_TRUE(f);
    // The counter starts at 0 and steps over the recorded 1 and 2 within a single save.
    EXPECT_EQ(f->number, 3);
}

// Many connections compete for one series. Some sales are rolled back on purpose, so their numbers
// have to return to the series without being given twice.
TEST_F(FolioDbTest, TerminalsTakingFoliosAtOnceNeverGetTheSameOne)
{
    constexpr int Terminals = 20;
    constexpr int FoliosEach = 5;
    // Guards the two lists below, which all terminals add to.
    std::mutex guard;
    QList<qint64> numbers;
    QStringList errors;
    const QStringList unopened = database().raceTerminals(Terminals, [&](db::Connection& terminal, int t) {
        // Each terminal has a service of its own, because a service is tied to one connection and
        // keeps its last error in itself.
        FolioService service(terminal);
        for (int i = 0; i < FoliosEach; ++i) {
            // Every other sale of odd terminals fails after its folio.
            const bool keep = (t % 2 == 0) || (i % 2 == 0);
            // A document another node's commit undid is made again whole,
            // as the programs' documents are.
            qint64 kept = 0; // the number committed, 0 while none
            QString error;
            db::conflictretry::retried(terminal, [&] {
                // The body may run more than once, so what an earlier attempt left in kept and
                // error has to be cleared first.
                kept = 0;
                error.clear();
                db::Transaction tx(terminal);
                std::optional<Folio> f = service.take(6, QStringLiteral("T"));
                if (!f) {
                    error = service.lastErrDescrip;
                    return false;
                }
                // Leaves without commit, so the guard rolls the take back. The result is true
                // because this is a planned outcome, and kept stays 0 so that the number is not
                // collected.
                if (!keep)
                    return true;
                if (!tx.commit()) {
                    error = terminal.lastErrorText();
                    return false;
                }
                // Set only after the commit has succeeded; until then the number may still go back
                // to the series.
                kept = f->number;
                return true;
            });
            const std::lock_guard lock(guard);
            if (!error.isEmpty())
                errors << error;
            else if (kept > 0)
                numbers << kept;
        }
    });
    // Terminals that could not connect count as errors, since with fewer of them the expected
    // total would be wrong.
    errors << unopened;
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // The ten even terminals keep all 5 folios and the ten odd ones keep those of i = 0, 2 and 4:
    // 10 * 5 + 10 * 3 = 80.
    const int committed = Terminals / 2 * FoliosEach + Terminals / 2 * ((FoliosEach + 1) / 2);
    ASSERT_EQ(numbers.size(), committed);
    // Terminals finish in no fixed order, so the numbers are sorted before they are compared with
    // 1 to 80. A duplicate or a gap shifts a position and fails there.
    std::sort(numbers.begin(), numbers.end());
    // No number twice, and none lost: the rolled-back ones were given again.
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(count(QStringLiteral("FoliosDocumentos")), committed);
    // The counter equals the number of rows, so the rolled-back takes left no step behind.
    EXPECT_EQ(counter(1), committed);
}

} // namespace
