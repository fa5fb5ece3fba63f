// The schema's history: a database of version 1 (made from the DDL the first
// release ran) is brought by the steps to exactly the schema the description
// makes today, with its rows kept, whether the upgrade runs at once, is cut
// off at any step or its process is killed at any change; a newer database
// is refused. On both engines.
#include "framework/db/Recordset.h"
#include "framework/schema/Upgrade.h"
#include "framework/testing/TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

using schema::OpenSchema;
using schema::Schema;
using testing_support::DatabaseTest;

namespace {

QStringList rows(db::Connection& cnn, const QString& sql, const QVariantList& values = {})
{
    return testing_support::queryRows(cnn, sql, values);
}

std::string text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

// How many of the rows marketing's leads are written with go into `table`.
qint64 marketingRows(const QString& table)
{
    const auto& rows = schema::marketingCatalogueRows();
    return std::count_if(rows.begin(), rows.end(), [&table](const schema::KeyedRow& r) { return r.table == table; });
}

// What the engine's own catalog says of every table, column, index, foreign
// key, trigger and view, one line each.
QStringList catalog(db::Connection& cnn)
{
    QStringList lines;
    if (cnn.engine() == db::Engine::SQLite) {
        for (const QString& table : rows(cnn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                             "name NOT LIKE 'sqlite_%' ORDER BY name"))) {
            for (const QString& c : rows(cnn, QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM "
                                                             "pragma_table_info(?) ORDER BY cid"),
                                         {table}))
                lines << QStringLiteral("column %1 %2").arg(table, c);
            for (const QString& ix : rows(cnn, QStringLiteral("SELECT il.name, il.\"unique\", (SELECT group_concat(n, ',') "
                                                              "FROM (SELECT ii.name AS n FROM pragma_index_info(il.name) ii "
                                                              "ORDER BY ii.seqno)) FROM pragma_index_list(?) il "
                                                              "WHERE il.origin = 'c' ORDER BY il.name"),
                                          {table}))
                lines << QStringLiteral("index %1 %2").arg(table, ix);
            for (const QString& fk : rows(cnn, QStringLiteral("SELECT \"from\", \"table\", \"to\", on_delete FROM "
                                                              "pragma_foreign_key_list(?) ORDER BY \"from\""),
                                          {table}))
                lines << QStringLiteral("reference %1 %2").arg(table, fk);
        }
        for (const QString& object : rows(cnn, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE "
                                                              "type IN ('view', 'trigger') ORDER BY type, name")))
            lines << object;
        return lines;
    }
    // MariaDB: each kind of object from its catalog table, of this database.
    const struct { const char* kind; const char* sql; } kinds[] = {
        // (a view's columns too: they follow from its definition)
        {"column", "SELECT TABLE_NAME, ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, "
                   "COLLATION_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                   "ORDER BY TABLE_NAME, ORDINAL_POSITION"},
        {"index", "SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                  "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                  "GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE ORDER BY TABLE_NAME, INDEX_NAME"},
        {"reference", "SELECT k.TABLE_NAME, k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_NAME, "
                      "k.REFERENCED_COLUMN_NAME, r.DELETE_RULE FROM information_schema.KEY_COLUMN_USAGE k INNER JOIN "
                      "information_schema.REFERENTIAL_CONSTRAINTS r ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND "
                      "r.CONSTRAINT_NAME = k.CONSTRAINT_NAME AND r.TABLE_NAME = k.TABLE_NAME WHERE "
                      "k.TABLE_SCHEMA = DATABASE() ORDER BY k.TABLE_NAME, k.CONSTRAINT_NAME"},
        {"trigger", "SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_STATEMENT FROM "
                    "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"},
        // (the server writes a view's tables with the database's name)
        {"view", "SELECT TABLE_NAME, REPLACE(VIEW_DEFINITION, CONCAT('`', DATABASE(), '`.'), '') FROM "
                 "information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"},
    };
    for (const auto& k : kinds)
        for (const QString& row : rows(cnn, QString::fromUtf8(k.sql)))
            lines << QString::fromUtf8(k.kind) + QLatin1Char(' ') + row;
    return lines;
}

// The lines of `got` that `expected` lacks, marked "+", and the other way
// round, marked "-": empty when both catalogs agree.
QStringList difference(const QStringList& expected, const QStringList& got)
{
    QStringList out;
    for (const QString& line : got)
        if (!expected.contains(line))
            out << QStringLiteral("+ ") + line;
    for (const QString& line : expected)
        if (!got.contains(line))
            out << QStringLiteral("- ") + line;
    return out;
}

// The past a version-1 database holds: a day's cut, sales with their lines
// and a promotion, and a product group whose cost figures the upgrade must
// work out.
const char* const kVersionOneRows[] = {
    "INSERT INTO Caja (Sys_PK, Descripcion) VALUES (1, 'Caja uno')",
    "INSERT INTO Corte (Sys_PK, ICaja, FApertura, FCierre, Cerrado) VALUES (1, 1, '2026-12-01 08:00:00', "
    "'2026-12-01 23:00:00', 1)",
    "INSERT INTO Producto (Sys_PK, Codigo, Descripcion, CDirecto, CManoObra) VALUES (1, 'CAFE', 'Café', 4.5, 1.25)",
    "INSERT INTO Producto (Sys_PK, Codigo, Descripcion, CDirecto, CManoObra) VALUES (2, 'PAN', 'Pan dulce', 0, 0.5)",
    "INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (1, 'Desayunos')",
    "INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 1)",
    "INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (1, 2)",
    "INSERT INTO Promocion (Sys_PK, Descripcion) VALUES (1, 'Dos por uno')",
    "INSERT INTO Venta (Sys_PK, Documento, Fecha, Referencia, ICorte, Subtotal, StatusAdministrativo) VALUES "
    "(1, 6, '2026-12-01 09:15:00', 'T-0001', 1, 58.5, 3)",
    "INSERT INTO Venta (Sys_PK, Documento, Fecha, Referencia, ICorte, Subtotal, StatusAdministrativo) VALUES "
    "(2, 6, '2026-12-01 13:40:00', 'T-0002', 1, 120.25, 3)",
    "INSERT INTO DVenta (Sys_PK, FK_Venta_Detalle, IProducto, Cantidad, Precio) VALUES (1, 1, 1, 2, 29.25)",
    "INSERT INTO DVenta (Sys_PK, FK_Venta_Detalle, IProducto, Cantidad, Precio) VALUES (2, 2, 2, 5, 24.05)",
};

// What those rows are after any upgrade.
const QString kSalesQuery = QStringLiteral(
    "SELECT v.Sys_PK, v.Referencia, v.Fecha, v.Subtotal, v.ICorte, d.IProducto, d.Cantidad, d.Precio FROM Venta v "
    "INNER JOIN DVenta d ON d.FK_Venta_Detalle = v.Sys_PK ORDER BY v.Sys_PK");

// The catalog of a database made from today's description alone
// (Schema::create), as the set-up programs make a new one: what every
// upgraded database must equal. Made once per program and engine, on a
// database of its own (the fixture's are made by the steps).
QStringList describedCatalog(db::Engine engine, QString* why)
{
    static QHash<int, QStringList> made;
    if (made.contains(int(engine)))
        return made.value(int(engine));
    db::Connection c;
    db::ConnectionInfo info;
    QTemporaryDir folder;
    db::Connection server;
    if (engine == db::Engine::SQLite) {
        info.engine = engine;
        info.file = folder.filePath(QStringLiteral("descrita.db"));
    } else {
        info = testing_support::mariaDbServerInfo();
        if (!server.Open(info)) {
            *why = server.lastErrorText();
            return {};
        }
        info.database = QStringLiteral("suite_descrita_%1").arg(QCoreApplication::applicationPid());
        if (!server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + info.database)
            || !server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                                   .arg(info.database))) {
            *why = server.lastErrorText();
            return {};
        }
    }
    QStringList lines;
    if (!c.Open(info) || !Schema::suite().create(c))
        *why = c.lastErrorText();
    else
        lines = catalog(c);
    c.Close();
    if (server.isOpen())
        server.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + info.database);
    if (!lines.isEmpty())
        made.insert(int(engine), lines);
    return lines;
}

// The child of the killed upgrade: opens the database on a connection of
// its own and upgrades it, stopping itself with SIGKILL right after change
// `change` of step `version`, or once that step is whole when it has fewer
// changes. It ends no other way (exit 2: no connection; 3: not killed).
void upgradeUntilKilled(const db::ConnectionInfo& info, int version, int change)
{
    db::Connection c;
    if (!c.Open(info)) {
        std::fprintf(stderr, "no connection: %s\n", c.lastErrorText().toUtf8().constData());
        std::_Exit(2);
    }
    schema::UpgradeOptions options;
    options.progress = [version, change](int step, int done) {
        if (step == version && (done == change || done == 0))
            std::raise(SIGKILL);
    };
    QString message;
    schema::openSchema(c, &message, options);
    std::fprintf(stderr, "not killed: %s\n", message.toUtf8().constData());
    std::_Exit(3);
}

class UpgradeDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        QString why;
        described = describedCatalog(engine(), &why);
        ASSERT_FALSE(described.isEmpty()) << why.toStdString();
    }

    // Replaces the fixture's database by one of version 1 holding the
    // past above.
    void makeVersionOne()
    {
        QString why;
        ASSERT_TRUE(testing_support::emptyDatabase(cnn(), &why)) << why.toStdString();
        ASSERT_TRUE(catalog(cnn()).isEmpty()) << catalog(cnn()).join(QLatin1Char('\n')).toStdString();

        ASSERT_TRUE(testing_support::createVersionOne(cnn(), false, &why)) << why.toStdString();
        for (const char* row : kVersionOneRows)
            ASSERT_TRUE(cnn().Execute(QString::fromUtf8(row))) << row << ": " << cnn().lastErrorText().toStdString();
        sales = rows(cnn(), kSalesQuery);
        ASSERT_EQ(sales.size(), 2);
    }

    int version() { return scalar(QStringLiteral("SELECT MAX(Version) FROM ut_version_esquema")).toInt(); }

    // The backup copies of the SQLite file beside it.
    QStringList backups()
    {
        if (engine() != db::Engine::SQLite)
            return {};
        const QFileInfo file(database().info().file);
        return QDir(file.absolutePath()).entryList({file.fileName() + QStringLiteral(".esquema*.bak")}, QDir::Files);
    }

    // The schema, the rows and the group figures are those of a database
    // made today and used since.
    void expectUpgradedWhole()
    {
        EXPECT_EQ(version(), Schema::Version);
        // The version list has its key, one row per version in the order
        // they were reached, the rows of before it numbered too.
        QStringList versions;
        for (int v = 1; v <= Schema::Version; ++v)
            versions << QString::number(v);
        EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Version FROM ut_version_esquema WHERE Sys_PK > 0 "
                                                  "ORDER BY Sys_PK"))),
                  text(versions));
        const QStringList diff = difference(described, catalog(cnn()));
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(text(rows(cnn(), kSalesQuery)), text(sales));
        // The figures the group's triggers would have kept: two products,
        // one without a direct cost, and their cost sums.
        EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT IGrupo, Cuantos, SinCDirecto, CDirecto, CManoObra, CIndirecto, "
                                                   "CostoUltimo FROM GrupoProductosCostos"))),
                  "1|2|1|4.5000|1.7500|0.0000|0.0000");
        // A promotion of before gets the described defaults and no gift.
        EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Descripcion, Cantidad, CantidadRegalo, IProducto, IRegalo "
                                                   "FROM Promocion"))),
                  "Dos por uno|1|1|<NULL>|<NULL>");
        // The terminals' sessions are there, and the right a supervisor
        // takes a silent terminal's lock with is registered once.
        EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Codigo, Descripcion FROM UserRight WHERE Codigo = "
                                                   "'QJ1-20-10-016'"))),
                  "QJ1-20-10-016|Tomar el bloqueo de una venta de una terminal que no responde");
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SesionTerminal")).toInt(), 0);
    }

    QStringList described;
    QStringList sales;
};

TEST(UpgradeHistoryTest, TheStepsAreNumberedUpToTheDescribedVersion)
{
    int expected = 2;
    for (const schema::Step& step : schema::upgradeSteps()) {
        EXPECT_EQ(step.version, expected) << step.what.toStdString();
        EXPECT_FALSE(step.what.isEmpty());
        ++expected;
    }
    EXPECT_EQ(expected - 1, Schema::Version);
    // The description as the last step leaves it. A change to the
    // description changes this digest: add the step that makes the change
    // on a database, raise Schema::Version to it, then record the new
    // digest here.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const db::Engine engine : {db::Engine::SQLite, db::Engine::MariaDB})
        digest.addData(Schema::suite().ddl(engine).join(QStringLiteral(";\n")).toUtf8());
    EXPECT_EQ(digest.result().toHex().toStdString(), "e35362280b810165f4e33e388c5120f2160c69a789efa92bbde6e56a4e08b33e") << "version " << Schema::Version;
}

TEST_F(UpgradeDbTest, EveryTestsDatabaseIsMadeByTheStepsAndIsTheDescribedSchema)
{
    // Version 1 and one row for each step, as the fixture made it.
    QStringList versions;
    for (int v = 1; v <= Schema::Version; ++v)
        versions << QString::number(v);
    EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Version FROM ut_version_esquema ORDER BY Version"))),
              text(versions));
    const QStringList diff = difference(described, catalog(cnn()));
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
}

TEST_F(UpgradeDbTest, AVersionOneDatabaseBecomesTheDescribedSchemaWithItsRows)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QStringList notes;
    QString message = QStringLiteral("anterior");
    schema::UpgradeOptions options;
    options.note = [&notes](const QString& line) { notes << line; };
    ASSERT_EQ(schema::openSchema(cnn(), &message, options), OpenSchema::Upgraded) << message.toStdString();
    EXPECT_EQ(message.toStdString(), "");
    expectUpgradedWhole();
    // One line per step, after the backup's on SQLite, which names it.
    const qsizetype backupLines = engine() == db::Engine::SQLite ? 1 : 0;
    ASSERT_EQ(notes.size(), qsizetype(schema::upgradeSteps().size()) + backupLines);
    if (backupLines) {
        ASSERT_EQ(backups().size(), 1);
        EXPECT_TRUE(notes.first().contains(backups().first())) << notes.first().toStdString();
    }
    EXPECT_TRUE(notes.last().startsWith(QStringLiteral("Base de datos actualizada a la versión %1").arg(Schema::Version)));
    // The triggers the upgrade added keep the figures from now on.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET CDirecto = 2 WHERE Sys_PK = 2")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SinCDirecto FROM GrupoProductosCostos WHERE IGrupo = 1")).toInt(), 0);

    // Opened again, the database is current and is left alone.
    EXPECT_EQ(schema::openSchema(cnn(), &message, options), OpenSchema::Current);
    EXPECT_EQ(notes.size(), qsizetype(schema::upgradeSteps().size()) + backupLines);
}

TEST_F(UpgradeDbTest, AnOlderDatabaseGainsTheCrmCataloguesAndTheirRefusals)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QString message;
    ASSERT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    // Empty but for the rows marketing's leads are written with.
    for (const char* table : {"TpRelacion", "MDRol", "MDRolProyecto", "MDStatus", "MDTpActividad", "MDTpStatus",
                              "MDTrStatus", "MDValidacion"})
        EXPECT_EQ(count(QLatin1String(table)), marketingRows(QLatin1String(table))) << table;
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO TpRelacion (Sys_PK, Sys_GUID, Descripcion, MTipo) "
                                             "VALUES (8, 'A1', 'Socio', 1)")));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO MDRol (Sys_GUID, Nombre, ITpRelacion) VALUES ('B1', 'Socio', 8)")));
    EXPECT_FALSE(cnn().Execute(QStringLiteral("DELETE FROM TpRelacion WHERE Sys_PK = 8")));
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ForeignKey) << cnn().lastErrorText().toStdString();
    EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO MDRol (Sys_GUID, Nombre, ITpRelacion) VALUES ('B2', 'X', 9)")));
    EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO TpRelacion (Sys_GUID, Descripcion, MTipo) "
                                              "VALUES ('A1', 'Otro', 2)")))
        << "a GUID is unique";
    EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::DuplicateKey);
}

TEST_F(UpgradeDbTest, AnOlderDatabaseGainsTheCrmProjectsAndRelationsAndTheirRefusals)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QString message;
    ASSERT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    for (const char* table : {"Meta", "Proyecto", "RolEnProyecto", "Actividad", "R_P2P", "R_P2O", "R_O2O"})
        EXPECT_EQ(count(QLatin1String(table)), marketingRows(QLatin1String(table))) << table;
    const auto run = [this](const char* sql) { return cnn().Execute(QString::fromUtf8(sql)); };
    ASSERT_TRUE(run("INSERT INTO Agente (Sys_PK, Sys_GUID, Codigo, Nombre) VALUES (901, 'G1', 'E9', 'Eva')"));
    ASSERT_TRUE(run("INSERT INTO CtPersona (Sys_PK, Sys_GUID, Descripcion) VALUES (9, 'C1', 'Clientes')"));
    ASSERT_TRUE(run("INSERT INTO Persona (Sys_PK, Sys_GUID, Apellido1, Nombre, AutoID, ICategoria) "
                    "VALUES (1, 'P1', 'Sol', 'Ana', 'SOL ANA', 9)"));
    ASSERT_TRUE(run("INSERT INTO MDRolProyecto (Sys_PK, Sys_GUID, Nombre) VALUES (1, 'R1', 'Gerente')"));
    ASSERT_TRUE(run("INSERT INTO Meta (Sys_PK, Sys_GUID, Descripcion) VALUES (1, 'M1', 'Cerrar')"));
    ASSERT_TRUE(run("INSERT INTO Proyecto (Sys_PK, Sys_GUID, Descripcion, IContacto, IEjecutivo, IMeta) "
                    "VALUES (1, 'Y1', 'Hotel', 1, 901, 1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UF_ISource FROM Proyecto")).toInt(), 0);
    ASSERT_TRUE(run("INSERT INTO RolEnProyecto (Sys_GUID, IRol, FK_Proyecto_EquipoTrabajo) VALUES ('T1', 1, 1)"));
    ASSERT_TRUE(run("INSERT INTO Actividad (Sys_GUID, Asunto, IEjecutivo, IProyecto) VALUES ('A1', 'Llamar', 901, 1)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Hecho FROM Actividad")).toInt(), 0);
    // A party, goal or role in use is kept; a missing one is refused.
    for (const char* refused : {"DELETE FROM Persona WHERE Sys_PK = 1", "DELETE FROM Meta WHERE Sys_PK = 1",
                                "DELETE FROM MDRolProyecto WHERE Sys_PK = 1",
                                "INSERT INTO R_P2P (Sys_GUID, IPersona1, IPersona2) VALUES ('Q1', 1, 99)"}) {
        EXPECT_FALSE(run(refused)) << refused;
        EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::ForeignKey) << refused;
    }
    // A deleted project takes its team and leaves its activities.
    ASSERT_TRUE(run("DELETE FROM Proyecto WHERE Sys_PK = 1"));
    EXPECT_EQ(count(QStringLiteral("RolEnProyecto")), 0);
    EXPECT_EQ(count(QStringLiteral("Actividad"), QStringLiteral("IProyecto IS NULL")), 1);
}

TEST_F(UpgradeDbTest, AnOlderDatabaseGainsTheSalesProspectsTheirHistoryAndTheTodayViews)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QString message;
    ASSERT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    const auto run = [this](const char* sql) { return cnn().Execute(QString::fromUtf8(sql)); };
    ASSERT_TRUE(run("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_IEjecutivo) VALUES ('C1', 'Ana', 901)"));
    ASSERT_TRUE(run("INSERT INTO ut_icontact (Sys_GUID, uf_Nombre, uf_IEjecutivo, uf_proxcontac) "
                    "VALUES ('C2', 'Luis', 901, '2020-01-02 10:00:00')"));
    // A new prospect is received (0) and unmarked; the one with nothing
    // scheduled is due today, the other has waited since 2020.
    EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT uf_Nombre, uf_Status, uf_color FROM ut_icontact ORDER BY Sys_PK"))),
              "Ana|0|0\nLuis|0|0");
    EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Tipo, Contacto FROM qhoy WHERE ejecutivo = 901"))), "Contacto|Ana");
    EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Tipo, Contacto FROM qatascados WHERE ejecutivo = 901"))),
              "Contacto|Luis");
    ASSERT_TRUE(run("INSERT INTO xt_biticontact (uf_Mensaje, uf_Usuario, uf_Iicontact) VALUES ('Nota', 'admin', 1)"));
    EXPECT_EQ(count(QStringLiteral("xt_biticontact"), QStringLiteral("uf_Tiempo IS NOT NULL AND uf_IProy IS NULL")), 1);
    // The right that makes a user the sales force's administrator, once.
    EXPECT_EQ(text(rows(cnn(), QStringLiteral("SELECT Codigo, Descripcion FROM UserRight WHERE Codigo = 'FV-10-00-000'"))),
              "FV-10-00-000|Administrar la fuerza de ventas");
}

TEST_F(UpgradeDbTest, AnOlderDatabaseGainsTheProspectsLookUpListsEachTextOnce)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QString message;
    ASSERT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    for (const auto& [table, column] : {std::pair{"ut_InteresContacto", "uf_Interes"},
                                        std::pair{"ut_OrigenContacto", "uf_Origen"},
                                        std::pair{"ut_ReferenciaContacto", "uf_Referencia"}}) {
        SCOPED_TRACE(table);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(table), QLatin1String(column));
        EXPECT_TRUE(cnn().Execute(insert, {QString::fromUtf8("Teléfono")})) << cnn().lastErrorText().toStdString();
        // The same text read as the collation reads it is refused.
        EXPECT_FALSE(cnn().Execute(insert, {QStringLiteral("telefono ")}));
        EXPECT_EQ(cnn().lastErrorKind(), db::ErrorKind::DuplicateKey);
        EXPECT_FALSE(cnn().Execute(insert, {QVariant()})) << "a list holds texts only";
        EXPECT_EQ(count(QLatin1String(table)), 1);
    }
}

TEST_F(UpgradeDbTest, AnOlderDatabaseGainsTheSentMailStampedWhenKeptAndNamingItsRecipient)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QString message;
    ASSERT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_CorreoEnviado (uf_Destinatario, uf_Asunto) VALUES (?, ?)"),
                              {QStringLiteral("CT.G1"), QString::fromUtf8("Cotización")}))
        << cnn().lastErrorText().toStdString();
    EXPECT_FALSE(cnn().Execute(QStringLiteral("INSERT INTO ut_CorreoEnviado (uf_Asunto) VALUES ('sin destinatario')")));
    EXPECT_EQ(count(QStringLiteral("ut_CorreoEnviado"), QStringLiteral("uf_Tiempo IS NOT NULL")), 1);
}

TEST_F(UpgradeDbTest, ADatabaseOfThePreviousVersionGainsTheLeadsCataloguesAndKeepsTheRowsItHoldsUnderTheirKeys)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    QString message;
    schema::UpgradeOptions previous;
    previous.target = Schema::Version - 1;
    ASSERT_EQ(schema::openSchema(cnn(), &message, previous), OpenSchema::Upgraded) << message.toStdString();
    // The restaurant's own rows under two of the keys, and a goal of its own.
    const auto run = [this](const char* sql) { return cnn().Execute(QString::fromUtf8(sql)); };
    ASSERT_TRUE(run("INSERT INTO CtOrganizacion (Sys_PK, Sys_GUID, Descripcion) VALUES (1, 'K1', 'Mis clientes')"));
    ASSERT_TRUE(run("INSERT INTO TipoCliente (Sys_PK, Sys_GUID, Codigo, Descripcion) VALUES (6, 'K2', 'MAY', "
                    "'Mayoreo')"));
    ASSERT_TRUE(run("INSERT INTO Meta (Sys_PK, Sys_GUID, Descripcion) VALUES (3, 'K3', 'Abrir sucursal')"));

    ASSERT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    EXPECT_EQ(version(), Schema::Version);
    const auto of = [this](const char* sql) { return text(rows(cnn(), QString::fromUtf8(sql))); };
    EXPECT_EQ(of("SELECT Sys_PK, Sys_GUID, Descripcion FROM CtOrganizacion"), "1|K1|Mis clientes");
    EXPECT_EQ(of("SELECT Sys_PK, Codigo, Descripcion FROM TipoCliente"), "6|MAY|Mayoreo");
    EXPECT_EQ(of("SELECT Sys_PK, Descripcion FROM CtPersona"), "1|Prospectos");
    EXPECT_EQ(of("SELECT Sys_PK, Descripcion, MTipo FROM TpRelacion"), "1|Colaborador de una organización|1");
    EXPECT_EQ(of("SELECT Sys_PK, Nombre, bPersonas, bOrganizaciones, ITpRelacion FROM MDRol ORDER BY Sys_PK"),
              "1|Colaborador|true|false|1\n2|Empresa|false|true|1");
    EXPECT_EQ(of("SELECT Sys_PK, Nombre FROM MDTpActividad ORDER BY Sys_PK"), "1|Llamada\n4|Llamada de cortesía");
    EXPECT_EQ(of("SELECT Sys_PK FROM Meta ORDER BY Sys_PK"), "3\n4\n17\n24\n25\n26");
    // Each added row has a GUID of its own.
    EXPECT_EQ(of("SELECT COUNT(DISTINCT Sys_GUID) FROM Meta WHERE Sys_GUID IS NOT NULL AND Sys_GUID <> ''"), "6");
    // A new restaurant's set-up adds the same rows through the same list,
    // and adding them again changes nothing.
    const QString before = QString::fromStdString(of("SELECT Sys_PK, Sys_GUID FROM Meta ORDER BY Sys_PK"));
    ASSERT_TRUE(schema::addMarketingCatalogue(cnn())) << cnn().lastErrorText().toStdString();
    EXPECT_EQ(QString::fromStdString(of("SELECT Sys_PK, Sys_GUID FROM Meta ORDER BY Sys_PK")), before);
    EXPECT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Current);
}

TEST_F(UpgradeDbTest, AnUpgradeCutOffAtAnyStepIsFinishedByTheNextOpen)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    for (const schema::Step& broken : schema::upgradeSteps()) {
        SCOPED_TRACE(broken.version);
        // The step does its work, then fails before its version row: on
        // SQLite its transaction undoes it, on MariaDB its DDL stays.
        std::vector<schema::Step> steps = schema::upgradeSteps();
        steps[size_t(broken.version - 2)].run = [&broken](schema::StepRunner& r) {
            return broken.run(r) && r.execute(QStringLiteral("SELECT * FROM TablaQueNoExiste"));
        };
        schema::UpgradeOptions options;
        options.steps = &steps;
        QString message;
        EXPECT_EQ(schema::openSchema(cnn(), &message, options), OpenSchema::Refused);
        EXPECT_TRUE(message.startsWith(QStringLiteral("No se pudo actualizar la base de datos a la versión %1 del "
                                                      "esquema (%2): ")
                                           .arg(broken.version)
                                           .arg(broken.what)))
            << message.toStdString();
        if (engine() == db::Engine::SQLite) {
            ASSERT_FALSE(backups().isEmpty());
            EXPECT_TRUE(message.endsWith(backups().constLast())) << message.toStdString();
        }
        EXPECT_EQ(version(), broken.version - 1);
        EXPECT_EQ(text(rows(cnn(), kSalesQuery)), text(sales));

        // The next open (of a program that stops at this step) finishes it.
        schema::UpgradeOptions upToIt;
        upToIt.target = broken.version;
        EXPECT_EQ(schema::openSchema(cnn(), &message, upToIt), OpenSchema::Upgraded) << message.toStdString();
        EXPECT_EQ(version(), broken.version);
        for (const QString& backup : backups())
            QFile::remove(QFileInfo(database().info().file).absoluteDir().filePath(backup));
    }
    expectUpgradedWhole();
}

TEST_F(UpgradeDbTest, AnUpgradeKilledAtAnyChangeIsFinishedByTheNextOpen)
{
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    // A program killed right after each change of each step in turn (and,
    // on SQLite, once each step is committed): every start after a kill is
    // the next open, which picks the upgrade up where the kill left it and
    // goes on to the next kill, until the last one leaves it whole. On
    // SQLite a step killed before its commit is undone whole; on MariaDB,
    // whose DDL commits by itself, the step is finished when run again.
    const db::ConnectionInfo info = database().info();
    int version = 1;
    int change = 1;
    int kills = 0;
    while (version < Schema::Version) {
        const int step = version + 1;
        SCOPED_TRACE(QStringLiteral("step %1, change %2").arg(step).arg(change).toStdString());
        // No connection of the test's goes through the fork: an SQLite
        // connection must not.
        cnn().Close();
        EXPECT_EXIT(upgradeUntilKilled(info, step, change), ::testing::KilledBySignal(SIGKILL), "");
        ASSERT_TRUE(cnn().Open(info)) << cnn().lastErrorText().toStdString();
        ++kills;
        // Every sale is there after each kill, and the version row is the
        // step's before it or the step's once it is whole.
        EXPECT_EQ(text(rows(cnn(), kSalesQuery)), text(sales));
        const int now = this->version();
        ASSERT_TRUE(now == version || now == step) << "version " << now;
        if (now == step) {
            // The step had changes to be killed at.
            EXPECT_GT(change, 1);
            version = step;
            change = 1;
        } else {
            ASSERT_LT(++change, 100) << "the step is never whole";
        }
    }
    EXPECT_GE(kills, 2 * int(schema::upgradeSteps().size()));
    // The next start finds it whole: the described schema, every sale.
    QString message;
    EXPECT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Current) << message.toStdString();
    expectUpgradedWhole();
}

TEST_F(UpgradeDbTest, AnAccountThatMayNotAlterTheSchemaIsToldToUseTheAdministrationAccount)
{
    if (engine() != db::Engine::MariaDB)
        GTEST_SKIP() << "an SQLite file has no accounts";
    makeVersionOne();
    ASSERT_FALSE(HasFatalFailure());
    // A till's account: its rows, nothing of the schema. The test account
    // makes it for this test alone.
    const QString account = QStringLiteral("caja_%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("clave-de-caja");
    const QString user = QStringLiteral("'%1'@'%'").arg(account);
    cnn().Execute(QStringLiteral("DROP USER IF EXISTS ") + user);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("CREATE USER %1 IDENTIFIED BY '%2'").arg(user, password)))
        << cnn().lastErrorText().toStdString();
    const auto dropUser = qScopeGuard([&] { cnn().Execute(QStringLiteral("DROP USER IF EXISTS ") + user); });
    ASSERT_TRUE(cnn().Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO %2")
                                  .arg(database().info().database, user)))
        << cnn().lastErrorText().toStdString();

    db::ConnectionInfo info = database().info();
    info.user = account;
    info.password = password;
    db::Connection till;
    ASSERT_TRUE(till.Open(info)) << till.lastErrorText().toStdString();
    QString message;
    EXPECT_EQ(schema::openSchema(till, &message), OpenSchema::Refused);
    EXPECT_EQ(message.toStdString(),
              "La base de datos es de una versión anterior; actualícela con la cuenta de administración.");
    till.Close();
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(text(rows(cnn(), kSalesQuery)), text(sales));
    // The owner's account then upgrades it.
    EXPECT_EQ(schema::openSchema(cnn(), &message), OpenSchema::Upgraded) << message.toStdString();
    expectUpgradedWhole();
}

TEST_F(UpgradeDbTest, ADatabaseNewerThanTheProgramIsRefusedAndLeftAlone)
{
    const struct { int version; OpenSchema outcome; QString message; } cases[] = {
        {Schema::Version, OpenSchema::Current, QString()},
        {Schema::Version + 1, OpenSchema::Refused,
         QStringLiteral("La base de datos tiene la versión %1 del esquema, más reciente que la versión %2 de este "
                        "programa: ábrala con la versión del programa que la actualizó.")
             .arg(Schema::Version + 1)
             .arg(Schema::Version)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM ut_version_esquema")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (?)"), {c.version}));
        QString message = QStringLiteral("anterior");
        EXPECT_EQ(schema::openSchema(cnn(), &message), c.outcome) << c.version;
        EXPECT_EQ(message.toStdString(), c.message.toStdString());
        EXPECT_EQ(version(), c.version);
        EXPECT_TRUE(backups().isEmpty());
        EXPECT_EQ(text(catalog(cnn())), text(described));
    }
}

} // namespace
