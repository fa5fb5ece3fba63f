#pragma once

class QAbstractItemView;
class QFontMetrics;
class QString;

namespace widgets {

// What a cell, as the view places it (its visualRect), leaves its text as
// the style draws it: the focus frame's margin and a pixel on each side
// (6 px in the usual style).
int cellTextPadding(const QAbstractItemView* view);

// What a column's width leaves the text of its cells: the padding, and the
// grid line at the column's right edge where a table draws its grid (6 px,
// or 7 with a grid). A text reads whole in a column at least its width plus
// that margin wide; narrower, it is elided (or, wrapping, broken).
int cellTextMargin(const QAbstractItemView* view);

// The width a line of text takes as drawn: its advance with the fraction
// of its last pixel counted whole.
int textWidth(const QFontMetrics& fm, const QString& text);

// The width a cell of the view needs to show that line whole.
int cellWidthFor(const QAbstractItemView* view, const QFontMetrics& fm, const QString& text);

} // namespace widgets
