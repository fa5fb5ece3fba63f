/*
 * Keeps the database connections of several applications in one signed XML file with encrypted
 * passwords. Loading parses the file into plain texts, verifies the signature with the
 * installation's key, checks the administrator password and only then decrypts the texts into
 * entry objects. Saving goes the other way: it validates the entries, encrypts, signs and replaces
 * the file in one step. The entries are children of the registry, and a group is a selection made
 * from them on request. A load that is refused is remembered, so that a later save does not
 * overwrite the file it could not open.
 */
#include "framework/connreg/ConnectionRegistry.h"

#include "framework/connreg/InstallationKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <sodium.h>

#include <algorithm>
#include <array>

namespace connreg {

namespace {

// The two texts the connection chooser tells apart.
const QString UntrustedFile = QStringLiteral("No se encontró ninguna contraseña en el archivo");
const QString WrongOpeningPassword = QStringLiteral("La contraseña de apertura no corresponde con el archivo");

const QString FolderName = QStringLiteral("GQorvix");
const QString ConnectionFileName = QStringLiteral("vqOLEDBInfo.xml");
const QString FormatVersion = QStringLiteral("1");
// The separator and format version of the encrypted passwords in the file.
const QString PasswordSeparator = QStringLiteral("-");
constexpr int PasswordVersion = 1;

const QString RootElement = QStringLiteral("vqOLEDBInfo");
const QString AdministratorElement = QStringLiteral("Administrator");
const QString ConnectionElement = QStringLiteral("Connection");
const QString SignatureElement = QStringLiteral("Signature");

// The order matters in three places: the attribute names below, the list of values built in
// writeFile(), and the bytes that are signed. Reordering or inserting a field changes the signed
// bytes, and files already saved would no longer verify.
enum Field {
    NameField, GroupField, DefaultField, EngineField, FileField,
    HostField, PortField, DatabaseField, UserField, PasswordField, FieldCount
};
const std::array<QString, FieldCount> AttributeNames = {
    QStringLiteral("name"), QStringLiteral("group"), QStringLiteral("default"), QStringLiteral("engine"),
    QStringLiteral("file"), QStringLiteral("host"),  QStringLiteral("port"),    QStringLiteral("database"),
    QStringLiteral("user"), QStringLiteral("password"),
};
// An entry as the file holds it: every value a text, the password encrypted.
using StoredEntry = std::array<QString, FieldCount>;

const QString SQLiteName = QStringLiteral("SQLite");
const QString MariaDBName = QStringLiteral("MariaDB");

// What the file holds, before anything in it is trusted.
struct FileContents
{
    // Empty when the file asks for no opening password.
    QString administratorHash;
    QList<StoredEntry> entries;
    QByteArray signature;
};

QString damaged(qint64 line)
{
    return QStringLiteral("El archivo de conexiones está dañado o incompleto (línea %1).").arg(line);
}

// Whether the text holds a character the file cannot keep as it is: control
// characters (XML forbids most, and turns tabs and line ends in attribute
// values into spaces), code points that are not characters (a surrogate
// without its pair, U+FFFE, U+FFFF), which XML forbids. An entry holding one
// would make every later save of the file fail.
bool xmlCannotHold(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xfffe || c == 0xffff || QChar::isLowSurrogate(c))
            return true;
        // A character beyond U+FFFF takes two units: U+1F600 is D83D DE00. The pair is accepted
        // and both units are skipped; a high half at the end of the text or before anything but a
        // low half is refused, and so is a low half met on its own.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return true;
            ++i;
        }
    }
    return false;
}

bool sameFile(const QString& a, const QString& b)
{
    // The canonical path resolves links and relative parts, so two spellings of one file compare
    // equal. It is empty for a file that does not exist, so two missing files would also match;
    // the caller checks that the target exists first.
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

bool passwordMatches(const QString& hash, const QString& password)
{
    const QByteArray storedHash = hash.toLatin1();
    QByteArray text = password.toUtf8();
    // crypto_pwhash_STRBYTES counts the terminating zero, so a valid hash is shorter than that.
    // The length is tested first, and a longer text never reaches the library.
    const bool matches = storedHash.size() < crypto_pwhash_STRBYTES
        && crypto_pwhash_str_verify(storedHash.constData(), text.constData(), text.size()) == 0;
    // Wipes the UTF-8 copy made here; the caller's text is left to the caller.
    sodium_memzero(text.data(), size_t(text.size()));
    return matches;
}

// What the signature covers: the format, the administrator hash and every
// value of every entry, in order, each prefixed with its length so that no
// two different files give the same bytes.
QByteArray canonicalForm(const QString& administratorHash, const QList<StoredEntry>& entries)
{
    QByteArray bytes;
    const auto add = [&bytes](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // Big-endian, so that the bytes are the same on every machine. The length keeps neighbours
        // apart: "ab", "c" gives 2 ab 1 c, while "a", "bc" gives 1 a 2 bc.
        const quint32 size = qToBigEndian(quint32(utf8.size()));
        bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
        bytes.append(utf8);
    };
    add(RootElement);
    add(FormatVersion);
    add(administratorHash);
    add(QString::number(entries.size()));
    // The password goes in as its encrypted text, so a signature can be checked before anything is
    // decrypted.
    for (const StoredEntry& entry : entries)
        for (const QString& value : entry)
            add(value);
    return bytes;
}

// Parses the file strictly: one root of this format's version holding at
// most one administrator element, the connections and one signature.
// nullopt with the reason in `error` when it cannot be read or parsed, or
// holds no signature.
std::optional<FileContents> readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se pudo leer el archivo de conexiones: ") + path;
        return std::nullopt;
    }
    QXmlStreamReader xml(file.readAll());
    FileContents contents;
    bool sawAdministrator = false;
    bool sawSignature = false;
    // An empty file has no start element; the reader is then in error and the file is reported as
    // damaged further down.
    if (xml.readNextStartElement()) {
        // A different root or version is raised as a parse error, which also keeps the loop below
        // from running.
        if (xml.name() != RootElement || xml.attributes().value(QStringLiteral("version")) != FormatVersion)
            xml.raiseError();
        while (!xml.hasError() && xml.readNextStartElement()) {
            const auto attributes = xml.attributes();
            if (xml.name() == ConnectionElement) {
                StoredEntry entry;
                // A missing attribute reads as an empty text. An empty engine, port or default
                // flag is refused later by restoreEntry().
                for (int field = 0; field < FieldCount; ++field)
                    entry[field] = attributes.value(AttributeNames[field]).toString();
                contents.entries.append(entry);
                // Moves past the element's end. Without it the next readNextStartElement() would
                // meet that end tag, return false and finish the loop after the first connection.
                xml.skipCurrentElement();
            } else if (xml.name() == AdministratorElement && !sawAdministrator) {
                sawAdministrator = true;
                contents.administratorHash = attributes.value(QStringLiteral("hash")).toString();
                xml.skipCurrentElement();
            } else if (xml.name() == SignatureElement && !sawSignature) {
                sawSignature = true;
                // Decoding is strict: text that is not valid base64 leaves an empty signature
                // instead of a partly decoded one, and the verification in loadEntries() decides
                // on it.
                const auto decoded = QByteArray::fromBase64Encoding(xml.readElementText().trimmed().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                contents.signature = decoded ? decoded.decoded : QByteArray();
            } else {
                // Reached by unknown elements and also by a second administrator or signature,
                // since the branches above take only the first of each.
                xml.raiseError();
            }
        }
    }
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext(); // whatever follows the root must be well-formed too
    if (xml.hasError() || !xml.isEndDocument()) {
        *error = damaged(xml.lineNumber());
        return std::nullopt;
    }
    // Same text as for a signature that does not verify, so the chooser treats both alike.
    if (!sawSignature) {
        *error = UntrustedFile;
        return std::nullopt;
    }
    return contents;
}

// Fills `entry` from what the file holds; false when a value is not one
// this format writes.
bool restoreEntry(const StoredEntry& stored, const InstallationKey& key, ConnectionEntry* entry)
{
    // toInt() gives 0 both for "0" and for a text that is not a number; the flag tells them apart.
    bool portRead = false;
    const int port = stored[PortField].toInt(&portRead);
    QString error;
    auto password = key.decrypt(stored[PasswordField], PasswordSeparator, &error);
    // Wiped on the way out unless the entry took it (then it is the entry's).
    const auto forget = qScopeGuard([&password] {
        if (password)
            wipeText(*password);
    });
    const QString& engine = stored[EngineField];
    const QString& flag = stored[DefaultField];
    // Everything is checked before the entry is touched, so a refused one keeps its initial
    // values. The password is dereferenced only after this test.
    if (!password || !portRead || (engine != SQLiteName && engine != MariaDBName)
        || (flag != QLatin1String("1") && flag != QLatin1String("0")))
        return false;
    entry->setName(stored[NameField]);
    entry->setGroup(stored[GroupField]);
    entry->setDefault(flag == QLatin1String("1"));
    entry->setEngine(engine == MariaDBName ? db::Engine::MariaDB : db::Engine::SQLite);
    entry->setFile(stored[FileField]);
    entry->setHost(stored[HostField]);
    entry->setPort(port);
    entry->setDatabase(stored[DatabaseField]);
    entry->setUser(stored[UserField]);
    entry->setPassword(*password);
    return true;
}

} // namespace

QString registryFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(FolderName);
}

QString connectionFilePath(const QString& dataFolder)
{
    return QDir(registryFolder(dataFolder)).filePath(ConnectionFileName);
}

// Gives the exact texts that restoreEntry() accepts; any engine other than MariaDB is written as
// SQLite.
QString ConnectionEntry::EngineName() const
{
    return m_info.engine == db::Engine::MariaDB ? MariaDBName : SQLiteName;
}

ConnectionRegistry::ConnectionRegistry(QObject* parent) : QObject(parent) {}

// Records the reason and returns false, so that a failing method can end with a single return.
bool ConnectionRegistry::fail(const QString& text)
{
    m_lastError = text;
    return false;
}

// The old text is wiped before it is replaced. The new one serves the next LoadFile() that finds
// its file, which wipes it; a load that stops earlier, for an empty path or a missing file, leaves
// it in place.
void ConnectionRegistry::SetOpeningPassword(const QString& password)
{
    wipeText(m_openingPassword);
    m_openingPassword = password;
}

ConnectionRegistry::~ConnectionRegistry()
{
    wipeText(m_openingPassword);
}

ConnectionEntry::~ConnectionEntry()
{
    wipeText(m_info.password);
}

// Assigning alone would let go of the old password's text without wiping it.
void ConnectionEntry::setPassword(const QString& password)
{
    wipeText(m_info.password);
    m_info.password = password;
}

void ConnectionEntry::setConnectionInfo(const db::ConnectionInfo& info)
{
    wipeText(m_info.password);
    m_info = info;
}

// Changes only the hash held in memory; the file follows at the next SaveFile(). An empty password
// removes the hash, and a file saved after that opens without one.
bool ConnectionRegistry::SetAdministratorPassword(const QString& password)
{
    if (password.isEmpty()) {
        m_administratorHash.clear();
        return true;
    }
    if (!sodiumReady())
        return fail(QStringLiteral("No se pudo iniciar la biblioteca de cifrado."));
    QByteArray text = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The resulting string carries its own salt and cost settings, so verifying needs nothing
    // else, and hashing the same password twice gives different strings. It is plain ASCII, which
    // is why Latin-1 conversions keep it intact.
    const bool hashed = crypto_pwhash_str(hash, text.constData(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        == 0;
    sodium_memzero(text.data(), size_t(text.size()));
    // The previous hash is replaced only on success; a failure leaves it as it was.
    if (!hashed)
        return fail(QStringLiteral("No se pudo proteger el archivo de conexiones con la contraseña."));
    m_administratorHash = QString::fromLatin1(hash);
    return true;
}

// The previous state is dropped first, so a failed load leaves the registry empty but with the new
// path. A missing file does not count as refused, so SaveFile() can then create it; a file that
// exists and cannot be loaded does.
bool ConnectionRegistry::LoadFile(const QString& path)
{
    m_entries.clear(); // the objects stay children of the registry, so no caller is left dangling
    m_administratorHash.clear();
    m_filePath = path;
    m_fileRefused = false;
    if (path.isEmpty())
        return fail(QStringLiteral("No se indicó el archivo de conexiones."));
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("No se encontró el archivo de conexiones: ") + path);
    m_fileRefused = !loadEntries(path);
    wipeText(m_openingPassword); // it served this load only
    if (!m_fileRefused)
        m_lastError.clear();
    return !m_fileRefused;
}

// Checks run from the file as a whole to its single entries, and the registry's own list and hash
// are assigned only once all of them have passed.
bool ConnectionRegistry::loadEntries(const QString& path)
{
    QString error;
    const auto contents = readFile(path, &error);
    if (!contents)
        return fail(error);
    const auto key = InstallationKey::open(QFileInfo(path).absolutePath(), false, &error);
    // Without this installation's key the file cannot be told from one
    // changed by hand: both are untrusted.
    if (!key || !key->verify(canonicalForm(contents->administratorHash, contents->entries), contents->signature))
        return fail(UntrustedFile);
    // The hash is covered by the signature verified just before, so deleting the administrator
    // element by hand fails there and does not get round this password.
    if (!contents->administratorHash.isEmpty() && !passwordMatches(contents->administratorHash, m_openingPassword))
        return fail(WrongOpeningPassword);

    QList<ConnectionEntry*> loaded;
    for (const StoredEntry& stored : contents->entries) {
        auto* entry = new ConnectionEntry(this);
        // Listed before it is restored, so that on failure qDeleteAll() also frees the entry that
        // failed. Otherwise it would stay as a child of the registry until the registry goes.
        loaded.append(entry);
        if (!restoreEntry(stored, *key, entry)) {
            qDeleteAll(loaded);
            return fail(QStringLiteral("La conexión \"%1\" del archivo de conexiones no es válida.")
                            .arg(stored[NameField]));
        }
    }
    m_entries = loaded;
    m_administratorHash = contents->administratorHash;
    return true;
}

// An application without connections gives an empty list, not an error, and m_lastError is left
// alone.
QList<ConnectionEntry*> ConnectionRegistry::GetConnections(const QString& application) const
{
    const auto group = GetGroup(application);
    return group ? group->Entries : QList<ConnectionEntry*>();
}

// Case is ignored, null pointers in the list are skipped and the first match wins; nullptr when
// there is none.
ConnectionEntry* ConnectionRegistry::GetEntryByName(const QList<ConnectionEntry*>& list, const QString& name)
{
    for (ConnectionEntry* entry : list)
        if (entry && entry->Name().compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return nullptr;
}

// Groups are not stored: each call collects the matching entries in registry order, ignoring case.
// The result is a snapshot whose pointers still belong to the registry, and it does not follow
// later additions.
std::optional<ConnectionGroup> ConnectionRegistry::GetGroup(const QString& name) const
{
    ConnectionGroup group;
    for (ConnectionEntry* entry : m_entries)
        if (entry->Group().compare(name, Qt::CaseInsensitive) == 0)
            group.Entries.append(entry);
    if (group.Entries.isEmpty())
        return std::nullopt;
    group.Name = group.Entries.first()->Group(); // as the file spells it
    return group;
}

ConnectionEntry* ConnectionRegistry::FindEntry(const ConnectionGroup& group, const QString& name)
{
    return GetEntryByName(group.Entries, name);
}

// The entry belongs to the registry from the start but is not listed or saved until it is filled
// in and passed to AddEntry().
ConnectionEntry* ConnectionRegistry::NewEntry()
{
    return new ConnectionEntry(this);
}

// Names must be unique within a group, ignoring case: "Caja" and "caja" clash in one application
// but may exist in two different ones. It serves both new entries and listed ones, which is why an
// entry is not compared with itself.
bool ConnectionRegistry::checkEntry(const ConnectionEntry* entry)
{
    if (entry->Name().trimmed().isEmpty())
        return fail(QStringLiteral("La conexión no tiene nombre."));
    if (entry->Group().trimmed().isEmpty())
        return fail(QStringLiteral("La conexión \"%1\" no indica su aplicación.").arg(entry->Name()));
    // The password is not tested because it reaches the file only in encrypted form.
    for (const QString& text : {entry->Name(), entry->Group(), entry->File(), entry->Host(), entry->Database(),
                                entry->User()}) {
        if (xmlCannotHold(text))
            return fail(QStringLiteral("La conexión \"%1\" contiene caracteres no válidos.").arg(entry->Name()));
    }
    for (const ConnectionEntry* other : m_entries) {
        if (other != entry && other->Group().compare(entry->Group(), Qt::CaseInsensitive) == 0
            && other->Name().compare(entry->Name(), Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("Ya existe una conexión con el nombre \"%1\" en la aplicación \"%2\".")
                            .arg(entry->Name(), entry->Group()));
    }
    return true;
}

bool ConnectionRegistry::AddEntry(ConnectionEntry* entry)
{
    // Accepts only entries made by this registry's NewEntry() or otherwise parented to it, since
    // the list holds bare pointers and relies on the registry owning them.
    if (!entry || entry->parent() != this)
        return fail(QStringLiteral("La conexión no pertenece a este registro."));
    if (m_entries.contains(entry))
        return fail(QStringLiteral("La conexión \"%1\" ya está registrada.").arg(entry->Name()));
    if (!checkEntry(entry))
        return false;
    m_entries.append(entry);
    m_lastError.clear();
    return true;
}

// An empty path means the file named in the last LoadFile(). Saving elsewhere does not change that
// path.
bool ConnectionRegistry::SaveFile(const QString& path)
{
    const QString target = path.isEmpty() ? m_filePath : path;
    if (target.isEmpty())
        return fail(QStringLiteral("No se indicó el archivo de conexiones."));
    // Protects a file whose contents were never taken in: overwriting it would lose its
    // connections. Another target is allowed, and so is the same path once the file has been
    // removed.
    if (m_fileRefused && QFileInfo::exists(target) && sameFile(target, m_filePath))
        return fail(QStringLiteral("No se sobrescribe el archivo de conexiones porque no se pudo abrir: ") + target);
    // Entries can be changed through their setters after AddEntry() accepted them, so all are
    // checked again before anything is written.
    for (const ConnectionEntry* entry : std::as_const(m_entries))
        if (!checkEntry(entry))
            return false;
    if (!writeFile(target))
        return false;
    m_lastError.clear();
    return true;
}

bool ConnectionRegistry::writeFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Must come before the key is opened, because the key is looked up in this same folder.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("No se pudo crear la carpeta: ") + folder);
    QString error;
    const auto key = InstallationKey::open(folder, true, &error);
    if (!key)
        return fail(error);

    QList<StoredEntry> values;
    for (const ConnectionEntry* entry : std::as_const(m_entries)) {
        // An empty result is taken as a failure, even for a connection whose password is empty.
        const QString password = key->encrypt(entry->Password(), PasswordSeparator, PasswordVersion, &error);
        if (password.isEmpty())
            return fail(error);
        // The values must follow the order of the Field enumeration, since they are paired with
        // the attribute names by position.
        values.append({entry->Name(), entry->Group(), entry->Default() ? QStringLiteral("1") : QStringLiteral("0"),
                       entry->EngineName(), entry->File(), entry->Host(), QString::number(entry->Port()),
                       entry->Database(), entry->User(), password});
    }
    // The texts signed are the very ones written below, encrypted passwords included, so reading
    // the file back yields the same bytes.
    const QByteArray signature = key->sign(canonicalForm(m_administratorHash, values));

    const QString saveError = QStringLiteral("No se pudo guardar el archivo de conexiones: ") + path;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure before
    // that leaves the previous file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(saveError);
    // Restricted to the owner before any content is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(RootElement);
    xml.writeAttribute(QStringLiteral("version"), FormatVersion);
    if (!m_administratorHash.isEmpty()) {
        xml.writeEmptyElement(AdministratorElement);
        xml.writeAttribute(QStringLiteral("hash"), m_administratorHash);
    }
    for (const auto& entry : std::as_const(values)) {
        // Attributes written after writeEmptyElement() still belong to that element until the next
        // one starts.
        xml.writeEmptyElement(ConnectionElement);
        for (int field = 0; field < FieldCount; ++field)
            xml.writeAttribute(AttributeNames[field], entry[field]);
    }
    xml.writeTextElement(SignatureElement, QString::fromLatin1(signature.toBase64()));
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer's error is tested first, so a document that was not fully written is not
    // committed.
    if (xml.hasError() || !file.commit())
        return fail(saveError);
    return true;
}

} // namespace connreg
