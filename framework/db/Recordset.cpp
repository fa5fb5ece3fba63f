/*
 * Keeps a query result as one block of cells, row after row, and serves typed reads from it. The
 * cells and columns live in a reference-counted Snapshot that copies of a Recordset share, while
 * each copy moves its own position. A Field read from a row holds a counted pointer to the
 * Snapshot and a cell number, so it stays readable after the Recordset has moved on or gone; other
 * Fields carry a value of their own. Typed reads take a cell of the matching kind directly and
 * send the rest through QVariant conversions. The data is filled in once, before the Recordset is
 * handed out, and only the QVariant cache changes later.
 */
#include "framework/db/Recordset.h"

#include "framework/core/Vb.h"
#include "framework/db/CellStore.h"
#include "framework/db/Values.h"

#include <QMutex>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace db {

namespace detail {

// Uses the counter inside QSharedData, which lets Recordset's pointer and the hand-counted
// pointers in Field share one lifetime: whichever holder lets go last deletes it.
struct Snapshot : QSharedData
{
    Snapshot() = default;
    // Fields point at this very object and at names inside its column set, so it is shared by
    // pointer and never duplicated.
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::shared_ptr<const ColumnSet> columns = std::make_shared<ColumnSet>();
    // Row after row, `width` values each.
    CellStore cells;
    qsizetype width = 0;
    int rows = 0;

    // With a width of 5, row 3 and column 2 give cell 3 * 5 + 2 = 17.
    qsizetype cell(int row, int column) const { return qsizetype(row) * width + column; }

    // A value as a QVariant that stays where it is while the snapshot lives
    // (Field::Value answers a reference): built on the first request, in
    // blocks that never move. Copies of a Recordset may be read from several
    // threads, hence the lock.
    const QVariant& variantAt(qsizetype at) const
    {
        // A cell already kept as a QVariant is answered in place, without the lock, because the
        // cells no longer change once the Recordset is built.
        if (cells.kind(at) == CellStore::Variant)
            return cells.variant(at);
        QMutexLocker lock(&cacheLock);
        // The division rounds up: 600 cells need 3 blocks. The vector is sized only once, and only
        // when some cell is first asked for as a reference.
        if (cache.empty())
            cache.resize(size_t((cells.size() + CacheBlock - 1) / CacheBlock));
        // Cell 599 lies in block 2, slot 87. Only the blocks that are touched get allocated.
        std::unique_ptr<QVariant[]>& block = cache[size_t(at / CacheBlock)];
        if (!block)
            block = std::make_unique<QVariant[]>(CacheBlock);
        QVariant& value = block[at % CacheBlock];
        // An invalid QVariant marks a slot not built yet. A filled slot is never written again, so
        // callers may go on reading the reference after the lock is released.
        if (!value.isValid()) // what a cell becomes is never Empty
            value = cells.toVariant(at);
        return value;
    }

    static constexpr qsizetype CacheBlock = 256;
    mutable QMutex cacheLock;
    mutable std::vector<std::unique_ptr<QVariant[]>> cache;
};

// Takes over both arguments. A result without columns gets no rows, which also keeps the division
// below from dividing by zero.
Recordset makeRecordset(std::shared_ptr<const ColumnSet> columns, CellStore&& cells)
{
    Recordset rs;
    rs.d->columns = std::move(columns);
    // From here on the columns are read through the snapshot, since the parameter has been moved
    // from. The row count likewise has to be taken before the cells are moved away.
    rs.d->width = rs.d->columns->count();
    rs.d->rows = rs.d->width > 0 ? int(cells.size() / rs.d->width) : 0;
    rs.d->cells = std::move(cells);
    return rs;
}

} // namespace detail

namespace {

// The value as the layer stores it, without Qt's conversion machinery; null
// when the value has another type.
template <typename T>
const T* stored(const QVariant& value)
{
    // Only the exact type matches, which is what makes the cast of constData() valid. The pointer
    // leads into the QVariant and must not outlive it.
    return value.metaType() == QMetaType::fromType<T>() && !value.isNull() ? static_cast<const T*>(value.constData())
                                                                           : nullptr;
}

// The equality Find uses. Null and Empty equal each other and nothing else; if either side is a
// number both are compared as numbers, otherwise both as text without regard to case.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (vb::IsNull(a) || vb::IsNull(b) || vb::IsEmpty(a) || vb::IsEmpty(b))
        return (vb::IsNull(a) || vb::IsEmpty(a)) && (vb::IsNull(b) || vb::IsEmpty(b));
    const auto isNumber = [](const QVariant& v) {
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Bool:
            return true;
        default:
            return v.metaType() == QMetaType::fromType<Currency>();
        }
    };
    // One numeric side is enough: the text "12" matches the number 12, while "abc" fails to
    // convert and matches no number. The tolerance lets 0.1 + 0.2 equal 0.3.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.metaType() == QMetaType::fromType<Currency>() ? a.value<Currency>().toDouble() : a.toDouble(&okA);
        const double y = b.metaType() == QMetaType::fromType<Currency>() ? b.value<Currency>().toDouble() : b.toDouble(&okB);
        // The Currency branch above never sets the flag, so without these two lines an amount
        // would match nothing.
        if (a.metaType() == QMetaType::fromType<Currency>()) okA = true;
        if (b.metaType() == QMetaType::fromType<Currency>()) okB = true;
        return okA && okB && std::fabs(x - y) < 1e-9;
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

// Column names are short: comparing in place beats a call to memcmp.
bool sameName(const QString& a, const QString& b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const char* x = reinterpret_cast<const char*>(a.constData());
    const char* y = reinterpret_cast<const char*>(b.constData());
    // Implicitly shared strings often have the same buffer, and with equal sizes the same buffer
    // means the same name.
    if (x == y)
        return true;
    // Four characters at a time, then the rest.
    const size_t bytes = size_t(size) * sizeof(QChar);
    size_t i = 0;
    // A name of 7 characters has 14 bytes: one step of 8 here, then three steps of 2 below. memcpy
    // does the loading, so the buffers need no particular alignment.
    for (; i + 8 <= bytes; i += 8) {
        quint64 u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v)
            return false;
    }
    for (; i < bytes; i += sizeof(QChar)) {
        quint16 u, v;
        std::memcpy(&u, x + i, 2);
        std::memcpy(&v, y + i, 2);
        if (u != v)
            return false;
    }
    return true;
}

} // namespace

ColumnSet::ColumnSet(QStringList names, QList<int> types) : m_names(std::move(names)), m_types(std::move(types))
{
    // insert overwrites an earlier entry, so walking from the last column to the first leaves the
    // lowest index in both maps.
    for (int i = int(m_names.size()) - 1; i >= 0; --i) { // the first of equal names wins
        m_exact.insert(m_names.at(i), i);
        m_folded.insert(m_names.at(i).toCaseFolded(), i);
    }
    // Marks the columns that a lookup by exact name would return. For "Id", "id", "Id" this gives
    // true, true, false; FieldIndex needs it to check its guess.
    m_first.reserve(m_names.size());
    for (int i = 0; i < int(m_names.size()); ++i)
        m_first.append(m_exact.value(m_names.at(i)) == i);
}

// An exact spelling wins over one that differs in case: with columns "ID" and "id", "id" gives 1
// and "Id" falls back to the folded map and gives 0. An unknown name gives -1.
int ColumnSet::indexOf(const QString& name) const
{
    // Results are narrow: a scan that compares lengths first beats hashing
    // the name, and callers mostly spell names as the query does.
    const qsizetype count = m_names.size();
    if (count <= 24) {
        const QString* names = m_names.constData();
        const qsizetype size = name.size();
        // Going upwards finds the first of equal names, the same answer the m_exact map gives for
        // wide results.
        for (qsizetype i = 0; i < count; ++i)
            if (names[i].size() == size
                && std::memcmp(names[i].constData(), name.constData(), size_t(size) * sizeof(QChar)) == 0)
                return int(i);
    } else {
        const auto exact = m_exact.constFind(name);
        if (exact != m_exact.constEnd())
            return *exact;
    }
    return m_folded.value(name.toCaseFolded(), -1);
}

Field::Field(const detail::Snapshot* snapshot, const QString* name, int type, qsizetype cell)
    : m_type(type), m_snapshot(snapshot), m_nameRef(name), m_cell(cell)
{
    // The Field counts itself as a holder, which also keeps the name behind m_nameRef alive, as it
    // belongs to the snapshot's columns.
    m_snapshot->ref.ref();
}

Field::Field(const Field& other)
    : m_name(other.m_name), m_type(other.m_type), m_value(other.m_value), m_snapshot(other.m_snapshot),
      m_nameRef(other.m_nameRef), m_cell(other.m_cell)
{
    // Every Field that points to a snapshot owes one release, so a copy has to add its own count.
    if (m_snapshot)
        m_snapshot->ref.ref();
}

// The count passes to the new Field unchanged. The source must lose its pointer, or its destructor
// would give back the same count again.
Field::Field(Field&& other) noexcept
    : m_name(std::move(other.m_name)), m_type(other.m_type), m_value(std::move(other.m_value)),
      m_snapshot(std::exchange(other.m_snapshot, nullptr)), m_nameRef(std::exchange(other.m_nameRef, nullptr)),
      m_cell(std::exchange(other.m_cell, -1))
{
}

Field& Field::operator=(const Field& other)
{
    if (this != &other) {
        // The copy takes its count on the new snapshot before the move releases the old one, so a
        // snapshot shared by both sides cannot be deleted in between.
        Field copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Field& Field::operator=(Field&& other) noexcept
{
    // Moving a Field onto itself would release the snapshot first and then take over the cleared
    // pointers, losing the value.
    if (this != &other) {
        release();
        m_name = std::move(other.m_name);
        m_type = other.m_type;
        m_value = std::move(other.m_value);
        m_snapshot = std::exchange(other.m_snapshot, nullptr);
        m_nameRef = std::exchange(other.m_nameRef, nullptr);
        m_cell = std::exchange(other.m_cell, -1);
    }
    return *this;
}

Field::~Field() { release(); }

void Field::release()
{
    // deref() answers false when the count reaches zero, so the last holder deletes. Clearing the
    // pointers afterwards makes a second call harmless.
    if (m_snapshot && !m_snapshot->ref.deref())
        delete m_snapshot;
    m_snapshot = nullptr;
    m_nameRef = nullptr;
    m_cell = -1;
}

Field Row::field(int index) const
{
    if (index < 0 || index >= m_columns.count())
        return {};
    // This Field gets a value of its own and no snapshot, so its reads go through the variant
    // functions below.
    return Field(m_columns.name(index), m_columns.type(index), m_values.at(index));
}


namespace {

// The typed reads of any QVariant: a field built by hand, a value the
// snapshot keeps as a QVariant, or a stored value read as another type.

bool variantIsNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

QString variantString(const QVariant& value, const QString& fallback)
{
    if (const QString* text = stored<QString>(value))
        return *text;
    // An amount has no QVariant conversion: its own exact text.
    if (const Currency* amount = stored<Currency>(value))
        return amount->toString();
    return variantIsNull(value) ? fallback : value.toString();
}

qint64 variantLong(const QVariant& value, qint64 fallback)
{
    if (const qint64* n = stored<qint64>(value))
        return *n;
    if (const Currency* amount = stored<Currency>(value))
        return vb::CLng(amount->toDouble());
    if (variantIsNull(value))
        return fallback;
    bool ok = false;
    const int id = value.metaType().id();
    // Doubles, floats and texts skip the integer conversion, so that their fractions reach the
    // rounding below: 2.5 and "2.5" both give 2, and 3.5 gives 4. Other types that cannot become
    // an integer also get the second try as a double.
    if (id != QMetaType::Double && id != QMetaType::Float && id != QMetaType::QString) {
        const qint64 n = value.toLongLong(&ok);
        if (ok)
            return n;
    }
    // Fractions round half to even, as the callers' whole-number conversion does.
    const double d = value.toDouble(&ok);
    return ok ? vb::CLng(d) : fallback;
}

double variantDouble(const QVariant& value, double fallback)
{
    if (const double* d = stored<double>(value))
        return *d;
    if (const Currency* amount = stored<Currency>(value))
        return amount->toDouble();
    if (variantIsNull(value))
        return fallback;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : fallback;
}

Currency variantCurrency(const QVariant& value)
{
    if (const Currency* amount = stored<Currency>(value))
        return *amount;
    // There is no fallback to pass here: a missing value reads as a default Currency.
    return variantIsNull(value) ? Currency() : Currency::fromVariant(value);
}

bool variantBool(const QVariant& value, bool fallback)
{
    if (variantIsNull(value))
        return fallback;
    // A value that ToBoolean cannot decide gives the fallback, just as a missing one does.
    return vb::ToBoolean(value).value_or(fallback);
}

// Tries the cheapest reading first: a stored QDateTime, then a date, then text by the quick
// parser, the listed formats and last a bare date. Text that none of them accepts gives an invalid
// QDateTime.
QDateTime variantDateTime(const QVariant& value)
{
    if (const QDateTime* dt = stored<QDateTime>(value))
        return *dt;
    if (variantIsNull(value))
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    const QDateTime fast = detail::parseDateTime(text);
    if (fast.isValid())
        return fast;
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-ddTHH:mm:ss.zzz"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // startOfDay() is usually midnight, but gives the first moment that exists on days when a
    // clock change skips midnight.
    return date.isValid() ? date.startOfDay() : QDateTime();
}

// The value of a field of its own; Empty when it has none.
const QVariant& own(const std::optional<QVariant>& value)
{
    // Static because a reference to it is returned and has to outlive the call.
    static const QVariant empty;
    return value ? *value : empty;
}

// A stored cell read as another type: through the QVariant it stands for,
// so every conversion is the one a QVariant gets.
template <typename Read>
auto readCell(const detail::CellStore& cells, qsizetype cell, Read read)
{
    if (cells.kind(cell) == detail::CellStore::Variant)
        return read(cells.variant(cell));
    // This QVariant is a temporary that bypasses the snapshot's cache and lock, so `read` has to
    // return a value and not a reference into its argument.
    return read(cells.toVariant(cell));
}

} // namespace

// The reference holds as long as the snapshot does, or, for a Field with its own value, until that
// Field is changed or destroyed.
const QVariant& Field::Value() const
{
    return m_snapshot ? m_snapshot->variantAt(m_cell) : own(m_value);
}

bool Field::isNull() const
{
    if (!m_snapshot)
        return variantIsNull(own(m_value));
    // Decided from the cell's kind, so no QVariant is built; only a cell kept as a QVariant has to
    // be looked into.
    switch (m_snapshot->cells.kind(m_cell)) {
    case detail::CellStore::Null:
        return true;
    case detail::CellStore::Variant:
        return variantIsNull(m_snapshot->cells.variant(m_cell));
    default:
        return false;
    }
}

namespace {

// One typed read: a stored value of the read's own kind straight from its
// slot, a NULL as the fallback, anything else through the QVariant path.
template <typename T, typename Fast, typename ViaVariant>
T typedRead(const detail::Snapshot* snapshot, qsizetype cell, const std::optional<QVariant>& value,
            detail::CellStore::Kind kind, const T& whenNull, Fast fast, ViaVariant viaVariant)
{
    // A Field without a snapshot has no cell to look at; `viaVariant` then deals with missing
    // values and applies the fallback itself.
    if (!snapshot)
        return viaVariant(own(value));
    const detail::CellStore& cells = snapshot->cells;
    const detail::CellStore::Kind stored = cells.kind(cell);
    if (stored == kind)
        return fast(cells, cell);
    if (stored == detail::CellStore::Null)
        return whenNull;
    // For example asLong on a Double cell of 2.5 matches neither test above, goes through
    // variantLong and gives 2.
    return readCell(cells, cell, viaVariant);
}

using Cells = detail::CellStore;

} // namespace

// The fallback is passed twice because either path may need it: typedRead returns it for a Null
// cell, variantString for a missing QVariant. The other reads with a fallback work the same way.
QString Field::asString(const QString& fallback) const
{
    return typedRead<QString>(
        m_snapshot, m_cell, m_value, Cells::Text, fallback, [](const Cells& c, qsizetype i) { return c.text(i); },
        [&](const QVariant& v) { return variantString(v, fallback); });
}

qint64 Field::asLong(qint64 fallback) const
{
    return typedRead<qint64>(
        m_snapshot, m_cell, m_value, Cells::Integer, fallback, [](const Cells& c, qsizetype i) { return c.integer(i); },
        [&](const QVariant& v) { return variantLong(v, fallback); });
}

double Field::asDouble(double fallback) const
{
    return typedRead<double>(
        m_snapshot, m_cell, m_value, Cells::Double, fallback, [](const Cells& c, qsizetype i) { return c.real(i); },
        [&](const QVariant& v) { return variantDouble(v, fallback); });
}

// A NULL reads as a default Currency, so a caller who must tell it from a real amount has to ask
// isNull() first.
Currency Field::asCurrency() const
{
    return typedRead<Currency>(
        m_snapshot, m_cell, m_value, Cells::Money, Currency(), [](const Cells& c, qsizetype i) { return c.money(i); },
        [](const QVariant& v) { return variantCurrency(v); });
}

bool Field::asBool(bool fallback) const
{
    return typedRead<bool>(
        m_snapshot, m_cell, m_value, Cells::Boolean, fallback, [](const Cells& c, qsizetype i) { return c.boolean(i); },
        [&](const QVariant& v) { return variantBool(v, fallback); });
}

// A NULL gives an invalid QDateTime, the same answer as text that cannot be parsed.
QDateTime Field::asDateTime() const
{
    return typedRead<QDateTime>(
        m_snapshot, m_cell, m_value, Cells::DateTime, QDateTime(),
        [](const Cells& c, qsizetype i) { return c.dateTime(i); },
        [](const QVariant& v) { return variantDateTime(v); });
}

// Even an empty Recordset has a snapshot, with no rows and no columns, so the methods below use
// `d` without a null check.
Recordset::Recordset() : d(new detail::Snapshot) {}
// Defaulted here because copying and destroying the pointer need the full definition of Snapshot.
// Copies share the data but move independently.
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::~Recordset() = default;

Recordset Recordset::fromRows(const QStringList& names, const QList<int>& types,
                              const QList<QVariantList>& rows)
{
    return fromRows(std::make_shared<ColumnSet>(names, types), rows);
}

Recordset Recordset::fromRows(std::shared_ptr<const ColumnSet> columns, QList<QVariantList> rows)
{
    QList<QVariant> values;
    const qsizetype width = columns->count();
    values.reserve(width * rows.size());
    // Every row is brought to the width of the columns: value(i) gives an invalid QVariant past
    // the end of a short row, and extra values are dropped. Otherwise the following rows would
    // shift into the wrong columns.
    for (const QVariantList& row : std::as_const(rows))
        for (qsizetype i = 0; i < width; ++i)
            values.append(row.value(i));
    return fromValues(std::move(columns), std::move(values));
}

Recordset Recordset::fromValues(std::shared_ptr<const ColumnSet> columns, QList<QVariant> values)
{
    // Values given by a caller are kept exactly as given.
    detail::CellStore cells;
    const qsizetype width = columns->count();
    // Drops an incomplete last row: 10 values over 4 columns keep 8. Without columns nothing is
    // kept.
    const qsizetype whole = width > 0 ? values.size() / width * width : 0;
    // Non-const access detaches a list that is still shared, so moving the values out does not
    // empty the caller's list.
    for (qsizetype i = 0; i < whole; ++i)
        cells.addVariant(std::move(values[i]));
    return detail::makeRecordset(std::move(columns), std::move(cells));
}

bool Recordset::eof() const { return m_position >= d->rows; }
bool Recordset::bof() const { return m_position < 0 || d->rows == 0; }
int Recordset::RecordCount() const { return d->rows; }

void Recordset::MoveFirst() { m_position = 0; }
// The position stays between -1, before the first row, and the row count, just after the last.
// Repeated calls at either end change nothing, so one step back returns to a row.
void Recordset::MoveNext() { if (m_position < d->rows) ++m_position; }
void Recordset::MovePrevious() { if (m_position >= 0) --m_position; }
void Recordset::MoveLast() { m_position = d->rows == 0 ? 0 : d->rows - 1; }

int Recordset::FieldCount() const { return d->columns->count(); }

QString Recordset::FieldName(int index) const
{
    return d->columns->name(index);
}

// Callers tend to read columns in order, so the one after the last hit is tried before a real
// lookup, going back to column 0 after the last for the next row.
int Recordset::FieldIndex(const QString& name) const
{
    const ColumnSet& columns = *d->columns;
    const qsizetype count = columns.count();
    qsizetype next = m_lastIndex + 1;
    if (next >= count)
        next = 0;
    if (next < count) {
        // The guess counts only if indexOf would give the same answer. With "Id", "Name", "Id", a
        // request for "Id" after "Name" guesses 2, is refused here and resolves to 0.
        if (sameName(columns.names().at(next), name) && columns.isFirstOfItsName(int(next))) {
            m_lastIndex = int(next);
            return int(next);
        }
    }
    const int index = columns.indexOf(name);
    if (index >= 0)
        m_lastIndex = index;
    return index;
}

Field Recordset::field(const QString& name) const
{
    const int index = FieldIndex(name);
    // An unknown column still gives a Field with the requested name, whose typed reads answer
    // their fallbacks or defaults.
    if (index < 0)
        return Field(name, adVariant, QVariant());
    return fieldAt(index);
}

Field Recordset::field(int index) const
{
    if (index < 0 || index >= d->columns->count())
        return {};
    return fieldAt(index);
}

// The index must already be checked, as both field() overloads do.
Field Recordset::fieldAt(int index) const
{
    const ColumnSet& columns = *d->columns;
    // Off the rows, the Field keeps the column's name and type but has an Empty value, so reading
    // after eof() is not an error.
    if (m_position < 0 || m_position >= d->rows)
        return Field(columns.names().at(index), columns.types().at(index), QVariant());
    return Field(d.data(), &columns.names().at(index), columns.types().at(index), d->cell(m_position, index));
}

// Returns a value built for this call, leaving the snapshot's cache and its lock alone.
QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= d->columns->count() || !hasRow())
        return {};
    return d->cells.toVariant(d->cell(m_position, index));
}

// Copies out all rows from the first, wherever the position is, and leaves the position unchanged.
QList<QVariantList> Recordset::GetRows() const
{
    QList<QVariantList> rows;
    rows.reserve(d->rows);
    for (int r = 0; r < d->rows; ++r) {
        QVariantList row;
        row.reserve(d->width);
        for (qsizetype c = 0; c < d->width; ++c)
            row.append(d->cells.toVariant(d->cell(r, int(c))));
        rows.append(std::move(row));
    }
    return rows;
}

// Moves to the first matching row from the current one on. An unknown column or an empty result
// leaves the position alone, while a search without a match moves it off the rows.
bool Recordset::Find(const QString& column, const QVariant& value, SearchDirection direction, int skip)
{
    const int index = FieldIndex(column);
    if (index < 0 || d->rows == 0)
        return false;
    const int step = direction == Forward ? 1 : -1;
    // A skip of 0 tests the current row too; 1 continues after an earlier match. With 3 rows and
    // the position at 3, a backward search needs a skip of 1 to begin at row 2, because row 3 ends
    // the loop at once.
    int pos = m_position + step * skip;
    for (; pos >= 0 && pos < d->rows; pos += step) {
        const qsizetype at = d->cell(pos, index);
        const bool same = d->cells.kind(at) == detail::CellStore::Variant ? sameValue(d->cells.variant(at), value)
                                                                          : sameValue(d->cells.toVariant(at), value);
        if (same) {
            m_position = pos;
            return true;
        }
    }
    // A failed forward search ends where eof() is true, a failed backward one where bof() is true.
    m_position = direction == Forward ? d->rows : -1;
    return false;
}

} // namespace db
