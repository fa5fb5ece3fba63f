#include "framework/widgets/CellText.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>

#include <cmath>

namespace widgets {

int cellTextPadding(const QAbstractItemView* view)
{
    // The style's item text is drawn inside the cell less this on each side.
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

int cellTextMargin(const QAbstractItemView* view)
{
    // A table's cell is its column less the grid line it draws.
    const auto* table = qobject_cast<const QTableView*>(view);
    return cellTextPadding(view) + (table && table->showGrid() ? 1 : 0);
}

int textWidth(const QFontMetrics& fm, const QString& text)
{
    return int(std::ceil(QFontMetricsF(fm).horizontalAdvance(text)));
}

int cellWidthFor(const QAbstractItemView* view, const QFontMetrics& fm, const QString& text)
{
    return textWidth(fm, text) + cellTextMargin(view);
}

} // namespace widgets
