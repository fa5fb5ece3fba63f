#pragma once

#include "framework/widgets/TouchButton.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace widgets {

// A block of touch buttons in rows and columns, each with a caption (shown)
// and a tag (what the button stands for), addressed by 1-based row and
// column. A tap reports the button's 1-based index in row order with its tag.
class ButtonGrid : public QWidget
{
    Q_OBJECT
public:
    // Pixels between two buttons.
    static constexpr int kSpacing = 3;

    explicit ButtonGrid(QWidget* parent = nullptr);
    ButtonGrid(int rows, int columns, QWidget* parent = nullptr);

    // Reshapes the grid; buttons keep their captions and tags in row order
    // as far as the new shape holds them, new buttons start empty.
    void setShape(int rows, int columns);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int count() const { return m_buttons.size(); }

    // Row and column count from 1; outside the grid these do nothing (and
    // the readers answer "" / nullptr).
    void setCaption(int row, int column, const QString& caption);
    QString caption(int row, int column) const;
    void setTag(int row, int column, const QString& tag);
    QString tag(int row, int column) const;
    TouchButton* button(int row, int column) const;
    // 1-based index in row order.
    TouchButton* buttonAt(int index) const;

    // The same caption and tag in one call.
    void setKey(int row, int column, const QString& text);

    // Applied to every button, now and to those a later reshape creates.
    void setButtonColors(const QColor& back, const QColor& fore);
    void setButtonTextSize(int points);

signals:
    void ButtonClick(int index, const QString& tag);

private:
    TouchButton* makeButton();
    void relayout();

    QGridLayout* m_layout;
    QList<TouchButton*> m_buttons;
    int m_rows = 0;
    int m_columns = 0;
    QColor m_back;
    QColor m_fore;
    int m_textSize = 0;
};

} // namespace widgets
