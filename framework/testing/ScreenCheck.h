#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemView;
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

// Why a finger cannot touch that part of a widget (a list's row, a grid's
// cell; the whole widget when `part` is empty) where a person sees it, ""
// when it can: it is disabled; it lies not wholly on the screen's available
// area; a container that holds it cuts it; in a window the docked keyboard
// types into (any but a modal one), it lies under the keyboard; another
// widget covers its middle. `windowSystem` asks the window system which
// window lies at that point (on a desktop with a window manager); without it
// only the widget's own window is asked. The middle of the part, where the
// touch goes, in screen coordinates.
QString touchFault(QWidget* widget, const QRect& part, bool windowSystem, QPoint* middle);

// Where a finger touches a list's cell: the cell, or the part of it the list
// shows when the cell is taller than the list (a long order's row).
QRect touchedPart(const QAbstractItemView* view, const QRect& cell);

// Every control of a shown window that a finger cannot touch where a person
// sees it, by touchFault's rules but the last (what covers it is a panel
// opened over it for a while, which a tap refuses): one line per control ("frmX/cmdOK: its
// foot (790) lies under the docked keyboard (from 410)"). The contents of
// scrolled areas are left out: a person scrolls them into view.
QStringList reachFaults(QWidget* window);

// Every list or grid of a shown window that a person picks rows in and that
// shows fewer than `fewest` rows a finger high, one line each.
QStringList shortLists(QWidget* window, int fewest);

// Every screen class declared in the headers under those folders of the
// source tree (tests left out) that `registered` does not name, in any case,
// as "dlgX (path) is a screen without an entry in the registry". A screen
// class is a dialog or main window, or a plain widget named as a screen
// ("frm…", "dlg…"). Fewer than `fewest` classes seen is a fault too: the
// folders are not where the screens are.
QStringList unregisteredScreens(const QString& sourceDir, const QStringList& folders, const QStringList& registered,
                                int fewest);

// The size of the primary screen as the pictures name it ("1024x768").
QString screenSizeName();

// Writes a picture of the window to <folder>/<program>/<screen>-<size>.png
// and rewrites that folder's index.html listing every picture in it, for a
// person to look at. The file written.
QString writeScreenPicture(QWidget* window, const QString& folder, const QString& program, const QString& screen);

} // namespace testing_support
