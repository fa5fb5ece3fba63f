#include "framework/widgets/TextFields.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>

namespace widgets {

namespace {

// The platform style with "*" as the password mask. A field with a style
// sheet of its own still asks this style for the mask.
class AsteriskMask final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void setPasswordMode(QLineEdit& field, bool on)
{
    if (on && !field.findChild<AsteriskMask*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* mask = new AsteriskMask;
        mask->setParent(&field);  // lives as long as the field
        field.setStyle(mask);
    }
    // The field reads the mask when its echo mode is set.
    field.setEchoMode(QLineEdit::Normal);
    field.setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

bool amountKeyRefused(const QLineEdit& field, const QKeyEvent& key)
{
    const QString typed = key.text();
    if (key.key() == Qt::Key_Backspace || typed.isEmpty())
        return false;
    if (typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9'))
        return false;
    // A comma passes: it is the decimal mark of a Spanish keyboard ("1,5")
    // or the grouping of an amount as the programs show it ("1,250.00");
    // the number reader tells which, or refuses the text with a message.
    if (typed == QLatin1String(","))
        return false;
    return typed != QLatin1String(".") || field.text().contains(QLatin1Char('.'));
}

} // namespace widgets
