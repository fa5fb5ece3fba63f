#pragma once

#include "libs/backtools/KeypadDisplay.h"
#include "libs/backtools/SelfClosingDialog.h"

#include <QList>

class QLabel;
class QLineEdit;

namespace widgets {
class TouchButton;
}

namespace backtools {

// The numeric keypad: a display, the keys 0-9, ".", "Limpiar" and
// "Borrar", "Aceptar" and "Cancelar". It closes itself, as cancelled, on the
// 45th tick of its one-second timer after it last became active; keys do
// not restart the count.
class dlgNumber : public SelfClosingDialog
{
    Q_OBJECT
public:
    explicit dlgNumber(QWidget* parent = nullptr);

    // Puts the start value, all of it selected.
    void SetAmount(double value);
    // The display read as a number.
    double GetAmount() const;
    // True only when the dialog closed through "Aceptar".

    QLineEdit* display() const { return m_display; }

public slots:
    void pressKey(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeypadDisplay current() const;
    void putDisplay(const KeypadDisplay& d);

    QLineEdit* m_display;
    QList<widgets::TouchButton*> m_keys;
};

} // namespace backtools
