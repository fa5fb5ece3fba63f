#pragma once

#include <QString>

#include <optional>

namespace settings { class NodeVars; }

namespace menuworks {

// Where the kitchen orders of a production centre go, kept per workstation
// in the settings store as "mode@target@copies" under section "Config",
// key "EnviarComandaA$" and the centre's key (EnviarComandaA$12). The
// cashier programs read the value when they send a kitchen order, so its
// format is kept exactly:
// - mode: 0 not sent, 1 to the printer named by the target (an empty
//   target is the workstation's ticket printer), 2 to the folder named by
//   the target (trimmed); the target is empty for mode 0;
// - copies: empty for none, else two slots joined by ";", each the key of a
//   production centre that gets a copy or -1 for none.
// A centre with nothing stored reads as "1@@", the ticket printer without
// copies: what the till's script does with it.
struct KitchenRoute
{
    enum Mode { NotSent = 0, ToPrinter = 1, ToFolder = 2 };

    // The mode stored; none for a number that is no mode.
    std::optional<int> mode;
    QString target;
    // Whether copies are made; the slots are the keys to select (none: the
    // slot is missing and its list is left as it is).
    bool duplicate = false;
    std::optional<qint64> copy1;
    std::optional<qint64> copy2;

    // Reads a stored value; missing parts read as empty.
    static KitchenRoute parse(const QString& value);
    // The value to store. `mode` none gives an empty destination; a slot
    // none (no item chosen) adds nothing for it; a key below 1 is -1.
    static QString compose(std::optional<int> mode, const QString& target, bool duplicate,
                           std::optional<qint64> copy1, std::optional<qint64> copy2);
    // An "@" would split the stored value in the wrong place.
    static bool targetAllowed(const QString& target) { return !target.contains(QLatin1Char('@')); }
};

// The routing values of the production centres in the workstation store,
// under the application name the host handed to the catalogue library.
class KitchenRouting
{
public:
    static constexpr char kDefault[] = "1@@";
    static constexpr char kSection[] = "Config";

    KitchenRouting(settings::NodeVars& store, QString application);

    static QString keyOf(qint64 centre);
    QString value(qint64 centre) const;
    KitchenRoute read(qint64 centre) const { return KitchenRoute::parse(value(centre)); }
    bool write(qint64 centre, const QString& value);

private:
    settings::NodeVars& m_store;
    QString m_application;
};

} // namespace menuworks
