#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are stored as the settings and tables keep them: one number
// 0x00BBGGRR (red in the low byte).
namespace widgets {

inline QColor colorFromBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline quint32 bgrFromColor(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

} // namespace widgets
