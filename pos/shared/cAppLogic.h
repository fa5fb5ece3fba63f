#pragma once

#include "pos/shared/SaleSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace cashrules { class LBEfectivo; }
namespace db { class Connection; class Recordset; class Transaction; }
namespace fingerkit { class cItemAB; template <typename T> class Collection; }
namespace rulecore { class cActions; }
namespace settings { class AppVars; class NodeVars; }

namespace pos {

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
    };
    void SetObjects(Objects objects) { m_objects = std::move(objects); }
    const Objects& objects() const { return m_objects; }

    // The program-wide sale settings.
    SaleSettings Settings;

    // Loads the sale settings and hands them to the business rules and the
    // cash logic. A step that fails leaves its value as it was and the next
    // one runs. Always true.
    Q_INVOKABLE bool LoadVars();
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
    };
    std::optional<CreatedTicket> CreateTicket(qint64 centre, qint64 customer, qint64 currency, const QString& table,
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
    Q_INVOKABLE bool SMActualizarCuentaMesa();
    // The counter and delivery screens' direct calls with their own order.
    using OrderLines = fingerkit::Collection<fingerkit::cItemAB>;
    bool CRActualizarVenta(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes);
    bool EDActualizarVenta(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes);
    // A new sale for `customer` together with the order taken before it
    // (no waiter), in one transaction: no sale is left without its order.
    // The new key, or nothing (then LastErrDescrip says
    // "Error al guardar venta. " and the cause).
    std::optional<qint64> CrearVentaConComanda(std::shared_ptr<OrderLines> lines, qint64 customer,
                                               const QString& saleNotes, const QString& orderNotes, int status);

    // Table accounts. AbrirMesa: the new sale's key, 0 when none (also when
    // the table already has an open account); customer below 1 becomes the
    // default customer.
    Q_INVOKABLE qint64 AbrirMesa(const QString& table, qint64 waiter, qint64& customer, int guests,
                                 const QString& tableNote);
    Q_INVOKABLE bool ActualizarTicket(qint64 saleKey, const QString& table, qint64 waiter, qint64 customer,
                                      int guests, const QString& tableNote);

    // The sale lock with its messages.
    bool BloquearVenta(qint64 saleKey);
    bool DesbloquearVenta(qint64 saleKey);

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

    // The sale's total with its tip; nothing when it cannot be read.
    std::optional<qint64> SaleTotalRaw(qint64 saleKey);

    // A text from the notes prompt; "" when cancelled. `required`: only a
    // text that is not blank is accepted.
    Q_INVOKABLE QString Notas(int required);
    std::function<std::optional<QString>(bool required)> notesPrompt;

    // True when the query gave a recordset with a current row.
    static bool HasRows(const db::Recordset* rows);

private:
    void AlCrearOrden(qint64 order);
    bool failWith(qint64 code, const QString& text);
    bool connectionFailed();
    // A transaction level on the sale connection; with `retry`, a begin
    // that fails at depth 0 reconnects once and begins again.
    std::unique_ptr<db::Transaction> beginWork(bool retry);
    // The order of the current form's control; false when there is none.
    struct FormOrder
    {
        std::shared_ptr<OrderLines> lines;
        qint64 sale = 0;
        qint64 waiter = 0;
        QString notes;
    };
    std::optional<FormOrder> readFormOrder() const;
    // Production orders and the sale lines, inside the open transaction.
    bool writeOrder(const OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes);
    bool updateSale(OrderLines& lines, qint64 saleKey, qint64 waiter, const QString& notes, bool retry);
    // Shows the screen and moves it to the front.
    void bringBack(QObject* screen, bool maximised);
    // A new sale with its first order, in one transaction; its key.
    std::optional<qint64> createSaleWithOrder(const FormOrder& order, qint64 customer, const QString& notes,
                                              int status, qint64 waiter, bool retry);
    // Gives the screen the order's lines and notes and brings it back.
    void handOrderTo(QObject* target, const FormOrder& order, bool maximised);
    // The delivery screen refreshed and brought back.
    void refreshDelivery();

    QHash<QString, QPointer<QObject>> m_screens;

    QObject* tlvnBLogicObject() const;

    rulecore::cActions* m_rules;
    Objects m_objects;
};

} // namespace pos
