#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QTableWidget;
class QPushButton;

namespace widgets { class DataGrid; }

namespace rulecore {

class cActions;

// Production of pending orders: the user picks a sale (or every sale),
// marks orders and produces them all in one transaction, or none of them
// when one fails. The queries and the batch are the rules' own
// (PendingOrders.h, cActions::ProducirOrdenes); this dialog shows and wires
// them. No message is shown while the batch's transaction is open.
class dlgProducirOrdenes : public QDialog
{
    Q_OBJECT
public:
    explicit dlgProducirOrdenes(cActions* acciones, QWidget* parent = nullptr);

    // The rules object that opened the dialog; not owned.
    QPointer<cActions> Acciones;
    // 0 on demand, 1 complete.
    int ModoProduccion = 0;
    // True after a finished production, false after Cerrar.
    bool Procesado = false;

    // Loads the sales and the orders of the first one.
    void CargarVentasPendientes();
    // The pending orders of a sale (0 or less: of every sale and of none).
    void CargarOrdenesPendientes(qint64 venta);

    void btnProClick();
    void btnCloseClick();

private:
    void chkTodoClick();
    void chkSelClick();
    void loadFocusedSale();

    QLabel* m_label1;
    widgets::DataGrid* m_gridVenta;
    QCheckBox* m_chkTodo;
    QLabel* m_label3;
    QTableWidget* m_gridOrden;
    QCheckBox* m_chkSel;
    QLabel* m_label2;
    QPushButton* m_btnPro;
    QPushButton* m_btnClose;
};

// Makes cActions::ProducirOrdenesPendientes open this dialog (through the
// dialog runner). Programs call it once at start-up.
void installPendingOrdersDialog();

} // namespace rulecore
