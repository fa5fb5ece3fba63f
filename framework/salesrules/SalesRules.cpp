/*
 * Prices a product from a stored record in three moves: a level is chosen from customer, centre
 * and quantity, the price of that level is taken, and the customer's percentage is worked out on
 * the whole amount. The record must be set before a price is asked for. A record without prices is
 * filled from the product's row first.
 */
#include "framework/salesrules/SalesRules.h"

#include "framework/db/Connection.h"

#include <cmath>

namespace salesrules {

SalesRules::SalesRules(QObject* parent) : QObject(parent) {}

void SalesRules::SetConnection(db::Connection* connection)
{
    m_connection = connection;
}

void SalesRules::SetInfoPrecio(const PriceInfo& info)
{
    m_info = info;
}

int SalesRules::chooseLevel(const PriceInfo& info, double quantity)
{
    int level = info.customerLevel;
    if (level < 1 || level > 5)
        level = info.consumptionCentreLevel >= 1 && info.consumptionCentreLevel <= 5 ? info.consumptionCentreLevel
                                                                                     : 1;
    if (info.quantityLimitsInUse && std::isfinite(quantity)) {
        for (int candidate = 5; candidate > level; --candidate) {
            // The limits start at level 2, hence the offset. With limits 5, 10, 0 and 20 and a
            // quantity of 12, level 5 fails, level 4 is skipped and level 3 wins.
            const double limit = info.quantityLimits[static_cast<size_t>(candidate - 2)];
            if (limit > 0 && limit <= quantity) {
                level = candidate;
                break;
            }
        }
    }
    return level;
}

void SalesRules::completeFromProduct(PriceInfo& info, qint32 product) const
{
    if (!m_connection || !m_connection->isOpen())
        return;
    const auto rows = m_connection->OpenRecordset(
        QStringLiteral("SELECT Precio1, Precio2, Precio3, Precio4, Precio5, lim2, lim3, lim4, lim5, flagLimites "
                       "FROM Producto WHERE Sys_PK = ?"),
        {product});
    if (!rows || !rows->hasRow())
        return;
    for (int i = 0; i < 5; ++i)
        info.prices[static_cast<size_t>(i)] = rows->field(i).asCurrency();
    // Fields 0 to 4 are prices, 5 to 8 limits and 9 the switch, so the order of the SELECT must be
    // kept.
    for (int i = 0; i < 4; ++i)
        info.quantityLimits[static_cast<size_t>(i)] = rows->field(5 + i).asDouble();
    // The caller's "limits off" stays off: it is the caller's to give.
    info.quantityLimitsInUse = info.quantityLimitsInUse && rows->field(9).asBool();
}

Currency SalesRules::Precio(qint32 /*PKCliente*/, qint32 /*PKCConsumo*/, qint32 PKProducto, double Cantidad,
                            Currency& D1, Currency& D2, QString& /*Texto*/, bool /*Bandera*/)
{
    // Working on a copy keeps the prices read for one product from serving the next one.
    PriceInfo info = m_info;
    if (info.prices == std::array<Currency, 5>{})
        completeFromProduct(info, PKProducto);
    if (!std::isfinite(Cantidad))
        return {};
    Currency price = info.prices[static_cast<size_t>(chooseLevel(info, Cantidad) - 1)];
    if (price == Currency())
        price = info.prices[0];

    D2 = Currency();
    D1 = Currency();
    if (info.customerDiscount > 0 && info.customerDiscount <= 100) {
        const auto whole = Currency::checkedMul(price, Cantidad);
        const auto discount = whole ? Currency::checkedMul(*whole, info.customerDiscount / 100.0) : std::nullopt;
        if (!discount)
            return {};
        D1 = *discount;
    }
    return price;
}

} // namespace salesrules
