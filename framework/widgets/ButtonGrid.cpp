#include "framework/widgets/ButtonGrid.h"

#include <QGridLayout>

namespace widgets {

ButtonGrid::ButtonGrid(QWidget* parent) : QWidget(parent), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
}

ButtonGrid::ButtonGrid(int rows, int columns, QWidget* parent) : ButtonGrid(parent)
{
    setShape(rows, columns);
}

TouchButton* ButtonGrid::makeButton()
{
    auto* b = new TouchButton(this);
    // The minimum touch size would stop a 27-key block from shrinking into
    // the rectangle its host gives it; the host sizes the grid instead. A
    // size of 0 would leave the caption's own width as the least, and a long
    // caption would push the last key past the grid's edge.
    b->setMinimumSize(1, 1);
    if (m_back.isValid() || m_fore.isValid()) {
        b->setBackColor(m_back);
        b->setForeColor(m_fore);
    }
    if (m_textSize > 0)
        b->setTextSize(m_textSize);
    connect(b, &QPushButton::clicked, this, [this, b] {
        const int index = m_buttons.indexOf(b);
        if (index >= 0)
            emit ButtonClick(index + 1, b->tagText());
    });
    return b;
}

void ButtonGrid::setShape(int rows, int columns)
{
    rows = qMax(0, rows);
    columns = qMax(0, columns);
    const int wanted = rows * columns;
    while (m_buttons.size() > wanted)
        delete m_buttons.takeLast();
    while (m_buttons.size() < wanted)
        m_buttons.append(makeButton());
    m_rows = rows;
    m_columns = columns;
    relayout();
}

void ButtonGrid::relayout()
{
    for (TouchButton* b : std::as_const(m_buttons))
        m_layout->removeWidget(b);
    for (int k = 0; k < m_buttons.size(); ++k) {
        m_layout->addWidget(m_buttons[k], k / m_columns, k % m_columns);
        m_buttons[k]->setObjectName(QStringLiteral("btn_%1").arg(k + 1));
        m_buttons[k]->show();
    }
}

TouchButton* ButtonGrid::button(int row, int column) const
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return nullptr;
    return m_buttons.value((row - 1) * m_columns + (column - 1));
}

TouchButton* ButtonGrid::buttonAt(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

void ButtonGrid::setCaption(int row, int column, const QString& caption)
{
    if (TouchButton* b = button(row, column))
        b->setCaption(caption);
}

QString ButtonGrid::caption(int row, int column) const
{
    const TouchButton* b = button(row, column);
    return b ? b->Caption() : QString();
}

void ButtonGrid::setTag(int row, int column, const QString& tag)
{
    if (TouchButton* b = button(row, column))
        b->setTag(tag);
}

QString ButtonGrid::tag(int row, int column) const
{
    const TouchButton* b = button(row, column);
    return b ? b->tagText() : QString();
}

void ButtonGrid::setKey(int row, int column, const QString& text)
{
    // A lone "&" would turn into a mnemonic and vanish from the face.
    QString face = text;
    face.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setCaption(row, column, face);
    setTag(row, column, text);
}

void ButtonGrid::setButtonColors(const QColor& back, const QColor& fore)
{
    m_back = back;
    m_fore = fore;
    for (TouchButton* b : std::as_const(m_buttons)) {
        b->setBackColor(back);
        b->setForeColor(fore);
    }
}

void ButtonGrid::setButtonTextSize(int points)
{
    m_textSize = points;
    for (TouchButton* b : std::as_const(m_buttons))
        b->setTextSize(points);
}

} // namespace widgets
