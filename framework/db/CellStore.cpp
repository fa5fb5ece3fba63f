#include "framework/db/CellStore.h"

#include "framework/core/Vb.h"

#include <limits>

namespace db::detail {

void CellStore::addDate(const QDate& date)
{
    if (!date.isValid()) {
        addVariant(QVariant(date));
        return;
    }
    push(Date, quint64(date.toJulianDay()));
}

void CellStore::addDateTime(const QDate& date, const QTime& time)
{
    const qint64 day = date.isValid() ? date.toJulianDay() : 0;
    if (!date.isValid() || !time.isValid() || day < std::numeric_limits<qint32>::min()
        || day > std::numeric_limits<qint32>::max()) {
        addVariant(QVariant(QDateTime(date, time)));
        return;
    }
    // The day in the high half, the milliseconds of the day in the low one.
    push(DateTime, (quint64(quint32(qint32(day))) << 32) | quint32(time.msecsSinceStartOfDay()));
}

void CellStore::addVariant(QVariant value)
{
    push(Variant, quint64(m_variants.size()));
    m_variants.append(std::move(value));
}

void CellStore::clear()
{
    m_kinds.clear();
    m_slots.clear();
    m_buffer.clear();
    m_variants.clear();
}

quint64 CellStore::append(const char* data, qsizetype size)
{
    const quint64 at = m_buffer.size();
    const qint64 length = size;
    const char* prefix = reinterpret_cast<const char*>(&length);
    m_buffer.insert(m_buffer.end(), prefix, prefix + sizeof length);
    if (size > 0)
        m_buffer.insert(m_buffer.end(), data, data + size);
    return at;
}

QString CellStore::text(qsizetype cell) const
{
    qsizetype size = 0;
    const char* data = stored(cell, &size);
    return QString::fromUtf8(data, size);
}

QByteArray CellStore::bytes(qsizetype cell) const
{
    qsizetype size = 0;
    const char* data = stored(cell, &size);
    return QByteArray(data, size);
}

QDateTime CellStore::dateTime(qsizetype cell) const
{
    const quint64 slot = m_slots[size_t(cell)];
    return QDateTime(QDate::fromJulianDay(qint32(quint32(slot >> 32))),
                     QTime::fromMSecsSinceStartOfDay(int(quint32(slot))));
}

QVariant CellStore::toVariant(qsizetype cell) const
{
    switch (kind(cell)) {
    case Null:
        return vb::Null();
    case Integer:
        return QVariant(integer(cell));
    case Boolean:
        return QVariant(boolean(cell));
    case Double:
        return QVariant(real(cell));
    case Money:
        return QVariant::fromValue(money(cell));
    case Text:
        return QVariant(text(cell));
    case Bytes:
        return QVariant(bytes(cell));
    case Date:
        return QVariant(date(cell));
    case DateTime:
        return QVariant(dateTime(cell));
    case Variant:
        break;
    }
    return variant(cell);
}

} // namespace db::detail
