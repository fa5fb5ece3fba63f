#pragma once

#include "framework/core/Currency.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace cashrules { class LBEfectivo; }
namespace db { class Connection; }
namespace entities { class Corte; class MovCaja; }

namespace payables {

// What a cash document asks the person: its amount and, for a payment, the
// customer or supplier. Asked before anything is written.
struct DocumentQuestion
{
    enum Counterpart { Nadie, Cliente, Proveedor };
    QString title;              // "Abono cliente", "Pago a proveedor", …
    Counterpart counterpart = Nadie;
    qint64 counterpartKey = 0;  // the one chosen beforehand (0 none)
};

struct DocumentAnswer
{
    Currency amount;
    qint64 counterpart = 0;
    QString notes;
};

using DocumentPrompt = std::function<std::optional<DocumentAnswer>(const DocumentQuestion&)>;

// The documents of money that enters or leaves the drawer without a sale:
// a customer's payment on account, a payment to a supplier, a cash deposit
// and a cash withdrawal. Each one asks its amount (and counterpart) through
// the prompt before it writes, then records one cash movement and, for the
// payments, applies the amount to what the customer or supplier owes,
// oldest document first (DCxC/AplCxC, DCxP/AplDCxP), all in one
// transaction (a savepoint inside the caller's).
//
// Rules:
// - An amount of 0 or less, a payment without its customer or supplier, or
//   a prompt the person cancels gives no document (LastErrDescrip says why;
//   empty when the person cancelled).
// - Every document belongs to an open cut: the one given, or the cash
//   logic's current cut when none is given (a supplier payment always goes
//   to the current cut). Without an open cut, or without a user logged in,
//   the document is refused before anything is asked or written.
// - Withdrawals and supplier payments take cash only when the drawer holds
//   it (the cash logic's rule).
// - A payment larger than what is owed is recorded whole; the part that
//   finds no open document stays unapplied.
class CashDocuments : public QObject
{
    Q_OBJECT
public:
    explicit CashDocuments(QObject* parent = nullptr);

    // Not owned.
    void SetObjects(db::Connection* connection, cashrules::LBEfectivo* cash);
    DocumentPrompt prompt;

    // Customer payment: cut, customer (0: asked), date, text, concepto,
    // amount (0: asked), and two switches kept for the callers.
    std::unique_ptr<entities::MovCaja> AbonoCliente(entities::Corte* cut, qint64 customer, const QDate& date,
                                                    const QString& text, const QString& concepto, Currency amount,
                                                    bool, bool);
    // Supplier payment: supplier (0: asked), date, text, concepto, amount
    // (0: asked), three switches kept for the callers. In the current cut.
    std::unique_ptr<entities::MovCaja> PagoProveedor(qint64 supplier, const QDate& date, const QString& text,
                                                     const QString& concepto, Currency amount, bool, bool, bool);
    // Cash deposit: cut (none: the current cut), text, concepto,
    // currency, amount (0: asked), category, two switches, document type.
    std::unique_ptr<entities::MovCaja> IngresoCaja(entities::Corte* cut, const QString& text, const QString& concepto,
                                                   qint64 currency, Currency amount, qint64 category, bool, bool,
                                                   int documentType);
    // Cash withdrawal: cut, text, concepto, currency, amount (0: asked),
    // category, document type, two switches.
    std::unique_ptr<entities::MovCaja> EgresoCaja(entities::Corte* cut, const QString& text, const QString& concepto,
                                                  qint64 currency, Currency amount, qint64 category,
                                                  int documentType, bool, bool);

    int LastErrCode = 0;
    QString LastErrDescrip;

private:
    // The open cut a document goes to (`cut`, else the current one), once a
    // user is logged in; nullptr with the reason in the error members.
    entities::Corte* openCut(entities::Corte* cut);
    std::optional<DocumentAnswer> ask(const DocumentQuestion& question, Currency amount);
    // Records a deposit or withdrawal once its cut is open and it is answered.
    std::unique_ptr<entities::MovCaja> cashMovement(bool income, entities::Corte* cut, const QString& text,
                                                    const QString& concepto, qint64 currency, Currency amount,
                                                    qint64 category, int documentType);
    bool fail(int code, const QString& text);
    bool failFromDatabase();
    // Applies the movement's amount to the open documents of the party.
    bool apply(bool customer, qint64 party, qint64 movement, Currency amount, const QString& reference);
    std::unique_ptr<entities::MovCaja> loadMovement(qint64 key);
    // A customer's payment (in `cut`) or a supplier's (in the current cut).
    std::unique_ptr<entities::MovCaja> payment(bool customer, entities::Corte* cut, qint64 party, const QString& text,
                                               const QString& concepto, Currency amount);

    QPointer<db::Connection> m_connection;
    QPointer<cashrules::LBEfectivo> m_cash;
};

enum CashDocumentError {
    ErrNoConnection = 35001,
    ErrAmount = 35002,
    ErrNoParty = 35003,
    ErrNoCut = 35004,
    ErrNoUser = 35005,
};

} // namespace payables
