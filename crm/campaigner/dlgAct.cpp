/*
 * Asks for the date, hour and subject of a project's next call and writes it through the
 * Campaigner service. The constructor builds the controls and fills the lists; the database is not
 * touched until "Aceptar", which checks the fields, opens a transaction, adds the call and
 * commits. The dialog is accepted only after the commit has succeeded, and Result carries the key
 * out. The lists and the hour conversion are static, so the lead intake uses them without creating
 * this dialog.
 */
#include "crm/campaigner/dlgAct.h"

#include "crm/campaigner/Campaigner.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FieldControls.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace campaigner {

dlgAct::dlgAct(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAct"));
    setWindowTitle(QStringLiteral("Actividad"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(true);

    ctrFechaProx = new widgets::eDateField(QString::fromUtf8("Próxima llamada:"), this);
    ctrFechaProx->setObjectName(QStringLiteral("ctrFechaProx"));
    ctrHora = new widgets::eOptionLstField(QStringLiteral("Hora:"), this);
    ctrHora->setObjectName(QStringLiteral("ctrHora"));
    ctrAsunto = new widgets::eOptionLstField(QStringLiteral("Asunto:"), this);
    ctrAsunto->setObjectName(QStringLiteral("ctrAsunto"));
    cmdOk = new widgets::TouchButton(QStringLiteral("Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ctrFechaProx);
    layout->addWidget(ctrHora);
    layout->addWidget(ctrAsunto);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumSize(vb::TwipsToPixels(4575), vb::TwipsToPixels(2460));

    connect(cmdOk, &QPushButton::clicked, this, &dlgAct::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgAct::cmdCancel_Click);
    load();
}

void dlgAct::load()
{
    ctrAsunto->Clear();
    ctrHora->Clear();
    ctrAsunto->AddItems(subjectItems());
    ctrHora->AddItems(hourItems());
}

// The value just tells that something was chosen; what is recorded with the call is the text.
QList<widgets::OptionItem> dlgAct::subjectItems()
{
    return {{QStringLiteral("Discutir propuesta"), 1},
            {QStringLiteral("Recordatorio de actividad"), 2},
            {QString::fromUtf8("Hacer presentación"), 3},
            {QStringLiteral("Cerrar la venta"), 4}};
}

QList<widgets::OptionItem> dlgAct::hourItems()
{
    QList<widgets::OptionItem> hours;
    // Fifteen hours of four quarters make 60 items, with values from 800 to 2245. Minutes are
    // padded to two digits, so 8 and 0 show as "8:00".
    for (int h = 8; h <= 22; ++h)
        for (int m : {0, 15, 30, 45})
            hours << widgets::OptionItem{QStringLiteral("%1:%2").arg(h).arg(m, 2, 10, QLatin1Char('0')), h * 100 + m};
    return hours;
}

QDateTime dlgAct::startOf(const QDate& day, qint32 hourValue)
{
    // The hundreds are the hour and the rest the minutes: 1345 gives 13 and 1345 - 1300 = 45.
    return QDateTime(day, QTime(hourValue / 100, hourValue - 100 * (hourValue / 100), 0));
}

void dlgAct::cmdOk_Click()
{
    const QDate day = ctrFechaProx->Value();
    // Only dates are compared, so today passes whatever hour is chosen.
    if (!day.isValid() || day < QDate::currentDate()) {
        ui::msgBox(this, QString::fromUtf8("La fecha no es válida"));
        return;
    }
    // 800 is the lowest value hourItems gives, so anything below it means no hour was chosen.
    if (ctrHora->SelectedKey() < 800) {
        ui::msgBox(this, QStringLiteral("Elija la hora"));
        return;
    }
    if (ctrAsunto->SelectedKey() < 1) {
        ui::msgBox(this, QStringLiteral("Seleccione un asunto"));
        return;
    }
    // Cleared before the attempt, so that a failed one leaves no earlier key for the caller to
    // read.
    Result = 0;
    if (!ThisObj)
        return;
    const QDateTime start = startOf(day, ctrHora->SelectedKey());
    const QString subject = ctrAsunto->List()->currentText();
    // The engine refused to begin or to commit: its text goes to the user.
    const auto refused = [this] {
        const QString cause = ThisObj->ADOCnn() ? ThisObj->ADOCnn()->lastErrorText() : QString();
        ui::msgBox(this, QStringLiteral("No se pudo registrar la llamada.\r\n") + cause, ui::Icon::Critical);
    };
    if (ThisObj->BeginTrans() < 1) {
        refused();
        return;
    }
    const qint32 key = ThisObj->AltaLlamada(IProy, start, subject, IEje);
    // No message is shown here, unlike a refused begin or commit; the dialog stays open with its
    // fields as they were.
    if (key <= 0) {
        ThisObj->RollbackTrans();
        return;
    }
    if (!ThisObj->CommitTrans()) {
        refused();
        return;
    }
    // Set after the commit, so the caller does not receive the key of a call that was undone.
    Result = key;
    accept();
}

void dlgAct::cmdCancel_Click()
{
    Result = 0;
    reject();
}

} // namespace campaigner
