#pragma once

#include "controls/fingerkit/OrderLine.h"
#include "controls/fingerkit/modif/CompositionDialog.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;

namespace db { class Connection; }

namespace fingerkit {
class ctrComanda;
class eBtnsGrid;
class GridButton;
}

namespace fingerkit::modif {

// "Ingrediente adicional": puts extra recipes on one order line, each with a
// quantity. The dialog works on copies of the line's extras and writes them
// into the line's AdicionalesCol only on Aceptar; Cancelar and the time-out
// leave the line as it was. Only the line's extras (NoVariable) are listed
// and matched: its variable-recipe choices are never touched, even for the
// same product.
class dlgIngrAdic : public CompositionDialog
{
    Q_OBJECT
public:
    explicit dlgIngrAdic(QWidget* parent = nullptr);

    // Price levels and the border-zone switch come from here; set first.
    QPointer<ctrComanda> Comanda;
    QPointer<cItemAB> ItemLinea;

    // Prepares the dialog for the line. False (and the dialog is not to be
    // shown) only when the lines holding extras cannot be read.
    bool SetItem(cItemAB* line, db::Connection* connection);
    qint16 NPrecioEnUso() const;

    eBtnsGrid* lineas() const { return m_top; }

protected:
    void showEvent(QShowEvent* event) override;
    void stepQuantity(int delta) override;
    void removeChosen() override;
    void confirm() override;

private:
    using Extra = std::shared_ptr<cItemAB>;

    void chooseLine(GridButton* button);
    void addQuantity(const QString& descripcion, qint32 key, int delta, int row);
    void rebuild(bool selectLast, int position);
    int selectedExtra() const;

    db::Connection* m_connection = nullptr;
    std::vector<Extra> m_working;
    QList<qint32> m_removed;
    QString m_firstLine;

    QLabel* m_importeAdic;
    QLabel* m_total;
};

} // namespace fingerkit::modif
