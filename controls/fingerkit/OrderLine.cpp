/*
 * Prices an order line from its own amounts and those of the element lines under it. importeTotal
 * asks importeAdic for the sum of the elements, and importeAdic asks each element for its
 * importeTotal, so rounded records travel up the tree. The path list they pass along stops a line
 * from being counted inside itself. A failure at any depth comes up as nullopt, which the plain
 * forms turn into zero.
 */
#include "controls/fingerkit/OrderLine.h"

#include "controls/fingerkit/Money.h"

#include <array>

namespace fingerkit {

namespace {

using Field = Currency tImporteAB::*;
// The six amounts that go with the quantity, then the unit price.
constexpr std::array<Field, 6> kPerQuantity = {&tImporteAB::D1, &tImporteAB::D2, &tImporteAB::I1,
                                               &tImporteAB::I2, &tImporteAB::I3, &tImporteAB::I4};
constexpr std::array<Field, 7> kAllAmounts = {&tImporteAB::D1, &tImporteAB::D2, &tImporteAB::I1, &tImporteAB::I2,
                                              &tImporteAB::I3, &tImporteAB::I4, &tImporteAB::PrecioU};

// Rounds every amount of the record; false when one falls out of range.
bool roundAll(tImporteAB& amounts)
{
    // On failure the fields before the bad one are already rounded, so callers drop the whole
    // record.
    for (Field field : kAllAmounts) {
        const auto rounded = roundMoney(amounts.*field);
        if (!rounded)
            return false;
        amounts.*field = *rounded;
    }
    return true;
}

// sum += value × quantity, checked.
bool addProduct(Currency& sum, Currency value, double quantity)
{
    const auto product = Currency::checkedMul(value, quantity);
    if (!product)
        return false;
    const auto total = Currency::checkedAdd(sum, *product);
    if (!total)
        return false;
    // sum changes only here, after both checks, so a failure leaves it as it was.
    sum = *total;
    return true;
}

} // namespace

cItemAB::cItemAB(QObject* parent)
    : QObject(parent),
      m_adicionales(std::make_shared<cItemABCol>()),
      m_cantidades(std::make_shared<cItmIngredienteCol>())
{
}

cItemAB::~cItemAB()
{
    // Only this line's shares go; a collection that someone else holds lives on.
    m_cantidades.reset();
    m_adicionales.reset();
}

bool cItemAB::Modificado() const
{
    return m_modificado || (m_adicionales && m_adicionales->Count() > 0)
           || (m_cantidades && m_cantidades->Count() > 0);
}

std::optional<Currency> cItemAB::tryFImporte(const tImporteAB& t)
{
    auto net = Currency::checkedSub(t.PrecioU, t.D1);
    if (net)
        net = Currency::checkedSub(*net, t.D2);
    if (!net)
        return std::nullopt;
    // The taxes already cover the whole quantity, so they join after the multiplication: PrecioU
    // 10, D1 1, D2 0.50, Cantidad 2 and I1 3.04 give 8.50, then 17.00, then 20.04.
    auto sum = Currency::checkedMul(*net, t.Cantidad);
    for (Currency tax : {t.I1, t.I2, t.I3, t.I4}) {
        if (!sum)
            return std::nullopt;
        sum = Currency::checkedAdd(*sum, tax);
    }
    if (!sum)
        return std::nullopt;
    return roundMoney(*sum);
}

Currency cItemAB::fImporte(const tImporteAB& amounts)
{
    return tryFImporte(amounts).value_or(Currency());
}

std::optional<Currency> cItemAB::tryFPrecioUNeto() const
{
    const auto total = tryImporteTotal();
    if (!total)
        return std::nullopt;
    auto net = Currency::checkedSub(total->PrecioU, total->D1);
    if (net)
        net = Currency::checkedSub(*net, total->D2);
    if (!net)
        return std::nullopt;
    return roundMoney(*net);
}

Currency cItemAB::fPrecioUNeto() const
{
    return tryFPrecioUNeto().value_or(Currency());
}

std::optional<tImporteAB> cItemAB::tryImporteAdic() const
{
    QList<const cItemAB*> path;
    return importeAdic(path);
}

tImporteAB cItemAB::ImporteAdic() const
{
    return tryImporteAdic().value_or(tImporteAB());
}

std::optional<tImporteAB> cItemAB::tryImporteTotal() const
{
    QList<const cItemAB*> path;
    return importeTotal(path);
}

tImporteAB cItemAB::ImporteTotal() const
{
    return tryImporteTotal().value_or(tImporteAB());
}

std::optional<tImporteAB> cItemAB::importeAdic(QList<const cItemAB*>& path) const
{
    tImporteAB sums;
    if (!m_adicionales)
        return sums;
    // Collection::Add drops null entries, so an element is used without a test.
    for (const auto& element : *m_adicionales) {
        const auto total = element->importeTotal(path);
        if (!total)
            return std::nullopt;
        // An element total with PrecioU 3.00, D1 0.50 and Cantidad 2 adds 6.00 and 1.00.
        for (Field field : kAllAmounts)
            if (!addProduct(sums.*field, (*total).*field, total->Cantidad))
                return std::nullopt;
    }
    sums.Cantidad = 1;
    if (!roundAll(sums))
        return std::nullopt;
    return sums;
}

std::optional<tImporteAB> cItemAB::importeTotal(QList<const cItemAB*>& path) const
{
    if (path.contains(this))
        return std::nullopt;
    // path holds just the lines between the outermost call and this one. The entry is taken off
    // before the failure test, so the same line may stand twice side by side without passing for a
    // cycle.
    path.append(this);
    const auto adic = importeAdic(path);
    path.removeLast();
    if (!adic)
        return std::nullopt;

    const tImporteAB& base = m_importeBase;
    tImporteAB total = base;
    // With a base quantity of 3, an element I1 of 0.32 adds 0.96; the unit price below is added
    // once, whatever the quantity.
    for (Field field : kPerQuantity)
        if (!addProduct(total.*field, (*adic).*field, base.Cantidad))
            return std::nullopt;
    const auto price = Currency::checkedAdd(base.PrecioU, adic->PrecioU);
    if (!price)
        return std::nullopt;
    total.PrecioU = *price;
    if (!roundAll(total))
        return std::nullopt;
    return total;
}

} // namespace fingerkit
