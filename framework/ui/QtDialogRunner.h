#pragma once

#include "framework/ui/DialogRunner.h"

namespace ui {

// The runner programs use: the dialog's own exec(). A dialog destroyed while
// it is open (its parent screen closed meanwhile) counts as rejected.
class QtDialogRunner final : public DialogRunner
{
public:
    int run(QDialog& dialog) override;
};

// Installs the Qt message service and the Qt dialog runner for the rest of
// the program; every program calls it at start-up, after creating its
// QApplication.
void installQtServices();

}  // namespace ui
