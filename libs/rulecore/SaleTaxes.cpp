/*
 * Reads percentage rates out of tax texts and turns a line's amounts into its four taxes, all
 * worked from the one rounded base that taxBase gives.
 */
#include "libs/rulecore/SaleTaxes.h"

#include <QRegularExpression>

namespace rulecore {

std::optional<double> taxRate(const QString& text, bool borderZone)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    QString part = parts.value(borderZone && parts.size() > 1 ? 1 : 0);
    part.remove(QLatin1Char('%'));
    part.remove(QLatin1Char(' '));
    // Anchored at the start only: "16abc" reads as 16, while "abc" has no match and is no rate.
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(part);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0).toDouble();
}

Currency taxBase(const LineAmounts& line, int decimals)
{
    return (line.precio * line.cantidad - line.descuento1 - line.descuento2).round(decimals);
}

std::array<Currency, 4> lineTaxes(const LineAmounts& line, const std::array<double, 4>& rates, int decimals)
{
    const Currency base = taxBase(line, decimals);
    std::array<Currency, 4> taxes;
    taxes[0] = base * (rates[0] / 100.0);
    taxes[1] = base * (rates[1] / 100.0);
    // Example: base 100.00 with rates 16, 0, 8, 0 gives tax 1 = 16.00 and tax 3 = 116 × 8% = 9.28.
    const Currency withFirstTwo = base + taxes[0] + taxes[1];
    taxes[2] = withFirstTwo * (rates[2] / 100.0);
    taxes[3] = withFirstTwo * (rates[3] / 100.0);
    for (Currency& tax : taxes)
        tax = tax.round(decimals);
    return taxes;
}

} // namespace rulecore
