#pragma once

#include "framework/db/Connection.h"

#include <chrono>

namespace db {

// How work whose commit the server refused because another connection
// wrote the same rows (a deadlock on one server, a conflict found at commit
// on a cluster) is made again. Connections that collide and start again at
// once collide again, most of all across the nodes of a cluster: each new
// try first waits a random while, longer after each refusal, so that the
// connections that met spread out.
namespace conflictretry {

// Tries in all, the first one included.
constexpr int Attempts = 10;
// The longest wait before the second try, and the most any wait may grow to.
constexpr std::chrono::milliseconds FirstPause{20};
constexpr std::chrono::milliseconds LongestPause{640};

// The upper bound of the wait before try `attempt` (2 for the second):
// FirstPause doubled for each earlier refusal, at most LongestPause.
std::chrono::milliseconds pauseBound(int attempt);
// A random wait for try `attempt`, from half its bound to the bound.
std::chrono::milliseconds pauseBefore(int attempt);
// Waits that while.
void waitBefore(int attempt);

// Whether the last failure on `connection` was another connection's write
// to the same rows (a deadlock, a lock held too long, a commit a cluster
// refused): work that was undone whole for it may be made again after the
// wait.
bool refusedByConflict(const Connection& connection);

// Runs `work`, which makes one whole transaction of its own on `connection`
// and answers something that tests true once it is done, and makes it again
// from its first statement, after the wait, while it failed only because
// another connection wrote the same rows, at most Attempts times in all.
// Work called inside a transaction of the caller's is run once: a conflict
// undid the caller's transaction too, and only the caller can make it
// again. The last answer is returned, with the refusal left on the
// connection for the caller to tell.
template <typename Work>
auto retried(Connection& connection, Work&& work) -> decltype(work())
{
    const bool own = connection.transactionLevel() == 0;
    for (int attempt = 1;; ++attempt) {
        auto answer = work();
        if (answer || !own || attempt >= Attempts || connection.transactionLevel() != 0
            || !refusedByConflict(connection))
            return answer;
        waitBefore(attempt + 1);
    }
}

} // namespace conflictretry
} // namespace db
