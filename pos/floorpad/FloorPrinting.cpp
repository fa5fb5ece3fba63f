/*
 * Sends a sale's ticket to the output script and an invoice to the report printer, fetching each
 * device through its callback at print time. A missing output device skips the ticket silently,
 * whereas an invoice that does not print ends in a warning.
 */
#include "pos/floorpad/FloorPrinting.h"

#include "pos/shared/printing/cPrinter.h"
#include "pos/shared/printing/mdlOutPut.h"

#include "framework/settings/AppVars.h"
#include "framework/ui/MessageService.h"

#include <QVariant>

namespace floorpad {

void FloorPrinting::PrintTicket(qint64 saleKey, const QString& reference,
                                const std::array<Currency, 7>& amounts) const
{
    if (pos::mdlOutPut* output = m_devices.output ? m_devices.output() : nullptr)
        output->PrintTicket(int(saleKey), reference, amounts, false);
}

void FloorPrinting::PrintInvoiceReport(qint64 invoiceKey) const
{
    settings::AppVars* appVars = m_devices.appVars ? m_devices.appVars() : nullptr;
    // Trimming makes a setting of blanks count as no name, as does a missing AppVars; the && chain
    // below then never reaches PrintReport().
    const QString report = appVars ? appVars->GetText(QStringLiteral("QJCA032"), QString()).trimmed() : QString();
    pos::cPrinter* printer = m_devices.impresora ? m_devices.impresora() : nullptr;
    // No report named is no report to load: only the failure is said.
    const bool printed = !report.isEmpty() && printer
                         && printer->PrintReport(report, int(invoiceKey), false, QString(), QVariant(), false,
                                                 QString());
    if (!printed)
        ui::msgBox(nullptr, QStringLiteral("Error al imprimir factura."), ui::Icon::Warning);
}

} // namespace floorpad
