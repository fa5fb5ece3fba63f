/*
 * Holds the rules behind the configuration dialogs as plain functions over a database connection
 * and a settings store, plus one small class that reprints tickets. Statements go through one
 * helper that treats a missing or closed connection like a failed query, so callers test a single
 * condition. A reprint narrows step by step: series code to series keys, keys to folios, folio to
 * processed sale, sale to the amounts of its cash movement, and then the supplied print function.
 * Days travel as one integer and are turned back into a date range before a query uses them.
 */
#include "pos/tillfront/config/ConfigLogic.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/settings/NodeVars.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tillfront {

namespace {

// Written under the same application, section and key that the shell reads the timeout from;
// changing them here alone would make a saved value have no effect.
const settings::NodeSetting kDialogTimeout{settings::kSuiteApplication, "POSVAR", "dialogtimeout", "45"};

std::optional<db::Recordset> query(db::Connection* connection, const QString& sql, const QVariantList& values = {})
{
    // Null and closed connections are answered here, so the functions below may be called before a
    // connection exists.
    if (!connection || !connection->isOpen())
        return std::nullopt;
    return connection->OpenRecordset(sql, values);
}

SeriesList seriesOf(db::Connection* connection, const QString& sql)
{
    // The list is also empty after a failed query, so callers cannot tell that from a database
    // without series.
    SeriesList list;
    auto rs = query(connection, sql);
    if (!rs)
        return list;
    for (; !rs->eof(); rs->MoveNext())
        list << SeriesEntry{rs->value(0).toLongLong(), rs->value(1).toString()};
    return list;
}

Currency money(const QVariant& value)
{
    // A NULL amount counts as zero, so a cash movement with unused payment columns can still be
    // printed.
    return vb::IsNull(value) || vb::IsEmpty(value) ? Currency() : Currency::fromVariant(value);
}

} // namespace

SeriesList activeTicketSeries(db::Connection* connection)
{
    // COALESCE makes a series whose Activo is NULL inactive; a bare comparison with NULL would be
    // neither true nor false.
    return seriesOf(connection, QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos "
                                               "WHERE Documento = 6 AND COALESCE(Activo, 0) <> 0"));
}

SeriesList allTicketSeries(db::Connection* connection)
{
    return seriesOf(connection, QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos WHERE Documento = 6"));
}

SeriesList returnSeries(db::Connection* connection)
{
    // Here a NULL fiscal flag counts as 0, so such a series is offered as non-fiscal.
    return seriesOf(connection, QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos "
                                               "WHERE Documento = 5 AND COALESCE(fiscal, 0) = 0"));
}

int indexOfCode(const SeriesList& list, const QString& code)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).code.compare(code, Qt::CaseSensitive) == 0)
            return i;
    }
    return -1;
}

const std::array<OptionSwitch, 7>& additionalOptions()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The array's size is part of the declared type and has to change with the entries.
    static const std::array<OptionSwitch, 7> options{{
        {"Check1", "POSVAR", "cCantidadAuto", "0"},
        {"Check2", "POSVAR", "cNoMostrarPrecio", "0"},
        // One default for this key wherever it is read.
        {"Check4", settings::node::cDetalleComanda.section, settings::node::cDetalleComanda.key,
         settings::node::cDetalleComanda.defaultValue},
        {"Check5", "POSVAR", "cMostrarTeclado", "1"},
        {"Check8", "POSVAR", "cIndicaciones", "0"},
        {"chkQwerty", "NodeVars", "QwertyMode", "0"},
        {"chkSoloArticulos", "NodeVars", "rSalidaSoloArticulos", "0"},
    }};
    return options;
}

const std::array<const char*, 9>& cashCutSections()
{
    // Callers address these by index, so a new key belongs at the end and the order must stay.
    static const std::array<const char*, 9> keys{"cPrintTitle", "DetailsCZ",    "LineSales", "DepSales",   "cPrintSeller",
                                                 "cAvSales",    "cNoSales",     "cDesgIVA",  "cVentaXHora"};
    return keys;
}

int readOption(const settings::NodeVars& store, const char* section, const char* key, const char* defaultValue)
{
    const double value = vb::Val(store.Get(QString::fromLatin1(settings::kSuiteApplication), QString::fromLatin1(section),
                                           QString::fromLatin1(key), QString::fromLatin1(defaultValue)));
    // "-1" gives -1 and then 1, so switches written as -1/0 and as 1/0 read alike. The cap at 2^30
    // comes before the narrowing to int: 5000000000 gives 1073741824 and not a wrapped number.
    const qint64 whole = vb::CLng(value);
    return int(std::min<qint64>(whole < 0 ? -whole : whole, qint64(1) << 30));
}

bool SetDialogTimeout(settings::NodeVars& store, double seconds)
{
    // The finite test is needed besides the sign test, because NaN < 0 is false and NaN would get
    // through to the rounding.
    if (!std::isfinite(seconds) || seconds < 0)
        return false;
    return store.Set(QString::fromLatin1(kDialogTimeout.application), QString::fromLatin1(kDialogTimeout.section),
                     QString::fromLatin1(kDialogTimeout.key), QString::number(vb::CLng(seconds)));
}

qint64 folioNumber(const QString& text)
{
    // Halves go to the even neighbour here too: "12.5" gives 12 and "13.5" gives 14.
    return vb::CLng(vb::Val(text));
}

// The connection is borrowed and must outlive this object; the print function is moved in and
// owned.
TicketReprint::TicketReprint(db::Connection* connection, TicketPrinter print)
    : m_connection(connection), m_print(std::move(print))
{
}

// All folios are collected before the first ticket is printed, so a query that fails on a later
// series leaves no half-printed range. With first greater than last no folio matches and the
// answer is NothingFound.
TicketReprint::Outcome TicketReprint::ReimprimirRango(const QString& series, qint64 first, qint64 last)
{
    // The series code is compared in C++ as well: the engines compare text
    // without regard to case, a series code is exact. Then each series'
    // folios in the range, by the series' key and the number, so the range
    // is read in the index of folios whatever the number of folios issued.
    auto rs = query(m_connection, QStringLiteral("SELECT Sys_PK, Serie FROM BlockDocumentos WHERE Serie = ?"), {series});
    if (!rs)
        return Outcome::QueryFailed;
    // Several rows can carry the same code, so the keys are gathered in a list.
    QList<qint64> blocks;
    for (; !rs->eof(); rs->MoveNext()) {
        if (rs->value(1).toString() == series)
            blocks << rs->value(0).toLongLong();
    }
    QList<QPair<qint64, qint64>> numbered; // number, folio key
    for (qint64 block : std::as_const(blocks)) {
        auto range = query(m_connection,
                           QStringLiteral("SELECT Sys_PK, Folio FROM FoliosDocumentos "
                                          "WHERE Block = ? AND Folio >= ? AND Folio <= ? ORDER BY Folio"),
                           {block, first, last});
        if (!range)
            return Outcome::QueryFailed;
        for (; !range->eof(); range->MoveNext())
            numbered << QPair<qint64, qint64>{range->value(1).toLongLong(), range->value(0).toLongLong()};
    }
    // Each series came sorted by itself; this merges them. Folios 5 and 7 of one series and 6 of
    // another print as 5, 6, 7, and equal numbers keep the order of their series.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<qint64> folios;
    for (const auto& n : std::as_const(numbered))
        folios << n.second;
    if (folios.isEmpty())
        return Outcome::NothingFound;
    for (qint64 folio : folios)
        ReimprimirFolio(folio);
    return Outcome::Printed;
}

void TicketReprint::ReimprimirFolio(qint64 folioKey)
{
    // Total is subtotal less discounts plus taxes: 100.00 - 10.00 + 14.40 = 104.40, with a NULL
    // part counted as zero so that it does not make the whole sum NULL. When several processed
    // sales share the folio, the one with the lowest key is used.
    auto rs = query(m_connection,
                    QStringLiteral("SELECT Sys_PK, Referencia, FormaPago, "
                                   "(COALESCE(Subtotal, 0) - COALESCE(Descuento1, 0) - COALESCE(Descuento2, 0)) + "
                                   "COALESCE(Impuesto1, 0) + COALESCE(Impuesto2, 0) + COALESCE(Impuesto3, 0) + "
                                   "COALESCE(Impuesto4, 0) AS Total, IMovCaja "
                                   "FROM Venta WHERE StatusAdministrativo = 3 AND IFolio = ? ORDER BY Sys_PK"),
                    {folioKey});
    // A folio without a processed sale is passed over, and the range goes on with the next one.
    if (!rs || rs->eof())
        return;
    Currency credit;
    qint64 movement = 0;
    // A sale with FormaPago 2 prints its whole total as credit and leaves the movement at 0, so no
    // cash movement is read. The others take their amounts from the movement and print a credit of
    // zero.
    if (rs->value(QStringLiteral("FormaPago")).toInt() == 2)
        credit = money(rs->value(QStringLiteral("Total")));
    else
        movement = rs->value(QStringLiteral("IMovCaja")).toLongLong();
    ReimprimirTicket(rs->value(QStringLiteral("Sys_PK")).toLongLong(), rs->value(QStringLiteral("Referencia")).toString(),
                     credit, movement);
}

void TicketReprint::ReimprimirTicket(qint64 sale, const QString& reference, const Currency& credit, qint64 movement)
{
    Currency cash, cards, vouchers, cheques, deposits;
    // Without a movement, or when its row is not found, the payment amounts stay zero and the
    // ticket is still printed.
    if (movement > 0) {
        auto rs = query(m_connection,
                        QStringLiteral("SELECT Efectivo, Tarjetas, Vales, Cheques, Depositos FROM MovCaja WHERE Sys_PK = ?"),
                        {movement});
        if (rs && !rs->eof()) {
            cash = money(rs->value(0));
            cards = money(rs->value(1));
            vouchers = money(rs->value(2));
            cheques = money(rs->value(3));
            deposits = money(rs->value(4));
        }
    }
    if (m_print)
        m_print(int(sale), reference, {Currency::fromUnits(-1), cash, cheques, cards, vouchers, deposits, credit});
}

int diaCorte(const QDate& date)
{
    // 7 March 2031 gives 20310000 + 300 + 7 = 20310307, so later days also compare as larger
    // numbers.
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

QDate dateOfDiaCorte(int day)
{
    // Undoes the packing: 20310307 / 10000 = 2031, 203103 % 100 = 3 and 20310307 % 100 = 7. A
    // value of 0, or one such as 20310230, gives an invalid date.
    return QDate(day / 10000, (day / 100) % 100, day % 100);
}

bool cutsClosedOn(db::Connection* connection, int day, QList<CutEntry>* cuts)
{
    const QDate date = dateOfDiaCorte(day);
    if (!date.isValid())
        return false;
    // The range is half open: a cut closed at 23:59:59.999 belongs to this day, one closed at
    // midnight to the next, and none falls in both.
    const QDateTime from(date, QTime(0, 0));
    const QDateTime to(date.addDays(1), QTime(0, 0));
    auto rs = query(connection,
                    QStringLiteral("SELECT c.Sys_PK, c.FApertura, c.FCierre, j.Nombre FROM Corte c "
                                   "INNER JOIN Cajero j ON c.ICajero = j.Sys_PK "
                                   "WHERE c.Cerrado <> 0 AND c.FCierre >= ? AND c.FCierre < ? "
                                   "ORDER BY c.FCierre DESC, c.Sys_PK DESC"),
                    {from, to});
    if (!rs)
        return false;
    const QLocale locale;
    const auto when = [&locale](const QVariant& value) {
        return value.isNull() ? QString() : locale.toString(value.toDateTime(), QLocale::ShortFormat);
    };
    // Cleared only after the query has succeeded, so a false answer leaves the caller's list as it
    // was.
    cuts->clear();
    for (; !rs->eof(); rs->MoveNext()) {
        cuts->append(CutEntry{rs->value(0).toLongLong(),
                              when(rs->value(1)) + QStringLiteral(" al ") + when(rs->value(2)) + QStringLiteral(" : ") +
                                  rs->value(3).toString()});
    }
    return true;
}

} // namespace tillfront
