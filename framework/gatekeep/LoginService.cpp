/*
 * Runs a log-in attempt past the throttle, then directory::authenticate, and reports the outcome
 * back to the throttle before the manager gets its current user.
 */
#include "framework/gatekeep/LoginService.h"

#include "framework/gatekeep/UserDirectory.h"
#include "framework/gatekeep/UserManager.h"

namespace gatekeep {

LoginService::LoginService(UserManager* manager) : QObject(manager), m_manager(manager) {}

bool LoginService::Login(const QString& userName, const QString& password, qint64 reserved)
{
    Q_UNUSED(reserved);
    // Asking, counting and clearing share this trimmed key, so " ana " and "ana" have one count.
    const QString key = userName.trimmed();
    // During a wait the password is not checked and the attempt is not counted.
    if (const int wait = m_throttle.secondsToWait(key); wait > 0) {
        m_lastError = FailureThrottle::waitText(QStringLiteral(" con este usuario"), wait);
        return false;
    }
    const directory::Authentication result = directory::authenticate(m_manager->connection(), userName, password);
    if (!result.user) {
        m_lastError = result.error;
        // A wrong name or password counts; a lost connection does not.
        if (!key.isEmpty() && result.error == directory::wrongCredentialsText()) {
            const int failures = m_throttle.refused(key);
            if (m_recordFailure)
                m_recordFailure(key, failures);
        }
        return false;
    }
    // A disabled user's right password neither adds to the count nor reaches this reset.
    m_throttle.succeeded(key);
    m_lastError.clear();
    m_manager->logInAs(result.user->key, result.user->userName, result.user->name);
    return true;
}

} // namespace gatekeep
