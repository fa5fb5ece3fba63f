#pragma once

#include <QtGlobal>

namespace floorlogic {

// The geometry and colours that the viewer and the designer share.
//
// Every zone is drawn on a rectangular floor area, the paper, kept 1.5 times
// as wide as high and centred in the area its control sets aside for it,
// with a margin on every side (90 twips: 6 pixels at 96 dpi). A table's
// button sits at X % of the paper's width and Y % of its height, and is
// W × 8 % of the paper wide and H × 8 % high, so a 1 × 1 table is 1.5 times
// as wide as high, like the paper.

// The margin left around the paper, in twips.
inline constexpr int kPaperMarginTwips = 90;

struct PaperRect
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

struct ButtonRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The paper for an area of the given size (any one unit): the area less the
// margin on each side, cut to width = 1.5 × height and centred. An area too
// small to hold the margins gives a paper of no size at the margin, never a
// negative one. Single precision, as the positions it feeds.
PaperRect fitPaper(float areaWidth, float areaHeight, float margin);

// A table's button on a paper of the given size, in the paper's unit and
// relative to its top-left corner. Positions are not limited (a table may
// lie partly or wholly outside the paper); a size of 0 or less gives an
// empty button.
ButtonRect tableButtonRect(int x, int y, int w, int h, double paperWidth, double paperHeight);

// A button's edge stored back as a position: the nearest whole percent of
// the paper's extent (offset 0.29 × extent is 29, 0.374 × extent is 37, an
// edge left of the paper is negative). Halves go to the even neighbour. An
// extent of 0 or less gives 0.
int percentOfPaper(double offset, double extent);

// The distinguishing colours of table buttons, as 0x00BBGGRR (red in the
// low byte): 1 light yellow, 2 light green, 3 orange, 4 light blue; any
// other index, 0 included, white.
quint32 DistintivoRGB(int index);

} // namespace floorlogic
