/*
 * Tests settings::NodeVars, which keeps texts in one INI file, each addressed by application,
 * section and key. The fixture works in temporary folders, and the tests use Set and Get as well
 * as the file itself: they write raw bytes to it, open it with QSettings and look at its
 * permissions. They require that names ignore case, that a write is seen at once by other
 * instances, that unusable content gives the caller's default, and that bad names or an unusable
 * file make Set return false.
 */
#include "framework/core/Vb.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/Script.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/vqruntime/Folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

using settings::NodeVars;
using vqruntime::Folders;

namespace {

// The application name passed in these tests. In the file it appears in lower case, as the group
// [tolvena].
const QString T = QStringLiteral("Tolvena");

// The bytes of a literal, NULs included.
template <std::size_t N>
QByteArray withNuls(const char (&text)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps exactly the written bytes. Without a
    // length, QByteArray would stop at the first NUL inside the text.
    return QByteArray(text, N - 1);
}
const QString POSVAR = QStringLiteral("POSVAR");

class NodeVarsTest : public testing_support::TemporaryFoldersTest
{
protected:
    // Replaces the whole store without going through NodeVars, the way another program or a hand
    // edit would.
    static void writeStoreFile(const QByteArray& bytes)
    {
        ASSERT_TRUE(testing_support::writeFile(NodeVars::storeFile(), bytes));
    }

    NodeVars vars;
};

TEST_F(NodeVarsTest, TheStoreLivesInTheConfigurationFolder)
{
    EXPECT_EQ(NodeVars::storeFile(), dir.path() + QStringLiteral("/config/NodeVars.ini"));
}

TEST_F(NodeVarsTest, AMissingSettingGivesItsDefaultAndWritesNothing)
{
    // Several defaults hold characters with a meaning in INI files, such as ; and @, and must come
    // back untouched.
    const struct { const char* section; const char* key; const char* defaultValue; } cases[] = {
        {"POSVAR", "dialogtimeout", "45"},
        {"POSVAR", "PRINTER", "<Impresora Predeterminada>"},
        {"NodeVars", "QJCT207", "Tolvena Velmor"},
        {"Config", "EnviarComandaA$3", "0@@-1;-1"},
        {"POSVAR", "URLHome", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vars.Get(T, QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.defaultValue)),
                  QString::fromUtf8(c.defaultValue))
            << c.key;
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("dialogtimeout")), QString());
    // Reading alone must not create the file.
    EXPECT_FALSE(QFile::exists(NodeVars::storeFile()));
}

TEST_F(NodeVarsTest, WrittenTextsReadBackExactlyInEveryInstance)
{
    // Among these are texts that QSettings or the INI format could alter: a comma makes a list, a
    // leading @ marks a typed value, backslashes and line breaks need escapes, outer spaces get
    // trimmed, and an empty text could pass for a missing key.
    const QString values[] = {
        QStringLiteral("12"),
        QStringLiteral("27,64"),                 // pole display codes
        QStringLiteral("0@@-1;-1"),              // kitchen-order routing
        QStringLiteral("@Variant(nada)"),
        QStringLiteral("C:\\Tolvena\\HTML\\Index.htm"),
        QStringLiteral("conexión ñandú"),
        QStringLiteral("  con espacios  "),
        QStringLiteral("línea 1\nlínea 2"),
        QStringLiteral("a=b;c"),
        QStringLiteral("True"),
        QString(),
    };
    // Numbers the keys clave0 to clave10, so no case can read back what an earlier one stored.
    int n = 0;
    for (const QString& value : values) {
        const QString key = QStringLiteral("clave%1").arg(n++);
        ASSERT_TRUE(vars.Set(T, POSVAR, key, value)) << value.toStdString();
        EXPECT_EQ(vars.Get(T, POSVAR, key, QStringLiteral("def")), value) << value.toStdString();
        // A fresh instance has no memory of the write, so this read has to find the value in the
        // store. The default "def" also tells a stored empty text from a missing one.
        EXPECT_EQ(NodeVars().Get(T, POSVAR, key, QStringLiteral("def")), value) << value.toStdString();
    }
}

TEST_F(NodeVarsTest, AWrittenSettingSurvivesARestart)
{
    ASSERT_TRUE(vars.Set(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT113"), QStringLiteral("7")));
    // SetSetting writes to the same store as Set, since Get finds its value below.
    ASSERT_TRUE(vars.SetSetting(T, QStringLiteral("Initial"), QStringLiteral("X-INIT"), QStringLiteral("1")));

    // The next start finds only what reached the disk: read a copy of the
    // file, in a folder this program has never opened.
    QTemporaryDir next;
    ASSERT_TRUE(next.isValid());
    ASSERT_TRUE(QDir().mkpath(next.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(QFile::copy(NodeVars::storeFile(), next.filePath(QStringLiteral("config/NodeVars.ini"))));
    // Moves storeFile() to the copy. QSettings objects opened on the same path share loaded data
    // within a process, so reading the original path again would not prove that the values had
    // reached the disk.
    Folders::setBase(next.path());

    const NodeVars restarted;
    EXPECT_EQ(restarted.Get(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT113"), QStringLiteral("0")),
              QStringLiteral("7"));
    EXPECT_EQ(restarted.Get(T, QStringLiteral("Initial"), QStringLiteral("X-INIT"), QStringLiteral("0")),
              QStringLiteral("1"));
}

TEST_F(NodeVarsTest, NamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(vars.Set(T, POSVAR, QStringLiteral("cIndicaciones"), QStringLiteral("1")));
    EXPECT_EQ(vars.Get(QStringLiteral("tolvena"), QStringLiteral("posvar"), QStringLiteral("cindicaciones"),
                       QStringLiteral("0")),
              QStringLiteral("1"));

    ASSERT_TRUE(vars.Set(QStringLiteral("TOLVENA"), QStringLiteral("PosVar"), QStringLiteral("CINDICACIONES"),
                         QStringLiteral("0")));
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("cIndicaciones"), QStringLiteral("1")), QStringLiteral("0"));

    // A single key in the raw file proves that the second Set replaced the first entry and did not
    // add another spelling beside it.
    const QSettings raw(NodeVars::storeFile(), QSettings::IniFormat);
    EXPECT_EQ(raw.allKeys().size(), 1);
}

TEST_F(NodeVarsTest, ApplicationsAndSectionsKeepTheirOwnValues)
{
    // The three entries share the key Cache and differ only in application or section; the values
    // 0, 1 and 2 show which one was read.
    ASSERT_TRUE(vars.Set(T, QStringLiteral("Config"), QStringLiteral("Cache"), QStringLiteral("0")));
    ASSERT_TRUE(vars.Set(QStringLiteral("Catalogkit"), QStringLiteral("Config"), QStringLiteral("Cache"),
                         QStringLiteral("1")));
    ASSERT_TRUE(vars.Set(T, POSVAR, QStringLiteral("Cache"), QStringLiteral("2")));
    EXPECT_EQ(vars.Get(T, QStringLiteral("Config"), QStringLiteral("Cache")), QStringLiteral("0"));
    EXPECT_EQ(vars.Get(QStringLiteral("Catalogkit"), QStringLiteral("Config"), QStringLiteral("Cache")),
              QStringLiteral("1"));
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("Cache")), QStringLiteral("2"));
}

TEST_F(NodeVarsTest, InstancesSeeEachOthersWritesAtOnce)
{
    NodeVars keyboard;
    NodeVars orderControl;
    // The roles swap each round, with orderControl writing on even i. Each instance therefore has
    // to notice a change made after its own last write.
    for (int i = 0; i < 5; ++i) {
        NodeVars& writer = i % 2 ? keyboard : orderControl;
        const NodeVars& reader = i % 2 ? orderControl : keyboard;
        ASSERT_TRUE(writer.Set(T, QStringLiteral("NodeVars"), QStringLiteral("QwertyMode"), QString::number(i)));
        EXPECT_EQ(reader.Get(T, QStringLiteral("NodeVars"), QStringLiteral("QwertyMode"), QStringLiteral("x")),
                  QString::number(i));
    }
}

TEST_F(NodeVarsTest, AnotherProgramsWriteIsReadNext)
{
    ASSERT_TRUE(vars.Set(T, POSVAR, QStringLiteral("PRINTER"), QStringLiteral("Caja")));
    ASSERT_EQ(vars.Get(T, POSVAR, QStringLiteral("PRINTER")), QStringLiteral("Caja"));
    // This is the stored layout: the application as the group, then section and key joined by a
    // backslash, all in lower case. vars has just read "Caja" and must not answer with it again.
    writeStoreFile("[tolvena]\nposvar\\printer=Cocina principal\n");
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("PRINTER")), QStringLiteral("Cocina principal"));
}

TEST_F(NodeVarsTest, AHandEditedListReadsAsItsText)
{
    // QSettings reads an unquoted comma as a list of two items, yet the caller must get the text
    // 27,64 back.
    writeStoreFile("[tolvena]\nposvar\\qjinitvalue=27,64\n");
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("QjInitValue"), QStringLiteral("0")), QStringLiteral("27,64"));
}

TEST_F(NodeVarsTest, DamagedLinesGiveDefaultsAndTheNextWriteMendsTheFile)
{
    // The first file has no usable entry and gives 45. The second has a good line between damaged
    // ones and gives 10. In the third the key has no equals sign, so it counts as missing. The
    // second literal is split after \x02 because a hex escape would otherwise take in the "ba" of
    // basura.
    const struct { QByteArray bytes; const char* dialogTimeout; } cases[] = {
        {withNuls("\x01\x02\xff\xfe[\0" "basura\n=\n\x80"), "45"},
        {withNuls("\x01\x02" "basura\n[tolvena]\nposvar\\dialogtimeout=10\n\xff\xfe\0"), "10"},
        {withNuls("[tolvena]\nposvar\\dialogtimeout\n\0\0"), "45"},
    };
    for (const auto& c : cases) {
        writeStoreFile(c.bytes);
        EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("dialogtimeout"), QStringLiteral("45")),
                  QString::fromUtf8(c.dialogTimeout));
        // vb::Val turns the expected text into a number, so both reads are held to the same table.
        EXPECT_EQ(vars.GetNumber(T, POSVAR, QStringLiteral("dialogtimeout"), 45), vb::Val(QString::fromUtf8(c.dialogTimeout)));
        EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("cMostrarTeclado"), QStringLiteral("1")), QStringLiteral("1"));

        ASSERT_TRUE(vars.Set(T, POSVAR, QStringLiteral("cMostrarTeclado"), QStringLiteral("0")));
        EXPECT_EQ(NodeVars().Get(T, POSVAR, QStringLiteral("cMostrarTeclado"), QStringLiteral("1")),
                  QStringLiteral("0"));
        QFile file(NodeVars::storeFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.contains("posvar\\cmostrarteclado=0")) << written.toStdString();
        // The write rebuilt the file and did not append to it: the new entry is there and the
        // stray bytes are gone.
        EXPECT_FALSE(written.contains('\x01') || written.contains('\xff') || written.contains('\0'));
        file.close();
        QFile::remove(NodeVars::storeFile());
    }
}

TEST_F(NodeVarsTest, AnUnreadableStoreGivesDefaultsAndRefusesWrites)
{
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(NodeVars::storeFile()));
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("dialogtimeout"), QStringLiteral("45")), QStringLiteral("45"));
    EXPECT_FALSE(vars.Set(T, POSVAR, QStringLiteral("dialogtimeout"), QStringLiteral("10")));
    // The refused 10 must not stay in memory and be served as if it had been stored.
    EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("dialogtimeout"), QStringLiteral("45")), QStringLiteral("45"));
}

TEST_F(NodeVarsTest, EmptyNamesAreNeverStored)
{
    // Each of the three names is left empty in turn. A refused write must not even create the
    // file, which the last check confirms.
    EXPECT_FALSE(vars.Set(T, POSVAR, QString(), QStringLiteral("1")));
    EXPECT_FALSE(vars.Set(T, QString(), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(vars.Set(QString(), POSVAR, QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_EQ(vars.Get(T, POSVAR, QString(), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_FALSE(QFile::exists(NodeVars::storeFile()));
}

TEST_F(NodeVarsTest, NamesWithALevelSeparatorAreRefused)
{
    // Were "A/B" taken, section "A/B" with key "C" would be section "A" with
    // key "B/C", and the two would overwrite each other.
    ASSERT_TRUE(vars.Set(T, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("propio")));
    // The backslash is tried beside the slash because it is how the INI file writes the separator
    // between levels, as in posvar\printer.
    const struct { const char* name; QString application, section, key; } cases[] = {
        {"slash in the section", T, QStringLiteral("A/B"), QStringLiteral("C")},
        {"backslash in the section", T, QStringLiteral("A\\B"), QStringLiteral("C")},
        {"slash in the key", T, POSVAR, QStringLiteral("B/C")},
        {"backslash in the key", T, POSVAR, QStringLiteral("B\\C")},
        {"slash in the application", QStringLiteral("Tolvena/POSVAR"), QStringLiteral("x"), QStringLiteral("y")},
        {"backslash in the application", QStringLiteral("Tolvena\\POSVAR"), QStringLiteral("x"), QStringLiteral("y")},
        {"only a separator", T, QStringLiteral("/"), QStringLiteral("k")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(vars.Set(c.application, c.section, c.key, QStringLiteral("ajeno")));
        // Get turns the same names down, so "A/B" with "C" yields the default and not some entry
        // that happens to share the path.
        EXPECT_EQ(vars.Get(c.application, c.section, c.key, QStringLiteral("def")), QStringLiteral("def"));
    }
    // Nothing else reached the file.
    const QSettings raw(NodeVars::storeFile(), QSettings::IniFormat);
    // QSettings reports levels with slashes, so section A and key B show up as tolvena/a/b.
    EXPECT_EQ(raw.allKeys(), QStringList{QStringLiteral("tolvena/a/b")});
    EXPECT_EQ(vars.Get(T, QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("propio"));
}

TEST_F(NodeVarsTest, TheFileIsReadableByItsOwnerOnly)
{
    // Gives the permission bits alone, or -1 when the file cannot be examined, a value that no
    // real mode can equal.
    const auto mode = [] {
        struct stat info {};
        return ::stat(QFile::encodeName(NodeVars::storeFile()).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    // A before of -1 means that no file exists yet. The others are octal modes set on an existing
    // file, which the next write must narrow to 0600: read and write for the owner, nothing for
    // anyone else.
    const struct { const char* name; int before; } cases[] = {
        {"made by the first write", -1},
        {"an existing file open to others", 0644},
        {"an existing file open to everybody", 0666},
        {"already closed", 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(NodeVars::storeFile());
        if (c.before >= 0) {
            writeStoreFile("[tolvena]\nposvar\\printer=Caja\n");
            ASSERT_EQ(::chmod(QFile::encodeName(NodeVars::storeFile()).constData(), mode_t(c.before)), 0);
        }
        ASSERT_TRUE(vars.Set(T, POSVAR, QStringLiteral("dialogtimeout"), QStringLiteral("10")));
        EXPECT_EQ(mode(), 0600);
        EXPECT_EQ(vars.Get(T, POSVAR, QStringLiteral("dialogtimeout")), QStringLiteral("10"));
    }
}

TEST_F(NodeVarsTest, SwitchesReadAsTheCallersExpect)
{
    // Any number other than zero is on, so "2" is true under both defaults. "abc" and "" are no
    // switch and return whichever default was passed.
    const struct { const char* stored; bool whenDefaultOff; bool whenDefaultOn; } cases[] = {
        {"-1", true, true},   {"1", true, true},     {"2", true, true},   {"True", true, true},
        {"true", true, true}, {"0", false, false},   {"False", false, false},
        {"abc", false, true}, {"", false, true},     // no switch: the default
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(vars.Set(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT201"), QString::fromUtf8(c.stored)));
        EXPECT_EQ(vars.GetSwitch(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT201"), false), c.whenDefaultOff)
            << c.stored;
        EXPECT_EQ(vars.GetSwitch(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT201"), true), c.whenDefaultOn)
            << c.stored;
    }
    EXPECT_TRUE(vars.GetSwitch(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT202"), true));
    EXPECT_FALSE(vars.GetSwitch(T, QStringLiteral("NodeVars"), QStringLiteral("QJCT202"), false));
}

TEST_F(NodeVarsTest, NumbersAreTheLeadingNumberOfTheText)
{
    // A stored text without a leading number gives 0, not the default 30; only a missing key gives
    // the default, as the last check shows. AppVars::GetNumber differs here: it returns its
    // default for "uno".
    const struct { const char* stored; double number; } cases[] = {
        {"15", 15}, {"-5", -5}, {" 2.5 ", 2.5}, {"30 segundos", 30}, {"abc", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(vars.Set(T, QStringLiteral("Config"), QStringLiteral("ScrRefreshTime"), QString::fromUtf8(c.stored)));
        EXPECT_EQ(vars.GetNumber(T, QStringLiteral("Config"), QStringLiteral("ScrRefreshTime"), 30), c.number)
            << c.stored;
    }
    EXPECT_EQ(vars.GetNumber(T, QStringLiteral("Config"), QStringLiteral("otra"), 30), 30);
}

TEST_F(NodeVarsTest, SharedDefaultsAreTheSameForEveryReader)
{
    using namespace settings::node;
    EXPECT_EQ(vars.Get(cDetalleComanda), QStringLiteral("1"));
    EXPECT_TRUE(vars.GetSwitch(cDetalleComanda));
    EXPECT_EQ(vars.GetNumber(TM_ComandarMesasOtros), 1);
    // Both settings name the same entry, Config and ScrRefreshTime, but carry different defaults,
    // 30 and 5. The difference shows only while nothing is stored: after 12 is written, both give
    // 12.
    EXPECT_EQ(vars.GetNumber(ScrRefreshTimeTillfront), 30);
    EXPECT_EQ(vars.GetNumber(ScrRefreshTimeFloorpad), 5);

    // Once written, both programs read the stored value.
    ASSERT_TRUE(vars.Set(T, QStringLiteral("config"), QStringLiteral("scrrefreshtime"), QStringLiteral("12")));
    ASSERT_TRUE(vars.Set(T, POSVAR, QStringLiteral("cDetalleComanda"), QStringLiteral("0")));
    EXPECT_EQ(vars.GetNumber(ScrRefreshTimeTillfront), 12);
    EXPECT_EQ(vars.GetNumber(ScrRefreshTimeFloorpad), 12);
    EXPECT_FALSE(vars.GetSwitch(cDetalleComanda));
}

TEST_F(NodeVarsTest, ScriptsReadAndWriteByName)
{
    testing_support::ScriptHost script;
    script.expose(QStringLiteral("NodeVars"), &vars);
    // The value of the last expression is the script's result. The printer is written as PRINTER
    // and read as printer, and CashDrawer was never written, so it gives its default.
    EXPECT_EQ(script.text(QStringLiteral("NodeVars.Set('Tolvena', 'POSVAR', 'PRINTER', 'Barra');"
                                         "NodeVars.Get('Tolvena', 'POSVAR', 'printer', '<Impresora Predeterminada>') + '|' +"
                                         "NodeVars.Get('Tolvena', 'POSVAR', 'CashDrawer', 'ninguno')")),
              QStringLiteral("Barra|ninguno"));
}

} // namespace
