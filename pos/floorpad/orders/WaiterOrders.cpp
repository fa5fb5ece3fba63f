#include "pos/floorpad/orders/WaiterOrders.h"

#include "pos/floorpad/WaiterTerminal.h"
#include "pos/floorpad/waiters/WaiterRights.h"

#include "pos/shared/dlgComanda.h"

namespace floorpad {

namespace orders {

bool allowChange(WaiterRights& rights, const QString& action)
{
    return rights.VerificarPermisoMesero(action, kChangeGroup, true);
}

} // namespace orders

void WaiterTerminal::orderDialogSetup(pos::OrderDialogHost& host)
{
    host.checkSavedTotal = false;
    host.idleTick = [this] { TickInactividad(); };
    host.activity = [this] { m_session.activity(); };
    host.releaseWindow = [this] { LiberarVentanaHook(); };
}

bool WaiterTerminal::ValidarAutorizacion(const QString& action)
{
    return orders::allowChange(m_waiters, action);
}

} // namespace floorpad
