#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace db { class Connection; }

namespace gatekeep {

// A user as the callers see it: its key and its names.
class User : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 Sys_PK READ Sys_PK CONSTANT)
    Q_PROPERTY(QString UserName READ UserName CONSTANT)
    Q_PROPERTY(QString Name READ Name CONSTANT)
public:
    User(qint64 key, QString userName, QString name, QObject* parent = nullptr)
        : QObject(parent), m_key(key), m_userName(std::move(userName)), m_name(std::move(name)) {}

    qint64 Sys_PK() const { return m_key; }
    const QString& UserName() const { return m_userName; }
    const QString& Name() const { return m_name; }

    // The logged-in user answers the same right check as its manager, for the
    // callers that ask the current-user object. Any other user is refused.
    Q_INVOKABLE bool CheckItem(const QString& code, bool showRefusal = false, bool askAuthorization = false,
                               const QString& prompt = {});

private:
    qint64 m_key;
    QString m_userName;
    QString m_name;
};

struct Credentials
{
    QString user;
    QString password;
};

// Asked for a supervisor's user and password when a right is refused and the
// check allows an authorisation; nullopt when the person cancels.
using SupervisorPrompt = std::function<std::optional<Credentials>(const QString& rightCode, const QString& promptText)>;

// The prompt every manager of this program uses unless it was given one of
// its own. This library shows nothing itself: a program installs the
// authorisation dialog at start-up (gatekeep::installAuthorizationDialog,
// framework_gatekeep_dialogs). An empty function uninstalls it; the prompt
// installed before is returned.
SupervisorPrompt installSupervisorPrompt(SupervisorPrompt prompt);

class LoginService;

// Users, groups and right codes kept in the database; the logged-in user and
// the supervisor who last authorised an operation.
class UserManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* CurrentUser READ currentUserObject)
    Q_PROPERTY(QObject* AuthorizedUser READ authorizedUserObject)
    Q_PROPERTY(QString LastError READ LastError)
public:
    explicit UserManager(QObject* parent = nullptr);
    ~UserManager() override;

    void SetConnection(db::Connection* connection);
    db::Connection* connection() const;

    // nullptr when nobody is logged in. AuthorizedUser is the supervisor who
    // granted the last check, and only while no other check has started:
    // every check clears it first, and only a supervisor's grant sets it.
    User* CurrentUser() const;
    User* AuthorizedUser() const;
    Q_INVOKABLE void ClearAuthorizedUser();

    // True when the current user holds the right, or a supervisor who holds
    // it authorises this one check (then recorded as AuthorizedUser). An
    // unknown code is refused. With askAuthorization a refusal first asks for
    // a supervisor through the supervisor prompt (prompt: the text it shows;
    // empty: one naming the right); without a prompt (none given to this
    // manager and none installed) that is a refusal saying so. With
    // showRefusal a final refusal is told to the person here, so callers
    // show nothing of their own. A check that cannot run is a refusal.
    Q_INVOKABLE bool CheckItem(const QString& code, bool showRefusal = false, bool askAuthorization = false,
                               const QString& prompt = {});
    // Why the last check was refused ("" after a grant).
    QString LastError() const;

    // The log-in service the log-in screens call.
    LoginService* Login();
    Q_INVOKABLE void LogOut();

    // How this manager asks a supervisor, in place of the installed prompt
    // (installSupervisorPrompt); an empty function goes back to that one.
    void setSupervisorPrompt(SupervisorPrompt prompt);

private:
    friend class LoginService;
    void logInAs(qint64 key, const QString& userName, const QString& name);

    QObject* currentUserObject() const { return CurrentUser(); }
    QObject* authorizedUserObject() const { return AuthorizedUser(); }

    struct Private;
    Private* d;
};

} // namespace gatekeep
