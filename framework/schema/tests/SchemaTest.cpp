/*
 * Checks what the schema description says and what the engines make of it. The SchemaDescription
 * tests need no connection: they build tables through the chained calls, or read Schema::suite(),
 * and compare the columns, references and DDL text for SQLite and MariaDB. The
 * SchemaOnEngineDbTest tests work through the fixture's connection, on a database that already has
 * the schema, and look at the tables, version and defaults the engine really holds. DDL is
 * compared by fragments, so text around them may change freely, while the declarations from
 * sqlType must match whole.
 */
#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

#include <QDateTime>

using schema::Schema;
using schema::Type;
using testing_support::DatabaseTest;

namespace {

// In the order systemColumns() adds them; the test below compares by position, so a column added
// or moved there must be added or moved here.
const QStringList kSystemColumns = {
    QStringLiteral("Sys_PK"), QStringLiteral("Sys_TimeStamp"), QStringLiteral("Sys_GUID"),
    QStringLiteral("Sys_DTCreated"), QStringLiteral("Sys_User"), QStringLiteral("Sys_LastUser"),
    QStringLiteral("Sys_Exported"), QStringLiteral("Sys_DTExported"), QStringLiteral("Sys_Info"),
};

TEST(SchemaDescription, SystemColumnsComeWithOneCall)
{
    schema::Table t(QStringLiteral("Prueba"));
    // notNull() applies to the column added last, here Nombre, and the chain depends on that
    // order.
    t.systemColumns().text(QStringLiteral("Nombre"), 40).notNull();
    // Stops the test on a wrong count, since the loop below reads the columns by index.
    ASSERT_EQ(t.columns().size(), kSystemColumns.size() + 1);
    for (int i = 0; i < kSystemColumns.size(); ++i)
        EXPECT_EQ(t.columns()[i].name, kSystemColumns[i]);
    EXPECT_EQ(t.columns()[0].type, Type::Key);
    // Found as sys_guid though declared Sys_GUID: findColumn ignores case.
    EXPECT_EQ(t.findColumn(QStringLiteral("sys_guid"))->size, 32);
    EXPECT_FALSE(t.findColumn(QStringLiteral("Nombre"))->nullable);
}

TEST(SchemaDescription, EachEngineGetsItsOwnDdl)
{
    // The default o'k is there for its quote, which has to come out doubled as 'o''k' in the SQL
    // of both engines.
    schema::Table t(QStringLiteral("Prueba"));
    t.key(QStringLiteral("Id"))
        .text(QStringLiteral("Nombre"), 40).notNull().defaultValue(QStringLiteral("o'k"))
        .column(QStringLiteral("Importe"), Type::Money)
        .column(QStringLiteral("Alta"), Type::DateTime).defaultNow()
        .unique({QStringLiteral("Nombre")});
    // The SQLite fragment for Nombre ends at the opening parenthesis of its CHECK, so the
    // condition itself is not fixed here. SQLite does not enforce the length in VARCHAR(40) by
    // itself.
    const struct { db::Engine engine; QStringList fragments; } cases[] = {
        {db::Engine::SQLite, {"\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT", "VARCHAR(40) COLLATE GENERAL_CI CHECK (",
                              "NOT NULL DEFAULT 'o''k'", "DECIMAL(19,4)", "DEFAULT (datetime('now','localtime'))",
                              "CREATE UNIQUE INDEX \"ux_Prueba_Nombre\" ON \"Prueba\" (\"Nombre\")"}},
        {db::Engine::MariaDB, {"`Id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY", "VARCHAR(40) NOT NULL DEFAULT 'o''k'",
                               "DECIMAL(19,4)", "DEFAULT CURRENT_TIMESTAMP", "ENGINE=InnoDB",
                               "CREATE UNIQUE INDEX `ux_Prueba_Nombre` ON `Prueba` (`Nombre`)"}},
    };
    for (const auto& c : cases) {
        // ddl() gives a list of statements, the unique index being one of its own; joined, a
        // fragment may be found in whichever holds it.
        const QString ddl = t.ddl(c.engine).join(QLatin1Char('\n'));
        for (const QString& fragment : c.fragments)
            EXPECT_TRUE(ddl.contains(fragment)) << ddl.toStdString() << "\n  lacks: " << fragment.toStdString();
    }
}

TEST(SchemaDescription, EachTypeIsDeclaredAsTheEngineNamesIt)
{
    // The database layer reads these declarations back to tell a column's type.
    const struct { Type type; int size; const char* sqlite; const char* mariadb; } cases[] = {
        {Type::Key, 0, "INTEGER PRIMARY KEY AUTOINCREMENT", "INT NOT NULL AUTO_INCREMENT PRIMARY KEY"},
        {Type::Long, 0, "INTEGER", "INT"},
        {Type::Int, 0, "SMALLINT", "SMALLINT"},
        {Type::Double, 0, "DOUBLE", "DOUBLE"},
        {Type::Money, 0, "DECIMAL(19,4)", "DECIMAL(19,4)"},
        {Type::Text, 35, "VARCHAR(35) COLLATE GENERAL_CI", "VARCHAR(35)"},
        {Type::LongText, 0, "TEXT COLLATE GENERAL_CI", "LONGTEXT"},
        {Type::DateTime, 0, "DATETIME", "DATETIME"},
        {Type::Boolean, 0, "BOOLEAN", "TINYINT(1)"},
        {Type::Bytes, 0, "BLOB", "LONGBLOB"},
    };
    // Compared whole, not by fragment. The CHECK of a SQLite text is absent from these
    // declarations although the table's DDL has it, so it is added outside sqlType.
    for (const auto& c : cases) {
        // Only the type and size are set; of the sizes, just the one for Text shows in the result,
        // 35 becoming VARCHAR(35).
        schema::Column column;
        column.type = c.type;
        column.size = c.size;
        EXPECT_EQ(schema::sqlType(column, db::Engine::SQLite), QString::fromUtf8(c.sqlite));
        EXPECT_EQ(schema::sqlType(column, db::Engine::MariaDB), QString::fromUtf8(c.mariadb));
    }
}

// The three rules for a deleted parent each become their own ON DELETE clause. Padre is never
// described here, so the DDL is written from the reference alone, and its column is Sys_PK because
// none is named.
TEST(SchemaDescription, ReferencesBecomeNamedForeignKeys)
{
    schema::Table t(QStringLiteral("Hijo"));
    t.key(QStringLiteral("Id"))
        .column(QStringLiteral("IPadre"), Type::Long).notNull().references(QStringLiteral("Padre"), schema::OnDelete::Cascade)
        .column(QStringLiteral("ITutor"), Type::Long).references(QStringLiteral("Padre"), schema::OnDelete::SetNull)
        .column(QStringLiteral("IOrigen"), Type::Long).references(QStringLiteral("Padre"), schema::OnDelete::Restrict);
    const struct { db::Engine engine; QStringList fragments; } cases[] = {
        {db::Engine::SQLite,
         {"CONSTRAINT \"fk_Hijo_IPadre\" FOREIGN KEY (\"IPadre\") REFERENCES \"Padre\" (\"Sys_PK\") ON DELETE CASCADE",
          "CONSTRAINT \"fk_Hijo_ITutor\" FOREIGN KEY (\"ITutor\") REFERENCES \"Padre\" (\"Sys_PK\") ON DELETE SET NULL",
          "CONSTRAINT \"fk_Hijo_IOrigen\" FOREIGN KEY (\"IOrigen\") REFERENCES \"Padre\" (\"Sys_PK\") ON DELETE RESTRICT"}},
        {db::Engine::MariaDB,
         {"CONSTRAINT `fk_Hijo_IPadre` FOREIGN KEY (`IPadre`) REFERENCES `Padre` (`Sys_PK`) ON DELETE CASCADE",
          "CONSTRAINT `fk_Hijo_ITutor` FOREIGN KEY (`ITutor`) REFERENCES `Padre` (`Sys_PK`) ON DELETE SET NULL",
          "CONSTRAINT `fk_Hijo_IOrigen` FOREIGN KEY (`IOrigen`) REFERENCES `Padre` (`Sys_PK`) ON DELETE RESTRICT"}},
    };
    for (const auto& c : cases) {
        const QString ddl = t.ddl(c.engine).join(QLatin1Char('\n'));
        for (const QString& fragment : c.fragments)
            EXPECT_TRUE(ddl.contains(fragment)) << ddl.toStdString() << "\n  lacks: " << fragment.toStdString();
    }
    // The reference can also be read back from the column, where it is an optional that stays
    // empty for a column such as Id.
    EXPECT_EQ(t.findColumn(QStringLiteral("IPadre"))->references->onDelete, schema::OnDelete::Cascade);
    EXPECT_FALSE(t.findColumn(QStringLiteral("Id"))->references.has_value());
}

// addTable returns a reference into the schema, so the container must not move its elements as it
// grows. With one that reallocates, such as a vector, the reference would dangle after enough
// additions.
TEST(SchemaDescription, ATableStaysWhereItIsWhenMoreAreAdded)
{
    Schema s;
    schema::Table& first = s.addTable(QStringLiteral("Primera"));
    const schema::Table* firstAddress = &first;
    // Enough additions to make a reallocating container move its contents several times.
    for (int i = 0; i < 2000; ++i)
        s.addTable(QStringLiteral("Tabla%1").arg(i)).key(QStringLiteral("Sys_PK"));
    // The table files keep adding columns through the reference they got.
    first.key(QStringLiteral("Sys_PK")).text(QStringLiteral("Nombre"), 20);

    EXPECT_EQ(&s.tables().front(), firstAddress);
    EXPECT_EQ(first.name(), QStringLiteral("Primera"));
    // Also guards the next line, which reads through the pointer findTable returns.
    ASSERT_EQ(s.findTable(QStringLiteral("Primera")), firstAddress);
    EXPECT_NE(s.findTable(QStringLiteral("Primera"))->findColumn(QStringLiteral("Nombre")), nullptr);
    // Primera and the 2000 of the loop, which number from 0, so the last is Tabla1999; tables keep
    // the order they were added in.
    EXPECT_EQ(s.tables().size(), 2001u);
    EXPECT_EQ(s.tables().back().name(), QStringLiteral("Tabla1999"));
}

TEST(SchemaDescription, SuiteHoldsItsTables)
{
    const Schema& s = Schema::suite();
    for (const char* name : {"GlobalVar", "ut_registro_transaccion", "ut_version_esquema", "TUser", "UserGroup",
                             "UserGroup_TUser_", "UserRight", "UserRight_TUser_", "UserRight_UserGroup_"})
        EXPECT_NE(s.findTable(QString::fromUtf8(name)), nullptr) << name;
    const schema::Table* log = s.findTable(QStringLiteral("ut_registro_transaccion"));
    for (const char* column : {"Sys_DTCreated", "IUsuario", "Tipo", "Clave", "Entidad", "Notas", "PKUserAuthorized"})
        EXPECT_NE(log->findColumn(QString::fromUtf8(column)), nullptr) << column;

    // Each link column holds the key of its table; deleting that row removes the link.
    const struct { const char* table; const char* column; const char* target; } links[] = {
        {"UserGroup_TUser_", "IGrupo", "UserGroup"},      {"UserGroup_TUser_", "IUsuario", "TUser"},
        {"UserRight_TUser_", "IDerecho", "UserRight"},    {"UserRight_TUser_", "IUsuario", "TUser"},
        {"UserRight_UserGroup_", "IDerecho", "UserRight"}, {"UserRight_UserGroup_", "IGrupo", "UserGroup"},
    };
    for (const auto& l : links) {
        const schema::Column* c = s.findTable(QString::fromUtf8(l.table))->findColumn(QString::fromUtf8(l.column));
        // Stops at a link column that is missing or has no reference, since the lines below read
        // through both.
        ASSERT_TRUE(c && c->references) << l.table << "." << l.column;
        EXPECT_EQ(c->references->table, QString::fromUtf8(l.target)) << l.table << "." << l.column;
        EXPECT_EQ(c->references->column, QStringLiteral("Sys_PK"));
        EXPECT_EQ(c->references->onDelete, schema::OnDelete::Cascade) << l.table << "." << l.column;
    }
}

// A cluster of servers finds a row on every node by its key: every table
// has its auto-numbered key, or a unique index over columns that are never
// empty (which the engine then keeps its rows by).
TEST(SchemaDescription, EveryTableHasAKeyTheClusterFindsItsRowsBy)
{
    // Collects the names instead of failing at the first, so that one run lists all the tables
    // without a key.
    QStringList without;
    for (const schema::Table& t : Schema::suite().tables()) {
        bool keyed = false;
        for (const schema::Column& c : t.columns())
            keyed = keyed || c.type == Type::Key;
        for (const schema::Index& ix : t.indexes()) {
            // Starts from whether the index is unique, and one nullable or unknown column then
            // rules it out. A unique index over two columns of which one admits nulls does not
            // count: SQL lets rows with a null repeat in it, so it cannot tell them apart.
            bool filled = ix.unique;
            for (const QString& name : ix.columns) {
                const schema::Column* c = t.findColumn(name);
                filled = filled && c && !c->nullable;
            }
            // One index that qualifies is enough, whatever the others are like.
            keyed = keyed || filled;
        }
        if (!keyed)
            without << t.name();
    }
    EXPECT_TRUE(without.isEmpty()) << without.join(QStringLiteral(", ")).toStdString();
    const schema::Table* versions = Schema::suite().findTable(QStringLiteral("ut_version_esquema"));
    ASSERT_NE(versions, nullptr);
    // Stricter than the rule above: for the version list a unique index would not do, and its
    // auto-numbered key must be the first column.
    EXPECT_EQ(versions->columns().constFirst().type, Type::Key);
}

// Adds nothing to DatabaseTest; it gives these tests a suite name of their own.
class SchemaOnEngineDbTest : public DatabaseTest {};

// Reads the description and asks the engine for the same names, then inserts a row giving only its
// name and value, so that the other columns show what the schema fills in.
TEST_F(SchemaOnEngineDbTest, CreatedDatabaseHasEveryTableVersionAndDefaults)
{
    // WHERE 1 = 0 brings no rows, yet the engine still has to resolve the table and each column
    // named, so one query per table finds whatever is missing.
    for (const schema::Table& t : Schema::suite().tables()) {
        QStringList columns;
        for (const schema::Column& c : t.columns())
            columns << c.name;
        // Exact identifier case: MariaDB on Linux tells table names apart by case.
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columns.join(QStringLiteral(", ")), t.name()));
        EXPECT_TRUE(rs.has_value()) << t.name().toStdString() << ": " << cnn().lastErrorText().toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema")).toInt(), Schema::Version);

    // The stamp can lack the fraction of a second: a row inserted at 10:00:00.900 may read
    // 10:00:00, earlier than the moment before the insert. Two seconds of margin absorb that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('nuevo', '1')")));
    // Inserted as nuevo and looked up as NUEVO, so the row is found only if the column's collation
    // ignores case.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK, Sys_DTCreated, Sys_TimeStamp, Sys_Exported FROM GlobalVar WHERE VarName = 'NUEVO'"));
    ASSERT_TRUE(rs.has_value() && rs->hasRow()) << "text compares without regard to case";
    EXPECT_GT(rs->field(QStringLiteral("Sys_PK")).asLong(), 0);
    EXPECT_GE(rs->field(QStringLiteral("Sys_DTCreated")).asDateTime(), before) << "stamped with local time";
    // With the lower bound above, this tells local time from UTC: where the clock is ahead of UTC
    // a UTC stamp would be too early, where it is behind, too late.
    EXPECT_LE(rs->field(QStringLiteral("Sys_DTCreated")).asDateTime(), QDateTime::currentDateTime().addSecs(2));
    EXPECT_TRUE(rs->field(QStringLiteral("Sys_TimeStamp")).asDateTime().isValid());
    EXPECT_EQ(rs->field(QStringLiteral("Sys_Exported")).asLong(-1), 0);
}

// The fixture's database already has the tables, so create() must return false and leave the
// engine's message on the connection for the caller to show.
TEST_F(SchemaOnEngineDbTest, CreatingTwiceFailsWithTheEngineText)
{
    EXPECT_FALSE(Schema::suite().create(cnn()));
    EXPECT_FALSE(cnn().lastErrorText().isEmpty());
}

} // namespace
