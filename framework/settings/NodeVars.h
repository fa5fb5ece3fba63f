#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace settings {

// The application name the suite's programs keep their workstation settings
// under.
inline constexpr char kSuiteApplication[] = "Tolvena";

// A workstation setting whose default is shared by every reader, so that two
// screens never disagree about a key nobody has written yet.
struct NodeSetting
{
    const char* application;
    const char* section;
    const char* key;
    const char* defaultValue;
};

namespace node {
// Extras and indications under each order line.
inline constexpr NodeSetting cDetalleComanda{kSuiteApplication, "POSVAR", "cDetalleComanda", "1"};
// Waiters may order on other waiters' accounts.
inline constexpr NodeSetting TM_ComandarMesasOtros{kSuiteApplication, "NodeVars", "_TM_ComandarMesasOtros", "1"};
// Seconds between refreshes of the table plan: the cashier program and the
// waiter terminal each keep their own default.
inline constexpr NodeSetting ScrRefreshTimeTillfront{kSuiteApplication, "Config", "ScrRefreshTime", "30"};
inline constexpr NodeSetting ScrRefreshTimeFloorpad{kSuiteApplication, "Config", "ScrRefreshTime", "5"};
} // namespace node

// The workstation settings store: texts kept per workstation under an
// application name, a section and a key, shared by every program of the
// suite on this workstation. Names are matched without regard to case
// ("cindicaciones" is "cIndicaciones"). A name that is empty or holds "/"
// or "\" (a backslash) is refused: Set stores nothing and answers false, reading gives
// the default.
//
// Every instance works on the same file (NodeVars.ini in the configuration
// folder, see vqruntime::Folders), so a value one instance writes is what
// any other instance, in this program or another, reads next. Reading never
// fails visibly: a missing key, a file that cannot be read or a damaged line
// gives the caller's default. The file is readable by its owner only.
class NodeVars : public QObject
{
    Q_OBJECT
public:
    explicit NodeVars(QObject* parent = nullptr);

    Q_INVOKABLE QString Get(const QString& application, const QString& section, const QString& key,
                            const QString& defaultValue = QString()) const;
    QString Get(const NodeSetting& setting) const;

    // Stores the text; false when the file cannot be written.
    Q_INVOKABLE bool Set(const QString& application, const QString& section, const QString& key,
                         const QString& value);
    // The same operation under the name the set-up programs use.
    Q_INVOKABLE bool SetSetting(const QString& application, const QString& section, const QString& key,
                                const QString& value);

    // A switch: "-1", "1" or any number other than 0, or "True", is on; "0"
    // or "False" is off. A missing key, or a text that is no switch, gives
    // the default.
    Q_INVOKABLE bool GetSwitch(const QString& application, const QString& section, const QString& key,
                               bool defaultValue) const;
    bool GetSwitch(const NodeSetting& setting) const;

    // The number at the start of the text (vb::Val: "15 s" is 15, "" and
    // "abc" are 0); a missing key gives the default.
    Q_INVOKABLE double GetNumber(const QString& application, const QString& section, const QString& key,
                                 double defaultValue) const;
    double GetNumber(const NodeSetting& setting) const;

    // The file behind the store.
    static QString storeFile();

private:
    // The stored text, or nothing when the key is missing or unreadable.
    std::optional<QString> read(const QString& application, const QString& section, const QString& key) const;
};

} // namespace settings
