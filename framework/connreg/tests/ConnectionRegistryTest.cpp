/*
 * Tests the connection registry on real files in a temporary folder: a registry is filled through
 * addEntry and saved, then a second one loads the file, so what is compared has passed through the
 * disk. The refusal tests take a good file, spoil the file or its key in one way per case, and
 * expect a failed load, a given error text and an empty registry. Later tests hold the rules for
 * saving: which entries may be added, when an existing file may be replaced and what a rename may
 * not do. The last part checks that wipeText clears a secret without harming texts that share its
 * characters.
 */
#include "framework/connreg/ConnectionRegistry.h"

#include "framework/connreg/InstallationKey.h"
#include "framework/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using connreg::ConnectionEntry;
using connreg::ConnectionRegistry;

// The two texts the connection chooser compares.
const std::string UntrustedFile = "No se encontró ninguna contraseña en el archivo";
const std::string WrongOpeningPassword = "La contraseña de apertura no corresponde con el archivo";

// An empty result stands both for an empty file and for one that cannot be opened, so tests that
// must tell the two apart check QFileInfo::exists.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE leaves only this function, not the test that called it. Truncate matters
// when the new bytes are fewer than the old, as with a key cut from 32 to 16 bytes; the bytes are
// flushed when `file` goes out of scope, before the next load.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives the nine permission bits. The failure value 0xFFFF lies above the highest masked value,
// 0777 (511), so a missing file can't pass for one with the expected mode.
unsigned fileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0xFFFF;
}

// What an entry holds, to compare entries of two registries.
struct EntryValues
{
    QString name, group;
    bool isDefault;
    db::Engine engine;
    QString file, host;
    int port;
    QString database, user, password;

    // Compares field by field in the order of declaration, so a field added above takes part in
    // the tests without further work here.
    bool operator==(const EntryValues&) const = default;
};

// The list must follow the field order of EntryValues: name and group are both QString, as are
// file and host, so the compiler would accept them swapped.
EntryValues valuesOf(const ConnectionEntry& entry)
{
    return {entry.Name(), entry.Group(), entry.Default(), entry.engine(), entry.File(), entry.Host(),
            entry.Port(), entry.Database(), entry.User(), entry.Password()};
}

// GoogleTest finds this by its name and argument type when a comparison fails. It prints group and
// name only, which is enough to tell the entries apart and keeps the password out of the test
// output.
void PrintTo(const EntryValues& v, std::ostream* out)
{
    *out << v.group.toStdString() << "/" << v.name.toStdString();
}

// The entry must come from the registry it is added to, and its name and group must be set before
// AddEntry, which checks both. EXPECT_TRUE is used because the ASSERT macros need a function
// returning void. The returned pointer refers to the listed entry, so a test can still change it
// afterwards.
ConnectionEntry* addEntry(ConnectionRegistry& registry, const EntryValues& v)
{
    ConnectionEntry* entry = registry.NewEntry();
    entry->setName(v.name);
    entry->setGroup(v.group);
    entry->setDefault(v.isDefault);
    entry->setEngine(v.engine);
    entry->setFile(v.file);
    entry->setHost(v.host);
    entry->setPort(v.port);
    entry->setDatabase(v.database);
    entry->setUser(v.user);
    entry->setPassword(v.password);
    EXPECT_TRUE(registry.AddEntry(entry)) << registry.LastError().toStdString();
    return entry;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty temporary folder
// that is removed at the end. The registry folder inside it doesn't exist until something is
// saved, which some tests rely on.
class ConnectionRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dataFolder.isValid()); }

    QString folder() const { return connreg::registryFolder(dataFolder.path()); }
    QString filePath() const { return connreg::connectionFilePath(dataFolder.path()); }

    // Three entries in two groups, saved to the connection file.
    void saveSample(const QString& administratorPassword = {})
    {
        // A new registry on each call: it has loaded nothing, so it may replace the file a
        // previous case spoiled or locked. A registry whose own load had failed would be refused.
        ConnectionRegistry registry;
        for (const EntryValues& v : sample)
            addEntry(registry, v);
        // The password must be set before the save that is to be protected by it; the empty
        // default saves a file that opens without one.
        ASSERT_TRUE(registry.SetAdministratorPassword(administratorPassword));
        ASSERT_TRUE(registry.SaveFile(filePath())) << registry.LastError().toStdString();
    }

    // Asks in three ways, since a refused load must not leave entries reachable through the group
    // or application lookups either.
    static void expectNoEntries(const ConnectionRegistry& registry)
    {
        EXPECT_TRUE(registry.entries().isEmpty());
        EXPECT_TRUE(registry.GetConnections(QStringLiteral("Tolvena")).isEmpty());
        EXPECT_FALSE(registry.GetGroup(QStringLiteral("Examples")).has_value());
    }

    QTemporaryDir dataFolder;
    // Tests address these by position, so their order matters: two of Tolvena, then one of
    // Examples. Together they cover an empty password, one with accents and the characters XML
    // reserves, and one that looks like base64. Only the second has its default flag off and a
    // host, which the tests that edit the file by hand count on.
    const std::vector<EntryValues> sample = {
        {"Base_de_datos_vacia", "Tolvena", true, db::Engine::SQLite, "/var/lib/tolvena/vacia.db", "", 3306, "", "",
         "", },
        {"Servidor Central", "Tolvena", false, db::Engine::MariaDB, "", "db.local", 3307, "tolvena", "caja",
         QStringLiteral("S3cr3to-ñandú&<\"'>")},
        {"Personas", "Examples", true, db::Engine::SQLite, "/opt/ejemplos/Personas.db", "", 3306, "", "lector",
         "Qm7Rt2Lx9Wv4="},
    };
};

TEST_F(ConnectionRegistryTest, SavedEntriesComeBackWithTheirPasswordsAndNoSecretInTheFile)
{
    // Makes sure that the folder found after saveSample was made by the save itself.
    ASSERT_FALSE(QFileInfo::exists(folder()));
    saveSample();
    EXPECT_TRUE(QFileInfo(folder()).isDir());

    ConnectionRegistry registry;
    ASSERT_TRUE(registry.LoadFile(filePath())) << registry.LastError().toStdString();
    EXPECT_TRUE(registry.LastError().isEmpty()) << registry.LastError().toStdString();
    ASSERT_EQ(registry.entries().size(), 3);
    // Comparing by index also requires the entries to come back in the order they were added.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(valuesOf(*registry.entries().at(i)), sample[i]);

    const QByteArray bytes = readBytes(filePath());
    // The first sample has an empty password, and an empty text is contained in any byte array, so
    // it has to be left out of the search.
    for (const EntryValues& v : sample)
        EXPECT_TRUE(v.password.isEmpty() || !bytes.contains(v.password.toUtf8())) << v.name.toStdString();
    // The plain ASCII start of the second password is searched by itself: it would show up even if
    // the accents and reserved characters after it had been escaped or written in another
    // encoding.
    EXPECT_FALSE(bytes.contains("S3cr3to"));
    EXPECT_TRUE(bytes.contains("Servidor Central")); // names are not secret
}

TEST_F(ConnectionRegistryTest, EntriesAreFoundByApplicationAndNameWithoutRegardToCase)
{
    saveSample();
    ConnectionRegistry registry;
    ASSERT_TRUE(registry.LoadFile(filePath()));

    const QList<ConnectionEntry*> tolvena = registry.GetConnections(QStringLiteral("TOLVENA"));
    ASSERT_EQ(tolvena.size(), 2);
    EXPECT_EQ(tolvena[0]->Name(), "Base_de_datos_vacia");
    EXPECT_EQ(tolvena[1]->Name(), "Servidor Central");
    EXPECT_EQ(ConnectionRegistry::GetEntryByName(tolvena, QStringLiteral("servidor central")), tolvena[1]);
    // "Personas" exists, but in Examples: the search covers only the list it is given, not the
    // whole registry.
    EXPECT_EQ(ConnectionRegistry::GetEntryByName(tolvena, QStringLiteral("Personas")), nullptr);
    EXPECT_TRUE(registry.GetConnections(QStringLiteral("Otra")).isEmpty());

    const auto examples = registry.GetGroup(QStringLiteral("examples"));
    ASSERT_TRUE(examples.has_value());
    // The group carries the spelling that was saved, not the one asked for: "examples" finds
    // "Examples".
    EXPECT_EQ(examples->Name, QStringLiteral("Examples"));
    ASSERT_EQ(examples->Entries.size(), 1);
    EXPECT_EQ(ConnectionRegistry::FindEntry(*examples, QStringLiteral("PERSONAS")), examples->Entries[0]);
    EXPECT_EQ(ConnectionRegistry::FindEntry(*examples, QStringLiteral("Base_de_datos_vacia")), nullptr);
    EXPECT_FALSE(registry.GetGroup(QStringLiteral("Otra")).has_value());
}

TEST_F(ConnectionRegistryTest, AnEntryOpensItsDatabase)
{
    // Nothing has created this database yet, so its presence at the end shows that the connection
    // used the path stored in the entry.
    const QString database = QDir(dataFolder.path()).filePath(QStringLiteral("caja.db"));
    {
        ConnectionRegistry registry;
        addEntry(registry, {"Local", "Tolvena", true, db::Engine::SQLite, database, "", 3306, "", "", ""});
        ASSERT_TRUE(registry.SaveFile(filePath()));
    }
    ConnectionRegistry registry;
    ASSERT_TRUE(registry.LoadFile(filePath()));
    const ConnectionEntry* entry = registry.GetEntryByName(registry.GetConnections(QStringLiteral("Tolvena")),
                                                           QStringLiteral("local"));
    ASSERT_NE(entry, nullptr);
    // Runs a query besides opening, so that the settings built by connectionInfo() are shown to
    // reach a working database: 1 + 1 must come back as 2.
    db::Connection connection;
    ASSERT_TRUE(connection.Open(entry->connectionInfo())) << connection.lastErrorText().toStdString();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT 1 + 1")).value_or(QVariant()).toInt(), 2);
    EXPECT_TRUE(QFileInfo::exists(database));
}

TEST_F(ConnectionRegistryTest, KeyAndFileAreReadableByTheirOwnerOnly)
{
    saveSample();
    const QString keyPath = connreg::InstallationKey::keyFilePath(folder());
    // fileMode keeps the bits of group and others too, so equality with 0600 also proves that
    // neither has any right.
    EXPECT_EQ(fileMode(keyPath), 0600u);
    EXPECT_EQ(QFileInfo(keyPath).size(), 32);
    EXPECT_EQ(fileMode(filePath()), 0600u);

    // A key copied with wider rights is closed again when it is read.
    ASSERT_EQ(::chmod(QFile::encodeName(keyPath).constData(), 0644), 0);
    ConnectionRegistry registry;
    ASSERT_TRUE(registry.LoadFile(filePath()));
    EXPECT_EQ(fileMode(keyPath), 0600u);
}

// The edits leave well-formed XML, so the refusal has to come from the signature check and carry
// UntrustedFile, not the text for a damaged file. To add a case, give a function that takes the
// good bytes and returns the changed ones.
TEST_F(ConnectionRegistryTest, AFileChangedByHandIsRefusedAndListsNothing)
{
    struct Case { const char* name; std::function<QByteArray(QByteArray)> edit; };
    const std::vector<Case> cases = {
        {"host changed", [](QByteArray b) { return b.replace("host=\"db.local\"", "host=\"otro.example\""); }},
        {"default flag flipped", [](QByteArray b) { return b.replace("default=\"0\"", "default=\"1\""); }},
        {"entry added",
         [](QByteArray b) {
             // Copies the first element, from "<Connection" to just past its "/>", hence the 2.
             // The copy gets another name so that a clash of names can't be the reason for the
             // refusal.
             const qsizetype at = b.indexOf("<Connection");
             const qsizetype end = b.indexOf("/>", at) + 2;
             QByteArray copy = b.mid(at, end - at);
             copy.replace("Base_de_datos_vacia", "Intrusa");
             return b.insert(end, "\n    " + copy);
         }},
        {"entry removed",
         [](QByteArray b) {
             // The length to remove is the end of the element less its start. With the element at
             // 40 and its "/>" at 57, that is 57 + 2 - 40 = 19 bytes.
             const qsizetype at = b.indexOf("<Connection");
             return b.remove(at, b.indexOf("/>", at) + 2 - at);
         }},
        {"password of another entry",
         [](QByteArray b) {
             // swap the sealed passwords of two entries: each still decrypts
             const auto passwordAt = [&b](qsizetype from) {
                 // The 10 is the length of password=" with its quote, so `start` is the first
                 // character of the value and the size runs up to the closing quote.
                 const qsizetype start = b.indexOf("password=\"", from) + 10;
                 return std::pair{start, b.indexOf('"', start) - start};
             };
             const auto [firstAt, firstSize] = passwordAt(0);
             // Searching from the start of the first value, which is past its own attribute name,
             // finds the next password attribute.
             const auto [secondAt, secondSize] = passwordAt(firstAt);
             const QByteArray first = b.mid(firstAt, firstSize);
             const QByteArray second = b.mid(secondAt, secondSize);
             // The later value is replaced first. The two may differ in length, and replacing the
             // earlier one first would shift the text and make secondAt wrong.
             b.replace(secondAt, secondSize, first);
             return b.replace(firstAt, firstSize, second);
         }},
        {"signature removed",
         [](QByteArray b) {
             // The 12 is the length of "</Signature>", so the closing tag goes as well and the
             // file simply has no signature.
             const qsizetype at = b.indexOf("<Signature>");
             return b.remove(at, b.indexOf("</Signature>") + 12 - at);
         }},
        {"signature emptied",
         [](QByteArray b) {
             // The 11 skips "<Signature>": both tags stay and only the text between them is
             // removed.
             const qsizetype at = b.indexOf("<Signature>") + 11;
             return b.remove(at, b.indexOf("</Signature>") - at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly signed file, since the previous one left its edit on disk.
        saveSample();
        const QByteArray original = readBytes(filePath());
        const QByteArray edited = c.edit(original);
        // A replacement that finds nothing returns the bytes unchanged. Without this check, a
        // change in how the file is written would turn the case into a load of a good file and
        // hide why it fails.
        ASSERT_NE(edited, original);
        writeBytes(filePath(), edited);

        ConnectionRegistry registry;
        EXPECT_FALSE(registry.LoadFile(filePath()));
        EXPECT_EQ(registry.LastError().toStdString(), UntrustedFile);
        expectNoEntries(registry);
    }
}

// Here the connection file stays as it was saved and only the key beside it changes. A missing
// key, a wrong one and one of the wrong size must give the same error as an edited file.
TEST_F(ConnectionRegistryTest, AFileSignedByAnotherInstallationIsRefused)
{
    saveSample();
    const QString keyPath = connreg::InstallationKey::keyFilePath(folder());
    struct Case { const char* name; std::function<void()> change; };
    const std::vector<Case> cases = {
        {"key missing", [&] { ASSERT_TRUE(QFile::remove(keyPath)); }},
        {"another key", [&] { writeBytes(keyPath, QByteArray(32, 'k')); }},
        {"key cut short", [&] { writeBytes(keyPath, QByteArray(16, 'k')); }},
    };
    // Read before the first case runs, because the changes above act on the key file itself and
    // the original is needed to restore it.
    const QByteArray key = readBytes(keyPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ConnectionRegistry registry;
        EXPECT_FALSE(registry.LoadFile(filePath()));
        EXPECT_EQ(registry.LastError().toStdString(), UntrustedFile);
        expectNoEntries(registry);
        // With the key back, the same file must load again. This shows that the key alone caused
        // the refusal and that the failed load altered neither file.
        writeBytes(keyPath, key);
        ASSERT_TRUE(registry.LoadFile(filePath())) << registry.LastError().toStdString();
    }
}

// All these cases must report damage and not UntrustedFile, including those that are still
// well-formed XML, such as the unknown element or the second signature.
TEST_F(ConnectionRegistryTest, ADamagedFileIsReportedAndListsNothing)
{
    saveSample();
    const QByteArray original = readBytes(filePath());
    struct Case { const char* name; QByteArray bytes; };
    // Edits work on a copy, QByteArray(original), because replace() changes its object in place.
    // The search for version="1" includes the closing quote, so version="1.0" in an XML
    // declaration would not match it.
    const std::vector<Case> cases = {
        {"cut in half", original.left(original.size() / 2)},
        {"cut before the root closes", original.left(original.lastIndexOf("</vqOLEDBInfo>"))},
        {"empty", QByteArray()},
        {"not xml", QByteArray("esto no es un archivo de conexiones")},
        {"another root", QByteArray("<?xml version=\"1.0\"?><Conexiones version=\"1\"/>")},
        {"another version", QByteArray(original).replace("version=\"1\"", "version=\"2\"")},
        {"unknown element", QByteArray(original).replace("<Signature>", "<Extra/><Signature>")},
        {"two signatures",
         QByteArray(original).replace("</vqOLEDBInfo>", "<Signature>AAAA</Signature></vqOLEDBInfo>")},
        {"text after the root", original + "<Connection/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(filePath(), c.bytes);
        ConnectionRegistry registry;
        EXPECT_FALSE(registry.LoadFile(filePath()));
        // Only the start is compared, leaving room for details after it that differ from case to
        // case.
        EXPECT_TRUE(registry.LastError().startsWith(QStringLiteral("El archivo de conexiones está dañado")))
            << registry.LastError().toStdString();
        expectNoEntries(registry);
    }
}

TEST_F(ConnectionRegistryTest, AProtectedFileOpensOnlyWithItsPassword)
{
    saveSample(QStringLiteral("Admin#2024"));
    EXPECT_FALSE(readBytes(filePath()).contains("Admin#2024"));

    // As the connection chooser does: a first load, then the typed password.
    ConnectionRegistry registry;
    // No password, another letter case and a trailing space: the password is compared exactly,
    // neither trimmed nor case-folded. One registry serves all the attempts, so a failed load must
    // not prevent a later one.
    for (const QString& wrong : {QString(), QStringLiteral("admin#2024"), QStringLiteral("Admin#2024 ")}) {
        registry.SetOpeningPassword(wrong);
        EXPECT_FALSE(registry.LoadFile(filePath())) << wrong.toStdString();
        EXPECT_EQ(registry.LastError().toStdString(), WrongOpeningPassword);
        expectNoEntries(registry);
    }
    registry.SetOpeningPassword(QStringLiteral("Admin#2024"));
    ASSERT_TRUE(registry.LoadFile(filePath())) << registry.LastError().toStdString();
    EXPECT_EQ(registry.entries().size(), 3);
    EXPECT_TRUE(registry.HasAdministratorPassword());

    // Saving keeps the protection; removing it takes the right password first.
    ASSERT_TRUE(registry.SaveFile());
    // A registry given no opening password stands for another program; it must be refused now and
    // admitted once the protected registry has removed the password and saved.
    ConnectionRegistry again;
    EXPECT_FALSE(again.LoadFile(filePath()));
    EXPECT_EQ(again.LastError().toStdString(), WrongOpeningPassword);
    ASSERT_TRUE(registry.SetAdministratorPassword(QString()));
    ASSERT_TRUE(registry.SaveFile());
    EXPECT_TRUE(again.LoadFile(filePath())) << again.LastError().toStdString();
}

// After a failed load the registry holds none of the file's entries, so saving it would replace
// them all with just the new one. The refusal belongs to the registry whose load failed, not to
// the path: saveSample, with a new registry, replaces the same file in the next case.
TEST_F(ConnectionRegistryTest, AFileThatCouldNotBeOpenedIsNeverOverwritten)
{
    // `error` is the start of the text the load reports.
    struct Case { const char* name; QString administratorPassword; std::function<void()> spoil; std::string error; };
    // The locked case needs no spoiling, as the load gives no opening password. The other two have
    // no password and fail because of their bytes.
    const std::vector<Case> cases = {
        {"locked", QStringLiteral("clave"), [] {}, WrongOpeningPassword},
        {"changed by hand", {},
         [this] { writeBytes(filePath(), readBytes(filePath()).replace("db.local", "otro.local")); }, UntrustedFile},
        {"damaged", {}, [this] { writeBytes(filePath(), readBytes(filePath()).left(100)); },
         "El archivo de conexiones está dañado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveSample(c.administratorPassword);
        c.spoil();
        const QByteArray before = readBytes(filePath());

        // As the set-up programs do: load without looking, add, save.
        ConnectionRegistry registry;
        EXPECT_FALSE(registry.LoadFile(filePath()));
        // Cuts the reported text to the length of the expected one, so a case may give the whole
        // message or only its start.
        EXPECT_EQ(registry.LastError().toStdString().substr(0, c.error.size()), c.error);
        addEntry(registry, {"Nueva", "Tolvena", true, db::Engine::SQLite, "/tmp/nueva.db", "", 3306, "", "", ""});
        // The save is tried without a path and then with the same path spelled out; naming the
        // file must not get round the refusal.
        EXPECT_FALSE(registry.SaveFile());
        EXPECT_TRUE(registry.LastError().startsWith(QStringLiteral("No se sobrescribe el archivo de conexiones")));
        EXPECT_FALSE(registry.SaveFile(filePath()));
        EXPECT_EQ(readBytes(filePath()), before);
    }
}

TEST_F(ConnectionRegistryTest, AMissingFileIsReportedAndCreatedOnSave)
{
    ConnectionRegistry registry;
    EXPECT_FALSE(registry.LoadFile(filePath()));
    EXPECT_EQ(registry.LastError(), QStringLiteral("No se encontró el archivo de conexiones: ") + filePath())
        << registry.LastError().toStdString();
    expectNoEntries(registry);
    // The path is kept though the load failed, which is what lets a later save without a path
    // create the file there.
    EXPECT_EQ(registry.FileName(), filePath());

    // The set-up programs' run: find the entry or make it, set it, save.
    const auto writePersonas = [this](const QString& file) {
        ConnectionRegistry setup;
        // The result is ignored on purpose: the first run finds no file and the second does.
        // Unlike a damaged file, a missing one doesn't block the save.
        setup.LoadFile(filePath());
        ConnectionEntry* entry = nullptr;
        if (const auto group = setup.GetGroup(QStringLiteral("Examples")))
            entry = ConnectionRegistry::FindEntry(*group, QStringLiteral("Personas"));
        // Only a new entry may go through AddEntry, which refuses one already listed. A found
        // entry is the registry's own, so setting its fields is enough for the save to write them.
        const bool isNew = entry == nullptr;
        if (isNew)
            entry = setup.NewEntry();
        entry->setGroup(QStringLiteral("Examples"));
        entry->setName(QStringLiteral("Personas"));
        entry->setFile(file);
        entry->setDefault(true);
        if (isNew) {
            EXPECT_TRUE(setup.AddEntry(entry));
        }
        EXPECT_TRUE(setup.SaveFile(QString())) << setup.LastError().toStdString();
    };
    writePersonas(QStringLiteral("/opt/uno/Personas.db"));
    // The second run must find the entry of the first and change it: one entry remains, with the
    // path under /opt/dos.
    writePersonas(QStringLiteral("/opt/dos/Personas.db"));

    ASSERT_TRUE(registry.LoadFile(filePath())) << registry.LastError().toStdString();
    ASSERT_EQ(registry.entries().size(), 1);
    EXPECT_EQ(registry.entries()[0]->File(), QStringLiteral("/opt/dos/Personas.db"));
    EXPECT_TRUE(registry.entries()[0]->Default());
}

TEST_F(ConnectionRegistryTest, AddEntryRefusesEntriesThatCannotBeSaved)
{
    ConnectionRegistry registry;
    addEntry(registry, {"Caja", "Tolvena", false, db::Engine::SQLite, "/a.db", "", 3306, "", "", ""});
    ConnectionRegistry other;

    // `make` runs inside the loop, so each entry is created just before it is tried. A null
    // `error` means only the end of the message is checked: a lone surrogate has no UTF-8 form, so
    // the name quoted in the message would not survive toStdString().
    struct Case { const char* name; std::function<ConnectionEntry*()> make; const char* error; };
    // Name and group are all AddEntry asks for; the accepted entries at the end of the test are
    // made in the same way.
    const auto entry = [&registry](const QString& name, const QString& group) {
        ConnectionEntry* made = registry.NewEntry();
        made->setName(name);
        made->setGroup(group);
        return made;
    };
    // A name of blanks counts as none, and the clash is found without regard to case: "CAJA" in
    // "tolvena" meets the listed "Caja" in "Tolvena", while the message quotes the new entry's
    // spelling.
    const std::vector<Case> cases = {
        {"no name", [&] { return entry(QStringLiteral("  "), QStringLiteral("Tolvena")); },
         "La conexión no tiene nombre."},
        {"no group", [&] { return entry(QStringLiteral("Barra"), QString()); },
         "La conexión \"Barra\" no indica su aplicación."},
        {"name used in the group", [&] { return entry(QStringLiteral("CAJA"), QStringLiteral("tolvena")); },
         "Ya existe una conexión con el nombre \"CAJA\" en la aplicación \"tolvena\"."},
        {"control character", [&] { return entry(QStringLiteral("Ba\tr"), QStringLiteral("Tolvena")); },
         "La conexión \"Ba\tr\" contiene caracteres no válidos."},
        {"line end", [&] { return entry(QStringLiteral("Ba\nr"), QStringLiteral("Tolvena")); },
         "La conexión \"Ba\nr\" contiene caracteres no válidos."},
        {"C1 control character", [&] { return entry(QStringLiteral("Ba\u0085r"), QStringLiteral("Tolvena")); },
         "La conexión \"Ba\u0085r\" contiene caracteres no válidos."},
        {"high surrogate alone", [&] { return entry(QStringView(u"Ba\xd83dr").toString(), QStringLiteral("Tolvena")); },
         nullptr},
        {"low surrogate alone", [&] { return entry(QStringView(u"Barra\xde00").toString(), QStringLiteral("Tolvena")); }, nullptr},
        {"surrogates swapped", [&] { return entry(QStringView(u"Ba\xde00\xd83d").toString(), QStringLiteral("Tolvena")); }, nullptr},
        {"U+FFFF", [&] { return entry(QStringView(u"Barra\xffff").toString(), QStringLiteral("Tolvena")); }, nullptr},
        {"U+FFFE in the group", [&] { return entry(QStringLiteral("Barra"), QStringView(u"Tolvena\xfffe").toString()); },
         "La conexión \"Barra\" contiene caracteres no válidos."},
        {"already listed", [&] { return registry.entries().first(); }, "La conexión \"Caja\" ya está registrada."},
        {"of another registry", [&] { return other.NewEntry(); }, "La conexión no pertenece a este registro."},
        {"none", [] { return nullptr; }, "La conexión no pertenece a este registro."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(registry.AddEntry(c.make()));
        if (c.error)
            EXPECT_EQ(registry.LastError().toStdString(), c.error);
        else
            EXPECT_TRUE(registry.LastError().endsWith(QStringLiteral("contiene caracteres no válidos.")))
                << registry.LastError().toStdString();
    }
    EXPECT_EQ(registry.entries().size(), 1);

    // The same name in another application is another entry, and a name
    // outside the basic plane (a surrogate pair) is a name like any other.
    EXPECT_TRUE(registry.AddEntry(entry(QStringLiteral("Caja"), QStringLiteral("Examples"))));
    // The pair d83c df79 stands for one character, U+1F379: 0x10000 + 0x3c * 0x400 + 0x379. A \x
    // escape takes in all hexadecimal digits that follow, so the space after it is also what ends
    // it.
    const QString farName = QStringView(u"Barra \xd83c\xdf79 ñ").toString();
    EXPECT_TRUE(registry.AddEntry(entry(farName, QStringLiteral("Tolvena"))));
    EXPECT_EQ(registry.entries().size(), 3);

    // Nothing refused reached the list, so the file is still written and
    // read back whole.
    ASSERT_TRUE(registry.SaveFile(filePath())) << registry.LastError().toStdString();
    ConnectionRegistry reread;
    ASSERT_TRUE(reread.LoadFile(filePath())) << reread.LastError().toStdString();
    ASSERT_EQ(reread.entries().size(), 3);
    // Index 2 because the accepted entries are Caja of Tolvena, Caja of Examples and then this
    // one; the surrogate pair must survive the trip through the file.
    EXPECT_EQ(reread.entries()[2]->Name(), farName);
}

TEST(WipeText, OverwritesASecretOnlyWhereNoOtherTextSharesIt)
{
    // Alone: the characters are overwritten in place (the emptied text keeps
    // its buffer, so the test may look at it).
    QString alone = QString::fromUtf8("Clave#Secreta");
    // Length and address are taken beforehand, since wipeText leaves the text empty. constData()
    // reads the address without detaching the string from its buffer.
    const qsizetype length = alone.size();
    const QChar* buffer = alone.constData();
    connreg::wipeText(alone);
    EXPECT_TRUE(alone.isEmpty());
    // Has to be an ASSERT: if the text had let go of its buffer, reading through the old pointer
    // below would touch freed memory. The capacity check does the same for the 13 characters to be
    // read.
    ASSERT_EQ(alone.constData(), buffer);
    ASSERT_GE(alone.capacity(), length);
    EXPECT_TRUE(std::all_of(buffer, buffer + length, [](QChar c) { return c.unicode() == 0; }));

    const struct { const char* name; QString value; } shared[] = {
        {"a copy", QString::fromUtf8("Clave#Secreta")},
        {"a literal", QStringLiteral("Clave#Literal")},
    };
    for (const auto& c : shared) {
        // Assigning a QString shares the characters instead of copying them, so `holder` and
        // `c.value` use one buffer here. Overwriting it would destroy the other text, and for a
        // QStringLiteral it would write to constant data of the program.
        QString holder = c.value;
        connreg::wipeText(holder);
        EXPECT_TRUE(holder.isEmpty()) << c.name;
        EXPECT_FALSE(c.value.isEmpty()) << c.name;
        EXPECT_TRUE(c.value.startsWith(QStringLiteral("Clave#"))) << c.name << " keeps its value";
    }
}

TEST_F(ConnectionRegistryTest, SaveFileRefusesAnEntryRenamedOntoAnother)
{
    ConnectionRegistry registry;
    addEntry(registry, {"Caja", "Tolvena", false, db::Engine::SQLite, "/a.db", "", 3306, "", "", ""});
    ConnectionEntry* bar = addEntry(registry, {"Barra", "Tolvena", false, db::Engine::SQLite, "/b.db", "", 3306, "",
                                               "", ""});
    // Renaming a listed entry doesn't pass through AddEntry, so the clash can only be caught by
    // SaveFile, which has to check the names again.
    bar->setName(QStringLiteral("caja"));
    EXPECT_FALSE(registry.SaveFile(filePath()));
    // The message quotes "Caja", the spelling of the entry that had the name first, not the "caja"
    // of the renamed one.
    EXPECT_EQ(registry.LastError().toStdString(),
              "Ya existe una conexión con el nombre \"Caja\" en la aplicación \"Tolvena\".");
    EXPECT_FALSE(QFileInfo::exists(filePath()));

    // A registry that was never given a path has nowhere to write, so saving without one fails.
    EXPECT_FALSE(ConnectionRegistry().SaveFile());
    // Undoing the rename is enough: the refused save leaves the registry usable and its entries in
    // place.
    bar->setName(QStringLiteral("Barra"));
    EXPECT_TRUE(registry.SaveFile(filePath())) << registry.LastError().toStdString();
}

} // namespace
