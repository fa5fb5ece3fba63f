/*
 * Turns print requests into calls of named script functions: a Print member picks the function
 * name, packs its keys and texts as script values and passes them to CallScript. CallScript runs
 * the function on the script host and shows a message box when it fails, so the Print members
 * themselves answer nothing. The four cash movements share printReceipt, which also calls the
 * drawer callback, and PrintCashCount first asks a setting whether to print at all.
 */
#include "pos/shared/mdlOutPut.h"

#include "pos/shared/ScriptHost.h"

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

bool mdlOutPut::CallScript(const QString& function, const QJSValueList& arguments)
{
    const ScriptResult result = m_host.call(function, arguments);
    if (!result.ok)
        ui::msgBox(nullptr, errorMessage(function, result.error, result.line), ui::Icon::Warning);
    return result.ok;
}

void mdlOutPut::PrintTicket(int pkVenta, const QString& text, const Amounts& amounts, bool homeDelivery)
{
    QJSValueList arguments{pkVenta, text};
    // The script receives its arguments by position, so the amounts must keep their order behind
    // the key and the text.
    for (const Currency& amount : amounts)
        arguments.append(amount.toDouble());
    CallScript(homeDelivery ? QStringLiteral("TicketDom") : QStringLiteral("Ticket"), arguments);
}

void mdlOutPut::PrintOrder(int pkOrden)
{
    CallScript(QStringLiteral("ImprimirOrden"), {pkOrden});
}

void mdlOutPut::PrintCancelledOrder(int pkOrden)
{
    CallScript(QStringLiteral("ImprimirOrdenCancelada"), {pkOrden});
}

void mdlOutPut::PrintCancelledOrderLine(int pkDOrden, const QString& text)
{
    CallScript(QStringLiteral("ImprimirDOrdenCancelado"), {pkDOrden, text});
}

void mdlOutPut::PrintModifiedOrderLine(int pkDOrden, const QString& text)
{
    CallScript(QStringLiteral("ImprimirDOrdenModificado"), {pkDOrden, text});
}

void mdlOutPut::PrintInvoice(int pkFactura)
{
    CallScript(QStringLiteral("Factura"), {pkFactura});
}

void mdlOutPut::PrintCashCount(int pkCorte)
{
    const double off = m_nodeVars.GetNumber(QStringLiteral("Tolvena"), QStringLiteral("Config"),
                                            QStringLiteral("102031_a02"), 0);
    // Only a value that rounds to 1, such as 1.2, suppresses the count; 0 or 2 lets it print.
    if (std::nearbyint(off) == 1.0)
        return;
    CallScript(QStringLiteral("Arqueo"), {pkCorte});
}

void mdlOutPut::printReceipt(const QString& function, int key)
{
    // The result is not looked at, so the drawer callback runs after a failed script too. An empty
    // callback is skipped, since calling an empty std::function throws.
    CallScript(function, {key});
    if (m_abrirCajon)
        m_abrirCajon();
}

void mdlOutPut::PrintCustomerReceipt(int pkMovCaja)
{
    printReceipt(QStringLiteral("ReciboCliente"), pkMovCaja);
}

void mdlOutPut::PrintSupplierPayment(int pkMovCaja)
{
    printReceipt(QStringLiteral("ReciboProveedor"), pkMovCaja);
}

void mdlOutPut::PrintCashIn(int pkMovCaja)
{
    printReceipt(QStringLiteral("Ingreso"), pkMovCaja);
}

void mdlOutPut::PrintCashOut(int pkMovCaja)
{
    printReceipt(QStringLiteral("Egreso"), pkMovCaja);
}

void mdlOutPut::PrintFreeNotes(int pkCProduccion, const QString& mesa, const QString& mesero, const QString& notas)
{
    CallScript(QStringLiteral("ImprimirNotasLibres"), {pkCProduccion, mesa, mesero, notas});
}

} // namespace pos
