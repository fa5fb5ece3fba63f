#pragma once

#include <QString>

namespace pos {

// A quantity typed or shown in a list, read with "," and "." both as the
// decimal point, whatever the workstation's locale: every "," becomes "."
// and the number at the start of the text is read (blanks ignored). A text
// that holds no number gives 0.
double ParseDecimal(const QString& text);

// A quantity written back as plain text: no grouping, no trailing zeros,
// "." as the decimal point ("2", "2.5").
QString QuantityText(double quantity);

} // namespace pos
