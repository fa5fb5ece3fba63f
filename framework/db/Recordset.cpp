#include "framework/db/Recordset.h"

#include "framework/core/Vb.h"
#include "framework/db/Values.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace db {

namespace detail {

struct Snapshot : QSharedData
{
    std::shared_ptr<const ColumnSet> columns = std::make_shared<ColumnSet>();
    // Row after row, `width` values each, in one block.
    QList<QVariant> values;
    qsizetype width = 0;
    int rows = 0;

    const QVariant& at(int row, int column) const { return values.at(row * width + column); }
};

} // namespace detail

namespace {

// The value as the layer stores it, without Qt's conversion machinery; null
// when the value has another type.
template <typename T>
const T* stored(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<T>() && !value.isNull() ? static_cast<const T*>(value.constData())
                                                                           : nullptr;
}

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
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.metaType() == QMetaType::fromType<Currency>() ? a.value<Currency>().toDouble() : a.toDouble(&okA);
        const double y = b.metaType() == QMetaType::fromType<Currency>() ? b.value<Currency>().toDouble() : b.toDouble(&okB);
        if (a.metaType() == QMetaType::fromType<Currency>()) okA = true;
        if (b.metaType() == QMetaType::fromType<Currency>()) okB = true;
        return okA && okB && std::fabs(x - y) < 1e-9;
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

ColumnSet::ColumnSet(QStringList names, QList<int> types) : m_names(std::move(names)), m_types(std::move(types))
{
    for (int i = int(m_names.size()) - 1; i >= 0; --i) { // the first of equal names wins
        m_exact.insert(m_names.at(i), i);
        m_folded.insert(m_names.at(i).toCaseFolded(), i);
    }
    m_first.reserve(m_names.size());
    for (int i = 0; i < int(m_names.size()); ++i)
        m_first.append(m_exact.value(m_names.at(i)) == i);
}

int ColumnSet::indexOf(const QString& name) const
{
    // Results are narrow: a scan that compares lengths first beats hashing
    // the name, and callers mostly spell names as the query does.
    const qsizetype count = m_names.size();
    if (count <= 24) {
        const QString* names = m_names.constData();
        const qsizetype size = name.size();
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

Field::Field(const detail::Snapshot* snapshot, const QString* name, int type, const QVariant* value)
    : m_type(type), m_snapshot(snapshot), m_nameRef(name), m_valueRef(value)
{
    m_snapshot->ref.ref();
}

Field::Field(const Field& other)
    : m_name(other.m_name), m_type(other.m_type), m_value(other.m_value), m_snapshot(other.m_snapshot),
      m_nameRef(other.m_nameRef), m_valueRef(other.m_valueRef)
{
    if (m_snapshot)
        m_snapshot->ref.ref();
}

Field::Field(Field&& other) noexcept
    : m_name(std::move(other.m_name)), m_type(other.m_type), m_value(std::move(other.m_value)),
      m_snapshot(std::exchange(other.m_snapshot, nullptr)), m_nameRef(std::exchange(other.m_nameRef, nullptr)),
      m_valueRef(std::exchange(other.m_valueRef, nullptr))
{
}

Field& Field::operator=(const Field& other)
{
    if (this != &other) {
        Field copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Field& Field::operator=(Field&& other) noexcept
{
    if (this != &other) {
        release();
        m_name = std::move(other.m_name);
        m_type = other.m_type;
        m_value = std::move(other.m_value);
        m_snapshot = std::exchange(other.m_snapshot, nullptr);
        m_nameRef = std::exchange(other.m_nameRef, nullptr);
        m_valueRef = std::exchange(other.m_valueRef, nullptr);
    }
    return *this;
}

Field::~Field() { release(); }

void Field::release()
{
    if (m_snapshot && !m_snapshot->ref.deref())
        delete m_snapshot;
    m_snapshot = nullptr;
    m_nameRef = nullptr;
    m_valueRef = nullptr;
}

Field Row::field(int index) const
{
    if (index < 0 || index >= m_columns.count())
        return {};
    return Field(m_columns.name(index), m_columns.type(index), m_values.value(index));
}


bool Field::isNull() const
{
    return !Value().isValid() || Value().isNull();
}

QString Field::asString(const QString& fallback) const
{
    if (const QString* text = stored<QString>(Value()))
        return *text;
    return isNull() ? fallback : Value().toString();
}

qint64 Field::asLong(qint64 fallback) const
{
    if (const qint64* n = stored<qint64>(Value()))
        return *n;
    if (isNull())
        return fallback;
    bool ok = false;
    const int id = Value().metaType().id();
    if (id != QMetaType::Double && id != QMetaType::Float && id != QMetaType::QString) {
        const qint64 n = Value().toLongLong(&ok);
        if (ok)
            return n;
    }
    // Fractions round half to even, as the callers' whole-number conversion does.
    const double d = Value().toDouble(&ok);
    return ok ? vb::CLng(d) : fallback;
}

double Field::asDouble(double fallback) const
{
    if (const double* d = stored<double>(Value()))
        return *d;
    if (isNull())
        return fallback;
    bool ok = false;
    const double d = Value().toDouble(&ok);
    return ok ? d : fallback;
}

Currency Field::asCurrency() const
{
    if (const Currency* amount = stored<Currency>(Value()))
        return *amount;
    return isNull() ? Currency() : Currency::fromVariant(Value());
}

bool Field::asBool(bool fallback) const
{
    if (isNull())
        return fallback;
    return vb::ToBoolean(Value()).value_or(fallback);
}

QDateTime Field::asDateTime() const
{
    if (const QDateTime* dt = stored<QDateTime>(Value()))
        return *dt;
    if (isNull())
        return {};
    if (Value().metaType().id() == QMetaType::QDateTime)
        return Value().toDateTime();
    if (Value().metaType().id() == QMetaType::QDate)
        return Value().toDate().startOfDay();
    const QString text = Value().toString().trimmed();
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
    return date.isValid() ? date.startOfDay() : QDateTime();
}

Recordset::Recordset() : d(new detail::Snapshot) {}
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
    for (const QVariantList& row : std::as_const(rows))
        for (qsizetype i = 0; i < width; ++i)
            values.append(row.value(i));
    return fromValues(std::move(columns), std::move(values));
}

Recordset Recordset::fromValues(std::shared_ptr<const ColumnSet> columns, QList<QVariant> values)
{
    Recordset rs;
    rs.d->columns = std::move(columns);
    rs.d->width = rs.d->columns->count();
    rs.d->rows = rs.d->width > 0 ? int(values.size() / rs.d->width) : 0;
    rs.d->values = std::move(values);
    return rs;
}

bool Recordset::eof() const { return m_position >= d->rows; }
bool Recordset::bof() const { return m_position < 0 || d->rows == 0; }
int Recordset::RecordCount() const { return d->rows; }

void Recordset::MoveFirst() { m_position = 0; }
void Recordset::MoveNext() { if (m_position < d->rows) ++m_position; }
void Recordset::MovePrevious() { if (m_position >= 0) --m_position; }
void Recordset::MoveLast() { m_position = d->rows == 0 ? 0 : d->rows - 1; }

int Recordset::FieldCount() const { return d->columns->count(); }

QString Recordset::FieldName(int index) const
{
    return d->columns->name(index);
}

int Recordset::FieldIndex(const QString& name) const
{
    const ColumnSet& columns = *d->columns;
    const qsizetype count = columns.count();
    qsizetype next = m_lastIndex + 1;
    if (next >= count)
        next = 0;
    if (next < count) {
        const QString& guess = columns.names().at(next);
        if (guess.size() == name.size()
            && (guess.constData() == name.constData()
                || std::memcmp(guess.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0)
            && columns.isFirstOfItsName(int(next))) {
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
    if (index < 0)
        return Field(name, adVariant, QVariant());
    return field(index);
}

Field Recordset::field(int index) const
{
    const ColumnSet& columns = *d->columns;
    if (index < 0 || index >= columns.count())
        return {};
    if (!hasRow())
        return Field(columns.names().at(index), columns.types().at(index), QVariant());
    return Field(d.data(), &columns.names().at(index), columns.types().at(index), &d->at(m_position, index));
}

QList<QVariantList> Recordset::GetRows() const
{
    QList<QVariantList> rows;
    rows.reserve(d->rows);
    for (int r = 0; r < d->rows; ++r)
        rows.append(d->values.mid(r * d->width, d->width));
    return rows;
}

bool Recordset::Find(const QString& column, const QVariant& value, SearchDirection direction, int skip)
{
    const int index = FieldIndex(column);
    if (index < 0 || d->rows == 0)
        return false;
    const int step = direction == Forward ? 1 : -1;
    int pos = m_position + step * skip;
    for (; pos >= 0 && pos < d->rows; pos += step) {
        if (sameValue(d->at(pos, index), value)) {
            m_position = pos;
            return true;
        }
    }
    m_position = direction == Forward ? d->rows : -1;
    return false;
}

} // namespace db
