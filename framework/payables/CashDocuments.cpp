/*
 * Records money entering or leaving a cash cut, either as a plain movement or as a payment that
 * also lowers what a customer owes or a supplier is owed. Public calls go through openCut, which
 * clears the last error and finds an open cut, and then ask, which gets a missing amount or party
 * from `prompt`. The cash rules then create the movement. A payment does this in a transaction,
 * together with spreading the amount over open documents. A null result with LastErrCode 0 means
 * that the prompt was cancelled or not set.
 */
#include "framework/payables/CashDocuments.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

#include <QUuid>

namespace payables {

namespace {

// Id128 gives 32 hex digits without braces or hyphens.
QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// The movement of a cash document as the person confirmed it: their notes
// follow the concept.
cashrules::Movement confirmedMovement(const DocumentAnswer& answer, const QString& text, const QString& concepto)
{
    // A concept "Abono" with the notes "parcial" becomes "Abono: parcial". The amount is the
    // confirmed one, which may differ from what the caller passed.
    cashrules::Movement m;
    m.reference = text;
    m.concepto = answer.notes.isEmpty() ? concepto : concepto + QStringLiteral(": ") + answer.notes;
    m.amount = answer.amount;
    return m;
}

} // namespace

CashDocuments::CashDocuments(QObject* parent) : QObject(parent) {}

// Has to be called before a document is recorded: while either pointer is null, openCut refuses
// with ErrNoConnection.
void CashDocuments::SetObjects(db::Connection* connection, cashrules::LBEfectivo* cash)
{
    m_connection = connection;
    m_cash = cash;
}

// Returns false so that a bool method can end with `return fail(...)`; methods that return
// pointers call it and then return null themselves.
bool CashDocuments::fail(int code, const QString& text)
{
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

// Copies the connection's error at once, before later work on the same connection can replace it.
// The connection must not be null.
bool CashDocuments::failFromDatabase()
{
    return fail(m_connection->lastErrorNumber(), m_connection->lastErrorText());
}

// Takes the given cut or, when it is null, the current one, and returns it only if it is open.
// Clearing the error here, at the start of an operation, is what lets a caller tell a cancelled
// prompt from a failure.
entities::Corte* CashDocuments::openCut(entities::Corte* cut)
{
    LastErrCode = 0;
    LastErrDescrip.clear();
    if (!m_connection || !m_cash) {
        fail(ErrNoConnection, QStringLiteral("No hay conexión con la base de datos."));
        return nullptr;
    }
    if (!m_cash->CurrentUser()) {
        fail(ErrNoUser, QStringLiteral("No hay un usuario en sesión. Inicie sesión para registrar movimientos de caja."));
        return nullptr;
    }
    entities::Corte* target = cut ? cut : m_cash->CorteActual();
    if (!target || !m_cash->CorteEstaAbierto(target->keyValue())) {
        // With a cut at hand, a code other than ErrNoCut is passed on as the cash rules reported
        // it. Otherwise the person is told to open a session.
        if (target && m_cash->LastErrCode != cashrules::ErrNoCut)
            fail(m_cash->LastErrCode, m_cash->LastErrDescrip);
        else
            fail(ErrNoCut, QStringLiteral("No hay un corte de caja abierto. Abra una sesión de caja para registrar "
                                          "movimientos de caja."));
        return nullptr;
    }
    return target;
}

// Prompts only for what is missing: an amount of 150 for customer 7 passes straight through, while
// an amount of 0 or a party key of 0 opens the prompt. Whatever the source, the result has an
// amount above zero and, where a party is called for, a key above zero.
std::optional<DocumentAnswer> CashDocuments::ask(const DocumentQuestion& question, Currency amount)
{
    DocumentAnswer answer;
    answer.amount = amount;
    answer.counterpart = question.counterpartKey;
    const bool needsParty = question.counterpart != DocumentQuestion::Nadie && question.counterpartKey <= 0;
    if (amount <= Currency() || needsParty) {
        if (!prompt)
            return std::nullopt;
        // A cancelled prompt sets no error, as giving up isn't a failure.
        std::optional<DocumentAnswer> given = prompt(question);
        if (!given)
            return std::nullopt;
        // The answer replaces the caller's values as a whole, so the checks below have to follow
        // it.
        answer = *given;
    }
    if (answer.amount <= Currency()) {
        fail(ErrAmount, QStringLiteral("El importe debe ser mayor que cero."));
        return std::nullopt;
    }
    if (question.counterpart != DocumentQuestion::Nadie && answer.counterpart <= 0) {
        fail(ErrNoParty, question.counterpart == DocumentQuestion::Cliente ? QStringLiteral("Seleccione un cliente.")
                                                                           : QStringLiteral("Seleccione un proveedor."));
        return std::nullopt;
    }
    return answer;
}

std::unique_ptr<entities::MovCaja> CashDocuments::loadMovement(qint64 key)
{
    auto doc = std::make_unique<entities::MovCaja>();
    if (!doc->LoadFromADOConnection(key, {}, m_connection, 1)) {
        failFromDatabase();
        return nullptr;
    }
    return doc;
}

// Spreads a payment over the party's open documents, oldest first. With 100 to apply and balances
// of 60 and 70, the first is settled and the second drops to 30. If the documents owe less than
// the amount, the rest stays unapplied and the result is still true. It must run inside the
// caller's transaction, since a failure halfway leaves earlier updates behind.
bool CashDocuments::apply(bool customer, qint64 party, qint64 movement, Currency amount, const QString& reference)
{
    const QString owed = customer ? QStringLiteral("DCxC") : QStringLiteral("DCxP");
    const QString applied = customer ? QStringLiteral("AplCxC") : QStringLiteral("AplDCxP");
    const QString owner = customer ? QStringLiteral("FK_DCxC_Aplicaciones") : QStringLiteral("FK_DCxP_Aplicaciones");
    const QString partyColumn = customer ? QStringLiteral("ICliente") : QStringLiteral("IProveedor");
    // Only the fixed names chosen above are placed into the SQL text; the party key is bound as a
    // value.
    std::optional<db::Recordset> open = m_connection->OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Saldo FROM %1 WHERE %2 = ? AND Saldo > 0 AND TipoDocumento <> 5 AND Status <> 99 "
                       "ORDER BY Fecha, Sys_PK")
            .arg(owed, partyColumn),
        {party});
    if (!open)
        return failFromDatabase();
    struct Take
    {
        qint64 document;
        Currency amount;
    };
    // The shares are worked out before the first write, so the updates can't disturb the rows
    // still being read.
    QList<Take> takes;
    Currency rest = amount;
    for (; !open->eof() && rest > Currency(); open->MoveNext()) {
        const Currency balance = open->field(QStringLiteral("Saldo")).asCurrency();
        const Currency take = balance < rest ? balance : rest;
        takes.append({open->value(QStringLiteral("Sys_PK")).toLongLong(), take});
        rest -= take;
    }
    // Read once, so the applications of one payment share the same time.
    const QDateTime now = m_cash->Reloj();
    for (const Take& t : takes) {
        qint64 changed = 0;
        // The condition on Saldo guards against a balance lowered since it was read: with 60 to
        // take and only 20 left, no row changes, `changed` stays 0 and the payment fails instead
        // of leaving a negative balance.
        if (!m_connection->Execute(QStringLiteral("UPDATE %1 SET Saldo = Saldo - ? WHERE Sys_PK = ? AND Saldo >= ?")
                                       .arg(owed),
                                   {QVariant::fromValue(t.amount), t.document, QVariant::fromValue(t.amount)},
                                   &changed))
            return failFromDatabase();
        if (changed != 1)
            return fail(ErrAmount, QStringLiteral("El saldo del documento %1 cambió mientras se aplicaba el pago.")
                                       .arg(t.document));
        // One row per document touched, tied to the cash movement through IMovCaja.
        if (!m_connection->Execute(QStringLiteral("INSERT INTO %1 (Sys_GUID, %2, Fecha, Importe, Referencia, "
                                                  "IMovCaja) VALUES (?, ?, ?, ?, ?, ?)")
                                       .arg(applied, owner),
                                   {newGuid(), t.document, now, QVariant::fromValue(t.amount), reference, movement}))
            return failFromDatabase();
    }
    return true;
}

// Common path of customer and supplier payments. From the transaction on, every failure returns
// before commit, so the movement, its party and the lowered balances are kept together or not at
// all.
std::unique_ptr<entities::MovCaja> CashDocuments::payment(bool customer, entities::Corte* cut, qint64 party,
                                                           const QString& text, const QString& concepto,
                                                           Currency amount)
{
    entities::Corte* target = openCut(cut);
    if (!target)
        return nullptr;
    // From here on the party is `answer->counterpart`; `party` may have been 0 and chosen in the
    // prompt.
    const std::optional<DocumentAnswer> answer = ask(
        {concepto, customer ? DocumentQuestion::Cliente : DocumentQuestion::Proveedor, party}, amount);
    if (!answer)
        return nullptr;
    db::Transaction tx(*m_connection);
    if (!tx.ok()) {
        failFromDatabase();
        return nullptr;
    }
    const cashrules::Movement m = confirmedMovement(*answer, text, concepto);
    // A customer's money comes in; a supplier's goes out of this cut.
    std::unique_ptr<entities::MovCaja> movement = customer ? m_cash->Ingreso(target, m) : m_cash->Egreso(target, m);
    if (!movement) {
        fail(m_cash->LastErrCode, m_cash->LastErrDescrip);
        return nullptr;
    }
    const qint64 key = movement->keyValue();
    // Only a customer is written on the movement itself. A supplier payment is linked to its
    // documents by the rows that apply() inserts.
    if (customer && !m_connection->Execute(QStringLiteral("UPDATE MovCaja SET ICliente = ? WHERE Sys_PK = ?"),
                                           {answer->counterpart, key})) {
        failFromDatabase();
        return nullptr;
    }
    // No error is set here because apply() has already recorded its own.
    if (!apply(customer, answer->counterpart, key, answer->amount, text))
        return nullptr;
    if (!tx.commit()) {
        failFromDatabase();
        return nullptr;
    }
    // Read again from the database, since the customer was written by SQL after the movement
    // object was made.
    return loadMovement(key);
}

// The date and both flags are ignored.
std::unique_ptr<entities::MovCaja> CashDocuments::AbonoCliente(entities::Corte* cut, qint64 customer, const QDate&,
                                                               const QString& text, const QString& concepto,
                                                               Currency amount, bool, bool)
{
    return payment(true, cut, customer, text, concepto, amount);
}

// Takes no cut from its caller: the null makes openCut use the current one. The date and the three
// flags are ignored.
std::unique_ptr<entities::MovCaja> CashDocuments::PagoProveedor(qint64 supplier, const QDate&, const QString& text,
                                                                const QString& concepto, Currency amount, bool, bool,
                                                                bool)
{
    return payment(false, nullptr, supplier, text, concepto, amount);
}

// Plain income or expense without a party, so the prompt appears only when the amount isn't above
// zero. No debt is touched, and the movement comes back as the cash rules made it, without a
// reload.
std::unique_ptr<entities::MovCaja> CashDocuments::cashMovement(bool income, entities::Corte* cut,
                                                               const QString& text, const QString& concepto,
                                                               qint64 currency, Currency amount, qint64 category,
                                                               int documentType)
{
    entities::Corte* target = openCut(cut);
    if (!target)
        return nullptr;
    const std::optional<DocumentAnswer> answer = ask({concepto, DocumentQuestion::Nadie, 0}, amount);
    if (!answer)
        return nullptr;
    // Currency, category and document type come from the caller alone; the prompt's answer doesn't
    // change them.
    cashrules::Movement m = confirmedMovement(*answer, text, concepto);
    m.currency = currency;
    m.category = category;
    m.documentType = documentType;
    std::unique_ptr<entities::MovCaja> movement = income ? m_cash->Ingreso(target, m) : m_cash->Egreso(target, m);
    if (!movement)
        fail(m_cash->LastErrCode, m_cash->LastErrDescrip);
    return movement;
}

std::unique_ptr<entities::MovCaja> CashDocuments::IngresoCaja(entities::Corte* cut, const QString& text,
                                                              const QString& concepto, qint64 currency,
                                                              Currency amount, qint64 category, bool, bool,
                                                              int documentType)
{
    return cashMovement(true, cut, text, concepto, currency, amount, category, documentType);
}

// Here `documentType` comes before the two ignored flags, while in IngresoCaja it comes after
// them. Since bool and int convert silently, arguments copied from one call to the other would
// compile with the wrong meaning.
std::unique_ptr<entities::MovCaja> CashDocuments::EgresoCaja(entities::Corte* cut, const QString& text,
                                                             const QString& concepto, qint64 currency,
                                                             Currency amount, qint64 category, int documentType,
                                                             bool, bool)
{
    return cashMovement(false, cut, text, concepto, currency, amount, category, documentType);
}

} // namespace payables
