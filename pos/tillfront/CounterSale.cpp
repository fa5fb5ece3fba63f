/*
 * Runs the counter's sale steps through the host's callbacks and sale logic, telling a lost
 * connection apart from a write conflict, a refused order and a total that is really zero.
 * Creating a sale and reading its total are loops that leave on success or on a final answer, and
 * otherwise clear the error, reconnect and try again. Cancelling makes a single call and then
 * writes a log entry built from the stored sale. Ending the program is itself a callback, so each
 * step still returns an empty result after it.
 */
#include "pos/tillfront/CounterSale.h"

#include "pos/shared/sale/CommitRetry.h"
#include "pos/shared/sale/SaleCodes.h"

#include "pos/shared/sale/cAppLogic.h"

#include "controls/fingerkit/OrderLine.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "libs/auditrail/cMain.h"

#include <memory>

namespace tillfront {

namespace {

// Counts connection failures only; conflicts with other tills have their own limit in
// pos::commitretry.
constexpr int Attempts = 3;

} // namespace

CounterSale::CounterSale(Host host) : m_host(std::move(host)) {}

void CounterSale::debug(const QString& line) const
{
    if (m_host.debugLog)
        m_host.debugLog(line);
}

void CounterSale::endProgram() const
{
    if (m_host.endProgram)
        m_host.endProgram();
}

qint64 CounterSale::CrearVenta(qint64 customer, const QString& notes, OrderLines* order, const QString& orderNotes,
                               bool* orderRefused)
{
    if (orderRefused)
        *orderRefused = false;
    pos::cAppLogic* logic = m_host.logic;
    if (!logic)
        return 0;
    debug(QStringLiteral("(Método 1) Intentar crear venta..."));
    // A sale undone because another till wrote the same rows at once (its
    // folio, most of all on a cluster) is made again after a random wait;
    // that is no connection fault and asks for no reconnect.
    int conflicts = 0;
    // Two counters run here: `failed` for faults that need a reconnect and `conflicts` for writes
    // that collided. Conflicts add up over the whole call and are not reset by a fault in between.
    for (int failed = 0;; ++failed) {
        std::optional<qint64> key;
        // Starts true so that a failed CreateTicket, which has no such flag, counts as a fault of
        // the sale. Only the call with an order can clear it.
        bool saleFailed = true;
        if (order) {
            key = logic->CrearVentaConComanda(*order, customer, notes, orderNotes, pos::sale::CuentaAbierta, false,
                                              &saleFailed);
        } else if (const auto created = logic->CreateTicket(logic->sale.centre, customer,
                                                            logic->Settings.gDefaultCurrency, {}, 0, 0, {}, notes, 1)) {
            key = created->key;
        }
        // A key below 1 is treated like no key at all.
        if (key && *key >= 1)
            return *key;
        // (whether the sale or its order was being written)
        if (m_host.connection && pos::commitretry::refusedByConflict(*m_host.connection)) {
            if (++conflicts < pos::commitretry::Attempts) {
                // Cancels the loop's own increment: a conflict at `failed` 1 drops it to 0 and
                // `continue` brings it back to 1, so no connection attempt is used up.
                --failed;
                logic->clearError();
                // The argument is the number of the coming try: after the first conflict it is 2.
                pos::commitretry::waitBefore(conflicts + 1);
                continue;
            }
            // Other tills wrote the same rows through every try (one folio
            // series for many tills on a cluster): nothing was written, the
            // link is sound and the program goes on; the cashier is told and
            // confirms the order again.
            const QString busy =
                QStringLiteral("Error al crear ticket (%1). Otras terminales guardaban al mismo tiempo; "
                               "intente de nuevo.")
                    .arg(logic->LastErrDescrip);
            ui::msgBox(nullptr, busy, ui::Icon::Warning);
            debug(busy);
            return 0;
        }
        // The sale could be written but its order was refused. The error is not cleared here,
        // because the caller reads the cause from LastErrDescrip.
        if (!saleFailed) {
            if (orderRefused)
                *orderRefused = true;
            return 0;
        }
        // Copied now because clearError() runs before the cause is written to the debug log.
        const QString cause = logic->LastErrDescrip;
        if (debugMode() == 1) {
            ui::msgBox(nullptr, QStringLiteral("Error al crear ticket (%1).").arg(cause), ui::Icon::Critical);
            return 0;
        }
        // `failed` starts at 0, so values 0 and 1 go on to a reconnect and 2 (the third failure)
        // ends the program.
        if (failed + 1 >= Attempts) {
            const QString fatal =
                QStringLiteral("Error al crear ticket (%1). Problemas de conexión, la aplicación se cerrará.").arg(cause);
            ui::msgBox(nullptr, fatal, ui::Icon::Critical);
            debug(fatal);
            endProgram();
            return 0;
        }
        if (m_host.processEvents)
            m_host.processEvents();
        logic->clearError();
        // A failed reconnect is only logged; the next attempt is still made and counts as usual.
        // LeerTotal ends the program in the same case.
        if (!(m_host.reconnect && m_host.reconnect()))
            debug(QStringLiteral("Error al reconectar."));
        debug(QStringLiteral("Intento 1 al crear venta. Error al crear ticket (%1).").arg(cause));
    }
}

std::optional<Currency> CounterSale::LeerTotal(qint64 sale)
{
    if (sale < 1) {
        ui::msgBox(nullptr, QStringLiteral("Error no se ha encontrado la clave de venta."), ui::Icon::Critical);
        return std::nullopt;
    }
    pos::cAppLogic* logic = m_host.logic;
    if (!logic)
        return std::nullopt;
    const QString nothingToCharge = QStringLiteral("No existe un monto a cobrar.");
    for (int reconnects = 0;;) {
        // No value means the total could not be read, while 0 is a valid reading. Only the first
        // leads to a reconnect.
        const std::optional<qint64> raw = logic->SaleTotalRaw(sale);
        if (raw) {
            if (*raw != 0)
                return Currency::fromRaw(*raw);
            // A sale that reads 0 has nothing to charge; the connection is fine.
            ui::msgBox(nullptr, nothingToCharge, ui::Icon::Critical);
            return std::nullopt;
        }
        if (debugMode() == 1)
            return std::nullopt;
        // On a first unreadable total `reconnects` is 0 and the loop reconnects; on the second it
        // is 1 and the program ends.
        if (reconnects >= 1) {
            const QString first = QStringLiteral("Intento 2: No existe un monto a cobrar, la conexión no es confiable.");
            ui::msgBox(nullptr, first + QStringLiteral(" La aplicación se cerrará."), ui::Icon::Warning);
            debug(first);
            endProgram();
            return std::nullopt;
        }
        if (m_host.processEvents)
            m_host.processEvents();
        logic->clearError();
        if (!(m_host.reconnect && m_host.reconnect())) {
            const QString fatal = QStringLiteral("No se puede estabilizar la conexión (punto 2). La aplicación se cerrará");
            ui::msgBox(nullptr, fatal);
            debug(fatal);
            endProgram();
            return std::nullopt;
        }
        ++reconnects;
        debug(QStringLiteral("Intento %1 método cobrar, No existe un monto a cobrar, la conexión no es confiable.")
                  .arg(reconnects));
    }
}

bool CounterSale::CancelarVenta(qint64 sale, const CancelTicket& cancel, QObject* callBack)
{
    if (sale < 1) {
        ui::msgBox(nullptr, QStringLiteral("No se ha indicado la clave de venta."), ui::Icon::Warning);
        return false;
    }
    pos::cAppLogic* logic = m_host.logic;
    if (!logic)
        return false;
    if (!cancel) {
        ui::msgBox(nullptr, QStringLiteral("Falta un componente o no se ha instalado."), ui::Icon::Critical);
        return false;
    }
    // Clears older errors so that the text shown after a refusal belongs to this cancellation. If
    // the refusal leaves no text, false is returned without a message.
    logic->clearError();
    // The counter asks for no right: whoever runs the counter may cancel
    // the sale being made.
    if (!cancel(sale, callBack, QString(), 0, QString(), true, true, true, QString(), QString())) {
        if (!logic->LastErrDescrip.isEmpty())
            ui::msgBox(nullptr, QStringLiteral("Error al cancelar venta ") + logic->LastErrDescrip, ui::Icon::Warning);
        return false;
    }
    QString reference;
    const QString note = cancellationNote(sale, &reference);
    // The cancellation already stands at this point, so a missing note skips the log entry but
    // still reports success.
    if (note.isEmpty())
        return true;
    auditrail::cMain* logger = m_host.logger ? m_host.logger() : nullptr;
    // Declared outside the block below so that a log object made here lives until LogProcess has
    // run.
    std::unique_ptr<auditrail::cMain> own;
    if (!logger) {
        own = std::make_unique<auditrail::cMain>();
        own->SetObjects(m_host.connection, m_host.users);
        logger = own.get();
    }
    logger->LogProcess(sale, reference, auditrail::cMain::Ticket, auditrail::cMain::Cancelado, note, 0);
    return true;
}

// Follows the sale's ICorte to its cut and the cut's ICajero to the cashier. An unreadable sale or
// a missing connection gives an empty note; an unreadable cut or cashier only leaves the code and
// name blank. `reference` is written only once the sale is loaded.
QString CounterSale::cancellationNote(qint64 sale, QString* reference) const
{
    db::Connection* cnn = m_host.connection;
    entities::Venta venta;
    if (!cnn || !venta.LoadFromADOConnection(sale, {}, cnn, 1))
        return {};
    entities::Corte cut;
    entities::Cajero cashier;
    QString code;
    QString name;
    if (cut.LoadFromADOConnection(venta.referenceKey(QStringLiteral("ICorte")), {}, cnn, 1)
        && cashier.LoadFromADOConnection(cut.referenceKey(QStringLiteral("ICajero")), {}, cnn, 1)) {
        code = cashier.text(QStringLiteral("Codigo"));
        name = cashier.text(QStringLiteral("Nombre"));
    }
    if (reference)
        *reference = venta.text(QStringLiteral("Referencia"));
    // One arg() call fills the three places together, so a "%1" inside a name is not replaced
    // again.
    return QStringLiteral("Cajero: %1 - %2 - Cancelación de la venta con referencia %3.")
        .arg(code, name, venta.text(QStringLiteral("Referencia")));
}

// An order being taken is asked about first, and open sales are then not looked up. Without sale
// logic, or when the list has no value or is empty, the cashier leaves unasked.
bool confirmarSalidaMostrador(pos::cAppLogic* logic, QWidget* parent, bool orderBeingTaken)
{
    QString question;
    if (orderBeingTaken) {
        question = QStringLiteral("Hay una orden de mostrador en captura; lo que no se haya confirmado se perderá. "
                                  "¿Desea salir?");
    } else if (logic) {
        const auto open = logic->VentasAbiertasMostrador();
        if (open && !open->isEmpty())
            question = QStringLiteral("Hay ventas de mostrador abiertas (%1). Podrá terminarlas o cancelarlas en "
                                      "\"Ventas abiertas\". ¿Desea salir?")
                           .arg(open->size());
    }
    if (question.isEmpty())
        return true;
    return ui::msgBox(parent, question, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

} // namespace tillfront
