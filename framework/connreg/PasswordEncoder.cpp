/*
 * Seals and opens passwords by opening the installation key afresh for each call, so no key stays
 * in the object; m_lastError takes the reason from whichever step fails.
 */
#include "framework/connreg/PasswordEncoder.h"

#include "framework/connreg/InstallationKey.h"

namespace connreg {

PasswordEncoder::PasswordEncoder(const QString& keyFolder, QObject* parent) : QObject(parent), m_keyFolder(keyFolder)
{
}

QString PasswordEncoder::EncodePassword(const QString& text, const QString& separator, int version)
{
    m_lastError.clear();
    const auto key = InstallationKey::open(m_keyFolder, true, &m_lastError);
    return key ? key->encrypt(text, separator, version, &m_lastError) : QString();
}

std::optional<QString> PasswordEncoder::DecodePassword(const QString& encoded, const QString& separator)
{
    m_lastError.clear();
    // Never creates a key: a new one could not open a text sealed before.
    const auto key = InstallationKey::open(m_keyFolder, false, &m_lastError);
    return key ? key->decrypt(encoded, separator, &m_lastError) : std::nullopt;
}

} // namespace connreg
