#pragma once

#include "pos/tillfront/CashSession.h"
#include "pos/tillfront/frmFastFood.h"
#include "pos/tillfront/frmHome.h"
#include "pos/tillfront/frmHomeDelivery.h"
#include "pos/tillfront/frmOpt.h"
#include "pos/tillfront/frmSesionCaja.h"

#include "pos/shared/shell/screens/ProgramHooks.h"

#include "framework/cashrules/LBEfectivo.h"
#include "framework/payables/CashDocuments.h"
#include "framework/stockrules/LBInventario.h"
#include "framework/entities/Entities.h"
#include "libs/cashdrop/cMainRecoleccion.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDialog;

class QWidget;

namespace pos { class PosApplication; class TableServiceProgram; class cAppLogic; }

namespace tillfront {




// The cashier program's working day on top of the shared start-up: after
// each log-in the sale settings and the cash-session form, then the home
// screen; the cash cut back to the log-in; the end of the program. Owns the
// cash logic, the partial collection and the register's consumption centre
// for the whole run.
class CashierShell : public QObject, public pos::ProgramHooks
{
    Q_OBJECT
public:
    explicit CashierShell(pos::PosApplication& app);
    ~CashierShell() override;

    // Makes the shell the program's own part of the shared start-up (after
    // the log-in, once the connections are open); owned by the program.
    static CashierShell* install(pos::PosApplication& app);

    pos::PosApplication& app() const { return m_app; }
    // A sale screen takes the command keys while it is active: what the
    // program kept is returned (the screen keeps it in FOKB) and is given
    // back, with the keyboard free of any control, when the screen closes.
    bool takeCommandFocus();
    void giveBackCommandFocus(bool kept);
    cashrules::LBEfectivo& cash() { return m_cash; }
    cashdrop::cMainRecoleccion& gRecoleccion() { return m_collection; }
    entities::CConsumo& gCashRegister() { return m_centre; }
    qint64 gCentrePriceLevel() const { return m_priceLevel; }
    SessionObjects sessionObjects();

    // After a successful log-in: the sale settings, then the cash session.
    void LoadConfig() override;
    // Once the connections are open, with the log-in form shown: the
    // script's "evAlIniciar", then the pole display's greeting when it is
    // already on (a log-in completed from the command line).
    void CargarConfiguracionPOS();
    void CargarConfiguracion() override { CargarConfiguracionPOS(); }
    // Hands the sale logic what the cancellations and cash documents use.
    void wireAfterSale(pos::cAppLogic& logic);
    void MostrarIdentificacionCajero();
    // Once the cashier is identified: the script's log-in hook, the home screen.
    void IniciarSesionCaja();
    void MostrarInicio();
    void RegresarInicio();
    // The sale logic's workstation data once the cash session is open: the
    // register's consumption centre and warehouse, and the default customer
    // of the workstation's sale defaults ("QJCT112").
    void CargarDatosVenta();
    // The cash cut; a done cut goes back to the log-in.
    void RealizarCorte();
    // Opens the workstation configuration (right QJ1-20-10-006), then
    // reloads the start page of a visible home screen.
    void MostrarConfiguracion();
    // No default ticket series: asks for one in the configuration, or ends.
    void ValidarSerieTickets();
    // The commands of the options panel and the home screen's keys.
    void EjecutarComandoTeclado(const QString& command);
    void TerminarAplicacion();
    void DescargarFormas();

    // The cash count of the open cut (right QJ1-20-10-011).
    void ImprimirArqueo();
    // The home-delivery screen, loaded on first use and shown maximised in
    // front; closing it unloads it.
    void MostrarDomicilio();
    frmHomeDelivery* deliveryForm() const { return m_delivery; }
    // Invoices the open cut's sales in several invoices through the
    // invoicing component, asking before printing each one.
    void FacturacionDividida();
    // The full-account courtesy is allowed (and, by the shared default,
    // every action of the cancellation and order-editing dialogs).
    bool PermiteCortesiaTotal() const { return true; }

    // Components other parts of the program provide, made by name
    // ("Billmaker.Facturacion") and called by name.
    using ComponentFactory = std::function<std::unique_ptr<QObject>()>;
    static void registerComponent(const QString& name, ComponentFactory factory);
    static std::unique_ptr<QObject> createComponent(const QString& name);

    // The options pane (200), made hidden at each session start:
    // MostrarOcultarOpciones opens it over the right edge of the service
    // screen in use (ColocarOpciones, also run whenever a screen is brought
    // up, remembers which) or closes it; a command chosen on it closes it
    // first (OcultarOpciones).
    // Leaving the program with counter sales open or an order being taken
    // asks first: true to go on.
    bool ConfirmarSalida(QWidget* parent);
    void CrearPanelOpciones();
    void MostrarOcultarOpciones();
    void OcultarOpciones();
    void ColocarOpciones(QWidget* screen = nullptr);
    QWidget* optionsPane() const { return m_optionsPane; }
    frmOpt* optionsPanel() const { return m_options; }

    frmSesionCaja* sessionForm() const { return m_sessionForm; }
    frmHome* homeForm() const { return m_home; }

    // The start-page address: "POSVAR" "URLHome" (the counter's page:
    // "URLFastFood"), or the program's own page when it is blank.
    QString startPage(const QString& setting = QStringLiteral("URLHome")) const;

    // Dialogs other parts of the program provide, opened by name ("dlgConfig"):
    // the factory makes it, the properties are set on it, and it runs modal.
    // False when no dialog of that name is known.
    using DialogFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;
    static void registerDialog(const QString& name, DialogFactory factory);
    bool openDialog(const QString& name, const QVariantMap& properties = {});

    // The counter screen, loaded on first use and called "Mostrador" when
    // the workstation says so; shown maximised in front.
    void MostrarMostrador();
    frmFastFood* counterForm() const { return m_counter; }
    // The payment routines and the cancellation the counter uses: the sale
    // logic's PaySale, PayByOtherForm and CancelarTicket (tests replace them).
    frmFastFood::Payments counterPayments;

    // The service screens, provided by their own parts of the program (the
    // counter's is MostrarMostrador unless replaced).
    std::function<void()> showCounter;
    std::function<void()> showHomeDelivery;
    std::function<void()> showTableService;
    // The table-service screen: the plan, or the list when there are no
    // zones, shown without a modal owner.
    void MostrarServicioMesas();
    // Further commands of the options panel, by number.
    std::function<bool(const QString& command)> moreCommands;
    // How the calculator of command "1" is started (tests record it).
    std::function<bool(const QString& program)> startProgram;

private:
    pos::PosApplication& m_app;
    cashrules::LBEfectivo m_cash;
    stockrules::LBInventario m_inventory;
    payables::CashDocuments m_documents;
    cashdrop::cMainRecoleccion m_collection;
    entities::CConsumo m_centre;
    qint64 m_priceLevel = 0;
    bool m_ending = false;
    QPointer<frmSesionCaja> m_sessionForm;
    QPointer<frmHome> m_home;
    QPointer<frmFastFood> m_counter;
    QPointer<QWidget> m_optionsPane;
    QPointer<QWidget> m_screen; // the service screen last brought up
    QPointer<frmOpt> m_options;
    std::unique_ptr<pos::TableServiceProgram> m_tableProgram;
    QPointer<frmHomeDelivery> m_delivery;
};

} // namespace tillfront
