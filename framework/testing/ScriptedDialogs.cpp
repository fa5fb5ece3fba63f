/*
 * Answers dialogs from a first-in, first-out queue of steps. expectDialog appends to it, run
 * records the dialog's name and takes the front step, and the destructor reports whatever remains.
 * Failures are raised with ADD_FAILURE, which lets the test go on, so run must still return a
 * result to the code that opened the dialog.
 */
#include "framework/testing/ScriptedDialogs.h"

#include "framework/ui/QtDialogRunner.h"

#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs()
    : previous_(ui::setDialogRunner(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (!steps_.isEmpty()) {
        QStringList pending;
        for (const Step& step : std::as_const(steps_))
            pending << step.objectName;
        ADD_FAILURE() << "Diálogos del guion sin abrir: " << pending.join(QStringLiteral(", ")).toStdString();
    }
    // Only undo our own installation, as ScriptedMessages does.
    if (ui::installedDialogRunner() == this)
        ui::setDialogRunner(previous_);
    else
        ADD_FAILURE() << "ScriptedDialogs destruido cuando ya no era el ejecutor de diálogos actual";
}

void ScriptedDialogs::expectDialog(const QString& objectName, Handler handler)
{
    steps_.append(Step{objectName, std::move(handler)});
}

QStringList ScriptedDialogs::dialogsSeen() const
{
    return seen_;
}

bool ScriptedDialogs::allConsumed() const
{
    return steps_.isEmpty();
}

int ScriptedDialogs::run(QDialog& dialog)
{
    const QString name = dialog.objectName();
    seen_ << name;
    const std::string described = "\"" + name.toStdString() + "\" (" + dialog.windowTitle().toStdString() + ")";
    if (steps_.isEmpty()) {
        ADD_FAILURE() << "Inesperado: diálogo " << described << " sin respuesta en el guion";
        return QDialog::Rejected;
    }
    // The step leaves the queue before its handler runs, so a dialog opened from inside the
    // handler takes the following step. A wrong name uses the step up too: with A and B scripted,
    // opening B first fails and leaves B queued.
    const Step step = steps_.takeFirst();
    if (step.objectName != name) {
        ADD_FAILURE() << "Inesperado: diálogo " << described << " cuando el guion esperaba \""
                      << step.objectName.toStdString() << "\"";
        return QDialog::Rejected;
    }
    QPointer<QDialog> alive = &dialog;
    // Shown as exec() shows it: modal, over the program.
    dialog.setModal(true);
    ui::standOverWindowInUse(dialog);
    dialog.show();
    const int result = step.handler(dialog);
    // A handler may close the dialog's parent screen, and with it the dialog.
    if (alive && alive->isVisible())
        alive->done(result);
    // The caller gets the handler's value even when the handler already closed the dialog with
    // another result.
    return result;
}
