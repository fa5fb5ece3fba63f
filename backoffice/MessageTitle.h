#pragma once

#include <QString>

namespace backoffice {

// The title of every message and question the back office shows, its
// editors, grids and host alike.
inline const QString kMessageTitle = QStringLiteral("Tolvena Velmor");

} // namespace backoffice
