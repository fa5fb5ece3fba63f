#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// What a person finds wrong with a window as it is shown, one readable line
// per fault ("dlgComanda/cmdAceptar: 40x30 is smaller than a finger"):
// - a button, box, list or other control a finger has to hit that is less
//   than widgets::kTouchSize wide or high, a list row lower than that;
// - a caption, label, column header, list cell or box text that does not
//   fit its rectangle with its font (objects named in `elided` show an
//   elided text on purpose and are not measured);
// - a control that lies partly outside its window or its parent, or a
//   button that overlaps another control beside it.
// Only what is visible counts; the insides of Qt's own composite controls
// and the contents of scrolled areas are measured, not placed.
QStringList screenFaults(QWidget* window, const QStringList& elided = {});

// The size of the primary screen as the pictures name it ("1024x768").
QString screenSizeName();

// Writes a picture of the window to <folder>/<program>/<screen>-<size>.png
// and rewrites that folder's index.html listing every picture in it, for a
// person to look at. The file written.
QString writeScreenPicture(QWidget* window, const QString& folder, const QString& program, const QString& screen);

} // namespace testing_support
