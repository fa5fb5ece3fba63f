#pragma once

#include <QString>

namespace pos {

// A quantity typed or shown in a list, read as every box of the suite reads
// a number (core::readTypedNumber: "1,5" and "1.5" alike, whatever the
// workstation's locale). A text that does not read as a number gives 0.
double ParseDecimal(const QString& text);

// A quantity written back as plain text: no grouping, no trailing zeros,
// "." as the decimal point ("2", "2.5").
QString QuantityText(double quantity);

// The money mask the programs show amounts with: the installation's mask
// ("$ #,#.#") with two decimals and a digit before the point ("$ #,##0.00"),
// its literal text before and after kept. A mask without digits is kept.
QString moneyMaskWithCents(const QString& mask);

} // namespace pos
