#pragma once

#include "framework/core/Currency.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace db { class Connection; }
namespace fingerkit { class ctrComanda; }
namespace rulecore { class cActions; }

namespace pos {

class cAppLogic;

// What the order dialog needs of the program around it.
struct OrderDialogHost
{
    db::Connection* connection = nullptr;
    rulecore::cActions* rules = nullptr;    // unlocks the sale
    QObject* users = nullptr;                // the user manager, by name
    QObject* salesRules = nullptr;           // the control's lVentas
    bool* keepCommandFocus = nullptr;        // the main window's focus switch
    int percentMethod = 0;
    int moneyDecimals = 2;
    std::function<int()> debugMode;                       // workstation "debugmode"
    std::function<void(const QString&)> debugLog;         // the debug logger
    std::function<void(const QString&)> writeLog;         // the daily log file
    std::function<bool()> reconnect;
    std::function<void(QWidget*, bool)> setKeyboardTarget;
    std::function<void(const QString&, Currency)> showOnPole;
    std::function<void()> endProgram;                     // ends the program at once
    // After a committed order the sale's total is read back (one reconnect,
    // and the program ends when it stays unreadable). Off, the confirmation
    // is one attempt and nothing more: no log lines, no read-back.
    bool checkSavedTotal = true;
    // An idle watch: when set, the dialog's one-second "Timer" runs
    // idleTick while the dialog is on screen, after restarting the count
    // (activity) while the control has a window of its own on screen; an
    // added product then restarts the count instead of showing on the pole.
    std::function<void()> idleTick;
    std::function<void()> activity;
    // The last thing the closing step does (the window registration is
    // given back).
    std::function<void()> releaseWindow;
};

// The window an order is taken in, in every service mode. Not modal: it
// reports back only by running, by name, the operation its caller named on
// the object its caller gave it (ExecObject), after setting that object's
// "CurrentForm" to itself. A confirm that answers false leaves the order in
// the dialog with the operation's error text shown and the sale locked.
class dlgComanda : public QDialog
{
    Q_OBJECT
public:
    explicit dlgComanda(OrderDialogHost host, QWidget* parent = nullptr);
    ~dlgComanda() override;

    bool UnLockSaleOnUnload = false;
    QPointer<QObject> ExecObject;
    QString ExecMethod;
    QString ErrorProperty;
    QString CancelMethod;
    qint64 comandaPrecioCConsumo = 0;
    qint64 comandaPrecioCliente = 0;
    qint64 comandaPKCConsumo = 0;
    qint64 comandaPKCliente = 0;
    qint64 comandaPKTipoCliente = 0;
    double comandaDescuentoCliente = 0;

    fingerkit::ctrComanda* control() const { return m_control; }
    bool takingOrder() const { return m_taking; }

    Q_INVOKABLE void Iniciar();
    // A code or bar code typed on the keyboard: an enabled product whose
    // code or bar codes contain the text is taken into the order; else the
    // product grid moves to one whose description contains it.
    Q_INVOKABLE void EjecutarComando(const QString& text);
    Q_INVOKABLE void Dispose();
    // Gives back the sale lock the dialog holds (a sale key of 1 or more
    // and UnLockSaleOnUnload); nothing otherwise.
    Q_INVOKABLE void UnlockVenta();
    // Ends the order without running either operation and without giving
    // the lock back (the caller does that first with UnlockVenta): the
    // control is emptied, the closing step runs and the dialog hides.
    Q_INVOKABLE void CloseForm();
    // Restarts the idle count.
    Q_INVOKABLE void MouseMove();

    // One second of the idle watch (the timer calls it).
    void idleTick();
    QTimer* Timer() const { return m_timer; }
    // The control has a window of its own on screen (as last reported
    // since the dialog was last activated or deactivated).
    bool modalOnScreen() const { return m_modalOnScreen; }

    // The confirm and cancel of the control (public for the screens' keys).
    void OnOkButton();
    void OnCancelButton();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool runConfirm();
    void runCancel();
    void unlockSale();
    void closingStep();
    void debug(const QString& line) const;
    int debugMode() const;

    OrderDialogHost m_host;
    fingerkit::ctrComanda* m_control;
    QTimer* m_timer = nullptr;
    bool m_savedKeepFocus = false;
    bool m_taking = false;
    bool m_modalOnScreen = false;
};

// Opens the order dialog on a sale: refuses a closed sale when asked, takes
// the sale's lock (a sale key below 1 is a sale not yet created: no lock),
// loads the customer's price data and hands the dialog the operations to
// run by name. A lock taken here is released again when the dialog cannot
// be opened. `tableCaption`: the table-service screen's caption.
struct OrderDialogRequest
{
    qint64 saleKey = 0;
    qint64 waiter = 0;
    QString confirm;
    QString cancel;
    bool refuseClosed = false;
    qint64 customer = 0;
    bool keepLock = false;
    QString table;
    int guests = 0;
    QString tableCaption;
};
bool OpenOrderDialog(cAppLogic& logic, dlgComanda& dialog, const OrderDialogRequest& request);

} // namespace pos
