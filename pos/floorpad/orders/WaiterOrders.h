#pragma once

#include <QString>

namespace floorpad {

class WaiterRights;

// The waiter terminal's part of the shared order dialog and of the shared
// order-editing and cancellation dialogs (WaiterTerminal wires both):
//
// - the order dialog is the program's one instance (FloorForm::OrderDialog),
//   made on first use and hidden between orders. While it is on screen its
//   one-second timer drives the terminal's idle count, which a window of
//   the order-entry control holds at 0 and every added product restarts;
//   at the idle limit the terminal goes back to the waiter list, which
//   gives the sale back (UnlockVenta) and drops the order (CloseForm)
//   without running the cancel operation. A confirmation is one attempt:
//   the saved total is not read back and the program never ends for it.
// - every change the editing and cancellation dialogs start passes the
//   waiter's permission of the group "tmCambiar" first.
namespace orders {

// The permission group of the changes of sent orders.
inline const QString kChangeGroup = QStringLiteral("tmCambiar");

// The current waiter may make the change `action` ("Quitar", "Cambiar",
// "Mas", "Menos", "Mover", "Todo"); a refusal has said "Permiso denegado.".
bool allowChange(WaiterRights& rights, const QString& action);

} // namespace orders

} // namespace floorpad
