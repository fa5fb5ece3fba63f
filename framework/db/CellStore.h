#pragma once

// Internal to the database layer: the values of a result kept compactly, one
// 64-bit slot and one kind byte per value, texts and bytes in one shared
// buffer as the engine gave them. Numbers, amounts and dates cost no
// allocation to keep, and a value becomes a QVariant only when a caller asks
// for one; typed reads take the slot directly.

#include "framework/core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace db::detail {

class CellStore
{
public:
    enum Kind : quint8 { Null, Integer, Boolean, Double, Money, Text, Bytes, Date, DateTime, Variant };

    CellStore() = default;
    CellStore(CellStore&& other) noexcept { *this = std::move(other); }
    CellStore& operator=(CellStore&& other) noexcept;

    void addNull() { push(Null, 0); }
    void addInteger(qint64 value) { push(Integer, quint64(value)); }
    void addBool(bool value) { push(Boolean, value ? 1 : 0); }
    void addDouble(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        push(Double, bits);
    }
    void addMoney(Currency value) { push(Money, quint64(value.raw())); }
    // An amount in a text of another form: the amount when the text reads
    // as one, else the text itself.
    void addAmountText(const QString& text);
    // UTF-8 as the engine gave it; decoded when read.
    void addText(const char* utf8, qsizetype size) { push(Text, append(utf8, size)); }
    void addBytes(const char* data, qsizetype size) { push(Bytes, append(data, size)); }
    // An invalid date is kept as the QVariant it would have been.
    void addDate(const QDate& date);
    // The local date-time of these parts (built when read).
    void addDateTime(const QDate& date, const QTime& time);
    // Anything else, kept as it is.
    void addVariant(QVariant value);

    qsizetype size() const { return qsizetype(m_kinds.size()); }
    // Empties the store and keeps its first block for what comes next.
    void clear();

    Kind kind(qsizetype cell) const { return m_kinds[size_t(cell)]; }
    qint64 integer(qsizetype cell) const { return qint64(m_slots[size_t(cell)]); }
    bool boolean(qsizetype cell) const { return m_slots[size_t(cell)] != 0; }
    double real(qsizetype cell) const
    {
        double value;
        std::memcpy(&value, &m_slots[size_t(cell)], sizeof value);
        return value;
    }
    Currency money(qsizetype cell) const { return Currency::fromRaw(qint64(m_slots[size_t(cell)])); }
    QString text(qsizetype cell) const;
    QByteArray bytes(qsizetype cell) const;
    QDate date(qsizetype cell) const { return QDate::fromJulianDay(qint64(m_slots[size_t(cell)])); }
    QDateTime dateTime(qsizetype cell) const;
    const QVariant& variant(qsizetype cell) const { return m_variants.at(qsizetype(m_slots[size_t(cell)])); }

    // The value as the QVariant callers know (Null for a SQL NULL).
    QVariant toVariant(qsizetype cell) const;

private:
    void push(Kind kind, quint64 slot)
    {
        m_kinds.push_back(kind);
        m_slots.push_back(slot);
    }
    // Texts go into blocks that never move once filled (no copying as the
    // result grows): the slot holds the block in its high half and the
    // offset in its low one, where the length comes first, then the bytes.
    quint64 append(const char* data, qsizetype size)
    {
        const size_t need = sizeof(qint64) + size_t(size);
        if (size_t(m_blockEnd - m_blockNext) < need)
            startBlock(need);
        char* at = m_blockNext;
        const qint64 length = size;
        std::memcpy(at, &length, sizeof length);
        if (size > 0)
            std::memcpy(at + sizeof length, data, size_t(size));
        m_blockNext += need;
        return (quint64(m_blocks.size() - 1) << 32) | quint64(at - m_blocks.back().get());
    }
    void startBlock(size_t need);
    const char* stored(qsizetype cell, qsizetype* size) const
    {
        const quint64 slot = m_slots[size_t(cell)];
        const char* at = m_blocks[size_t(slot >> 32)].get() + quint32(slot);
        qint64 length;
        std::memcpy(&length, at, sizeof length);
        *size = qsizetype(length);
        return at + sizeof length;
    }

    std::vector<Kind> m_kinds;
    std::vector<quint64> m_slots;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_blockNext = nullptr;
    char* m_blockEnd = nullptr;
    size_t m_blockSize = 0;
    size_t m_firstBlockSize = 0;
    QList<QVariant> m_variants;
};

} // namespace db::detail
