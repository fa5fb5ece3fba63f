#pragma once

#include "framework/gatekeep/FailureThrottle.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace gatekeep {

class UserManager;

// What the log-in screens call: checks a user name and password and, when
// they are right, makes that user the manager's current user. A refusal
// changes nothing and leaves its reason in LastError.
//
// Guessing is slowed down by the suite's FailureThrottle, keyed by the user
// name (blanks and case aside). Every refusal of a password
// is told to the failure recorder (the program writes it to the operation
// log).
class LoginService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LastError READ LastError)
public:
    explicit LoginService(UserManager* manager);

    // The user name may carry blanks around it and is matched without regard
    // to case; `reserved` is accepted for the callers that pass 0 and is not
    // read.
    Q_INVOKABLE bool Login(const QString& userName, const QString& password, qint64 reserved = 0);

    // "" after a successful log-in.
    QString LastError() const { return m_lastError; }

    static constexpr int FreeFailures = FailureThrottle::FreeFailures;
    static constexpr int MaxWaitSeconds = FailureThrottle::MaxWaitSeconds;
    // Seconds before an attempt for the user is heard again (0: at once).
    int secondsToWait(const QString& userName) const { return m_throttle.secondsToWait(userName); }
    // The time the waits are measured with (the machine's clock unless set).
    void setClock(std::function<QDateTime()> clock) { m_throttle.setClock(std::move(clock)); }
    // Told of each refused attempt: the user name as typed (trimmed), and
    // how many refusals in a row that name has had.
    void setFailureRecorder(std::function<void(const QString& userName, int failures)> recorder)
    {
        m_recordFailure = std::move(recorder);
    }

private:
    UserManager* m_manager;
    QString m_lastError;
    FailureThrottle m_throttle;
    std::function<void(const QString&, int)> m_recordFailure;
};

} // namespace gatekeep
