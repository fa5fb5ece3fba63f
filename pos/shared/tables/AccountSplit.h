#pragma once

#include "framework/core/Currency.h"
#include "framework/ui/MessageService.h"

#include <QList>
#include <QString>

#include <optional>

namespace db { class Connection; }

namespace pos {

class cAppLogic;

// One production order of the account being divided.
struct cOrdenMin
{
    qint64 PKOrden = 0;
    qint64 PKCProduccion = 0;
    qint64 PKCConsumo = 0;
    qint64 PKMesero = 0;
    qint64 PKDivisa = 0;
    Currency TCambio;
    QString Referencia;
    QString Notas;
    qint64 Status = 0;  // the new orders take the status of the one they come from
};

// One line in a list of the split, and one line given to a new account
// (PKVenta is the account; 0 while the line is only listed). PKOrden is
// the line's production order for an order line (DOrden, key PKDOrden) and
// -1 for a sale line (DVenta, key PKDOrden too). Cantidad is what the list
// holds of the line, CantidadOriginal the whole line when it was loaded.
struct cCuenta
{
    qint64 PKVenta = 0;
    qint64 PKOrden = -1;
    qint64 PKDOrden = 0;
    double Cantidad = 0;
    double CantidadOriginal = 0;
    QString Descripcion;
    Currency Importe;
    Currency Precio;
    Currency D1;
    Currency D2;
    QString Especificaciones;
    qint64 IDivisa = 0;
    Currency TCambio;
    qint64 TiempoServicio = 0;
    qint64 IProducto = 0;

    bool isOrderLine() const { return PKOrden >= 0; }
};

// Dividing one open table account into several (the split dialog's work,
// without widgets).
//
// Rules:
// - The first step renames the divided account (base "@A") and creates the
//   other accounts as open, empty sales (names from AccountNames), or undoes
//   a join: the first "+"-part names the divided account and every further
//   part becomes a new sale. One transaction; every table of an undone join
//   must be free first ("Imposible continuar la mesa ha sido abierta por
//   otra terminal."). Abandoning the distribution (DeshacerCuentas) removes
//   the accounts it opened and gives the divided account its name back, in
//   one transaction.
// - Amount of q units of a line: an order line's discounts are per unit
//   ((Precio − D1 − D2) × q); a sale line's discounts are for the whole
//   loaded quantity and shared by q ÷ CantidadOriginal, each share kept to
//   four decimals. Rounded to the amount decimals, halves to even.
// - Moving: one unit (or what is left when less than one), the whole line,
//   or every line; a line has at most one row per list; a key stands in
//   lstDel (order lines) or lstArticuloDel (sale lines) exactly while the
//   line has no row left in the source list.
// - Applying is one transaction: new production orders per (order, account)
//   with the source order's waiter, centres, currency, exchange rate, notes
//   and status; copied lines keep their per-unit discounts; extras and
//   their extras in proportion; ingredient changes copied; moved sale lines
//   copied; the rest reduced or deleted; every sale rebuilt from its orders
//   with its note; the accounts that received nothing are removed. Every
//   account must still be open and unpaid (VentaModificable). Any failure
//   rolls all of it back and leaves the lists as they were, so the user can
//   press OK again.
// - No message is shown while a transaction is open: a failure is kept in
//   `failure` for the dialog to show after the rollback.
class AccountSplit
{
public:
    struct Failure
    {
        QString text;
        ui::Icon icon = ui::Icon::None;
    };
    struct Account
    {
        QString name;
        qint64 key = 0;
    };
    enum class CountCheck { TooFew, Ask, Ok };

    AccountSplit(cAppLogic& logic, db::Connection& cnn);

    // The account's name, waiter and centre. False with `failure`.
    bool NumeroCuentas(qint64 saleKey);
    // A typed number of accounts: TooFew below 2 (also text that is no
    // 16-bit number), Ask above 9.
    static CountCheck ValidarNumeroCuentas(const QString& text, int* count = nullptr);
    static QString countQuestion(int count);
    // "+" and "-" of the number box; nothing when the text would not fit.
    static QString plusOne(const QString& text);
    static QString minusOne(const QString& text);

    bool CargarOrdenes();
    bool CrearCuentas(int count, bool undoJoin, bool withTransaction = true);

    // Moves from the from-list (toTarget) or back, `selected` being the
    // selected row of the source list (-1 for none). On success
    // `selected` is the row to select in the source afterwards (-1 none).
    bool MoverElemento(int mode, bool toTarget, int& selected);
    // The account combo's selection: keeps the shown rows, then shows the
    // chosen account's.
    bool SeleccionarCuenta(qint64 saleKey);
    bool GuardarCuentaActual();
    void MostrarCuenta(qint64 saleKey);
    bool AplicarDivision(bool ownTransaction = true);
    // The distribution abandoned: the first step undone.
    bool DeshacerCuentas();

    Currency amountOf(const cCuenta& row, double quantity) const;

    // State the dialog shows.
    QString mMesaOrigen;
    qint64 mVentaOrigen = 0;
    qint64 mMeseroOrigen = 0;
    qint64 mCConsumoOrigen = 0;
    QList<cCuenta> mCuentas;
    QList<cOrdenMin> mOrdenes;
    qint64 mCuentaActual = 0;
    QString lblMesaOrigen;
    QList<Account> cmbCuentas;
    QList<cCuenta> lvwfrom;
    QList<cCuenta> lvwTo;
    QList<qint64> lstDel;
    QList<qint64> lstArticuloDel;
    int decimals = 2;

    std::optional<Failure> failure;

private:
    bool fail(const QString& text, ui::Icon icon);
    static int findRow(const QList<cCuenta>& list, qint64 key);
    bool moveOne(int mode, QList<cCuenta>& source, QList<cCuenta>& target, bool toTarget, int& selected);
    struct Sources;
    // What the moved order lines hold (extras, their extras, ingredient
    // changes) and which referenced rows exist, read once per split.
    bool loadSources(Sources& sources, QString& error);
    bool exists(Sources& sources, const QString& table, qint64 key, const QString& prefix, QString& error);
    bool copyOrderToAccounts(const cOrdenMin& order, Sources& sources, QString& error);
    bool rename(const QString& name);
    bool createAccount(const QString& name);
    bool removeEmptyAccounts(const QList<qint64>& accounts);

    cAppLogic& m_logic;
    db::Connection& m_cnn;
};

} // namespace pos
