#include "framework/ui/QtDialogRunner.h"

#include "framework/ui/MessageService.h"
#include "framework/ui/QtMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

namespace ui {

void standOverWindowInUse(QDialog& dialog)
{
    // The dialog stays its caller's; it only stands over the window in use,
    // which the window system gives the focus back to when it closes.
    QWidget* owner = windowInUse(dialog.parentWidget());
    if (!owner || owner->window() == &dialog)
        return;
    if (dialog.parentWidget() && owner->window() == dialog.parentWidget()->window())
        return;
    dialog.winId();
    if (QWindow* handle = dialog.windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

int QtDialogRunner::run(QDialog& dialog)
{
    standOverWindowInUse(dialog);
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
