#pragma once

#include "framework/widgets/CaptionedField.h"

class QLineEdit;
class QRegularExpressionValidator;

namespace widgets {

// A captioned number entry sized for a finger. The text accepts digits,
// one "." and, when negatives are allowed, a leading "-"; Value reads it
// (an empty or lone "." text is 0).
class NumberField : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue NOTIFY ValueChanged)
public:
    explicit NumberField(const QString& caption = {}, QWidget* parent = nullptr);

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

    QLineEdit* m_edit;
    QRegularExpressionValidator* m_validator;
    int m_decimals = 2;
    bool m_negative = false;
};

} // namespace widgets
