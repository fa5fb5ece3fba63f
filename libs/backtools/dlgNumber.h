#pragma once

#include "libs/backtools/KeypadDisplay.h"
#include "libs/backtools/TimeoutCounter.h"

#include <QDialog>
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
class dlgNumber : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTimeoutTicks = 45;

    explicit dlgNumber(QWidget* parent = nullptr);

    // Puts the start value, all of it selected.
    void SetAmount(double value);
    // The display read as a number.
    double GetAmount() const;
    // True only when the dialog closed through "Aceptar".
    bool OkButton() const { return m_ok; }

    TimeoutCounter* timeout() const { return m_timeout; }
    QLineEdit* display() const { return m_display; }

public slots:
    void pressKey(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeypadDisplay current() const;
    void putDisplay(const KeypadDisplay& d);
    void finish(bool accepted);

    QLineEdit* m_display;
    QList<widgets::TouchButton*> m_keys;
    TimeoutCounter* m_timeout;
    bool m_ok = false;
};

} // namespace backtools
