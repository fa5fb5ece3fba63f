#pragma once

namespace vqruntime {

// Keeps what the program holds in memory (the database password once read,
// a supervisor's password being checked) out of core dumps and away from
// other processes of the same user that would attach to it or read its
// memory: the process is made not dumpable. Every program calls it first
// thing in main(). False when the system refused.
bool makeProcessNotDumpable();

} // namespace vqruntime
