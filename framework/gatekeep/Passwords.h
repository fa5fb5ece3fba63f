#pragma once

#include <QString>

namespace gatekeep {

// How much work a password hash costs to compute (and to check).
enum class HashCost {
    Interactive,  // every real user's password
    Minimum,      // test data only: checks in microseconds, guessed as fast
};

// The Argon2id hash of a password in its self-describing text form
// ("$argon2id$v=19$..."), salted anew on every call; "" when it cannot be made.
QString hashPassword(const QString& password, HashCost cost = HashCost::Interactive);

// True when the password is the one the hash was made from.
bool verifyPassword(const QString& hash, const QString& password);

} // namespace gatekeep
