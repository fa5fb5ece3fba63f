#pragma once

#include "framework/widgets/TwipsPlace.h"

#include <QRect>
#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace widgets { class NumberField; class TouchButton; }

namespace pos {

// A touch button with the object name the screens and their tests find it
// by, and its caption.
widgets::TouchButton* namedButton(QWidget* parent, const char* name, const QString& caption);

// The part of the screen's display a screen of the program may cover: the
// display's work area above the on-screen keyboard when one is docked.
QRect workArea(const QWidget* screen);

// Shows a service screen over the whole work area (maximised when no
// keyboard is docked). The area is set first, so the screen fills it also
// where no window manager maximises windows (a kiosk till).
void showOnWholeScreen(QWidget* screen);
// Shows a window of the program at its own size (no larger than the work
// area) in the middle of the work area: above the docked keyboard, which
// types into its boxes.
void showInWorkArea(QWidget* window);
// True for a screen shown so, maximised or above the docked keyboard: it
// lays itself out as a maximised window does.
bool onWholeScreen(const QWidget* screen);
// Keeps the screens shown on the whole screen above that docked keyboard
// pane whenever it moves, grows or shows.
void followKeyboardPane(QWidget* pane);

// A one-line box that shows "*" for each character typed.
QLineEdit* passwordBox(QWidget* parent, const char* name);
// Makes a box show "*" for each character while it is in password mode.
void maskWithStars(QLineEdit* box);

} // namespace pos

namespace pos {

// Places a control at a rectangle given in twips (the form's design unit),
// each edge on its nearest pixel.
using widgets::placeTwips;

// A length in twips of something a finger hits, in pixels: never less than
// widgets::kTouchSize.
int touchPx(int twips);

} // namespace pos

namespace pos {

// The keys of a service screen, seen by its application-wide event filter:
// a key released on the screen or one of its controls (never a repeat) runs
// `refresh` for a plain F5, or `command` with the options-panel command the
// key stands for. True when the key was taken.
bool screenKeyReleased(QWidget* screen, QObject* watched, QEvent* event, const std::function<void()>& refresh,
                       const std::function<void(const QString&)>& command);

// Starts the first desktop calculator found on the path, through `start`
// (detached when empty); when none is found or it does not start, says
// "No se encontró el archivo." over the parent. True when one started.
bool AbrirCalculadora(QWidget* parent, const std::function<bool(const QString& program)>& start = {});

} // namespace pos

namespace pos {

// "Versión: " and the program's major, minor and revision numbers joined by
// "." (from the application's version).
QString versionText();

} // namespace pos

namespace pos {

// A switch of an options page as a touch screen needs it: the box (object
// name `name`, a finger wide) and its caption beside it ("lbl_" + name),
// broken into lines no wider than `width` pixels; a tap on the caption
// switches the box too. The row goes at the end of `into`.
QCheckBox* captionedSwitch(QWidget* page, QBoxLayout* into, const QString& name, const QString& caption, int width);

} // namespace pos

namespace pos {

// A drop-down list whose open list has rows a finger can pick.
void fingerSizedChoices(QComboBox* list);

} // namespace pos

namespace pos {

// Asks a Yes/No question with the question icon; true on Yes.
bool PreguntarSiNo(QWidget* parent, const QString& text);

// The caption of a row of fields in the set-up dialogs: as high as a
// finger, centred beside its field.
QLabel* rowCaption(const QString& text, QWidget* parent);

} // namespace pos

namespace pos {

// The seconds typed for the dialogs' time-out, before they are stored: from
// 0 to 32767, as they are read back (a 16-bit number; a larger one would mean
// "never" without saying so). Outside that the cashier is told and the field
// takes the cursor back; true when the seconds can be stored.
bool dialogTimeoutAccepted(widgets::NumberField* seconds, QWidget* parent);

} // namespace pos
