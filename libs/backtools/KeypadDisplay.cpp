/*
 * Edits the text, caret and selection of a numeric display apart from any widget. startDisplay
 * selects the start value, and keypadPress then changes the same struct key by key, reading the
 * text through keypadAmount and writing numbers back through plainNumber.
 */
#include "libs/backtools/KeypadDisplay.h"

#include "framework/core/Vb.h"

#include <QLocale>

#include <cmath>

namespace backtools {

QString plainNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

double keypadAmount(const QString& text)
{
    return vb::Val(text);
}

KeypadDisplay startDisplay(double value)
{
    KeypadDisplay d;
    d.text = plainNumber(value);
    d.cursor = d.text.size();
    d.selectionStart = 0;
    d.selectionLength = d.text.size();
    return d;
}

namespace {

void insertAtCaret(KeypadDisplay& d, const QString& what)
{
    int at = d.cursor;
    if (d.selectionLength > 0) {
        d.text.remove(d.selectionStart, d.selectionLength);
        at = d.selectionStart;
    }
    // QString::insert pads with spaces when the position lies past the end, so the caret is
    // clamped first.
    at = qBound(0, at, int(d.text.size()));
    d.text.insert(at, what);
    d.cursor = at + what.size();
    d.selectionStart = d.cursor;
    d.selectionLength = 0;
}

void caretToEnd(KeypadDisplay& d)
{
    d.cursor = d.text.size();
    d.selectionStart = d.cursor;
    d.selectionLength = 0;
}

} // namespace

void keypadPress(KeypadDisplay& d, int key)
{
    if (key < 0 || key >= KeypadKeyCount)
        return;
    const bool hasPoint = d.text.contains(QLatin1Char('.'));
    // A shown "0" is cleared first, so 0 then 5 reads "5". "0." holds a point and stays, which
    // lets 0.05 be typed digit by digit.
    if (key != KeyPoint && keypadAmount(d.text) == 0 && !hasPoint) {
        d.text.clear();
        caretToEnd(d);
    }
    switch (key) {
    case KeyClear:
        d.text.clear();
        caretToEnd(d);
        return;
    case KeyBackspace:
        // "12.5" is cut to "12.", read as 12 and written as "12", so the point goes with its last
        // decimal.
        if (!d.text.isEmpty())
            d.text = plainNumber(keypadAmount(d.text.left(d.text.size() - 1)));
        caretToEnd(d);
        return;
    case KeyDigit0:
        insertAtCaret(d, QStringLiteral("0"));
        return;
    case KeyPoint:
        if (!hasPoint)
            insertAtCaret(d, QStringLiteral("."));
        return;
    default:
        insertAtCaret(d, QString::number(key + 1));
        return;
    }
}

} // namespace backtools
