#pragma once

#include "framework/db/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <optional>

namespace db { class Connection; }

namespace schema {

enum class Type { Key, Long, Int, Double, Money, Text, LongText, DateTime, Boolean, Bytes };

// What happens to the rows that point at a row being deleted.
enum class OnDelete { Restrict, Cascade, SetNull };

// A column that holds the key of a row of another table (a foreign key).
struct Reference
{
    QString name;            // the constraint's name, unique per database
    QString table;
    QString column;          // the key it points at
    OnDelete onDelete = OnDelete::Restrict;
};

struct Column
{
    QString name;
    Type type = Type::Long;
    int size = 0;            // Text only
    bool nullable = true;
    QVariant defaultValue;   // invalid = no default
    bool defaultNow = false; // stamped with the local time of the insert
    std::optional<Reference> references;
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
    // The column added last holds the key of a row of `table`: a value with
    // no such row is refused, and deleting that row does what `onDelete` says.
    Table& references(const QString& table, OnDelete onDelete, const QString& key = QStringLiteral("Sys_PK"));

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

// A row trigger: statements both engines run alike, on NEW and OLD, after
// (or before) each row an INSERT, UPDATE or DELETE touches. A row deleted by
// a foreign key's cascade fires its table's triggers on SQLite but not on
// MariaDB: a trigger that must see such rows deletes them itself first.
struct Trigger
{
    QString name;
    QString table;
    QString when;  // "AFTER INSERT", "BEFORE DELETE", ...
    QStringList statements;
};

// The description of every table and view of the suite, from which each
// engine's DDL is produced.
class Schema
{
public:
    // The version this description is. Every change to the description
    // (a table, column, index, view or trigger added, changed or removed)
    // adds a step to the history in UpgradeSteps.cpp that makes the change on a
    // database of the version before, and raises this number to that
    // step's: a restaurant's database is brought here by the steps, never
    // made again. The upgrade test fails until both are done.
    static constexpr int Version = 24;

    // The reference stays valid for the life of the schema, whatever is
    // added after it.
    Table& addTable(const QString& name);
    void addView(const QString& name, const QString& select);
    void addTrigger(Trigger trigger);

    // In the order they were added, which is the order they are created in:
    // a table comes after the tables its columns reference.
    const std::deque<Table>& tables() const { return m_tables; }
    const QList<View>& views() const { return m_views; }
    const QList<Trigger>& triggers() const { return m_triggers; }
    const Table* findTable(const QString& name) const;
    const View* findView(const QString& name) const;
    const Trigger* findTrigger(const QString& name) const;

    QStringList ddl(db::Engine engine) const;
    // Creates everything on an empty database and records the version;
    // on failure the connection holds the engine's error.
    bool create(db::Connection& connection) const;

    // The suite's whole schema.
    static const Schema& suite();

    // The faults of the description that the engines would refuse or treat
    // differently: identifiers longer than 64 characters, names used twice,
    // text columns without a size, references to unknown or later tables.
    // Empty when there are none.
    QStringList lint() const;

private:
    // A deque keeps every table where it is when more are added.
    std::deque<Table> m_tables;
    QList<View> m_views;
    QList<Trigger> m_triggers;
};

// Whether the database on `connection` holds the version of the schema this
// program was built for. When it does not (another version, no version row,
// no version table), `message` receives the Spanish text to show and the
// program must not go on with that database.
bool checkVersion(db::Connection& connection, QString* message = nullptr);
// The check against a given version (the suite's is Schema::Version).
bool checkVersion(db::Connection& connection, int expected, QString* message);

// The version recorded in the database (its newest row), or nothing with
// the Spanish text of why it cannot be read in `message`; `expected` is
// the version the program needs, for that text.
std::optional<int> readVersion(db::Connection& connection, int expected, QString* message);

QString sqlType(const Column& column, db::Engine engine);
// The pieces of the DDL, as a table, view or trigger is created with them;
// an upgrade step adds one of them to a database at a time.
QString columnSql(const Column& column, db::Engine engine);
// The foreign key of a referencing column ("CONSTRAINT ... FOREIGN KEY"),
// empty for other columns; `withinColumn` gives the form that follows the
// column's own definition (SQLite adds a foreign key only so).
QString referenceSql(const Column& column, db::Engine engine, bool withinColumn = false);
QString indexSql(const QString& table, const Index& index, db::Engine engine, bool ifNotExists);
QString viewSql(const View& view, db::Engine engine);
QString triggerSql(const Trigger& trigger, db::Engine engine, bool ifNotExists);
// The declared size of a text column of the suite's schema (0 for columns
// without one, or unknown ones).
int textSize(const QString& table, const QString& column);
// Whether a text fits its column (characters, as the engines count them).
// Both engines refuse a longer text; callers check first to give the user a
// clear message instead of the engine's error. Trailing blanks count here:
// beyond the size MariaDB would drop them where SQLite keeps them, so a
// checked text is stored alike on both.
bool textFits(const QString& table, const QString& column, const QString& text);
QString sqlLiteral(const QVariant& value);

} // namespace schema
