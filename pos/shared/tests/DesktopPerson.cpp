/*
 * Plays a user against a live Qt program: steps run on a second thread, find widgets on the
 * program's thread and act on them through an X connection. A touch polls until its target shows,
 * checks that it can be reached and takes its middle point in the same visit, then taps there from
 * the person's thread. Window checks go the other way, asking the X server for ids and frames and
 * matching them to Qt's widgets. The X connection lives only while run() is executing, so steps
 * that type, touch or ask about windows must be called from inside it.
 */
#include "pos/shared/tests/DesktopPerson.h"

#include "framework/testing/ScreenCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace system_tests {

namespace {

// Shown windows, the active modal one first, so a dialog over a screen is
// searched before it.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    if (QWidget* modal = QApplication::activeModalWidget())
        windows << modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windows.contains(w))
            windows << w;
    return windows;
}

} // namespace

// The calling thread must be the program's, since it serves the blocking gui() calls from
// loop.exec(). Joining without that loop would leave both threads waiting for each other. The join
// before returning also keeps the captured `steps` and `loop` alive for as long as the person's
// thread uses them.
void DesktopPerson::run(const std::function<void()>& steps)
{
    QEventLoop loop;
    std::thread person([this, &steps, &loop] {
        m_input = std::make_unique<desktop::Input>();
        if (m_input->isOpen())
            steps();
        else
            ADD_FAILURE() << "no connection to the X server";
        // A dialog a failed step left open would hold the program's loop.
        gui([] {
            // Closing one dialog may uncover another, so this repeats; the limit of ten ends it
            // when a dialog refuses to close.
            for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i)
                QApplication::activeModalWidget()->close();
        });
        m_input.reset();
        // Queued, so the quit waits for the loop to run: called directly before exec() had begun,
        // it would be lost and exec() would never return.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    person.join();
}

void DesktopPerson::later(std::function<void()> work)
{
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

bool DesktopPerson::waitFor(const std::function<bool()>& condition, int ms)
{
    // Once a step has failed the rest of the flow is only told, not waited
    // for: a program left on the wrong screen fails in seconds, not minutes.
    if (::testing::Test::HasFailure())
        ms = std::min(ms, 200);
    // Only the sleeps are counted, not the time the looks take. With `ms` at 200 the condition is
    // looked at five times, at 0, 50, 100, 150 and 200; with 0 it is still looked at once.
    for (int waited = 0;; waited += 50) {
        if (gui(condition))
            return true;
        if (waited >= ms)
            return false;
        QThread::msleep(50);
    }
}

QWidget* DesktopPerson::shown(const QString& name, const QString& window)
{
    for (QWidget* root : shownWindows()) {
        if (!window.isEmpty() && root->objectName() != window)
            continue;
        if (root->objectName() == name)
            return root;
        for (QWidget* w : root->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

void DesktopPerson::touch(const QString& name, const QString& window)
{
    touch([name, window] { return shown(name, window); }, window.isEmpty() ? name : name + QStringLiteral(" of ") + window);
}

void DesktopPerson::touch(const std::function<QWidget*()>& find, const QString& what)
{
    // The empty rectangle stands for the whole widget.
    touchSpot([&find] { return Spot{find(), {}}; }, what);
}

void DesktopPerson::touchRow(const QString& list, const QString& window, const QString& text)
{
    // Cells are tried row by row, and the search starts afresh at each poll, so a list filled late
    // is still found.
    touchSpot(
        [&] {
            auto* view = qobject_cast<QAbstractItemView*>(shown(list, window));
            if (!view || !view->model())
                return Spot{};
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    if (!text.isEmpty() && !cell.data().toString().startsWith(text))
                        continue;
                    // Scrolling comes before measuring, as a cell out of view has no useful
                    // rectangle yet. visualRect() answers in the viewport's coordinates, hence the
                    // viewport and not the view as the spot's widget. A cell with an empty
                    // rectangle, such as one in a hidden column, is passed over.
                    view->scrollTo(cell);
                    const QRect rect = view->visualRect(cell);
                    if (!rect.isEmpty())
                        return Spot{view->viewport(), testing_support::touchedPart(view, rect)};
                }
            }
            return Spot{};
        },
        QStringLiteral("the row \"%1\" of %2").arg(text, list));
}

void DesktopPerson::touchCaption(const QString& caption, const QString& in)
{
    // Applied to both sides, so "&Save  all" becomes "Save all" and is matched by "save". The
    // match is a part of the text, and the first fitting button wins, so a short caption can hit a
    // longer one.
    const auto readable = [](QString t) { return t.remove(QLatin1Char('&')).simplified(); };
    touch(
        [&] {
            // The casts give every return the same type, which the lambda's deduced return type
            // requires.
            QWidget* root = shown(in);
            if (!root)
                return static_cast<QWidget*>(nullptr);
            for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && readable(b->text()).contains(readable(caption), Qt::CaseInsensitive))
                    return static_cast<QWidget*>(b);
            return static_cast<QWidget*>(nullptr);
        },
        QStringLiteral("the button \"%1\" of %2").arg(caption, in));
}

// The widget pointer is used only inside the visit that found it, because the program may delete
// the widget afterwards; just the point and the fault text leave that visit. Waiting ends as soon
// as the widget shows, so a fault seen then is reported at once, not polled away.
void DesktopPerson::touchSpot(const std::function<Spot()>& find, const QString& what)
{
    QPoint middle;
    QString fault;
    const bool found = waitFor([&] {
        const Spot spot = find();
        if (spot.widget)
            fault = testing_support::touchFault(spot.widget, spot.rect, true, &middle);
        return spot.widget != nullptr;
    });
    if (!found) {
        ADD_FAILURE() << what.toStdString() << " is not shown";
        return;
    }
    if (!fault.isEmpty()) {
        ADD_FAILURE() << what.toStdString() << " cannot be touched: " << fault.toStdString();
        return;
    }
    m_input->tap(middle);
    // The program and the window manager take the touch in.
    QThread::msleep(120);
    // An empty call returns only when the program's loop gets round to it, so a program still busy
    // with the tap holds the person here. If the tap opened a modal dialog, that dialog's loop
    // answers.
    gui([] {});
    QThread::msleep(80);
}

void DesktopPerson::typeOnPhysicalKeyboard(const QString& text)
{
    m_input->type(text);
    QThread::msleep(120);
    gui([] {});
}

void DesktopPerson::typeOnKeyboard(const QString& text)
{
    typeOn(QStringLiteral("CtrKB"), {}, text);
}

void DesktopPerson::typeOn(const QString& keyboardName, const QString& window, const QString& text)
{
    // An empty caption asks for the page key, known by a text ending in "...". Other captions must
    // match exactly, case included.
    const auto key = [&](const QString& caption) -> QWidget* {
        QWidget* keyboard = shown(keyboardName, window);
        if (!keyboard)
            return nullptr;
        for (QAbstractButton* b : keyboard->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled()
                && (caption.isEmpty() ? b->text().endsWith(QStringLiteral("...")) : b->text() == caption))
                return b;
        return nullptr;
    };
    for (const QChar c : text) {
        const QString caption = c == QLatin1Char(' ') ? QStringLiteral("Espacio") : QString(c);
        // A key on the third page takes two turns: missing, turn, missing, turn, found. If three
        // turns don't bring it up, the touch below waits for it and then fails the test by the
        // key's name.
        for (int turn = 0; turn < 3 && !gui([&] { return key(caption) != nullptr; }); ++turn)
            touch([&] { return key({}); }, QStringLiteral("the keyboard's page key"));
        touch([&] { return key(caption); }, QStringLiteral("the key \"%1\"").arg(caption));
    }
}

QString DesktopPerson::nameOfWindow(unsigned long id)
{
    if (id == 0)
        return {};
    return gui([id] {
        // internalWinId() only reads the id, where winId() would create a native window for a
        // widget that has none. A window without an object name is told by its class name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() == id)
                return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        return QStringLiteral("?");
    });
}

QString DesktopPerson::frontWindow()
{
    const QList<unsigned long> stack = m_input->stacking();
    return stack.isEmpty() ? QString() : nameOfWindow(stack.last());
}

QString DesktopPerson::activeWindow()
{
    return nameOfWindow(m_input->activeWindow());
}

void DesktopPerson::expectInFront(const QString& window, const QString& after)
{
    QString front;
    QString active;
    // Both names must be right in the same look. The usual patience gives 101 looks, 50 ms apart;
    // after an earlier failure only five.
    const int patience = ::testing::Test::HasFailure() ? 200 : 5000;
    for (int waited = 0; waited <= patience; waited += 50) {
        front = frontWindow();
        active = activeWindow();
        if (front == window && active == window)
            return;
        QThread::msleep(50);
    }
    ADD_FAILURE() << "after " << after.toStdString() << ": \"" << front.toStdString() << "\" is on top and \""
                  << active.toStdString() << "\" is active; \"" << window.toStdString() << "\" should be both";
}

// Looks at least once, even with `ms` at 0, and measures real elapsed time, slow looks included.
// `off` may be null and is written only on failure.
bool DesktopPerson::coversWorkArea(const QString& window, int ms, QString* off)
{
    // Everything Qt knows is gathered in one visit, so the values belong together. Ids left at
    // zero mean that the window or the main form was not there to measure.
    struct Seen
    {
        unsigned long window = 0;
        unsigned long main = 0;
        QPoint keyboard; // in the main window, or (-1,-1) where none shows
        QRect available;
    };
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const Seen seen = gui([&window] {
            Seen s;
            QWidget* screen = shown(window);
            QWidget* main = shown(QStringLiteral("frmMain"));
            if (!screen || !screen->isWindow() || !main)
                return s;
            s.window = screen->internalWinId();
            s.main = main->internalWinId();
            const auto* pane = main->findChild<QWidget*>(QStringLiteral("gKeyboardPane"));
            s.keyboard = pane && pane->isVisible() ? pane->mapTo(main, QPoint(0, 0)) : QPoint(-1, -1);
            s.available = screen->screen() ? screen->screen()->availableGeometry() : QRect();
            return s;
        });
        QString how = QStringLiteral("%1 is not shown").arg(window);
        if (seen.window && seen.main) {
            // Both as the X server has them: Qt's own idea of a frame may be
            // older than the window manager's last word.
            QRect area = seen.available;
            const QRect main = m_input->placeOf(seen.main);
            // QRect's bottom is the last row inside it, hence the 1 taken off: a main window at
            // top 30 with the keyboard at 470 puts the keyboard at screen row 500 and ends the
            // area at 499.
            if (seen.keyboard.y() >= 0 && main.isValid())
                area.setBottom(main.top() + seen.keyboard.y() - 1);
            const QRect frame = m_input->frameOf(seen.window);
            if (frame == area)
                return true;
            const auto where = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            // Positive numbers are gaps inside the area, negative ones an overhang. With the area
            // ending at 499, a frame ending at 489 reads 10 at the bottom and one ending at 504
            // reads -5.
            how = QStringLiteral("its frame (%1) stands off the work area (%2) by %3 px left, %4 top, %5 right, %6 bottom")
                      .arg(where(frame), where(area))
                      .arg(frame.left() - area.left())
                      .arg(frame.top() - area.top())
                      .arg(area.right() - frame.right())
                      .arg(area.bottom() - frame.bottom());
        }
        if (waited.elapsed() >= ms) {
            if (off)
                *off = how;
            return false;
        }
        QThread::msleep(100);
    }
}

void DesktopPerson::shot(const QString& name)
{
    gui([&name] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString folder = QStringLiteral(SUITE_SCREENS_DIR "/desktop/%1x%2")
                                   .arg(screen->geometry().width())
                                   .arg(screen->geometry().height());
        // Saving does not create folders, so the one for this screen size is made first.
        QDir().mkpath(folder);
        const QString file = QStringLiteral("%1/%2-%3.png")
                                 .arg(folder, QString::fromLatin1(test ? test->name() : "desktop"), name);
        // Window id 0 stands for the whole screen.
        screen->grabWindow(0).save(file);
    });
}

QString DesktopPerson::textOf(const QString& name, const QString& window)
{
    // Reads once without waiting. qobject_cast passes null through, so a widget that isn't shown
    // gives an empty string, just as an empty box does; wait for the widget first where the
    // difference matters.
    return gui([&] {
        QWidget* w = shown(name, window);
        if (auto* box = qobject_cast<QLineEdit*>(w))
            return box->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            return text->toPlainText();
        if (auto* list = qobject_cast<QComboBox*>(w))
            return list->currentText();
        return QString();
    });
}

} // namespace system_tests
