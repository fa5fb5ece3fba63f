/*
 * Keeps one random 32-byte master key in a file of a folder and derives two working keys from it,
 * one to encrypt short texts such as passwords and one to sign data. InstallationKey::open checks
 * that libsodium is ready, creates the key file if it is missing and the caller allows it, then
 * reads it and builds the object. The instance methods use just the derived keys, so the master is
 * wiped as soon as they exist. Failures are reported through a null or empty result plus a text in
 * *error, which must point to a string.
 */
#include "framework/connreg/InstallationKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <unistd.h>

namespace connreg {

namespace {

const char KeyFileName[] = "vqOLEDBInfo.key";
// Both derived keys come from the master key under this context.
const char KeyContext[crypto_kdf_CONTEXTBYTES + 1] = "GQorvixK";
// Changing either number, or the context above, yields different derived keys, so texts already
// encrypted and signatures already made would no longer be accepted.
enum SubkeyId : quint64 { EncryptionSubkey = 1, SigningSubkey = 2 };
constexpr int FormatVersion = 1;

static_assert(crypto_kdf_KEYBYTES == 32 && crypto_secretbox_KEYBYTES == 32 && crypto_auth_KEYBYTES == 32,
              "one 32-byte key size for every use");

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions GroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A separator starting with a digit would blend into the version number before it: with "5",
// version 1 would be written "15" and read back as version 15.
bool validSeparator(const QString& separator)
{
    return !separator.isEmpty() && !separator.front().isDigit();
}

// Writes a fresh key under a temporary name, then gives it its final name
// only if no other program created one meanwhile: a crash never leaves a
// half key, and two programs never end with two keys.
bool writeNewKey(const QString& folder, const QString& path, QString* error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("No se pudo crear la carpeta: ") + folder;
        return false;
    }
    // The random suffix gives programs that start together different temporary files, and NewOnly
    // below refuses a name already in use.
    unsigned char suffix[8];
    randombytes_buf(suffix, sizeof suffix);
    const QString temporary = folder + QStringLiteral("/.") + QLatin1String(KeyFileName) + QLatin1Char('.')
        + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(suffix), sizeof suffix).toHex());

    std::array<unsigned char, crypto_kdf_KEYBYTES> master;
    crypto_kdf_keygen(master.data());
    QFile file(temporary);
    // The steps stop at the first failure. flush() hands Qt's buffer to the system before fsync()
    // forces it to disk, so the final name is given only to a key that is completely stored.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly)
        && file.write(reinterpret_cast<const char*>(master.data()), master.size()) == qint64(master.size())
        && file.flush() && ::fsync(file.handle()) == 0;
    sodium_memzero(master.data(), master.size());
    file.close();
    // QFile::rename does not replace an existing file, so a key that is already in use survives.
    if (written && !QFile::rename(temporary, path)) {
        // Another program may have created the key first: use that one.
        written = QFileInfo::exists(path);
    }
    QFile::remove(temporary);
    if (!written)
        *error = QStringLiteral("No se pudo crear la llave de la instalación: ") + path;
    return written;
}

} // namespace

bool sodiumReady()
{
    // Runs once per process, and its result is kept, a failure included. sodium_init() returns 1
    // when the library was already initialised, which counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void wipeText(QString& text)
{
    // Calling data() on shared text would first make a private copy and overwrite just that, so
    // the characters are cleared only when this string is their sole holder.
    if (text.isDetached() && !text.isEmpty())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.truncate(0);
}

QString InstallationKey::keyFilePath(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(KeyFileName));
}

std::optional<InstallationKey> InstallationKey::open(const QString& folder, bool createWhenMissing, QString* error)
{
    if (!sodiumReady()) {
        *error = QStringLiteral("No se pudo iniciar la biblioteca de cifrado.");
        return std::nullopt;
    }
    const QString path = keyFilePath(folder);
    if (!QFileInfo::exists(path)) {
        // A caller that must read existing data passes false, since a fresh key could not decrypt
        // or verify anything made with the lost one.
        if (!createWhenMissing) {
            *error = QStringLiteral("No se encontró la llave de la instalación: ") + path;
            return std::nullopt;
        }
        // The key is read back from the file even when just created, because another program's key
        // may have won the final name.
        if (!writeNewKey(folder, path, error))
            return std::nullopt;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se pudo leer la llave de la instalación: ") + path;
        return std::nullopt;
    }
    // Asks for one byte more than a key holds, so a file that is too long gives 33 bytes and is
    // refused instead of being silently cut to 32.
    QByteArray bytes = file.read(crypto_kdf_KEYBYTES + 1);
    // A key copied with wider rights is closed again to its owner.
    if (file.permissions() & GroupOrOther)
        file.setPermissions(OwnerOnly);
    if (bytes.size() != crypto_kdf_KEYBYTES) {
        sodium_memzero(bytes.data(), bytes.size());
        *error = QStringLiteral("La llave de la instalación no es válida: ") + path;
        return std::nullopt;
    }
    Key master;
    std::copy(bytes.cbegin(), bytes.cend(), master.begin());
    sodium_memzero(bytes.data(), bytes.size());
    InstallationKey key(master);
    sodium_memzero(master.data(), master.size());
    return key;
}

InstallationKey::InstallationKey(const Key& master)
{
    crypto_kdf_derive_from_key(m_encryptionKey.data(), m_encryptionKey.size(), EncryptionSubkey, KeyContext,
                               master.data());
    crypto_kdf_derive_from_key(m_signingKey.data(), m_signingKey.size(), SigningSubkey, KeyContext, master.data());
}

InstallationKey::~InstallationKey()
{
    sodium_memzero(m_encryptionKey.data(), m_encryptionKey.size());
    sodium_memzero(m_signingKey.data(), m_signingKey.size());
}

// Returns version, separator and Base64 of nonce, authentication tag and ciphertext. With
// separator ":" the text "abc" becomes 24 + 16 + 3 = 43 bytes, thus "1:" and 60 Base64 characters.
// An empty result means failure, as even an empty text gives a non-empty one.
QString InstallationKey::encrypt(const QString& text, const QString& separator, int version, QString* error) const
{
    if (!validSeparator(separator)) {
        *error = QStringLiteral("El separador de la contraseña codificada no es válido.");
        return {};
    }
    if (version != FormatVersion) {
        *error = QStringLiteral("Versión de codificación no admitida: ") + QString::number(version);
        return {};
    }
    QByteArray plain = text.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under the same key. Drawing it anew also makes equal texts encrypt
    // differently, so results can't be compared to find equal passwords.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          plain.size(), nonce, m_encryptionKey.data());
    sodium_memzero(plain.data(), plain.size());
    return QString::number(version) + separator + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> InstallationKey::decrypt(const QString& encoded, const QString& separator, QString* error) const
{
    const auto fail = [error](const QString& text) {
        *error = text;
        return std::nullopt;
    };
    // The leading digits are the version; the separator must follow them directly.
    qsizetype digits = 0;
    while (digits < encoded.size() && encoded.at(digits).isDigit())
        ++digits;
    if (!validSeparator(separator) || digits == 0 || encoded.mid(digits, separator.size()) != separator)
        return fail(QStringLiteral("La contraseña codificada no tiene un formato válido."));
    if (encoded.left(digits) != QString::number(FormatVersion))
        return fail(QStringLiteral("Versión de codificación no admitida: ") + encoded.left(digits));

    const auto decoded = QByteArray::fromBase64Encoding(encoded.mid(digits + separator.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes, nonce and tag alone, is valid and stands for an empty text.
    if (!decoded || decoded.decoded.size() < overhead)
        return fail(QStringLiteral("La contraseña codificada no tiene un formato válido."));

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    QByteArray plain(decoded.decoded.size() - overhead, Qt::Uninitialized);
    // The tag is checked before anything is decrypted, so an altered text and one from another
    // installation fail alike.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   decoded.decoded.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   m_encryptionKey.data())
        != 0)
        return fail(QStringLiteral("La contraseña codificada no corresponde con la llave de esta instalación."));
    QString text = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), plain.size());
    return text;
}

QByteArray InstallationKey::sign(const QByteArray& data) const
{
    QByteArray signature(crypto_auth_BYTES, Qt::Uninitialized);
    crypto_auth(reinterpret_cast<unsigned char*>(signature.data()),
                reinterpret_cast<const unsigned char*>(data.constData()), data.size(), m_signingKey.data());
    return signature;
}

bool InstallationKey::verify(const QByteArray& data, const QByteArray& signature) const
{
    // The length is tested first because crypto_auth_verify reads a full crypto_auth_BYTES from
    // the signature whatever its real size. It compares in constant time.
    return signature.size() == crypto_auth_BYTES
        && crypto_auth_verify(reinterpret_cast<const unsigned char*>(signature.constData()),
                              reinterpret_cast<const unsigned char*>(data.constData()), data.size(),
                              m_signingKey.data())
        == 0;
}

QString InstallationKey::publicId() const
{
    // Signing a fixed text gives the same id for as long as the key file stays the same, without
    // revealing the key. The first 16 bytes make 32 hex characters.
    return QString::fromLatin1(sign(QByteArrayLiteral("connreg/installation-id/1")).left(16).toHex());
}

} // namespace connreg
