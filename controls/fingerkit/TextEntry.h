#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace fingerkit {

class HStdKeyboard;

// Typing by touch into a dialog that has no keyboard of its own. The
// keyboard docked under a program's main window cannot reach a dialog that
// is open over it, so on a workstation that shows that keyboard a tap on one
// of the dialog's text boxes opens "dlgTexto": the box's caption, its text
// and a keyboard. "Aceptar" (or the keyboard's Enter) puts the text back into
// the box; "Cancelar" (or Esc) leaves the box as it was.

// Whether the taps open the entry now; the program that docks its keyboard
// sets it (nothing set: never). Cleared with an empty function.
void setTouchTextEntry(std::function<bool()> on);
bool touchTextEntry();

// Every text box of the dialog that can be typed into (at the time of the
// call: call it once its boxes exist) opens the entry when tapped.
void offerTextEntry(QWidget* dialog);

// Opens the entry for the box at once; true when the box's text changed.
bool enterText(QLineEdit* box);

// The caption a person reads beside the box: the label that names it, the
// label before it in its row, or else its window's title (no "&", no ":").
QString captionOf(const QLineEdit* box);

class dlgTexto : public QDialog
{
    Q_OBJECT
public:
    // The field starts with the box's text (all of it selected, so typing
    // replaces it) and types as the box does: the same mask, length and
    // validator.
    dlgTexto(const QLineEdit& box, const QString& caption, QWidget* parent);

    QLineEdit* field() const { return m_field; }
    HStdKeyboard* keyboard() const { return m_keyboard; }

private:
    void keyPressed(const QString& key);

    QLabel* m_caption;
    QLineEdit* m_field;
    HStdKeyboard* m_keyboard;
};

} // namespace fingerkit
