/*
 * Holds one product's unit names and factors and turns quantities into base units. A load fills
 * the fields from the product row; conversions then use only those fields, and the static
 * functions format numbers as text.
 */
#include "pos/shared/sale/UnitCalculator.h"

#include "framework/entities/Entities.h"

#include <QLocale>

#include <cmath>

namespace pos {

// The reset comes first, so a failed load leaves an empty calculator instead of the previous
// product.
bool UnitCalculator::load(db::Connection* connection, qint64 product)
{
    *this = UnitCalculator();
    entities::Producto row;
    if (!connection || product <= 0 || !row.LoadFromADOConnection(product, {}, connection, 1))
        return false;
    m_code = row.text(QStringLiteral("Codigo"));
    m_description = row.text(QStringLiteral("Descripcion"));
    m_units << row.text(QStringLiteral("Unidad"));
    const char* letters[] = {"B", "C", "D", "E"};
    for (int i = 0; i < 4; ++i) {
        m_units << row.text(QStringLiteral("Unidad") + QLatin1String(letters[i]));
        // Letter B is unit 2 and goes to index 1, where factor(2) reads it.
        m_factors[i + 1] = row.real(QStringLiteral("Factor") + QLatin1String(letters[i]));
    }
    m_loaded = true;
    return true;
}

double UnitCalculator::factor(int unit) const
{
    if (unit == 1)
        return 1;
    if (unit >= 2 && unit <= 5)
        return m_factors[unit - 1];
    return 0;
}

std::optional<double> UnitCalculator::convert(double quantity, int unit) const
{
    const double value = quantity * factor(unit);
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = value * 1e6;
    if (!std::isfinite(scaled))
        return std::nullopt;
    // The default rounding mode sends a half to the even neighbour.
    return std::nearbyint(scaled) / 1e6;
}

QString UnitCalculator::factorText(double factor)
{
    return QStringLiteral(" X ") + QString::number(factor, 'g', 15);
}

QString UnitCalculator::quantityText(double value)
{
    QString text = QLocale::c().toString(std::fabs(value), 'f', 4);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    // The sign was dropped by fabs so that the leading zero could be cut: -0.25 becomes "-.2500",
    // while -0.00001 rounds to ".0000" and stays unsigned.
    if (value < 0 && text != QLatin1String(".0000"))
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace pos
