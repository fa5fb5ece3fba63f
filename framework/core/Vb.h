#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// The conversions the business rules are written in. They keep the
// classic VB semantics (Null vs Empty, Val, banker's rounding in CLng,
// Format masks) so rules and stored data behave as users expect; where a
// function departs from VB it says so. Nothing here throws: VB run-time
// errors become a documented neutral result.
namespace vb {

// A database Null: valid, but null (a QVariant holding std::nullptr_t).
QVariant Null();
// True for Null() and for typed nulls such as
// QVariant(QMetaType::fromType<QString>()), which is how SQL drivers
// return NULL columns. Empty (an invalid QVariant) is not Null.
bool IsNull(const QVariant& value);
// True for an invalid QVariant (VB Empty: a variable never assigned).
bool IsEmpty(const QVariant& value);

// The number at the start of a text. Spaces, tabs and line feeds are
// ignored anywhere ("1 2 3" is 123); then an optional sign, digits with at
// most one ".", and an optional exponent (E, e, D or d, optional sign,
// digits). "&H" and "&O" introduce hexadecimal and octal digits (read as
// non-negative values, without VB's 16/32-bit wrap-around). Reading stops
// at the first other character; no digits gives 0. A value beyond the
// range of a double gives 0 (VB raises an overflow error).
double Val(const QString& text);

// valueIfNull when value is Null or Empty, otherwise value. With the
// default valueIfNull the result is Empty, which callers read as 0 or "".
QVariant Nz(const QVariant& value, const QVariant& valueIfNull = QVariant());

// VB CBool: a bool as is; a number (or a text that is entirely a number by
// Val's rules, e.g. "1", "-1", "2.5", "&HFF") is true unless zero; "True"
// and "False" in any case, surrounding spaces ignored. Empty is false, as
// in VB. Anything else ("abc", "", Null, dates) is not a boolean: nullopt.
std::optional<bool> ToBoolean(const QVariant& value);

// VB CLng: the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
// NaN gives 0; values beyond the range saturate.
qint64 CLng(double value);

// VB Format for the masks the suite uses. Null and Empty give "".
//
// Numeric masks (containing '#' or '0'): literal prefix, digit placeholders
// ('#' optional digit, '0' required digit), ',' between placeholders for
// thousands grouping, '.' for the decimal point, literal suffix:
//   Format(1234.5, "$ #,#.00") == "$ 1,234.50", Format(0.5, "#.00") == ".50",
//   Format(1234, "$ #,#.#") == "$ 1,234." (the point stays, as in VB).
// Rounding is half away from zero on the decimal value (doubles read to 15
// significant digits, Currency exactly). A minus sign goes before the
// prefix; a value that rounds to zero shows no sign. The value may be a
// number, a Currency or numeric text; other text is returned unchanged.
// Scaling commas, '%', escapes and ';' sections are not supported.
//
// Date masks: dd, d, mm, m, yy, yyyy, hh, h (24-hour), nn, n, ss, s in any
// case; every other character is literal. As in VB, mm/m right after an
// hour code or right before a seconds code means minutes. The value may be
// a QDate, QDateTime, QTime or ISO text "yyyy-MM-dd[ hh:mm[:ss]]"; numbers
// are not read as date serials. Text that is not a date is returned
// unchanged.
//
// Any other mask (e.g. ""), or a value the mask does not fit, gives the
// value's plain text: text as is, numbers without grouping or trailing
// zeros, dates as ISO text.
QString Format(const QVariant& value, const QString& mask);

// A new random GUID as 32 upper-case hex digits, no braces or dashes.
QString NewGuidText();

// Form layouts are stored in twips; 15 twips are one pixel at 96 dpi.
int TwipsToPixels(int twips); // rounded to the nearest pixel
int PixelsToTwips(int pixels);

} // namespace vb
