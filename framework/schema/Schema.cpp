#include "framework/schema/Schema.h"

#include "framework/db/Connection.h"
#include "framework/schema/SuiteTables.h"

namespace schema {

QString sqlType(const Column& column, db::Engine engine)
{
    const bool sqlite = engine == db::Engine::SQLite;
    switch (column.type) {
    case Type::Key:
        return sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                      : QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY");
    case Type::Long:
        return sqlite ? QStringLiteral("INTEGER") : QStringLiteral("INT");
    case Type::Int:
        return sqlite ? QStringLiteral("INTEGER") : QStringLiteral("SMALLINT");
    case Type::Double:
        return QStringLiteral("DOUBLE");
    case Type::Money:
        return sqlite ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("DECIMAL(19,4)");
    case Type::Text:
        // Text compares without regard to case on both engines.
        return sqlite ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(column.size)
                      : QStringLiteral("VARCHAR(%1)").arg(column.size);
    case Type::LongText:
        return sqlite ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("LONGTEXT");
    case Type::DateTime:
        return QStringLiteral("DATETIME");
    case Type::Boolean:
        return sqlite ? QStringLiteral("INTEGER") : QStringLiteral("TINYINT");
    }
    return {};
}

int textSize(const QString& table, const QString& column)
{
    const Table* found = Schema::suite().findTable(table);
    const Column* c = found ? found->findColumn(column) : nullptr;
    return c && c->type == Type::Text ? c->size : 0;
}

bool textFits(const QString& table, const QString& column, const QString& text)
{
    const int size = textSize(table, column);
    return size <= 0 || text.size() <= size;
}

QString sqlLiteral(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    default: {
        QString text = value.toString();
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    }
}

Table& Table::systemColumns()
{
    key(QStringLiteral("Sys_PK"));
    column(QStringLiteral("Sys_TimeStamp"), Type::DateTime).defaultNow();
    text(QStringLiteral("Sys_GUID"), 32);
    column(QStringLiteral("Sys_DTCreated"), Type::DateTime).defaultNow();
    text(QStringLiteral("Sys_User"), 5);
    text(QStringLiteral("Sys_LastUser"), 5);
    column(QStringLiteral("Sys_Exported"), Type::Boolean).defaultValue(0);
    column(QStringLiteral("Sys_DTExported"), Type::DateTime);
    text(QStringLiteral("Sys_Info"), 32);
    return *this;
}

Table& Table::key(const QString& name)
{
    Column c;
    c.name = name;
    c.type = Type::Key;
    c.nullable = false;
    m_columns << c;
    return *this;
}

Table& Table::column(const QString& name, Type type, int size)
{
    Column c;
    c.name = name;
    c.type = type;
    c.size = size;
    m_columns << c;
    return *this;
}

Table& Table::notNull()
{
    m_columns.last().nullable = false;
    return *this;
}

Table& Table::defaultValue(const QVariant& value)
{
    m_columns.last().defaultValue = value;
    return *this;
}

Table& Table::defaultNow()
{
    m_columns.last().defaultNow = true;
    return *this;
}

Table& Table::index(const QStringList& columns) { return addIndex(columns, false); }
Table& Table::unique(const QStringList& columns) { return addIndex(columns, true); }

Table& Table::addIndex(const QStringList& columns, bool unique)
{
    Index ix;
    ix.columns = columns;
    ix.unique = unique;
    // Index names are unique per database on SQLite, so they carry the table.
    ix.name = QStringLiteral("%1_%2_%3").arg(unique ? QStringLiteral("ux") : QStringLiteral("ix"), m_name,
                                             columns.join(QLatin1Char('_')));
    m_indexes << ix;
    return *this;
}

const Column* Table::findColumn(const QString& name) const
{
    for (const Column& c : m_columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList Table::ddl(db::Engine engine) const
{
    const db::Dialect dialect(engine);
    QStringList parts;
    for (const Column& c : m_columns) {
        QString part = dialect.quoteIdentifier(c.name) + QLatin1Char(' ') + sqlType(c, engine);
        if (c.type != Type::Key) {
            if (!c.nullable)
                part += QStringLiteral(" NOT NULL");
            if (c.defaultNow)
                part += QStringLiteral(" DEFAULT ") + dialect.nowDefault();
            else if (c.defaultValue.isValid())
                part += QStringLiteral(" DEFAULT ") + sqlLiteral(c.defaultValue);
        }
        parts << part;
    }
    QString create = QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                         .arg(dialect.quoteIdentifier(m_name), parts.join(QStringLiteral(",\n  ")));
    if (engine == db::Engine::MariaDB)
        create += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    QStringList statements{create};
    for (const Index& ix : m_indexes) {
        QStringList cols;
        for (const QString& c : ix.columns)
            cols << dialect.quoteIdentifier(c);
        statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), dialect.quoteIdentifier(ix.name),
                               dialect.quoteIdentifier(m_name), cols.join(QStringLiteral(", ")));
    }
    return statements;
}

Table& Schema::addTable(const QString& name)
{
    m_tables << Table(name);
    return m_tables.last();
}

void Schema::addView(const QString& name, const QString& select)
{
    m_views << View{name, select};
}

const Table* Schema::findTable(const QString& name) const
{
    for (const Table& t : m_tables)
        if (t.name().compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList Schema::ddl(db::Engine engine) const
{
    const db::Dialect dialect(engine);
    QStringList statements;
    for (const Table& t : m_tables)
        statements << t.ddl(engine);
    for (const View& v : m_views)
        statements << QStringLiteral("CREATE VIEW %1 AS %2").arg(dialect.quoteIdentifier(v.name), v.select);
    return statements;
}

bool Schema::create(db::Connection& connection) const
{
    for (const QString& statement : ddl(connection.engine()))
        if (!connection.Execute(statement))
            return false;
    return connection.Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (?)"), {Version});
}

const Schema& Schema::suite()
{
    static const Schema schema = [] {
        Schema s;
        defineSystemTables(s);
        defineAuditTables(s);
        defineUserTables(s);
        defineGeographyTables(s);
        return s;
    }();
    return schema;
}

} // namespace schema
