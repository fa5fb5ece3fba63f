/*
 * Checks the rules behind the configuration dialogs without opening one: series lists, ticket
 * reprints, the cuts of a day, and the reading of days, folios, switches and the time-out. The
 * database fixture seeds tickets and cuts before each of its tests; the plain tests need no
 * database and also cover a null connection. Reprints are watched through the callback given to
 * TicketReprint, which turns each ticket into a line of text instead of paper.
 */
#include "pos/tillfront/config/ConfigLogic.h"
#include "pos/tillfront/config/tests/ReprintData.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

namespace {

using tillfront::TicketReprint;

// Flattens a list to "code=key" pairs with a space between them, such as "T=1". One comparison
// then covers codes, keys and order, and an empty list gives an empty text.
QString codes(const tillfront::SeriesList& list)
{
    QStringList out;
    for (const auto& entry : list)
        out << QStringLiteral("%1=%2").arg(entry.code).arg(entry.key);
    return out.join(QLatin1Char(' '));
}

class ConfigLogicDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base set-up leaves only that function, so without this check the
        // seeding would run on a database that may not be ready.
        if (HasFatalFailure())
            return;
        config_test::seedTickets(cnn());
        config_test::seedCuts(cnn());
    }

    // Each ticket printed, as "sale reference change cash cheques cards
    // vouchers deposits credit".
    QStringList reprint(const QString& series, qint64 first, qint64 last, TicketReprint::Outcome* outcome = nullptr)
    {
        QStringList printed;
        // The callback writes into a local list by reference, which holds because the reprint
        // object lives no longer than this call.
        TicketReprint r(&cnn(), [&printed](int sale, const QString& reference, const tillfront::TicketAmounts& a) {
            QStringList line{QString::number(sale), reference};
            for (const Currency& amount : a)
                line << amount.toString();
            printed << line.join(QLatin1Char(' '));
        });
        const auto result = r.ReimprimirRango(series, first, last);
        if (outcome)
            *outcome = result;
        return printed;
    }
};

TEST_F(ConfigLogicDbTest, SeriesListsFollowDocumentActiveAndFiscal)
{
    EXPECT_EQ(codes(tillfront::activeTicketSeries(&cnn())), QStringLiteral("T=1"));
    EXPECT_EQ(codes(tillfront::returnSeries(&cnn())), QStringLiteral("D=2"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Sys_PK = 1")));
    // Each list loses its only entry for a different reason: the ticket series is no longer
    // active, and the return series has become fiscal.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET fiscal = 1 WHERE Sys_PK = 2")));
    EXPECT_EQ(codes(tillfront::activeTicketSeries(&cnn())), QString());
    EXPECT_EQ(codes(tillfront::returnSeries(&cnn())), QString());
    // Reprints reach an inactive series too.
    EXPECT_EQ(codes(tillfront::allTicketSeries(&cnn())), QStringLiteral("T=1"));
    // No connection: nothing, and no crash.
    EXPECT_TRUE(tillfront::activeTicketSeries(nullptr).isEmpty());
}

TEST(ConfigLogic, ACodeIsFoundExactly)
{
    const tillfront::SeriesList list{{1, QStringLiteral("T")}, {2, QStringLiteral("t")}, {3, QStringLiteral("T ")}};
    // The result is the position in the list, not the key: "t" has key 2 but stands at position 1.
    // Case and the trailing blank both count, so the three codes stay apart.
    EXPECT_EQ(tillfront::indexOfCode(list, QStringLiteral("t")), 1);
    EXPECT_EQ(tillfront::indexOfCode(list, QStringLiteral("T ")), 2);
    EXPECT_EQ(tillfront::indexOfCode(list, QStringLiteral("X")), -1);
    EXPECT_EQ(tillfront::indexOfCode({}, QStringLiteral("T")), -1);
}

TEST_F(ConfigLogicDbTest, ARangeReprintsProcessedTicketsWithTheirMovementAmounts)
{
    TicketReprint::Outcome outcome{};
    // Both ends of the range are included, since folios 10 and 13 both print. The first line reads
    // as sale 210, reference T-10, change -1, cash 150.50, cheques 4, cards 20, vouchers 3,
    // deposits 5 and credit 0.
    EXPECT_EQ(reprint(QStringLiteral("T"), 10, 13, &outcome),
              (QStringList{
                  // cash ticket: the amounts of its movement
                  QStringLiteral("210 T-10 -1.0000 150.5000 4.0000 20.0000 3.0000 5.0000 0.0000"),
                  // folio 11 was cancelled; folio 12 on credit: its total as credit, no cash
                  QStringLiteral("212 T-12 -1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 104.4000"),
                  // a null movement gives zeros but the change
                  QStringLiteral("213 T-13 -1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000"),
              }));
    EXPECT_EQ(outcome, TicketReprint::Outcome::Printed);
}

TEST_F(ConfigLogicDbTest, ARangeStaysInsideItsSeries)
{
    // The outcome and the count answer different questions. The outcome tells whether the range
    // held folios, the count how many tickets reached the callback. T 11 therefore gives Printed
    // with 0 tickets, while T 14 to 20 holds no folio and gives NothingFound.
    const struct {
        const char* series;
        qint64 first, last;
        int printed;
        TicketReprint::Outcome outcome;
    } cases[] = {
        {"D", 10, 10, 1, TicketReprint::Outcome::Printed},
        {"T", 11, 11, 0, TicketReprint::Outcome::Printed},  // a folio, but no processed sale
        {"T", 14, 20, 0, TicketReprint::Outcome::NothingFound},
        // The code is exact: "t" is not "T" although the engines compare text without case.
        {"t", 10, 13, 0, TicketReprint::Outcome::NothingFound},
        // A code that tries to change the statement is only a code.
        {"T' OR '1'='1", 1, 99, 0, TicketReprint::Outcome::NothingFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        TicketReprint::Outcome outcome{};
        EXPECT_EQ(reprint(QString::fromLatin1(c.series), c.first, c.last, &outcome).size(), c.printed);
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST_F(ConfigLogicDbTest, CutsOfADayAreTheOnesClosedOnItLatestFirst)
{
    QList<tillfront::CutEntry> cuts;
    ASSERT_TRUE(tillfront::cutsClosedOn(&cnn(), tillfront::diaCorte(config_test::kDay), &cuts));
    QList<qint64> keys;
    for (const auto& cut : cuts)
        keys << cut.key;
    // The order follows the closing time, not the key: cut 22 closed at 23:30 and comes before 21
    // and 23.
    EXPECT_EQ(keys, (QList<qint64>{22, 21, 23}));
    // The expected text uses the default locale's short format, so the check does not depend on
    // one machine's way of writing dates.
    const QLocale locale;
    EXPECT_EQ(cuts.at(0).text, locale.toString(config_test::at(0, 15), QLocale::ShortFormat) + QStringLiteral(" al ") +
                                   locale.toString(config_test::at(0, 23, 30), QLocale::ShortFormat) +
                                   QStringLiteral(" : Cajero de prueba"));
    ASSERT_TRUE(tillfront::cutsClosedOn(&cnn(), tillfront::diaCorte(config_test::kDay.addDays(1)), &cuts));
    ASSERT_EQ(cuts.size(), 1);
    EXPECT_EQ(cuts.at(0).key, 26);
    // A day that is no date lists nothing and keeps what was there.
    EXPECT_FALSE(tillfront::cutsClosedOn(&cnn(), 20261399, &cuts));
    // In 20261399 the month would be 13. The call fails before touching the list, so the one entry
    // of the query above is still there.
    EXPECT_EQ(cuts.size(), 1);
}

TEST(ConfigLogic, DayNumbersAndFolioBoxes)
{
    // 2016 * 10000 + 7 * 100 + 14 gives 20160714. An invalid date becomes 0.
    EXPECT_EQ(tillfront::diaCorte(QDate(2016, 7, 14)), 20160714);
    EXPECT_EQ(tillfront::dateOfDiaCorte(20160714), QDate(2016, 7, 14));
    EXPECT_EQ(tillfront::diaCorte(QDate()), 0);
    // The number at the start of the text counts and the rest is ignored, so " 12abc" gives 12 and
    // "abc" gives 0. Halves go to the even neighbour: 12.5 becomes 12, but 13.5 becomes 14.
    const struct {
        const char* text;
        qint64 folio;
    } boxes[] = {{"", 0}, {"abc", 0}, {"12", 12}, {" 12abc", 12}, {"12.5", 12}, {"13.5", 14}, {"-3", -3}, {"0", 0}};
    for (const auto& b : boxes)
        EXPECT_EQ(tillfront::folioNumber(QString::fromLatin1(b.text)), b.folio) << b.text;
}

TEST(ConfigLogic, SwitchesAndTheDialogTimeoutRoundTrip)
{
    // Declared before the store, so the temporary folders are in place when it is created and
    // outlive it.
    testing_support::TemporaryFolders folders;
    settings::NodeVars store;
    const QString app = QStringLiteral("Tolvena");
    // Both -1 and 1 read as on, since the two dialogs write a checked switch differently. The
    // fallback serves only a key never written: "abc" is stored, so it reads as 0 although the
    // fallback is 1.
    const struct {
        const char* stored;  // nullptr: never written
        const char* fallback;
        int read;
    } switches[] = {{nullptr, "0", 0}, {nullptr, "1", 1}, {"-1", "0", 1}, {"1", "0", 1}, {"0", "1", 0}, {"abc", "1", 0}};
    for (const auto& s : switches) {
        if (s.stored) {
            ASSERT_TRUE(store.Set(app, QStringLiteral("POSVAR"), QStringLiteral("cPrueba"), QString::fromLatin1(s.stored)));
        }
        const char* key = s.stored ? "cprueba" : "cNunca";  // keys match without regard to case
        EXPECT_EQ(tillfront::readOption(store, "POSVAR", key, s.fallback), s.read) << (s.stored ? s.stored : "-");
    }

    // Nothing has been written yet, so this is the default.
    EXPECT_EQ(tillfront::GetDialogTimeout(store), 45);
    const struct {
        double seconds;
        const char* stored;
    } times[] = {{12.5, "12"}, {13.5, "14"}, {0, "0"}, {30, "30"}};
    for (const auto& t : times) {
        EXPECT_TRUE(tillfront::SetDialogTimeout(store, t.seconds));
        EXPECT_EQ(store.Get(app, QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout")), QString::fromLatin1(t.stored));
    }
    // A negative time is refused and the 30 of the last row stays.
    EXPECT_FALSE(tillfront::SetDialogTimeout(store, -1));
    EXPECT_EQ(store.Get(app, QStringLiteral("POSVAR"), QStringLiteral("dialogtimeout")), QStringLiteral("30"));
    ASSERT_TRUE(store.Set(app, QStringLiteral("POSVAR"), QStringLiteral("DIALOGTIMEOUT"), QStringLiteral("-5")));
    // The -5 was written straight into the store, past the check in SetDialogTimeout, so the
    // reading side has to turn a negative value into 0 itself.
    EXPECT_EQ(tillfront::GetDialogTimeout(store), 0);
}

} // namespace

namespace {

TEST(ConfigLogic, WithoutAConnectionNothingIsListedOrPrinted)
{
    int printed = 0;
    tillfront::TicketReprint reprint(nullptr, [&printed](int, const QString&, const tillfront::TicketAmounts&) { ++printed; });
    EXPECT_EQ(reprint.ReimprimirRango(QStringLiteral("T"), 1, 10), tillfront::TicketReprint::Outcome::QueryFailed);
    reprint.ReimprimirFolio(110);
    // A ticket whose movement cannot be read is still printed, with zero amounts.
    reprint.ReimprimirTicket(210, QStringLiteral("T-10"), Currency(), 7);
    // The one call comes from ReimprimirTicket, which is given the sale and its reference
    // directly. The range and the single folio must first look their tickets up, and without a
    // connection they print nothing.
    EXPECT_EQ(printed, 1);
    QList<tillfront::CutEntry> cuts{{1, QStringLiteral("antes")}};
    EXPECT_FALSE(tillfront::cutsClosedOn(nullptr, 20260304, &cuts));
    EXPECT_EQ(cuts.size(), 1);
    EXPECT_TRUE(tillfront::returnSeries(nullptr).isEmpty());
}

} // namespace
