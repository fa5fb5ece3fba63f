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
#include <vector>

namespace db::detail {

class CellStore
{
public:
    enum Kind : quint8 { Null, Integer, Boolean, Double, Money, Text, Bytes, Date, DateTime, Variant };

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
    // Where the stored text starts: its length first, then its bytes.
    quint64 append(const char* data, qsizetype size);
    const char* stored(qsizetype cell, qsizetype* size) const
    {
        const size_t at = size_t(m_slots[size_t(cell)]);
        qint64 length;
        std::memcpy(&length, m_buffer.data() + at, sizeof length);
        *size = qsizetype(length);
        return m_buffer.data() + at + sizeof length;
    }

    std::vector<Kind> m_kinds;
    std::vector<quint64> m_slots;
    std::vector<char> m_buffer;
    QList<QVariant> m_variants;
};

} // namespace db::detail
