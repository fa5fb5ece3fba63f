/*
 * Holds the common ground of ticket invoicing: the library-wide values, the reading, rounding and
 * writing of amounts, and the queries that list and load tickets. Typed text goes through
 * TextoDecimal and leerNumero to become a number or a Currency, and formatoMonto turns amounts
 * back into text. The queries here go through AbrirConsulta, which folds "failed" and "no rows"
 * into one empty answer. buscarTickets loads each candidate with cargarTicket, so the list shows
 * amounts already reduced by credit notes.
 */
#include "libs/billmaker/Billmaker.h"

#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"

#include <cmath>

namespace billmaker {

LibraryValues& libraryValues()
{
    // One instance for the whole process, made on first use. Callers get a reference, so a change
    // made through it is seen by all of them.
    static LibraryValues values;
    return values;
}

QString TextoDecimal(const QVariant& value)
{
    // An invalid or unconvertible value reads as zero, but an empty string passes through empty.
    if (!value.isValid() || !value.canConvert<QString>())
        return QStringLiteral("0");
    QString text = value.toString();
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Picks out the leading number by hand (blanks, one sign, digits, one point, digits) and converts
// just that piece: "-3,50 kg" becomes "-3.50 kg" and gives -3.5. An exponent is not part of the
// piece, so "1e5" reads as 1.
double leerNumero(const QString& text)
{
    const QString t = TextoDecimal(text);
    qsizetype i = 0;
    while (i < t.size() && (t.at(i) == QLatin1Char(' ') || t.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    // isDigit() also accepts the digits of other scripts; the limit of 128 keeps the scan to 0-9.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A lone sign or point, such as "-" or ".", is not a number.
    if (!digits)
        return 0;
    bool ok = false;
    QString number = t.mid(start, i - start);
    // "5." is cut to "5" before the conversion; the check on digits above ensures that something
    // is left to convert.
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    const double value = number.toDouble(&ok);
    // A number too large for a double gives 0 instead of infinity.
    return ok && std::isfinite(value) ? value : 0;
}

Currency leerMonto(const QString& text)
{
    return Currency::fromDouble(leerNumero(text));
}

QString formatoMonto(Currency amount)
{
    // Rounding comes before the zero is cut, so 0.996 gives "1.00" and not ".00". The tests below
    // match from the start of the text, so 10.50 keeps its zero.
    QString text = amount.round(2).toString(2);
    // "#.00": no digit before the point below 1.
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0.")))
        text.remove(1, 1);
    return text;
}

QString formatoMonto(double amount)
{
    return formatoMonto(redondear(amount));
}

Currency redondear(double amount)
{
    // The conversion to Currency comes first, so the rounding works on a decimal amount and not on
    // the binary double.
    return Currency::fromDouble(amount).round(2);
}

std::optional<db::Recordset> AbrirConsulta(db::Connection* cnn, const QString& sql, const QVariantList& values)
{
    if (!cnn || !cnn->isOpen())
        return std::nullopt;
    std::optional<db::Recordset> rs = cnn->OpenRecordset(sql, values);
    // A caller that gets a recordset can read its first row without testing eof(). Failure and an
    // empty result look the same from outside.
    if (!rs || !rs->hasRow())
        return std::nullopt;
    return rs;
}

QString fechaCorta(const QDate& date)
{
    // A fixed table keeps the month names Spanish whatever the system's locale.
    static const char* const months[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                           "jul", "ago", "sep", "oct", "nov", "dic"};
    // month() is 0 for an invalid date, which would index before the start of the table.
    if (!date.isValid())
        return QString();
    // Day and year are padded to two digits: 9 November 2007 gives "09/nov/07".
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// What the ticket's credit notes (the returns and refunds applied to it,
// not cancelled) took back, column by column.
const QString kReturned = QStringLiteral(
    "SELECT COALESCE(SUM(n.Subtotal), 0) AS Subtotal, COALESCE(SUM(n.Descuento1), 0) AS Descuento1, "
    "COALESCE(SUM(n.Descuento2), 0) AS Descuento2, COALESCE(SUM(n.Impuesto1), 0) AS Impuesto1, "
    "COALESCE(SUM(n.Impuesto2), 0) AS Impuesto2, COALESCE(SUM(n.Impuesto3), 0) AS Impuesto3, "
    "COALESCE(SUM(n.Impuesto4), 0) AS Impuesto4 FROM Venta n "
    "WHERE n.AplicadoA = ? AND n.Documento = 5 AND n.StatusAdministrativo <> 99");

// The text is escaped before the outer "%" signs are added, so only those two act as wildcards.
// The SQL has to append db::likeEscape() to go with the escapes. An empty text gives "%%", which
// matches any reference that is not null.
QString likePattern(const QString& text)
{
    return QLatin1Char('%') + db::escapeLike(text) + QLatin1Char('%');
}

} // namespace

std::optional<QList<TicketFound>> buscarTickets(db::Connection* cnn, const QString& text)
{
    std::optional<db::Recordset> rs = AbrirConsulta(
        cnn,
        QStringLiteral("SELECT v.Sys_PK, v.Referencia, v.Fecha, c.Nombre, v.Subtotal, v.Descuento1, v.Descuento2, "
                       "v.Impuesto1, v.Impuesto2, v.Impuesto3, v.Impuesto4 "
                       "FROM Venta v INNER JOIN Cliente c ON v.ICliente = c.Sys_PK "
                       "WHERE v.StatusAdministrativo = 3 AND v.Documento = 6 AND v.StatusFacturacion = 1 "
                       "AND v.StatusFinanciero = 2 AND v.Referencia LIKE ?")
            + db::likeEscape() + QStringLiteral(" ORDER BY v.Sys_PK"),
        {likePattern(text)});
    if (!rs)
        return std::nullopt;
    QList<TicketFound> found;
    for (; !rs->eof(); rs->MoveNext()) {
        const qint64 key = rs->field(QStringLiteral("Sys_PK")).asLong();
        // What the ticket finally kept: a ticket whose every unit came back
        // has nothing to invoice.
        const std::optional<TicketAmounts> kept = cargarTicket(cnn, key);
        // One ticket that cannot be loaded gives up the whole list instead of returning an
        // incomplete one.
        if (!kept)
            return std::nullopt;
        // All four taxes count here, unlike in TicketAmounts::total(), which adds only the first;
        // the tip is left out. A net of 100 with taxes of 16 and 8 is listed as 124.00.
        const Currency total = kept->neto() + kept->impuesto[0] + kept->impuesto[1] + kept->impuesto[2]
                               + kept->impuesto[3];
        if (total <= Currency())
            continue;
        const QStringList parts{fechaCorta(rs->field(QStringLiteral("Fecha")).asDateTime().date()),
                                rs->field(QStringLiteral("Referencia")).asString(),
                                rs->field(QStringLiteral("Nombre")).asString(), formatoMonto(total)};
        found.append({key, parts.join(QLatin1Char(' '))});
    }
    // Can be an empty list when rows were found but none kept an amount; callers have to tell that
    // apart from the missing answer above.
    return found;
}

QString ticketsNoOfrecidos(db::Connection* cnn, const QString& text)
{
    // The conditions on the invoice sit in the ON clause, so a ticket with no live invoice still
    // comes back, with Factura null. In the WHERE clause they would drop it.
    std::optional<db::Recordset> rs = AbrirConsulta(
        cnn,
        QStringLiteral("SELECT v.Sys_PK, v.Referencia, v.StatusAdministrativo, v.StatusFacturacion, "
                       "v.StatusFinanciero, f.Referencia AS Factura FROM Venta v LEFT JOIN Venta f "
                       "ON f.Sys_PK = v.AplicadoA AND f.Documento = 4 AND f.StatusAdministrativo <> 99 "
                       "WHERE v.Documento = 6 AND v.Referencia LIKE ?")
            + db::likeEscape() + QStringLiteral(" ORDER BY v.Sys_PK"),
        {likePattern(text)});
    if (!rs)
        return {};
    constexpr int kShown = 5;
    QStringList reasons;
    int more = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        const QString reference = rs->field(QStringLiteral("Referencia")).asString();
        const QString invoice = rs->field(QStringLiteral("Factura")).asString();
        QString why;
        // The order decides which reason is shown: a cancelled ticket says so even if it was also
        // invoiced. The last branch is reached by tickets that pass the status conditions of
        // buscarTickets, so its text fits only when that search has offered none of them.
        if (rs->field(QStringLiteral("StatusAdministrativo")).asLong() == 99)
            why = QStringLiteral("cancelado");
        else if (!invoice.isEmpty())
            why = QStringLiteral("ya facturado como ") + invoice;
        else if (rs->field(QStringLiteral("StatusFacturacion")).asLong() != 1)
            why = QStringLiteral("ya facturado");
        else if (rs->field(QStringLiteral("StatusFinanciero")).asLong() != 2
                 || rs->field(QStringLiteral("StatusAdministrativo")).asLong() != 3)
            why = QStringLiteral("aún no está cobrado");
        else
            why = QStringLiteral("devuelto por completo");
        // Eight matches give five reasons and then "y 3 más".
        if (reasons.size() < kShown)
            reasons << QStringLiteral("%1: %2").arg(reference, why);
        else
            ++more;
    }
    if (reasons.isEmpty())
        return {};
    if (more > 0)
        reasons << QStringLiteral("y %1 más").arg(more);
    return QStringLiteral("No hay tickets que facturar con ese folio:\r\n") + reasons.join(QStringLiteral("\r\n"));
}

// Tells whether a tax beyond the first is above zero, which is the part total() leaves out.
bool TicketAmounts::otrosImpuestos() const
{
    return impuesto[1] > Currency() || impuesto[2] > Currency() || impuesto[3] > Currency();
}

std::optional<TicketAmounts> cargarTicket(db::Connection* cnn, qint64 key)
{
    std::optional<db::Recordset> rs = AbrirConsulta(
        cnn,
        QStringLiteral("SELECT Referencia, Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, "
                       "Impuesto4, ImporteAdicional FROM Venta WHERE Sys_PK = ?"),
        {key});
    if (!rs)
        return std::nullopt;
    TicketAmounts t;
    t.referencia = rs->field(QStringLiteral("Referencia")).asString();
    t.subtotal = rs->field(QStringLiteral("Subtotal")).asCurrency();
    t.descuento1 = rs->field(QStringLiteral("Descuento1")).asCurrency();
    t.descuento2 = rs->field(QStringLiteral("Descuento2")).asCurrency();
    for (int i = 0; i < 4; ++i)
        t.impuesto[i] = rs->field(QStringLiteral("Impuesto%1").arg(i + 1)).asCurrency();
    t.propina = rs->field(QStringLiteral("ImporteAdicional")).asCurrency();
    // An invoice never exceeds what the ticket finally kept: what its credit
    // notes took back is not invoiced.
    std::optional<db::Recordset> back = AbrirConsulta(cnn, kReturned, {key});
    // A SUM without GROUP BY yields one row even when there are no credit notes, so an empty
    // answer here means that the query failed.
    if (!back)
        return std::nullopt;
    t.subtotal -= back->field(QStringLiteral("Subtotal")).asCurrency();
    t.descuento1 -= back->field(QStringLiteral("Descuento1")).asCurrency();
    t.descuento2 -= back->field(QStringLiteral("Descuento2")).asCurrency();
    for (int i = 0; i < 4; ++i)
        t.impuesto[i] -= back->field(QStringLiteral("Impuesto%1").arg(i + 1)).asCurrency();
    return t;
}

qint64 PrimerImpuesto(db::Connection* cnn)
{
    std::optional<db::Recordset> rs = AbrirConsulta(cnn, QStringLiteral("SELECT Sys_PK FROM cfgImpuesto ORDER BY Sys_PK"));
    // A failed query also answers 0, the same as an empty table.
    return rs ? rs->field(0).asLong() : 0;
}

QString textoCliente(const QString& nombre, const QString& rfc, const QString& codigo)
{
    return nombre + QStringLiteral(" - ") + rfc + QStringLiteral(" [") + codigo + QLatin1Char(']');
}

} // namespace billmaker
