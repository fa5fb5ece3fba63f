/*
 * Turns rectangles in twips into pixel rectangles by converting the edges, not the sizes, and sets
 * controls to them.
 */
#include "framework/widgets/TwipsPlace.h"

#include "framework/core/Vb.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// Halves round away from zero to a whole twip before the conversion to pixels.
int edge(double twips)
{
    return vb::TwipsToPixels(static_cast<int>(std::lround(twips)));
}

} // namespace

QRect twipsRect(double left, double top, double width, double height)
{
    const int x = edge(left);
    const int y = edge(top);
    const int right = std::max(x, edge(left + std::max(0.0, width)));
    const int bottom = std::max(y, edge(top + std::max(0.0, height)));
    return QRect(x, y, right - x, bottom - y);
}

void placeTwips(QWidget* control, double left, double top, double width, double height)
{
    if (control)
        control->setGeometry(twipsRect(left, top, width, height));
}

} // namespace widgets
