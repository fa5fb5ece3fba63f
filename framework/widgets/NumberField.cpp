#include "framework/widgets/NumberField.h"

#include "framework/core/Vb.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

namespace widgets {

NumberField::NumberField(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_edit(new QLineEdit(this)),
      m_validator(new QRegularExpressionValidator(m_edit))
{
    m_edit->setValidator(m_validator);
    m_edit->setObjectName(QStringLiteral("txtNumero"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setEditor(m_edit);
    updateValidator();
    connect(m_edit, &QLineEdit::textChanged, this, [this] { emit ValueChanged(Value()); });
}

double NumberField::Value() const
{
    return vb::Val(m_edit->text());
}

void NumberField::setValue(double value)
{
    if (!std::isfinite(value))
        value = 0;
    if (!m_negative && value < 0)
        value = 0;
    QString text = QString::number(value, 'f', m_decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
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
    if (m_decimals > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals);
    m_validator->setRegularExpression(QRegularExpression(pattern));
}

} // namespace widgets
