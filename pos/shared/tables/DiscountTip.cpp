/*
 * Works out the figures behind the discount and tip boxes and holds the lock on the account they
 * act on. A frame first locks its sale, then loads its amounts; the checks and conversions
 * afterwards read those stored amounts, so loading has to come first. Percentage conversions are
 * delegated to the rule library under the configured method, and results are rounded here. Closing
 * either forgets the key or also unlocks the sale.
 */
#include "pos/shared/tables/DiscountTip.h"

#include "pos/shared/sale/cAppLogic.h"

#include "framework/core/TypedNumber.h"
#include "framework/core/Vb.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/vqlbn/vqLBN.h"
#include "libs/rulecore/cActions.h"

#include <cmath>
#include <utility>

namespace pos::tableservice {

QString dinero(const cAppLogic* logic, const QVariant& amount)
{
    const int decimals = logic ? logic->Settings.gMoneyDecimals : 2;
    const QString mask = logic ? logic->Settings.gMoneyFormat : QString();
    const Currency value = Currency::fromVariant(amount).round(decimals);
    return vb::Format(QVariant::fromValue(value), mask);
}

bool concedido(QObject* users, const char* right)
{
    auto* manager = qobject_cast<gatekeep::UserManager*>(users);
    // The cast gives null for a null pointer as well as for an object of another class, and both
    // end as a refusal.
    return manager && manager->CheckItem(QString::fromLatin1(right), true, true);
}

bool DescuentoPropina::bloquear(qint64 saleKey)
{
    if (saleKey < 1 || !m_logic || !m_logic->BloquearVenta(saleKey))
        return false;
    // The key is stored only after the lock succeeds, so a refused attempt leaves the previously
    // held key unchanged.
    m_venta = saleKey;
    return true;
}

qint64 DescuentoPropina::soltarVenta()
{
    // Reading and zeroing in one step means a second release finds 0 and does not unlock the sale
    // again.
    return std::exchange(m_venta, 0);
}

void DescuentoPropina::liberar()
{
    const qint64 key = soltarVenta();
    if (key >= 1 && m_logic)
        m_logic->DesbloquearVenta(key);
}

int DescuentoPropina::decimales() const
{
    return m_logic ? m_logic->Settings.gMoneyDecimals : 2;
}

void DescuentoPropina::abrirDescuento(const QVariant& total)
{
    m_totalDescuento = Currency::fromVariant(total).round(decimales());
}

Revision DescuentoPropina::revisarPorcentajeDescuento(double percentage)
{
    if (percentage < 0 || percentage > 100)
        return Revision::Incorrecto;
    return percentage == 100 ? Revision::Cortesia : Revision::Aceptado;
}

Revision DescuentoPropina::revisarDescuento(Currency discount) const
{
    if (discount > m_totalDescuento)
        return Revision::MayorAlTotal;
    // Equality relies on the total having been rounded on loading: against 150.00, a discount of
    // 150.00 is a courtesy and 149.99 is accepted.
    return discount == m_totalDescuento ? Revision::Cortesia : Revision::Aceptado;
}

double DescuentoPropina::porcentajeDeDescuento(Currency discount) const
{
    rulecore::cActions* rules = m_logic ? m_logic->TlvnBLogic() : nullptr;
    // The conversion's result is taken as the percentage that remains, so it is subtracted from
    // 100: 87.5 left means a discount of 12.5. Without rules, 100 remains and the answer is 0.
    const double rest = rules ? rules->lbFunctions()->AmountConversionB(m_logic->Settings.gPercentMethod,
                                                                        m_totalDescuento.toDouble(), discount.toDouble())
                              : 100.0;
    return std::round((100.0 - rest) * 10000.0) / 10000.0;
}

void DescuentoPropina::abrirPropina(const QVariant& subtotal, const QVariant& discount1, const QVariant& discount2,
                                    const QVariant& total)
{
    const int decimals = decimales();
    m_antesImpuestos = (Currency::fromVariant(subtotal) - Currency::fromVariant(discount1)
                        - Currency::fromVariant(discount2))
                           .round(decimals);
    m_despuesImpuestos = Currency::fromVariant(total).round(decimals);
}

Revision DescuentoPropina::revisarPorcentajePropina(double percentage)
{
    return percentage < 0 || percentage > 100 ? Revision::Incorrecto : Revision::Aceptado;
}

std::optional<Currency> DescuentoPropina::importePropina(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::optional<Currency>(Currency()) : core::typedAmount(trimmed, error);
}

Currency DescuentoPropina::montoDePorcentaje(Currency base, double percentage) const
{
    rulecore::cActions* rules = m_logic ? m_logic->TlvnBLogic() : nullptr;
    if (!rules)
        return {};
    const int method = m_logic->Settings.gPercentMethod;
    return Currency::fromDouble(rules->lbFunctions()->AmountConversionA(method, base.toDouble(), percentage))
        .round(m_logic->Settings.gMoneyDecimals);
}

} // namespace pos::tableservice
