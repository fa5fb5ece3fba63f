/*
 * Fits the paper into an area and converts between a table's stored whole percentages and its
 * button's place on that paper.
 */
#include "floor/floorlogic/FloorGeometry.h"

#include "framework/core/Vb.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace floorlogic {

PaperRect fitPaper(float areaWidth, float areaHeight, float margin)
{
    const float w = std::max(0.0f, areaWidth - 2 * margin);
    const float h = std::max(0.0f, areaHeight - 2 * margin);
    PaperRect paper;
    // The shorter side decides. An area of 1000 × 500 with margin 50 leaves 900 × 400; 1.5 × 400 =
    // 600 fits in 900, so the paper is 600 × 400 at left 200, top 50.
    if (1.5f * h <= w) {
        paper.width = 1.5f * h;
        paper.height = h;
    } else {
        paper.width = w;
        paper.height = w / 1.5f;
    }
    paper.left = (w - paper.width) / 2 + margin;
    paper.top = (h - paper.height) / 2 + margin;
    return paper;
}

ButtonRect tableButtonRect(int x, int y, int w, int h, double paperWidth, double paperHeight)
{
    ButtonRect r;
    r.left = x / 100.0 * paperWidth;
    r.top = y / 100.0 * paperHeight;
    r.width = std::max(0, w) * 0.08 * paperWidth;
    r.height = std::max(0, h) * 0.08 * paperHeight;
    return r;
}

int percentOfPaper(double offset, double extent)
{
    // Written as a negation so that an extent that is not a number also gives 0.
    if (!(extent > 0) || !std::isfinite(offset))
        return 0;
    const qint64 percent = vb::CLng(offset / extent * 100.0);
    // Limited while still 64 bits wide, since narrowing first could turn a huge percentage into an
    // unrelated int.
    return static_cast<int>(std::clamp<qint64>(percent, INT_MIN, INT_MAX));
}

quint32 DistintivoRGB(int index)
{
    switch (index) {
    case 1: return 0x0080FFFFu;  // light yellow 255, 255, 128
    case 2: return 0x0080FF80u;  // light green 128, 255, 128
    case 3: return 0x000080FFu;  // orange 255, 128, 0
    case 4: return 0x00FF8080u;  // light blue 128, 128, 255
    default: return 0x00FFFFFFu; // white
    }
}

} // namespace floorlogic
