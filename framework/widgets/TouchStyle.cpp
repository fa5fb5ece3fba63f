#include "framework/widgets/TouchStyle.h"

#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyleFactory>
#include <QTableView>

#include <algorithm>

namespace widgets {

namespace {
constexpr int kIndicator = 24;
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
    // Table rows take their height from the row header, not from the style;
    // the grid line takes one pixel of it.
    if (auto* table = qobject_cast<QTableView*>(widget)) {
        table->verticalHeader()->setMinimumSectionSize(kTouchSize + 1);
        table->verticalHeader()->setDefaultSectionSize(kTouchSize + 1);
    }
}

void installTouchStyle()
{
    if (!qobject_cast<TouchStyle*>(QApplication::style()))
        QApplication::setStyle(new TouchStyle);
}

} // namespace widgets
