/*
 * Prices one unit of an attached product and writes the text lines of the chosen-product list.
 * ImporteProducto multiplies price by factor, then builds the taxes in two stages through taxOn.
 * TextoRenglon and LineasResumen produce fixed-width lines, and RenglonSeleccionable recognises
 * the summary ones by the marker that LineasResumen put there.
 */
#include "controls/fingerkit/modif/CompositionList.h"

#include "controls/fingerkit/Money.h"
#include "controls/fingerkit/comanda/Pricing.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/core/Vb.h"

namespace fingerkit::modif {

namespace {

Currency taxOn(Currency base, double rate)
{
    // A tax that overflows, in the product or in the rounding, counts as 0 and does not void the
    // whole record.
    const auto tax = Currency::checkedMul(base, rate);
    return tax ? roundMoney(*tax).value_or(Currency()) : Currency();
}

} // namespace

QString importeTexto(Currency value)
{
    return vb::Format(QVariant::fromValue(value), QStringLiteral("$ #,#.00"));
}

qint16 NPrecioEnUso(qint16 precioCliente, qint16 precioCConsumo)
{
    // Level 6 hands over to the centre's level: (6, 3) gives 3. The centre's own value is not
    // followed further, so (6, 6) gives 1.
    const qint16 level = precioCliente == 6 ? precioCConsumo : precioCliente;
    return level >= 1 && level <= 5 ? level : qint16(1);
}

tImporteAB ImporteProducto(Currency precio, const QVariant& factor, const std::array<QVariant, 4>& impuestos,
                           bool frontera)
{
    tImporteAB r;
    r.Cantidad = 1;
    // The factor may come as a money value (an exchange rate column) or as
    // a plain number, depending on the engine that computed it.
    bool ok = factor.metaType() == QMetaType::fromType<Currency>();
    const double f = ok ? factor.value<Currency>().toDouble() : factor.isNull() ? 0 : factor.toDouble(&ok);
    // A null factor leaves ok false and ends here as well, with Cantidad 1 and no amount filled
    // in.
    if (!ok)
        return r;
    const auto price = Currency::checkedMul(precio, f);
    if (!price)
        return r;
    r.PrecioU = roundMoney(*price).value_or(Currency());
    const Currency base = r.PrecioU;
    r.I1 = taxOn(base, tasaImpuesto(impuestos[0], frontera));
    r.I2 = taxOn(base, tasaImpuesto(impuestos[1], frontera));
    auto taxed = Currency::checkedAdd(base, r.I1);
    if (taxed)
        taxed = Currency::checkedAdd(*taxed, r.I2);
    // With a base of 100, I1 of 10 and I2 of 5, the last two taxes are levied on 115. If that sum
    // overflows they are left unset.
    if (taxed) {
        r.I3 = taxOn(*taxed, tasaImpuesto(impuestos[2], frontera));
        r.I4 = taxOn(*taxed, tasaImpuesto(impuestos[3], frontera));
    }
    return r;
}

QString TextoRenglon(double cantidad, const QString& descripcion, Currency importe)
{
    const QString left = QString::number(cantidad, 'g', 15) + QStringLiteral(" X ") + descripcion;
    // Both forms are 35 characters wide, 25 + 10 or 35 alone, which keeps the rows aligned.
    if (importe > Currency())
        return AlinearTexto(left + QStringLiteral(" = "), 25, 0, QStringLiteral(" ")) +
               AlinearTexto(importeTexto(importe), 10, 1, QStringLiteral(" "));
    return AlinearTexto(left, 35, 0, QStringLiteral(" "));
}

QStringList LineasResumen(Currency adicional)
{
    if (adicional <= Currency())
        return {};
    const QString tail = QString(30, u' ') + u'\t' + kDisabledMarker;
    return {AlinearTexto(QString(10, u'='), 35, 1, QStringLiteral(" ")) + tail,
            AlinearTexto(importeTexto(adicional), 35, 1, QStringLiteral(" ")) + tail};
}

bool RenglonSeleccionable(const QString& linea)
{
    return !linea.contains(kDisabledMarker);
}

} // namespace fingerkit::modif
