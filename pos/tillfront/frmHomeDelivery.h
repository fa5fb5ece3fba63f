#pragma once

#include "pos/tillfront/DeliveryData.h"

#include "pos/shared/sale/screens/dlgComanda.h"

#include "controls/fingerkit/OrderLine.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;

class QLabel;
class QLineEdit;
class QTableWidget;
namespace datacore { class DataRoot; }
namespace fingerkit { class ctrCobro; class eBtnsGrid; class GridButton; class ctrTlvnBuscar; }
namespace widgets { class CaptionBand; class FramedPanel; class TouchButton; }

namespace tillfront {

class CashierShell;

// "Servicio a domicilio": the home-delivery sales in two lists — those in
// preparation and those out with one delivery person — with the search by
// reference or customer, the sale's detail, and the cash and navigation
// buttons. The sale-logic object reaches the screen by name (ComandaCol,
// NotasGenerales, NotasVenta, SysPK_Cliente, Actualizar, BuscarCliente).
//
// While a panel is open over a sale the screen refuses to close. The lists
// show the state of the moment they were loaded: F5, "En preparación" and
// the delivery-person buttons reload them. Controls are laid out only while
// the screen is maximised.
class frmHomeDelivery : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool FOKB MEMBER FOKB)
    Q_PROPERTY(std::shared_ptr<fingerkit::Collection<fingerkit::cItemAB>> ComandaCol MEMBER ComandaCol)
    Q_PROPERTY(QString NotasGenerales MEMBER NotasGenerales)
    Q_PROPERTY(QString NotasVenta MEMBER NotasVenta)
    Q_PROPERTY(qint64 SysPK_Cliente MEMBER SysPK_Cliente)
public:
    explicit frmHomeDelivery(CashierShell& shell, QWidget* parent = nullptr);
    ~frmHomeDelivery() override;

    bool FOKB = false;
    std::shared_ptr<fingerkit::Collection<fingerkit::cItemAB>> ComandaCol;
    QString NotasGenerales;
    QString NotasVenta;
    qint64 SysPK_Cliente = 0;

    // The panels of the dialog area.
    enum Panel { PanelFormaPago = 0, PanelRepartidor = 1, PanelCobroTodo = 2, PanelDetalle = 3, PanelNotas = 4,
                 SinPanel = 99 };

    void Load();
    // Reloads the list shown; with MostrarVentana the screen comes to the
    // front maximised first.
    Q_INVOKABLE void Actualizar(bool MostrarVentana);
    // The call-back of the sale logic (cancellation, order editing), which
    // names the routine without arguments: reloads the list shown.
    Q_INVOKABLE void Actualizar();
    // Shows the customer step over the screen.
    Q_INVOKABLE void BuscarCliente(bool Editar, const QString& sText, bool ClienteDefault);

    // The selected sale's key; 0 (with "Seleccione un elemento de la
    // lista." when asked) when there is none.
    qint64 VentaSeleccionada(bool showMessage);
    // The selected sale's financial status; -1 when none is selected.
    int EstadoFinancieroSeleccion() const;
    void MostrarEnPreparacion();
    void MostrarEnReparto(qint64 person);
    // Shows the list of a delivery person, whatever page its button is on.
    void SeleccionarRepartidor(qint64 person);
    void HabilitarAcciones();
    void AjustarBotonesCobro();
    void CerrarPanel();
    void CentrarPanel(QWidget* panel);

    // Search and sale detail.
    void BuscarVenta(const QString& text);
    void BuscarVentaPorCliente(qint64 customer);
    void UbicarVenta(qint64 sale, qint64 person);
    void MostrarDetalleVenta();

    // The sale flow: a new sale (customer first or order first, "QJCT202"),
    // an order added to a sale in preparation, sending a sale with a
    // delivery person or changing its person.
    void NuevaVentaDomicilio();
    void AgregarOrdenVenta();
    void MostrarPanelRepartidor(bool send);
    bool EnviarVenta(qint64 sale, qint64 person);
    bool CambiarRepartidorVenta(qint64 sale, qint64 person);
    // A column of the sale; an empty value when it cannot be read.
    QVariant ValorCampoVenta(qint64 sale, const QString& column);
    // Cancels the selected unpaid sale through the cancel dialog (whole,
    // or its orders while the list in preparation is shown).
    void CancelarVentaDomicilio();
    // Releases the selected sale's lock.
    void DesbloquearSeleccion();

    // Charging: the payment control for the selected sale (with or without
    // an invoice); the payment-form panel, which records how a sale will be
    // paid on delivery; marking a charged sale delivered, with a
    // justification when "QJCT203" is on.
    void CobrarVenta(bool invoice);
    void TerminarCobro();
    void MostrarFormaPago(Currency total);
    void MostrarNotasEntrega();
    bool MarcarEntregada(const QString& notes);
    // The batch panel: every unpaid sale of the list shown, charged in cash
    // together (optionally marked delivered) in one transaction.
    void MostrarCobroConjunto();
    // Fills the batch panel's list with the unpaid sales of the list shown;
    // their total. The main list is left on its last row.
    Currency CargarVentasPorCobrar();
    pos::dlgComanda* orderDialog() const { return m_orderDialog; }

    // Layout (only while maximised).
    void AjustarBarraSuperior();
    void AjustarListaVentas();
    void AjustarBarraInferior();
    void AjustarAreaDialogo();

    int TipoPanel() const { return m_panel; }
    bool PanelActivo() const { return m_panelActive; }
    bool BuscandoPorCliente() const { return m_searchingCustomer; }
    bool enPreparacion() const;
    // The sale keys of the list shown, in order.
    QList<qint64> listedSales() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool CargarVentas(qint64 person);
    bool CargarRepartidores();
    void ConfigurarColumnas();
    Currency CargarDetalleVenta(qint64 sale);
    // Selects an open sale found, or says what the search found.
    void showFound(const delivery::Found& found);
    void personClicked(fingerkit::GridButton* button);
    void customerAccepted(qint64 customer, const QString& notes);
    void customerCancelled();
    void acceptPerson();
    bool openOrderDialog(qint64 sale, const char* confirm, bool refuseClosed, qint64 customer);
    bool customerFirst() const;
    void keyboardTarget(QWidget* control);
    void takeCommandFocus();
    void openPanel(Panel kind, QWidget* panel);
    void layoutScreen();
    QString moneyText(Currency amount) const;
    // The charge buttons: charge the selected sale, or mark it delivered.
    void chargeClicked();
    void chargeSelectedClicked();
    void invoiceClicked();
    void askDelivered();
    void acceptPaymentForm();
    void acceptDeliveryNotes();
    void chargeAllClicked();
    void acceptBatch();
    bool notesRequired() const;
    // An amount typed or shown in a cash field; 0 when it cannot be read.
    static Currency cashAmount(const QString& text);
    void cashChanged(QLineEdit* field, QLabel* change);
    bool cashKey(QLineEdit* field, QKeyEvent* key);
    // The cash field of a panel that `watched` is, or nullptr.
    QLineEdit* cashField(QObject* watched) const;
    void paid(qint64 sale, Currency total, bool courtesy, const QString& notes, const QString& reference,
              const QDateTime& date, Currency cash, Currency change, const QList<QObject*>* cards);

    CashierShell& m_shell;
    QList<delivery::Person> m_persons;
    QList<delivery::SaleRow> m_rows;
    int m_panel = SinPanel;
    bool m_panelActive = false;
    bool m_searchingCustomer = false;

    QWidget* PicUp;
    QWidget* PicPanel;
    QWidget* picBottom;
    widgets::CaptionBand* lbl1;
    widgets::CaptionBand* lbl2;
    widgets::TouchButton* BtnEnPrep;
    fingerkit::eBtnsGrid* gbRepartidor;
    QTableWidget* Grid;
    QComboBox* cmbBuscarpor;
    QLineEdit* txtBuscarVenta;
    widgets::TouchButton* btnBuscarOK;
    widgets::TouchButton* btnDVenta;
    widgets::TouchButton* btnNueva;
    widgets::TouchButton* btnAgregar;
    widgets::TouchButton* BtnEnviar;
    widgets::TouchButton* BtnCobrar;
    widgets::TouchButton* btnFacturar;
    widgets::TouchButton* btnCancelar;
    widgets::TouchButton* btnArqueo;
    widgets::TouchButton* btnCorte;
    widgets::TouchButton* btnMas;
    widgets::TouchButton* btnCloseHDelivery;
    widgets::TouchButton* btnCambiarRep;
    widgets::TouchButton* btnCobrarSel;
    widgets::TouchButton* btnCobrarTodo;
    fingerkit::ctrTlvnBuscar* ctrB;
    QWidget* picDialog;
    widgets::FramedPanel* eRDVenta;
    QLabel* lblTituloDVenta;
    QLabel* lblDVentaCliente;
    QLabel* lblDVentaRep;
    QTableWidget* GridDVenta;
    QLabel* lblDTotal;
    widgets::TouchButton* btnOKDVenta;
    widgets::FramedPanel* eRRep;
    widgets::CaptionBand* lblRep;
    QComboBox* cmbRep;
    QLabel* lblEnvioTicket;
    widgets::TouchButton* btnOKRep;
    widgets::TouchButton* btnCancelRep;
    QPointer<pos::dlgComanda> m_orderDialog;
    Currency m_totalPanel;
    // The cash field whose focus came with a touch not yet over.
    QLineEdit* m_cashTouch = nullptr;
    std::unique_ptr<datacore::DataRoot> m_dataRoot;
    fingerkit::ctrCobro* ctrCobro;
    widgets::FramedPanel* eRFP;
    QLabel* lblTotal;
    QLineEdit* txtEfectivo;
    QLabel* lblCambio;
    QCheckBox* chkExt;
    QLineEdit* txtExt;
    widgets::TouchButton* btnOKFP;
    widgets::TouchButton* btnCobrarAhora;
    widgets::TouchButton* btnFacturarAhora;
    widgets::TouchButton* btnCancelFP;
    widgets::FramedPanel* eRNotas;
    QLabel* lblEntregaTicket;
    QLineEdit* txtEntregaNotas;
    widgets::TouchButton* btnEntregaNotas;
    widgets::TouchButton* btnEntregaCancelar;
    widgets::FramedPanel* eRPTodo;
    QTableWidget* GridPTodo;
    QLabel* lblTotalTodo;
    QLineEdit* txtEfectivoTodo;
    QLabel* lblCambioTodo;
    QCheckBox* chkEntregados;
    widgets::TouchButton* btnOKPTodo;
    widgets::TouchButton* btnCancelPTodo;
};

} // namespace tillfront
