#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace connreg {

// The secret of one installation: 32 random bytes in a file beside the
// connection file, readable by its owner only. Two keys are derived from it,
// one that encrypts the database passwords and one that signs the
// connection file, so neither use can help an attack on the other.
//
// Encrypted texts have the form <version><separator><base64>, e.g.
// "1-q3…": the version of the format (only 1 exists), the separator the
// caller chose, then the random nonce followed by the sealed text
// (XSalsa20-Poly1305). The same text encrypted twice gives two different
// results; both decrypt.
class InstallationKey
{
public:
    // Reads the key of `folder`. When there is none and `createWhenMissing`
    // is set, the folder is created and a new key written with mode 0600.
    // nullopt on failure, with the reason in `error`.
    static std::optional<InstallationKey> open(const QString& folder, bool createWhenMissing, QString* error);
    static QString keyFilePath(const QString& folder);

    InstallationKey(const InstallationKey&) = default;
    InstallationKey& operator=(const InstallationKey&) = default;
    ~InstallationKey();

    // "" when the arguments cannot form a decodable text (a separator that
    // is empty or starts with a digit, a version other than 1).
    QString encrypt(const QString& text, const QString& separator, int version, QString* error) const;
    std::optional<QString> decrypt(const QString& encoded, const QString& separator, QString* error) const;

    QByteArray sign(const QByteArray& data) const;
    bool verify(const QByteArray& data, const QByteArray& signature) const;
    // A name of this installation that others may read: 32 hexadecimal
    // digits, the same for every copy of the key and telling nothing of it.
    // Rows one installation keeps beside others' in a shared database are
    // told apart by it.
    QString publicId() const;

private:
    using Key = std::array<unsigned char, 32>;
    explicit InstallationKey(const Key& master);

    Key m_encryptionKey{};
    Key m_signingKey{};
};

// libsodium must be initialised once before any use; false when it cannot be.
bool sodiumReady();

// Empties a text that held a secret, first overwriting its characters when
// this text alone holds them (a copy that shares them keeps its value, and
// is wiped in turn by its own holder).
void wipeText(QString& text);

} // namespace connreg
