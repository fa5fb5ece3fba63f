/*
 * Turns a product row or a stored order line into a unit price, per-unit discounts and four tax
 * amounts. ImporteVenta drives the work: it picks the tax rates, asks ObtenerPrecio for the price
 * and levies the taxes on what fSubImporte returns. CopiarPreciosImpuestos keeps a row's prices
 * and rates in a line, and pricing by position later reads them back from there. The methods are
 * const and take the customer, the centre, the decimals and ComandaCol from the object's public
 * fields, so those must be set before a call.
 */
#include "controls/fingerkit/comanda/Pricing.h"

#include "controls/fingerkit/Money.h"
#include "framework/core/DecimalDigits.h"
#include "framework/core/Vb.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/ui/MessageService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fingerkit {

namespace {

const char kNoLine[] = "Imposible recalcular precios. Por favor quite el producto y seleccione nuevamente.";

void tellNoLine()
{
    ui::Message message;
    message.text = QString::fromUtf8(kNoLine);
    message.icon = ui::Icon::Information;
    ui::messages().message(nullptr, message);
}

// A cell as a number: a Currency as its amount, numeric text by its leading
// number, Null, Empty and anything else as 0.
double numberOf(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return 0;
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDouble();
    // Text goes through Val because QVariant's own conversion fails on text that is not a number
    // as a whole, while Val reads "12.5 kg" as 12.5.
    if (value.metaType() == QMetaType::fromType<QString>())
        return vb::Val(value.toString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

qint32 keyOf(const QVariant& value)
{
    const double number = numberOf(value);
    // The negated test also rejects NaN, for which both comparisons are false. The range must be
    // checked before the narrowing cast, so that a key too large for 32 bits becomes 0 and not
    // some other key.
    if (!(number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()))
        return 0;
    return static_cast<qint32>(vb::CLng(number));
}

bool flagOf(const QVariant& value)
{
    return vb::ToBoolean(value).value_or(false);
}

// A negative price is the wildcard that lets the searches match on the product alone. A price of 0
// is no wildcard: it matches only lines whose net unit price is 0.
bool samePrice(const cItemAB& line, Currency netUnitPrice)
{
    return netUnitPrice < Currency() || line.fPrecioUNeto() == netUnitPrice;
}

} // namespace

double tasaImpuesto(const QVariant& texto, bool frontera)
{
    if (vb::IsNull(texto) || vb::IsEmpty(texto))
        return 0;
    // split yields at least one part even for an empty text, so at(0) exists. "16%|11%" gives 0.11
    // with frontera and 0.16 without it; "16%" gives 0.16 either way.
    const QStringList parts = texto.toString().split(QLatin1Char('|'));
    QString part = frontera && parts.size() > 1 ? parts.at(1) : parts.at(0);
    part.remove(QLatin1Char('%'));
    return vb::Val(part) * 0.01;
}

// Works on decimal digits instead of binary fractions. 2.665 to 2 decimals has the digits 2665 and
// exponent -3, so keep is 4 - 3 + 2 = 3 and units is 266; the dropped part is exactly 5 and 266 is
// even, so the result is 2.66. 2.675 gives 267, which is odd, and becomes 2.68.
std::optional<Currency> roundDouble(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    decimals = std::clamp(decimals, 0, 4);
    const core::DecimalDigits d = core::toDecimalDigits(value);
    const int count = static_cast<int>(d.digits.size());
    const int keep = count + d.exponent + decimals;  // digits before the rounding point
    qint64 units = 0;
    auto append = [&units](int digit) {
        return !__builtin_mul_overflow(units, 10, &units) && !__builtin_add_overflow(units, digit, &units);
    };
    // Zeros are appended past the last digit: 1200 has the digits 12 and exponent 2, so for 2
    // decimals keep is 6 and units becomes 120000. With keep below 0 no digit is taken and the
    // result is 0.
    for (int i = 0; i < std::max(keep, 0); ++i)
        if (!append(i < count ? d.digits[static_cast<size_t>(i)] - '0' : 0))
            return std::nullopt;
    if (keep >= 0 && keep < count) {
        const int first = d.digits[static_cast<size_t>(keep)] - '0';
        const bool more = keep + 1 < count;  // the digits carry no trailing zeros
        if (first > 5 || (first == 5 && (more || units % 2 != 0)))
            ++units;
    }
    // The raw value of a Currency counts ten-thousandths, so 266 hundredths become 26600. The sign
    // is put back last, which makes negative values round like positive ones.
    qint64 raw = units;
    for (int i = decimals; i < 4; ++i)
        if (__builtin_mul_overflow(raw, 10, &raw))
            return std::nullopt;
    return Currency::fromRaw(d.negative ? -raw : raw);
}

cItemAB* ComandaPricing::line(int position) const
{
    return ComandaCol ? ComandaCol->Item(position).get() : nullptr;
}

std::optional<Currency> ComandaPricing::round(Currency value) const
{
    return checkedRound(value, DecimalesDinero);
}

salesrules::PriceInfo ComandaPricing::infoFromRow(int Row, const ProductSource& source) const
{
    salesrules::PriceInfo info;
    info.customerLevel = PrecioCliente;
    info.consumptionCentreLevel = PrecioCConsumo;
    // Relies on the five price columns being numbered consecutively from c_Precio1 and the four
    // limit columns from c_lim2. taxRatesFromRow reads the tax columns the same way from
    // c_Impuesto1.
    for (int i = 0; i < 5; ++i)
        info.prices[static_cast<size_t>(i)] = Currency::fromVariant(source.getItem(Row, c_Precio1 + i));
    for (int i = 0; i < 4; ++i)
        info.quantityLimits[static_cast<size_t>(i)] = numberOf(source.getItem(Row, c_lim2 + i));
    info.quantityLimitsInUse = UsarLimites && flagOf(source.getItem(Row, c_flagLimites));
    info.customerDiscount = DescuentoCliente;
    info.exchangeRate = numberOf(source.getItem(Row, c_TipoCambio));
    info.currencyKey = keyOf(source.getItem(Row, c_IDivisa));
    info.customerTypeKey = PKTipoCliente;
    info.productLineKey = keyOf(source.getItem(Row, c_ILinea));
    return info;
}

TaxRates ComandaPricing::taxRatesFromRow(int Row, const ProductSource* source) const
{
    TaxRates rates{};
    if (source)
        for (int i = 0; i < 4; ++i)
            rates[static_cast<size_t>(i)] = tasaImpuesto(source->getItem(Row, c_Impuesto1 + i), ImpuestoFrontera);
    return rates;
}

Currency ComandaPricing::ObtenerPrecio(int Row, double Cantidad, Currency& D1, Currency& D2, int UsarIdxItemAB,
                                       const ProductSource* oOrigenProd) const
{
    salesrules::PriceInfo info;
    qint32 product = 0;
    if (UsarIdxItemAB >= 1) {
        const cItemAB* stored = line(UsarIdxItemAB);
        if (!stored) {
            tellNoLine();
            return {};
        }
        // The stored record supplies what belongs to the product, while customer, centre and
        // discount come from the current fields, so a line follows a change of customer when it is
        // priced again. Limits that are off in the stored record stay off.
        info = stored->GetInfoPrecio();
        info.customerLevel = PrecioCliente;
        info.consumptionCentreLevel = PrecioCConsumo;
        info.customerDiscount = DescuentoCliente;
        info.customerTypeKey = PKTipoCliente;
        info.quantityLimitsInUse = UsarLimites && info.quantityLimitsInUse;
        product = stored->PKProducto;
    } else if (oOrigenProd) {
        info = infoFromRow(Row, *oOrigenProd);
        product = keyOf(oOrigenProd->getItem(Row, c_Sys_PK));
    } else {
        info.customerLevel = PrecioCliente;
        info.consumptionCentreLevel = PrecioCConsumo;
        info.customerDiscount = DescuentoCliente;
        info.customerTypeKey = PKTipoCliente;
    }
    // A QPointer becomes null when its object is destroyed, so sales rules that are gone give a
    // price of 0 and leave D1 and D2 as the caller passed them.
    if (!lVentas)
        return {};
    lVentas->SetInfoPrecio(info);
    QString text;
    const Currency asked = lVentas->Precio(PKCliente, PK_CConsumo, product, Cantidad, D1, D2, text, true);
    // Rounding before the conversion as well as after it shows in the result: with 2 decimals,
    // 10.126 at a rate of 20 becomes 10.13 and then 202.60, whereas converting first would give
    // 202.52.
    const auto price = round(asked);
    if (!price)
        return {};
    // Prices kept in the local currency carry no rate (or 0): they stay.
    const double rate = std::isfinite(info.exchangeRate) && info.exchangeRate > 0 ? info.exchangeRate : 1.0;
    const auto local = roundDouble(price->toDouble() * rate, DecimalesDinero);
    if (!local)
        return {};
    // fSubImporte multiplies by the quantity again, so the discounts must be per unit from here
    // on. With 2 decimals, a discount of 10 on 3 units becomes 3.33.
    for (Currency* discount : {&D1, &D2}) {
        if (*discount > Currency() && Cantidad != 0)
            if (const auto perUnit = roundDouble(discount->toDouble() / Cantidad, DecimalesDinero))
                *discount = *perUnit;
    }
    return *local;
}

tImporteAB ComandaPricing::ImporteVenta(int Row, double Cantidad, Currency PrecioBase, int UsarIdxItemAB,
                                        const ProductSource* oOrigenProd) const
{
    tImporteAB r;
    TaxRates rates{};
    if (UsarIdxItemAB >= 1) {
        // Returning here keeps ObtenerPrecio from looking up the same position and showing the
        // message a second time.
        const cItemAB* stored = line(UsarIdxItemAB);
        if (!stored) {
            tellNoLine();
            return r;
        }
        rates = {stored->dbImpuesto1, stored->dbImpuesto2, stored->dbImpuesto3, stored->dbImpuesto4};
    } else {
        rates = taxRatesFromRow(Row, oOrigenProd);
    }
    r.Cantidad = Cantidad;
    if (PrecioBase != Currency())
        r.PrecioU = PrecioBase;
    else
        r.PrecioU = ObtenerPrecio(Row, Cantidad, r.D1, r.D2, UsarIdxItemAB, oOrigenProd);

    const Currency subtotal = fSubImporte(r);
    if (const auto tax = Currency::checkedMul(subtotal, rates[0]))
        r.I1 = *tax;
    if (const auto tax = Currency::checkedMul(subtotal, rates[1]))
        r.I2 = *tax;
    // The last two taxes are levied on top of the first two: a subtotal of 100 with rates 0.08, 0,
    // 0.16 and 0 gives I1 = 8, a base of 108 and I3 = 17.28. When the base does not fit a
    // Currency, I3 and I4 stay 0.
    auto base = Currency::checkedAdd(subtotal, r.I1);
    if (base)
        base = Currency::checkedAdd(*base, r.I2);
    if (base) {
        if (const auto tax = Currency::checkedMul(*base, rates[2]))
            r.I3 = *tax;
        if (const auto tax = Currency::checkedMul(*base, rates[3]))
            r.I4 = *tax;
    }
    // Rounding to DecimalesDinero waits until the base has been formed, so I3 and I4 are worked
    // out from I1 and I2 before that rounding.
    for (Currency tImporteAB::*field : {&tImporteAB::I1, &tImporteAB::I2, &tImporteAB::I3, &tImporteAB::I4})
        if (const auto rounded = round(r.*field))
            r.*field = *rounded;
    return r;
}

// The per-unit discounts come off before the multiplication, so their rounding is multiplied too:
// 50 less 3.33 for 3 units is 140.01, not 140. An amount that does not fit gives 0.
Currency ComandaPricing::fSubImporte(const tImporteAB& t) const
{
    auto net = Currency::checkedSub(t.PrecioU, t.D1);
    if (net)
        net = Currency::checkedSub(*net, t.D2);
    if (!net)
        return {};
    return roundDouble(net->toDouble() * t.Cantidad, DecimalesDinero).value_or(Currency());
}

Currency ComandaPricing::fImporte(const tImporteAB& t) const
{
    // The taxes already cover the whole quantity and are added as they stand. Once an addition
    // overflows, sum stays empty and the result is 0, not a partial total.
    std::optional<Currency> sum = fSubImporte(t);
    for (const Currency tax : {t.I1, t.I2, t.I3, t.I4})
        if (sum)
            sum = Currency::checkedAdd(*sum, tax);
    if (sum)
        sum = round(*sum);
    return sum.value_or(Currency());
}

void ComandaPricing::EscalarImporte(const tImporteAB& origen, tImporteAB& destino) const
{
    for (Currency tImporteAB::*field :
         {&tImporteAB::D1, &tImporteAB::D2, &tImporteAB::I1, &tImporteAB::I2, &tImporteAB::I3, &tImporteAB::I4}) {
        // The break leaves only the loop, so the unit price is still copied from a quantity of 0.
        // destino.Cantidad must be set before the call: an I1 of 16 for 2 units becomes 24 for 3.
        if (origen.Cantidad == 0)
            break;
        if (const auto scaled =
                roundDouble((origen.*field).toDouble() / origen.Cantidad * destino.Cantidad, DecimalesDinero))
            destino.*field = *scaled;
    }
    destino.PrecioU = origen.PrecioU;
}

void ComandaPricing::CopiarPreciosImpuestos(int Row, cItemAB& itm, const ProductSource* source) const
{
    salesrules::PriceInfo info;
    if (source) {
        info = infoFromRow(Row, *source);
    } else {
        info.customerLevel = PrecioCliente;
        info.consumptionCentreLevel = PrecioCConsumo;
        info.customerTypeKey = PKTipoCliente;
    }
    // ObtenerPrecio puts in the current DescuentoCliente whenever it prices a stored line, so the
    // line's own record carries none. The tax rates below are stored already resolved for the
    // zone, and a later change of ImpuestoFrontera reaches the line only when it is copied again.
    info.customerDiscount = 0;
    itm.SetInfoPrecio(info);
    const TaxRates rates = taxRatesFromRow(Row, source);
    itm.dbImpuesto1 = rates[0];
    itm.dbImpuesto2 = rates[1];
    itm.dbImpuesto3 = rates[2];
    itm.dbImpuesto4 = rates[3];
}

// Adds up the matching lines, since one product may stand on several; without a collection the
// total is 0. Entries are dereferenced unchecked, so ComandaCol must hold no null entry.
double ComandaPricing::CantidadComandados(qint32 PKProducto, Currency PrecioUNeto) const
{
    double total = 0;
    if (ComandaCol)
        for (const auto& entry : *ComandaCol)
            if (entry->PKProducto == PKProducto && samePrice(*entry, PrecioUNeto))
                total += entry->ImporteTotal().Cantidad;
    return total;
}

// The result can be passed on as UsarIdxItemAB, which also counts from 1. A missing collection
// ends the loop at once and gives 0.
int ComandaPricing::BuscarProdInCol(qint32 PKProducto, Currency PrecioUNeto, bool ExcluirModificados) const
{
    for (int i = 1; ComandaCol && i <= ComandaCol->Count(); ++i) {
        const cItemAB& entry = *ComandaCol->Item(i);
        if (entry.PKProducto == PKProducto && samePrice(entry, PrecioUNeto)
            && !(ExcluirModificados && entry.Modificado()))
            return i;
    }
    return 0;
}

// The amount parameter is unnamed because nothing reads it. The answer agrees with whether
// BuscarProdInCol finds the product at that price, modified lines included.
bool ComandaPricing::CambiarPrecioBase(qint32 PKProducto, const tImporteAB& /*ImporteBase*/,
                                       Currency PrecioUNeto) const
{
    // The lines keep their amounts: only whether the product is ordered.
    if (ComandaCol)
        for (const auto& entry : *ComandaCol)
            if (entry->PKProducto == PKProducto && samePrice(*entry, PrecioUNeto))
                return true;
    return false;
}

} // namespace fingerkit
