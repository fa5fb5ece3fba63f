#pragma once

#include "framework/testing/Desktop.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/ui/QtDialogRunner.h"
#include "pos/shared/tests/ProgramSystemTest.h"

#include <QApplication>
#include <QMetaObject>
#include <QRect>
#include <QThread>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

namespace system_tests {

// A person at a workstation with a window manager: the steps of a test run
// on a thread of their own, as a person beside the program, while the
// program runs its event loop (and the loops of its modal dialogs) as it
// would for real. Every look at a widget runs on the program's thread; every
// touch goes through the X server, at the screen point the widget is shown
// at, so the window manager raises, stacks and focuses windows as it does on
// a till.
class DesktopPerson
{
public:
    // Runs `steps` to their end while the program's events run here.
    void run(const std::function<void()>& steps);

    // Runs `look` on the program's thread and gives back what it returns.
    template <typename F>
    auto gui(F&& look) -> std::invoke_result_t<F>
    {
        using Result = std::invoke_result_t<F>;
        if (QThread::currentThread() == qApp->thread())
            return look();
        if constexpr (std::is_void_v<Result>) {
            QMetaObject::invokeMethod(qApp, std::forward<F>(look), Qt::BlockingQueuedConnection);
        } else {
            Result result{};
            QMetaObject::invokeMethod(
                qApp, [&result, &look] { result = look(); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }
    // Hands `work` to the program's thread without waiting for it (it may
    // open a modal dialog that only a later touch closes).
    void later(std::function<void()> work);
    // True once `condition`, looked at on the program's thread, holds;
    // false after `ms` milliseconds.
    bool waitFor(const std::function<bool()>& condition, int ms = 10000);

    // The visible widget of that name in the shown windows (in `window`, a
    // window's name, when given); nullptr when none. Program's thread only.
    static QWidget* shown(const QString& name, const QString& window = {});

    // Touches the widget of that name (waiting for it to show): fails the
    // test unless it lies wholly on the screen, above the docked keyboard
    // (its own keys apart) and uncovered at its middle, where the touch goes.
    void touch(const QString& name, const QString& window = {});
    void touch(const std::function<QWidget*()>& find, const QString& what);
    // A part of a widget: a list's row, a grid's cell (rect in the widget's
    // coordinates; the whole widget when empty).
    struct Spot
    {
        QWidget* widget = nullptr;
        QRect rect;
    };
    void touchSpot(const std::function<Spot()>& find, const QString& what);
    // The first row of that list or grid showing a text that starts with
    // `text` (its first row when `text` is empty).
    void touchRow(const QString& list, const QString& window, const QString& text = {});
    // The visible, enabled button whose caption holds `caption` ("&" and
    // extra spaces aside), inside the widget or window of that name.
    void touchCaption(const QString& caption, const QString& in);
    // Types text on the workstation's physical keyboard: it goes where the
    // window system's focus is.
    void typeOnPhysicalKeyboard(const QString& text);
    // Types text on the docked keyboard, turning its letter pages as needed.
    void typeOnKeyboard(const QString& text);
    // The same on another on-screen keyboard: the one of that name in that
    // window (a dialog's own keyboard).
    void typeOn(const QString& keyboard, const QString& window, const QString& text);

    // The name of the window on top of the window manager's stack and of
    // the one it has made active ("" when none, "?" for a window that is
    // not the program's).
    QString frontWindow();
    QString activeWindow();
    // Fails the test unless `window` comes to be on top and active (within
    // a few seconds of the touch that should have brought it there).
    void expectInFront(const QString& window, const QString& after);

    // Waits, up to `ms` milliseconds, until the window of that name, framed
    // by the window manager, covers the screen's work area exactly, down to
    // the docked keyboard where one shows, as the X server shows them: true
    // once it does; else false, with how far each side of its frame stands
    // off the area in `off`.
    bool coversWorkArea(const QString& window, int ms, QString* off);

    // A picture of the whole screen as the X server shows it, windows and
    // window manager's frames included, for a person to look at
    // (build/screens/desktop/<WxH>/<test>-<name>.png).
    void shot(const QString& name);

    // The text of a box (line edit, label, button).
    QString textOf(const QString& name, const QString& window = {});

private:
    QString nameOfWindow(unsigned long id);
    std::unique_ptr<desktop::Input> m_input;
};

// A program's system test on a desktop: the program's own fixture (its start,
// its usual steps), with the Qt message boxes and dialogs a workstation shows
// instead of scripted ones, and a person who touches it through the X server.
template <class ProgramTest>
class OnDesktop : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ui::installQtServices();
    }
    void TearDown() override
    {
        // A dialog a failed step left open goes with the program.
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            QApplication::activeModalWidget()->close();
            QCoreApplication::processEvents();
        }
        ProgramTest::TearDown();
        // The scripted services are the fixture's again, as they expect at
        // their end.
        ui::setMessageService(&this->messages);
        ui::setDialogRunner(&this->dialogs);
    }
    // Starts the program with that command line, from the program's thread.
    void startOnDesktop(const QString& commandLine)
    {
        person.later([this, commandLine] { this->startProgram(commandLine); });
    }
    // The screen registry's check of the window of that name as the window
    // manager frames it: texts, targets, places, the keyboard's room and
    // short lists, measured where the frame leaves the window its room
    // (pictures in build/screens/<program>-desktop). Every fault fails the
    // test, named.
    void expectFits(const QString& window, const QString& program, const QString& screen)
    {
        // The window manager's last placing and the layout it brings first.
        QThread::msleep(300);
        const QStringList faults = person.gui([&] {
            QWidget* shown = DesktopPerson::shown(window);
            return shown ? this->measure(shown, program + QStringLiteral("-desktop"), screen)
                         : QStringList{window + QStringLiteral(" is not shown")};
        });
        EXPECT_TRUE(faults.isEmpty()) << screen.toStdString() << " under the window manager:\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }
    DesktopPerson person;
};

} // namespace system_tests
