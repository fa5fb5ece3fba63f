/*
 * Keeps one unowned pointer to the current runner and forwards runDialog to it, so a runner has to
 * be replaced or uninstalled before it is destroyed.
 */
#include "framework/ui/DialogRunner.h"

#include <QtDebug>

#include <utility>

namespace ui {

namespace {

DialogRunner* installed = nullptr;

}  // namespace

DialogRunner::~DialogRunner() = default;

DialogRunner* installedDialogRunner()
{
    return installed;
}

DialogRunner* setDialogRunner(DialogRunner* runner)
{
    return std::exchange(installed, runner);
}

int runDialog(QDialog& dialog)
{
    if (!installed) {
        qCritical("ui: no dialog runner installed; a dialog was refused");
        return 0;
    }
    return installed->run(dialog);
}

}  // namespace ui
