#include "framework/schema/Schema.h"
#include "framework/testing/TestDatabase.h"

#include <QDateTime>

using schema::Schema;
using schema::Type;
using testing_support::DatabaseTest;

namespace {

const QStringList kSystemColumns = {
    QStringLiteral("Sys_PK"), QStringLiteral("Sys_TimeStamp"), QStringLiteral("Sys_GUID"),
    QStringLiteral("Sys_DTCreated"), QStringLiteral("Sys_User"), QStringLiteral("Sys_LastUser"),
    QStringLiteral("Sys_Exported"), QStringLiteral("Sys_DTExported"), QStringLiteral("Sys_Info"),
};

TEST(SchemaDescription, SystemColumnsComeWithOneCall)
{
    schema::Table t(QStringLiteral("Prueba"));
    t.systemColumns().text(QStringLiteral("Nombre"), 40).notNull();
    ASSERT_EQ(t.columns().size(), kSystemColumns.size() + 1);
    for (int i = 0; i < kSystemColumns.size(); ++i)
        EXPECT_EQ(t.columns()[i].name, kSystemColumns[i]);
    EXPECT_EQ(t.columns()[0].type, Type::Key);
    EXPECT_EQ(t.findColumn(QStringLiteral("sys_guid"))->size, 32);
    EXPECT_FALSE(t.findColumn(QStringLiteral("Nombre"))->nullable);
}

TEST(SchemaDescription, EachEngineGetsItsOwnDdl)
{
    schema::Table t(QStringLiteral("Prueba"));
    t.key(QStringLiteral("Id"))
        .text(QStringLiteral("Nombre"), 40).notNull().defaultValue(QStringLiteral("o'k"))
        .column(QStringLiteral("Importe"), Type::Money)
        .column(QStringLiteral("Alta"), Type::DateTime).defaultNow()
        .unique({QStringLiteral("Nombre")});
    const struct { db::Engine engine; QStringList fragments; } cases[] = {
        {db::Engine::SQLite, {"\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT", "VARCHAR(40) COLLATE NOCASE NOT NULL DEFAULT 'o''k'",
                              "NUMERIC(19,4)", "DEFAULT (datetime('now','localtime'))",
                              "CREATE UNIQUE INDEX \"ux_Prueba_Nombre\" ON \"Prueba\" (\"Nombre\")"}},
        {db::Engine::MariaDB, {"`Id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY", "VARCHAR(40) NOT NULL DEFAULT 'o''k'",
                               "DECIMAL(19,4)", "DEFAULT CURRENT_TIMESTAMP", "ENGINE=InnoDB",
                               "CREATE UNIQUE INDEX `ux_Prueba_Nombre` ON `Prueba` (`Nombre`)"}},
    };
    for (const auto& c : cases) {
        const QString ddl = t.ddl(c.engine).join(QLatin1Char('\n'));
        for (const QString& fragment : c.fragments)
            EXPECT_TRUE(ddl.contains(fragment)) << ddl.toStdString() << "\n  lacks: " << fragment.toStdString();
    }
}

TEST(SchemaDescription, SuiteHoldsItsTables)
{
    const Schema& s = Schema::suite();
    for (const char* name : {"GlobalVar", "ut_registro_transaccion", "ut_version_esquema"})
        EXPECT_NE(s.findTable(QString::fromUtf8(name)), nullptr) << name;
    const schema::Table* log = s.findTable(QStringLiteral("ut_registro_transaccion"));
    for (const char* column : {"Sys_DTCreated", "IUsuario", "Tipo", "Clave", "Entidad", "Notas", "PKUserAuthorized"})
        EXPECT_NE(log->findColumn(QString::fromUtf8(column)), nullptr) << column;
}

class SchemaOnEngineDbTest : public DatabaseTest {};

TEST_F(SchemaOnEngineDbTest, CreatedDatabaseHasEveryTableVersionAndDefaults)
{
    for (const schema::Table& t : Schema::suite().tables()) {
        QStringList columns;
        for (const schema::Column& c : t.columns())
            columns << c.name;
        // Exact identifier case: MariaDB on Linux tells table names apart by case.
        auto rs = cnn().OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columns.join(QStringLiteral(", ")), t.name()));
        EXPECT_TRUE(rs.has_value()) << t.name().toStdString() << ": " << cnn().lastErrorText().toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Version FROM ut_version_esquema")).toInt(), Schema::Version);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES ('nuevo', '1')")));
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Sys_PK, Sys_DTCreated, Sys_TimeStamp, Sys_Exported FROM GlobalVar WHERE VarName = 'NUEVO'"));
    ASSERT_TRUE(rs.has_value() && rs->hasRow()) << "text compares without regard to case";
    EXPECT_GT(rs->field(QStringLiteral("Sys_PK")).asLong(), 0);
    EXPECT_GE(rs->field(QStringLiteral("Sys_DTCreated")).asDateTime(), before) << "stamped with local time";
    EXPECT_LE(rs->field(QStringLiteral("Sys_DTCreated")).asDateTime(), QDateTime::currentDateTime().addSecs(2));
    EXPECT_TRUE(rs->field(QStringLiteral("Sys_TimeStamp")).asDateTime().isValid());
    EXPECT_EQ(rs->field(QStringLiteral("Sys_Exported")).asLong(-1), 0);
}

TEST_F(SchemaOnEngineDbTest, CreatingTwiceFailsWithTheEngineText)
{
    EXPECT_FALSE(Schema::suite().create(cnn()));
    EXPECT_FALSE(cnn().lastErrorText().isEmpty());
}

} // namespace
