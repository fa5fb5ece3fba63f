#pragma once

#include <QObject>
#include <QString>

namespace vqlbn {

// The shared business functions the programs and libraries hold as
// `gFunciones`, `lbFunctions` or `mFunctions`: percentage conversions,
// identifiers and reference texts.
//
// Percentage methods (the setting "QJCA021", 1 by default; a library holds 0
// until the setting reaches it, so 0 and 1 must agree):
//   0, 1 and any unknown method: a plain percentage of the amount,
//        amount × pct / 100 (10 % of 100 is 10).
//   2:   the percentage is contained in the amount, as a tax is in a price
//        that includes it: amount × pct / (100 + pct) (10 % in 110 is 10).
// For every method AmountConversionB undoes AmountConversionA:
//   100 − B(m, a, A(m, a, p)) == p.
// A conversion that has no answer (an amount of 0, a division by zero, a
// number that is not finite) gives 0.
class vqLBN : public QObject
{
    Q_OBJECT
public:
    enum PercentageMethod { PlainPercentage = 1, ContainedPercentage = 2 };

    using QObject::QObject;

    // The discount amount that `percentage` represents of `amount`.
    Q_INVOKABLE double AmountConversionA(int method, double amount, double percentage) const;
    // For a discount amount of `amount`, the complement to 100 of its
    // percentage: 100 − result is the discount's percentage.
    Q_INVOKABLE double AmountConversionB(int method, double amount, double discountAmount) const;

    // A new identifier: 32 upper-case hexadecimal digits.
    Q_INVOKABLE QString NewGUID() const;
    // A new reference for a payment, cash-out or credit note, e.g.
    // "250314-153012-7KQ2MX": the local date and time to the second (so
    // staff can read when it was made), then six characters of an alphabet
    // without look-alikes (no I, L, O, U). 20 characters. A program never
    // gives one reference twice within a second (the suffixes of a second
    // count up from a random start); two workstations meet only when their
    // random starts of one second fall a few numbers apart, a chance of a
    // few in a billion.
    Q_INVOKABLE QString NewReference() const;
};

} // namespace vqlbn
