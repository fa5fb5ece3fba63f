#pragma once

#include "libs/billmaker/Billmaker.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace db { class Connection; }
namespace fingerkit::mesa { class AutoCodigo; class ClientesObj; }
namespace widgets { class TouchButton; }

namespace billmaker {

class FolioManager;

// "Facturar": one ticket turned into invoices. Step 1 confirms the total
// (it may be lower than the ticket's, never higher beyond the tolerance),
// the tip (never above the ticket's) and the tax percentage; step 2 moves
// the customers who each get an invoice from "Clientes:" to "Facturar a:"
// (one customer may be there several times). "&Facturar >>" divides the
// amounts among them and creates the invoices; "&Cancelar" leaves.
class dlgFac : public QDialog
{
    Q_OBJECT
public:
    explicit dlgFac(QWidget* parent = nullptr);
    ~dlgFac() override;

    QPointer<QObject> CatalogoObj;
    qint64 SysPKTicket = 0;
    QPointer<db::Connection> DatosObj;
    QString FacturasGeneradas;

    // Loads the ticket, the customers and the series.
    void Cargar();
    void RecalcularImpuestos();
    void RecalcularGranTotal();
    // The index of the first entry of the list whose key is `key`; -1.
    static int BuscarItemData(qint64 key, const QListWidget* list);

    // The customer commands.
    void cmdIns();
    void Command1();
    void Command2();
    void cmdNuevo();
    void Command3();
    void Command4();
    void cmdCancel();
    // "&Facturar >>".
    void cmdFacturar();

    // The invoices of the last press, in "Facturar a:" order.
    const QList<cFact>& facturasPorEmitir() const { return m_facturas; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    bool checkPropina();
    bool checkTotal();
    bool prepareCustomers();
    bool splitAmounts(Currency total, Currency propina, double tasa);
    bool GenerarFacturas(QList<cFact>& facturas);

    std::optional<TicketAmounts> m_ticket; // VentaTicket
    bool m_cargando = false;
    bool m_checking = false;
    std::unique_ptr<fingerkit::mesa::AutoCodigo> m_autocodigo;
    std::unique_ptr<fingerkit::mesa::ClientesObj> m_clientes;
    std::unique_ptr<FolioManager> m_folios;
    QList<cFact> m_facturas; // FacturasPorEmitir

    QLabel* m_lblRef = nullptr;
    QLabel* m_lblSubtotal = nullptr;
    QLabel* m_lblIVA = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblTotalCaption = nullptr; // Label element 2
    QLineEdit* m_txtTotal = nullptr;
    QLineEdit* m_txtPropina = nullptr;
    QLineEdit* m_txtIVA = nullptr;
    QLineEdit* m_txtTexto = nullptr;
    QLineEdit* m_txtFolio = nullptr;
    QListWidget* m_lstClientes = nullptr;
    QListWidget* m_lstClientes2 = nullptr;
    QComboBox* m_cmbSerie = nullptr;
};

} // namespace billmaker
