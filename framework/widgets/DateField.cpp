#include "framework/widgets/DateField.h"

#include "framework/widgets/TouchButton.h"

#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace widgets {

DateField::DateField(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(caption, this)), m_edit(new QDateEdit(QDate::currentDate(), this))
{
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_edit->setObjectName(QStringLiteral("txtFecha"));
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_edit->setMinimumHeight(kTouchSize);
    QFont f = m_edit->font();
    f.setPointSize(13);
    m_edit->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_edit);
    connect(m_edit, &QDateEdit::dateChanged, this, &DateField::ValueChanged);
}

QString DateField::Caption() const
{
    return m_caption->text();
}

void DateField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

QDate DateField::Value() const
{
    return m_edit->date();
}

void DateField::setValue(const QDate& date)
{
    if (date.isValid())
        m_edit->setDate(date);
}

} // namespace widgets
