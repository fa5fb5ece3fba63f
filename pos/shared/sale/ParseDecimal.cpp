/*
 * Turns typed quantities into numbers and back, and rewrites a money mask so that it shows two
 * decimals; the functions keep no state and fall back to 0 or the unchanged mask instead of
 * reporting an error.
 */
#include "pos/shared/sale/ParseDecimal.h"

#include "framework/core/TypedNumber.h"

#include <cmath>

namespace pos {

double ParseDecimal(const QString& text)
{
    const double value = core::readTypedNumber(text).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

QString moneyMaskWithCents(const QString& mask)
{
    const auto isDigitSign = [](QChar c) { return c == u'#' || c == u'0'; };
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isDigitSign(mask.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        } else if (first >= 0 && mask.at(i) != u',' && mask.at(i) != u'.') {
            // Only the first run of digit signs counts, so a later # or 0 in the trailing text
            // stays literal.
            break;
        }
    }
    if (first < 0)
        return mask;
    // For "$ #,#.#" the run is "#,#.#" and its whole part "#,#"; the comma selects "#,##0", giving
    // "$ #,##0.00".
    const QString number = mask.mid(first, last - first + 1);
    const qsizetype point = number.indexOf(u'.');
    const QString whole = point < 0 ? number : number.left(point);
    if (point >= 0 && number.mid(point + 1) == QLatin1String("00") && whole.endsWith(u'0'))
        return mask;
    const QString digits = whole.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    return mask.left(first) + digits + QStringLiteral(".00") + mask.mid(last + 1);
}

QString QuantityText(double quantity)
{
    // Fifteen significant digits drop the noise of binary fractions (0.1 +
    // 0.2 is written "0.3") and never switch to an exponent for a quantity.
    const QString text = QString::number(std::isfinite(quantity) ? quantity : 0.0, 'g', 15);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace pos
