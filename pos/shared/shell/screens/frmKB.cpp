/*
 * Types the keys of an on-screen keyboard into two places at once: its own command line and the
 * box the application currently names as keyboard target. The command line is also an input of its
 * own: Enter, caught by the event filter, or the timer's watch on the text sends it to
 * ProcesarComando, which empties it afterwards. The timer is started by the first resize event, so
 * commands do not run by timeout before the window has been laid out.
 */
#include "pos/shared/shell/screens/frmKB.h"

#include "pos/shared/shell/screens/PosApplication.h"

#include "pos/shared/forms/FormKit.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "controls/fingerkit/KeySender.h"
#include "framework/core/Vb.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace pos {

namespace {

// Space between keyboard and command line. A twip is 1/1440 inch, so 15 twips are one pixel at 96
// dpi.
constexpr int GapTwips = 15;

} // namespace

frmKB::frmKB(PosApplication& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_keyboard(new fingerkit::HStdKeyboard(this)),
      m_command(new QLineEdit(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmKB"));
    setWindowTitle(QStringLiteral("Teclado en pantalla"));
    m_keyboard->setObjectName(QStringLiteral("CtrKB"));
    m_command->setObjectName(QStringLiteral("txtCmd"));
    maskWithStars(m_command);
    m_command->installEventFilter(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, &frmKB::Timer1_Timer);
    connect(m_keyboard, &fingerkit::HStdKeyboard::VKeyPress, this, &frmKB::CtrKB_VKeyPress);
}

void frmKB::setPasswordMask(bool on)
{
    // What was typed behind the mask is a password: it is neither shown in
    // clear nor run as a command once the mask goes.
    if (!on && m_command->echoMode() != QLineEdit::Normal)
        m_command->clear();
    m_command->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void frmKB::CtrKB_VKeyPress(const QString& K)
{
    QCoreApplication::processEvents();
    // The command line gets the key first; focus moves on to the target afterwards and stays there
    // when there is one.
    m_command->setFocus(Qt::OtherFocusReason);
    fingerkit::sendKeys(m_command, K);
    QCoreApplication::processEvents();

    // A box whose window has closed (or that hid) takes no keys.
    auto* target = qobject_cast<QWidget*>(m_app.gKeyboardTarget());
    // Leaving out the command line itself keeps a key from being typed into it twice.
    if (!target || target == m_command || !target->isVisible())
        return;
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        // A box whose whole text was selected gets it replaced; any other
        // box gets the key at its caret.
        const int length = box->selectionLength();
        const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const bool selection = start != length && length >= 1;
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (selection) {
            box->selectAll();
        } else {
            // Focus changes and pending events may move the caret, so the position read beforehand
            // is put back: with the caret at 3 in "12345", a 9 gives "123945".
            box->deselect();
            box->setCursorPosition(start);
        }
    } else {
        target->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    fingerkit::sendKeys(target, K);
    QCoreApplication::processEvents();
}

void frmKB::ProcesarComando(const QString& text)
{
    if (PosApplication::IsFormVisible(QStringLiteral("dlgComanda"))) {
        const QList<QWidget*> widgets = QApplication::topLevelWidgets();
        for (QWidget* widget : widgets) {
            if (widget->objectName().compare(QStringLiteral("dlgComanda"), Qt::CaseInsensitive) == 0
                && widget->isVisible()) {
                // The method is called by name, so this file needs no knowledge of the dialog's
                // class. Only the first visible match receives the text.
                QMetaObject::invokeMethod(widget, "EjecutarComando", Q_ARG(QString, text));
                break;
            }
        }
    }
    QString typed = text;
    m_app.program().ProcesarTextoTeclado(typed);
    // Emptying the line also keeps the timer from running the same text again.
    m_command->clear();
}

void frmKB::Timer1_Timer()
{
    // The watch must see the text on every tick, as it judges by comparing successive ones.
    if (m_watch.tick(m_command->text()))
        ProcesarComando(m_command->text());
}

bool frmKB::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_command) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_app.gCommandLineFocused = true;
            break;
        case QEvent::FocusOut:
            m_app.gCommandLineFocused = false;
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The event is not consumed, so the line edit still receives the Enter after the
            // command has run.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                ProcesarComando(m_command->text());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize frmKB::minimumSizeHint() const
{
    const QSize keys = m_keyboard->minimumSizeHint();
    return {keys.width(), keys.height() + vb::TwipsToPixels(GapTwips) + m_command->sizeHint().height()};
}

void frmKB::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // A square window counts as vertical, since only a width greater than the height gives the
    // horizontal layout.
    m_keyboard->setOrientation(w > h ? fingerkit::HStdKeyboard::Horizontal : fingerkit::HStdKeyboard::Vertical);
    const int gap = vb::TwipsToPixels(GapTwips);
    const int lineHeight = m_command->sizeHint().height();
    // The command line keeps its natural height and the keyboard takes the rest: at height 400
    // with a line of 24 and a gap of 1 it gets 375. A window too low for both gives 0, not a
    // negative height.
    m_keyboard->setGeometry(0, 0, w, qMax(0, h - lineHeight - gap));
    m_command->setGeometry(0, m_keyboard->height() + gap, w, lineHeight);
    // The interval is read again at each resize, so a changed setting takes effect then and not
    // before.
    m_timer->setInterval(m_app.gKeyboardInterval);
    if (!m_timer->isActive())
        m_timer->start();
}

} // namespace pos
