/*
 * Wraps a QDateEdit with a drop-down calendar as a captioned field and passes its date changes on
 * as ValueChanged.
 */
#include "framework/widgets/DateField.h"

#include <QDateEdit>

namespace widgets {

DateField::DateField(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_edit(new QDateEdit(QDate::currentDate(), this))
{
    m_edit->setObjectName(QStringLiteral("txtFecha"));
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setEditor(m_edit);
    // Connected after the edit has taken today's date, so the starting value is not announced;
    // setting the same date again is silent too.
    connect(m_edit, &QDateEdit::dateChanged, this, &DateField::ValueChanged);
}

QDate DateField::Value() const
{
    return m_edit->date();
}

void DateField::setDisplayFormat(const QString& format)
{
    m_edit->setDisplayFormat(format);
}

void DateField::setValue(const QDate& date)
{
    if (date.isValid())
        m_edit->setDate(date);
}

} // namespace widgets
