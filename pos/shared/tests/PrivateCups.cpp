#include "pos/shared/tests/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace pos_test {

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The account the scheduler's helpers run under: itself when not started by
// root, which the scheduler refuses for them.
QString runUser()
{
    if (getuid() == 0)
        return QStringLiteral("lp");
    const passwd* user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(getuid());
}

QString runGroup()
{
    if (getuid() == 0)
        return QStringLiteral("lp");
    const group* g = getgrgid(getgid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(getgid());
}

} // namespace

PrivateCups::PrivateCups()
    : m_folder(QDir::tempPath() + QStringLiteral("/impresion-XXXXXX"))
{
    const QString scheduler =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (scheduler.isEmpty()) {
        m_error = QStringLiteral("cupsd is not installed (scripts/lib.sh installs cups-daemon)");
        return;
    }
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no folder for the print server");
        return;
    }
    const QDir base(m_folder.path());
    for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
        base.mkpath(QString::fromLatin1(sub));
    m_socket = base.filePath(QStringLiteral("cups.sock"));
    const QString server = QStringLiteral(
                               "Listen %1\n"
                               "LogLevel warn\n"
                               "Browsing Off\n"
                               "DefaultAuthType None\n"
                               "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                               "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n</Limit>\n</Policy>\n")
                               .arg(m_socket);
    const QString files = QStringLiteral(
                              "ServerRoot %1\n"
                              "StateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                              "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                              "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                              "FileDevice Yes\nPrintcap /dev/null\n"
                              "User %2\nGroup %3\nSystemGroup %4\n")
                              .arg(base.path(), runUser(), runGroup(),
                                   getuid() == 0 ? QStringLiteral("root") : runGroup());
    if (!writeFile(base.filePath(QStringLiteral("cupsd.conf")), server)
        || !writeFile(base.filePath(QStringLiteral("cups-files.conf")), files)) {
        m_error = QStringLiteral("cannot write the print server's configuration");
        return;
    }

    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_savedServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
    // The client library keeps the server it first used; this process
    // talks to this one from now on.
    cupsSetServer(m_socket.toLocal8Bit().constData());

    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    m_server->start(scheduler, {QStringLiteral("-f"), QStringLiteral("-c"), base.filePath(QStringLiteral("cupsd.conf")),
                                QStringLiteral("-s"), base.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_server->waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_server->errorString();
        return;
    }
    // Up when it answers.
    const QDeadlineTimer deadline(15000);
    bool answered = false;
    while (!answered && !deadline.hasExpired() && m_server->state() == QProcess::Running) {
        bool ok = false;
        answered = QFileInfo::exists(m_socket)
                   && output(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &ok).contains(QStringLiteral("is running"));
        if (!answered)
            QThread::msleep(50);
    }
    if (!answered) {
        QFile log(base.filePath(QStringLiteral("log/error_log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(m_server->readAll())
                  + QString::fromLocal8Bit(log.readAll());
    }
}

PrivateCups::~PrivateCups()
{
    stop();
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_savedServer);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

void PrivateCups::stop()
{
    if (!m_server || m_server->state() == QProcess::NotRunning)
        return;
    m_server->terminate();
    if (!m_server->waitForFinished(10000)) {
        m_server->kill();
        m_server->waitForFinished(5000);
    }
}

QString PrivateCups::output(const QString& program, const QStringList& arguments, bool* ok) const
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), m_socket);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    *ok = p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAll());
}

bool PrivateCups::tool(const QString& program, const QStringList& arguments)
{
    bool ok = false;
    const QString said = output(program, arguments, &ok);
    if (!ok)
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + said;
    return ok;
}

bool PrivateCups::addQueue(const QString& name, const QStringList& options)
{
    QStringList arguments{QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:///dev/null"),
                          QStringLiteral("-E")};
    for (const QString& option : options)
        arguments << QStringLiteral("-o") << option;
    return tool(QStringLiteral("lpadmin"), arguments);
}

int PrivateCups::jobs(const QString& queue, bool done) const
{
    bool ok = false;
    const QString list = output(QStringLiteral("lpstat"),
                                {QStringLiteral("-W"), done ? QStringLiteral("completed") : QStringLiteral("not-completed"),
                                 QStringLiteral("-o"), queue},
                                &ok);
    if (!ok)
        return -1;
    return int(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

} // namespace pos_test
