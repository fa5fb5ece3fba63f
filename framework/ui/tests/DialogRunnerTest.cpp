/*
 * Checks the layer between screens and dialogs: what a call gives when nothing is installed, what
 * the setters return, and how QtDialogRunner reports the end of a real dialog. The installed
 * pointers and Qt's message handler are global, so two small guards swap them for the length of a
 * scope and put them back, which keeps one test from affecting the next. The last test really
 * enters exec() and relies on a timer to end it.
 */
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/ui/QtDialogRunner.h"
#include "framework/ui/QtMessageService.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ui;

// The critical lines logged while it lives.
class CriticalLog
{
public:
    // Qt's handler is a plain function with no context pointer, so the captured lines live in a
    // static that instances share; clearing it drops what an earlier case logged.
    CriticalLog() : previous_(qInstallMessageHandler(&CriticalLog::handle)) { lines().clear(); }
    ~CriticalLog() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Other message types are swallowed while this handler is installed.
        if (type == QtCriticalMsg)
            lines() << text;
    }
    QtMessageHandler previous_;
};

// Nothing installed while it lives; what the test main installed comes back.
class NothingInstalled
{
public:
    // The setters return what they replace, so uninstalling and remembering happen in one step.
    NothingInstalled() : messages_(setMessageService(nullptr)), dialogs_(setDialogRunner(nullptr)) {}
    ~NothingInstalled()
    {
        setMessageService(messages_);
        setDialogRunner(dialogs_);
    }

private:
    MessageService* messages_;
    DialogRunner* dialogs_;
};

TEST(DialogSeam, WithoutAServiceEveryCallIsLoggedAndRefused)
{
    const struct {
        const char* call;
        std::function<QString()> run;
        QString answer;
    } cases[] = {
        {"message", [] { return buttonLabel(msgBox(nullptr, "¿Cerrar el turno?", Icon::Question, Buttons::YesNo)); },
         buttonLabel(Answer::No)},
        {"message", [] { return buttonLabel(msgBox(nullptr, "¿Reintentar?", Icon::Question, Buttons::RetryCancel)); },
         buttonLabel(Answer::Cancel)},
        {"input", [] { return inputBox(nullptr, "Comensales", "", "2").value_or("(ninguna)"); }, "(ninguna)"},
        {"openFile", [] { return messages().openFile(nullptr, "Importar", "/", ""); }, ""},
        {"saveFile", [] { return messages().saveFile(nullptr, "Exportar", "/", ""); }, ""},
        {"chooseFolder", [] { return messages().chooseFolder(nullptr, "Copias", "/"); }, ""},
        {"dialog", [] {
             QDialog dialog;
             const int result = runDialog(dialog);
             // The suffix makes the comparison with "0" fail if the refused dialog was left on
             // screen.
             return QString::number(result) + (dialog.isVisible() ? " visible" : "");
         }, QString::number(QDialog::Rejected)},
    };
    // The lambdas above call into the services only when the loop runs them, so it is enough to
    // uninstall here.
    NothingInstalled nothing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        CriticalLog log;
        EXPECT_EQ(c.run(), c.answer);
        // ASSERT stops the case here, because first() below needs a line to exist.
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().contains(QLatin1String(c.call))) << log.lines().first().toStdString();
    }
}

TEST(DialogSeam, InstallingReturnsWhatWasInstalledBefore)
{
    NothingInstalled nothing;
    QtDialogRunner first;
    QtDialogRunner second;
    EXPECT_EQ(setDialogRunner(&first), nullptr);
    EXPECT_EQ(installedDialogRunner(), &first);
    EXPECT_EQ(setDialogRunner(&second), &first);
    EXPECT_EQ(setDialogRunner(nullptr), &second);
    EXPECT_EQ(installedDialogRunner(), nullptr);

    // The objects installed here are statics of that function, so the pointers stay valid until
    // the guard puts the earlier ones back.
    installQtServices();
    EXPECT_NE(dynamic_cast<QtDialogRunner*>(installedDialogRunner()), nullptr);
    EXPECT_NE(dynamic_cast<QtMessageService*>(installedMessageService()), nullptr);
}

TEST(QtDialogRunner, GivesWhatTheDialogEndedWith)
{
    const struct {
        const char* name;
        std::function<void(QPointer<QDialog>)> person;
        int expected;
    } cases[] = {
        {"accepted", [](QPointer<QDialog> d) { d->accept(); }, QDialog::Accepted},
        {"rejected", [](QPointer<QDialog> d) { d->reject(); }, QDialog::Rejected},
        {"closed with a code of its own", [](QPointer<QDialog> d) { d->done(7); }, 7},
        {"destroyed while open", [](QPointer<QDialog> d) { delete d.data(); }, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On the heap because one case deletes the dialog while it is open; the QPointer is then
        // null and the delete at the end does nothing.
        QPointer<QDialog> dialog = new QDialog;
        // The person acts once the dialog's own event loop runs.
        QTimer::singleShot(0, dialog, [&c, dialog] { c.person(dialog); });
        QtDialogRunner runner;
        // Blocks until the timer's action ends the dialog, so the reference to c held by the
        // lambda is still valid when it fires.
        EXPECT_EQ(runner.run(*dialog), c.expected);
        delete dialog.data();
    }
}

}  // namespace
