#include "pos/shared/FormKit.h"

#include "framework/widgets/TouchButton.h"

#include <QLineEdit>

namespace pos {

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
