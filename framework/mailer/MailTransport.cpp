/*
 * Delivers a message to an SMTP server through libcurl or into a file of a folder, as the
 * workstation's settings choose. Both ways write the message with composeMessage, so a filed
 * message has the same form as an uploaded one. The password is kept sealed in the settings:
 * storePassword seals it and smtpSettings opens it, both with an encoder on the same folder. A
 * transport holds the settings as they were when it was made; a later change needs a new
 * transport.
 */
#include "framework/mailer/MailTransport.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/connreg/PasswordEncoder.h"
#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/Folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>

namespace mailer {

namespace {

using settings::kSuiteApplication;
using settings::NodeSetting;
constexpr NodeSetting kTransport{kSuiteApplication, "Correo", "Transporte", "SMTP"};
constexpr NodeSetting kOutbox{kSuiteApplication, "Correo", "Bandeja", ""};
constexpr NodeSetting kServer{kSuiteApplication, "Correo", "Servidor", ""};
constexpr NodeSetting kPort{kSuiteApplication, "Correo", "Puerto", "587"};
constexpr NodeSetting kUser{kSuiteApplication, "Correo", "Usuario", ""};
constexpr NodeSetting kPassword{kSuiteApplication, "Correo", "Clave", ""};
constexpr NodeSetting kTls{kSuiteApplication, "Correo", "TLS", "1"};
constexpr NodeSetting kFrom{kSuiteApplication, "Correo", "Remitente", ""};

QString encoderFolder()
{
    return connreg::registryFolder(vqruntime::Folders::path(vqruntime::Folder::Data));
}

QByteArray headerText(const QString& text)
{
    // Line breaks go first, so the text cannot begin another header.
    const QString line = headerLine(text);
    // A single character above 126, the last printable ASCII code, has the whole line encoded:
    // "Año" becomes "=?UTF-8?B?QcOxbw==?=".
    for (QChar c : line)
        if (c.unicode() > 126)
            return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
    return line.toLatin1();
}

// What libcurl reads the message from.
struct Upload
{
    QByteArray data;
    qsizetype sent = 0;
};

// libcurl calls this again and again, offering size * count bytes, until it answers 0. `sent`
// keeps the place between calls: 40000 bytes read into a room of 16384 go out as 16384, 16384 and
// 7232, and the next call answers 0, which ends the message.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->sent);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->data.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

} // namespace

QByteArray composeMessage(const MailMessage& message, const QString& from)
{
    QByteArray text;
    const auto header = [&text](const char* name, const QByteArray& value) {
        text += name;
        text += ": ";
        text += value;
        text += "\r\n";
    };
    header("From", headerText(from));
    header("To", message.to.join(QStringLiteral(", ")).toLatin1());
    if (!message.copyTo.isEmpty())
        header("Cc", message.copyTo.join(QStringLiteral(", ")).toLatin1());
    header("Subject", headerText(message.subject));
    // The C locale keeps the day and month names in English, as mail headers need them, whatever
    // the language of the workstation.
    header("Date", QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss t")).toLatin1());
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", "base64");
    // The empty line ends the headers; what follows it is the body.
    text += "\r\n";
    QString body = message.body;
    // CR LF is first reduced to LF, otherwise the second step would turn an existing pair into CR
    // CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray encoded = body.toUtf8().toBase64();
    // MIME allows at most 76 characters in a base64 line: 200 encoded characters give lines of 76,
    // 76 and 48. An empty body adds no line.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        text += encoded.mid(i, 76) + "\r\n";
    return text;
}

SmtpSettings smtpSettings()
{
    const settings::NodeVars vars;
    SmtpSettings s;
    s.server = vars.Get(kServer).trimmed();
    s.port = int(vars.GetNumber(kPort));
    s.user = vars.Get(kUser).trimmed();
    const QString sealed = vars.Get(kPassword);
    // The encoder is asked only when something is stored; a sealed text it cannot open leaves the
    // password empty, just as a missing one does.
    if (!sealed.isEmpty())
        s.password = connreg::PasswordEncoder(encoderFolder()).DecodePassword(sealed).value_or(QString());
    s.tls = vars.GetSwitch(kTls);
    s.from = vars.Get(kFrom).trimmed();
    if (s.from.isEmpty())
        s.from = s.user;
    return s;
}

bool storePassword(const QString& password)
{
    const QString sealed = connreg::PasswordEncoder(encoderFolder()).EncodePassword(password);
    // An empty sealed text counts as a failure and stops before the write, so the setting keeps
    // its earlier value.
    return !sealed.isEmpty()
           && settings::NodeVars().Set(QLatin1String(kPassword.application), QLatin1String(kPassword.section),
                                       QLatin1String(kPassword.key), sealed);
}

bool SmtpTransport::send(const MailMessage& message, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = QStringLiteral("No se pudo enviar el correo: ") + why;
        return false;
    };
    if (m_settings.server.isEmpty())
        return fail(QStringLiteral("no hay un servidor de correo configurado"));
    if (message.to.isEmpty())
        return fail(QStringLiteral("no hay destinatarios"));
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail(QStringLiteral("no se pudo iniciar la conexión"));
    const bool implicitTls = m_settings.tls && m_settings.port == 465;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), m_settings.server)
                               .arg(m_settings.port)
                               .toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray from = ("<" + m_settings.from + ">").toUtf8();
    // The envelope list: the server delivers by these addresses and not by the To and Cc headers,
    // so the copy addresses must be in it too. curl_slist_append copies each string, which lets
    // the temporary go.
    curl_slist* recipients = nullptr;
    for (const QString& to : message.to + message.copyTo)
        recipients = curl_slist_append(recipients, ("<" + to + ">").toUtf8().constData());
    // libcurl keeps only pointers to this object and to the recipient list, so both must live
    // until curl_easy_perform has returned.
    Upload upload{composeMessage(message, m_settings.from)};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // With no user set, no credentials are handed over and the server is used without a login.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_SASL_IR, 1L);
    }
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on in
    // plain text.
    if (m_settings.tls && !implicitTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // The upload flag is what makes libcurl send a mail and draw its text from readUpload.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // curl_easy_perform blocks its caller, so the wait is limited: 20 seconds to connect, 60 for
    // the whole transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    // Released before the result is looked at, so success and failure both free the list and the
    // handle.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK)
        return fail(QString::fromUtf8(curl_easy_strerror(result)));
    if (error)
        error->clear();
    return true;
}

bool OutboxTransport::send(const MailMessage& message, QString* error)
{
    // The leading time makes the files sort by when they were written; the UUID keeps two messages
    // of the same millisecond apart.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz-"))
                         + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".eml");
    QFile file(QDir(m_folder).filePath(name));
    // The order matters: an empty folder is refused before anything is created, and the folder
    // must exist before the file can open. The flush brings out a write error that buffering would
    // otherwise hide until after the answer.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly)
        || file.write(composeMessage(message, m_from)) < 0 || !file.flush()) {
        if (error)
            *error = QStringLiteral("No se pudo guardar el correo en la bandeja: ") + m_folder;
        return false;
    }
    if (error)
        error->clear();
    return true;
}

std::unique_ptr<MailTransport> workstationTransport()
{
    const settings::NodeVars vars;
    SmtpSettings smtp = smtpSettings();
    // Blanks and case are ignored, so " bandeja " also chooses the folder.
    if (vars.Get(kTransport).trimmed().compare(QLatin1String("Bandeja"), Qt::CaseInsensitive) == 0)
        return std::make_unique<OutboxTransport>(vqruntime::normalizePath(vars.Get(kOutbox).trimmed()), smtp.from);
    return std::make_unique<SmtpTransport>(std::move(smtp));
}

} // namespace mailer
