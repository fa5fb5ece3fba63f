#pragma once

#include "framework/widgets/CaptionedField.h"

class QLineEdit;
class QRegularExpressionValidator;

namespace widgets {

// A captioned number entry sized for a finger. The text accepts digits,
// one decimal mark ("," or ".") and, when negatives are allowed, a leading
// "-"; Value reads it as a person typed it ("18,5" and "18.5" are 18.5; an
// empty or unreadable text is 0) and Problem says why a text cannot be
// stored (an amount beyond what money holds, a lone "-").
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
    // An amount of money: beyond the money range it cannot be stored.
    void setAmount(bool amount);
    // Why the text cannot be stored; empty when it can (an empty box can).
    QString Problem() const;

    QLineEdit* editor() const { return m_edit; }

signals:
    void ValueChanged(double value);

private:
    void updateValidator();

    QLineEdit* m_edit;
    QRegularExpressionValidator* m_validator;
    int m_decimals = 2;
    bool m_negative = false;
    bool m_amount = false;
};

// The number boxes of the suite (number fields, price grids) mark their
// editors so that a form checks them all before it stores anything: the
// first enabled, editable box under `root` whose text cannot be stored, with
// the reason in `why`; nullptr when every one can.
void markNumberBox(QLineEdit* box, bool amount);
QLineEdit* unreadableNumberBox(const QWidget* root, QString* why = nullptr);
// Why a typed text cannot be stored as a number (as an amount of money when
// `amount`); empty when it can, an empty text included.
QString typedNumberProblem(const QString& text, bool amount);
// The number typed, 0 when the text is empty or cannot be read.
double typedValue(const QString& text);

} // namespace widgets
