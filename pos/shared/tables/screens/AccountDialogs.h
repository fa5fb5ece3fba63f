#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace db { class Connection; }

namespace pos {

class cAppLogic;

// What the account dialogs (join, split, sub-account picker) call back on
// the table-service screen that opened them.
class TableServiceLink
{
public:
    virtual ~TableServiceLink() = default;
    // Zones, tables and the account panel read again.
    virtual void ActualizarTodo() = 0;
    // Selects the account just made by a join.
    virtual void SeleccionarNuevaMesaUnida(const QString& name) = 0;
    // Selects the account the picker chose.
    virtual void SeleccionarExt(const QString& name) = 0;
    // The on/off value of the screen's join button.
    virtual void setJoinButton(bool down) = 0;
    // The screen's window, which the dialogs hide behind and give back.
    virtual QWidget* window() = 0;
};

// What the account dialogs take: the sale logic (its business rules, the
// sale lock, the new accounts), the data-access connection, the screen, and
// the shell's command-line focus switch and keyboard target.
struct AccountDialogContext
{
    cAppLogic* logic = nullptr;
    db::Connection* cnn = nullptr;
    TableServiceLink* screen = nullptr;
    // The shell's gFocoComando; none: nothing to save.
    bool* focoComando = nullptr;
    // The on-screen keyboard's target (nullptr: none).
    std::function<void(QWidget*)> setKeyboardTarget;
    // In the waiter terminal, the identified waiter (0: none).
    qint64 currentWaiter = 0;
    // Whether the current user holds a right (the check tells a refusal
    // itself); none: every right is refused.
    std::function<bool(const QString& right)> checkRight;
};

// The rights of the account operations.
inline const QString kRightJoinAccounts = QStringLiteral("QJ1-20-11-004");
inline const QString kRightSplitAccount = QStringLiteral("QJ1-20-11-005");

// Saves the focus switch and turns it off while a dialog is open; puts it
// back (and clears the keyboard target) when released.
class FocusSwitchGuard
{
public:
    explicit FocusSwitchGuard(const AccountDialogContext& context) : m_context(context) {}
    void take()
    {
        if (m_context.focoComando) {
            m_saved = *m_context.focoComando;
            *m_context.focoComando = false;
        }
    }
    void release()
    {
        if (m_context.focoComando)
            *m_context.focoComando = m_saved;
        if (m_context.setKeyboardTarget)
            m_context.setKeyboardTarget(nullptr);
    }
    bool saved() const { return m_saved; }

private:
    const AccountDialogContext& m_context;
    bool m_saved = false;
};

// The screen given back: maximised, shown, in front.
void giveScreenBack(TableServiceLink* screen, bool refresh);

} // namespace pos
