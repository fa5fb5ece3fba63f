// Makes what the sample-data installer finds beside it: the repository
// archive "Tolvena.zip" (the repository's files, the default script and the
// two sample databases made from the schema), the rights' data file
// "sitems.dat", the terminal-variable list "MSACCESS/TerminalVars.inf" and
// the persons sample "Ejemplos/Personas/Personas.db".
//
//   demoseed_pack <repository source folder> <pos.js> <output folder>

#include "setup/shared/SampleDatabase.h"
#include "setup/shared/InstallerRows.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/KnownRights.h"
#include "framework/schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <zip.h>

namespace {

// Built at its first use and then shared, so the messages go through one stream.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The result is false in each case, so a check can be written as `condition || fail(text)`: the
// message is printed only when the condition fails, and the caller returns false with it.
bool fail(const QString& text)
{
    err() << "demoseed_pack: " << text << Qt::endl;
    return false;
}

// Creates the missing parent folders first, since QFile::open does not; "MSACCESS" in the output
// folder comes into being this way. An existing file is replaced.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0)
           || fail(QStringLiteral("no se pudo escribir ") + path);
}

// Runs one statement; on failure the statement's own text precedes the database's error, which
// tells which step of a chain stopped.
bool run(db::Connection& cnn, const QString& sql, const QVariantList& values = {})
{
    return cnn.Execute(sql, values) || fail(sql + QStringLiteral(": ") + cnn.lastErrorText());
}

// Makes one sample database from nothing: the schema, the installer's rows, the restaurant's
// content if asked for, then the missing GUIDs. The folder must exist already, and a file left at
// the path is removed so that the schema is created in an empty database.
bool makeDatabase(const QString& path, bool restaurant)
{
    QFile::remove(path);
    db::ConnectionInfo info;
    info.file = path;
    db::Connection cnn;
    if (!cnn.Open(info) || !schema::Schema::suite().create(cnn))
        return fail(path + QStringLiteral(": ") + cnn.lastErrorText());
    QString error;
    if (!setup::addInstallerRows(cnn, &error) || (restaurant && !setup::SampleDatabase::loadContent(cnn, &error)))
        return error.isEmpty() || fail(error);
    // The rows the terminal variables name are found by their GUIDs.
    for (const char* table : {"BlockDocumentos", "VentaPredeterminada", "Categoria"}) {
        std::optional<db::Recordset> rows =
            cnn.OpenRecordset(QStringLiteral("SELECT Sys_PK FROM %1 WHERE Sys_GUID IS NULL").arg(QLatin1String(table)));
        // The keys are collected before any row is changed: the updates fill the very column the
        // query filters on, so they must not run while its rows are still being read.
        QList<qint64> keys;
        for (; rows && !rows->eof(); rows->MoveNext())
            keys << rows->field(0).asLong();
        for (const qint64 key : keys) {
            // Each row gets a GUID of its own. The table's name is put into the text because SQL
            // cannot bind a name as a parameter; it comes from the fixed list above.
            if (!run(cnn, QStringLiteral("UPDATE %1 SET Sys_GUID = ? WHERE Sys_PK = ?").arg(QLatin1String(table)),
                     {vb::NewGuidText(), key}))
                return false;
        }
    }
    return true;
}

// Gives the value the query finds, or an empty text when there is none. The callers sort by
// Sys_PK, so that among several matching rows the one with the lowest key is named.
QString guidOf(db::Connection& cnn, const QString& sql)
{
    const std::optional<QVariant> value = cnn.scalar(sql);
    return value ? value->toString() : QString();
}

// Writes one line for each terminal variable, as variable:table:GUID. The GUIDs are read back from
// the finished restaurant database, so makeDatabase must have filled them in before this runs.
bool writeTerminalVars(const QString& restaurant, const QString& path)
{
    db::ConnectionInfo info;
    info.file = restaurant;
    db::Connection cnn;
    if (!cnn.Open(info))
        return fail(cnn.lastErrorText());
    const QStringList lines{
        QStringLiteral("QJCT113:BlockDocumentos:")
            + guidOf(cnn, QStringLiteral("SELECT Sys_GUID FROM BlockDocumentos WHERE Documento = 6 AND Activo <> 0 "
                                         "ORDER BY Sys_PK")),
        QStringLiteral("QJCT112:VentaPredeterminada:")
            + guidOf(cnn, QStringLiteral("SELECT Sys_GUID FROM VentaPredeterminada ORDER BY Sys_PK")),
        QStringLiteral("QJCT206:Categoria:")
            + guidOf(cnn, QStringLiteral("SELECT Sys_GUID FROM Categoria WHERE Tipo = 3 ORDER BY Sys_PK")),
    };
    // The lines are separated by CR LF, with none after the last.
    return writeText(path, lines.join(QStringLiteral("\r\n")));
}

// Two heading lines come first, a remark and the table with its columns; then one line for each
// known right, its code and description parted by a tab.
bool writeRights(const QString& path)
{
    QString text = QStringLiteral("# Los permisos que el sistema conoce.\n@UserRight: Codigo, Descripcion\n");
    for (const gatekeep::RightInfo& right : gatekeep::knownRights())
        text += right.code + QLatin1Char('\t') + right.description + QLatin1Char('\n');
    return writeText(path, text);
}

bool writePersons(const QString& path)
{
    // A database left by an earlier run would already have the table, and CREATE TABLE would fail.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    db::ConnectionInfo info;
    info.file = path;
    db::Connection cnn;
    // The six values fill three rows in pairs, name then address: the first two make the first
    // person. Sys_PK is left out, so SQLite numbers the rows itself.
    return (cnn.Open(info)
            && run(cnn, QStringLiteral("CREATE TABLE Personas (Sys_PK INTEGER PRIMARY KEY, Nombre TEXT NOT NULL, "
                                       "Correo TEXT)"))
            && run(cnn, QStringLiteral("INSERT INTO Personas (Nombre, Correo) VALUES (?, ?), (?, ?), (?, ?)"),
                   {QStringLiteral("Ana López"), QStringLiteral("ana@ejemplo.mx"), QStringLiteral("Luis Ortega"),
                    QStringLiteral("luis@ejemplo.mx"), QStringLiteral("Marta Ríos"), QStringLiteral("marta@ejemplo.mx")}))
           || fail(path + QStringLiteral(": ") + cnn.lastErrorText());
}

// Packs the files below the folder under paths relative to it, so "Data/Trial/Tolvena.db" unpacks
// into the same place under another root.
bool zipFolder(const QString& folder, const QString& archivePath)
{
    QFile::remove(archivePath);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return fail(QStringLiteral("no se pudo crear ") + archivePath);
    const QDir base(folder);
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (files.hasNext())
        names << base.relativeFilePath(files.next());
    // A directory is listed in no fixed order; sorting gives the archive the same order of entries
    // for the same files.
    names.sort();
    for (const QString& name : names) {
        // The source only refers to the file: libzip reads it in zip_close, so the folder must
        // stay unchanged until then. Start 0 and length -1 mean the whole file.
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(base.filePath(name)).constData(), 0, -1);
        // A successful zip_file_add takes over the source; after a failed one it still belongs to
        // the caller and has to be freed here.
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            return fail(QStringLiteral("no se pudo agregar ") + name);
        }
    }
    return zip_close(archive) == 0 || fail(QStringLiteral("no se pudo escribir ") + archivePath);
}

// Copies the files with their relative paths, making folders as they are needed; a folder without
// files is therefore not reproduced. QFile::copy does not overwrite, so a target that exists
// already ends the copy.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return fail(QStringLiteral("no se pudo copiar ") + file);
    }
    return true;
}

} // namespace

// Exit codes: 0 when everything was made, 1 when a step failed, 2 for a wrong number of arguments.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Four counts the program's name and its three arguments. As fail() returns false, this exit
    // gives 2.
    if (args.size() != 4)
        return fail(QStringLiteral("uso: demoseed_pack <repositorio> <pos.js> <carpeta de salida>")) ? 0 : 2;
    const QString source = args.at(1);
    const QString script = args.at(2);
    const QDir out(args.at(3));
    // The repository is put together here and the folder is deleted when main returns, so the
    // source folder stays untouched.
    QTemporaryDir stage;
    const QString trial = QDir(stage.path()).filePath(QStringLiteral("Data/Trial"));
    // The chain stops at the first step that fails, and its order matters. The databases need the
    // trial folder, the terminal variables need the restaurant's GUIDs, and the archive needs both
    // databases in place. writeTerminalVars also creates the output folder on its way to
    // "MSACCESS", which the archive then relies on.
    const bool made = stage.isValid() && copyTree(source, stage.path())
                      && QFile::copy(script, QDir(stage.path()).filePath(QStringLiteral("pos.js")))
                      && QDir().mkpath(trial) && makeDatabase(QDir(trial).filePath(QStringLiteral("Tolvena.db")), false)
                      && makeDatabase(QDir(trial).filePath(QStringLiteral("Tolvena_restaurante.db")), true)
                      && writeTerminalVars(QDir(trial).filePath(QStringLiteral("Tolvena_restaurante.db")),
                                           out.filePath(QStringLiteral("MSACCESS/TerminalVars.inf")))
                      && zipFolder(stage.path(), out.filePath(QStringLiteral("Tolvena.zip")))
                      && writeRights(out.filePath(QStringLiteral("sitems.dat")))
                      && writePersons(out.filePath(QStringLiteral("Ejemplos/Personas/Personas.db")));
    return made ? 0 : 1;
}
