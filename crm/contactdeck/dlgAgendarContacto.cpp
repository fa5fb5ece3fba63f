/*
 * Turns the choice of a next contact time into a stored date-time for one prospect. Two radio
 * buttons select either an offset from now or a calendar day with a time, and optionChosen enables
 * just the controls of the checked one. On OK, chosenTime computes the moment from those controls;
 * it is refused when past, shown for confirmation and then written to the row of PK_Contacto
 * through AdoCnn, so both must be set before OK is pressed. A past time, an answer other than Yes
 * or a failed update leaves the dialog open with its choices kept.
 */
#include "crm/contactdeck/dlgAgendarContacto.h"
#include "crm/contactdeck/DeskTexts.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace contactdeck {

namespace {

// "2026-dic-28 16:05:00": the month by its short Spanish name.
QString confirmationTime(const QDateTime& when)
{
    // The short name may end in a dot, depending on the locale data. The dot is cut, so "dic." and
    // "dic" both print as "dic".
    QString month = QLocale(QLocale::Spanish, QLocale::Mexico).monthName(when.date().month(), QLocale::ShortFormat);
    if (month.endsWith(QLatin1Char('.')))
        month.chop(1);
    // The month stands between single quotes so that toString copies its letters. Unquoted, the
    // "d" of "dic" would be replaced by the day number. For December the format becomes
    // yyyy-'dic'-dd HH:mm:ss.
    return when.toString(QStringLiteral("yyyy-'%1'-dd HH:mm:ss").arg(month.toLower()));
}

} // namespace

dlgAgendarContacto::dlgAgendarContacto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAgendarContacto"));
    setWindowTitle(QString::fromUtf8("Agendar próximo contacto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // opt1 and opt2 have the same parent, so Qt makes them exclusive: checking one unchecks the
    // other without a button group.
    opt1 = new QRadioButton(QStringLiteral("Contactar dentro de:"), this);
    opt1->setObjectName(QStringLiteral("opt1"));
    opt1->setMinimumHeight(widgets::kTouchSize);
    cmbTiempo = new QComboBox(this);
    cmbTiempo->setObjectName(QStringLiteral("cmbTiempo"));
    // Each entry also carries its number as item data, which amountChosen and chosenTime read
    // instead of parsing the text.
    for (int n = 1; n <= 45; ++n)
        cmbTiempo->addItem(QString::number(n), n);
    cmbMedida = new QComboBox(this);
    cmbMedida->setObjectName(QStringLiteral("cmbMedida"));
    // The order matters: index 0 is hours and index 1 is minutes, and the other methods test the
    // index, not the text.
    cmbMedida->addItems({QStringLiteral("Horas"), QStringLiteral("Minutos")});
    opt2 = new QRadioButton(QString::fromUtf8("Programar para el día y hora:"), this);
    opt2->setObjectName(QStringLiteral("opt2"));
    opt2->setMinimumHeight(widgets::kTouchSize);
    cal = new QCalendarWidget(this);
    cal->setObjectName(QStringLiteral("cal"));
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    dtHora = new QTimeEdit(this);
    dtHora->setObjectName(QStringLiteral("dtHora"));
    dtHora->setDisplayFormat(QStringLiteral("HH:mm"));
    dtHora->setMinimumHeight(widgets::kTouchSize);
    cmdOk = new widgets::TouchButton(QStringLiteral("Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* column = new QVBoxLayout(this);
    auto* within = new QHBoxLayout;
    within->addWidget(opt1);
    within->addWidget(cmbTiempo);
    within->addWidget(cmbMedida);
    within->addStretch();
    column->addLayout(within);
    column->addWidget(opt2, 0, Qt::AlignLeft);
    auto* when = new QHBoxLayout;
    when->addWidget(cal, 1);
    when->addWidget(dtHora, 0, Qt::AlignTop);
    column->addLayout(when);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    column->addLayout(buttons);

    // On opening: one hour from now, the calendar on today and the time now.
    cmbTiempo->setCurrentIndex(0);
    cmbMedida->setCurrentIndex(0);
    cal->setSelectedDate(QDate::currentDate());
    dtHora->setTime(QTime::currentTime());
    opt1->setChecked(true);
    // Called directly because the toggled signals are connected only below, so checking opt1 has
    // not yet set the enabled states.
    optionChosen();
    // A switch toggles both buttons and so runs optionChosen twice. The repeat does no harm, as
    // the states are derived from opt1 alone.
    connect(opt1, &QRadioButton::toggled, this, &dlgAgendarContacto::optionChosen);
    connect(opt2, &QRadioButton::toggled, this, &dlgAgendarContacto::optionChosen);
    // activated comes only from a choice by the user, so setting the index from code does not
    // change the unit.
    connect(cmbTiempo, &QComboBox::activated, this, &dlgAgendarContacto::amountChosen);
    connect(cmdOk, &QPushButton::clicked, this, &dlgAgendarContacto::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void dlgAgendarContacto::optionChosen()
{
    const bool within = opt1->isChecked();
    cmbTiempo->setEnabled(within);
    cmbMedida->setEnabled(within);
    cal->setEnabled(!within);
    dtHora->setEnabled(!within);
}

void dlgAgendarContacto::amountChosen(int index)
{
    // More than six is taken as minutes; nothing switches back to hours.
    if (cmbTiempo->itemData(index).toInt() > 6)
        cmbMedida->setCurrentIndex(1);
}

// The calendar branch sets the seconds to zero, as the time box shows only hours and minutes. At
// 16:05:30, choosing today at 16:05 therefore gives 16:05:00, which cmdOk_Click refuses as past.
QDateTime dlgAgendarContacto::chosenTime(const QDateTime& now) const
{
    if (opt2->isChecked())
        return QDateTime(cal->selectedDate(), QTime(dtHora->time().hour(), dtHora->time().minute(), 0));
    const int amount = cmbTiempo->currentData().toInt();
    // Drops the milliseconds so that the result falls on a whole second: 10:20:30.456 plus one
    // hour gives 11:20:30. The smallest offset is one minute, so the lost fraction cannot put the
    // result before now.
    const QDateTime from = now.addMSecs(-now.time().msec());
    return cmbMedida->currentIndex() == 0 ? from.addSecs(qint64(amount) * 3600) : from.addSecs(qint64(amount) * 60);
}

void dlgAgendarContacto::cmdOk_Click()
{
    // The clock is read once, so the offset and the test for a past time use the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime when = chosenTime(now);
    if (when < now) {
        ui::msgBox(this, QStringLiteral("La fecha y hora para el próximo contacto debe ser posterior a este momento"),
                   ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return;
    }
    if (ui::msgBox(this, QString::fromUtf8("¿Seguro desea programar el contacto para: ") + confirmationTime(when)
                             + QStringLiteral("?"),
                   ui::Icon::Question, ui::Buttons::YesNo, kTitle)
        != ui::Answer::Yes)
        return;
    // Bound as a local date-time, the same on both engines.
    if (!AdoCnn || !AdoCnn->Execute(QStringLiteral("UPDATE ut_icontact SET uf_proxcontac = ? WHERE Sys_PK = ?"),
                                    {when, PK_Contacto})) {
        // AdoCnn is null when it was not set or when the connection object has since been
        // destroyed. There is then no error text to ask for, so a fixed one is shown.
        ui::msgBox(this, AdoCnn ? AdoCnn->lastErrorText() : QStringLiteral("Error al conectar al servidor."),
                   ui::Icon::Critical, ui::Buttons::Ok, kTitle);
        return;
    }
    accept();
}

} // namespace contactdeck
