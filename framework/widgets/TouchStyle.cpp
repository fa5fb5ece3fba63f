#include "framework/widgets/TouchStyle.h"

#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTreeView>
#include <QStyleFactory>
#include <QTableView>

#include <algorithm>

namespace widgets {

namespace {
constexpr int kIndicator = 24;
constexpr int kListRows = 4;
constexpr const char* kOwnRows = "touchOwnRows";
constexpr const char* kPageUp = "touchPageUp";
constexpr const char* kPageDown = "touchPageDown";

// Whether the layout, or one nested in it, places the widget.
bool holds(const QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || holds(item->layout(), widget))
            return true;
    }
    return false;
}
}

TouchStyle::TouchStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int TouchStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kIndicator;
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
        return kTouchSize;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize TouchStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                   const QWidget* widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    switch (type) {
    case CT_PushButton:
    case CT_ToolButton:
        size = size.expandedTo(QSize(kTouchSize, kTouchSize));
        break;
    case CT_ComboBox:
    case CT_LineEdit:
    case CT_SpinBox:
    case CT_CheckBox:
    case CT_RadioButton:
    case CT_TabBarTab:
    case CT_ItemViewItem:
        size.setHeight(std::max(size.height(), kTouchSize));
        break;
    case CT_MenuItem:
        // The rows of a drop-down list are drawn as menu items.
        if (qobject_cast<const QComboBox*>(widget))
            size.setHeight(std::max(size.height(), kTouchSize));
        break;
    default:
        break;
    }
    return size;
}

void TouchStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A list a screen's layout sizes shows at least four rows a finger high,
    // its header and frame besides; lists a screen places itself or gives a
    // height of its own keep the room the screen gives them, and a drop-down
    // list its own.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !qobject_cast<QHeaderView*>(widget)) {
        const QWidget* parent = view->parentWidget();
        const bool laidOut = parent && holds(parent->layout(), view);
        if (laidOut && view->maximumHeight() == QWIDGETSIZE_MAX && !view->property(kOwnRows).toBool()
            && view->window()->windowType() != Qt::Popup) {
            int header = 0;
            if (const auto* table = qobject_cast<QTableView*>(view); table && !table->horizontalHeader()->isHidden())
                header = table->horizontalHeader()->sizeHint().height();
            else if (const auto* tree = qobject_cast<QTreeView*>(view); tree && !tree->header()->isHidden())
                header = tree->header()->sizeHint().height();
            const int frame = view->frameWidth();
            view->setMinimumHeight(std::max(view->minimumHeight(), kListRows * (kTouchSize + 1) + header + 2 * frame));
        }
    }
    // Table rows take their height from the row header, not from the style;
    // the grid line takes one pixel of it.
    if (auto* table = qobject_cast<QTableView*>(widget)) {
        table->verticalHeader()->setMinimumSectionSize(kTouchSize + 1);
        table->verticalHeader()->setDefaultSectionSize(kTouchSize + 1);
    }
}

void keepOwnRows(QWidget* list)
{
    if (list)
        list->setProperty(kOwnRows, true);
}

void pageWith(QWidget* list, QWidget* up, QWidget* down)
{
    if (!list)
        return;
    list->setProperty(kPageUp, QVariant::fromValue<QObject*>(up));
    list->setProperty(kPageDown, QVariant::fromValue<QObject*>(down));
}

QWidget* pageArrow(const QWidget* list, bool down)
{
    return list ? qobject_cast<QWidget*>(list->property(down ? kPageDown : kPageUp).value<QObject*>()) : nullptr;
}

void stepRows(QTableView* grid, bool down, const std::function<void()>& move)
{
    if (!grid)
        return;
    const QModelIndex current = grid->currentIndex();
    const QRect shown = grid->viewport()->rect();
    const QRect row = current.isValid() ? grid->visualRect(current) : QRect();
    int slide = 0;
    if (row.height() > shown.height()) {
        // A line of the part seen before stays in view, to read on from.
        const int step = std::max(1, shown.height() - grid->fontMetrics().lineSpacing());
        if (down && row.bottom() > shown.bottom())
            slide = std::min(step, row.bottom() - shown.bottom());
        else if (!down && row.top() < shown.top())
            slide = -std::min(step, shown.top() - row.top());
    }
    QHeaderView* rows = grid->verticalHeader();
    if (slide != 0) {
        // Within a row the grid slides by pixels; its scroll value counts
        // them from the first row's top.
        const int offset = rows->sectionPosition(current.row()) - row.top();
        grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        grid->verticalScrollBar()->setValue(offset + slide);
        return;
    }
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        // Between rows it steps by whole rows again, from the row it shows
        // on top.
        const int top = std::max(0, grid->rowAt(0));
        grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        grid->verticalScrollBar()->setValue(rows->visualIndex(top));
    }
    if (move)
        move();
}

void installTouchStyle()
{
    if (!qobject_cast<TouchStyle*>(QApplication::style()))
        QApplication::setStyle(new TouchStyle);
}

} // namespace widgets
