#pragma once

#include "framework/ui/DialogRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

// Plays the person at the screen for the dialogs a test opens through
// ui::runDialog, so no dialog ever blocks a test program.
//
// Construction installs it as the dialog runner; destruction puts back the
// runner installed before (instances nest, innermost destroyed first). The
// test main installs one that expects nothing, so a dialog nobody scripted
// fails the test that opened it.
//
// Each dialog takes the next scripted step: the dialog is shown, then the
// step's handler fills it in the way a person would (finding widgets by
// object name, typing, clicking) and returns what exec() returns, usually
// d.result() after clicking a button, or QDialog::Accepted /
// QDialog::Rejected. A dialog the handler leaves open is closed with that
// result. A dialog nothing was scripted for, or whose object name is not
// the one expected, is a test failure and is rejected without running the
// handler. Steps left over at destruction are a test failure too.
//
//     ScriptedDialogs dialogs;
//     dialogs.expectDialog("dlgAutorizacion", [](QDialog& d) {
//         QTest::keyClicks(d.findChild<QLineEdit*>("txtUsuario"), "gerente");
//         QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
//         return d.result();
//     });
class ScriptedDialogs final : public ui::DialogRunner
{
public:
    using Handler = std::function<int(QDialog&)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The next dialog must have this object name; `handler` answers it.
    void expectDialog(const QString& objectName, Handler handler);

    // The object names of every dialog run, in order, expected or not.
    QStringList dialogsSeen() const;
    bool allConsumed() const;

    int run(QDialog& dialog) override;

private:
    struct Step
    {
        QString objectName;
        Handler handler;
    };

    ui::DialogRunner* previous_;
    QList<Step> steps_;
    QStringList seen_;
};
