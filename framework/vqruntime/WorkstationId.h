#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace vqruntime {

// The longest identifier a sale's lock can hold.
inline constexpr int kWorkstationIdLength = 32;

// The number of one running copy of a program on this host: the lowest
// number no other running copy holds. It is held through a lock file in
// `folder` for as long as the object lives. A copy that ended without
// letting go (a crash, a power cut) leaves a lock that the next start takes
// over, so a restarted program gets its number back and with it the sales
// it had locked.
class InstanceSlot
{
public:
    InstanceSlot(const QString& folder, const QString& program, int maxSlots = 100);
    ~InstanceSlot();
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    // -1 when no number could be taken (folder not writable, all taken).
    int number() const { return m_number; }

private:
    std::unique_ptr<QLockFile> m_lock;
    int m_number = -1;
};

// "host-user-program-instance" in lower case. Longer than 32 characters, it
// keeps its first 23 and ends in "-" and 8 hex digits of a hash of the whole
// text, so identifiers that share a long beginning stay apart.
QString workstationIdFrom(const QString& host, const QString& user, const QString& program,
                          const QString& instance);

// This running program's identifier as the holder of sale locks: worked out
// on the first call and the same for every later call under the same
// program name (QCoreApplication::applicationName). Programs running at
// once on one host get different identifiers (the program name and the
// instance number differ).
QString currentWorkstationId();

} // namespace vqruntime
