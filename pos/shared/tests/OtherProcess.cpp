#include "pos/shared/tests/OtherProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace system_tests {

ProcessChannel::~ProcessChannel()
{
    close();
}

void ProcessChannel::open(int readFd, int writeFd)
{
    close();
    m_read = readFd;
    m_write = writeFd;
    m_pending.clear();
}

void ProcessChannel::close()
{
    if (m_read >= 0)
        ::close(m_read);
    if (m_write >= 0)
        ::close(m_write);
    m_read = m_write = -1;
}

bool ProcessChannel::send(const QByteArray& word)
{
    if (m_write < 0)
        return false;
    const QByteArray line = word + '\n';
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(m_write, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

std::optional<QByteArray> ProcessChannel::receive(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0) {
            const QByteArray word = m_pending.left(end);
            m_pending.remove(0, end + 1);
            return word;
        }
        if (m_read < 0 || deadline.hasExpired())
            return std::nullopt;
        // The program keeps running while it waits: its timers, its
        // terminal signal, what it posted.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pollfd wanted{m_read, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, 20);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return std::nullopt;
        if (ready == 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(m_read, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(m_read);
            m_read = -1;
            continue;
        }
        m_pending.append(buffer, n);
    }
}

OtherProcess::~OtherProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

bool OtherProcess::start(const std::function<void(ProcessChannel&)>& part)
{
    int toChild[2];
    int toTest[2];
    if (::pipe(toChild) != 0 || ::pipe(toTest) != 0) {
        ADD_FAILURE() << "no pipe for the second process";
        return false;
    }
    // Nothing buffered in the test is written twice.
    std::fflush(nullptr);
    // A forked process has only the thread that forked: the painting that
    // hands work to the shared pool would wait forever on its lost threads.
    // Those threads end first, and each process then starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "the second process could not be started";
        return false;
    }
    if (child == 0) {
        ::close(toChild[1]);
        ::close(toTest[0]);
        {
            ProcessChannel channel(toChild[0], toTest[1]);
            part(channel);
        }
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(toChild[0]);
    ::close(toTest[1]);
    m_pid = child;
    m_channel.open(toTest[0], toChild[1]);
    return true;
}

OtherProcess::End OtherProcess::wait(int timeoutMs)
{
    End end;
    if (m_pid <= 0)
        return end;
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            end.ended = true;
            if (WIFEXITED(status))
                end.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                end.signal = WTERMSIG(status);
            return end;
        }
        if (done < 0 || deadline.hasExpired())
            return end;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

} // namespace system_tests
