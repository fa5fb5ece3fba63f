#pragma once

#include "controls/fingerkit/modif/IndicationsText.h"

#include <QWidget>

#include <array>

class QTreeWidget;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace fingerkit::modif {

// The ingredient page of the indications panel: the product's fixed-recipe
// ingredients that have a little, a much and a too-much amount, with the
// quantity chosen for each, and five buttons that change the quantity of
// the selected one. Nothing reaches the order line until the panel's OK
// writes rows() into it.
class ctrCantIngredientes : public QWidget
{
    Q_OBJECT
public:
    explicit ctrCantIngredientes(QWidget* parent = nullptr);

    // Lists the ingredients of the product and shows the quantities the line
    // already holds (the last such row stays selected). The list is emptied
    // first, so a query that fails leaves it empty, never with another
    // line's rows. False when the query failed.
    bool LoadIngredients(db::Connection* connection, qint32 pkProducto, const cItemAB& line);
    // Shows a quantity code on the selected row; "Seleccione un elemento."
    // without one. Codes other than those of enumCantidades change nothing.
    void SetQuantity(qint32 code);

    QList<IngredientRow> rows() const;
    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list;
    std::array<widgets::TouchButton*, 5> m_buttons{};
};

// The label a quantity code shows in the list ("" for the standard amount);
// nullopt for a code that is no quantity.
std::optional<QString> etiquetaCantidad(qint32 code);

} // namespace fingerkit::modif
