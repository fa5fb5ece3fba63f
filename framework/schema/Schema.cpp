/*
 * Describes a database in memory and turns that description into SQL for SQLite or MariaDB.
 * Chained calls build a table column by column, free functions render a column, reference, index,
 * view or trigger, and the schema joins the results into an ordered list of statements. Creating a
 * database runs that list and then records the schema version, which can later be read back and
 * compared. The suite's schema is built once and shared; the length checks on texts look up their
 * sizes in it.
 */
#include "framework/schema/Schema.h"

#include "framework/db/Connection.h"
#include "framework/schema/SuiteTables.h"

#include <limits>

namespace schema {

QString sqlType(const Column& column, db::Engine engine)
{
    const bool sqlite = engine == db::Engine::SQLite;
    switch (column.type) {
    // SQLite takes AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so the key
    // cannot share MariaDB's INT.
    case Type::Key:
        return sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                      : QStringLiteral("INT NOT NULL AUTO_INCREMENT PRIMARY KEY");
    case Type::Long:
        return sqlite ? QStringLiteral("INTEGER") : QStringLiteral("INT");
    // SQLite would store a 64-bit integer here; the 16-bit range is kept by the CHECK that
    // sqliteCheck adds.
    case Type::Int:
        return QStringLiteral("SMALLINT");
    case Type::Double:
        return QStringLiteral("DOUBLE");
    case Type::Money:
        return QStringLiteral("DECIMAL(19,4)");
    case Type::Text:
        // GENERAL_CI is registered on every SQLite connection and compares
        // as the MariaDB tables' utf8mb4_general_ci does.
        return sqlite ? QStringLiteral("VARCHAR(%1) COLLATE GENERAL_CI").arg(column.size)
                      : QStringLiteral("VARCHAR(%1)").arg(column.size);
    case Type::LongText:
        return sqlite ? QStringLiteral("TEXT COLLATE GENERAL_CI") : QStringLiteral("LONGTEXT");
    case Type::DateTime:
        return QStringLiteral("DATETIME");
    case Type::Boolean:
        return sqlite ? QStringLiteral("BOOLEAN") : QStringLiteral("TINYINT(1)");
    case Type::Bytes:
        return sqlite ? QStringLiteral("BLOB") : QStringLiteral("LONGBLOB");
    }
    return {};
}

namespace {

struct Range
{
    qint64 low;
    qint64 high;
};

// The range MariaDB's column type holds, for the integer types.
std::optional<Range> integerRange(Type type)
{
    switch (type) {
    // Keys are ranged too: MariaDB's key is a signed INT, so SQLite has to refuse a key above
    // 2147483647 as well.
    case Type::Key:
    case Type::Long:
        return Range{-2147483648LL, 2147483647LL};
    case Type::Int:
        return Range{-32768, 32767};
    // Boolean takes the whole TINYINT range, since the 1 in TINYINT(1) is a display width and no
    // limit on the value.
    case Type::Boolean:
        return Range{-128, 127};
    default:
        return std::nullopt;
    }
}

// SQLite keeps whatever it is given; MariaDB in strict mode refuses a text
// longer than its column and a number outside its type. This CHECK makes
// SQLite refuse the same values. MariaDB takes a text whose excess is only
// trailing blanks (and drops them), so those do not count here either.
// SQLite's length() counts characters but stops at a NUL, so a text holding
// one is measured in bytes instead (never fewer than its characters).
QString sqliteCheck(const Column& c, const QString& quoted)
{
    // With size 5, 'abcde  ' passes because the trailing blanks are trimmed first, and 'abcdef' is
    // refused. A NULL makes the CHECK unknown, which SQLite lets through, so nullable columns
    // still take it.
    if (c.type == Type::Text)
        return QStringLiteral(" CHECK (length(rtrim(%1, ' ')) <= %2 AND (instr(CAST(%1 AS BLOB), x'00') = 0"
                              " OR length(CAST(rtrim(%1, ' ') AS BLOB)) <= %2))")
            .arg(quoted)
            .arg(c.size);
    if (const auto range = integerRange(c.type))
        return QStringLiteral(" CHECK (%1 BETWEEN %2 AND %3)").arg(quoted).arg(range->low).arg(range->high);
    return {};
}

QString onDeleteSql(OnDelete action)
{
    switch (action) {
    case OnDelete::Restrict:
        return QStringLiteral("RESTRICT");
    case OnDelete::Cascade:
        return QStringLiteral("CASCADE");
    case OnDelete::SetNull:
        return QStringLiteral("SET NULL");
    }
    return {};
}

// Characters as both engines count them: code points, not UTF-16 units.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is two units but one character, so an emoji counts 1. A surrogate
        // without its partner counts as one as well.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

} // namespace

// Gives 0 for an unknown table or column and for a column that is not Type::Text. To textFits this
// 0 means that no limit is known, so the text passes.
int textSize(const QString& table, const QString& column)
{
    const Table* found = Schema::suite().findTable(table);
    const Column* c = found ? found->findColumn(column) : nullptr;
    return c && c->type == Type::Text ? c->size : 0;
}

bool textFits(const QString& table, const QString& column, const QString& text)
{
    const int size = textSize(table, column);
    return size <= 0 || characterCount(text) <= size;
}

// Writes a value into the statement itself, as a column default needs. Numbers stand bare; other
// types become quoted text with inner quotes doubled, so d'or gives 'd''or'.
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

// Sys_TimeStamp and Sys_DTCreated are filled by the database and Sys_Exported starts at 0, so an
// INSERT may leave them out.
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

// This and the modifiers below act on the column added last, so they must follow it directly. They
// need at least one column, as last() may not be called on an empty list.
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

// A column ICliente in a table Venta gets the constraint fk_Venta_ICliente. A second call on the
// same column replaces the first reference.
Table& Table::references(const QString& table, OnDelete onDelete, const QString& key)
{
    Column& c = m_columns.last();
    // Constraint names are unique per database on MariaDB.
    c.references = Reference{QStringLiteral("fk_%1_%2").arg(m_name, c.name), table, key, onDelete};
    return *this;
}

Table& Table::index(const QStringList& columns) { return addIndex(columns, false); }
Table& Table::unique(const QStringList& columns) { return addIndex(columns, true); }

// A unique index on A and B of table T is named ux_T_A_B. Two indexes of the same kind over the
// same columns in the same order would therefore clash in name.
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

// Names are compared without regard to case, as both engines do for columns. The pointer leads
// into the table's own list, so adding a column afterwards can make it invalid.
const Column* Table::findColumn(const QString& name) const
{
    for (const Column& c : m_columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString columnSql(const Column& c, db::Engine engine)
{
    const db::Dialect dialect(engine);
    const QString quoted = dialect.quoteIdentifier(c.name);
    QString part = quoted + QLatin1Char(' ') + sqlType(c, engine);
    if (engine == db::Engine::SQLite)
        part += sqliteCheck(c, quoted);
    // The key's type text is complete in itself, so neither NOT NULL nor a default follows it. For
    // other columns a current-time default takes precedence over a fixed one.
    if (c.type != Type::Key) {
        if (!c.nullable)
            part += QStringLiteral(" NOT NULL");
        if (c.defaultNow)
            part += QStringLiteral(" DEFAULT ") + dialect.nowDefault();
        else if (c.defaultValue.isValid())
            part += QStringLiteral(" DEFAULT ") + sqlLiteral(c.defaultValue);
    }
    return part;
}

// As an entry of its own in a table, the constraint must name its column with FOREIGN KEY;
// attached to a column definition it leaves that out, because the column is already known. A
// column without a reference gives an empty text.
QString referenceSql(const Column& c, db::Engine engine, bool withinColumn)
{
    if (!c.references)
        return {};
    const db::Dialect dialect(engine);
    return QStringLiteral("CONSTRAINT %1 %2REFERENCES %3 (%4) ON DELETE %5")
        .arg(dialect.quoteIdentifier(c.references->name),
             withinColumn ? QString() : QStringLiteral("FOREIGN KEY (%1) ").arg(dialect.quoteIdentifier(c.name)),
             dialect.quoteIdentifier(c.references->table), dialect.quoteIdentifier(c.references->column),
             onDeleteSql(c.references->onDelete));
}

QString indexSql(const QString& table, const Index& ix, db::Engine engine, bool ifNotExists)
{
    const db::Dialect dialect(engine);
    QStringList cols;
    for (const QString& c : ix.columns)
        cols << dialect.quoteIdentifier(c);
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
             ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), dialect.quoteIdentifier(ix.name),
             dialect.quoteIdentifier(table), cols.join(QStringLiteral(", ")));
}

QString viewSql(const View& v, db::Engine engine)
{
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(db::Dialect(engine).quoteIdentifier(v.name), v.select);
}

QString triggerSql(const Trigger& t, db::Engine engine, bool ifNotExists)
{
    // The same text on both engines: each takes a compound body of
    // statements ended by semicolons.
    const db::Dialect dialect(engine);
    // Statements a and b give BEGIN a; b; END, so the entries must come without a closing
    // semicolon of their own.
    return QStringLiteral("CREATE TRIGGER %1%2 %3 ON %4 FOR EACH ROW BEGIN %5; END")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), dialect.quoteIdentifier(t.name), t.when,
             dialect.quoteIdentifier(t.table), t.statements.join(QStringLiteral("; ")));
}

QStringList Table::ddl(db::Engine engine) const
{
    const db::Dialect dialect(engine);
    QStringList parts;
    QStringList constraints;
    for (const Column& c : m_columns) {
        parts << columnSql(c, engine);
        if (c.references)
            constraints << referenceSql(c, engine);
    }
    // The constraints go after the last column because SQLite's CREATE TABLE accepts no column
    // definition after a table constraint.
    parts << constraints;
    QString create = QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                         .arg(dialect.quoteIdentifier(m_name), parts.join(QStringLiteral(",\n  ")));
    // InnoDB enforces the foreign keys declared above, and the collation is the one GENERAL_CI
    // follows on SQLite.
    if (engine == db::Engine::MariaDB)
        create += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci");
    QStringList statements{create};
    for (const Index& ix : m_indexes)
        statements << indexSql(m_name, ix, engine, false);
    return statements;
}

Table& Schema::addTable(const QString& name)
{
    return m_tables.emplace_back(name);
}

void Schema::addView(const QString& name, const QString& select)
{
    m_views << View{name, select};
}

void Schema::addTrigger(Trigger trigger)
{
    m_triggers << std::move(trigger);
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
    QStringList statements;
    // Tables keep the order they were added in. MariaDB with its foreign key checks on refuses a
    // reference to a table that does not exist yet, so a referenced table has to be added earlier.
    // Views and triggers come later because they name tables.
    for (const Table& t : m_tables)
        statements << t.ddl(engine);
    for (const View& v : m_views)
        statements << viewSql(v, engine);
    for (const Trigger& t : m_triggers)
        statements << triggerSql(t, engine, false);
    return statements;
}

const View* Schema::findView(const QString& name) const
{
    for (const View& v : m_views)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const Trigger* Schema::findTrigger(const QString& name) const
{
    for (const Trigger& t : m_triggers)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool Schema::create(db::Connection& connection) const
{
    // Stops at the first statement that fails. The version row is written last, so a database
    // whose creation broke off has none and readVersion refuses it.
    for (const QString& statement : ddl(connection.engine()))
        if (!connection.Execute(statement))
            return false;
    return connection.Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (?)"), {Version});
}

bool checkVersion(db::Connection& connection, QString* message)
{
    return checkVersion(connection, Schema::Version, message);
}

// Reads the version without judging it: expected serves only the wording for a database with no
// version. An empty result comes with the reason in message, which may be null; on success message
// is left untouched.
std::optional<int> readVersion(db::Connection& connection, int expected, QString* message)
{
    const auto refuse = [message](const QString& text) -> std::optional<int> {
        if (message)
            *message = text;
        return std::nullopt;
    };
    // The newest row wins: an upgrade adds a row of its own.
    const auto found = connection.scalar(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema"));
    if (!found) {
        const QString why = connection.lastErrorText();
        return refuse(QStringLiteral("No se pudo leer la versión del esquema de la base de datos")
                      + (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why));
    }
    // MAX over an empty table gives one row holding NULL, so a missing version arrives here and
    // not as a failed query.
    if (found->isNull())
        return refuse(QStringLiteral("La base de datos no tiene registrada la versión de su esquema y este programa "
                                     "necesita la versión %1.")
                          .arg(expected));
    bool ok = false;
    const qint64 version = found->toLongLong(&ok);
    // The upper bound keeps the cast below from cutting a 64-bit value: 4294967297 would otherwise
    // come out as 1.
    if (!ok || version < 1 || version > std::numeric_limits<int>::max())
        return refuse(QStringLiteral("La versión del esquema de la base de datos no es válida (%1).")
                          .arg(found->toString()));
    return int(version);
}

bool checkVersion(db::Connection& connection, int expected, QString* message)
{
    const std::optional<int> version = readVersion(connection, expected, message);
    if (!version)
        return false;
    // A newer version is refused as well as an older one; the match must be exact. On success
    // message is cleared, so an earlier error text does not linger.
    if (*version != expected) {
        if (message)
            *message = QStringLiteral("La base de datos tiene la versión %1 del esquema y este programa necesita la "
                                      "versión %2.")
                           .arg(*version)
                           .arg(expected);
        return false;
    }
    if (message)
        message->clear();
    return true;
}

const Schema& Schema::suite()
{
    // Built on the first call and shared from then on; C++ runs this initialisation once even with
    // several threads. The order of the calls below becomes the order of the tables in the SQL, so
    // moving one can put a reference ahead of its table.
    static const Schema schema = [] {
        Schema s;
        defineSystemTables(s);
        defineAuditTables(s);
        defineUserTables(s);
        defineGeographyTables(s);
        defineCatalogTables(s);
        definePartyTables(s);
        defineCashTables(s);
        defineSaleTables(s);
        defineStockTables(s);
        defineAccountTables(s);
        defineInstallationTables(s);
        defineFrameworkViews(s);
        defineSeatTables(s);
        defineOrderEntryTables(s);
        defineProductionTables(s);
        defineCrmPartyTables(s);
        defineCrmMetadataTables(s);
        defineCrmProjectTables(s);
        defineContactDeskTables(s);
        return s;
    }();
    return schema;
}

} // namespace schema
