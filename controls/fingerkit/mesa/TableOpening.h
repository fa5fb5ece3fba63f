#pragma once

#include "framework/ui/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace db { class Connection; }

namespace fingerkit::mesa {

// What the table-opening panel needs from the database and the rules it
// checks its entries by, without any widget.
//
// A table number is taken when an open account (status 1 open, or 2 bill
// printed) occupies it: the account's name is the number, or the number is
// one of the name's plain tables (AccountNames): "5+6" takes 5 and 6, "7@A"
// takes 7; all compared without regard to case.
// When the open accounts cannot be read nothing is called free: the list of
// free tables comes out empty and a typed number is refused with
// kOpenAccountsUnknown, because opening a table twice would mix two parties'
// orders in one account. Whoever creates the sale checks again inside its
// own transaction.

inline const QString kRightTableOutsidePlan = QStringLiteral("QJ1-20-11-006");
inline const QString kOpenAccountsUnknown =
    QStringLiteral("No se pudo comprobar si la mesa está ocupada. Intente de nuevo.");

struct Waiter
{
    qint64 key = 0;
    QString name;
};

// The table texts of the open accounts; nothing when they cannot be read.
std::optional<QStringList> openAccountTables(db::Connection* cnn);

// Whether `number` is taken by one of the open accounts' table texts.
bool isTaken(const QString& number, const QStringList& openTables);

// The table numbers of the floor plan in ID order; nothing when the plan
// cannot be read.
std::optional<QStringList> planTables(db::Connection* cnn);

// The plan's tables that no open account takes, in ID order. Nothing when
// the plan cannot be read; an empty list when the open accounts cannot.
std::optional<QStringList> freePlanTables(db::Connection* cnn);

// The waiters by name; nothing when they cannot be read.
std::optional<QList<Waiter>> waiters(db::Connection* cnn);

// The customer's name for a preset key: nothing when there is no such
// customer or the query fails; "" for a customer without a name.
std::optional<QString> customerName(db::Connection* cnn, qint64 key);

// The number a persons box holds: its leading digits (blanks before them
// skipped), 0 when there are none. A number too long for 32 bits gives
// the largest one, so that it is refused as too large and never wraps.
qint64 personsValue(const QString& text);

// The entries of the panel when OK is pressed.
struct OpeningEntries
{
    QString tableText;          // as in the table box
    bool tableBoxEnabled = true;
    bool edit = false;          // editing an open account
    QString presetTable;        // the account's own number when editing
    bool waiterSelected = false;
    QString personsText;
    QStringList freeTables;     // the table box's list
};

// A refusal: the message, its icon and whether the focus goes back to the
// table box.
struct Refusal
{
    QString text;
    ui::Icon icon = ui::Icon::Information;
    bool focusTable = false;
};

// Checks the entries in the panel's order. `openTables` reads the open
// accounts when the number has to be checked; `mayOpenOutsidePlan` answers
// whether the user may open a table that is not in the plan (asked only for
// such a table). Nothing when the entries pass.
std::optional<Refusal> validateOpening(const OpeningEntries& e,
                                       const std::function<std::optional<QStringList>()>& openTables,
                                       const std::function<bool()>& mayOpenOutsidePlan);

} // namespace fingerkit::mesa
