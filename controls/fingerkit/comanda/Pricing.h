#pragma once

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/comanda/ProductSource.h"
#include "framework/salesrules/PriceInfo.h"
#include "framework/salesrules/SalesRules.h"

#include <QPointer>

#include <array>
#include <memory>
#include <optional>

namespace fingerkit {

// The four tax rates of a product, as fractions (0.16 for 16 %).
using TaxRates = std::array<double, 4>;

// The rate of one tax-rate text for a zone. The text holds the normal
// zone's percentage and the border zone's, "16%|11%"; a text without "|" is
// one rate for both zones; text after a second "|" is ignored. "%" and
// blanks are dropped and the leading number is read ("8.5 %" is 8.5); a
// part with no number, an empty part, an empty text or Null give 0.
double tasaImpuesto(const QVariant& texto, bool frontera);

// Rounds half to even to `decimals` (0 to 4) the decimal a double stands
// for (read to 15 significant digits, so 2.668 is 2.668 and not
// 2.66799...), in one step. nullopt for a value beyond a Currency or not a
// number.
std::optional<Currency> roundDouble(double value, int decimals);

// The pricing of the order-entry control, without any widget: the control
// keeps its pricing properties here and prices through it.
//
// Amounts are rounded half to even to DecimalesDinero (D). A unit price
// comes from the sales rules in the product's currency, is rounded to D,
// converted with the exchange rate (an empty, zero or negative rate counts
// as 1) and rounded to D again; its discounts, which the rules give for the
// whole quantity, become per-unit amounts rounded to D. The first two
// taxes are levied on the subtotal, the third and fourth on the subtotal
// plus the first two.
//
// Every step that cannot be done (a missing cell, no sales rules, an amount
// beyond the range of a Currency, a quantity of 0 to divide a discount by)
// is skipped: what it would have set keeps its value, 0 in a new record.
// The one message is the one for a line position that names no line.
class ComandaPricing
{
public:
    qint16 PrecioCliente = 0;
    qint16 PrecioCConsumo = 0;
    qint32 PKTipoCliente = 0;
    qint32 PKCliente = 0;
    qint32 PK_CConsumo = 0;
    double DescuentoCliente = 0;
    bool UsarLimites = false;
    bool ImpuestoFrontera = false;
    qint16 DecimalesDinero = 4;
    QPointer<salesrules::SalesRules> lVentas;
    std::shared_ptr<cItemABCol> ComandaCol;

    // Prices row Row of `source` for Cantidad or, when UsarIdxItemAB is 1 or
    // more, the line at that position of ComandaCol from its stored price
    // information and tax rates (Row and source are then not read). A
    // PrecioBase other than 0 is the unit price, without discounts and
    // without asking the sales rules. A position that names no line shows
    // "Imposible recalcular precios. ..." and gives an all-zero record.
    tImporteAB ImporteVenta(int Row, double Cantidad, Currency PrecioBase = {}, int UsarIdxItemAB = -1,
                            const ProductSource* oOrigenProd = nullptr) const;

    // (PrecioU - D1 - D2) × Cantidad, rounded to D.
    Currency fSubImporte(const tImporteAB& t) const;
    // fSubImporte + I1 + I2 + I3 + I4, rounded to D.
    Currency fImporte(const tImporteAB& t) const;

    // destino takes origen's unit price, and origen's discounts and taxes
    // in proportion to destino's quantity (each rounded to D); destino's
    // quantity stays. From a quantity of 0 nothing is rescaled.
    void EscalarImporte(const tImporteAB& origen, tImporteAB& destino) const;

    // Stores in itm the price information of row Row (without the
    // customer's discount) and its four tax rates for the current zone.
    void CopiarPreciosImpuestos(int Row, cItemAB& itm, const ProductSource* source) const;

    // Over ComandaCol in order; PrecioUNeto -1 (any negative) matches any
    // price, otherwise only lines whose fPrecioUNeto equals it.
    double CantidadComandados(qint32 PKProducto, Currency PrecioUNeto = Currency::fromUnits(-1)) const;
    // The 1-based position of the first such line (with ExcluirModificados,
    // of the first one that does not read Modificado); 0 for none.
    int BuscarProdInCol(qint32 PKProducto, Currency PrecioUNeto = Currency::fromUnits(-1),
                        bool ExcluirModificados = false) const;
    // True when ComandaCol holds a line of the product (at that net unit
    // price). Changes nothing.
    bool CambiarPrecioBase(qint32 PKProducto, const tImporteAB& ImporteBase,
                           Currency PrecioUNeto = Currency::fromUnits(-1)) const;

    // The price-information record of a product row, as the sales rules get
    // it (the customer's discount included).
    salesrules::PriceInfo infoFromRow(int Row, const ProductSource& source) const;
    TaxRates taxRatesFromRow(int Row, const ProductSource* source) const;
    // The line at a 1-based position; nullptr when there is none.
    cItemAB* line(int position) const;

private:
    Currency ObtenerPrecio(int Row, double Cantidad, Currency& D1, Currency& D2, int UsarIdxItemAB,
                           const ProductSource* oOrigenProd) const;
    std::optional<Currency> round(Currency value) const;
};

} // namespace fingerkit
