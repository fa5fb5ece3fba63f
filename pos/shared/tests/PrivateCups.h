#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace pos_test {

// A print server of the test's own: the system's print scheduler started
// unprivileged on a socket in a folder of its own, with queues that print
// to nothing. While it lives, the print client library of this process and
// the tools it starts talk to it; the system's own print server, if any, is
// never touched.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Whether the server runs; else why not.
    bool running() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Adds a queue that takes jobs and prints them to nothing.
    bool addQueue(const QString& name, const QStringList& options = {});
    // Runs one of the print system's administration tools on this server
    // ("cupsreject", "cupsdisable", "lpadmin", ...).
    bool tool(const QString& program, const QStringList& arguments);
    // The jobs of the queue, those not yet done or those done
    // (printed, cancelled or aborted).
    int jobs(const QString& queue, bool done) const;
    // Stops the server; its socket stays as it was left.
    void stop();

private:
    QString output(const QString& program, const QStringList& arguments, bool* ok) const;

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_server;
    QString m_socket;
    QString m_error;
    QByteArray m_savedServer;
    bool m_hadServer = false;
};

} // namespace pos_test
