// The restaurant of the first release (version1.day.sql under
// framework/schema/tests/data): a database of version 1 after a day of
// sales, upgraded as a program opens it, keeps every sale, line, payment,
// cut and product as they were, and the ticket search reads it through the
// indexes the history added. On both engines.
#include "pos/shared/sale/TicketCancellation.h"

#include "framework/db/Recordset.h"
#include "framework/schema/Upgrade.h"
#include "framework/testing/TestDatabase.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

namespace {

class FirstReleaseDbTest : public testing_support::DatabaseTest
{
protected:
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        return testing_support::queryRows(cnn(), sql, values);
    }

    // The columns a table has now, in their order.
    QStringList columnsOf(const QString& table)
    {
        return rows(engine() == db::Engine::SQLite
                        ? QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid")
                        : QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                         "DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                    {table});
    }

    // Every row of every table that holds any, in the columns it had:
    // table -> (columns, rows).
    QMap<QString, QPair<QStringList, QStringList>> everyRow()
    {
        QMap<QString, QPair<QStringList, QStringList>> out;
        for (const schema::Table& t : schema::Schema::suite().tables()) {
            if (t.name() == QLatin1String("ut_version_esquema"))
                continue;
            const QStringList columns = columnsOf(t.name());
            if (columns.isEmpty())
                continue;
            QStringList positions;
            for (int i = 1; i <= columns.size(); ++i)
                positions << QString::number(i);
            const QStringList held = rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                              .arg(columns.join(QStringLiteral(", ")), t.name(),
                                                   positions.join(QStringLiteral(", "))));
            if (!held.isEmpty())
                out.insert(t.name(), {columns, held});
        }
        return out;
    }

    // How the engine reads the statement, one line per table it reads: on
    // SQLite the plan's lines, on MariaDB "table|access|index".
    QStringList plan(const QString& sql, const QVariantList& values)
    {
        if (engine() == db::Engine::SQLite) {
            QStringList lines;
            for (const QString& row : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values))
                lines << row.section(QLatin1Char('|'), 3);
            return lines;
        }
        QStringList lines;
        auto rs = cnn().OpenRecordset(QStringLiteral("EXPLAIN ") + sql, values);
        EXPECT_TRUE(rs) << cnn().lastErrorText().toStdString();
        for (; rs && rs->hasRow(); rs->MoveNext())
            if (!rs->field(QStringLiteral("table")).asString().startsWith(QLatin1Char('<')))  // a union's result
                lines << QStringList{rs->field(QStringLiteral("table")).asString(),
                                     rs->field(QStringLiteral("type")).asString(),
                                     rs->field(QStringLiteral("key")).asString(QStringLiteral("<NULL>"))}
                             .join(QLatin1Char('|'));
        return lines;
    }
};

TEST_F(FirstReleaseDbTest, ItsDayIsKeptWholeByTheUpgradeAndTheTicketSearchReadsTheNewIndexes)
{
    QString why;
    ASSERT_TRUE(testing_support::emptyDatabase(cnn(), &why)) << why.toStdString();
    ASSERT_TRUE(testing_support::createVersionOne(cnn(), true, &why)) << why.toStdString();
    // A day's worth: its sales with their lines and payments, closed by a
    // cut, and the catalogue they were sold from.
    EXPECT_GE(count(QStringLiteral("Venta"), QStringLiteral("Documento = 6")), 5);
    EXPECT_GE(count(QStringLiteral("DVenta")), 5);
    EXPECT_GE(count(QStringLiteral("MovCaja")), 5);
    EXPECT_EQ(count(QStringLiteral("Corte"), QStringLiteral("Cerrado = 1")), 1);
    EXPECT_GE(count(QStringLiteral("Producto")), 10);
    const auto before = everyRow();
    for (const char* table : {"Venta", "DVenta", "MovCaja", "Corte", "Producto"})
        EXPECT_TRUE(before.contains(QLatin1String(table))) << table;

    QString message;
    ASSERT_EQ(schema::openSchema(cnn(), &message), schema::OpenSchema::Upgraded) << message.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema")).toInt(), schema::Schema::Version);
    // Every row of before, in every column it had, as it was; the
    // rows steps add are the rights they register and the marketing
    // catalogue's rows under keys the day had not used.
    const QStringList addedRights = {QStringLiteral("QJ1-20-10-016"), QStringLiteral("FV-10-00-000")};
    for (const QString& right : addedRights)
        EXPECT_EQ(count(QStringLiteral("UserRight"), QStringLiteral("Codigo = '%1'").arg(right)), 1) << right.toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QStringList positions;
        for (int i = 1; i <= it->first.size(); ++i)
            positions << QString::number(i);
        const qsizetype keyColumn = it->first.indexOf(QStringLiteral("Sys_PK"));
        QStringList keysBefore;
        for (const QString& row : it->second)
            keysBefore << row.section(QLatin1Char('|'), int(keyColumn), int(keyColumn));
        QStringList addedKeys;
        for (const schema::KeyedRow& row : schema::marketingCatalogueRows())
            if (keyColumn >= 0 && row.table.compare(it.key(), Qt::CaseInsensitive) == 0 &&
                !keysBefore.contains(QString::number(row.key)))
                addedKeys << QString::number(row.key);
        const QString besidesAdded =
            it.key() == QLatin1String("UserRight")
                ? QStringLiteral(" WHERE Codigo NOT IN ('%1')").arg(addedRights.join(QStringLiteral("', '")))
            : !addedKeys.isEmpty() ? QStringLiteral(" WHERE Sys_PK NOT IN (%1)").arg(addedKeys.join(QStringLiteral(", ")))
                                   : QString();
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2%4 ORDER BY %3")
                           .arg(it->first.join(QStringLiteral(", ")), it.key(), positions.join(QStringLiteral(", ")),
                                besidesAdded))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  it->second.join(QLatin1Char('\n')).toStdString());
    }

    // The ticket search the next morning for the day's first ticket: by
    // its reference, its folio and a part of it among the recent days'
    // documents, each read in an index, the last in the index of dates
    // and references the history added, never by reading every sale.
    const QString reference = scalar(QStringLiteral("SELECT MIN(Referencia) FROM Venta WHERE Documento = 6")).toString();
    const QDateTime day = scalar(QStringLiteral("SELECT MIN(Fecha) FROM Venta WHERE Documento = 6")).toDateTime();
    ASSERT_FALSE(reference.isEmpty());
    const QDateTime recentFrom(day.date().addDays(1 - pos::TicketCancellation::RecentDays), QTime(0, 0));
    const QStringList read = plan(pos::TicketCancellation::matchesStatement(),
                                  {reference, qint64(1), recentFrom, QStringLiteral("%") + reference + QStringLiteral("%")});
    const std::string shown = read.join(QLatin1Char('\n')).toStdString();
    if (engine() == db::Engine::SQLite) {
        EXPECT_EQ(read.filter(QStringLiteral("USING COVERING INDEX ix_Venta_Fecha_Referencia (Fecha>?)")).size(), 1)
            << shown;
        EXPECT_EQ(read.filter(QStringLiteral("ix_Venta_Referencia (Referencia=?)")).size(), 1) << shown;
        EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^SCAN (Venta|t)\\b"))).size(), 0) << shown;
    } else {
        EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^Venta\\|range\\|ix_Venta_Fecha_Referencia$"))).size(), 1)
            << shown;
        EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^Venta\\|ref\\|ix_Venta_Referencia$"))).size(), 1)
            << shown;
        EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^(Venta|t)\\|(ALL|index)\\|"))).size(), 0) << shown;
    }
}

} // namespace
