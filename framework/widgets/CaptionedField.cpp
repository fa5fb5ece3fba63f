/*
 * Stacks a caption over an editor that the derived class supplies through setEditor, which sizes
 * it for touch and hands it the focus.
 */
#include "framework/widgets/CaptionedField.h"

#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace widgets {

CaptionedField::CaptionedField(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(caption, this))
{
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
}

QString CaptionedField::Caption() const
{
    return m_caption->text();
}

void CaptionedField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void CaptionedField::setEditor(QWidget* editor)
{
    editor->setMinimumHeight(kTouchSize);
    QFont f = editor->font();
    f.setPointSize(13);
    editor->setFont(f);
    // Appended after the caption the constructor placed, so it lands below it.
    layout()->addWidget(editor);
    // Focus given to the field, as by SetFocus, goes to the editor.
    setFocusProxy(editor);
}

} // namespace widgets
