/*
 * Connects the waiter terminal with the shared order and editing dialogs. The order dialog
 * receives callbacks that drive the terminal's idle count, and changes or moves of sent orders are
 * answered here with a plain yes or no from the waiter's rights or the table service.
 */
#include "pos/floorpad/orders/WaiterOrders.h"

#include "pos/floorpad/WaiterTerminal.h"
#include "pos/floorpad/waiters/WaiterRights.h"

#include "pos/floorpad/FloorTableService.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/sale/screens/dlgComanda.h"

#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"

#include <QApplication>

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
    // The callbacks keep a bare pointer to the terminal, so it has to outlive their use by the
    // host.
    host.idleTick = [this] { TickInactividad(); };
    host.activity = [this] { m_session.activity(); };
    host.releaseWindow = [this] { LiberarVentanaHook(); };
}

bool WaiterTerminal::ValidarAutorizacion(const QString& action)
{
    return orders::allowChange(m_waiters, action);
}

bool WaiterTerminal::PermiteMoverA(qint64 sale)
{
    db::Connection* cnn = app().DataAccess();
    const std::optional<QVariant> waiter =
        cnn ? cnn->scalar(QStringLiteral("SELECT IAgente FROM Venta WHERE Sys_PK = ?"), {sale}) : std::nullopt;
    // Empty both without a connection and when the query yields no value.
    if (!waiter) {
        ui::msgBox(QApplication::activeWindow(), QStringLiteral("No se pudo obtener el mesero asignado a la mesa seleccionada."),
                   ui::Icon::Warning);
        return false;
    }
    if (!m_tables)
        return false;
    return m_tables->PermiteComandarEnCuentaDe(QApplication::activeWindow(), waiter->toLongLong());
}

} // namespace floorpad
