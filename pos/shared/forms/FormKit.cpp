#include "pos/shared/forms/FormKit.h"

#include "framework/widgets/WindowFrame.h"
#include "framework/widgets/WorkArea.h"

#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/forms/WindowModel.h"

#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QLabel>
#include <QMouseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QVersionNumber>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pos {

QRect workArea(const QWidget* screen)
{
    return widgets::workArea(screen);
}

namespace {

// The frame the window manager gives a screen: the one it told the screen,
// else, before it has framed it, the frame of the window the screen belongs
// to, which it most likely gets too.
QMargins frameOf(const QWidget* screen)
{
    const QMargins own = widgets::windowFrame(screen);
    if (!own.isNull() || widgets::frameTold(screen))
        return own;
    if (screen->parentWidget() && screen->parentWidget()->window()->isVisible())
        return widgets::windowFrame(screen->parentWidget()->window());
    return {};
}

// A screen on the whole work area, its frame inside the area too: placed
// by the frame known now (the same frame gives the same place).
void placeOnWholeScreen(QWidget* screen)
{
    const QRect inside = workArea(screen).marginsRemoved(frameOf(screen));
    screen->setProperty("onWholeScreen", inside);
    screen->setGeometry(inside);
}

} // namespace

void showOnWholeScreen(QWidget* screen)
{
    if (!screen)
        return;
    // A screen made without an owner belongs to the main window.
    QWidget* main = mainWindow();
    if (main && screen != main && screen->isWindow() && !screen->parentWidget()) {
        Qt::WindowFlags flags = screen->windowFlags();
        if (screen->windowType() == Qt::Window)
            flags = (flags & ~Qt::WindowType_Mask) | kScreenWindow;
        screen->setParent(main, flags);
    }
    const QRect area = workArea(screen);
    const QScreen* display = screen->screen();
    screen->setProperty("onWholeScreen", area);
    screen->setGeometry(area);
    // Maximised, a window would cover the keyboard too.
    if (display && area == display->availableGeometry()) {
        screen->showMaximized();
        return;
    }
    screen->showNormal();
    placeOnWholeScreen(screen);
    // The window manager frames a window only once it is shown, the first
    // window of the program before any other has a frame to borrow: once it
    // tells the screen its frame, the screen is placed again by it.
    widgets::placeAgainWhenFramed(screen, [screen] {
        if (!screen->isMaximized() && screen->property("onWholeScreen").isValid())
            placeOnWholeScreen(screen);
    });
}

void showInWorkArea(QWidget* window)
{
    if (!window)
        return;
    const QRect area = workArea(window);
    // The frame the window manager adds, taken from the window it belongs
    // to while the window itself has none yet.
    const QRect room = area.marginsRemoved(frameOf(window));
    // Its own size, or the one its layout asks for while it has none.
    const QSize own = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    const QSize size = own.expandedTo(window->minimumSize()).boundedTo(room.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(room.center());
    window->setGeometry(placed);
    window->show();
    // A window manager may place a new window where it likes when it maps
    // it: once shown, the window asks for its place again.
    window->setGeometry(placed);
}

widgets::TouchButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new widgets::TouchButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCaption(caption);
    return button;
}

void maskWithStars(QLineEdit* box)
{
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    maskWithStars(box);
    return box;
}

} // namespace pos

namespace pos {

namespace {

// Places again every screen shown on the whole screen when the keyboard
// pane it watches changes.
class KeyboardPaneWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && onWholeScreen(window)
                    && !window->isAncestorOf(static_cast<QWidget*>(watched)))
                    showOnWholeScreen(window);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void followKeyboardPane(QWidget* pane)
{
    if (pane)
        pane->installEventFilter(new KeyboardPaneWatcher(pane));
}

bool onWholeScreen(const QWidget* screen)
{
    // Shown so and not moved or resized since.
    return screen && (screen->isMaximized() || screen->property("onWholeScreen").toRect() == screen->geometry());
}

int touchPx(int twips)
{
    return std::max(vb::TwipsToPixels(twips), widgets::kTouchSize);
}

} // namespace pos

namespace pos {

bool screenKeyReleased(QWidget* screen, QObject* watched, QEvent* event, const std::function<void()>& refresh,
                       const std::function<void(const QString&)>& command)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != screen && !screen->isAncestorOf(w)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return false;
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key->key() == Qt::Key_F5 && held == Qt::NoModifier) {
        refresh();
        return true;
    }
    const QString number = tableservice::comandoDeTecla(key->key(), key->modifiers());
    if (number.isEmpty())
        return false;
    command(number);
    return true;
}

} // namespace pos

namespace pos {

bool AbrirCalculadora(QWidget* parent, const std::function<bool(const QString& program)>& start)
{
    QString program;
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc", "qalculate-gtk"}) {
        program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty())
            break;
    }
    const bool started = !program.isEmpty() && (start ? start(program) : QProcess::startDetached(program, {}));
    if (!started)
        ui::msgBox(parent, QStringLiteral("No se encontró el archivo."), ui::Icon::Critical);
    return started;
}

} // namespace pos

namespace pos {

QString versionText()
{
    const QVersionNumber number = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("Versión: %1.%2.%3")
        .arg(number.majorVersion())
        .arg(number.minorVersion())
        .arg(number.microVersion());
}

} // namespace pos

namespace pos {

namespace {

// The text broken into lines at its blanks, each line no wider than
// `width` (a single word wider than that keeps a line of its own).
QString brokenIntoLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

// Passes a tap on a switch's caption to its box.
class CaptionTap : public QObject
{
public:
    CaptionTap(QLabel* caption, QCheckBox* box) : QObject(caption), m_caption(caption), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_caption && event->type() == QEvent::MouseButtonRelease && m_box->isEnabled()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_caption->rect().contains(mouse->position().toPoint()))
                m_box->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* m_caption;
    QCheckBox* m_box;
};

} // namespace

QCheckBox* captionedSwitch(QWidget* page, QBoxLayout* into, const QString& name, const QString& caption, int width)
{
    auto* box = new QCheckBox(page);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setMinimumWidth(widgets::kTouchSize);
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("lbl_") + name);
    label->setText(brokenIntoLines(caption, label->fontMetrics(), width));
    label->setBuddy(box);
    label->installEventFilter(new CaptionTap(label, box));
    auto* row = new QHBoxLayout;
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    into->addLayout(row);
    return box;
}

} // namespace pos

namespace pos {

void fingerSizedChoices(QComboBox* list)
{
    auto* rows = new QListView(list);
    rows->setObjectName(list->objectName() + QStringLiteral("_rows"));
    rows->setStyleSheet(QStringLiteral("QListView::item { min-height: %1px; }").arg(widgets::kTouchSize));
    list->setView(rows);
}

} // namespace pos

namespace pos {

bool PreguntarSiNo(QWidget* parent, const QString& text)
{
    return ui::msgBox(parent, text, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

QLabel* rowCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumHeight(widgets::kTouchSize);
    return label;
}

} // namespace pos

namespace pos {

bool dialogTimeoutAccepted(widgets::NumberField* seconds, QWidget* parent)
{
    if (seconds->Value() >= 0 && seconds->Value() <= 32767)
        return true;
    ui::msgBox(parent, QStringLiteral("Valor incorrecto en variable tiempo en segundos para cerrar diálogos."),
               ui::Icon::Information);
    seconds->editor()->setFocus();
    return false;
}

} // namespace pos
