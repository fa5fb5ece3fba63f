#pragma once

#include "pos/shared/tables/screens/AccountDialogs.h"

#include "framework/core/Currency.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace pos { class dlgComanda; class dlgJoin; class dlgNotasLibres; class dlgSelCuenta; class dlgSplit; class frmTableService; }

namespace tillfront {

class CashierShell;

// The cashier's account operations on the table-service screen: printing
// the bill and closing an account, reopening it, and charging it through
// the screen's payment control. One per screen, owned by it.
class CashierTableAccounts : public QObject
{
    Q_OBJECT
public:
    CashierTableAccounts(CashierShell& shell, pos::frmTableService& screen);
    ~CashierTableAccounts() override;

    // The screen's operations object, made on first use.
    static CashierTableAccounts& of(CashierShell& shell, pos::frmTableService& screen);

    // An account button by its object name; false when it is not one of ours.
    bool Operacion(const QString& button);

    bool CerrarCuentaMesa();
    bool ReabrirCuentaMesa();
    void IniciarCobro(bool forInvoice);
    // Hands the selected account to the sale's cancellation.
    void CancelarCuentaMesa();
    // The order dialog on an open account with its waiter (0: the selected
    // account).
    void AbrirComandaMesa(qint64 saleKey);
    // The free kitchen note, for the selected account when there is one.
    void NotasLibres();
    // Courtesies on the lines of the selected account, written in one
    // transaction; an account they leave with nothing to pay is charged as
    // a courtesy in that same transaction.
    void Cortesia();
    // Sets the selected account's tip; a refusal keeps the tip frame up.
    void AgregarPropinaCuenta(Currency amount);
    // The sub-account chooser for a split table's accounts.
    void ElegirSubcuenta(const QStringList& accounts);
    // The join dialog with these accounts preselected (either may be empty).
    void UnirMesasSeleccionadas(const QString& first, const QString& second);

private:
    void paid(qint32 sale, Currency total, Currency cash, Currency change, const QList<QObject*>& cards,
              const QString& reference, const QString& notes, const QDateTime& date);
    void courtesy(qint32 sale, Currency total, const QString& reference, const QString& notes, const QDateTime& date);
    void otherForm(qint32 sale, int form);
    void cancelled();

    CashierShell& m_shell;
    pos::frmTableService& m_screen;
    QPointer<pos::dlgComanda> m_orderDialog;
    QPointer<pos::dlgNotasLibres> m_notes;
};

} // namespace tillfront
