/*
 * Checks the form of an RFC with a pattern and its six digits as a calendar date, and words the
 * message for one that fails.
 */
#include "controls/fingerkit/TaxId.h"

#include <QDate>
#include <QRegularExpression>

namespace fingerkit {

bool isValidRfc(const QString& rfc)
{
    static const QRegularExpression shape(QStringLiteral("^[A-ZÑ&]{3,4}([0-9]{2})([0-9]{2})([0-9]{2})[A-Z0-9]{3}$"));
    const auto match = shape.match(rfc.trimmed().toUpper());
    if (!match.hasMatch())
        return false;
    const int yy = match.captured(1).toInt();
    const int mm = match.captured(2).toInt();
    const int dd = match.captured(3).toInt();
    // The year has no century, so either will do: 000229 passes because 2000 was a leap year,
    // though 1900 was not.
    return QDate(2000 + yy, mm, dd).isValid() || QDate(1900 + yy, mm, dd).isValid();
}

QString invalidRfcMessage(const QString& rfc)
{
    return QStringLiteral("El RFC «%1» no es válido: escriba 12 o 13 caracteres, tres o cuatro letras, la fecha "
                          "como AAMMDD y tres letras o cifras (o el RFC genérico XAXX010101000).")
        .arg(rfc.trimmed());
}

} // namespace fingerkit
