#pragma once

// The queries the user manager, its log-in service and its administration
// share: who a user is, whether a password is right, whether a right is held.

#include <QString>

#include <optional>

namespace db { class Connection; }

namespace gatekeep::directory {

struct UserRecord
{
    qint64 key = 0;
    QString userName;
    QString name;
};

// A user whose name and password were accepted, or the text that says why not.
struct Authentication
{
    std::optional<UserRecord> user;
    QString error;
};

// The refusal for an unknown user and for a wrong password alike, so that a
// refusal never tells which user names exist.
QString wrongCredentialsText();

// Checks a log-in name (blanks around it ignored, case ignored) and its
// password. A disabled user is refused only once the password is right.
// Every refusal does the work of one full-cost check (passwordWorkDone): an
// unknown user or a malformed stored hash is checked against a stand-in. A
// right password on a weak hash has that hash made again at the normal cost.
Authentication authenticate(db::Connection* connection, const QString& userName, const QString& password);

// A right by its code and, in the same query, whether the enabled user
// `userKey` holds it (as holdsRight says; never, for key 0).
struct RightLookup
{
    bool failed = false;      // the query did not run
    bool registered = false;
    bool held = false;
    QString description;
};
RightLookup lookUpRight(db::Connection& connection, const QString& code, qint64 userKey = 0);

// Whether an enabled user holds a registered right: granted to the user, to
// one of the user's groups, or through an administrators group. nullopt when
// the query fails.
std::optional<bool> holdsRight(db::Connection& connection, qint64 userKey, const QString& code);

QString databaseErrorText(const db::Connection& connection);

} // namespace gatekeep::directory
