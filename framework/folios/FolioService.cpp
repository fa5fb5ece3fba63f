#include "framework/folios/FolioService.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"

namespace folios {

namespace {

// A series whose counter has run into numbers recorded by hand gives up
// after this many used numbers in a row instead of looping.
constexpr int MaxSkippedNumbers = 1000;

const QString kSeriesColumns = QStringLiteral("SELECT Sys_PK, Serie, Documento, Activo, fiscal, FolioActual "
                                              "FROM BlockDocumentos WHERE ");

} // namespace

FolioService::FolioService(db::Connection& connection) : m_cnn(connection) {}

bool FolioService::fail(int number, const QString& text)
{
    lastErr = number;
    lastErrDescrip = text;
    return false;
}

bool FolioService::failFromConnection()
{
    return fail(m_cnn.lastErrorNumber() != 0 ? m_cnn.lastErrorNumber() : -1, m_cnn.lastErrorText());
}

std::optional<Series> FolioService::readSeries(const QString& where, const QVariantList& values)
{
    lastErr = 0;
    lastErrDescrip.clear();
    auto rs = m_cnn.OpenRecordset(kSeriesColumns + where, values);
    if (!rs) {
        failFromConnection();
        return std::nullopt;
    }
    if (!rs->hasRow()) {
        fail(ErrNoSeries, QStringLiteral("No existe la serie de documentos indicada."));
        return std::nullopt;
    }
    Series s;
    s.key = rs->field(0).asLong();
    s.serie = rs->field(1).asString();
    s.documento = static_cast<int>(rs->field(2).asLong());
    s.activo = rs->field(3).asBool();
    s.fiscal = rs->field(4).asBool();
    s.folioActual = rs->field(5).asLong();
    return s;
}

std::optional<Series> FolioService::series(qint64 key)
{
    return readSeries(QStringLiteral("Sys_PK = ?"), {key});
}

std::optional<Series> FolioService::seriesByCode(int documento, const QString& serie)
{
    // A series without code may hold NULL or an empty text. The column is
    // compared as it is: on SQLite a function's result (COALESCE) loses the
    // column's case-blind collation.
    const QString code = serie.trimmed();
    if (code.isEmpty())
        return readSeries(QStringLiteral("Documento = ? AND (Serie IS NULL OR Serie = '')"), {documento});
    return readSeries(QStringLiteral("Documento = ? AND Serie = ?"), {documento, code});
}

std::optional<Folio> FolioService::prepare(qint64 seriesKey, int documento)
{
    const std::optional<Series> s = series(seriesKey);
    if (!s)
        return std::nullopt;
    if (!s->activo || (documento != 0 && s->documento != documento)) {
        fail(ErrNoSeries, QStringLiteral("La serie '%1' no está activa para este tipo de documento.").arg(s->serie));
        return std::nullopt;
    }
    Folio f;
    f.series = s->key;
    f.serie = s->serie;
    f.documento = s->documento;
    return f;
}

std::optional<Folio> FolioService::prepare(int documento, const QString& serie)
{
    const std::optional<Series> s = seriesByCode(documento, serie);
    if (!s) {
        if (lastErr == ErrNoSeries)
            fail(ErrNoSeries, QStringLiteral("No existe la serie '%1' para este tipo de documento.").arg(serie.trimmed()));
        return std::nullopt;
    }
    return prepare(s->key, documento);
}

bool FolioService::inTransaction()
{
    if (m_cnn.transactionLevel() > 0)
        return true;
    return fail(ErrNoTransaction,
                QStringLiteral("El folio se toma dentro de la transacción que guarda el documento."));
}

bool FolioService::insertFolio(Folio& folio)
{
    const QString guid = vb::NewGuidText();
    if (!m_cnn.Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) VALUES (?, ?, ?)"),
                       {guid, folio.series, folio.number}))
        return failFromConnection();
    const auto key = m_cnn.scalar(QStringLiteral("SELECT Sys_PK FROM FoliosDocumentos WHERE Sys_GUID = ?"), {guid});
    if (!key)
        return failFromConnection();
    folio.key = key->toLongLong();
    return true;
}

bool FolioService::save(Folio& folio)
{
    lastErr = 0;
    lastErrDescrip.clear();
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
        if (affected != 1)
            return fail(ErrNoSeries, QStringLiteral("La serie '%1' ya no existe o no está activa.").arg(folio.serie));
        const auto number = m_cnn.scalar(QStringLiteral("SELECT FolioActual FROM BlockDocumentos WHERE Sys_PK = ?"),
                                         {folio.series});
        if (!number)
            return failFromConnection();
        const qint64 candidate = number->toLongLong();
        // A number recorded by hand beyond an older counter is skipped.
        const auto used = m_cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM FoliosDocumentos WHERE Block = ? AND Folio = ?"),
                                       {folio.series, candidate});
        if (!used)
            return failFromConnection();
        if (used->toLongLong() > 0)
            continue;
        folio.number = candidate;
        if (insertFolio(folio))
            return true;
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

std::optional<Folio> FolioService::create(qint64 seriesKey, qint64 number)
{
    lastErr = 0;
    lastErrDescrip.clear();
    if (number < 1 || number > 2147483647) {
        fail(ErrBadNumber, QStringLiteral("El folio %1 no es válido.").arg(number));
        return std::nullopt;
    }
    std::optional<Folio> f = prepare(seriesKey);
    if (!f || !inTransaction())
        return std::nullopt;
    qint64 affected = 0;
    if (!m_cnn.Execute(QStringLiteral("UPDATE BlockDocumentos SET FolioActual = CASE WHEN FolioActual < ? THEN ? "
                                      "ELSE FolioActual END WHERE Sys_PK = ? AND Activo <> 0"),
                       {number, number, seriesKey}, &affected)) {
        failFromConnection();
        return std::nullopt;
    }
    if (affected != 1) {
        fail(ErrNoSeries, QStringLiteral("La serie '%1' ya no existe o no está activa.").arg(f->serie));
        return std::nullopt;
    }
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
    if (folio.number <= 0)
        return {};
    const QString serie = folio.serie.trimmed();
    return serie.isEmpty() ? QString::number(folio.number) : serie + QLatin1Char('-') + QString::number(folio.number);
}

} // namespace folios
