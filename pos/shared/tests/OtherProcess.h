#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace system_tests {

// One end of the line two processes of a test talk through: a word at a
// time ("listo", "ganó", …), each on a line of its own.
class ProcessChannel
{
public:
    ProcessChannel() = default;
    ProcessChannel(int readFd, int writeFd) : m_read(readFd), m_write(writeFd) {}
    ProcessChannel(const ProcessChannel&) = delete;
    ProcessChannel& operator=(const ProcessChannel&) = delete;
    ~ProcessChannel();

    // False when the other end is gone.
    bool send(const QByteArray& word);
    // The next word, waiting at most `timeoutMs` while the program goes on
    // running what it queued (its timers, its signals); nullopt when the
    // time ran out or the other end is gone.
    std::optional<QByteArray> receive(int timeoutMs = 60000);

    // Takes these two ends (the one it had is closed).
    void open(int readFd, int writeFd);
    void close();

private:
    int m_read = -1;
    int m_write = -1;
    QByteArray m_pending;
};

// A second program of the test in a process of its own, as a second
// workstation runs it: the test forks before either program starts, so no
// window, connection or file handle is shared. The child runs its part of
// the test and ends at once without the test's own end: exit 0 when its
// part ran without a failure (each failure is printed as it happens), 1
// otherwise; its part may also end the process itself (SIGKILL, _Exit).
class OtherProcess
{
public:
    struct End
    {
        bool ended = false;    // false: still running when the wait ran out
        int exitCode = -1;     // -1 when it did not exit
        int signal = 0;        // the signal that ended it, 0 when none
        bool exitedWith(int code) const { return ended && signal == 0 && exitCode == code; }
        bool killedBy(int sig) const { return ended && signal == sig; }
    };

    OtherProcess() = default;
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    // A child still running is killed and reaped.
    ~OtherProcess();

    // Forks; the child runs `part` with its end of the channel and never
    // returns here. False, with a failure, when the fork failed.
    bool start(const std::function<void(ProcessChannel&)>& part);
    // The test's end of the channel.
    ProcessChannel& channel() { return m_channel; }
    // Waits at most `timeoutMs` for the child's end.
    End wait(int timeoutMs = 120000);

private:
    pid_t m_pid = -1;
    ProcessChannel m_channel;
};

} // namespace system_tests
