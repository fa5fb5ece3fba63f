#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace connreg {

// Encrypts a database password with the installation key (the one beside
// the connection file, see InstallationKey) so it can be stored where other
// programs of this installation read it back, such as the connection record
// of `utdbaccessinfo`. The result is "1-" followed by base64 text; it is
// real encryption, so the stored text reveals nothing without the key.
class PasswordEncoder : public QObject
{
    Q_OBJECT
public:
    // `keyFolder` is the folder of the connection file (registryFolder()).
    explicit PasswordEncoder(const QString& keyFolder, QObject* parent = nullptr);

    // The encoded text, or "" on failure (see LastError). `separator` goes
    // between the format version and the sealed text, `version` is the
    // format (1, the only one). Creates the installation key when missing.
    Q_INVOKABLE QString EncodePassword(const QString& text, const QString& separator = QStringLiteral("-"),
                                       int version = 1);
    // The text EncodePassword was given; nullopt when `encoded` is not an
    // encoded text of this installation's key.
    std::optional<QString> DecodePassword(const QString& encoded, const QString& separator = QStringLiteral("-"));

    Q_INVOKABLE QString LastError() const { return m_lastError; }

private:
    QString m_keyFolder;
    QString m_lastError;
};

} // namespace connreg
