/*
 * Writes values to a table and reads them back through Recordset and Field, checking that neither
 * the way of reading nor the order of moves changes what comes out. The fixture creates the table
 * Celdas before a test runs; the test inserts through bound parameters, opens a query and inspects
 * the fields. The reference for typed reads is a second Field made from the QVariant of the first.
 * Later tests look at what stored rows share: the addresses of QVariants, copies walked by two
 * threads, local times under a changed zone, and a field kept after its recordset is replaced.
 */
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/testing/TestDatabase.h"

#include <ctime>
#include <limits>
#include <thread>

using db::Field;
using db::Recordset;
using testing_support::DatabaseTest;

namespace {

// A query's rows are kept compactly and read through typed calls; these
// tests read every kind of value each way, on both engines, and hold the
// typed reads to what the same value gives as a QVariant.
class SnapshotDbTest : public DatabaseTest
{
protected:
    // A fatal failure in the base SetUp returns only from that function, so it has to be looked up
    // here before cnn() is used.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        const bool sqlite = engine() == db::Engine::SQLite;
        // The five markers take what differs by engine. SQLite names its collation on the text
        // columns; on MariaDB the table's utf8mb4 charset lets Texto and Largo hold characters of
        // four UTF-8 bytes, such as the emoji in nonAscii().
        ASSERT_TRUE(cnn().Execute(QStringLiteral(
            "CREATE TABLE Celdas (Id INTEGER NOT NULL PRIMARY KEY, Grande BIGINT, Doble DOUBLE, "
            "Importe DECIMAL(19,4), Texto VARCHAR(200)%1, Largo %2, Momento DATETIME, Dia DATE, Activo %3, "
            "Datos %4)%5")
                                      .arg(sqlite ? QStringLiteral(" COLLATE GENERAL_CI") : QString(),
                                           sqlite ? QStringLiteral("TEXT COLLATE GENERAL_CI") : QStringLiteral("LONGTEXT"),
                                           sqlite ? QStringLiteral("BOOLEAN") : QStringLiteral("TINYINT(1)"),
                                           sqlite ? QStringLiteral("BLOB") : QStringLiteral("LONGBLOB"),
                                           sqlite ? QString() : QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"))))
            << cnn().lastErrorText().toStdString();
    }

    // The column name is pasted into the SQL because a name cannot be a bound parameter; the value
    // is bound. A failed ASSERT ends only this helper, and the calling test goes on.
    void insert(qint64 id, const QString& column, const QVariant& value)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Celdas (Id, %1) VALUES (?, ?)").arg(column), {id, value}))
            << cnn().lastErrorText().toStdString();
    }

    // ASSERT needs a function that returns void, so a failed query is recorded with EXPECT and an
    // empty Recordset is returned. A test that cannot go on without a row checks hasRow() itself.
    Recordset query(const QString& sql, const QVariantList& values = {})
    {
        auto rs = cnn().OpenRecordset(sql, values);
        EXPECT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
        return rs ? *rs : Recordset();
    }
};

// Every typed read of a stored field gives what the same value gives in a
// field built by hand from its QVariant.
void expectTypedReadsMatchTheVariant(const Field& stored)
{
    const Field byHand(stored.Name(), stored.Type(), stored.Value());
    EXPECT_EQ(stored.isNull(), byHand.isNull());
    // The default is a visible dash, so a null, which gives the dash, cannot be mistaken for an
    // empty text.
    EXPECT_EQ(stored.asString(QStringLiteral("-")), byHand.asString(QStringLiteral("-")));
    EXPECT_EQ(stored.asLong(-7), byHand.asLong(-7));
    const double d = stored.asDouble(-7.5), e = byHand.asDouble(-7.5);
    // NaN differs from itself, so plain equality would fail when both reads give NaN; the second
    // half accepts that pair.
    EXPECT_TRUE(d == e || (d != d && e != e)) << d << " " << e;
    EXPECT_EQ(stored.asCurrency(), byHand.asCurrency());
    // Both defaults are tried: a read that wrongly fell back to its default could match by luck
    // with one of them, but not with both.
    EXPECT_EQ(stored.asBool(true), byHand.asBool(true));
    EXPECT_EQ(stored.asBool(false), byHand.asBool(false));
    EXPECT_EQ(stored.asDateTime(), byHand.asDateTime());
}

// Mixes characters of two, three and four UTF-8 bytes. The last kind takes two UTF-16 units each,
// so size() is larger than the number of characters seen.
QString nonAscii()
{
    return QStringLiteral("Ñandú «pedido» — 😀𝄞 ü€");
}

TEST_F(SnapshotDbTest, EveryKindReadsTheSameTypedAndAsAVariant)
{
    // 9007199254740993 is the first positive integer a double cannot hold. A value that passed
    // through a double on its way would come back as 9007199254740992.
    const qint64 beyondDouble = (qint64(1) << 53) + 1;
    const QString large = QString(1024 * 1024, QLatin1Char('x')) + nonAscii();
    const QDateTime moment(QDate(2026, 12, 17), QTime(23, 59, 58));
    // The checks capture nothing, which lets them convert to plain function pointers; that is why
    // they spell out their expected values again instead of using the locals above.
    const struct {
        const char* name;
        const char* column;
        QVariant in;
        void (*check)(const Field&);
    } cases[] = {
        {"big integer beyond 2^53", "Grande", beyondDouble,
         [](const Field& f) { EXPECT_EQ(f.asLong(), (qint64(1) << 53) + 1); }},
        {"largest integer", "Grande", std::numeric_limits<qint64>::max(),
         [](const Field& f) { EXPECT_EQ(f.asLong(), std::numeric_limits<qint64>::max()); }},
        {"smallest integer", "Grande", std::numeric_limits<qint64>::min(),
         [](const Field& f) {
             EXPECT_EQ(f.asLong(), std::numeric_limits<qint64>::min());
             // The smallest qint64 has no positive counterpart, so a conversion that negates first
             // and then writes the digits would overflow here.
             EXPECT_EQ(f.asString(), QStringLiteral("-9223372036854775808"));
         }},
        {"double", "Doble", 0.1,
         [](const Field& f) {
             EXPECT_EQ(f.asDouble(), 0.1);
             EXPECT_EQ(f.asLong(), 0);
         }},
        {"double halfway rounds to even", "Doble", 2.5, [](const Field& f) { EXPECT_EQ(f.asLong(), 2); }},
        {"money with 4 decimals", "Importe", QVariant::fromValue(Currency::fromRaw(12345678)),
         [](const Field& f) {
             // The raw number counts ten-thousandths: 12345678 stands for 1234.5678.
             EXPECT_EQ(f.asCurrency(), Currency::fromRaw(12345678));
             // An amount also reads as a number and as its exact text.
             EXPECT_EQ(f.asDouble(), 1234.5678);
             // Rounded to the nearest integer, not cut: 1234.5678 gives 1235.
             EXPECT_EQ(f.asLong(), 1235);
             EXPECT_EQ(f.asString(), QStringLiteral("1234.5678"));
         }},
        {"smallest amount", "Importe", QVariant::fromValue(Currency::fromRaw(-1)),
         [](const Field& f) { EXPECT_EQ(f.asCurrency(), Currency::fromRaw(-1)); }},
        {"money beyond 2^53 ten-thousandths", "Importe", QVariant::fromValue(Currency::fromRaw(beyondDouble)),
         [](const Field& f) { EXPECT_EQ(f.asCurrency().raw(), (qint64(1) << 53) + 1); }},
        {"non-ASCII text", "Texto", nonAscii(), [](const Field& f) { EXPECT_EQ(f.asString(), nonAscii()); }},
        {"empty text", "Texto", QStringLiteral(""),
         [](const Field& f) {
             // An empty text is a value, not a null, so the default passed on the next line must
             // not appear.
             EXPECT_FALSE(f.isNull());
             EXPECT_TRUE(f.asString(QStringLiteral("-")).isEmpty());
         }},
        {"number as text", "Texto", QStringLiteral("42"), [](const Field& f) { EXPECT_EQ(f.asLong(), 42); }},
        {"large text", "Largo", large,
         [](const Field& f) {
             EXPECT_EQ(f.asString().size(), 1024 * 1024 + nonAscii().size());
             // The non-ASCII tail comes after a mebibyte of plain letters, so a text cut short or
             // decoded wrongly near its end shows here.
             EXPECT_TRUE(f.asString().endsWith(nonAscii()));
         }},
        {"date-time", "Momento", moment,
         [](const Field& f) {
             EXPECT_EQ(f.asDateTime(), QDateTime(QDate(2026, 12, 17), QTime(23, 59, 58)));
             // SQLite has no date type of its own; looking at the metatype tells a real QDateTime
             // from a text that merely converts to one.
             EXPECT_EQ(f.Value().metaType(), QMetaType::fromType<QDateTime>());
         }},
        {"date", "Dia", QDate(2024, 2, 29),
         [](const Field& f) {
             // A date read as a date-time is the start of that day in local time, while Value()
             // keeps the plain QDate.
             EXPECT_EQ(f.asDateTime(), QDate(2024, 2, 29).startOfDay());
             EXPECT_EQ(f.Value(), QVariant(QDate(2024, 2, 29)));
         }},
        {"true", "Activo", true,
         [](const Field& f) {
             EXPECT_TRUE(f.asBool());
             EXPECT_EQ(f.asLong(), 1);
         }},
        {"false", "Activo", false, [](const Field& f) { EXPECT_FALSE(f.asBool(true)); }},
        {"bytes", "Datos", QByteArray::fromHex("00ff275c80"),
         [](const Field& f) { EXPECT_EQ(f.Value().toByteArray(), QByteArray::fromHex("00ff275c80")); }},
    };
    for (const char* column : {"Grande", "Doble", "Importe", "Texto", "Largo", "Momento", "Dia", "Activo", "Datos"}) {
        SCOPED_TRACE(column);
        // The row is inserted with Id 1 on each pass, so the previous one must go first or the
        // primary key would refuse it.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Celdas")));
        insert(1, QString::fromLatin1(column), vb::Null());
        const Recordset rs = query(QStringLiteral("SELECT %1 FROM Celdas").arg(QString::fromLatin1(column)));
        ASSERT_TRUE(rs.hasRow());
        const Field f = rs.field(0);
        EXPECT_TRUE(f.isNull());
        EXPECT_TRUE(vb::IsNull(f.Value()));
        // On a null the typed reads hand back the caller's default. The defaults used here are
        // unlike the zero or empty value a careless conversion would give.
        EXPECT_EQ(f.asString(QStringLiteral("ninguno")), QStringLiteral("ninguno"));
        EXPECT_EQ(f.asLong(-3), -3);
        EXPECT_EQ(f.asDouble(-3.5), -3.5);
        EXPECT_EQ(f.asCurrency(), Currency());
        EXPECT_TRUE(f.asBool(true));
        EXPECT_FALSE(f.asDateTime().isValid());
        expectTypedReadsMatchTheVariant(f);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Celdas")));
        insert(1, QString::fromLatin1(c.column), c.in);
        const Recordset rs = query(QStringLiteral("SELECT %1 FROM Celdas").arg(QString::fromLatin1(c.column)));
        ASSERT_TRUE(rs.hasRow());
        const Field f = rs.field(0);
        EXPECT_FALSE(f.isNull());
        // The case's own check comes first because the comparison after it begins by asking for
        // the QVariant. Most typed reads are thus also tried before Value() has been called on the
        // field.
        c.check(f);
        expectTypedReadsMatchTheVariant(f);
        EXPECT_TRUE(rs.value(0) == f.Value()) << "a value by copy is the value by reference";
    }
}

TEST_F(SnapshotDbTest, RowsReadTheSameAfterMovingBackAndForth)
{
    // Texts of many sizes, so that the stored texts fill several blocks and
    // one of them needs a block of its own.
    const auto text = [](int i) {
        // Row 1 gets 7919 letters, row 9 gets 71271 % 70000 = 1271, and row 7 gets two
        // mebi-letters, far beyond the others.
        const int size = i == 7 ? 2 * 1024 * 1024 : (i * 7919) % 70000;
        // Rows 26 apart share their filling letter, so the number at the end is what tells them
        // apart for certain.
        return QString(size, QChar(u'a' + i % 26)) + nonAscii() + QString::number(i);
    };
    const int rows = 120;
    ASSERT_TRUE(cnn().BeginTrans());
    // Near 2^60 doubles lie 256 apart, so all 120 values of Grande would collapse into 2^60 if one
    // were used on the way. The moments step by a day less one second, which moves the time of day
    // as well as the date from row to row.
    for (int i = 1; i <= rows; ++i)
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Celdas (Id, Grande, Importe, Largo, Momento) VALUES (?, ?, ?, ?, ?)"),
            {i, (qint64(1) << 60) + i, QVariant::fromValue(Currency::fromRaw(i * 10001)), text(i),
             QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1)).addSecs(qint64(i) * 86399)}))
            << cnn().lastErrorText().toStdString();
    ASSERT_TRUE(cnn().CommitTrans());

    Recordset rs = query(QStringLiteral("SELECT Id, Grande, Importe, Largo, Momento FROM Celdas ORDER BY Id"));
    ASSERT_EQ(rs.RecordCount(), rows);
    // Checks the row the cursor is on and does not move it; callers must position rs first. A
    // failed ASSERT leaves only the lambda, so the loops around it continue.
    const auto expectRow = [&](int i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rs.hasRow());
        EXPECT_EQ(rs.field(QStringLiteral("Id")).asLong(), i);
        EXPECT_EQ(rs.field(QStringLiteral("Grande")).asLong(), (qint64(1) << 60) + i);
        EXPECT_EQ(rs.field(QStringLiteral("Importe")).asCurrency(), Currency::fromRaw(i * 10001));
        EXPECT_EQ(rs.field(QStringLiteral("Largo")).asString(), text(i));
        EXPECT_EQ(rs.field(QStringLiteral("Momento")).asDateTime(),
                  QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1)).addSecs(qint64(i) * 86399));
    };
    for (int i = 1; i <= rows; ++i, rs.MoveNext())
        expectRow(i);
    EXPECT_TRUE(rs.eof());
    // Starts from the end-of-rows state left by the forward walk, just as the MoveFirst further
    // down starts from the state before the first row. Both must bring the cursor back onto a row.
    rs.MoveLast();
    for (int i = rows; i >= 1; --i, rs.MovePrevious())
        expectRow(i);
    EXPECT_TRUE(rs.bof());
    rs.MoveFirst();
    rs.MoveNext();
    expectRow(2);

    // QVariants asked for by reference stay put and agree with the copies,
    // across the whole result (several blocks of them).
    rs.MoveFirst();
    const Field first = rs.field(3);
    // The address is kept through the walk below, during which QVariants for the whole result are
    // asked for. Storage that relocates as it grows would change it.
    const QVariant* firstValue = &first.Value();
    QList<QVariantList> seen;
    for (; !rs.eof(); rs.MoveNext()) {
        QVariantList row;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const Field f = rs.field(c);
            EXPECT_TRUE(f.Value() == rs.value(c));
            // The second Field is asked for separately, yet its Value() must refer to the same
            // object and not to a copy of its own.
            EXPECT_EQ(&f.Value(), &rs.field(c).Value()) << "one QVariant per value";
            row.append(f.Value());
        }
        seen.append(row);
    }
    EXPECT_EQ(&first.Value(), firstValue);
    // The cursor stands past the last row at this point, and GetRows() must still give the whole
    // result from the first row on.
    EXPECT_EQ(seen, rs.GetRows());

    // The forward-only reader hands out the same values.
    QList<QVariantList> read;
    // Returning true asks for the next row. The values are copied into a list inside the callback,
    // so nothing relies on the row after the call.
    ASSERT_TRUE(cnn().ReadRows(QStringLiteral("SELECT Id, Grande, Importe, Largo, Momento FROM Celdas ORDER BY Id"), {},
                               [&](const db::Row& row) {
                                   read.append(row.values());
                                   return true;
                               }));
    EXPECT_EQ(read, seen);

    // A field outlives its recordset.
    rs.MoveLast();
    const Field last = rs.field(QStringLiteral("Largo"));
    // Drops the recordset while the field is still held. The text of row 120 has 40280 letters
    // before its tail, so the field must keep the stored data alive to give it back whole.
    rs = Recordset();
    EXPECT_EQ(last.asString(), text(rows));
    EXPECT_EQ(last.Value().toString(), text(rows));
}

TEST_F(SnapshotDbTest, MomentsReadAgainAreTheSameLocalTimesAndFollowTheZone)
{
    // Moments that repeat, alternate and outnumber what is kept of the
    // ones built before: each reads as the local time of its parts.
    QList<QDateTime> moments;
    const QDateTime base(QDate(2026, 7, 1), QTime(12, 30, 15));
    // Each third entry is the base moment. The others differ among themselves even when i % 23
    // repeats: 23 and 46 are both multiplied to zero, and only the added i separates them, by 23
    // seconds.
    for (int i = 0; i < 60; ++i)
        moments << (i % 3 == 0 ? base : base.addSecs(qint64(i % 23) * 3607 + i));
    ASSERT_TRUE(cnn().BeginTrans());
    // Ids start at 1 and follow the list, so row i of the ordered query is moments[i]. The row
    // with Id 1 holds the base moment, which the zone checks below depend on.
    for (int i = 0; i < moments.size(); ++i)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Celdas (Id, Momento) VALUES (?, ?)"), {i + 1, moments[i]}))
            << cnn().lastErrorText().toStdString();
    ASSERT_TRUE(cnn().CommitTrans());
    Recordset rs = query(QStringLiteral("SELECT Id, Momento FROM Celdas ORDER BY Id"));
    // The second round reads moments that were already read once, in the same order.
    for (int round = 0; round < 2; ++round) {
        int i = 0;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext(), ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rs.field(QStringLiteral("Momento")).asDateTime(), moments[i]);
            // QDateTime equality compares instants, so a value in UTC for the same instant would
            // pass the line above; the time spec has to be checked on its own.
            EXPECT_EQ(rs.field(QStringLiteral("Momento")).asDateTime().timeSpec(), Qt::LocalTime);
        }
        EXPECT_EQ(i, moments.size());
    }

    // The same parts read under another zone are that zone's local time,
    // summer time included.
    const QByteArray zone = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether TZ
    // existed is remembered apart from its value.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    struct Read
    {
        qint64 instant;
        bool summer;
    };
    // Changes the zone of the whole process, then runs the query anew. The instant and the summer
    // flag are taken inside, while the zone is in force, because a local time has no fixed instant
    // without it.
    const auto readUnder = [&](const char* tz) {
        qputenv("TZ", tz);
        tzset();
        const QDateTime read = query(QStringLiteral("SELECT Momento FROM Celdas WHERE Id = 1")).field(0).asDateTime();
        return Read{read.toMSecsSinceEpoch(), read.isDaylightTime()};
    };
    const Read utc = readUnder("UTC0");
    const Read central = readUnder("CET-1CEST,M3.5.0,M10.5.0/3");
    // Going back to UTC shows that a moment built under the other zone is not handed out again for
    // the same parts.
    const Read utcAgain = readUnder("UTC0");
    // The caller's zone is put back before the checks, so their outcome cannot leave it changed
    // for later tests.
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_FALSE(utc.summer);
    EXPECT_TRUE(central.summer);
    EXPECT_FALSE(utcAgain.summer);
    // On 1 July the central zone is on summer time, two hours ahead: 12:30:15 there is 10:30:15
    // UTC, an instant 7200000 ms earlier.
    EXPECT_EQ(utc.instant - central.instant, qint64(2) * 3600 * 1000);
    EXPECT_EQ(utcAgain.instant, utc.instant);
    // The checks above only compare reads with each other; this one ties them to an absolute
    // instant.
    EXPECT_EQ(utc.instant, QDateTime(base.date(), base.time(), Qt::UTC).toMSecsSinceEpoch());
}

TEST_F(SnapshotDbTest, CopiesReadFromTwoThreadsAgree)
{
    // Copies share the stored rows; the QVariants built on request are
    // built once and the same for every copy, whichever thread asks first.
    ASSERT_TRUE(cnn().BeginTrans());
    for (int i = 1; i <= 400; ++i)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Celdas (Id, Grande, Texto) VALUES (?, ?, ?)"),
                                  {i, qint64(i) * 3, nonAscii() + QString::number(i)}));
    ASSERT_TRUE(cnn().CommitTrans());
    // No field of rs is read before the threads start, so the first request for a QVariant comes
    // from one of them.
    const Recordset rs = query(QStringLiteral("SELECT Id, Grande, Texto FROM Celdas ORDER BY Id"));
    QList<QVariantList> seen[2];
    std::thread threads[2];
    // The copy is made on this thread, by the capture, and has a cursor of its own, which is why
    // the lambda is mutable. Each thread writes to its own list, so the lists need no lock.
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([copy = rs, &out = seen[t]]() mutable {
            for (copy.MoveFirst(); !copy.eof(); copy.MoveNext()) {
                QVariantList row;
                for (int c = 0; c < copy.FieldCount(); ++c)
                    row.append(copy.field(c).Value());
                out.append(row);
            }
        });
    // Both threads must end before their lists are read, and a std::thread destroyed while still
    // joinable would terminate the program.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen[0], rs.GetRows());
    EXPECT_EQ(seen[1], rs.GetRows());
}

TEST_F(SnapshotDbTest, FindComparesStoredValuesAsBefore)
{
    // Row 1 leaves Importe null, so the search for an amount below has to pass over a null before
    // it reaches row 2.
    insert(1, QStringLiteral("Texto"), nonAscii());
    insert(2, QStringLiteral("Texto"), QStringLiteral("segundo"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Celdas SET Importe = ?, Grande = ? WHERE Id = 2"),
                              {QVariant::fromValue(Currency::fromRaw(25000)), (qint64(1) << 53) + 1}));
    Recordset rs = query(QStringLiteral("SELECT Id, Texto, Importe, Grande FROM Celdas ORDER BY Id"));
    // Text is matched without regard to case, and the cursor is left on the row found.
    ASSERT_TRUE(rs.Find(QStringLiteral("Texto"), QStringLiteral("SEGUNDO")));
    EXPECT_EQ(rs.field(0).asLong(), 2);
    rs.MoveFirst();
    // A double finds a stored amount: raw 25000 is 2.5000.
    ASSERT_TRUE(rs.Find(QStringLiteral("Importe"), 2.5));
    EXPECT_EQ(rs.field(0).asLong(), 2);
    rs.MoveFirst();
    // The letters changed by toUpper() here include ñ and ü, so ignoring case must reach beyond
    // ASCII.
    ASSERT_TRUE(rs.Find(QStringLiteral("Texto"), nonAscii().toUpper()));
    EXPECT_EQ(rs.field(0).asLong(), 1);
    rs.MoveFirst();
    // A search without a match returns false and leaves the cursor at the end, not on the row it
    // started from.
    EXPECT_FALSE(rs.Find(QStringLiteral("Texto"), QStringLiteral("tercero")));
    EXPECT_TRUE(rs.eof());
}

} // namespace
