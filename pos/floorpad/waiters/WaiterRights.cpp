#include "pos/floorpad/waiters/WaiterRights.h"

#include "pos/shared/AppCore.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"

namespace floorpad {

WaiterRights::WaiterRights(pos::AppCore& core, QObject* parent)
    : QObject(parent), m_core(core), m_waiter(new cWaiter(this))
{
}

WaiterRights::~WaiterRights() = default;

QVariant WaiterRights::LeerVariablePOS(const QString& key, const QString& defaultValue)
{
    settings::NodeVars* store = m_core.NodeVars();
    if (!store)
        return defaultValue;
    return store->Get(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), key, defaultValue);
}

bool WaiterRights::VerificarPermisoMesero(const QString& action, const QString& group, bool showMessage)
{
    const double number = vb::Val(LeerVariablePOS(group + action, QStringLiteral("1")).toString());
    bool allowed = false;
    if (number == 1.0)
        return true;
    if (number == -1.0)
        allowed = m_captain;
    if (!allowed && showMessage)
        ui::msgBox(nullptr, QStringLiteral("Permiso denegado."), ui::Icon::Warning);
    return allowed;
}

void WaiterRights::CargarCapitan(qint64 waiterKey)
{
    m_captain = false;
    db::Connection* connection = m_core.DataAccess();
    if (!connection)
        return;
    std::optional<db::Recordset> rs =
        connection->OpenRecordset(QStringLiteral("SELECT uf_Capitan FROM Agente WHERE Sys_PK = ?"), {waiterKey});
    if (rs && rs->hasRow() && !rs->field(0).isNull())
        m_captain = rs->field(0).asBool();
}

std::optional<gatekeep::WaiterKey> WaiterRights::waiterKey(QString* error)
{
    if (!m_key && m_core.DataAccess())
        m_key = gatekeep::WaiterKey::read(*m_core.DataAccess(), error);
    else if (!m_key && error)
        *error = QStringLiteral("No hay conexión con la base de datos.");
    return m_key;
}

std::unique_ptr<gatekeep::cWaiterPwd> WaiterRights::newWaiterPwd(QString* error)
{
    const std::optional<gatekeep::WaiterKey> key = waiterKey(error);
    if (!key)
        return nullptr;
    return std::make_unique<gatekeep::cWaiterPwd>(*key);
}

} // namespace floorpad
