/*
 * Gives a QJSEngine script access to the program's cash, receivables, sales, stock, promotion and
 * code-numbering logic. Each wrapper holds a function that fetches its logic object, and asks it
 * again on every call, so a logic object may come and go while the wrapper stays. Without one, the
 * call answers null, zero or an empty value. Keys arrive as script numbers and pass through keyOf
 * before they reach the logic, and keep stores an outcome's code and text for the script to read
 * afterwards. FrameworkScriptObjects holds the wrappers and lists them under their script names.
 */
#include "pos/shared/ScriptObjects.h"

#include "pos/shared/SaleSettings.h"

#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"
#include "framework/receivables/LBCXC.h"
#include "framework/salesrules/LBPromocion.h"
#include "framework/salesrules/LBVenta.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/vqlbn/vqLBN.h"

#include <QJSEngine>

#include <cmath>

namespace pos {

namespace {

// Keys come from the script as numbers; a key that is no whole number names
// no row.
qint64 keyOf(double value)
{
    // The bound 9e15 lies below 2^53, so an accepted double holds its whole number exactly and the
    // cast cannot overflow. 12.0 gives 12, while 12.5, NaN and infinity give -1. Negative whole
    // numbers pass unchanged.
    return std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9e15 ? qint64(value) : -1;
}

const QString NotAvailable = QStringLiteral("El objeto no está disponible.");

} // namespace

// --- Catalogos ------------------------------------------------------------

ScriptCatalogs::ScriptCatalogs(std::function<const SaleSettings*()> settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
}

int ScriptCatalogs::DecPreMontos() const
{
    // The function is tested before it is called because calling an empty std::function throws.
    // The settings are fetched on each read, so a script sees the current values, and 0 or an
    // empty text when there are none.
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    return s ? s->gMoneyDecimals : 0;
}

QString ScriptCatalogs::FormatoMontos() const
{
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    return s ? s->gMoneyFormat : QString();
}

int ScriptCatalogs::MetodoPorcentaje() const
{
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    return s ? s->gPercentMethod : 0;
}

double ScriptCatalogs::PKDivisaPredeterminada() const
{
    // Script numbers are doubles, so the currency key goes out as one; 0 stands for no settings.
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    return s ? double(s->gDefaultCurrency) : 0;
}

// --- errors -----------------------------------------------------------------

void ScriptLogic::keep(qint64 code, const QString& text)
{
    m_code = int(code);
    m_text = text;
}

// Records code -1 with the fixed text and returns a script null, so a caller that answers a
// QJSValue can end with it directly. Callers with another return type use it for the record alone
// and drop the value.
QJSValue ScriptLogic::missing()
{
    keep(-1, NotAvailable);
    return QJSValue(QJSValue::NullValue);
}

// --- LBEfectivo -----------------------------------------------------------

ScriptCash::ScriptCash(std::function<cashrules::LBEfectivo*()> cash, QObject* parent)
    : ScriptLogic(parent), m_cash(std::move(cash))
{
}

QObject* ScriptCash::CorteActual() const
{
    cashrules::LBEfectivo* cash = m_cash ? m_cash() : nullptr;
    QObject* cut = cash ? cash->CorteActual() : nullptr;
    // The engine may otherwise claim an object without a parent and delete it in a collection.
    // This cut stays with the cash logic, which would then hold a dead pointer.
    if (cut)
        QJSEngine::setObjectOwnership(cut, QJSEngine::CppOwnership);
    return cut;
}

QObject* ScriptCash::CorteAbierto(double caja)
{
    cashrules::LBEfectivo* cash = m_cash ? m_cash() : nullptr;
    if (!cash) {
        missing();
        return nullptr;
    }
    std::unique_ptr<entities::Corte> cut = cash->CorteAbierto(keyOf(caja));
    // Kept before the null test, so the script can read the cash logic's code and text when no cut
    // comes back.
    keep(cash->LastErrCode, cash->LastErrDescrip);
    if (!cut)
        return nullptr;
    // A copy of the row for the script alone: the script's collector ends it.
    QJSEngine::setObjectOwnership(cut.get(), QJSEngine::JavaScriptOwnership);
    // release gives up the pointer only after the ownership is set; from here the collector alone
    // deletes the cut, and the unique_ptr must not do so too.
    return cut.release();
}

QJSValue ScriptCash::SaldoCaja(double caja, int forma, double divisa)
{
    // The pointer, possibly null, goes to figure with the call to make on it; the lambda itself
    // makes no null check. The register and currency are keys and go through keyOf, while forma is
    // passed as it came.
    return figure(m_cash ? m_cash() : nullptr, [&](cashrules::LBEfectivo& cash) {
        return cash.SaldoCaja(keyOf(caja), forma, keyOf(divisa));
    });
}

QJSValue ScriptCash::DeduccionCorte(double corte, double caja)
{
    return figure(m_cash ? m_cash() : nullptr,
                  [&](cashrules::LBEfectivo& cash) { return cash.DeduccionCorte(keyOf(corte), keyOf(caja)); });
}

// --- LBCXC, CuentasXCobrar ------------------------------------------------

ScriptReceivables::ScriptReceivables(std::function<receivables::LBCXC*()> logic, QObject* parent)
    : ScriptLogic(parent), m_logic(std::move(logic))
{
}

QJSValue ScriptReceivables::SaldoCliente(double cliente)
{
    return figure(m_logic ? m_logic() : nullptr,
                  [&](receivables::LBCXC& logic) { return logic.SaldoCliente(keyOf(cliente)); });
}

double ScriptReceivables::Tolerancia() const
{
    // Reads without touching the stored code and text: a missing logic object gives 0 here and
    // leaves the last outcome as it was.
    receivables::LBCXC* logic = m_logic ? m_logic() : nullptr;
    return logic ? logic->Tolerancia().toDouble() : 0;
}

// --- LBVenta ----------------------------------------------------------------

ScriptSales::ScriptSales(std::function<salesrules::LBVenta*()> logic, QObject* parent)
    : ScriptLogic(parent), m_logic(std::move(logic))
{
}

QJSValue ScriptSales::LimiteCredito(double cliente)
{
    // The sales logic reads on the connection it was given.
    return figure(m_logic ? m_logic() : nullptr,
                  [&](salesrules::LBVenta& logic) { return logic.LimiteCredito(keyOf(cliente), nullptr); });
}

// --- LBInventario -----------------------------------------------------------

ScriptStock::ScriptStock(std::function<stockrules::LBInventario*()> logic, QObject* parent)
    : ScriptLogic(parent), m_logic(std::move(logic))
{
}

QJSValue ScriptStock::Existencia(double producto, double almacen)
{
    // Both keys are converted on their own: product 15 with warehouse 2.5 asks for product 15 in
    // warehouse -1.
    return figure(m_logic ? m_logic() : nullptr,
                  [&](stockrules::LBInventario& logic) { return logic.Existencia(keyOf(producto), keyOf(almacen)); });
}

// --- LBPromocion ------------------------------------------------------------

ScriptPromotions::ScriptPromotions(std::function<salesrules::LBPromocion*()> logic, QObject* parent)
    : ScriptLogic(parent), m_logic(std::move(logic))
{
}

QJSValue ScriptPromotions::AplicarPromociones(double venta, bool conTransaccion)
{
    salesrules::LBPromocion* logic = m_logic ? m_logic() : nullptr;
    // The engine is needed to build the answer object. It is checked before the promotions run, so
    // none are applied whose result could not be returned.
    QJSEngine* engine = qjsEngine(this);
    if (!logic || !engine)
        return missing();
    const salesrules::ResultadoPromocion result = logic->AplicarPromociones(keyOf(venta), conTransaccion);
    // Success stores 0 whatever Codigo holds; the answer object below still carries Codigo as the
    // logic gave it.
    keep(result.Exito ? 0 : result.Codigo, logic->LastErrDescrip);
    QJSValue answer = engine->newObject();
    answer.setProperty(QStringLiteral("Codigo"), result.Codigo);
    answer.setProperty(QStringLiteral("Exito"), result.Exito);
    return answer;
}

// --- Autocodigo -------------------------------------------------------------

ScriptAutoCode::ScriptAutoCode(std::function<fingerkit::mesa::AutoCodigo*()> codes, QObject* parent)
    : ScriptLogic(parent), m_codes(std::move(codes))
{
}

// Takes a new code in one of two ways. Inside an open transaction the number belongs to the
// caller's work and stands or falls with it; otherwise the method prepares the counter and commits
// a transaction of its own. An empty text means failure, with the reason stored by keep.
QString ScriptAutoCode::NewCode(const QString& entidad, const QString& prefijo)
{
    fingerkit::mesa::AutoCodigo* codes = m_codes ? m_codes() : nullptr;
    // A code object without a connection counts as missing too, since the transaction level below
    // is read from the connection.
    db::Connection* cnn = codes ? codes->connection() : nullptr;
    if (!cnn) {
        missing();
        return {};
    }
    QString code;
    if (cnn->transactionLevel() > 0) {
        code = codes->NewCode(entidad, prefijo);
    } else if (codes->Prepare(entidad, prefijo)) {
        // The counter row is made before the transaction opens (see
        // AutoCodigo::Prepare); the number is taken and kept in one.
        db::Transaction transaction(*cnn);
        code = codes->NewCode(entidad, prefijo);
        // An empty code skips the commit, so the transaction ends uncommitted with its scope. When
        // the commit fails the number was not kept, so the code is cleared rather than handed out,
        // and the connection's error replaces the text reported below.
        if (!code.isEmpty() && !transaction.commit()) {
            code.clear();
            codes->lastError = cnn->lastErrorText();
        }
    }
    // A failed Prepare also arrives here with an empty code, so all failures store -1 and the text
    // from lastError.
    keep(code.isEmpty() ? -1 : 0, code.isEmpty() ? codes->lastError : QString());
    return code;
}

// --- the whole set ----------------------------------------------------------

FrameworkScriptObjects::FrameworkScriptObjects(Sources sources)
    : m_sources(std::move(sources)),
      m_catalogs(m_sources.settings),
      m_cash(m_sources.cash),
      m_receivablesLogic(m_sources.receivables),
      m_sales(m_sources.sales),
      m_receivables(m_sources.receivables),
      m_stock(m_sources.stock),
      m_promotions(m_sources.promotions),
      m_codes(m_sources.codes)
{
}

FrameworkScriptObjects::~FrameworkScriptObjects() = default;

// Apart from gFunciones, the pointers lead to members of this object, so it must outlive their use
// by an engine. LBCXC and CuentasXCobrar are two wrappers over the same receivables source, each
// with its own last code and text.
QList<QPair<QString, QObject*>> FrameworkScriptObjects::objects()
{
    // Fetched when the list is built, not on each script call as in the wrappers; without a source
    // the gFunciones entry holds null.
    vqlbn::vqLBN* functions = m_sources.functions ? m_sources.functions() : nullptr;
    return {
        {QStringLiteral("Catalogos"), &m_catalogs},
        {QStringLiteral("Paises"), &m_countries},
        {QStringLiteral("LBEfectivo"), &m_cash},
        {QStringLiteral("LBCXC"), &m_receivablesLogic},
        {QStringLiteral("LBCxP"), &m_payablesLogic},
        {QStringLiteral("Venta"), &m_sale},
        {QStringLiteral("LBVenta"), &m_sales},
        {QStringLiteral("CuentasXCobrar"), &m_receivables},
        {QStringLiteral("CuentasXPagar"), &m_payables},
        {QStringLiteral("Inventario"), &m_inventory},
        {QStringLiteral("LBInventario"), &m_stock},
        {QStringLiteral("gFunciones"), functions},
        {QStringLiteral("Impuestos"), &m_taxes},
        {QStringLiteral("Promocion"), &m_promotion},
        {QStringLiteral("LBPromocion"), &m_promotions},
        {QStringLiteral("Autocodigo"), &m_codes},
        {QStringLiteral("BMTAsistentes"), &m_assistants},
    };
}

} // namespace pos
