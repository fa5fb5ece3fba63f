#pragma once

#include "framework/core/Currency.h"

#include <QJSValue>
#include <QString>

#include <array>
#include <functional>

namespace settings { class NodeVars; }

namespace pos {

class ScriptHost;

// The documents of a sale or a cash operation are laid out by the script:
// each routine here names the script function of one document and hands it
// its arguments as values (keys and amounts as numbers, texts as strings,
// unchanged). A failing script shows its error; the operation that asked
// for the document stays done and is not told.
class mdlOutPut
{
public:
    using Amounts = std::array<Currency, 7>;

    mdlOutPut(ScriptHost& host, const settings::NodeVars& nodeVars, std::function<bool()> abrirCajon);

    // Calls the script function; an error shows "Error al ejecutar método
    // <name>(): <engine's text>" CR LF "Línea: <line>". False on an error.
    bool CallScript(const QString& function, const QJSValueList& arguments);

    // a1 change (-1 on a reprint), a2 cash, a3 cheques, a4 cards, a5
    // vouchers, a6 deposits, a7 credit. "TicketDom" for home delivery.
    void PrintTicket(int pkVenta, const QString& text, const Amounts& amounts, bool homeDelivery);
    void PrintOrder(int pkOrden);
    void PrintCancelledOrder(int pkOrden);
    // An order's removed or changed lines: the order's key, the keys of the
    // lines joined by ",", and what changed as the cook reads it (passed on
    // to the script as a third argument when there is one).
    void PrintCancelledOrderLine(int pkOrden, const QString& lines, const QString& changes = {});
    void PrintModifiedOrderLine(int pkOrden, const QString& lines, const QString& changes = {});
    void PrintInvoice(int pkFactura);
    // Nothing when the workstation turns the count off ("102031_a02" = 1).
    void PrintCashCount(int pkCorte);
    // The four cash receipts open the drawer afterwards, whatever the
    // script did.
    void PrintCustomerReceipt(int pkMovCaja);
    void PrintSupplierPayment(int pkMovCaja);
    void PrintCashIn(int pkMovCaja);
    void PrintCashOut(int pkMovCaja);
    void PrintFreeNotes(int pkCProduccion, const QString& mesa, const QString& mesero, const QString& notas);

    static QString errorMessage(const QString& function, const QString& error, int line);

    // The printer is told which document each call prints (its kind and
    // reference), and after the call what the printer has to tell the
    // cashier is shown (a document that did not print, where files go).
    std::function<void(const QString& kind, const QString& reference)> documentBegins;
    std::function<void()> documentsDone;

    // Any document of the script: named for the printer, its function
    // called, what the printer has to say shown afterwards.
    bool PrintDocument(const QString& kind, const QString& reference, const QString& function,
                       const QJSValueList& arguments);

private:
    void printReceipt(const QString& kind, const QString& function, int key);

    ScriptHost& m_host;
    const settings::NodeVars& m_nodeVars;
    std::function<bool()> m_abrirCajon;
};

} // namespace pos
