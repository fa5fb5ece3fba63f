/*
 * Sets the band's font and size once, then rebuilds its whole style sheet whenever either colour
 * changes.
 */
#include "framework/widgets/CaptionBand.h"

#include "framework/widgets/TouchButton.h"

namespace widgets {

CaptionBand::CaptionBand(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    QFont f = font();
    f.setPointSize(14);
    f.setBold(true);
    setFont(f);
    // A caption containing markup is shown literally.
    setTextFormat(Qt::PlainText);
    // Multiplies first, since 3 / 4 alone is 0 in integers.
    setMinimumHeight(kTouchSize * 3 / 4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    restyle();
}

void CaptionBand::setBackColor(const QColor& color)
{
    m_back = color;
    restyle();
}

void CaptionBand::setForeColor(const QColor& color)
{
    m_fore = color;
    restyle();
}

void CaptionBand::restyle()
{
    // name() gives #rrggbb, so transparency is dropped.
    setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; padding: 4px 10px; }")
                      .arg(m_back.name(), m_fore.name()));
}

} // namespace widgets
