// The sale operations of the sale-logic object: creating tickets and table
// accounts, writing the orders the order dialog confirms, the sale lock and
// the kitchen orders printed once an order is committed.
#include "pos/shared/sale/cAppLogic.h"

#include "pos/shared/sale/CommitRetry.h"
#include "pos/shared/sale/SaleCodes.h"

#include "controls/fingerkit/OrderLine.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/core/Currency.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/folios/FolioService.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/settings/AppVars.h"
#include "framework/ui/MessageService.h"
#include "libs/rulecore/cActions.h"
#include "libs/rulecore/eGUID.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace pos {

namespace {

// Why an order cannot be taken, or "" when it can: every line sells a
// quantity above zero (at least a millionth, the finest quantity stock
// keeps) at a price of zero or more, and neither a line's amount nor the
// order's total goes beyond what an amount can hold. Returns are made
// elsewhere; an order never carries a negative line.
QString orderRefusal(const cAppLogic::OrderLines& lines)
{
    // Lines are tested in list order and the first failing one names itself in the message. For
    // the order total, that is the line whose amount carries the running sum past the limit, which
    // need not be the largest one.
    Currency total;
    for (const auto& line : lines) {
        // A null entry is skipped, not refused, so an empty list or one holding nothing but null
        // entries passes this check with a total of zero.
        if (!line)
            continue;
        const fingerkit::tImporteAB base = line->ImporteBase();
        const QString name = line->Descripcion.isEmpty() ? QStringLiteral("un producto") : line->Descripcion;
        // The finite test has to come first: comparing NaN with anything gives false, and infinity
        // is not below one, so either would slip past the second test. Quantities are scaled to
        // millionths: 0.0000005 gives 0.5 and is refused, while 0.000001 may come out a hair under
        // 1 in binary arithmetic and is let through by the 1e-9 slack.
        if (!std::isfinite(base.Cantidad) || base.Cantidad * 1e6 < 1 - 1e-9)
            return QStringLiteral("La cantidad de %1 no es válida: debe ser mayor que cero.").arg(name);
        if (base.PrecioU < Currency())
            return QStringLiteral("El precio de %1 no es válido: no puede ser negativo.").arg(name);
        // Three steps can run out of range: the line's own amount, its price times quantity, and
        // the growth of the order total. Each hands an empty optional on to the next, so one test
        // of the last result covers all three.
        const std::optional<fingerkit::tImporteAB> amount = line->tryImporteTotal();
        const std::optional<Currency> sum =
            amount ? Currency::checkedMul(amount->PrecioU, amount->Cantidad) : std::nullopt;
        const std::optional<Currency> grown = sum ? Currency::checkedAdd(total, *sum) : std::nullopt;
        if (!grown)
            return QStringLiteral("El importe de %1 excede el máximo que se puede registrar.").arg(name);
        total = *grown;
    }
    return {};
}

// Whether an open or closed account other than `saleKey` carries the table's
// name, read once this connection has written its own claim: the read locks
// the accounts it finds (on MariaDB it waits for one another till is moving
// onto the table), so of two tills racing for one table the second sees the
// first.
std::optional<bool> tableTakenElsewhere(db::Connection& cnn, const QString& table, qint64 saleKey)
{
    // The two status codes are formatted into the text as numbers, while the table name and the
    // key are bound. Leaving out the caller's own key matters because its row already carries the
    // table name and would otherwise be found as a rival.
    const std::optional<db::Recordset> others = cnn.OpenRecordset(
        QStringLiteral("SELECT Sys_PK FROM Venta WHERE tlvnMesa = ? AND Sys_PK <> ? AND StatusAdministrativo IN (%1, %2)")
                .arg(int(sale::CuentaAbierta))
                .arg(int(sale::CuentaCerrada))
            + cnn.dialect().forUpdate(),
        {table, saleKey});
    // A failed read is kept apart from "not taken": an empty result means the table's state is
    // unknown, and callers must refuse on it just as they do on true.
    if (!others)
        return std::nullopt;
    return others->hasRow();
}

const char* const kNoDefaultCustomer = "No se puede continuar porque no existe un cliente predeterminado.";

// Turns a database or property value into a key, with 0 standing for no key. Invalid and NULL
// values give 0, and so does text that is not a number, because toLongLong returns 0 when it
// cannot convert. Callers therefore test for keys above zero; the same helper also reads counts.
qint64 keyOf(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toLongLong() : 0;
}

} // namespace

// --- errors and set-up ------------------------------------------------------

bool cAppLogic::failWith(qint64 code, const QString& text)
{
    // The result is false in every case, so a bool method can record its error and leave in one
    // return statement. Methods that return an optional call this first and then return nullopt
    // themselves.
    LastErrCode = int(code);
    LastErrDescrip = text;
    return false;
}

// With no connection object there is no error to read, so a rule error is recorded instead.
// Otherwise the connection's last error is copied as it stands at this moment, so call this right
// after the failing operation, before another statement runs on the connection.
bool cAppLogic::connectionFailed()
{
    if (!m_objects.DataAccess)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay conexión con la base de datos."));
    return failWith(m_objects.DataAccess->lastErrorNumber(), m_objects.DataAccess->lastErrorText());
}

void cAppLogic::registerScreen(QObject* screen)
{
    // Names are lowered here and again in the lookup, so the case of a screen's object name does
    // not matter. Registering a second screen under the same name makes the lookup return the
    // newer one.
    if (screen)
        m_screens.insert(screen->objectName().toLower(), screen);
}

QObject* cAppLogic::screen(const char* name) const
{
    // An unregistered name yields a null pointer, so callers test the result before using it, or
    // pass it to bringBack, which accepts null.
    return m_screens.value(QString::fromLatin1(name).toLower()).data();
}

void cAppLogic::bringBack(QObject* target, bool maximised)
{
    // Null is accepted so that callers can hand over the result of a screen lookup without testing
    // it first.
    if (!target)
        return;
    // When this hook is set it replaces the default handling completely, including the raise
    // below.
    if (sale.bringToFront) {
        sale.bringToFront(target, maximised);
        return;
    }
    // The target is known only as a QObject, so its show and raise methods are invoked by name
    // instead of through a window type. Showing comes before raising, since a hidden window has
    // nothing to bring forward.
    QMetaObject::invokeMethod(target, maximised ? "showMaximized" : "show");
    QMetaObject::invokeMethod(target, "raise");
}

void cAppLogic::AlCrearOrden(qint64 order)
{
    // The rules raise this once per order after the outermost commit, in
    // the order they wrote them; nothing is printed for a rolled-back order.
    if (sale.printOrder)
        sale.printOrder(order);
}

// Opens a transaction and hands its ownership to the caller, who must commit it; destroying it
// uncommitted rolls the work back. A null result means no transaction could be opened, and the
// error is then already recorded. With retry set, one reconnection and one second attempt are
// made.
std::unique_ptr<db::Transaction> cAppLogic::beginWork(bool retry)
{
    if (!m_objects.DataAccess) {
        connectionFailed();
        return nullptr;
    }
    auto tx = std::make_unique<db::Transaction>(*m_objects.DataAccess);
    if (tx->ok())
        return tx;
    // The failed transaction object holds a reference to the connection, so it is destroyed before
    // that connection is reopened beneath it.
    tx.reset();
    // A reconnect inside an open transaction would lose the caller's work.
    if (retry && m_objects.DataAccess->transactionLevel() == 0) {
        const bool reopened = sale.reconnect ? sale.reconnect() : m_objects.DataAccess->Reconnect();
        if (reopened) {
            tx = std::make_unique<db::Transaction>(*m_objects.DataAccess);
            if (tx->ok())
                return tx;
            tx.reset();
        }
    }
    // Reached after a first failure without a retry, after a failed reconnection, or after a
    // failed second attempt. The recorded error is the connection's latest one, not necessarily
    // the one that made the first attempt fail.
    connectionFailed();
    return nullptr;
}

bool cAppLogic::HasRows(const db::Recordset* rows)
{
    return rows && rows->hasRow();
}

// --- ticket creation --------------------------------------------------------

std::optional<cAppLogic::CreatedTicket> cAppLogic::CreateTicket(qint64 centre, qint64 customer, qint64 currency,
                                                                const QString& table, qint64 waiter, int guests,
                                                                const QString& tableNote, const QString& notes,
                                                                int statusAdministrativo)
{
    // This form opens its own transaction level and ties the ticket to the current cut. Because it
    // owns the level, the folio is saved before the row is inserted, and the returned ticket
    // already carries its reference.
    return createTicket(centre, customer, currency, table, waiter, guests, tableNote, notes, statusAdministrativo,
                        true, true);
}

// Works in a fixed order: read the register, rate and series, prepare the folio, open the
// transaction if this call owns one, save or defer the folio, insert the sale, check the table
// again, commit. A failure gives nullopt with the error recorded. When ownLevel is false, a folio
// or sale row may already be written by then, so the caller has to roll back its own transaction.
std::optional<cAppLogic::CreatedTicket> cAppLogic::createTicket(qint64 centre, qint64 customer, qint64 currency,
                                                                const QString& table, qint64 waiter, int guests,
                                                                const QString& tableNote, const QString& notes,
                                                                int statusAdministrativo, bool ownLevel,
                                                                bool withCut, bool folioAtEnd)
{
    clearError();
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn) {
        connectionFailed();
        return std::nullopt;
    }

    // Zero stands for no cut. It is still bound into the lookup below, and when no cut row
    // matches, the one-by-one reads produce the message about the cut. When withCut is false, both
    // the cut and the register are stored as NULL.
    const qint64 cut = withCut && m_objects.LBEfectivo ? m_objects.LBEfectivo->currentCutKey() : 0;
    folios::FolioService folios(*cnn);
    // A configured series key takes precedence over the series text. The one-by-one path further
    // down repeats this choice when it prepares the folio, so the two must change together or the
    // paths could number tickets from different series.
    const folios::FolioService::SeriesLookup series =
        Settings.gTicketSeriesKey > 0
            ? folios::FolioService::lookup(QStringLiteral("b"), Settings.gTicketSeriesKey)
            : folios::FolioService::lookup(QStringLiteral("b"), folios::Ticket, Settings.gTicketSeries);
    qint64 cashRegister = 0;
    Currency rate;
    std::optional<folios::Folio> folio;
    // The cut's register, the currency's rate and the ticket series in one
    // read. When one of them is missing (or the read fails) they are read
    // again one by one, so that the first one missing gives its message.
    // Without the cut the register is not read either.
    std::optional<db::Recordset> basis =
        withCut ? cnn->OpenRecordset(QStringLiteral("SELECT c.ICaja, d.TCambio, ") + series.columns
                                         + QStringLiteral(" FROM Corte c, Divisa d, BlockDocumentos b WHERE "
                                                          "c.Sys_PK = ? AND d.Sys_PK = ? AND ")
                                         + series.condition,
                                     QVariantList{cut, currency} + series.values)
                : cnn->OpenRecordset(QStringLiteral("SELECT 0, d.TCambio, ") + series.columns
                                         + QStringLiteral(" FROM Divisa d, BlockDocumentos b WHERE d.Sys_PK = ? AND ")
                                         + series.condition,
                                     QVariantList{currency} + series.values);
    if (HasRows(basis ? &*basis : nullptr)) {
        // Fields are read by position: register first, rate second, series columns from index 2
        // onwards. The query without a cut selects a literal 0 in the first place to keep those
        // positions the same.
        cashRegister = basis->field(0).asLong();
        rate = basis->field(1).asCurrency();
        folio = folios.prepare(folios::FolioService::seriesOf(*basis, 2), folios::Ticket);
    } else {
        if (withCut) {
            std::optional<db::Recordset> cutRow =
                cnn->OpenRecordset(QStringLiteral("SELECT ICaja FROM Corte WHERE Sys_PK = ?"), {cut});
            // A read that failed and a read that found nothing are told apart here: the first
            // keeps the connection's error number and text, the second becomes a rule error saying
            // that no cut is open.
            if (!HasRows(cutRow ? &*cutRow : nullptr)) {
                const QString why = cutRow ? QStringLiteral("no hay corte abierto") : cnn->lastErrorText();
                failWith(cutRow ? rulecore::cActions::RuleError : cnn->lastErrorNumber(),
                         QStringLiteral("Error al obtener corte actual en la nueva venta (%1)").arg(why));
                return std::nullopt;
            }
            cashRegister = keyOf(cutRow->value(QStringLiteral("ICaja")));
        }

        std::optional<db::Recordset> currencyRow =
            cnn->OpenRecordset(QStringLiteral("SELECT TCambio FROM Divisa WHERE Sys_PK = ?"), {currency});
        if (!HasRows(currencyRow ? &*currencyRow : nullptr)) {
            const QString why = currencyRow ? QStringLiteral("la divisa %1 no existe").arg(currency)
                                            : cnn->lastErrorText();
            failWith(currencyRow ? rulecore::cActions::RuleError : cnn->lastErrorNumber(),
                     QStringLiteral("Error al obtener divisa (%1)").arg(why));
            return std::nullopt;
        }
        rate = currencyRow->field(QStringLiteral("TCambio")).asCurrency();

        folio = Settings.gTicketSeriesKey > 0 ? folios.prepare(Settings.gTicketSeriesKey, folios::Ticket)
                                              : folios.prepare(folios::Ticket, Settings.gTicketSeries);
    }
    // Both paths meet here with the folio possibly empty, either because the series was not found
    // or because it could not supply a folio. Nothing has been written yet and no transaction of
    // this call is open, so returning is enough.
    if (!folio) {
        failWith(rulecore::cActions::RuleError,
                 QStringLiteral("No se puedo crear un folio válido con la serie: %1\n Revise que la serie se "
                                "encuentre activa en el BackOffice.")
                     .arg(Settings.gTicketSeries));
        return std::nullopt;
    }

    // A caller that runs this inside its own transaction and rolls all of it
    // back on a failure needs no level of this one's.
    std::unique_ptr<db::Transaction> tx;
    // The lookups above ran before this transaction, which keeps it short and means a reconnection
    // here loses no work of this call. If an outer transaction is already open, beginWork does not
    // reconnect.
    if (ownLevel) {
        tx = beginWork(true);
        if (!tx)
            return std::nullopt;
    }
    CreatedTicket created;
    // Deferring is honoured only inside a caller's transaction. The sale row is then inserted with
    // NULL folio and reference, and the caller must run takeTicketFolio before committing, or the
    // ticket stays without a number.
    if (folioAtEnd && !ownLevel) {
        created.pendingFolio = *folio;
    } else {
        // Saving gives the folio its final number, so its text is built only afterwards, and the
        // key bound into the insert is also read after this point.
        if (!saveTicketFolio(folios, *folio))
            return std::nullopt;
        created.reference = folios::FolioService::text(*folio);
    }

    // The sale keeps the moment it was opened, to the second.
    const QDateTime now = TlvnBLogic()->Reloj();
    // The twenty values follow the column list of the insert exactly, so a column added there
    // needs its value at the same position here. Register, cut, centre, customer and waiter keys
    // of zero or less become NULL, so the row does not refer to a record with key 0; the currency
    // key is stored as given.
    const QVariantList values{rulecore::eGUID().GetGUID(),
                              int(sale::Ticket),
                              QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())),
                              statusAdministrativo,
                              int(sale::SinEntregar),
                              int(sale::NoFacturada),
                              int(sale::NoCobrada),
                              cashRegister > 0 ? QVariant(cashRegister) : QVariant(),
                              cut > 0 ? QVariant(cut) : QVariant(),
                              centre > 0 ? QVariant(centre) : QVariant(),
                              customer > 0 ? QVariant(customer) : QVariant(),
                              currency,
                              QVariant::fromValue(rate),
                              table,
                              guests,
                              tableNote,
                              notes,
                              waiter > 0 ? QVariant(waiter) : QVariant(),
                              created.pendingFolio ? QVariant() : QVariant(folio->key),
                              created.pendingFolio ? QVariant() : QVariant(created.reference)};
    // The values come from a SELECT over a one-row derived table instead of a VALUES list, because
    // a WHERE clause can then be added. The statement inserts one row, or none when that condition
    // fails.
    QString sql = QStringLiteral(
        "INSERT INTO Venta (Sys_GUID, Documento, Fecha, StatusAdministrativo, StatusEntrega, StatusFacturacion, "
        "StatusFinanciero, ICaja, ICorte, ICConsumo, ICliente, IDivisa, TipoCambio, tlvnMesa, TlvnPersonas, "
        "TlvnNota, Notas, IAgente, IFolio, Referencia) "
        "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM (SELECT 1 AS uno) unafila");
    QVariantList bound = values;
    // Sales without a table name get no condition, so any number of them can be open at the same
    // time.
    if (!table.isEmpty()) {
        // A table is taken only while no open or closed account carries its
        // name; the engine decides between workstations racing for it.
        sql += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Venta WHERE tlvnMesa = ? "
                              "AND StatusAdministrativo IN (%1, %2))")
                   .arg(int(sale::CuentaAbierta))
                   .arg(int(sale::CuentaCerrada));
        // The placeholder in the added condition is the last one in the statement, so the table
        // name is bound a second time at the end of the list.
        bound << table;
    }
    qint64 affected = 0;
    if (!cnn->Execute(sql, bound, &affected)) {
        failWith(cnn->lastErrorNumber(), QStringLiteral("Error al guarda venta (%1)").arg(cnn->lastErrorText()));
        return std::nullopt;
    }
    // No error but no row inserted means that the condition held the insert back, so the table
    // already carries an account.
    if (affected != 1) {
        failWith(rulecore::cActions::RuleError,
                 QStringLiteral("Error al guarda venta (la mesa %1 ya tiene una cuenta abierta)").arg(table));
        return std::nullopt;
    }
    // The key is read before any other statement runs on the connection, and the check below needs
    // it to tell this sale from the others.
    created.key = cnn->lastInsertId();
    if (!table.isEmpty()) {
        // The condition in the insert may not have seen a row that another till had written but
        // not yet committed, so the table is checked once more now that this row exists. A failed
        // check refuses the ticket as well; only the message differs.
        const std::optional<bool> taken = tableTakenElsewhere(*cnn, table, created.key);
        if (!taken || *taken) {
            failWith(rulecore::cActions::RuleError,
                     taken ? QStringLiteral("Error al guarda venta (la mesa %1 ya tiene una cuenta abierta)").arg(table)
                           : QStringLiteral("Error al guarda venta (%1)").arg(cnn->lastErrorText()));
            return std::nullopt;
        }
    }
    // There is no transaction object when the caller owns the level; the commit is then left to
    // the caller, and the returned key is valid only if that commit succeeds.
    if (tx && !tx->commit()) {
        connectionFailed();
        return std::nullopt;
    }
    return created;
}

// The folio is taken by reference because saving changes it: callers read its number, text and key
// from the same object afterwards.
bool cAppLogic::saveTicketFolio(folios::FolioService& folios, folios::Folio& folio)
{
    if (folios.save(folio))
        return true;
    // The number is taken as the folio is saved, so a failed save has none
    // to show: the series and the cause say what went wrong.
    QString text = QStringLiteral("No se pudo guardar folio %1")
                       .arg(folio.number > 0 ? QString::number(folio.number) : folio.serie.trimmed());
    if (!folios.lastErrDescrip.isEmpty())
        text += QStringLiteral(" (%1)").arg(folios.lastErrDescrip);
    return failWith(rulecore::cActions::RuleError, text);
}

// Completes a ticket whose folio was deferred: saves the folio and writes its key and text into
// the sale row. It must run in the transaction that inserted the sale. A ticket with no pending
// folio is left alone and counts as success, so a second call changes nothing.
bool cAppLogic::takeTicketFolio(CreatedTicket& created)
{
    if (!created.pendingFolio)
        return true;
    db::Connection* cnn = m_objects.DataAccess;
    folios::FolioService folios(*cnn);
    // The work is done on a copy, and the ticket is updated only after the database has accepted
    // both writes. If either fails, the ticket still shows its folio as pending.
    folios::Folio folio = *created.pendingFolio;
    if (!saveTicketFolio(folios, folio))
        return false;
    const QString reference = folios::FolioService::text(folio);
    if (!cnn->Execute(QStringLiteral("UPDATE Venta SET IFolio = ?, Referencia = ? WHERE Sys_PK = ?"),
                      {folio.key, reference, created.key}))
        return failWith(cnn->lastErrorNumber(), QStringLiteral("Error al guarda venta (%1)").arg(cnn->lastErrorText()));
    created.reference = reference;
    created.pendingFolio.reset();
    return true;
}

// --- the order of the dialog --------------------------------------------------

std::optional<cAppLogic::FormOrder> cAppLogic::readFormOrder() const
{
    // Takes the order from the dialog through the named properties of its child control, so this
    // code does not depend on the dialog's class. Nullopt means there is no dialog or no such
    // control, which is different from an order without lines.
    if (!CurrentForm)
        return std::nullopt;
    QObject* control = CurrentForm->findChild<QObject*>(QStringLiteral("ctrComanda"));
    if (!control)
        return std::nullopt;
    FormOrder order;
    // A property that is absent or of another type converts to a null pointer, which is replaced
    // by an empty list. Callers can therefore dereference the lines of a returned order without
    // testing them.
    order.lines = control->property("ComandaCol").value<std::shared_ptr<OrderLines>>();
    if (!order.lines)
        order.lines = std::make_shared<OrderLines>();
    // An absent property reads as an invalid value, so the key becomes 0, meaning that the order
    // belongs to no sale yet.
    order.sale = keyOf(control->property("Venta_SysPK"));
    order.waiter = keyOf(control->property("Mesero_SysPK"));
    order.notes = control->property("NotasGenerales").toString();
    return order;
}

bool cAppLogic::writeOrder(const OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes)
{
    // The whole order is judged before anything is written. The two rule calls below need a
    // transaction opened by the caller: if the second fails, the production orders of the first
    // are already written and only a rollback removes them.
    if (const QString refused = orderRefusal(lines); !refused.isEmpty())
        return failWith(rulecore::cActions::RuleError, refused);
    rulecore::cActions* rules = TlvnBLogic();
    // When a rule call fails, its code and text are copied into this object, because the callers
    // of the sale operations read the error here and not from the rules object.
    if (!rules->CrearOrdenProduccion(lines, saleKey, waiter, sale.centre, Settings.gDefaultCurrency, notes, false,
                                     int(Settings.gProductionMode), false))
        return failWith(rules->LastErrCode, rules->LastErrDescrip);
    // Progress is reported after each step has succeeded but before the commit, so it does not
    // mean that the work is final.
    progress("ordenes");
    if (!rules->ActualizarDetalleVenta(lines, saleKey, sale.warehouse))
        return failWith(rules->LastErrCode, rules->LastErrDescrip);
    progress("lineas");
    return true;
}

// Adds an order to an existing sale in one transaction: check that the sale can still change,
// write the order, commit. Because the check runs inside the transaction, whatever hold it takes
// on the row lasts until the commit or the rollback. The return value is false with the error
// recorded if any step fails.
bool cAppLogic::updateSale(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes, bool retry)
{
    clearError();
    std::unique_ptr<db::Transaction> tx = beginWork(retry);
    if (!tx)
        return false;
    // A sale charged or closed since its order dialog opened takes no
    // order: the check and the hold on the row come first.
    if (!TlvnBLogic()->VentaModificable(saleKey))
        return failWith(TlvnBLogic()->LastErrCode, TlvnBLogic()->LastErrDescrip);
    if (!writeOrder(lines, saleKey, waiter, notes))
        return false;  // the guard rolls back
    if (!tx->commit())
        return connectionFailed();
    return true;
}

std::optional<qint64> cAppLogic::createSaleWithOrder(const FormOrder& order, qint64 customer, const QString& notes,
                                                    int status, qint64 waiter, bool retry, bool* saleFailed)
{
    // The sale and its first order stand or fall together: a failing order
    // leaves no sale behind.
    if (saleFailed)
        *saleFailed = true;
    // If no transaction can be opened, the method leaves with the connection's own error text,
    // without the prefix added at the end.
    std::unique_ptr<db::Transaction> tx = beginWork(retry);
    if (!tx)
        return std::nullopt;
    // The ticket's folio is taken last, just before the commit.
    std::optional<CreatedTicket> created =
        createTicket(sale.centre, customer, Settings.gDefaultCurrency, {}, 0, 0, {}, notes, status, false, true, true);
    if (created) {
        // From here on a failure belongs to the order and not to the sale, and the flag lets the
        // caller tell the two apart. It is set back to true if taking the folio fails, since that
        // is part of the sale.
        if (saleFailed)
            *saleFailed = false;
        // The orders carry the waiter passed as an argument, not the one read from the dialog, and
        // they go to the sale just created, so the sale key inside the order is ignored. The sale
        // row itself is created with waiter 0 and therefore stores none.
        if (writeOrder(*order.lines, created->key, waiter, order.notes)) {
            // The series is shared by the tills, so its folio is written only when the order has
            // gone through. A refused order then uses up no number, and the series is held for the
            // shortest time.
            if (!takeTicketFolio(*created)) {
                if (saleFailed)
                    *saleFailed = true;
            } else if (!tx->commit()) {
                connectionFailed();
                return std::nullopt;
            } else {
                return created->key;
            }
        }
    }
    // Reached when the ticket, the order or the folio failed. The step has already recorded its
    // code and text; only the text gains a prefix, and leaving the method rolls the transaction
    // back.
    LastErrDescrip = QStringLiteral("Error al guardar venta. ") + LastErrDescrip;
    return std::nullopt;
}
std::optional<qint64> cAppLogic::CrearVentaConComanda(OrderLines& lines, qint64 customer, const QString& saleNotes,
                                                     const QString& orderNotes, int status, bool reconnect,
                                                     bool* saleFailed)
{
    clearError();
    // The caller keeps the lines; the order only borrows them.
    std::shared_ptr<OrderLines> borrowed(&lines, [](OrderLines*) {});
    // The sale key 0 is a placeholder that is not used, and the waiter is given as -1, meaning
    // none. The borrowed pointer has a deleter that does nothing, so it must not be kept beyond
    // this call.
    return createSaleWithOrder(FormOrder{std::move(borrowed), 0, -1, orderNotes}, customer, saleNotes, status, -1,
                               reconnect, saleFailed);
}

void cAppLogic::handOrderTo(QObject* target, const FormOrder& order, bool maximised)
{
    // Unlike bringBack, this needs a target that is not null. The lines are passed as a shared
    // pointer, so this call makes no copy of them, and both properties are set before the screen
    // comes to the front.
    target->setProperty("ComandaCol", QVariant::fromValue(order.lines));
    target->setProperty("NotasGenerales", order.notes);
    bringBack(target, maximised);
}

void cAppLogic::refreshDelivery()
{
    // The list is told to reload before the screen is shown. If no delivery screen is registered,
    // nothing happens and callers still report success.
    if (QObject* delivery = screen(sale::screens::Delivery)) {
        QMetaObject::invokeMethod(delivery, "Actualizar", Q_ARG(bool, true));
        bringBack(delivery, true);
    }
}

// --- counter ----------------------------------------------------------------

bool cAppLogic::CRCrearVenta()
{
    clearError();
    std::optional<FormOrder> order = readFormOrder();
    if (!order)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay comanda que guardar."));
    if (sale.defaultCustomer < 1)
        return failWith(rulecore::cActions::RuleError, QString::fromUtf8(kNoDefaultCustomer));
    // The sale takes the waiter chosen in the dialog, and a connection that cannot start a
    // transaction is not reopened here, unlike in the variant below that goes on to the customer
    // step.
    const std::optional<qint64> created = createSaleWithOrder(*order, sale.defaultCustomer, QString(),
                                                              sale::CuentaAbierta, order->waiter, false);
    if (!created)
        return false;
    // Payment starts only once the sale has been committed, because it works from the stored key.
    // The sale stands even when no counter screen is registered.
    if (QObject* counter = screen(sale::screens::Counter)) {
        QMetaObject::invokeMethod(counter, "RealizarCobro", Q_ARG(qint64, *created));
        bringBack(counter, true);
    }
    return true;
}

bool cAppLogic::CRCrearVentaDespuesComandar()
{
    clearError();
    // The counter screen is required before anything is saved, because the rest of this flow takes
    // place on it. Without that check a sale could be stored with no screen to finish it on.
    std::optional<FormOrder> order = readFormOrder();
    QObject* counter = screen(sale::screens::Counter);
    if (!order || !counter)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No está disponible la pantalla de mostrador."));
    if (sale.defaultCustomer < 1)
        return failWith(rulecore::cActions::RuleError, QString::fromUtf8(kNoDefaultCustomer));
    // What the cashier confirmed is saved at once, with its sale for the
    // default customer (whose prices the order was taken at): a program that
    // ends during the customer step loses nothing. The customer step then
    // only names the customer of the sale.
    const std::optional<qint64> created =
        createSaleWithOrder(*order, sale.defaultCustomer, QString(), sale::CuentaAbierta, -1, true);
    if (!created)
        return false;
    // The counter first receives the lines and notes, then the key of the stored sale, and only
    // then is the customer search started, so the search begins with the sale already known to the
    // screen.
    handOrderTo(counter, *order, false);
    QMetaObject::invokeMethod(counter, "VentaComandada", Q_ARG(qint64, *created));
    QMetaObject::invokeMethod(counter, "BuscarCliente");
    return true;
}

bool cAppLogic::CRActualizarVenta()
{
    std::optional<FormOrder> order = readFormOrder();
    if (!order)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay comanda que guardar."));
    // The error state is not cleared before this call because updateSale clears it on entry. The
    // sale key comes from the dialog; if it is 0 or the sale has been closed, the check inside
    // updateSale decides.
    if (!updateSale(*order->lines, order->sale, order->waiter, order->notes, true))
        return false;
    if (QObject* counter = screen(sale::screens::Counter)) {
        bringBack(counter, true);
        QMetaObject::invokeMethod(counter, "RealizarCobro", Q_ARG(qint64, order->sale));
    }
    return true;
}

bool cAppLogic::CRActualizarVenta(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes)
{
    // This overload takes the order from its caller instead of the dialog, and afterwards only
    // shows the counter; it does not start the payment as the other one does.
    if (!updateSale(lines, saleKey, waiter, notes, true))
        return false;
    bringBack(screen(sale::screens::Counter), true);
    return true;
}

bool cAppLogic::CRComandaCancelada()
{
    // Nothing is written on a cancelled order, so there is nothing to undo in the database. The
    // result is true even when there is no counter screen to notify.
    if (QObject* counter = screen(sale::screens::Counter)) {
        QMetaObject::invokeMethod(counter, "CancelCommandInFastFood");
        bringBack(counter, true);
    }
    return true;
}

std::optional<QList<cAppLogic::OpenCounterSale>> cAppLogic::VentasAbiertasMostrador()
{
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn)
        return std::nullopt;
    entities::Corte* current = m_objects.LBEfectivo ? m_objects.LBEfectivo->CorteActual() : nullptr;
    // With no current cut both keys are 0, and the query then finds only sales whose cut or
    // register matches 0. The register is needed for the second half of the filter, which picks up
    // sales left behind by a closed cut.
    const qint64 cut = current ? current->keyValue() : 0;
    const qint64 cashRegister = current ? cashrules::LBEfectivo::registerOf(*current) : 0;
    // The open sales of this cut, and those a closed cut of the same
    // register left pending: the cut passes them on to the next session.
    std::optional<db::Recordset> rows = cnn->OpenRecordset(
        QStringLiteral("SELECT v.Sys_PK, v.Referencia, c.Nombre, v.Subtotal, v.Descuento1, v.Descuento2, "
                       "v.Impuesto1, v.Impuesto2, v.Impuesto3, v.Impuesto4, v.ImporteAdicional, "
                       "(SELECT COUNT(*) FROM Orden o WHERE o.IVenta = v.Sys_PK AND o.Status <> ?) AS Ordenes, "
                       "(SELECT COUNT(*) FROM DVenta d WHERE d.FK_Venta_Detalle = v.Sys_PK) AS Lineas "
                       "FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente "
                       "WHERE (v.ICorte = ? OR (v.ICaja = ? AND EXISTS (SELECT 1 FROM Corte k "
                       "WHERE k.Sys_PK = v.ICorte AND k.Cerrado <> 0))) AND v.Documento = ? "
                       "AND v.StatusAdministrativo = ? AND v.StatusFinanciero = ? AND COALESCE(v.tlvnMesa, '') = '' "
                       "ORDER BY v.Sys_PK"),
        {sale::OrdenCancelada, cut, cashRegister, int(sale::Ticket), int(sale::CuentaAbierta), int(sale::NoCobrada)});
    // Nullopt reports a failed read, while an empty list means that there are no open counter
    // sales. The values are bound in the order of the text, so the cancelled-order status comes
    // first: its placeholder is in the column list, ahead of the filter.
    if (!rows)
        return std::nullopt;
    QList<OpenCounterSale> open;
    for (; !rows->eof(); rows->MoveNext()) {
        OpenCounterSale row;
        row.key = keyOf(rows->value(QStringLiteral("Sys_PK")));
        row.reference = rows->value(QStringLiteral("Referencia")).toString();
        row.customer = rows->value(QStringLiteral("Nombre")).toString();
        // A total that cannot be held in a Currency is shown as zero instead of dropping the sale,
        // so one bad row does not hide an open account from the cashier.
        row.total = saleTotalOfRow(*rows).value_or(Currency());
        row.orders = keyOf(rows->value(QStringLiteral("Ordenes")));
        row.lines = keyOf(rows->value(QStringLiteral("Lineas")));
        open << row;
    }
    return open;
}

bool cAppLogic::AsignarClienteVenta(qint64 saleKey, qint64 customer, const QString& notes)
{
    clearError();
    if (!m_objects.DataAccess)
        return connectionFailed();
    // The status conditions are part of the update itself, so a sale charged by another till just
    // before this statement is not changed. The count then tells whether a row was reached, and a
    // customer below 1 is stored as NULL.
    qint64 matched = 0;
    if (!m_objects.DataAccess->Execute(QStringLiteral("UPDATE Venta SET ICliente = ?, Notas = ? WHERE Sys_PK = ? "
                                                      "AND StatusAdministrativo = ? AND StatusFinanciero = ?"),
                                       {customer > 0 ? QVariant(customer) : QVariant(), notes, saleKey,
                                        int(sale::CuentaAbierta), int(sale::NoCobrada)},
                                       &matched))
        return connectionFailed();
    if (matched != 1)
        return failWith(rulecore::cActions::RuleError,
                        QStringLiteral("La venta ya no está abierta; no se puede cambiar su cliente."));
    return true;
}

// --- home delivery ------------------------------------------------------------

bool cAppLogic::EDCrearVentaDespuesComandar()
{
    clearError();
    std::optional<FormOrder> order = readFormOrder();
    QObject* delivery = screen(sale::screens::Delivery);
    if (!order || !delivery)
        return failWith(rulecore::cActions::RuleError,
                        QStringLiteral("No está disponible la pantalla de servicio a domicilio."));
    // Without this setting nothing is stored yet: the order moves to the delivery screen, which
    // goes on to search for the customer. A true result here therefore means that the order was
    // handed over, not that a sale exists.
    if (!Settings.gTicketAtOrder) {
        handOrderTo(delivery, *order, true);
        QMetaObject::invokeMethod(delivery, "BuscarCliente", Q_ARG(bool, true), Q_ARG(QString, QString()),
                                  Q_ARG(bool, false));
        return true;
    }
    // The customer and notes are those already entered on the delivery screen. If no customer has
    // been chosen the key is 0, and the ticket is stored with a NULL customer, since no default is
    // filled in here.
    const qint64 customer = keyOf(delivery->property("SysPK_Cliente"));
    const QString notes = delivery->property("NotasVenta").toString();
    if (!createSaleWithOrder(*order, customer, notes, sale::DomicilioEnPreparacion, -1, true))
        return false;
    refreshDelivery();
    return true;
}

bool cAppLogic::EDActualizarVenta()
{
    std::optional<FormOrder> order = readFormOrder();
    if (!order)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay comanda que guardar."));
    return EDActualizarVenta(*order->lines, order->sale, order->waiter, order->notes);
}

bool cAppLogic::EDActualizarVenta(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes)
{
    // The last argument is false, so a connection that cannot start a transaction is reported at
    // once and not reopened, in contrast to the counter and table updates.
    if (!updateSale(lines, saleKey, waiter, notes, false))
        return false;
    refreshDelivery();
    return true;
}

bool cAppLogic::EDComandaCancelada()
{
    refreshDelivery();
    return true;
}

// --- table service ------------------------------------------------------------

bool cAppLogic::SMActualizarCuentaMesa()
{
    std::optional<FormOrder> order = readFormOrder();
    if (!order)
        return failWith(rulecore::cActions::RuleError, QStringLiteral("No hay comanda que guardar."));
    // On failure the method returns before touching the screen, so the dialog's order remains with
    // the user and the reason can be read from the recorded error.
    if (!updateSale(*order->lines, order->sale, order->waiter, order->notes, true))
        return false;
    if (QObject* tables = screen(sale::screens::TableService)) {
        // The accounts are read again: the panel shows the selected account
        // with the order just confirmed, or nothing when it is no longer
        // open.
        bringBack(tables, false);
        QMetaObject::invokeMethod(tables, "ActualizarTodo");
    }
    return true;
}

void cAppLogic::SMComandaCancelada()
{
    // The accounts are read again: the order may have been given up
    // because its account was charged meanwhile.
    QObject* tables = screen(sale::screens::TableService);
    // The lookup may give null, so the invocation is guarded; bringBack makes that test itself.
    if (tables)
        QMetaObject::invokeMethod(tables, "ActualizarTodo");
    bringBack(tables, false);
}

qint64 cAppLogic::AbrirMesa(const QString& table, qint64 waiter, qint64& customer, int guests,
                            const QString& tableNote)
{
    clearError();
    // The customer is passed by reference and is replaced here by the default one, so the caller
    // learns which customer the account was really opened for.
    if (customer < 1)
        customer = sale.defaultCustomer;
    // An account without a customer could never be ordered on or charged.
    if (customer < 1) {
        // Zero is the failure result of this method, here and at the end, with the cause in the
        // recorded error.
        failWith(rulecore::cActions::RuleError, QString::fromUtf8(kNoDefaultCustomer));
        return 0;
    }
    // The account takes a folio of the series every till shares: one that
    // another till's write to it undid is opened again after a wait.
    const auto open = [&] {
        // This can be run more than once: CreateTicket clears the error, reads its data again and
        // opens its own transaction on each run, so nothing of a failed attempt carries over into
        // the next.
        return CreateTicket(sale.centre, customer, Settings.gDefaultCurrency, table, waiter, guests, tableNote,
                            QString(), sale::CuentaAbierta);
    };
    db::Connection* cnn = m_objects.DataAccess;
    // Without a connection there is nothing to retry on, so the ticket is attempted once directly,
    // which records the error about the absent connection.
    const std::optional<CreatedTicket> created = cnn ? pos::commitretry::retried(*cnn, open) : open();
    return created ? created->key : 0;
}

bool cAppLogic::ActualizarTicket(qint64 saleKey, const QString& table, qint64 waiter, qint64 customer, int guests,
                                 const QString& tableNote)
{
    clearError();
    if (!m_objects.DataAccess)
        return connectionFailed();
    // The account moves to another table only while it is still open and
    // unpaid and no other open or closed account carries that name: the
    // check and the change are one statement, so two terminals cannot both
    // take the table.
    db::Connection& cnn = *m_objects.DataAccess;
    // The update and the later check of the table share this transaction. Each early return below
    // leaves it uncommitted, so a move that turns out to collide is undone.
    db::Transaction tx(cnn);
    if (!tx.ok())
        return connectionFailed();
    qint64 matched = 0;
    // An account that keeps its table name passes without the search for rivals, which allows
    // changing only the waiter, guests or note. Each arg call replaces both occurrences of its
    // marker, so two calls fill both status lists. The table is bound three times and the sale key
    // twice, in the order in which the placeholders appear.
    if (!cnn.Execute(
            QStringLiteral("UPDATE Venta SET tlvnMesa = ?, IAgente = ?, ICliente = ?, TlvnPersonas = ?, TlvnNota = ? "
                           "WHERE Sys_PK = ? AND StatusAdministrativo IN (%1, %2) AND COALESCE(StatusFinanciero, 0) = 0 "
                           "AND (tlvnMesa = ? OR NOT EXISTS (SELECT 1 FROM Venta otra WHERE "
                           "otra.tlvnMesa = ? AND otra.Sys_PK <> ? AND otra.StatusAdministrativo IN (%1, %2)))")
                .arg(int(sale::CuentaAbierta))
                .arg(int(sale::CuentaCerrada)),
            {table, waiter > 0 ? QVariant(waiter) : QVariant(), customer > 0 ? QVariant(customer) : QVariant(), guests,
             tableNote, saleKey, table, table, saleKey},
            &matched))
        return connectionFailed();
    // The second look is needed only when a row was changed and a table name was given. In the
    // other cases false is put in, and the row count alone decides below.
    const std::optional<bool> taken =
        matched == 1 && !table.isEmpty() ? tableTakenElsewhere(cnn, table, saleKey) : std::optional<bool>(false);
    // This must come before the value is read, because an empty result means that the check could
    // not be made. Returning here also undoes the update.
    if (!taken)
        return connectionFailed();
    // A count other than 1 does not say which condition failed, so the message names both
    // possibilities.
    if (matched != 1 || *taken)
        return failWith(rulecore::cActions::RuleError,
                        QStringLiteral("la venta %1 no existe o la mesa %2 ya tiene una cuenta abierta")
                            .arg(saleKey)
                            .arg(table));
    if (!tx.commit())
        return connectionFailed();
    return true;
}

// --- the sale lock ------------------------------------------------------------

const QString cAppLogic::kVentaEnEdicion =
    QStringLiteral("La cuenta tiene abierta una comanda o una división en esta terminal. Termínela o cancélela "
                   "antes de continuar.");

void cAppLogic::EditandoVenta(qint64 saleKey, QObject* dialog)
{
    // Sales that do not exist yet have a key below 1 and are not recorded, so a dialog for a new
    // order blocks nothing here.
    if (saleKey >= 1 && dialog)
        m_editing.insert(saleKey, dialog);
}

void cAppLogic::EdicionTerminada(QObject* dialog)
{
    // Besides the dialog's own entries, those whose dialog has since been destroyed are removed,
    // as their pointer has become null. All entries of the dialog go, should it be recorded under
    // several sales.
    m_editing.removeIf([dialog](const auto& entry) { return !entry.value() || entry.value() == dialog; });
}

bool cAppLogic::VentaEnEdicion(qint64 saleKey) const
{
    // A sale without an entry gives a null pointer and counts as not being edited, and so does one
    // whose dialog still exists but is hidden.
    const QObject* editing = m_editing.value(saleKey);
    return editing && editing->property("visible").toBool();
}

bool cAppLogic::BloquearVenta(qint64 saleKey)
{
    // The holder test below cannot tell two windows of this terminal apart, because both share the
    // same holder. This check comes first to stop a second operation on a sale that a dialog here
    // is still editing.
    if (VentaEnEdicion(saleKey)) {
        ui::msgBox(nullptr, kVentaEnEdicion, ui::Icon::Warning);
        return false;
    }
    rulecore::cActions* rules = TlvnBLogic();
    // An empty holder, the NoSale marker and this terminal's own name, compared without regard to
    // case, all go on to the lock attempt. Only another holder is refused or offered for a
    // takeover.
    const QString holder = rules->SaleLockedBy(saleKey);
    if (!holder.isEmpty() && holder != rulecore::cActions::NoSale
        && holder.toLower() != rules->holder().toLower()) {
        // A value here means that the holding terminal has been silent beyond the configured
        // limit, and the user may then take its lock over. An empty result leads to the plain
        // refusal.
        const std::optional<rulecore::TerminalSinRespuesta> gone =
            rules->BloqueoSinRespuesta(saleKey, SegundosSinRespuesta(m_objects.AppVars));
        if (gone)
            return TomarBloqueoDeTerminalSinRespuesta(saleKey, *gone);
        ui::msgBox(nullptr,
                   QStringLiteral("¡Imposible continuar!\r\nLa venta actual se encuentra bloqueada por otro usuario."),
                   ui::Icon::Warning);
        return false;
    }
    // Reading the holder and taking the lock are separate steps, and another terminal can get in
    // between them. The result of this call is what decides, not the holder read earlier.
    if (rules->LockSale(saleKey))
        return true;
    ui::msgBox(nullptr, QStringLiteral("Error al bloquear venta es posible que se encuentre en uso."),
               ui::Icon::Warning);
    return false;
}

int cAppLogic::SegundosSinRespuesta(const settings::AppVars* vars)
{
    // The limit is 120 seconds when there are no settings and is kept between 10 and 86400: 5
    // becomes 10, 100000 becomes 86400 and 45.7 becomes 45. The range is tested before the cast,
    // because converting a double that does not fit an int is undefined. NaN fails every
    // comparison and ends up as 10.
    const double seconds = vars ? vars->GetNumber(QLatin1String(kStaleSetting), 120) : 120;
    return seconds >= 10 && seconds <= 86400 ? static_cast<int>(seconds) : (seconds > 86400 ? 86400 : 10);
}

int cAppLogic::IntervaloDeSenalMs(int limitSeconds)
{
    // A quarter of the limit, in milliseconds, kept between one and thirty seconds, so that
    // several signals fit into the limit. A limit of 10 gives 2500, 120 gives 30000, and 3 would
    // give 750 and is raised to 1000. The multiplication is done in int, so the argument should be
    // a value already limited to a day, as above.
    return std::clamp(limitSeconds * 1000 / 4, 1000, 30000);
}

bool cAppLogic::TomarBloqueoDeTerminalSinRespuesta(qint64 saleKey, const rulecore::TerminalSinRespuesta& gone)
{
    const QString terminal =
        QStringLiteral("«%1» (%2 en el equipo %3)").arg(gone.terminal, gone.programa, gone.equipo);
    QString since;
    // From two minutes on, the silence is given in whole minutes, so 150 seconds reads as 2.
    // Between 0 and 119 it is given in seconds, and a negative value leaves the duration out of
    // the question.
    if (gone.segundos >= 120)
        since = QStringLiteral(" desde hace %1 minutos").arg(gone.segundos / 60);
    else if (gone.segundos >= 0)
        since = QStringLiteral(" desde hace %1 segundos").arg(gone.segundos);
    // Any answer other than yes ends here without a further message, and the lock stays where it
    // is. The permission is asked for only after the user has agreed.
    if (ui::msgBox(nullptr,
                   QStringLiteral("La venta actual está bloqueada por la terminal %1, que no responde%2.\r\n"
                                  "¿Desea tomar el bloqueo para esta terminal? Se necesita el permiso de supervisor.")
                       .arg(terminal, since),
                   ui::Icon::Question, ui::Buttons::YesNo, QString(), 2)
        != ui::Answer::Yes)
        return false;
    // If there is no user manager the permission counts as refused, so a terminal that cannot
    // check rights cannot take a lock over.
    if (!m_objects.gUM || !m_objects.gUM->CheckItem(QLatin1String(kRightTakeOverLock), false, true, QString())) {
        ui::msgBox(nullptr,
                   QStringLiteral("No tiene el permiso para tomar el bloqueo de una terminal que no responde. "
                                  "La venta sigue bloqueada por la terminal %1.")
                       .arg(terminal),
                   ui::Icon::Warning);
        return false;
    }
    // The record of the silent terminal goes along with the request, as the situation may have
    // changed while the questions were on screen. A false result is reported to the user as
    // exactly that.
    if (TlvnBLogic()->TomarBloqueo(saleKey, gone))
        return true;
    ui::msgBox(nullptr,
               QStringLiteral("No se pudo tomar el bloqueo: la terminal %1 volvió a responder u otra terminal lo "
                              "tomó antes.")
                   .arg(terminal),
               ui::Icon::Warning);
    return false;
}

bool cAppLogic::DesbloquearVenta(qint64 saleKey)
{
    if (TlvnBLogic()->UnLockSale(saleKey))
        return true;
    ui::msgBox(nullptr, QStringLiteral("Error al desbloquear venta"), ui::Icon::Warning);
    return false;
}

std::optional<cAppLogic::OrderCustomer> cAppLogic::LoadOrderCustomer(qint64 saleKey, qint64 customer)
{
    db::Connection* cnn = m_objects.DataAccess;
    if (!cnn)
        return std::nullopt;
    std::optional<db::Recordset> rows;
    // An existing sale decides the customer, and the argument is then ignored. The inner join
    // finds no row when the sale has no customer, which is reported further down as an account
    // without one.
    if (saleKey >= 1) {
        rows = cnn->OpenRecordset(QStringLiteral("SELECT c.Sys_PK, c.Tipo, c.Descuento, c.Precio FROM Cliente c "
                                                 "INNER JOIN Venta v ON c.Sys_PK = v.ICliente WHERE v.Sys_PK = ?"),
                                  {saleKey});
    } else {
        // The argument is a copy, so filling in the default is not visible to the caller; the
        // customer actually used is returned in the result.
        if (customer < 1)
            customer = sale.defaultCustomer;
        if (customer < 1) {
            ui::msgBox(nullptr, QString::fromUtf8(kNoDefaultCustomer), ui::Icon::Warning);
            return std::nullopt;
        }
        rows = cnn->OpenRecordset(
            QStringLiteral("SELECT Sys_PK, Tipo, Descuento, Precio FROM Cliente WHERE Sys_PK = ?"), {customer});
    }
    // Three causes end here, each with its own message: the read failed, the sale has no customer,
    // or the given customer does not exist.
    if (!HasRows(rows ? &*rows : nullptr)) {
        // The order dialog does not open without the customer's prices:
        // the cashier or waiter is told why.
        ui::msgBox(nullptr,
                   !rows ? QStringLiteral("No se pudo leer el cliente de la cuenta.")
                   : saleKey >= 1
                       ? QStringLiteral("No se puede comandar porque la cuenta no tiene un cliente asignado.")
                       : QStringLiteral("No se puede comandar porque no existe el cliente indicado."),
                   ui::Icon::Warning);
        return std::nullopt;
    }
    // NULL in the type or price level becomes 0. The centre's price level is not read here but
    // taken from the value that LoadCentrePriceLevel stored, so that method has to run first, and
    // again whenever the centre changes.
    OrderCustomer found;
    found.customer = keyOf(rows->value(QStringLiteral("Sys_PK")));
    found.customerType = keyOf(rows->value(QStringLiteral("Tipo")));
    found.discount = rows->value(QStringLiteral("Descuento")).toDouble();
    found.customerPriceLevel = keyOf(rows->value(QStringLiteral("Precio")));
    found.centre = sale.centre;
    found.centrePriceLevel = gCentrePriceLevel;
    return found;
}

bool cAppLogic::LoadCentrePriceLevel()
{
    // The level is cleared first, so a failed read leaves 0 behind and not the level of a previous
    // centre.
    gCentrePriceLevel = 0;
    if (!m_objects.DataAccess)
        return false;
    const std::optional<QVariant> level =
        m_objects.DataAccess->scalar(QStringLiteral("SELECT Precio FROM CConsumo WHERE Sys_PK = ?"), {sale.centre});
    if (!level)
        return false;
    gCentrePriceLevel = keyOf(*level);
    return true;
}

void cAppLogic::LoadDefaultCustomer()
{
    // The result is 0 when no defaults key is configured, there is no connection, or the record
    // cannot be loaded. No error is reported at this point; the operations that need a default
    // customer test for a key below 1 and show the message then.
    entities::VentaPredeterminada defaults;
    sale.defaultCustomer = Settings.gSaleDefaultsKey > 0 && m_objects.DataAccess
                                   && defaults.LoadFromADOConnection(Settings.gSaleDefaultsKey, {},
                                                                     m_objects.DataAccess, 1)
                               ? defaults.referenceKey(QStringLiteral("ICliente"))
                               : 0;
}

std::optional<qint64> cAppLogic::SaleTotalRaw(qint64 saleKey)
{
    // Nullopt covers no connection, a failed read, an unknown sale and a total out of range, so a
    // caller cannot mistake any of these for a total of zero. The value returned is Currency's raw
    // integer, not a number of whole currency units.
    if (!m_objects.DataAccess)
        return std::nullopt;
    std::optional<db::Recordset> rows = m_objects.DataAccess->OpenRecordset(
        QStringLiteral("SELECT Subtotal, Descuento1, Descuento2, Impuesto1, Impuesto2, Impuesto3, Impuesto4, "
                       "ImporteAdicional FROM Venta WHERE Sys_PK = ?"),
        {saleKey});
    if (!HasRows(rows ? &*rows : nullptr))
        return std::nullopt;
    const std::optional<Currency> total = saleTotalOfRow(*rows);
    return total ? std::optional<qint64>(total->raw()) : std::nullopt;
}

std::optional<Currency> cAppLogic::saleTotalOfRow(const db::Recordset& row)
{
    // The row must carry all eight amount columns by name, as both queries that use this method
    // do. Starting from the subtotal, discounts are subtracted and taxes and the additional amount
    // are added: 100 with a discount of 10 and a tax of 14.40 gives 104.40.
    Currency total = row.field(QStringLiteral("Subtotal")).asCurrency();
    for (const char* column : {"Descuento1", "Descuento2", "Impuesto1", "Impuesto2", "Impuesto3", "Impuesto4",
                               "ImporteAdicional"}) {
        const Currency amount = row.field(QLatin1String(column)).asCurrency();
        // The sign is chosen by the first letter of the column name: the two discounts begin with
        // D and the other names with I. A new column in the list would follow the same rule, so
        // one that begins with D would be subtracted.
        const std::optional<Currency> next = column[0] == 'D' ? Currency::checkedSub(total, amount)
                                                              : Currency::checkedAdd(total, amount);
        if (!next)
            return std::nullopt;
        total = *next;
    }
    return total;
}

// --- notes ----------------------------------------------------------------------

QString cAppLogic::Notas(int required)
{
    // When the hook is set, its answer is taken as it is: it is told whether a text is required,
    // but a blank answer is not asked for again here. No answer becomes an empty string.
    if (notesPrompt) {
        std::optional<QString> text = notesPrompt(required != 0);
        return text.value_or(QString());
    }
    // Cancelling leaves the loop with an empty string even when notes are required, so the caller
    // has to treat an empty result as not given. A required text of nothing but spaces brings the
    // box back, and an accepted text is returned untrimmed.
    for (;;) {
        std::optional<QString> text = ui::inputBox(nullptr, QStringLiteral("Notas:"));
        if (!text)
            return QString();
        if (!required || !text->trimmed().isEmpty())
            return *text;
    }
}

} // namespace pos
