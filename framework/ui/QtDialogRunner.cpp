#include "framework/ui/QtDialogRunner.h"

#include "framework/ui/MessageService.h"
#include "framework/ui/QtMessageService.h"

#include <QDialog>
#include <QPointer>

namespace ui {

int QtDialogRunner::run(QDialog& dialog)
{
    QPointer<QDialog> alive = &dialog;
    const int result = dialog.exec();
    return alive ? result : int(QDialog::Rejected);
}

void installQtServices()
{
    static QtMessageService messageService;
    static QtDialogRunner dialogRunner;
    setMessageService(&messageService);
    setDialogRunner(&dialogRunner);
}

}  // namespace ui
