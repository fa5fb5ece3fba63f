/*
 * Lists the agents by name and gives back the key of the one accepted. The first show runs load,
 * which puts each agent's name in a list item and its key in that item's user data; Command1_Click
 * reads the key back into Result and accepts. AdoCnn has to be set before the first show, as later
 * shows do not read the table again.
 */
#include "crm/contactdeck/dlgSelAgente.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace contactdeck {

dlgSelAgente::dlgSelAgente(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelAgente"));
    setWindowTitle(QStringLiteral("Seleccioar agente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    cbAgente = new QListWidget(this);
    cbAgente->setObjectName(QStringLiteral("cbAgente"));
    Command1 = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbAgente, 1);
    layout->addLayout(buttons);
    setMinimumSize(vb::TwipsToPixels(5400), vb::TwipsToPixels(5400));

    connect(Command1, &QPushButton::clicked, this, &dlgSelAgente::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &dlgSelAgente::Command2_Click);
    // A double touch takes the same path as the button, so the same check and the same key apply.
    connect(cbAgente, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Command1_Click(); });
}

void dlgSelAgente::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void dlgSelAgente::load()
{
    cbAgente->clear();
    if (!AdoCnn)
        return;
    auto agents = AdoCnn->OpenRecordset(QStringLiteral("Select Sys_PK, Nombre From Agente Order By Nombre"));
    for (; agents && agents->hasRow(); agents->MoveNext()) {
        auto* item = new QListWidgetItem(agents->field(1).asString(), cbAgente);
        item->setData(Qt::UserRole, qint32(agents->field(0).asLong()));
    }
}

void dlgSelAgente::Command1_Click()
{
    QListWidgetItem* chosen = cbAgente->currentItem();
    // A list that gets the keyboard focus can make a row current without selecting it, so a
    // current item alone does not prove a choice.
    if (!chosen || !chosen->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un elemento"));
        return;
    }
    Result = chosen->data(Qt::UserRole).toInt();
    accept();
}

void dlgSelAgente::Command2_Click()
{
    // Closing by the title bar rejects without coming here, which leaves Result at its initial 0
    // on a new dialog.
    Result = 0;
    reject();
}

} // namespace contactdeck
