/*
 * Checks what survives the trip through bound parameters and columns: the value, its QVariant type
 * and the column type code reported for it. Each test starts from the empty Valores table that the
 * fixture creates, under a time zone that the fixture fixes and later restores. One table of cases
 * sends single values through roundTrip(); other tests write several rows and read them through
 * both reading paths, or let SQL compute on stored amounts. The expectations are the same for
 * either engine, so a difference between SQLite and MariaDB shows up as a failure.
 */
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/tests/TypedTable.h"
#include "framework/testing/TestDatabase.h"

#include <QPoint>
#include <QUuid>

#include <cmath>
#include <ctime>
#include <limits>

using testing_support::DatabaseTest;

namespace {

// The workstation's zone is six hours behind UTC for these tests, so that a
// date-time of another zone really differs from local time.
class ValuesDbTest : public DatabaseTest
{
protected:
    // The zone is saved and replaced before the base class opens anything, so the whole test runs
    // under one zone. The saving must also come before the first possible failure: googletest
    // calls TearDown() even after a fatal failure here, and it would otherwise restore from unset
    // members.
    void SetUp() override
    {
        m_zone = qgetenv("TZ");
        // qgetenv() answers an empty array both for an unset variable and for an empty one, so
        // whether TZ existed is kept apart.
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        // POSIX counts the offset westwards, so the 6 means UTC-6, and the part in angle brackets
        // is only the zone's name. No daylight saving rule follows, so the offset is the same on
        // any date used below.
        qputenv("TZ", "<-06>6");
        // The C library may hold the zone it read earlier; tzset() makes it read TZ again.
        tzset();
        DatabaseTest::SetUp();
        // An ASSERT that fails in the base SetUp() leaves only that function, so it must be asked
        // about here before the connection is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cnn().Execute(db_tests::typedTableDdl(engine()))) << cnn().lastErrorText().toStdString();
    }

    void TearDown() override
    {
        // The database is taken down first, while the zone is still the one it was used with.
        DatabaseTest::TearDown();
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }

    // Stores one value in one column and reads that column back.
    std::optional<db::Field> roundTrip(const QString& column, const QVariant& value)
    {
        // A placeholder cannot stand for a column name, so the name is put into the text and must
        // be one of the test's own constants; the value itself is bound. Columns not named stay
        // NULL, or take their generated Id.
        if (!cnn().Execute(QStringLiteral("INSERT INTO Valores (%1) VALUES (?)").arg(column), {value}))
            return std::nullopt;
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT %1 FROM Valores WHERE Id = ?").arg(column),
                                      {cnn().lastInsertId()});
        // An absent result means that the insert or the read failed. A stored Null is different:
        // it comes back as a field whose value is Null.
        if (!rs || !rs->hasRow())
            return std::nullopt;
        return rs->field(0);
    }

private:
    QByteArray m_zone;
    bool m_hadZone = false;
};

// Takes ten-thousandths, the scale of DECIMAL(19,4): 123400 is 12.34 and -1 is -0.0001. The raw
// amount 9007199254740993 used below is 2^53 + 1, which a double cannot hold, so a detour through
// floating point would change it.
QVariant money(qint64 raw)
{
    return QVariant::fromValue(Currency::fromRaw(raw));
}

// The run includes zero, the quote (0x27), the backslash (0x5C) and bytes that are not valid
// UTF-8, so cutting, escaping or text conversion would alter it.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

TEST_F(ValuesDbTest, EveryValueReadsBackIdenticalWithTheColumnsTypeCode)
{
    const QDateTime local(QDate(2026, 7, 14), QTime(9, 5, 7));
    // At UTC-6 this must read back as 17:30 of the same day.
    const QDateTime utc(QDate(2026, 1, 2), QTime(23, 30, 0), Qt::UTC);
    // 19800 seconds is +05:30. This moment is 19:32:03 UTC on 3 March, so it reads back as
    // 13:32:03 local on 3 March, a day earlier than written.
    const QDateTime offset(QDate(2026, 3, 4), QTime(1, 2, 3), Qt::OffsetFromUTC, 5 * 3600 + 1800);
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // The characters outside ASCII come last, so a text cut short, or a length that confuses
    // characters with bytes, loses or damages them.
    const QString megabyte = QString(1024 * 1024, QLatin1Char('x')) + QStringLiteral("ñ😀");
    // A QVariant that has the type QString but no value, for which isNull() is true. In Qt 6 a
    // QVariant built from a null QString is not null, hence the separate case that expects empty
    // text rather than Null.
    const QVariant typedNull(QMetaType::fromType<QString>());
    const struct {
        const char* name;
        const char* column;
        // What goes in and what comes out differ on purpose in some cases: an int returns as
        // qint64, a QDate as the start of its day, and 999 milliseconds are dropped rather than
        // rounded up.
        QVariant in;
        QVariant out; // invalid: Null expected
        int type;
    } cases[] = {
        {"quote", "Texto", QStringLiteral("O'Brien dijo \"hola\""), QStringLiteral("O'Brien dijo \"hola\""), db::adVarWChar},
        {"backslashes", "Texto", QStringLiteral("C:\\ruta\\n\\'x"), QStringLiteral("C:\\ruta\\n\\'x"), db::adVarWChar},
        {"trailing backslash", "Texto", QStringLiteral("fin\\"), QStringLiteral("fin\\"), db::adVarWChar},
        {"backslash char", "Texto", QChar(QLatin1Char('\\')), QStringLiteral("\\"), db::adVarWChar},
        {"NUL inside", "Texto", nul, nul, db::adVarWChar},
        {"4-byte characters", "Texto", QStringLiteral("😀𝄞 ñandú"), QStringLiteral("😀𝄞 ñandú"), db::adVarWChar},
        {"null QString is empty text", "Texto", QString(), QStringLiteral(""), db::adVarWChar},
        {"uuid as text", "Texto", QUuid(QStringLiteral("{12345678-1234-1234-1234-123456789abc}")),
         QStringLiteral("{12345678-1234-1234-1234-123456789abc}"), db::adVarWChar},
        {"1 MB text", "TextoLargo", megabyte, megabyte, db::adLongVarWChar},
        {"bytes 0-255", "Datos", allBytes(), allBytes(), db::adLongVarBinary},
        {"bytes not UTF-8", "Datos", QByteArray::fromHex("fffe275c0080"), QByteArray::fromHex("fffe275c0080"),
         db::adLongVarBinary},
        {"empty bytes", "Datos", QByteArray(), QByteArray(""), db::adLongVarBinary},
        {"money", "Importe", money(123400), money(123400), db::adCurrency},
        {"money whole", "Importe", money(1000000), money(1000000), db::adCurrency},
        {"money smallest", "Importe", money(-1), money(-1), db::adCurrency},
        {"money 2^53", "Importe", money(9007199254740993), money(9007199254740993), db::adCurrency},
        {"money largest", "Importe", money(std::numeric_limits<qint64>::max()),
         money(std::numeric_limits<qint64>::max()), db::adCurrency},
        {"money most negative", "Importe", money(std::numeric_limits<qint64>::min()),
         money(std::numeric_limits<qint64>::min()), db::adCurrency},
        {"local date-time", "Fecha", local, local, db::adDBTimeStamp},
        {"UTC date-time", "Fecha", utc, utc.toLocalTime(), db::adDBTimeStamp},
        {"offset date-time", "Fecha", offset, offset.toLocalTime(), db::adDBTimeStamp},
        {"milliseconds dropped", "Fecha", local.addMSecs(999), local, db::adDBTimeStamp},
        {"date", "Fecha", QDate(2026, 2, 28), QDate(2026, 2, 28).startOfDay(), db::adDBTimeStamp},
        {"integer", "Entero", 2147483647, qint64(2147483647), db::adInteger},
        {"negative integer", "Entero", qint64(-2147483647), qint64(-2147483647), db::adInteger},
        {"bool into integer", "Entero", true, qint64(1), db::adInteger},
        {"small integer", "Corto", -32768, qint64(-32768), db::adSmallInt},
        {"double", "Doble", 0.1, 0.1, db::adDouble},
        {"double huge", "Doble", -1.5e300, -1.5e300, db::adDouble},
        {"true", "Activo", true, true, db::adBoolean},
        {"false", "Activo", false, false, db::adBoolean},
        {"Null into text", "Texto", vb::Null(), QVariant(), db::adVarWChar},
        {"Empty into money", "Importe", QVariant(), QVariant(), db::adCurrency},
        {"typed null into date", "Fecha", typedNull, QVariant(), db::adDBTimeStamp},
        {"Null into bytes", "Datos", vb::Null(), QVariant(), db::adLongVarBinary},
        {"Null into boolean", "Activo", vb::Null(), QVariant(), db::adBoolean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto field = roundTrip(QString::fromLatin1(c.column), c.in);
        ASSERT_TRUE(field.has_value()) << cnn().lastErrorText().toStdString();
        // Checked before the Null branch, because a column keeps its type code when the value is
        // Null.
        EXPECT_EQ(field->Type(), c.type);
        if (!c.out.isValid()) {
            EXPECT_TRUE(vb::IsNull(field->Value())) << field->Value().typeName();
            continue;
        }
        // QVariant's == converts between numeric types, so an int 1 equals a qint64 1; the type
        // needs its own check.
        EXPECT_EQ(field->Value().metaType(), c.out.metaType()) << field->Value().typeName();
        EXPECT_TRUE(field->Value() == c.out)
            << field->Value().toString().left(80).toStdString() << " != " << c.out.toString().left(80).toStdString();
    }
}

TEST_F(ValuesDbTest, TextsOfEveryLengthReadBackRowAfterRow)
{
    // Long and short texts alternate, so a buffer grown for one row must not
    // leak into the next.
    const QList<int> lengths = {300, 10, 5000, 0, 257, 256, 70000, 3};
    // The index goes into Entero, which the query sorts by, so row i must hold lengths[i] copies
    // of its own letter. Bytes left over from a neighbour would show as a wrong letter or length.
    for (int i = 0; i < lengths.size(); ++i)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Entero, TextoLargo, Datos) VALUES (?, ?, ?)"),
                                  {i, QString(lengths[i], QChar(u'a' + i)), QByteArray(lengths[i], char('A' + i))}));
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "reader" : "recordset");
        QList<QVariantList> rows;
        const QString sql = QStringLiteral("SELECT TextoLargo, Datos FROM Valores ORDER BY Entero");
        if (reader) {
            ASSERT_TRUE(cnn().ReadRows(sql, {}, [&](const db::Row& row) {
                rows.append(row.values());
                return true;
            }));
        } else {
            auto rs = cnn().OpenRecordset(sql);
            ASSERT_TRUE(rs.has_value());
            rows = rs->GetRows();
        }
        // Has to be fatal, since the loop below indexes rows by the positions in lengths.
        ASSERT_EQ(rows.size(), lengths.size());
        for (int i = 0; i < lengths.size(); ++i) {
            EXPECT_EQ(rows[i][0].toString(), QString(lengths[i], QChar(u'a' + i))) << i;
            EXPECT_EQ(rows[i][1].toByteArray(), QByteArray(lengths[i], char('A' + i))) << i;
        }
    }
}

TEST_F(ValuesDbTest, UnsupportedValuesAreRefusedAndStoreNothing)
{
    const struct { const char* name; QVariant value; } cases[] = {
        {"string list", QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {"map", QVariantMap{{QStringLiteral("a"), 1}}},
        {"list", QVariantList{1, 2}},
        {"point", QPoint(1, 2)},
        {"NaN", std::nan("")},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"invalid date", QDate()},
        {"year 999", QDate(999, 12, 31)},
        {"year 10000", QDateTime(QDate(10000, 1, 1), QTime(0, 0))},
        {"invalid date-time", QDateTime()},
        {"invalid time", QTime()},
        {"unsigned beyond 64-bit signed", QVariant::fromValue(std::numeric_limits<quint64>::max())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid text goes along with the refused value, so a statement that ran in part would
        // leave a row for the count after the loop to find.
        EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Texto, Entero) VALUES (?, ?)"),
                                   {QStringLiteral("x"), c.value}));
        EXPECT_FALSE(cnn().lastErrorText().isEmpty());
        // As a condition the value must make the query fail, giving no recordset at all, not one
        // without rows.
        EXPECT_FALSE(cnn().OpenRecordset(QStringLiteral("SELECT Id FROM Valores WHERE Texto = ?"), {c.value}));
    }
    EXPECT_EQ(count(QStringLiteral("Valores")), 0);
    // A list never matches every row as a condition.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Texto) VALUES (?)"), {QStringLiteral("admin")}));
    // The row just stored holds the list's only element, so a list flattened to its text would
    // find it.
    EXPECT_FALSE(cnn().OpenRecordset(QStringLiteral("SELECT Id FROM Valores WHERE Texto = ?"),
                                     {QStringList{QStringLiteral("admin")}}));
}

// Amounts are exact at every size (the value table above); SQL arithmetic,
// sums and comparisons with numbers work on both engines. On SQLite an
// amount of hundreds of billions with a fraction is kept exact as text and
// compares above every number, so the conditions here stay below that size.
TEST_F(ValuesDbTest, MoneyStaysExactAndStillComputesInSql)
{
    // In units: 12.34, 100, 0.0001, 900719925474.0993 and -0.5. The expected row counts below
    // follow from these; for example, >= 100 finds 100 and the large amount.
    const struct { qint64 raw; } amounts[] = {{123400}, {1000000}, {1}, {9007199254740993}, {-5000}};
    for (const auto& a : amounts)
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Importe, Entero) VALUES (?, ?)"),
                                  {money(a.raw), 1}));
    const struct { const char* where; QVariantList values; qint64 rows; } conditions[] = {
        {"Importe = 12.34", {}, 1},
        {"Importe > 100", {}, 1},
        {"Importe >= 100", {}, 2},
        {"Importe < 0", {}, 1},
        {"Importe * 2 = 200", {}, 1},
        {"Importe + 0.0001 = 0.0002", {}, 1},
        {"Importe = ?", {money(123400)}, 1},
        {"Importe = ?", {money(9007199254740993)}, 1},
        {"Importe >= ?", {money(1000000)}, 2},
        {"Importe BETWEEN 12 AND 13", {}, 1},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(count(QStringLiteral("Valores"), QString::fromLatin1(c.where), c.values), c.rows);
    }
    // Sums come back as a number close to the exact total on both engines.
    const QVariant small = scalar(QStringLiteral("SELECT SUM(Importe) FROM Valores WHERE Importe < 1000"));
    // The condition leaves out the large amount, and the rest add up to 1118401 ten-thousandths,
    // or 111.8401. Comparing as Currency works at four decimals.
    EXPECT_EQ(Currency::fromVariant(small), Currency::fromRaw(123400 + 1000000 + 1 - 5000));
    const QVariant all = scalar(QStringLiteral("SELECT SUM(Importe) FROM Valores"));
    // The exact total is 900719925585.9394. Neighbouring doubles of that size lie about 0.00012
    // apart, more than one ten-thousandth, so only closeness can be asked for.
    EXPECT_NEAR(all.toDouble(), 900719925474.0993 + 112.3401 - 0.5, 0.01);
}

TEST_F(ValuesDbTest, ExpressionsHaveTheSameTypesOnBothEngines)
{
    const QDateTime when(QDate(2026, 5, 6), QTime(7, 8, 9));
    // The amounts are 12.5 and 0.25, whose sum 12.75 is exact in binary, so the total can be
    // compared with == further down.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Importe, Fecha, Texto, Entero) VALUES (?, ?, ?, ?)"),
                              {money(125000), when, QStringLiteral("uno"), 4}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Valores (Importe, Fecha, Texto, Entero) VALUES (?, ?, ?, ?)"),
                              {money(2500), when.addDays(-1), QStringLiteral("dos"), 5}));
    // The aggregates without GROUP BY give a single row. NOW() is not built into SQLite, so there
    // the connection has to provide it.
    auto rs = cnn().OpenRecordset(QStringLiteral(
        "SELECT COUNT(*) AS n, SUM(Importe) AS total, MAX(Fecha) AS ultima, SUM(Entero) AS suma, "
        "MAX(Texto) AS texto, 1.5 AS real_, NOW() AS ahora, CONCAT(MIN(Texto), 'x') AS junto FROM Valores"));
    ASSERT_TRUE(rs.has_value()) << cnn().lastErrorText().toStdString();
    const struct { const char* name; int type; QVariant value; } cases[] = {
        {"n", db::adBigInt, qint64(2)},
        {"total", db::adDouble, 12.75},
        {"ultima", db::adDBTimeStamp, when},
        {"suma", db::adBigInt, qint64(9)},
        {"texto", db::adVarWChar, QStringLiteral("uno")},
        {"real_", db::adDouble, 1.5},
        {"ahora", db::adDBTimeStamp, QVariant()},
        {"junto", db::adVarWChar, QStringLiteral("dosx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const db::Field f = rs->field(QString::fromLatin1(c.name));
        EXPECT_EQ(f.Type(), c.type);
        // An invalid value here means that only the type is checked, as for the current time, and
        // not that Null is expected as in the first table of cases.
        if (c.value.isValid()) {
            EXPECT_EQ(f.Value().metaType(), c.value.metaType()) << f.Value().typeName();
            EXPECT_TRUE(f.Value() == c.value) << f.Value().toString().toStdString();
        }
    }
}

} // namespace
