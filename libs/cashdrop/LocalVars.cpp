/*
 * Moves three amounts between memory and the workstation settings store as text. SaveValues writes
 * what amountText makes and LoadValues accepts what parseAmountText allows, so the two converters
 * must stay in step. An amount must not be negative to survive the round trip, because the reader
 * takes no sign.
 */
#include "libs/cashdrop/LocalVars.h"

#include "framework/settings/NodeVars.h"

#include <QRegularExpression>

namespace cashdrop {

const char* const LocalVars::Section = "Config";
const char* const LocalVars::KeyEgreso = "lvar_MontoDelEgreso";
const char* const LocalVars::KeyAlarma = "lvar_MontoDeAlarma";
const char* const LocalVars::KeyMinimo = "lvar_MontoMinimo";

namespace {

QString section()
{
    return QString::fromLatin1(LocalVars::Section);
}

} // namespace

QString amountText(Currency amount)
{
    // Stripping zeros relies on toString writing a decimal part: "1500.5000" ends as "1500.5" and
    // "1500.0000" as "1500", while a bare "1500" would shrink to "15".
    QString text = amount.toString();
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

std::optional<Currency> parseAmountText(const QString& text)
{
    // Accepts "1500", "1500." and ".5"; refuses an empty text, a lone ".", "-5" and "1,500".
    static const QRegularExpression shape(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch())
        return std::nullopt;
    return Currency::parse(trimmed);
}

bool LocalVars::LoadValues(const QString& AppName)
{
    if (IsBackUp)
        return true;
    settings::NodeVars store;
    Currency* members[] = {&lvar_MontoDelEgreso, &lvar_MontoDeAlarma, &lvar_MontoMinimo};
    const char* keys[] = {KeyEgreso, KeyAlarma, KeyMinimo};
    // Gathered here first, so the members never hold a mix of new and old amounts when a later key
    // fails to parse.
    Currency read[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<Currency> amount =
            parseAmountText(store.Get(AppName, section(), QString::fromLatin1(keys[i]), QStringLiteral("0")));
        if (!amount) {
            reset(AppName);
            return false;
        }
        read[i] = *amount;
    }
    for (int i = 0; i < 3; ++i)
        *members[i] = read[i];
    return true;
}

bool LocalVars::SaveValues(const QString& AppName)
{
    if (IsBackUp)
        return true;
    settings::NodeVars store;
    bool ok = store.Set(AppName, section(), QString::fromLatin1(KeyEgreso), amountText(lvar_MontoDelEgreso));
    // The call stands before "&& ok" so that this key is written even when the previous one
    // failed.
    ok = store.Set(AppName, section(), QString::fromLatin1(KeyAlarma), amountText(lvar_MontoDeAlarma)) && ok;
    ok = store.Set(AppName, section(), QString::fromLatin1(KeyMinimo), amountText(lvar_MontoMinimo)) && ok;
    return ok;
}

bool LocalVars::sameAmounts(const LocalVars& other) const
{
    return lvar_MontoDelEgreso == other.lvar_MontoDelEgreso && lvar_MontoDeAlarma == other.lvar_MontoDeAlarma
        && lvar_MontoMinimo == other.lvar_MontoMinimo;
}

void LocalVars::reset(const QString& appName)
{
    if (IsBackUp)
        return;
    settings::NodeVars store;
    for (const char* key : {KeyEgreso, KeyAlarma, KeyMinimo})
        store.Set(appName, section(), QString::fromLatin1(key), QStringLiteral("0"));
    lvar_MontoDelEgreso = lvar_MontoDeAlarma = lvar_MontoMinimo = Currency();
}

} // namespace cashdrop
