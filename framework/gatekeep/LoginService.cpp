#include "framework/gatekeep/LoginService.h"

#include "framework/gatekeep/UserDirectory.h"
#include "framework/gatekeep/UserManager.h"

namespace gatekeep {

LoginService::LoginService(UserManager* manager) : QObject(manager), m_manager(manager) {}

bool LoginService::Login(const QString& userName, const QString& password, qint64 reserved)
{
    Q_UNUSED(reserved);
    const directory::Authentication result = directory::authenticate(m_manager->connection(), userName, password);
    if (!result.user) {
        m_lastError = result.error;
        return false;
    }
    m_lastError.clear();
    m_manager->logInAs(result.user->key, result.user->userName, result.user->name);
    return true;
}

} // namespace gatekeep
