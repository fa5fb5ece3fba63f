#pragma once

#include "framework/core/Currency.h"

#include <QString>

#include <optional>

namespace pos {

// The program-wide sale settings, loaded at every log-in by
// cAppLogic::LoadVars and read by the sale screens and routines until the
// next log-in. Before the first load every value is 0, "" or false.
struct SaleSettings
{
    QString gTicketSeries;          // code of the default ticket series
    qint64 gTicketSeriesKey = 0;    // its key (folios are drawn by key)
    qint64 gDefaultCurrency = 0;    // default currency of sales and cash documents
    qint64 gPaymentCategory = 0;    // default income category of payments
    qint64 gRefundCategory = 0;     // cash-out category of a cancelled processed ticket
    QString gMoneyFormat;           // mask of money amounts
    int gMoneyDecimals = 0;
    int gPercentMethod = 0;         // percentage method of discounts and taxes
    int gPromotionStock = 0;        // "QJCA091": not 0, a promotion's gift may take stock below zero
    int gSaleStock = 0;             // "QJCA015": not 0, a sale's stock exit may take stock below zero
    QString gTicketLegend;          // "QJCA017": the catalogue's legend, printed at the foot of tickets
    Currency gMoneyTolerance;       // amounts this close count as equal
    bool gNoStockMoves = false;     // this workstation's sales move no stock
    bool gPoleEnabled = false;      // the customer pole display is on
    qint64 gProductionMode = 0;
    bool gOrderAfterOpen = false;   // the order dialog opens right after a table is opened
    bool gTicketAtOrder = false;    // a delivery ticket is made at its first order
    bool gDeliveredByReference = false;
    bool gNotesRequired = false;    // notes required when orders change or are cancelled
    qint64 gRefreshSeconds = 0;     // seconds between refreshes of the table plan
    QString gReturnSeries;          // code of the non-fiscal series of returns
    qint64 gReturnSeriesKey = 0;
    qint64 gSaleDefaultsKey = 0;    // the workstation's sale defaults (VentaPredeterminada)
};

namespace settingtext {
// A setting text as a Boolean: "-1", "0", any number (not 0 is true),
// "True" or "False" (any case, blanks around ignored). Anything else is no
// Boolean: nothing.
std::optional<bool> toBoolean(const QString& text);
// A number as a 16-bit or 32-bit whole number, rounded half to even;
// nothing when it does not fit.
std::optional<int> toInteger(double value);
std::optional<qint64> toLong(double value);
} // namespace settingtext

} // namespace pos
