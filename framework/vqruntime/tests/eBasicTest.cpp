/*
 * Runs eBasic against real files below the fixture's temporary dir, largely from tables that pair
 * an input with its expected result. Setup files are written by writeBytes or QFile rather than by
 * SaveStrToFile where a test needs exact bytes, so what eBasic reads doesn't depend on what it
 * wrote. Several tests depend on call order: files are protected before they are tried, a view is
 * confined before it is asked, and Help is called again after each thing it needs is supplied.
 * Refusal and failure both show as false or an empty string.
 */
#include "framework/vqruntime/eBasic.h"
#include "framework/vqruntime/Folders.h"
#include "framework/testing/Script.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using vqruntime::eBasic;
using vqruntime::Folders;

namespace {

class eBasicTest : public testing_support::TemporaryFoldersTest
{
protected:
    // Always joins with a forward slash; tests that need a backslash append it to dir.path()
    // themselves.
    QString at(const QString& relative) const { return dir.filePath(relative); }

    // Returns void because a fatal ASSERT needs that. Its failure leaves only this helper, and the
    // calling test goes on.
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(testing_support::writeFile(path, bytes));
    }

    // GoogleTest builds a new fixture for each test, so protected files, help file and viewer
    // start over on a newly constructed object.
    eBasic basic;
};

TEST_F(eBasicTest, AddSlashPathEndsInOneSeparator)
{
    // Backslashes become slashes and one separator closes the path, added only if missing:
    // "C:\Tolvena\" gives "C:/Tolvena/", not a double slash. The empty folder stays empty, since a
    // lone slash would name the root.
    const struct { const char* folder; const char* expected; } cases[] = {
        {"/var/lib/tolvena", "/var/lib/tolvena/"},
        {"/var/lib/tolvena/", "/var/lib/tolvena/"},
        {"C:\\Tolvena", "C:/Tolvena/"},
        {"C:\\Tolvena\\", "C:/Tolvena/"},
        {"c:", "c:/"},
        {"logs\\logPOS_Tolvena_", "logs/logPOS_Tolvena_/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basic.AddSlashPath(QString::fromUtf8(c.folder)), QString::fromUtf8(c.expected)) << c.folder;
}

TEST_F(eBasicTest, FileAndFolderNameParts)
{
    // GetFileName takes what follows the last separator, so a closing one leaves it empty.
    // GetFolderName drops the closing separator first and then takes the last part:
    // "/srv/Tolvena/" gives "" and "Tolvena". It doesn't ask whether that part is a file, hence
    // "abrir.exe" in both columns.
    const struct { const char* path; const char* fileName; const char* folderName; } cases[] = {
        {"/srv/DSP_Cajon/abrir.exe", "abrir.exe", "abrir.exe"},
        {"C:\\Programas\\DSP_Cajon\\abrir.exe", "abrir.exe", "abrir.exe"},
        {"abrir.exe", "abrir.exe", "abrir.exe"},
        {"C:\\Datos\\Tolvena_Trial\\", "", "Tolvena_Trial"},
        {"/srv/Tolvena/", "", "Tolvena"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(basic.GetFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(basic.GetFolderName(QString::fromUtf8(c.path)), QString::fromUtf8(c.folderName)) << c.path;
    }
}

TEST_F(eBasicTest, MakePathCreatesNestedFoldersAndReportsTheOutcome)
{
    // A plain file, so that no folder can be made beneath it later in the table.
    writeBytes(at(QStringLiteral("archivo")), "x");
    // Row order matters: the second row repeats the first to meet folders that now exist, which
    // still counts as success.
    const struct { QString path; bool created; } cases[] = {
        {at(QStringLiteral("a/b/c")), true},
        {at(QStringLiteral("a/b/c")), true},                 // already there
        {dir.path() + QStringLiteral("\\d\\e\\f"), true},    // written the Windows way
        {at(QStringLiteral("archivo/g")), false},            // a file stands in the way
        {QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(basic.MakePath(c.path), c.created) << c.path.toStdString();
        if (c.created) {
            // The path is normalized before the check because outside Windows a backslash is an
            // ordinary character in a file name.
            EXPECT_TRUE(QFileInfo(vqruntime::normalizePath(c.path)).isDir()) << c.path.toStdString();
        }
    }
}

TEST_F(eBasicTest, SavedTextLoadsBackExactly)
{
    // Covers both line endings, a blank line, characters outside ASCII and no text at all. All go
    // to the same file, so the empty one must also remove what the text before it left.
    const QString texts[] = {
        QStringLiteral("13/05/2024 10:00:00> Inicio\r\n13/05/2024 10:00:01> Conexión cerrada"),
        QStringLiteral("línea 1\nlínea 2\n\nñandú € ¿?"),
        QString(),
    };
    const QString file = at(QStringLiteral("texto.log"));
    for (const QString& text : texts) {
        // Fatal, because after a failed save the load would compare against the previous text.
        ASSERT_TRUE(basic.SaveStrToFile(file, text));
        EXPECT_EQ(basic.LoadFileToStr(file), text);
    }
}

TEST_F(eBasicTest, ProtectedFilesAreNeitherReadNorWrittenByAnyPath)
{
    // The sub folder has to exist for the "sub/.." spelling to resolve on the disk.
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("datos/sub"))));
    const QString key = at(QStringLiteral("datos/instalacion.key"));
    const QString connections = at(QStringLiteral("datos/conexiones.xml"));
    writeBytes(key, QByteArray(32, 'k'));
    writeBytes(connections, "<conexiones/>");
    // The link lies outside datos and has another name, so only following it to its target reveals
    // the protected file.
    ASSERT_TRUE(QFile::link(key, at(QStringLiteral("enlace.key"))));
    basic.setProtectedFiles({key, connections});
    // The key is reached by its plain path, with backslashes, through a parent step and through a
    // link. Protection must therefore go by the file reached, not by the text of the path.
    const QString ways[] = {
        key,
        QString(key).replace(QLatin1Char('/'), QLatin1Char('\\')),
        at(QStringLiteral("datos/sub/../instalacion.key")),
        at(QStringLiteral("enlace.key")),
        connections,
    };
    for (const QString& way : ways) {
        SCOPED_TRACE(way.toStdString());
        EXPECT_TRUE(basic.isProtected(way));
        // Both files have content, so an empty result here means refusal and not an empty file.
        EXPECT_EQ(basic.LoadFileToStr(way), QString());
        EXPECT_FALSE(basic.SaveStrToFile(way, QStringLiteral("reemplazo")));
        EXPECT_FALSE(basic.CanLoadPicture(way));
    }
    // Read with QFile, since eBasic would refuse. The 32 original bytes show that the rejected
    // saves neither truncated nor replaced the key.
    QFile kept(key);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(32, 'k'));
    // Other files of the same folder are served as always.
    const QString other = at(QStringLiteral("datos/notas.txt"));
    EXPECT_TRUE(basic.SaveStrToFile(other, QStringLiteral("nota")));
    EXPECT_EQ(basic.LoadFileToStr(other), QStringLiteral("nota"));
}

TEST_F(eBasicTest, AScriptsViewReachesOnlyItsFolderNeverTheProgramsSecretsNorAScript)
{
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("guiones/formas"))));
    const QString key = at(QStringLiteral("guiones/formas/instalacion.key")); // even inside the folder
    writeBytes(key, QByteArray(32, 'k'));
    writeBytes(at(QStringLiteral("conexiones.xml")), "<conexiones/>");
    writeBytes(at(QStringLiteral("guiones/formas/datos.txt")), "datos");
    writeBytes(at(QStringLiteral("guiones/formas/forma.js")), "var f;");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("conexiones.xml")), at(QStringLiteral("guiones/formas/enlace.xml"))));
    // Only the program's object gets the list. The view must learn of the key through the pointer
    // handed to confineTo.
    basic.setProtectedFiles({key});
    vqruntime::eBasic view;
    view.confineTo(at(QStringLiteral("guiones/formas")), &basic);
    // Reading and writing are judged apart. The row under "nueva" names a file that was never
    // created, so the answer concerns where a path leads, not whether it exists. "FORMA.JS" shows
    // that the script extension is matched without regard to case, and "formas-bis" that the
    // folder is compared by whole names rather than as a text prefix.
    const struct
    {
        const char* path;
        bool read;
        bool write;
    } cases[] = {
        {"guiones/formas/datos.txt", true, true},
        {"guiones/formas/nueva/otra.txt", true, true},
        {"guiones/formas/forma.js", true, false},          // a script is never written
        {"guiones/formas/FORMA.JS", true, false},
        {"guiones/formas/instalacion.key", false, false},  // the program's secret
        {"guiones/formas/enlace.xml", false, false},       // a link that leads outside
        {"guiones/formas/../../conexiones.xml", false, false},
        {"conexiones.xml", false, false},
        {"guiones/otro.txt", false, false},
        {"guiones/formas-bis/datos.txt", false, false},   // a name that only begins alike
    };
    for (const auto& c : cases) {
        const QString path = at(QString::fromUtf8(c.path));
        // The second argument is false to ask about reading and true to ask about writing.
        EXPECT_EQ(view.reachable(path, false), c.read) << c.path;
        EXPECT_EQ(view.reachable(path, true), c.write) << c.path;
    }
    EXPECT_EQ(view.LoadFileToStr(at(QStringLiteral("guiones/formas/datos.txt"))), QStringLiteral("datos"));
    EXPECT_EQ(view.LoadFileToStr(key), QString());
    // The file is on the disk, but a confined view answers as if it weren't.
    EXPECT_FALSE(view.FileExists(at(QStringLiteral("conexiones.xml"))));
    EXPECT_FALSE(view.SaveStrToFile(at(QStringLiteral("guiones/formas/forma.js")), QStringLiteral("cambiado")));
    // The first folder would lie beside guiones, outside the view; the second lies inside and is
    // created.
    EXPECT_FALSE(view.MakePath(at(QStringLiteral("fuera"))));
    EXPECT_TRUE(view.MakePath(at(QStringLiteral("guiones/formas/dentro"))));
    // The program's own object is not confined.
    EXPECT_EQ(basic.LoadFileToStr(at(QStringLiteral("conexiones.xml"))), QStringLiteral("<conexiones/>"));
    // A view of no folder reaches no file.
    vqruntime::eBasic nowhere;
    // An empty folder means nothing is reachable; it must not be taken as "no limit".
    nowhere.confineTo(QString(), &basic);
    EXPECT_FALSE(nowhere.reachable(at(QStringLiteral("guiones/formas/datos.txt")), false));
}

TEST_F(eBasicTest, SaveReplacesTheWholeFile)
{
    const QString file = at(QStringLiteral("reemplazo.txt"));
    // The first text has 23 characters and the second 5. Overwriting without truncating would
    // leave 18 old ones behind.
    ASSERT_TRUE(basic.SaveStrToFile(file, QStringLiteral("un texto bastante largo")));
    ASSERT_TRUE(basic.SaveStrToFile(file, QStringLiteral("corto")));
    EXPECT_EQ(basic.LoadFileToStr(file), QStringLiteral("corto"));
    // Reading the raw bytes also shows that nothing, such as a byte order mark, is added around
    // the text.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("corto"));
}

TEST_F(eBasicTest, FailuresGiveEmptyTextOrFalse)
{
    EXPECT_EQ(basic.LoadFileToStr(at(QStringLiteral("no-existe.txt"))), QString());
    // A folder can't be read as text and gives the same empty result as a missing file.
    EXPECT_EQ(basic.LoadFileToStr(dir.path()), QString());
    // Saving doesn't create missing parent folders, and the next check confirms that none was left
    // behind. A caller has to use MakePath first.
    EXPECT_FALSE(basic.SaveStrToFile(at(QStringLiteral("sin/carpeta.txt")), QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("sin"))));
    EXPECT_FALSE(basic.SaveStrToFile(QString(), QStringLiteral("x")));
}

TEST_F(eBasicTest, LoadAcceptsBackslashesAndSingleByteText)
{
    // Byte F3 is "ó" in Latin-1. In UTF-8 it would open a longer sequence that "n" can't continue,
    // so the loader has to fall back to a single-byte reading.
    writeBytes(at(QStringLiteral("viejo.txt")), QByteArray("Conexi\xf3n"));
    EXPECT_EQ(basic.LoadFileToStr(dir.path() + QStringLiteral("\\viejo.txt")), QStringLiteral("Conexión"));
}

TEST_F(eBasicTest, FileExistsOnlyForFiles)
{
    writeBytes(at(QStringLiteral("abrir.exe")), "x");
    // A folder exists on the disk but isn't a file, so it answers false, as does an empty path.
    const struct { QString path; bool exists; } cases[] = {
        {at(QStringLiteral("abrir.exe")), true},
        {dir.path() + QStringLiteral("\\abrir.exe"), true},
        {at(QStringLiteral("cerrar.exe")), false},
        {dir.path(), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basic.FileExists(c.path), c.exists) << c.path.toStdString();
}

TEST_F(eBasicTest, CanLoadPictureOnlyForRealPictures)
{
    QImage image(4, 3, QImage::Format_RGB32);
    // A QImage of a given size starts with uninitialized pixels.
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(at(QStringLiteral("platillo.png")), "PNG"));
    // The format is passed explicitly because QImage otherwise derives it from the suffix, and
    // this name has none.
    ASSERT_TRUE(image.save(at(QStringLiteral("sin_extension")), "PNG"));
    writeBytes(at(QStringLiteral("notas.txt")), "no es una imagen\n");
    writeBytes(at(QStringLiteral("falsa.png")), "no es una imagen\n");

    // The content decides, not the name: a PNG without extension loads, while plain text called
    // "falsa.png" doesn't.
    const struct { QString path; bool loads; } cases[] = {
        {at(QStringLiteral("platillo.png")), true},
        {dir.path() + QStringLiteral("\\platillo.png"), true},
        {at(QStringLiteral("sin_extension")), true},
        {at(QStringLiteral("notas.txt")), false},
        {at(QStringLiteral("falsa.png")), false},
        {at(QStringLiteral("no-existe.png")), false},
        {dir.path(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basic.CanLoadPicture(c.path), c.loads) << c.path.toStdString();
}

TEST_F(eBasicTest, FoldersComeFromTheOnePlaceThatMapsThem)
{
    // The test gives basic no folder, so these values come from the mapping already in force.
    // Scripts and logs lie under the data folder; program, samples and cache are its siblings.
    EXPECT_EQ(basic.GetProgramFolder(), dir.path() + QStringLiteral("/program"));
    EXPECT_EQ(basic.GetCommonDataFolder(), dir.path() + QStringLiteral("/data"));
    EXPECT_EQ(basic.GetScriptFolder(), dir.path() + QStringLiteral("/data/Scripts"));
    EXPECT_EQ(basic.GetLogFolder(), dir.path() + QStringLiteral("/data/Logs"));
    EXPECT_EQ(basic.GetSampleBaseFolder(), dir.path() + QStringLiteral("/samples"));
    EXPECT_EQ(basic.GetCacheFolder(), dir.path() + QStringLiteral("/cache"));
}

TEST_F(eBasicTest, HelpOpensTheTopicOfAnExistingHelpFileThroughTheProgramsViewer)
{
    const QString file = basic.AddSlashPath(basic.GetProgramFolder()) + QStringLiteral("ayuda.htm");
    basic.setHelpFile(file);
    QObject window;
    // Help needs both a viewer and an existing file. They are supplied one at a time, so each
    // refusal has a single cause.
    EXPECT_FALSE(basic.Help(&window, 11000)) << "no viewer";
    QStringList shown;
    // Captures locals by reference, so Help may only be called while this test body runs.
    basic.setHelpViewer([&](QObject* w, const QString& f, int topic) {
        shown << QStringLiteral("%1 %2 %3").arg(w == &window).arg(f).arg(topic);
        return true;
    });
    EXPECT_FALSE(basic.Help(&window, 11000)) << "no file";
    // The program folder is created only now, which is why the previous call found no file.
    ASSERT_TRUE(QDir().mkpath(basic.GetProgramFolder()));
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    EXPECT_TRUE(basic.Help(&window, 11000));
    // Exactly one entry proves that the viewer wasn't called while the file was missing. The
    // leading 1 is the window comparison, true, written as a number.
    EXPECT_EQ(shown, QStringList{QStringLiteral("1 %1 11000").arg(file)});
}

TEST_F(eBasicTest, ScriptsReachTheFunctionsByName)
{
    testing_support::ScriptHost script;
    script.expose(QStringLiteral("eBasic"), &basic).set(QStringLiteral("carpeta"), dir.path());
    // The script's value is that of its last expression. A failed save yields 'falló' instead of
    // the text, so one comparison checks both calls.
    EXPECT_EQ(script.text(QStringLiteral("var f = eBasic.AddSlashPath(carpeta) + 'guion.txt';"
                                         "eBasic.SaveStrToFile(f, 'hola desde el guion') ? eBasic.LoadFileToStr(f) : 'falló';")),
              QStringLiteral("hola desde el guion"));
}

} // namespace
