// The SMTP transport against a small SMTP listener on 127.0.0.1: what it
// says on the wire, a refused recipient, and the password kept sealed.
#include "framework/mailer/MailTransport.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// Answers one SMTP session, refusing the recipients of `refused`, and keeps
// every line the client sent.
class SmtpListener
{
public:
    // Binds to port 0, so the system picks a free port, and reads the number back with
    // getsockname. The socket is already listening when the constructor returns, so a client may
    // connect before the thread reaches accept. If a step fails, the port stays 0.
    explicit SmtpListener(QByteArray refused = {}) : m_refused(std::move(refused))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(m_socket, 1) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
        // Started last, once the members that serve() uses are built and the port is known.
        m_thread = std::thread([this] { serve(); });
    }
    // The thread uses this object's members and has to be joined before they go away.
    ~SmtpListener()
    {
        finish();
        ::close(m_socket);
    }
    int port() const { return m_port; }
    // What the client said, once its session ended.
    const QList<QByteArray>& lines()
    {
        // Joining first makes the list complete and lets it be read without a lock, since the
        // thread that fills it has ended.
        finish();
        return m_lines;
    }
    QByteArray data()
    {
        finish();
        return m_data;
    }

private:
    // Shutting the listening socket down wakes an accept that no client ever answered, so join
    // can't hang on it. A session already under way isn't cut: join waits until the client closes.
    // Later calls find nothing to join and do nothing.
    void finish()
    {
        if (m_thread.joinable()) {
            ::shutdown(m_socket, SHUT_RDWR);
            m_thread.join();
        }
    }
    // Serves one client, in two modes: command lines go to `m_lines` and get a reply, while the
    // lines after DATA go to `m_data` unanswered until a lone "." ends them.
    void serve()
    {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        const auto say = [client](const char* text) { (void)!::write(client, text, strlen(text)); };
        say("220 prueba ESMTP\r\n");
        QByteArray pending;
        bool inData = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, n);
            qsizetype end;
            // A read may bring half a line or several, so bytes wait in `pending` until a CR LF
            // completes them. "MAIL FR" stays there until its rest arrives, and two commands in
            // one read are answered one after the other.
            while ((end = pending.indexOf("\r\n")) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        say("250 aceptado\r\n");
                    } else {
                        m_data += line + "\r\n";
                    }
                    continue;
                }
                m_lines << line;
                // The reply offers AUTH PLAIN, which the client needs to see before it logs in.
                // "250-" marks a line with more to follow and "250 " the last one.
                if (line.startsWith("EHLO"))
                    say("250-prueba\r\n250-AUTH PLAIN\r\n250 OK\r\n");
                else if (line.startsWith("AUTH PLAIN"))
                    say("235 bien\r\n");
                else if (line.startsWith("RCPT") && !m_refused.isEmpty() && line.contains(m_refused))
                    say("550 no existe\r\n");
                else if (line == "DATA") {
                    inData = true;
                    say("354 adelante\r\n");
                } else if (line == "QUIT") {
                    say("221 adios\r\n");
                    // Leaves only the loop over lines; the outer loop reads on until the client
                    // closes the connection.
                    break;
                } else
                    say("250 OK\r\n");
            }
        }
        ::close(client);
    }

    // Matched anywhere in a RCPT line; empty refuses nobody.
    QByteArray m_refused;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    QList<QByteArray> m_lines;
    QByteArray m_data;
};

class SmtpTransportTest : public testing_support::TemporaryFoldersTest
{
protected:
    void set(const char* key, const QString& value)
    {
        ASSERT_TRUE(settings::NodeVars().Set(QStringLiteral("Tolvena"), QStringLiteral("Correo"), QLatin1String(key), value));
    }
    // TLS is off because the listener speaks plain text only.
    void setUpServer(int port)
    {
        set("Servidor", QStringLiteral("127.0.0.1"));
        set("Puerto", QString::number(port));
        set("Usuario", QStringLiteral("ventas@tolvena.mx"));
        set("TLS", QStringLiteral("0"));
        ASSERT_TRUE(mailer::storePassword(QStringLiteral("s3cr3t!")));
    }
    // Two recipients, so that one can be refused, and accents in subject and body, so that both
    // need encoding.
    static mailer::MailMessage message()
    {
        return {QStringLiteral("CT.G1"), {QStringLiteral("a@x.mx"), QStringLiteral("b@x.mx")}, {},
                QString::fromUtf8("Cotización"), QStringLiteral("Hola\nAdiós")};
    }
};

TEST_F(SmtpTransportTest, AMessageGoesToEveryAddressUnderTheSettingsUser)
{
    SmtpListener listener;
    ASSERT_GT(listener.port(), 0);
    setUpServer(listener.port());
    // The password is kept sealed, and read back whole.
    const QString stored = settings::NodeVars().Get(QStringLiteral("Tolvena"), QStringLiteral("Correo"), QStringLiteral("Clave"));
    // The raw setting must not show the password, yet smtpSettings() has to give it back exact.
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cr3t")));
    EXPECT_EQ(mailer::smtpSettings().password, QStringLiteral("s3cr3t!"));

    mailer::SmtpTransport transport(mailer::smtpSettings());
    QString error;
    ASSERT_TRUE(transport.send(message(), &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    const QList<QByteArray>& lines = listener.lines();
    EXPECT_TRUE(lines.contains("MAIL FROM:<ventas@tolvena.mx>"));
    EXPECT_TRUE(lines.contains("RCPT TO:<a@x.mx>"));
    EXPECT_TRUE(lines.contains("RCPT TO:<b@x.mx>"));
    // AUTH PLAIN carries an empty identity, the user and the password, split by zero bytes: 1 + 17
    // + 1 + 7 = 26. The length is spelled out because a plain C string would end at the first
    // zero.
    EXPECT_TRUE(lines.contains("AUTH PLAIN " + QByteArray("\0ventas@tolvena.mx\0s3cr3t!", 26).toBase64()));
    const QByteArray data = listener.data();
    EXPECT_TRUE(data.contains("To: a@x.mx, b@x.mx\r\n"));
    // A subject with an accent travels as a base64 encoded word, as mail headers hold ASCII only.
    EXPECT_TRUE(data.contains("Subject: =?UTF-8?B?" + QString::fromUtf8("Cotización").toUtf8().toBase64() + "?=\r\n"));
    // The body's LF becomes CR LF before it is encoded.
    EXPECT_TRUE(data.contains(QString::fromUtf8("Hola\r\nAdiós").toUtf8().toBase64()));
}

TEST_F(SmtpTransportTest, ARefusedRecipientOrNoServerSendsNothingAndNamesNoPassword)
{
    // Accepts the first address and refuses the second.
    SmtpListener listener("b@x.mx");
    setUpServer(listener.port());
    mailer::SmtpTransport transport(mailer::smtpSettings());
    QString error;
    EXPECT_FALSE(transport.send(message(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo enviar el correo: "))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("s3cr3t")));
    // No part of the message was handed over, not even for the address already accepted, so nobody
    // gets a mail that is reported as failed.
    EXPECT_TRUE(listener.data().isEmpty());

    set("Servidor", QString());
    // The settings are read again here, so the emptied server name takes effect.
    EXPECT_FALSE(mailer::SmtpTransport(mailer::smtpSettings()).send(message(), &error));
    EXPECT_EQ(error, QStringLiteral("No se pudo enviar el correo: no hay un servidor de correo configurado"));
}

} // namespace
