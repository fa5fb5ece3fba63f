#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace gatekeep {

class UserManager;

// What the log-in screens call: checks a user name and password and, when
// they are right, makes that user the manager's current user. A refusal
// changes nothing and leaves its reason in LastError.
//
// Guessing is slowed down: after FreeFailures refusals in a row for one user
// name (blanks and case aside), each further attempt for it is refused
// without looking at the password until a wait has passed since the last
// refusal, a wait that doubles with each refusal (2 s, 4 s, 8 s, ... at most
// MaxWaitSeconds). A success clears the count. Every refusal of a password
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

    static constexpr int FreeFailures = 5;
    static constexpr int MaxWaitSeconds = 300;
    // Seconds before an attempt for the user is heard again (0: at once).
    int secondsToWait(const QString& userName) const;
    // The time the waits are measured with (the machine's clock unless set).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Told of each refused attempt: the user name as typed (trimmed), and
    // how many refusals in a row that name has had.
    void setFailureRecorder(std::function<void(const QString& userName, int failures)> recorder)
    {
        m_recordFailure = std::move(recorder);
    }

private:
    struct Failures
    {
        int count = 0;
        QDateTime last;
    };
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTimeUtc(); }

    UserManager* m_manager;
    QString m_lastError;
    QHash<QString, Failures> m_failures;
    std::function<QDateTime()> m_clock;
    std::function<void(const QString&, int)> m_recordFailure;
};

} // namespace gatekeep
