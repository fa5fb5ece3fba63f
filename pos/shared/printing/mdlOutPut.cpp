/*
 * Runs the script functions that compose the program's documents and tells listeners where each
 * document starts and ends. The Print members choose a kind, a reference and a function, and
 * PrintDocument calls documentBegins, then CallScript, then documentsDone, in that order. Kind and
 * reference go to the listener only; the script sees just its arguments. Receipts add the drawer
 * callback once the document is done, and PrintCashCount can be switched off by a setting before
 * any of this begins.
 */
#include "pos/shared/printing/mdlOutPut.h"

#include "pos/shared/script/ScriptHost.h"

#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"

#include <cmath>

namespace pos {

mdlOutPut::mdlOutPut(ScriptHost& host, const settings::NodeVars& nodeVars, std::function<bool()> abrirCajon)
    : m_host(host), m_nodeVars(nodeVars), m_abrirCajon(std::move(abrirCajon))
{
}

QString mdlOutPut::errorMessage(const QString& function, const QString& error, int line)
{
    return QStringLiteral("Error al ejecutar método ") + function + QStringLiteral("(): ") + error
        + QStringLiteral("\r\nLínea: ") + QString::number(line);
}

// A failure is shown to the user here, so callers that ignore the answer do not hide it.
bool mdlOutPut::CallScript(const QString& function, const QJSValueList& arguments)
{
    const ScriptResult result = m_host.call(function, arguments);
    if (!result.ok)
        ui::msgBox(nullptr, errorMessage(function, result.error, result.line), ui::Icon::Warning);
    return result.ok;
}

bool mdlOutPut::PrintDocument(const QString& kind, const QString& reference, const QString& function,
                      const QJSValueList& arguments)
{
    // Must come before the script runs, so that the listener knows the kind and reference of what
    // is about to be composed. Both hooks are optional.
    if (documentBegins)
        documentBegins(kind, reference);
    const bool ok = CallScript(function, arguments);
    // Runs after a failed script too, so each begin is matched by an end.
    if (documentsDone)
        documentsDone();
    return ok;
}

void mdlOutPut::PrintTicket(int pkVenta, const QString& text, const Amounts& amounts, bool homeDelivery)
{
    QJSValueList arguments;
    arguments.reserve(9);
    arguments << pkVenta << text;
    for (const Currency& amount : amounts)
        arguments.append(amount.toDouble());
    // The reference is the ticket's text, or the sale's key when that is empty. Home delivery
    // changes the function but not the kind.
    PrintDocument(QStringLiteral("Ticket"), text.isEmpty() ? QString::number(pkVenta) : text,
          homeDelivery ? QStringLiteral("TicketDom") : QStringLiteral("Ticket"), arguments);
}

void mdlOutPut::PrintOrder(int pkOrden)
{
    PrintDocument(QStringLiteral("Comanda"), QString::number(pkOrden), QStringLiteral("ImprimirOrden"), {pkOrden});
}

void mdlOutPut::PrintCancelledOrder(int pkOrden)
{
    PrintDocument(QStringLiteral("Comanda cancelada"), QString::number(pkOrden), QStringLiteral("ImprimirOrdenCancelada"),
          {pkOrden});
}

void mdlOutPut::PrintCancelledOrderLine(int pkOrden, const QString& lines, const QString& changes)
{
    // Empty changes are left out instead of being passed as "", so the script function finds its
    // third parameter undefined.
    PrintDocument(QStringLiteral("Cambio de comanda"), QString::number(pkOrden), QStringLiteral("ImprimirDOrdenCancelado"),
          changes.isEmpty() ? QJSValueList{pkOrden, lines} : QJSValueList{pkOrden, lines, changes});
}

void mdlOutPut::PrintModifiedOrderLine(int pkOrden, const QString& lines, const QString& changes)
{
    // Shares its kind with the cancelled lines; only the function name tells the two apart for the
    // script.
    PrintDocument(QStringLiteral("Cambio de comanda"), QString::number(pkOrden), QStringLiteral("ImprimirDOrdenModificado"),
          changes.isEmpty() ? QJSValueList{pkOrden, lines} : QJSValueList{pkOrden, lines, changes});
}

void mdlOutPut::PrintInvoice(int pkFactura)
{
    PrintDocument(QStringLiteral("Factura"), QString::number(pkFactura), QStringLiteral("Factura"), {pkFactura});
}

void mdlOutPut::PrintCashCount(int pkCorte)
{
    const double off = m_nodeVars.GetNumber(QStringLiteral("Tolvena"), QStringLiteral("Config"),
                                            QStringLiteral("102031_a02"), 0);
    // Leaves before PrintDocument, so a suppressed count does not reach the listeners either. A
    // value such as 1.2 rounds to 1 and suppresses it.
    if (std::nearbyint(off) == 1.0)
        return;
    PrintDocument(QStringLiteral("Corte"), QString::number(pkCorte), QStringLiteral("Arqueo"), {pkCorte});
}

void mdlOutPut::printReceipt(const QString& kind, const QString& function, int key)
{
    // The drawer callback follows whether or not the script succeeded, and only after
    // documentsDone.
    PrintDocument(kind, QString::number(key), function, {key});
    if (m_abrirCajon)
        m_abrirCajon();
}

void mdlOutPut::PrintCustomerReceipt(int pkMovCaja)
{
    printReceipt(QStringLiteral("Recibo de cliente"), QStringLiteral("ReciboCliente"), pkMovCaja);
}

void mdlOutPut::PrintSupplierPayment(int pkMovCaja)
{
    printReceipt(QStringLiteral("Pago a proveedor"), QStringLiteral("ReciboProveedor"), pkMovCaja);
}

void mdlOutPut::PrintCashIn(int pkMovCaja)
{
    printReceipt(QStringLiteral("Entrada de efectivo"), QStringLiteral("Ingreso"), pkMovCaja);
}

void mdlOutPut::PrintCashOut(int pkMovCaja)
{
    printReceipt(QStringLiteral("Salida de efectivo"), QStringLiteral("Egreso"), pkMovCaja);
}

void mdlOutPut::PrintFreeNotes(int pkCProduccion, const QString& mesa, const QString& mesero, const QString& notas)
{
    // The reference is mesa, not the key as in the orders; the key still goes to the script as its
    // first argument.
    PrintDocument(QStringLiteral("Notas"), mesa, QStringLiteral("ImprimirNotasLibres"), {pkCProduccion, mesa, mesero, notas});
}

} // namespace pos
