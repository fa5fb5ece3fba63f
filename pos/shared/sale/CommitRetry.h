#pragma once

#include <chrono>

namespace db { class Connection; }

namespace pos {

// How the tills make again work whose commit the server refused because
// another till wrote the same rows (a deadlock on one server, a conflict
// found at commit on a cluster). Tills that collide and start again at once
// collide again, most of all across the nodes of a cluster: each new try
// first waits a random while, longer after each refusal, so that the tills
// that met spread out.
namespace commitretry {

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

// Whether the last failure on `connection` was another till's write to the
// same rows (a deadlock, a lock held too long, a commit a cluster refused):
// work that was undone whole for it may be made again after the wait.
bool refusedByConflict(const db::Connection& connection);

} // namespace commitretry
} // namespace pos
