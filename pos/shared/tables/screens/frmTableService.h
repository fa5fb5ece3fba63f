#pragma once

#include "framework/core/Currency.h"
#include "pos/shared/tables/OpenAccounts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QDateTime;
class QFrame;
class QLabel;
class QTableWidget;
class QTimer;

namespace db { class Connection; }
namespace fingerkit { class GridButton; class ctrAbrirMesa; class ctrCobro; class eBtnsGrid; }
namespace floorlogic { class FlpLogic; class cMesa; class cZona; class cZonas; }
namespace floorplan { class FlpViewer; }
namespace widgets { class TouchButton; }

namespace pos {

namespace tableservice { struct PanelCuenta; struct Rect; }

class cAppLogic;
class PosApplication;
class TableAccountStrip;
class TableDialogPanel;
class frmTableService;

// What the table-service screen leaves to the program that shows it: going
// home, the options-panel commands, the invoice check and the account
// operations (charging, closing, joining, ...), each started by a button of
// the screen. Every member does nothing until a program gives it a body.
class TableServiceProgram
{
public:
    virtual ~TableServiceProgram() = default;
    // Back to the home page after the screen closed.
    virtual void RegresarInicio() {}
    // A numbered command of the options panel.
    virtual void EjecutarComandoTeclado(const QString& command) { (void)command; }
    // True when the sale must not be changed (it has an invoice, or that
    // cannot be checked); the check tells the user itself.
    virtual bool FacturaImpideCambios(qint64 saleKey) { (void)saleKey; return false; }
    // An account or command button of the screen, by its object name
    // ("BtnCobrar", "btnArqueo", ...).
    virtual void OperacionCuenta(frmTableService& screen, const QString& button) { (void)screen; (void)button; }
    // The order dialog for an account (0: the selected one).
    virtual void AbrirComandaMesa(frmTableService& screen, qint64 saleKey) { (void)screen; (void)saleKey; }
    // Joins the account selected before with the one selected now (join
    // button pressed).
    virtual void UnirMesasSeleccionadas(frmTableService& screen, const QString& previous, const QString& current)
    {
        (void)screen; (void)previous; (void)current;
    }
    // The tip of the selected account, handed by the dialog panel's tip
    // buttons.
    virtual void AgregarPropinaCuenta(frmTableService& screen, Currency amount) { (void)screen; (void)amount; }
    // The sub-account chooser with these accounts, in strip order.
    virtual void ElegirSubcuenta(frmTableService& screen, const QStringList& accounts)
    {
        (void)screen; (void)accounts;
    }

    // --- the waiter terminal's screen ------------------------------------------
    // False for a screen that never charges: it has no payment panel and no
    // charging, invoicing, discount, tip, cash-count or cut command, no
    // periodic refresh and no key but F5.
    virtual bool cobra() const { return true; }
    // The identified waiter (0: none, or a screen without one). A screen
    // with a waiter opens every table with him and keeps him in the
    // open-table panel.
    virtual qint64 meseroActual() const { return 0; }
    // The waiter whose accounts alone the list view shows (0: everybody's).
    virtual qint64 meseroDeLista() const { return 0; }
    // Whether a free table the plan assigns to that waiter (a key of 1 or
    // more) may be opened here; a refusal tells the user itself.
    virtual bool PermiteAbrirMesaDe(frmTableService& screen, qint64 assignedWaiter)
    {
        (void)screen; (void)assignedWaiter;
        return true;
    }
    // Whether the open-table panel asks only for the number of persons.
    virtual bool soloPersonas() const { return false; }
    // The account panel's second line (empty: the cash register's).
    virtual QString textoCuenta() const { return {}; }
    // Every activation of the screen, and its unloading.
    virtual void Activado(frmTableService& screen) { (void)screen; }
    virtual void Descargado(frmTableService& screen) { (void)screen; }
    // The close command; false leaves it to the screen (it closes itself and
    // goes home).
    virtual bool CerrarServicio(frmTableService& screen) { (void)screen; return false; }

    // --- the orders grid ---------------------------------------------------------
    // The program's view switch of the account grid (true: the kitchen
    // orders of the account, false: its sale lines); none for a screen
    // whose grid shows the sale lines only.
    virtual bool* modoOrdenes() { return nullptr; }
    // Whether an order line of that waiter's account may be repeated here;
    // a refusal tells the user itself.
    virtual bool PermiteRepetirDe(frmTableService& screen, qint64 accountWaiter)
    {
        (void)screen; (void)accountWaiter;
        return true;
    }
    // Whether a repeat is confirmed first.
    virtual bool preguntarRepetir() const { return true; }
    // One second of the screen's idle timer, while it is shown (a screen
    // without idle count has none).
    virtual bool cuentaInactividad() const { return false; }
    virtual void TickInactividad() {}
};

// What the screen works with. Not owned.
struct TableServiceHost
{
    db::Connection* connection = nullptr;
    cAppLogic* logic = nullptr;               // sale logic: settings, centre, accounts, lock
    floorlogic::FlpLogic* floor = nullptr;    // loads the zones
    QObject* users = nullptr;                 // user manager (CheckItem)
    QObject* dataRoot = nullptr;              // the table/zone root handed to the payment panel
    bool* keepCommandFocus = nullptr;         // the program's gKeepCommandFocus
    std::function<void(QWidget*)> keyboardTarget;
    // Prints an account's ticket again ("Ticket" of the script).
    std::function<void(qint64 saleKey, const QString& reference)> printTicket;
    // The touch keypad: a quantity from that start under that title, -1
    // when it was cancelled.
    std::function<double(double start, const QString& title)> askAmount;
    TableServiceProgram* program = nullptr;
};

// The host of a POS program's application object.
TableServiceHost tableServiceHost(PosApplication& app, TableServiceProgram* program);

// The table-service screen "Servicio a mesas": the floor plan zone by zone
// (or the list of open accounts) on the left, the selected account on the
// right, a command bar on top. One selection (mMesaSel, a table or account
// name) survives every refresh. The screen refreshes on a timer while it
// is the active window, on F5 and on "Actualizar"; a refresh that finds a
// panel up is skipped. Names of tables and accounts are compared without
// regard to case.
//
// The zones are read once per load of the screen; the open accounts of this
// register's consumption centre at every refresh. A plan table is painted
// by the status of its account (open, bill printed), the tables of joined
// and split accounts yellow; accounts whose name is on no table of the zone
// shown (joined "5+6", split "7@A", a name of no zone) get a button in the
// strip below the plan. Tables held by another consumption centre are
// disabled.
class frmTableService : public QWidget
{
    Q_OBJECT
public:
    frmTableService(TableServiceHost host, QWidget* parent = nullptr);
    ~frmTableService() override;

    // The program's one screen, made on first use (and again after it was
    // closed); the host is taken when it is made.
    static frmTableService* Instance(const std::function<TableServiceHost()>& host);
    static frmTableService* existing();

    // --- public members -----------------------------------------------------
    Q_INVOKABLE void UbicarZona();
    int ZonaPaginaActual() const { return mPaginaZona; }
    void setZonaPaginaActual(int page) { mPaginaZona = page; }
    Q_INVOKABLE int ZonasCount() const;
    Q_INVOKABLE bool MostrarPlano();
    Q_INVOKABLE void MostrarLista();
    Q_INVOKABLE void CargarDMesa(qint64& saleKey);
    Q_INVOKABLE void ActualizarDVenta();
    Q_INVOKABLE void ActualizarTodo();
    Q_INVOKABLE void MostrarInformacionCuenta(qint64 saleKey);
    Q_INVOKABLE void SeleccionarNuevaMesaUnida(const QString& table);
    // True when it found the table's joined or split account (and selected
    // it or offered its sub-accounts).
    Q_INVOKABLE bool RutinaUnidaDividida(const QString& table);
    Q_INVOKABLE void SeleccionarExt(const QString& table);
    // Ready for the next person: no selection, the account panel clear, the
    // command-line focus switch kept aside.
    Q_INVOKABLE void Init();
    // The close command, also run by the sale logic after an order.
    Q_INVOKABLE void btnCloseTService_Click();
    // Closes the screen without going anywhere.
    Q_INVOKABLE void CloseForm();

    // --- the orders grid ----------------------------------------------------------
    // The kitchen orders of the account, course by course (a course row
    // between courses, the colour changing at each), with their extras,
    // specifications, time and amount with taxes.
    void CargarDOrden(qint64 saleKey);
    // Orders again the grid's selected line (an order line, or a sale
    // line) on the selected account; true when it was.
    Q_INVOKABLE bool RepetirOrden();
    // The row clicked last on this table's account is current again; any
    // other table's starts on the first row.
    void RestaurarFilaGrid();
    QTableWidget* grid() const { return m_grid; }
    // The screen's idle timer (one second), running while it is shown.
    QTimer* idleTimer() const { return m_idleTimer; }

    // --- what the account operations use ----------------------------------------
    // A column of the selected open account by its code; the status (6) is
    // read from the database. Invalid when nothing is selected or the value
    // is Null.
    QVariant CampoCuentaSel(qint64 code);
    // A column of the account with that key in the rows loaded for the plan.
    QVariant CampoCuenta(qint64 saleKey, const QString& column) const;
    void ReimprimirTicketCuenta(qint64 saleKey);
    void CerrarPanelDialogo();
    // The key of the selected open account, 0 for none (told when asked).
    qint64 ObtenerCuentaSeleccionada(bool showMessages);
    // The account an order is taken on (0: the selected one) when it is
    // open and has a waiter, with that waiter; 0 after telling the user why
    // not.
    qint64 CuentaParaComandar(qint64 saleKey, qint64& waiter);
    // Courtesies on the lines of the selected account, written in one
    // transaction; an account they leave with less than 0.1 to pay is
    // charged as a courtesy in that same transaction. `permission` (when
    // given) is asked after the invoice check, before the lock;
    // `wholeCourtesy`: whether the dialog may give every line 100 %.
    void Cortesia(bool wholeCourtesy, const std::function<bool()>& permission = {});
    bool CargarListaCuentas();
    void LimpiarInformacionCuenta();
    void HabilitarBotonesCuenta(bool enabled);
    // Colours a strip button (the checked one for a blank name).
    void ColorCuentaExt(quint32 color, const QString& table, bool showError);
    fingerkit::GridButton* BotonExtPorMesa(const QString& table) const;
    fingerkit::GridButton* BotonExtPorClave(const QString& tag) const;
    // While set, the screen refuses to close (payment or dialog panel up).
    void setCierreBloqueado(bool blocked) { mCierreBloqueado = blocked; }
    bool cierreBloqueado() const { return mCierreBloqueado; }
    // The payment control and the close/reopen button, for the program's
    // account operations.
    fingerkit::ctrCobro* cobro() const { return m_cobro; }
    widgets::TouchButton* botonCerrarMesa() const { return m_btnCerrarMesa; }
    const TableServiceHost& host() const { return m_host; }
    // Shows the payment control over the screen.
    void MostrarCobro();
    // After a charge: no selection, the account panel clear, the panels
    // closed, everything read again.
    void DespuesDeCobrar();

    // --- discounts and tips ---------------------------------------------------------
    // The global-discount frame for the selected account, which stays locked
    // by this workstation while the frame is up (removing an earlier global
    // discount first, when the user agrees).
    void AbrirPanelDescuento();
    // The tip frame for the selected account, locked the same way.
    void AbrirPanelPropina();
    // Shows the dialog panel; the screen refuses to close while it is up.
    void MostrarPanelDialogo();

    // --- opening a table ------------------------------------------------------------
    void MostrarAbrirMesa(const QString& table, qint64 waiter, qint64 customer, int guests, const QString& note,
                          bool edit, qint64 saleKey);
    qint64 MeseroDeMesaSel() const;
    void UbicarZonaDeMesa(const QString& table);

    // --- layout ---------------------------------------------------------------------
    // Lays the screen out for a maximised window of that inner size (twips).
    void AcomodarVentana(int innerWidthTwips, int innerHeightTwips);
    // The height in pixels of the waiter's account grid in that room: its
    // header and as many whole rows a finger high as fit, one at least.
    int filasEnteras(int roomTwips) const;
    // How many whole rows a finger high the waiter's account grid shows in
    // that room, below its header (0 when none).
    int filasQueCaben(int roomTwips) const;
    // The account panel laid out so its grid shows two whole rows, and so
    // holds its two arrows apart, where the screen leaves little room (a
    // window manager's title bar takes its share): the big total, which the
    // totals under the grid repeat, gives its room first down to its own
    // line, then wholly.
    tableservice::PanelCuenta cuentaConDosFilas(const tableservice::Rect& opciones, int innerHeightTwips);
    void AcomodarPlano(bool reserveStrip);

    // --- lifecycle --------------------------------------------------------------------
    // Activation starts the refresh timer when "ScrRefreshTime" is above 0;
    // deactivation stops it.
    void Activar();
    void Desactivar();
    // One tick of the refresh timer.
    void Timer1_Timer();

    QString mesaSeleccionada() const { return mMesaSel; }
    int zonaActual() const { return mZonaActual; }
    floorplan::FlpViewer* viewer() const { return m_flp; }
    QTimer* timer() const { return m_timer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    bool cobra() const;
    void quitarCobro();
    QDateTime cortesiaFecha() const;
    widgets::TouchButton* commandButton(const char* name, const QString& caption);
    widgets::TouchButton* accountButton(const char* name, const QString& caption, QWidget* parent);
    db::Connection* cnn() const { return m_host.connection; }
    qint64 centre() const;
    bool listaPulsada() const;
    bool planoPulsado() const;
    void guardarFoco();
    void devolverFoco();
    QString dinero(const QVariant& amount) const;
    QVariant statusEnVivo(qint64 saleKey) const;
    bool granted(const char* right) const;

    // plan and list
    void LlenarZonas();
    bool MostrarZona(int index);
    void PintarMesas();
    void DeshabilitarMesasAjenas();
    bool MesaEnZona(const QString& table) const;
    floorlogic::cZona* ZonaDeMesa(const QString& table) const;
    floorlogic::cMesa* MesaDeZonaActual(const QString& table) const;
    // Turns the list to the page of the account of that name and presses
    // its button; false when the list has no such account.
    bool seleccionarEnLista(const QString& table);
    void seleccionarEnPlano(const QString& table);
    void onTableClick(const QString& id);
    void onShowZone();
    void onZoneClick(fingerkit::GridButton* button);
    void onListItem(fingerkit::GridButton* button, int row);
    void onListClick(fingerkit::GridButton* button);
    void onStripClick(fingerkit::GridButton* button);
    // Presses on the strip only the button of the account chosen there:
    // its buttons are slots that a refill or another page gives to other
    // accounts.
    void MarcarSeleccionExt();
    void btnPlanoClick();

    // strip
    void AjustarFranjaExt();
    void MarcarMesasUnidas(const QString& name);

    // table opening
    void abrirMesaClick();
    void datosMesaClick();
    void onOpenOK(const QString& table, qint64 waiter, qint64 customer, int guests, const QString& note, bool edit);
    void onOpenCancel();
    void finApertura();
    void actualizarMesaDelPlano(const QString& previous, const QString& table, qint64 waiter, int guests);

    void ConfigurarGridCuenta();
    void ConfigurarGridOrdenes();
    void cargarLineasVenta(qint64 saleKey);
    void cmdOrdenesClick(int index);
    void btnMoveGridClick(int index);
    void marcarVista();
    void filaGrid(int row);
    void cerrarClick();

    TableServiceHost m_host;

    // state
    bool mFocoGuardado = false;
    std::unique_ptr<floorlogic::cZonas> mZonas;
    tableservice::CuentasAbiertas mCuentas;   // the open accounts of the plan's last load
    int mZonaActual = 0;
    int mPaginaZona = 0;
    QString mMesaSel;
    QString mMesaAnterior;
    int mOrigenSel = 0;
    bool mZonaMostrada = false;
    bool mAcomodando = false;
    bool mActualizando = false;
    bool mCierreBloqueado = false;
    bool mCambiandoZona = false;   // a zone button is being handled
    bool m_seleccionando = false;  // selecting on the viewer: its click event is ours
    std::unique_ptr<TableAccountStrip> m_franja;   // the accounts of the strip gbExt

    // controls
    QWidget* m_picUp = nullptr;
    QList<widgets::TouchButton*> m_commands;
    widgets::TouchButton* m_btnPlano = nullptr;
    widgets::TouchButton* m_btnLista = nullptr;
    widgets::TouchButton* m_btnUnir = nullptr;
    QWidget* m_picPlano = nullptr;
    floorplan::FlpViewer* m_flp = nullptr;
    QLabel* m_lblZona = nullptr;
    fingerkit::eBtnsGrid* m_gbZonas = nullptr;
    QFrame* m_picCodigoColor = nullptr;
    fingerkit::eBtnsGrid* m_gbExt = nullptr;
    QWidget* m_picLista = nullptr;
    fingerkit::eBtnsGrid* m_gbMesas = nullptr;
    QWidget* m_picOpciones = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblCaja = nullptr;
    QLabel* m_lblNTicket = nullptr;
    QList<widgets::TouchButton*> m_accountButtons;
    widgets::TouchButton* m_btnDatosMesa = nullptr;
    widgets::TouchButton* m_btnCerrarMesa = nullptr;
    QTableWidget* m_grid = nullptr;
    QFrame* m_picDTotal = nullptr;
    QLabel* m_lblMSub = nullptr;
    QLabel* m_lblMDesc = nullptr;
    QLabel* m_lblMImpuestos = nullptr;
    QLabel* m_lblMPropina = nullptr;
    QLabel* m_lblMTotal = nullptr;
    TableDialogPanel* m_picDialog = nullptr;   // the discount and tip frames
    fingerkit::ctrAbrirMesa* m_abrirMesa = nullptr;
    fingerkit::ctrCobro* m_cobro = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_idleTimer = nullptr;
    bool* m_modoOrdenes = nullptr;   // the program's view switch (orders grid only)
    widgets::TouchButton* m_cmdOrdenes[3] = {nullptr, nullptr, nullptr};
    widgets::TouchButton* m_btnMoveGrid[2] = {nullptr, nullptr};
};

} // namespace pos
