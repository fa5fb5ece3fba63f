#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db { class Connection; }

namespace gatekeep {

// The name of the group whose members hold every registered right.
QString administratorsGroupName();

// Users, groups, right codes and grants, for the set-up programs and tests.
// Each call answers 0 / false on failure and leaves the reason in
// lastError(); a call that succeeds clears it.
class UserAdmin
{
public:
    explicit UserAdmin(db::Connection& connection);

    const QString& lastError() const { return m_lastError; }

    // The new user's Sys_PK. The log-in name is kept without blanks around it
    // and must be new without regard to case; the password may not be empty.
    qint64 createUser(const QString& userName, const QString& name, const QString& password);
    // As createUser, with the password's hash already made (hashPassword).
    qint64 createUserWithHash(const QString& userName, const QString& name, const QString& passwordHash);
    bool setPassword(qint64 user, const QString& password);
    bool setEnabled(qint64 user, bool enabled);
    // The Sys_PK of a log-in name; 0 when there is none.
    qint64 userKey(const QString& userName);

    // A group marked `administrators` holds every registered right.
    qint64 createGroup(const QString& name, const QString& description = {}, bool administrators = false);
    qint64 groupKey(const QString& name);
    // The administrators group, made on first use.
    qint64 administratorsGroup();
    // Adding a member twice is no error.
    bool addUserToGroup(qint64 user, qint64 group);

    // Registers a right code, or updates the description of one already
    // registered; answers its Sys_PK.
    qint64 registerRight(const QString& code, const QString& description);
    // Registers every code of knownRights(), in one transaction.
    bool registerKnownRights();

    // Granting twice, or revoking what was not granted, is no error.
    bool grantToUser(const QString& code, qint64 user);
    bool grantToGroup(const QString& code, qint64 group);
    bool revokeFromUser(const QString& code, qint64 user);
    bool revokeFromGroup(const QString& code, qint64 group);

private:
    bool fail(const QString& text);
    // A new user's log-in name (already trimmed) and display name are valid
    // and the log-in name is free.
    bool checkNewUser(const QString& userName, const QString& name);
    qint64 insertUser(const QString& userName, const QString& name, const QString& passwordHash);
    bool failFromDatabase();
    bool fits(const QString& value, const QString& table, const QString& column, const QString& what);
    bool exists(const QString& table, qint64 key, const QString& missingText);
    // The key of the first row of `table` whose `column` equals `value`
    // (compared as the engine compares text); 0 when none, -1 on failure.
    qint64 keyOf(const QString& table, const QString& column, const QString& value);
    qint64 rightKey(const QString& code);
    // Inserts one row with a new Sys_GUID; answers its Sys_PK (0 on failure).
    qint64 insertRow(const QString& table, const QStringList& columns, const QVariantList& values);
    // Inserts the link row unless it is there already.
    bool link(const QString& table, const QString& firstColumn, qint64 first, const QString& secondColumn,
              qint64 second);
    bool grant(const QString& table, const QString& holderTable, const QString& holderColumn, qint64 holder,
               const QString& missingHolderText, const QString& code);
    bool revoke(const QString& table, const QString& holderColumn, qint64 holder, const QString& code);

    db::Connection& m_connection;
    QString m_lastError;
};

// Makes the first administrator: the user "admin" in the administrators group
// (created when missing), with the password the caller read from its
// settings. Answers the user's Sys_PK, or 0 with the reason in *error.
qint64 createAdministrator(db::Connection& connection, const QString& password, QString* error = nullptr);

} // namespace gatekeep
