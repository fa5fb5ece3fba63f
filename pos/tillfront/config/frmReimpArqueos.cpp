/*
 * Lists the cash cuts closed on DiaCorte and sends the chosen one to the output module again. The
 * first show event fills the list through cutsClosedOn, and each row carries its cut's key in
 * Qt::UserRole. Imprimir reads that key back from the selected row, asks for the user's right and
 * then prints. DiaCorte must be set before the first show; a later change needs its own call to
 * CargarCortes.
 */
#include "pos/tillfront/config/frmReimpArqueos.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/tillfront/config/ConfigLogic.h"

#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tillfront {

namespace {
// The right to print or reprint a cash count.
const QString kPrintCashCountRight = QStringLiteral("QJ1-20-10-011");
}

frmReimpArqueos::frmReimpArqueos(pos::PosApplication& app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("frmReimpArqueos"));
    setWindowTitle(QStringLiteral("Re-Impresión de arqueos"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Arqueos anteriores de esta caja"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ctrlArqueos"));
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* print = pos::namedButton(this, "btnImprimirCorte", QStringLiteral("Imprimir"));
    auto* close = pos::namedButton(this, "cmClose", QStringLiteral("Cerrar"));
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &frmReimpArqueos::Imprimir);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void frmReimpArqueos::showEvent(QShowEvent* event)
{
    // The opener sets the day after creating the form: the list is filled
    // when the form first shows.
    if (!m_loaded) {
        // Later shows, such as after hiding the form, keep the rows and the selection instead of
        // querying again.
        m_loaded = true;
        CargarCortes();
    }
    QDialog::showEvent(event);
}

void frmReimpArqueos::CargarCortes()
{
    QList<CutEntry> cuts;
    // A failed query leaves the rows already listed, because the list is cleared only after
    // success.
    if (!cutsClosedOn(m_app.DataAccess(), DiaCorte, &cuts))
        return;
    m_list->clear();
    for (const CutEntry& cut : cuts) {
        // Giving the list as parent appends the item and makes the list its owner, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(cut.text, m_list);
        item->setData(Qt::UserRole, cut.key);
    }
}

void frmReimpArqueos::Imprimir()
{
    if (m_list->count() == 0)
        return;
    QListWidgetItem* chosen = m_list->currentItem();
    // In Qt the current row can be one that is not selected, so both are checked before its key is
    // used.
    if (!chosen || !chosen->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un corte."), ui::Icon::Information);
        return;
    }
    const int cut = chosen->data(Qt::UserRole).toInt();
    // The user manager does the talking on a refusal.
    gatekeep::UserManager* users = m_app.gUM();
    if (!users || !users->CheckItem(kPrintCashCountRight, true, true, QString()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_app.output().PrintCashCount(cut);
    QApplication::restoreOverrideCursor();
}

} // namespace tillfront
