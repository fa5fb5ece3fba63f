#pragma once

#include "pos/shared/sale/SaleSettings.h"

#include "framework/core/Currency.h"
#include "framework/folios/FolioService.h"
#include "framework/ui/MessageService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QHash>

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace auditrail { class cMain; }
namespace cashrules { class LBEfectivo; }
namespace gatekeep { class UserManager; }
namespace receivables { class LBCXC; }
namespace salesrules { class LBPromocion; class LBVenta; }
namespace payables { class CashDocuments; }
namespace entities { class Corte; class MovCaja; class Venta; }
namespace db { class Connection; class Recordset; class Transaction; }
namespace fingerkit { class cItemAB; template <typename T> class Collection; }
namespace rulecore { class cActions; struct TerminalSinRespuesta; }
namespace settings { class AppVars; class NodeVars; }
namespace stockrules { class LBInventario; }

namespace pos {

class HeldStock;

// How a sale paid by another form was paid: the form (a cashrules payment
// form: 2 cards, 3 vouchers, 4 cheques, 5 deposits) and the reference the
// cashier typed (a card number already masked).
struct OtherPayment
{
    int form = 3;
    QString reference;
};

// The sale-logic object of the POS programs. Created once per run; its
// creation creates the business-rules object it publishes as TlvnBLogic.
// At every log-in LoadVars loads the program-wide sale settings (Settings),
// which the screens and routines read until the next log-in.
class cAppLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* CurrentForm READ currentForm WRITE setCurrentForm)
    Q_PROPERTY(int LastErrCode MEMBER LastErrCode)
    Q_PROPERTY(QString LastErrDescrip MEMBER LastErrDescrip)
    Q_PROPERTY(QObject* TlvnBLogic READ tlvnBLogicObject)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)
public:
    explicit cAppLogic(QObject* parent = nullptr);
    ~cAppLogic() override;

    rulecore::cActions* TlvnBLogic() const { return m_rules; }

    // The order dialog running an operation (set by the dialog).
    QPointer<QObject> CurrentForm;
    QObject* currentForm() const { return CurrentForm; }
    void setCurrentForm(QObject* form) { CurrentForm = form; }
    int LastErrCode = 0;
    QString LastErrDescrip;

    // What the settings are read from and handed to. Not owned; the cash
    // logic may be absent (then it receives nothing).
    struct Objects
    {
        db::Connection* DataAccess = nullptr;
        settings::AppVars* AppVars = nullptr;
        settings::NodeVars* NodeVars = nullptr;
        cashrules::LBEfectivo* LBEfectivo = nullptr;
        // The check run when the default ticket series cannot be loaded: it
        // makes the user choose one (and sets gTicketSeries) or ends the
        // program.
        std::function<void()> ValidarSerieTickets;
        // The user manager the payment rights are checked with; none: every
        // right is refused.
        gatekeep::UserManager* gUM = nullptr;
        // Opens a topic of the program's help for a window; none: no help.
        std::function<bool(QObject* window, int topic)> Help = {};
    };
    void SetObjects(Objects objects) { m_objects = std::move(objects); }
    const Objects& objects() const { return m_objects; }

    // The program-wide sale settings.
    SaleSettings Settings;

    // Loads the sale settings and hands them to the business rules and the
    // cash logic. A step that fails leaves its value as it was and the next
    // one runs. Always true. A program that reads some keys its own way
    // overrides it (see loadVars).
    Q_INVOKABLE virtual bool LoadVars();
    // Loads the workstation's return series under the application name:
    // true when a non-fiscal series was loaded. A fiscal one is refused with
    // a warning and the setting is put back to "0".
    Q_INVOKABLE bool CargarSerieDevoluciones(const QString& application);
    QString LastErrorDescription() const { return LastErrDescrip; }

    // Clears the last error (the start of every operation that reports one).
    void clearError();

    // --- sale operations ------------------------------------------------
    // What the sale operations take beside the settings and the objects
    // (DataAccess, LBEfectivo): the workstation's sale defaults and cash
    // register, and the program's reconnect and kitchen printer. The
    // screens are found by their object names.
    struct SaleSetup
    {
        qint64 defaultCustomer = 0;              // customer of the sale defaults
        qint64 centre = 0;                       // consumption centre of the cash register
        qint64 warehouse = 0;                    // warehouse the cash register reports
        // Closes and opens the connection again (only at depth 0).
        std::function<bool()> reconnect;
        // Prints a kitchen order ("ImprimirOrden" of the script).
        std::function<void(qint64)> printOrder;
        // Shows a screen brought back (over the whole screen when
        // `maximised`), in front and active: what the program's windows
        // do, which the logic cannot call by name.
        std::function<void(QObject*, bool maximised)> bringToFront;
    };
    SaleSetup sale;
    void setSaleSetup(SaleSetup setup) { sale = std::move(setup); }

    // The screens the operations bring back, by object name.
    void registerScreen(QObject* screen);
    QObject* screen(const char* name) const;

    // A new ticket, saved and numbered, or nothing (then LastErrCode and
    // LastErrDescrip). A table name that is not empty is taken only when no
    // open account carries it: the check and the insert are one statement.
    struct CreatedTicket
    {
        qint64 key = 0;
        QString reference;
        // The ticket's folio while it is still to be taken (see createTicket).
        std::optional<folios::Folio> pendingFolio;
    };
    // The cashier's ticket belongs to the register's open cut from the start;
    // a program without a cash session overrides it.
    virtual std::optional<CreatedTicket> CreateTicket(qint64 centre, qint64 customer, qint64 currency, const QString& table,
                                              qint64 waiter, int guests, const QString& tableNote,
                                              const QString& notes, int statusAdministrativo);

    // The order dialog's operations, run by name.
    Q_INVOKABLE bool CRCrearVenta();
    Q_INVOKABLE bool CRCrearVentaDespuesComandar();
    Q_INVOKABLE bool CRActualizarVenta();
    Q_INVOKABLE bool CRComandaCancelada();
    Q_INVOKABLE bool EDCrearVentaDespuesComandar();
    Q_INVOKABLE bool EDActualizarVenta();
    Q_INVOKABLE bool EDComandaCancelada();
    Q_INVOKABLE void SMComandaCancelada();
    Q_INVOKABLE virtual bool SMActualizarCuentaMesa();
    // The counter and delivery screens' direct calls with their own order.
    using OrderLines = fingerkit::Collection<fingerkit::cItemAB>;
    bool CRActualizarVenta(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes);
    bool EDActualizarVenta(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes);
    // A new sale for `customer` together with the order taken before it
    // (no waiter), in one transaction: no sale is left without its order.
    // The new key, or nothing: then LastErrDescrip says
    // "Error al guardar venta. " and the cause; `saleFailed` tells a sale
    // that could not be created from an order the rules refused. `reconnect`: one reconnect when the
    // transaction cannot begin (callers that retry themselves say false).
    std::optional<qint64> CrearVentaConComanda(OrderLines& lines, qint64 customer,
                                               const QString& saleNotes, const QString& orderNotes, int status,
                                               bool reconnect = true, bool* saleFailed = nullptr);

    // The counter's sales of the open cash cut that are still open (no
    // table, status 1, not charged), oldest first, so that a sale left by
    // an interrupted program can be finished or cancelled. Nothing when
    // they cannot be read.
    struct OpenCounterSale
    {
        qint64 key = 0;
        QString reference;
        QString customer;
        Currency total;
        qint64 orders = 0;  // orders not cancelled
        qint64 lines = 0;   // sale lines (articles go to none of the orders)
    };
    std::optional<QList<OpenCounterSale>> VentasAbiertasMostrador();
    // The chosen customer and the sale's notes, on an open, unpaid sale.
    bool AsignarClienteVenta(qint64 saleKey, qint64 customer, const QString& notes);

    // Table accounts. AbrirMesa: the new sale's key, 0 when none (also when
    // the table already has an open account); customer below 1 becomes the
    // default customer.
    Q_INVOKABLE qint64 AbrirMesa(const QString& table, qint64 waiter, qint64& customer, int guests,
                                 const QString& tableNote);
    Q_INVOKABLE bool ActualizarTicket(qint64 saleKey, const QString& table, qint64 waiter, qint64 customer,
                                      int guests, const QString& tableNote);

    // The sale lock with its messages. While an editing dialog of this
    // terminal (an order, a split) is shown for the sale, the lock is
    // refused here with a message: one terminal never has two operations
    // open on one account.
    //
    // A sale held by a terminal that no longer answers (its session's
    // signal older than SegundosSinRespuesta) is
    // offered to be taken over: a question names the terminal, and only a
    // user holding kRightTakeOverLock (or a supervisor who authorises it)
    // takes it, in one conditional statement. A terminal that answers
    // keeps its lock.
    bool BloquearVenta(qint64 saleKey);
    bool DesbloquearVenta(qint64 saleKey);

    static constexpr const char* kRightTakeOverLock = "QJ1-20-10-016";
    // The installation's setting of how many seconds without a signal make
    // a terminal one that no longer answers (120 unless set; never under 10).
    static constexpr const char* kStaleSetting = "gvar_SegundosTerminalSinRespuesta";
    static int SegundosSinRespuesta(const settings::AppVars* vars);
    // How often a terminal refreshes its signal: a quarter of that limit,
    // at most every 30 seconds.
    static int IntervaloDeSenalMs(int limitSeconds);
    // That dialog edits the sale while it is shown; EdicionTerminada forgets
    // every sale of the dialog.
    void EditandoVenta(qint64 saleKey, QObject* dialog);
    void EdicionTerminada(QObject* dialog);
    bool VentaEnEdicion(qint64 saleKey) const;
    static const QString kVentaEnEdicion;

    // The customer and price data of an order dialog.
    struct OrderCustomer
    {
        qint64 customer = 0;
        qint64 customerType = 0;
        double discount = 0;
        qint64 customerPriceLevel = 0;
        qint64 centre = 0;
        qint64 centrePriceLevel = 0;
    };
    std::optional<OrderCustomer> LoadOrderCustomer(qint64 saleKey, qint64 customer);
    bool LoadCentrePriceLevel();
    qint64 gCentrePriceLevel = 0;
    // The customer of the workstation's sale defaults (QJCT112) becomes
    // sale.defaultCustomer; 0 when none is set or it cannot be read.
    void LoadDefaultCustomer();

    // The sale's total with its tip; nothing when it cannot be read.
    std::optional<qint64> SaleTotalRaw(qint64 saleKey);
    // The total of a Venta row read with its amount columns (NULL counts
    // 0); nothing when it overflows.
    static std::optional<Currency> saleTotalOfRow(const db::Recordset& row);

    // A text from the notes prompt; "" when cancelled. `required`: only a
    // text that is not blank is accepted.
    Q_INVOKABLE QString Notas(int required);
    std::function<std::optional<QString>(bool required)> notesPrompt;

    // Opens the order-editing dialog on a sale this workstation has just
    // locked, hiding `returnTo` until it closes and calling `execMethod` on
    // it by name then (the edit branch of the account cancellation); the
    // dialog owns the lock from then on. Set by the program; true when the
    // dialog is shown.
    std::function<bool(qint64 sale, QObject* returnTo, const QString& execMethod)> orderEditor;

    // True when the query gave a recordset with a current row.
    static bool HasRows(const db::Recordset* rows);

    // --- payment ---------------------------------------------------------
    // What the payment routines drive after the commit and read from the
    // program. A missing function is skipped; a missing electronic-invoicing
    // switch counts as off, a missing "only articles" switch as "0".
    struct PaymentOutput
    {
        std::function<void(const QString&)> displayMensaje;
        std::function<void()> displayDespedida;
        std::function<void()> displayBienvenida;
        std::function<void()> abrirCajon;
        std::function<void()> processEvents;
        std::function<void(qint64)> alProcesarVenta;
        // key, reference, change, cash, cheques, cards, vouchers, deposits, credit
        std::function<void(qint64, const QString&, const std::array<Currency, 7>&)> printTicket;
        std::function<void(qint64)> printInvoice;
        std::function<bool(const QString& function, const QString& argument)> callScript;
        std::function<bool()> electronicInvoicing;
    };
    PaymentOutput payment;
    void setPaymentOutput(PaymentOutput output) { payment = std::move(output); }
    // Told of each step a write has done inside its transaction: a charge
    // ("reclamada", "corte", "produccion", "salidas", "movimiento", "venta",
    // "cobro", "factura") or an order ("ordenes", "lineas"): the program's
    // log, or a test that stops the process there.
    std::function<void(const char* step)> workProgress;

    // Charges a sale settled in the payment control: cash with change, card
    // lines (DetalleTarjetas objects; none: nullptr) or a courtesy. True
    // once committed. Inside its transaction the sale must still be unpaid
    // (StatusFinanciero 0) and open (status 1, 2, 4 or 5). A charge in its
    // own transaction that the engine rolls back for a deadlock with another
    // till is made again from the start, a few times, before the cashier is
    // told.
    bool PaySale(qint64 saleKey, Currency total, bool courtesy, const QString& notes, const QString& reference,
                 const QDateTime& date, Currency cash, Currency change, const QList<QObject*>* cardLines,
                 bool markProcessed, bool invoice, QObject* invoiceFolio, bool withTransaction);
    // Charges a sale on credit (creditFlag 1) or with another form (0): the
    // whole total goes to the cash movement's column of that form, with one
    // detail line naming the form and its reference.
    bool PayByOtherForm(qint64 saleKey, int creditFlag, bool markProcessed, bool invoice, QObject* invoiceFolio,
                        const OtherPayment& other = {});
    // PaySale in cash for the sale's whole total, as one of several sales
    // written in the caller's open transaction (the delivery screen's batch
    // charge, which needs no right): no right is checked and nothing is shown
    // or asked while it runs. `reference` is the cash movement's reference.
    // False with what PaySale would have said in LastErrDescrip; the sale's
    // own writes are then undone (a savepoint of the caller's transaction),
    // except inside a ChargeBatch, whose caller rolls back its whole
    // transaction.
    // The ticket, the drawer and the hooks wait for the caller's commit.
    bool PaySaleInTransaction(qint64 saleKey, const QString& reference, const QDateTime& date);
    // PaySale of a courtesy for `total`, in the caller's open transaction and
    // under the same terms: nothing shown or asked while it runs (the
    // courtesy right is checked, but no supervisor can be asked for), False
    // with what it would have said in LastErrDescrip.
    // `authorised`: the courtesy right was granted for this charge before the
    // transaction (CourtesyRight(true)), so it is not checked again.
    bool PayCourtesyInTransaction(qint64 saleKey, Currency total, const QString& notes, const QString& reference,
                                  const QDateTime& date, bool authorised = false);
    // Several sales charged by PaySaleInTransaction one after the other in
    // one transaction of the caller, which rolls that transaction back whole
    // when any of them fails. While one lives, each charge opens no savepoint
    // of its own, reads the sale's row once, reads the batch's cash settings
    // (the movement's category, currency and cut) once, and the sale and
    // movement objects are reused from one sale to the next. It lives inside
    // the caller's transaction: nothing it keeps outlives it. The stock its
    // sales move is held for all of them (LBInventario::HoldStock) and
    // written by writeStock(), which the caller runs after its last sale,
    // just before its commit; a batch that goes without it writes none.
    class ChargeBatch
    {
    public:
        explicit ChargeBatch(cAppLogic& logic);
        ~ChargeBatch();
        ChargeBatch(const ChargeBatch&) = delete;
        ChargeBatch& operator=(const ChargeBatch&) = delete;

        // Writes the stock of every sale charged so far; false with the
        // refusal in the sale-logic object's LastErrDescrip (the caller
        // rolls back).
        bool writeStock();

    private:
        friend class cAppLogic;
        struct MovementReferences
        {
            qint64 category = 0;
            qint64 currency = 0;
            qint64 cut = 0;
            Currency exchangeRate;
        };
        cAppLogic& m_logic;
        ChargeBatch* m_previous;
        std::unique_ptr<HeldStock> m_heldStock; // while this batch holds the stock
        std::unique_ptr<entities::Venta> m_sale;
        std::unique_ptr<entities::MovCaja> m_movement;
        // The sale loaded into m_sale for the charge that runs, and whether
        // it applies to no document.
        qint64 m_loadedSale = 0;
        bool m_loadedSaleUnapplied = false;
        std::optional<MovementReferences> m_references;
        std::optional<bool> m_onlyArticles;
    };
    // Whether the user may charge a sale as a courtesy; with `ask` a refusal
    // is shown and a supervisor may authorise it (never inside a transaction).
    bool CourtesyRight(bool ask);
    // The money side of a payment by another form, inside the caller's
    // transaction unless ownTransaction.
    virtual bool PagarContado(entities::Venta& sale, int option, bool ownTransaction, bool markProcessed,
                      const OtherPayment& other = {});
    virtual bool PagarCredito(entities::Venta& sale, bool ownTransaction, bool markProcessed, qint64 invoiceKey);
    // Ties the sale to this workstation's register and open cut when it has
    // none yet.
    bool LinkSaleToCashCut(entities::Venta& sale);
    // Takes the sold goods out of stock; on failure gLastStockExitError.
    bool ApplyInventoryOuts(entities::Venta* sale, bool onlyArticles);
    QString gLastStockExitError;
    // Applies the promotions of a paid sale; always true.
    bool ApplyPromotions(entities::Venta* sale, bool withTransaction);
    // The sale's total (NULL terms count 0), rounded to the money decimals;
    // -1 when it cannot be read (a message has been shown).
    Currency GetSaleTotal(qint64 saleKey);
    // Commas read as points; the leading number of the text, 0 when none.
    static double ParseDecimal(const QString& text);
    // The last index of a list; -1 when the value is no list.
    static int SafeUBound(const QVariant& array);

    // Invoicing. InvoiceSale: the invoice's key, 0 on failure (shown).
    qint64 InvoiceSale(entities::Venta& ticket, QObject* invoiceFolio);
    // -1 unreadable or wrong key, 0 no valid invoice, else its key.
    qint64 ObtenerFactura(qint64 saleKey, bool showMessages);
    // False: the caller may go on (no invoice, or it was just cancelled).
    bool CheckExistingInvoice(qint64 saleKey, bool inform, bool showMessages, bool offerCancel,
                              bool withTransaction);
    bool CancelarFacturaTemporal(qint64 saleKey, qint64 invoiceKey, bool withTransaction);
    // Invoicing without charging is not offered: always false, writes nothing.
    bool FacturarSinCobrar(qint64 saleKey, Currency total, QObject* invoiceFolio, bool withTransaction);
    // A new unsaved invoice built from the ticket, or nothing.
    std::unique_ptr<entities::Venta> Consolidate(entities::Venta& ticket, QObject* invoiceFolio);
    // The electronic invoice's date field "uf_FechaCFD" (only with
    // electronic invoicing on).
    void SetCfdDate(entities::Venta& sale);

    // Electronic invoicing is on once the installation holds a certificate
    // (ut_CFDInfo with its number).
    static bool FacturacionElectronica(db::Connection* connection);

    // The framework's sales, receivables and promotions logic, made on the
    // sale connection when first asked for.
    salesrules::LBVenta* LBVenta();
    receivables::LBCXC* CuentasXCobrar();
    salesrules::LBPromocion* LBPromocion();
    // --- after the sale: cancellations ----------------------------------------
    // What the cancellations need beside Objects. The screens they open live
    // in the widget library, which installs them here.
    struct AfterSale
    {
        auditrail::cMain* log = nullptr;          // the operation log
        // The cancel dialog: caption ("" keeps its own), whether its
        // whole-account and order-editing buttons are enabled; its answer
        // (0 everything, 1 edit orders, 4 closed).
        std::function<int(const QString& caption, bool wholeEnabled, bool editEnabled)> cancelDialog;
        // Opens the ticket search (not modal) with its caller and call-back.
        std::function<void(QObject* caller, const QString& method)> ticketSearch;
        // Prints a cancelled kitchen order ("ImprimirOrdenCancelada").
        std::function<void(qint64 order)> printCancelledOrder;
        // The stock logic that re-enters returned goods.
        stockrules::LBInventario* inventory = nullptr;
        // Prints a cash-out slip ("Egreso"), which also opens the drawer.
        std::function<void(qint64 movement)> printCashOut;
        // The cash documents without a sale, and their receipts ("ReciboCliente",
        // "ReciboProveedor", "Ingreso"), each of which opens the drawer.
        payables::CashDocuments* documents = nullptr;
        std::function<void(qint64 movement)> printCustomerReceipt;
        std::function<void(qint64 movement)> printSupplierPayment;
        std::function<void(qint64 movement)> printCashIn;
    };
    AfterSale afterSaleSetup;

    // Cancels an open sale: mode 0 the whole account, 1 hands it to the
    // order editor (orderEditor), 3 lets the user choose in the cancel dialog; any other
    // mode does nothing and answers true. The whole cancellation takes only
    // an open sale (status 1, 2, 4 or 5): its status and its orders change
    // in one statement each inside one transaction (a savepoint in the
    // caller's when it has none of its own); the cancelled orders print
    // after the commit, once per order with lines; the lock is released on
    // every way out.
    Q_INVOKABLE virtual bool CancelarTicket(qint64 saleKey, QObject* caller, const QString& method, int mode,
                                    const QString& caption, bool ownTransaction, bool wholeEnabled, bool editEnabled,
                                    const QString& wholeRight, const QString& editRight);
    // Opens the ticket search for processed tickets (right QJ1-20-10-015).
    virtual void CancelarTicketProcesado(QObject* caller, const QString& method);
    // Logs the reason of a cancellation in ut_TvCancel (order 0: the whole
    // account). Each CR LF pair of the texts becomes one space; the rest is
    // kept as typed.
    Q_INVOKABLE bool AddCancelTxt(qint64 saleKey, qint64 orderKey, const QString& notes, const QString& detail,
                                  bool showErrors);
    // --- cash documents ----------------------------------------------------
    // Each checks its right, lets the cash documents create the document
    // (which asks its amount), prints its receipt and answers true. A
    // refused right answers false with the last error cleared; no document
    // answers false with the cause in LastErrDescrip.
    bool cmdRecepcionCobros(qint64& customer);
    bool cmdPagos();
    bool cmdIngresos();
    bool cmdRetiros();

    // The user's right check (rightGranted); an empty code is granted.
    bool granted(const QString& right);

protected:
    // --- what a program without the cashier's session changes --------------
    // How LoadVars reads the keys a program treats its own way.
    struct VarsOptions
    {
        // ScrRefreshTime when the workstation has none.
        QString refreshDefault = QStringLiteral("30");
        // The returns series is loaded and its absence said.
        bool returnSeries = true;
    };
    bool loadVars(const VarsOptions& options);
    // The cut a charge belongs to: the workstation's open cut (the cash
    // logic's current one); nullptr when there is none.
    virtual entities::Corte* currentCut();
    // After the outermost commit of a charge: promotions, display, drawer,
    // the processed-sale hook, the ticket, a new invoice (key above 0), the
    // welcome text.
    virtual void afterPayment(qint64 saleKey, const QString& reference, bool withTransaction,
                              const std::array<Currency, 7>& amounts, qint64 newInvoice);
    // A cancellation that stopped where the calling screen was hidden or
    // waiting: the cashier leaves it as it is.
    virtual void callerStaysAfterRefusal(QObject* caller) { (void)caller; }
    void applyPromotionsOf(qint64 saleKey, bool withTransaction);
    // A new invoice: the script's "generarCFD" with electronic invoicing on,
    // printInvoice otherwise.
    void printNewInvoice(qint64 invoiceKey);
    // The invoice's printed document (the script's "Factura").
    virtual void printInvoice(qint64 invoiceKey);
    bool failWith(qint64 code, const QString& text);
    // The order of the current form's control; false when there is none.
    struct FormOrder
    {
        std::shared_ptr<OrderLines> lines;
        qint64 sale = 0;
        qint64 waiter = 0;
        QString notes;
    };
    std::optional<FormOrder> readFormOrder() const;
    // Production orders and the sale lines in one transaction (one
    // reconnect at depth 0 with `retry`); the sale must still take orders.
    bool updateSale(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes, bool retry);
    // Shows the screen and moves it to the front.
    void bringBack(QObject* screen, bool maximised);
    // CreateTicket; with `ownLevel` false it works directly in the caller's
    // open transaction, which the caller rolls back whole on a failure.
    // Without `withCut` the ticket belongs to no register and no cut until
    // it is paid.
    // With `folioAtEnd` (only inside the caller's transaction) the ticket is
    // written without its folio, which the caller takes with takeTicketFolio
    // as the last write before its commit: the series row, which every till
    // of the series waits for, is then held for the least time.
    std::optional<CreatedTicket> createTicket(qint64 centre, qint64 customer, qint64 currency, const QString& table,
                                              qint64 waiter, int guests, const QString& tableNote,
                                              const QString& notes, int statusAdministrativo, bool ownLevel,
                                              bool withCut = true, bool folioAtEnd = false);
    // Takes the pending folio of a ticket made with `folioAtEnd` and writes it
    // into the ticket; false, with the error members set, when refused.
    bool takeTicketFolio(CreatedTicket& created);
    bool saveTicketFolio(folios::FolioService& folios, folios::Folio& folio);

private:
    // The question, the right and the take-over of a lock whose terminal no
    // longer answers, each refusal with its message.
    bool TomarBloqueoDeTerminalSinRespuesta(qint64 saleKey, const rulecore::TerminalSinRespuesta& gone);

    bool ValidarLimiteCredito(qint64 customer, Currency amount, db::Connection* connection);
    bool rightGranted(const QString& code);
    bool onlyArticlesLeaveStock() const;
    QDateTime now() const;
    void runAfterSale(qint64 saleKey, const QString& reference, bool withTransaction,
                      const std::array<Currency, 7>& amounts);
    // The after-sale steps queued for the outermost commit; a new invoice
    // (key above 0) is printed after the ticket.
    void queueAfterSale(qint64 saleKey, const QString& reference, bool withTransaction,
                        const std::array<Currency, 7>& amounts, qint64 newInvoice);
    // The total a payment operation charges: nothing when unreadable (last
    // error set) or 0 ("No existe un monto a cobrar." shown).
    std::optional<Currency> amountToCharge(qint64 saleKey);
    // The checks before a charge (key, invoice state, right, folio): whether
    // the sale was invoiced before, or nothing when the charge may not start.
    std::optional<bool> chargeMayStart(qint64 saleKey, const QString& right, bool invoice, QObject* invoiceFolio);
    // The fiscal attributes of the invoice a charge made or adopted; the
    // text to show when they cannot be given ("" when given).
    QString fiscalAttributesRefusal(qint64 invoiceKey, const QString& loadFailure);
    // Inside the charge's transaction: the claim, the cut link, production
    // and the stock exits. False with the text to show (empty: nothing) and
    // its icon (a ui::Icon).
    bool firstStepsOfCharge(entities::Venta& sale, bool onlyArticles, QString& refusal, int& icon);
    void progress(const char* step);
    // Messages raised while a charge's transaction is open wait for it to
    // end; each sale-logic object (each till) keeps its own.
    QList<std::pair<QString, ui::Icon>> m_heldMessages;
    void say(const QString& text, ui::Icon icon);
    void showHeldMessages();
    // Ends the open work of a charge: rolls its own level back when it
    // still holds one, then shows what was said meanwhile.
    void endCharge(std::unique_ptr<db::Transaction>& tx);
    // Runs a charge that opens its own transaction; when the engine rolled
    // that transaction back for a deadlock it runs it again after a random
    // wait (commitretry: at most its Attempts tries), showing only the last
    // attempt's messages.
    bool retryingDeadlocks(const std::function<bool()>& charge);
    // While retryingDeadlocks runs an attempt that may still be retried.
    bool m_deadlockMayRetry = false;
    // Set by endCharge when the attempt ended in a deadlock it may retry.
    bool m_deadlocked = false;
    bool paySaleOnce(qint64 saleKey, Currency total, bool courtesy, const QString& notes, const QString& reference,
                     const QDateTime& date, Currency cash, Currency change, const QList<QObject*>* cardLines,
                     bool markProcessed, bool invoice, QObject* invoiceFolio, bool withTransaction);
    // Set by PayByOtherForm once the user chose to go beyond the credit
    // limit (asked before its transaction).
    bool m_creditBeyondLimitGranted = false;
    // Set while PaySaleInTransaction runs: its charge checks no right.
    bool m_chargeWithoutRight = false;
    // Set while a charge runs with its messages held: no supervisor is asked.
    bool m_chargeHeld = false;
    // The batch PaySaleInTransaction charges in (set by ChargeBatch), and the
    // batch of the charge running now (set only while that charge runs).
    ChargeBatch* m_batch = nullptr;
    ChargeBatch* m_batchCharge = nullptr;
    // Runs `charge` in a savepoint of the caller's open transaction with every
    // message held back; `withoutRight` skips the charge's right check.
    bool chargeInCallersTransaction(bool withoutRight, const std::function<bool()>& charge);
    QPointer<salesrules::LBVenta> m_lbVenta;
    QPointer<receivables::LBCXC> m_lbCxc;
    QPointer<salesrules::LBPromocion> m_lbPromocion;

    void AlCrearOrden(qint64 order);
    // Queues the cancelled orders of the sale for printing after the commit;
    // false when they cannot be read.
    bool ImprimirOrdenesCanceladas(qint64 saleKey);
    bool cancelWholeAccount(qint64 saleKey, QObject* caller, const QString& method, bool ownTransaction,
                            const QString& right);
    bool editOrders(qint64 saleKey, QObject* caller, const QString& method, const QString& right, bool hideCaller);
    bool lockOpenSale(qint64 saleKey);
    bool cashDocument(const char* right, const std::function<std::unique_ptr<entities::MovCaja>()>& create,
                      const std::function<void(qint64)>& print);
    bool connectionFailed();
    // A transaction level on the sale connection; with `retry`, a begin
    // that fails at depth 0 reconnects once and begins again.
    std::unique_ptr<db::Transaction> beginWork(bool retry);
    // Production orders and the sale lines, inside the open transaction.
    bool writeOrder(const OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes);
    // A new sale with its first order, in one transaction; its key.
    std::optional<qint64> createSaleWithOrder(const FormOrder& order, qint64 customer, const QString& notes,
                                              int status, qint64 waiter, bool retry, bool* saleFailed = nullptr);
    // Gives the screen the order's lines and notes and brings it back.
    void handOrderTo(QObject* target, const FormOrder& order, bool maximised);
    // The delivery screen refreshed and brought back.
    void refreshDelivery();

    QHash<QString, QPointer<QObject>> m_screens;
    QHash<qint64, QPointer<QObject>> m_editing;

    QObject* tlvnBLogicObject() const;

    rulecore::cActions* m_rules;
    Objects m_objects;
};

} // namespace pos
