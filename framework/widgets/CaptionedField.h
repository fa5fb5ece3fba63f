#pragma once

#include <QWidget>

class QLabel;

namespace widgets {

// A data-entry field sized for a finger: its caption above, its editor
// below in a larger font. Enabled and SetFocus reach the field by name;
// the focus goes to the editor.
class CaptionedField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
public:
    QString Caption() const;
    void setCaption(const QString& caption);
    Q_INVOKABLE void SetFocus() { setFocus(Qt::OtherFocusReason); }

protected:
    CaptionedField(const QString& caption, QWidget* parent);
    // Puts the editor under the caption (once, from the constructor).
    void setEditor(QWidget* editor);

private:
    QLabel* m_caption;
};

} // namespace widgets
