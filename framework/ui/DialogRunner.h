#pragma once

class QDialog;

namespace ui {

// Runs a screen's modal dialog and gives what exec() would: 1
// (QDialog::Accepted) or 0 (QDialog::Rejected). Every dialog a screen opens
// goes through the current runner, so programs show it and tests fill it in
// from a script (framework/testing/ScriptedDialogs.h).
class DialogRunner
{
public:
    DialogRunner() = default;
    DialogRunner(const DialogRunner&) = delete;
    DialogRunner& operator=(const DialogRunner&) = delete;
    virtual ~DialogRunner();

    virtual int run(QDialog& dialog) = 0;
};

// The installed runner, or nullptr. Programs install the Qt one at start-up
// (ui::installQtServices, framework_ui_qt); the test main a scripted one.
DialogRunner* installedDialogRunner();

// Installs a runner the caller keeps alive until it is replaced; nullptr
// uninstalls it. Returns the runner installed before.
DialogRunner* setDialogRunner(DialogRunner* runner);

// Runs the dialog through the installed runner. With none installed the
// dialog is never shown: a critical log line and 0 (rejected), as if the
// person had cancelled it. Only for the GUI thread.
int runDialog(QDialog& dialog);

}  // namespace ui
