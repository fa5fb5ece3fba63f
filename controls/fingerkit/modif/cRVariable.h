#pragma once

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/modif/CompositionDialog.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;

namespace db { class Connection; }
namespace salesrules { class SalesRules; }

namespace fingerkit {
class cColGrupo;
class ctrComanda;
class eBtnsGrid;
class GridButton;
}

namespace fingerkit::modif {

// "Opciones": composes a variable recipe on its order line. The recipe's
// groups (IVariable) stand on a bar of options, the products of the chosen
// group on a second bar, and the products chosen in that group in a list
// with their quantities. On Aceptar every group must hold between its least
// and greatest quantity; then all chosen products go into the line's
// AdicionalesCol, charged as each group's rule says (0 nothing, 1 all, 3
// only the dearest, 4 only the cheapest). Cancelar and the time-out write
// nothing.
//
// A chosen product that is a variable recipe itself is composed first in a
// nested copy of the dialog (one level only); while the nested one is on
// screen this one neither counts towards its time-out nor closes, and it
// counts again from 1 once the nested one has closed.
class cRVariable : public CompositionDialog
{
    Q_OBJECT
public:
    explicit cRVariable(QWidget* parent = nullptr);
    ~cRVariable() override;

    // Price levels and the border-zone switch come from here; set first.
    QPointer<ctrComanda> Comanda;
    QPointer<db::Connection> Conexion;
    // Only carried, and handed to nested dialogs.
    QPointer<salesrules::SalesRules> Ventas;
    QPointer<cItemAB> ItemLinea;
    bool Anidado = false;
    bool Ocupado = false;

    // Loads the recipe's groups for the line and chooses the first. A query
    // that fails leaves the dialog without groups.
    void SetItem(cItemAB* Item, db::Connection* Cnn, salesrules::SalesRules* ventas);
    qint16 NPrecioEnUso() const;

    eBtnsGrid* grupos() const { return m_top; }

protected:
    void showEvent(QShowEvent* event) override;
    void stepQuantity(int delta) override { CambiarCantidad(delta); }
    void removeChosen() override { QuitarElemento(); }
    void confirm() override;
    bool countPaused() const override { return Ocupado; }

private:
    void dressGroup(GridButton* button, int row);
    void chooseGroup(GridButton* button);
    void dressProduct(GridButton* button, int row);
    void chooseProduct(GridButton* button);
    tImporteAB amountsOf(int row, double cantidad) const;
    bool ComponerAnidado(cItemAB& product);
    void MostrarGrupo(int position);
    void CambiarCantidad(int delta);
    void QuitarElemento();
    bool ValidarGrupos();
    void ArmarResultado();
    cColGrupo* group(int position) const;
    GridButton* checkedGroup() const;
    double CantidadGrupo(int position) const;
    double SeleccionadosActual() const;
    bool PuedeAgregar() const;
    void tooMany(const GridButton& groupButton);

    std::vector<std::unique_ptr<cColGrupo>> m_groups;
    qint16 m_rule = 0;
    QString m_firstGroup;

    QLabel* m_limites;
    QLabel* m_seleccionados;
    QLabel* m_importeAdic;
    QLabel* m_total;
};

} // namespace fingerkit::modif
