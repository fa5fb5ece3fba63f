// Global discounts: a percentage taken off a whole sale.
#include "libs/rulecore/cActions.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/vqlbn/vqLBN.h"
#include "libs/rulecore/SaleLines.h"
#include "libs/rulecore/mdlBL.h"

#include <algorithm>
#include <cmath>

namespace rulecore {

namespace {

// A sale's global discount is kept as text within its notes, for example "$pDtoGlobal:12.5:p$".
// Writing and reading both depend on these two constants, so changing either one would hide the
// discounts already stored.
const QString MarkerOpen = QStringLiteral("$pDtoGlobal:");
const QString MarkerClose = QStringLiteral(":p$");

// The marker's text in the notes: from its opening through its closing, or
// to the end of the notes when it is never closed; empty when there is none.
QString markerIn(const QString& notes)
{
    const qsizetype start = notes.indexOf(MarkerOpen);
    if (start < 0)
        return {};
    const qsizetype close = notes.indexOf(MarkerClose, start);
    return close < 0 ? notes.mid(start) : notes.mid(start, close + MarkerClose.size() - start);
}

// Plain decimal text: a point, no thousands separator, no trailing zeros.
QString percentText(double percentage)
{
    // 12.5 becomes "12.500000" and then "12.5"; 10 becomes "10.000000", then "10." and then "10".
    // The point stops the loop, so zeros of the whole part are not cut.
    QString text = QString::number(percentage, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value rounds to "-0.000000" and would otherwise be stored as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

void cActions::setLbFunctions(vqlbn::vqLBN* functions)
{
    m_lbFunctions = functions;
}

// Returns the percentage, 0 when the notes hold no marker, or -1 after an error; callers take any
// negative result as a failure. NotasGenerales is filled as soon as the sale is found, but
// DescripcionDescuento only when there is a marker, so the caller's string should start out empty.
double cActions::ObtenerPorcDescuentoGlobal(qint64 PKVenta, QString* DescripcionDescuento, QString* NotasGenerales)
{
    LimpiarError();
    const std::optional<db::Recordset> rs =
        mdlBL::AbrirRecordset(m_connection, QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {PKVenta});
    if (!rs) {
        databaseFailed();
        return -1;
    }
    if (rs->eof()) {
        setRuleError(QStringLiteral("No existe la venta %1.").arg(PKVenta));
        return -1;
    }
    const QString notes = mdlBL::ValorCampo(&*rs, QStringLiteral("Notas")).toString();
    if (NotasGenerales)
        *NotasGenerales = notes;
    const QString marker = markerIn(notes);
    if (marker.isEmpty())
        return 0;
    if (DescripcionDescuento)
        *DescripcionDescuento = marker;
    return globalDiscountIn(notes);
}

double cActions::globalDiscountIn(const QString& notes)
{
    QString number = markerIn(notes);
    // "$pDtoGlobal:12.5:p$" is cut down to "12.5" before it is converted.
    number.remove(MarkerOpen).remove(MarkerClose);
    return number.isEmpty() ? 0 : vb::Val(number);
}

// The discount is worked out for one unit and then multiplied, so a negative quantity gives the
// same share with the opposite sign. RepartirDescuentoGlobal uses this to take a discount back.
Currency cActions::globalDiscountShare(double percentage, Currency price, double quantity)
{
    if (percentage == 0)
        return {};
    const double unit = lbFunctions()->AmountConversionA(MetodoPorcentajes, price.toDouble(), percentage);
    return Currency::fromDouble(unit * quantity);
}

// The line's own discount covers its whole quantity, so it is divided to get a unit price: 50 with
// a discount of 20 on 4 units gives 50 - 5 = 45. A discount larger than the line gives zero, not a
// negative price, and a quantity of zero would divide by zero.
Currency cActions::priceAfterOwnDiscount(Currency price, Currency ownDiscount, double quantity)
{
    if (quantity == 0)
        return price;
    return std::max(Currency(), price - ownDiscount / quantity);
}

bool cActions::AgregarPorcDescuentoGlobal(qint64 PKVenta, double PorcentajeDescuento)
{
    QString notes;
    // This one call checks that the sale exists and fetches the notes to be changed.
    if (ObtenerPorcDescuentoGlobal(PKVenta, nullptr, &notes) < 0)
        return false;
    if (!std::isfinite(PorcentajeDescuento)) {
        setRuleError(QStringLiteral("Porcentaje de descuento incorrecto."));
        return false;
    }
    // The old marker has to go before the new one is appended: markerIn() finds the first marker
    // in the notes and would go on returning the old percentage.
    const QString old = markerIn(notes);
    if (!old.isEmpty())
        notes.remove(old);
    notes += QLatin1Char(' ') + MarkerOpen + percentText(PorcentajeDescuento) + MarkerClose;
    if (!m_connection->Execute(QStringLiteral("UPDATE Venta SET Notas = ? WHERE Sys_PK = ?"), {notes, PKVenta}))
        return databaseFailed();
    return true;
}

// Adds each line's share of the discount to descuento2, or takes it off when sign is negative,
// then works out the line's taxes again and stores the sale's totals from the lines. It opens no
// transaction and does not check m_connection; both callers have done so, and an early return
// relies on their rollback.
bool cActions::RepartirDescuentoGlobal(qint64 sale, double percentage, int sign)
{
    db::Connection& cnn = *m_connection;
    bool read = false;
    QList<detail::SaleLine> lines = detail::readSaleLines(cnn, sale, &read);
    if (!read)
        return databaseFailed();
    const double s = sign < 0 ? -1 : 1;
    detail::ProductTaxReader products(cnn);
    Currency discount;
    std::array<Currency, 4> taxes;
    for (detail::SaleLine& line : lines) {
        // The share starts from the price after the line's own discount. With price, own discount
        // and quantity unchanged, the same percentage and a negative sign produce the opposite
        // amount and cancel what was added.
        line.descuento2 += globalDiscountShare(
            percentage, priceAfterOwnDiscount(line.precio, line.descuento1, line.cantidad), s * line.cantidad);
        qint64 code = 0;
        QString why;
        if (!detail::assignProductTaxes(products, line, ImpuestoFrontera, DecPreMontos, true, true, &code, &why))
            return fail(code, why);
        discount += line.descuento2;
        for (size_t n = 0; n < 4; ++n)
            taxes[n] += line.impuestos[n];
    }
    if (!detail::writeSaleLines(cnn, sale, lines, 0))
        return databaseFailed();
    // The totals of the sale are rounded after the lines have been added up.
    QVariantList values{QVariant::fromValue(discount.round(DecPreMontos))};
    for (const Currency& tax : taxes)
        values << QVariant::fromValue(tax.round(DecPreMontos));
    values << sale;
    if (!cnn.Execute(QStringLiteral("UPDATE Venta SET Descuento2 = ?, Impuesto1 = ?, Impuesto2 = ?, Impuesto3 = ?, "
                                    "Impuesto4 = ? WHERE Sys_PK = ?"),
                     values))
        return databaseFailed();
    return true;
}

bool cActions::DistribuirDescuentosEnVenta(qint64 PKVenta, double PorcentajeDescuentoGlobal, bool WithTrans)
{
    // The marker and the lines change together or not at all, inside the
    // caller's transaction too.
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Transaction tx(*m_connection);
    if (!tx.ok())
        return databaseFailed();
    if (!VentaModificable(PKVenta))
        return false;
    // The marker is written before the lines. If the lines then fail, returning without a commit
    // rolls the marker back too, so the notes do not announce a discount that the lines lack.
    if (!AgregarPorcDescuentoGlobal(PKVenta, PorcentajeDescuentoGlobal)
        || !RepartirDescuentoGlobal(PKVenta, PorcentajeDescuentoGlobal, 1))
        return false;
    return tx.commit() || databaseFailed();
}

bool cActions::QuitarUltimoDescuentoGlobal(qint64 PKVenta, bool WithTrans)
{
    Q_UNUSED(WithTrans)
    LimpiarError();
    if (!m_connection)
        return databaseFailed();
    db::Transaction tx(*m_connection);
    if (!tx.ok())
        return databaseFailed();
    if (!VentaModificable(PKVenta))
        return false;
    QString marker;
    QString notes;
    // The percentage must be read while the marker is still in the notes, because the amount taken
    // off the lines is worked out from it.
    const double percentage = ObtenerPorcDescuentoGlobal(PKVenta, &marker, &notes);
    if (percentage < 0 || !RepartirDescuentoGlobal(PKVenta, percentage, -1))
        return false;
    // Without a marker the percentage was 0: the lines lost no discount and the notes need no
    // update.
    if (!marker.isEmpty()) {
        notes.remove(marker);
        if (!m_connection->Execute(QStringLiteral("UPDATE Venta SET Notas = ? WHERE Sys_PK = ?"), {notes, PKVenta}))
            return databaseFailed();
    }
    return tx.commit() || databaseFailed();
}

} // namespace rulecore
