#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVariant>

namespace widgets {

// Smallest side of anything a finger has to hit, in pixels (about 9 mm on a
// 15" 1024x768 screen).
inline constexpr int kTouchSize = 48;

// The touch button of the suite's screens: a push button that carries a tag
// (the value a key or an option stands for), a picture, a back colour and a
// second colour for its text, a style number and an optional check-box
// behaviour. Every member is a property, so a grid can set one member on all
// its buttons by name (setProperty("BackColor", ...)).
class TouchButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QVariant Tag READ Tag WRITE setTag)
    Q_PROPERTY(QPixmap PictureNormal READ PictureNormal WRITE setPictureNormal)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(int ButtonType READ ButtonType WRITE setButtonType)
public:
    explicit TouchButton(QWidget* parent = nullptr);
    explicit TouchButton(const QString& caption, QWidget* parent = nullptr);

    // The text shown. A single "&" marks the mnemonic as on any button; "&&"
    // shows one ampersand.
    QString Caption() const { return text(); }
    void setCaption(const QString& caption)
    {
        setText(caption);
        fitText();
    }

    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }
    QString tagText() const { return m_tag.toString(); }

    QPixmap PictureNormal() const { return m_picture; }
    void setPictureNormal(const QPixmap& picture);

    // An invalid colour leaves the platform's own.
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return m_fore; }
    void setForeColor(const QColor& color);

    // With check-box behaviour a tap toggles Value; without it Value stays
    // as set in code (a grid may still show a button as chosen).
    bool CheckBoxBehaviour() const { return isCheckable(); }
    void setCheckBoxBehaviour(bool on);
    bool Value() const { return m_value; }
    void setValue(bool checked);

    // 0 flat, 1 raised, 2 sunken edge, 3 rounded (the default).
    int ButtonType() const { return m_type; }
    void setButtonType(int type);

    // Bold text at this point size (0 keeps the application's). A caption
    // wider than the button is drawn smaller, down to 7 points, so it is
    // read whole instead of clipped.
    void setTextSize(int points, bool bold = true);

    // The lines the caption is drawn on: one while it fits the button's
    // width, otherwise broken between words (a word wider than the button
    // keeps a line of its own), at the largest size down to 7 points at
    // which the lines fit, so a narrow button shows its whole caption
    // instead of a clipped middle. `drawnFont` gets that size.
    QStringList captionLines(QFont* drawnFont = nullptr) const;

    // Never smaller than a finger, whatever the style sheet says.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void ValueChanged(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void fitText();

    QVariant m_tag;
    QPixmap m_picture;
    QColor m_back;
    QColor m_fore;
    bool m_value = false;
    int m_type = 3;
    int m_textSize = 0;  // the size asked for; 0 for the application's
    bool m_fitting = false;
};

} // namespace widgets
