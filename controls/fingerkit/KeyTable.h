#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace fingerkit {

// The letters of the on-screen keyboard: three pages of 27 keys each, in
// row order of the letter block. Page 1 upper case, page 2 the same order
// in lower case, page 3 symbols (the same for both orders).
enum class LetterOrder { Alphabetical, Qwerty };

inline constexpr int kLetterKeys = 27;
inline constexpr int kPages = 3;

using KeyTable = std::array<QStringList, kPages>;

KeyTable keyTable(LetterOrder order);

// The order a "QwertyMode" setting text selects: the text read as a number
// and rounded to a whole number (halves to even); 1 is QWERTY, anything else
// alphabetical.
LetterOrder letterOrderFromSetting(const QString& text);

// The page after `page` (1 -> 2 -> 3 -> 1).
int nextPage(int page);

// The caption of the page key while `page` shows: the name of the next
// page. Ampersands are doubled, as a button caption needs them.
QString pageKeyCaption(int page);

} // namespace fingerkit
