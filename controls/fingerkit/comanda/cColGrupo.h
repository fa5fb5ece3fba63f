#pragma once

#include "controls/fingerkit/OrderLine.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace fingerkit {

// One group of a variable recipe while the guest composes it: the products
// chosen so far (each an order line whose ImporteBase holds the chosen
// quantity and the amounts of one unit) and what the group adds to the
// order line under its rule (TipoImporteAdic, IVariable.PAdicional):
//   0 nothing (the recipe's price covers them): zeros, quantity 0;
//   1 every chosen product is charged: their sum, as one unit;
//   3 only the dearest is charged, 4 only the cheapest: that one, as one
//     unit; "dearest" and "cheapest" compare the unit price times the
//     quantity with the discounts and taxes weighed by the quantity;
//   any other rule: zeros, quantity 1.
// ElMayor and ElMenor choose by the line amount instead (fImporte of the
// chosen line's own record); among equal amounts the earliest wins.
class cColGrupo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Descripcion MEMBER Descripcion)
    Q_PROPERTY(qint16 TipoImporteAdic MEMBER TipoImporteAdic)
public:
    explicit cColGrupo(QObject* parent = nullptr);

    QString Descripcion;
    qint16 TipoImporteAdic = 0;

    // In the order each product was first chosen; never nullptr.
    std::shared_ptr<cItemABCol> DetalleCol() const { return m_detalle; }
    void setDetalleCol(std::shared_ptr<cItemABCol> lines);

    // The chosen product with the greatest line amount above 0; nullptr
    // when none is above 0.
    std::shared_ptr<cItemAB> ElMayor() const;
    // The chosen product with the smallest line amount; nullptr when none
    // was chosen.
    std::shared_ptr<cItemAB> ElMenor() const;
    // What the group adds to the order line; nullopt when an amount goes
    // beyond the range of a Currency.
    std::optional<tImporteAB> ImporteAdic() const;
    // The chosen product of that key, its IndexArray set to its position
    // (from 1); nullptr when it was not chosen.
    std::shared_ptr<cItemAB> BuscarProducto(qint32 PKProd) const;

    // The amount rules 3 and 4 compare, and the composition list shows, for
    // a chosen product: its discounts and taxes multiplied by its quantity.
    // nullopt on an overflow.
    static std::optional<Currency> ImporteRenglon(const tImporteAB& record);

private:
    std::shared_ptr<cItemABCol> m_detalle;
};

} // namespace fingerkit
