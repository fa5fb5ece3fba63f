/*
 * Turns a waiter's password or identification text into a keyed hash that can be stored and
 * compared, and manages the installation's key behind it. The key lives as text in a GlobalVar
 * row: installWaiterKey creates it, WaiterKey::read loads it and fromText checks its form. A
 * cWaiterPwd holds a copy of that key and runs transform on its text when the result is read.
 * Stored and computed values are then compared with sameWaiterValue.
 */
#include "framework/gatekeep/WaiterPassword.h"

#include "framework/db/Connection.h"
#include "framework/settings/GlobalVar.h"

#include <QByteArray>

#include <sodium.h>

namespace gatekeep {
namespace {

const QString kKeyVersion = QStringLiteral("1:");
const QString kValuePrefix = QStringLiteral("w1$");

bool sodiumReady()
{
    // sodium_init returns 0 the first time, 1 when the library is already initialised and -1 on
    // failure, so both 0 and 1 count as ready. The static keeps the answer for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Returns false in every case, so a caller can record the reason and leave in one statement; a
// null error pointer just drops the text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString WaiterKey::varName()
{
    return QStringLiteral("gvar_ClaveMeseros");
}

WaiterKey::~WaiterKey()
{
    sodium_memzero(m_bytes.data(), m_bytes.size());
}

std::optional<WaiterKey> WaiterKey::fromText(const QString& text)
{
    // A key text has exactly 2 + 64 = 66 characters. Checking the length first means the decoder
    // below cannot meet more digits than the 32 bytes hold.
    if (!text.startsWith(kKeyVersion) || text.size() != kKeyVersion.size() + 2 * Size)
        return std::nullopt;
    // A character outside Latin-1 becomes a question mark here, which is not a hexadecimal digit
    // and so is rejected below.
    const QByteArray hex = text.mid(kKeyVersion.size()).toLatin1();
    WaiterKey key;
    size_t length = 0;
    // No characters are given to be ignored and no end pointer is passed, so sodium_hex2bin fails
    // on anything that is not a digit instead of stopping there. The length check then requires
    // all 32 bytes.
    if (sodium_hex2bin(key.m_bytes.data(), key.m_bytes.size(), hex.constData(), size_t(hex.size()), nullptr,
                       &length, nullptr)
            != 0
        || length != size_t(Size))
        return std::nullopt;
    return key;
}

std::optional<WaiterKey> WaiterKey::read(db::Connection& connection, QString* error)
{
    const std::optional<QString> text = settings::readGlobalVar(connection, varName());
    if (!text) {
        fail(error, QStringLiteral("No existe la clave de identificación de meseros de la instalación."));
        return std::nullopt;
    }
    std::optional<WaiterKey> key = fromText(*text);
    if (!key)
        fail(error, QStringLiteral("La clave de identificación de meseros de la instalación no es válida."));
    return key;
}

QString WaiterKey::newKeyText()
{
    if (!sodiumReady())
        return {};
    std::array<unsigned char, Size> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // Two digits for each byte plus the terminating zero that sodium_bin2hex writes: 65
    // characters.
    std::array<char, 2 * Size + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    sodium_memzero(bytes.data(), bytes.size());
    const QString text = kKeyVersion + QString::fromLatin1(hex.data());
    sodium_memzero(hex.data(), hex.size());
    return text;
}

QString WaiterKey::transform(const QString& text) const
{
    // An empty result signals failure, and sameWaiterValue never matches an empty value, so a
    // failed transform cannot pass as a right password.
    if (!sodiumReady())
        return {};
    QByteArray bytes = text.toUtf8();
    std::array<unsigned char, 32> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), m_bytes.data(), m_bytes.size());
    // Wipes the UTF-8 copy of the typed text once it has been hashed.
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    std::array<char, 2 * 32 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    // The value has 3 + 64 = 67 characters; a column that stores it must hold them all.
    return kValuePrefix + QString::fromLatin1(hex.data());
}

bool installWaiterKey(db::Connection& connection, QString* error)
{
    if (WaiterKey::read(connection))
        return true;
    // The read above fails alike for a missing and a malformed key, so the raw text is needed to
    // tell them apart. Text that is present but malformed is refused and left in place, since
    // stored values may depend on it.
    const std::optional<QString> existing = settings::readGlobalVar(connection, WaiterKey::varName());
    if (existing && !existing->trimmed().isEmpty())
        return fail(error, QStringLiteral("La clave de identificación de meseros de la instalación no es válida."));
    const QString text = WaiterKey::newKeyText();
    if (text.isEmpty())
        return fail(error, QStringLiteral("No se pudo generar la clave de identificación de meseros."));
    // Conditional statements: of two set-up programs racing, one key wins
    // (the row's name is unique) and the other program reads it.
    if (existing)
        connection.Execute(QStringLiteral("UPDATE GlobalVar SET VarValue = ? WHERE VarName = ? "
                                          "AND (VarValue IS NULL OR VarValue = '')"),
                           {text, WaiterKey::varName()});
    else
        connection.Execute(QStringLiteral("INSERT INTO GlobalVar (VarName, VarValue) VALUES (?, ?)"),
                           {WaiterKey::varName(), text});
    // Success is judged by reading the row back, not by the statement's outcome. A program that
    // lost the race finds the other one's key here and succeeds too.
    if (WaiterKey::read(connection, error))
        return true;
    return fail(error, QStringLiteral("No se pudo guardar la clave de identificación de meseros: ")
                           + connection.lastErrorText());
}

bool sameWaiterValue(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    // sodium_memcmp compares one given number of bytes, so differing sizes have to be ruled out
    // first.
    if (left.size() != right.size())
        return false;
    return sodium_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}

cWaiterPwd::cWaiterPwd(const WaiterKey& key, QObject* parent) : QObject(parent), m_key(key)
{
    setObjectName(QStringLiteral("gWaiterPwd"));
}

cWaiterPwd::~cWaiterPwd()
{
    if (!m_text.isEmpty())
        m_text.fill(QChar(u'\0'));
}

QString cWaiterPwd::Result() const
{
    return m_mode == 3 ? m_key.transform(m_text) : QString();
}

} // namespace gatekeep
