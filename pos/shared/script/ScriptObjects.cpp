/*
 * Answers script calls by turning script numbers into row keys, calling a business object or
 * running a SELECT, and turning the outcome into script values. Adapters over business objects
 * fetch the object through a stored function, run the call and, where a figure or code is asked
 * for, copy its error into LastErrCode and LastErrDescrip. The SELECT adapters share one path:
 * number() builds on row(), row() on rows(), and rows() runs the query and records its error. A
 * script should read the error members right after the call, since the next call on the same
 * adapter may replace them. FrameworkScriptObjects owns the adapters and pairs them with their
 * script names.
 */
#include "pos/shared/script/ScriptObjects.h"

#include "pos/shared/sale/SaleSettings.h"

#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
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
    // Below 9e15 a double still holds whole numbers exactly (the limit is 2^53, about 9.007e15),
    // and the range test comes before the cast because casting an out-of-range double is
    // undefined. So 12.0 gives 12, while 12.5, NaN and 1e300 give -1. Zero and negative whole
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
    // Calling an empty std::function throws, so the function itself is tested before the settings
    // it returns. The same double test guards the other sources here.
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    // Before there are settings the answer is 0, and this object has no error members to tell that
    // from a real 0.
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
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    // Keys travel as doubles in both directions, so a script can hand this value back to a method
    // that passes it through keyOf().
    return s ? double(s->gDefaultCurrency) : 0;
}

QString ScriptCatalogs::Leyenda() const
{
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    return s ? s->gTicketLegend : QString();
}

// --- errors -----------------------------------------------------------------

void ScriptLogic::keep(qint64 code, const QString& text)
{
    // LastErrCode is an int property, so a code has to fit an int to be read back unchanged.
    m_code = int(code);
    m_text = text;
}

// Records the error and yields null in one step, so that methods returning a QJSValue can simply
// return missing(). Methods with another return type call it for the error alone and return their
// own empty value.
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

// Hands out the live cut that the cash logic goes on using, not a copy. The engine would otherwise
// take ownership of a parentless QObject returned from an invokable method, and its collector
// could delete the cut under the program; C++ ownership prevents that.
QObject* ScriptCash::CorteActual() const
{
    cashrules::LBEfectivo* cash = m_cash ? m_cash() : nullptr;
    QObject* cut = cash ? cash->CorteActual() : nullptr;
    if (cut)
        QJSEngine::setObjectOwnership(cut, QJSEngine::CppOwnership);
    return cut;
}

QObject* ScriptCash::CorteAbierto(double caja)
{
    cashrules::LBEfectivo* cash = m_cash ? m_cash() : nullptr;
    if (!cash) {
        // The null value is dropped because this method returns a pointer; only the recorded error
        // matters. The script sees the null pointer as null.
        missing();
        return nullptr;
    }
    std::unique_ptr<entities::Corte> cut = cash->CorteAbierto(keyOf(caja));
    // Copied before the null test, so that a script which receives null finds the error members of
    // this very call and not those of an earlier one.
    keep(cash->LastErrCode, cash->LastErrDescrip);
    if (!cut)
        return nullptr;
    // A copy of the row for the script alone: the script's collector ends it.
    QJSEngine::setObjectOwnership(cut.get(), QJSEngine::JavaScriptOwnership);
    // The collector now owns the object, so the unique_ptr has to let go; otherwise both would
    // delete it.
    return cut.release();
}

// The default 0 for divisa passes through keyOf() unchanged and keeps its meaning of every
// currency. A value such as 2.5 becomes -1 instead, so a malformed key does not widen the sum to
// all currencies.
QJSValue ScriptCash::SaldoCaja(double caja, int forma, double divisa)
{
    return figure(m_cash ? m_cash() : nullptr, [&](cashrules::LBEfectivo& cash) {
        // Capturing by reference is sound because figure() runs the lambda before it returns and
        // does not store it.
        return cash.SaldoCaja(keyOf(caja), forma, keyOf(divisa));
    });
}

// Both arguments are plain doubles, so swapping cut and register would still compile; the cut
// comes first here and in the logic's own call.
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
    // Read as a property, so it has no null answer: without the logic it gives 0, meaning no
    // tolerance, and leaves the error members alone.
    receivables::LBCXC* logic = m_logic ? m_logic() : nullptr;
    return logic ? logic->Tolerancia().toDouble() : 0;
}

// --- LBVenta ----------------------------------------------------------------

ScriptSales::ScriptSales(std::function<salesrules::LBVenta*()> logic, QObject* parent)
    : ScriptLogic(parent), m_logic(std::move(logic))
{
}

// A failed read gives null, which script arithmetic treats as 0. A script has to test for null
// before it compares, or a failure looks like a customer without credit.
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

// Product and warehouse are checked separately: a fractional value in either one becomes -1 and
// leaves the other key as given.
QJSValue ScriptStock::Existencia(double producto, double almacen)
{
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
    // qjsEngine() finds an engine only after this adapter has been exposed to one. Without it no
    // answer object can be built, so this is checked before any promotion is applied.
    QJSEngine* engine = qjsEngine(this);
    if (!logic || !engine)
        return missing();
    const salesrules::ResultadoPromocion result = logic->AplicarPromociones(keyOf(venta), conTransaccion);
    // On success Codigo is a count, not an error, so it must not reach LastErrCode: Codigo 3 with
    // Exito true keeps 0, and -99 with Exito false keeps -99. Codigo 0 with Exito false also keeps
    // 0, so a script has to look at Exito and not at LastErrCode alone.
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

QString ScriptAutoCode::NewCode(const QString& entidad, const QString& prefijo)
{
    fingerkit::mesa::AutoCodigo* codes = m_codes ? m_codes() : nullptr;
    db::Connection* cnn = codes ? codes->connection() : nullptr;
    if (!cnn) {
        missing();
        return {};
    }
    QString code;
    // With a transaction already open the number is taken inside it, and no commit happens here;
    // the outcome is left to whoever opened it. Otherwise Prepare() has to succeed first, and if
    // it fails the code stays empty and falls through to the error below.
    if (cnn->transactionLevel() > 0) {
        code = codes->NewCode(entidad, prefijo);
    } else if (codes->Prepare(entidad, prefijo)) {
        // The counter row is made before the transaction opens (see
        // AutoCodigo::Prepare); the number is taken and kept in one.
        db::Transaction transaction(*cnn);
        code = codes->NewCode(entidad, prefijo);
        // An empty code is not committed, as there is no number to keep.
        if (!code.isEmpty() && !transaction.commit()) {
            // A number whose commit failed was not stored and could be given out again, so it must
            // not reach the script. The connection's text replaces lastError because the failure
            // arose there, not in the code logic.
            code.clear();
            codes->lastError = cnn->lastErrorText();
        }
    }
    // The empty code is the single sign of failure for all paths: Prepare() refused, no number was
    // given, or the commit failed. Success clears the text of an earlier error.
    keep(code.isEmpty() ? -1 : 0, code.isEmpty() ? codes->lastError : QString());
    return code;
}

// --- readers ----------------------------------------------------------------

namespace {

// Turns one field into a script value. The order matters: null is settled first, then Currency,
// whose type id is assigned at run time and so cannot be a case label, then the built-in types.
QJSValue fieldValue(QJSEngine& engine, const db::Field& field)
{
    if (field.isNull())
        return QJSValue(QJSValue::NullValue);
    const QVariant& value = field.Value();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return QJSValue(field.asCurrency().toDouble());
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Script numbers are doubles, so integers beyond 2^53 lose their last digits:
        // 9007199254740993 arrives as 9007199254740992.
        return QJSValue(value.toDouble());
    default:
        // Texts, dates and other types are left to the engine's own conversion.
        return engine.toScriptValue(value);
    }
}

// Reads the current row without moving the recordset. Property names are the query's column names,
// so two columns of the same name would leave only the later one; that is why joined queries need
// aliases such as NombreCliente.
QJSValue rowObject(QJSEngine& engine, const db::Recordset& rs)
{
    QJSValue object = engine.newObject();
    for (int i = 0; i < rs.FieldCount(); ++i)
        object.setProperty(rs.FieldName(i), fieldValue(engine, rs.field(i)));
    return object;
}

} // namespace

ScriptReader::ScriptReader(std::function<db::Connection*()> connection, QObject* parent)
    : ScriptLogic(parent), m_connection(std::move(connection))
{
}

// Runs the query with its values bound to the ? marks in order. Null means the read failed, while
// a query that finds nothing gives an empty array with LastErrCode 0.
QJSValue ScriptReader::rows(const QString& sql, const QVariantList& values)
{
    db::Connection* cnn = m_connection ? m_connection() : nullptr;
    QJSEngine* engine = qjsEngine(this);
    if (!cnn || !cnn->isOpen() || !engine)
        return missing();
    std::optional<db::Recordset> rs = cnn->OpenRecordset(sql, values);
    if (!rs) {
        // A failure without a number of its own is kept as -1, because 0 would read as success.
        keep(cnn->lastErrorNumber() != 0 ? cnn->lastErrorNumber() : -1, cnn->lastErrorText());
        return QJSValue(QJSValue::NullValue);
    }
    keep(0, QString());
    // The length is set beforehand from RecordCount(), and row() relies on it to tell whether
    // there is a first element.
    QJSValue list = engine->newArray(quint32(rs->RecordCount()));
    quint32 i = 0;
    for (; !rs->eof(); rs->MoveNext())
        list.setProperty(i++, rowObject(*engine, *rs));
    return list;
}

// Gives null both for a failed read and for no row; LastErrCode is 0 in the second case. All rows
// found are converted before the first is taken, so it suits queries that select by key.
QJSValue ScriptReader::row(const QString& sql, const QVariantList& values)
{
    const QJSValue list = rows(sql, values);
    if (!list.isArray() || list.property(QStringLiteral("length")).toInt() == 0)
        return QJSValue(QJSValue::NullValue);
    return list.property(0);
}

// Expects the query to name its figure Valor. SUM over no rows still returns one row holding NULL,
// which becomes 0 here, so "nothing recorded" is 0 and a failed read stays null.
QJSValue ScriptReader::number(const QString& sql, const QVariantList& values)
{
    const QJSValue first = row(sql, values);
    if (!first.isObject())
        return QJSValue(QJSValue::NullValue);
    const QJSValue value = first.property(QStringLiteral("Valor"));
    return value.isNull() ? QJSValue(0) : value;
}

// --- Paises -----------------------------------------------------------------

QJSValue ScriptCountries::Paises()
{
    return rows(QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM Pais ORDER BY Nombre"));
}

// Takes the Sys_PK of a row from Paises(), as Ciudades() takes one from here. An unknown or
// malformed key gives an empty array, not an error.
QJSValue ScriptCountries::Estados(double pais)
{
    return rows(QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM EdoProv WHERE IPais = ? ORDER BY Nombre"),
                {keyOf(pais)});
}

QJSValue ScriptCountries::Ciudades(double estado)
{
    return rows(QStringLiteral("SELECT Sys_PK, Codigo, Nombre FROM Ciudad WHERE Estado = ? ORDER BY Nombre"),
                {keyOf(estado)});
}

// --- LBCxP, CuentasXPagar -----------------------------------------------------

ScriptPayables::ScriptPayables(std::function<db::Connection*()> connection,
                               std::function<const SaleSettings*()> settings, QObject* parent)
    : ScriptReader(std::move(connection), parent), m_settings(std::move(settings))
{
}

QJSValue ScriptPayables::SaldoProveedor(double proveedor)
{
    // In SQL a NULL Status does not satisfy <> 99, so such rows are left out of the sum together
    // with those of status 99.
    return number(QStringLiteral("SELECT SUM(Saldo) AS Valor FROM DCxP WHERE IProveedor = ? AND Status <> 99"),
                  {keyOf(proveedor)});
}

double ScriptPayables::Tolerancia() const
{
    // The tolerance comes from the sale settings, not from the database, so it can be read while
    // the connection is closed.
    const SaleSettings* s = m_settings ? m_settings() : nullptr;
    return s ? s->gMoneyTolerance.toDouble() : 0;
}

// --- Venta ------------------------------------------------------------------

namespace {

// One NULL operand would make the whole sum NULL, hence a COALESCE around each term. With Subtotal
// 100, Descuento1 10, Impuesto1 14.40 and the rest NULL the total is 104.40. The text needs Venta
// under the alias v, and Datos() and Total() share it so that their totals agree.
const QString SaleTotal = QStringLiteral(
    "(COALESCE(v.Subtotal, 0) - COALESCE(v.Descuento1, 0) - COALESCE(v.Descuento2, 0) + COALESCE(v.Impuesto1, 0) "
    "+ COALESCE(v.Impuesto2, 0) + COALESCE(v.Impuesto3, 0) + COALESCE(v.Impuesto4, 0) "
    "+ COALESCE(v.ImporteAdicional, 0))");

} // namespace

QJSValue ScriptSale::Datos(double venta)
{
    // The LEFT JOIN keeps a sale that has no matching customer; NombreCliente is then null.
    return row(QStringLiteral("SELECT v.Sys_PK, v.Referencia, v.Fecha, v.Documento, v.ICliente, c.Nombre AS "
                              "NombreCliente, v.StatusAdministrativo, v.StatusFinanciero, v.StatusFacturacion, ")
                   + SaleTotal
                   + QStringLiteral(" AS Total FROM Venta v LEFT JOIN Cliente c ON c.Sys_PK = v.ICliente "
                                    "WHERE v.Sys_PK = ?"),
               {keyOf(venta)});
}

QJSValue ScriptSale::Detalle(double venta)
{
    // A line whose product row is absent still appears, with Codigo and Descripcion null. Ordering
    // by key keeps the lines in the same sequence on each read.
    return rows(QStringLiteral("SELECT d.Sys_PK, d.IProducto, p.Codigo, p.Descripcion, d.Cantidad, d.Precio, "
                               "d.Descuento1, d.Descuento2, d.Impuesto1, d.Impuesto2, d.Impuesto3, d.Impuesto4, "
                               "d.Notas FROM DVenta d LEFT JOIN Producto p ON p.Sys_PK = d.IProducto "
                               "WHERE d.FK_Venta_Detalle = ? ORDER BY d.Sys_PK"),
                {keyOf(venta)});
}

QJSValue ScriptSale::Total(double venta)
{
    const QJSValue data = row(QStringLiteral("SELECT ") + SaleTotal
                                  + QStringLiteral(" AS Valor FROM Venta v WHERE v.Sys_PK = ?"),
                              {keyOf(venta)});
    // An unknown sale gives null here, not 0; a sale whose amounts are all NULL gives 0 through
    // SaleTotal.
    return data.isObject() ? data.property(QStringLiteral("Valor")) : QJSValue(QJSValue::NullValue);
}

// --- Inventario ---------------------------------------------------------------

QJSValue ScriptInventory::Almacenes()
{
    return rows(QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Almacen ORDER BY Sys_PK"));
}

QJSValue ScriptInventory::Producto(double producto)
{
    return row(QStringLiteral("SELECT Sys_PK, Codigo, Descripcion, IClase, Unidad, Minimo, Maximo, CostoUltimo "
                              "FROM Producto WHERE Sys_PK = ?"),
               {keyOf(producto)});
}

QJSValue ScriptInventory::ExistenciaTotal(double producto)
{
    // An unknown product also sums to 0, so this figure cannot show whether the product exists;
    // Producto() answers null for that.
    return number(QStringLiteral("SELECT SUM(Existencia) AS Valor FROM Existencias WHERE FK_Producto_IExistencias = ?"),
                  {keyOf(producto)});
}

// --- Impuestos ----------------------------------------------------------------

QJSValue ScriptTaxes::Configuraciones()
{
    return rows(QStringLiteral("SELECT Sys_PK, Nombre, I1Venta, I2Venta, I3Venta, I4Venta FROM cfgImpuesto "
                               "ORDER BY Sys_PK"));
}

QJSValue ScriptTaxes::ImpuestosProducto(double producto)
{
    // The inner join gives null for a product without a matching tax configuration, just as for an
    // unknown product.
    return row(QStringLiteral("SELECT t.Sys_PK, t.Nombre, t.I1Venta, t.I2Venta, t.I3Venta, t.I4Venta FROM Producto p "
                              "JOIN cfgImpuesto t ON t.Sys_PK = p.Impuestos WHERE p.Sys_PK = ?"),
               {keyOf(producto)});
}

// --- Promocion ----------------------------------------------------------------

QJSValue ScriptPromotion::Vigentes(double venta)
{
    // The appended condition can use the aliases p and v, so they must keep their names, and it
    // must bring no ? of its own because a single value is bound. The join ties the promotions to
    // the sale's row: an unknown sale yields an empty array.
    return rows(QStringLiteral("SELECT p.Sys_PK, p.Descripcion, p.IProducto, p.Cantidad, p.IRegalo, p.CantidadRegalo, "
                               "p.FechaInicio, p.FechaFin FROM Promocion p JOIN Venta v ON v.Sys_PK = ? WHERE ")
                    + salesrules::LBPromocion::CondicionVigente + QStringLiteral(" ORDER BY p.Sys_PK"),
                {keyOf(venta)});
}

QJSValue ScriptPromotion::Aplicadas(double venta)
{
    // The LEFT JOIN keeps an applied promotion even when its sale line is not found; IRegalo and
    // Cantidad are then null.
    return rows(QStringLiteral("SELECT a.IPromocion, p.Descripcion, a.IDVenta, d.IProducto AS IRegalo, d.Cantidad "
                               "FROM PromocionVenta a JOIN Promocion p ON p.Sys_PK = a.IPromocion "
                               "LEFT JOIN DVenta d ON d.Sys_PK = a.IDVenta WHERE a.IVenta = ? ORDER BY a.Sys_PK"),
                {keyOf(venta)});
}

// --- BMTAsistentes ------------------------------------------------------------

QJSValue ScriptAssistants::BuscarProductos(const QString& texto)
{
    // The text " caf " becomes "%CAF%", matched against upper-cased columns. Empty text becomes
    // "%%", which matches any non-null code or description, so the first 50 products come back.
    const QString pattern = QLatin1Char('%') + texto.trimmed().toUpper() + QLatin1Char('%');
    // The pattern is bound twice, once for each LIKE. A NULL uf_inhabilitado counts as 0, so such
    // a product is still found.
    return rows(QStringLiteral("SELECT Sys_PK, Codigo, Descripcion, IClase, Unidad, Precio1 FROM Producto "
                               "WHERE COALESCE(uf_inhabilitado, 0) = 0 AND (UPPER(Codigo) LIKE ? "
                               "OR UPPER(Descripcion) LIKE ?) ORDER BY Descripcion LIMIT 50"),
                {pattern, pattern});
}

// --- the whole set ----------------------------------------------------------

FrameworkScriptObjects::FrameworkScriptObjects(Sources sources)
    : m_sources(std::move(sources)),
      m_catalogs(m_sources.settings),
      m_countries(m_sources.connection),
      m_cash(m_sources.cash),
      m_receivablesLogic(m_sources.receivables),
      m_payablesLogic(m_sources.connection, m_sources.settings),
      m_sale(m_sources.connection),
      m_sales(m_sources.sales),
      m_receivables(m_sources.receivables),
      m_payables(m_sources.connection, m_sources.settings),
      m_inventory(m_sources.connection),
      m_stock(m_sources.stock),
      m_taxes(m_sources.connection),
      m_promotion(m_sources.connection),
      m_promotions(m_sources.promotions),
      m_codes(m_sources.codes),
      m_assistants(m_sources.connection)
{
}

// The adapters are members, so the pointers given out by objects() end here and no engine may use
// them afterwards.
FrameworkScriptObjects::~FrameworkScriptObjects() = default;

// The pointers stay owned by this object. Whoever exposes them to an engine has to keep them under
// C++ ownership, since a collector must not delete members.
QList<QPair<QString, QObject*>> FrameworkScriptObjects::objects()
{
    // Unlike the adapters, this object is handed over directly and looked up once, at this call.
    // If it does not exist yet its entry stays in the list with a null pointer, so the places of
    // the others do not shift; a caller must allow for that null.
    vqlbn::vqLBN* functions = m_sources.functions ? m_sources.functions() : nullptr;
    // LBCXC and CuentasXCobrar are two adapters over one source, as are LBCxP and CuentasXPagar,
    // so an error kept by one does not show in the other.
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
