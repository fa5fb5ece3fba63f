#pragma once

#include "framework/core/Currency.h"
#include "pos/shared/shell/ShellData.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace db { class Connection; }
namespace settings { class NodeVars; }

// What the workstation configuration screens do without a screen: the
// series lists, the switches they keep in the workstation settings store,
// the reprint of tickets by folio range and the list of the cash cuts of a
// day. Every value a statement uses is bound; dates are bound as a range so
// both engines answer alike without date functions.
namespace tillfront {

// One entry of a series list: the code shown and the row's key.
struct SeriesEntry
{
    qint64 key = 0;
    QString code;
};
using SeriesList = QList<SeriesEntry>;

// Ticket series (document 6) that are active, in the order the database
// gives them; empty when the query cannot run.
SeriesList activeTicketSeries(db::Connection* connection);
// Every ticket series, active or not (reprints reach old ones too).
SeriesList allTicketSeries(db::Connection* connection);
// Non-fiscal credit-note series (document 5), for returns.
SeriesList returnSeries(db::Connection* connection);
// The first entry, from the top, whose code equals the text exactly (case
// and spaces count); -1 when none.
int indexOfCode(const SeriesList& list, const QString& code);

// --- switches of the workstation ----------------------------------------

// A switch of the additional options: its settings section and key, and
// the value read when the key is missing.
struct OptionSwitch
{
    const char* control;
    const char* section;
    const char* key;
    const char* defaultValue;
};
// The seven switches of the additional options, in the order they are
// written.
const std::array<OptionSwitch, 7>& additionalOptions();
// The nine sections of the cash-cut report, index 0 to 8 (section POSVAR).
const std::array<const char*, 9>& cashCutSections();

// A switch as the options read it: the whole number of the text, without
// its sign ("-1" and "1" are on, "0" is off; a text that is no number is 0).
int readOption(const settings::NodeVars& store, const char* section, const char* key, const char* defaultValue);
// Seconds after which dialogs close themselves: both programs read
// "dialogtimeout" by the shell's one rule.
using pos::GetDialogTimeout;
// Stores the seconds rounded to a whole number, halves to the even
// neighbour (12.5 -> 12, 13.5 -> 14). Negative seconds are refused (false).
bool SetDialogTimeout(settings::NodeVars& store, double seconds);

// The number a folio box holds: the whole number at the start of its text
// (empty or letters give 0), rounded to the nearest whole number.
qint64 folioNumber(const QString& text);

// --- reprint of tickets ---------------------------------------------------

// The seven amounts of a ticket print: change, cash, cheques, cards,
// vouchers, deposits, credit.
using TicketAmounts = std::array<Currency, 7>;
// Prints one ticket: sale key, reference, amounts.
using TicketPrinter = std::function<void(int sale, const QString& reference, const TicketAmounts& amounts)>;

// Reprints the processed tickets of a series by folio range through the
// ticket print routine, with -1 as the change (the mark of a copy) and the
// amounts of the sale's cash movement read back from the database.
class TicketReprint
{
public:
    TicketReprint(db::Connection* connection, TicketPrinter print);

    enum class Outcome { Printed, NothingFound, QueryFailed };
    // The folios of the series between first and last (both included), in
    // ascending order, each reprinted when a processed sale used it.
    Outcome ReimprimirRango(const QString& series, qint64 first, qint64 last);
    // The processed sale of a folio, when there is one.
    void ReimprimirFolio(qint64 folioKey);
    void ReimprimirTicket(qint64 sale, const QString& reference, const Currency& credit, qint64 movement);

private:
    db::Connection* m_connection;
    TicketPrinter m_print;
};

// --- cash cuts of a day ---------------------------------------------------

// The day as year * 10000 + month * 100 + day (invalid dates give 0).
int diaCorte(const QDate& date);
QDate dateOfDiaCorte(int diaCorte);

struct CutEntry
{
    qint64 key = 0;
    QString text;  // "<opened> al <closed> : <cashier>"
};
// The closed cuts whose closing time falls on the day (from its 00:00 to
// the next day's), of every register, latest closing first. False when the
// query cannot run (the caller keeps what it showed).
bool cutsClosedOn(db::Connection* connection, int diaCorte, QList<CutEntry>* cuts);

} // namespace tillfront
