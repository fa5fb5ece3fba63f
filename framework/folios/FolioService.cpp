/*
 * Numbers documents from per-series counters kept in BlockDocumentos and records each number given
 * in FoliosDocumentos. A series is read through a lookup, checked by prepare, and only then
 * numbered, either by save (the counter's next number) or by create (a number the caller chose).
 * Both first update the series row and go by the row count, so a series read earlier is never
 * trusted for the counter. Results come back as optionals or booleans, with the reason for a
 * refusal left in lastErr and lastErrDescrip, and numbering needs a transaction opened by the
 * caller.
 */
#include "framework/folios/FolioService.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

#include <QStringList>

namespace folios {

namespace {

// A series whose counter has run into numbers recorded by hand gives up
// after this many used numbers in a row instead of looping.
constexpr int MaxSkippedNumbers = 1000;

// The columns seriesOf() reads, in its order.
QString seriesColumns(const QString& alias)
{
    QStringList columns;
    // The position in this list is the offset seriesOf() adds to its first column: Sys_PK is 0 and
    // FolioActual is 5. A column added or moved here has to change there too.
    for (const char* column : {"Sys_PK", "Serie", "Documento", "Activo", "fiscal", "FolioActual"})
        columns << alias + QLatin1Char('.') + QLatin1String(column);
    return columns.join(QStringLiteral(", "));
}

} // namespace

// Only a reference is kept, so the connection has to outlive the service.
FolioService::FolioService(db::Connection& connection) : m_cnn(connection) {}

// Returns false in every case, so a caller can record the error and leave in one statement.
bool FolioService::fail(int number, const QString& text)
{
    lastErr = number;
    lastErrDescrip = text;
    return false;
}

bool FolioService::failFromConnection()
{
    // A failure for which the connection has no number becomes -1, because a lastErr of 0 means no
    // error.
    return fail(m_cnn.lastErrorNumber() != 0 ? m_cnn.lastErrorNumber() : -1, m_cnn.lastErrorText());
}

FolioService::SeriesLookup FolioService::lookup(const QString& alias, qint64 key)
{
    // Activo is not part of the condition: an inactive series is found here and refused later by
    // prepare.
    return {seriesColumns(alias), alias + QStringLiteral(".Sys_PK = ?"), {key}};
}

FolioService::SeriesLookup FolioService::lookup(const QString& alias, int documento, const QString& serie)
{
    SeriesLookup l{seriesColumns(alias), {}, {}};
    const QString p = alias + QLatin1Char('.');
    // A series without code may hold NULL or an empty text. The column is
    // compared as it is: on SQLite a function's result (COALESCE) loses the
    // column's case-blind collation.
    const QString code = serie.trimmed();
    if (code.isEmpty()) {
        // The brackets keep the OR inside the kind. AND binds tighter, so without them an empty
        // code would also match series of other kinds, and rows outside the conditions a caller
        // joins to this one.
        l.condition = p + QStringLiteral("Documento = ? AND (") + p + QStringLiteral("Serie IS NULL OR ") + p
                      + QStringLiteral("Serie = '')");
        // One value per placeholder, in the order of the condition; the empty text is written into
        // the SQL and needs none.
        l.values = {documento};
    } else {
        l.condition = p + QStringLiteral("Documento = ? AND ") + p + QStringLiteral("Serie = ?");
        l.values = {documento, code};
    }
    return l;
}

Series FolioService::seriesOf(const db::Recordset& row, int first)
{
    Series s;
    s.key = row.field(first).asLong();
    s.serie = row.field(first + 1).asString();
    s.documento = static_cast<int>(row.field(first + 2).asLong());
    s.activo = row.field(first + 3).asBool();
    s.fiscal = row.field(first + 4).asBool();
    s.folioActual = row.field(first + 5).asLong();
    return s;
}

// The table's alias is fixed as b here, so the lookup passed in must have been built with that
// alias.
std::optional<Series> FolioService::readSeries(const SeriesLookup& l)
{
    lastErr = 0;
    lastErrDescrip.clear();
    auto rs = m_cnn.OpenRecordset(QStringLiteral("SELECT ") + l.columns + QStringLiteral(" FROM BlockDocumentos b WHERE ")
                                      + l.condition,
                                  l.values);
    // A failed query and an empty result are kept apart: the first reports the connection's error,
    // the second ErrNoSeries.
    if (!rs) {
        failFromConnection();
        return std::nullopt;
    }
    if (!rs->hasRow()) {
        fail(ErrNoSeries, QStringLiteral("No existe la serie de documentos indicada."));
        return std::nullopt;
    }
    return seriesOf(*rs, 0);
}

std::optional<Series> FolioService::series(qint64 key)
{
    return readSeries(lookup(QStringLiteral("b"), key));
}

std::optional<Series> FolioService::seriesByCode(int documento, const QString& serie)
{
    return readSeries(lookup(QStringLiteral("b"), documento, serie));
}

std::optional<Folio> FolioService::prepare(qint64 seriesKey, int documento)
{
    const std::optional<Series> s = series(seriesKey);
    if (!s)
        return std::nullopt;
    return prepare(*s, documento);
}

std::optional<Folio> FolioService::prepare(const Series& s, int documento)
{
    lastErr = 0;
    lastErrDescrip.clear();
    // A documento of 0 skips the comparison of kinds, but the series must be active in either
    // case.
    if (!s.activo || (documento != 0 && s.documento != documento)) {
        fail(ErrNoSeries, QStringLiteral("La serie '%1' no está activa para este tipo de documento.").arg(s.serie));
        return std::nullopt;
    }
    Folio f;
    f.series = s.key;
    f.serie = s.serie;
    f.documento = s.documento;
    return f;
}

std::optional<Folio> FolioService::prepare(int documento, const QString& serie)
{
    const std::optional<Series> s = seriesByCode(documento, serie);
    if (!s) {
        // Replaces the general message with one that names the code. A connection error keeps its
        // own number and text.
        if (lastErr == ErrNoSeries)
            fail(ErrNoSeries, QStringLiteral("No existe la serie '%1' para este tipo de documento.").arg(serie.trimmed()));
        return std::nullopt;
    }
    return prepare(*s, documento);
}

// Outside a transaction the counter's step would be committed by itself, and a document that
// failed afterwards would leave its number used up.
bool FolioService::inTransaction()
{
    if (m_cnn.transactionLevel() > 0)
        return true;
    return fail(ErrNoTransaction,
                QStringLiteral("El folio se toma dentro de la transacción que guarda el documento."));
}

bool FolioService::insertFolio(Folio& folio)
{
    if (!m_cnn.Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) VALUES (?, ?, ?)"),
                       {vb::NewGuidText(), folio.series, folio.number}))
        return failFromConnection();
    // The key is set only after the INSERT has succeeded, and saved() goes by the key, so a folio
    // that was not recorded never counts as saved.
    folio.key = m_cnn.lastInsertId();
    return true;
}

bool FolioService::save(Folio& folio)
{
    lastErr = 0;
    lastErrDescrip.clear();
    // Saving twice is harmless: a folio that has its row keeps its number and the counter is not
    // moved again.
    if (folio.saved())
        return true;
    if (!inTransaction())
        return false;
    for (int attempt = 0; attempt < MaxSkippedNumbers; ++attempt) {
        // The take: the series row stays locked by this transaction from
        // here until it ends, and its counter moves only if it commits.
        qint64 affected = 0;
        if (!m_cnn.Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = FolioActual + 1 "
                                          "WHERE Sys_PK = ? AND Activo <> 0"),
                           {folio.series}, &affected))
            return failFromConnection();
        // No row matched: the series was deleted or switched off after prepare had accepted it.
        if (affected != 1)
            return fail(ErrNoSeries, QStringLiteral("La serie '%1' ya no existe o no está activa.").arg(folio.serie));
        // The number taken, and whether it is recorded already, in one read.
        const auto taken = m_cnn.OpenRecordset(
            QStringLiteral("SELECT b.FolioActual, (SELECT COUNT(*) FROM FoliosDocumentos f WHERE f.Block = b.Sys_PK "
                           "AND f.Folio = b.FolioActual) FROM BlockDocumentos b WHERE b.Sys_PK = ?"),
            {folio.series});
        if (!taken || !taken->hasRow())
            return failFromConnection();
        // With the counter at 0 and the numbers 1 and 2 already recorded, the first two passes
        // give 1 and 2 and are skipped, and the third gives 3.
        const qint64 candidate = taken->field(0).asLong();
        // A number recorded by hand beyond an older counter is skipped.
        if (taken->field(1).asLong() > 0)
            continue;
        folio.number = candidate;
        if (insertFolio(folio))
            return true;
        // Puts the folio back to its prepared state, without a number, when its row could not be
        // written.
        folio.number = 0;
        return false;
    }
    return fail(ErrUsed, QStringLiteral("La serie '%1' no tiene folios libres.").arg(folio.serie));
}

std::optional<Folio> FolioService::take(int documento, const QString& serie)
{
    std::optional<Folio> f = prepare(documento, serie);
    if (!f || !save(*f))
        return std::nullopt;
    return f;
}

std::optional<Folio> FolioService::take(qint64 seriesKey)
{
    std::optional<Folio> f = prepare(seriesKey);
    if (!f || !save(*f))
        return std::nullopt;
    return f;
}

bool FolioService::validNumber(qint64 number)
{
    lastErr = 0;
    lastErrDescrip.clear();
    // The upper bound is the largest signed 32-bit integer.
    if (number >= 1 && number <= 2147483647)
        return true;
    return fail(ErrBadNumber, QStringLiteral("El folio %1 no es válido.").arg(number));
}

std::optional<Folio> FolioService::create(qint64 seriesKey, qint64 number)
{
    if (!validNumber(number))
        return std::nullopt;
    const std::optional<Series> s = series(seriesKey);
    if (!s)
        return std::nullopt;
    return create(*s, number);
}

std::optional<Folio> FolioService::create(const Series& series, qint64 number)
{
    // Checked again because this overload is also called directly; the one by key checks first to
    // refuse a bad number without a query.
    if (!validNumber(number))
        return std::nullopt;
    std::optional<Folio> f = prepare(series);
    if (!f || !inTransaction())
        return std::nullopt;
    const qint64 seriesKey = series.key;
    // The series row decides, locked from here to the caller's end: a number
    // is either a free one below the counter or the counter's next one,
    // never beyond it (a gap the series would carry for ever).
    qint64 affected = 0;
    // With the counter at 9, number 10 passes (9 >= 9) and moves it to 10, number 5 passes and
    // leaves it at 9, and number 12 fails (9 >= 11 is false) and matches no row.
    if (!m_cnn.Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = CASE WHEN FolioActual < ? THEN ? "
                                      "ELSE FolioActual END WHERE Sys_PK = ? AND Activo <> 0 AND FolioActual >= ?"),
                       {number, number, seriesKey, number - 1}, &affected)) {
        failFromConnection();
        return std::nullopt;
    }
    // No match has two possible causes. The second read tells them apart: a row means the number
    // was too high, no row means the series is gone or inactive.
    if (affected != 1) {
        const auto row = m_cnn.OpenRecordset(
            QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = ? AND Activo <> 0"), {seriesKey});
        if (!row) {
            failFromConnection();
            return std::nullopt;
        }
        if (row->hasRow())
            fail(ErrBeyond, QStringLiteral("El folio %1 de la serie '%2' no está permitido: el siguiente folio de la "
                                           "serie es el %3.")
                                .arg(number)
                                .arg(f->serie)
                                .arg(row->field(0).asLong() + 1));
        else
            fail(ErrNoSeries, QStringLiteral("La serie '%1' ya no existe o no está activa.").arg(f->serie));
        return std::nullopt;
    }
    // Asked after the UPDATE, while the series row is held, so another terminal cannot take this
    // number between the question and the INSERT.
    const auto used = m_cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos WHERE Block = ? AND Folio = ?"),
                                   {seriesKey, number});
    if (!used) {
        failFromConnection();
        return std::nullopt;
    }
    if (used->toLongLong() > 0) {
        fail(ErrUsed, QStringLiteral("El folio %1 de la serie '%2' ya fue usado.").arg(number).arg(f->serie));
        return std::nullopt;
    }
    f->number = number;
    if (!insertFolio(*f))
        return std::nullopt;
    return f;
}

std::optional<qint64> FolioService::peekNext(qint64 seriesKey)
{
    const std::optional<Series> s = series(seriesKey);
    if (!s)
        return std::nullopt;
    return s->folioActual + 1;
}

QString FolioService::text(const Folio& folio)
{
    // A prepared folio has number 0 and so gives an empty text, not a reference such as "T-0".
    if (folio.number <= 0)
        return {};
    const QString serie = folio.serie.trimmed();
    return serie.isEmpty() ? QString::number(folio.number) : serie + QLatin1Char('-') + QString::number(folio.number);
}

} // namespace folios
