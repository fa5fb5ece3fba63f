/*
 * Opens and closes the cuts (Corte) of a cash register, records money going in and out as MovCaja
 * rows, and adds those rows up. The database operations clear the last error, check the connection
 * and do their work in SQL; a failure gives null, false or no value and leaves its code and text
 * in LastErrCode and LastErrDescrip. Opening a cut and recording a movement first update the
 * register's Caja row inside a transaction, so that terminals queue up, and both are retried whole
 * on a conflict. One open cut per register and enough cash in the drawer are conditions of the
 * INSERT itself, whose row count tells the outcome.
 */
#include "framework/cashrules/LBEfectivo.h"

#include "framework/db/Connection.h"
#include "framework/db/ConflictRetry.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/Passwords.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/vqlbn/vqLBN.h"

#include <cmath>

namespace cashrules {

namespace {

// Takes the register's row for the transaction, so that terminals moving its
// cash or opening its cut are served one after the other. The row really
// changes (a new mark each time): a write that changes nothing is not
// replicated, and the nodes of a cluster would never see two terminals meet.
const QString kTakeRegister = QStringLiteral("UPDATE Caja SET Sys_Info = ? WHERE Sys_PK = ?");

// The column of each payment form: a fixed list, never a caller's text.
QString formColumn(int form)
{
    // A column name cannot be bound as a value, so it goes into the SQL text; that is why it must
    // come from this list. An unknown form gives an empty string, which the callers refuse before
    // they build a query.
    switch (form) {
    case Efectivo: return QStringLiteral("Efectivo");
    case Tarjetas: return QStringLiteral("Tarjetas");
    case Vales: return QStringLiteral("Vales");
    case Cheques: return QStringLiteral("Cheques");
    case Depositos: return QStringLiteral("Depositos");
    default: return {};
    }
}

// Sums are taken in ten-thousandths, as whole numbers: exact on both engines
// (SQLite would otherwise add the stored doubles).
QString rawSum(const QString& column)
{
    // Amounts of 12.50 and 0.10 add up as 125000 + 1000 = 126000. COALESCE turns the NULL of a sum
    // over no rows into 0. The query using this must name MovCaja m.
    return QStringLiteral("COALESCE(SUM(ROUND(m.%1 * 10000)), 0)").arg(column);
}

// What the register's open cut has taken in by one form.
QString incomeQuery(const QString& column, bool byCurrency)
{
    // Finds the cut through the register, so the first value to bind is the register's key, not
    // the cut's. With no open cut the sum is 0.
    QString sql = QStringLiteral("SELECT %1 AS Entradas FROM MovCaja m INNER JOIN Corte k ON m.ICorte = k.Sys_PK "
                                 "WHERE k.ICaja = ? AND k.Cerrado = 0 AND m.Cancelado = 0 AND m.Ingreso <> 0")
                      .arg(rawSum(column));
    // Needs a second bound value. Movements stored without a currency have NULL here and match no
    // currency, so they count only in the sum over all of them.
    if (byCurrency)
        sql += QStringLiteral(" AND m.IDivisa = ?");
    return sql;
}

// What has left the drawer during a cut.
QString outgoingQuery()
{
    // Adds the Efectivo column alone, whatever form the movement was made in. Unlike the income
    // query it binds the cut's key.
    return QStringLiteral("SELECT %1 AS Salidas FROM MovCaja m WHERE m.ICorte = ? AND m.Cancelado = 0 "
                          "AND m.Ingreso = 0")
        .arg(rawSum(QStringLiteral("Efectivo")));
}

// Turns a sum in ten-thousandths into a Currency, whose raw value has the same unit: 126000
// becomes 12.60. No value in, or a number that cannot be used, gives no value out, which the
// balance methods report as a database failure.
std::optional<Currency> rawAmount(const std::optional<QVariant>& value)
{
    if (!value)
        return std::nullopt;
    // A Currency result has been scaled once more on its way here: the sum 126000 has a raw value
    // of 126000 times Scale, and the division takes that factor out again.
    if (value->metaType() == QMetaType::fromType<Currency>())
        return Currency::fromRaw(value->value<Currency>().raw() / Currency::Scale);
    bool ok = false;
    const double number = value->toDouble(&ok);
    // The limit lies just under the largest qint64, about 9.22e18, so llround cannot overflow.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 9.0e18)
        return std::nullopt;
    return Currency::fromRaw(std::llround(number));
}

} // namespace

LBEfectivo::LBEfectivo(QObject* parent)
    : QObject(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
}

LBEfectivo::~LBEfectivo() = default;

void LBEfectivo::SetObjects(db::Connection* connection, gatekeep::UserManager* users, vqlbn::vqLBN* functions)
{
    m_connection = connection;
    m_users = users;
    m_functions = functions;
}

db::Connection* LBEfectivo::ADOCnn() const
{
    return m_connection.data();
}

gatekeep::UserManager* LBEfectivo::userManager() const
{
    return m_users.data();
}

gatekeep::User* LBEfectivo::CurrentUser() const
{
    return m_users ? m_users->CurrentUser() : nullptr;
}

vqlbn::vqLBN* LBEfectivo::Funciones()
{
    // Prefers the object given to SetObjects. Without one, its own is made on first use and kept;
    // the caller must not delete either.
    if (m_functions)
        return m_functions.data();
    if (!m_ownFunctions)
        m_ownFunctions = std::make_unique<vqlbn::vqLBN>();
    return m_ownFunctions.get();
}

void LBEfectivo::setCorteActual(std::unique_ptr<entities::Corte> cut)
{
    // Takes ownership and destroys the former cut, so plain pointers to that one must not be used
    // afterwards.
    m_current = std::move(cut);
}

qint64 LBEfectivo::currentCutKey() const
{
    return m_current ? m_current->keyValue() : 0;
}

qint64 LBEfectivo::registerOf(entities::Corte& cut)
{
    return cut.referenceKey(QStringLiteral("ICaja"));
}

void LBEfectivo::setClock(std::function<QDateTime()> clock)
{
    // An empty function brings back the system clock, so m_clock can be called without a check.
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

void LBEfectivo::clearError()
{
    LastErrCode = 0;
    LastErrDescrip.clear();
}

// Returns false so that bool methods can record the error and leave in one statement; the others
// call it and return their own empty value.
bool LBEfectivo::fail(int code, const QString& text)
{
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

bool LBEfectivo::failFromDatabase()
{
    if (!m_connection)
        return fail(ErrNoConnection, QStringLiteral("No hay conexión con la base de datos."));
    // An error without a number or a text still gets a code and a message, so that the caller has
    // something to show.
    return fail(m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber() : ErrNoConnection,
                m_connection->lastErrorText().isEmpty() ? QStringLiteral("Error de la base de datos.")
                                                        : m_connection->lastErrorText());
}

db::Connection* LBEfectivo::usableConnection()
{
    if (!m_connection || !m_connection->isOpen()) {
        fail(ErrNoConnection, QStringLiteral("No hay conexión con la base de datos."));
        return nullptr;
    }
    return m_connection.data();
}

std::optional<db::Recordset> LBEfectivo::firstRow(const QString& sql, const QVariantList& values, int missingCode,
                                                  const QString& missingText)
{
    // Uses m_connection unchecked: callers go through usableConnection() first. A query that
    // failed and a query without rows are reported apart, the second with the caller's own code
    // and text.
    std::optional<db::Recordset> rs = m_connection->OpenRecordset(sql, values);
    if (!rs) {
        failFromDatabase();
        return std::nullopt;
    }
    if (!rs->hasRow()) {
        fail(missingCode, missingText);
        return std::nullopt;
    }
    return rs;
}

std::unique_ptr<entities::Corte> LBEfectivo::loadCut(qint64 key)
{
    auto cut = std::make_unique<entities::Corte>();
    if (!cut->LoadFromADOConnection(key, {}, m_connection.data(), 1)) {
        // An error number tells a failed read from a row that is not there.
        if (m_connection && m_connection->lastErrorNumber() != 0)
            failFromDatabase();
        else
            fail(ErrNoCut, QStringLiteral("El corte de caja no existe."));
        return nullptr;
    }
    return cut;
}

std::unique_ptr<entities::Corte> LBEfectivo::CorteAbierto(qint64 registerKey)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return nullptr;
    // Should the register have more than one open cut, the one with the lowest key is taken.
    const std::optional<db::Recordset> rs = firstRow(
        QStringLiteral("SELECT Sys_PK FROM Corte WHERE ICaja = ? AND Cerrado = 0 ORDER BY Sys_PK"), {registerKey},
        ErrNoCut, QStringLiteral("La caja no tiene un corte abierto."));
    return rs ? loadCut(rs->field(0).asLong()) : nullptr;
}

// Gives the cashier a new cut, or the one the same cashier already has open on this register; in
// that case date and time go unused. The password is checked before the transaction, so a refused
// cashier never touches the register's row.
std::unique_ptr<entities::Corte> LBEfectivo::AbrirCorte(const QDate& date, const QTime& time, qint64 registerKey,
                                                       qint64 cashierKey, const QString& password)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return nullptr;
    const std::optional<db::Recordset> cashier =
        firstRow(QStringLiteral("SELECT ClaveHash FROM Cajero WHERE Sys_PK = ?"), {cashierKey}, ErrNoCashier,
                 QStringLiteral("El cajero no existe."));
    if (!cashier)
        return nullptr;
    const QString hash = cashier->field(0).asString();
    // A cashier without a stored hash is refused outright, whatever password was typed.
    if (hash.isEmpty()) {
        fail(ErrPassword, QStringLiteral("El cajero no tiene una contraseña asignada."));
        return nullptr;
    }
    if (!gatekeep::verifyPassword(hash, password)) {
        fail(ErrPassword, QStringLiteral("La contraseña del cajero es incorrecta."));
        return nullptr;
    }

    // A terminal opening the same register at once on another node of a
    // cluster undoes this try at its commit: it is made again, and then
    // finds the cut the other one opened.
    const qint64 cutKey = db::conflictretry::retried(*cnn, [&]() -> qint64 {
        // Each try starts clean; otherwise the error of an undone try would remain after a later
        // one succeeds.
        clearError();
        qint64 key = 0;
        db::Transaction tx(*cnn);
        if (!tx.ok()) {
            failFromDatabase();
            return 0;
        }
        // Terminals opening this register wait for each other here.
        qint64 matched = 0;
        if (!cnn->Execute(kTakeRegister, {Funciones()->NewGUID(), registerKey}, &matched)) {
            failFromDatabase();
            return 0;
        }
        // No row to mark means that there is no such register.
        if (matched == 0) {
            fail(ErrNoRegister, QStringLiteral("La caja no existe."));
            return 0;
        }
        // Inserts one row if the register exists and has no open cut, otherwise none. The
        // register's key is bound twice, for the Caja row and for the NOT EXISTS test.
        const QString sql = QStringLiteral(
            "INSERT INTO Corte (Sys_GUID, FApertura, Cerrado, ICajero, ICaja) "
            "SELECT ?, ?, 0, ?, Sys_PK FROM Caja WHERE Sys_PK = ? "
            "AND NOT EXISTS (SELECT 1 FROM Corte o WHERE o.ICaja = ? AND o.Cerrado = 0)");
        qint64 inserted = 0;
        if (!cnn->Execute(sql, {Funciones()->NewGUID(), QDateTime(date, time), cashierKey, registerKey, registerKey},
                          &inserted)) {
            failFromDatabase();
            return 0;
        }
        if (inserted == 1) {
            key = cnn->lastInsertId();
        } else {
            // Nothing was inserted because a cut is already open. Its own cashier carries on with
            // it; anyone else is refused.
            const std::optional<db::Recordset> open = firstRow(
                QStringLiteral("SELECT Sys_PK, ICajero FROM Corte WHERE ICaja = ? AND Cerrado = 0 ORDER BY Sys_PK"),
                {registerKey}, ErrNoCut, QStringLiteral("La caja no tiene un corte abierto."));
            if (!open)
                return 0;
            if (open->field(1).asLong() != cashierKey) {
                fail(ErrRegisterInUse, QStringLiteral("La caja está en uso por otro cajero."));
                return 0;
            }
            key = open->field(0).asLong();
        }
        // Also needed when an existing cut is reused, as the register's row was changed in this
        // transaction.
        if (!tx.commit()) {
            failFromDatabase();
            return 0;
        }
        return key;
    });
    // Zero stands for failure inside the retried block; the error of the last try is already
    // recorded.
    if (cutKey == 0)
        return nullptr;
    return loadCut(cutKey);
}

bool LBEfectivo::RealizarCorte(entities::Corte* cut)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return false;
    if (!cut || cut->keyValue() <= 0)
        return fail(ErrNoCut, QStringLiteral("No hay un corte de caja."));
    qint64 closed = 0;
    // The test on Cerrado lets one caller alone close the cut: a second one changes no row, and
    // the first closing time stays.
    if (!cnn->Execute(QStringLiteral("UPDATE Corte SET Cerrado = 1, FCierre = ? WHERE Sys_PK = ? AND Cerrado = 0"),
                      {m_clock(), cut->keyValue()}, &closed))
        return failFromDatabase();
    if (closed == 0)
        return fail(ErrNoCut, QStringLiteral("El corte de caja ya está cerrado."));
    // This destroys the object that cut points to, so the caller must not use the pointer after
    // closing the current cut. Another object loaded for the same cut leaves m_current alone.
    if (cut == m_current.get())
        m_current.reset();
    return true;
}

// Gives what came in by one payment form during the register's open cut. Nothing that went out is
// taken off; DeduccionCorte gives that part. A register without an open cut gives 0, not an error.
std::optional<Currency> LBEfectivo::SaldoCaja(qint64 registerKey, int form, qint64 currency)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return std::nullopt;
    const QString column = formColumn(form);
    if (column.isEmpty()) {
        fail(ErrPaymentForm, QStringLiteral("Forma de pago desconocida: %1.").arg(form));
        return std::nullopt;
    }
    QVariantList values{registerKey};
    // The currency is bound under the same condition that adds its placeholder to the query; the
    // two must change together.
    if (currency != 0)
        values << currency;
    const std::optional<Currency> sum = rawAmount(cnn->scalar(incomeQuery(column, currency != 0), values));
    if (!sum)
        failFromDatabase();
    return sum;
}

std::optional<Currency> LBEfectivo::DeduccionCorte(qint64 cutKey, qint64 registerKey)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return std::nullopt;
    // The cut must be the register's: another register's cut deducts nothing here.
    const std::optional<Currency> sum = rawAmount(cnn->scalar(
        outgoingQuery() + QStringLiteral(" AND EXISTS (SELECT 1 FROM Corte k WHERE k.Sys_PK = m.ICorte AND k.ICaja = ?)"),
        {cutKey, registerKey}));
    if (!sum)
        failFromDatabase();
    return sum;
}

std::optional<Currency> LBEfectivo::EfectivoCorte(qint64 cutKey)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return std::nullopt;
    // Income counts as plus and outgoing as minus: 100.00 in and 30.00 out give 1000000 - 300000 =
    // 700000, that is 70.00. Cerrado is not tested, so it also works for a closed cut.
    const std::optional<Currency> sum = rawAmount(cnn->scalar(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN m.Ingreso <> 0 THEN 1 ELSE -1 END * ROUND(m.Efectivo * 10000)), 0) "
                       "FROM MovCaja m WHERE m.ICorte = ? AND m.Cancelado = 0"),
        {cutKey}));
    if (!sum)
        failFromDatabase();
    return sum;
}

std::optional<qint64> LBEfectivo::VentasAbiertas(qint64 cutKey)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return std::nullopt;
    // Tickets not yet paid and not cancelled.
    const std::optional<QVariant> count = cnn->scalar(
        QStringLiteral("SELECT COUNT(*) FROM Venta WHERE ICorte = ? AND Documento = 6 AND StatusFinanciero = 0 "
                       "AND StatusAdministrativo <> 99"),
        {cutKey});
    if (!count) {
        failFromDatabase();
        return std::nullopt;
    }
    return count->toLongLong();
}

// False means either that the cut is not open or that it could not be read; LastErrCode tells
// which.
bool LBEfectivo::CorteEstaAbierto(qint64 cutKey)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return false;
    if (cutKey <= 0)
        return fail(ErrNoCut, QStringLiteral("No hay un corte de caja abierto."));
    const std::optional<QVariant> open =
        cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Sys_PK = ? AND Cerrado = 0"), {cutKey});
    if (!open)
        return failFromDatabase();
    if (open->toLongLong() == 0)
        return fail(ErrNoCut, QStringLiteral("El corte de caja no está abierto."));
    return true;
}

std::unique_ptr<entities::MovCaja> LBEfectivo::Ingreso(entities::Corte* cut, const Movement& movement)
{
    return record(cut, movement, true);
}

std::unique_ptr<entities::MovCaja> LBEfectivo::Egreso(entities::Corte* cut, const Movement& movement)
{
    return record(cut, movement, false);
}

std::unique_ptr<entities::MovCaja> LBEfectivo::EgresoRecoleccion(entities::Corte* cut, const QString& reference,
                                                                const QString& concepto, qint64 currency,
                                                                Currency amount, qint64 category, int documentType,
                                                                bool inCash, qint64& newKey, Currency keepAtLeast)
{
    Movement m;
    m.reference = reference;
    m.concepto = concepto;
    m.currency = currency;
    m.amount = amount;
    m.category = category;
    m.documentType = documentType;
    // Only Efectivo goes through the drawer check, so with inCash off keepAtLeast holds nothing
    // back, though a negative one is still refused.
    m.form = inCash ? Efectivo : Vales;
    m.keepAtLeast = keepAtLeast;
    std::unique_ptr<entities::MovCaja> doc = Egreso(cut, m);
    // newKey is set on failure too, to 0, so the caller never keeps an old key.
    newKey = doc ? doc->keyValue() : 0;
    return doc;
}

// Retrying needs a connection object to work with; without one, recordOnce runs directly and
// reports the missing connection.
std::unique_ptr<entities::MovCaja> LBEfectivo::record(entities::Corte* cut, const Movement& movement, bool income)
{
    // Terminals moving cash of one register on several nodes of a cluster
    // undo one another's commits: the movement is made again whole.
    if (!m_connection)
        return recordOnce(cut, movement, income);
    return db::conflictretry::retried(*m_connection, [&] { return recordOnce(cut, movement, income); });
}

// Makes one complete try: checks, register mark, insert, read back and commit. It must not keep
// anything from an earlier try, since the retry calls it again from the start.
std::unique_ptr<entities::MovCaja> LBEfectivo::recordOnce(entities::Corte* cut, const Movement& movement,
                                                          bool income)
{
    clearError();
    db::Connection* cnn = usableConnection();
    if (!cnn)
        return nullptr;
    if (!cut || cut->keyValue() <= 0) {
        fail(ErrNoCut, QStringLiteral("No hay un corte de caja."));
        return nullptr;
    }
    const QString column = formColumn(movement.form);
    if (column.isEmpty()) {
        fail(ErrPaymentForm, QStringLiteral("Forma de pago desconocida: %1.").arg(int(movement.form)));
        return nullptr;
    }
    // The amount must be above zero, while keepAtLeast may be zero, meaning that the drawer may be
    // emptied.
    if (movement.amount <= Currency() || movement.keepAtLeast < Currency()) {
        fail(ErrAmount, QStringLiteral("El importe del movimiento debe ser mayor que cero."));
        return nullptr;
    }
    const qint64 cutKey = cut->keyValue();
    const qint64 registerKey = registerOf(*cut);
    const QDateTime now = m_clock();
    // A currency or category that is not positive is stored as NULL, not as a key of 0 that would
    // point to no row.
    const QVariant currency = movement.currency > 0 ? QVariant(movement.currency) : QVariant();
    const QVariant category = movement.category > 0 ? QVariant(movement.category) : QVariant();

    db::Transaction tx(*cnn);
    if (!tx.ok()) {
        failFromDatabase();
        return nullptr;
    }
    // Terminals moving cash of this register are served one after the other.
    if (!cnn->Execute(kTakeRegister, {Funciones()->NewGUID(), registerKey})) {
        failFromDatabase();
        return nullptr;
    }
    // Selecting from Corte ties the insert to the cut's state: if the conditions added below fail,
    // no row is written. Only the column of the chosen form is filled. The values follow the
    // question marks; the exchange rate 1 and Cancelado 0 are written in the text.
    QString sql = QStringLiteral(
                      "INSERT INTO MovCaja (Sys_GUID, TipoDocumento, Fecha, Hora, Referencia, Notas, IDivisa, "
                      "TipoCambio, ICategoria, ICorte, %1, Ingreso, Cancelado) "
                      "SELECT ?, ?, ?, ?, ?, ?, ?, 1, ?, c.Sys_PK, ?, ?, 0 FROM Corte c")
                      .arg(column);
    QVariantList values{Funciones()->NewGUID(), movement.documentType, QDateTime(now.date(), QTime(0, 0)), now,
                        movement.reference, movement.concepto, currency, category,
                        QVariant::fromValue(movement.amount), income ? 1 : 0};
    // Money coming in, and forms other than cash, need only an open cut; cash going out must also
    // be covered by the drawer.
    if (!income && movement.form == Efectivo) {
        // Cash leaves only what the drawer holds, read in this statement.
        const std::optional<Currency> needed = Currency::checkedAdd(movement.amount, movement.keepAtLeast);
        if (!needed) {
            fail(ErrAmount, QStringLiteral("El importe del movimiento es demasiado grande."));
            return nullptr;
        }
        // The two sums join as one-row tables e and s. Income is found by register and outgoing by
        // cut, so the cut must be open and belong to this register for both to speak of the same
        // one. Their placeholders come first in the text: register for e, cut for s, then the
        // WHERE values.
        sql += QStringLiteral(", (%1) e, (%2) s WHERE c.Sys_PK = ? AND c.Cerrado = 0 AND c.ICaja = ? "
                              "AND e.Entradas - s.Salidas >= ?")
                   .arg(incomeQuery(column, false), outgoingQuery());
        values << registerKey << cutKey << cutKey << registerKey << needed->raw();
    } else {
        sql += QStringLiteral(" WHERE c.Sys_PK = ? AND c.Cerrado = 0");
        values << cutKey;
    }
    qint64 inserted = 0;
    if (!cnn->Execute(sql, values, &inserted)) {
        failFromDatabase();
        return nullptr;
    }
    // The row count does not say which condition failed, so the cut is looked at first; if it is
    // still open, the cash was short.
    if (inserted != 1) {
        const std::optional<QVariant> open =
            cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM Corte WHERE Sys_PK = ? AND Cerrado = 0"), {cutKey});
        if (!open || open->toLongLong() == 0) {
            fail(ErrNoCut, QStringLiteral("El corte de caja no está abierto."));
            return nullptr;
        }
        const std::optional<Currency> in = rawAmount(cnn->scalar(incomeQuery(column, false), {registerKey}));
        const std::optional<Currency> out = rawAmount(cnn->scalar(outgoingQuery(), {cutKey}));
        // These sums are read again for the message alone. If one cannot be read, or the
        // subtraction overflows, the message shows zero.
        const Currency held = in && out ? Currency::checkedSub(*in, *out).value_or(Currency()) : Currency();
        QString text = QStringLiteral("La caja no tiene efectivo suficiente: hay %1 en efectivo y el egreso es de %2")
                           .arg(held.toString(2), movement.amount.toString(2));
        if (movement.keepAtLeast > Currency())
            text += QStringLiteral(" (deben quedar %1 en caja)").arg(movement.keepAtLeast.toString(2));
        fail(ErrNotEnoughCash, text + QLatin1Char('.'));
        return nullptr;
    }
    // The row is read back before the commit, so if that fails the method leaves with the movement
    // uncommitted, and the caller is not told of a failure for a movement that was kept.
    auto doc = std::make_unique<entities::MovCaja>();
    if (!doc->LoadFromADOConnection(cnn->lastInsertId(), {}, cnn, 1)) {
        failFromDatabase();
        return nullptr;
    }
    if (!tx.commit()) {
        failFromDatabase();
        return nullptr;
    }
    return doc;
}

} // namespace cashrules
