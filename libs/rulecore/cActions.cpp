/*
 * Takes, checks and releases the lock on an open sale, keeps the terminal sessions that show
 * whether a holder still answers, and fills a sale line's unit, factor and taxes. The lock is the
 * text in Venta.Sys_Info; most changes to it go through runLockStatement, where the count of
 * matched rows decides the outcome. A takeover needs two calls: BloqueoSinRespuesta reads the
 * holder's session, and TomarBloqueo takes the sale only if that reading still holds. SetObjects
 * has to run first, because it gives the connection and the holder name bound into the lock
 * statements.
 */
#include "libs/rulecore/cActions.h"

#include "framework/db/Connection.h"
#include "framework/entities/Entities.h"
#include "framework/gatekeep/UserManager.h"
#include "libs/rulecore/SaleLines.h"
#include "libs/rulecore/SaleTaxes.h"

#include <QSysInfo>

namespace rulecore {

const QString cActions::NoSale = QStringLiteral("@");

namespace {

// The statuses of a sale that can still change.
const QString OpenSale = QStringLiteral("StatusAdministrativo IN (1, 2, 4, 5)");
// The sale is free or held by the holder bound last.
const QString FreeOrMine =
    QStringLiteral("(Sys_Info IS NULL OR TRIM(Sys_Info) = '' OR LOWER(TRIM(Sys_Info)) = ?)");

// Gives names the form that the statements compare with LOWER(TRIM(Sys_Info)): "  CAJA-01 "
// becomes "caja-01". Names that agree in their first 32 characters become the same holder.
QString normalHolder(const QString& text)
{
    return text.trimmed().toLower().left(cActions::HolderSize);
}

} // namespace

cActions::cActions(QObject* parent) : QObject(parent)
{
    SetDecimalesEnCantidades(6);
}

void cActions::SetObjects(db::Connection* connection, gatekeep::UserManager* users, const QString& holder)
{
    m_connection = connection;
    m_users = users;
    m_holder = normalHolder(holder);
    if (m_holder.isEmpty())
        m_holder = normalHolder(QSysInfo::machineHostName());
    // The holder must not stay empty: an empty Sys_Info reads as a free sale, so a lock taken
    // under no name would hold nothing.
    if (m_holder.isEmpty())
        m_holder = QStringLiteral("terminal");
}

db::Connection* cActions::Dataobjects() const
{
    return m_connection.data();
}

gatekeep::UserManager* cActions::lUM() const
{
    return m_users.data();
}

void cActions::LimpiarError()
{
    LastErrCode = 0;
    LastErrDescrip.clear();
}

void cActions::setRuleError(const QString& text)
{
    LastErrCode = RuleError;
    LastErrDescrip = text;
}

bool cActions::fail(qint64 code, const QString& text)
{
    LastErrCode = code;
    LastErrDescrip = text;
    return false;
}

bool cActions::databaseFailed()
{
    if (!m_connection) {
        setRuleError(QStringLiteral("No hay conexión a la base de datos."));
        return false;
    }
    // A failure without an engine number still gets a code other than 0, because callers take 0 to
    // mean that the statement ran and matched no row.
    LastErrCode = m_connection->lastErrorNumber() != 0 ? m_connection->lastErrorNumber() : RuleError;
    LastErrDescrip = m_connection->lastErrorText();
    return false;
}

QString cActions::SaleLockedBy(qint64 pk)
{
    LimpiarError();
    if (!m_connection) {
        databaseFailed();
        return NoSale;
    }
    const std::optional<QVariant> value = m_connection->scalar(
        QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE %1 AND Sys_PK = ?").arg(OpenSale), {pk});
    // COALESCE makes a free sale answer '' as a value, so no value means either no open sale with
    // that key or a failed query. The connection's error tells them apart, and only a failure sets
    // the error members.
    if (!value) {
        if (m_connection->lastErrorNumber() != 0 || !m_connection->lastErrorText().isEmpty())
            databaseFailed();
        return NoSale;
    }
    return normalHolder(value->toString());
}

// False with LastErrCode 0 means the conditions did not hold; false with a code is a failure. This
// relies on Execute counting matched rows, not altered ones: LockSale on a sale already held here
// and VentaModificable write back the value that is there.
bool cActions::runLockStatement(const QString& sql, const QVariantList& values)
{
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    qint64 matched = 0;
    if (!m_connection->Execute(sql, values, &matched))
        return databaseFailed();
    return matched == 1;
}

bool cActions::LockSale(qint64 pk)
{
    // Free, or already ours: the one statement both checks and takes.
    return runLockStatement(
        QStringLiteral("UPDATE Venta SET Sys_Info = ? WHERE Sys_PK = ? AND %1 AND %2").arg(OpenSale, FreeOrMine),
        {m_holder, pk, m_holder});
}

bool cActions::UnLockSale(qint64 pk)
{
    // FreeOrMine also matches a sale without a holder, so a second release succeeds.
    return runLockStatement(
        QStringLiteral("UPDATE Venta SET Sys_Info = NULL WHERE Sys_PK = ? AND %1 AND %2").arg(OpenSale, FreeOrMine),
        {pk, m_holder});
}

qint64 cActions::LiberarBloqueosPropios()
{
    LimpiarError();
    if (!m_connection) {
        databaseFailed();
        return -1;
    }
    // The statement matches this holder alone, not free sales as FreeOrMine would, so the count is
    // of locks really held.
    qint64 freed = 0;
    if (!m_connection->Execute(QStringLiteral("UPDATE Venta SET Sys_Info = NULL WHERE %1 AND LOWER(TRIM(Sys_Info)) = ?")
                                   .arg(OpenSale),
                               {m_holder}, &freed)) {
        databaseFailed();
        return -1;
    }
    return freed;
}

bool cActions::RefrescarSesion(const QString& program, const QString& machine)
{
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    // SQL text placed in the statement, so the engine's clock dates the signal and not the
    // terminal's.
    const QString now = m_connection->dialect().now();
    qint64 matched = 0;
    if (!m_connection->Execute(QStringLiteral("UPDATE SesionTerminal SET UltimaSenal = %1, Senales = Senales + 1, "
                                              "Programa = ?, Equipo = ? WHERE Terminal = ?")
                                   .arg(now),
                               {program.left(50), machine.left(100), m_holder}, &matched))
        return databaseFailed();
    // With no row matched this is the first signal: the row below starts at a count of 0, and
    // later calls raise the number that TomarBloqueo compares.
    if (matched > 0)
        return true;
    // Only this running program carries its identifier, so no other
    // connection inserts the same row meanwhile.
    if (!m_connection->Execute(QStringLiteral("INSERT INTO SesionTerminal (Terminal, Programa, Equipo, Inicio, "
                                              "UltimaSenal, Senales) VALUES (?, ?, ?, %1, %1, 0)")
                                   .arg(now),
                               {m_holder, program.left(50), machine.left(100)}))
        return databaseFailed();
    return true;
}

std::optional<TerminalSinRespuesta> cActions::BloqueoSinRespuesta(qint64 pk, int limitSeconds)
{
    const QString holder = SaleLockedBy(pk);
    if (LastErrCode != 0 || holder.isEmpty() || holder == NoSale || holder == m_holder)
        return std::nullopt;
    // The signal and the engine's time in one read, both on the engine's
    // clock.
    std::optional<db::Recordset> rs = m_connection->OpenRecordset(
        QStringLiteral("SELECT Programa, Equipo, UltimaSenal, Senales, %1 FROM SesionTerminal WHERE Terminal = ?")
            .arg(m_connection->dialect().now()),
        {holder});
    if (!rs) {
        databaseFailed();
        return std::nullopt;
    }
    // A holder without a session is not known to be gone (a lock of before
    // sessions were kept): it is never offered.
    if (!rs->hasRow())
        return std::nullopt;
    TerminalSinRespuesta found;
    found.terminal = holder;
    found.programa = rs->field(0).asString();
    found.equipo = rs->field(1).asString();
    const QDateTime signal = rs->field(2).asDateTime();
    const QDateTime now = rs->field(4).asDateTime();
    found.senales = rs->field(3).asLong();
    // A signal ahead of the engine's time counts as 0 seconds; an unreadable one gives -1, which
    // passes the limit test and is answered. With a limit of 60, a signal 60 seconds old gives
    // nothing and one of 61 gives the terminal.
    found.segundos = signal.isValid() && now.isValid() ? std::max<qint64>(0, signal.secsTo(now)) : -1;
    if (found.segundos >= 0 && found.segundos <= limitSeconds)
        return std::nullopt;
    return found;
}

// If the session was read with senales 12 and the holder signals again, its row stands at 13; the
// subquery then finds a differing count, the UPDATE matches nothing and the lock stays where it
// was.
bool cActions::TomarBloqueo(qint64 pk, const TerminalSinRespuesta& from)
{
    const QString holder = normalHolder(from.terminal);
    // The error is cleared so that this refusal is not read together with an earlier operation's
    // code.
    if (holder.isEmpty() || holder == m_holder) {
        LimpiarError();
        return false;
    }
    // Still held by that terminal, and its session as it was read: the
    // same count of signals, or still no row when it had none.
    return runLockStatement(
        QStringLiteral("UPDATE Venta SET Sys_Info = ? WHERE Sys_PK = ? AND %1 AND LOWER(TRIM(Sys_Info)) = ? "
                       "AND NOT EXISTS (SELECT 1 FROM SesionTerminal s WHERE s.Terminal = ? AND s.Senales <> ?)")
            .arg(OpenSale),
        {m_holder, pk, holder, holder, from.senales});
}

const QString cActions::kVentaNoModificable =
    QStringLiteral("La cuenta ya fue cobrada o ya no está abierta; no se guardó ningún cambio.");

bool cActions::VentaModificable(qint64 pk)
{
    // Sys_Info is written back as it is: the statement changes nothing but
    // takes the row for the caller's transaction.
    if (runLockStatement(QStringLiteral("UPDATE Venta SET Sys_Info = Sys_Info WHERE Sys_PK = ? AND %1 "
                                        "AND COALESCE(StatusFinanciero, 0) = 0 AND %2")
                             .arg(OpenSale, FreeOrMine),
                         {pk, m_holder}))
        return true;
    // Code 0 means that the row did not match by status, payment or holder; an engine failure
    // keeps its own code. A NULL StatusFinanciero counts as unpaid.
    if (LastErrCode == 0)
        fail(SaleNotModifiable, kVentaNoModificable);
    return false;
}

bool cActions::BloquearVentaConMensaje(qint64 pk)
{
    // This read lets a held sale be refused with its own message; LockSale still decides, since
    // another terminal can take the sale in between.
    const QString current = SaleLockedBy(pk);
    if (LastErrCode != 0)
        return false;
    if (!current.isEmpty() && current != m_holder) {
        setRuleError(QStringLiteral("¡Imposible continuar!\r\nLa venta actual se encuentra bloqueada por otro usuario."));
        return false;
    }
    if (!LockSale(pk)) {
        if (LastErrCode == 0)
            setRuleError(
                QStringLiteral("No se pudo bloquear venta es posible que se encuentre en uso por otra terminal."));
        return false;
    }
    return true;
}

bool cActions::DesbloquearVentaConMensaje(qint64 pk)
{
    if (!UnLockSale(pk)) {
        if (LastErrCode == 0)
            setRuleError(QStringLiteral("Error al desbloquear venta"));
        return false;
    }
    return true;
}

// `assignments` goes into the SQL as text and needs one ? per entry of `values`. Those marks stand
// before the WHERE, so the values are bound first, then the key and the holder. The conditions
// test the row as it was, so an assignment may end its open status.
bool cActions::DesbloquearVentaConMensaje(qint64 pk, const QString& assignments, const QVariantList& values)
{
    // The row's lock and status are checked before any of it is written.
    if (!runLockStatement(QStringLiteral("UPDATE Venta SET Sys_Info = NULL, %3 WHERE Sys_PK = ? AND %1 AND %2")
                              .arg(OpenSale, FreeOrMine, assignments),
                          QVariantList(values) << pk << m_holder)) {
        if (LastErrCode == 0)
            setRuleError(QStringLiteral("Error al desbloquear venta"));
        return false;
    }
    return true;
}

bool cActions::AsignarUnidadFactorImpuestosADVenta(entities::DVenta* dv, qint64 pkproducto, bool OmitirFactor,
                                                   bool OmitirUnidad)
{
    // Hides the member of the same name in this method, to put the tax prefix before each reason.
    const auto fail = [this](qint64 code, const QString& why) {
        LastErrCode = code;
        LastErrDescrip = QStringLiteral("Error al calcular impuestos (%1)").arg(why);
        return false;
    };
    if (!m_connection || !dv)
        return fail(RuleError, QStringLiteral("no hay conexión o renglón de venta"));
    detail::ProductTaxReader reader(*m_connection);
    qint64 code = 0;
    QString why;
    const std::optional<detail::ProductTaxes> product = reader.read(pkproducto, &code, &why);
    if (!product)
        return fail(code, why);
    if (const std::optional<double> factor = detail::productFactor(*product); factor && !OmitirFactor)
        dv->set(QStringLiteral("Factor"), *factor);
    if (!OmitirUnidad && !product->unidad.isNull() && product->unidad.isValid())
        dv->set(QStringLiteral("Unidad"), product->unidad.toString());
    const std::optional<std::array<double, 4>> rates = detail::taxRates(*product, ImpuestoFrontera, &why);
    if (!rates)
        return fail(RuleError, why);
    // Price, quantity and discounts must be on the line beforehand. With Precio 50, Cantidad 2,
    // Descuento1 10, no Descuento2, a first rate of 16 and two decimals, the base is 90.00 and
    // Impuesto1 becomes 14.40.
    const LineAmounts line{dv->money(QStringLiteral("Precio")), dv->real(QStringLiteral("Cantidad")),
                           dv->money(QStringLiteral("Descuento1")), dv->money(QStringLiteral("Descuento2"))};
    const std::array<Currency, 4> taxes = lineTaxes(line, *rates, DecPreMontos);
    for (int n = 0; n < 4; ++n)
        dv->setMoney(QStringLiteral("Impuesto%1").arg(n + 1), taxes[size_t(n)]);
    return true;
}

} // namespace rulecore
