#pragma once

#include <QString>

namespace widgets {

// How a grid shows a yes-or-no value.
inline QString yesNoText(bool value)
{
    return value ? QStringLiteral("Sí") : QStringLiteral("No");
}

} // namespace widgets
