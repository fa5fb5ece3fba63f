/*
 * Makes, checks and grades password hashes with libsodium. The process-wide normal cost decides
 * both how new hashes are made and how hashState grades stored ones, so changing it regrades every
 * hash at once. verifyPassword and hashPassword add to one shared work counter.
 */
#include "framework/gatekeep/Passwords.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

#include <atomic>

namespace gatekeep {
namespace {

std::atomic<quint64> workDone{0};
std::atomic<HashCost> normalCost{HashCost::Interactive};

struct Limits
{
    unsigned long long ops;
    size_t memory;
};

Limits limitsOf(HashCost cost)
{
    if (cost == HashCost::Minimum)
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

bool sodiumReady()
{
    // sodium_init answers 1 when the library was already set up, so only a negative value is a
    // failure. The static runs it once, even with several threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Holds the password's bytes and wipes them when done.
class SecretBytes
{
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    // QByteArray shares its buffer between copies; with a copy alive, data() in the destructor
    // would detach and wipe only the new buffer.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

HashCost normalHashCost()
{
    return normalCost.load();
}

void setNormalHashCost(HashCost cost)
{
    normalCost.store(cost);
}

QString hashPassword(const QString& password)
{
    return hashPassword(password, normalHashCost());
}

QString hashPassword(const QString& password, HashCost cost)
{
    if (!sodiumReady())
        return {};
    const Limits limits = limitsOf(cost);
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), limits.ops, limits.memory,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    // A hash made below the normal cost is not full work, so it is left out of the count.
    if (limits.ops >= limitsOf(normalHashCost()).ops && limits.memory >= limitsOf(normalHashCost()).memory)
        ++workDone;
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    if (!sodiumReady() || hash.isEmpty())
        return false;
    const QByteArray stored = hash.toLatin1();
    const SecretBytes secret(password);
    const bool right = crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) == 0;
    // Counted whether or not the password was right; a Weak hash costs less and does not count.
    if (hashState(hash) == HashState::Current)
        ++workDone;
    return right;
}

HashState hashState(const QString& hash)
{
    // The limit includes the closing zero byte, so the text itself must be shorter.
    if (!sodiumReady() || hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return HashState::Malformed;
    const QByteArray stored = hash.toLatin1();
    // toLatin1 replaces characters it cannot hold, and a zero byte would end the C string early;
    // either way libsodium would judge a different text from the stored one.
    if (QString::fromLatin1(stored) != hash || stored.contains('\0'))
        return HashState::Malformed;
    const Limits normal = limitsOf(normalHashCost());
    // 0 means the same parameters as the normal cost, 1 different ones, and anything else an
    // unreadable hash.
    switch (crypto_pwhash_str_needs_rehash(stored.constData(), normal.ops, normal.memory)) {
    case 0:
        return HashState::Current;
    case 1:
        break;
    default:
        return HashState::Malformed;
    }
    // Other parameters than the normal ones: weaker, or stronger (kept).
    if (!hash.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)))
        return HashState::Weak;
    static const QRegularExpression parameters(QStringLiteral("\\$m=(\\d+),t=(\\d+),"));
    const QRegularExpressionMatch match = parameters.match(hash);
    if (!match.hasMatch())
        return HashState::Malformed;
    const quint64 memoryKiB = match.captured(1).toULongLong();
    const quint64 ops = match.captured(2).toULongLong();
    // The text gives memory in KiB, the limit in bytes: m=65536 is 67108864 bytes, which meets the
    // Interactive limit. Being lower in either memory or passes is enough to be Weak.
    const bool weaker = memoryKiB * 1024 < normal.memory || ops < normal.ops;
    return weaker ? HashState::Weak : HashState::Current;
}

quint64 passwordWorkDone()
{
    return workDone.load();
}

} // namespace gatekeep
