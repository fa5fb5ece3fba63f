#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

namespace db { class Connection; class Recordset; }

namespace folios {

// The kinds of document a series numbers.
enum DocumentKind { Factura = 4, NotaCredito = 5, Ticket = 6 };

// A document series (a row of BlockDocumentos).
struct Series
{
    qint64 key = 0;
    QString serie;
    int documento = 0;
    bool activo = false;
    bool fiscal = false;
    qint64 folioActual = 0; // the last number given
};

// A folio of a series: prepared (number 0, key 0) until it is saved, then a
// row of FoliosDocumentos with its number.
struct Folio
{
    qint64 key = 0;
    qint64 series = 0;
    QString serie;
    int documento = 0;
    qint64 number = 0;

    bool saved() const { return key > 0; }
};

// Gives out the folios of the document series.
//
// Every number is taken inside the caller's transaction, so it stands or
// falls with the document it numbers: a rolled-back sale uses no folio. The
// take is one conditional UPDATE of the series' counter whose row count
// decides; the engine keeps the row locked until the caller's transaction
// ends, so two terminals never get the same number, and FoliosDocumentos is
// unique per series and number besides. Nothing computes "current + 1" in
// memory.
class FolioService
{
public:
    explicit FolioService(db::Connection& connection);

    std::optional<Series> series(qint64 key);
    // The series of a kind by its code (compared without regard to case or
    // blanks around it).
    std::optional<Series> seriesByCode(int documento, const QString& serie);

    // Checks that the series exists, numbers that kind (any kind when
    // documento is 0) and is active; writes nothing. The folio gets its
    // number when it is saved.
    std::optional<Folio> prepare(qint64 seriesKey, int documento = 0);
    std::optional<Folio> prepare(int documento, const QString& serie);
    // The same checks on a series the caller has read already.
    std::optional<Folio> prepare(const Series& series, int documento = 0);
    // Takes the series' next number for the folio and records it. Only
    // inside an open transaction of the caller.
    bool save(Folio& folio);
    // prepare, then save.
    std::optional<Folio> take(int documento, const QString& serie);
    std::optional<Folio> take(qint64 seriesKey);
    // Records a folio whose number the caller chose (an invoice number typed
    // in). Accepted only where the series allows it: a number not given yet,
    // at most the counter's next one (which then moves the counter); a
    // number beyond it would leave a gap, or block the series at its last
    // number, and is refused. Only inside a transaction.
    std::optional<Folio> create(qint64 seriesKey, qint64 number);
    // The same on a series the caller has read already (several documents
    // of one series in one transaction read it once). The series' counter
    // row still decides: a series made inactive since is refused.
    std::optional<Folio> create(const Series& series, qint64 number);
    // The number the next take would give now. Nothing is reserved: for
    // display only.
    std::optional<qint64> peekNext(qint64 seriesKey);

    // The text a document carries as its reference: the series code, a dash
    // and the number ("T-15"), or the number alone for a series without code.
    static QString text(const Folio& folio);

    // How a series is found, for a caller that reads it in one statement
    // together with rows of its own: the series' columns (under the given
    // alias of BlockDocumentos) to select, and the condition with its values.
    // seriesOf() reads them back from the row, starting at the column given.
    struct SeriesLookup
    {
        QString columns;
        QString condition;
        QVariantList values;
    };
    static SeriesLookup lookup(const QString& alias, qint64 key);
    static SeriesLookup lookup(const QString& alias, int documento, const QString& serie);
    static Series seriesOf(const db::Recordset& row, int firstColumn);

    int lastErr = 0;
    QString lastErrDescrip;

private:
    std::optional<Series> readSeries(const SeriesLookup& lookup);
    bool inTransaction();
    // Clears the last error; false with ErrBadNumber for a number no folio
    // can take.
    bool validNumber(qint64 number);
    bool insertFolio(Folio& folio);
    bool fail(int number, const QString& text);
    bool failFromConnection();

    db::Connection& m_cnn;
};

// Error numbers of lastErr.
enum FolioError {
    ErrNoSeries = 32001,      // no such series, another kind, or inactive
    ErrNoTransaction = 32002, // a folio is taken only inside a transaction
    ErrUsed = 32003,          // the number was given already
    ErrBadNumber = 32004,
    ErrBeyond = 32005,        // a chosen number beyond the series' next one
};

} // namespace folios
