#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace db { class Connection; }

namespace gatekeep {

// The waiter-password transform: what a waiter's password and his
// identification text are stored as (tlvnPWDAgente.PWD and .Cadena), and what
// a typed text or a reader's text is turned into before it is compared.
//
// Rules:
// - The transform is a keyed one-way hash: BLAKE2b-256 of the text's UTF-8
//   bytes under the installation's key, written as the version prefix "w1$"
//   and 64 lower-case hexadecimal digits. The same text and key always give
//   the same value, so a stored value can be looked up and compared; the text
//   cannot be read back from it. Lower-case digits compare alike under every
//   collation of both engines.
// - The key is a random secret of the installation, kept as the GlobalVar row
//   "gvar_ClaveMeseros" ("1:" and 64 hexadecimal digits), so every workstation
//   of one database computes the same value and two installations never do.
//   The set-up programs make it (installWaiterKey); no key is ever built in.
// - Values are compared in constant time (sameWaiterValue); an empty value
//   never equals anything.
class WaiterKey
{
public:
    static constexpr int Size = 32;
    // The GlobalVar row that holds the key.
    static QString varName();

    // The installation's key; nothing, with the reason, when the row is
    // missing, malformed or cannot be read.
    static std::optional<WaiterKey> read(db::Connection& connection, QString* error = nullptr);
    // The key that a GlobalVar text holds; nothing when it is not one.
    static std::optional<WaiterKey> fromText(const QString& text);
    // A new random key, as the GlobalVar row keeps it.
    static QString newKeyText();

    WaiterKey(const WaiterKey&) = default;
    WaiterKey& operator=(const WaiterKey&) = default;
    ~WaiterKey();

    // The stored form of a text under this key (see the rules above).
    QString transform(const QString& text) const;

private:
    WaiterKey() = default;
    std::array<unsigned char, Size> m_bytes{};
};

// Makes the installation's key when the database has none yet; an existing
// key is never replaced (the stored values depend on it). True when the
// database holds a key afterwards.
bool installWaiterKey(db::Connection& connection, QString* error = nullptr);

// True when both are the same non-empty value; the time taken does not
// depend on where they differ.
bool sameWaiterValue(const QString& a, const QString& b);

// The framework object the programs reach as gWaiterPwd, created anew for
// each comparison: set Mode to 3, give it the text, read the result. Mode 3
// is the transform above; any other mode gives "".
class cWaiterPwd : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString Result READ Result)
public:
    explicit cWaiterPwd(const WaiterKey& key, QObject* parent = nullptr);
    ~cWaiterPwd() override;

    int Mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    QString Text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    QString Result() const;

private:
    WaiterKey m_key;
    int m_mode = 0;
    QString m_text;
};

} // namespace gatekeep
