#pragma once

#include "pos/shared/shell/CommandWatch.h"

#include <QWidget>

class QLineEdit;
class QTimer;

namespace fingerkit { class HStdKeyboard; }

namespace pos {

class PosApplication;

// The on-screen keyboard window: every key goes into the command line and
// into the current keyboard target at its caret (or over its whole text
// when it was all selected). The command line's text runs on Enter, or by
// itself once it stayed the same over two ticks of the command timer.
//
// The command line's text is never logged: it may hold a password typed
// while a password box was the target.
class frmKB : public QWidget
{
    Q_OBJECT
public:
    explicit frmKB(PosApplication& app, QWidget* parent = nullptr);

    fingerkit::HStdKeyboard* CtrKB() const { return m_keyboard; }
    QLineEdit* txtCmd() const { return m_command; }
    QTimer* Timer1() const { return m_timer; }

    // The keyboard at its smallest touch size above the command line.
    QSize minimumSizeHint() const override;

    // Runs a command: to the order-entry dialog when it is open, then to the
    // program's routine; the command line empties.
    Q_INVOKABLE void ProcesarComando(const QString& text);
    // One tick of the command timer.
    void Timer1_Timer();
    // Masks the command line while a password box is the target.
    void setPasswordMask(bool on);

    // A key of the on-screen keyboard (VKeyPress).
    void CtrKB_VKeyPress(const QString& K);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PosApplication& m_app;
    fingerkit::HStdKeyboard* m_keyboard;
    QLineEdit* m_command;
    QTimer* m_timer;
    CommandWatch m_watch;
};

} // namespace pos
