/*
 * Builds a raised frame that stacks a bold caption line over an empty body widget, which callers
 * fill with their own controls.
 */
#include "framework/widgets/FramedPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace widgets {

FramedPanel::FramedPanel(const QString& caption, QWidget* parent)
    : QFrame(parent), m_caption(new QLabel(this)), m_body(new QWidget(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    // A panel laid over a screen hides what lies under it.
    setAutoFillBackground(true);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    // A caption holding angle brackets is shown as written, not read as markup.
    m_caption->setTextFormat(Qt::PlainText);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_caption);
    // The stretch of 1 gives the body the spare height; the caption keeps its own.
    layout->addWidget(m_body, 1);
    setCaption(caption);
}

QString FramedPanel::Caption() const
{
    return m_caption->text();
}

void FramedPanel::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

} // namespace widgets
