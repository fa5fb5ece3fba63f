#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace fingerkit {

class HStdKeyboard;

// Typing by touch into a dialog. The keyboard docked under a program's main
// window cannot reach a dialog that is open over it, so on a workstation
// that shows that keyboard a tap on a dialog's text box opens "dlgTexto":
// the box's caption, its text and a keyboard. "Aceptar" (or the keyboard's
// Enter) types the text into the box; "Cancelar" (or Esc) leaves the box as
// it was.
//
// The taps that open it are those on a text box that can be typed into, in
// a modal window (any other works beside the docked keyboard) that has no
// keys of its own (an on-screen keyboard, or the property "ownKeypad" for a
// keypad of its own). A spin box's text is left to its arrows. A box of
// several lines (a notes box) opens the entry with a field of several
// lines, where the keyboard's Enter starts a new line and only "Aceptar"
// types the text in.

// Watches every tap of the application while `on` says so; the watch ends
// with `owner`.
void installTextEntry(std::function<bool()> on, QObject* owner);

// True when a tap on the box opens the entry (the switch aside): a line box
// or a box of several lines.
bool takesTextEntry(const QWidget* box);

// Opens the entry for the box at once; true when the box's text changed.
bool enterText(QLineEdit* box);
bool enterText(QPlainTextEdit* box);

// The caption a person reads beside the box: the label that names it, the
// label before it in its row, or else its window's title (no "&", no ":").
QString captionOf(const QWidget* box);

class dlgTexto : public QDialog
{
    Q_OBJECT
public:
    // The field starts with the box's text (all of it selected, so typing
    // replaces it) and types as the box does: the same mask, length and
    // validator.
    dlgTexto(const QLineEdit& box, const QString& caption, QWidget* parent);
    // For a box of several lines: the field holds them all.
    dlgTexto(const QPlainTextEdit& box, const QString& caption, QWidget* parent);

    // The field of a line box's entry, or of a notes box's (the other null).
    QLineEdit* field() const { return m_field; }
    QPlainTextEdit* lines() const { return m_lines; }
    HStdKeyboard* keyboard() const { return m_keyboard; }

protected:
    // The entry goes with the window it types for: once that window closes
    // (its time-out, say), nothing is typed into it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dlgTexto(const QString& caption, QWidget* field, QWidget* parent);
    void keyPressed(const QString& key);

    QLabel* m_caption;
    QLineEdit* m_field = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    HStdKeyboard* m_keyboard;
};

} // namespace fingerkit
