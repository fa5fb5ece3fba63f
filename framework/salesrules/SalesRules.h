#pragma once

#include "framework/core/Currency.h"
#include "framework/salesrules/PriceInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace db { class Connection; }

namespace salesrules {

// The price service of the sales rules: whoever prices a product hands it
// the product's price-information record, then asks it for the unit price
// of a quantity. The record is kept until the next one replaces it.
//
// The choice rule:
//  1. The level is the customer's (1 to 5). A customer level of 6 stands
//     for the consumption centre's level; any other customer level (0 for
//     "none") also takes the consumption centre's level; a centre level
//     outside 1 to 5 gives level 1.
//  2. With the quantity limits in use, the highest level from 2 to 5 whose
//     limit is above 0 and at most the quantity replaces the level found in
//     step 1 when it is higher (volume prices: the more is bought, the
//     higher the level).
//  3. The price is the record's price of that level; a level without a
//     price (0) falls back to price 1, so a product is never sold at 0 just
//     because a level was left empty.
//  4. The first discount is the customer discount, a percentage from above
//     0 to 100, of the price times the quantity, for the whole quantity
//     (rounded to four decimals, halves to even); anything outside that
//     range gives no discount. The second discount is always 0.
// A record that holds no price at all (all five 0) is completed from the
// product's own row (Producto: Precio1-5, lim2-5, flagLimites) when a
// connection has been handed in; the key is bound, never spliced. The text
// and the flag of the price call are accepted and not used.
//
// A quantity that is not a finite number, or an amount beyond the range of
// a Currency, gives the price 0 and no discounts: never a made-up price.
class SalesRules : public QObject
{
    Q_OBJECT
public:
    explicit SalesRules(QObject* parent = nullptr);

    // The connection the prices of an empty record are read from (none:
    // an empty record prices at 0). Held weakly.
    void SetConnection(db::Connection* connection);

    // Step 1 of a price: the record the next call of Precio works on.
    virtual void SetInfoPrecio(const PriceInfo& info);
    PriceInfo InfoPrecio() const { return m_info; }

    // Step 2: the unit price of the product for the quantity, in the
    // product's own currency; D1 and D2 receive the discounts for the whole
    // quantity.
    virtual Currency Precio(qint32 PKCliente, qint32 PKCConsumo, qint32 PKProducto, double Cantidad, Currency& D1,
                            Currency& D2, QString& Texto, bool Bandera);

    // The level (1 to 5) the rule chooses for a record and a quantity.
    static int chooseLevel(const PriceInfo& info, double quantity);

private:
    void completeFromProduct(PriceInfo& info, qint32 product) const;

    PriceInfo m_info;
    QPointer<db::Connection> m_connection;
};

} // namespace salesrules
