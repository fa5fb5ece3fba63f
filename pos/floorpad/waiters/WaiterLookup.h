#pragma once

#include "framework/gatekeep/WaiterPassword.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace db { class Connection; class Recordset; }
namespace settings { class NodeVars; }

namespace floorpad {

// --- the consumption centres -------------------------------------------

// The warehouse whose centres the workstation offers: "Config"
// "AlmacenPredeterminado" of application "Tolvena" read as a whole number
// (rounded, halves to even), and when that is 0 the same key of
// "Brandmart". Nothing when a stored value is no number (an empty text
// included): the centre list then stays empty.
std::optional<qint64> defaultCentreWarehouse(const settings::NodeVars& settings);

// The enabled centres (Sys_PK, Descripcion): of the warehouse when it is
// above 0, in the order of their keys; otherwise every one, by description. A
// centre whose disabled flag is NULL counts as enabled.
std::optional<db::Recordset> openCentres(db::Connection& connection, qint64 warehouse);

// --- the waiter rows ---------------------------------------------------

// The six columns the waiter list keeps of each waiter, in this order.
enum WaiterColumn {
    ColKey = 0,        // Agente.Sys_PK
    ColCode = 1,       // Agente.Codigo
    ColName = 2,       // Agente.Nombre (the button's caption)
    ColCredential = 3, // tlvnPWDAgente.Sys_PK, Null when none
    ColPassword = 4,   // tlvnPWDAgente.PWD, as the transform gives it; Null when none
    ColText = 5,       // tlvnPWDAgente.Cadena, as the transform gives it; Null when none
};

// Every waiter with his identification row, by name.
std::optional<db::Recordset> openWaiterRows(db::Connection& connection);

// Rules of the identification (the rows are the list's, in its order):
// - a stored value is compared with the transform of the given text, in
//   constant time, never shown;
// - an empty given text never matches anybody;
// - a waiter without a stored password is accepted with any text.

// Whether the typed text is the waiter's password.
bool passwordMatches(const gatekeep::WaiterKey& key, const QVariant& storedPassword, const QString& typed);
// The first row whose code followed by its stored password transforms to the
// reader's text; -1 when none.
int findByFingerprint(const gatekeep::WaiterKey& key, const QList<QVariantList>& rows, const QString& text);
// The first row whose stored identification text is the transform of the
// text; -1 when none.
int findByIdentificationText(const gatekeep::WaiterKey& key, const QList<QVariantList>& rows, const QString& text);

// The number pad's look-up in the database (one indexed query of the
// transformed text; the waiters are read afresh at every "Entrar").
struct NumberPadOutcome
{
    enum Kind { Failed, NoWaiters, NotFound, Found } kind = Failed;
    qint64 waiter = 0;
};
NumberPadOutcome findByNumberPad(db::Connection& connection, const gatekeep::WaiterKey& key, const QString& text);

} // namespace floorpad
