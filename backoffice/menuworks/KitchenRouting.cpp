/*
 * Turns a kitchen order route into its stored text and back, and keeps one such text per
 * production centre in the settings store. KitchenRouting supplies the key, the section and the
 * default, and KitchenRoute alone knows the format, so read is value followed by parse, while
 * write stores what compose has built.
 */
#include "backoffice/menuworks/KitchenRouting.h"

#include "framework/settings/NodeVars.h"
#include "framework/core/Vb.h"

#include <QStringList>

namespace menuworks {

KitchenRoute KitchenRoute::parse(const QString& value)
{
    // A target holding "@" would push the rest into the copies part, so targetAllowed has to be
    // asked before composing.
    const QStringList parts = value.split(QLatin1Char('@'));
    KitchenRoute route;
    const int mode = int(vb::Val(parts.value(0)));
    if (mode == NotSent || mode == ToPrinter || mode == ToFolder)
        route.mode = mode;
    route.target = parts.value(1);
    const QString copies = parts.value(2).trimmed();
    // No copies leaves duplicate false with both slots at -1, unlike a missing second slot, which
    // stays without a value: "1@Bar@12" gives copy1 12 and no copy2.
    if (copies.isEmpty()) {
        route.copy1 = -1;
        route.copy2 = -1;
        return route;
    }
    route.duplicate = true;
    const QStringList entries = copies.split(QLatin1Char(';'));
    route.copy1 = qint64(vb::Val(entries.value(0)));
    if (entries.size() > 1)
        route.copy2 = qint64(vb::Val(entries.value(1)));
    return route;
}

QString KitchenRoute::compose(std::optional<int> mode, const QString& target, bool duplicate,
                              std::optional<qint64> copy1, std::optional<qint64> copy2)
{
    // Printer "Bar" with copies 12 and 0 gives "1@Bar@12;-1".
    QString value;
    if (mode == NotSent)
        value = QStringLiteral("0@@");
    else if (mode == ToPrinter)
        value = QStringLiteral("1@") + target + QLatin1Char('@');
    else if (mode == ToFolder)
        value = QStringLiteral("2@") + target.trimmed() + QLatin1Char('@');
    if (!duplicate)
        return value;
    const auto slot = [](qint64 key) { return key >= 1 ? QString::number(key) : QStringLiteral("-1"); };
    if (copy1)
        value += slot(*copy1);
    // The ";" is written even when the first slot added nothing, so this key is still read back as
    // the second.
    if (copy2)
        value += QLatin1Char(';') + slot(*copy2);
    return value;
}

KitchenRouting::KitchenRouting(settings::NodeVars& store, QString application)
    : m_store(store), m_application(std::move(application))
{
}

QString KitchenRouting::keyOf(qint64 centre)
{
    return QStringLiteral("EnviarComandaA$") + QString::number(centre);
}

QString KitchenRouting::value(qint64 centre) const
{
    // A blank value is read as none, as the till reads it.
    const QString stored = m_store.Get(m_application, QLatin1String(kSection), keyOf(centre), QString());
    return stored.trimmed().isEmpty() ? QLatin1String(kDefault) : stored;
}

bool KitchenRouting::write(qint64 centre, const QString& value)
{
    return m_store.Set(m_application, QLatin1String(kSection), keyOf(centre), value);
}

} // namespace menuworks
