#pragma once

#include <QString>

namespace gatekeep {

// How much work a password hash costs to compute (and to check).
enum class HashCost {
    Interactive,  // every real user's password
    Minimum,      // test data only: checks in microseconds, guessed as fast
};

// The cost new hashes are made at, and below which a stored hash is weak:
// Interactive. Test programs whose users log in lower it to Minimum for the
// test (and put it back), so seeded users log in in microseconds; a program
// never changes it.
HashCost normalHashCost();
void setNormalHashCost(HashCost cost);

// The Argon2id hash of a password in its self-describing text form
// ("$argon2id$v=19$..."), salted anew on every call; "" when it cannot be
// made. Without a cost: the normal one.
QString hashPassword(const QString& password);
QString hashPassword(const QString& password, HashCost cost);

// True when the password is the one the hash was made from.
bool verifyPassword(const QString& hash, const QString& password);

// What a stored hash is worth.
enum class HashState {
    Current,    // Argon2id at the normal cost or above
    Weak,       // a hash that checks, made at a lower cost (or with Argon2i):
                // made again at the next good log-in
    Malformed,  // nothing a password can be checked against
};
HashState hashState(const QString& hash);

// How many full-cost password computations this process has done: checks
// against a Current hash and hashes made at the normal cost. A log-in attempt that
// is refused for any reason does one, as a right password does, so that no
// refusal answers faster than a real check.
quint64 passwordWorkDone();

} // namespace gatekeep
