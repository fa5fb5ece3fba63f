#include "framework/widgets/TouchButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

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

namespace {

// The caption as it reads: "&" marks of mnemonics removed, "&&" one "&".
QString readableCaption(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        shown += text.at(i);
    }
    return shown;
}

// Words put on lines no wider than `room`, greedily.
QStringList wrapWords(const QStringList& words, const QFontMetrics& metrics, int room)
{
    QStringList lines;
    for (const QString& word : words) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines;
}

} // namespace

QStringList TouchButton::captionLines(QFont* drawnFont) const
{
    QFont f = font();
    if (drawnFont)
        *drawnFont = f;
    const QString shown = readableCaption(text());
    const int room = width() - 8 - (icon().isNull() ? 0 : iconSize().width());
    // A carriage return or a line feed starts a new line, as the caption's
    // author meant.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList paragraphs = shown.split(breaks);
    // One line with room for it is drawn as any push button draws it.
    if (room <= 0 || (paragraphs.size() == 1 && QFontMetrics(f).horizontalAdvance(shown) <= room))
        return {shown};
    // Beside a picture the caption stays on one line, made smaller to fit.
    if (!icon().isNull()) {
        for (int points = f.pointSize() - 1; points >= 7 && QFontMetrics(f).horizontalAdvance(shown) > room; --points)
            f.setPointSize(points);
        if (drawnFont)
            *drawnFont = f;
        return {shown};
    }
    const int height = this->height() - 4;
    QStringList lines;
    for (int points = f.pointSize(); points >= 7; --points) {
        f.setPointSize(points);
        const QFontMetrics metrics(f);
        lines.clear();
        for (const QString& paragraph : paragraphs)
            lines << wrapWords(paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts), metrics, room);
        const bool fits = std::all_of(lines.cbegin(), lines.cend(),
                                      [&](const QString& line) { return metrics.horizontalAdvance(line) <= room; })
                          && metrics.lineSpacing() * lines.size() <= height;
        if (fits)
            break;
    }
    if (lines.isEmpty())
        return {shown};
    if (drawnFont)
        *drawnFont = f;
    return lines;
}

void TouchButton::paintEvent(QPaintEvent* event)
{
    QFont drawn;
    const QStringList lines = captionLines(&drawn);
    // One line at the button's own size is drawn as any push button draws
    // it; a caption made smaller to fit, or on several lines, is drawn here.
    if (lines.size() <= 1 && drawn.pointSize() == font().pointSize()) {
        QPushButton::paintEvent(event);
        return;
    }
    if (lines.size() <= 1) {
        // One line made smaller, beside its picture or alone: the button as
        // the style draws it, at the smaller size.
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.setFont(drawn);
        option.fontMetrics = QFontMetrics(drawn);
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QColor back = m_back.isValid() ? m_back : QColor(0xF0, 0xF0, 0xF0);
    painter.setPen(isEnabled() ? (m_fore.isValid() ? m_fore : QColor(Qt::black)) : back.darker(170));
    painter.setFont(drawn);
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter, lines.join(QLatin1Char('\n')));
}

QSize TouchButton::sizeHint() const
{
    return QPushButton::sizeHint().expandedTo(QSize(kTouchSize, kTouchSize));
}

QSize TouchButton::minimumSizeHint() const
{
    return QPushButton::minimumSizeHint().expandedTo(QSize(kTouchSize, kTouchSize));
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
