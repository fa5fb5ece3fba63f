#include "framework/db/CellStore.h"

#include "framework/core/Vb.h"

#include <algorithm>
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

void CellStore::addAmountText(const QString& text)
{
    if (const std::optional<Currency> amount = Currency::parse(text))
        addMoney(*amount);
    else
        addVariant(text);
}

void CellStore::addVariant(QVariant value)
{
    push(Variant, quint64(m_variants.size()));
    m_variants.append(std::move(value));
}

CellStore& CellStore::operator=(CellStore&& other) noexcept
{
    if (this != &other) {
        m_kinds = std::move(other.m_kinds);
        m_slots = std::move(other.m_slots);
        m_blocks = std::move(other.m_blocks);
        m_blockNext = std::exchange(other.m_blockNext, nullptr);
        m_blockEnd = std::exchange(other.m_blockEnd, nullptr);
        m_blockSize = std::exchange(other.m_blockSize, 0);
        m_firstBlockSize = std::exchange(other.m_firstBlockSize, 0);
        m_variants = std::move(other.m_variants);
        other.clear();
    }
    return *this;
}

void CellStore::clear()
{
    m_kinds.clear();
    m_slots.clear();
    m_variants.clear();
    if (m_blocks.empty())
        return;
    m_blocks.resize(1);
    m_blockNext = m_blocks.front().get();
    m_blockEnd = m_blockNext + m_firstBlockSize;
    m_blockSize = m_firstBlockSize;
}

void CellStore::startBlock(size_t need)
{
    // Blocks double from 4 KB to 1 MB, so a small result stays small; a
    // larger text gets a block of its own size.
    m_blockSize = std::clamp<size_t>(m_blockSize * 2, 4096, 1024 * 1024);
    const size_t size = std::max(need, m_blockSize);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    if (m_blocks.size() == 1)
        m_firstBlockSize = size;
    m_blockNext = m_blocks.back().get();
    m_blockEnd = m_blockNext + size;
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
