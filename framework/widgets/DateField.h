#pragma once

#include <QDate>
#include "framework/widgets/CaptionedField.h"

class QDateEdit;

namespace widgets {

// A captioned date entry sized for a finger: the caption above, the date
// below with a calendar that drops down. It starts on today's date.
class DateField : public CaptionedField
{
    Q_OBJECT
    Q_PROPERTY(QDate Value READ Value WRITE setValue NOTIFY ValueChanged)
public:
    explicit DateField(const QString& caption = {}, QWidget* parent = nullptr);

    QDate Value() const;
    // An invalid date is ignored (the field always holds a date).
    void setValue(const QDate& date);

    QDateEdit* editor() const { return m_edit; }
    // How the date reads ("dd/MM/yyyy" unless changed), in QDate's letters.
    void setDisplayFormat(const QString& format);

signals:
    void ValueChanged(const QDate& date);

private:
    QDateEdit* m_edit;
};

} // namespace widgets
