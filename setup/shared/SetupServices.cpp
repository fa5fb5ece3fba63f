/*
 * Runs shipped data and SQL files on an open database, and trusts a folder together with the
 * scripts and form definitions in it. For both kinds of file, ScriptRunner reads the text, splits
 * it into lines and hands them to a parser inside one transaction, which is committed only when
 * the parser succeeds. TrustedLocationAdmin needs a connection attached before AddTrustedLocation.
 * Both classes report failure by returning false and keeping the reason in their last error.
 */
#include "setup/shared/SetupServices.h"

#include "framework/connreg/InstallationKey.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/scriptsrc/ScriptSource.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace setup {

namespace {

// The text of a file, or nothing when it cannot be read.
std::optional<QString> readText(const QString& path)
{
    // Opened without text mode, so line ends arrive as stored and linesOf evens them out. An empty
    // file gives an empty text, not nullopt, and so counts as a run with nothing to do.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

QStringList linesOf(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return unified.split(QLatin1Char('\n'));
}

} // namespace

bool isIdentifier(const QString& name)
{
    // The pattern is anchored because match() would otherwise accept a name that merely contains a
    // valid piece, such as "a b".
    static const QRegularExpression identifier(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+")));
    return identifier.match(name).hasMatch();
}

// Returns false so that callers can record the reason and leave in one statement.
bool ScriptRunner::fail(const QString& text)
{
    m_lastError = text;
    return false;
}

bool ScriptRunner::runFile(db::Connection& connection, const QString& path,
                           const std::function<bool(const QStringList& lines)>& run)
{
    m_lastError.clear();
    const std::optional<QString> text = readText(path);
    if (!text)
        return fail(QStringLiteral("No se pudo leer ") + path);
    db::Transaction transaction(connection);
    if (!transaction.ok())
        return fail(connection.lastErrorText());
    // When `run` fails it has already set the error, and commit is not reached; only a failing
    // commit adds its own text here.
    return run(linesOf(*text)) && (transaction.commit() || fail(connection.lastErrorText()));
}

bool ScriptRunner::RunDataFile(db::Connection& connection, const QString& path)
{
    return runFile(connection, path, [&](const QStringList& lines) { return insertRows(connection, path, lines); });
}

bool ScriptRunner::insertRows(db::Connection& connection, const QString& path, const QStringList& lines)
{
    // The current block's table and columns; they hold for each row until the next "@" line
    // replaces them.
    QString table;
    QStringList columns;
    int lineNumber = 0;
    for (const QString& line : lines) {
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1, línea %2: ").arg(path).arg(lineNumber);
        if (line.startsWith(QLatin1Char('@'))) {
            // In "@Item: Code, Name" the colon is at 5, so mid(1, 4) gives "Item" and the rest
            // splits into "Code" and "Name".
            const int colon = line.indexOf(QLatin1Char(':'));
            table = line.mid(1, colon - 1).trimmed();
            columns.clear();
            for (const QString& column : line.mid(colon + 1).split(QLatin1Char(',')))
                columns << column.trimmed();
            // A missing colon (-1) and an empty table name (colon at 1) both fail here. The names
            // must be identifiers because they are pasted into the statements below.
            const bool named = colon > 1 && isIdentifier(table)
                && std::all_of(columns.cbegin(), columns.cend(), isIdentifier);
            if (!named)
                return fail(where + QStringLiteral("encabezado no válido"));
            continue;
        }
        if (table.isEmpty())
            return fail(where + QStringLiteral("renglón sin tabla"));
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Empty values count too: with three columns, a row whose last value is empty must still
        // hold both tabs.
        if (fields.size() != columns.size())
            return fail(where + QStringLiteral("se esperaban %1 valores").arg(columns.size()));
        // The count also sees rows inserted earlier in this run, so when a file repeats a key the
        // first row wins.
        const std::optional<QVariant> found = connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, columns.first()), {fields.first()});
        if (!found)
            return fail(where + connection.lastErrorText());
        if (found->toLongLong() > 0)
            continue;
        QVariantList values;
        for (const QString& field : fields)
            values << field;
        // One mark per column: three columns give "?, " twice and a final "?", that is "?, ?, ?".
        const QString marks = QStringLiteral("?, ").repeated(int(columns.size()) - 1) + QStringLiteral("?");
        if (!connection.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, columns.join(QStringLiteral(", ")), marks),
                                values))
            return fail(where + connection.lastErrorText());
    }
    return true;
}

bool ScriptRunner::RunSqlFile(db::Connection& connection, const QString& path)
{
    return runFile(connection, path, [&](const QStringList& lines) { return runStatements(connection, path, lines); });
}

bool ScriptRunner::runStatements(db::Connection& connection, const QString& path, const QStringList& lines)
{
    QString statement;
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        statement += line + QLatin1Char('\n');
        const QString trimmed = statement.trimmed();
        // Only a ";" at the very end of a line closes a statement. With a comment after it on the
        // same line, the text runs on into the next line.
        if (!trimmed.endsWith(QLatin1Char(';')))
            continue;
        if (!connection.Execute(trimmed.chopped(1)))
            return fail(path + QStringLiteral(": ") + connection.lastErrorText());
        statement.clear();
    }
    // Text left over means the last statement was never closed; failing here keeps the whole file
    // from being committed.
    if (!statement.trimmed().isEmpty())
        return fail(path + QStringLiteral(": la última instrucción no termina con \";\""));
    return true;
}

bool TrustedLocationAdmin::AddTrustedLocation(const QString& folder)
{
    m_lastError.clear();
    // Checked before the key is opened, so a call without a connection does not create a key.
    if (!m_connection || !m_connection->isOpen()) {
        m_lastError = QStringLiteral("Sin conexión a la base de datos.");
        return false;
    }
    QString why;
    const std::optional<connreg::InstallationKey> key = connreg::InstallationKey::open(m_keyFolder, true, &why);
    if (!key) {
        m_lastError = why;
        return false;
    }
    scriptsrc::ScriptSource source(*m_connection, *key, folder);
    if (!source.AddTrustedLocation(folder)) {
        m_lastError = source.lastError();
        return false;
    }
    // The scripts, and the form definitions a form extension reads beside
    // them: both load only as signed.
    QDirIterator scripts(folder, {QStringLiteral("*.js"), QStringLiteral("*.xml")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (scripts.hasNext()) {
        // A file already trusted as it stands keeps its signature.
        const QString script = scripts.next();
        if (!source.Verify(script).isEmpty())
            continue;
        if (!source.SignFile(script)) {
            m_lastError = source.lastError();
            return false;
        }
    }
    return true;
}

} // namespace setup
