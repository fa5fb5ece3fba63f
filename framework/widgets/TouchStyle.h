#pragma once

#include <QProxyStyle>

#include <functional>

class QTableView;

namespace widgets {

// The look of the suite's programs on a touch screen, one style for every
// machine: buttons, boxes, tabs and list rows at least kTouchSize high,
// check boxes and radio buttons with indicators a finger can see, scroll
// bars a finger can drag. Controls laid out by the screens' own layouts
// take these sizes from their hints; screens that place controls
// themselves give them at least these sizes.
class TouchStyle : public QProxyStyle
{
    Q_OBJECT
public:
    TouchStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// Leaves a list out of the touch style's least of four rows: the screen
// that holds it shares out its room itself (and says where it cannot give
// four rows).
void keepOwnRows(QWidget* list);

// Names the arrow buttons that bring a list's rows into view where its
// room shows only a few: a finger reaches every row through them, so the
// screen check counts the list as paged, not short.
void pageWith(QWidget* list, QWidget* up, QWidget* down);
// The arrows pageWith gave the list, or none.
QWidget* pageArrow(const QWidget* list, bool down);

// One touch of a paged grid's arrow: `move` moves its current row up or
// down (as the grid's own keys do), except while the current row is taller
// than the grid and has lines out of view that way: the grid then slides
// through the row, its height less a line at a time, so every line of the
// row is read before the next row comes.
void stepRows(QTableView* grid, bool down, const std::function<void()>& move);

// Makes TouchStyle the style of the running application (once).
void installTouchStyle();

} // namespace widgets
