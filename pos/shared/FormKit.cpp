#include "pos/shared/FormKit.h"

#include "pos/shared/TableServiceState.h"

#include "framework/core/Vb.h"
#include "framework/widgets/TouchButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pos {

void showOnWholeScreen(QWidget* screen)
{
    if (!screen)
        return;
    if (const QScreen* display = screen->screen())
        screen->setGeometry(display->availableGeometry());
    screen->showMaximized();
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

void placeTwips(QWidget* control, double left, double top, double width, double height)
{
    const auto px = [](double twips) { return vb::TwipsToPixels(static_cast<int>(std::lround(twips))); };
    control->setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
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
