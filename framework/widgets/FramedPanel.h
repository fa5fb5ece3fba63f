#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace widgets {

// A framed area that groups the controls of one part of a screen, with an
// optional caption on its top edge. Put the panel's controls in body().
class FramedPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit FramedPanel(const QString& caption = {}, QWidget* parent = nullptr);

    QString Caption() const;
    // An empty caption hides the caption line.
    void setCaption(const QString& caption);

    // The panel's own area under the caption.
    QWidget* body() const { return m_body; }

private:
    QLabel* m_caption;
    QWidget* m_body;
};

} // namespace widgets
