#pragma once

#include <QObject>
#include <QString>

namespace gatekeep {

class UserManager;

// What the log-in screens call: checks a user name and password and, when
// they are right, makes that user the manager's current user. A refusal
// changes nothing and leaves its reason in LastError.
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

private:
    UserManager* m_manager;
    QString m_lastError;
};

} // namespace gatekeep
