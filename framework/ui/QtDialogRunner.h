#pragma once

#include "framework/ui/DialogRunner.h"

class QDialog;

namespace ui {

// The runner programs use: the dialog's own exec(). A dialog destroyed while
// it is open (its parent screen closed meanwhile) counts as rejected.
class QtDialogRunner final : public DialogRunner
{
public:
    int run(QDialog& dialog) override;
};

// Makes a dialog about to open stand over the window in use (windowInUse,
// QtMessageService.h): a dialog asked for over the main window opens over
// the screen in use, and one with no parent over the active window. Every
// dialog runner calls it before it shows the dialog.
void standOverWindowInUse(QDialog& dialog);

// Installs the Qt message service and the Qt dialog runner for the rest of
// the program; every program calls it at start-up, after creating its
// QApplication.
void installQtServices();

}  // namespace ui
