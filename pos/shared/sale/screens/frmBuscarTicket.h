#pragma once

#include "pos/shared/sale/TicketCancellation.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace widgets { class FramedPanel; class TouchButton; }

namespace pos {

class cAppLogic;

// The ticket search: the cashier finds a processed ticket by its reference
// and undoes it, whole or in part. Not modal; it hides its caller while it
// is open and calls it back by name when it closes.
class frmBuscarTicket : public QWidget
{
    Q_OBJECT
public:
    explicit frmBuscarTicket(cAppLogic& logic, QWidget* parent = nullptr);
    ~frmBuscarTicket() override;

    // The screen that opened the form and the method without arguments run
    // on it when the form closes. Set before the form is shown.
    QPointer<QObject> Caller;
    QString CallBack;
    // The key of the list entry chosen last; 0 until one is chosen.
    qint64 selectedTicket() const { return m_selected; }

    QLineEdit* Text1() const { return m_text; }
    QListWidget* lst() const { return m_list; }
    widgets::FramedPanel* eR() const { return m_panel; }
    TicketCancellation& cancellation() { return m_cancel; }

    void btnBuscar_Click();
    void cmdAceptar_Click();

    // Replaces the partial cancellation (the returns dialog, then the
    // credit note); true when it was committed.
    std::function<bool(qint64 ticket)> CancelTicketPartially;
    // Where the on-screen keyboard types (nullptr: nowhere).
    std::function<void(QWidget* target)> keyboardTarget;
    // The shell's focus-return switch: off while the search is active, put
    // back as it was when the search goes.
    bool* focusReturn = nullptr;
    // Dialog time-out in seconds for the cancel dialog.
    int dialogTimeout = 45;

    // Opens the search as the sale logic's ticket search.
    static void install(cAppLogic& logic, std::function<void(frmBuscarTicket&)> setUp);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool returnPart(qint64 key);

    cAppLogic& m_logic;
    TicketCancellation m_cancel;
    QLabel* m_background;
    widgets::FramedPanel* m_panel;
    QLineEdit* m_text;
    QListWidget* m_list;
    qint64 m_selected = 0;
    bool m_calledBack = false;
    bool m_savedFocusReturn = false;
    bool m_focusSaved = false;
};

} // namespace pos
