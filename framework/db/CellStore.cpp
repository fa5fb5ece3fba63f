#include "framework/db/CellStore.h"

#include "framework/core/Vb.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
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

namespace {

// Local date-times as they were last built on this thread, by their parts.
// Building one asks the C library for the zone's offset at that moment,
// which costs more than reading the whole row; and a row's stamps (made,
// changed) and the rows written together mostly hold the same moment. The
// offset depends on the parts and the zone alone, so a moment built again
// under the same zone (the TZ variable, as the C library itself keys it) is
// the same value.
class LocalMoments
{
public:
    QDateTime get(quint64 slot)
    {
        const char* zone = std::getenv("TZ");
        if (!sameZone(zone))
            forget(zone);
        Entry& e = m_entries[size_t((slot ^ (slot >> 32)) * 0x9E3779B97F4A7C15ULL >> 60)];
        if (!e.value.isValid() || e.slot != slot) {
            e.value = QDateTime(QDate::fromJulianDay(qint32(quint32(slot >> 32))),
                                QTime::fromMSecsSinceStartOfDay(int(quint32(slot))));
            e.slot = slot;
        }
        return e.value;
    }

private:
    struct Entry
    {
        quint64 slot = 0;
        QDateTime value;
    };

    bool sameZone(const char* zone) const
    {
        if (!zone)
            return !m_zoneSet;
        return m_zoneSet && std::strcmp(zone, m_zone.constData()) == 0;
    }
    void forget(const char* zone)
    {
        m_zoneSet = zone != nullptr;
        m_zone = zone ? QByteArray(zone) : QByteArray();
        m_entries.fill(Entry());
    }

    std::array<Entry, 16> m_entries;
    QByteArray m_zone;
    bool m_zoneSet = false;
};

} // namespace

QDateTime CellStore::dateTime(qsizetype cell) const
{
    thread_local LocalMoments moments;
    return moments.get(m_slots[size_t(cell)]);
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
