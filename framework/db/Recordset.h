#pragma once

#include "framework/core/Currency.h"

#include <QDateTime>
#include <QList>
#include <QExplicitlySharedDataPointer>
#include <QString>
#include <QVariant>

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace db {

class Recordset;
class ColumnSet;

namespace detail {
struct Snapshot;
class CellStore;
// The engine links' way in: a snapshot of the values they stored.
Recordset makeRecordset(std::shared_ptr<const ColumnSet> columns, CellStore&& cells);
}

// Column type codes as the suite's callers know them (the classic data-access
// codes): small integer 2, integer 3, double 5, currency 6, date 7, Boolean 11, variant 12,
// big integer 20, long binary 205, date-time 135, text 202, long text 203.
enum FieldType {
    adSmallInt = 2,
    adInteger = 3,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adVariant = 12,
    adBigInt = 20,
    adDBTimeStamp = 135,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

// One column of the current row: name, type and value. A SQL NULL is Null
// (vb::IsNull), never Empty; Empty is what a missing field reads as.
class Field
{
public:
    Field() = default;
    Field(QString name, int type, QVariant value)
        : m_name(std::move(name)), m_type(type), m_value(std::move(value)) {}
    Field(const Field&);
    Field(Field&&) noexcept;
    Field& operator=(const Field&);
    Field& operator=(Field&&) noexcept;
    ~Field();

    const QString& Name() const { return m_nameRef ? *m_nameRef : m_name; }
    int Type() const { return m_type; }
    const QVariant& Value() const;
    bool isNull() const;

    // Typed reads; a Null reads as the fallback.
    QString asString(const QString& fallback = {}) const;
    qint64 asLong(qint64 fallback = 0) const;
    double asDouble(double fallback = 0) const;
    Currency asCurrency() const;
    bool asBool(bool fallback = false) const;
    // Accepts the engines' date-time values and "yyyy-MM-dd[ hh:mm:ss]" texts.
    QDateTime asDateTime() const;

private:
    friend class Recordset;
    // A field of a snapshot row: it points into the snapshot (kept alive
    // with it) instead of copying the name and the value.
    Field(const detail::Snapshot* snapshot, const QString* name, int type, qsizetype cell);
    void release();

    QString m_name;
    int m_type = adVariant;
    std::optional<QVariant> m_value; // a field of its own; none reads as Empty
    const detail::Snapshot* m_snapshot = nullptr;
    const QString* m_nameRef = nullptr;
    qsizetype m_cell = -1; // the value's cell in the snapshot
};

// The columns of a result: names, type codes, and a name-to-position map that
// ignores case. Shared by every row and snapshot of one statement.
class ColumnSet
{
public:
    ColumnSet() = default;
    ColumnSet(QStringList names, QList<int> types);

    int count() const { return int(m_names.size()); }
    const QStringList& names() const { return m_names; }
    const QList<int>& types() const { return m_types; }
    QString name(int index) const { return m_names.value(index); }
    int type(int index) const { return m_types.value(index, adVariant); }
    int indexOf(const QString& name) const; // -1 when unknown
    // Whether no column before this one has exactly the same name.
    bool isFirstOfItsName(int index) const { return m_first.value(index, false); }

private:
    QStringList m_names;
    QList<bool> m_first;
    QList<int> m_types;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
};

// One row of a forward-only read: valid only inside the callback that got it.
class Row
{
public:
    Row(const ColumnSet& columns, const QVariantList& values) : m_columns(columns), m_values(values) {}

    int FieldCount() const { return m_columns.count(); }
    QString FieldName(int index) const { return m_columns.name(index); }
    int FieldIndex(const QString& name) const { return m_columns.indexOf(name); }
    Field field(int index) const;
    Field field(const QString& name) const { return field(FieldIndex(name)); }
    QVariant value(int index) const { return m_values.value(index); }
    QVariant value(const QString& name) const { return m_values.value(FieldIndex(name)); }
    const QVariantList& values() const { return m_values; }

private:
    const ColumnSet& m_columns;
    const QVariantList& m_values;
};

// A client-side snapshot of a query's rows: navigation as the callers expect
// (EOF/BOF, Move*), fields by name (case-insensitive) and by position.
class Recordset
{
public:
    enum SearchDirection { Forward = 1, Backward = -1 };

    Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    ~Recordset();

    static Recordset fromRows(const QStringList& names, const QList<int>& types,
                              const QList<QVariantList>& rows);
    static Recordset fromRows(std::shared_ptr<const ColumnSet> columns, QList<QVariantList> rows);
    // The values of every row one after the other, as many per row as columns.
    static Recordset fromValues(std::shared_ptr<const ColumnSet> columns, QList<QVariant> values);

    bool eof() const;
    bool bof() const;
    // Neither before the first nor after the last row.
    bool hasRow() const { return !eof() && !bof(); }
    int RecordCount() const;
    int AbsolutePosition() const { return m_position + 1; }

    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;   // -1 when unknown
    // The field of the current row; an unknown name or no current row gives
    // an Empty field.
    Field field(const QString& name) const;
    Field field(int index) const;
    QVariant value(const QString& name) const { return value(FieldIndex(name)); }
    QVariant value(int index) const;

    // All rows, row by row, from the first (the current position is kept).
    QList<QVariantList> GetRows() const;

    // Searches one column for a value from the current row (after skipping
    // `skip` rows) in the given direction; on a match the row becomes current,
    // else the position ends at EOF (forward) or BOF (backward). Texts compare
    // without regard to case, numbers by value.
    bool Find(const QString& column, const QVariant& value, SearchDirection direction = Forward,
              int skip = 0);

private:
    friend Recordset detail::makeRecordset(std::shared_ptr<const ColumnSet>, detail::CellStore&&);
    Field fieldAt(int index) const; // a valid column

    // The rows never change once read, so copies share them for good.
    QExplicitlySharedDataPointer<detail::Snapshot> d;
    int m_position = 0;
    // Where the last name was found: callers read the same names in the
    // same order on every row, so the next one is usually just after it.
    mutable int m_lastIndex = -1;
};

} // namespace db
