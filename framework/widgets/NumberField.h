#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QRegularExpressionValidator;

namespace widgets {

// A captioned number entry sized for a finger. The text accepts digits,
// one "." and, when negatives are allowed, a leading "-"; Value reads it
// (an empty or lone "." text is 0).
class NumberField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(double Value READ Value WRITE setValue NOTIFY ValueChanged)
public:
    explicit NumberField(const QString& caption = {}, QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& caption);

    double Value() const;
    // Shown with at most `decimals` decimals, without trailing zeros.
    void setValue(double value);

    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    void setAllowNegative(bool allow);

    QLineEdit* editor() const { return m_edit; }

signals:
    void ValueChanged(double value);

private:
    void updateValidator();

    QLabel* m_caption;
    QLineEdit* m_edit;
    QRegularExpressionValidator* m_validator;
    int m_decimals = 2;
    bool m_negative = false;
};

} // namespace widgets
