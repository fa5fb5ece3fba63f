/*
 * Works out what one group of a variable recipe charges and finds products among those chosen in
 * it. The lines hold amounts per unit, so the helpers first multiply a record by its quantity and
 * then present it as a single unit, which lets products of different quantities be added or
 * compared. Where a result is optional, an overflow ends the calculation and reaches the caller as
 * nullopt instead of a partial amount.
 */
#include "controls/fingerkit/comanda/cColGrupo.h"

namespace fingerkit {

namespace {

// The record with its discounts, taxes and (with the price) unit price
// multiplied by its quantity. nullopt on an overflow.
std::optional<tImporteAB> weighed(tImporteAB record, bool withPrice)
{
    const double quantity = record.Cantidad;
    // Walks the amounts through member pointers so that each gets the same overflow check. The
    // price comes last and is left per unit unless asked for: 2 units at 10 with a tax of 1.60
    // give a tax of 3.20, and a price of 20 only with withPrice.
    for (Currency tImporteAB::*field : {&tImporteAB::D1, &tImporteAB::D2, &tImporteAB::I1, &tImporteAB::I2,
                                        &tImporteAB::I3, &tImporteAB::I4, &tImporteAB::PrecioU}) {
        if (field == &tImporteAB::PrecioU && !withPrice)
            continue;
        const auto product = Currency::checkedMul(record.*field, quantity);
        if (!product)
            return std::nullopt;
        record.*field = *product;
    }
    return record;
}

// A chosen product as the one unit the group charges.
std::optional<tImporteAB> asOneUnit(const tImporteAB& record)
{
    auto unit = weighed(record, true);
    // The quantity is already inside the amounts; leaving it at 2 would charge it twice.
    if (unit)
        unit->Cantidad = 1;
    return unit;
}

} // namespace

cColGrupo::cColGrupo(QObject* parent) : QObject(parent), m_detalle(std::make_shared<cItemABCol>()) {}

void cColGrupo::setDetalleCol(std::shared_ptr<cItemABCol> lines)
{
    // A null list becomes an empty one, because the loops here dereference m_detalle unchecked.
    m_detalle = lines ? std::move(lines) : std::make_shared<cItemABCol>();
}

std::shared_ptr<cItemAB> cColGrupo::ElMayor() const
{
    std::shared_ptr<cItemAB> choice;
    Currency greatest;
    for (const auto& chosen : *m_detalle) {
        const Currency amount = cItemAB::fImporte(chosen->ImporteBase());
        // Strictly greater than a start of 0: ties keep the earlier product, and amounts of 0 or
        // less are never chosen.
        if (amount > greatest) {
            greatest = amount;
            choice = chosen;
        }
    }
    return choice;
}

std::shared_ptr<cItemAB> cColGrupo::ElMenor() const
{
    std::shared_ptr<cItemAB> choice;
    Currency least;
    for (const auto& chosen : *m_detalle) {
        const Currency amount = cItemAB::fImporte(chosen->ImporteBase());
        // The first product is taken whatever its amount, since the starting 0 would otherwise
        // beat every positive one.
        if (!choice || amount < least) {
            least = amount;
            choice = chosen;
        }
    }
    return choice;
}

std::optional<tImporteAB> cColGrupo::ImporteAdic() const
{
    tImporteAB total;
    if (TipoImporteAdic == 0)
        return total;
    for (const auto& chosen : *m_detalle) {
        const tImporteAB base = chosen->ImporteBase();
        switch (TipoImporteAdic) {
        case 1: {
            const auto unit = asOneUnit(base);
            if (!unit)
                return std::nullopt;
            for (Currency tImporteAB::*field : {&tImporteAB::D1, &tImporteAB::D2, &tImporteAB::I1, &tImporteAB::I2,
                                                &tImporteAB::I3, &tImporteAB::I4, &tImporteAB::PrecioU}) {
                const auto sum = Currency::checkedAdd(total.*field, (*unit).*field);
                if (!sum)
                    return std::nullopt;
                total.*field = *sum;
            }
            break;
        }
        case 3:
        case 4: {
            // Quantity 0 marks that no product has been looked at yet. Rule 4 takes the first one
            // outright; rule 3 starts from zeros at quantity 1, so a product must exceed 0 to be
            // taken.
            const bool first = total.Cantidad < 1;
            if (first && TipoImporteAdic == 3)
                total.Cantidad = 1;
            bool take = first && TipoImporteAdic == 4;
            if (!take) {
                const auto candidate = ImporteRenglon(base);
                const auto current = cItemAB::tryFImporte(total);
                if (!candidate || !current)
                    return std::nullopt;
                take = TipoImporteAdic == 3 ? *candidate > *current : *candidate < *current;
            }
            if (take) {
                const auto unit = asOneUnit(base);
                if (!unit)
                    return std::nullopt;
                total = *unit;
            }
            break;
        }
        default:
            break;
        }
    }
    total.Cantidad = 1;
    return total;
}

std::optional<Currency> cColGrupo::ImporteRenglon(const tImporteAB& record)
{
    // The price stays per unit because the record keeps its quantity for tryFImporte.
    const auto copy = weighed(record, false);
    return copy ? cItemAB::tryFImporte(*copy) : std::nullopt;
}

std::shared_ptr<cItemAB> cColGrupo::BuscarProducto(qint32 PKProd) const
{
    int position = 1;
    for (const auto& chosen : *m_detalle) {
        if (chosen->PKProducto == PKProd) {
            // Writes to the shared line itself, although the method is const.
            chosen->IndexArray = position;
            return chosen;
        }
        ++position;
    }
    return nullptr;
}

} // namespace fingerkit
