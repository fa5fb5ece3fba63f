/*
 * Decides whether the person at the workstation may do what a right code covers, and keeps the
 * logged-in user and the supervisor who authorised the last check. A check goes from CheckItem
 * into decide, which looks the right up in the directory. If the user lacks it and the caller
 * allows it, decide asks the supervisor prompt, authenticates the answer and checks that person's
 * right as well. A refusal in decide leaves its reason in lastError, which CheckItem shows when
 * asked to. A connection has to be set and open before a check can succeed.
 */
#include "framework/gatekeep/UserManager.h"

#include "framework/db/Connection.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserDirectory.h"
#include "framework/ui/MessageService.h"

#include <utility>

namespace gatekeep {
namespace {

QString noPermissionText()
{
    return QStringLiteral("No cuenta con los permisos necesarios para realizar esta operación.");
}

QString promptTextFor(const QString& code, const QString& description)
{
    // The two-argument arg fills both places in one pass, so a percent sign and digit inside the
    // description are not taken for a placeholder. Without a description, code X1 gives the line
    // "Permiso (X1)".
    return QStringLiteral("Esta operación requiere la autorización de un supervisor.\n%1 (%2)")
        .arg(description.isEmpty() ? QStringLiteral("Permiso") : description, code);
}

// Being a function-local static, the prompt is built on first use, so start-up code in another
// file can install one whatever the order of static initialisation.
SupervisorPrompt& installedPrompt()
{
    static SupervisorPrompt prompt;
    return prompt;
}

} // namespace

SupervisorPrompt installSupervisorPrompt(SupervisorPrompt prompt)
{
    return std::exchange(installedPrompt(), std::move(prompt));
}

bool User::CheckItem(const QString& code, bool showRefusal, bool askAuthorization, const QString& prompt)
{
    auto* manager = qobject_cast<UserManager*>(parent());
    // A replaced user keeps its manager as parent until its deferred deletion, so the parent alone
    // does not show that it is still logged in. The comparison refuses such an object, and a
    // supervisor's object too.
    if (!manager || manager->CurrentUser() != this)
        return false;
    return manager->CheckItem(code, showRefusal, askAuthorization, prompt);
}

struct UserManager::Private
{
    // Becomes null when the connection object is destroyed, so a later check is refused as having
    // no connection instead of using a dangling pointer.
    QPointer<db::Connection> connection;
    User* current = nullptr;
    User* authorized = nullptr;
    LoginService* login = nullptr;
    SupervisorPrompt prompt; // empty: the installed one
    QString lastError;

    // The check itself, without telling anyone: granted, or refused with the
    // reason in lastError. `description` receives the right's description.
    bool decide(UserManager* owner, const QString& code, bool askAuthorization, const QString& promptText,
                QString& description);
    bool refuse(const QString& reason)
    {
        lastError = reason;
        return false;
    }
    // The old object goes later, not now: a caller (or a script) may still
    // hold it while the operation at hand finishes.
    void replace(User*& slot, User* user)
    {
        if (slot)
            slot->deleteLater();
        slot = user;
    }
};

bool UserManager::Private::decide(UserManager* owner, const QString& code, bool askAuthorization,
                                  const QString& promptText, QString& description)
{
    if (!connection || !connection->isOpen())
        return refuse(QStringLiteral("No hay conexión con la base de datos."));
    // Key 0 stands for nobody logged in. The lookup still runs, so an unregistered code is
    // reported ahead of the missing session.
    const directory::RightLookup right = directory::lookUpRight(*connection, code, current ? current->Sys_PK() : 0);
    if (right.failed)
        return refuse(directory::databaseErrorText(*connection));
    if (!right.registered)
        return refuse(QStringLiteral("Este permiso no está registrado en el sistema."));
    // Filled in before the remaining refusals, so that CheckItem can name the right in its
    // message.
    description = right.description;
    if (!current)
        return refuse(QStringLiteral("No hay un usuario en sesión."));
    if (right.held)
        return true;
    if (!askAuthorization)
        return refuse(noPermissionText());

    // The manager's own prompt wins over the program-wide one. It is chosen at each check, so a
    // prompt installed later is picked up.
    const SupervisorPrompt& ask = prompt ? prompt : installedPrompt();
    if (!ask)
        return refuse(QStringLiteral("Este programa no tiene forma de pedir la autorización de un supervisor."));
    const std::optional<Credentials> supervisor =
        ask(code, promptText.isEmpty() ? promptTextFor(code, description) : promptText);
    // Cancelling ends in the same refusal as a check that never asked.
    if (!supervisor)
        return refuse(noPermissionText());
    const directory::Authentication who = directory::authenticate(connection, supervisor->user, supervisor->password);
    if (!who.user)
        return refuse(who.error);
    // A correct log-in is not enough: the supervisor must hold this very right. An empty result
    // means the query failed, which is reported apart from a plain no.
    const std::optional<bool> supervisorHolds = directory::holdsRight(*connection, who.user->key, code);
    if (!supervisorHolds)
        return refuse(directory::databaseErrorText(*connection));
    if (!*supervisorHolds)
        return refuse(QStringLiteral("El usuario %1 no cuenta con los permisos necesarios para autorizar esta operación.")
                          .arg(who.user->userName));
    // The current user stays as it was, so the session remains that of the person who asked. The
    // new object belongs to the manager and goes with it at the latest.
    replace(authorized, new User(who.user->key, who.user->userName, who.user->name, owner));
    return true;
}

UserManager::UserManager(QObject* parent) : QObject(parent), d(new Private)
{
    d->login = new LoginService(this);
}

UserManager::~UserManager()
{
    // The users and the log-in service are children of the manager and are freed by QObject's
    // destructor; Private has no other owner.
    delete d;
}

void UserManager::SetConnection(db::Connection* connection)
{
    d->connection = connection;
}

db::Connection* UserManager::connection() const
{
    return d->connection;
}

User* UserManager::CurrentUser() const
{
    return d->current;
}

User* UserManager::AuthorizedUser() const
{
    return d->authorized;
}

void UserManager::ClearAuthorizedUser()
{
    d->replace(d->authorized, nullptr);
}

bool UserManager::CheckItem(const QString& code, bool showRefusal, bool askAuthorization, const QString& prompt)
{
    // Whoever authorised an earlier check has nothing to do with this one;
    // the operation log would otherwise name them for it.
    ClearAuthorizedUser();
    QString description;
    if (d->decide(this, code, askAuthorization, prompt, description)) {
        d->lastError.clear();
        return true;
    }
    if (showRefusal) {
        // For code X1 described as "Descuento" the text ends in "Permiso: X1 - Descuento". The
        // description is still empty when decide refused before finding the right.
        QString text = d->lastError + QStringLiteral("\n\nPermiso: ") + code.trimmed();
        if (!description.isEmpty())
            text += QStringLiteral(" - ") + description;
        ui::msgBox(nullptr, text, ui::Icon::Warning, ui::Buttons::Ok,
                   QStringLiteral("Permiso denegado"));
    }
    return false;
}

QString UserManager::LastError() const
{
    return d->lastError;
}

LoginService* UserManager::Login()
{
    return d->login;
}

void UserManager::LogOut()
{
    d->replace(d->current, nullptr);
    d->replace(d->authorized, nullptr);
}

void UserManager::setSupervisorPrompt(SupervisorPrompt prompt)
{
    d->prompt = std::move(prompt);
}

void UserManager::logInAs(qint64 key, const QString& userName, const QString& name)
{
    // An authorisation given during the previous session must not carry over to the new user.
    d->replace(d->authorized, nullptr);
    d->replace(d->current, new User(key, userName, name, this));
}

} // namespace gatekeep
