#pragma once

#include <QString>

namespace contactdeck {

// The title of the desk's messages, and the line break of the texts it
// stores and shows.
inline const QString kTitle = QStringLiteral("Fuerza de ventas");
inline const QString kCrLf = QStringLiteral("\r\n");

} // namespace contactdeck
