#pragma once

// Holds the stock changes of a charge, or of a batch of charges
// (LBInventario::HoldStock), from its start until write(), and forgets them
// on any other way out, when the charge's transaction is rolled back. A
// charge made inside one that already holds the stock leaves the writing to
// that one.

#include "framework/stockrules/LBInventario.h"

#include <QString>

#include <utility>

namespace pos {

class HeldStock
{
public:
    explicit HeldStock(stockrules::LBInventario* stock) : m_stock(stock && !stock->holdingStock() ? stock : nullptr)
    {
        if (m_stock)
            m_stock->HoldStock();
    }
    ~HeldStock()
    {
        if (m_stock)
            m_stock->DropHeldStock();
    }
    HeldStock(const HeldStock&) = delete;
    HeldStock& operator=(const HeldStock&) = delete;

    // Writes what was held: empty when written (or left to the outer
    // holder), else the refusal to show.
    QString write()
    {
        stockrules::LBInventario* stock = std::exchange(m_stock, nullptr);
        if (!stock || stock->WriteHeldStock() == stockrules::LBInventario::Aplicado)
            return {};
        return QStringLiteral("Error al realizar salidas (") + stock->LastErrDescrip + QStringLiteral(")");
    }

private:
    stockrules::LBInventario* m_stock;
};

} // namespace pos
