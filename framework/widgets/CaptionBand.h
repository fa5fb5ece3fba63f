#pragma once

#include <QLabel>

namespace widgets {

// The coloured band across the top of a touch screen or panel that names
// it: large bold text on a strong background.
class CaptionBand : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
public:
    explicit CaptionBand(const QString& caption = {}, QWidget* parent = nullptr);

    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return m_fore; }
    void setForeColor(const QColor& color);

private:
    void restyle();

    QColor m_back{0x1F, 0x4E, 0x79};
    QColor m_fore{Qt::white};
};

} // namespace widgets
