#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace db { class Connection; }
namespace entities { class Corte; class MovCaja; }
namespace gatekeep { class User; class UserManager; }
namespace vqlbn { class vqLBN; }

namespace cashrules {

// Error numbers of LastErrCode for what the cash logic refuses itself; a
// failure of the database gives the engine's own number and text.
enum CashError {
    ErrNoConnection = 33001,
    ErrNoCut = 33002,          // no cut given, no such cut, or the cut is closed
    ErrNoRegister = 33003,
    ErrNoCashier = 33004,
    ErrPassword = 33005,       // wrong or missing cashier password
    ErrRegisterInUse = 33006,  // the register's open cut belongs to another cashier
    ErrAmount = 33007,         // an amount of 0 or less, or beyond what money can hold
    ErrNotEnoughCash = 33008,  // a cash-out larger than what the drawer holds
    ErrPaymentForm = 33009,
};

// The payment forms a movement records, each in a column of its own.
enum PaymentForm { Efectivo = 1, Tarjetas = 2, Vales = 3, Cheques = 4, Depositos = 5 };

// A cash movement to record: the amount goes to the payment form's column
// (cash unless told), income or outgoing as the operation says.
struct Movement
{
    QString reference;
    QString concepto;            // kept in Notas
    qint64 currency = 0;        // Divisa key; 0 none
    Currency amount;
    qint64 category = 0;        // Categoria key; 0 none
    int documentType = 0;       // TipoDocumento
    PaymentForm form = Efectivo;
    // A cash-out must leave at least this much cash in the drawer.
    Currency keepAtLeast;
};

// The installation's cash options, handed over at every log-in. What each
// switch governs is the cash logic's own affair; it keeps them for the
// operations that read them.
struct CashOptions
{
    bool switches[6] = {true, true, true, true, true, true};
    int moneyDecimals = 2;
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
    QString moneyFormat = QStringLiteral("$ #,#.#");
    bool useSecondSwitch = false;
    qint64 defaultCurrency = 0;
    bool enabled = true;
    qint64 paymentCategory = 0;
    qint64 secondCategory = 0;
};

// The framework's cash logic (`LBEfectivo`): cash cuts, the cash a register
// holds, and the cash movements (MovCaja rows) that put money in or take it
// out.
//
// Rules:
// - A cut (Corte) is one cashier's session at one register. A register has
//   at most one open cut (Cerrado 0): opening takes the register with one
//   conditional insert, so two terminals opening the same register at once
//   get the same cut or a refusal, never two cuts. The cashier of the open
//   cut may resume it; another cashier is refused. Cashier passwords are
//   checked against their Argon2id hash; a cashier without a password is
//   refused.
// - Amounts are Currency. Every movement's amount is in the base currency
//   (TipoCambio records the rate of the currency the customer used).
// - The register's balance (SaldoCaja) is what the register's open cut has
//   taken in by one payment form; the cut's deduction (DeduccionCorte) is
//   what has left the drawer during that cut (withdrawals, refunds, earlier
//   collections). Their difference is what the drawer holds. Cancelled
//   movements count in neither.
// - Every cash movement belongs to an open cut: the opening float and every
//   other cash-in are part of the cut's cash like the sales' cash.
// - The cut's cash (EfectivoCorte) is what its movements brought in cash
//   less what they took out: the opening float, cash sales and other
//   cash-ins, less withdrawals, refunds and collections. On an open cut
//   it is what the drawer holds.
// - Open accounts (sales not yet paid) are not sales of a cut: a sale is
//   counted in the cut in which it is paid. Closing a cut leaves them open
//   for the next one (VentasAbiertas says how many there are).
// - A cash-out is one transaction and one conditional INSERT: it is recorded
//   only when the cut is open and the drawer, read in that same statement,
//   holds the amount plus what must stay. The register's row is locked
//   first, so terminals taking cash from one register at once are served
//   one after the other and never take more than the drawer holds; the one
//   that would is refused with a message that says how much there is.
// - Each operation starts by clearing LastErrCode and LastErrDescrip and
//   leaves them set when it fails. Nothing throws.
class LBEfectivo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LastErrCode MEMBER LastErrCode)
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
public:
    explicit LBEfectivo(QObject* parent = nullptr);
    ~LBEfectivo() override;

    // The collaborators are not owned. Without a shared-functions object one
    // of its own is made on first use.
    void SetObjects(db::Connection* connection, gatekeep::UserManager* users, vqlbn::vqLBN* functions = nullptr);

    db::Connection* ADOCnn() const;
    gatekeep::UserManager* userManager() const;
    // The logged-in user (nullptr when none), asked at each call.
    gatekeep::User* CurrentUser() const;
    vqlbn::vqLBN* Funciones();

    // The cut this workstation works in; owned. Setting a cut takes it.
    entities::Corte* CorteActual() const { return m_current.get(); }
    void setCorteActual(std::unique_ptr<entities::Corte> cut);
    qint64 currentCutKey() const;
    // The register key of a cut, without loading the register.
    static qint64 registerOf(entities::Corte& cut);

    // Business dates and times come from here (a test sets its own).
    void setClock(std::function<QDateTime()> clock);
    QDateTime Reloj() const { return m_clock(); }

    // The open cut of a register; nullptr when there is none or on failure
    // (then LastErrCode says why).
    std::unique_ptr<entities::Corte> CorteAbierto(qint64 registerKey);
    // The cut to work in: the register's open cut when it is this cashier's,
    // or a new one opened at `date` `time`. nullptr when refused.
    std::unique_ptr<entities::Corte> AbrirCorte(const QDate& date, const QTime& time, qint64 registerKey,
                                                qint64 cashierKey, const QString& password);
    // Closes the cut (once: a closed cut is refused). The current cut is
    // forgotten when it is the one closed.
    bool RealizarCorte(entities::Corte* cut);

    // The two figures of the drawer (see the rules); nothing on failure.
    // `currency` 0 counts every currency.
    std::optional<Currency> SaldoCaja(qint64 registerKey, int form = Efectivo, qint64 currency = 0);
    std::optional<Currency> DeduccionCorte(qint64 cutKey, qint64 registerKey);
    // The cut's cash (see the rules); nothing on failure.
    std::optional<Currency> EfectivoCorte(qint64 cutKey);
    // How many tickets of the cut are open accounts not yet paid; nothing
    // on failure.
    std::optional<qint64> VentasAbiertas(qint64 cutKey);
    // Whether the cut is open; false when it is missing, closed or cannot be
    // read (then the error members say why).
    bool CorteEstaAbierto(qint64 cutKey);

    // Records a movement in the cut; the new document, or nullptr when
    // refused. Runs in a transaction of its own (a savepoint inside the
    // caller's).
    std::unique_ptr<entities::MovCaja> Ingreso(entities::Corte* cut, const Movement& movement);
    std::unique_ptr<entities::MovCaja> Egreso(entities::Corte* cut, const Movement& movement);

    // The cash-out of the partial cash collection, in its callers' argument
    // order: cut, reference, concepto, currency, amount, category, document
    // type, "in cash" (false: the amount is no cash and goes to Vales), and
    // the new document's key (0 when refused).
    std::unique_ptr<entities::MovCaja> EgresoRecoleccion(entities::Corte* cut, const QString& reference,
                                                         const QString& concepto, qint64 currency, Currency amount,
                                                         qint64 category, int documentType, bool inCash,
                                                         qint64& newKey, Currency keepAtLeast = {});

    int LastErrCode = 0;
    QString LastErrDescrip;

    // The installation's options (see CashOptions).
    CashOptions Options;

private:
    void clearError();
    bool fail(int code, const QString& text);
    bool failFromDatabase();
    db::Connection* usableConnection();
    // One cash movement, made again while other terminals' writes undo it.
    std::unique_ptr<entities::MovCaja> record(entities::Corte* cut, const Movement& movement, bool income);
    std::unique_ptr<entities::MovCaja> recordOnce(entities::Corte* cut, const Movement& movement, bool income);
    std::unique_ptr<entities::Corte> loadCut(qint64 key);
    // The query's rows with the first current; nothing when it fails or
    // finds no row (then the error members say which).
    std::optional<db::Recordset> firstRow(const QString& sql, const QVariantList& values, int missingCode,
                                          const QString& missingText);

    QPointer<db::Connection> m_connection;
    QPointer<gatekeep::UserManager> m_users;
    QPointer<vqlbn::vqLBN> m_functions;
    std::unique_ptr<vqlbn::vqLBN> m_ownFunctions;
    std::unique_ptr<entities::Corte> m_current;
    std::function<QDateTime()> m_clock;
};

} // namespace cashrules
