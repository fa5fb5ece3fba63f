#pragma once

#include "framework/core/Currency.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace core {

// A number a person typed in a box: an amount, a quantity, a factor or a
// percentage. Every box of the suite reads through readTypedNumber, so
// "1,5" and "1.5" mean one and a half everywhere.
//
// What is read:
//  - spaces around; at most one sign, and a "$" before the digits or a "%"
//    after them;
//  - one decimal mark, "," or "." ("1,5", "1.5", ",5", "5.");
//  - the form the programs show amounts in: "," between groups of three
//    before a "." decimal mark, or in a whole number with two or more
//    groups ("1,234.50", "12,345,678").
// Anything else is refused with a message naming the text, never read in
// part: a letter, a second decimal mark, "1.234,5" (a thousands point
// cannot be told from a decimal one), a lone "$" or "-".
struct TypedNumber
{
    // Nothing but spaces was typed: not a number and not an error; the box
    // decides what an empty entry means.
    bool empty = false;
    // The number in plain form ("-1234.5"), empty when it was not read.
    QString plain;
    // Why it was refused, in Spanish; empty when it was read.
    QString error;

    bool ok() const { return !plain.isEmpty(); }
    double toDouble() const;
    // The amount, rounded half to even to four decimals; nullopt when it
    // was not read or lies beyond the range money can hold.
    std::optional<Currency> toCurrency() const;
};

TypedNumber readTypedNumber(QStringView text);

// The number, or nullopt with `error` (when given) set to the message to
// show; an empty box is refused too, with its own message.
std::optional<double> typedDouble(QStringView text, QString* error = nullptr);
// Same for money, refusing amounts beyond the range money can hold.
std::optional<Currency> typedAmount(QStringView text, QString* error = nullptr);

} // namespace core
