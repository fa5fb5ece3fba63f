#pragma once

#include "framework/core/Currency.h"

#include <QObject>
#include <QString>

#include <optional>

namespace cashdrop {

// The three amounts of the partial cash collection, kept per workstation in
// section "Config" of the workstation settings store under the application
// name handed in: the cash-out amount (edited and stored, not used by the
// evaluation), the alarm amount at which the screen locks and the minimum
// that stays in the drawer.
//
// Rules:
// - Amounts are stored as plain decimal text with a point, whatever the
//   workstation's regional settings ("1500", "1500.5"), and read back as the
//   same amount. A missing key reads "0".
// - The keys are read and written in the order lvar_MontoDelEgreso,
//   lvar_MontoDeAlarma, lvar_MontoMinimo.
// - A stored text that is no amount makes LoadValues answer false and
//   resets all three keys to "0" (and the members to 0).
// - A backup copy (IsBackUp) is a frozen snapshot: loading, saving and
//   resetting do nothing through it and answer true.
class LocalVars : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static const char* const Section;
    static const char* const KeyEgreso;
    static const char* const KeyAlarma;
    static const char* const KeyMinimo;

    Currency lvar_MontoDelEgreso;
    Currency lvar_MontoDeAlarma;
    Currency lvar_MontoMinimo;
    bool IsBackUp = false;

    Q_INVOKABLE bool LoadValues(const QString& AppName);
    Q_INVOKABLE bool SaveValues(const QString& AppName);

    // The same three amounts.
    bool sameAmounts(const LocalVars& other) const;

private:
    void reset(const QString& appName);
};

// An amount as it is stored and shown: plain decimal, point, no trailing
// zeros ("0", "1500", "0.25").
QString amountText(Currency amount);

// An amount typed in a box: digits with at most one point, at least one
// digit, no sign; blanks around it ignored. Nothing for anything else.
std::optional<Currency> parseAmountText(const QString& text);

} // namespace cashdrop
