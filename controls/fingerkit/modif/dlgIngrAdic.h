#pragma once

#include "controls/fingerkit/DialogCountdown.h"
#include "controls/fingerkit/OrderLine.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QTimer;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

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
class dlgIngrAdic : public QDialog
{
    Q_OBJECT
public:
    explicit dlgIngrAdic(QWidget* parent = nullptr);

    // Price levels and the border-zone switch come from here; set first.
    QPointer<ctrComanda> Comanda;
    bool Aceptado = false;
    QPointer<cItemAB> ItemLinea;

    // Prepares the dialog for the line. False (and the dialog is not to be
    // shown) only when the lines holding extras cannot be read.
    bool SetItem(cItemAB* line, db::Connection* connection);
    qint16 NPrecioEnUso() const;

    eBtnsGrid* lineas() const { return m_lineas; }
    eBtnsGrid* productos() const { return m_productos; }
    QListWidget* lista() const { return m_lista; }

public slots:
    void tick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Extra = std::shared_ptr<cItemAB>;

    void chooseLine(GridButton* button);
    void addQuantity(const QString& descripcion, qint32 key, int delta, int row);
    void step(int delta);
    void remove();
    void rebuild(bool selectLast, int position);
    void selectRow(int row);
    void applyClickRule();
    int selectedExtra() const;
    void accept_();
    void finish(bool accepted);

    db::Connection* m_connection = nullptr;
    std::vector<Extra> m_working;
    QList<qint32> m_removed;
    QString m_firstLine;

    eBtnsGrid* m_lineas;
    eBtnsGrid* m_productos;
    QListWidget* m_lista;
    QLabel* m_importeAdic;
    QLabel* m_total;
    widgets::TouchButton* m_mas;
    widgets::TouchButton* m_menos;
    widgets::TouchButton* m_quitar;
    QTimer* m_timer;
    DialogCountdown m_countdown;
};

} // namespace fingerkit::modif
