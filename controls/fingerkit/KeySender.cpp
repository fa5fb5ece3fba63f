/*
 * Turns a key text into a press and a release event delivered straight to one widget, whether or
 * not it has the focus, and tells which widgets take typed text. sendKeys() first tries the text
 * as a braced name and otherwise sends it whole as one key.
 */
#include "controls/fingerkit/KeySender.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace fingerkit {

namespace {

void press(QWidget* target, int key, const QString& text)
{
    // sendEvent() delivers at once and does not take ownership, so the events can live on the
    // stack. No modifier is set: a capital comes from the text alone.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

} // namespace

bool sendKeys(QWidget* target, const QString& keys)
{
    if (!target || keys.isEmpty())
        return false;
    // The size test lets a lone "{" or "}" be typed as itself, while "{+}" has 3 characters and is
    // looked up as "+".
    if (keys.size() > 2 && keys.startsWith(QLatin1Char('{')) && keys.endsWith(QLatin1Char('}'))) {
        static const struct { const char* name; int key; const char* text; } named[] = {
            {"enter", Qt::Key_Return, "\r"}, {"tab", Qt::Key_Tab, "\t"}, {"esc", Qt::Key_Escape, "\x1b"},
            {"backspace", Qt::Key_Backspace, "\b"}, {"up", Qt::Key_Up, ""}, {"down", Qt::Key_Down, ""},
            {"left", Qt::Key_Left, ""}, {"right", Qt::Key_Right, ""}, {"+", Qt::Key_Plus, "+"}};
        const QString name = keys.mid(1, keys.size() - 2).toLower();
        for (const auto& n : named) {
            if (name == QLatin1String(n.name)) {
                press(target, n.key, QString::fromLatin1(n.text));
                return true;
            }
        }
        return false;
    }
    // Space gets its real key code for widgets that look at the key, such as buttons; other
    // characters are carried by the text alone.
    press(target, keys == QLatin1String(" ") ? int(Qt::Key_Space) : int(Qt::Key_unknown), keys);
    return true;
}

bool takesTyping(const QWidget* widget)
{
    // isVisible() is also false while a parent is hidden.
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget))
        return !lines->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->isEditable();
    return false;
}

} // namespace fingerkit
