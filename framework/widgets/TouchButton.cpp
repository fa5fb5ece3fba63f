#include "framework/widgets/TouchButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>

namespace widgets {

TouchButton::TouchButton(QWidget* parent) : QPushButton(parent)
{
    setMinimumSize(kTouchSize, kTouchSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);  // a tap must not take the focus from the field being typed into
    connect(this, &QPushButton::toggled, this, [this](bool on) {
        if (m_value == on)
            return;
        m_value = on;
        restyle();
        emit ValueChanged(on);
    });
    restyle();
}

TouchButton::TouchButton(const QString& caption, QWidget* parent) : TouchButton(parent)
{
    setCaption(caption);
}

void TouchButton::setPictureNormal(const QPixmap& picture)
{
    m_picture = picture;
    setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    if (!picture.isNull())
        setIconSize(picture.size());
}

void TouchButton::setBackColor(const QColor& color)
{
    m_back = color;
    restyle();
}

void TouchButton::setForeColor(const QColor& color)
{
    m_fore = color;
    restyle();
}

void TouchButton::setCheckBoxBehaviour(bool on)
{
    setCheckable(on);
    if (on)
        setChecked(m_value);
}

void TouchButton::setValue(bool checked)
{
    if (isCheckable()) {
        setChecked(checked);  // toggled() keeps m_value
        return;
    }
    if (m_value == checked)
        return;
    m_value = checked;
    restyle();
    emit ValueChanged(checked);
}

void TouchButton::setButtonType(int type)
{
    m_type = type;
    restyle();
}

void TouchButton::setTextSize(int points, bool bold)
{
    m_textSize = points;
    QFont f = font();
    if (points > 0)
        f.setPointSize(points);
    f.setBold(bold);
    setFont(f);
    fitText();
}

void TouchButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fitText();
}

void TouchButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

void TouchButton::fitText()
{
    if (m_fitting || m_textSize <= 0 || width() <= 0)
        return;
    m_fitting = true;
    QString shown = text();
    shown.remove(QLatin1Char('&'));  // mnemonic marks take no room
    const int room = width() - 8 - (icon().isNull() ? 0 : iconSize().width());
    QFont f = font();
    int points = m_textSize;
    for (f.setPointSize(points); points > 7 && QFontMetrics(f).horizontalAdvance(shown) > room; --points)
        f.setPointSize(points - 1);
    if (f.pointSize() != font().pointSize())
        setFont(f);
    m_fitting = false;
}

void TouchButton::restyle()
{
    // One style sheet from the members, so colours, edge and chosen state
    // never contradict each other.
    const QColor back = m_back.isValid() ? m_back : QColor(0xF0, 0xF0, 0xF0);
    const QColor fore = m_fore.isValid() ? m_fore : QColor(Qt::black);
    const QColor face = m_value ? back.darker(130) : back;
    QString edge;
    switch (m_type) {
    case 0: edge = QStringLiteral("border: 1px solid %1;").arg(back.darker(115).name()); break;
    case 1: edge = QStringLiteral("border: 2px outset %1;").arg(back.name()); break;
    case 2: edge = QStringLiteral("border: 2px inset %1;").arg(back.name()); break;
    default: edge = QStringLiteral("border: 1px solid %1; border-radius: 6px;").arg(back.darker(160).name()); break;
    }
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; %3 padding: 2px; }"
                                 "QPushButton:pressed { background-color: %4; }"
                                 "QPushButton:disabled { color: %5; }")
                      .arg(face.name(), fore.name(), edge, back.darker(140).name(), back.darker(170).name()));
}

} // namespace widgets
