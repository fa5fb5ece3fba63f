/*
 * Runs a private X server with a window manager, and drives and inspects its windows through Xlib.
 * Display::start launches the server, learns its number through a pipe, exports DISPLAY, launches
 * the manager and waits until it has announced itself. Input opens its own connection from
 * DISPLAY, so it has to be made after that start. Its methods send fake events through XTest and
 * read window lists and positions back from the server.
 */
#include "framework/testing/Desktop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace desktop {

namespace {

// Starts a program of the display; it ends with the test program, however
// that ends. Its output goes nowhere: both programs are chatty.
pid_t spawn(const QList<QByteArray>& arguments, int keepOpen = -1)
{
    // Taken before the fork, so that the child can tell whether its parent is still the same
    // process.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    // The kernel sends this signal when the parent goes, and the setting outlives execvp.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork and prctl, no signal would ever come, so the child checks
    // once itself.
    if (getppid() != parent)
        _exit(1);
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Clears close-on-exec in the child only: the server inherits the pipe's write end, while
    // programs started later do not.
    if (keepOpen >= 0)
        fcntl(keepOpen, F_SETFD, 0);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output copied
    // from the test program.
    _exit(127);
}

void end(pid_t& process)
{
    // Covers a program never started (0) and a failed fork (-1); kill would take 0 as the whole
    // process group and -1 as every process it may signal.
    if (process <= 0)
        return;
    kill(process, SIGTERM);
    int status = 0;
    // Waits for the real end and reaps the process, so no zombie stays behind.
    waitpid(process, &status, 0);
    // Makes a second call do nothing, as when a failed start calls stop() and the destructor calls
    // it again.
    process = 0;
}

bool windowManagerReady(::Display* display)
{
    // A window manager following the EWMH convention sets this property on the root window, so its
    // presence shows that one is running.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &left, &data);
    const bool ready = status == Success && items == 1;
    if (data)
        XFree(data);
    return ready;
}

} // namespace

Display::~Display()
{
    stop();
}

bool Display::start(const QSize& size, QString* error)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("no pipe for the X server: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The server picks a free display and writes its number on the pipe once
    // it takes connections.
    const QByteArray screen = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + "x24";
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeEnds[1]), "-screen", "0", screen, "-nolisten",
                      "tcp"},
                     pipeEnds[1]);
    // With the parent's copy closed, the server holds the only write end; if it dies, read reports
    // end of file instead of leaving the loop to wait.
    close(pipeEnds[1]);
    QByteArray number;
    pollfd waiting{pipeEnds[0], POLLIN, 0};
    // The 15 seconds apply to each wait for a byte, not to the whole number. The newline marks the
    // number as complete.
    while (!number.endsWith('\n') && poll(&waiting, 1, 15000) > 0) {
        char c = 0;
        if (read(pipeEnds[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(pipeEnds[0]);
    if (number.trimmed().isEmpty()) {
        *error = QStringLiteral("Xvfb did not start (is it installed? ./scripts/test installs it)");
        end(m_server);
        return false;
    }
    m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Must come before openbox starts, since it inherits the variable; Input's connection reads it
    // too.
    qputenv("DISPLAY", m_name.toLatin1());
    m_manager = spawn({"openbox"});
    ::Display* display = XOpenDisplay(m_name.toLatin1().constData());
    bool ready = false;
    QElapsedTimer waited;
    waited.start();
    // Asks every 50 ms for up to 15 seconds; a display that could not be opened skips the loop and
    // leaves ready false.
    while (display && !(ready = windowManagerReady(display)) && waited.elapsed() < 15000)
        QThread::msleep(50);
    if (display)
        XCloseDisplay(display);
    if (!ready) {
        *error = QStringLiteral("openbox did not take the display (is it installed? ./scripts/test installs it)");
        stop();
        return false;
    }
    return true;
}

void Display::stop()
{
    // The manager is a client of the server, so it ends first.
    end(m_manager);
    end(m_server);
}

QSize requestedSize()
{
    // Anchored at both ends: "1280x800" gives 1280 by 800, while "1280x" falls back to the
    // default.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(qEnvironmentVariable("SUITE_DESKTOP_SIZE"));
    if (!m.hasMatch())
        return {1024, 768};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

Input::Input() : m_display(XOpenDisplay(nullptr)) {}

Input::~Input()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void Input::tap(const QPoint& at)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), at.x(), at.y(), CurrentTime);
    // XSync waits until the server has processed the request; the pauses give the programs time to
    // react between move, press and release.
    XSync(m_display, False);
    QThread::msleep(30);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XSync(m_display, False);
    QThread::msleep(60);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

void Input::type(const QString& text)
{
    if (!m_display)
        return;
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    for (const QChar c : text) {
        // Latin-1 characters have keysyms equal to their Unicode values, so the code serves
        // directly as the symbol.
        const KeySym symbol = c == QLatin1Char(' ') ? XK_space : KeySym(c.unicode());
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        // The keyboard layout has no key for this character, so it is skipped without notice.
        if (code == 0)
            continue;
        // Whether the key gives the character with shift held.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol;
        // For "A" the unshifted key gives "a", which differs, so shift is held around the key.
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        XSync(m_display, False);
        QThread::msleep(40);
    }
}

QList<unsigned long> Input::windowsOf(const char* property) const
{
    QList<unsigned long> windows;
    if (!m_display)
        return windows;
    const Atom atom = XInternAtom(m_display, property, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reads at most 4096 items of 32 bits, that is, 4096 window ids.
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0, 4096, False, XA_WINDOW, &type, &format,
                           &items, &left, &data)
            == Success
        && data && format == 32) {
        // Xlib hands over format 32 data as an array of long, even where long has 64 bits; reading
        // it as 32-bit integers would split the ids.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < items; ++i)
            windows << ids[i];
    }
    if (data)
        XFree(data);
    return windows;
}

unsigned long Input::activeWindow() const
{
    const QList<unsigned long> active = windowsOf("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

QList<unsigned long> Input::stacking() const
{
    return windowsOf("_NET_CLIENT_LIST_STACKING");
}

QRect Input::placeOf(unsigned long window) const
{
    XWindowAttributes attributes;
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // The attributes' own x and y are relative to the parent, which may be the frame, so the
    // window's corner (0, 0) is translated to root coordinates instead.
    if (!m_display || !XGetWindowAttributes(m_display, window, &attributes)
        || !XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child))
        return {};
    return {x, y, attributes.width, attributes.height};
}

QRect Input::frameOf(unsigned long window) const
{
    if (!m_display)
        return {};
    // The window manager's frame is the window's ancestor just below the
    // root.
    ::Window top = window;
    for (;;) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, top, &root, &parent, &children, &count))
            return {};
        // Only the parent matters, but Xlib allocates the child list on each step and the caller
        // has to free it.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, top, &attributes))
        return {};
    // X leaves the border out of width and height: 800 wide with a border of 1 covers 802.
    const int border = attributes.border_width;
    return {attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border};
}

} // namespace desktop
