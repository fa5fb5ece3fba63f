#pragma once

#include "framework/db/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class Connection; }

namespace schema {

enum class Type { Key, Long, Int, Double, Money, Text, LongText, DateTime, Boolean };

struct Column
{
    QString name;
    Type type = Type::Long;
    int size = 0;            // Text only
    bool nullable = true;
    QVariant defaultValue;   // invalid = no default
    bool defaultNow = false; // stamped with the local time of the insert
};

struct Index
{
    QString name;
    QStringList columns;
    bool unique = false;
};

// One table of the description. Built with chained calls; modifiers such as
// notNull() apply to the column added last.
class Table
{
public:
    explicit Table(QString name) : m_name(std::move(name)) {}

    // The nine columns every framework and data-object table carries, with
    // Sys_PK as the auto-numbered key.
    Table& systemColumns();
    Table& key(const QString& name);
    Table& column(const QString& name, Type type, int size = 0);
    Table& text(const QString& name, int size) { return column(name, Type::Text, size); }
    Table& notNull();
    Table& defaultValue(const QVariant& value);
    Table& defaultNow();
    Table& index(const QStringList& columns);
    Table& unique(const QStringList& columns);

    const QString& name() const { return m_name; }
    const QList<Column>& columns() const { return m_columns; }
    const QList<Index>& indexes() const { return m_indexes; }
    const Column* findColumn(const QString& name) const;

    QStringList ddl(db::Engine engine) const;

private:
    Table& addIndex(const QStringList& columns, bool unique);

    QString m_name;
    QList<Column> m_columns;
    QList<Index> m_indexes;
};

struct View
{
    QString name;
    QString select; // portable SELECT in the MySQL form
};

// The description of every table and view of the suite, from which each
// engine's DDL is produced.
class Schema
{
public:
    // Raised whenever a table, column or view is added or changed.
    static constexpr int Version = 1;

    Table& addTable(const QString& name);
    void addView(const QString& name, const QString& select);

    const QList<Table>& tables() const { return m_tables; }
    const QList<View>& views() const { return m_views; }
    const Table* findTable(const QString& name) const;

    QStringList ddl(db::Engine engine) const;
    // Creates everything on an empty database and records the version;
    // on failure the connection holds the engine's error.
    bool create(db::Connection& connection) const;

    // The suite's whole schema.
    static const Schema& suite();

private:
    QList<Table> m_tables;
    QList<View> m_views;
};

QString sqlType(const Column& column, db::Engine engine);
// The declared size of a text column of the suite's schema (0 for columns
// without one, or unknown ones).
int textSize(const QString& table, const QString& column);
// Texts longer than their column are refused rather than cut, so that both
// engines behave alike (SQLite would keep them whole, MariaDB refuses them).
bool textFits(const QString& table, const QString& column, const QString& text);
QString sqlLiteral(const QVariant& value);

} // namespace schema
