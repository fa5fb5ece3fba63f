/*
 * Limits what can be typed into a number box, and reads and checks the text of such boxes. A
 * NumberField rebuilds its validator when the decimals or the sign rule change, and each change of
 * text is read again and emitted as a value. Boxes are marked with dynamic properties, so
 * unreadableNumberBox() finds them under any widget without knowing which class made them.
 */
#include "framework/widgets/NumberField.h"

#include "framework/core/TypedNumber.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

namespace widgets {

NumberField::NumberField(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_edit(new QLineEdit(this)),
      m_validator(new QRegularExpressionValidator(m_edit))
{
    m_edit->setValidator(m_validator);
    markNumberBox(m_edit, false);
    m_edit->setObjectName(QStringLiteral("txtNumero"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setEditor(m_edit);
    updateValidator();
    connect(m_edit, &QLineEdit::textChanged, this, [this] { emit ValueChanged(Value()); });
}

double NumberField::Value() const
{
    return typedValue(m_edit->text());
}

QString NumberField::Problem() const
{
    return typedNumberProblem(m_edit->text(), m_amount);
}

void NumberField::setAmount(bool amount)
{
    m_amount = amount;
    markNumberBox(m_edit, amount);
}

void NumberField::setValue(double value)
{
    // NaN and the infinities have no digits to show, so they become 0.
    if (!std::isfinite(value))
        value = 0;
    if (!m_negative && value < 0)
        value = 0;
    // With 2 decimals 18.5 gives "18.50" and then "18.5"; 18 gives "18.00", "18." and then "18".
    // The test for the point keeps "100", written with 0 decimals, from losing its zeros.
    QString text = QString::number(value, 'f', m_decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative can round to this: -0.001 with 2 decimals is "-0.00", trimmed to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // QLineEdit signals only a text that differs, so setting the value already shown emits no
    // ValueChanged.
    m_edit->setText(text);
}

void NumberField::setDecimals(int decimals)
{
    m_decimals = qBound(0, decimals, 8);
    updateValidator();
}

void NumberField::setAllowNegative(bool allow)
{
    m_negative = allow;
    updateValidator();
}

void NumberField::updateValidator()
{
    QString pattern = m_negative ? QStringLiteral("-?\\d*") : QStringLiteral("\\d*");
    // With 2 decimals this accepts "18,", "18,5" and ",50" but not "18,505". Unfinished texts must
    // pass, or nobody could type through them.
    if (m_decimals > 0)
        pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(m_decimals);
    m_validator->setRegularExpression(QRegularExpression(pattern));
}

namespace {

const char* const kNumberBox = "typedNumberBox";
const char* const kAmountBox = "typedAmountBox";

} // namespace

void markNumberBox(QLineEdit* box, bool amount)
{
    box->setProperty(kNumberBox, true);
    box->setProperty(kAmountBox, amount);
}

QLineEdit* unreadableNumberBox(const QWidget* root, QString* why)
{
    if (!root)
        return nullptr;
    for (QLineEdit* box : root->findChildren<QLineEdit*>()) {
        if (!box->property(kNumberBox).toBool() || !box->isEnabled() || box->isReadOnly())
            continue;
        const QString problem = typedNumberProblem(box->text(), box->property(kAmountBox).toBool());
        if (problem.isEmpty())
            continue;
        if (why)
            *why = problem;
        return box;
    }
    return nullptr;
}

QString typedNumberProblem(const QString& text, bool amount)
{
    if (core::readTypedNumber(text).empty)
        return {};
    QString error;
    if (amount ? !core::typedAmount(text, &error) : !core::typedDouble(text, &error))
        return error;
    return {};
}

double typedValue(const QString& text)
{
    const core::TypedNumber number = core::readTypedNumber(text);
    return number.ok() ? number.toDouble() : 0.0;
}

} // namespace widgets
