#pragma once

#include "pos/shared/sale/OrderEditing.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QLineEdit;
class QTreeWidget;
class QPushButton;

namespace pos {

class cAppLogic;

// What the order-editing dialog needs of the program around it.
struct OrderEditHost
{
    OrderEditing::Setup logic;
    bool notesRequired = false;             // workstation setting QJCT204
    bool* keepCommandFocus = nullptr;       // the main window's focus switch
    bool* modalDialogOpen = nullptr;        // on while the move target is chosen
    // The editing-action check for an action word; without one every
    // action may run.
    std::function<bool(const QString& word)> validarAutorizacion;
    // Whether lines may move into that open account (says why when not);
    // without one every account may take them.
    std::function<bool(qint64 sale)> permiteMoverA;
    // The numeric keypad: the number entered, -1 when cancelled.
    std::function<double(double start, const QString& title)> setAmount;
    std::function<void(QWidget*, bool)> setKeyboardTarget;
    // Gives the sale lock back (shows its own message on failure).
    std::function<bool(qint64 sale)> unlockSale;
    // Cancels the whole account at once (the account-cancel operation in
    // its whole-account mode with the dialog's right codes); false, with
    // lastError, when it did not.
    std::function<bool(qint64 sale)> cancelAccount;
    std::function<QString()> lastError;
};

// The whole-account cancellation of `logic` as the dialog asks for it:
// CancelarTicket in mode 0, with its own transaction and the rights to
// cancel an account (QJ1-20-11-009) and to edit its orders (QJ1-20-11-010).
std::function<bool(qint64 sale)> cancelWholeAccount(cAppLogic& logic);

// Corrects what an open table account has ordered: removes lines and
// changes their quantities (written together by "&Aceptar"), moves lines
// to another open account (written at once), and cancels the account when
// nothing is left. Modeless; it holds the sale lock its opener took and
// gives it back when it closes, except after the account was cancelled. Its
// window's own close box is refused: it closes through its two buttons,
// which bring back ReturnTo and call ExecMethod on it by name.
class dlgEditarOrden : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool WithTrans MEMBER WithTrans)
    Q_PROPERTY(QObject* ReturnTo READ returnTo WRITE setReturnTo)
    Q_PROPERTY(QString ExecMethod MEMBER ExecMethod)
public:
    explicit dlgEditarOrden(OrderEditHost host, QWidget* parent = nullptr);
    ~dlgEditarOrden() override;

    // The account-cancel operation's order-editing branch, once it holds
    // the sale lock (and hides `returnTo` until the dialog closes): a dialog
    // that owns the lock from now on, loaded with the sale, shown maximised
    // and without waiting. The dialog deletes itself when it closes.
    static dlgEditarOrden* editForCancel(OrderEditHost host, qint64 saleKey, QObject* returnTo,
                                         const QString& execMethod);

    bool WithTrans = false;
    QPointer<QObject> ReturnTo;
    QString ExecMethod;
    QObject* returnTo() const { return ReturnTo; }
    void setReturnTo(QObject* screen) { ReturnTo = screen; }

    // Fills the list with the sale's lines; a load that fails is reported.
    Q_INVOKABLE void CargarOrdenes(const QVariant& saleKey);

    OrderEditing& editing() { return m_editing; }
    bool closeLocked() const { return mBloqueoCierre; }
    bool accountCancelled() const { return mCuentaCancelada; }
    QTreeWidget* list() const { return m_lvw; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void refreshList(int selectRow);
    int selectedRow() const;
    bool editGuard(const QString& word, int* row);
    void QuitarSeleccionado();
    void Mas();
    void Menos();
    void Cambiar();
    void MoverLineas(bool all);
    void Aceptar();
    void Cerrar();
    void closeAndReturn(bool callBack);
    void release();
    void report(const OrderEditing::Outcome& outcome);

    OrderEditHost m_host;
    OrderEditing m_editing;
    bool mBloqueoCierre = false;
    bool mCuentaCancelada = false;
    bool mFocoComando = false;
    bool m_loadFailed = false;
    bool m_released = false;

    QTreeWidget* m_lvw;
    QLineEdit* m_notes;
    QPushButton* m_ok;
    QPushButton* m_move;
    QPushButton* m_moveAll;
};

} // namespace pos
