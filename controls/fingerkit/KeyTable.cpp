/*
 * Supplies the letter pages of the keyboard and the steps and captions that lead from one to the
 * next.
 */
#include "controls/fingerkit/KeyTable.h"

#include "framework/core/Vb.h"

namespace fingerkit {

namespace {

QStringList split(const char* letters)
{
    QStringList keys;
    // Makes one key per UTF-16 unit, which suits these characters because each fits in one.
    for (const QChar c : QString::fromUtf8(letters))
        keys << QString(c);
    return keys;
}

} // namespace

KeyTable keyTable(LetterOrder order)
{
    // In the QWERTY order "W" comes after "M", so the third row ends "M W Ñ".
    const QStringList upper = order == LetterOrder::Qwerty ? split("QERTYUIOPASDFGHJKLZXCVBNMWÑ")
                                                           : split("ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
    QStringList lower;
    for (const QString& key : upper)
        lower << key.toLower();  // "Ñ" becomes "ñ"
    const QStringList symbols = split("!\"\u00B7$%&/()='\u00BF?\u00A1<>[]{}\\|@:;,\u20AC");
    return {upper, lower, symbols};
}

LetterOrder letterOrderFromSetting(const QString& text)
{
    // "1.4" rounds to 1 and selects QWERTY; "1.5" rounds to 2 and does not.
    return vb::CLng(vb::Val(text)) == 1 ? LetterOrder::Qwerty : LetterOrder::Alphabetical;
}

int nextPage(int page)
{
    // A page outside 1 to 3 also leads to page 1, so the result always fits the table;
    // pageKeyCaption() agrees by showing "ABC..." for it.
    return page >= kPages || page < 1 ? 1 : page + 1;
}

QString pageKeyCaption(int page)
{
    switch (page) {
    case 1: return QStringLiteral("abc...");
    case 2: return QStringLiteral("$%&&...");
    default: return QStringLiteral("ABC...");
    }
}

} // namespace fingerkit
