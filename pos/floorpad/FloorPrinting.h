#pragma once

#include "framework/core/Currency.h"

#include <QString>

#include <array>
#include <functional>

namespace pos { class cPrinter; class mdlOutPut; }
namespace settings { class AppVars; }

namespace floorpad {

// The waiter terminal's two documents of its own. The ticket of a sale goes
// to the script's "Ticket" (there is no home-delivery ticket at the tables);
// an invoice is printed as a report of the report engine, the one the
// application setting QJCA032 names, instead of the script's "Factura".
// Kitchen orders and the other documents use the shared routines.
class FloorPrinting
{
public:
    // Where the documents go, asked at each print (they are made when the
    // program first needs them). A missing one prints nothing.
    struct Devices
    {
        std::function<pos::mdlOutPut*()> output;
        std::function<pos::cPrinter*()> impresora;
        std::function<settings::AppVars*()> appVars;
    };
    explicit FloorPrinting(Devices devices = {}) : m_devices(std::move(devices)) {}
    void setDevices(Devices devices) { m_devices = std::move(devices); }

    // The sale's ticket: its key, its reference and the seven amounts
    // (change, cash, cheques, cards, vouchers, deposits, credit) reach the
    // script as values. A script error is shown by the script host.
    void PrintTicket(qint64 saleKey, const QString& reference, const std::array<Currency, 7>& amounts) const;
    // The invoice as the report QJCA032 names, with the invoice's key as its
    // primary key. An empty name, a report that cannot be loaded or a print
    // that fails end in "Error al imprimir factura."; the invoice stays.
    void PrintInvoiceReport(qint64 invoiceKey) const;

private:
    Devices m_devices;
};

} // namespace floorpad
