#include "pos/shared/ParseDecimal.h"

#include "framework/core/Vb.h"

#include <cmath>

namespace pos {

double ParseDecimal(const QString& text)
{
    QString dotted = text;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = vb::Val(dotted);
    return std::isfinite(value) ? value : 0.0;
}

QString QuantityText(double quantity)
{
    // Fifteen significant digits drop the noise of binary fractions (0.1 +
    // 0.2 is written "0.3") and never switch to an exponent for a quantity.
    const QString text = QString::number(std::isfinite(quantity) ? quantity : 0.0, 'g', 15);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace pos
