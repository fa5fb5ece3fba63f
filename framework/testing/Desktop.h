#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <sys/types.h>

struct _XDisplay;

// A workstation's screen for the desktop system tests: an X server of its own
// (Xvfb) with a stacking window manager (openbox), so windows raise, stack and
// take the focus as on a real till, and real input through the X server
// (XTest), which the window manager sees as a person's touch.
namespace desktop {

// The X server and window manager of one test program, started before its
// QApplication (Qt then runs on the xcb platform on that display) and
// stopped with it.
class Display
{
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Starts both at that screen size and sets DISPLAY for the process;
    // false, with the reason, when either cannot start.
    bool start(const QSize& size, QString* error);
    void stop();
    QString name() const { return m_name; }

private:
    pid_t m_server = 0;
    pid_t m_manager = 0;
    QString m_name;
};

// The screen size of a desktop test run: SUITE_DESKTOP_SIZE ("1024x768"),
// 1024×768 when unset or unreadable.
QSize requestedSize();

// Input and window state through a connection of its own to the X server,
// for one thread (the one that made it).
class Input
{
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // A finger's touch at screen coordinates: the pointer moves there, the
    // button goes down and up.
    void tap(const QPoint& at);
    // Types text on the workstation's physical keyboard, key by key
    // (letters, digits, space and the punctuation of an X key name).
    void type(const QString& text);
    // The window the window manager says is active (0 when none).
    unsigned long activeWindow() const;
    // The windows the window manager manages, bottom of the stack first.
    QList<unsigned long> stacking() const;
    // Where the X server shows a window, in screen coordinates: the window
    // itself, and the window manager's frame around it (the window itself
    // while it has none). Empty when the window is not there.
    QRect placeOf(unsigned long window) const;
    QRect frameOf(unsigned long window) const;

private:
    QList<unsigned long> windowsOf(const char* property) const;
    ::_XDisplay* m_display = nullptr;
};

} // namespace desktop
