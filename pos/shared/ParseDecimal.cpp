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
    return vb::Format(quantity, QString());
}

} // namespace pos
