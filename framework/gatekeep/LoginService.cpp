#include "framework/gatekeep/LoginService.h"

#include "framework/gatekeep/UserDirectory.h"
#include "framework/gatekeep/UserManager.h"

namespace gatekeep {

LoginService::LoginService(UserManager* manager) : QObject(manager), m_manager(manager) {}

namespace {

QString failureKey(const QString& userName)
{
    return userName.trimmed().toLower();
}

} // namespace

int LoginService::secondsToWait(const QString& userName) const
{
    const auto it = m_failures.constFind(failureKey(userName));
    if (it == m_failures.cend() || it->count < FreeFailures)
        return 0;
    const int doublings = qMin(it->count - FreeFailures, 16);
    const qint64 wait = qMin<qint64>(qint64(2) << doublings, MaxWaitSeconds);
    const qint64 passed = it->last.secsTo(now());
    return passed < 0 || passed >= wait ? 0 : int(wait - passed);
}

bool LoginService::Login(const QString& userName, const QString& password, qint64 reserved)
{
    Q_UNUSED(reserved);
    const QString key = failureKey(userName);
    if (const int wait = secondsToWait(userName); wait > 0) {
        m_lastError = QStringLiteral("Demasiados intentos fallidos con este usuario. Espere %1 segundos antes de "
                                     "volver a intentarlo.")
                          .arg(wait);
        return false;
    }
    const directory::Authentication result = directory::authenticate(m_manager->connection(), userName, password);
    if (!result.user) {
        m_lastError = result.error;
        // A wrong name or password counts; a lost connection does not.
        if (!key.isEmpty() && result.error == directory::wrongCredentialsText()) {
            Failures& failures = m_failures[key];
            ++failures.count;
            failures.last = now();
            if (m_recordFailure)
                m_recordFailure(userName.trimmed(), failures.count);
        }
        return false;
    }
    m_failures.remove(key);
    m_lastError.clear();
    m_manager->logInAs(result.user->key, result.user->userName, result.user->name);
    return true;
}

} // namespace gatekeep
