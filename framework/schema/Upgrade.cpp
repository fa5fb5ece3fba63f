/*
 * Brings a database up to the schema version the program needs by running, in order, the steps
 * newer than the version it records. openSchema reads that version, refuses a newer database,
 * copies an SQLite file and passes each pending step to runStep, which gives it a StepRunner. The
 * runner's methods mostly build their SQL from the present schema description, and send it through
 * change(), which can skip what is already there. That lets a MariaDB step that stopped half way
 * run again from its start. Error texts travel back through runStep to openSchema's message.
 */
#include "framework/schema/Upgrade.h"

#include "framework/db/Connection.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSchema, "tolvena.schema")

namespace schema {

namespace {

bool isSqlite(const db::Connection& connection) { return connection.engine() == db::Engine::SQLite; }

// MariaDB's refusals of a statement the account has no right to.
bool isAccessDenied(const db::Connection& connection)
{
    static constexpr int denied[] = {1044, 1142, 1143, 1227, 1370, 1419};
    // The codes are MariaDB's own, so the engine is checked first. The number is that of the
    // connection's last error, so ask before running anything else on it.
    return connection.engine() == db::Engine::MariaDB
           && std::find(std::begin(denied), std::end(denied), connection.lastErrorNumber()) != std::end(denied);
}

QString rightsMessage()
{
    return QStringLiteral("La base de datos es de una versión anterior; actualícela con la cuenta de administración.");
}

} // namespace

// The connection and the schema are held by reference and must outlive the runner; afterChange may
// be empty.
StepRunner::StepRunner(db::Connection& connection, const Schema& schema, std::function<void()> afterChange)
    : m_cnn(connection), m_schema(schema), m_afterChange(std::move(afterChange))
{
}

// Always returns false, so a method can record its error and leave in one statement.
bool StepRunner::fail(const QString& text)
{
    m_error = text;
    return false;
}

// Runs the statement only when needed, but calls afterChange either way, so the progress count of
// a resumed step advances over the parts already done. A failed statement returns before the
// callback.
bool StepRunner::change(bool needed, const QString& sql, const QVariantList& values)
{
    if (needed && !m_cnn.Execute(sql, values))
        return fail(sql + QStringLiteral(": ") + m_cnn.lastErrorText());
    if (m_afterChange)
        m_afterChange();
    return true;
}

bool StepRunner::exists(const QString& sql, const QVariantList& values)
{
    // No value counts as absent, the same as a count of 0: the caller then tries its change, and
    // an engine error shows up there.
    const std::optional<QVariant> found = m_cnn.scalar(sql, values);
    return found && found->toLongLong() > 0;
}

bool StepRunner::hasTable(const QString& table)
{
    // The name is compared with regard to case in sqlite_master, so it must be spelled as the
    // table was created. A view of the same name does not count on either engine.
    return isSqlite(m_cnn)
               ? exists(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
               : exists(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = ? AND TABLE_TYPE = 'BASE TABLE'"),
                        {table});
}

bool StepRunner::hasColumn(const QString& table, const QString& column)
{
    return isSqlite(m_cnn)
               ? exists(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?"), {table, column})
               : exists(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                        {table, column});
}

bool StepRunner::hasIndex(const QString& table, const QString& index)
{
    // STATISTICS holds one row per indexed column, so an index on two columns counts 2; exists()
    // only asks for more than 0.
    return isSqlite(m_cnn)
               ? exists(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                       "AND name = ?"),
                        {table, index})
               : exists(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = "
                                       "DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = ?"),
                        {table, index});
}

bool StepRunner::hasForeignKey(const QString& table, const QString& name)
{
    // For MariaDB only: SQLite has no information_schema, so callers check the engine first.
    return exists(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = "
                                 "DATABASE() AND TABLE_NAME = ? AND CONSTRAINT_NAME = ? AND CONSTRAINT_TYPE = "
                                 "'FOREIGN KEY'"),
                  {table, name});
}

const Table* StepRunner::describedTable(const QString& table)
{
    const Table* found = m_schema.findTable(table);
    if (!found)
        fail(QStringLiteral("la tabla %1 no está en la descripción del esquema").arg(table));
    return found;
}

// Works in three passes: columns, then indexes, then MariaDB's foreign keys. Definitions come from
// the present description, so a column that a later step alters is already added in its final
// form, and that later step must cope with it.
bool StepRunner::addColumns(const QString& table, const QStringList& columns)
{
    const Table* described = describedTable(table);
    if (!described)
        return false;
    const db::Dialect dialect(m_cnn.engine());
    const QString quotedTable = dialect.quoteIdentifier(described->name());
    QList<const Column*> added;
    for (const QString& name : columns) {
        const Column* c = described->findColumn(name);
        if (!c)
            return fail(QStringLiteral("la columna %1.%2 no está en la descripción del esquema").arg(table, name));
        added << c;
        QString definition = columnSql(*c, m_cnn.engine());
        // SQLite takes a foreign key only within the column it adds.
        if (isSqlite(m_cnn) && c->references)
            definition += QLatin1Char(' ') + referenceSql(*c, m_cnn.engine(), true);
        // SQLite refuses to add a NOT NULL column that has no default, so such a column needs one
        // in the description.
        if (!change(!hasColumn(described->name(), c->name),
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quotedTable, definition)))
            return false;
    }
    // The indexes first: MariaDB would otherwise make one of its own for
    // each foreign key.
    for (const Index& ix : described->indexes()) {
        // Takes only indexes whose columns were all named in this call. Adding B alone leaves out
        // an index on (A, B), even if A already exists; the step must ask for it with addIndex.
        const bool ofAdded = std::all_of(ix.columns.begin(), ix.columns.end(), [&](const QString& name) {
            return std::any_of(added.begin(), added.end(), [&](const Column* c) { return c->name == name; });
        });
        // Can be sent unconditionally because the last argument asks for the IF NOT EXISTS form.
        if (ofAdded && !change(true, indexSql(described->name(), ix, m_cnn.engine(), true)))
            return false;
    }
    // Looked up by constraint name, so a repeated step adds only the keys still missing. SQLite
    // received its keys with the columns above.
    if (!isSqlite(m_cnn))
        for (const Column* c : added)
            if (c->references
                && !change(!hasForeignKey(described->name(), c->references->name),
                           QStringLiteral("ALTER TABLE %1 ADD %2").arg(quotedTable, referenceSql(*c, m_cnn.engine()))))
                return false;
    return true;
}

bool StepRunner::addIndex(const QString& table, const QStringList& columns)
{
    const Table* described = describedTable(table);
    if (!described)
        return false;
    // The columns must match in order too: (A, B) does not find an index on (B, A). The first
    // match is the one created.
    for (const Index& ix : described->indexes())
        if (ix.columns == columns)
            return change(true, indexSql(described->name(), ix, m_cnn.engine(), true));
    return fail(QStringLiteral("la tabla %1 no tiene descrito un índice de %2").arg(table, columns.join(QLatin1Char(','))));
}

// The name is looked up in the database and not in the description, which may no longer hold an
// index that is being dropped.
bool StepRunner::dropIndex(const QString& table, const QString& name)
{
    const db::Dialect dialect(m_cnn.engine());
    return change(hasIndex(table, name),
                  isSqlite(m_cnn) ? QStringLiteral("DROP INDEX %1").arg(dialect.quoteIdentifier(name))
                                  : QStringLiteral("DROP INDEX %1 ON %2")
                                        .arg(dialect.quoteIdentifier(name), dialect.quoteIdentifier(table)));
}

bool StepRunner::createTable(const QString& table)
{
    const Table* described = describedTable(table);
    if (!described)
        return false;
    // The first statement of ddl() is used as the CREATE TABLE. The indexes are sent one by one
    // below, so a table left without some of them by a stopped step still gets them.
    if (!change(!hasTable(described->name()), described->ddl(m_cnn.engine()).constFirst()))
        return false;
    for (const Index& ix : described->indexes())
        if (!change(true, indexSql(described->name(), ix, m_cnn.engine(), true)))
            return false;
    return true;
}

// Adds the auto-numbered key to a table made without one; the description must have it as first
// column. MariaDB can add it in place, while SQLite cannot add a primary key to an existing table,
// so there the table is rebuilt.
bool StepRunner::addKey(const QString& table)
{
    const Table* described = describedTable(table);
    if (!described)
        return false;
    const QList<Column>& columns = described->columns();
    if (columns.isEmpty() || columns.constFirst().type != Type::Key)
        return fail(QStringLiteral("la tabla %1 no empieza con una clave en la descripción del esquema").arg(table));
    const Column& key = columns.constFirst();
    // Asked once, before anything changes, so the four rebuilding statements below run together or
    // are skipped together.
    const bool needed = !hasColumn(described->name(), key.name);
    const db::Dialect dialect(m_cnn.engine());
    const QString quoted = dialect.quoteIdentifier(described->name());
    if (!isSqlite(m_cnn))
        return change(needed,
                      QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 FIRST").arg(quoted, columnSql(key, m_cnn.engine())));
    // Made again under a name of its own, the rows copied in their order,
    // then put in the old one's place.
    const QString rebuilt = dialect.quoteIdentifier(described->name() + QStringLiteral("__clave"));
    const QString head = QStringLiteral("CREATE TABLE %1").arg(quoted);
    QString create = described->ddl(m_cnn.engine()).constFirst();
    // Only the name at the head is swapped, so the statement must begin exactly as expected;
    // otherwise nothing has been changed yet.
    if (!create.startsWith(head))
        return fail(QStringLiteral("la tabla %1 no se puede hacer de nuevo: ").arg(table) + create);
    create.replace(0, head.size(), QStringLiteral("CREATE TABLE %1").arg(rebuilt));
    // The key is left out of the copy so that SQLite numbers the rows: rowids 3, 7 and 9 become
    // keys 1, 2 and 3. Every other described column must already be in the old table, or the
    // INSERT fails; a column that is not described is lost with the DROP.
    QStringList kept;
    for (const Column& c : columns)
        if (c.type != Type::Key)
            kept << dialect.quoteIdentifier(c.name);
    const QString list = kept.join(QStringLiteral(", "));
    if (!change(needed, create)
        || !change(needed,
                   QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid").arg(rebuilt, list, quoted))
        || !change(needed, QStringLiteral("DROP TABLE %1").arg(quoted))
        || !change(needed, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, quoted)))
        return false;
    // Dropping the old table took its indexes with it, so they are made on the new one. Its
    // triggers went too, and a step that needs them must create them again.
    for (const Index& ix : described->indexes())
        if (!change(true, indexSql(described->name(), ix, m_cnn.engine(), true)))
            return false;
    return true;
}

bool StepRunner::replaceView(const QString& view)
{
    const View* described = m_schema.findView(view);
    if (!described)
        return fail(QStringLiteral("la vista %1 no está en la descripción del esquema").arg(view));
    const db::Dialect dialect(m_cnn.engine());
    // Dropped first so that the new definition replaces whatever was there.
    return change(true, QStringLiteral("DROP VIEW IF EXISTS %1").arg(dialect.quoteIdentifier(described->name)))
           && change(true, viewSql(*described, m_cnn.engine()));
}

bool StepRunner::createTrigger(const QString& trigger)
{
    const Trigger* described = m_schema.findTrigger(trigger);
    if (!described)
        return fail(QStringLiteral("el disparador %1 no está en la descripción del esquema").arg(trigger));
    // A trigger of that name that already exists is left as it is; a step that alters one must
    // drop it first.
    return change(true, triggerSql(*described, m_cnn.engine(), true));
}

// Runs unconditionally. On MariaDB a step that fails later starts over, so the statement must bear
// being repeated.
bool StepRunner::execute(const QString& sql, const QVariantList& values) { return change(true, sql, values); }

namespace {

// The copy of an SQLite file taken before its upgrade, beside it; empty
// (with `why`) when it could not be made.
QString backUp(db::Connection& connection, int version, QString* why)
{
    const QFileInfo file(connection.info().file);
    const QString stem = file.absolutePath() + QLatin1Char('/') + file.fileName()
                         + QStringLiteral(".esquema%1-%2")
                               .arg(version)
                               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // An earlier copy is never overwritten.
    QString copy = stem + QStringLiteral(".bak");
    // Copies made within the same second get a number: the second one ends in "-2.bak".
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = stem + QStringLiteral("-%1.bak").arg(n);
    // A consistent copy whatever the journal holds.
    if (!connection.Execute(QStringLiteral("VACUUM INTO ?"), {copy})) {
        *why = QStringLiteral("No se pudo hacer la copia de seguridad %1 antes de actualizar la base de datos: %2")
                   .arg(copy, connection.lastErrorText());
        return {};
    }
    return copy;
}

// Runs one step and records its version: on SQLite in one transaction, on
// MariaDB (whose DDL commits by itself) the version row once it is whole.
bool runStep(db::Connection& connection, const Step& step, const UpgradeOptions& options, QString* why)
{
    // Counts the statements of this step for the progress callback, the version row included; 0 is
    // reported once the step is complete.
    int changes = 0;
    std::function<void()> afterChange;
    if (options.progress)
        afterChange = [&options, &step, &changes]() { options.progress(step.version, ++changes); };
    StepRunner runner(connection, Schema::suite(), std::move(afterChange));
    const bool sqlite = isSqlite(connection);
    if (sqlite && connection.BeginTrans() < 1) {
        *why = connection.lastErrorText();
        return false;
    }
    // Turned off again below on success and on failure, so it does not outlast the step.
    connection.setSchemaChangesInTransaction(sqlite);
    // The order matters: the version row goes in only after the whole step has succeeded. If
    // MariaDB stops before that, the old version stands and the step is run again at the next
    // opening.
    const bool done = step.run(runner)
                      && runner.execute(QStringLiteral("INSERT INTO ut_version_esquema (Version) VALUES (?)"),
                                        {step.version})
                      && (!sqlite || connection.CommitTrans());
    connection.setSchemaChangesInTransaction(false);
    if (done) {
        if (options.progress)
            options.progress(step.version, 0);
        return true;
    }
    *why = runner.error().isEmpty() ? connection.lastErrorText() : runner.error();
    // The error text was taken above, before the rollback could replace it.
    if (sqlite && connection.transactionLevel() > 0)
        connection.RollbackTrans();
    return false;
}

} // namespace

// Runs the statements of a file one after another and stops at the first failure. It opens no
// transaction, so undoing the earlier ones is up to the caller.
bool runScript(db::Connection& connection, const QString& file, QString* why)
{
    QFile script(file);
    if (!script.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("No se pudo leer %1: %2").arg(file, script.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(script.readAll());
    // A statement ends at a semicolon followed by an empty line, so semicolons inside a trigger's
    // body do not split it. The file is read without newline translation and needs plain LF line
    // ends.
    for (QString statement : text.split(QStringLiteral(";\n\n"), Qt::SkipEmptyParts)) {
        // Drops the comment lines at the head of a piece, one per turn; a piece with nothing else
        // becomes empty and is skipped.
        while (statement.startsWith(QStringLiteral("--")))
            statement = statement.section(QLatin1Char('\n'), 1);
        if (!statement.trimmed().isEmpty() && !connection.Execute(statement)) {
            *why = statement + QStringLiteral(": ") + connection.lastErrorText();
            return false;
        }
    }
    return true;
}

OpenSchema openSchema(db::Connection& connection, QString* message, const UpgradeOptions& options)
{
    const std::vector<Step>& steps = options.steps ? *options.steps : upgradeSteps();
    // A target given in the options wins; otherwise it is the last step's version. The list must
    // therefore be in ascending order.
    const int target = options.target > 0 ? options.target : (steps.empty() ? Schema::Version : steps.back().version);
    QString text;
    // Callers set text first; it is captured by reference, logged and handed to the caller.
    const auto refuse = [message, &text]() {
        qCWarning(lcSchema).noquote() << text;
        if (message)
            *message = text;
        return OpenSchema::Refused;
    };
    const auto note = [&options](const QString& line) {
        qCInfo(lcSchema).noquote() << line;
        if (options.note)
            options.note(line);
    };
    const std::optional<int> version = readVersion(connection, target, &text);
    if (!version)
        return refuse();
    // Steps only go forward, so a newer database is left untouched.
    if (*version > target) {
        text = QStringLiteral("La base de datos tiene la versión %1 del esquema, más reciente que la versión %2 de este "
                              "programa: ábrala con la versión del programa que la actualizó.")
                   .arg(*version)
                   .arg(target);
        return refuse();
    }
    if (message)
        message->clear();
    if (*version == target)
        return OpenSchema::Current;

    QString backup;
    if (isSqlite(connection)) {
        // Made before the first step opens its transaction, since VACUUM cannot run inside one.
        // Without a copy the upgrade does not start.
        backup = backUp(connection, *version, &text);
        if (backup.isEmpty())
            return refuse();
        note(QStringLiteral("Copia de seguridad de la base de datos (versión %1 del esquema) antes de actualizarla: %2")
                 .arg(*version)
                 .arg(backup));
    }
    // With a database at 21 and a target of 24, steps 22, 23 and 24 run. Each one records its own
    // version, so a failure in 23 leaves the database at 22 and the next opening resumes with 23.
    for (const Step& step : steps) {
        if (step.version <= *version || step.version > target)
            continue;
        QString why;
        if (!runStep(connection, step, options, &why)) {
            // An account without rights gets advice it can act on in place of the engine's error.
            if (isAccessDenied(connection)) {
                text = rightsMessage();
                return refuse();
            }
            text = QStringLiteral("No se pudo actualizar la base de datos a la versión %1 del esquema (%2): %3")
                       .arg(step.version)
                       .arg(step.what, why);
            if (!backup.isEmpty())
                text += QStringLiteral(". La copia previa a la actualización está en %1").arg(backup);
            return refuse();
        }
        note(QStringLiteral("Base de datos actualizada a la versión %1 del esquema: %2").arg(step.version).arg(step.what));
    }
    return OpenSchema::Upgraded;
}

} // namespace schema
