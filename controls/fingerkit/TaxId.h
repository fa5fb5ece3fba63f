#pragma once

#include <QString>

namespace fingerkit {

// A Mexican tax id (RFC): three letters (companies) or four (persons) among
// A-Z, Ñ and &, a date as YYMMDD and three letters or digits, 12 or 13
// characters in all; the generic ids (XAXX010101000, XEXX010101000) have
// that form too. Case and blanks around are ignored.
bool isValidRfc(const QString& rfc);

// The message for an RFC typed that has not that form.
QString invalidRfcMessage(const QString& rfc);

} // namespace fingerkit
