/*
 * Shows the registered commands in a table and reports the one the user picks. The rows are built
 * once in the constructor, so commands registered later do not appear. Aceptar and Cancelar leave
 * the result in the public fields before they end the dialog, and the caller reads it there:
 * OKButton first, then Comando and JSFunction.
 */
#include "pos/shared/shell/screens/dlgFunciones.h"

#include "pos/shared/shell/CommandRegistry.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/widgets/ColumnFit.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pos {

dlgFunciones::dlgFunciones(const CommandRegistry& commands, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFunciones"));
    setWindowTitle(QStringLiteral("Lista de funciones del programa"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwFunc"));
    m_list->setHeaderLabels({QStringLiteral("Comando"), QStringLiteral("Acción"), QStringLiteral("Descripción")});
    m_list->setRootIsDecorated(false);
    widgets::keepColumnsInView(m_list, 2);
    layout->addWidget(m_list);
    auto* ok = namedButton(this, "cmdOk", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "CmdCancel", QStringLiteral("&Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    QSet<QString> listed;
    for (const cPOSCommand* command : commands.commands()) {
        const QString key = QStringLiteral("K_") + command->Comando;
        // Names are compared without outer spaces or letter case, so " Abrir" after "abrir" is
        // skipped and the earlier row stays.
        if (listed.contains(command->Comando.trimmed().toLower()))
            continue;
        listed.insert(command->Comando.trimmed().toLower());
        auto* row = new QTreeWidgetItem(m_list, {command->Comando, command->Accion, command->Descripcion});
        row->setData(0, KeyRole, key);
        row->setData(0, TagRole, command->Sistema ? QStringLiteral("SYSTEM") : command->JSFuncion);
        // Only the command and action columns take the command's colour and weight; the
        // description keeps the list's normal look.
        for (int column : {0, 1}) {
            QFont font = row->font(column);
            font.setBold(command->Negrita);
            row->setFont(column, font);
            row->setForeground(column, widgets::colorFromBgr(static_cast<quint32>(command->Color)));
        }
    }
    connect(ok, &QPushButton::clicked, this, &dlgFunciones::Aceptar);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &dlgFunciones::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgFunciones::Cancelar);
}

void dlgFunciones::Aceptar()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // With no row selected the dialog stays open and the result fields are left untouched.
    if (selected.isEmpty()) {
        ui::msgBox(this, QStringLiteral("Seleccione un comando de la lista"), ui::Icon::None);
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    }
    Comando = selected.first()->text(0);
    // The tag is either "SYSTEM" or the name of the script function, so the caller can tell the
    // two kinds apart by this field.
    JSFunction = selected.first()->data(0, TagRole).toString();
    OKButton = true;
    accept();
}

void dlgFunciones::Cancelar()
{
    // Emptied so that a cancelled dialog does not hand back a command from an earlier acceptance.
    Comando.clear();
    JSFunction.clear();
    OKButton = false;
    reject();
}

} // namespace pos
